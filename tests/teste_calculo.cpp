#include "app/Globais.h"
#include "calc/TCalculo.h"
#include "db/TIbxUtils.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "model/TDiaUtil.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>
#include <optional>

using U = TUtilitarios;
using namespace Cenario;

namespace {

Decimal V(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }
TDateTime Dia(int a, int m, int d) { return EncodeDate(a, m, d); }
QString Texto(TDateTime d) { return U::DataParaTexto(d); }

// One bond of a company, with its rescission values; each test shapes it.
struct Caso {
    int fpas = 515;
    int opcaoSimples = 1;
    int tipoInscricao = 1;
    int categoria = 1;
    QString movimento = QStringLiteral("I1");
    int aviso = 1;
    TDateTime rescisao = Dia(2005, 3, 15);
    TDateTime admissao = Dia(2003, 1, 2);
    const char* anterior = "1000.00";
    const char* noMes = "1000.00";
    const char* avisoPrevio = "1000.00";
    const char* saldo = "0";
    QString origem = QStringLiteral("E");
    TDateTime dissidio = DataNula;
    const char* valorDissidio = "0";
    TDateTime pagamento = Dia(2005, 3, 7);
};

class Calculo : public ::testing::Test {
protected:
    void Preparar(const Caso& c)
    {
        chave = {c.tipoInscricao, c.tipoInscricao == 1 ? CNPJEmpresa : 157132606120LL, PISValido, c.categoria, c.admissao};
        b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA"));
        b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG04_VINCULO_EMPREGATICIO"));
        b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG06_INFORMACAO_RESCISAO"));
        b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
        InserirEstabelecimento(b.Banco(), chave.TipoInscricao, chave.Inscricao, QStringLiteral("EMPRESA"),
                               QStringLiteral("E"), c.fpas);
        b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NU_SIMPLES = ") + U::NumeroSQL(c.opcaoSimples));
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (%1, CO_MOVIMENTACAO, DT_OPCAO, "
                                            "IC_AVISO_PREVIO, DT_MOVIMENTACAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES "
                                            "(%2, %3, %4, %5, %6, 1)")
                                 .arg(TChaveVinculo::Colunas(), chave.ValoresLiteral(), U::TextoSQL(c.movimento),
                                      U::DataSQL(true, false, c.admissao), U::NumeroSQL(c.aviso),
                                      U::DataSQL(true, false, c.rescisao)));
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (%1, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                                            "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, VR_SALDO_RESCISORIO, "
                                            "IC_ORIGEM_SALDO_RESCISORIO, DT_DISSIDIO, VR_DISSIDIO) VALUES "
                                            "(%2, %3, %4, %5, %6, %7, %8, %9)")
                                 .arg(TChaveVinculo::Colunas(), chave.ValoresLiteral(), QLatin1String(c.anterior),
                                      QLatin1String(c.noMes), QLatin1String(c.avisoPrevio), QLatin1String(c.saldo),
                                      U::TextoSQL(c.origem), U::DataSQL(true, false, c.dissidio),
                                      QLatin1String(c.valorDissidio)));
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, %1)")
                                 .arg(U::DataSQL(true, false, c.pagamento)));
    }
    // A fresh calculator: the previous one keeps the index rows it has read.
    bool Calcular(const Caso& c)
    {
        Preparar(c);
        calculo.emplace();
        vinculo = std::make_unique<TVinculo>(b.Banco());
        EXPECT_TRUE(vinculo->CarregarPorChave(chave));
        return calculo->Calcular(vinculo.get());
    }
    void IndiceGuia(const char* edital, const char* vencimento, const char* pagamento, const char* indice,
                    const char* indiceMulta)
    {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT16_INDICE_GUIA_RESCISORIA VALUES ('%1', '%2', '%3', %4, %5)")
                                 .arg(QLatin1String(edital), QLatin1String(vencimento), QLatin1String(pagamento),
                                      QLatin1String(indice), QLatin1String(indiceMulta)));
    }
    void IndiceSimplificado(const char* edital, const char* competencia, const char* jam)
    {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                            "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_MAIOR_0971, "
                                            "IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971) "
                                            "VALUES ('%1', '%2', %3, 1.5, 2.5)")
                                 .arg(QLatin1String(edital), QLatin1String(competencia), QLatin1String(jam)));
    }
    void IndiceProrata(const char* edital, const char* pagamento, const char* mes, const char* umMes, const char* doisMeses)
    {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA VALUES ('%1', '%2', %3, %4, %5)")
                                 .arg(QLatin1String(edital), QLatin1String(pagamento), QLatin1String(mes),
                                      QLatin1String(umMes), QLatin1String(doisMeses)));
    }
    // The worked late scenario: rescission 03/03/2005 with worked notice, payment
    // 15/04/2005 (edital 04/2005); every line due on 04/03/2005 and late.
    Caso CasoAtrasado()
    {
        Caso c;
        c.rescisao = Dia(2005, 3, 3);
        c.pagamento = Dia(2005, 4, 15);
        c.anterior = "0";
        c.noMes = "1234.56";
        c.avisoPrevio = "0";
        IndiceGuia("2005-04-01", "2005-03-04", "2005-04-15", "0.08712345", "0.7");
        IndiceSimplificado("2005-04-01", "2005-02-01", "0.0123");
        return c;
    }
    BancoTeste b;
    std::optional<TCalculo> calculo{std::in_place};
    TChaveVinculo chave;
    std::unique_ptr<TVinculo> vinculo;
};

} // namespace

