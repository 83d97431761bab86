/*
 * Runs the payroll-file import end to end against a test database and checks what it leaves
 * behind. Each test writes a file of fixed-width records with the generator, runs it through a job
 * of the payroll mode, and then reads the registration tables, the findings table and the keys the
 * loader kept. The fixture holds the database, the file path and the keys from the last run.
 * Importar builds the loader, hands it to the job, runs it, and copies the loader's keys
 * afterwards. Cadastro snapshots every registration table as sorted text, so a failed, cancelled
 * or refused run can be shown to leave the registration exactly as it was. Achados lists the
 * findings in the order they were recorded.
 */
#include "db/EBancoDados.h"
#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqFolha.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GeradorFolha.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace G = GeradorFolha;

namespace {

using S = TResultadoTarefa::TSituacao;

// Every row of the registration tables, sorted: equal texts mean an
// untouched registration.
const char* const TabelasCadastro[] = {"VTQTBG01_ABERTURA_RECOLHIMENTO",
                                       "VTQTBG02_EMPRESA",
                                       "VTQTBG03_EMPREGADO",
                                       "VTQTBG04_VINCULO_EMPREGATICIO",
                                       "VTQTBG05_ALTERACAO_CADASTRAL",
                                       "VTQTBG06_INFORMACAO_RESCISAO",
                                       "VTQTBG07_COMPLEMENTO_SALDO",
                                       "VTQTBG10_CONTA_EMPREGADO_FGTS"};

// Builds one text per table, in the fixed order of TabelasCadastro. Each record becomes its fields
// joined by '|', and each table is prefixed with its name. Two calls return equal strings only
// when every table holds the same rows as text, whatever order the database returns them in. An
// empty table still contributes its "NAME:" prefix.
QString Cadastro(TIbxUtils& banco)
{
    QStringList tudo;
    for (const char* tabela : TabelasCadastro) {
        // SELECT * makes every column count, including columns that no test names, so a change
        // anywhere in a row shows up in the comparison.
        auto ds = banco.OpenQuery(QStringLiteral("SELECT * FROM ") + QLatin1String(tabela));
        QStringList linhas;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList campos;
            for (int i = 0; i < ds->FieldCount(); ++i)
                campos << ds->Fields(i).AsString();
            linhas << campos.join(u'|');
        }
        // The query has no ORDER BY, so the rows are sorted here; otherwise two reads of identical
        // tables could compare unequal.
        linhas.sort();
        // The table-name prefix keeps the rows of one table from running into the next, so moving
        // a row between tables still changes the text.
        tudo << QLatin1String(tabela) + u':' + linhas.join(u'\n');
    }
    return tudo.join(u'\n');
}

// A finding as stored: message, line, record type and content.
struct TAchado {
    int Mensagem = 0;
    int Linha = 0;
    QString Registro;
    QString Conteudo;
};

// Reads only the findings of file number 1, ordered by their sequence number. The last element is
// therefore the last finding recorded, which the tests compare with the job's code. The record
// type and content are trimmed so that column padding never affects an equality check.
std::vector<TAchado> Achados(TIbxUtils& banco)
{
    auto ds = banco.OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, NU_LINHA_ERRO, CO_REGISTRO, DE_CONTEUDO_CAMPO FROM "
                                             "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1 "
                                             "ORDER BY NU_INCONSISTENCIA"));
    std::vector<TAchado> achados;
    for (ds->First(); !ds->Eof(); ds->Next())
        achados.push_back({ds->Fields(0).AsInteger(), ds->Fields(1).AsInteger(), ds->Fields(2).AsString().trimmed(),
                           ds->Fields(3).AsString().trimmed()});
    return achados;
}

QString Descrever(const std::vector<TAchado>& achados)
{
    QStringList s;
    for (const TAchado& a : achados)
        s << QStringLiteral("%1@%2[%3]'%4'").arg(a.Mensagem).arg(a.Linha).arg(a.Registro, a.Conteudo);
    return s.join(QStringLiteral(", "));
}

// Each test gets a new fixture, and so a fresh BancoTeste. Chaves is overwritten by every call to
// Importar, so it always describes the most recent run.
class Folha : public ::testing::Test {
protected:
    BancoTeste b;
    // This line relies on member order: b is declared before Caminho, so b.Pasta() is usable when
    // Caminho is initialized. Reordering these fields would read an unconstructed object.
    QString Caminho = b.Pasta() + QStringLiteral("/DRAV.re");
    TArrRegRegistro Chaves;

    // Runs before every test body, so each test starts from the same prepared database.
    void SetUp() override { G::PrepararBanco(b.Banco()); }

    // The import as the windows run it: a job of mode 1.
    TResultadoTarefa Importar(const std::function<void(TTarefa&, const QString&, int)>& aoProgredir = {})
    {
        // The raw pointer is taken before the move, because after std::move the unique_ptr is
        // empty. The pointer is later used to read the keys while tarefa is still in scope.
        auto carregador = std::make_unique<TCarregadorFolha>(b.Banco(), Caminho);
        TCarregadorFolha* c = carregador.get();
        TTarefa tarefa(b.Banco(), TModoTarefa::Folha, std::move(carregador));
        if (aoProgredir)
            tarefa.AoProgredir = [&](const QString& etapa, int posicao, int) { aoProgredir(tarefa, etapa, posicao); };
        const TResultadoTarefa r = tarefa.Executar();
        // The keys are copied on every outcome, not only on success. The large-file test depends
        // on this to see an empty key list after a refused file.
        Chaves = c->Chaves();
        return r;
    }
    // Writes the lines and then imports. The overload without lines imports whatever is at
    // Caminho, which lets tests write raw bytes, an empty file, a sparse file, or delete the file.
    TResultadoTarefa Importar(const QStringList& linhas)
    {
        G::Gravar(Caminho, linhas);
        return Importar();
    }
    // Trimmed so surrounding spaces in the stored text do not affect comparisons.
    QString Valor(const QString& sql) const { return b.Valor(sql).trimmed(); }
};

