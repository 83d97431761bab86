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

Decimal Centavos(QStringView campo) { return Decimal::DeCentavos(campo.toLongLong()); }

} // namespace

QStringView TRegistroGuia::Vista(std::string_view nome) const
{
    const Layout::TCampo& c = Layout->Campo(nome);
    return QStringView(Linha).mid(c.Inicio - 1, c.Largura);
}

QString TRegistroGuia::Campo(std::string_view nome) const { return Vista(nome).toString(); }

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
    t.Nome = r.Vista("Nome").trimmed().toString();
    t.CTPS = SemZeros(r.Campo("NumeroCtps"));
    t.SerieCTPS = SemZeros(r.Campo("SerieCtps"));
    t.Sexo = r.Vista("Sexo").toInt();
    t.GrauInstrucao = r.Campo("GrauInstrucao");
    t.DataNascimento = U::TextoParaData(r.Campo("DataNascimento"), 0);
    t.CPF = SemZeros(r.Campo("Cpf"));
    v.TipoInscricao = r.Vista("TipoInscricao").toInt();
    v.Inscricao = r.Vista("Inscricao").toLongLong();
    v.PIS = r.Vista("Pis").toLongLong();
    v.Categoria = r.Vista("Categoria").toInt();
    v.DataAdmissao = U::TextoParaData(r.Campo("DataAdmissao"), 0);
    v.TipoInscricaoTomador = r.Vista("TipoInscricaoTomador").toInt();
    v.InscricaoTomador = r.Vista("InscricaoTomador").toLongLong();
    v.HorasSemanais = r.Vista("HorasSemanais").toInt();
    v.AvisoPrevio = r.Vista("AvisoPrevio").toInt();
    v.ReposicaoVagas = r.Vista("ReposicaoVagas").trimmed().toString();
    v.CBO = r.Vista("Cbo").trimmed().toString();
    v.CodigoMovimentacao = r.Vista("CodigoMovimentacao").trimmed().toString();
    v.CodigoSaque = r.Vista("CodigoSaque").trimmed().toString();
    v.DataOpcao = U::TextoParaData(r.Campo("DataOpcao"), 0);
    v.DataMovimentacao = U::TextoParaData(r.Campo("DataMovimentacao"), 0);
    v.DataInicioAviso = U::TextoParaData(r.Campo("DataInicioAviso"), 0);
    v.Banco = SemZeros(r.Campo("Banco"));
    v.Agencia = SemZeros(r.Campo("Agencia"));
    v.Conta = SemZeros(r.Campo("Conta"));
    res.Chave = v.Chave();
    res.DataDissidio = U::TextoParaData(r.Campo("DataDissidio"), 0);
    res.ValorDissidio = Centavos(r.Vista("ValorDissidio"));
    res.TipoPensao = r.Campo("TipoPensao");
    res.ValorPensao = res.TipoPensao == QLatin1String("P") ? Centavos(r.Vista("PercentualPensao"))
                                                           : Centavos(r.Vista("ValorPensao"));
    res.Linhas[LinhaAnterior].DataDevida = U::TextoParaData(r.Campo("DataDevidaAnterior"), 0);
    res.RemuneracaoAnterior = Centavos(r.Vista("RemuneracaoAnterior"));
    res.Linhas[LinhaRescisao].DataDevida = U::TextoParaData(r.Campo("DataDevidaRescisao"), 0);
    res.RemuneracaoRescisao = Centavos(r.Vista("RemuneracaoRescisao"));
    res.Linhas[LinhaAvisoPrevio].DataDevida = U::TextoParaData(r.Campo("DataDevidaAviso"), 0);
    res.ValorAvisoPrevio = Centavos(r.Vista("ValorAvisoPrevio"));
    res.Linhas[LinhaMulta].DataDevida = U::TextoParaData(r.Campo("DataDevidaMulta"), 0);
    res.SaldoRescisorio = Centavos(r.Vista("BaseMulta"));
}

