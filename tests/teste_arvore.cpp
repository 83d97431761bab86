/*
 * Tests TArvore, the tree built from the database with a responsible root, companies, workers and
 * change records, together with TModeloArvore, the Qt item model that shows it. CenarioArvore
 * loads a scripted database, builds the tree and counts model resets. ArvoreDoCenario reads every
 * company and then attaches a fatal QAbstractItemModelTester. ArvoreSobDemanda leaves companies
 * unread so lazy reading can be checked. MontagemArvore starts without the script and inserts its
 * own rows. The tests cover record order, reads through fetchMore, states and images, searches and
 * counts, state writes, failures, and in-place edits that must not reset the model.
 */
#include "db/EBancoDados.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "model/TModeloArvore.h"
#include "support/BancoTeste.h"
#include "util/ENegocio.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Inscription numbers matched against NU_INSCRICAO in the fixture's bonds and companies, and
// passed to the search and state methods.
constexpr qint64 Padaria = 12345678000195LL;
constexpr qint64 Metalurgica = 98765432000198LL;
constexpr qint64 Responsavel = 11222333000181LL;
// PIS numbers matched against NU_PIS; the fixture stores the same PIS values under both companies.
constexpr qint64 PISAlvaro = 12034567899LL;
constexpr qint64 PISEduardo = 12034567937LL;

// Returns the children's texts in tree order, so one comparison with a QStringList checks both
// membership and sorting.
QStringList Textos(const TNoArvore* pai)
{
    QStringList t;
    for (const auto& f : pai->Filhos)
        t << f->Texto;
    return t;
}

// The match is exact, so accents and case count: "ÁLVARO SOUZA" is not found as "ALVARO SOUZA".
// Returns null when no child matches, and callers check for that before dereferencing.
const TNoArvore* Filho(const TNoArvore* pai, const QString& texto)
{
    for (const auto& f : pai->Filhos)
        if (f->Texto == texto)
            return f.get();
    return nullptr;
}

// Removes const so that nodes found through the const helpers can be passed to TArvore methods
// that take a mutable node; a null input stays null.
TNoArvore* Mut(const TNoArvore* no) { return const_cast<TNoArvore*>(no); }

// The tree of the fixture under its item model.
class CenarioArvore : public ::testing::Test {
protected:
    // Runs before each test on a fresh BancoTeste. A failed build stops the test and reports the
    // build's error text.
    void SetUp() override
    {
        // Loads the tables from the scripts in the test data directory's "arvore" folder. This
        // must happen before MontarArvore, because the build reads those tables.
        TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
        ASSERT_TRUE(arvore.MontarArvore()) << arvore.ErroMontagem().toStdString();
        // The connection in c already counted any reset caused by the build in SetUp. Zeroing the
        // count leaves Resets() with only the resets the test body causes.
        resets = 0;
    }
    const TNoArvore* Raiz() const { return arvore.Raiz(); }
    // The company's node as the build left it: its workers not read.
    TNoArvore* Fechada(const char* nome) const { return Mut(Filho(Raiz(), QString::fromUtf8(nome))); }
    // The company with its workers read.
    TNoArvore* Empresa(const char* nome)
    {
        // Tests in ArvoreDoCenario call this again on companies that are already read, and their
        // child counts stay the same, so a repeated read adds no duplicate nodes.
        TNoArvore* empresa = Fechada(nome);
        arvore.CarregarEmpresa(empresa);
        return empresa;
    }
    const TNoArvore* Trabalhador(const char* empresa, const char* nome)
    {
        // Reads the company first, so the worker can be found even when it started unread.
        return Filho(Empresa(empresa), QString::fromUtf8(nome));
    }
    int Resets() const { return resets; }

    // The members are initialised in declaration order. The database must exist before the tree
    // that queries it, the tree before the model over it, and the model before the connection to
    // its signal.
    BancoTeste b;
    TArvore arvore{b.Banco()};
    TModeloArvore modelo{arvore};
    int resets = 0;
    // The lambda captures this, and it is connected only after modelo and resets are constructed.
    QMetaObject::Connection c = QObject::connect(&modelo, &QAbstractItemModel::modelReset, [this] { ++resets; });
};

