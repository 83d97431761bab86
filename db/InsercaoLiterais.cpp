#include "db/InsercaoLiterais.h"

#include "util/Exception.h"

QString InsercaoLiterais::Comando(const QString& tabela, const QStringList& colunas, const QString& prefixoColunas,
                                  const QString& prefixoValores)
{
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + prefixoColunas
        + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + prefixoValores
        + marcas.join(QStringLiteral(", ")) + u')';
}

TParametro InsercaoLiterais::Parametro(const TLiteral& valor)
{
    return valor ? Sql::TextoLiteral(*valor) : Sql::Nulo();
}

TParametros InsercaoLiterais::Parametros(const std::vector<TLiteral>& valores)
{
    TParametros parametros;
    parametros.reserve(valores.size());
    for (const TLiteral& v : valores)
        parametros.push_back(Parametro(v));
    return parametros;
}

void InsercaoLiterais::ExigirColunas(const QString& tabela, const QStringList& colunas, const QStringList& atuais)
{
    for (const QString& c : colunas)
        if (!atuais.contains(c))
            throw Exception(QStringLiteral("Coluna desconhecida ") + c + QStringLiteral(" na tabela ") + tabela);
}
