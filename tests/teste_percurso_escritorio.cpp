// An accounting office's payroll, shaped like a real one, along the whole
// road through the built executables: imported, opened, marked, simulated,
// closed and sent; answered by the operator; received, loaded and printed.
// Every guide must carry what the calculation computed.
#include "db/TIbxUtils.h"
#include "exchange/TArqFolha.h"
#include "support/BancoTeste.h"
#include "support/CertificadoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/GeradorEscritorio.h"
#include "support/PdfTeste.h"
#include "support/ProcessoTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace G = GeradorEscritorio;

namespace {

// Every literal in this file goes through S, so the non-ASCII text it matches, such as printed
// page captions, is read as UTF-8 and not Latin-1.
QString S(const char* t) { return QString::fromUtf8(t); }

// The findings of a file kind, "message@line" in the order they were stored.
QString Achados(const BancoTeste& b, int arquivo)
{
    // LIST joins the rows with a single space. The inner ORDER BY NU_INCONSISTENCIA fixes the
    // order of the joined text. When the file kind has no finding, the callers expect the result
    // to equal an empty QString.
    return b.Valor(S("SELECT LIST(NU_MENSAGEM || '@' || NU_LINHA_ERRO, ' ') FROM (SELECT NU_MENSAGEM, NU_LINHA_ERRO "
                     "FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = %1 ORDER BY NU_INCONSISTENCIA)")
                       .arg(arquivo));
}

// The five amounts of each line in the order of the calculation's output, and
// the guide's columns that hold them.
const char* const Linhas[] = {"406", "407", "408", "400"};
// With the four lines above, each bond gets 4 × 5 = 20 amounts, stored line by line. Index i holds
// line Linhas[i / 5] and amount Valores[i % 5].
const char* const Valores[] = {"deposito", "jam", "multa", "contribuicao", "multaContribuicao"};
// Builds the 20 guide column names in the same order as the 20 amounts, so position i of this list
// and of a bond's amount vector must match. For example, index 7 is suffix RESCISAO with the third
// prefix, VR_MULTA_RESCISAO, which is line "407" with amount "multa".
QStringList ColunasGuia()
{
    const char* const sufixos[] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
    QStringList c;
    for (const char* s : sufixos) {
        const QString x = QLatin1String(s);
        // The fifth column of the first suffix has its own spelling,
        // VR_MULTA_CNTRO_ANTERIOR_RSCSO, and does not follow the prefix-plus-suffix pattern, so it
        // is chosen by hand.
        c << S("VR_DEPOSITO_") + x << S("VR_JAM_") + x << S("VR_MULTA_") + x << S("VR_CNTRO_") + x
          << (x == QLatin1String("ANTERIOR_RESCISAO") ? S("VR_MULTA_CNTRO_ANTERIOR_RSCSO") : S("VR_MULTA_CNTRO_") + x);
    }
    return c;
}

// The same bond key is built from the simulation's JSON and from database rows, so both sides must
// give identical text. The date is written in ISO form whatever its source. For example, Chave(1,
// 123, 456, 1, QDate(2020, 1, 15)) gives "1/123/456/1/2020-01-15".
QString Chave(int tipo, qint64 inscricao, qint64 pis, int categoria, const QDate& admissao)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(tipo)
        .arg(inscricao)
        .arg(pis)
        .arg(categoria)
        .arg(admissao.toString(Qt::ISODate));
}

// Amounts arrive as JSON strings and are parsed with Decimal::Ler, so no amount passes through a
// double.
Decimal Quantia(const QJsonValue& v) { return *Decimal::Ler(v.toString()); }

} // namespace