// Every company read, then watched by the item model tester. The tester
// opens each company it finds unread (fetchMore) while it checks a reset, and
// takes the rows that brings for a second change in flight: it watches from
// the point where nothing is left to read.
class ArvoreDoCenario : public CenarioArvore {
protected:
    // The base SetUp builds the tree first. CarregarTodas runs before the tester is created, so
    // the tester's first checks see no pending fetchMore.
    void SetUp() override
    {
        CenarioArvore::SetUp();
        arvore.CarregarTodas();
        tester.emplace(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    std::optional<QAbstractItemModelTester> tester;
};

// Companies read only as asked.
class ArvoreSobDemanda : public CenarioArvore {};

// Checks the build through both the tree and the model. The companies sort METALURGICA before
// PADARIA, so PADARIA is row 1 under the root.
TEST_F(ArvoreDoCenario, MontaOsQuatroNiveisEmOrdemAlfabeticaPorNivel)
{
    ASSERT_NE(Raiz(), nullptr);
    EXPECT_EQ(Raiz()->Texto, QStringLiteral("ESCRITORIO CONTABIL ALFA LTDA"));
    EXPECT_EQ(Raiz()->Registro->Tipo, TipoNo::Responsavel);
    EXPECT_EQ(Raiz()->Registro->Inscricao, Responsavel);
    EXPECT_EQ(Textos(Raiz()),
              (QStringList{QStringLiteral("METALURGICA ZETA S A"), QStringLiteral("PADARIA BOM PAO LTDA")}));
    // Accents do not send a name to the end of the list.
    EXPECT_EQ(Textos(Empresa("PADARIA BOM PAO LTDA")),
              (QStringList{QStringLiteral("ÁLVARO SOUZA"), QStringLiteral("BRUNO COSTA"), QStringLiteral("CARLOS LIMA"),
                           QStringLiteral("DANIELA ROCHA")}));
    // ÁLVARO also heads this list, which shows the same PIS listed under both companies.
    EXPECT_EQ(Textos(Empresa("METALURGICA ZETA S A")),
              (QStringList{QStringLiteral("ÁLVARO SOUZA"), QStringLiteral("EDUARDO PIRES"),
                           QStringLiteral("FERNANDA ALVES"), QStringLiteral("GABRIEL MENDES")}));

    // The view reads the same nodes through the model.
    const QModelIndex raiz = modelo.index(0, 0);
    // The model's top level holds a single row, the responsible root, so every company sits one
    // level below index(0, 0).
    EXPECT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.rowCount(raiz), 2);
    EXPECT_EQ(modelo.index(1, 0, raiz).data().toString(), QStringLiteral("PADARIA BOM PAO LTDA"));
    // parent() of the first worker under PADARIA must return the same index as PADARIA itself, so
    // a view can walk back up the tree.
    EXPECT_EQ(modelo.parent(modelo.index(0, 0, modelo.index(1, 0, raiz))), modelo.index(1, 0, raiz));
}

// Root first; each company followed by its workers; each worker by its
// changes: whether every company is read in one pass or each on its own, the
// later one coming before the earlier.
void ConferirOrdemDosRegistros(const TArvore& arvore)
{
    // Twelve records: one root, two companies, four workers in each company and one change record
    // under EDUARDO PIRES.
    const TArrArvore& r = arvore.Registros();
    ASSERT_EQ(arvore.Quantidade(), 12);
    EXPECT_EQ(r[0]->No, arvore.Raiz());
    const TRecArvore* empresa = nullptr;
    const TRecArvore* trabalhador = nullptr;
    // Walks the flat record array from index 1. The last company and the last worker seen act as
    // the expected parents of the records that follow them.
    for (int i = 1; i < arvore.Quantidade(); ++i) {
        switch (r[i]->No->Nivel) {
        case 1:
            empresa = r[i].get();
            break;
        case 2:
            // These ASSERTs end only this helper, not the calling test. A failure still marks the
            // test as failed.
            ASSERT_NE(empresa, nullptr);
            EXPECT_EQ(r[i]->No->Pai, empresa->No) << i;
            trabalhador = r[i].get();
            break;
        default:
            ASSERT_NE(trabalhador, nullptr);
            EXPECT_EQ(r[i]->No->Pai, trabalhador->No) << i;
            // A change record carries the PIS of the worker it hangs under.
            EXPECT_EQ(r[i]->PIS, trabalhador->PIS);
        }
        // Every record after the first company shares that company's inscription, so no worker or
        // change record strays into another company's block.
        if (empresa) {
            EXPECT_EQ(r[i]->Inscricao, empresa->Inscricao) << i;
        }
    }
}

// Runs on the fixture where every company was read in one pass.
TEST_F(ArvoreDoCenario, RegistrosEmOrdemDeMontagem) { ConferirOrdemDosRegistros(arvore); }

// Checks the same ordering after three kinds of reading: one pass over everything, company by
// company in a chosen order, and a walk through the records.
TEST_F(ArvoreSobDemanda, RegistrosEmOrdemLidosDeUmaVezOuPorEmpresa)
{
    arvore.CarregarTodas();
    ConferirOrdemDosRegistros(arvore);

    // The rebuild leaves both companies unread again. METALURGICA is then made current before
    // either company is read.
    ASSERT_TRUE(arvore.MontarArvore());
    arvore.LocalizarNoEmpresa(Metalurgica);
    arvore.CarregarEmpresa(Fechada("PADARIA BOM PAO LTDA"));
    arvore.CarregarEmpresa(Fechada("METALURGICA ZETA S A"));
    ConferirOrdemDosRegistros(arvore);
    // Reading PADARIA inserts records ahead of METALURGICA's block, yet the current record must
    // still be the METALURGICA node. The next line checks that its stored index was shifted to
    // match.
    EXPECT_EQ(arvore.Atual().No, Fechada("METALURGICA ZETA S A")) << "the current record kept through the reads";
    EXPECT_EQ(arvore.Registros()[size_t(arvore.IndiceAtual())]->No, arvore.Atual().No);

    // The walk over the records reads each company as it reaches it.
    ASSERT_TRUE(arvore.MontarArvore());
    // PrimeiroRegistro and ProximoRegistro read each unread company as the walk reaches it.
    // Counting one for the first record plus one per step therefore reaches all twelve records.
    ASSERT_TRUE(arvore.PrimeiroRegistro());
    int n = 1;
    while (arvore.ProximoRegistro())
        ++n;
    EXPECT_EQ(n, 12);
    ConferirOrdemDosRegistros(arvore);
}

// At start only the companies are read, each with its bonds counted per
// state: pictures, counts and the view's expand marks need no more. The
// view's first opening of a company reads it, and only it.
TEST_F(ArvoreSobDemanda, EmpresasLidasSoQuandoAbertas)
{
    // Nothing is read yet, so both nodes have no children, but their summary states come from the
    // per-state counts taken at build time.
    TNoArvore* padaria = Fechada("PADARIA BOM PAO LTDA");
    TNoArvore* metalurgica = Fechada("METALURGICA ZETA S A");
    EXPECT_EQ(arvore.Quantidade(), 3) << "root and two companies";
    EXPECT_FALSE(padaria->Lido());
    EXPECT_TRUE(padaria->Filhos.empty());
    EXPECT_EQ(padaria->Registro->Estado, 1);
    EXPECT_EQ(metalurgica->Registro->Estado, 0);
    // Counts by state work even while no worker node exists: three bonds are in state 2 or 3, and
    // four are in state 0.
    EXPECT_EQ(arvore.ContarTrabalhadores({2, 3}, false), 3);
    EXPECT_EQ(arvore.ContarTrabalhadores({0}, false), 4);
    EXPECT_EQ(arvore.ContarTrabalhadoresDaEmpresa(metalurgica, {2, 3}), 1);
    EXPECT_EQ(arvore.QuantidadeParticipantes(), 1);
    EXPECT_TRUE(TArvore::TemFilhos(padaria));
    EXPECT_FALSE(padaria->Lido()) << "counting reads nothing";

    // hasChildren is true while rowCount is 0. That lets a view draw the expand mark and call
    // fetchMore when the node is opened.
    const QModelIndex indice = modelo.IndiceDoNo(padaria);
    EXPECT_TRUE(modelo.hasChildren(indice));
    EXPECT_EQ(modelo.rowCount(indice), 0);
    ASSERT_TRUE(modelo.canFetchMore(indice));
    QSignalSpy antes(&modelo, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy depois(&modelo, &QAbstractItemModel::rowsInserted);
    // A single fetchMore reads PADARIA's four workers in one insertion, from row 0 to row 3. The
    // record count grows from 3 to 7 (root, two companies, four workers), and METALURGICA stays
    // unread.
    modelo.fetchMore(indice);
    EXPECT_FALSE(modelo.canFetchMore(indice));
    EXPECT_EQ(modelo.rowCount(indice), 4);
    ASSERT_EQ(antes.size(), 1);
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois[0], (QVariantList{QVariant::fromValue(QModelIndex(indice)), 0, 3})) << "one insertion of all four";
    EXPECT_EQ(modelo.index(1, 0, indice).data().toString(), QStringLiteral("BRUNO COSTA"));
    EXPECT_FALSE(metalurgica->Lido() || modelo.rowCount(modelo.IndiceDoNo(metalurgica)) > 0);
    EXPECT_EQ(arvore.Quantidade(), 7);
    EXPECT_EQ(arvore.ContarTrabalhadores({2, 3}, false), 3) << "read and unread companies count alike";
    // Lazy reading inserts rows rather than resetting the model.
    EXPECT_EQ(Resets(), 0);

    // A company without bonds has nothing to read and no expand mark.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = ?"),
                         {Sql::Numero(Padaria)});
    // After PADARIA's bonds are deleted, the rebuild marks it as read because there is nothing to
    // fetch. hasChildren is then false, and the view shows no expand mark.
    ASSERT_TRUE(arvore.MontarArvore());
    EXPECT_TRUE(Fechada("PADARIA BOM PAO LTDA")->Lido());
    EXPECT_FALSE(modelo.hasChildren(modelo.IndiceDoNo(Fechada("PADARIA BOM PAO LTDA"))));
}

