// The operator's identification key occurrence file: checked whole in three
// passes, stored as one load per file; its deletes and its reports.
#include "db/TIbxUtils.h"
#include "exchange/PastasTroca.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "model/OcorrenciasChave.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/Falhas.h"
#include "support/GeradorChave.h"
#include "support/GeradorFolha.h"
#include "util/ENegocio.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using GeradorFolha::Trocar;

namespace {

// One row of the inconsistency table: the message number, the line of the file it names, and the
// field content trimmed.
struct Achado {
    int mensagem = 0;
    int linha = 0;
    QString conteudo;
};

class ArquivoChave : public ::testing::Test {
protected:
    // The file is written to disk and its path and bytes are both handed over, with 10/04/2024 as
    // the receipt date; that date is what later shows up as Retorno and as DataMovimentacao.
    // guardarCopia goes to the loader and decides whether the file's lines are kept in the
    // exchange folder.
    TResultadoTarefa Carregar(const QStringList& linhas, bool guardarCopia = false)
    {
        // As drav-cli hands a file on disk: its path and its bytes.
        const QString caminho = b.Pasta() + QStringLiteral("/OCORRENCIA.TXT");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GeradorChave::Bytes(linhas));
        f.close();
        TOrigemCarga origem{caminho, GeradorChave::Bytes(linhas), QStringLiteral("10/04/2024"), false};
        TTarefa tarefa(b.Banco(), TModoTarefa::Chave,
                       std::make_unique<TCarregadorChave>(b.Banco(), origem, guardarCopia));
        return tarefa.Executar();
    }
    QList<Achado> Achados()
    {
        QList<Achado> achados;
        // Only rows with NU_ARQUIVO = 4 are read, ordered by NU_INCONSISTENCIA so the first
        // element is the first finding reported.
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM "
                                                     "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 4 "
                                                     "ORDER BY NU_INCONSISTENCIA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            achados.append({ds->Fields(0).AsInteger(), ds->Fields(1).AsInteger(), ds->Fields(2).AsString().trimmed()});
        return achados;
    }
    // Rows of the three tables.
    QList<int> Linhas()
    {
        // Counts in the order responsible, companies, workers; {1, 2, 4} means one header, two
        // companies and four workers.
        return {b.Contar(QStringLiteral("FROM VTQTBG19_RESPONSAVEL_HMLGO")),
                b.Contar(QStringLiteral("FROM VTQTBG20_EMPRESA_HMLGO")),
                b.Contar(QStringLiteral("FROM VTQTBG21_EMPREGADO_HMLGO"))};
    }
    QString Carregado()
    {
        const auto r = OcorrenciasChave::Responsaveis(b.Banco());
        // The Arquivo of the last responsible listed, or empty when nothing is stored.
        return r.isEmpty() ? QString() : r.back().Arquivo;
    }

    BancoTeste b;
};

// The first company's CNPJ with a wrong check digit.
QString CNPJErrado()
{
    // The CNPJ is padded to 14 digits and its last digit bumped, with 9 wrapping to 0, so the
    // result always differs: a final 5 becomes 6, a final 9 becomes 0.
    QString cnpj = QString::number(GeradorFolha::CNPJ(1)).rightJustified(14, u'0');
    cnpj[13] = cnpj[13] == u'9' ? u'0' : QChar(cnpj[13].unicode() + 1);
    return cnpj;
}

} // namespace