// Header, two companies, three workers, two complements, trailer.
G::TOpcoes Pequeno() { return {3, 2, 2, false}; }

// Checks field by field that a valid small file is stored as written.
TEST_F(Folha, ArquivoValidoGravaCadaRegistroComoOArquivoDiz)
{
    const TResultadoTarefa r = Importar(G::Linhas(Pequeno()));
    // On failure, the job's code and every recorded finding are printed, so a broken rule is
    // visible without opening the database.
    ASSERT_EQ(r.Situacao, S::Sucesso) << r.Codigo.toStdString() << " " << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_TRUE(r.Codigo.isEmpty());
    EXPECT_TRUE(Achados(b.Banco()).empty());

    // The responsible party and the payment date of the movement.
    EXPECT_EQ(Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL || '|' || NO_CONTATO || '|' || NU_DDD || '|' || "
                                   "NU_TELEFONE || '|' || NU_CEP || '|' || CO_ENDERECO_VIRTUAL_CONTATO FROM "
                                   "VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSCRICAO = 191")),
              QStringLiteral("RESPONSAVEL DA FOLHA|MARIA SOUZA|61|33334444|70040010|folha@empresa.com.br"));
    // The payment date reads back as day/month/year text, while the bond dates concatenated below
    // read back as year-month-day.
    EXPECT_EQ(Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO")),
              QStringLiteral("15/05/2024"));
    // The companies with their codes.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'")), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NU_IBGE || '|' || NU_INSS || '|' || NU_SIMPLES || '|' || SG_UF FROM "
                                   "VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                        .arg(G::CNPJ(1))),
              QStringLiteral("6201501|515|1|DF"));
    // Workers, bonds outside the movement and their rescission data.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG03_EMPREGADO")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NO_EMPREGADO || '|' || NU_CTPS || '|' || NU_SERIE_CTPS || '|' || "
                                   "IC_SEXO || '|' || NU_GRAU_INSTRUCAO || '|' || DT_NASCIMENTO || '|' || "
                                   "COALESCE(NU_INSCRICAO_CPF, 'nulo') FROM VTQTBG03_EMPREGADO WHERE NU_PIS = %1")
                        .arg(G::PIS(2))),
              QStringLiteral("JOSE DIBABABA DA SILVA|1234567|12345|1|7|1980-05-10|nulo"));
    // All three bonds are stored with IC_ESTADO_MOVIMENTO = 0.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CO_MOVIMENTACAO || '|' || CO_CBO || '|' || CO_SAQUE || '|' || "
                                   "DT_OPCAO || '|' || IC_AVISO_PREVIO || '|' || DT_INICIO_AVISO_PRVO || '|' || "
                                   "IC_REPOSICAO_VAGAS || '|' || QT_HORAS_TRBS_SMNA || '|' || DT_MOVIMENTACAO_VINCULO "
                                   "|| '|' || COALESCE(NU_BANCO_CONTA, 'nulo') FROM VTQTBG04_VINCULO_EMPREGATICIO "
                                   "WHERE NU_PIS = %1")
                        .arg(G::PIS(0))),
              QStringLiteral("I1|002521|01|2015-03-02|1|2024-03-16|N|44|2024-04-15|nulo"));
    // In SQL, || with a NULL operand yields NULL, so each nullable column is wrapped in COALESCE.
    // Without it, one null field would blank the whole compared line instead of showing 'nulo'.
    EXPECT_EQ(Valor(QStringLiteral("SELECT VR_REMUNERACAO_ANTERIOR_RSCSO || '|' || VR_REMUNERACAO_RESCISAO || '|' || "
                                   "IC_TIPO_PNSO_ALMNA || '|' || COALESCE(VR_SALDO_RESCISORIO, 'nulo') || '|' || "
                                   "IC_ORIGEM_SALDO_RESCISORIO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1")
                        .arg(G::PIS(1))),
              QStringLiteral("3000.00|1500.00|N|nulo|N"));
    // Two competences for each of workers 0 and 2, with their deposits summed on the rescission row.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_COMPLEMENTO = '1'")), 4);
    // One competence of worker 2, 2023-06, with its remuneration and deposit stored as two-decimal
    // values.
    EXPECT_EQ(Valor(QStringLiteral("SELECT VR_REMUNERACAO || '|' || VR_DEPOSITO FROM VTQTBG07_COMPLEMENTO_SALDO "
                                   "WHERE NU_PIS = %1 AND AA_COMPETENCIA = 2023 AND MM_COMPETENCIA = 6")
                        .arg(G::PIS(2))),
              QStringLiteral("2500.00|200.00"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1")
                        .arg(G::PIS(0))),
              QStringLiteral("408"));
    // The keys kept for the balance request: each worker once, in file order,
    // with its company's name.
    ASSERT_EQ(Chaves.size(), 3u);
    // Every kept key is a record of type 40, one per worker.
    for (const TRegRegistro& k : Chaves)
        EXPECT_EQ(k[0], QStringLiteral("40"));
    // Field 3 holds the company name, field 4 the PIS and field 7 the worker's name, as these
    // assertions use them.
    EXPECT_EQ(Chaves[0][3].trimmed(), QStringLiteral("EMPRESA BABABABA"));
    EXPECT_EQ(Chaves[0][4].toLongLong(), G::PIS(0));
    EXPECT_EQ(Chaves[0][7].trimmed(), QStringLiteral("JOSE BABABABA DA SILVA"));
    // Worker 2 belongs to the second company in the file, so its key carries a different company
    // name than worker 0.
    EXPECT_NE(Chaves[2][3], Chaves[0][3]);
}

