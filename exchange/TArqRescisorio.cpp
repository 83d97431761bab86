/*
 * Builds the termination collection file from the bonds marked for movement, stores its
 * calculations and guides, registers it, writes it with its control file, sends it and confirms
 * its protocol. Executar locks the marked bonds, reads them through FLeitura, opens a savepoint
 * and chains Gerar, Registrar, Salvar, EnviarArquivo and Confirmar. Until a failure rolls back,
 * findings wait in FPendentes; Desfazer stores them after the rollback so they survive it. Gerar
 * writes the header, then each bond's records, closing a company whenever the company pointer
 * changes, and finally the trailer. Company totals in FEmpresa are added into FArquivo at each
 * close.
 */
#include "exchange/TArqRescisorio.h"

#include "calc/TCalculo.h"
#include "calc/TFonteCalculoBanco.h"
#include "db/ConsultasBanco.h"
#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "exchange/ArquivoControle.h"
#include "exchange/LinhasTroca.h"
#include "exchange/PastasTroca.h"
#include "exchange/TLeituraRescisorio.h"
#include "exchange/TProtocolo.h"
#include "layout/LayoutRecolhimento.h"
#include "guides/IdentificadoresGravados.h"
#include "guides/TGuiaEmpresa.h"
#include "guides/TGuiaTrabalhador.h"
#include "model/TAberturaRecolhimento.h"
#include "model/TResponsavel.h"
#include "util/ENegocio.h"
#include "util/TIdentificadoresGuia.h"
#include "util/TRelogio.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>

using U = TUtilitarios;
using Layout::TLinhaLayout;
using Layout::TTipoRegistro;

namespace {

// The kind this file is stored under, given both to the base file and to the protocol.
constexpr int NumeroArquivoRescisorio = 3;
// The one savepoint of a run: set in Executar and rolled back to in Desfazer.
const QString Savepoint = QStringLiteral("GERACAO_RESCISORIO");

// The computed line amounts in the order of the 42 record, to the cent as stored.
std::array<Decimal, Layout::QuantidadeValores> ValoresDoCalculo(const TResultadoCalculo& r)
{
    std::array<Decimal, Layout::QuantidadeValores> v;
    for (int i = 0; i < 4; ++i) {
        const LinhaCalculo& l = r.Linha(i);
        const Decimal linha[] = {l.Deposito, l.JAM, l.Multa, l.Contribuicao, l.MultaContribuicao};
        for (int j = 0; j < 5; ++j)
            v[i * 5 + j] = linha[j].Arredondado(2);
    }
    return v;
}

// The worker key, columns 3 to 53 of records 40 to 46.
void ChaveTrabalhador(TLinhaLayout& l, const TVinculoGeracao& v)
{
    // Records 40 to 46 all use this, so every line of a worker carries the same key.
    l.Numero("TipoInscricao", v.Chave.TipoInscricao)
        .Numero("Inscricao", v.Chave.Inscricao)
        .Numero("TipoInscricaoTomador", v.TipoInscricaoTomador)
        .Numero("InscricaoTomador", v.InscricaoTomador)
        .Numero("Pis", v.Chave.PIS)
        .Data("DataAdmissao", v.Chave.DataAdmissao)
        .Numero("Categoria", v.Chave.Categoria);
}

// "dd/mm/yyyy hh:nn:ss" of the send; DataNula when it is not one.
TDateTime LerDataEnvio(const QString& texto)
{
    // An empty or malformed text gives DataNula, which EnviarArquivo turns into a finding.
    const QDateTime d = QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return d.isValid() ? DeQDateTime(d) : DataNula;
}

} // namespace

// The record counts are summed too, so the trailer gets counts for the whole file. BaseMulta is
// summed as well, though the trailer does not write it.
void TTotaisRescisorio::Somar(const TTotaisRescisorio& o)
{
    Deposito += o.Deposito;
    Jam += o.Jam;
    Multa += o.Multa;
    Contribuicao += o.Contribuicao;
    MultaContribuicao += o.MultaContribuicao;
    Remuneracao += o.Remuneracao;
    BaseMulta += o.BaseMulta;
    Registros40 += o.Registros40;
    Registros42 += o.Registros42;
    Registros44 += o.Registros44;
    Registros45 += o.Registros45;
    Registros46 += o.Registros46;
}

