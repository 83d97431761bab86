// The six calls of the transmission component. Each call reads PLX.ini afresh,
// works on the mailbox and turns every failure into its result code: nothing
// escapes to the caller, whatever the disk or the arguments hold.
#include "plx/api/PlxKVTA.h"
#include "plx/TCertificadoA1.h"
#include "plx/caixa/ArquivosCaixa.h"
#include "plx/caixa/EFalhaCaixa.h"
#include "plx/caixa/TCaixaPostal.h"
#include "plx/caixa/TConfiguracaoPLX.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

using namespace plx;

namespace {

// EnviarKVTA and ReceberKVTA refuse any system name other than this one.
const QString Sistema = QStringLiteral("KVTA");
const QString CaixaEntrada = QStringLiteral("INBOX");
// This result is returned when a listing finds no matching message, and when a fetch or delete
// names an identifier the mailbox lacks.
constexpr int NadaDisponivel = 999;

// The installation folder is this library's own folder; a program running
// from a folder its user cannot write names the folder to use instead.
QString PastaBiblioteca()
{
    // dladdr on the address of this very function yields the path of the shared object that holds
    // it. When that fails or gives no file name, the process's current directory is used instead.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&PastaBiblioteca), &info) || !info.dli_fname)
        return QDir::currentPath();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QString PastaInstalacao()
{
    // A non-empty DRAV_PASTA_TRABALHO overrides the library folder; an empty or unset one does
    // not.
    const QString trabalho = qEnvironmentVariable("DRAV_PASTA_TRABALHO");
    return trabalho.isEmpty() ? PastaBiblioteca() : trabalho;
}

// There is no cache: each call reads the configuration anew and passes the installation folder and
// the library folder as separate arguments.
TConfiguracaoPLX Configuracao() { return TConfiguracaoPLX::Ler(PastaInstalacao(), PastaBiblioteca()); }

TCaixaPostal Caixa() { return TCaixaPostal(Configuracao().PastaTrabalho()); }

// A null C string becomes a null QString, which compares unequal to Sistema and CaixaEntrada, so
// those calls refuse it.
QString Texto(const char* texto) { return texto ? QString::fromUtf8(texto) : QString(); }

// A malloc'ed copy, NUL-terminated, for the caller to free.
char* Copia(const QByteArray& dados)
{
    // One byte more than the data leaves room for the terminator. An allocation failure throws
    // bad_alloc, which each exported call turns into its generic result code.
    char* copia = static_cast<char*>(std::malloc(static_cast<size_t>(dados.size()) + 1));
    if (!copia)
        throw std::bad_alloc();
    std::memcpy(copia, dados.constData(), static_cast<size_t>(dados.size()));
    copia[dados.size()] = '\0';
    return copia;
}

// The fold sets each non-null output pointer to null and skips null ones. Callers run it first, so
// the outputs hold null on every early return.
template <typename... T> void Anular(T**... saidas) { ((saidas ? void(*saidas = nullptr) : void()), ...); }

// The files of a send, or the refusal code (1 to 7) when the arguments or the
// files will not do.
int PrepararEnvio(const QString& caminhoKVT, const QString& tipo, const QString& sistema,
                  QList<TParteRegistro>& arquivos)
{
    // The control file must hold exactly ten digits, optionally followed by CR and then LF.
    // "0123456789\r\n" passes, while "12345" fails with result 7.
    static const QRegularExpression controle(QStringLiteral("^[0-9]{10}\\r?\\n?$"));
    // Refusals are tested in this order: system 1, file type 2, missing path or unreadable KVT 3,
    // empty KVT 5, unreadable control file 4, malformed control 7.
    if (sistema != Sistema)
        return 1;
    if (!TCaixaPostal::TipoEnviado(tipo))
        return 2;
    const QFileInfo kvt(caminhoKVT);
    QByteArray dados;
    try {
        if (caminhoKVT.isEmpty() || !kvt.isFile())
            return 3;
        dados = LerArquivo(caminhoKVT);
    } catch (const EFalhaCaixa&) {
        return 3;
    }
    if (dados.isEmpty())
        return 5;
    // The control file shares the base name; its extension follows the case of ".KVT".
    const bool minusculas = kvt.suffix() == kvt.suffix().toLower() && !kvt.suffix().isEmpty();
    const QString caminhoKV1 = kvt.path() + u'/' + kvt.completeBaseName()
        + (minusculas ? QStringLiteral(".kv1") : QStringLiteral(".KV1"));
    QByteArray dadosControle;
    try {
        dadosControle = LerArquivo(caminhoKV1);
    } catch (const EFalhaCaixa&) {
        return 4;
    }
    if (!controle.match(QString::fromLatin1(dadosControle)).hasMatch())
        return 7;
    // The mailbox receives the KVT file first and the control file second, each named by its file
    // name alone, without a folder.
    arquivos = {{kvt.fileName(), dados}, {QFileInfo(caminhoKV1).fileName(), dadosControle}};
    return 0;
}

// Mailbox failures during a send become send result codes; any failure kind not listed here
// becomes 18.
int CodigoEnvio(TFalhaCaixa falha)
{
    switch (falha) {
    case TFalhaCaixa::PastaTrabalho:
    case TFalhaCaixa::Leitura:
        return 6;
    case TFalhaCaixa::Gravacao:
        return 10;
    case TFalhaCaixa::Contador:
        return 11;
    default:
        return 18;
    }
}

// The same failure kinds get different numbers on receipt, with 10 for any kind not listed.
int CodigoRecebimento(TFalhaCaixa falha)
{
    switch (falha) {
    case TFalhaCaixa::PastaTrabalho:
        return 3;
    case TFalhaCaixa::Leitura:
        return 4;
    case TFalhaCaixa::Gravacao:
        return 5;
    case TFalhaCaixa::Contador:
        return 6;
    default:
        return 10;
    }
}

} // namespace

extern "C" {

PLXKVTA_API int EnviarKVTA(const char* caminhoKVT, char** dataHoraEnvio, char** protocolo, const char* tipoArquivo,
                           const char* sistema)
{
    Anular(dataHoraEnvio, protocolo);
    // Both output pointers are required; they were nulled just above, so the caller sees null here
    // as well.
    if (!dataHoraEnvio || !protocolo)
        return 18;
    try {
        QList<TParteRegistro> arquivos;
        // Any refusal returns before the mailbox is opened, so nothing is written for a bad
        // request.
        if (const int recusa = PrepararEnvio(Texto(caminhoKVT), Texto(tipoArquivo), Texto(sistema), arquivos))
            return recusa;
        const TEnvio envio = Caixa().Enviar(arquivos, Texto(tipoArquivo), Texto(sistema), QDateTime::currentDateTime());
        *dataHoraEnvio = Copia(envio.dataHora.toUtf8());
        *protocolo = Copia(envio.protocolo.toUtf8());
        return 0;
    } catch (const EFalhaCaixa& e) {
        // Mailbox failures are caught first to get their specific code. Anything else, including
        // bad_alloc from Copia, falls to the generic 18.
        return CodigoEnvio(e.Tipo());
    } catch (...) {
        std::free(*dataHoraEnvio);
        Anular(dataHoraEnvio);
        return 18;
    }
}

PLXKVTA_API int ReceberKVTA(const char* sistema)
{
    if (Texto(sistema) != Sistema)
        return 2;
    try {
        const TRecebimento r = Caixa().Receber();
        // Any message set aside yields 8 even when others arrived; otherwise the result is 0 when
        // some message arrived and 1 when none did.
        if (r.separadas > 0)
            return 8;
        return r.recebidas > 0 ? 0 : 1;
    } catch (const EFalhaCaixa& e) {
        return CodigoRecebimento(e.Tipo());
    } catch (...) {
        return 10;
    }
}

PLXKVTA_API int ConsultarKVTA(char** lista, const char* tipoArquivo, int16_t versao, const char* caixa)
{
    Anular(lista);
    const QString tipo = Texto(tipoArquivo);
    // Every argument is checked before the mailbox is touched: a null output, a version other than
    // 2, a mailbox other than INBOX or a type that cannot be received each yield 1.
    if (!lista || versao != 2 || Texto(caixa) != CaixaEntrada || !TCaixaPostal::TipoRecebido(tipo))
        return 1;
    try {
        QByteArray linhas;
        for (const TMensagemCaixa& m : Caixa().Listar(TPastaCaixa::Entrada)) {
            // Messages with a defect, of another type, or with other than one part are left out of
            // the listing.
            if (!m.defeito.isEmpty() || m.registro.Valor(QStringLiteral("tipo")) != tipo
                || m.registro.Partes().size() != 1)
                continue;
            // Each message adds three lines: its identifier, its name and its date. Identifier 42
            // named "A.KVT" adds "42\nA.KVT\n" followed by its date line.
            linhas += QByteArray::number(m.identificador) + '\n' + m.registro.Valor(QStringLiteral("nome")).toUtf8()
                + '\n' + m.registro.Valor(QStringLiteral("data")).toUtf8() + '\n';
        }
        // When no message qualifies, the result is 999 and *lista stays null.
        if (linhas.isEmpty())
            return NadaDisponivel;
        *lista = Copia(linhas);
        return 0;
    } catch (...) {
        return 1;
    }
}

PLXKVTA_API int ObterArqMsgKVTA(int64_t identificador, char** dados, size_t* tamanho, const char* caixa)
{
    Anular(dados);
    // The size is zeroed before any check, so it reads 0 on every failure path.
    if (tamanho)
        *tamanho = 0;
    if (!dados || !tamanho || Texto(caixa) != CaixaEntrada)
        return 1;
    try {
        const TRegistroCaixa r = Caixa().Obter(identificador);
        // Only the first part of the message is returned to the caller.
        const QByteArray& conteudo = r.Partes().constFirst().dados;
        *dados = Copia(conteudo);
        *tamanho = static_cast<size_t>(conteudo.size());
        return 0;
    } catch (const EFalhaCaixa& e) {
        // An unknown identifier yields 999; any other mailbox failure yields 1.
        return e.Tipo() == TFalhaCaixa::Inexistente ? NadaDisponivel : 1;
    } catch (...) {
        return 1;
    }
}

PLXKVTA_API int ExcluirKVTA(int64_t identificador, const char* caixa)
{
    if (Texto(caixa) != CaixaEntrada)
        return 1;
    try {
        Caixa().Excluir(identificador);
        return 0;
    } catch (const EFalhaCaixa& e) {
        return e.Tipo() == TFalhaCaixa::Inexistente ? NadaDisponivel : 1;
    } catch (...) {
        return 1;
    }
}

PLXKVTA_API int ObterInfoCertKVTA(char** texto)
{
    Anular(texto);
    if (!texto)
        return 99;
    QString arquivo;
    try {
        const TConfiguracaoPLX c = Configuracao();
        // The file name is kept outside the try, so the certificate handler below can still report
        // it after a failure.
        arquivo = c.ArquivoCertificado();
        *texto = Copia(LerCertificadoA1(arquivo, c.SenhaCertificado()).Texto().toUtf8());
        return 0;
    } catch (const ECertificado& e) {
        // The caller logs which file was looked for: a relative name depends on the folders.
        try {
            *texto = arquivo.isEmpty() ? nullptr : Copia(arquivo.toUtf8());
        } catch (const std::bad_alloc&) {
            // Without memory for the path the certificate's own result still stands.
        }
        // The result code is the numeric value of the certificate failure kind.
        return static_cast<int>(e.Falha());
    } catch (...) {
        return 99;
    }
}

} // extern "C"