// One planted defect per group of rules: the finding it leaves and a
// registration the failed file did not touch.
struct TDefeito {
    const char* Nome;
    std::function<void(QStringList&)> Plantar;
    int Mensagem;
    int Linha;
    const char* Registro;
};

// Replaces text at a position of one line in place, so a planted defect changes one field and
// leaves the other records as generated.
void Trocar(QStringList& l, int indice, int posicao, const QString& texto)
{
    l[indice] = G::Trocar(l[indice], posicao, texto);
}
// Left-pads with zeros to the given width; for example, Num(7, 5) gives "00007". A number longer
// than the width is not cut.
QString Num(qint64 n, int tamanho) { return QString::number(n).rightJustified(tamanho, u'0'); }

// The static table is built once, on the first call, and reused by every loop that iterates it.
const std::vector<TDefeito>& Defeitos()
{
    static const std::vector<TDefeito> casos = {
        // Structure.
        {"tres linhas", [](QStringList& l) { l = l.mid(0, 3); }, 385, 0, ""},
        {"tipo desconhecido", [](QStringList& l) { Trocar(l, 4, 1, QStringLiteral("20")); }, 113, 5, ""},
        {"empresa seguida do trailer", [](QStringList& l) { l.remove(6, 2); }, 135, 7, ""},
        {"segundo cabecalho", [](QStringList& l) { l.insert(4, G::Cabecalho()); }, 135, 5, ""},
        // Inscriptions.
        {"CNPJ invalido", [](QStringList& l) { Trocar(l, 1, 17, QStringLiteral("0")); }, 21, 2, "10"},
        {"PIS com letra", [](QStringList& l) { Trocar(l, 4, 33, QStringLiteral("X")); }, 11, 5, "40"},
        {"admissao antes de 1900", [](QStringList& l) { Trocar(l, 4, 44, QStringLiteral("01011899")); }, 43, 5, "40"},
        // Order and belonging.
        {"empresas fora de ordem",
         [](QStringList& l) {
             for (int i : {1, 2, 3, 4})
                 Trocar(l, i, i == 1 ? 4 : 4, Num(G::CNPJ(100), 14));
         },
         232, 6, "10"},
        {"PIS fora de ordem",
         [](QStringList& l) {
             for (int i : {2, 3})
                 Trocar(l, i, 33, Num(G::PIS(50), 11));
         },
         232, 5, "40"},
        {"trabalhador de outra empresa", [](QStringList& l) { Trocar(l, 4, 4, Num(G::CNPJ(1), 14)); }, 349, 5, "40"},
        {"vinculo repetido", [](QStringList& l) { l[4] = l[2]; }, 359, 5, "40"},
        {"complemento de outro trabalhador", [](QStringList& l) { Trocar(l, 3, 33, Num(G::PIS(9), 11)); }, 349, 4,
         "43"},
        // Header.
        {"tipo de remessa", [](QStringList& l) { Trocar(l, 0, 54, QStringLiteral("3")); }, 131, 1, "00"},
        {"data de pagamento vazia", [](QStringList& l) { Trocar(l, 0, 292, QStringLiteral("00000000")); }, 62, 1, "00"},
        {"data de pagamento invalida", [](QStringList& l) { Trocar(l, 0, 292, QStringLiteral("32052024")); }, 63, 1,
         "00"},
        {"pagamento fora da janela", [](QStringList& l) { Trocar(l, 0, 292, QStringLiteral("14062024")); }, 201, 1,
         "00"},
        {"pagamento num sabado", [](QStringList& l) { Trocar(l, 0, 292, QStringLiteral("18052024")); }, 397, 1, "00"},
        {"contato com digito", [](QStringList& l) { Trocar(l, 0, 100, QStringLiteral("MARIA 2")); }, 97, 1, "00"},
        // Company, worker and trailer fields.
        {"UF inexistente", [](QStringList& l) { Trocar(l, 5, 192, QStringLiteral("XX")); }, 133, 6, "10"},
        {"zeros da empresa", [](QStringList& l) { Trocar(l, 1, 20, QStringLiteral("1")); }, 13, 2, "10"},
        {"CBO inexistente", [](QStringList& l) { Trocar(l, 2, 149, QStringLiteral("999999")); }, 337, 3, "40"},
        {"sexo com letra", [](QStringList& l) { Trocar(l, 6, 136, QStringLiteral("X")); }, 11, 7, "40"},
        {"percentual com pensao em valor",
         [](QStringList& l) { Trocar(l, 4, 254, QStringLiteral("V01000") + Num(10000, 15)); }, 335, 5, "40"},
        {"valor com pensao percentual",
         [](QStringList& l) { Trocar(l, 4, 254, QStringLiteral("P01000") + Num(10000, 15)); }, 334, 5, "40"},
        {"branco preenchido", [](QStringList& l) { Trocar(l, 2, 330, QStringLiteral("X")); }, 9, 3, "40"},
        {"sem marca de fim no meio", [](QStringList& l) { Trocar(l, 4, 360, QStringLiteral("#")); }, 211, 5, "40"},
        {"trailer sem noves", [](QStringList& l) { Trocar(l, 8, 3, QStringLiteral("8")); }, 10, 9, "90"},
        // Complements.
        {"complemento vazio",
         [](QStringList& l) { l[3] = G::Complemento(G::CNPJ(0), G::PIS(0), 1, {QString(21, u'0')}); }, 360, 4, "43"},
        {"item depois de um vazio",
         [](QStringList& l) {
             l[3] = G::Complemento(G::CNPJ(0), G::PIS(0), 1,
                                   {G::Item(QStringLiteral("202306"), 100000), QString(21, u'0'),
                                    G::Item(QStringLiteral("202308"), 100000)});
         },
         361, 4, "43"},
        {"competencia repetida",
         [](QStringList& l) {
             l.insert(4, G::Complemento(G::CNPJ(0), G::PIS(0), 1, {G::Item(QStringLiteral("202307"), 100000)}));
         },
         292, 5, "43"},
        {"competencia depois da rescisao",
         [](QStringList& l) {
             l[3] = G::Complemento(G::CNPJ(0), G::PIS(0), 1, {G::Item(QStringLiteral("202405"), 100000)});
         },
         411, 4, "43"},
    };
    return casos;
}