// The calculation core FNucleo works on the source FFonte created in this same list. The
// identifiers take the run's clock and the stored identifiers.
TArqRescisorio::TArqRescisorio(TIbxUtils& banco, TAmbienteGeracao ambiente)
    : TArquivo(banco, NumeroArquivoRescisorio, QStringLiteral("FE")), FAmbiente(std::move(ambiente)),
      FProtocolo(std::make_unique<TProtocolo>(banco)), FFonte(std::make_unique<TFonteCalculoBanco>(banco)),
      FLeitura(std::make_unique<TLeituraRescisorio>()),
      FIdentificadores(std::make_unique<TIdentificadoresGuia>(Relogio(), IdentificadoresGravados(banco))),
      FNucleo(*FFonte)
{
    FProtocolo->NumeroArquivo = NumeroArquivoRescisorio;
    FProtocolo->Certificado = FAmbiente.Certificado;
}

TArqRescisorio::~TArqRescisorio() = default;

// Empty unless Confirmar succeeded in the last run.
QString TArqRescisorio::Protocolo() const { return FEnviado ? FProtocolo->CodigoProtocolo : QString(); }

void TArqRescisorio::GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha)
{
    // Findings are held back because a rollback would erase them if they were stored now.
    // CodigoErro is set at once, which makes Gerar's loop stop.
    FPendentes.push_back({dados, {mensagem, linha}});
    CodigoErro = QString::number(mensagem).rightJustified(4, u'0');
}

void TArqRescisorio::VerificarCancelamento() const
{
    if (FTarefa)
        FTarefa->VerificarCancelamento();
}

void TArqRescisorio::Progredir()
{
    // The total is the bond count plus 3: one step after reading, one after the header, one per
    // bond and one after the send.
    if (FTarefa)
        FTarefa->Progredir(++FPosicao, static_cast<int>(FLeitura->Vinculos.size()) + 3);
}

// The files of the run go away however it ends; the sent copy stays when asked.
namespace {
// Base refers to FBase, so the destructor sees the name Salvar sets later. If no name was set,
// nothing is removed. The control file always goes; the data file stays only when GuardarCopia is
// set.
struct TLimpezaArquivos {
    const QString& Base;
    bool GuardarCopia;
    ~TLimpezaArquivos()
    {
        if (Base.isEmpty())
            return;
        QFile::remove(Base + PastasTroca::ExtensaoControle);
        if (!GuardarCopia)
            QFile::remove(Base + PastasTroca::ExtensaoDados);
    }
};
} // namespace

bool TArqRescisorio::Executar()
{
    // A result of -1 marks that nothing was sent yet.
    FEnvio = {};
    FEnvio.Resultado = -1;
    FEnviado = false;
    FBase.clear();
    FIndicesAusentes.clear();
    FPendentes.clear();
    FAvisos.clear();
    CodigoErro.clear();
    NumeroArquivo = NumeroArquivoRescisorio;
    LimparInconsistencias();
    if (FTarefa)
        FTarefa->Etapa(QStringLiteral("Calculando DRAV"));

    // The participants are held from the start: a workstation that marks,
    // unmarks or changes one of them meanwhile waits for the closing, instead
    // of making it fail at its very end.
    Utils->OpenQuery(QStringLiteral(
        "SELECT NU_PIS FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1 WITH LOCK"));
    // Reads the bonds after the lock, so the set read is the set held.
    FLeitura->Ler(*Utils);
    // With no bond marked the run throws before the savepoint, so there is nothing to undo.
    if (FLeitura->Vinculos.empty())
        throw ENegocio::ComCodigo(QStringLiteral("FE0108"));
    Progredir();

    // Its destructor runs when Executar returns or throws, after the send result's notice.
    const TLimpezaArquivos limpeza{FBase, FAmbiente.GuardarCopia};
    // The run's work can be undone alone: its findings are stored after it.
    Utils->ExecuteSQL(QStringLiteral("SAVEPOINT ") + Savepoint);
    // Registration happens before the file is written and sent, and Confirmar only swaps the key
    // afterwards. The first false skips every later step.
    const bool sucesso = Gerar() && Registrar() && Salvar() && EnviarArquivo() && Confirmar();
    if (!sucesso)
        Desfazer();
    // Missing JAM coefficients are findings of the movement whatever the outcome.
    for (const TDateTime competencia : std::as_const(FIndicesAusentes))
        FFonte->Indices().RegistrarIndiceAusente(competencia);
    // Runs whatever the outcome, so a notice is kept for any send result in range.
    AvisarResultadoEnvio();
    return sucesso;
}