// Another workstation may have changed the bonds since the count: the company
// takes the state of what is read.
TEST_F(ArvoreSobDemanda, LeituraDaEmpresaCorrigeOResumo)
{
    // The update comes after the build, so the summary taken at build time is out of date until
    // the company is read.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 "
                                        "WHERE NU_INSCRICAO = ?"),
                         {Sql::Numero(Padaria)});
    TNoArvore* padaria = Fechada("PADARIA BOM PAO LTDA");
    EXPECT_EQ(padaria->Registro->Estado, 1);
    arvore.CarregarEmpresa(padaria);
    EXPECT_EQ(padaria->Registro->Estado, 2);
    // The company's picture is ImgEmpresa0 plus its state. State 2 gives ImgEmpresa0 + 2.
    EXPECT_EQ(modelo.IndiceDoNo(padaria).data(TModeloArvore::PapelImagem).toInt(), TArvore::ImgEmpresa0 + 2);
}

// After a command, read bonds take their stored states and unread companies
// their new counts, without reading those companies.
TEST_F(ArvoreSobDemanda, RelerEstadosDeLidasENaoLidas)
{
    // Reads PADARIA but leaves METALURGICA unread, so RelerEstados must handle one read and one
    // unread company.
    const TNoArvore* bruno = Trabalhador("PADARIA BOM PAO LTDA", "BRUNO COSTA");
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 "
                                        "WHERE NU_INSCRICAO = ? AND NU_PIS = ?"),
                         {Sql::Numero(Metalurgica), Sql::Numero(PISEduardo)});
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 "
                                        "WHERE NU_PIS = 12034567902"));
    // After this, PADARIA's state follows its re-read bonds (0). METALURGICA gets 1 from its new
    // counts, because EDUARDO's bond was set to 1, and it stays unread.
    arvore.RelerEstados();
    EXPECT_EQ(bruno->Registro->Estado, 0);
    EXPECT_EQ(Fechada("PADARIA BOM PAO LTDA")->Registro->Estado, 0);
    TNoArvore* metalurgica = Fechada("METALURGICA ZETA S A");
    EXPECT_FALSE(metalurgica->Lido());
    EXPECT_EQ(metalurgica->Registro->Estado, 1);
    EXPECT_EQ(arvore.QuantidadeParticipantes(), 1);
    // PrimeiroTrabalhador has to read METALURGICA to return a node for EDUARDO, since no such node
    // existed before the call.
    EXPECT_EQ(arvore.PrimeiroTrabalhador({1})->Texto, QStringLiteral("EDUARDO PIRES"))
        << "found by reading its company";
}

// A worker stored and then added to a company not read yet shows once.
TEST_F(ArvoreSobDemanda, IncluirEmEmpresaNaoLidaNaoDuplica)
{
    TNoArvore* padaria = Fechada("PADARIA BOM PAO LTDA");
    // Copies PADARIA's record for its key fields, then sets the bond's own PIS, category and
    // admission date.
    TRecArvore novo = *padaria->Registro;
    novo.PIS = PISEduardo;
    novo.Categoria = 1;
    novo.DataAdmissao = EncodeDate(2020, 3, 2);
    // The same bond is stored before IncluirNo. A read of PADARIA would therefore find it in the
    // database as well as receive it through IncluirNo.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (1, ?, ?, 1, '2020-03-02')"),
                         {Sql::Numero(Padaria), Sql::Numero(PISEduardo)});
    // The result is one EDUARDO PIRES node under PADARIA and five children in all: the four stored
    // workers plus the new one.
    TNoArvore* no = arvore.IncluirNo(novo, TipoNo::Trabalhador, QStringLiteral("EDUARDO PIRES"), padaria);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->Pai, padaria);
    EXPECT_EQ(Textos(padaria).count(QStringLiteral("EDUARDO PIRES")), 1);
    EXPECT_EQ(arvore.QuantidadeFilhos(padaria), 5);
}