// Every case starts from a fresh copy of the good lines and is compared with one snapshot taken
// before the loop. Every failed run must therefore leave the registration untouched, and nothing
// can accumulate from one case to the next.
TEST_F(Folha, CadaDefeitoDeixaSeuAchadoEONadaNoCadastro)
{
    const QString antes = Cadastro(b.Banco());
    for (const TDefeito& d : Defeitos()) {
        SCOPED_TRACE(d.Nome);
        QStringList linhas = G::Linhas(Pequeno());
        d.Plantar(linhas);
        const TResultadoTarefa r = Importar(linhas);
        EXPECT_EQ(r.Situacao, S::Falha);
        const std::vector<TAchado> achados = Achados(b.Banco());
        // Other findings may appear alongside the planted one; only the presence of the expected
        // message, line and record type is required.
        const bool achou = std::any_of(achados.begin(), achados.end(), [&](const TAchado& a) {
            return a.Mensagem == d.Mensagem && a.Linha == d.Linha && a.Registro == QLatin1String(d.Registro);
        });
        EXPECT_TRUE(achou) << Descrever(achados).toStdString();
        // The job's code is the last finding's message as four digits; for example, a last finding
        // of 11 gives "0011". With no findings, the expected code is "0000".
        EXPECT_EQ(r.Codigo, QString::number(achados.empty() ? 0 : achados.back().Mensagem).rightJustified(4, u'0'));
        EXPECT_EQ(Cadastro(b.Banco()), antes);
    }
}

// The file is read again by each phase, not held: a large good file stores
// every row, and a fault near its end still stores nothing and is told alone
// (an unknown type outranks an order fault found earlier in the file).
TEST_F(Folha, ArquivoGrandeLidoPorFasesGuardaTudoOuNada)
{
    // The 3,782 lines are 1 header, 30 companies, 3,000 workers, 750 complements and 1 trailer,
    // which matches the 2 * 750 complement rows checked after the good run.
    const G::TOpcoes grande{3000, 30, 4, false}; // 3,782 lines
    const QStringList bom = G::Linhas(grande);
    // The trailer is the last line, so size - 2 is the record just before it.
    const int ultimo = static_cast<int>(bom.size()) - 2; // the last worker's record 40
    ASSERT_TRUE(bom[ultimo].startsWith(QStringLiteral("40")));
    const QString antes = Cadastro(b.Banco());
    const struct {
        const char* nome;
        std::function<void(QStringList&)> plantar;
        QString achados;
    } casos[] = {
        {"tipo desconhecido depois de uma quebra de ordem",
         [&](QStringList& l) {
             // Inserting a header at index 4 shifts every later line by one. The last worker moves
             // to index ultimo + 1, and its finding is reported on file line ultimo + 2. The
             // expected text lists only the unknown-type finding, so the order fault found earlier
             // must not be recorded with it.
             l.insert(4, G::Cabecalho());
             Trocar(l, ultimo + 1, 1, QStringLiteral("20"));
         },
         QStringLiteral("113@%1[]'20'").arg(ultimo + 2)},
        {"PIS com letra no fim", [&](QStringList& l) { Trocar(l, ultimo, 33, QStringLiteral("X")); },
         QStringLiteral("11@%1[40]'PIS/PASEP: X%2'").arg(ultimo + 1).arg(Num(G::PIS(2999), 11).mid(1))},
        {"sexo com letra no fim", [&](QStringList& l) { Trocar(l, ultimo, 136, QStringLiteral("X")); },
         QStringLiteral("11@%1[40]'Sexo: X'").arg(ultimo + 1)},
    };
    // Each case edits its own copy of the good lines, so one planted fault never carries into the
    // next case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList linhas = bom;
        c.plantar(linhas);
        const TResultadoTarefa r = Importar(linhas);
        EXPECT_EQ(r.Situacao, S::Falha);
        EXPECT_EQ(Descrever(Achados(b.Banco())), c.achados);
        // A refused file leaves the loader with no keys, even though the good file would have
        // produced 3,000.
        EXPECT_TRUE(Chaves.empty());
        EXPECT_EQ(Cadastro(b.Banco()), antes);
    }
    // The good file runs last, after the refused ones, so it also shows that those failures left
    // nothing behind that blocks a full store.
    const TResultadoTarefa r = Importar(bom);
    ASSERT_EQ(r.Situacao, S::Sucesso) << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'")), 30);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")), 3000);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO")), 2 * 750);
    ASSERT_EQ(Chaves.size(), 3000u);
    EXPECT_EQ(Chaves.back()[4].toLongLong(), G::PIS(2999));
}

