/*
 * Builds and parses the mailbox message format. Definir and AdicionarParte collect header fields
 * and parts in insertion order. Serializar writes the signature, the fields, one "parte" line per
 * part and then the parts' bytes. Interpretar reverses this and checks each part's size and
 * SHA-256 against its header line. Ler and Gravar put file access around these; Ler adds the file
 * name to any failure from Interpretar and keeps the failure's type.
 */
#include "plx/caixa/TRegistroCaixa.h"
#include "plx/caixa/ArquivosCaixa.h"
#include "plx/caixa/EFalhaCaixa.h"

#include <openssl/evp.h>

#include <new>

namespace plx {

namespace {

// Interpretar checks for this text followed by a newline; any other first line means the message
// is damaged.
const QByteArray Assinatura = QByteArrayLiteral("PLXKVTA 1");
// On reading, every header line with this key is taken as a part description, never as a field.
const QString ChaveParte = QStringLiteral("parte");

// OpenSSL's digest uses the processor's SHA instructions: a large file is
// checked many times faster than by a portable implementation.
QByteArray Resumo(QByteArrayView dados)
{
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(dados.data(), static_cast<size_t>(dados.size()), resumo, &tamanho, EVP_sha256(), nullptr) != 1)
        throw std::bad_alloc(); // its only failure here: no memory for the context
    // Lower-case hex, 64 characters for SHA-256. Interpretar compares it as text with the header's
    // value.
    return QByteArray(reinterpret_cast<const char*>(resumo), static_cast<qsizetype>(tamanho)).toHex();
}

bool TemQuebra(const QString& texto) { return texto.contains(u'\n') || texto.contains(u'\r'); }

[[noreturn]] void Danificado(const QString& motivo) { throw EFalhaCaixa(TFalhaCaixa::Danificado, motivo); }

struct TDescricaoParte {
    qint64 tamanho = 0;
    QByteArray resumo;
    QString nome;
};

// "<bytes> <sha256> <name>"; the name may hold spaces.
TDescricaoParte DescreverParte(const QString& valor)
{
    // Example "5 abc x y": a = 1, b = 5, so tamanho = 5, resumo = "abc" and nome = "x y".
    const qsizetype a = valor.indexOf(u' ');
    const qsizetype b = a < 0 ? -1 : valor.indexOf(u' ', a + 1);
    TDescricaoParte d;
    bool numero = false;
    // b > 0 only when there are two spaces; otherwise numero stays false and the line is rejected.
    if (b > 0)
        d.tamanho = valor.left(a).toLongLong(&numero);
    if (!numero || d.tamanho < 0)
        Danificado(QStringLiteral("descrição de conteúdo inválida no cabeçalho"));
    // The hash's form is not checked here; a malformed one only fails the comparison in
    // Interpretar.
    d.resumo = valor.mid(a + 1, b - a - 1).toLatin1();
    d.nome = valor.mid(b + 1);
    return d;
}

} // namespace

void TRegistroCaixa::Definir(const QString& chave, const QString& valor)
{
    // Interpretar splits each line at its first '=' and needs a non-empty key before it, and a
    // line break would split the header. A value may still contain '='.
    if (chave.isEmpty() || chave.contains(u'=') || TemQuebra(chave) || TemQuebra(valor))
        throw EFalhaCaixa(TFalhaCaixa::Argumento,
                          QStringLiteral("Texto com quebra de linha não é aceito: %1").arg(valor));
    // Redefining a key replaces its value and keeps the field's original place in the header.
    for (auto& campo : campos_) {
        if (campo.first == chave) {
            campo.second = valor;
            return;
        }
    }
    campos_.append({chave, valor});
}

// The first match wins. A missing key and an empty value both give an empty string.
QString TRegistroCaixa::Valor(const QString& chave) const
{
    for (const auto& campo : campos_) {
        if (campo.first == chave)
            return campo.second;
    }
    return {};
}