void TArqRescisorio::Desfazer()
{
    // Undoes the lines, guides, protocol and bond states stored since the savepoint. A send result
    // of 18 adds one more pending finding, which is stored with the others below.
    Utils->ExecuteSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + Savepoint);
    if (FEnvio.Resultado == 18)
        Inconsistencia(250, nullptr);
    // The held findings are moved out and stored through the base class, so they are written for
    // real. CodigoErro then shows the last one; 422, for example, becomes "0422".
    const auto pendentes = std::move(FPendentes);
    FPendentes.clear();
    for (const auto& [dados, mensagemLinha] : pendentes)
        TArquivo::GravarInconsistencia(dados, mensagemLinha.first, mensagemLinha.second);
    if (!pendentes.empty())
        CodigoErro = QString::number(pendentes.back().second.first).rightJustified(4, u'0');
}

void TArqRescisorio::AvisarResultadoEnvio()
{
    // Only results 1 to 17 produce a notice. Result 0 and the unsent -1 produce none.
    if (FEnvio.Resultado < 1 || FEnvio.Resultado > 17)
        return;
    if (const auto aviso = TComponentePLX::AvisoResultado(TComponentePLX::TFuncao::Enviar, FEnvio.Resultado,
                                                          PrefixoMensagem))
        FAvisos.append(*aviso);
}

bool TArqRescisorio::Gerar()
{
    // The responsible party is loaded fresh each run; the header and every finding's context read
    // it.
    FResponsavel = std::make_unique<TResponsavel>(*Utils);
    FResponsavel->CarregarResponsavel();
    Linhas.clear();
    FEmpresa = FArquivo = {};
    FEmpresas = 0;
    FEmpresaAtual = nullptr;
    FEmpresasEnviadas.clear();
    FTrabalhadoresEnviados.clear();
    FTrabalhadoresEnviados.reserve(FLeitura->Vinculos.size());
    GravarCabecalho();
    Progredir();
    for (const TVinculoGeracao& v : FLeitura->Vinculos) {
        VerificarCancelamento();
        // Companies are told apart by comparing each bond's company pointer with the previous one,
        // so one company's bonds are expected one after another.
        if (v.Empresa != FEmpresaAtual) {
            if (FEmpresaAtual)
                FecharEmpresa();
            GravarEmpresa(*v.Empresa);
        }
        // Values and complements are written only for a bond whose 40 record was calculated and
        // accepted.
        if (GravarTrabalhador(v)) {
            GravarValores(v);
            GravarComplementos(v);
        }
        Progredir();
        // The first finding stops generation; later bonds are not written.
        if (!CodigoErro.isEmpty())
            return false;
    }
    // Closes the last company. Vinculos is known not to be empty, so FEmpresaAtual is set.
    FecharEmpresa();
    GravarTrailer();
    return CodigoErro.isEmpty();
}

// Ends the current company: its totals, its bar code, its guides and the file's totals.
void TArqRescisorio::FecharEmpresa()
{
    // The order is needed: the 80 record reads FEmpresa, the bar code needs FEmpresa's guide
    // total, and the guides need the resulting FLinhaDigitavel.
    GravarTotaisEmpresa();
    CompletarEmpresa();
    GravarGuias();
    TEmpresaEnviada enviada;
    enviada.TipoInscricao = FEmpresaAtual->TipoInscricao;
    enviada.Inscricao = FEmpresaAtual->Inscricao;
    enviada.Nome = FEmpresaAtual->Nome;
    enviada.Total = FTotalEnviado;
    enviada.CodigoBarras = FLinhaDigitavel;
    enviada.DataRecolhimento = FLeitura->DataPagamento;
    FEmpresasEnviadas.push_back(enviada);
    FArquivo.Somar(FEmpresa);
    // The company sums are cleared only after being added into the file's totals.
    FEmpresa = {};
    FTotalEnviado = Decimal();
}

