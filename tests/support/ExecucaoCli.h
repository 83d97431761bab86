#pragma once

#include "support/BancoTeste.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A run of drav-cli on a test installation. The program holds its database
// alone: the test lets go of it for the run.
struct ExecucaoCli {
    int Codigo = -1;
    QString Saida, Erros;
};

inline ExecucaoCli RodarCli(BancoTeste& b, const QStringList& argumentos)
{
    b.Desconectar();
    QProcess p;
    p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"), QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
    EXPECT_TRUE(p.waitForFinished(120000));
    b.Conectar();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
