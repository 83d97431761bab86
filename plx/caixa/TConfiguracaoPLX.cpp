/*
 * Reads PLX.ini from the installation folder into one map keyed "group/key", both in lower case,
 * and answers the working folder and the certificate's file and password from it. A missing or
 * unopenable file gives an empty map, so every answer falls back to its default.
 */
#include "plx/caixa/TConfiguracaoPLX.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plx {

namespace {

// "Ambiente\" and "[Ambiente]" name the same group.
QString NomeGrupo(QString grupo)
{
    // Example: "Certificado\\" and " certificado/" both become "certificado".
    grupo.replace(u'\\', u'/');
    while (grupo.endsWith(u'/'))
        grupo.chop(1);
    return grupo.trimmed().toLower();
}

QString SemAspas(const QString& valor)
{
    if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

TConfiguracaoPLX TConfiguracaoPLX::Ler(const QString& pastaInstalacao, const QString& pastaBiblioteca)
{
    QFile arquivo(QDir(pastaInstalacao).filePath(QStringLiteral("PLX.ini")));
    if (!QFileInfo(arquivo.fileName()).isFile() || !arquivo.open(QIODevice::ReadOnly))
        return Interpretar({}, pastaInstalacao, pastaBiblioteca);
    return Interpretar(arquivo.readAll(), pastaInstalacao, pastaBiblioteca);
}

TConfiguracaoPLX TConfiguracaoPLX::Interpretar(const QByteArray& texto, const QString& pastaInstalacao,
                                               const QString& pastaBiblioteca)
{
    TConfiguracaoPLX c;
    c.pastaInstalacao_ = pastaInstalacao;
    c.pastaBiblioteca_ = pastaBiblioteca;
    QString grupo;
    for (QString linha : QString::fromUtf8(texto).split(u'\n')) {
        // trimmed also removes the '\r' that files with CRLF line ends leave behind.
        linha = linha.trimmed();
        if (linha.startsWith(QChar(0xFEFF)))
            linha = linha.mid(1).trimmed();
        if (linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        // Keys that come before any group are stored under an empty group, as "/key".
        if (linha.startsWith(u'[') && linha.endsWith(u']')) {
            grupo = NomeGrupo(linha.mid(1, linha.size() - 2));
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // Skips lines without '=' and lines whose key would be empty, such as "=x".
        if (igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        // Quotes are removed after trimming, so Senha = "a b" gives a b.
        c.valores_.insert(grupo + u'/' + chave, SemAspas(linha.mid(igual + 1).trimmed()));
    }
    return c;
}

QString TConfiguracaoPLX::Valor(const QString& grupo, const QString& chave) const
{
    return valores_.value(NomeGrupo(grupo) + u'/' + chave.trimmed().toLower());
}

QString TConfiguracaoPLX::PastaTrabalho() const
{
    const QString caminho = Valor(QStringLiteral("Ambiente"), QStringLiteral("Caminho"));
    // A relative Caminho is resolved against the installation folder: Caminho=dados gives
    // <installation folder>/dados.
    return QDir::cleanPath(caminho.isEmpty() ? pastaInstalacao_ : QDir(pastaInstalacao_).absoluteFilePath(caminho));
}

QString TConfiguracaoPLX::ArquivoCertificado() const
{
    const QString arquivo = Valor(QStringLiteral("Certificado"), QStringLiteral("Arquivo"));
    if (arquivo.isEmpty())
        return {};
    const QString junto = QDir::cleanPath(QDir(pastaInstalacao_).absoluteFilePath(arquivo));
    // The installation folder is tried first, then the library folder. When neither holds the
    // file, the installation path is returned so that the error names it.
    if (QFileInfo::exists(junto) || pastaBiblioteca_.isEmpty())
        return junto;
    const QString naBiblioteca = QDir::cleanPath(QDir(pastaBiblioteca_).absoluteFilePath(arquivo));
    return QFileInfo::exists(naBiblioteca) ? naBiblioteca : junto;
}

QString TConfiguracaoPLX::SenhaCertificado() const
{
    return Valor(QStringLiteral("Certificado"), QStringLiteral("Senha"));
}

} // namespace plx