// The company guide and its workers, stored once the bar code is known.
void TArqRescisorio::GravarGuias()
{
    // Stores the company guide, then one worker guide for each pending bond, reusing one object,
    // all under this company's digitable line. The pending list is then cleared so the next
    // company starts empty.
    const TEmpresaGeracao& e = *FEmpresaAtual;
    TGuiaEmpresa guia(*Utils);
    guia.LinhaDigitavel = FLinhaDigitavel;
    guia.TipoInscricao = e.TipoInscricao;
    guia.Inscricao = e.Inscricao;
    guia.RazaoSocial = e.Nome;
    guia.Logradouro = e.Logradouro;
    guia.Bairro = e.Bairro;
    guia.Localidade = e.Localidade;
    guia.Uf = e.Uf;
    guia.Cep = static_cast<int>(e.Cep);
    guia.Ddd = static_cast<int>(e.Ddd);
    guia.Telefone = e.Telefone;
    guia.Fpas = e.Fpas;
    guia.Simples = e.Simples;
    guia.Cnae = e.Cnae;
    guia.DataRecolhimento = FLeitura->DataPagamento;
    guia.Gravar();

    TGuiaTrabalhador t(*Utils);
    for (const TGuiaPendente& p : FGuiasPendentes) {
        const TVinculoGeracao& v = *p.Vinculo;
        t.LinhaDigitavel = FLinhaDigitavel;
        t.Pis = v.Chave.PIS;
        t.DataAdmissao = v.Chave.DataAdmissao;
        t.Categoria = v.Chave.Categoria;
        t.Nome = v.Nome;
        t.DataNascimento = v.DataNascimento;
        t.NumeroCtps = v.Ctps;
        t.SerieCtps = v.SerieCtps;
        t.DataOpcao = v.DataOpcao;
        t.CodigoMovimentacao = v.CodigoMovimentacao;
        t.DataMovimentacao = v.DataMovimentacao;
        t.AvisoPrevio = v.AvisoPrevio;
        t.DataDissidio = v.DataDissidio;
        t.TipoInscricaoTomador = v.TipoInscricaoTomador;
        t.InscricaoTomador = v.InscricaoTomador;
        t.RemuneracaoAnterior = v.RemuneracaoAnterior;
        t.RemuneracaoRescisao = v.RemuneracaoRescisao;
        t.ValorAvisoPrevio = v.ValorAvisoPrevio;
        t.BaseMulta = p.BaseMulta;
        t.Valores = p.Valores;
        t.Gravar();
    }
    FGuiasPendentes.clear();
}

bool TArqRescisorio::AdicionarLinha(const TLinhaLayout& linha)
{
    // A line the layout refuses is recorded with message 377 and left out of Linhas.
    if (!linha.Aceita()) {
        Inconsistencia(377, nullptr);
        return false;
    }
    Linhas.append(linha.Linha());
    return true;
}

void TArqRescisorio::GravarCabecalho()
{
    const TResponsavel& r = *FResponsavel;
    TEndereco* e = FResponsavel->GetEndereco();
    TLinhaLayout l(TTipoRegistro::Cabecalho);
    l.Numero("TipoInscricao", r.TipoInscricao)
        .Texto("Inscricao", r.Inscricao.trimmed())
        .Texto("Nome", r.RazaoSocial)
        .Texto("Contato", r.Contato)
        .Texto("Logradouro", e->Logradouro)
        .Texto("Bairro", e->Bairro)
        .Texto("Cep", U::SomenteDigitos(e->CEP))
        .Texto("Localidade", e->Localidade)
        .Bruto("Uf", e->UF)
        .Texto("Ddd", U::SomenteDigitos(r.DDD))
        .Texto("Telefone", U::SomenteDigitos(r.Telefone))
        .Texto("Email", r.Email)
        .Texto("VersaoSistema", FLeitura->VersaoSistema)
        .Data("DataRecolhimento", FLeitura->DataPagamento)
        .Bruto("DataGeracao", Relogio().Agora().toString(QStringLiteral("ddMMyyyyHHmmss")))
        .Texto("Certificado", FAmbiente.Certificado)
        .Sequencia(1);
    // The identifier covers the columns before it, as written.
    const int antes = Layout::Registro(TTipoRegistro::Cabecalho).Campo("IdentificadorArquivo").Inicio - 1;
    // The identifier is computed from the server's time and the text of the columns before its
    // field. If the field starts at column 200, for example, antes is 199 and the first 199
    // columns are used.
    const QString inicio = l.Parcial().left(antes);
    FIdentificador = U::IdentificadorArquivo(ConsultasBanco::DataHoraServidor(*Utils, true), inicio);
    l.Bruto("IdentificadorArquivo", FIdentificador);
    AdicionarLinha(l);
}

void TArqRescisorio::GravarEmpresa(const TEmpresaGeracao& e)
{
    // The current company changes even when its line is refused.
    FEmpresaAtual = &e;
    ++FEmpresas;
    TLinhaLayout l(TTipoRegistro::Empresa);
    l.Numero("TipoInscricao", e.TipoInscricao)
        .Numero("Inscricao", e.Inscricao)
        .Texto("RazaoSocial", e.Nome)
        .Texto("Logradouro", e.Logradouro)
        .Texto("Bairro", e.Bairro)
        .Numero("Cep", e.Cep)
        .Texto("Localidade", e.Localidade)
        .Bruto("Uf", e.Uf)
        .Numero("Ddd", e.Ddd)
        .Numero("Telefone", e.Telefone)
        .Numero("Simples", e.Simples)
        .Numero("Fpas", e.Fpas)
        .Numero("Cnae", e.Cnae)
        .Bruto("CodigoBarras", Layout::CodigoBarrasProvisorio())
        .Sequencia(Linhas.size() + 1);
    // The 10 record's index in Linhas, kept so CompletarEmpresa can patch its bar code in place;
    // -1 when the line was refused, and then no patch is made.
    FLinhaEmpresa = Linhas.size();
    if (!AdicionarLinha(l))
        FLinhaEmpresa = -1;
}

