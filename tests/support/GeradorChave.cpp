/*
 * Generates the lines of a key-return file. Every line is Largura characters, with the record type
 * at position 1 and a five-digit sequence at 496. All fields are placed with GeradorFolha's
 * Trocar. Linhas writes a header, then for each company a company line followed by that company's
 * worker lines, numbering them consecutively; Bytes ends each line with CR LF in Latin-1.
 */
#include "support/GeradorChave.h"

#include "support/GeradorFolha.h"

namespace GeradorChave {

namespace {

using GeradorFolha::Trocar;

// Zero-padded on the left, never truncated.
QString Digitos(qint64 numero, int largura) { return QString::number(numero).rightJustified(largura, u'0'); }

QString Linha(const char* tipo, int sequencia)
{
    return Trocar(Trocar(QString(Largura, u' '), 1, QLatin1String(tipo)), 496, Digitos(sequencia, 5));
}

// Cycles through the alphabet: 1 gives A, 26 gives Z, and 27 gives A again.
QString Letra(int n) { return QString(QChar(u'A' + (n - 1) % 26)); }

} // namespace

QString Cabecalho(char estado, int sequencia)
{
    QString l = Linha("00", sequencia);
    l = Trocar(l, 3, QStringLiteral("1"));
    l = Trocar(l, 4, Digitos(GeradorFolha::CNPJResponsavel, 14));
    l = Trocar(l, 18, QStringLiteral("RESPONSAVEL DE TESTE"));
    l = Trocar(l, 48, QStringLiteral("KVTA20240410101010"));
    l = Trocar(l, 68, QStringLiteral("1"));
    l = Trocar(l, 150, QString(QLatin1Char(estado)));
    // Estado '1' gives code "0000" and "ARQUIVO ACATADO"; any other value gives "0101" and
    // "ARQUIVO REJEITADO".
    l = Trocar(l, 151, estado == '1' ? QStringLiteral("0000") : QStringLiteral("0101"));
    return Trocar(l, 155, estado == '1' ? QStringLiteral("ARQUIVO ACATADO") : QStringLiteral("ARQUIVO REJEITADO"));
}

QString Empresa(int n, int sequencia)
{
    QString l = Linha("10", sequencia);
    l = Trocar(l, 18, QStringLiteral("1"));
    l = Trocar(l, 19, Digitos(GeradorFolha::CNPJ(n), 14));
    l = Trocar(l, 33, QStringLiteral("EMPRESA ") + Letra(n));
    l = Trocar(l, 73, Digitos(n, 14));
    // For n = 3 this gives "00020240410000003".
    l = Trocar(l, 87, Digitos(20240410000000LL + n, 17));
    l = Trocar(l, 151, QStringLiteral("0000"));
    return Trocar(l, 155, QStringLiteral("EMPRESA ACATADA"));
}

// 2 + 11 + 10 = 23 characters: n = 1, m = 2 gives "01" "98765432102" "2024041001".
QString Chave(int n, int m) { return Digitos(n, 2) + Digitos(98765432100LL + m, 11) + QStringLiteral("2024041001"); }

QString Trabalhador(int n, int m, int sequencia)
{
    QString l = Linha("40", sequencia);
    l = Trocar(l, 18, QStringLiteral("1"));
    l = Trocar(l, 19, Digitos(GeradorFolha::CNPJ(n), 14));
    // The PIS index (n - 1) * 100 + m stays distinct while each company has at most 100 workers: n
    // = 2, m = 5 gives 105.
    l = Trocar(l, 33, Digitos(GeradorFolha::PIS((n - 1) * 100 + m), 11));
    l = Trocar(l, 44, QStringLiteral("20200115"));
    l = Trocar(l, 52, QStringLiteral("01"));
    l = Trocar(l, 54, QStringLiteral("TRABALHADOR ") + Letra(m) + u' ' + Letra(n));
    l = Trocar(l, 94, Digitos(m, 11));
    l = Trocar(l, 105, QStringLiteral("I1"));
    l = Trocar(l, 107, QStringLiteral("20240410"));
    l = Trocar(l, 115, QStringLiteral("01"));
    l = Trocar(l, 118, QStringLiteral("N"));
    l = Trocar(l, 119, Chave(n, m));
    l = Trocar(l, 142, QStringLiteral("20240515"));
    l = Trocar(l, 151, QStringLiteral("SP"));
    l = Trocar(l, 153, QStringLiteral("0000"));
    return Trocar(l, 157, QStringLiteral("CHAVE LIBERADA"));
}

QStringList Linhas(const TOpcoes& opcoes)
{
    QStringList linhas{Cabecalho(opcoes.Estado)};
    for (int n = 1; n <= opcoes.Empresas; ++n) {
        // Each line's sequence is the count of lines so far plus 1.
        linhas << Empresa(n, int(linhas.size()) + 1);
        for (int m = 1; m <= opcoes.Trabalhadores; ++m)
            linhas << Trabalhador(n, m, int(linhas.size()) + 1);
    }
    return linhas;
}

QByteArray Bytes(const QStringList& linhas)
{
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += l.toLatin1() + "\r\n";
    return bytes;
}

} // namespace GeradorChave