TEST_F(ArvoreDoCenario, EstadosSituacoesEImagens)
{
    // In each case, estado is the bond or summary state and situacao is the account situation,
    // where -1 means no account. imagem is the base picture for the kind plus the state.
    struct Caso {
        const char* empresa;
        const char* nome; // null for the company itself
        int estado;
        int situacao;
        int imagem;
    } casos[] = {
        {"PADARIA BOM PAO LTDA", nullptr, 1, -1, TArvore::ImgEmpresa0 + 1},
        {"METALURGICA ZETA S A", nullptr, 0, 0, TArvore::ImgEmpresa0},
        {"PADARIA BOM PAO LTDA", "ÁLVARO SOUZA", 0, -1, TArvore::ImgTrabalhador0},
        {"PADARIA BOM PAO LTDA", "BRUNO COSTA", 1, -1, TArvore::ImgTrabalhador0 + 1},
        {"PADARIA BOM PAO LTDA", "CARLOS LIMA", 2, -1, TArvore::ImgTrabalhador0 + 2},
        {"PADARIA BOM PAO LTDA", "DANIELA ROCHA", 3, -1, TArvore::ImgTrabalhador0 + 3},
        {"METALURGICA ZETA S A", "EDUARDO PIRES", 0, 0, TArvore::ImgTrabalhador0},
        {"METALURGICA ZETA S A", "FERNANDA ALVES", 0, -1, TArvore::ImgTrabalhador0}, // stored NULL reads 0
    };
    for (const Caso& c : casos) {
        // A null name selects the company row; otherwise the worker is looked up after its company
        // is read.
        const TNoArvore* no = c.nome ? Trabalhador(c.empresa, c.nome) : Empresa(c.empresa);
        ASSERT_NE(no, nullptr) << c.empresa << " " << (c.nome ? c.nome : "");
        EXPECT_EQ(no->Registro->Estado, c.estado) << no->Texto.toStdString();
        EXPECT_EQ(no->Registro->SituacaoConta, c.situacao) << no->Texto.toStdString();
        EXPECT_EQ(TArvore::Imagem(no), c.imagem) << no->Texto.toStdString();
        // The model's image role must give the same value as TArvore::Imagem for the same node.
        EXPECT_EQ(modelo.IndiceDoNo(no).data(TModeloArvore::PapelImagem).toInt(), c.imagem);
    }
    EXPECT_EQ(TArvore::Imagem(Raiz()), TArvore::ImgResponsavel);
    // EDUARDO, who has two accounts and a pending divergence, is flagged as inconsistent; GABRIEL
    // is not.
    EXPECT_TRUE(Trabalhador("METALURGICA ZETA S A", "EDUARDO PIRES")->Registro->Inconsistente);
    EXPECT_FALSE(Trabalhador("METALURGICA ZETA S A", "GABRIEL MENDES")->Registro->Inconsistente);
}

TEST_F(ArvoreDoCenario, TrabalhadorComDuasContasApareceUmaVezComSuaDivergencia)
{
    // EDUARDO has two accounts but appears once. His divergence shows as a single level-3 change
    // node carrying his PIS.
    const TNoArvore* metalurgica = Empresa("METALURGICA ZETA S A");
    EXPECT_EQ(Textos(metalurgica).count(QStringLiteral("EDUARDO PIRES")), 1);
    const TNoArvore* eduardo = Trabalhador("METALURGICA ZETA S A", "EDUARDO PIRES");
    ASSERT_EQ(eduardo->Filhos.size(), 1u);
    const TNoArvore* alteracao = eduardo->Filhos.front().get();
    EXPECT_EQ(alteracao->Texto, QStringLiteral("EDUARDO PIRES FILHO")); // the name as the operator holds it
    EXPECT_EQ(alteracao->Nivel, 3);
    EXPECT_EQ(alteracao->Registro->Tipo, TipoNo::Alteracao);
    EXPECT_EQ(alteracao->Registro->PIS, PISEduardo);
    EXPECT_EQ(alteracao->Registro->Estado, 0);
    EXPECT_EQ(TArvore::Imagem(alteracao), TArvore::ImgAlteracao);

    // A settled divergence gives no change node.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S'"));
    // The tester is destroyed before the rebuild leaves the companies unread again. Trabalhador
    // then reads METALURGICA afresh through Empresa.
    tester.reset();
    ASSERT_TRUE(arvore.MontarArvore());
    EXPECT_TRUE(Trabalhador("METALURGICA ZETA S A", "EDUARDO PIRES")->Filhos.empty());
}

TEST_F(ArvoreDoCenario, BuscasEContagens)
{
    // Finding a company by inscription makes its node the current record.
    ASSERT_TRUE(arvore.LocalizarNoEmpresa(Padaria));
    EXPECT_EQ(arvore.Atual().No, Empresa("PADARIA BOM PAO LTDA"));
    EXPECT_EQ(arvore.NomeEmpresaAtual(), QStringLiteral("PADARIA BOM PAO LTDA"));
    // The root's inscription is Responsavel, yet the search looks only among companies and fails.
    EXPECT_FALSE(arvore.LocalizarNoEmpresa(Responsavel)) << "the root is not a company";

    // The leading 1 is the same value stored in NU_TIPO_INSO_EMPRA by every insert in this file.
    ASSERT_TRUE(arvore.LocalizarPrimeiroTrabalhador(1, Metalurgica));
    EXPECT_EQ(arvore.Atual().Inscricao, Metalurgica);
    EXPECT_TRUE(arvore.Atual().EhTrabalhador());

    const TDateTime admissao = EncodeDate(2012, 8, 1);
    // The same key with TipoNo::Alteracao finds the change node at level 3, and with
    // TipoNo::Trabalhador the worker at level 2. Changing the second argument from 1 to 2, with
    // the other fields unchanged, finds nothing.
    ASSERT_TRUE(arvore.LocalizarNoTrabalhador(1, 1, TipoNo::Alteracao, admissao, PISEduardo, Metalurgica));
    EXPECT_EQ(arvore.Atual().No->Nivel, 3);
    ASSERT_TRUE(arvore.LocalizarNoTrabalhador(1, 1, TipoNo::Trabalhador, admissao, PISEduardo, Metalurgica));
    EXPECT_EQ(arvore.Atual().No->Nivel, 2);
    EXPECT_EQ(arvore.NomeTrabalhadorAtual(), QStringLiteral("EDUARDO PIRES"));
    EXPECT_FALSE(arvore.LocalizarNoTrabalhador(1, 2, TipoNo::Trabalhador, admissao, PISEduardo, Metalurgica));

    EXPECT_EQ(arvore.QuantidadeFilhos(Empresa("METALURGICA ZETA S A")), 5); // four workers and one change
    EXPECT_EQ(arvore.QuantidadeFilhos(Empresa("PADARIA BOM PAO LTDA")), 4);
    EXPECT_EQ(arvore.ContarTrabalhadores({2, 3}, false), 3);
    // Setting the last argument to true narrows the count of bonds in states 2 and 3 from three to
    // one.
    EXPECT_EQ(arvore.ContarTrabalhadores({2, 3}, true), 1);
    EXPECT_EQ(arvore.ContarTrabalhadores({0}, false), 4) << "change records are not workers";
    EXPECT_EQ(arvore.ContarTrabalhadoresDaEmpresa(Empresa("METALURGICA ZETA S A"), {2, 3}), 1);
    EXPECT_EQ(arvore.QuantidadeParticipantes(), 1);
    EXPECT_EQ(arvore.PrimeiroTrabalhador({1})->Texto, QStringLiteral("BRUNO COSTA"));

    // A walk from the first record visits exactly Quantidade() records, and IndiceAtual starts at
    // 0.
    ASSERT_TRUE(arvore.PrimeiroRegistro());
    EXPECT_EQ(arvore.IndiceAtual(), 0);
    int n = 1;
    while (arvore.ProximoRegistro())
        ++n;
    EXPECT_EQ(n, arvore.Quantidade());
}

