#pragma once

#include <QString>
#include <QStringList>

// The switches of KVTA/KVTA.ini. The file is a list of lines; sections play no
// part. A key counts wherever it occurs in a line; its value is the text after
// the first "=", untrimmed, compared upper-cased with the value that changes
// the switch, so a later line can only move a switch away from its default.
struct TConfiguracao {
    QString SelecionaArquivo = QStringLiteral("S");
    QString GravaArquivo = QStringLiteral("N");
    bool LogSQL = false;
    // Optional BANCO_DADOS=<database name> line: another file path, or
    // "host:/path" of a Firebird server. Empty keeps the delivered file.
    QString BancoDados;
    // Optional ESPERA_BLOQUEIO=<seconds, 1 to 600> line: how long a change
    // waits for a record another workstation is changing. 0 keeps the default.
    int EsperaBloqueio = 0;
    // Why a value of the file cannot be used, naming its key; empty when all
    // can. The start refuses to go on with it: a typo must not pass as a default.
    QString Erro;

    static TConfiguracao Ler(const QStringList& linhas);
    // Reads the file; throws Exception when it cannot be read.
    static QStringList LerLinhas(const QString& caminho);
};