// The company's bar code, once its total is known, goes into its 10 record.
void TArqRescisorio::CompletarEmpresa()
{
    // The bar code depends on the company's total, so it is known only at the close. It replaces
    // the provisional code and the digits field in place, and layout columns count from 1. If the
    // line's length changes, that is a finding.
    const QString codigo = U::CodigoBarras(FEmpresaAtual->TipoInscricao, QString::number(FEmpresaAtual->Inscricao),
                                           FLeitura->DataPagamento, FEmpresa.TotalGuia(), *FIdentificadores);
    if (FLinhaEmpresa >= 0) {
        const Layout::TRegistro& r = Layout::Registro(TTipoRegistro::Empresa);
        QString& linha = Linhas[FLinhaEmpresa];
        const Layout::TCampo& barras = r.Campo("CodigoBarras");
        const Layout::TCampo& digitos = r.Campo("DigitosLinhaDigitavel");
        linha.replace(barras.Inicio - 1, barras.Largura, codigo);
        linha.replace(digitos.Inicio - 1, digitos.Largura, U::DigitosLinhaDigitavel(codigo));
        if (linha.size() != Layout::TamanhoLinha)
            Inconsistencia(377, nullptr);
    }
    FLinhaDigitavel = U::LinhaDigitavel(codigo);
}

bool TArqRescisorio::GravarTrabalhador(const TVinculoGeracao& v)
{
    // Counted before the calculation or the line can fail.
    ++FEmpresa.Registros40;
    TLinhaLayout l(TTipoRegistro::Trabalhador);
    ChaveTrabalhador(l, v);
    l.Texto("Nome", v.Nome)
        .Bruto("AlteracaoCadastral", v.AlteracaoCadastral ? QStringLiteral("S") : QStringLiteral("N"));

    // Cleared so that a previous bond's result, including its missing indices, does not carry
    // over.
    FCalculado.Resultado = TResultadoCalculo();
    // A bond without a termination, or one the core fails to calculate, gets finding 422. The
    // missing indices it reports are still collected.
    const bool calculado = v.TemRescisao && FNucleo.Calcular(v.Entrada(FLeitura->DataPagamento), FCalculado.Resultado);
    FIndicesAusentes += FCalculado.Resultado.IndicesAusentes;
    if (!calculado) {
        Inconsistencia(422, &v);
        return false;
    }
    const Decimal baseMulta = FCalculado.Resultado.LinhaMulta.BaseMulta;
    // Only a positive fine base is compared with the category's minimum for the movement date, and
    // only when a minimum exists. For example, a minimum of 1000 against a base of 800 gives 449.
    if (baseMulta.Sinal() > 0) {
        const std::optional<Decimal> minimo = FLeitura->SaldoMinimo(v.Chave.Categoria, v.DataMovimentacao);
        if (minimo && *minimo > baseMulta) {
            Inconsistencia(449, &v);
            return false;
        }
    }
    // The calculation's lines are stored as the calculation stores them.
    ExigirLinha(TCalculo::GravarLinhas(*Utils, v.Chave, FCalculado.Resultado, v.ValorDissidio));
    FCalculado.Valores = ValoresDoCalculo(FCalculado.Resultado);
    FCalculado.Total = FCalculado.Resultado.Total();

    const TResultadoCalculo& r = FCalculado.Resultado;
    l.Numero("NumeroCtps", v.Ctps)
        .Numero("SerieCtps", v.SerieCtps)
        .Data("DataOpcao", v.DataOpcao)
        .Data("DataNascimento", v.DataNascimento)
        .Data("DataMovimentacao", v.DataMovimentacao)
        .Texto("CodigoMovimentacao", v.CodigoMovimentacao)
        .Data("DataDissidio", v.DataDissidio)
        .Numero("AvisoPrevio", v.AvisoPrevio)
        .Texto("Cbo", v.Cbo)
        .Numero("Sexo", v.Sexo)
        .Numero("GrauInstrucao", v.GrauInstrucao)
        .Numero("HorasSemanais", v.HorasSemanais)
        .Texto("CodigoSaque", v.CodigoSaque)
        .Data("DataInicioAviso", v.DataInicioAviso)
        .Texto("ReposicaoVagas", v.ReposicaoVagas)
        .Valor("ValorDissidio", v.ValorDissidio)
        .Numero("Cpf", v.Cpf)
        .Numero("Banco", v.Banco)
        .Numero("Agencia", v.Agencia)
        .Numero("Conta", v.Conta)
        .Data("DataDevidaAnterior", r.LinhaAnterior.DataDevida)
        .Valor("RemuneracaoAnterior", v.RemuneracaoAnterior)
        .Data("DataDevidaRescisao", r.LinhaRescisao.DataDevida)
        .Valor("RemuneracaoRescisao", v.RemuneracaoRescisao)
        .Data("DataDevidaAviso", r.LinhaAvisoPrevio.DataDevida)
        .Valor("ValorAvisoPrevio", v.ValorAvisoPrevio)
        .Data("DataDevidaMulta", r.LinhaMulta.DataDevida)
        .Valor("BaseMulta", baseMulta)
        .Sequencia(Linhas.size() + 1);
    // " p" becomes "P", which writes PercentualPensao, and "V" writes ValorPensao; "N" writes only
    // the type.
    const QString tipoPensao = v.TipoPensao.trimmed().toUpper();
    if (tipoPensao == QLatin1String("N") || tipoPensao == QLatin1String("P") || tipoPensao == QLatin1String("V")) {
        l.Bruto("TipoPensao", tipoPensao);
        if (tipoPensao == QLatin1String("P"))
            l.Valor("PercentualPensao", v.ValorPensao);
        else if (tipoPensao == QLatin1String("V"))
            l.Valor("ValorPensao", v.ValorPensao);
    } else {
        l.Bruto("TipoPensao", QString()); // no alimony type: the line is refused
    }
    if (!AdicionarLinha(l))
        return false;

    // The remuneration and fine base are added only once the 40 line is accepted.
    FEmpresa.Remuneracao += v.RemuneracaoAnterior + v.RemuneracaoRescisao + v.ValorAvisoPrevio;
    FEmpresa.BaseMulta += baseMulta;
    TTrabalhadorEnviado enviado;
    enviado.TipoInscricao = v.Chave.TipoInscricao;
    enviado.Inscricao = v.Chave.Inscricao;
    enviado.PIS = v.Chave.PIS;
    enviado.Categoria = v.Chave.Categoria;
    enviado.DataAdmissao = v.Chave.DataAdmissao;
    enviado.Total = FCalculado.Total;
    enviado.Movimentacao = v.CodigoMovimentacao;
    enviado.DataMovimentacao = v.DataMovimentacao;
    enviado.Nome = v.Nome;
    FTrabalhadoresEnviados.push_back(enviado);
    // Each worker's total is rounded to cents before it is added. This sum is kept apart from
    // FEmpresa's per-amount sums.
    FTotalEnviado += FCalculado.Total.Arredondado(2);
    return true;
}

