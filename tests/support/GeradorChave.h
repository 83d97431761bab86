#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Identification key occurrence files (the operator's answer, 500-character
// lines) for tests and rehearsals: every line of a generated file passes every
// check, so a test plants one defect in it.
namespace GeradorChave {

struct TOpcoes {
    int Empresas = 1;
    int Trabalhadores = 2; // per company
    char Estado = '1';     // "0" without power of attorney, "1" accepted, "2" rejected
};

inline constexpr int Largura = 500;

QString Cabecalho(char estado, int sequencia = 1);
// The n-th company (from 1) and its m-th worker (from 1).
QString Empresa(int n, int sequencia);
QString Trabalhador(int n, int m, int sequencia);
// A 23-digit identification key of the m-th worker of the n-th company.
QString Chave(int n, int m);

QStringList Linhas(const TOpcoes& opcoes = {});
// The lines as the operator sends them: single-byte text, CR LF after each.
QByteArray Bytes(const QStringList& linhas);

} // namespace GeradorChave
