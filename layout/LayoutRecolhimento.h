#pragma once

#include "layout/Layout.h"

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

struct TRegistro : TFormato {
    TTipoRegistro Tipo;
    int Posicao = 0; // its place in Registros()
};

// Every record type, in file order.
const std::vector<TRegistro>& Registros();
const TRegistro& Registro(TTipoRegistro tipo);
// The record of a type number (00, 10, 40 ...); null for any other number.
const TRegistro* RegistroDoTipo(int tipo);

// A field named once: its place in every record type is looked up when the
// name is made, so the per-line paths read fields by name without hashing it.
class TCampoNomeado {
public:
    explicit TCampoNomeado(std::string_view nome);
    // The field in `registro`; throws std::out_of_range when the record has none.
    const TCampo& Em(const TRegistro& registro) const
    {
        const TCampo* c = FPorRegistro[static_cast<size_t>(registro.Posicao)];
        if (!c)
            Ausente();
        return *c;
    }

private:
    [[noreturn]] void Ausente() const;
    std::string FNome;
    std::vector<const TCampo*> FPorRegistro; // by the record's place in Registros()
};

// Names of the twenty amounts of a 42 line, in column order: the columns of the
// stored calculation and of the worker guides they come from.
std::span<const char* const> ColunasValores();
// Names of the fields of the n-th (1-based) complement item of a 44/45/46 line.
std::string CampoCompetencia(int item);
std::string CampoDeposito(int item);

// The bar code a company's 10 line carries until its guide total is known.
QString CodigoBarrasProvisorio();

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
