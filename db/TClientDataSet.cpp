/*
 * Implements the in-memory row set. Each row is a vector of variant values, and a TField is only
 * the set's address plus a column index, reading whichever row is current through ValorAtual at
 * each call. The As* converters switch on which alternative the value holds; AsString also
 * switches on the column type for the date kinds. A process-wide counter stamps every column
 * definition, which lets TColunasLidas cache column indices until the structure changes.
 */
#include "db/TClientDataSet.h"

#include "util/Exception.h"
#include "util/FormatosRegionais.h"

#include <atomic>
#include <cmath>

namespace {
// Returned by reference when there is no current row, so it must outlive every call.
const TValorCampo ValorNulo{};
// Shared by every row set and pre-incremented in DefinirCampos, so stamps start at 1. They never
// equal the 0 of a set that was never defined, nor the all-ones start of TColunasLidas.
std::atomic<quint64> Estruturas{0};
} // namespace

const QString& TField::FieldName() const { return FDataSet->Definicao(FIndice).Nome; }

TTipoCampo TField::Tipo() const { return FDataSet->Definicao(FIndice).Tipo; }

const TValorCampo& TField::Valor() const { return FDataSet->ValorAtual(FIndice); }

bool TField::IsNull() const { return std::holds_alternative<std::monostate>(Valor()); }

