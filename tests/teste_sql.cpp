/*
 * Checks that TUtilitarios builds the expected SQL literals, and that names with quotes,
 * semicolons, comment marks and colons pass through bound parameters and come back unchanged.
 */
#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using U = TUtilitarios;

TEST(LiteraisSQL, Formas)
{
    // Each single quote inside the text is doubled and the whole is wrapped in quotes; an empty
    // text gives two quotes.
    EXPECT_EQ(U::TextoLiteralSQL(QStringLiteral("D'AVILA")), QStringLiteral("'D''AVILA'"));
    EXPECT_EQ(U::TextoLiteralSQL(QString()), QStringLiteral("''"));
    EXPECT_EQ(U::NumeroSQL(0), QStringLiteral("0"));
    const TDateTime t = EncodeDate(2007, 8, 13) + EncodeTime(9, 8, 7, 6);
    // With the first flag true, DataSQL writes the date alone; with the second flag true, it adds
    // milliseconds, so 6 ms shows as .006.
    EXPECT_EQ(U::DataSQL(true, false, t), QStringLiteral("'2007-08-13'"));
    EXPECT_EQ(U::DataSQL(false, false, t), QStringLiteral("'2007-08-13 09:08:07'"));
    EXPECT_EQ(U::DataSQL(false, true, t), QStringLiteral("'2007-08-13 09:08:07.006'"));
    // DataNula gives the bare NULL keyword, without quotes.
    EXPECT_EQ(U::DataSQL(true, false, DataNula), QStringLiteral("NULL"));
}

TEST(LiteraisSQL, ValorHostilFicaGuardadoComoVeio)
{
    BancoTeste b;
    const QString nomes[] = {
        QStringLiteral("D'AVILA & FILHOS LTDA"),
        QStringLiteral("X'); DELETE FROM VTQTBT01_FPAS; --"),
        QStringLiteral("''''"),
        QStringLiteral("A:B ? :NOME"),
    };
    int id = 1;
    for (const QString& nome : nomes) {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                            "NO_RAZAO_SOCIAL) VALUES (1, ?, ?)"),
                             {TParametro(qint64(id)), TParametro(nome)});
        EXPECT_EQ(
            b.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(id)),
            nome);
        ++id;
    }
    // The second name carries a DELETE on the FPAS table, and the table still counts 26 rows, so
    // that text was stored and not run.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT01_FPAS")), 26);
}
