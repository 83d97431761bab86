/*
 * Sends a rescission file again from the lines stored for one of its protocols. Transmitir reads
 * those lines and checks the certificate for the header's inscription. It then rewrites the lines
 * with new guide identifiers, writes the data and control files under one base name and sends them
 * through the component. When the send is accepted, Registrar stores the new protocol with its
 * guides, companies and workers. Each call first clears the new protocol, its date, the stored
 * flag and the warnings, so a failed call leaves only its own reasons in FAvisos.
 */
#include "exchange/TNovaTransmissao.h"

#include "db/ConsultasBanco.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/ArquivoControle.h"
#include "exchange/ConsultaEnviados.h"
#include "exchange/EnvioSolicitacao.h"
#include "exchange/NovaTransmissao.h"
#include "exchange/PastasTroca.h"
#include "exchange/TComponentePLX.h"
#include "exchange/TProtocolo.h"
#include "guides/IdentificadoresGravados.h"
#include "guides/TGuiaEmpresa.h"
#include "guides/TGuiaTrabalhador.h"
#include "util/TIdentificadoresGuia.h"
#include "util/TRelogio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

const QString Prefixo = QStringLiteral("AE");

// Builds an information warning whose code is the "AE" prefix followed by the given number.
TAviso Aviso(const char* numero) { return {Prefixo + QLatin1String(numero), TTipoMensagem::Informacao, {}}; }

// A stored line cut by the layout of its record type.
TRegistroGuia Registro(const QString& linha, int indice)
{
    TRegistroGuia r;
    // Padding to the layout's line size lets the field cuts reach the end of a short stored line;
    // a longer line is kept whole, because leftJustified only truncates when asked to.
    r.Linha = linha.leftJustified(Layout::TamanhoLinha, u' ');
    // The record type is the number in the first two characters, so "10…" gives 10; a prefix that
    // is not a number converts to 0.
    r.Tipo = linha.left(2).toInt();
    r.Indice = indice;
    r.Layout = Layout::RegistroDoTipo(r.Tipo);
    return r;
}

} // namespace

TNovaTransmissao::TNovaTransmissao(TIbxUtils& banco, TComponentePLX& componente, bool envioLocal, TRelogio* relogio)
    : TArquivo(banco, TipoArquivo, Prefixo), FComponente(componente), FEnvioLocal(envioLocal), FRelogio(relogio),
      FGuias(banco)
{
}

TNovaTransmissao::~TNovaTransmissao() = default;

// Both stops happen before any line is read: the protocol must exist, and it must be of type
// TipoOrigem (3). A protocol that exists but has no stored lines also ends with warning 0306.
QStringList TNovaTransmissao::LinhasEnviadas(const QString& protocolo, TDateTime dataEnvio)
{
    TArquivoEnviado enviado;
    if (!ConsultaEnviados::Achar(*Utils, protocolo, dataEnvio, enviado)) {
        FAvisos.append(Aviso("0348"));
        return {};
    }
    // A file sent again is not itself sent again: its guides are the ones to pay.
    if (enviado.Tipo != TipoOrigem) {
        FAvisos.append(Aviso("0306"));
        return {};
    }
    // The query binds the protocol and date of the record that was found, not the arguments, so a
    // null dataEnvio still reaches that record's lines. NU_LINHA keeps the lines in their file
    // order, with the header first.
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM VTQTBG14_OCORRENCIA_GUIA WHERE "
                                              "CO_PROTOCOLO = ")
                                   + Sql::MarcaTexto()
                                   + QStringLiteral(" AND DT_ENVIO_PROTOCOLO = ? ORDER BY NU_LINHA"),
                               {Sql::Texto(enviado.Protocolo), Sql::Data(enviado.DataEnvio, false, false)});
    QStringList linhas;
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas << ds->Fields(0).AsString();
    if (linhas.isEmpty())
        FAvisos.append(Aviso("0306"));
    return linhas;
}

