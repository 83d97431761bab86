#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Fixed-width records as data: every file of the exchange is a set of record
// types, each a table of fields with its column, width and kind. One writer
// and one reader serve them all; nothing outside these tables knows a column.
namespace Layout {

// How a field's value is written.
enum class TConteudo {
    Fixo,          // a constant, written as the table gives it
    Texto,         // a-z upper-cased, left-aligned, spaces on the right, cut to the width
    TextoExato,    // written as given: must fill the width exactly
    Digitos,       // zero-padded on the left; a wider value is refused
    Valor,         // an amount in cents, zero-padded; negative or wider is refused
    Data,          // "ddmmyyyy"; "00000000" for an empty date
    DataInvertida, // "yyyymmdd" (the operator's dates); "00000000" for an empty date
};

struct TCampo {
    std::string Nome;
    int Inicio = 0; // 1-based column
    int Largura = 0;
    TConteudo Conteudo = TConteudo::Texto;
    QString Fixo;           // the constant of a Fixo field
    bool Operadora = false; // filled in by the operator in the processed file
    int Chave = -1;         // the field's number in its file's list of fields, when it has one
};

struct THashNome {
    using is_transparent = void;
    size_t operator()(std::string_view nome) const { return std::hash<std::string_view>{}(nome); }
};

// One record type: its fields in column order, covering 1 to the line's width.
struct TFormato {
    QString Codigo; // the record type as the file writes it ("00", "2")
    int Largura = 0;
    std::vector<TCampo> Campos;
    QString Modelo; // the line before any value is set

    // Index of the named field; -1 when the record has none.
    int Indice(std::string_view nome) const;
    const TCampo& Campo(std::string_view nome) const; // throws std::out_of_range when missing
    // The field of a file's field number; null when this record has none.
    const TCampo* CampoDaChave(int chave) const
    {
        const int i = chave >= 0 && chave < static_cast<int>(FPorChave.size()) ? FPorChave[chave] : -1;
        return i < 0 ? nullptr : &Campos[i];
    }
    // Fills the model line and the lookups; called once when the table is built.
    void Montar();

private:
    std::unordered_map<std::string, int, THashNome, std::equal_to<>> FPorNome;
    std::vector<int> FPorChave;
};

TFormato Formato(QString codigo, int largura, std::vector<TCampo> campos);

// A file's record types, told apart by the type field that starts each line.
struct TArquivoLayout {
    int Largura = 0;
    std::vector<TFormato> Registros;

    int LarguraTipo() const { return Registros.front().Campos.front().Largura; }
    // The type field of a line (shorter when the line is).
    QString TipoDe(const QString& linha) const { return linha.left(LarguraTipo()); }
    // The record of a type code; null for any other code.
    const TFormato* Registro(QStringView codigo) const;
    const TFormato& Registro(int tipo) const; // throws std::out_of_range when missing
};

// Field makers for the tables.
TCampo Campo(std::string nome, int inicio, int largura, TConteudo conteudo, bool operadora = false);
TCampo Constante(std::string nome, int inicio, const QString& constante);
template <typename E>
    requires std::is_enum_v<E>
TCampo Campo(E chave, std::string nome, int inicio, int largura, TConteudo conteudo)
{
    TCampo c = Campo(std::move(nome), inicio, largura, conteudo);
    c.Chave = static_cast<int>(chave);
    return c;
}
template <typename E>
    requires std::is_enum_v<E>
TCampo Constante(E chave, std::string nome, int inicio, const QString& constante)
{
    TCampo c = Constante(std::move(nome), inicio, constante);
    c.Chave = static_cast<int>(chave);
    return c;
}

enum class TTipoRegistro; // the collection file's record types

// One line being written: starts with the constants, zeros in the numeric
// fields and spaces in the texts. A value that cannot be written as its field
// says refuses the line: Recusa() names the first field refused.
class TLinhaLayout {
public:
    explicit TLinhaLayout(const TFormato& formato);
    // A record of the collection file.
    explicit TLinhaLayout(TTipoRegistro tipo);

    TLinhaLayout& Texto(std::string_view campo, const QString& valor);
    TLinhaLayout& Numero(std::string_view campo, qint64 valor);
    TLinhaLayout& Valor(std::string_view campo, const Decimal& valor);
    TLinhaLayout& Data(std::string_view campo, TDateTime data);
    // Digits or text already in the field's form; must fill the width exactly.
    TLinhaLayout& Bruto(std::string_view campo, const QString& texto);
    TLinhaLayout& Sequencia(int numero) { return Numero("Sequencia", numero); }

    const QString& Recusa() const { return FRecusa; }
    bool Aceita() const { return FRecusa.isEmpty(); }
    // The whole line; empty when a value was refused.
    QString Linha() const { return Aceita() ? FLinha : QString(); }
    // The line as written so far, for the fields computed over its start.
    const QString& Parcial() const { return FLinha; }

private:
    void Escrever(const TCampo& campo, const QString& texto);
    void Recusar(const TCampo& campo);

    const TFormato& FFormato;
    QString FLinha;
    QString FRecusa;
};

// A line read by its record's table. A line shorter than a field gives that
// field short or empty; a field the record lacks is a programming error
// (std::out_of_range).
class TLinhaCortada {
public:
    TLinhaCortada() = default;
    TLinhaCortada(const TFormato* formato, QString linha) : FFormato(formato), FLinha(std::move(linha)) {}

    const TFormato* Formato() const { return FFormato; }
    const QString& Linha() const { return FLinha; }

    template <typename E>
        requires std::is_enum_v<E>
    QString Texto(E campo) const
    {
        return Cortar(CampoDe(static_cast<int>(campo)));
    }
    // From the start of `primeiro` to the end of `ultimo`, for checks that see adjacent fields as one.
    template <typename E>
        requires std::is_enum_v<E>
    QString Trecho(E primeiro, E ultimo) const
    {
        const TCampo& a = CampoDe(static_cast<int>(primeiro));
        const TCampo& b = CampoDe(static_cast<int>(ultimo));
        return FLinha.mid(a.Inicio - 1, b.Inicio + b.Largura - a.Inicio);
    }
    QString Texto(std::string_view nome) const { return Cortar(FFormato->Campo(nome)); }
    QString TextoDaChave(int chave) const { return Cortar(CampoDe(chave)); }

private:
    const TCampo& CampoDe(int chave) const;
    QString Cortar(const TCampo& c) const { return FLinha.mid(c.Inicio - 1, c.Largura); }

    const TFormato* FFormato = nullptr;
    QString FLinha;
};

} // namespace Layout
