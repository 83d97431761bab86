#include "exchange/GuiasLidas.h"

#include "guides/TGuiaEmpresa.h"
#include "guides/TGuiaTrabalhador.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// An optional number of the layout: zeros stand for "not informed".
QString SemZeros(const QString& campo) { return U::TodosZeros(campo, campo.size()) ? QString() : campo; }

Decimal Centavos(const QString& campo) { return Decimal::DeCentavos(campo.toLongLong()); }

} // namespace

QString TRegistroGuia::Campo(std::string_view nome) const
{
    const Layout::TCampo& c = Layout->Campo(nome);
    return Linha.mid(c.Inicio - 1, c.Largura);
}

TGuiasLidas::TGuiasLidas(TIbxUtils& banco)
    : FBanco(banco), Responsavel(std::make_unique<TResponsavel>(banco)),
      GuiaEmpresa(std::make_unique<TGuiaEmpresa>(banco)), GuiaTrabalhador(std::make_unique<TGuiaTrabalhador>(banco)),
      Modelo(std::make_unique<TTrabalhador>(banco))
{
    Modelo->CarregaRelacionados = false;
}

TGuiasLidas::~TGuiasLidas() = default;

TVinculo& TGuiasLidas::Vinculo() const { return *Modelo->GetVinculo(); }

// A new worker, bond and rescission for every record 40: nothing of the
// worker before reaches a rule.
void TGuiasLidas::PreencherModelo(const TRegistroGuia& r)
{
    Modelo = std::make_unique<TTrabalhador>(FBanco);
    Modelo->CarregaRelacionados = false;
    TTrabalhador& t = *Modelo;
    TVinculo& v = Vinculo();
    TRescisao& res = *v.GetRescisao();
    t.PIS = r.Campo("Pis");
    t.Nome = r.Campo("Nome").trimmed();
    t.CTPS = SemZeros(r.Campo("NumeroCtps"));
    t.SerieCTPS = SemZeros(r.Campo("SerieCtps"));
    t.Sexo = r.Campo("Sexo").toInt();
    t.GrauInstrucao = r.Campo("GrauInstrucao");
    t.DataNascimento = U::TextoParaData(r.Campo("DataNascimento"), 0);
    t.CPF = SemZeros(r.Campo("Cpf"));
    v.TipoInscricao = r.Campo("TipoInscricao").toInt();
    v.Inscricao = r.Campo("Inscricao").toLongLong();
    v.PIS = r.Campo("Pis").toLongLong();
    v.Categoria = r.Campo("Categoria").toInt();
    v.DataAdmissao = U::TextoParaData(r.Campo("DataAdmissao"), 0);
    v.TipoInscricaoTomador = r.Campo("TipoInscricaoTomador").toInt();
    v.InscricaoTomador = r.Campo("InscricaoTomador").toLongLong();
    v.HorasSemanais = r.Campo("HorasSemanais").toInt();
    v.AvisoPrevio = r.Campo("AvisoPrevio").toInt();
    v.ReposicaoVagas = r.Campo("ReposicaoVagas").trimmed();
    v.CBO = r.Campo("Cbo").trimmed();
    v.CodigoMovimentacao = r.Campo("CodigoMovimentacao").trimmed();
    v.CodigoSaque = r.Campo("CodigoSaque").trimmed();
    v.DataOpcao = U::TextoParaData(r.Campo("DataOpcao"), 0);
    v.DataMovimentacao = U::TextoParaData(r.Campo("DataMovimentacao"), 0);
    v.DataInicioAviso = U::TextoParaData(r.Campo("DataInicioAviso"), 0);
    v.Banco = SemZeros(r.Campo("Banco"));
    v.Agencia = SemZeros(r.Campo("Agencia"));
    v.Conta = SemZeros(r.Campo("Conta"));
    res.Chave = v.Chave();
    res.DataDissidio = U::TextoParaData(r.Campo("DataDissidio"), 0);
    res.ValorDissidio = Centavos(r.Campo("ValorDissidio"));
    res.TipoPensao = r.Campo("TipoPensao");
    res.ValorPensao = res.TipoPensao == QLatin1String("P") ? Centavos(r.Campo("PercentualPensao"))
                                                           : Centavos(r.Campo("ValorPensao"));
    res.Linhas[LinhaAnterior].DataDevida = U::TextoParaData(r.Campo("DataDevidaAnterior"), 0);
    res.RemuneracaoAnterior = Centavos(r.Campo("RemuneracaoAnterior"));
    res.Linhas[LinhaRescisao].DataDevida = U::TextoParaData(r.Campo("DataDevidaRescisao"), 0);
    res.RemuneracaoRescisao = Centavos(r.Campo("RemuneracaoRescisao"));
    res.Linhas[LinhaAvisoPrevio].DataDevida = U::TextoParaData(r.Campo("DataDevidaAviso"), 0);
    res.ValorAvisoPrevio = Centavos(r.Campo("ValorAvisoPrevio"));
    res.Linhas[LinhaMulta].DataDevida = U::TextoParaData(r.Campo("DataDevidaMulta"), 0);
    res.SaldoRescisorio = Centavos(r.Campo("BaseMulta"));
}