void TArqRescisorio::GravarValores(const TVinculoGeracao& v)
{
    ++FEmpresa.Registros42;
    TLinhaLayout l(TTipoRegistro::Valores);
    ChaveTrabalhador(l, v);
    const auto colunas = Layout::ColunasValores();
    // Writes the amounts in the 42 record's column order, matching the index order of
    // ValoresDoCalculo.
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        l.Valor(colunas[i], FCalculado.Valores[i]);
    l.Sequencia(Linhas.size() + 1);
    if (!AdicionarLinha(l))
        return;
    // Added only once the line is accepted, taking each of the four lines' five amounts by the
    // i*5+j order.
    for (int i = 0; i < 4; ++i) {
        FEmpresa.Deposito += FCalculado.Valores[i * 5];
        FEmpresa.Jam += FCalculado.Valores[i * 5 + 1];
        FEmpresa.Multa += FCalculado.Valores[i * 5 + 2];
        FEmpresa.Contribuicao += FCalculado.Valores[i * 5 + 3];
        FEmpresa.MultaContribuicao += FCalculado.Valores[i * 5 + 4];
    }

    // The pending guide keeps a pointer to the bond, which lives in FLeitura's vector until
    // GravarGuias runs at the company's close.
    FGuiasPendentes.push_back({&v, FCalculado.Valores, FCalculado.Resultado.LinhaMulta.BaseMulta});
}