TEST_F(ArquivoChave, ArquivoValidoEGravadoComoNovaCarga)
{
    QStringList l = GeradorChave::Linhas({2, 2, '1'});
    // A name that fills its 40 columns, an apostrophe and a message in two parts.
    l[1] = Trocar(l[1], 33, QStringLiteral("EMPRESA DE NOME COMPRIDO QUE OCUPA TUDO"));
    l[1] = Trocar(l[1], 72, QStringLiteral("X"));
    // The message has two parts, at columns 155 and 405; the stored message keeps the padding
    // between them, so it starts with the first part and a space and ends with the second.
    l[0] = Trocar(l[0], 155, QStringLiteral("D'AVILA ACATADO"));
    l[0] = Trocar(l[0], 405, QStringLiteral("SEGUNDA PARTE"));

    const TResultadoTarefa r = Carregar(l);
    // Any finding is turned into a test failure, so a refused file shows why before the assertion
    // on the result.
    for (const Achado& a : Achados())
        ADD_FAILURE() << a.mensagem << " linha " << a.linha << ": " << a.conteudo.toStdString();
    ASSERT_TRUE(r.Sucesso()) << r.Codigo.toStdString();
    EXPECT_EQ(Linhas(), (QList<int>{1, 2, 4}));

    const QList<TResponsavelHmlgo> responsaveis = OcorrenciasChave::Responsaveis(b.Banco());
    ASSERT_EQ(responsaveis.size(), 1);
    const TResponsavelHmlgo& resp = responsaveis[0];
    EXPECT_EQ(resp.Estado, QStringLiteral("1"));
    EXPECT_EQ(resp.Inscricao, GeradorFolha::CNPJResponsavel);
    EXPECT_EQ(resp.Retorno, EncodeDate(2024, 4, 10));
    EXPECT_TRUE(resp.Mensagem.startsWith(QStringLiteral("D'AVILA ACATADO ")));
    EXPECT_TRUE(resp.Mensagem.endsWith(QStringLiteral("SEGUNDA PARTE")));

    const QList<TEmpresaHmlgo> empresas = OcorrenciasChave::Empresas(b.Banco(), resp.Arquivo);
    ASSERT_EQ(empresas.size(), 2);
    EXPECT_EQ(empresas[0].RazaoSocial, QStringLiteral("EMPRESA DE NOME COMPRIDO QUE OCUPA TUDOX"));
    EXPECT_EQ(empresas[0].Linha, 2);
    EXPECT_EQ(empresas[1].Linha, 5);
    EXPECT_EQ(empresas[1].IdentificadorGuia, 20240410000002LL);

    // A worker carries the guide and establishment of the company above it.
    const QList<TEmpregadoHmlgo> trabalhadores = OcorrenciasChave::Trabalhadores(b.Banco(), resp.Arquivo, 5);
    ASSERT_EQ(trabalhadores.size(), 2);
    const TEmpregadoHmlgo& t = trabalhadores[1];
    EXPECT_EQ(t.Linha, 7);
    EXPECT_EQ(t.IdentificadorGuia, 20240410000002LL);
    EXPECT_EQ(t.Estabelecimento, 2);
    EXPECT_EQ(t.PIS, GeradorFolha::PIS(102));
    EXPECT_EQ(t.DataAdmissao, EncodeDate(2020, 1, 15));
    EXPECT_EQ(t.DataMovimentacao, EncodeDate(2024, 4, 10));
    EXPECT_EQ(t.ValidadeGuia, EncodeDate(2024, 5, 15));
    EXPECT_EQ(t.ChaveIdentificacao, GeradorChave::Chave(2, 2));
    EXPECT_EQ(t.Empregado, 2);
    EXPECT_EQ(t.Mensagem, QStringLiteral("CHAVE LIBERADA"));

    // Loading the same file again is a load of its own; GRAVA_ARQUIVO=S keeps its lines.
    ASSERT_TRUE(Carregar(l, true).Sucesso());
    EXPECT_EQ(LerLinhasTroca(PastasTroca::CopiaOcorrenciaChave()).value_or(QStringList()), l);
    EXPECT_EQ(Linhas(), (QList<int>{2, 4, 8}));
    EXPECT_NE(Carregado(), resp.Arquivo);
}

