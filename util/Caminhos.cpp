#include "util/Caminhos.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& Pasta()
{
    static QString pasta;
    return pasta;
}
QString& Trabalho()
{
    static QString pasta;
    return pasta;
}
} // namespace

QString PastaInstalacao()
{
    if (Pasta().isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return Pasta();
}

void DefinirPastaInstalacao(const QString& pasta)
{
    Pasta() = QDir::cleanPath(pasta);
    Trabalho().clear();
}

QString CaminhoInstalacao(const QString& relativo)
{
    return QDir::cleanPath(PastaInstalacao() + QLatin1Char('/') + relativo);
}

QString PastaTrabalho() { return Trabalho().isEmpty() ? PastaInstalacao() : Trabalho(); }

void DefinirPastaTrabalho(const QString& pasta) { Trabalho() = pasta.isEmpty() ? QString() : QDir::cleanPath(pasta); }

QString CaminhoTrabalho(const QString& relativo)
{
    return QDir::cleanPath(PastaTrabalho() + QLatin1Char('/') + relativo);
}

QString PastaDadosUsuario()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/drav"));
}

QString PastaKVTA() { return CaminhoTrabalho(QStringLiteral("KVTA")); }

QString PastaTemporaria() { return PastaKVTA() + QStringLiteral("/TEMP"); }