// Records 44, 45 and 46, each written whenever the bond has complements of its
// number: up to 21 items a line, a last partial line only when it holds one.
void TArqRescisorio::GravarComplementos(const TVinculoGeracao& v)
{
    static const TTipoRegistro tipos[] = {TTipoRegistro::Complemento1, TTipoRegistro::Complemento2,
                                          TTipoRegistro::Complemento3};
    int* contadores[] = {&FEmpresa.Registros44, &FEmpresa.Registros45, &FEmpresa.Registros46};
    // Complement number 1 goes to record 44, number 2 to 45 and number 3 to 46, each with its own
    // counter.
    for (int numero = 1; numero <= 3; ++numero) {
        std::vector<const TComplementoGeracao*> itens;
        for (const TComplementoGeracao& c : v.Complementos)
            if (c.Numero == numero)
                itens.push_back(&c);
        // Splits a number's items into lines of Layout::ItensComplemento. With 21 a line, for
        // example, 25 items give one line of 21 and one of 4.
        for (size_t inicio = 0; inicio < itens.size(); inicio += Layout::ItensComplemento) {
            TLinhaLayout linha(tipos[numero - 1]);
            ChaveTrabalhador(linha, v);
            const size_t fim = std::min(itens.size(), inicio + Layout::ItensComplemento);
            for (size_t k = inicio; k < fim; ++k) {
                const int item = static_cast<int>(k - inicio) + 1;
                // The competence is year*100+month: year 1234 with month 5 gives 123405.
                linha.Numero(Layout::CampoCompetencia(item), itens[k]->Ano * 100 + itens[k]->Mes)
                    .Valor(Layout::CampoDeposito(item), itens[k]->Deposito);
            }
            linha.Sequencia(Linhas.size() + 1);
            // Counted before the line is added.
            ++*contadores[numero - 1];
            AdicionarLinha(linha);
        }
    }
}

namespace {
// The amounts and counts records 80 and 90 share.
void Totais(TLinhaLayout& l, const TTotaisRescisorio& t)
{
    l.Valor("Deposito", t.Deposito)
        .Valor("Jam", t.Jam)
        .Valor("Multa", t.Multa)
        .Valor("Contribuicao", t.Contribuicao)
        .Valor("MultaContribuicao", t.MultaContribuicao)
        .Valor("Remuneracao", t.Remuneracao)
        .Numero("Quantidade40", t.Registros40)
        .Numero("Quantidade42", t.Registros42)
        .Numero("Quantidade44", t.Registros44)
        .Numero("Quantidade45", t.Registros45)
        .Numero("Quantidade46", t.Registros46);
}
} // namespace

void TArqRescisorio::GravarTotaisEmpresa()
{
    // Unlike the trailer, the company totals also carry the fine base.
    TLinhaLayout l(TTipoRegistro::TotaisEmpresa);
    l.Numero("TipoInscricao", FEmpresaAtual->TipoInscricao)
        .Numero("Inscricao", FEmpresaAtual->Inscricao)
        .Valor("BaseMulta", FEmpresa.BaseMulta);
    Totais(l, FEmpresa);
    AdicionarLinha(l.Sequencia(Linhas.size() + 1));
}

// The file's totals leave the fine bases out.
void TArqRescisorio::GravarTrailer()
{
    TLinhaLayout l(TTipoRegistro::Trailer);
    Totais(l, FArquivo);
    AdicionarLinha(l.Sequencia(Linhas.size() + 1));
}

bool TArqRescisorio::Salvar()
{
    if (FTarefa)
        FTarefa->Etapa(QStringLiteral("Acessando Nexilo"));
    // Creates the folder if it is missing. The base set here is what TLimpezaArquivos removes.
    const QString pasta = PastaTemporaria();
    QDir().mkpath(pasta);
    FBase = PastasTroca::BaseArquivoRescisorio(pasta, DeQDateTime(Relogio().Agora()));
    GravarLinhasTroca(FBase + PastasTroca::ExtensaoDados, Linhas);
    GravarArquivoControle(FBase);
    VerificarCancelamento();
    return true;
}

bool TArqRescisorio::EnviarArquivo()
{
    FEnvio.Resultado = -1;
    // With no send function the send is simulated: result 0, the current time, and a protocol made
    // from a fixed prefix and the time.
    if (!FAmbiente.Enviar) {
        const QDateTime agora = Relogio().Agora();
        FEnvio.Resultado = 0;
        FEnvio.DataHoraEnvio = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        FEnvio.Protocolo = QStringLiteral("123456") + agora.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    } else {
        FEnvio = FAmbiente.Enviar(FBase + PastasTroca::ExtensaoDados);
    }
    Progredir();
    if (FTarefa)
        FTarefa->Etapa(QStringLiteral("Enviando Informações"));
    // Results 10 and -1 fail without a finding of their own.
    if (FEnvio.Resultado == 10 || FEnvio.Resultado == -1)
        return false;
    // Result 0 takes the operator's protocol with its dots removed, so "12.345" becomes "12345".
    // Any other result takes the provisional code.
    FProtocolo->CodigoProtocolo = FEnvio.Resultado == 0 ? QString(FEnvio.Protocolo).remove(u'.')
                                                        : TProtocolo::CodigoProvisorio;
    if (FProtocolo->CodigoProtocolo.isEmpty()) {
        Inconsistencia(352, nullptr);
        return false;
    }
    // The send time is read only for result 0; other results take DataNula.
    FProtocolo->DataEnvio = FEnvio.Resultado == 0 ? LerDataEnvio(FEnvio.DataHoraEnvio) : DataNula;
    if (!(FProtocolo->DataEnvio > 0)) {
        Inconsistencia(353, nullptr);
        return false;
    }
    return true;
}

