/*
 * Tests the per-bond account model, the inconsistency log, the index tables and the payment-date
 * check against a test database. The fixture seeds one establishment and one bond. Most tests
 * insert rows by hand, call one model or calculation method, and read the result back with SQL.
 * Several tests pin down failure paths: a failed update rolls back the account insert, and a
 * connection that was never opened raises EBancoDados instead of answering zero or false. The
 * index tests also fix which column feeds which field and how long a calculator keeps what it
 * read.
 */
#include "calc/TCalculo.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "model/TAberturaRecolhimento.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TInconsistencia.h"
#include "model/TIndices.h"
#include "model/TTrabalhador.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/Falhas.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// Parses a decimal literal for the tests. The optional is dereferenced, so only valid text may be
// passed.
Decimal V(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }

class Contas : public ::testing::Test {
protected:
    void SetUp() override
    {
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    }
    // Reads one column of the fixture bond's rescission row as text. The column name is put into
    // the SQL unquoted, so only literal column names are passed.
    QString Rescisao(const char* coluna)
    {
        auto ds = b.Banco().OpenQuery(
            QStringLiteral("SELECT %1 FROM VTQTBG06_INFORMACAO_RESCISAO WHERE ").arg(QLatin1String(coluna))
                + TChaveVinculo::Condicao(),
            chave.Parametros());
        return ds->Fields(0).AsString();
    }
    // Counts the accounts of the given bond only, unlike Cenario's Contar, which the tests call
    // either on the whole table or on one bond.
    int ContasDo(const TChaveVinculo& vinculo)
    {
        return b.Banco()
            .OpenQuery(QStringLiteral("SELECT COUNT(*) FROM VTQTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                           + TChaveVinculo::Condicao(),
                       vinculo.Parametros())
            ->Fields(0)
            .AsInteger();
    }
    BancoTeste b;
    TChaveVinculo chave;
};

} // namespace

TEST_F(Contas, SaldoRescisorioDasContas)
{
    // Account 1 has PIS situation 1 and 100.00; account 2 has situation 2 and 50.00. The
    // rescission balance takes only situation 1 (100), while SomaSaldos adds both (150).
    InserirConta(b.Banco(), chave, 1, 1, "100.00");
    InserirConta(b.Banco(), chave, 2, 2, "50.00");
    TTrabalhador t(b.Banco());
    ASSERT_TRUE(t.AtualizarSaldoRescisorio(chave));
    EXPECT_EQ(Rescisao("IC_ORIGEM_SALDO_RESCISORIO"), QStringLiteral("C"));
    EXPECT_EQ(Rescisao("VR_SALDO_RESCISORIO"), QStringLiteral("100"));

    TContaSaldoTrabalhador conta(b.Banco());
    conta.DefinirChave(chave);
    EXPECT_EQ(conta.SomaSaldos(), V("150"));
    EXPECT_TRUE(conta.ExisteSaldoPISSituacao2());
    conta.CarregarDoVinculo();
    EXPECT_EQ(conta.QuantidadeRegistros(), 2);
    EXPECT_EQ(conta.DataCreditoJuros, EncodeDate(2024, 3, 10));

    // Once every account balance is zero the recalculation sets the origin to N, and the JAM
    // balance written as 9 goes back to 0.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET VR_SALDO_RESCISORIO = 0"));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 9"));
    ASSERT_TRUE(t.AtualizarSaldoRescisorio(chave));
    EXPECT_EQ(Rescisao("IC_ORIGEM_SALDO_RESCISORIO"), QStringLiteral("N"));
    EXPECT_EQ(Rescisao("VR_JAM_SALDO_RESCISORIO"), QStringLiteral("0"));
    // A key with a zero field makes the update return false instead of throwing.
    EXPECT_FALSE(t.AtualizarSaldoRescisorio({1, CNPJEmpresa, chave.PIS, 0, chave.DataAdmissao})) << "chave incompleta";
}

