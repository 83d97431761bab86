// The rescission collection file: its lines, its totals, the guides and the
// protocol it stores, and a failed or cancelled run that leaves nothing behind
// but its findings.
#include "calc/TCalculo.h"
#include "db/TIbxUtils.h"
#include "exchange/LinhasTroca.h"
#include "exchange/PastasTroca.h"
#include "exchange/TArqRescisorio.h"
#include "layout/LayoutRecolhimento.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/MovimentoTeste.h"
#include "support/RelogioFixo.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using U = TUtilitarios;
using Layout::TLinhaLida;
using Layout::TTipoRegistro;

namespace {

// Turns a UTF-8 literal into a QString; used for the test's own texts and step names.
QString S(const char* t) { return QString::fromUtf8(t); }

// Reference file for the generated lines. Its header's server time is stored masked, and it is
// rewritten from a run when DRAV_REGRAVAR_ESPERADO is set.
const QString Esperado = QStringLiteral(DRAV_DADOS_TESTE "/rescisorio/esperado.kvt");

// Each test gets a fresh BancoTeste holding the movement below, a clock fixed at 2024-04-05
// 10:20:30 and a generation environment that points at that clock. Values taken from the time,
// such as the protocol 12345620240405102030000, therefore repeat from run to run.
class ArquivoRescisorio : public ::testing::Test {
protected:
    ArquivoRescisorio() : relogio(QDateTime(QDate(2024, 4, 5), QTime(10, 20, 30), Qt::LocalTime))
    {
        // Two companies of two workers; the first worker of the first company has
        // a second bond, the second has 22 complements of number 1 and one of 3,
        // the third a registration change.
        MovimentoTeste::Inserir(b.Banco(), {2, 2, 0});
        // First company's CNPJ; the complements and the rescission row below are keyed by it with
        // type 1.
        const qint64 empresa = MovimentoTeste::CNPJ(1);
        pis1 = MovimentoTeste::PIS(1);
        const qint64 pis2 = MovimentoTeste::PIS(2);
        // Adds a second bond for each existing bond of pis1: category 1, admitted 2010-01-04,
        // movement I1 on 2024-04-15, state 1. This is the extra bond that later shows up as three
        // individual guides for the first company.
        Executar("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                 "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_AVISO_PREVIO, "
                 "IC_ESTADO_MOVIMENTO) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, 1, '2010-01-04', 'I1', "
                 "'2024-04-15', '2010-01-04', 2, 1 FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ?",
                 {Sql::Numero(pis1)});
        // Rescission data only for pis1's second bond. The pension of 12.5 is the row that later
        // cases find with VR_PENSAO_ALMNA > 0.
        Executar("INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                 "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
                 "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA) "
                 "VALUES (1, ?, ?, 1, '2010-01-04', 2000, 700, 'E', 500, 'P', 12.5)",
                 {Sql::Numero(empresa), Sql::Numero(pis1)});
        // Twenty-three complements for pis2: i 0..21 get number 1 and i 22 gets number 3.
        // Competence is year 2016 + i/12 and month i%12 + 1, so i 12 gives 2017/1 and i 22 gives
        // 2017/11. Deposits run 10 to 32.
        for (int i = 0; i < 23; ++i)
            Executar("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                     "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_DEPOSITO) "
                     "VALUES (1, ?, ?, 1, '2015-03-02', ?, ?, ?, ?)",
                     {Sql::Numero(empresa), Sql::Numero(pis2), Sql::Texto(i < 22 ? S("1") : S("3")),
                      Sql::Numero(2016 + i / 12), Sql::Numero(i % 12 + 1), Sql::Numero(10 + i)});
        // An unconfirmed name change (type 406, previous content 'OUTRO NOME') for PIS(3)'s bonds.
        Executar("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                 "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                 "NU_EMPREGADO_VORNA_ALT_CDSTL) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                 "DT_ADMISSAO_VINCULO, 406, 'OUTRO NOME', 'N', 1 FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ?",
                 {Sql::Numero(MovimentoTeste::PIS(3))});
        // The environment only holds a pointer, so the clock must outlive every run; as a member
        // it does.
        ambiente.Relogio = &relogio;
        ambiente.Certificado = S("CERTIFICADO DE TESTE");
        // The fixture keeps a copy of the file so LinhasGeradas can read it. The failure cases
        // turn this off and then expect the folder empty.
        ambiente.GuardarCopia = true;
    }