TEST_F(Calculo, ExemplosEmDiaComContribuicao)
{
    Caso c;
    c.saldo = "5000.00";
    ASSERT_TRUE(Calcular(c));
    for (int i = 0; i < 3; ++i) {
        const LinhaCalculo& l = calculo->Linha(i);
        EXPECT_EQ(l.Deposito, V("80.00")) << i;
        EXPECT_EQ(l.Contribuicao, V("5.00")) << i;
        EXPECT_TRUE(l.JAM.EhZero() && l.Multa.EhZero() && l.MultaContribuicao.EhZero());
        EXPECT_EQ(l.BaseMulta, V("80.00"));
    }
    EXPECT_EQ(calculo->LinhaMulta.BaseMulta, V("5240.00"));
    EXPECT_EQ(calculo->LinhaMulta.Deposito, V("2096.00"));
    EXPECT_EQ(calculo->LinhaMulta.Contribuicao, V("524.00"));
    EXPECT_EQ(calculo->Total(), V("2875.00"));
    EXPECT_EQ(calculo->LinhaRescisao.Competencia, Dia(2005, 3, 1));
    EXPECT_EQ(calculo->LinhaAnterior.Competencia, Dia(2005, 2, 1));
}

TEST_F(Calculo, ExemplosAtrasadosCasosBeD)
{
    Caso c = CasoAtrasado();
    ASSERT_TRUE(Calcular(c)) << calculo->CodigoErro;
    const LinhaCalculo& l = calculo->LinhaRescisao;
    EXPECT_EQ(l.EmDia, QLatin1Char('N'));
    EXPECT_EQ(l.Deposito, V("98.76"));
    EXPECT_EQ(l.Contribuicao, V("6.17"));
    EXPECT_EQ(l.JAM, V("1.21"));
    EXPECT_EQ(l.MultaContribuicao, V("0.55"));
    EXPECT_EQ(l.Multa, V("7.59"));
    EXPECT_EQ(l.Soma(), V("114.28"));
    // The fine (case B, no contribution share): base 99.97, index 0.7.
    const LinhaCalculo& m = calculo->LinhaMulta;
    EXPECT_EQ(m.BaseMulta, V("99.97"));
    EXPECT_EQ(m.Deposito, V("39.98"));
    EXPECT_EQ(m.Contribuicao, V("9.99"));
    EXPECT_EQ(m.JAM, V("0.49"));
    EXPECT_EQ(m.MultaContribuicao, V("4.00"));
    EXPECT_EQ(m.Multa, V("15.51"));
    // Lines with base 0 compute to zero and lose their due date.
    EXPECT_EQ(calculo->LinhaAnterior.DataDevida, DataNula);
    EXPECT_TRUE(calculo->LinhaAnterior.Soma().EhZero());
    EXPECT_EQ(calculo->LinhaRescisao.DataDevida, Dia(2005, 3, 4));

    // Without the contribution (option 2): case D.
    c.opcaoSimples = 2;
    ASSERT_TRUE(Calcular(c));
    EXPECT_EQ(calculo->LinhaRescisao.Deposito, V("98.76"));
    EXPECT_EQ(calculo->LinhaRescisao.JAM, V("1.21"));
    EXPECT_EQ(calculo->LinhaRescisao.Multa, V("7.58"));
    EXPECT_TRUE(calculo->LinhaRescisao.Contribuicao.EhZero());
    EXPECT_EQ(calculo->LinhaRescisao.Soma(), V("107.55"));
}