// One planted defect per check: the file is refused whole, the finding names
// its line, and nothing of it is stored.
TEST_F(ArquivoChave, DefeitoPlantadoRecusaOArquivoInteiro)
{
    // Lines: 1 header, 2 company, 3 and 4 its workers.
    struct Caso {
        const char* defeito;
        std::function<void(QStringList&)> plantar;
        int mensagem;
        int linha;
        QString conteudo;
    } casos[] = {
        {"tipo de registro desconhecido", [](QStringList& l) { l[2] = Trocar(l[2], 1, QStringLiteral("20")); }, 113, 3,
         QStringLiteral("20")},
        {"linha de 499 caracteres", [](QStringList& l) { l[1].chop(1); }, 410, 2, QString()},
        {"segundo cabeçalho", [](QStringList& l) { l[1] = GeradorChave::Cabecalho('1', 2); }, 135, 2,
         QStringLiteral("00")},
        {"trabalhador sem empresa", [](QStringList& l) { l.removeAt(1); }, 135, 2, QStringLiteral("40")},
        {"arquivo vazio", [](QStringList& l) { l.clear(); }, 385, 0, QString()},
        {"tipo de inscrição não numérico", [](QStringList& l) { l[0] = Trocar(l[0], 3, QStringLiteral("X")); }, 11, 1,
         QStringLiteral("Tipo de Inscrição: X")},
        {"tipo de inscrição inexistente", [](QStringList& l) { l[0] = Trocar(l[0], 3, QStringLiteral("3")); }, 129, 1,
         QStringLiteral("3")},
        {"CNPJ da empresa com dígito errado", [](QStringList& l) { l[1] = Trocar(l[1], 19, CNPJErrado()); }, 21, 2,
         CNPJErrado()},
        {"PIS inválido", [](QStringList& l) { l[2] = Trocar(l[2], 33, QStringLiteral("12345678901")); }, 109, 3,
         QStringLiteral("12345678901")},
        {"admissão com mês 13", [](QStringList& l) { l[3] = Trocar(l[3], 44, QStringLiteral("20201315")); }, 212, 4,
         QStringLiteral("Data de Admissão: 20201315")},
        {"admissão em 1899", [](QStringList& l) { l[3] = Trocar(l[3], 44, QStringLiteral("18991231")); }, 43, 4,
         QStringLiteral("18991231")},
        {"categoria não numérica", [](QStringList& l) { l[2] = Trocar(l[2], 52, QStringLiteral("A1")); }, 11, 3,
         QStringLiteral("Categoria: A1")},
        {"responsável sem nome", [](QStringList& l) { l[0] = Trocar(l[0], 18, QString(30, u' ')); }, 177, 1, QString()},
        {"código do aplicativo", [](QStringList& l) { l[0] = Trocar(l[0], 68, QStringLiteral("X")); }, 11, 1,
         QStringLiteral("Código do Aplicativo: X")},
        {"estabelecimento", [](QStringList& l) { l[1] = Trocar(l[1], 73, QStringLiteral("ABC")); }, 11, 2,
         QStringLiteral("Código do Estabelecimento: ABC00000000001")},
        {"identificador da guia", [](QStringList& l) { l[1] = Trocar(l[1], 87, QStringLiteral(" ")); }, 11, 2,
         QStringLiteral("Identificador DRAV:  0020240410000001")},
        {"nome com dígito", [](QStringList& l) { l[3] = Trocar(l[3], 54, QStringLiteral("TRABALHADOR 2")); }, 93, 4,
         QStringLiteral("TRABALHADOR 2 A")},
        {"movimentação com mês 13", [](QStringList& l) { l[2] = Trocar(l[2], 107, QStringLiteral("20241310")); }, 212,
         3, QStringLiteral("Data de Movimentação: 20241310")},
        {"movimentação em 1899", [](QStringList& l) { l[2] = Trocar(l[2], 107, QStringLiteral("18990110")); }, 43, 3,
         QStringLiteral("Data de Movimentação: 18990110")},
        {"código da mensagem do trabalhador", [](QStringList& l) { l[3] = Trocar(l[3], 153, QStringLiteral("AB12")); },
         11, 4, QStringLiteral("Código da Mensagem: AB12")},
        {"número sequencial", [](QStringList& l) { l[1] = Trocar(l[1], 496, QStringLiteral("0000X")); }, 11, 2,
         QStringLiteral("Número Sequêncial: 0000X")},
        {"byte que o Windows-1252 não define", [](QStringList& l) { l[2][60] = QChar(0x90); }, 151, 3,
         b.Pasta() + QStringLiteral("/OCORRENCIA.TXT")},
        {"número sequencial repetido", [](QStringList& l) { l[3] = Trocar(l[3], 496, QStringLiteral("00003")); }, 135,
         4, QStringLiteral("Número Sequêncial: 00003")},
    };
    // Each case starts from a fresh default file (header, one company, two workers) and plants one
    // defect; BancoTeste is shared, so the zero counts at the end also show that earlier refused
    // cases left nothing behind.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.defeito);
        QStringList l = GeradorChave::Linhas();
        c.plantar(l);
        const TResultadoTarefa r = Carregar(l);
        // A refusal is a Falha with code 0209, unlike the Excecao of a failed write.
        EXPECT_EQ(r.Situacao, TResultadoTarefa::TSituacao::Falha);
        EXPECT_EQ(r.Codigo, QStringLiteral("0209"));
        const QList<Achado> achados = Achados();
        ASSERT_FALSE(achados.isEmpty());
        // Any finding may match, not only the first; expected content is compared trimmed, as
        // Achados trims what it reads, so inner spaces still count.
        const bool achou = std::any_of(achados.begin(), achados.end(), [&](const Achado& a) {
            return a.mensagem == c.mensagem && a.linha == c.linha && a.conteudo == c.conteudo.trimmed();
        });
        EXPECT_TRUE(achou) << "primeiro: " << achados[0].mensagem << " linha " << achados[0].linha << " "
                           << achados[0].conteudo.toStdString();
        EXPECT_EQ(Linhas(), (QList<int>{0, 0, 0}));
    }
}

