/*
 * Checks, builds, sends and records resend requests for processed guides. ConferirGuia is meant to
 * check each guide before it joins the list. Solicitar then clears the last outcome, checks the
 * responsible party's certificate and a temporary folder, and builds the lines with Montar at the
 * server's time. It writes the data and control files, sends them through the component and, once
 * the operator accepts, stores the protocol and one sent-company row per guide through
 * RegistrarSolicitacao. Messages for the user collect in FAvisos.
 */
#include "exchange/TSolicitacaoReenvio.h"

#include "db/ConsultasBanco.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/ArquivoControle.h"
#include "exchange/EnvioSolicitacao.h"
#include "exchange/PastasTroca.h"
#include "exchange/TComponentePLX.h"
#include "exchange/TProtocolo.h"
#include "layout/LayoutReenvio.h"
#include "model/TResponsavel.h"
#include "util/TUtilitarios.h"

#include <QDateTime>

using U = TUtilitarios;

namespace {

Layout::TLinhaLayout Registro(const char* tipo)
{
    // Each call builds a fresh line from the record's definition, so fields filled for one line do
    // not carry over to the next.
    return Layout::TLinhaLayout(*Layout::SolicitacaoReenvio().Registro(QString::fromLatin1(tipo)));
}

// Every value comes already in its field's form: a refusal is a fault of this writer.
QString Linha(const Layout::TLinhaLayout& l)
{
    // Q_ASSERT only checks in debug builds; in a release build the line is returned as it stands.
    Q_ASSERT(l.Aceita());
    return l.Linha();
}

QString Detalhe(const TGuiaReenvio& g, qsizetype linha)
{
    Layout::TLinhaLayout l = Registro("1");
    // The detail carries the bar code, not the typeable line. `linha` is the line's place in the
    // whole file with the header as 1, so the first guide is 2.
    l.Numero("TipoInscricao", g.TipoInscricao)
        .Numero("Inscricao", g.Inscricao)
        .Bruto("DataPagamento", FormatDateTime(QStringLiteral("ddmmyyyy"), g.DataPagamento))
        .Bruto("CodigoBarras", g.CodigoBarras())
        .Sequencia(static_cast<int>(linha));
    return Linha(l);
}

bool InscricaoValida(int tipo, qint64 inscricao)
{
    // Type 1 is checked as CNPJ and any other type as CEI; ConferirGuia has already refused types
    // other than 1 and 2.
    return tipo == 1 ? U::ValidarCNPJ(inscricao) : U::ValidarCEI(inscricao);
}

} // namespace

QString TGuiaReenvio::CodigoBarras() const { return U::LinhaParaCodigoBarras(LinhaDigitavel); }

TSolicitacaoReenvio::TSolicitacaoReenvio(TIbxUtils& banco, TComponentePLX& componente, bool envioLocal)
    : TArquivo(banco, TipoArquivo, QStringLiteral("SP")), FComponente(componente), FEnvioLocal(envioLocal),
      FResponsavel(std::make_unique<TResponsavel>(banco))
{
    // The responsible party is loaded once, when the object is made. Its type, inscription and
    // name feed the certificate check and every header.
    FResponsavel->CarregarResponsavel();
}

TSolicitacaoReenvio::~TSolicitacaoReenvio() = default;

QString TSolicitacaoReenvio::ConferirGuia(const TGuiaReenvio& guia, const QList<TGuiaReenvio>& lista)
{
    // The checks run in order and stop at the first failure, so a guide gets one message at a
    // time.
    if (guia.TipoInscricao != 1 && guia.TipoInscricao != 2)
        return QStringLiteral("0239");
    if (guia.Inscricao <= 0)
        return QStringLiteral("0240");
    if (!InscricaoValida(guia.TipoInscricao, guia.Inscricao))
        return guia.TipoInscricao == 1 ? QStringLiteral("0021") : QStringLiteral("0018");
    if (!(guia.DataPagamento > 0))
        return QStringLiteral("0063");
    const QString linha = U::SomenteDigitos(guia.LinhaDigitavel);
    // The line must have 48 digits and pass its check digits. A bar code that is all zeros (44
    // zeros) is refused even when those digits check out.
    if (linha.size() != 48 || guia.CodigoBarras().count(u'0') == 44 || !U::ValidarLinhaDigitavel(linha))
        return QStringLiteral("0242");
    // Duplicates are compared on digits only, so the same line typed with other separators counts
    // as already listed.
    for (const TGuiaReenvio& g : lista)
        if (U::SomenteDigitos(g.LinhaDigitavel) == linha)
            return QStringLiteral("0471");
    return {};
}

QStringList TSolicitacaoReenvio::Montar(int tipoResponsavel, qint64 inscricaoResponsavel,
                                        const QString& nomeResponsavel, const QList<TGuiaReenvio>& lista,
                                        TDateTime momento, QString& identificador)
{
    Layout::TLinhaLayout cabecalho = Registro("0");
    cabecalho.Bruto("Data", FormatDateTime(QStringLiteral("ddmmyyyy"), momento))
        .Numero("TipoInscricao", tipoResponsavel)
        .Numero("Inscricao", inscricaoResponsavel)
        .Bruto("Nome", nomeResponsavel.left(24).leftJustified(24, u' '))
        .Sequencia(1);
    // The identifier is computed over the columns before it.
    const int antes = Layout::SolicitacaoReenvio().Registro(0).Campo("IdentificadorArquivo").Inicio - 1;
    // Inicio is 1-based, so the identifier is computed over the first Inicio - 1 columns. With
    // Inicio 60, that is the first 59 characters.
    identificador = U::IdentificadorArquivo(momento, cabecalho.Parcial().left(antes));
    QStringList linhas{Linha(cabecalho.Bruto("IdentificadorArquivo", identificador))};
    for (const TGuiaReenvio& g : lista)
        linhas << Detalhe(g, linhas.size() + 1);
    Layout::TLinhaLayout trailer = Registro("9");
    linhas << Linha(trailer.Numero("QuantidadeDetalhes", lista.size()).Sequencia(static_cast<int>(linhas.size() + 1)));
    return linhas;
}