TEST_F(Calculo, MultaNegativaFalhaCom475)
{
    Caso c = CasoAtrasado();
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE_MULTA_RESCISORIA = 0.5"));
    EXPECT_FALSE(Calcular(c));
    EXPECT_EQ(calculo->CodigoErro, TCalculo::ErroNegativo);
    EXPECT_EQ(calculo->LinhaComFalha(), TCalculo::CodigoMulta);
    // A deposit index below the deposit rate gives a negative penalty too.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE = 0.05"));
    EXPECT_FALSE(Calcular(c));
    EXPECT_EQ(calculo->CodigoErro, TCalculo::ErroNegativo);
    EXPECT_EQ(calculo->LinhaComFalha(), TCalculo::CodigoRescisao);
}

TEST_F(Calculo, IndiceQueFaltaFalhaCom372)
{
    Caso c = CasoAtrasado();
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE_MULTA_RESCISORIA = 0"));
    EXPECT_FALSE(Calcular(c));
    EXPECT_EQ(calculo->CodigoErro, TCalculo::ErroIndice);
    EXPECT_EQ(calculo->LinhaComFalha(), TCalculo::CodigoMulta);

    // A line due after the regular due date uses the prorata index: none there.
    Caso tarde;
    tarde.rescisao = Dia(2005, 3, 15);
    tarde.pagamento = Dia(2005, 5, 20);
    EXPECT_FALSE(Calcular(tarde));
    EXPECT_EQ(calculo->CodigoErro, TCalculo::ErroIndice);
    EXPECT_EQ(calculo->LinhaComFalha(), TCalculo::CodigoAnterior);

    // A deposit line due before its regular date needs its guide index: the line
    // fails without a code.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBT16_INDICE_GUIA_RESCISORIA"));
    EXPECT_FALSE(Calcular(c));
    EXPECT_EQ(calculo->CodigoErro, 0);
}

TEST_F(Calculo, IndiceProrataPorMesesDeAtraso)
{
    Preparar(Caso());
    IndiceProrata("2005-04-01", "2005-04-15", "0.011", "0.022", "0.033");
    IndiceSimplificado("2005-04-01", "2005-01-01", "0");
    const TDateTime e = Dia(2005, 4, 1), p = Dia(2005, 4, 15), opcao = Dia(2003, 1, 2);
    EXPECT_EQ(calculo->IndiceProrata(Dia(2005, 4, 1), p, Dia(2005, 4, 1), opcao, e), V("0.011"));
    EXPECT_EQ(calculo->IndiceProrata(Dia(2005, 3, 1), p, Dia(2005, 3, 1), opcao, e), V("0.022"));
    // Two months or more: times the simplified factor (set 1 from the 10th on).
    EXPECT_EQ(calculo->IndiceProrata(Dia(2005, 1, 1), p, Dia(2005, 2, 1), opcao, e), V("0.0495"));
    EXPECT_EQ(calculo->IndiceProrata(Dia(2004, 12, 1), p, Dia(2005, 1, 1), opcao, e), Decimal()) << "sem linha simplificada";
    EXPECT_EQ(calculo->IndiceProrata(Dia(2005, 5, 1), p, Dia(2005, 5, 1), opcao, e), Decimal()) << "competência após o edital";
    EXPECT_EQ(calculo->IndiceProrata(Dia(2005, 1, 1), p, Dia(2005, 2, 1), Dia(1966, 1, 1), e), V("0.033"));
}

