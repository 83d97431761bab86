#pragma once

#include <QString>
#include <QStringList>

class TIbxUtils;

// Payroll files ("DRAV.re") for tests and benchmarks: every line of a
// generated file passes every check, so a test plants one defect in it.
namespace GeradorFolha {

struct TOpcoes {
    int Trabalhadores = 2;
    int Empresas = 1;
    // Every n-th worker has a complement record 43 with two competences (0: none).
    int ComplementoACada = 0;
    // The responsible party is also the first company (one row plays both roles).
    bool ResponsavelEmpresa = false;
};

// The n-th valid CNPJ and PIS of the generator, ascending with n.
qint64 CNPJ(int n);
qint64 PIS(int n);
inline constexpr qint64 CNPJResponsavel = 191;

// Lines of 360 characters, in file order.
QString Cabecalho(qint64 inscricao = CNPJResponsavel);
QString Empresa(qint64 cnpj, int n);
QString Trabalhador(qint64 cnpj, qint64 pis, int n);
QString Complemento(qint64 cnpj, qint64 pis, int numero = 1, const QStringList& itens = {});
QString Trailer();
// "yyyymm" followed by the amount in 15 digits: one item of a complement record.
QString Item(const QString& competencia, qint64 centavos);
// The text of a field put at a position (counted from 1) of a line.
QString Trocar(QString linha, int posicao, const QString& texto);

QStringList Linhas(const TOpcoes& opcoes);
// Writes the lines in Windows-1252, each ended by `fim`.
void Gravar(const QString& caminho, const QStringList& linhas, const QByteArray& fim = "\r\n");

// The payment date the files carry (15/05/2024) inside the prorata window:
// the edital row the delivered database lacks.
void PrepararBanco(TIbxUtils& banco);

} // namespace GeradorFolha