// A file rewritten while the run reads it again is a file that cannot be
// read: refused whole, whatever phase saw the change.
TEST_F(Folha, ArquivoTrocadoDuranteAImportacaoNaoGravaNada)
{
    // The callback rewrites the file the first time the named phase reports progress. The run must
    // then refuse the whole file with message 151, whichever phase saw the change.
    for (const QString& etapa : {QStringLiteral("Validando informações"), QStringLiteral("Incluindo informações na base")}) {
        SCOPED_TRACE(etapa.toStdString());
        const QStringList linhas = G::Linhas({600, 3, 5, false});
        G::Gravar(Caminho, linhas);
        const QString antes = Cadastro(b.Banco());
        bool trocado = false;
        const TResultadoTarefa r = Importar([&](TTarefa&, const QString& texto, int) {
            // The trocado flag limits the rewrite to one time, and progress from other phases is
            // ignored, so the change always lands inside the chosen phase.
            if (texto != etapa || trocado)
                return;
            QStringList outras = linhas;
            // The changed file differs from the original only in text on its third line; the
            // number of lines stays the same.
            Trocar(outras, 2, 54, QStringLiteral("MARIA"));
            G::Gravar(Caminho, outras);
            trocado = true;
        });
        ASSERT_TRUE(trocado);
        EXPECT_EQ(r.Situacao, S::Falha);
        const std::vector<TAchado> achados = Achados(b.Banco());
        ASSERT_FALSE(achados.empty());
        EXPECT_EQ(achados.back().Mensagem, 151) << Descrever(achados).toStdString();
        EXPECT_EQ(Cadastro(b.Banco()), antes);
    }
}

// A date field of a worker record: a number that names no day is judged by
// the field's own rule (its code, the field as content); a text that is not a
// number is the format error 0212 with the field's label.
TEST_F(Folha, DataInexistenteTemOCodigoDoCampoEDataNaoNumerica0212)
{
    // Positions come from the worker record layout the generator writes. For a date that is not a
    // real day, the expected content is the raw field. For a non-numeric date, the content is the
    // field's label followed by the text.
    const struct {
        const char* campo;
        int posicao;
        const char* texto;
        int mensagem;
        const char* conteudo;
    } casos[] = {
        {"admissão", 44, "31022015", 46, "31022015"},
        {"nascimento", 139, "31021986", 55, "31021986"},
        {"opção", 155, "31022015", 60, "31022015"},
        {"movimento", 165, "31022024", 51, "31022024"},
        {"início do aviso", 177, "31022024", 331, "31022024"},
        {"dissídio", 186, "31022024", 48, "31022024"},
        {"admissão não numérica", 44, "1A032015", 212, "Data de Admissão: 1A032015"},
        {"nascimento não numérico", 139, "1A051980", 212, "Data Nascimento: 1A051980"},
        {"movimento não numérico", 165, "15A42024", 212, "Data Movimento: 15A42024"},
    };
    const QString antes = Cadastro(b.Banco());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        QStringList linhas = G::Linhas(Pequeno());
        Trocar(linhas, 4, c.posicao, QLatin1String(c.texto)); // the second worker, line 5
        EXPECT_EQ(Importar(linhas).Situacao, S::Falha);
        const std::vector<TAchado> achados = Achados(b.Banco());
        // A null conteudo matches any content. The check on the next lines uses this to assert
        // that no format error 212 of any content accompanies a field's own date rule.
        const auto achado = [&](int mensagem, const QString& conteudo) {
            return std::any_of(achados.begin(), achados.end(), [&](const TAchado& a) {
                return a.Mensagem == mensagem && a.Linha == 5 && a.Registro == QLatin1String("40")
                    && (conteudo.isNull() || a.Conteudo == conteudo);
            });
        };
        // fromUtf8 is needed because the expected labels carry accented letters.
        EXPECT_TRUE(achado(c.mensagem, QString::fromUtf8(c.conteudo))) << Descrever(achados).toStdString();
        if (c.mensagem != 212) {
            EXPECT_FALSE(achado(212, QString())) << Descrever(achados).toStdString();
        }
        EXPECT_EQ(Cadastro(b.Banco()), antes);
    }
}

