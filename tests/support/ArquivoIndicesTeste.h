#pragma once

#include <QDateTime>
#include <QStringList>
#include <functional>

class TIbxUtils;

// An index archive as the operator ships it, made from the index tables of a
// database: each table's rows as INSERT lines and its control file, the
// members dated `momento`. `ajustar` may change a table's lines (tables 0-3:
// business days, rescission, simplified, prorata) before they are packed.
void GravarArquivoIndices(TIbxUtils& banco, const QString& destino, const QDateTime& momento,
                          const std::function<void(int tabela, QStringList& linhas)>& ajustar = {});