TEST_F(ArvoreSobDemanda, SituacaoEmpresaDoBancoIgualAoResumoDaArvore)
{
    // States of the Metalurgica's four bonds (ÁLVARO, EDUARDO, FERNANDA, GABRIEL); NULL reads as 0.
    struct Caso {
        // Four comma-separated states in the order of the pis array, with NULL written as SQL NULL
        // rather than as 0.
        const char* estados;
        int esperado;
    } casos[] = {{"0,0,NULL,2", 0}, {"2,3,2,2", 2}, {"0,1,2,3", 1}, {"3,3,NULL,3", 0}, {"2,2,2,2", 2}};
    // The PIS values are listed in the same order as the names in the comment above, which is also
    // the order of the fields in estados.
    const qint64 pis[] = {PISAlvaro, PISEduardo, 12034567945LL, 12034567953LL};
    // For each case, the company's state computed from the database by SituacaoEmpresa must equal
    // the summary the build gives the unread company. Example: "0,1,2,3" gives 1 from both
    // sources.
    for (const Caso& c : casos) {
        const QStringList estados = QString::fromLatin1(c.estados).split(u',');
        for (int i = 0; i < 4; ++i)
            b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? "
                                                "WHERE NU_INSCRICAO = ? AND NU_PIS = ?"),
                                 {estados[i] == QLatin1String("NULL") ? Sql::Nulo() : Sql::Numero(estados[i].toInt()),
                                  Sql::Numero(Metalurgica), Sql::Numero(pis[i])});
        EXPECT_EQ(arvore.SituacaoEmpresa(1, Metalurgica), c.esperado) << c.estados;
        // Rebuilding re-reads the summary, so each case checks fresh counts rather than those from
        // the previous case.
        ASSERT_TRUE(arvore.MontarArvore());
        EXPECT_EQ(Fechada("METALURGICA ZETA S A")->Registro->Estado, c.esperado) << c.estados;
    }
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = ?"),
                         {Sql::Numero(Padaria)});
    // With no bonds at all, the company's situation is 0.
    EXPECT_EQ(arvore.SituacaoEmpresa(1, Padaria), 0) << "a company without bonds";
}

TEST_F(ArvoreDoCenario, GravarEstadosEscreveZeroComoDigito)
{
    const TRecArvore bruno = *Trabalhador("PADARIA BOM PAO LTDA", "BRUNO COSTA")->Registro;
    // Writing state 0 must store the digit 0 in the row, which the count below then finds.
    arvore.GravarEstadoVinculo(bruno.ChaveVinculo(), 0);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = 12034567902 "
                                      "AND IC_ESTADO_MOVIMENTO = 0")),
              1);

    // Only the bonds in the given states move; a NULL state counts as 0.
    arvore.GravarEstadoEmpresa(1, Metalurgica, 1, {0});
    const QString daMetalurgica = QStringLiteral(
        "FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = 98765432000198 AND ");
    EXPECT_EQ(b.Contar(daMetalurgica + QStringLiteral("IC_ESTADO_MOVIMENTO = 1")), 3);
    EXPECT_EQ(b.Contar(daMetalurgica + QStringLiteral("IC_ESTADO_MOVIMENTO = 2")), 1);
}

TEST_F(ArvoreDoCenario, EstadoDeVinculoAusenteERecusado)
{
    TRecArvore bruno = *Trabalhador("PADARIA BOM PAO LTDA", "BRUNO COSTA")->Registro;
    // Category is part of the bond's key, so category 9 names a bond that is not stored.
    bruno.Categoria = 9;
    // ADD_FAILURE runs only if the call returns normally. Exceptions other than ENegocio escape
    // and fail the test.
    try {
        arvore.GravarEstadoVinculo(bruno.ChaveVinculo(), 1);
        ADD_FAILURE() << "a bond that is not stored took a state";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("0144"));
    }
}

TEST_F(ArvoreSobDemanda, FalhaAoLerEmpresaDeixaANaoLida)
{
    TNoArvore* padaria = Fechada("PADARIA BOM PAO LTDA");
    // Dropping a column the company read needs makes that read fail in the database layer.
    b.Banco().ExecuteSQL(QStringLiteral("ALTER TABLE VTQTBG04_VINCULO_EMPREGATICIO DROP IC_VALIDACAO_VINCULO"));
    EXPECT_THROW(arvore.CarregarEmpresa(padaria), EBancoDados);
    // The failed read leaves the company unread and adds no records: there are still 3, the root
    // and two companies.
    EXPECT_FALSE(padaria->Lido());
    EXPECT_EQ(arvore.Quantidade(), 3);
    // Through the view the failure goes to whoever the window names.
    QStringList falhas;
    // Through the model, fetchMore hands the exception to AoFalharLeitura rather than throwing it.
    // The view gains no rows.
    modelo.AoFalharLeitura = [&](const std::exception& e) { falhas << QString::fromUtf8(e.what()); };
    modelo.fetchMore(modelo.IndiceDoNo(padaria));
    EXPECT_EQ(falhas.size(), 1);
    EXPECT_EQ(modelo.rowCount(modelo.IndiceDoNo(padaria)), 0);
}