// An office's file as it comes: a CNPJ company of FPAS 515 and a CEI company
// of FPAS 604 with the simplified option 4, a worker with a dissídio followed
// by one with complements, workers of other dates. Each record is judged on
// its own values, so none of them inherits a rule of the record before.
TEST_F(Folha, CadaRegistroJulgadoPelosSeusValores)
{
    // The second company's inscription, which is used both as a company inscription and as the
    // inscription of its worker and complement.
    const qint64 cei = 157132606120LL;
    QStringList l;
    l << G::Cabecalho();
    l << G::Empresa(G::CNPJ(0), 0);
    // A dissídio after the rescission (its worker has no remuneration in the
    // file): no complement may follow this worker.
    QString comDissidio = G::Trabalhador(G::CNPJ(0), G::PIS(0), 0);
    // Position 186 starts the dissídio date, as the date table above shows. The date is followed
    // by two zero-padded amount fields of widths 15 and 30.
    comDissidio = G::Trocar(comDissidio, 186, QStringLiteral("01052024") + Num(50000, 15) + Num(0, 30));
    l << comDissidio;
    // The next worker has no dissídio and brings complements.
    l << G::Trabalhador(G::CNPJ(0), G::PIS(1), 1);
    l << G::Complemento(G::CNPJ(0), G::PIS(1), 1);
    // A CEI company (type 2 after type 1): FPAS 604 with option 4 holds only for a CEI.
    QString empresaCei = G::Empresa(cei, 1);
    // Position 3 takes the inscription type 2, followed by the 14-digit inscription, so the
    // company is written as a CEI.
    empresaCei = G::Trocar(empresaCei, 3, QStringLiteral("2") + Num(cei, 14));
    empresaCei = G::Trocar(empresaCei, 213, QStringLiteral("4604"));
    l << empresaCei;
    // Its worker: admitted and opted in 2021, other movement, notice and birth dates.
    QString trabalhadorCei = G::Trabalhador(cei, G::PIS(2), 2);
    trabalhadorCei = G::Trocar(trabalhadorCei, 3, QStringLiteral("2") + Num(cei, 14));
    // Positions 44, 139, 155, 165 and 177 are the admission, birth, option, movement and notice
    // dates used in the date test. Position 164 holds the movement code I1, and position 176 holds
    // the notice indicator. The stored dates 2021-10-10, 2024-04-20 and 2024-03-21 checked below
    // come from these edits.
    trabalhadorCei = G::Trocar(trabalhadorCei, 44, QStringLiteral("10102021"));
    trabalhadorCei = G::Trocar(trabalhadorCei, 139, QStringLiteral("01011990"));
    trabalhadorCei = G::Trocar(trabalhadorCei, 155, QStringLiteral("10102021I120042024"));
    trabalhadorCei = G::Trocar(trabalhadorCei, 176, QStringLiteral("121032024"));
    l << trabalhadorCei;
    QString complementoCei = G::Complemento(cei, G::PIS(2), 2, {G::Item(QStringLiteral("202310"), 180000)});
    complementoCei = G::Trocar(complementoCei, 3, QStringLiteral("2") + Num(cei, 14));
    // The complement gets the same inscription and admission date as its worker, so it belongs to
    // that bond.
    complementoCei = G::Trocar(complementoCei, 44, QStringLiteral("10102021"));
    l << complementoCei;
    l << G::Trailer();

    const TResultadoTarefa r = Importar(l);
    ASSERT_EQ(r.Situacao, S::Sucesso) << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_TRUE(Achados(b.Banco()).empty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA || '|' || NU_INSS || '|' || NU_SIMPLES FROM "
                                   "VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                        .arg(cei)),
              QStringLiteral("2|604|4"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NU_INSS FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(G::CNPJ(0))),
              QStringLiteral("515"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DT_ADMISSAO_VINCULO || '|' || DT_MOVIMENTACAO_VINCULO || '|' || "
                                   "DT_INICIO_AVISO_PRVO FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1")
                        .arg(G::PIS(2))),
              QStringLiteral("2021-10-10|2024-04-20|2024-03-21"));
    // Worker 1 stores no dissídio date, showing that it did not inherit the dissídio written on
    // the worker before it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(DT_DISSIDIO, 'nula') FROM VTQTBG06_INFORMACAO_RESCISAO WHERE "
                                   "NU_PIS = %1")
                        .arg(G::PIS(1))),
              QStringLiteral("nula"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(G::PIS(1))), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1 AND NU_COMPLEMENTO = '2'")
                           .arg(G::PIS(2))),
              1);
}

// The payment date is checked in order and stops at the first failure.
TEST_F(Folha, DataDePagamentoDaUmAchadoSo)
{
    QStringList linhas = G::Linhas(Pequeno());
    // Message 201 is checked before the day of the week, so only it is recorded.
    linhas[0] = G::Trocar(linhas[0], 292, QStringLiteral("18052025")); // outside the window and a Sunday
    // The job's result is ignored here; only the recorded findings are checked.
    Importar(linhas);
    const std::vector<TAchado> achados = Achados(b.Banco());
    ASSERT_EQ(achados.size(), 1u) << Descrever(achados).toStdString();
    EXPECT_EQ(achados[0].Mensagem, 201);
    EXPECT_EQ(achados[0].Conteudo, QStringLiteral("18052025"));
}

// The database refusing a store in the last phase is no defect of the file:
// the job ends with the database's own failure, the rows stored before it go
// back, and no finding is recorded against the file.
TEST_F(Folha, FalhaDoBancoAoGravarNaoViraAchado)
{
    // The trigger raises the exception only when the rescission row of worker 2 is inserted. By
    // that point, rows of the earlier workers have already been written in the same run, and the
    // run must undo them.
    b.Banco().ExecuteSQL(QStringLiteral("CREATE EXCEPTION E_TESTE_FOLHA 'recusado pelo banco'"));
    b.Banco().ExecuteSQL(QStringLiteral("CREATE TRIGGER T_TESTE_FOLHA FOR VTQTBG06_INFORMACAO_RESCISAO BEFORE INSERT "
                                        "AS BEGIN IF (NEW.NU_PIS = %1) THEN EXCEPTION E_TESTE_FOLHA; END")
                             .arg(G::PIS(2)));
    const QString antes = Cadastro(b.Banco());
    const TResultadoTarefa r = Importar(G::Linhas(Pequeno()));
    // The Excecao outcome carries the exception as an exception_ptr. It is rethrown so the test
    // can check that the database's own error arrives, with its message, and not a different
    // exception type.
    ASSERT_EQ(r.Situacao, S::Excecao);
    try {
        std::rethrow_exception(r.Excecao);
    } catch (const EBancoDados& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("recusado pelo banco"))) << e.Message().toStdString();
    } catch (...) {
        ADD_FAILURE() << "a falha do banco chegou trocada por outra";
    }
    EXPECT_TRUE(Achados(b.Banco()).empty()) << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_EQ(Cadastro(b.Banco()), antes);
    // No transaction may stay open after the database refused a write.
    EXPECT_FALSE(b.Banco().InTransaction());
}