    // The SQL goes through QLatin1String, so statements passed here must stay ASCII.
    void Executar(const char* sql, const TParametros& p = {}) { b.Banco().ExecuteSQL(QLatin1String(sql), p); }
    // Reads the first column of the first row as a Decimal.
    Decimal Quantia(const QString& sql) const { return b.Banco().OpenQuery(sql)->Fields(0).AsDecimal(); }

    // Runs the generation as the job of mode 6 does.
    TResultadoTarefa Gerar(const std::function<void(TTarefa&, const QString&, int)>& aoProgredir = {})
    {
        // A raw pointer is kept before ownership moves into the task, so the loader's warnings can
        // still be read once Executar returns.
        auto carregador = std::make_unique<TCarregadorRescisorio>(b.Banco(), ambiente);
        geracao = carregador.get();
        TTarefa tarefa(b.Banco(), TModoTarefa::Rescisorio, std::move(carregador));
        if (aoProgredir)
            tarefa.AoProgredir = [&](const QString& etapa, int posicao, int) { aoProgredir(tarefa, etapa, posicao); };
        TResultadoTarefa r = tarefa.Executar();
        // Cleared on each run, so avisos only ever reflects the last generation.
        avisos.clear();
        for (const TAviso& a : geracao->Arquivo().Avisos())
            avisos << a.Codigo;
        // Reset before the task, the pointer's owner, is destroyed at scope end.
        geracao = nullptr;
        // Kept so failed assertions can print the last run's code.
        ultimo = r;
        return r;
    }

    QStringList LinhasGeradas() const
    {
        // Exactly one .KVT is expected in the temporary folder; with none, an empty list is
        // returned after the failed expectation.
        const QStringList arquivos = QDir(PastaTemporaria()).entryList({S("*.KVT")});
        EXPECT_EQ(arquivos.size(), 1);
        return arquivos.isEmpty() ? QStringList()
                                  : LerLinhasTroca(PastaTemporaria() + u'/' + arquivos[0]).value();
    }

    // What a run may change, to see it unchanged.
    QStringList Estado() const
    {
        QStringList e;
        // Row counts of the seven tables a generation writes to.
        for (const char* t :
             {"VTQTBG01_ABERTURA_RECOLHIMENTO", "VTQTBG08_GUIA_TOTALIZADORA", "VTQTBG09_GUIA_INDIVIDUAL",
              "VTQTBG13_PROTOCOLO", "VTQTBG14_OCORRENCIA_GUIA", "VTQTBG15_ENVIO_EMPRESA", "VTQTBG16_ENVIO_EMPREGADO"})
            e << QString::number(b.Contar(S("FROM ") + QLatin1String(t)));
        // The state of every bond in one text, so a change to any single bond's state alters the
        // snapshot.
        e << b.Valor(S("SELECT LIST(IC_ESTADO_MOVIMENTO) FROM VTQTBG04_VINCULO_EMPREGATICIO"));
        // Counts rescission rows with a stored deposit, that is, with a calculation kept.
        e << b.Valor(S("SELECT COUNT(*) FROM VTQTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"));
        return e;
    }
    QList<int> Inconsistencias() const
    {
        QList<int> l;
        // Message numbers of file 3, sorted by the inner ORDER BY and joined with commas. An empty
        // result gives an empty list, so {250, 353} is compared in ascending order.
        for (const QString& n : b.Valor(S("SELECT LIST(NU_MENSAGEM, ',') FROM (SELECT NU_MENSAGEM FROM "
                                          "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 ORDER BY 1)"))
                                    .split(u',', Qt::SkipEmptyParts))
            l << n.toInt();
        return l;
    }

