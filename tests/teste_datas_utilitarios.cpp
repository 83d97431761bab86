#include "app/TContexto.h"
#include "db/CalendarioNacional.h"
#include "db/ConsultasBanco.h"
#include "db/TAtualizacaoBanco.h"
#include "db/TIbxUtils.h"
#include "model/ConsultasGerais.h"
#include "model/TDiaUtil.h"
#include "support/BancoTeste.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using U = TUtilitarios;

TEST(DatasTexto, TextoParaData)
{
    EXPECT_EQ(U::TextoParaData(QString(), 0), DataNula);
    EXPECT_EQ(U::TextoParaData(QStringLiteral("00000000"), 0), DataNula);
    EXPECT_EQ(U::TextoParaData(QStringLiteral("31022004"), 0), DataInvalida);
    EXPECT_EQ(U::TextoParaData(QStringLiteral("2122004"), 0), DataInvalida) << "menos de 8 dígitos";
    EXPECT_EQ(U::TextoParaData(QStringLiteral("20/12/2004"), 0), EncodeDate(2004, 12, 20));
    EXPECT_EQ(U::TextoParaData(QStringLiteral("20041220"), 1), EncodeDate(2004, 12, 20));
    // Eight digits alone take a shorter path; it must answer as the general one.
    EXPECT_EQ(U::TextoParaData(QStringLiteral("29022004"), 0), EncodeDate(2004, 2, 29));
    EXPECT_EQ(U::TextoParaData(QStringLiteral("20041320"), 1), DataInvalida);
    EXPECT_EQ(U::TextoParaData(QStringLiteral("00000000"), 1), DataNula);
    EXPECT_EQ(U::TextoParaData(QStringLiteral("2004122"), 1), DataInvalida);
}

TEST(DatasTexto, SituacaoEDataParaTexto)
{
    EXPECT_EQ(U::SituacaoData(DataInvalida), 1);
    EXPECT_EQ(U::SituacaoData(DataNula), 0);
    EXPECT_EQ(U::SituacaoData(EncodeDate(1899, 12, 31)), 2);
    EXPECT_EQ(U::SituacaoData(EncodeDate(1900, 1, 1)), 2);
    EXPECT_EQ(U::SituacaoData(EncodeDate(1900, 1, 2)), 0);
    EXPECT_EQ(U::SituacaoData(EncodeDate(2004, 2, 29)), 0);
    EXPECT_EQ(U::DataParaTexto(DataNula), QStringLiteral("00/00/0000"));
    EXPECT_EQ(U::DataParaTexto(DataInvalida), QString());
    EXPECT_EQ(U::DataParaTexto(EncodeDate(2004, 12, 20)), QStringLiteral("20/12/2004"));
    EXPECT_EQ(U::FormatarData(QStringLiteral("ddmmyyyy"), false, DataNula), QStringLiteral("00000000"));
    EXPECT_EQ(U::FormatarData(QStringLiteral("ddmmyyyy"), true, DataNula), QString());
    EXPECT_EQ(U::DiferencaMeses(EncodeDate(2005, 2, 1), EncodeDate(2004, 11, 30)), 3);
}

