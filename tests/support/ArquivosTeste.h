#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

// Writes a test file with exactly these bytes.
inline void Escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The control number of an index data file modified at the given day and time.
inline qint64 NumeroControleIndice(const QDateTime& momento)
{
    const QString d = momento.toString(QStringLiteral("ddMMyy"));
    const QString t = momento.toString(QStringLiteral("hhmm"));
    auto n = [](const QString& s, int k) { return s[k - 1].digitValue(); };
    const double x = std::pow(n(d, 2), 2) * std::pow(n(d, 5), 3) * std::pow(n(d, 6), 5) + n(d, 1) * n(d, 3) * n(d, 4);
    const double y = std::pow(n(t, 3), 2) * std::pow(n(t, 2), 3) * std::pow(n(t, 3), 5) + n(t, 4);
    return std::llround(x + y);
}