// A bond already registered is replaced: its complements, changes and
// accounts go, its new values stay, and it leaves the movement.
TEST_F(Folha, SobreOCadastroExistenteSubstituiOVinculo)
{
    // The first import stores the file. Worker 0's bond is then marked as in movement and given an
    // account row and a registration-change row, so replacing the bond has something to remove.
    ASSERT_EQ(Importar(G::Linhas(Pequeno())).Situacao, S::Sucesso);
    const QString pis = QString::number(G::PIS(0));
    const QString chave = QStringLiteral("NU_PIS = %1").arg(pis);
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE ")
                         + chave);
    // The fields are the inscription type, inscription, PIS, category and admission date, matching
    // the columns of the change row inserted below.
    const TChaveVinculo vinculo{1, G::CNPJ(0), G::PIS(0), 1, EncodeDate(2015, 3, 2)};
    Cenario::InserirConta(b.Banco(), vinculo, 7, 1, "900.00");
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, "
                                        "NU_EMPREGADO_VORNA_ALT_CDSTL, IC_CONFIRMACAO) VALUES (1, %1, %2, 1, "
                                        "'2015-03-02', 406, 7, 'N')")
                             .arg(G::CNPJ(0))
                             .arg(pis));

    QStringList linhas = G::Linhas(Pequeno());
    // Position 209 holds the remuneration with two implied decimals, so 410000 reads back as 4100.
    linhas[2] = G::Trocar(linhas[2], 209, Num(410000, 15)); // a new remuneration
    // The complement now has only one item, 2023-09, so the stored complements of this bond must
    // be exactly that one competence.
    linhas[3] = G::Complemento(G::CNPJ(0), G::PIS(0), 1, {G::Item(QStringLiteral("202309"), 100000)});
    const TResultadoTarefa r = Importar(linhas);
    ASSERT_EQ(r.Situacao, S::Sucesso) << Descrever(Achados(b.Banco())).toStdString();

    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ") + chave),
              QStringLiteral("0"));
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT VR_REMUNERACAO_ANTERIOR_RSCSO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE ") + chave),
        QStringLiteral("4100"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG10_CONTA_EMPREGADO_FGTS")), 0);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL")), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(AA_COMPETENCIA * 100 + MM_COMPETENCIA) FROM "
                                   "VTQTBG07_COMPLEMENTO_SALDO WHERE ")
                    + chave),
              QStringLiteral("202309"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE ") + chave),
              QStringLiteral("80"));
    // One row for the responsible party and two for the companies: 1 + 2 = 3, which shows
    // re-importing added no company rows.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 3);
}

// The file's dates are checked against the stored registration, read once:
// a stored complement after the rescission (0441) and a stored bond of the
// worker admitted before the birth date the file gives (0443).
TEST_F(Folha, DatasConferidasContraOCadastroGuardado)
{
    // After a clean first import, the complements of the lowest PIS are moved ten years later, and
    // worker 1 gets a second bond admitted on 1979-01-02. Re-importing the same file must then
    // fail with both date findings.
    ASSERT_EQ(Importar(G::Linhas(Pequeno())).Situacao, S::Sucesso);
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG07_COMPLEMENTO_SALDO SET AA_COMPETENCIA = AA_COMPETENCIA + 10 "
                                        "WHERE NU_PIS = (SELECT MIN(NU_PIS) FROM VTQTBG07_COMPLEMENTO_SALDO)"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO) SELECT "
                                        "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DATE '1979-01-02', "
                                        "CO_MOVIMENTACAO FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ?"),
                         {Sql::Numero(G::PIS(1))});
    const QString antes = Cadastro(b.Banco());
    EXPECT_EQ(Importar(G::Linhas(Pequeno())).Situacao, S::Falha);
    QList<int> mensagens;
    for (const TAchado& a : Achados(b.Banco()))
        mensagens << a.Mensagem;
    EXPECT_TRUE(mensagens.contains(441) && mensagens.contains(443)) << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_EQ(Cadastro(b.Banco()), antes);
}

// Dates read for a check that never compares births (the guide file's) lack
// the admissions: a bond given them asks the database, with the same answer.
TEST_F(Folha, AdmissaoAnteriorSemAsAdmissoesLidasVemDoBanco)
{
    ASSERT_EQ(Importar(G::Linhas(Pequeno())).Situacao, S::Sucesso);
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO) SELECT "
                                        "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DATE '1979-01-02', "
                                        "CO_MOVIMENTACAO FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ?"),
                         {Sql::Numero(G::PIS(1))});
    // Ler and LerComplementos give two different date sets. Both must lead ValidarDataAdmissao to
    // the same answer: 0443 for worker 1, which has the extra 1979 bond, and no code for worker 2.
    const TDatasCadastro completas = TDatasCadastro::Ler(b.Banco());
    const TDatasCadastro soComplementos = TDatasCadastro::LerComplementos(b.Banco());
    for (const TDatasCadastro* datas : {&completas, &soComplementos})
        for (const auto& [pis, codigo] : {std::pair{G::PIS(1), "0443"}, std::pair{G::PIS(2), ""}}) {
            TTrabalhador t(b.Banco());
            // The birth date 1985 and admission 2010 are valid on their own, so only the stored
            // 1979 bond of worker 1 can produce a code.
            t.DataNascimento = EncodeDate(1985, 5, 10);
            TVinculo& v = *t.GetVinculo();
            v.PIS = pis;
            v.Categoria = 1;
            v.DataAdmissao = EncodeDate(2010, 3, 1);
            v.DefinirDatas(datas);
            // ValidarDataAdmissao must return true exactly when no code is expected, and
            // CodigoErro must hold that code, or be empty.
            EXPECT_EQ(v.ValidarDataAdmissao(true), QLatin1String(codigo).isEmpty()) << pis;
            EXPECT_EQ(v.CodigoErro, QLatin1String(codigo)) << pis;
        }
}

// The responsible party that is also a company keeps one row for both roles.
TEST_F(Folha, ResponsavelQueTambemEEmpresa)
{
    // With the responsible party also a company, the two roles share one row in state 'A', so the
    // table has 2 rows instead of 3.
    G::TOpcoes o = Pequeno();
    o.ResponsavelEmpresa = true;
    ASSERT_EQ(Importar(G::Linhas(o)).Situacao, S::Sucesso) << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(G::CNPJ(0))),
        QStringLiteral("A"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 2);
    // On top of itself: still one row, still both roles.
    ASSERT_EQ(Importar(G::Linhas(o)).Situacao, S::Sucesso) << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'A'")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 2);
}