    BancoTeste b;
    // Fixed clock shared by every run of the fixture.
    RelogioFixo relogio;
    TAmbienteGeracao ambiente;
    // Valid only while Gerar is running; null otherwise.
    TCarregadorRescisorio* geracao = nullptr;
    TResultadoTarefa ultimo;
    QStringList avisos; // the codes the last run left to tell
    qint64 pis1 = 0;
};

// The volatile part of the header: the server's time in the file identifier.
QString SemHoraDoServidor(QString linha)
{
    // Only the header is touched. Its 17 characters from column 341 hold the server time, which
    // differs per run, so they become '*'. The 13-digit sum after them is still compared.
    if (linha.startsWith(S("00")))
        linha.replace(340, 17, QString(17, u'*'));
    return linha;
}

} // namespace

// Generates once and compares each line, header time masked, with the reference file.
TEST_F(ArquivoRescisorio, ArquivoIgualAoEsperadoLinhaALinha)
{
    ASSERT_TRUE(Gerar().Sucesso()) << ultimo.Codigo.toStdString();
    const QStringList linhas = LinhasGeradas();
    const auto esperado = LerLinhasTroca(Esperado);
    // The reference was already read above, so a rewrite only affects the next run; this run still
    // compares against the old content.
    if (qEnvironmentVariableIsSet("DRAV_REGRAVAR_ESPERADO")) {
        QStringList l;
        for (const QString& x : linhas)
            l << SemHoraDoServidor(x);
        GravarLinhasTroca(Esperado, l);
    }
    // Fails here if the reference file cannot be read, which can happen on a first run that only
    // rewrote it.
    ASSERT_TRUE(esperado);
    ASSERT_EQ(linhas.size(), esperado->size());
    for (int i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(SemHoraDoServidor(linhas[i]), (*esperado)[i]) << "linha " << i + 1;
    // The identifier ends with the sum of the codes of the 340 columns before it.
    EXPECT_EQ(linhas[0].mid(357, 13), U::IdentificadorArquivo(0, linhas[0].left(340)).right(13));
    // The control file must not be left in the temporary folder after the run.
    EXPECT_EQ(QDir(PastaTemporaria()).entryList({S("*.KV1")}), QStringList()) << "o controle sai";
}

// Record 80 sums its company's 40 and 42 records and counts them; record 90
// sums the 80s; the bar code carries the guide total.
TEST_F(ArquivoRescisorio, TotaisDosRegistros80E90)
{
    // Rebuilds record 80 and 90 totals from the other records and compares them with the file's
    // fields.
    ASSERT_TRUE(Gerar().Sucesso()) << ultimo.Codigo.toStdString();
    // Twenty value columns taken in groups of five. i % 5 maps each column to one total, so column
    // 7 adds to soma[2] (Multa) and columns 0, 5, 10 and 15 add to Deposito.
    const auto colunas = Layout::ColunasValores();
    qint64 soma[5] = {}, remuneracao = 0, base = 0, total90[7] = {};
    int quantidade[5] = {}, empresas = 0;
    QString barras;
    for (const QString& texto : LinhasGeradas()) {
        const auto l = TLinhaLida::Ler(texto);
        ASSERT_TRUE(l) << texto.toStdString();
        const auto n = [&](const char* campo) { return l->Texto(campo).toLongLong(); };
        switch (l->Tipo()) {
        // A company record starts a new guide: it keeps the bar code and clears the per-company
        // sums and counts.
        case TTipoRegistro::Empresa:
            barras = l->Texto("CodigoBarras");
            std::fill(std::begin(soma), std::end(soma), 0);
            std::fill(std::begin(quantidade), std::end(quantidade), 0);
            remuneracao = base = 0;
            break;
        case TTipoRegistro::Trabalhador:
            ++quantidade[0];
            // Remuneration for record 80 adds the previous, rescission and notice amounts of each
            // 40.
            remuneracao += n("RemuneracaoAnterior") + n("RemuneracaoRescisao") + n("ValorAvisoPrevio");
            base += n("BaseMulta");
            break;
        case TTipoRegistro::Valores:
            ++quantidade[1];
            for (int i = 0; i < 20; ++i)
                soma[i % 5] += n(colunas[i]);
            break;
        case TTipoRegistro::Complemento1:
        case TTipoRegistro::Complemento2:
        case TTipoRegistro::Complemento3:
            // With the record numbers as enum values, 44 maps to index 2 (Quantidade44), 45 to 3
            // and 46 to 4.
            ++quantidade[static_cast<int>(l->Tipo()) - 42];
            break;
        // Each of the five sums must match record 80, and each also feeds the trailer totals and
        // this guide's total.
        case TTipoRegistro::TotaisEmpresa: {
            ++empresas;
            const char* campos[] = {"Deposito", "Jam", "Multa", "Contribuicao", "MultaContribuicao"};
            qint64 guia = 0;
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(n(campos[i]), soma[i]) << campos[i];
                total90[i] += soma[i];
                guia += soma[i];
            }
            EXPECT_EQ(n("Remuneracao"), remuneracao);
            EXPECT_EQ(n("BaseMulta"), base);
            total90[5] += remuneracao;
            const char* contagens[] = {"Quantidade40", "Quantidade42", "Quantidade44", "Quantidade45", "Quantidade46"};
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(n(contagens[i]), quantidade[i]) << contagens[i];
            // The 11 digits after the bar code's first four carry the guide total, the same place
            // the old bar code built further down puts 00000000100.
            EXPECT_EQ(barras.mid(4, 11).toLongLong(), guia);
            break;
        }
        // Trailer counts for this movement: five 40s (four workers plus the second bond), five
        // 42s, two 44s, no 45 and one 46.
        case TTipoRegistro::Trailer: {
            const char* campos[] = {"Deposito", "Jam", "Multa", "Contribuicao", "MultaContribuicao", "Remuneracao"};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(n(campos[i]), total90[i]) << campos[i];
            EXPECT_EQ(n("Quantidade40"), 5);
            EXPECT_EQ(n("Quantidade42"), 5);
            EXPECT_EQ(n("Quantidade44"), 2);
            EXPECT_EQ(n("Quantidade45"), 0);
            EXPECT_EQ(n("Quantidade46"), 1);
            break;
        }
        default:
            break;
        }
    }
    // One record 80 for each of the two companies.
    EXPECT_EQ(empresas, 2);
}

