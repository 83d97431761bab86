#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli importar-folha ARQUIVO [--sobre]": the payroll import through the
// same background job the window runs, here on the command's own thread.
// Into an empty registration it needs no flag; when companies or bonds are
// already registered it imports on top of them (replacing the bonds the file
// carries) only with --sobre. A refused file's findings are stored, as the
// window stores them, and listed on the error stream. The window's offer of
// the balance request is answered "no": the request is a separate step.
// Exit codes: 0 loaded; 1 the file was refused (findings listed); 2 usage, an
// existing registration without --sobre, or a failure.
class TComandoImportarFolha {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Recusado = 1;
    static constexpr int Falha = 2;

    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