TEST_F(Calculo, EditalDoDia9EDoDia10)
{
    EXPECT_EQ(TCalculo::DataEdital(Dia(2024, 5, 9)), Dia(2024, 4, 1));
    EXPECT_EQ(TCalculo::DataEdital(Dia(2024, 5, 10)), Dia(2024, 5, 1));
    EXPECT_EQ(TCalculo::DataEdital(Dia(2024, 1, 1)), Dia(2023, 12, 1));
}

TEST_F(Calculo, VencimentosAntesEDepoisDe11De11De2017)
{
    const struct {
        TDateTime rescisao;
        int aviso;
        const char *anterior, *deposito, *multa;
    } casos[] = {
        {Dia(2017, 11, 10), 1, "07/11/2017", "13/11/2017", "13/11/2017"},
        {Dia(2017, 11, 11), 1, "07/11/2017", "21/11/2017", "21/11/2017"},
        {Dia(2018, 1, 29), 2, "05/01/2018", "07/02/2018", "08/02/2018"},
        {Dia(2018, 1, 25), 2, "05/01/2018", "04/02/2018", "04/02/2018"},
        {Dia(2017, 1, 25), 2, "06/01/2017", "03/02/2017", "03/02/2017"},
        {Dia(2017, 1, 31), 3, "06/01/2017", "07/02/2017", "10/02/2017"},
        {Dia(2005, 3, 3), 1, "04/03/2005", "04/03/2005", "04/03/2005"},
        {Dia(2018, 3, 29), 1, "07/03/2018", "07/04/2018", "08/04/2018"},
    };
    for (const auto& c : casos) {
        Caso caso;
        caso.rescisao = c.rescisao;
        caso.aviso = c.aviso;
        caso.pagamento = Dia(2000, 1, 10);
        ASSERT_TRUE(Calcular(caso)) << Texto(c.rescisao).toStdString();
        EXPECT_EQ(Texto(calculo->LinhaAnterior.DataDevida), QLatin1String(c.anterior)) << Texto(c.rescisao).toStdString();
        EXPECT_EQ(Texto(calculo->LinhaRescisao.DataDevida), QLatin1String(c.deposito)) << Texto(c.rescisao).toStdString();
        EXPECT_EQ(Texto(calculo->LinhaAvisoPrevio.DataDevida), QLatin1String(c.deposito));
        EXPECT_EQ(Texto(calculo->LinhaMulta.DataDevida), QLatin1String(c.multa)) << Texto(c.rescisao).toStdString();
    }
}

TEST_F(Calculo, DissidioMoveVencimentosCompetenciasEBaseDaMulta)
{
    Caso c;
    c.dissidio = Dia(2005, 4, 20);
    c.valorDissidio = "300.00";
    c.saldo = "5000.00";
    c.pagamento = Dia(2000, 1, 10);
    ASSERT_TRUE(Calcular(c));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calculo->Linha(i).DataDevida, Dia(2005, 5, 6)) << i; // 07/05/2005 is a Saturday
    EXPECT_EQ(calculo->LinhaAnterior.Competencia, Dia(2005, 3, 1));
    EXPECT_EQ(calculo->LinhaRescisao.Competencia, Dia(2005, 4, 1));
    EXPECT_EQ(calculo->LinhaMulta.Base, V("300.00"));
}