// A successful run registers the protocol and the guides under the real bar
// codes, closes the bonds and ends the opening; the stored calculation is the
// one the calculator stores.
TEST_F(ArquivoRescisorio, RegistraProtocoloGuiasEEncerraOMovimento)
{
    // The calculator's own figures for one bond, before the run.
    TVinculo vinculo(b.Banco());
    // The calculation for pis1's second bond is loaded and run before generation, so the stored
    // figures can be compared with the calculator's own, rounded to 2 places.
    ASSERT_TRUE(vinculo.CarregarPorChave({1, MovimentoTeste::CNPJ(1), pis1, 1, EncodeDate(2010, 1, 4)}));
    TCalculo calculo(b.Banco());
    ASSERT_TRUE(calculo.Calcular(&vinculo));

    ASSERT_TRUE(Gerar().Sucesso()) << ultimo.Codigo.toStdString();
    // A successful run empties the opening and leaves every bond in state 2.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")), 0);
    EXPECT_EQ(b.Valor(S("SELECT LIST(DISTINCT IC_ESTADO_MOVIMENTO) FROM VTQTBG04_VINCULO_EMPREGATICIO")), S("2"));
    // The protocol embeds the fixed clock's 20240405102030.
    EXPECT_EQ(b.Valor(S("SELECT CO_PROTOCOLO FROM VTQTBG13_PROTOCOLO")), S("12345620240405102030000"));
    // One occurrence row for each line of the generated file.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG14_OCORRENCIA_GUIA")), LinhasGeradas().size());
    // A sent company's total is what its sent workers add up to.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG15_ENVIO_EMPRESA E WHERE E.VR_TOTAL_RECOLHIDO = (SELECT SUM(T.VR_TOTAL_RECOLHIDO) "
                         "FROM VTQTBG16_ENVIO_EMPREGADO T WHERE T.NU_INSCRICAO_ENVIO = E.NU_INSCRICAO_ENVIO "
                         "AND T.CO_PROTOCOLO = E.CO_PROTOCOLO)")),
              2);
    EXPECT_EQ(Quantia(S("SELECT VR_TOTAL_RECOLHIDO FROM VTQTBG16_ENVIO_EMPREGADO WHERE NU_PIS_ENVIO = ")
                      + QString::number(pis1) + S(" AND DT_ADMISSAO_ENVIO = '2010-01-04'")),
              calculo.Total().Arredondado(2));

    // Each company guide is keyed by the typeable line of the bar code of its
    // 10 record, and its workers moved along with it (both bonds of one PIS).
    EXPECT_EQ(b.Contar(S("FROM VTQTBG08_GUIA_TOTALIZADORA")), 2);
    // Only company records (10) are checked. The first company has three individual guides, its
    // two workers plus the second bond, and the other has two.
    for (const QString& texto : LinhasGeradas()) {
        if (!texto.startsWith(S("10")))
            continue;
        const QString linha = U::LinhaDigitavel(TLinhaLida::Ler(texto)->Texto("CodigoBarras"));
        const QString onde = S(" WHERE CO_BARRAS = '") + linha + u'\'';
        EXPECT_EQ(b.Contar(S("FROM VTQTBG08_GUIA_TOTALIZADORA") + onde), 1);
        EXPECT_EQ(b.Contar(S("FROM VTQTBG15_ENVIO_EMPRESA WHERE CO_BARRAS_ENVIO_EMPRESA = '") + linha + u'\''), 1);
        EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL") + onde),
                  texto.mid(3, 14).toLongLong() == MovimentoTeste::CNPJ(1) ? 3 : 2);
    }
    // pis1 appears in two guide rows, one for each bond.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE NU_PIS_GUIA = ") + QString::number(pis1)), 2);
    EXPECT_EQ(Quantia(S("SELECT VR_MULTA_RESCISORIA FROM VTQTBG09_GUIA_INDIVIDUAL WHERE NU_PIS_GUIA = ")
                      + QString::number(pis1) + S(" AND DT_ADMISSAO_GUIA = '2010-01-04'")),
              calculo.LinhaMulta.BaseMulta.Arredondado(2));
}

