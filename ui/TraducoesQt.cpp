#include "ui/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CarregarTraducoesQt()
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao)
        return false;
    const QString nome = QStringLiteral("dravTraducoesQt");
    if (aplicacao->findChild<QTranslator*>(nome, Qt::FindDirectChildrenOnly))
        return true;
    auto* traducao = new QTranslator(aplicacao);
    traducao->setObjectName(nome);
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    if (!traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    QCoreApplication::installTranslator(traducao);
    return true;
}
