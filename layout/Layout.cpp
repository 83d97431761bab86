/*
 * Builds record tables and turns values into fixed-width lines and back. Montar fills each
 * format's model line and its lookups by field name and by key number. TLinhaLayout copies that
 * model and overwrites one field at a time, keeping the first field it refuses. TLinhaCortada cuts
 * a read line by the same tables. Table columns are 1-based, hence the Inicio - 1 wherever a line
 * is indexed.
 */
#include "layout/Layout.h"

#include <stdexcept>

namespace Layout {
namespace {

using enum TConteudo;

QString Repetido(char c, int n) { return QString(n, QLatin1Char(c)); }

// Returns true for an empty string, so Texto on a numeric field with an empty value writes all
// zeros.
bool EhDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Only ASCII a to z are raised; accented and other letters are kept as given.
QString MaiusculasAZ(QString texto)
{
    for (QChar& c : texto)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    return texto;
}

} // namespace

TCampo Campo(std::string nome, int inicio, int largura, TConteudo conteudo, bool operadora)
{
    return {std::move(nome), inicio, largura, conteudo, {}, operadora};
}

// The width comes from the constant itself, so a two-character code takes two columns.
TCampo Constante(std::string nome, int inicio, const QString& constante)
{
    return {std::move(nome), inicio, static_cast<int>(constante.size()), Fixo, constante, false};
}

// Constants are copied in and numeric kinds start as zeros, while Texto and TextoExato fields,
// like any column no field covers, stay as spaces.
void TFormato::Montar()
{
    Modelo = QString(Largura, QLatin1Char(' '));
    FPorNome.clear();
    FPorChave.clear();
    for (int i = 0; i < static_cast<int>(Campos.size()); ++i) {
        const TCampo& c = Campos[i];
        if (c.Conteudo == Fixo)
            Modelo.replace(c.Inicio - 1, c.Largura, c.Fixo);
        else if (c.Conteudo != Texto && c.Conteudo != TextoExato)
            Modelo.replace(c.Inicio - 1, c.Largura, Repetido('0', c.Largura));
        // When two fields share a name, emplace keeps the first index.
        FPorNome.emplace(c.Nome, i);
        if (c.Chave >= 0) {
            // The key vector grows to the highest key plus one, and the gaps hold -1 so
            // CampoDaChave returns null for them. E.g. key 0 on field 0 and key 3 on field 1 give
            // {0, -1, -1, 1}.
            if (c.Chave >= static_cast<int>(FPorChave.size()))
                FPorChave.resize(c.Chave + 1, -1);
            // A later field with the same key overwrites the earlier one.
            FPorChave[c.Chave] = i;
        }
    }
}

TFormato Formato(QString codigo, int largura, std::vector<TCampo> campos)
{
    TFormato f;
    f.Codigo = std::move(codigo);
    f.Largura = largura;
    f.Campos = std::move(campos);
    f.Montar();
    return f;
}

int TFormato::Indice(std::string_view nome) const
{
    const auto it = FPorNome.find(nome);
    return it == FPorNome.end() ? -1 : it->second;
}

const TCampo& TFormato::Campo(std::string_view nome) const
{
    const int i = Indice(nome);
    if (i < 0)
        throw std::out_of_range("campo " + std::string(nome) + " fora do registro");
    return Campos[i];
}

const TFormato* TArquivoLayout::Registro(QStringView codigo) const
{
    for (const TFormato& r : Registros)
        if (r.Codigo == codigo)
            return &r;
    return nullptr;
}

const TFormato& TArquivoLayout::Registro(int tipo) const
{
    // The number is zero-padded to the width of the first record's first field; with two-column
    // types, 4 becomes "04".
    const QString codigo = QString::number(tipo).rightJustified(LarguraTipo(), QLatin1Char('0'));
    if (const TFormato* r = Registro(QStringView(codigo)))
        return *r;
    throw std::out_of_range("registro " + codigo.toStdString() + " fora do arquivo");
}

TLinhaLayout::TLinhaLayout(const TFormato& formato) : FFormato(formato), FLinha(formato.Modelo) {}

void TLinhaLayout::Escrever(const TCampo& campo, const QString& texto)
{
    FLinha.replace(campo.Inicio - 1, campo.Largura, texto);
}

void TLinhaLayout::Recusar(const TCampo& campo)
{
    // Only the first refusal is kept. Later fields are still written but do not change Recusa.
    if (FRecusa.isEmpty())
        FRecusa = QString::fromStdString(campo.Nome);
}

// A TextoExato field is handed to Bruto. A numeric field accepts only a digit string no wider than
// the field. A Texto field is cut, upper-cased and space-padded, e.g. "ab" in width 4 becomes "AB
// ", and it never refuses.
TLinhaLayout& TLinhaLayout::Texto(std::string_view nome, const QString& valor)
{
    const TCampo& c = FFormato.Campo(nome);
    if (c.Conteudo == TextoExato)
        return Bruto(nome, valor);
    if (c.Conteudo != TConteudo::Texto) {
        // A text for a numeric field: digits only, padded as a number.
        if (!EhDigitos(valor) || valor.size() > c.Largura)
            Recusar(c);
        else
            Escrever(c, valor.rightJustified(c.Largura, QLatin1Char('0')));
        return *this;
    }
    Escrever(c, MaiusculasAZ(valor.left(c.Largura)).leftJustified(c.Largura, QLatin1Char(' ')));
    return *this;
}

// Checks only the sign and the digit count, not the field's kind. In width 5, 123 becomes "00123",
// while 123456 or -1 refuses the line.
TLinhaLayout& TLinhaLayout::Numero(std::string_view nome, qint64 valor)
{
    const TCampo& c = FFormato.Campo(nome);
    const QString texto = QString::number(valor);
    if (valor < 0 || texto.size() > c.Largura)
        Recusar(c);
    else
        Escrever(c, texto.rightJustified(c.Largura, QLatin1Char('0')));
    return *this;
}

// The amount becomes an integer through EmCentavos and then follows Numero's rules, so a negative
// amount refuses the line.
TLinhaLayout& TLinhaLayout::Valor(std::string_view nome, const Decimal& valor)
{
    return Numero(nome, valor.EmCentavos());
}

TLinhaLayout& TLinhaLayout::Data(std::string_view nome, TDateTime data)
{
    const TCampo& c = FFormato.Campo(nome);
    // A zero or negative date fills the field with zeros. A formatted date is written without a
    // width check.
    if (data <= 0)
        Escrever(c, Repetido('0', c.Largura));
    else
        Escrever(c,
                 FormatDateTime(c.Conteudo == DataInvertida ? QStringLiteral("yyyymmdd") : QStringLiteral("ddmmyyyy"),
                                data));
    return *this;
}

TLinhaLayout& TLinhaLayout::Bruto(std::string_view nome, const QString& texto)
{
    const TCampo& c = FFormato.Campo(nome);
    // Any length other than the field's refuses the line; Bruto neither cuts nor pads.
    if (texto.size() != c.Largura)
        Recusar(c);
    else
        Escrever(c, texto);
    return *this;
}

const TCampo& TLinhaCortada::CampoDe(int chave) const
{
    // Throws both for a default-built line, which has no format, and for a key the record lacks.
    const TCampo* c = FFormato ? FFormato->CampoDaChave(chave) : nullptr;
    if (!c)
        throw std::out_of_range("campo " + std::to_string(chave) + " fora do registro");
    return *c;
}

} // namespace Layout
