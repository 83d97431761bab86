#pragma once

#include "model/TChaveVinculo.h"

#include <QString>
#include <memory>

class TIbxUtils;
class TTrabalhador;

// Small registration fixtures built on a test database.
namespace Cenario {

inline constexpr qint64 CNPJResponsavel = 191;          // 00.000.000/0001-91
inline constexpr qint64 CNPJEmpresa = 11222333000181LL; // 11.222.333/0001-81
inline constexpr qint64 PISValido = 12056412545LL;
inline constexpr qint64 OutroPISValido = 10000000016LL;

void InserirEstabelecimento(TIbxUtils& banco, int tipo, qint64 inscricao, const QString& nome, const QString& estado,
                            int fpas = 515);
// A bond of category 1 in the given company that passes every registration check.
TChaveVinculo ChavePadrao(qint64 inscricao = CNPJEmpresa, qint64 pis = PISValido);
std::unique_ptr<TTrabalhador> TrabalhadorValido(TIbxUtils& banco, const TChaveVinculo& chave);
// Stores TrabalhadorValido (worker, bond and rescission row).
TChaveVinculo InserirTrabalhador(TIbxUtils& banco, const TChaveVinculo& chave);
void InserirConta(TIbxUtils& banco, const TChaveVinculo& chave, qint64 conta, int situacaoPIS, const char* saldo,
                  const QString& nome = QStringLiteral("JOSE DA SILVA"));
void DefinirEstado(TIbxUtils& banco, const TChaveVinculo& chave, int estado);
// Rows of a table, or of its rows with the bond's key.
int Contar(TIbxUtils& banco, const QString& tabela);
int Contar(TIbxUtils& banco, const QString& tabela, const TChaveVinculo& chave);
// A column of the row with the bond's key, as text; empty when null or missing.
QString Coluna(TIbxUtils& banco, const QString& tabela, const QString& coluna, const TChaveVinculo& chave);

} // namespace Cenario
