/*
 * Builds a callback that, given a day-and-year key, collects the free-field tails of stored guide
 * identifiers. It reads every typeable line in the company guide table and the sent-file table
 * whose characters 30-33 match the key, converts each line to a barcode and keeps the barcode's
 * end.
 */
#include "guides/IdentificadoresGravados.h"

#include "db/TIbxUtils.h"
#include "db/TParametro.h"
#include "util/TUtilitarios.h"

namespace {

// Stored as typeable lines: the free field's day and year digit sit at
// characters 30-33 (code 28-31).
void Ler(TIbxUtils& banco, const QString& tabela, const QString& coluna, const QString& diaAno, QStringList& campos)
{
    const auto ds = banco.OpenQuery(QStringLiteral("SELECT %2 FROM %1 WHERE SUBSTRING(%2 FROM 30 FOR 4) = ?")
                                        .arg(tabela, coluna),
                                    {Sql::TextoLiteral(diaAno)});
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString codigo = TUtilitarios::LinhaParaCodigoBarras(ds->Fields(0).AsString());
        // Only a 44-character barcode is kept; mid(27) leaves its last 17 characters.
        if (codigo.size() == 44)
            campos << codigo.mid(27);
    }
}

} // namespace

TIdentificadoresGuia::TGravados IdentificadoresGravados(TIbxUtils& banco)
{
    // banco is captured by reference, so the database must outlive the returned function.
    return [&banco](const QString& diaAno) {
        QStringList campos;
        Ler(banco, QStringLiteral("VTQTBG08_GUIA_TOTALIZADORA"), QStringLiteral("CO_BARRAS"), diaAno, campos);
        Ler(banco, QStringLiteral("VTQTBG15_ENVIO_EMPRESA"), QStringLiteral("CO_BARRAS_ENVIO_EMPRESA"), diaAno,
            campos);
        return campos;
    };
}