bool TSolicitacaoReenvio::Solicitar(const QList<TGuiaReenvio>& lista,
                                    const std::function<void(const TAviso&)>& antesDoEnvio)
{
    // Cleared first, so a call that fails does not leave the previous request's protocol and
    // messages.
    FProtocolo.clear();
    FDataEnvio = DataNula;
    FAvisos.clear();
    // An empty list gets message 0088, and no file is made.
    if (lista.isEmpty()) {
        FAvisos.append({PrefixoMensagem + QStringLiteral("0088"), TTipoMensagem::Erro, {}});
        return false;
    }
    if (const auto recusa = FComponente.ConferirCertificado(PrefixoMensagem, FResponsavel->TipoInscricao,
                                                            FResponsavel->InscricaoNumero())) {
        FAvisos.append(*recusa);
        return false;
    }
    const QString pasta = U::PastaTemporariaPLX(PrefixoMensagem, FAvisos);
    if (pasta.isEmpty())
        return false;
    const TAviso aviso{PrefixoMensagem + QStringLiteral("0243"), TTipoMensagem::Informacao, {}};
    if (antesDoEnvio)
        antesDoEnvio(aviso);
    else
        FAvisos.append(aviso);
    // The file name uses the local clock, while the content uses the server's clock.
    const QString base = PastasTroca::BaseSolicitacaoReenvio(pasta, Agora());
    QString identificador;
    const QStringList linhas = Montar(FResponsavel->TipoInscricao, FResponsavel->InscricaoNumero(),
                                      FResponsavel->RazaoSocial, lista, ConsultasBanco::DataHoraServidor(*Utils, true),
                                      identificador);
    EnvioSolicitacao::TApagarArquivos apagar{base};
    GravarLinhasTroca(base + PastasTroca::ExtensaoDados, linhas, TFinalArquivo::SemQuebra);
    GravarArquivoControle(base, [](const QString&) { return QDateTime::currentDateTime(); });
    EnvioSolicitacao::TResultado envio = EnvioSolicitacao::Enviar(FComponente, FEnvioLocal,
                                                                  base + PastasTroca::ExtensaoDados, TipoEnvio);
    if (const int mensagem = EnvioSolicitacao::Conferir(envio); mensagem != 0) {
        // Only messages below 352 are recorded as a refusal. Higher ones are only told to the
        // user.
        if (mensagem < 352)
            RegistrarRecusa(mensagem, envio.DataHora);
        FAvisos.append(EnvioSolicitacao::Erro(PrefixoMensagem, mensagem));
        return false;
    }
    // A zero message with a non-zero result means the user cancelled. No message is added, and the
    // protocol stays empty.
    if (envio.Resultado != 0)
        return false; // cancelled by the user
    FProtocolo = envio.Protocolo;
    FDataEnvio = envio.Data;
    // The send has already been accepted here, so true is returned once Registrar comes back. Any
    // message it reports goes to FAvisos.
    EnvioSolicitacao::Registrar(
        PrefixoMensagem,
        [&] {
            RegistrarSolicitacao(*Utils, envio.Protocolo, lista, identificador, envio.Data,
                                 FComponente.ObterInfoCert().Texto);
        },
        FAvisos);
    return true;
}

// Only the last refusal is kept, with the number the user was shown.
void TSolicitacaoReenvio::RegistrarRecusa(int mensagem, const QString& dataHora)
{
    // The clear and the new finding share one unit of work. Without Confirmar, both are undone
    // together.
    TUnidadeTrabalho unidade(*Utils);
    LimparInconsistencias();
    TDadosInconsistencia dados;
    dados.Conteudo = dataHora;
    dados.TipoInscricaoResponsavel = QString::number(FResponsavel->TipoInscricao);
    dados.InscricaoResponsavel = QString::number(FResponsavel->InscricaoNumero());
    GravarInconsistencia(dados, mensagem, 0);
    unidade.Confirmar();
}

void TSolicitacaoReenvio::RegistrarSolicitacao(TIbxUtils& banco, const QString& protocolo,
                                               const QList<TGuiaReenvio>& lista, const QString& identificador,
                                               TDateTime dataEnvio, const QString& certificado)
{
    TUnidadeTrabalho unidade(banco);
    TProtocolo p(banco);
    p.CodigoProtocolo = protocolo;
    p.DataEnvio = dataEnvio;
    p.IdentificadorArquivo = identificador;
    p.Certificado = certificado;
    p.DescricaoArquivo = DescricaoTipo;
    p.NumeroArquivo = TipoArquivo;
    // The type number is set, so Incluir skips its lookup by description and stores the protocol
    // as valid.
    p.Incluir();
    // Guides of one company are told apart by their place in the request.
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const TGuiaReenvio& g = lista[i];
        TEmpresaEnviada e;
        e.Protocolo = protocolo;
        e.DataEnvio = dataEnvio;
        e.TipoInscricao = g.TipoInscricao;
        e.Inscricao = g.Inscricao;
        e.CodigoBarras = U::SomenteDigitos(g.LinhaDigitavel);
        e.DataRecolhimento = g.DataPagamento;
        // Numero is the guide's 1-based place in the request, so two guides of one company get
        // different rows.
        e.Numero = static_cast<int>(i + 1);
        p.IncluirEmpresaEnviada(e);
    }
    unidade.Confirmar();
}