TEST_F(Calculo, ContribuicaoPorCompetenciaFpasEOpcao)
{
    const struct {
        const char* nome;
        TDateTime rescisao;
        int fpas, categoria, opcao, tipo;
        const char* movimento;
        char deposito, multa;
    } casos[] = {
        {"12/2001", Dia(2001, 12, 20), 515, 1, 1, 1, "I1", 'N', 'N'},
        {"01/2002", Dia(2002, 1, 20), 515, 1, 1, 1, "I1", 'S', 'S'},
        {"12/2006", Dia(2006, 12, 20), 515, 1, 1, 1, "I1", 'S', 'S'},
        {"01/2007", Dia(2007, 1, 20), 515, 1, 1, 1, "I1", 'N', 'S'},
        {"FPAS 868", Dia(2005, 3, 15), 868, 1, 1, 1, "I1", 'N', 'N'},
        {"doméstico", Dia(2005, 3, 15), 515, 6, 1, 1, "I1", 'N', 'N'},
        {"opção 5", Dia(2005, 3, 15), 515, 1, 5, 1, "I1", 'N', 'N'},
        {"opção 6", Dia(2005, 3, 15), 515, 1, 6, 1, "I1", 'N', 'N'},
        {"opção 2", Dia(2005, 3, 15), 515, 1, 2, 1, "I1", 'N', 'S'},
        {"604 CEI opção 1", Dia(2005, 3, 15), 604, 1, 1, 2, "I1", 'N', 'S'},
        {"604 CNPJ opção 3", Dia(2005, 3, 15), 604, 1, 3, 1, "I1", 'S', 'S'},
        {"604 CNPJ opção 2", Dia(2005, 3, 15), 604, 1, 2, 1, "I1", 'N', 'S'},
        {"I2 sem contribuição na multa", Dia(2005, 3, 15), 515, 1, 1, 1, "I2", 'S', 'N'},
        {"acordo", Dia(2018, 3, 15), 515, 1, 1, 1, "I5", 'N', 'N'},
    };
    for (const auto& c : casos) {
        Caso caso;
        caso.rescisao = c.rescisao;
        caso.fpas = c.fpas;
        caso.categoria = c.categoria;
        caso.opcaoSimples = c.opcao;
        caso.tipoInscricao = c.tipo;
        caso.movimento = QLatin1String(c.movimento);
        caso.pagamento = Dia(2000, 1, 10);
        ASSERT_TRUE(Calcular(caso)) << c.nome;
        EXPECT_EQ(calculo->LinhaRescisao.ContribuicaoDevida, QLatin1Char(c.deposito)) << c.nome;
        EXPECT_EQ(calculo->LinhaMulta.ContribuicaoDevida, QLatin1Char(c.multa)) << c.nome;
    }
}

TEST_F(Calculo, AliquotaReduzidaDaCategoria4Ate012003)
{
    Caso c;
    c.categoria = 4;
    c.pagamento = Dia(2000, 1, 10);
    c.rescisao = Dia(2003, 1, 20);
    ASSERT_TRUE(Calcular(c));
    EXPECT_EQ(calculo->LinhaRescisao.Deposito, V("20.00"));
    c.rescisao = Dia(2003, 2, 20);
    ASSERT_TRUE(Calcular(c));
    EXPECT_EQ(calculo->LinhaRescisao.Deposito, V("80.00"));
    EXPECT_EQ(calculo->LinhaAnterior.Deposito, V("20.00")) << "competência 01/2003";
}