// The office is made as offices are: the mix is there, every combination of
// withdrawal, movement and category the program's table allows is used, the
// lines are whole records, and the same options give the same file.
TEST(GeradorEscritorio, MisturaDeUmEscritorioRealECadaCombinacaoDaTabela)
{
    // Called with default options. The same call at the end must give the same lines, which shows
    // the generator is deterministic.
    const G::TEscritorio o = G::Gerar();
    std::set<int> fpas, simples, tipos, avisos, categorias;
    std::set<QString> combinacoes;
    int dissidios = 0, complementos43 = 0, complementos44 = 0, doisVinculos = 0, tomadores = 0, saldos = 0;
    for (const G::TEmpresaEscritorio& e : o.Empresas) {
        fpas.insert(e.Dados.FPAS);
        simples.insert(e.Dados.Simples);
        tipos.insert(e.Dados.TipoInscricao);
        for (size_t i = 0; i < e.Vinculos.size(); ++i) {
            const GeradorFolha::TTrabalhadorFolha& t = e.Vinculos[i].Dados;
            avisos.insert(t.AvisoPrevio);
            categorias.insert(t.Categoria);
            // Uses the same "withdrawal movement category" format as the table query below, so the
            // two sets can be compared directly.
            combinacoes.insert(QStringLiteral("%1 %2 %3").arg(t.CodigoSaque, t.Movimentacao).arg(t.Categoria));
            dissidios += t.Dissidio.isValid();
            complementos43 += !e.Vinculos[i].Complemento1.isEmpty();
            complementos44 += !e.Vinculos[i].Complemento2.isEmpty();
            // Counts a worker with two bonds only when the two bonds sit next to each other in the
            // same company's list with equal PIS.
            doisVinculos += i > 0 && e.Vinculos[i - 1].Dados.PIS == t.PIS;
            tomadores += t.TipoTomador != 0;
            saldos += t.SaldoInformado > 0;
            // Category 6 must appear exactly in companies whose FPAS is 868, in both directions.
            EXPECT_TRUE(e.Dados.FPAS == 868 ? t.Categoria == 6 : t.Categoria != 6) << t.PIS;
        }
    }
    // Exact set equality, so each listed value must occur at least once and no other value may
    // occur.
    EXPECT_EQ(fpas, (std::set<int>{507, 515, 582, 604, 639, 868}));
    EXPECT_EQ(simples, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tipos, (std::set<int>{1, 2}));
    EXPECT_EQ(avisos, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(categorias, (std::set<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_GT(dissidios, 0);
    EXPECT_GT(complementos43, 0);
    EXPECT_GT(complementos44, 0);
    EXPECT_GT(doisVinculos, 0);
    EXPECT_GT(tomadores, 0);
    EXPECT_GT(saldos, 0);

    BancoTeste b;
    auto ds = b.Banco().OpenQuery(
        S("SELECT CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA FROM VTQTBT23_SAQUE_MVMNO_CATEGORIA"));
    std::set<QString> tabela;
    for (ds->First(); !ds->Eof(); ds->Next())
        tabela.insert(QStringLiteral("%1 %2 %3")
                          .arg(ds->Fields(0).AsString().trimmed(), ds->Fields(1).AsString().trimmed())
                          .arg(ds->Fields(2).AsInteger()));
    // Equal sets mean every combination the table allows is used, and the generator invents none
    // outside it.
    EXPECT_EQ(combinacoes, tabela);

    const QStringList linhas = o.Linhas();
    for (const QString& l : linhas)
        ASSERT_TRUE(l.size() == 360 && l.endsWith(u'*')) << l.toStdString();
    EXPECT_EQ(G::Gerar().Linhas(), linhas);
    // Other options must change the file, so the equal comparison above is not equal by accident.
    EXPECT_NE(G::Gerar({10, 4, 2}).Linhas(), linhas);
}

// Other seeds and sizes are valid too: the import accepts a bigger office
// without a single finding.
TEST(GeradorEscritorio, OutraSementeMaiorAceitaSemAchados)
{
    BancoTeste b;
    // The 25 checked as imported companies at the end of this test is the first value of these
    // options.
    const G::TEscritorio o = G::Gerar({25, 7, 4711});
    G::PrepararIndices(b.Banco(), o);
    const QString caminho = b.Pasta() + S("/DRAV.re");
    GeradorFolha::Gravar(caminho, o.Linhas());
    // Runs the import in Folha mode, with a loader that reads the file just written.
    TTarefa tarefa(b.Banco(), TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(b.Banco(), caminho));
    const TResultadoTarefa r = tarefa.Executar();
    EXPECT_TRUE(r.Sucesso()) << r.Codigo.toStdString() << ' ' << Achados(b, 1).toStdString();
    // The findings of file kind 1 must be empty for the whole file, not just absent from the
    // failure message above.
    EXPECT_EQ(Achados(b, 1), QString());
    // The import must produce one bond row per generated bond.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG04_VINCULO_EMPREGATICIO")), o.QuantidadeVinculos());
    EXPECT_EQ(b.Contar(S("FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'")), 25);
}

namespace {

class PercursoEscritorio : public ::testing::Test {
protected:
    // Gives the test folder its own copies of the library and the operator program, and a PLX.ini
    // naming the certificate. The certificate carries the responsible CNPJ, so sends made from
    // this folder are signed with it.
    void SetUp() override
    {
        for (const char* nome : {"libplxkvta.so", "drav-operadora"})
            ASSERT_TRUE(
                QFile::copy(S(DRAV_PASTA_BIN "/") + QLatin1String(nome), b.Pasta() + u'/' + QLatin1String(nome)));
        QFile ini(b.Pasta() + S("/PLX.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Ambiente]\n[Certificado]\nArquivo=escritorio.p12\nSenha=senha\n");
        ini.close();
        // The CNPJ number is left-padded with zeros to 14 digits. For example, 1234 becomes
        // "00000000001234".
        CriarCertificado(b.Pasta() + S("/escritorio.p12"), "senha",
                         {QByteArray::number(GeradorFolha::CNPJResponsavel).rightJustified(14, '0'), {}});
    }
    // One step of the road: drav-cli with these arguments must end with 0.
    QString Cli(const QStringList& argumentos)
    {
        const ExecucaoCli r = RodarCli(b, argumentos);
        EXPECT_EQ(r.Codigo, 0) << argumentos.join(u' ').toStdString() << ":\n"
                               << r.Saida.toStdString() << r.Erros.toStdString();
        // Returns an empty string on failure, so ASSERT_FALSE(isEmpty) stops the road at the
        // broken step. A successful step with no output would also read as empty.
        return r.Codigo == 0 ? r.Saida : QString();
    }
    Saida Operadora(const QStringList& argumentos)
    {
        // --pasta points the operator at the test folder, so it shares the mailbox the library
        // uses.
        return Processo(b.Pasta() + S("/drav-operadora"), QStringList{S("--pasta"), b.Pasta()} + argumentos);
    }

    BancoTeste b;
};

} // namespace

TEST_F(PercursoEscritorio, DaFolhaAsGuiasImpressasComOsValoresDoCalculo)
{
    const G::TEscritorio o = G::Gerar();
    G::PrepararIndices(b.Banco(), o);
    const QString folha = b.Pasta() + S("/DRAV.re");
    GeradorFolha::Gravar(folha, o.Linhas());
    // The same date text opens the period and is passed to the operator as --pagamento.
    const QString pagamento = o.Pagamento.toString(u"dd/MM/yyyy");

    // If the import fails, the findings of file kind 1 are printed.
    ASSERT_FALSE(Cli({S("importar-folha"), folha}).isEmpty()) << Achados(b, 1).toStdString();
    ASSERT_FALSE(Cli({S("abrir"), pagamento}).isEmpty());
    const QString marcados = Cli({S("marcar"), S("todos")});
    // Checks that marking all bonds reports every generated bond.
    ASSERT_TRUE(marcados.contains(QStringLiteral("Marcados: %1\n").arg(o.QuantidadeVinculos())))
        << marcados.toStdString();

    // What the calculation says each bond and company owes.
    const QJsonObject simulacao = QJsonDocument::fromJson(Cli({S("simular"), S("--json")}).toUtf8()).object();
    // Maps each bond key to its 20 amounts, in ColunasGuia order.
    std::map<QString, std::vector<Decimal>> calculado;
    std::map<qint64, Decimal> totalEmpresa;
    for (const QJsonValue& e : simulacao[S("empresas")].toArray()) {
        // Company totals are keyed by inscription number. The bar codes checked later are compared
        // against them.
        totalEmpresa[e[S("inscricao")].toString().toLongLong()] = Quantia(e[S("total")]);
        for (const QJsonValue& v : e[S("vinculos")].toArray()) {
            // Every bond must have been computed. Otherwise its amounts would be meaningless to
            // compare.
            ASSERT_TRUE(v[S("calculado")].toBool()) << QJsonDocument(v.toObject()).toJson().toStdString();
            std::vector<Decimal>& valores =
                calculado[Chave(v[S("tipoInscricao")].toInt(), v[S("inscricao")].toString().toLongLong(),
                                v[S("pis")].toString().toLongLong(), v[S("categoria")].toInt(),
                                QDate::fromString(v[S("admissao")].toString(), u"dd/MM/yyyy"))];
            // Reads the amounts line by line, then amount by amount. This is the order that index
            // i in conferir matches against column 5 + i.
            for (const char* linha : Linhas)
                for (const char* valor : Valores)
                    valores.push_back(Quantia(v[S("linhas")][QLatin1String(linha)][QLatin1String(valor)]));
        }
    }
    // The map collapses equal keys, so this also proves that no two bonds share a key.
    ASSERT_EQ(int(calculado.size()), o.QuantidadeVinculos());
    ASSERT_EQ(totalEmpresa.size(), o.Empresas.size());
    // Late lines with JAM and penalties, and the fine's social contribution, are among them.
    std::array<int, 5> naoZero{};
    for (const auto& [chave, valores] : calculado)
        for (size_t i = 0; i < valores.size(); ++i)
            naoZero[i % 5] += valores[i].Sinal() > 0;
    // Each of the five amount kinds must be positive for at least one bond line somewhere in the
    // office.
    EXPECT_TRUE(std::all_of(naoZero.cbegin(), naoZero.cend(), [](int n) { return n > 0; }));

    // The close must report a protocol.
    ASSERT_TRUE(Cli({S("fechar")}).contains(S("Protocolo: ")));
    // The closing stored the same lines.
    const QStringList colunas = ColunasGuia();
    // The query's first five columns must form the bond key and the next 20 must follow
    // ColunasGuia. An uncomputed key fails and the check moves on. The row count is returned so
    // the caller can demand one row per bond.
    const auto conferir = [&](const QString& sql) {
        int linhas = 0;
        auto ds = b.Banco().OpenQuery(sql);
        for (ds->First(); !ds->Eof(); ds->Next(), ++linhas) {
            const QString chave = Chave(ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(),
                                        ds->Fields(3).AsInteger(), ParaQDate(ds->Fields(4).AsDateTime()));
            const auto esperado = calculado.find(chave);
            if (esperado == calculado.end()) {
                ADD_FAILURE() << "not computed: " << chave.toStdString();
                continue;
            }
            // Column 5 + i is compared with amount i.
            for (int i = 0; i < colunas.size(); ++i)
                EXPECT_EQ(ds->Fields(5 + i).AsDecimal(), esperado->second[size_t(i)])
                    << chave.toStdString() << ' ' << colunas[i].toStdString();
        }
        return linhas;
    };
    // Checks that the rescission information stored by the close holds the computed amounts.
    EXPECT_EQ(conferir(S("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, ")
                       + colunas.join(S(", ")) + S(" FROM VTQTBG06_INFORMACAO_RESCISAO")),
              o.QuantidadeVinculos());
    // After the close, every bond must be in movement state 2.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2")), o.QuantidadeVinculos());

    // The operator processes what was sent. Its bank and processing date come back in the company
    // guides checked below.
    const Saida operadora = Operadora({S("processar"), S("--banco"), S("237"), S("--agencia"), S("42"),
                                       S("--pagamento"), pagamento, S("--processamento"), S("16/05/2024")});
    ASSERT_EQ(operadora.codigo, 0) << operadora.erros.toStdString();
    // The operator's output must mention a QRP file.
    ASSERT_TRUE(operadora.saida.contains(S("QRP"))) << operadora.saida.toStdString();
    Cli({S("receber")});
    // After receiving, exactly one QRP file must be listed.
    const QJsonArray recebidos = QJsonDocument::fromJson(Cli({S("arquivos"), S("QRP"), S("--json")}).toUtf8()).array();
    ASSERT_EQ(recebidos.size(), 1);
    const QString id = QString::number(recebidos[0][S("identificador")].toInteger());
    // RodarCli is called directly so that a refusal prints stderr and the findings of file kind 5.
    const ExecucaoCli carga = RodarCli(b, {S("carregar"), S("guias"), id});
    ASSERT_EQ(carga.Codigo, 0) << "the processed guide file of the program's own collection file was refused:\n"
                               << carga.Erros.toStdString() << "findings: " << Achados(b, 5).toStdString();

    // Every bond processed, every guide and worker line as computed.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), o.QuantidadeVinculos());
    // The inscription comes from the company guide and the worker fields from the individual
    // guide, joined by bar code. The checked row count must still equal the bond count.
    EXPECT_EQ(conferir(S("SELECT E.NU_TIPO_INSCRICAO_GUIA, E.NU_INSCRICAO_GUIA, T.NU_PIS_GUIA, T.NU_CATEGORIA_GUIA, "
                         "T.DT_ADMISSAO_GUIA, T.")
                       + colunas.join(S(", T."))
                       + S(" FROM VTQTBG09_GUIA_INDIVIDUAL T JOIN VTQTBG08_GUIA_TOTALIZADORA E ON E.CO_BARRAS = "
                           "T.CO_BARRAS")),
              o.QuantidadeVinculos());

    // One processed guide per company, whose bar code carries the company's total.
    std::set<qint64> comGuia;
    {
        // One row per company guide.
        auto ds = b.Banco().OpenQuery(S("SELECT NU_INSCRICAO_GUIA, CO_BARRAS, NU_BANCO, DT_PROCESSAMENTO FROM "
                                        "VTQTBG08_GUIA_TOTALIZADORA"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const qint64 inscricao = ds->Fields(0).AsInt64();
            comGuia.insert(inscricao);
            const QString linha = ds->Fields(1).AsString();
            // Takes four 11-character blocks and skips the characters at positions 11, 23 and 35,
            // giving a 44-character code.
            const QString codigo = linha.mid(0, 11) + linha.mid(12, 11) + linha.mid(24, 11) + linha.mid(36, 11);
            // Characters 4 to 14 of that code are read as cents. For example, "00000012345" is
            // 123.45, which must equal the company total from the simulation.
            EXPECT_EQ(Decimal::DeCentavos(codigo.mid(4, 11).toLongLong()), totalEmpresa[inscricao]) << inscricao;
            // The bank and processing date must be the ones given to the operator.
            EXPECT_EQ(ds->Fields(2).AsInteger(), 237);
            EXPECT_EQ(ParaQDate(ds->Fields(3).AsDateTime()), QDate(2024, 5, 16));
        }
    } // the query lets go of the database before the next run
    // The set keeps distinct inscriptions, so this checks that each company got a guide of its
    // own.
    EXPECT_EQ(comGuia.size(), o.Empresas.size());

    // Printed: each company's guide page, and a receipt for each worker.
    const QString pdf = b.Pasta() + S("/guias.pdf");
    Cli({S("guias"), S("--pdf"), pdf});
    // Each page's text is kept, so captions and company names can be counted.
    const QStringList paginas = PaginasPdf(pdf);
    int guias = 0, comprovantes = 0;
    for (const QString& p : paginas) {
        guias += p.contains(S("Via Empresa"));
        comprovantes += p.contains(S("Comprovante do Trabalhador"));
    }
    // Each company's guide page is counted by its "Via Empresa" caption.
    EXPECT_EQ(guias, int(o.Empresas.size()));
    EXPECT_EQ(comprovantes, o.QuantidadeVinculos());
    // Each company's name must appear on a "Via Empresa" page, not only somewhere in the PDF.
    for (const G::TEmpresaEscritorio& e : o.Empresas)
        EXPECT_TRUE(std::any_of(paginas.cbegin(), paginas.cend(), [&](const QString& p) {
            return p.contains(S("Via Empresa")) && p.contains(e.Dados.Nome);
        })) << e.Dados.Nome.toStdString();
}
