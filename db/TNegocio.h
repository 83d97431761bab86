#pragma once

#include "db/TClientDataSet.h"
#include "db/TParametro.h"

#include <QString>
#include <exception>
#include <memory>

class TIbxUtils;

// Base of every business object: its current row set, the clauses of its base
// query and navigation over the rows. Checks leave a message number in
// CodigoErro; rules that stop an operation raise ENegocio.
class TNegocio {
public:
    explicit TNegocio(TIbxUtils& banco);
    virtual ~TNegocio();
    TNegocio(const TNegocio&) = delete;
    TNegocio& operator=(const TNegocio&) = delete;

    QString CodigoErro;
    QString ClausulaSelect;
    QString ClausulaFrom;
    bool CarregaRelacionados = true;
    // The connection; it outlives every business object made on it.
    TIbxUtils* const Utils;

    virtual void Inicializar() = 0;
    virtual void Limpar() = 0;
    virtual void CarregarCampos();

    TClientDataSet* GetDataSet() const { return FDataSet.get(); }
    void SetDataSet(std::unique_ptr<TClientDataSet> dataSet);

    TField Campo(const QString& nome) const;
    bool ExisteCampo(const QString& nome) const;
    bool Localizar(const QString& campo, const QString& valor);
    void Primeiro();
    void Proximo();
    bool Fim() const;
    int QuantidadeRegistros() const;

protected:
    // Check results: a failed rule leaves its message number in CodigoErro.
    bool Aprovar()
    {
        CodigoErro.clear();
        return true;
    }
    bool Reprovar(const char* codigo)
    {
        CodigoErro = QLatin1String(codigo);
        return false;
    }
    // Replaces the row set with a query's rows and loads the first one;
    // whether there is a row.
    bool Abrir(const QString& sql, const TParametros& parametros = {});
    // Whether the query returns a row.
    bool ExisteLinha(const QString& sql, const TParametros& parametros = {}) const;
    TClientDataSet& DataSetExigido() const;

private:
    std::unique_ptr<TClientDataSet> FDataSet;
};
