#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

// Kinds of column a row set holds.
enum class TTipoCampo { Inteiro, Decimal, Flutuante, Texto, Data, DataHora, Hora };

struct TDefinicaoCampo {
    QString Nome;
    TTipoCampo Tipo = TTipoCampo::Texto;
};

// One stored value: null, integer, exact decimal, floating point, text, or a
// date/time day count (held as double, the system's date type).
using TValorCampo = std::variant<std::monostate, qint64, Decimal, double, QString>;

class TClientDataSet;

// Access to one column of the current row of a row set.
class TField {
public:
    TField(const TClientDataSet* dataSet, int indice) : FDataSet(dataSet), FIndice(indice) {}

    const QString& FieldName() const;
    TTipoCampo Tipo() const;
    bool IsNull() const;
    const TValorCampo& Valor() const;

    // Text as the screens show it: numbers with the regional decimal separator,
    // dates "dd/mm/yyyy" (with " hh:nn:ss" for a time stamp); null is empty.
    QString AsString() const;
    int AsInteger() const; // null and non-numeric text give 0
    qint64 AsInt64() const;
    double AsFloat() const;
    Decimal AsDecimal() const;    // exact for integer and decimal columns
    TDateTime AsDateTime() const; // null gives DataNula

private:
    const TClientDataSet* FDataSet;
    int FIndice;
};

// In-memory row set: every row of a query, independent of the database.
// Navigation First/Next/Eof, field access by name, exact search, emptying.
class TClientDataSet {
public:
    TClientDataSet() = default;
    explicit TClientDataSet(std::vector<TDefinicaoCampo> campos);

    // Structure and filling (used by the database layer and by screens that
    // keep their own in-memory tables).
    void DefinirCampos(std::vector<TDefinicaoCampo> campos);
    void AdicionarLinha(std::vector<TValorCampo> valores);
    // Makes `valores` the only row, current, and hands back the old row's
    // storage in `valores`: a cursor walks many rows through two buffers.
    void TrocarLinha(std::vector<TValorCampo>& valores);

    int FieldCount() const { return static_cast<int>(FCampos.size()); }
    const TDefinicaoCampo& Definicao(int indice) const { return FCampos.at(indice); }
    int IndiceCampo(const QString& nome) const; // case-insensitive; -1 when missing
    // Tells this row set's columns from any others: it changes whenever they
    // are defined (0 before), so that a reader keeps their indices meanwhile.
    quint64 Estrutura() const { return FEstrutura; }
    bool ExisteCampoExato(const QString& nome) const; // case-sensitive

    TField FieldByName(const QString& nome) const; // throws Exception when missing
    TField Fields(int indice) const;

    void First();
    void Next();
    bool Eof() const;
    bool IsEmpty() const { return FLinhas.empty(); }
    int RecordCount() const { return static_cast<int>(FLinhas.size()); }
    int RecNo() const { return FAtual; } // 0-based; RecordCount() when past the end
    void MoverPara(int linha);

    // Moves to the first row whose field, as text, equals the value exactly.
    bool Locate(const QString& campo, const QString& valor);
    void EmptyDataSet();

    const TValorCampo& ValorAtual(int indice) const;

private:
    std::vector<TDefinicaoCampo> FCampos;
    QHash<QString, int> FIndices; // upper-cased names
    std::vector<std::vector<TValorCampo>> FLinhas;
    int FAtual = 0;
    quint64 FEstrutura = 0;
};

// A fixed list of column names, each looked up once per row set structure:
// a reader of many rows asks for the same columns on every row.
class TColunasLidas {
public:
    explicit TColunasLidas(QStringList nomes) : FNomes(std::move(nomes)) {}

    // The column of the i-th name in `ds`; the names are looked up again when
    // `ds` has other columns than the last (FieldByName's exception for a
    // missing one).
    TField operator()(const TClientDataSet& ds, int i)
    {
        if (ds.Estrutura() != FEstrutura)
            Resolver(ds);
        return ds.Fields(FIndices[static_cast<size_t>(i)]);
    }

private:
    QStringList FNomes;
    std::vector<int> FIndices;
    quint64 FEstrutura = ~quint64(0); // none seen yet
    void Resolver(const TClientDataSet& ds);
};