TEST_F(ArvoreDoCenario, FalhaDoBancoNaMontagemSobeComAVistaEmDia)
{
    // Removing a column the build queries makes MontarArvore throw. The fatal tester watches the
    // model throughout.
    b.Banco().ExecuteSQL(QStringLiteral("ALTER TABLE VTQTBG04_VINCULO_EMPREGATICIO DROP IC_ESTADO_MOVIMENTO"));
    EXPECT_THROW(arvore.MontarArvore(), EBancoDados);
    // After the throw the tree is empty with no root, and the model has seen exactly one reset.
    // ErroMontagem stays empty because the failure came as an exception, not as a build error
    // message.
    EXPECT_EQ(arvore.Quantidade(), 0);
    EXPECT_EQ(arvore.Raiz(), nullptr);
    EXPECT_EQ(Resets(), 1) << "the view heard the reset end";
    EXPECT_TRUE(arvore.ErroMontagem().isEmpty());
}

TEST_F(ArvoreDoCenario, RenomearMoveUmaLinhaSemReconstruir)
{
    // The node is made current first, so the rename can be checked to keep it current.
    TNoArvore* bruno = Mut(Trabalhador("PADARIA BOM PAO LTDA", "BRUNO COSTA"));
    arvore.SelecionarNo(bruno);
    // The renamed worker moves within its company to its new sorted place. The first rename sends
    // it to row 3, and the second to the front, without rebuilding.
    arvore.RenomearNo(QStringLiteral("ZULEIDE BRUNO"), TipoNo::Trabalhador, bruno);
    EXPECT_EQ(Textos(Empresa("PADARIA BOM PAO LTDA")),
              (QStringList{QStringLiteral("ÁLVARO SOUZA"), QStringLiteral("CARLOS LIMA"),
                           QStringLiteral("DANIELA ROCHA"), QStringLiteral("ZULEIDE BRUNO")}));
    EXPECT_EQ(bruno->Linha, 3);
    EXPECT_EQ(arvore.Atual().No, bruno) << "the current record follows its node";
    arvore.RenomearNo(QStringLiteral("ABEL BRUNO"), TipoNo::Trabalhador, bruno);
    EXPECT_EQ(Textos(Empresa("PADARIA BOM PAO LTDA")).first(), QStringLiteral("ABEL BRUNO"));

    // A worker keeps one name in every company.
    arvore.RenomearNo(QStringLiteral("ALVARO DE SOUZA"), TipoNo::Trabalhador,
                      Mut(Trabalhador("PADARIA BOM PAO LTDA", "ÁLVARO SOUZA")));
    EXPECT_NE(Trabalhador("METALURGICA ZETA S A", "ALVARO DE SOUZA"), nullptr);
    // Every move in this test was done with row moves; the model was never reset.
    EXPECT_EQ(Resets(), 0);
}

TEST_F(ArvoreDoCenario, RenomearEmpresaCopiaChaveParaTrabalhadores)
{
    // The new inscription is set on the node's record before the rename. The rename copies it to
    // every worker under this company.
    TNoArvore* padaria = Mut(Empresa("PADARIA BOM PAO LTDA"));
    padaria->Registro->Inscricao = 191;
    arvore.RenomearNo(QStringLiteral("AA PADARIA"), TipoNo::Empresa, padaria);
    // "AA PADARIA" now sorts before METALURGICA, so the company moves to the first row under the
    // root.
    EXPECT_EQ(Raiz()->Filhos.front().get(), padaria);
    for (const auto& f : padaria->Filhos)
        EXPECT_EQ(f->Registro->Inscricao, 191);
    // The copy reaches only this company's children. ÁLVARO under METALURGICA keeps METALURGICA's
    // inscription even though he shares the PIS.
    EXPECT_EQ(Trabalhador("METALURGICA ZETA S A", "ÁLVARO SOUZA")->Registro->Inscricao, Metalurgica);
    EXPECT_EQ(Raiz()->Texto, QStringLiteral("ESCRITORIO CONTABIL ALFA LTDA")) << "kind E leaves the root alone";
}