TEST_F(Calculo, MultaPorCodigoDeMovimentacao)
{
    const struct {
        const char* movimento;
        TDateTime rescisao;
        bool atrasada;
        const char* deposito;
    } casos[] = {
        {"I1", Dia(2005, 3, 15), false, "1216.00"}, // 0.4 of 3040 with the contribution
        {"I2", Dia(2005, 3, 15), false, "608.00"},
        {"L", Dia(2005, 3, 15), false, "1216.00"},
        {"I3", Dia(2005, 3, 15), false, "0"},
        {"I5", Dia(2017, 11, 10), false, "608.00"},
        {"I5", Dia(2017, 11, 10), true, "0"},    // a late agreement fine before the reform: none
        {"I6", Dia(2017, 11, 11), true, "608.00"},
    };
    for (const auto& c : casos) {
        Caso caso;
        caso.movimento = QLatin1String(c.movimento);
        caso.rescisao = c.rescisao;
        caso.anterior = caso.noMes = caso.avisoPrevio = "0";
        caso.saldo = "3040.00";
        caso.pagamento = c.atrasada ? Dia(2018, 1, 15) : Dia(2000, 1, 10);
        if (c.atrasada) {
            // Every line is late: the deposit lines (base 0) still look their indices up.
            b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBT16_INDICE_GUIA_RESCISORIA"));
            const TDateTime vencimento = DiaUtilAjustado(false, c.rescisao == Dia(2017, 11, 10) ? Dia(2017, 11, 13)
                                                                                                : Dia(2017, 11, 21));
            b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT16_INDICE_GUIA_RESCISORIA VALUES ('2018-01-01', %1, "
                                                "'2018-01-15', 0.1, 2.0)")
                                     .arg(U::DataSQL(true, false, vencimento)));
            if (Contar(b.Banco(), QStringLiteral("VTQTBT18_INDICE_PRORATA")) == 0) {
                IndiceProrata("2018-01-01", "2018-01-15", "0.01", "0.02", "0.03");
                IndiceSimplificado("2018-01-01", "2017-10-01", "0.01");
                IndiceSimplificado("2018-01-01", "2017-11-01", "0.01");
            }
        }
        TCalculo local;
        Preparar(caso);
        TVinculo v(b.Banco());
        ASSERT_TRUE(v.CarregarPorChave(chave));
        ASSERT_TRUE(local.Calcular(&v)) << c.movimento << " " << local.CodigoErro;
        EXPECT_EQ(local.LinhaMulta.Deposito, V(c.deposito)) << c.movimento;
        if (V(c.deposito).EhZero()) {
            EXPECT_EQ(local.LinhaMulta.DataDevida, DataNula) << c.movimento;
            EXPECT_TRUE(local.LinhaMulta.BaseMulta.EhZero()) << c.movimento;
        }
    }
}

TEST_F(Calculo, JAMSobreOSaldoDasContas)
{
    Caso c;
    c.saldo = "1000.00";
    c.origem = QStringLiteral("C");
    c.pagamento = Dia(2005, 4, 15); // edital 04/2005
    c.rescisao = Dia(2005, 4, 1);
    Preparar(c);
    InserirConta(b.Banco(), chave, 1, 1, "1000.00");
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2005-02-10'"));
    IndiceSimplificado("2005-04-01", "2005-01-01", "0.012345678");
    TVinculo v(b.Banco());
    ASSERT_TRUE(v.CarregarPorChave(chave));
    calculo->Calcular(&v);
    EXPECT_EQ(calculo->LinhaMulta.JAMSaldo, V("12.34"));
    EXPECT_EQ(calculo->LinhaMulta.Base, V("1012.34"));

    // Credited in the edital month: nothing to add.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2005-04-02'"));
    TVinculo w(b.Banco());
    ASSERT_TRUE(w.CarregarPorChave(chave));
    calculo->Calcular(&w);
    EXPECT_TRUE(calculo->LinhaMulta.JAMSaldo.EhZero());
    EXPECT_EQ(calculo->LinhaMulta.Base, V("1000.00"));

    // No coefficient for the credit's month: nothing is computed.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2004-06-10'"));
    TVinculo x(b.Banco());
    ASSERT_TRUE(x.CarregarPorChave(chave));
    EXPECT_FALSE(calculo->Calcular(&x));
    EXPECT_EQ(calculo->CodigoErro, 0);
    EXPECT_EQ(calculo->LinhaComFalha(), TCalculo::CodigoAnterior);
}

