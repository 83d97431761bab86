// dravdb: builds the delivered database from the repository's files.
//   dravdb criar <arquivo.fdb> <pasta-sql> <pasta-dados>
#include "db/AmbienteFirebird.h"
#include "db/TConstrutorBanco.h"
#include "util/Exception.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 || args[1] != QLatin1String("criar")) {
        std::fprintf(stderr, "uso: dravdb criar <arquivo.fdb> <pasta-sql> <pasta-dados>\n");
        return 2;
    }
    int codigo = 0;
    try {
        TConstrutorBanco::Criar(args[2], args[3], args[4]);
        std::printf("Banco criado: %s\n", qPrintable(args[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dravdb: %s\n", qPrintable(MensagemExcecao(e)));
        codigo = 1;
    }
    EncerrarMotorFirebird();
    return codigo;
}
