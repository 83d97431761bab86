#pragma once

#include "db/TParametro.h"
#include "util/Datas.h"

#include <QString>
#include <QStringList>

class TClientDataSet;
class TColunasLidas;

// The key every row about an employment bond carries: the company (type and
// inscription), the worker's PIS, the category and the admission date.
// Statements take it as bound values: a condition or a column list with "?"
// marks, and its values always in one order (NU_TIPO_INSO_EMPRA, NU_INSCRICAO,
// NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO).
struct TChaveVinculo {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataNula;

    // "A.NU_TIPO_INSO_EMPRA = ? AND A.NU_INSCRICAO = ? AND ... AND A.DT_ADMISSAO_VINCULO = ?"
    static QString Condicao(const QString& alias = QString());
    // The company part only: its first two marks.
    static QString CondicaoEmpresa(const QString& alias = QString());
    // The five columns, for an INSERT, and as many marks for its VALUES.
    static QString Colunas();
    static QString Marcas();
    // The values of Condicao, Colunas and Marcas.
    TParametros Parametros() const;
    // The values of CondicaoEmpresa.
    TParametros ParametrosEmpresa() const;

    // The key as one text, to find a bond's rows among those read for many bonds.
    QString Texto() const;
    // The key as the database compares it: the admission a whole day.
    TChaveVinculo NoDia() const;

    // The five column names, in that order, for a reader's list of columns.
    static const QStringList& ListaColunas();
    // The key from the five columns of the current row.
    static TChaveVinculo Ler(const TClientDataSet& linha);
    // The same from a reader whose list of columns starts with ListaColunas().
    static TChaveVinculo Ler(const TClientDataSet& linha, TColunasLidas& colunas);

    friend bool operator==(const TChaveVinculo&, const TChaveVinculo&) = default;
};

// Bonds read together are found again by their key in hashed containers.
struct HashChaveVinculo {
    size_t operator()(const TChaveVinculo& c) const;
};