TEST_F(Contas, RegrasDaContaCarregada)
{
    const struct {
        int situacao, situacaoPIS, mes, ano, situacaoEmpresa;
        qint64 numero;
        const char* saldo;
        // One slot per check, empty where the check passes. In the fifth row, situation 4 fails
        // only the first check (0216).
        const char* codigos; // of the six checks, in order
    } casos[] = {
        {0, 1, 5, 2020, 0, 9, "10.00", ",,,,,"}, {3, 0, 0, 0, 0, 9, "0", ",0282,,,,"},
        {3, 0, 5, 0, 0, 0, "0", ",,,,0286,"},    {0, 1, 0, 1950, 0, 9, "0", ",,,,0102,"},
        {4, 1, 0, 0, 0, 9, "0", "0216,,,,,"},    {1, 3, 13, 0, 2, 9, "5", ",,0379,0285,0034,0346"},
    };
    for (const auto& c : casos) {
        TContaSaldoTrabalhador conta(b.Banco());
        conta.SituacaoConta = c.situacao;
        conta.SituacaoPIS = c.situacaoPIS;
        conta.MesMaiorCompetencia = c.mes;
        conta.AnoMaiorCompetencia = c.ano;
        conta.SituacaoContaEmpresa = c.situacaoEmpresa;
        conta.NumeroContaVorna = c.numero;
        conta.Saldo = V(c.saldo);
        conta.DataCreditoJuros = EncodeDate(2024, 1, 1);
        QStringList obtidos;
        // Calls the six checks through member pointers in a fixed order. CodigoErro is read only
        // after a failed check, because a check sets it when it fails.
        for (auto verificar :
             {&TContaSaldoTrabalhador::ValidarSituacaoConta, &TContaSaldoTrabalhador::ValidarNumeroConta,
              &TContaSaldoTrabalhador::ValidarSaldoSituacao, &TContaSaldoTrabalhador::ValidarSituacaoPIS,
              &TContaSaldoTrabalhador::ValidarMaiorCompetencia, &TContaSaldoTrabalhador::ValidarDataCreditoJuros})
            obtidos << ((conta.*verificar)() ? QString() : conta.CodigoErro);
        EXPECT_EQ(obtidos.join(u','), QLatin1String(c.codigos)) << c.situacao << "/" << c.situacaoPIS;
    }
    // A null credit date fails with 0369, not the 0346 that the last row gets with a real date.
    TContaSaldoTrabalhador semData(b.Banco());
    semData.DataCreditoJuros = DataNula;
    EXPECT_FALSE(semData.ValidarDataCreditoJuros());
    EXPECT_EQ(semData.CodigoErro, QStringLiteral("0369"));
}

TEST_F(Contas, ExcluirGuardaContasDeVinculosFechados)
{
    // The second bond is set to state 2 after its account is inserted, so its account belongs to a
    // closed bond.
    const TChaveVinculo fechado = InserirTrabalhador(b.Banco(), ChavePadrao(CNPJEmpresa, OutroPISValido));
    InserirConta(b.Banco(), chave, 1, 1, "10.00");
    InserirConta(b.Banco(), fechado, 2, 1, "20.00");
    DefinirEstado(b.Banco(), fechado, 2);
    TContaSaldoTrabalhador conta(b.Banco());
    conta.TipoInscricao = 1;
    conta.Inscricao = CNPJEmpresa;
    // The delete is by company. With the third argument true, the closed bond's account survives;
    // with false, both accounts go.
    conta.Excluir(true, false, true);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 1);
    EXPECT_EQ(ContasDo(fechado), 1);
    conta.Excluir(true, false, false);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 0);
}

TEST_F(Contas, IncluirContaGuardaONomeDoOperador)
{
    TContaSaldoTrabalhador conta(b.Banco());
    conta.DefinirChave(chave);
    conta.NumeroContaVorna = 123;
    conta.SituacaoPIS = 1;
    conta.Saldo = V("321.09");
    conta.NomeEmpregado = QStringLiteral("J DA SILVA");
    // Besides the account row, the insert rewrites the bond's rescission balance from the new
    // situation-1 account, which the last check reads.
    conta.Incluir(true);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG10_CONTA_EMPREGADO_FGTS")),
              QStringLiteral("J DA SILVA"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_SITUACAO_CONTA_EMPREGADO FROM VTQTBG10_CONTA_EMPREGADO_FGTS")),
              QStringLiteral("0"))
        << "a situação normal é gravada como 0, não Null";
    EXPECT_EQ(Rescisao("VR_SALDO_RESCISORIO"), QStringLiteral("321,09"));
}

