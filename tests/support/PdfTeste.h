#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Reading a written PDF back with the poppler and zbar tools.

// The text of every page; pages are separated by a form feed.
inline QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages' texts (pdftotext ends the last page with a form feed too).
inline QStringList PaginasPdf(const QString& pdf)
{
    QStringList paginas = TextoPdf(pdf).split(QChar(u'\f'));
    if (!paginas.isEmpty() && paginas.back().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// The bar codes zbarimg reads on one page rendered at 300 dpi, one per line.
inline QString LerCodigosBarras(const QString& pdf, int pagina, const QString& pasta)
{
    const QString base = pasta + QStringLiteral("/pagina");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(pagina),
                       QStringLiteral("-l"), QString::number(pagina), pdf, base});
    QProcess p;
    p.start(QStringLiteral("zbarimg"),
            {QStringLiteral("--quiet"), QStringLiteral("--raw"), base + QStringLiteral(".png")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