// The file is registered, under the provisional key, before it is sent: a run
// that dies after the send can only be missing the final change of key.
TEST_F(ArquivoRescisorio, OArquivoEstaRegistradoAntesDeSerEnviado)
{
    QStringList noEnvio;
    // The send hook takes a snapshot of the database at the moment of sending. Rows still under
    // the provisional protocol 'XX', dated 2004-01-01, show the file was registered first.
    ambiente.Enviar = [&](const QString& caminho) {
        const QString xx = S(" WHERE CO_PROTOCOLO = 'XX' AND DT_ENVIO_PROTOCOLO = '2004-01-01'");
        // QString::number of the comparison gives "1" when the occurrences match the file's line
        // count.
        noEnvio << QString::number(b.Contar(S("FROM VTQTBG13_PROTOCOLO") + xx))
                << QString::number(b.Contar(S("FROM VTQTBG14_OCORRENCIA_GUIA") + xx) == LerLinhasTroca(caminho)->size())
                << QString::number(b.Contar(S("FROM VTQTBG15_ENVIO_EMPRESA") + xx))
                << b.Valor(S("SELECT LIST(DISTINCT IC_ESTADO_MOVIMENTO) FROM VTQTBG04_VINCULO_EMPREGATICIO"))
                << QString::number(b.Contar(S("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")));
        // Result 0 means accepted. The dotted protocol comes back stored without its dots, as
        // 12345620240405102031001, and with the component's time.
        return TComponentePLX::TEnvio{0, S("05/04/2024 10:20:31"), S("12345620.24040510.2031001")};
    };
    ASSERT_TRUE(Gerar().Sucesso()) << ultimo.Codigo.toStdString();
    // At send time there is one provisional protocol, occurrences matching the lines, two sent
    // companies, bonds already in state 2 and the opening already empty.
    EXPECT_EQ(noEnvio, (QStringList{S("1"), S("1"), S("2"), S("2"), S("0")}));
    EXPECT_EQ(b.Contar(S("FROM VTQTBG13_PROTOCOLO WHERE CO_PROTOCOLO = 'XX'")), 0);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = '12345620240405102031001' AND "
                         "DT_ENVIO_PROTOCOLO = '2024-04-05 10:20:31'")),
              2);
    const QString identificador = b.Valor(S("SELECT NU_IDENTIFICADOR_ARQUIVO FROM VTQTBG13_PROTOCOLO")).trimmed();
    EXPECT_GT(identificador.size(), 2);
    // The identifier stored for the protocol is the one written in the header from column 341.
    EXPECT_TRUE(LinhasGeradas().value(0).mid(340).startsWith(identificador)) << identificador.toStdString();
}