TEST_F(Calculo, JAMSoComDoisMesesDeAtraso)
{
    // Payment on 15/05/2005 moves the edital to 05/2005: the shifted
    // competence 02/2005 is three months back, 03/2005 would be two.
    Caso c = CasoAtrasado();
    c.pagamento = Dia(2005, 5, 15);
    IndiceGuia("2005-05-01", "2005-03-04", "2005-05-15", "0.08712345", "0.7");
    IndiceSimplificado("2005-05-01", "2005-02-01", "0.0123");
    ASSERT_TRUE(Calcular(c)) << calculo->CodigoErro;
    EXPECT_EQ(calculo->LinhaRescisao.JAM, V("1.21"));
    // One month back (no shift, competence 04/2005 against edital 05/2005): no JAM.
    Caso d;
    d.rescisao = Dia(2005, 4, 15);
    d.pagamento = Dia(2005, 5, 12);
    d.anterior = d.avisoPrevio = "0";
    IndiceGuia("2005-05-01", "2005-04-18", "2005-05-12", "0.09", "0.7");
    IndiceProrata("2005-05-01", "2005-05-12", "0.01", "0.02", "0.03");
    IndiceSimplificado("2005-05-01", "2005-03-01", "0.01");
    ASSERT_TRUE(Calcular(d)) << calculo->CodigoErro;
    EXPECT_EQ(calculo->LinhaRescisao.EmDia, QLatin1Char('N'));
    EXPECT_TRUE(calculo->LinhaRescisao.JAM.EhZero());
}

TEST_F(Calculo, CalcularEGravarGuardaTudoOuNada)
{
    Caso c;
    c.anterior = "0";
    c.saldo = "5000.00";
    ASSERT_TRUE(Calcular(c));
    TVinculo v(b.Banco());
    ASSERT_TRUE(v.CarregarPorChave(chave));
    EXPECT_EQ(calculo->CalcularEGravar(&v), V("2750.00")); // 2 x 85.00 + 2064.00 + 516.00
    const auto coluna = [&](const char* nome) {
        return b.Valor(QStringLiteral("SELECT %1 FROM VTQTBG06_INFORMACAO_RESCISAO").arg(QLatin1String(nome)));
    };
    EXPECT_TRUE(coluna("DT_DEVIDA_ANTERIOR_RESCISAO").isEmpty());
    EXPECT_EQ(coluna("VR_DEPOSITO_ANTERIOR_RESCISAO"), QStringLiteral("0"));
    EXPECT_EQ(coluna("VR_DEPOSITO_RESCISAO"), QStringLiteral("80"));
    EXPECT_EQ(coluna("VR_CNTRO_MULTA_RESCISORIA"), QStringLiteral("516"));
    EXPECT_EQ(coluna("DT_DEVIDA_MULTA_RESCISORIA"), QStringLiteral("16/03/2005"));
    EXPECT_EQ(coluna("VR_JAM_SALDO_RESCISORIO"), QStringLiteral("0"));
    EXPECT_EQ(v.GetRescisao()->Linhas[LinhaMulta].Deposito, V("2064.00")) << "a rescisão é relida";

    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = NULL"));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = '2005-05-20'"));
    TVinculo w(b.Banco());
    ASSERT_TRUE(w.CarregarPorChave(chave));
    EXPECT_EQ(calculo->CalcularEGravar(&w), Decimal(-1));
    EXPECT_TRUE(coluna("VR_DEPOSITO_RESCISAO").isEmpty()) << "nada é gravado quando uma linha falha";
    EXPECT_EQ(calculo->CalcularEGravar(nullptr), Decimal(-1));
}
