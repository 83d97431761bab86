#include "plx/caixa/TConfiguracaoPLX.h"

#include <QDir>
#include <QFile>

namespace plx {

namespace {

// "Ambiente\" and "[Ambiente]" name the same group.
QString NomeGrupo(QString grupo)
{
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

TConfiguracaoPLX TConfiguracaoPLX::Ler(const QString& pastaInstalacao)
{
    QFile arquivo(QDir(pastaInstalacao).filePath(QStringLiteral("PLX.ini")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return Interpretar({}, pastaInstalacao);
    return Interpretar(arquivo.readAll(), pastaInstalacao);
}

TConfiguracaoPLX TConfiguracaoPLX::Interpretar(const QByteArray& texto, const QString& pastaInstalacao)
{
    TConfiguracaoPLX c;
    c.pastaInstalacao_ = pastaInstalacao;
    QString grupo;
    for (QString linha : QString::fromUtf8(texto).split(u'\n')) {
        linha = linha.trimmed();
        if (linha.startsWith(QChar(0xFEFF)))
            linha = linha.mid(1).trimmed();
        if (linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[') && linha.endsWith(u']')) {
            grupo = NomeGrupo(linha.mid(1, linha.size() - 2));
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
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
    return QDir::cleanPath(caminho.isEmpty() ? pastaInstalacao_ : QDir(pastaInstalacao_).absoluteFilePath(caminho));
}

QString TConfiguracaoPLX::ArquivoCertificado() const
{
    const QString arquivo = Valor(QStringLiteral("Certificado"), QStringLiteral("Arquivo"));
    return arquivo.isEmpty() ? QString() : QDir::cleanPath(QDir(pastaInstalacao_).absoluteFilePath(arquivo));
}

QString TConfiguracaoPLX::SenhaCertificado() const
{
    return Valor(QStringLiteral("Certificado"), QStringLiteral("Senha"));
}

} // namespace plx
