#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli responsavel|empresa|trabalhador|complemento incluir|alterar|excluir
// --CAMPO VALOR... | --json ARQUIVO": the registration forms' saves and
// deletes, with the forms' fields by name (the JSON file: an object with the
// same names, without the dashes). An alteration changes only the fields
// given. Answers with the forms' messages. Exit codes: 0 stored, 2 usage or
// a refusal (the message says which check refused).
class TComandoCadastro {
public:
    enum class TEntidade { Responsavel, Empresa, Trabalhador, Complemento };
    explicit TComandoCadastro(TEntidade entidade) : FEntidade(entidade) {}

    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
    // The operations and fields, for the usage texts.
    static QString Argumentos(TEntidade entidade);

private:
    TEntidade FEntidade;
};
