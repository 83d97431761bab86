#pragma once

#include "util/Datas.h"

#include <QList>
#include <QString>
#include <QStringList>

class TClientDataSet;
class TIbxUtils;

// One item of a drop-down list filled from a query: its text and, when the
// query has a second column, that column's integer.
struct TItemLista {
    QString Texto;
    int Valor = 0;
    bool TemValor = false;
};

// Queries that know no business table.
namespace ConsultasBanco {

// The database server's clock: with the time, or its day only.
TDateTime DataHoraServidor(TIbxUtils& banco, bool comHora);
// The rows of a query that takes no values, as list items: first column as
// text (trimmed unless manterTexto), second column's integer as the value.
QList<TItemLista> ItensLista(TIbxUtils& banco, const QString& sql, bool manterTexto);

// The current row of a data set, every column but those in `ignorar` as text
// (NULL told apart from blank), for telling later whether another
// workstation changed it; empty when there is no row.
QStringList ImpressaoLinha(const TClientDataSet& ds, const QStringList& ignorar);

} // namespace ConsultasBanco