// Failures undo the run and keep its findings; a cancelled run leaves even the
// earlier findings in place.
TEST_F(ArquivoRescisorio, FalhaOuCancelamentoDeixamOBancoComoAntes)
{
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        std::function<void(TTarefa&, const QString&, int)> aoProgredir;
        TResultadoTarefa::TSituacao situacao;
        QList<int> achados;
        // Expected codes of the warnings the run leaves for the window to show.
        QStringList avisos; // what the run leaves for the window to tell
    };
    using Sit = TResultadoTarefa::TSituacao;
    // Builds a preparer that makes the send return the given result with no time or protocol.
    // resultado is captured by value because the outer parameter is gone by the time the preparer
    // runs.
    const auto enviarCom = [&](int resultado) {
        return [&, resultado] {
            ambiente.Enviar = [resultado](const QString&) { return TComponentePLX::TEnvio{resultado, {}, {}}; };
        };
    };
    // A refusal the component numbers is told with the generation's prefix.
    const QString recusa = S("FE") + TComponentePLX::MensagemResultado(TComponentePLX::TFuncao::Enviar, 3)->Numero;
    const Caso casos[] = {
        {"cancelado durante o calculo",
         {},
         [](TTarefa& t, const QString&, int posicao) {
             // Cancels when the third position is reported.
             if (posicao == 3)
                 t.Cancelar();
         },
         Sit::Cancelada,
         {108},
         {}},
        {"cancelado com o arquivo gravado",
         {},
         [](TTarefa& t, const QString& etapa, int) {
             // Cancels at the step named "Acessando Nexilo". The expected finding 108 is the one
             // seeded before the run, kept because cancelling keeps earlier findings.
             if (etapa == S("Acessando Nexilo"))
                 t.Cancelar();
         },
         Sit::Cancelada,
         {108},
         {}},
        {"envio recusado", enviarCom(3), {}, Sit::Falha, {353}, {recusa}},
        {"envio com resultado 18", enviarCom(18), {}, Sit::Falha, {250, 353}, {}},
        {"envio que nao correu", enviarCom(-1), {}, Sit::Falha, {}, {}},
        {"envio sem protocolo",
         [&] {
             // An accepted send without a protocol still fails (352).
             ambiente.Enviar = [](const QString&) {
                 return TComponentePLX::TEnvio{0, S("05/04/2024 10:20:30"), QString()};
             };
         },
         {},
         Sit::Falha,
         {352},
         {}},
        {"pensao de tipo invalido",
         [&] {
             // Changes the pension type on pis1's rescission row, the only row with a pension.
             Executar("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_TIPO_PNSO_ALMNA = 'X' WHERE VR_PENSAO_ALMNA > 0");
         },
         {},
         Sit::Falha,
         {377},
         {}},
        {"vinculo sem rescisao",
         [&] {
             // The cases share one database and preparations are never undone. This deletion stays
             // for the cases that follow.
             Executar("DELETE FROM VTQTBG06_INFORMACAO_RESCISAO WHERE VR_PENSAO_ALMNA > 0 OR NU_PIS = ?",
                      {Sql::Numero(MovimentoTeste::PIS(4))});
         },
         {},
         Sit::Falha,
         {422},
         {}},
        {"base da multa abaixo do saldo minimo da categoria",
         [&] {
             // Sets a minimum rescission balance of 999999 for category 1 in 2024/4, so the fine
             // base falls below it (449).
             Executar("UPDATE OR INSERT INTO VTQTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                      "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) "
                      "VALUES (1, 2024, 4, 8, 0, 999999) MATCHING (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                      "MM_COMPETENCIA_ALIQUOTA)");
             // The bonds the case above left without a rescission row leave the movement.
             Executar("UPDATE VTQTBG04_VINCULO_EMPREGATICIO V SET IC_ESTADO_MOVIMENTO = 0 WHERE NOT EXISTS (SELECT 1 "
                      "FROM VTQTBG06_INFORMACAO_RESCISAO R WHERE R.NU_PIS = V.NU_PIS AND R.DT_ADMISSAO_VINCULO = "
                      "V.DT_ADMISSAO_VINCULO)");
         },
         {},
         Sit::Falha,
         {449},
         {}},
    };
    // Cases run in order on the same database; the last one depends on the deletion made by the
    // one before it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the default send and with no copy kept, so the temporary folder
        // must end up empty.
        ambiente.Enviar = {};
        ambiente.GuardarCopia = false;
        // The findings of file 3 are reset to a single seeded 108. A cancelled run must keep it,
        // while a failure replaces it with its own findings, or with none.
        Executar("DELETE FROM VTQTBG18_INCONSISTENCIA_ARQUIVO");
        Executar("INSERT INTO VTQTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO) "
                 "VALUES (GEN_ID(GEN_VTQTBG18_ARQUIVO_ID, 1), 108, 3)");
        if (c.preparar)
            c.preparar();
        // The snapshot is taken after the preparation, so only the run's own changes would show.
        const QStringList antes = Estado();
        const TResultadoTarefa r = Gerar(c.aoProgredir);
        EXPECT_EQ(r.Situacao, c.situacao) << r.Codigo.toStdString();
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(Inconsistencias(), c.achados);
        EXPECT_EQ(avisos, c.avisos);
        // Neither the file nor its copy may remain in the temporary folder.
        EXPECT_EQ(QDir(PastaTemporaria()).entryList(QDir::Files), QStringList());
    }
}

