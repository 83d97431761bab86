#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;
struct TChaveVinculo;

// The printed documents without windows, written as PDF:
//   drav-cli guias [--empresa INSCRICAO] --pdf ARQUIVO|PASTA
//   drav-cli guias --vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO --pdf ARQUIVO
//   drav-cli relatorio NOME [ARGUMENTOS] --pdf ARQUIVO
// Exit codes: 0 the PDF was written, 2 usage, nothing to print or a failure
// (the message on the error output; no file is left half-written).
class TComandoRelatorio {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 2;

    // The company guides of the stored guides and their worker statements.
    // To a file: every guide, then every statement. To a folder: one
    // GUIA_<identifier>.pdf per guide with its statements. With --vinculo
    // TIPO INSCRICAO PIS CATEGORIA ADMISSAO: the statements of that bond's
    // paid and processed guides (FE0434 when there are none).
    int Guias(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
    // A listing by name (see Nomes()).
    int Relatorio(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);

    // The listings and their arguments, for the usage text.
    static QString Nomes();

private:
    int DemonstrativosQuitados(TContexto& contexto, const TChaveVinculo& vinculo, const QString& destino,
                               QTextStream& saida);
};