// A row that cannot be stored rolls back the rows already stored of the file.
TEST_F(ArquivoChave, FalhaAoGravarDesfazOArquivoTodo)
{
    // With inserts into the worker table made to fail, the responsible and company rows already
    // inserted must be rolled back as well.
    FazerFalhar(b.Banco(), QStringLiteral("VTQTBG21_EMPREGADO_HMLGO"), QStringLiteral("INSERT"));
    const TResultadoTarefa r = Carregar(GeradorChave::Linhas({1, 3, '1'}));
    EXPECT_EQ(r.Situacao, TResultadoTarefa::TSituacao::Excecao);
    EXPECT_EQ(Linhas(), (QList<int>{0, 0, 0}));
}

TEST_F(ArquivoChave, ExclusaoLevaEmpresasETrabalhadores)
{
    // The second file adds one header, one company and one worker, taking the counts from 1/2/4 to
    // 2/3/5.
    ASSERT_TRUE(Carregar(GeradorChave::Linhas({2, 2, '1'})).Sucesso());
    const QString primeiro = Carregado();
    ASSERT_TRUE(Carregar(GeradorChave::Linhas({1, 1, '2'})).Sucesso());
    EXPECT_EQ(Linhas(), (QList<int>{2, 3, 5}));

    OcorrenciasChave::ExcluirEmpresa(b.Banco(), primeiro, 2);
    EXPECT_EQ(Linhas(), (QList<int>{2, 2, 3}));
    EXPECT_EQ(OcorrenciasChave::Empresas(b.Banco(), primeiro).size(), 1);

    // Deleting the whole first file removes its header, its other company and that company's two
    // workers, leaving only the second file's 1/1/1.
    OcorrenciasChave::Excluir(b.Banco(), primeiro);
    EXPECT_EQ(Linhas(), (QList<int>{1, 1, 1}));
    // A second delete of the same file must raise ENegocio with code 0144; returning normally
    // fails the test.
    try {
        OcorrenciasChave::Excluir(b.Banco(), primeiro);
        FAIL() << "a file already deleted";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("0144"));
    }
}

// The whole road on the command line: load, list, print, delete.
TEST(ChavePelaLinhaDeComando, CarregaListaImprimeEExclui)
{
    // Runs the built command-line program against its own database: one company with two workers
    // is loaded, listed, printed and deleted.
    BancoTeste b;
    const QString caminho = b.Pasta() + QStringLiteral("/OCORRENCIA.txt");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GeradorChave::Bytes(GeradorChave::Linhas({1, 2, '1'})));
    f.close();

    ExecucaoCli r = RodarCli(
        b, {QStringLiteral("carregar"), QStringLiteral("chave"), QStringLiteral("--arquivo"), caminho});
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_TRUE(r.Saida.contains(QStringLiteral("Carga concluída."))) << r.Saida.toStdString();
    // The result line goes to standard output and the progress text to standard error.
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("Incluindo informações na base"))) << r.Erros.toStdString();

    r = RodarCli(b, {QStringLiteral("chaves"), QStringLiteral("--json")});
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    const QJsonArray arquivos = QJsonDocument::fromJson(r.Saida.toUtf8()).array();
    ASSERT_EQ(arquivos.size(), 1) << r.Saida.toStdString();
    const QString arquivo = arquivos[0].toObject()[QStringLiteral("arquivo")].toString();
    EXPECT_EQ(arquivos[0].toObject()[QStringLiteral("estado")].toString(), QStringLiteral("1"));
    // Through the command line the receipt date is the current date, unlike Carregar above, which
    // passes a fixed one.
    EXPECT_EQ(arquivos[0].toObject()[QStringLiteral("recebimento")].toString(),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    r = RodarCli(b, {QStringLiteral("chaves"), arquivo, QStringLiteral("--json")});
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    const QJsonArray empresas = QJsonDocument::fromJson(r.Saida.toUtf8()).array();
    ASSERT_EQ(empresas.size(), 1);
    EXPECT_EQ(empresas[0].toObject()[QStringLiteral("trabalhadores")].toArray().size(), 2);

    const QString pdf = b.Pasta() + QStringLiteral("/ocorrencias.pdf");
    r = RodarCli(
        b, {QStringLiteral("relatorio"), QStringLiteral("ocorrencia-chave"), arquivo, QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));

    r = RodarCli(b, {QStringLiteral("excluir-chave"), arquivo, QStringLiteral("999")});
    // Exit code 2 for a key that is not stored, and the file's responsible row is still there.
    EXPECT_EQ(r.Codigo, 2) << "a key that is not stored deletes nothing";
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG19_RESPONSAVEL_HMLGO")), 1);
    // Without a key the whole file is deleted, down to its workers.
    r = RodarCli(b, {QStringLiteral("excluir-chave"), arquivo});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG21_EMPREGADO_HMLGO")), 0);
}
