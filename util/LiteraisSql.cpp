#include "util/LiteraisSql.h"

#include <QRegularExpression>

namespace {

bool EhNumero(QStringView t)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]*)?$"));
    return numero.match(t).hasMatch();
}

bool EhNome(QStringView t)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return nome.match(t).hasMatch();
}

// A quoted text starting at `i` (on the quote); `i` ends past the closing quote.
std::optional<QString> LerAspas(QStringView texto, qsizetype& i)
{
    QString valor;
    for (++i; i < texto.size(); ++i) {
        if (texto[i] != u'\'') {
            valor += texto[i];
            continue;
        }
        if (i + 1 < texto.size() && texto[i + 1] == u'\'') {
            valor += u'\'';
            ++i;
            continue;
        }
        ++i;
        return valor;
    }
    return std::nullopt;
}

} // namespace

std::optional<TListaLiterais> LerListaLiterais(QStringView texto)
{
    TListaLiterais lista;
    if (texto.trimmed().isEmpty())
        return lista;
    qsizetype i = 0;
    for (;;) {
        while (i < texto.size() && texto[i].isSpace())
            ++i;
        if (i < texto.size() && texto[i] == u'\'') {
            auto valor = LerAspas(texto, i);
            if (!valor)
                return std::nullopt;
            lista.Valores.push_back(std::move(*valor));
            lista.Aspas.push_back(true);
            while (i < texto.size() && texto[i].isSpace())
                ++i;
            if (i < texto.size() && texto[i] != u',')
                return std::nullopt;
        } else {
            const qsizetype inicio = i;
            while (i < texto.size() && texto[i] != u',' && texto[i] != u'\'')
                ++i;
            if (i < texto.size() && texto[i] == u'\'')
                return std::nullopt;
            const QStringView nu = texto.mid(inicio, i - inicio).trimmed();
            if (nu.isEmpty() || nu.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                lista.Valores.push_back(std::nullopt);
            else if (EhNumero(nu))
                lista.Valores.push_back(nu.toString());
            else
                return std::nullopt;
            lista.Aspas.push_back(false);
        }
        if (i >= texto.size())
            return lista;
        ++i; // the comma
    }
}

std::optional<TComandoInsercao> LerComandoInsercao(QStringView texto)
{
    static const QRegularExpression cabeca(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Za-z0-9_$]+)\\s*\\(([^)']*)\\)\\s*VALUES\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    QStringView resto = texto.trimmed();
    if (resto.endsWith(u';'))
        resto = resto.chopped(1).trimmed();
    const auto m = cabeca.match(resto);
    if (!m.hasMatch() || !resto.endsWith(u')'))
        return std::nullopt;
    TComandoInsercao comando;
    comando.Tabela = m.captured(1).toUpper();
    for (const QString& coluna : m.captured(2).split(u',')) {
        const QString nome = coluna.trimmed();
        if (!EhNome(nome))
            return std::nullopt;
        comando.Colunas << nome.toUpper();
    }
    const qsizetype inicio = m.capturedEnd(0);
    auto valores = LerListaLiterais(resto.mid(inicio, resto.size() - 1 - inicio));
    if (!valores || valores->Valores.size() != static_cast<size_t>(comando.Colunas.size()))
        return std::nullopt;
    comando.Valores = std::move(valores->Valores);
    return comando;
}

bool TextoAbertoNoFim(QStringView texto) { return texto.count(u'\'') % 2 != 0; }
