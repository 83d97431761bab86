/*
 * Builds a new database file from scratch. Criar refuses a path that already exists, then creates
 * the file, connects, runs the .sql scripts, loads the .tsv data files and inserts the business
 * days, in that order. If any of it fails, the file is deleted. Comandos splits each script into
 * statements, which run outside any unit of work. Each data file fills the table named after it;
 * its header gives the columns, and a probe query gives their types.
 */
#include "db/TConstrutorBanco.h"

#include "db/CalendarioNacional.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "util/Credenciais.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

QString LerTexto(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// The value of a data file's field as the column takes it; empty is NULL.
TParametro Valor(const TDefinicaoCampo& campo, const QString& valor, const QString& origem)
{
    // An empty field is NULL whatever the column type, so a text column never receives an empty
    // string from a data file.
    if (valor.isEmpty())
        return Sql::Nulo();
    switch (campo.Tipo) {
    case TTipoCampo::Inteiro:
    case TTipoCampo::Decimal:
    case TTipoCampo::Flutuante: {
        // Integer and floating columns are also read through Decimal.
        const std::optional<Decimal> numero = Decimal::Ler(valor);
        if (!numero)
            throw Exception(QStringLiteral("%1: valor numérico inválido em %2: '%3'").arg(origem, campo.Nome, valor));
        return TParametro(numero->Normalizado());
    }
    case TTipoCampo::Data: {
        // The format is strict: a month or day without its leading zero is rejected.
        const QDate d = QDate::fromString(valor, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw Exception(QStringLiteral("%1: data inválida em %2: '%3'").arg(origem, campo.Nome, valor));
        return Sql::Data(DeQDate(d), true, false);
    }
    default:
        return Sql::TextoLiteral(valor);
    }
}

int CarregarArquivo(TIbxUtils& banco, const QFileInfo& arquivo)
{
    // The table is the file name without its last suffix, so VTQTBT03_ATIVIDADE_CNAE_NIVEL_5.tsv
    // loads VTQTBT03_ATIVIDADE_CNAE_NIVEL_5.
    const QString tabela = arquivo.completeBaseName();
    QStringList colunas;
    QString insercao;
    int linhas = 0;
    std::vector<TDefinicaoCampo> tipos;
    int numeroLinha = 0;
    for (const QString& linha : LerTexto(arquivo.absoluteFilePath()).split(u'\n')) {
        ++numeroLinha;
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const QStringList valores = linha.split(u'\t');
        if (colunas.isEmpty()) {
            colunas = valores;
            // A query that returns no rows still gives the column types in header order, so
            // tipos[i] matches the i-th field. An unknown column fails here.
            auto estrutura = banco.OpenQuery(
                QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(colunas.join(QStringLiteral(", ")), tabela));
            for (int i = 0; i < estrutura->FieldCount(); ++i)
                tipos.push_back(estrutura->Definicao(i));
            // Table and column names come from the file's name and header; the values are bound.
            insercao = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(tabela, colunas.join(QStringLiteral(", ")),
                                QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            continue;
        }
        // numeroLinha also counts comments and blank lines, so the reported position matches the
        // line in the file.
        const QString origem = QStringLiteral("%1:%2").arg(arquivo.fileName()).arg(numeroLinha);
        if (valores.size() != colunas.size())
            throw Exception(
                QStringLiteral("%1: %2 valores para %3 colunas").arg(origem).arg(valores.size()).arg(colunas.size()));
        TParametros parametros;
        for (int i = 0; i < valores.size(); ++i)
            parametros.push_back(Valor(tipos[i], valores[i], origem));
        banco.ExecuteSQL(insercao, parametros);
        ++linhas;
    }
    return linhas;
}

} // namespace

QStringList TConstrutorBanco::Comandos(const QString& script)
{
    QStringList comandos;
    QString atual;
    bool emAspas = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // Outside quotes, a "--" comment is dropped up to its newline. The newline itself is kept,
        // and the loop's own increment then steps past it.
        if (!emAspas && c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            atual += u'\n';
            continue;
        }
        // A doubled quote inside a literal toggles twice, leaving the state unchanged.
        if (c == u'\'')
            emAspas = !emAspas;
        // For example, "INSERT INTO T VALUES ('a;b'); -- note\nSELECT 1" gives "INSERT INTO T
        // VALUES ('a;b')" and "SELECT 1".
        if (c == u';' && !emAspas) {
            if (!atual.trimmed().isEmpty())
                comandos << atual.trimmed();
            atual.clear();
            continue;
        }
        atual += c;
    }
    if (!atual.trimmed().isEmpty())
        comandos << atual.trimmed();
    return comandos;
}

void TConstrutorBanco::ExecutarScripts(TIbxUtils& banco, const QString& pastaSql)
{
    const QDir dir(pastaSql);
    // Scripts run in name order, so their names fix the order in which the tables are created.
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        // Each DDL statement commits by itself so that later ones see the tables.
        for (const QString& comando : Comandos(LerTexto(f.absoluteFilePath())))
            banco.ExecuteSQL(comando);
    }
}

int TConstrutorBanco::CarregarDados(TIbxUtils& banco, const QString& pastaDados)
{
    const QDir dir(pastaDados);
    int total = 0;
    // One unit of work covers every file, so a failing row leaves no table half-loaded.
    TUnidadeTrabalho unidade(banco);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        total += CarregarArquivo(banco, f);
    unidade.Confirmar();
    return total;
}

int TConstrutorBanco::CarregarDiasUteis(TIbxUtils& banco)
{
    TUnidadeTrabalho unidade(banco);
    // The year range comes from the class's constants; the method returns the number of days
    // inserted.
    const auto dias = CalendarioNacional::DiasUteis(PrimeiroAnoDiasUteis, UltimoAnoDiasUteis);
    for (TDateTime d : dias)
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT15_DIA_UTIL (DT_UTIL) VALUES (?)"),
                         {Sql::Data(d, true, false)});
    unidade.Confirmar();
    return static_cast<int>(dias.size());
}

void TConstrutorBanco::Criar(const QString& arquivo, const QString& pastaSql, const QString& pastaDados)
{
    if (QFileInfo::exists(arquivo))
        throw Exception(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(arquivo));
    // Creates any missing parent folders before the database file is created.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    TIbxUtils::CriarBancoDados(arquivo, Credenciais::Usuario, Credenciais::Senha);
    try {
        // The connection object lives inside the try block, so it is destroyed before the handler
        // removes the file.
        TIbxUtils banco;
        banco.DatabaseName = arquivo;
        banco.UserName = Credenciais::Usuario;
        banco.Password = Credenciais::Senha;
        banco.Connect();
        ExecutarScripts(banco, pastaSql);
        CarregarDados(banco, pastaDados);
        CarregarDiasUteis(banco);
        banco.Disconnect();
    } catch (...) {
        QFile::remove(arquivo);
        throw;
    }
}
