#pragma once

#include "db/TParametro.h"
#include "util/Datas.h"

#include <QString>

class TClientDataSet;

// The key every row about an employment bond carries: the company (type and
// inscription), the worker's PIS, the category and the admission date.
struct TChaveVinculo {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataNula;

    // "A.NU_TIPO_INSO_EMPRA = 1 AND A.NU_INSCRICAO = ... AND A.DT_ADMISSAO_VINCULO = '...'"
    QString Condicao(const QString& alias = QString()) const;
    // The company part only.
    QString CondicaoEmpresa(const QString& alias = QString()) const;
    // The same conditions with "?" marks for bound statements; the values of
    // the marks, in order, come from Parametros and ParametrosEmpresa.
    static QString CondicaoMarcada(const QString& alias = QString());
    static QString CondicaoEmpresaMarcada(const QString& alias = QString());
    TParametros Parametros() const;
    TParametros ParametrosEmpresa() const;
    // "?, ?, ?, ?, ?": the marks of the five key columns in an INSERT.
    static QString Marcas();
    // Column values in the order NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS,
    // NU_CATEGORIA, DT_ADMISSAO_VINCULO, for an INSERT.
    QString Valores() const;
    static QString Colunas();
    // The key from the five columns of the current row.
    static TChaveVinculo Ler(const TClientDataSet& linha);
};