TEST_F(Contas, ContaQueFalhaNaRescisaoNaoFicaGravada)
{
    // Makes the rescission update fail, so the account insert has to be undone with it: no row
    // remains and no transaction is left open.
    FazerFalhar(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"), QStringLiteral("UPDATE"));
    TContaSaldoTrabalhador conta(b.Banco());
    conta.DefinirChave(chave);
    conta.NumeroContaVorna = 123;
    conta.SituacaoPIS = 1;
    conta.Saldo = V("321.09");
    EXPECT_THROW(conta.Incluir(true), EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 0);
}

TEST_F(Contas, BancoPerdidoSobeEmVezDeZerosOuNada)
{
    // A lost connection once read as "no balance", "no account" and "nothing recorded".
    TIbxUtils perdido;
    TContaSaldoTrabalhador conta(perdido);
    conta.DefinirChave(chave);
    EXPECT_THROW(conta.SomaSaldos(), EBancoDados);
    EXPECT_THROW(conta.ExisteSaldoPISSituacao2(), EBancoDados);
    EXPECT_THROW(conta.CarregarDoVinculo(), EBancoDados);
    EXPECT_THROW(conta.CarregarPorEstadoMovimento({0, 1}, true, {QStringLiteral("7")}), EBancoDados);
    EXPECT_THROW(conta.Excluir(true, false, true), EBancoDados);
    TInconsistencia inconsistencia(perdido);
    inconsistencia.NumeroMensagem = 115;
    EXPECT_THROW(inconsistencia.Incluir(), EBancoDados);
    EXPECT_THROW(inconsistencia.Excluir(), EBancoDados);
    EXPECT_THROW(inconsistencia.Listar(QString()), EBancoDados);
}

TEST_F(Contas, RegistroDeInconsistencias)
{
    // The content is 80 characters and is read back cut to 70. The short content comes back padded
    // with spaces to 70 (5 + 65). The apostrophe in the name is stored intact.
    TInconsistencia i(b.Banco());
    i.NumeroMensagem = 115;
    i.NumeroArquivo = 1;
    i.ConteudoCampo = QString(80, u'x');
    i.NomeEmpregado = QStringLiteral("D'AVILA");
    i.DataAdmissao = QStringLiteral("02032015");
    EXPECT_EQ(i.Incluir(), TInconsistencia::Gravada);
    i.NumeroArquivo = 2;
    i.ConteudoCampo = QStringLiteral("curto");
    i.DataAdmissao = QStringLiteral("99999999"); // not a date: stored empty
    EXPECT_EQ(i.Incluir(), TInconsistencia::Gravada);
    // Message 9999 has no text, so nothing is recorded and the listing has only the two rows
    // written before it.
    i.NumeroMensagem = 9999;
    EXPECT_EQ(i.Incluir(), TInconsistencia::MensagemInexistente);

    TInconsistencia lista(b.Banco());
    ASSERT_TRUE(lista.Listar(QString()));
    EXPECT_EQ(lista.QuantidadeRegistros(), 2);
    EXPECT_EQ(lista.ConteudoCampo, QString(70, u'x'));
    EXPECT_EQ(lista.NomeEmpregado, QStringLiteral("D'AVILA"));
    EXPECT_EQ(lista.DataAdmissao, QStringLiteral("02032015"));
    lista.Proximo();
    EXPECT_EQ(lista.ConteudoCampo, QStringLiteral("curto") + QString(65, u' '));
    EXPECT_TRUE(lista.DataAdmissao.isEmpty());
    // The line number was never set on this object, so its column is read as null.
    EXPECT_TRUE(lista.Campo(QStringLiteral("NU_LINHA_ERRO")).IsNull());
    EXPECT_EQ(lista.Campo(QStringLiteral("DE_MENSAGEM")).AsString().isEmpty(), false);

    // The argument selects file 2, which has a single row. Excluir with file 1 then removes only
    // file 1's row.
    ASSERT_TRUE(lista.Listar(QStringLiteral("2")));
    EXPECT_EQ(lista.QuantidadeRegistros(), 1);
    TInconsistencia apagar(b.Banco());
    apagar.NumeroArquivo = 1;
    apagar.Excluir();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 1);
}