// Duplicate names are accepted; parts keep the order in which they were added.
void TRegistroCaixa::AdicionarParte(const QString& nome, const QByteArray& dados)
{
    if (nome.isEmpty() || TemQuebra(nome))
        throw EFalhaCaixa(TFalhaCaixa::Argumento, QStringLiteral("Nome de arquivo inválido: %1").arg(nome));
    partes_.append({nome, dados});
}

QByteArray TRegistroCaixa::Serializar() const
{
    QByteArray saida = Assinatura + '\n';
    for (const auto& campo : campos_)
        saida += campo.first.toUtf8() + '=' + campo.second.toUtf8() + '\n';
    for (const auto& parte : partes_)
        saida += ChaveParte.toUtf8() + '=' + QByteArray::number(parte.dados.size()) + ' ' + Resumo(parte.dados) + ' '
            + parte.nome.toUtf8() + '\n';
    // This empty line ends the header. No header line can be empty, because a field always holds
    // '=' and the signature is fixed.
    saida += '\n';
    for (const auto& parte : partes_)
        saida += parte.dados;
    return saida;
}

TRegistroCaixa TRegistroCaixa::Interpretar(const QByteArray& bytes)
{
    // The first "\n\n" is the header's end, even if part bytes after it contain the same pair.
    const qsizetype fim = bytes.indexOf("\n\n");
    if (!bytes.startsWith(Assinatura + '\n') || fim < 0)
        Danificado(QStringLiteral("cabeçalho ausente ou incompleto"));
    TRegistroCaixa r;
    QList<TDescricaoParte> descricoes;
    // mid(1) skips the signature line. A header with no lines after the signature gives no fields
    // and no parts.
    for (const QByteArray& linha : bytes.left(fim).split('\n').mid(1)) {
        const qsizetype igual = linha.indexOf('=');
        // Rejects a line without '=' and a line with an empty key.
        if (igual <= 0)
            Danificado(QStringLiteral("linha inválida no cabeçalho"));
        const QString chave = QString::fromUtf8(linha.left(igual));
        const QString valor = QString::fromUtf8(linha.mid(igual + 1));
        if (chave == ChaveParte)
            descricoes.append(DescreverParte(valor));
        else
            r.campos_.append({chave, valor});
    }
    // Skips both newlines of the separator. Parts follow one after another in header order.
    qint64 posicao = fim + 2;
    for (const auto& d : descricoes) {
        // Compares against the remaining bytes rather than posicao + tamanho, so a huge declared
        // size cannot overflow.
        if (bytes.size() - posicao < d.tamanho)
            Danificado(QStringLiteral("conteúdo cortado: %1 de %2 bytes de %3")
                           .arg(bytes.size() - posicao)
                           .arg(d.tamanho)
                           .arg(d.nome));
        const QByteArrayView dados = QByteArrayView(bytes).sliced(posicao, d.tamanho);
        if (Resumo(dados) != d.resumo)
            Danificado(QStringLiteral("o conteúdo de %1 não confere com sua soma de verificação").arg(d.nome));
        r.partes_.append({d.nome, dados.toByteArray()});
        posicao += d.tamanho;
    }
    // Bytes left after the last declared part are also damage.
    if (posicao != bytes.size())
        Danificado(QStringLiteral("há %1 bytes além do conteúdo declarado").arg(bytes.size() - posicao));
    return r;
}

TRegistroCaixa TRegistroCaixa::Ler(const QString& arquivo)
{
    const QByteArray bytes = LerArquivo(arquivo);
    try {
        return Interpretar(bytes);
    } catch (const EFalhaCaixa& e) {
        // The failure type is kept, so callers still see Danificado; only the message gains the
        // file name.
        throw EFalhaCaixa(e.Tipo(), QStringLiteral("Mensagem danificada (%1): %2").arg(arquivo, e.Mensagem()));
    }
}

void TRegistroCaixa::Gravar(const QString& arquivo) const { GravarAtomico(arquivo, Serializar()); }

} // namespace plx
