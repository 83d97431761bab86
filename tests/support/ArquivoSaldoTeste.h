/*
 * Builds a fixed-width balance file for the load tests. Fechar cuts or pads every record to 160
 * characters, and the last six of those are the sequence. ArquivoSaldo writes, in order, a header
 * record, a company record, one type-2 record per account, and two trailers (8 and 9) that repeat
 * the account count and the sum of cents. Bytes turns the lines into Latin-1 text ending in CR LF.
 */
#pragma once

#include "support/Cenario.h"

#include <QList>
#include <QString>
#include <QStringList>

// Balance files of the operator for the load tests: one company of the
// scenario (Cenario::CNPJEmpresa) and its accounts, every field consistent.
namespace SaldoTeste {

using Cenario::CNPJEmpresa;
using Cenario::OutroPISValido;
using Cenario::PISValido;

// Pads the record with '0' up to 154 characters, or cuts it there if it is longer, then appends
// the sequence in six digits. For example, sequence 7 gives "000007", so every line is 160
// characters.
inline QString Fechar(QString registro, int sequencia)
{
    return registro.leftJustified(154, u'0', true) + QString::number(sequencia).rightJustified(6, u'0');
}

// Pads with zeros on the left and never truncates: N(191, 14) gives "00000000000191". A wider
// number lengthens the record, and Fechar then cuts the record at 154.
inline QString N(qint64 n, int largura) { return QString::number(n).rightJustified(largura, u'0'); }

// Pads with spaces on the right and cuts longer text to the width.
inline QString T(const QString& texto, int largura) { return texto.leftJustified(largura, u' ', true); }

inline const QString Identificador = QStringLiteral("202403051430101230000000001421");

struct TContaTeste {
    qint64 pis;
    qint64 centavos;
    int situacaoPIS;
    QString nome;
};

// A balance file of one company and its accounts, consistent in every field.
inline QStringList ArquivoSaldo(const QList<TContaTeste>& contas)
{
    QStringList l;
    l << Fechar(QStringLiteral("0302FGTS1") + N(191, 14) + T(QStringLiteral("RESPONSAVEL"), 30)
                    + QStringLiteral("05032024") + Identificador + QString(35, u' '),
                1);
    l << Fechar(QStringLiteral("1") + N(70001, 14) + T(QStringLiteral("EMPRESA"), 40)
                    + QStringLiteral("1002202405032024") + QStringLiteral("1") + N(CNPJEmpresa, 14)
                    + QStringLiteral("00"),
                2);
    // Summed cents go into both trailers. With ContasPadrao the sum is 150000 + 5000 + 100000 =
    // 255000.
    qint64 soma = 0;
    for (const TContaTeste& c : contas) {
        soma += c.centavos;
        // The sequence is the current line count plus 1, so records are numbered consecutively:
        // the first account is 3. The 11-digit field is derived from the PIS; for PISValido,
        // 12056412545 % 1000 = 545, plus 500 gives 1045.
        l << Fechar(QStringLiteral("2") + N(70001, 14) + N(c.pis % 1000 + 500, 11) + T(c.nome, 40)
                        + QStringLiteral("02032015") + N(c.centavos, 13) + QStringLiteral("01") + QStringLiteral("1")
                        + N(CNPJEmpresa, 14) + N(c.pis, 11) + N(c.situacaoPIS, 2) + QStringLiteral("00")
                        + QStringLiteral("202402"),
                    static_cast<int>(l.size()) + 1);
    }
    l << Fechar(QStringLiteral("8") + N(0, 14) + N(contas.size(), 7) + N(soma, 16), static_cast<int>(l.size()) + 1);
    l << Fechar(QStringLiteral("9") + N(1, 7) + N(contas.size(), 7) + N(1, 7) + N(soma, 16),
                static_cast<int>(l.size()) + 1);
    return l;
}

// The first two accounts share PISValido but differ in name, balance and situation.
inline const QList<TContaTeste> ContasPadrao{{PISValido, 150000, 1, QStringLiteral("JOSE DA SILVA")},
                                             {PISValido, 5000, 2, QStringLiteral("JOSE SILVA")},
                                             {OutroPISValido, 100000, 1, QStringLiteral("JOSE DA SILVA")}};

// Every line ends in CR LF, the last one included.
inline QByteArray Bytes(const QStringList& linhas) { return linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }

} // namespace SaldoTeste