void TGuiasLidas::LerResponsavel(const TRegistroGuia& r)
{
    Responsavel = std::make_unique<TResponsavel>(FBanco);
    TResponsavel& e = *Responsavel;
    e.TipoInscricao = r.Vista("TipoInscricao").toInt();
    e.Inscricao = r.Campo("Inscricao");
    e.RazaoSocial = r.Vista("Nome").trimmed().toString();
    e.DDD = r.Campo("Ddd");
    e.Telefone = r.Campo("Telefone");
    e.Contato = r.Vista("Contato").trimmed().toString();
    e.Email = r.Vista("Email").trimmed().toString();
    LerEndereco(r, *e.GetEndereco());
    e.DataRecolhimento = U::TextoParaData(r.Campo("DataRecolhimento"), 0);
    e.EstadoEmpresa = QStringLiteral("R");
}

void TGuiasLidas::LerEmpresa(const TRegistroGuia& r)
{
    TGuiaEmpresa& g = *GuiaEmpresa;
    g.Inicializar();
    g.LinhaDigitavel = U::LinhaDigitavel(r.Campo("CodigoBarras"));
    g.TipoInscricao = r.Vista("TipoInscricao").toInt();
    g.Inscricao = r.Vista("Inscricao").toLongLong();
    g.RazaoSocial = r.Vista("RazaoSocial").trimmed().toString();
    g.Logradouro = r.Vista("Logradouro").trimmed().toString();
    g.Bairro = r.Vista("Bairro").trimmed().toString();
    g.Cep = r.Vista("Cep").toInt();
    g.Localidade = r.Vista("Localidade").trimmed().toString();
    g.Uf = r.Vista("Uf").trimmed().toString();
    g.Ddd = r.Vista("Ddd").toInt();
    g.Telefone = r.Vista("Telefone").toLongLong();
    g.Simples = r.Vista("Simples").toInt();
    g.Fpas = r.Vista("Fpas").toInt();
    g.Cnae = r.Vista("Cnae").toInt();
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
    g.Pis = r.Vista("Pis").toLongLong();
    g.DataAdmissao = U::TextoParaData(r.Campo("DataAdmissao"), 0);
    g.Categoria = r.Vista("Categoria").toInt();
    g.Nome = r.Vista("Nome").trimmed().toString();
    g.DataNascimento = U::TextoParaData(r.Campo("DataNascimento"), 0);
    g.NumeroCtps = r.Vista("NumeroCtps").toLongLong();
    g.SerieCtps = r.Vista("SerieCtps").toLongLong();
    g.DataOpcao = U::TextoParaData(r.Campo("DataOpcao"), 0);
    g.CodigoMovimentacao = r.Vista("CodigoMovimentacao").trimmed().toString();
    g.DataMovimentacao = U::TextoParaData(r.Campo("DataMovimentacao"), 0);
    g.AvisoPrevio = r.Vista("AvisoPrevio").toInt();
    g.DataDissidio = U::TextoParaData(r.Campo("DataDissidio"), 0);
    g.TipoInscricaoTomador = r.Vista("TipoInscricaoTomador").toInt();
    g.InscricaoTomador = r.Vista("InscricaoTomador").toLongLong();
    g.RemuneracaoAnterior = Centavos(r.Vista("RemuneracaoAnterior"));
    g.RemuneracaoRescisao = Centavos(r.Vista("RemuneracaoRescisao"));
    g.ValorAvisoPrevio = Centavos(r.Vista("ValorAvisoPrevio"));
    g.BaseMulta = Centavos(r.Vista("BaseMulta"));
}

void TGuiasLidas::LerValores(const TRegistroGuia& r)
{
    TGuiaTrabalhador& g = *GuiaTrabalhador;
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        g.Valores[i] = Centavos(r.Vista(Layout::ColunasValores()[i]));
    g.TipoInscricaoTomador = r.Vista("TipoInscricaoTomador").toInt();
    g.InscricaoTomador = r.Vista("InscricaoTomador").toLongLong();
}

void LerEndereco(const TRegistroGuia& r, TEndereco& end)
{
    end.Logradouro = r.Vista("Logradouro").trimmed().toString();
    end.Bairro = r.Vista("Bairro").trimmed().toString();
    end.CEP = r.Campo("Cep");
    end.Localidade = r.Vista("Localidade").trimmed().toString();
    end.UF = r.Vista("Uf").trimmed().toString();
}
