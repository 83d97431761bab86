#pragma once

#include "reports/TListagem.h"
#include "util/Datas.h"

class TIbxUtils;
class TInconsistencia;

// The inconsistency reports: the findings of one file kind (1 payroll,
// 2 balance load, 4 key occurrence, 5 processed guides) and the closing
// findings of the movement (kind 3), landscape.
class TRelInconsistencia {
public:
    TRelInconsistencia(TIbxUtils& banco, TDateTime dataEditalProrata);

    // The report of a kind; raises ENegocio "RE0086" when it has no rows and
    // "RE0086" too for a kind outside 1 to 5 (there is nothing to print).
    TListagem Montar(int tipo);
    // Whether the closing findings (kind 3) have rows.
    bool ExisteInconsistencia();

    // The text of a finding's code and description as printed.
    QString Descricao(int numero, const QString& texto, const QString& conteudo, bool fechamento) const;
    // The file label of the title band ("" for the closing report).
    static QString RotuloArquivo(int tipo);

private:
    TIbxUtils& FBanco;
    TDateTime FDataEdital;

    QString Responsavel(const TInconsistencia& primeira, bool fechamento);
    QStringList Detalhe(const TInconsistencia& linha, bool fechamento) const;
};