// drav-cli gerar-arquivo sends through the installation's component and tells
// the protocol; with nobody taking part it fails and changes nothing.
TEST(LinhaDeComandoRescisorio, GeraEnviaERegistraPeloComponente)
{
    BancoTeste b;
    MovimentoTeste::Inserir(b.Banco(), {1, 2, 0});
    // The component library and a minimal PLX.ini are placed in the database's folder for the
    // command line to find.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAV_PASTA_BIN "/libplxkvta.so"), b.Pasta() + S("/libplxkvta.so")));
    QFile ini(b.Pasta() + S("/PLX.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Ambiente]\n");
    ini.close();

    // Closes the test's connection while the external process runs, and reopens it afterwards to
    // read what the process stored.
    const auto rodar = [&] {
        b.Desconectar();
        QProcess p;
        p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"), {S("--pasta"), b.Pasta(), S("gerar-arquivo")});
        // Waits up to 60 seconds for the process.
        EXPECT_TRUE(p.waitForFinished(60000));
        b.Conectar();
        return std::make_tuple(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                               QString::fromUtf8(p.readAllStandardError()));
    };
    const auto [codigo, saida, erros] = rodar();
    ASSERT_EQ(codigo, 0) << erros.toStdString();
    const QString protocolo = b.Valor(S("SELECT CO_PROTOCOLO FROM VTQTBG13_PROTOCOLO"));
    // A protocol of 32 characters, the component's protocol without its dots.
    EXPECT_EQ(protocolo.size(), 32) << "o protocolo do componente, sem os pontos";
    EXPECT_TRUE(saida.contains(S("Protocolo: ") + protocolo)) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("Trabalhadores: 2"))) << saida.toStdString();
    EXPECT_EQ(b.Valor(S("SELECT LIST(DISTINCT IC_ESTADO_MOVIMENTO) FROM VTQTBG04_VINCULO_EMPREGATICIO")), S("2"));

    // With no bond left to send, the second run exits with 2, reports 0108 on standard error and
    // adds no protocol.
    const auto [codigo2, saida2, erros2] = rodar();
    EXPECT_EQ(codigo2, 2) << saida2.toStdString();
    EXPECT_TRUE(erros2.contains(S("0108"))) << erros2.toStdString();
    EXPECT_EQ(b.Contar(S("FROM VTQTBG13_PROTOCOLO")), 1);
}