QString TField::AsString() const
{
    const TValorCampo& v = Valor();
    const QChar sep = FormatosRegionais().SeparadorDecimal;
    if (auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (auto* d = std::get_if<Decimal>(&v))
        return d->Texto(0, sep);
    if (auto* s = std::get_if<QString>(&v))
        return *s;
    if (auto* f = std::get_if<double>(&v)) {
        switch (Tipo()) {
        case TTipoCampo::Data:
            return FormatDateTime(FormatosRegionais().FormatoDataCurta, *f);
        case TTipoCampo::DataHora:
            return FormatDateTime(
                FormatosRegionais().FormatoDataCurta + QLatin1Char(' ') + FormatosRegionais().FormatoHoraLonga, *f);
        case TTipoCampo::Hora:
            return FormatDateTime(FormatosRegionais().FormatoHoraLonga, *f);
        default:
            // Other doubles use 15 significant digits with the regional separator: 2.5 with a ','
            // separator gives "2,5".
            return QString::number(*f, 'g', 15).replace(QLatin1Char('.'), sep);
        }
    }
    return {};
}

qint64 TField::AsInt64() const
{
    const TValorCampo& v = Valor();
    if (auto* i = std::get_if<qint64>(&v))
        return *i;
    if (auto* d = std::get_if<Decimal>(&v))
        return d->ParteInteira();
    // Truncates toward zero, so -2.7 gives -2.
    if (auto* f = std::get_if<double>(&v))
        return static_cast<qint64>(std::trunc(*f));
    // Text is trimmed first, so " 42 " gives 42; non-numeric text gives 0.
    if (auto* s = std::get_if<QString>(&v))
        return s->trimmed().toLongLong();
    return 0;
}

int TField::AsInteger() const { return static_cast<int>(AsInt64()); }

double TField::AsFloat() const
{
    const TValorCampo& v = Valor();
    if (auto* i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    if (auto* d = std::get_if<Decimal>(&v))
        return d->ParaDouble();
    if (auto* f = std::get_if<double>(&v))
        return *f;
    if (auto* s = std::get_if<QString>(&v))
        return s->trimmed().toDouble();
    return 0.0;
}

Decimal TField::AsDecimal() const
{
    const TValorCampo& v = Valor();
    if (auto* i = std::get_if<qint64>(&v))
        return Decimal(*i);
    if (auto* d = std::get_if<Decimal>(&v))
        return *d;
    if (auto* f = std::get_if<double>(&v))
        return Decimal::DeDouble(*f, 9).Normalizado();
    if (auto* s = std::get_if<QString>(&v))
        return Decimal::Ler(*s).value_or(Decimal());
    return {};
}

TDateTime TField::AsDateTime() const
{
    const TValorCampo& v = Valor();
    // Only numeric values count as dates; text yields DataNula.
    if (auto* f = std::get_if<double>(&v))
        return *f;
    if (auto* i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    return DataNula;
}

TClientDataSet::TClientDataSet(std::vector<TDefinicaoCampo> campos) { DefinirCampos(std::move(campos)); }

void TClientDataSet::DefinirCampos(std::vector<TDefinicaoCampo> campos)
{
    FCampos = std::move(campos);
    FIndices.clear();
    for (int i = 0; i < static_cast<int>(FCampos.size()); ++i) {
        const QString chave = FCampos[i].Nome.toUpper();
        // When names repeat, ignoring case, the first column wins lookups by name; the later ones
        // can be reached only by index.
        if (!FIndices.contains(chave))
            FIndices.insert(chave, i);
    }
    // New columns discard the old rows and the cursor position, and take a fresh stamp.
    FLinhas.clear();
    FAtual = 0;
    FEstrutura = ++Estruturas;
}

void TClientDataSet::AdicionarLinha(std::vector<TValorCampo> valores)
{
    // Missing trailing values are padded with null, and extra values are dropped.
    valores.resize(FCampos.size());
    FLinhas.push_back(std::move(valores));
}

void TClientDataSet::TrocarLinha(std::vector<TValorCampo>& valores)
{
    valores.resize(FCampos.size());
    // Keeps one row, creating it if the set was empty, then swaps so the caller receives the old
    // row's buffer.
    FLinhas.resize(1);
    FLinhas.front().swap(valores);
    FAtual = 0;
}

int TClientDataSet::IndiceCampo(const QString& nome) const { return FIndices.value(nome.toUpper(), -1); }

bool TClientDataSet::ExisteCampoExato(const QString& nome) const
{
    for (const auto& c : FCampos)
        if (c.Nome == nome)
            return true;
    return false;
}

TField TClientDataSet::FieldByName(const QString& nome) const
{
    const int i = IndiceCampo(nome);
    if (i < 0)
        throw Exception(QStringLiteral("Campo '%1' não encontrado").arg(nome));
    return TField(this, i);
}

TField TClientDataSet::Fields(int indice) const
{
    if (indice < 0 || indice >= FieldCount())
        throw Exception(QStringLiteral("Índice de campo fora do intervalo: %1").arg(indice));
    return TField(this, indice);
}

void TClientDataSet::First() { FAtual = 0; }

void TClientDataSet::Next()
{
    // Stops at RecordCount, so Eof stays true after the last row.
    if (FAtual < RecordCount())
        ++FAtual;
}

bool TClientDataSet::Eof() const { return FAtual >= RecordCount(); }

// Clamps the position: -3 gives 0, and 10 on four rows gives 4, which is past the end.
void TClientDataSet::MoverPara(int linha) { FAtual = qBound(0, linha, RecordCount()); }

bool TClientDataSet::Locate(const QString& campo, const QString& valor)
{
    const TField f = FieldByName(campo);
    for (int i = 0; i < RecordCount(); ++i) {
        FAtual = i;
        // Compares the regional text form, so a float is sought as "2,5" under a comma separator.
        // When nothing matches, the cursor is left past the end.
        if (f.AsString() == valor)
            return true;
    }
    FAtual = RecordCount();
    return false;
}

void TClientDataSet::EmptyDataSet()
{
    FLinhas.clear();
    FAtual = 0;
}

const TValorCampo& TClientDataSet::ValorAtual(int indice) const
{
    if (FAtual >= RecordCount() || indice < 0 || indice >= FieldCount())
        return ValorNulo;
    return FLinhas[FAtual][indice];
}

void TColunasLidas::Resolver(const TClientDataSet& ds)
{
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(FNomes.size()));
    for (const QString& nome : FNomes) {
        const int i = ds.IndiceCampo(nome);
        // IndiceCampo returned -1, so this call throws and the -1 is never stored.
        if (i < 0)
            ds.FieldByName(nome); // raises the missing column's exception
        indices.push_back(i);
    }
    FIndices = std::move(indices);
    // The stamp is set only after every name resolved, so a failed lookup leaves the cache stale
    // and it is resolved again next time.
    FEstrutura = ds.Estrutura();
}
