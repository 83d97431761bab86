#include "db/TNegocio.h"

#include "db/TIbxUtils.h"
#include "util/ENegocio.h"

TNegocio::TNegocio(TIbxUtils& banco) : Utils(&banco) {}

TNegocio::~TNegocio()
{
    if (FDataSet)
        FDataSet->EmptyDataSet();
}

void TNegocio::CarregarCampos() { Limpar(); }

TClientDataSet& TNegocio::DataSetExigido() const
{
    if (!FDataSet)
        throw ENegocio(QStringLiteral("DataSet não inicializado"));
    return *FDataSet;
}

void TNegocio::SetDataSet(std::unique_ptr<TClientDataSet> dataSet)
{
    if (FDataSet) {
        Limpar();
        FDataSet->EmptyDataSet();
    }
    FDataSet = std::move(dataSet);
}

TField TNegocio::Campo(const QString& nome) const { return DataSetExigido().FieldByName(nome); }

bool TNegocio::ExisteCampo(const QString& nome) const { return DataSetExigido().ExisteCampoExato(nome); }

bool TNegocio::Localizar(const QString& campo, const QString& valor)
{
    TClientDataSet& ds = DataSetExigido();
    if (!ds.Locate(campo, valor))
        return false;
    CarregarCampos();
    return true;
}

void TNegocio::Primeiro()
{
    TClientDataSet& ds = DataSetExigido();
    ds.First();
    Limpar();
    if (!ds.IsEmpty())
        CarregarCampos();
}

void TNegocio::Proximo()
{
    TClientDataSet& ds = DataSetExigido();
    ds.Next();
    Limpar();
    if (!ds.IsEmpty())
        CarregarCampos();
}

bool TNegocio::Fim() const { return DataSetExigido().Eof(); }

int TNegocio::QuantidadeRegistros() const { return DataSetExigido().RecordCount(); }

bool TNegocio::Abrir(const QString& sql, const TParametros& parametros)
{
    SetDataSet(Utils->OpenQuery(sql, parametros));
    Primeiro();
    return !GetDataSet()->IsEmpty();
}

bool TNegocio::ExisteLinha(const QString& sql, const TParametros& parametros) const
{
    return !Utils->OpenQuery(sql, parametros)->IsEmpty();
}
