#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The 500-column record layout shared by the rescission collection file and the
// processed guide files the operator returns. The table below is the only place
// that knows positions and widths: the writer and the reader both use it.
namespace Layout {

inline constexpr int TamanhoLinha = 500;
inline constexpr int ItensComplemento = 21;  // balance complements per 44/45/46 line
inline constexpr int QuantidadeValores = 20; // amounts of a 42 line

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
};

enum class TTipoRegistro {
    Cabecalho = 0,
    Empresa = 10,
    Trabalhador = 40,
    Valores = 42,
    Complemento1 = 44,
    Complemento2 = 45,
    Complemento3 = 46,
    TotaisEmpresa = 80,
    Trailer = 90,
};

struct TRegistro {
    TTipoRegistro Tipo;
    std::vector<TCampo> Campos; // in column order, covering 1 to 500
    QString Modelo;             // the line before any value is set

    // Index of the named field; -1 when the record has none.
    int Indice(std::string_view nome) const;
    const TCampo& Campo(std::string_view nome) const; // throws std::out_of_range when missing
};

// Every record type, in file order.
const std::vector<TRegistro>& Registros();
const TRegistro& Registro(TTipoRegistro tipo);
// The record of a type number (00, 10, 40 ...); null for any other number.
const TRegistro* RegistroDoTipo(int tipo);

// Names of the twenty amounts of a 42 line, in column order: the columns of the
// stored calculation and of the worker guides they come from.
std::span<const char* const> ColunasValores();
// Names of the fields of the n-th (1-based) complement item of a 44/45/46 line.
std::string CampoCompetencia(int item);
std::string CampoDeposito(int item);

// The bar code a company's 10 line carries until its guide total is known.
QString CodigoBarrasProvisorio();

// One line being written: starts with the constants, zeros in the numeric
// fields and spaces in the texts. A value that cannot be written as its field
// says refuses the line: Recusa() names the first field refused.
class TLinhaLayout {
public:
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
    // The 500 characters; empty when a value was refused.
    QString Linha() const { return Aceita() ? FLinha : QString(); }

private:
    const TCampo& CampoExigido(std::string_view nome) const;
    void Escrever(const TCampo& campo, const QString& texto);
    void Recusar(const TCampo& campo);

    const TRegistro& FRegistro;
    QString FLinha;
    QString FRecusa;
};

// A line read back: its record and every field as text of exactly its width.
class TLinhaLida {
public:
    // Null when the line is not 500 characters long or its type is none of the layout's.
    static std::optional<TLinhaLida> Ler(const QString& linha);

    TTipoRegistro Tipo() const { return FRegistro->Tipo; }
    const TRegistro& Registro() const { return *FRegistro; }
    const QString& Linha() const { return FLinha; }
    QStringView Campo(std::string_view nome) const;
    QString Texto(std::string_view nome) const { return Campo(nome).toString(); }

private:
    TLinhaLida(const TRegistro& registro, QString linha) : FRegistro(&registro), FLinha(std::move(linha)) {}
    const TRegistro* FRegistro;
    QString FLinha;
};

} // namespace Layout
