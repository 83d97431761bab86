/*
 * Wraps the transmission library, loaded with dlopen. The constructor resolves six symbols into
 * FFuncoes, in the order of TFuncao and of the Funcoes table. Each call goes through Funcao, which
 * raises ENegocio with Indisponibilidade's text when its symbol is missing. Strings and buffers
 * the library hands back are held by TTextoComponente and freed on every path. Result codes become
 * four-digit message numbers through TabelaResultados. A certificate read is parsed by
 * LerInfoCert, judged by RecusaCertificado and turned into a warning by ConferirCertificado, while
 * each failed read is logged.
 */
#include "exchange/TComponentePLX.h"

#include "plx/api/PlxKVTA.h"
#include "util/Caminhos.h"
#include "util/ENegocio.h"
#include "util/Exception.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <iterator>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace {

// This is both the file CaminhoPadrao looks for in the installation folder and the name every
// unavailability message shows.
const QString NomeBiblioteca = QStringLiteral("libplxkvta.so");

struct TDescricaoFuncao {
    const char* Simbolo;
    const char* Comando; // what the user can no longer do without it
};

// In the order of TComponentePLX::TFuncao.
constexpr TDescricaoFuncao Funcoes[] = {
    {"EnviarKVTA", "o envio de arquivos"},
    {"ReceberKVTA", "o recebimento de arquivos"},
    {"ConsultarKVTA", "a consulta da caixa postal"},
    {"ObterArqMsgKVTA", "a carga de arquivos da caixa postal"},
    {"ExcluirKVTA", "a exclusão de arquivos da caixa postal"},
    {"ObterInfoCertKVTA", "a verificação do certificado digital"},
};

// Indexes Funcoes by the enum's value, so the table must keep TFuncao's order and hold one row per
// enumerator.
const TDescricaoFuncao& Descricao(TComponentePLX::TFuncao funcao) { return Funcoes[static_cast<int>(funcao)]; }

// Every result the callers tell, with its message; a row covers the results
// de..ate, numbered from `numero` upwards when `sequencial`, else all alike.
struct TLinhaResultado {
    TComponentePLX::TFuncao Funcao;
    // Both bounds are inclusive, and a result matches the first row of its function whose range
    // holds it.
    int De, Ate;
    int Numero;
    bool Sequencial;
    TTipoMensagem Tipo;
};

using F = TComponentePLX::TFuncao;
constexpr auto Erro = TTipoMensagem::Erro;
constexpr auto Informacao = TTipoMensagem::Informacao;

// Worked: Enviar result 5 falls in 1..17, which is sequential from 157, giving 157 + (5 - 1) =
// 161, told as "0161". Enviar result 18 gives "0250". Receber results 4 to 7, and also 10, all
// give "0162". A result no row covers, such as Enviar 0, has no message.
constexpr TLinhaResultado TabelaResultados[] = {
    {F::Enviar, 1, 17, 157, true, Erro},
    {F::Enviar, 18, 18, 250, false, Erro},
    {F::Receber, 0, 0, 6, false, Informacao},
    {F::Receber, 1, 1, 196, false, Informacao},
    {F::Receber, 2, 2, 256, false, Erro},
    {F::Receber, 3, 3, 197, false, Erro},
    {F::Receber, 4, 7, 162, false, Erro},
    {F::Receber, 8, 8, 198, false, Erro},
    {F::Receber, 9, 9, 199, false, Erro},
    {F::Receber, 10, 10, 162, false, Erro},
    {F::Receber, 11, 11, 200, false, Erro},
    {F::Consultar, 1, 1, 259, false, Informacao},
    {F::ObterArquivo, 1, 1, 261, false, Erro},
    {F::ObterArquivo, 999, 999, 262, false, Erro},
    {F::InfoCertificado, INT_MIN, -1, 261, false, Erro},
    {F::InfoCertificado, 1, INT_MAX, 261, false, Erro},
};

// A string the component handed out; it belongs to us once the call returns.
struct TLiberar {
    // Released with free, matching the component's C strings; free does nothing with a null
    // pointer, so an out-pointer the component left unset is harmless.
    void operator()(char* p) const { std::free(p); }
};
using TTextoComponente = std::unique_ptr<char, TLiberar>;

// A null pointer reads as an empty QString, so callers can take the text without checking.
QString Texto(const TTextoComponente& texto) { return texto ? QString::fromUtf8(texto.get()) : QString(); }