// Cancels at the first progress report with a position above zero in each of the three phases. The
// base, the findings count and the transaction state must all stay as they were.
TEST_F(Folha, CanceladaEmCadaFaseDeixaABaseComoEstava)
{
    for (const QString& etapa : {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                                 QStringLiteral("Incluindo informações na base")}) {
        SCOPED_TRACE(etapa.toStdString());
        G::Gravar(Caminho, G::Linhas({600, 3, 5, false}));
        const QString antes = Cadastro(b.Banco());
        const int achadosAntes = b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO"));
        const TResultadoTarefa r = Importar([&](TTarefa& t, const QString& texto, int posicao) {
            // Requiring posicao > 0 makes the cancel happen after the phase has started working,
            // not at its opening report.
            if (texto == etapa && posicao > 0)
                t.Cancelar();
        });
        EXPECT_EQ(r.Situacao, S::Cancelada);
        EXPECT_EQ(Cadastro(b.Banco()), antes);
        // Cancellation records no findings, so the findings count stays the same.
        EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), achadosAntes);
        EXPECT_FALSE(b.Banco().InTransaction());
    }
}

// Files that are no payroll file at all: refused whole, with a finding.
TEST_F(Folha, EntradasRuins)
{
    const QString antes = Cadastro(b.Banco());
    const auto recusado = [&](int mensagem) {
        const TResultadoTarefa r = Importar();
        EXPECT_EQ(r.Situacao, S::Falha);
        const std::vector<TAchado> achados = Achados(b.Banco());
        EXPECT_FALSE(achados.empty());
        if (!achados.empty()) {
            EXPECT_EQ(achados.front().Mensagem, mensagem) << Descrever(achados).toStdString();
            EXPECT_EQ(achados.front().Linha, 0);
        }
        EXPECT_EQ(Cadastro(b.Banco()), antes);
    };
    {
        SCOPED_TRACE("vazio");
        // An empty file gives the same message as a file with too few lines.
        Escrever(Caminho, QByteArray());
        recusado(385);
    }
    {
        SCOPED_TRACE("outra largura");
        // Each line is cut to 350 characters, so the records no longer have the expected width.
        QStringList linhas = G::Linhas(Pequeno());
        for (QString& l : linhas)
            l = l.left(350);
        G::Gravar(Caminho, linhas);
        recusado(385);
    }
    {
        SCOPED_TRACE("lixo numa linha so");
        QByteArray lixo(1 << 20, '\0');
        for (int i = 0; i < lixo.size(); ++i) {
            // Each byte is i * 7919 % 251 + 1, which lies between 1 and 251, so no byte is zero.
            // Newlines are replaced with 'x', so the whole megabyte is a single line.
            const char c = char(qint64(i) * 7919 % 251 + 1);
            lixo[i] = c == '\n' ? 'x' : c;
        }
        Escrever(Caminho, lixo);
        recusado(151);
    }
    {
        SCOPED_TRACE("200 MB");
        QFile f(Caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(200ll << 20)); // sparse: no disk is written
        f.close();
        // The sparse file is 200 MiB of zero bytes, and it is refused with message 151.
        recusado(151);
    }
    {
        SCOPED_TRACE("arquivo sumiu");
        QFile::remove(Caminho);
        recusado(151);
    }
}

TEST_F(Folha, FimDeLinhaLFELinhasCompridasCarregam)
{
    // Each line gets extra text past the record, and the lines are written with LF endings; both
    // must still load.
    QStringList linhas = G::Linhas(Pequeno());
    for (QString& l : linhas)
        l += QStringLiteral("   resto ignorado");
    G::Gravar(Caminho, linhas, "\n");
    const TResultadoTarefa r = Importar();
    EXPECT_EQ(r.Situacao, S::Sucesso) << Descrever(Achados(b.Banco())).toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")), 3);
}

// A byte that Windows-1252 leaves undefined never reaches a stored name.
TEST_F(Folha, ByteForaDaPaginaDeCodigo)
{
    G::Gravar(Caminho, G::Linhas(Pequeno()));
    QFile f(Caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The whole file is read, one byte is changed, and the same number of bytes is written back
    // from offset 0, so the file keeps its size.
    QByteArray bytes = f.readAll();
    bytes[362 + 53 + 2] = '\x81'; // inside the first company's name
    f.seek(0);
    f.write(bytes);
    f.close();
    const QString antes = Cadastro(b.Banco());
    const TResultadoTarefa r = Importar();
    EXPECT_EQ(r.Situacao, S::Falha);
    const std::vector<TAchado> achados = Achados(b.Banco());
    ASSERT_FALSE(achados.empty());
    EXPECT_EQ(achados.front().Mensagem, 151);
    EXPECT_EQ(achados.front().Linha, 2) << Descrever(achados).toStdString();
    EXPECT_EQ(Cadastro(b.Banco()), antes);
}

// A line shorter than the layout gives short fields the rules refuse.
TEST_F(Folha, LinhaCurtaNaoQuebraNada)
{
    QStringList linhas = G::Linhas(Pequeno());
    linhas[4] = linhas[4].left(60);
    const TResultadoTarefa r = Importar(linhas);
    EXPECT_EQ(r.Situacao, S::Falha);
    const std::vector<TAchado> achados = Achados(b.Banco());
    EXPECT_TRUE(std::any_of(achados.begin(), achados.end(), [](const TAchado& a) { return a.Linha == 5; }))
        << Descrever(achados).toStdString();
}

} // namespace