bool TNovaTransmissao::Transmitir(const QString& protocolo, TDateTime dataEnvio)
{
    // These results are cleared first so that a failure on any path below cannot leave results
    // from an earlier call readable.
    FProtocoloNovo.clear();
    FDataEnvioNova = DataNula;
    FRegistrado = false;
    FAvisos.clear();
    const QStringList linhas = LinhasEnviadas(protocolo, dataEnvio);
    if (linhas.isEmpty())
        return false;
    const QString& cabecalho = linhas[0];
    TRetInfoCert certificado;
    // The responsible person is taken from the first line cut by the header layout. The
    // certificate is checked against that line's inscription type and number.
    const Layout::TLinhaCortada responsavel(&Layout::Registro(Layout::TTipoRegistro::Cabecalho), cabecalho);
    if (const auto recusa = FComponente.ConferirCertificado(Prefixo, responsavel.Texto("TipoInscricao").toInt(),
                                                            responsavel.Texto("Inscricao").toLongLong(),
                                                            &certificado)) {
        FAvisos.append(*recusa);
        return false;
    }
    // PastaTemporariaPLX receives FAvisos, so an empty folder path already carries its reason.
    const QString pasta = U::PastaTemporariaPLX(Prefixo, FAvisos);
    if (pasta.isEmpty())
        return false;
    // One server moment feeds both the rewritten lines and the base file name, so the two match.
    const TDateTime momento = ConsultasBanco::DataHoraServidor(*Utils, true);
    TIdentificadoresGuia identificadores(FRelogio ? *FRelogio : RelogioSistema(), IdentificadoresGravados(*Utils));
    const TArquivoRetransmitido arquivo = ReescreverParaNovaTransmissao(linhas, momento, identificadores);
    const QString base = PastasTroca::BaseArquivoRescisorio(pasta, momento);
    // Every file written under this base is removed when this object leaves scope, on each return
    // below.
    EnvioSolicitacao::TApagarArquivos apagar{base};
    GravarLinhasTroca(base + PastasTroca::ExtensaoDados, arquivo.Linhas);
    GravarArquivoControle(base);
    EnvioSolicitacao::TResultado envio = EnvioSolicitacao::Enviar(
        FComponente, FEnvioLocal, base + PastasTroca::ExtensaoDados, QStringLiteral("QER"));
    // A nonzero code from Conferir becomes an error warning, checked before the send's own result
    // is looked at.
    if (const int mensagem = EnvioSolicitacao::Conferir(envio); mensagem != 0) {
        FAvisos.append(EnvioSolicitacao::Erro(Prefixo, mensagem));
        return false;
    }
    if (envio.Resultado != 0)
        return false; // cancelled by the user
    // These are set before Registrar runs because Registrar keys the protocol and every row on
    // them.
    FProtocoloNovo = envio.Protocolo;
    FDataEnvioNova = envio.Data;
    // Storing happens only after a send the operator took. A storing failure is reported through
    // FAvisos and Registrado(), while Transmitir still returns true because the file did go out.
    FRegistrado = EnvioSolicitacao::Registrar(Prefixo, [&] { Registrar(arquivo, certificado.Texto); }, FAvisos);
    return true;
}

// The protocol and every guide, company and worker of the file, or nothing.
void TNovaTransmissao::Registrar(const TArquivoRetransmitido& arquivo, const QString& certificado)
{
    TUnidadeTrabalho unidade(*Utils);
    TProtocolo p(*Utils);
    p.CodigoProtocolo = FProtocoloNovo;
    p.DataEnvio = FDataEnvioNova;
    p.IdentificadorArquivo = arquivo.Identificador;
    p.Certificado = certificado;
    p.NumeroArquivo = TipoArquivo;
    // The protocol row is inserted before its dependent rows, which all carry its code and date.
    p.Incluir();
    for (int i = 0; i < arquivo.Linhas.size(); ++i) {
        // The records are read in file order. A company guide is saved at its 10 record, and a
        // worker guide is saved at its 42 record, after its 40 record.
        const TRegistroGuia r = Registro(arquivo.Linhas[i], i);
        if (r.Tipo == 0) {
            FGuias.LerResponsavel(r);
        } else if (r.Tipo == 10) {
            FGuias.LerEmpresa(r);
            FGuias.GuiaEmpresa->Gravar();
            TEmpresaEnviada e;
            e.Protocolo = p.CodigoProtocolo;
            e.DataEnvio = p.DataEnvio;
            e.TipoInscricao = FGuias.GuiaEmpresa->TipoInscricao;
            e.Inscricao = FGuias.GuiaEmpresa->Inscricao;
            e.Nome = FGuias.GuiaEmpresa->RazaoSocial;
            e.CodigoBarras = FGuias.GuiaEmpresa->LinhaDigitavel;
            e.DataRecolhimento = FGuias.GuiaEmpresa->DataRecolhimento;
            p.IncluirEmpresaEnviada(e);
        } else if (r.Tipo == 40) {
            FGuias.LerTrabalhador(r);
        } else if (r.Tipo == 42) {
            FGuias.LerValores(r);
            TGuiaTrabalhador& g = *FGuias.GuiaTrabalhador;
            g.Gravar();
            TTrabalhadorEnviado t;
            t.Protocolo = p.CodigoProtocolo;
            t.DataEnvio = p.DataEnvio;
            // A worker's inscription comes from the company record read most recently, so each
            // worker belongs to the 10 record above it.
            t.TipoInscricao = FGuias.GuiaEmpresa->TipoInscricao;
            t.Inscricao = FGuias.GuiaEmpresa->Inscricao;
            t.PIS = g.Pis;
            t.Categoria = g.Categoria;
            t.DataAdmissao = g.DataAdmissao;
            t.Nome = g.Nome;
            t.Total = g.Total();
            t.Movimentacao = g.CodigoMovimentacao;
            t.DataMovimentacao = g.DataMovimentacao;
            p.IncluirTrabalhadorEnviado(t);
        }
    }
    // Each company's total is what its workers' guides add up to.
    p.AtualizarTotaisEmpresas();
    unidade.Confirmar();
}
