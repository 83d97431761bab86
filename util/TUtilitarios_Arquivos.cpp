// Files and the transmission component's settings.
#include "util/TUtilitarios.h"

#include "util/ArquivosSeguros.h"
#include "util/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cmath>

namespace {

int DigitoEm(const QString& s, int posicao) { return s[posicao - 1].unicode() - u'0'; }

} // namespace

QString TUtilitarios::IdentificadorArquivo(TDateTime momento, const QString& texto)
{
    return FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"), momento)
        + CompletarZeros(QString::number(SomaCodigos(texto)), 13);
}

bool TUtilitarios::ValidarArquivoIndice(const QString& arquivoDados, const QString& arquivoControle)
{
    const QFileInfo dados(arquivoDados);
    if (!dados.exists() || !QFileInfo::exists(arquivoControle))
        return false;
    const TDateTime modificado = DeQDateTime(dados.lastModified());
    const QString d = FormatDateTime(QStringLiteral("ddmmyy"), modificado);
    const QString t = FormatDateTime(QStringLiteral("hhnn"), modificado);
    const double x = std::pow(DigitoEm(d, 2), 2) * std::pow(DigitoEm(d, 5), 3) * std::pow(DigitoEm(d, 6), 5)
        + DigitoEm(d, 1) * DigitoEm(d, 3) * DigitoEm(d, 4);
    const double y = std::pow(DigitoEm(t, 3), 2) * std::pow(DigitoEm(t, 2), 3) * std::pow(DigitoEm(t, 3), 5)
        + DigitoEm(t, 4);
    const qint64 esperado = std::llround(x + y);

    QFile controle(arquivoControle);
    if (!controle.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString primeira = QString::fromLatin1(controle.readLine()).trimmed();
    bool numero = false;
    const qint64 informado = primeira.toLongLong(&numero);
    return numero && informado == esperado;
}

void TUtilitarios::LimparPasta(const QString& pasta)
{
    // A folder that is a link, or someone else's, is never emptied.
    ArquivosSeguros::ConferirPastaTemporaria(pasta);
    QDir dir(pasta);
    if (!dir.exists())
        return;
    // Links go as links: their targets stay.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        ArquivosSeguros::RemoverArquivo(f.absoluteFilePath());
}

QStringList TUtilitarios::LerRegistro(const QString& subChave, const QStringList& nomes)
{
    // The component's settings live in PLX.ini in the working folder, one
    // group per sub-key ("Ambiente\" is [Ambiente]). Read only.
    QStringList valores;
    const QString arquivo = CaminhoTrabalho(QStringLiteral("PLX.ini"));
    QString grupo = subChave;
    grupo.replace(u'\\', u'/');
    while (grupo.endsWith(u'/'))
        grupo.chop(1);
    if (!QFileInfo::exists(arquivo)) {
        for (qsizetype i = 0; i < nomes.size(); ++i)
            valores << QString();
        return valores;
    }
    QSettings ajustes(arquivo, QSettings::IniFormat);
    ajustes.beginGroup(grupo);
    for (const QString& nome : nomes)
        valores << ajustes.value(nome).toString();
    return valores;
}

QString TUtilitarios::PastaTemporariaPLX(const QString& prefixoMensagem, TAvisos& avisos)
{
    QString caminho = LerRegistro(QStringLiteral("Ambiente\\"), {QStringLiteral("Caminho")}).value(0).trimmed();
    // Without a configured folder the component works below the working folder.
    if (caminho.isEmpty())
        caminho = PastaTrabalho();
    const QString pasta = QDir::cleanPath(caminho + QStringLiteral("/KVTA/") + QStringLiteral("TEMP"));
    // The folder may sit on a shared path: a link or another user's folder is refused.
    ArquivosSeguros::ConferirPastaTemporaria(pasta);
    if (!ArquivosSeguros::CriarPastaPrivada(pasta)) {
        avisos.append({prefixoMensagem + QStringLiteral("0227"), TTipoMensagem::Informacao, {}});
        return {};
    }
    return pasta;
}