TEST(DatasTexto, ValidarDataTexto)
{
    const struct {
        const char* texto;
        int ordem;
        const char* resultado;
        const char* erro;
    } casos[] = {
        {"", 0, "00/00/0000", ""},
        {"1234567", 0, "00/00/0000", ""},
        {"00000000", 0, "00/00/0000", ""},
        {"2O122004", 0, "00/00/0000", "0212"},
        {"20122004", 0, "20/12/2004", ""},
        {"20/12/2004", 0, "20/12/2004", ""},
        {"20041220", 1, "20/12/2004", ""},
        // A day that does not exist is refused, so a typed 31/02 never passes.
        {"31022004", 0, "1", "0212"},
        // More than eight digits or any word make no date.
        {"11/06/20180", 0, "1", "0212"},
        {"2004122000", 1, "1", "0212"},
        {"11/06/2018 OR 1=1", 0, "00/00/0000", "0212"},
        {" 11/06/2018x", 0, "00/00/0000", "0212"},
        // A layout field is read as a number: blanks and leading zeros pass.
        {" 1012004", 0, "01/01/2004", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(U::ValidarDataTexto(QLatin1String(c.texto), c.ordem), QLatin1String(c.resultado)) << c.texto;
        EXPECT_EQ(ErroConversao, QLatin1String(c.erro)) << c.texto;
        // The check alone tells the same, with the same error.
        EXPECT_EQ(U::DataTextoInexistente(QLatin1String(c.texto), c.ordem), QByteArray(c.resultado) == "1") << c.texto;
        EXPECT_EQ(ErroConversao, QLatin1String(c.erro)) << c.texto;
    }
}

TEST(DatasTexto, DataDigitadaSoAceitaUmaDataInteira)
{
    const TDateTime junho = EncodeDate(2018, 6, 11);
    const struct {
        const char* texto;
        TDateTime esperado;
    } casos[] = {
        {"11/06/2018", junho},
        {"11062018", junho},
        {"  11/06/2018 ", junho},
        {"29/02/2016", EncodeDate(2016, 2, 29)},
        // Nothing typed: empty, or what an untouched masked field reads.
        {"", DataNula},
        {"//", DataNula},
        {"  /  /    ", DataNula},
        {"00/00/0000", DataNula},
        {"00000000", DataNula},
        {"11/06/20180", DataInvalida},
        {"110620180", DataInvalida},
        {"11/06/2018 OR 1=1", DataInvalida},
        {" 11/06/2018x", DataInvalida},
        {"31/02/2018", DataInvalida},
        {"1106/2018", DataInvalida},
        {"11-06-2018", DataInvalida},
        {"1/6/2018", DataInvalida},
        {"11/06/18", DataInvalida},
        {"1106201", DataInvalida},
        {"abc", DataInvalida},
    };
    for (const auto& c : casos)
        EXPECT_EQ(U::DataDigitada(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(Calendario, FeriadosMoveisDaPascoa)
{
    EXPECT_EQ(CalendarioNacional::Pascoa(2024), EncodeDate(2024, 3, 31));
    EXPECT_EQ(CalendarioNacional::Pascoa(2005), EncodeDate(2005, 3, 27));
    EXPECT_EQ(CalendarioNacional::Pascoa(2038), EncodeDate(2038, 4, 25));
    EXPECT_FALSE(CalendarioNacional::EhDiaUtil(EncodeDate(2024, 2, 12))); // Carnival Monday
    EXPECT_FALSE(CalendarioNacional::EhDiaUtil(EncodeDate(2024, 3, 29))); // Good Friday
    EXPECT_FALSE(CalendarioNacional::EhDiaUtil(EncodeDate(2024, 9, 7)));  // Saturday and holiday
    EXPECT_FALSE(CalendarioNacional::EhDiaUtil(EncodeDate(2025, 4, 21))); // Tiradentes, Monday
    EXPECT_TRUE(CalendarioNacional::EhDiaUtil(EncodeDate(2024, 2, 14)));  // Ash Wednesday
}

class DatasBanco : public ::testing::Test {
protected:
    BancoTeste b;
};

TEST_F(DatasBanco, DiasUteisEVencimento)
{
    EXPECT_TRUE(ConsultasGerais::EhDiaUtil(b.Banco(), EncodeDate(2005, 1, 7)));
    EXPECT_FALSE(ConsultasGerais::EhDiaUtil(b.Banco(), EncodeDate(2005, 1, 8)));
    TDiaUtil dias(b.Banco());
    EXPECT_EQ(dias.DiaUtilAnterior(EncodeDate(2005, 1, 9)), EncodeDate(2005, 1, 7));
    EXPECT_EQ(dias.ProximoDiaUtil(EncodeDate(2005, 1, 8)), EncodeDate(2005, 1, 10));
    EXPECT_EQ(dias.ProximoDiaUtil(EncodeDate(2041, 1, 1)), DataNula);
    EXPECT_EQ(DiaUtilAjustado(dias, true, EncodeDate(2041, 1, 1)), EncodeDate(2041, 1, 1));

    // 07/01/2005 is a Friday and a business day.
    EXPECT_EQ(VencimentoDeposito(dias, EncodeDate(2004, 12, 20)), EncodeDate(2005, 1, 7));
    // 07/09/2024 is a Saturday and a holiday: the Friday before.
    EXPECT_EQ(VencimentoDeposito(dias, EncodeDate(2024, 8, 31)), EncodeDate(2024, 9, 6));
    EXPECT_EQ(VencimentoDeposito(dias, EncodeDate(2025, 3, 15)), EncodeDate(2025, 4, 7));
}

// Read a span at a time, ahead or at the first question, the answers are the
// table's, across the spans' edges and with a time of day.
TEST_F(DatasBanco, DiasUteisLidosPorTrechoRespondemComoATabela)
{
    TDiaUtil adiantado(b.Banco());
    adiantado.Ler(EncodeDate(2005, 1, 1), EncodeDate(2005, 3, 31));
    TDiaUtil sobDemanda(b.Banco());
    int uteis = 0;
    for (TDateTime d = EncodeDate(2003, 6, 1); d <= EncodeDate(2006, 6, 30); d += 1) {
        const bool tabela = ConsultasGerais::EhDiaUtil(b.Banco(), d);
        uteis += tabela;
        ASSERT_EQ(adiantado.EhDiaUtil(d), tabela) << FormatDateTime(QStringLiteral("dd/mm/yyyy"), d).toStdString();
        ASSERT_EQ(sobDemanda.EhDiaUtil(d + 0.75), tabela) << FormatDateTime(QStringLiteral("dd/mm/yyyy"), d).toStdString();
    }
    EXPECT_GT(uteis, 700);
}

TEST_F(DatasBanco, RecusaDataDigitadaRecusaTextoAlemDaData)
{
    TInterfaceRoteirizada roteiro;
    DefinirInterfaceUsuario(&roteiro);
    const struct {
        const char* texto;
        const char* obrigatorio;
        bool aceita;
        const char* mensagem; // code of the message shown, none when empty
    } casos[] = {
        {"11/06/2018", "0039", true, ""},
        {"11062018", "0039", true, ""},
        {"  /  /    ", "", true, ""},
        {"  /  /    ", "0039", false, "FE0039"},
        {"11/06/20180", "0039", false, "FE0046"},
        {"11/06/2018 OR 1=1", "", false, "FE0046"},
        {" 11/06/2018x", "", false, "FE0046"},
        {"31/02/2018", "", false, "FE0046"},
        {"1/6/18", "", false, "FE0046"},
    };
    for (const auto& c : casos) {
        roteiro.Mostrados.clear();
        const QString texto = QString::fromUtf8(c.texto);
        const auto recusa =
            U::RecusaDataDigitada(texto, QStringLiteral("FE"), QString::fromUtf8(c.obrigatorio), QStringLiteral("0046"));
        EXPECT_EQ(!recusa, c.aceita) << c.texto;
        EXPECT_TRUE(roteiro.Mostrados.isEmpty()) << c.texto;
        if (recusa)
            U::MostrarAvisos({*recusa});
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(roteiro.Mostrados.isEmpty()) << c.texto;
        } else {
            ASSERT_EQ(roteiro.Mostrados.size(), 1) << c.texto;
            EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(mensagem))
                << c.texto << " " << roteiro.Mostrados[0].Texto.toStdString();
        }
        const bool invalida = mensagem == QStringLiteral("FE0046");
        EXPECT_EQ(ErroConversao, invalida ? QStringLiteral("0212") : QString()) << c.texto;
    }
    DefinirInterfaceUsuario(nullptr);
}

TEST_F(DatasBanco, JanelaProrata)
{
    EXPECT_FALSE(ConsultasGerais::DentroPeriodoProrata(b.Banco(), EncodeDate(2024, 5, 15)));
    // Rows in no particular order; the window opens at the earliest month.
    for (const char* dia : {"2024-06-03", "2024-05-13"})
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                            "DT_RECOLHIMENTO_PRORATA) VALUES ('2024-05-02', '%1')")
                                 .arg(QLatin1String(dia)));
    b.Contexto().LerDataEditalProrata();
    const TDateTime edital = b.Contexto().DataEditalProrata;
    EXPECT_EQ(edital, EncodeDate(2024, 5, 2));
    EXPECT_EQ(U::PeriodoProrata(edital, true), QStringLiteral("10/05/2024 à 09/06/2024"));
    EXPECT_EQ(U::PeriodoProrata(edital, false), QStringLiteral("(entre 10/05/2024 e 09/06/2024)"));
    EXPECT_FALSE(ConsultasGerais::DentroPeriodoProrata(b.Banco(), EncodeDate(2024, 5, 9)));
    EXPECT_TRUE(ConsultasGerais::DentroPeriodoProrata(b.Banco(), EncodeDate(2024, 5, 10)));
    EXPECT_TRUE(ConsultasGerais::DentroPeriodoProrata(b.Banco(), EncodeDate(2024, 6, 9)));
    EXPECT_FALSE(ConsultasGerais::DentroPeriodoProrata(b.Banco(), EncodeDate(2024, 6, 10)));
}

TEST_F(DatasBanco, RelogioEVersaoDoBanco)
{
    const TDateTime servidor = ConsultasBanco::DataHoraServidor(b.Banco(), true);
    EXPECT_NEAR(servidor, Agora(), 1.0 / 24);
    EXPECT_EQ(ConsultasBanco::DataHoraServidor(b.Banco(), false), DateOf(servidor));
    EXPECT_EQ(TAtualizacaoBanco::VersaoSistema(b.Banco(), false), QStringLiteral("2.0.5 "));
    EXPECT_EQ(TAtualizacaoBanco::VersaoSistema(b.Banco(), true), QStringLiteral("2.0.5  - 13/11/2017"));
}
