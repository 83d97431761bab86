#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TIbxUtils;

// The rows of a table written out as SQL statements, one INSERT per row with
// every column named and each value a literal (numbers with a decimal point,
// dates 'yyyy-mm-dd', time stamps 'yyyy-mm-dd hh:mm:ss.zzz', NULL as NULL), so
// that a backup can be read by eye and restored value by value.
namespace ExtracaoDados {

// The user columns of a table in their order; empty when it does not exist.
QStringList ColunasTabela(TIbxUtils& banco, const QString& tabela);

// Calls `linha` with the INSERT of each row, in primary key order. Rows are
// read a page at a time, so a large table never sits whole in memory.
void ExtrairInsercoes(TIbxUtils& banco, const QString& tabela, const std::function<void(const QString&)>& linha);

} // namespace ExtracaoDados
