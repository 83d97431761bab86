#include "db/ExtracaoDados.h"

#include "db/TIbxUtils.h"
#include "util/Exception.h"
#include "util/TUtilitarios.h"

namespace {

constexpr int LinhasPorPagina = 5000;

QStringList Nomes(TIbxUtils& banco, const QString& sql, const QString& tabela)
{
    QStringList nomes;
    auto ds = banco.OpenQuery(sql, {Sql::TextoLiteral(tabela)});
    for (ds->First(); !ds->Eof(); ds->Next())
        nomes << ds->Fields(0).AsString().trimmed();
    return nomes;
}

QStringList ChavePrimaria(TIbxUtils& banco, const QString& tabela)
{
    return Nomes(banco,
                 QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                                "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                "ORDER BY S.RDB$FIELD_POSITION"),
                 tabela);
}

QString Literal(const TField& campo)
{
    if (campo.IsNull())
        return QStringLiteral("NULL");
    switch (campo.Tipo()) {
    case TTipoCampo::Inteiro:
        return TUtilitarios::NumeroSQL(campo.AsInt64());
    case TTipoCampo::Decimal:
    case TTipoCampo::Flutuante:
        return campo.AsDecimal().Texto();
    case TTipoCampo::Data:
        return TUtilitarios::DataSQL(true, false, campo.AsDateTime());
    case TTipoCampo::DataHora:
        return TUtilitarios::DataSQL(false, true, campo.AsDateTime());
    case TTipoCampo::Hora:
        return u'\'' + FormatDateTime(QStringLiteral("hh:mm:ss.zzz"), campo.AsDateTime()) + u'\'';
    case TTipoCampo::Texto:
        break;
    }
    return TUtilitarios::TextoLiteralSQL(std::get<QString>(campo.Valor()));
}

} // namespace

QStringList ExtracaoDados::ColunasTabela(TIbxUtils& banco, const QString& tabela)
{
    return Nomes(banco,
                 QStringLiteral("SELECT F.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS F "
                                "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                                "WHERE F.RDB$RELATION_NAME = ? AND R.RDB$SYSTEM_FLAG = 0 "
                                "ORDER BY F.RDB$FIELD_POSITION"),
                 tabela);
}

void ExtracaoDados::ExtrairInsercoes(TIbxUtils& banco, const QString& tabela,
                                     const std::function<void(const QString&)>& linha)
{
    const QStringList colunas = ColunasTabela(banco, tabela);
    if (colunas.isEmpty())
        throw Exception(QStringLiteral("Tabela inexistente: ") + tabela);
    QStringList ordem = ChavePrimaria(banco, tabela);
    if (ordem.isEmpty())
        ordem = colunas;
    // Table and column names come from the catalogue, never from a value.
    const QString lista = colunas.join(QStringLiteral(", "));
    const QString consulta = QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + tabela
        + QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", ")) + QStringLiteral(" ROWS ? TO ?");
    const QString cabeca = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + lista
        + QStringLiteral(") VALUES (");
    for (qint64 inicio = 1;; inicio += LinhasPorPagina) {
        auto ds = banco.OpenQuery(consulta, {Sql::Numero(inicio), Sql::Numero(inicio + LinhasPorPagina - 1)});
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList valores;
            for (int i = 0; i < ds->FieldCount(); ++i)
                valores << Literal(ds->Fields(i));
            linha(cabeca + valores.join(QStringLiteral(", ")) + QStringLiteral(");"));
        }
        if (ds->RecordCount() < LinhasPorPagina)
            return;
    }
}
