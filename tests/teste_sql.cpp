#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using U = TUtilitarios;

TEST(LiteraisSQL, Formas)
{
    EXPECT_EQ(U::TextoSQL(QStringLiteral("D'AVILA")), QStringLiteral("'D''AVILA'"));
    EXPECT_EQ(U::TextoSQL(QStringLiteral("   ")), QStringLiteral("Null"));
    EXPECT_EQ(U::TextoLiteralSQL(QString()), QStringLiteral("''"));
    EXPECT_EQ(U::BooleanoSQL(true), QStringLiteral("'S'"));
    EXPECT_EQ(U::BooleanoSQL(false), QStringLiteral("'N'"));
    EXPECT_EQ(U::InteiroSQL(0), QStringLiteral("Null"));
    EXPECT_EQ(U::InteiroSQL(-12), QStringLiteral("-12"));
    EXPECT_EQ(U::Int64SQL(11222333000181LL), QStringLiteral("11222333000181"));
    EXPECT_EQ(U::NumeroSQL(0), QStringLiteral("0"));
    EXPECT_EQ(U::ValorSQL(Decimal()), QStringLiteral("Null"));
    EXPECT_EQ(U::ValorSQL(*Decimal::Ler(QStringLiteral("1234.50"))), QStringLiteral("1234.5"));
    EXPECT_EQ(U::ValorSQL(*Decimal::Ler(QStringLiteral("-0.07"))), QStringLiteral("-0.07"));
    const TDateTime t = EncodeDate(2007, 8, 13) + EncodeTime(9, 8, 7, 6);
    EXPECT_EQ(U::DataSQL(true, false, t), QStringLiteral("'2007-08-13'"));
    EXPECT_EQ(U::DataSQL(false, false, t), QStringLiteral("'2007-08-13 09:08:07'"));
    EXPECT_EQ(U::DataSQL(false, true, t), QStringLiteral("'2007-08-13 09:08:07.006'"));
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
                                            "NO_RAZAO_SOCIAL) VALUES (1, %1, %2)")
                                 .arg(U::Int64SQL(id), U::TextoSQL(nome)));
        EXPECT_EQ(
            b.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(id)),
            nome);
        ++id;
    }
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT01_FPAS")), 26);
}