void TGuiasLidas::LerResponsavel(const TRegistroGuia& r)
{
    Responsavel = std::make_unique<TResponsavel>(FBanco);
    TResponsavel& e = *Responsavel;
    e.TipoInscricao = r.Campo("TipoInscricao").toInt();
    e.Inscricao = r.Campo("Inscricao");
    e.RazaoSocial = r.Campo("Nome").trimmed();
    e.DDD = r.Campo("Ddd");
    e.Telefone = r.Campo("Telefone");
    e.Contato = r.Campo("Contato").trimmed();
    e.Email = r.Campo("Email").trimmed();
    LerEndereco(r, *e.GetEndereco());
    e.DataRecolhimento = U::TextoParaData(r.Campo("DataRecolhimento"), 0);
    e.EstadoEmpresa = QStringLiteral("R");
}

void TGuiasLidas::LerEmpresa(const TRegistroGuia& r)
{
    TGuiaEmpresa& g = *GuiaEmpresa;
    g.Inicializar();
    g.LinhaDigitavel = U::LinhaDigitavel(r.Campo("CodigoBarras"));
    g.TipoInscricao = r.Campo("TipoInscricao").toInt();
    g.Inscricao = r.Campo("Inscricao").toLongLong();
    g.RazaoSocial = r.Campo("RazaoSocial").trimmed();
    g.Logradouro = r.Campo("Logradouro").trimmed();
    g.Bairro = r.Campo("Bairro").trimmed();
    g.Cep = r.Campo("Cep").toInt();
    g.Localidade = r.Campo("Localidade").trimmed();
    g.Uf = r.Campo("Uf").trimmed();
    g.Ddd = r.Campo("Ddd").toInt();
    g.Telefone = r.Campo("Telefone").toLongLong();
    g.Simples = r.Campo("Simples").toInt();
    g.Fpas = r.Campo("Fpas").toInt();
    g.Cnae = r.Campo("Cnae").toInt();
    g.Banco = r.Campo("Banco");
    g.Agencia = r.Campo("Agencia");
    g.DataQuitacao = U::TextoParaData(r.Campo("DataQuitacao"), 1);
    g.DataProcessamento = U::TextoParaData(r.Campo("DataProcessamento"), 1);
    g.DataRecolhimento = Responsavel->DataRecolhimento;
}

void TGuiasLidas::LerTrabalhador(const TRegistroGuia& r)
{
    PreencherModelo(r);
    LerGuiaTrabalhador(r);
}

// The same conversions as the model's, without building one: storing a file
// already checked needs the guide only.
void TGuiasLidas::LerGuiaTrabalhador(const TRegistroGuia& r)
{
    TGuiaTrabalhador& g = *GuiaTrabalhador;
    g.Inicializar();
    g.LinhaDigitavel = GuiaEmpresa->LinhaDigitavel;
    g.Pis = r.Campo("Pis").toLongLong();
    g.DataAdmissao = U::TextoParaData(r.Campo("DataAdmissao"), 0);
    g.Categoria = r.Campo("Categoria").toInt();
    g.Nome = r.Campo("Nome").trimmed();
    g.DataNascimento = U::TextoParaData(r.Campo("DataNascimento"), 0);
    g.NumeroCtps = SemZeros(r.Campo("NumeroCtps")).toLongLong();
    g.SerieCtps = SemZeros(r.Campo("SerieCtps")).toLongLong();
    g.DataOpcao = U::TextoParaData(r.Campo("DataOpcao"), 0);
    g.CodigoMovimentacao = r.Campo("CodigoMovimentacao").trimmed();
    g.DataMovimentacao = U::TextoParaData(r.Campo("DataMovimentacao"), 0);
    g.AvisoPrevio = r.Campo("AvisoPrevio").toInt();
    g.DataDissidio = U::TextoParaData(r.Campo("DataDissidio"), 0);
    g.TipoInscricaoTomador = r.Campo("TipoInscricaoTomador").toInt();
    g.InscricaoTomador = r.Campo("InscricaoTomador").toLongLong();
    g.RemuneracaoAnterior = Centavos(r.Campo("RemuneracaoAnterior"));
    g.RemuneracaoRescisao = Centavos(r.Campo("RemuneracaoRescisao"));
    g.ValorAvisoPrevio = Centavos(r.Campo("ValorAvisoPrevio"));
    g.BaseMulta = Centavos(r.Campo("BaseMulta"));
}

void TGuiasLidas::LerValores(const TRegistroGuia& r)
{
    TGuiaTrabalhador& g = *GuiaTrabalhador;
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        g.Valores[i] = Centavos(r.Campo(Layout::ColunasValores()[i]));
    g.TipoInscricaoTomador = r.Campo("TipoInscricaoTomador").toInt();
    g.InscricaoTomador = r.Campo("InscricaoTomador").toLongLong();
}

void LerEndereco(const TRegistroGuia& r, TEndereco& end)
{
    end.Logradouro = r.Campo("Logradouro").trimmed();
    end.Bairro = r.Campo("Bairro").trimmed();
    end.CEP = r.Campo("Cep");
    end.Localidade = r.Campo("Localidade").trimmed();
    end.UF = r.Campo("Uf").trimmed();
}
