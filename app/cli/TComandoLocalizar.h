#pragma once

#include <QStringList>
#include <QTextStream>

class TIbxUtils;

// "drav-cli localizar": the general search of the main window. Prints every
// company or bond found, one per line (tab-separated, the window's columns
// and then the key), read a page at a time.
class TComandoLocalizar {
public:
    static constexpr int Sucesso = 0;
    static constexpr int NadaEncontrado = 1;
    static constexpr int FalhaUso = 2;

    // argumentos: empresa|trabalhador nome|cnpj|cei|pis CONTEUDO
    int Executar(TIbxUtils& banco, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