// What the component's certificate codes mean, for the error log.
QString MotivoCertificado(int codigo)
{
    static const char* const motivos[] = {
        "", "certificado não configurado no PLX.ini", "arquivo ausente ou ilegível", "não é um arquivo PKCS#12",
        "senha incorreta", "nenhum certificado no arquivo", "certificado vencido ou ainda não válido",
        "sem campo de CNPJ ou CEI", "o campo de CNPJ ou CEI não é numérico"};
    // Only codes 1 to 8 have their own reason. A code of 0, a negative code or one past the table,
    // such as -2 or 9, gets the generic text.
    if (codigo > 0 && codigo < static_cast<int>(std::size(motivos)))
        return QString::fromUtf8(motivos[codigo]);
    return QStringLiteral("falha não identificada");
}

// What failed and with which file, in a sentence; `arquivo` is the path the
// component looked for (empty when none is configured).
QString FalhaCertificado(int codigo, const QString& arquivo)
{
    const QString motivo = MotivoCertificado(codigo);
    // An empty path means the component named no file, so the sentence shows the reason alone.
    if (arquivo.isEmpty())
        return QStringLiteral("Certificado digital: %1.").arg(motivo);
    return QStringLiteral("Certificado digital %1: %2.").arg(QDir::toNativeSeparators(arquivo), motivo);
}

// The log keeps the component's code, the file looked for and the name as configured.
void RegistrarFalhaCertificado(int codigo, const QString& arquivo)
{
    // The raw setting is logged beside the path the component resolved, so a relative name can be
    // checked against the two folders the message lists; with no setting, value(0) gives an empty
    // string.
    const QString configurado =
        TUtilitarios::LerRegistro(QStringLiteral("Certificado\\"), {QStringLiteral("Arquivo")}).value(0).trimmed();
    TUtilitarios::RegistrarErro(
        Exception(QStringLiteral("O certificado digital não pôde ser lido (código %1 do componente: %2). "
                                 "Arquivo procurado: %3. Certificado/Arquivo no PLX.ini: \"%4\" (um caminho relativo "
                                 "conta a partir da pasta do PLX.ini, %5, e depois da pasta de instalação, %6).")
                      .arg(QString::number(codigo), MotivoCertificado(codigo),
                           arquivo.isEmpty() ? QStringLiteral("nenhum") : QDir::toNativeSeparators(arquivo),
                           configurado, PastaTrabalho(), PastaInstalacao())));
}

// Zero-padded to four digits, so 261 becomes "0261"; a number of five or more digits is kept
// whole.
QString Numero(int numero) { return QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0')); }

} // namespace