// The file is registered before it is sent, under the provisional key, with
// its lines, companies and workers; the bonds are closed and the opening ends.
// After the send only the key changes, so the moment between the send and the
// commit is as short as it can be.
bool TArqRescisorio::Registrar()
{
    TProtocolo& p = *FProtocolo;
    // Lines are stored numbered from 1. Companies and workers are stamped with the provisional
    // code and send date.
    p.IncluirProvisorio();
    for (int i = 0; i < Linhas.size(); ++i)
        p.IncluirLinhaArquivo(i + 1, Linhas[i]);
    for (TEmpresaEnviada& e : FEmpresasEnviadas) {
        e.Protocolo = p.CodigoProtocolo;
        e.DataEnvio = p.DataEnvio;
        p.IncluirEmpresaEnviada(e);
    }
    for (TTrabalhadorEnviado& t : FTrabalhadoresEnviados) {
        t.Protocolo = p.CodigoProtocolo;
        t.DataEnvio = p.DataEnvio;
        p.IncluirTrabalhadorEnviado(t);
    }
    // Moves the bonds in state 1, the rows locked at the start, into state 2.
    Utils->ExecuteSQL(QStringLiteral(
        "UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE IC_ESTADO_MOVIMENTO = 1"));
    EncerrarAbertura(*Utils);
    VerificarCancelamento();
    return true;
}

// What was sent takes the operator's protocol, send time and the file's identifier.
bool TArqRescisorio::Confirmar()
{
    FProtocolo->IdentificadorArquivo = FIdentificador;
    // A failed confirmation sets the code directly, without a finding.
    if (!FProtocolo->ConfirmarProvisorio()) {
        CodigoErro = QStringLiteral("0250");
        return false;
    }
    FEnviado = true;
    return true;
}

void TArqRescisorio::Inconsistencia(int mensagem, const TVinculoGeracao* v)
{
    TDadosInconsistencia d;
    // "40" with the worker's context for a bond, "00" for the file. The responsible party's fields
    // stay empty when it is not loaded yet.
    d.Registro = v ? QStringLiteral("40") : QStringLiteral("00");
    d.NomeResponsavel = FResponsavel ? FResponsavel->RazaoSocial : QString();
    d.InscricaoResponsavel = FResponsavel ? FResponsavel->Inscricao : QString();
    d.TipoInscricaoResponsavel = FResponsavel ? QString::number(FResponsavel->TipoInscricao) : QString();
    if (v) {
        d.NomeEmpregado = v->Nome;
        d.DataAdmissao = FormatDateTime(QStringLiteral("ddmmyyyy"), v->Chave.DataAdmissao);
        d.Categoria = QString::number(v->Chave.Categoria);
        d.PIS = QString::number(v->Chave.PIS);
        d.NomeEmpresa = v->Empresa ? v->Empresa->Nome : QString();
        d.InscricaoEmpresa = QString::number(v->Chave.Inscricao);
        d.TipoInscricaoEmpresa = QString::number(v->Chave.TipoInscricao);
    }
    GravarInconsistencia(d, mensagem, 0);
}

// An injected clock when given, else the system clock. It sets the generation time, the file's
// base name and the simulated send.
TRelogio& TArqRescisorio::Relogio() const { return FAmbiente.Relogio ? *FAmbiente.Relogio : RelogioSistema(); }

TCarregadorRescisorio::TCarregadorRescisorio(TIbxUtils& banco, TAmbienteGeracao ambiente)
    : FArquivo(banco, std::move(ambiente))
{
}

bool TCarregadorRescisorio::Executar(TTarefa& tarefa)
{
    // The job is attached for one run, and Soltar's destructor detaches it even if Executar
    // throws.
    FArquivo.DefinirTarefa(&tarefa);
    struct Soltar {
        TArqRescisorio& a;
        ~Soltar() { a.DefinirTarefa(nullptr); }
    } soltar{FArquivo};
    return FArquivo.Executar();
}