// Five hundred companies in one run on a clock that stands still: every guide
// gets an identifier of its own, and none repeats a stored guide's (an earlier
// guide of the first company took the run's second, so that one moves on).
TEST(GeracaoEmLote, QuinhentasEmpresasSemEsperarORelogio)
{
    BancoTeste b;
    // Five hundred companies of one worker each, generated in one run on a frozen clock.
    MovimentoTeste::Inserir(b.Banco(), {500, 1, 0});
    const QDateTime instante(QDate(2024, 4, 5), QTime(10, 20, 30), Qt::LocalTime);
    const QString primeira = QString::number(MovimentoTeste::CNPJ(1));
    // The free field the first company would take at the frozen instant, marked as already used by
    // an older guide.
    const QString ocupado = U::CampoLivreCodigoBarras(primeira, instante);
    // The old bar code is built as 858, a placeholder digit, an 11-digit value, 0239, the date and
    // the free field: 4+11+4+8 puts the free field at column 27.
    QString antigo = S("8580" "00000000100" "0239" "20240405") + ocupado;
    // The digit at index 3 is the modulo-11 digit of all the other characters.
    antigo[3] = QLatin1Char('0' + U::DigitoModulo11(antigo.left(3) + antigo.mid(4)));
    b.Banco().ExecuteSQL(S("INSERT INTO VTQTBG08_GUIA_TOTALIZADORA (CO_BARRAS) VALUES (?)"),
                         {Sql::TextoLiteral(U::LinhaDigitavel(antigo))});

    RelogioFixo relogio(instante);
    TAmbienteGeracao ambiente;
    ambiente.Relogio = &relogio;
    ambiente.Certificado = S("CERTIFICADO DE TESTE");
    TTarefa tarefa(b.Banco(), TModoTarefa::Rescisorio, std::make_unique<TCarregadorRescisorio>(b.Banco(), ambiente));
    const TResultadoTarefa r = tarefa.Executar();
    ASSERT_TRUE(r.Sucesso()) << r.Codigo.toStdString();

    QSet<QString> campos;
    const auto ds = b.Banco().OpenQuery(S("SELECT CO_BARRAS_ENVIO_EMPRESA, NU_INSCRICAO_ENVIO FROM VTQTBG15_ENVIO_EMPRESA"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Converts the stored typeable line back into a bar code and takes its free field from
        // column 27 onward.
        const QString campo = U::LinhaParaCodigoBarras(ds->Fields(0).AsString()).mid(27);
        EXPECT_NE(campo, ocupado);
        EXPECT_FALSE(campos.contains(campo)) << campo.toStdString();
        campos.insert(campo);
        const QString inscricao = QString::number(ds->Fields(1).AsInt64());
        // The first company moves one second ahead because its field at the instant is taken;
        // every other company keeps the instant.
        EXPECT_EQ(campo, U::CampoLivreCodigoBarras(inscricao, inscricao == primeira ? instante.addSecs(1) : instante));
    }
    // Five hundred free fields, all different.
    EXPECT_EQ(campos.size(), 500);
}