// A path without "/" would make dlopen search the system's folders.
TComponentePLX::TComponentePLX(const QString& caminhoBiblioteca)
    : FCaminho(QFileInfo(caminhoBiblioteca).absoluteFilePath())
{
    // A missing file leaves FBiblioteca null and FFalhaCarga empty, which Indisponibilidade tells
    // as "not found" rather than "could not be loaded".
    if (!QFileInfo::exists(FCaminho))
        return;
    // Clears any earlier loader error, so the message read after a failed dlopen belongs to this
    // call.
    dlerror();
    // RTLD_NOW resolves the library's references at load time, so an unresolved dependency fails
    // here rather than in the middle of a call; RTLD_LOCAL keeps the library's symbols out of
    // lookups made for libraries loaded later.
    FBiblioteca = dlopen(QFile::encodeName(FCaminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FBiblioteca) {
        const char* motivo = dlerror();
        FFalhaCarga = motivo ? QString::fromLocal8Bit(motivo) : QStringLiteral("motivo desconhecido");
        return;
    }
    // A symbol that dlsym does not find stays null, which makes only that one function
    // unavailable; the loop count must match both Funcoes and FFuncoes.
    for (int i = 0; i < 6; ++i)
        FFuncoes[i] = dlsym(FBiblioteca, Funcoes[i].Simbolo);
}

TComponentePLX::~TComponentePLX()
{
    // Only a loaded handle is closed; the pointers in FFuncoes point into the library and become
    // unusable with it.
    if (FBiblioteca)
        dlclose(FBiblioteca);
}

QString TComponentePLX::CaminhoPadrao() { return CaminhoInstalacao(NomeBiblioteca); }

bool TComponentePLX::Disponivel(TFuncao funcao) const { return FFuncoes[static_cast<int>(funcao)] != nullptr; }

QString TComponentePLX::Indisponibilidade(TFuncao funcao) const
{
    if (Disponivel(funcao))
        return {};
    const QString consequencia = QStringLiteral(": %1 está indisponível.")
                                     .arg(QString::fromUtf8(Descricao(funcao).Comando));
    // There are three cases, in this order: no library file (no handle and no loader reason), a
    // library that failed to load (it has a reason), and a loaded library that lacks the symbol.
    // Each case is followed by the command the user loses, e.g. ": o envio de arquivos está
    // indisponível.".
    if (!FBiblioteca && FFalhaCarga.isEmpty())
        return QStringLiteral("O componente de transmissão (%1) não foi encontrado em %2")
                   .arg(NomeBiblioteca, QFileInfo(FCaminho).absolutePath())
            + consequencia;
    if (!FBiblioteca)
        return QStringLiteral("O componente de transmissão (%1) não pôde ser carregado (%2)")
                   .arg(NomeBiblioteca, FFalhaCarga)
            + consequencia;
    return QStringLiteral("O componente de transmissão (%1) não tem a função %2")
               .arg(NomeBiblioteca, QString::fromUtf8(Descricao(funcao).Simbolo))
        + consequencia;
}

template <typename Ponteiro> Ponteiro TComponentePLX::Funcao(TFuncao funcao) const
{
    if (!Disponivel(funcao))
        throw ENegocio(Indisponibilidade(funcao));
    // The enum picks both the symbol and the pointer type. Ponteiro must be the declared type of
    // that very symbol, because reinterpret_cast checks nothing.
    return reinterpret_cast<Ponteiro>(FFuncoes[static_cast<int>(funcao)]);
}

TComponentePLX::TEnvio TComponentePLX::Enviar(const QString& caminhoKVT, const QString& tipoArquivo,
                                              const QString& sistema)
{
    const auto enviar = Funcao<PlxEnviarKVTA>(TFuncao::Enviar);
    // The out-pointers start null, so a pointer the component does not set is neither read nor
    // freed.
    char* dataHora = nullptr;
    char* protocolo = nullptr;
    TEnvio envio;
    // The UTF-8 temporaries live until the end of the full expression, so the pointers made from
    // them stay valid for the whole call.
    envio.Resultado = enviar(caminhoKVT.toUtf8().constData(), &dataHora, &protocolo, tipoArquivo.toUtf8().constData(),
                             sistema.toUtf8().constData());
    // Ownership is taken before the result is checked, so both strings are freed on failure too;
    // their text is kept only when the result is 0.
    const TTextoComponente d(dataHora), p(protocolo);
    if (envio.Resultado == 0) {
        envio.DataHoraEnvio = Texto(d);
        envio.Protocolo = Texto(p);
    }
    return envio;
}

int TComponentePLX::Receber(const QString& sistema)
{
    return Funcao<PlxReceberKVTA>(TFuncao::Receber)(sistema.toUtf8().constData());
}

int TComponentePLX::Consultar(QStringList& lista, const QString& tipoArquivo, qint16 versao, const QString& caixa)
{
    const auto consultar = Funcao<PlxConsultarKVTA>(TFuncao::Consultar);
    char* texto = nullptr;
    const int resultado = consultar(&texto, tipoArquivo.toUtf8().constData(), versao, caixa.toUtf8().constData());
    const TTextoComponente t(texto);
    // The list is cleared before the result is looked at, so on any nonzero result the caller gets
    // an empty list rather than an old one.
    lista.clear();
    if (resultado == 0) {
        const QString linhas = Texto(t);
        // Splitting leaves one empty last element after a trailing newline or for an empty text,
        // and that element is removed: "a\nb\n" gives {a, b}, and "" gives {}.
        lista = linhas.split(u'\n');
        if (linhas.isEmpty() || linhas.endsWith(u'\n'))
            lista.removeLast();
    }
    return resultado;
}

int TComponentePLX::ObterArquivo(qint64 identificador, QByteArray& dados, const QString& caixa)
{
    const auto obter = Funcao<PlxObterArqMsgKVTA>(TFuncao::ObterArquivo);
    char* bytes = nullptr;
    size_t tamanho = 0;
    const int resultado = obter(identificador, &bytes, &tamanho, caixa.toUtf8().constData());
    const TTextoComponente b(bytes);
    // The length comes from tamanho, not from a terminator, so bytes that contain zeros are kept
    // whole; a null buffer or a nonzero result gives empty data.
    dados = resultado == 0 && b ? QByteArray(b.get(), static_cast<qsizetype>(tamanho)) : QByteArray();
    return resultado;
}

int TComponentePLX::Excluir(qint64 identificador, const QString& caixa)
{
    return Funcao<PlxExcluirKVTA>(TFuncao::Excluir)(identificador, caixa.toUtf8().constData());
}

TRetInfoCert TComponentePLX::ObterInfoCert()
{
    const auto obter = Funcao<PlxObterInfoCertKVTA>(TFuncao::InfoCertificado);
    char* texto = nullptr;
    const int retorno = obter(&texto);
    const TTextoComponente t(texto);
    if (retorno == 0)
        return LerInfoCert(retorno, Texto(t));
    // On a failure the text is the file the component looked for, never certificate data.
    TRetInfoCert c = LerInfoCert(retorno, {});
    c.Arquivo = Texto(t);
    // Each failed read is logged here, whether or not a caller goes on to show it.
    RegistrarFalhaCertificado(retorno, c.Arquivo);
    return c;
}

TRetInfoCert TComponentePLX::LerInfoCert(int retorno, const QString& texto)
{
    TRetInfoCert c;
    c.Retorno = retorno;
    c.Texto = texto;
    if (retorno != 0)
        return c;
    // "01" + CNPJ in 3-16, or "02" + CEI in 5-16; the serial number follows.
    const QString tipo = texto.left(2);
    // Any type other than "01" takes the second slice, but only "02" can pass the test below, so
    // the slice taken for an unknown type is never kept.
    const QString inscricao = tipo == QLatin1String("01") ? texto.mid(2, 14) : texto.mid(4, 12);
    // A type outside 01/02, an empty slice or a slice with a non-digit leaves TipoInscricao and
    // Inscricao at zero. RecusaCertificado then refuses such a certificate with 0380 as another
    // party's.
    if ((tipo == QLatin1String("01") || tipo == QLatin1String("02")) && !inscricao.isEmpty()
        && TUtilitarios::SoNumeros(inscricao)) {
        c.TipoInscricao = tipo.toInt();
        c.Inscricao = inscricao.toLongLong();
    }
    return c;
}

QString TComponentePLX::RecusaCertificado(const TRetInfoCert& certificado, int tipoInscricao, qint64 inscricao)
{
    // A failed read is refused before the inscription is compared, so its zeroed fields can never
    // lead to 0380.
    if (certificado.Retorno != 0)
        return Numero(261);
    if (certificado.TipoInscricao != tipoInscricao || certificado.Inscricao != inscricao)
        return Numero(380);
    return {};
}

std::optional<TAviso> TComponentePLX::ConferirCertificado(const QString& prefixo, int tipoInscricao, qint64 inscricao,
                                                          TRetInfoCert* certificado)
{
    // Checked first, so an unavailable function becomes a warning instead of the ENegocio that
    // Funcao would raise; certificado is left untouched in that case.
    if (!Disponivel(TFuncao::InfoCertificado))
        return TAviso{prefixo, TTipoMensagem::Erro, Indisponibilidade(TFuncao::InfoCertificado)};
    const TRetInfoCert lido = ObterInfoCert();
    if (certificado)
        *certificado = lido;
    const QString recusa = RecusaCertificado(lido, tipoInscricao, inscricao);
    if (recusa.isEmpty())
        return std::nullopt;
    // A readable certificate of another party is told by its number alone, and its text is left to
    // the catalogue.
    if (lido.Retorno == 0)
        return TAviso{prefixo + recusa, TTipoMensagem::Erro, {}};
    // The catalogue's text, then which file failed and why.
    TTipoMensagem tipo = TTipoMensagem::Erro;
    // tipo is handed to TextoMensagem as a variable, and the warning carries whatever it holds
    // afterwards.
    const QString texto = TUtilitarios::TextoMensagem(prefixo + recusa, {}, {}, tipo);
    return TAviso{prefixo + recusa, tipo, texto + u'\n' + FalhaCertificado(lido.Retorno, lido.Arquivo)};
}

std::optional<TMensagemResultado> TComponentePLX::MensagemResultado(TFuncao funcao, int resultado)
{
    // InfoCertificado covers every nonzero result with its two open-ended rows: -3 and 42 both
    // give "0261", while 0 gives none.
    for (const TLinhaResultado& l : TabelaResultados) {
        if (l.Funcao != funcao || resultado < l.De || resultado > l.Ate)
            continue;
        const int numero = l.Sequencial ? l.Numero + (resultado - l.De) : l.Numero;
        return TMensagemResultado{Numero(numero), l.Tipo};
    }
    return std::nullopt;
}

std::optional<TAviso> TComponentePLX::AvisoResultado(TFuncao funcao, int resultado, const QString& prefixo)
{
    if (const auto m = MensagemResultado(funcao, resultado))
        return TAviso{prefixo + m->Numero, m->Tipo, {}};
    return std::nullopt;
}

QList<TArquivoDisponivel> TComponentePLX::ArquivosDaLista(const QStringList& lista)
{
    QList<TArquivoDisponivel> arquivos;
    // Steps three lines at a time and stops when a full triple no longer fits, so seven lines give
    // two files and the seventh line is dropped. An identifier that is not a number becomes 0.
    for (qsizetype i = 0; i + 2 < lista.size(); i += 3)
        arquivos.append({lista[i].trimmed().toLongLong(), lista[i + 1], lista[i + 2]});
    return arquivos;
}