TEST_F(Contas, IndiceJAMPorCategoriaEAnoDeOpcao)
{
    // Fills only the JAM option columns for 1967 to 1970, up to 09/1971, and after 09/1971. The
    // after-09/1971 value is tiny so a mix-up shows in the comparison.
    b.Banco().ExecuteSQL(QStringLiteral(
        "INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
        "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
        "IN_JAM_OPCAO_MAIOR_0971) VALUES ('2024-05-02', '2020-01-01', 0.67, 0.68, 0.69, 0.70, 0.71, 0.000000009)"));
    TCalculo calculo(b.Banco());
    const TDateTime edital = EncodeDate(2024, 5, 2), competencia = EncodeDate(2020, 1, 1);
    const struct {
        int categoria;
        TDateTime opcao;
        const char* indice;
    } casos[] = {
        {2, EncodeDate(1967, 5, 1), "0.000000009"},  {1, EncodeDate(1967, 5, 1), "0.67"},
        {1, EncodeDate(1970, 12, 31), "0.70"},       {1, EncodeDate(1971, 9, 22), "0.71"},
        {1, EncodeDate(1971, 9, 23), "0.000000009"}, {1, EncodeDate(1966, 12, 31), "-1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(calculo.IndiceJAM(c.categoria, competencia, c.opcao, edital), V(c.indice)) << c.categoria;
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 0)
        << "opção antes de 1967 não registra";

    // A competency with no index row gives -1 and records message 372 under file 3, unlike the
    // pre-1967 case, which records nothing.
    EXPECT_EQ(calculo.IndiceJAM(1, EncodeDate(2020, 2, 1), EncodeDate(1990, 1, 1), edital), Decimal(-1));
    EXPECT_EQ(
        b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3")), 1);
}

TEST_F(Contas, IndicesLidosColunaAColuna)
{
    // The rows are inserted positionally, so the test fixes each column's place in the structures.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT16_INDICE_GUIA_RESCISORIA VALUES "
                                        "('2024-05-01', '2024-05-07', '2024-05-14', 0.16, 0.161)"));
    b.Banco().ExecuteSQL(QStringLiteral(
        "INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO VALUES ('2024-05-01', '2020-01-01', 0.01, 0.02, 0.03, 0.04, 0.05, "
        "0.06, 0.11, 0.21, 0.12, 0.22, 0.13, 0.23, 0.14, 0.24, 0.31, 0.32, 0.41, 0.42)"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA VALUES "
                                        "('2024-05-01', '2024-05-14', 0.181, 0.182, 0.183)"));
    const TDateTime edital = EncodeDate(2024, 5, 1), pagamento = EncodeDate(2024, 5, 14);
    TIndices indices(b.Banco());

    // The guide index is found only when edital, middle date and payment date all match a row;
    // 08/05 finds none.
    const TIndiceGuia* guia = indices.Guia(edital, EncodeDate(2024, 5, 7), pagamento);
    ASSERT_NE(guia, nullptr);
    EXPECT_EQ(guia->Indice, V("0.16"));
    EXPECT_EQ(guia->IndiceMulta, V("0.161"));
    EXPECT_EQ(indices.Guia(edital, EncodeDate(2024, 5, 8), pagamento), nullptr);

    const TIndiceSimplificado* s = indices.Simplificado(edital, EncodeDate(2020, 1, 1));
    ASSERT_NE(s, nullptr);
    QStringList lidos;
    const auto ler = [&](const Decimal& d) { lidos << d.Normalizado().Texto(); };
    for (const Decimal& d : s->JAMOpcao)
        ler(d);
    ler(s->JAMAte0971);
    ler(s->JAMMaior0971);
    for (int conjunto = 0; conjunto < 2; ++conjunto) {
        for (const Decimal& d : s->SimplificadoOpcao[conjunto])
            ler(d);
        ler(s->SimplificadoAte0971[conjunto]);
        ler(s->SimplificadoMaior0971[conjunto]);
    }
    // The table alternates the two simplified sets column by column (0.11, 0.21, 0.12, 0.22, …).
    // Set 0 therefore reads 0.11–0.14, 0.31, 0.41 and set 1 reads 0.21–0.24, 0.32, 0.42.
    EXPECT_EQ(lidos.join(u' '),
              QStringLiteral("0.01 0.02 0.03 0.04 0.05 0.06 0.11 0.12 0.13 0.14 0.31 0.41 "
                             "0.21 0.22 0.23 0.24 0.32 0.42"));
    EXPECT_EQ(indices.Simplificado(EncodeDate(2024, 6, 1), EncodeDate(2020, 1, 1)), nullptr);

    const TIndiceProrata* prorata = indices.Prorata(edital, pagamento);
    ASSERT_NE(prorata, nullptr);
    EXPECT_EQ(prorata->AtrasoMes, V("0.181"));
    EXPECT_EQ(prorata->Atraso1Mes, V("0.182"));
    EXPECT_EQ(prorata->Atraso2Meses, V("0.183"));
    // EditalProrata gives back the edital of the prorata row that was read.
    EXPECT_EQ(indices.EditalProrata(), edital);
}

