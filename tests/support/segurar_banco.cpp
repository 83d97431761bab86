// Holds a database open in a second process until its standard input closes:
// the tests use it to see how a database in use by another program is reported.
// Statements given after the database name run in one transaction that stays
// open: another workstation in the middle of a change. A line "confirmar" on
// the standard input commits it; closing the input rolls it back.
#include "db/TIbxUtils.h"
#include "util/Credenciais.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TIbxUtils banco;
    banco.DatabaseName = QString::fromLocal8Bit(argv[1]);
    banco.UserName = Credenciais::Usuario;
    banco.Password = Credenciais::Senha;
    try {
        banco.Connect();
        if (argc > 2)
            banco.StartTransaction();
        for (int i = 2; i < argc; ++i)
            banco.ExecuteSQL(QString::fromLocal8Bit(argv[i]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[256];
    while (std::fgets(linha, sizeof linha, stdin)) {
        if (std::strncmp(linha, "confirmar", 9) != 0)
            continue;
        try {
            banco.Commit();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        std::printf("confirmado\n");
        std::fflush(stdout);
    }
    return 0;
}