TEST_F(ArvoreDoCenario, IncluirERemoverMantemRegistrosENos)
{
    TNoArvore* padaria = Mut(Empresa("PADARIA BOM PAO LTDA"));
    TNoArvore* metalurgica = Mut(Empresa("METALURGICA ZETA S A"));
    // The new bond copies METALURGICA's key and uses ÁLVARO's PIS with a new category and
    // admission date. It is a second bond for a worker already listed there.
    TRecArvore novo = *metalurgica->Registro;
    novo.PIS = PISAlvaro;
    novo.Categoria = 5;
    novo.DataAdmissao = EncodeDate(2023, 1, 2);
    TNoArvore* no = arvore.IncluirNo(novo, TipoNo::Trabalhador, QStringLiteral("ALVARO NOVO"), metalurgica);
    EXPECT_EQ(no->Nivel, 2);
    EXPECT_EQ(no->Registro->Tipo, TipoNo::Trabalhador);
    // Counted inside the company's block of records, whichever block comes first.
    EXPECT_EQ(arvore.QuantidadeFilhos(metalurgica), 6);
    EXPECT_EQ(arvore.QuantidadeFilhos(padaria), 4);
    // The new name replaces the old one on every bond of the PIS. METALURGICA therefore lists two
    // ALVARO NOVO rows, and PADARIA's ÁLVARO is renamed too.
    EXPECT_EQ(Textos(metalurgica).count(QStringLiteral("ALVARO NOVO")), 2) << "every bond of the PIS takes the name";
    EXPECT_NE(Trabalhador("PADARIA BOM PAO LTDA", "ALVARO NOVO"), nullptr);

    TRecArvore empresa;
    empresa.TipoInscricao = 1;
    empresa.Inscricao = 191;
    // The new company's record is appended at the end of the array, while its node is sorted in as
    // the second child of the root.
    TNoArvore* nova = arvore.IncluirNo(empresa, TipoNo::Empresa, QStringLiteral("NOVA EMPRESA"), Mut(Raiz()));
    EXPECT_EQ(arvore.IndiceDe(nova), arvore.Quantidade() - 1);
    EXPECT_EQ(Textos(Raiz())[1], QStringLiteral("NOVA EMPRESA"));

    // Removing the only participant recomputes the company.
    TNoArvore* bruno = Mut(Trabalhador("PADARIA BOM PAO LTDA", "BRUNO COSTA"));
    arvore.SelecionarNo(bruno);
    arvore.RemoverNo(bruno);
    EXPECT_EQ(padaria->Registro->Estado, 0);
    EXPECT_EQ(arvore.Atual().No, padaria) << "the parent becomes current";

    // Removing a company removes its own record and those of all its descendants. The expected
    // count is taken before the removal.
    const int esperado = arvore.Quantidade() - 1 - arvore.QuantidadeFilhos(metalurgica);
    arvore.RemoverNo(metalurgica);
    EXPECT_EQ(arvore.Quantidade(), esperado);
    EXPECT_EQ(Textos(Raiz()), (QStringList{QStringLiteral("NOVA EMPRESA"), QStringLiteral("PADARIA BOM PAO LTDA")}));
    // Removing another company leaves PADARIA as the current record.
    EXPECT_EQ(arvore.Atual().No, padaria);
    EXPECT_EQ(Resets(), 0);
}

TEST_F(ArvoreDoCenario, RemoverAlteracoesEEstados)
{
    TNoArvore* eduardo = Mut(Trabalhador("METALURGICA ZETA S A", "EDUARDO PIRES"));
    // The change node is made current, so the check can confirm that current moves up to EDUARDO
    // when his changes go.
    arvore.SelecionarNo(eduardo->Filhos.front().get());
    arvore.RemoverAlteracoes(eduardo);
    EXPECT_TRUE(eduardo->Filhos.empty());
    EXPECT_EQ(arvore.Atual().No, eduardo);
    // Without the change record, METALURGICA holds only its four workers.
    EXPECT_EQ(arvore.QuantidadeFilhos(Empresa("METALURGICA ZETA S A")), 4);

    TNoArvore* metalurgica = Mut(Empresa("METALURGICA ZETA S A"));
    // DefinirEstado does not update the company by itself. RecalcularEmpresa gives 1 with one
    // worker in state 1, and 2 once every worker is in state 2.
    arvore.DefinirEstado(eduardo, 1);
    arvore.RecalcularEmpresa(metalurgica);
    EXPECT_EQ(metalurgica->Registro->Estado, 1);
    for (const auto& f : metalurgica->Filhos)
        arvore.DefinirEstado(f.get(), 2);
    arvore.RecalcularEmpresa(metalurgica);
    EXPECT_EQ(metalurgica->Registro->Estado, 2);
}

// Trees built from special databases.
class MontagemArvore : public ::testing::Test {
protected:
    // Adds a company row with type 1. The estado letter is the kind stored in IC_ESTADO_EMPRESA.
    void Inserir(qint64 inscricao, const char* nome, const char* estado)
    {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                            "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, ?, ?, ?)"),
                             {Sql::Numero(inscricao), Sql::TextoLiteral(QString::fromUtf8(nome)),
                              Sql::TextoLiteral(QString::fromLatin1(estado))});
    }
    // Declared before arvore, which takes its database at construction. This fixture has no model.
    BancoTeste b;
    TArvore arvore{b.Banco()};
};

TEST_F(MontagemArvore, UnicaEmpresaAViraRaizEEmpresaComOMesmoNome)
{
    // The surrounding spaces in the name are trimmed when the node text is read.
    Inserir(191, "  ESCRITORIO E EMPRESA  ", "A");
    ASSERT_TRUE(arvore.MontarArvore());
    // A single company of kind "A" gives two records: the root, and a company row with the same
    // name and kind.
    ASSERT_EQ(arvore.Quantidade(), 2);
    const TNoArvore* raiz = arvore.Raiz();
    EXPECT_EQ(raiz->Texto, QStringLiteral("ESCRITORIO E EMPRESA"));
    EXPECT_EQ(raiz->Registro->Tipo, TipoNo::Ambos);
    ASSERT_EQ(raiz->Filhos.size(), 1u);
    EXPECT_EQ(raiz->Filhos[0]->Texto, raiz->Texto);
    EXPECT_EQ(raiz->Filhos[0]->Registro->Tipo, TipoNo::Ambos);
    EXPECT_EQ(raiz->Filhos[0]->Registro->Estado, 0);
    ASSERT_TRUE(arvore.LocalizarNoEmpresa(191));
    // The company search lands on record 1, the company row, not on the root.
    EXPECT_EQ(arvore.IndiceAtual(), 1);

    // Kind "A" keeps the root and its company row under one name.
    arvore.RenomearNo(QStringLiteral("NOVO NOME"), TipoNo::Ambos, arvore.Raiz());
    EXPECT_EQ(raiz->Filhos[0]->Texto, QStringLiteral("NOVO NOME"));
    arvore.RenomearNo(QStringLiteral("OUTRO NOME"), TipoNo::Ambos, raiz->Filhos[0].get());
    EXPECT_EQ(raiz->Texto, QStringLiteral("OUTRO NOME"));
}

TEST_F(MontagemArvore, ResponsavelPreferidoAoAmbos)
{
    // With both "R" and "A" present, the "R" company becomes the root. The "A" and "E" companies
    // are listed under it in alphabetical order.
    Inserir(191, "AMBOS", "A");
    Inserir(11222333000181LL, "RESPONSAVEL", "R");
    Inserir(12345678000195LL, "EMPRESA", "E");
    ASSERT_TRUE(arvore.MontarArvore());
    EXPECT_EQ(arvore.Raiz()->Texto, QStringLiteral("RESPONSAVEL"));
    EXPECT_EQ(Textos(arvore.Raiz()), (QStringList{QStringLiteral("AMBOS"), QStringLiteral("EMPRESA")}));
}