TEST_F(Contas, CalculadoraLeATabelaDeIndicesUmaVez)
{
    const TDateTime edital = EncodeDate(2024, 5, 2), competencia = EncodeDate(2020, 1, 1),
                    opcao = EncodeDate(1990, 1, 1);
    TCalculo calculo(b.Banco());
    // Category 1 with a 1990 option uses the after-09/1971 column, the only one the later insert
    // fills.
    EXPECT_EQ(calculo.IndiceJAM(1, competencia, opcao, edital), Decimal(-1));
    b.Banco().ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
                       "IN_JAM_OPCAO_MAIOR_0971) VALUES ('2024-05-02', '2020-01-01', 0.5)"));
    // The tables are read once per calculator (per run); the next run sees the import.
    EXPECT_EQ(calculo.IndiceJAM(1, competencia, opcao, edital), Decimal(-1));
    EXPECT_EQ(TCalculo(b.Banco()).IndiceJAM(1, competencia, opcao, edital), V("0.5"));
}

TEST_F(Contas, DataDePagamentoDaAbertura)
{
    QString parametro;
    TDateTime edital = DataNula;
    // A null date gives 0062 and an invalid one 0063, before any table is consulted.
    EXPECT_EQ(ValidarDataPagamento(b.Banco(), edital, DataNula, parametro), QStringLiteral("0062"));
    EXPECT_EQ(ValidarDataPagamento(b.Banco(), edital, DataInvalida, parametro), QStringLiteral("0063"));
    for (const char* dia : {"2024-05-13", "2024-05-14"})
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                            "DT_RECOLHIMENTO_PRORATA) VALUES ('2024-05-02', '%1')")
                                 .arg(QLatin1String(dia)));
    edital = EncodeDate(2024, 5, 2);
    // 14/05 has a prorata row for this edital, so it passes with no code.
    EXPECT_EQ(ValidarDataPagamento(b.Banco(), edital, EncodeDate(2024, 5, 14), parametro), QString());
    // 09/06/2024 is a Sunday inside the window; 10/06 falls outside.
    EXPECT_EQ(ValidarDataPagamento(b.Banco(), edital, EncodeDate(2024, 6, 9), parametro), QStringLiteral("0397"));
    EXPECT_EQ(ValidarDataPagamento(b.Banco(), edital, EncodeDate(2024, 6, 10), parametro), QStringLiteral("0201"));
    // The refusal fills parametro with the accepted window, 10/05/2024 to 09/06/2024.
    EXPECT_EQ(parametro, QStringLiteral("10/05/2024 à 09/06/2024"));
    // A business day in the window but missing from the table is refused silently.
    EXPECT_TRUE(RecusadaSemMensagem(ValidarDataPagamento(b.Banco(), edital, EncodeDate(2024, 5, 20), parametro)));

    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, '2024-05-14')"));
    // Closing the collection removes the opening row inserted above.
    EncerrarAbertura(b.Banco());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")), 0);
}