TEST_F(MontagemArvore, FalhasDeixamAArvoreComoFicou)
{
    // An empty company table fails the build without throwing, and the empty tree then rejects the
    // record walk with ENegocio.
    EXPECT_FALSE(arvore.MontarArvore()) << "no company at all";
    EXPECT_EQ(arvore.Quantidade(), 0);
    EXPECT_THROW(arvore.PrimeiroRegistro(), ENegocio);
    EXPECT_THROW(arvore.ProximoRegistro(), ENegocio);

    Inserir(12345678000195LL, "SO EMPRESA", "E");
    // A database with only an "E" company also fails the build, with an error message and no root.
    EXPECT_FALSE(arvore.MontarArvore());
    EXPECT_EQ(arvore.ErroMontagem(), QStringLiteral("Não existe responsável cadastrado."));
    EXPECT_EQ(arvore.Raiz(), nullptr);
}

// The levels are read apart and joined by key: rows with no place in the
// tree stay out, a worker's lowest account gives its situation while every
// pending divergence still shows, and the company's situation comes with its
// first bond (in key order) that has an account.
TEST_F(MontagemArvore, LinhasSemLugarFicamForaESituacoesDaPrimeiraConta)
{
    Inserir(Responsavel, "RESPONSAVEL", "R");
    Inserir(Padaria, "PADARIA", "E");
    TIbxUtils& banco = b.Banco();
    // Stores or updates the worker's name, then adds a bond with category 1, a fixed admission
    // date and state 0.
    const auto vinculo = [&](qint64 inscricao, qint64 pis, const char* nome) {
        banco.ExecuteSQL(QStringLiteral("UPDATE OR INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (?, ?)"),
                         {Sql::Numero(pis), Sql::TextoLiteral(QString::fromLatin1(nome))});
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) "
                                        "VALUES (1, ?, ?, 1, '2015-01-02', 0)"),
                         {Sql::Numero(inscricao), Sql::Numero(pis)});
    };
    // Adds an account for the bond, numbered by numero and named "NOME numero", with the given
    // employee and company situations. When pendente is true, it also stores an unconfirmed
    // divergence that refers to that account number.
    const auto conta = [&](qint64 inscricao, qint64 pis, qint64 numero, int empresa, int empregado, bool pendente) {
        const TParametros chave{Sql::Numero(inscricao), Sql::Numero(pis)};
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_VORNA, NO_EMPREGADO, "
                                        "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) "
                                        "VALUES (1, ?, ?, 1, '2015-01-02', ?, ?, ?, ?)"),
                         chave + TParametros{Sql::Numero(numero), Sql::TextoLiteral(QStringLiteral("NOME %1").arg(numero)),
                                             Sql::Numero(empregado), Sql::Numero(empresa)});
        if (pendente)
            banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, "
                                            "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
                                            "NU_TIPO_ALTERACAO, IC_CONFIRMACAO, NU_EMPREGADO_VORNA_ALT_CDSTL) "
                                            "VALUES (1, ?, ?, 1, '2015-01-02', 406, 'N', ?)"),
                             chave + TParametros{Sql::Numero(numero)});
    };
    // The bond under the root's own inscription has no company node to hang under, so it is left
    // out.
    vinculo(Responsavel, PISAlvaro, "DO RESPONSAVEL");   // its company is not shown
    vinculo(Padaria, PISAlvaro, "ALVARO SEM CONTA");     // first by key, no account
    vinculo(Padaria, PISEduardo, "EDUARDO DUAS CONTAS"); // two accounts
    // EDUARDO's two accounts are inserted out of number order. Account 1 is added second, yet it
    // still gives his situation.
    conta(Padaria, PISEduardo, 2, 3, 1, true);
    conta(Padaria, PISEduardo, 1, 3, 0, false);
    // This account has no matching bond, so neither it nor its divergence appears in the tree.
    conta(Padaria, 12034567988LL, 3, 9, 0, true); // no such bond

    ASSERT_TRUE(arvore.MontarArvore());
    ASSERT_EQ(Textos(arvore.Raiz()), QStringList{QStringLiteral("PADARIA")});
    TNoArvore* padaria = arvore.Raiz()->Filhos.front().get();
    arvore.CarregarEmpresa(padaria);
    // ALVARO's bond comes first by key but has no account, so the company's situation, 3, comes
    // from EDUARDO's first account.
    EXPECT_EQ(padaria->Registro->SituacaoConta, 3);
    EXPECT_EQ(Textos(padaria), (QStringList{QStringLiteral("ALVARO SEM CONTA"), QStringLiteral("EDUARDO DUAS CONTAS")}));
    EXPECT_EQ(padaria->Filhos[0]->Registro->SituacaoConta, -1);
    const TNoArvore* eduardo = padaria->Filhos[1].get();
    // EDUARDO's situation is 0, from his lowest account, number 1. His single change node is named
    // after account 2 and carries that account's situation, 1.
    EXPECT_EQ(eduardo->Registro->SituacaoConta, 0);
    EXPECT_EQ(Textos(eduardo), QStringList{QStringLiteral("NOME 2")});
    EXPECT_EQ(eduardo->Filhos[0]->Registro->SituacaoConta, 1);
    EXPECT_EQ(eduardo->Filhos[0]->Registro->Tipo, TipoNo::Alteracao);
    EXPECT_EQ(arvore.Quantidade(), 5) << "root, company, two workers and one change";
}

TEST(ChaveOrdenacao, IgnoraCaixaEAcentos)
{
    // Upper-cases the text and strips accents, Ç included, so "Ágata Conceição" sorts as "AGATA
    // CONCEICAO".
    EXPECT_EQ(TArvore::ChaveOrdenacao(QStringLiteral("Ágata Conceição")), QStringLiteral("AGATA CONCEICAO"));
    EXPECT_EQ(TArvore::ChaveOrdenacao(QStringLiteral("ana")), QStringLiteral("ANA"));
}

} // namespace
