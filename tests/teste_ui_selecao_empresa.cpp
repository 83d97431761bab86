// The workers' listing as the user reaches it: the main menu's command, the
// company selection, the order dialog and the preview's document.
#include "app/TContexto.h"
#include "exchange/TArqFolha.h"
#include "exchange/TTarefa.h"
#include "reports/TDocumentoRelatorio.h"
#include "support/BancoTeste.h"
#include "support/GeradorEscritorio.h"
#include "support/JanelasModais.h"
#include "support/PdfTeste.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmPrincipal.h"
#include "ui/TfrmRelEmpregados.h"
#include "ui/TfrmSelecaoEmpresa.h"
#include "util/InterfaceUsuario.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace G = GeradorEscritorio;

namespace {

// Each test gets a fresh test database loaded from a generated sheet, and the main window built
// over it. Listagem drives the menu command through the selection window, the order dialog and the
// preview, and keeps what it saw in linhasSelecao and imprimirHabilitado.
class SelecaoEmpresa : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed first, so any message shown while loading or during the test is recorded in
        // roteiro.Mostrados; TearDown removes it only after the window is gone.
        DefinirInterfaceUsuario(&roteiro);
        G::PrepararIndices(b.Banco(), escritorio);
        const QString folha = b.Pasta() + QStringLiteral("/DRAV.re");
        GeradorFolha::Gravar(folha, escritorio.Linhas());
        TTarefa tarefa(b.Banco(), TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(b.Banco(), folha));
        // ASSERT inside SetUp returns from SetUp, so a failed load leaves no window and the test
        // reports the failure.
        ASSERT_TRUE(tarefa.Executar().Sucesso());
        janela = std::make_unique<TfrmPrincipal>(b.Contexto());
        janela->Inicializar();
        janela->show();
    }
    void TearDown() override
    {
        janela.reset();
        DefinirInterfaceUsuario(nullptr);
    }

    // Runs the menu command; in the selection window `escolher` picks the
    // companies, then the listing is printed in the order `ordem` and the
    // preview's text comes back. Empty when no preview came up.
    QString Listagem(const std::function<void(TfrmSelecaoEmpresa*)>& escolher, TOrdemTrabalhadores ordem)
    {
        // Listagem runs twice in one test; removing the PDF first keeps an earlier preview from
        // being read as this call's, so an empty result really means no preview came up.
        const QString pdf = b.Pasta() + QStringLiteral("/trabalhadores.pdf");
        QFile::remove(pdf);
        // Each handler arms the next window's handler before clicking the button that opens it,
        // then rejects its own window after the click so it does not stay open.
        QuandoAbrir<TfrmSelecaoEmpresa>([&](TfrmSelecaoEmpresa* selecao) {
            // Read before escolher runs, so both values are the window's state as it opened.
            linhasSelecao = selecao->Grade()->model()->rowCount();
            imprimirHabilitado = selecao->BotaoImprimir()->isEnabled();
            escolher(selecao);
            QuandoAbrir<TfrmRelEmpregados>([&](TfrmRelEmpregados* dialogo) {
                QuandoAbrir<TVisualizacaoRelatorio>([&](TVisualizacaoRelatorio* previa) {
                    GravarPdf(previa->Documento(), pdf);
                    previa->reject();
                });
                dialogo
                    ->findChild<QRadioButton*>(
                        QString::fromLatin1(ordem == TOrdemTrabalhadores::Nome ? "rbNome" : "rbPIS"))
                    ->setChecked(true);
                dialogo->BotaoImprimir()->click();
                dialogo->reject();
            });
            selecao->BotaoImprimir()->click();
            selecao->reject();
        });
        // The trigger starts the whole chain; the file is checked only after every nested handler
        // has run.
        janela->findChild<QAction*>(QStringLiteral("actRelTrabalhador"))->trigger();
        return QFile::exists(pdf) ? TextoPdf(pdf) : QString();
    }

    // The companies headed in the listing, in order ("EMPRESA: <inscription> - <name>").
    static QStringList Empresas(const QString& texto)
    {
        QStringList nomes;
        // The name is captured lazily after "EMPRESA: <token> - " up to a run of two or more
        // spaces or the line's end, so "EMPRESA: 1 - PADARIA  PAG 1" gives "PADARIA".
        const QRegularExpression cabecalho(QStringLiteral("EMPRESA: \\S+ - (.+?)(\\s{2,}|$)"),
                                           QRegularExpression::MultilineOption);
        for (auto m = cabecalho.globalMatch(texto); m.hasNext();)
            nomes << m.next().captured(1).trimmed();
        return nomes;
    }

    BancoTeste b;
    TInterfaceRoteirizada roteiro;
    const G::TEscritorio escritorio = G::Gerar({5, 3, 11});
    std::unique_ptr<TfrmPrincipal> janela;
    // Stays -1 when the selection window never opened.
    int linhasSelecao = -1;
    bool imprimirHabilitado = false;
};

// The order expected with every company selected and no column sorted: names sorted as plain
// strings.
QStringList NomesOrdenados(const G::TEscritorio& o)
{
    QStringList nomes;
    for (const G::TEmpresaEscritorio& e : o.Empresas)
        nomes << e.Dados.Nome;
    nomes.sort();
    return nomes;
}

} // namespace

// The row the user picks is the one company listed, with its workers only.
TEST_F(SelecaoEmpresa, UmaEmpresaEscolhidaListaSoSeusTrabalhadores)
{
    QString escolhida;
    const QString texto = Listagem(
        [&](TfrmSelecaoEmpresa* selecao) {
            QTableView* grade = selecao->Grade();
            grade->selectRow(2);
            // Column 1 of the picked row holds the company name that the listing must head.
            escolhida = grade->model()->index(2, 1).data().toString();
        },
        TOrdemTrabalhadores::Nome);
    EXPECT_EQ(linhasSelecao, 5);
    EXPECT_TRUE(imprimirHabilitado);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE")));
    EXPECT_EQ(Empresas(texto), QStringList{escolhida});
    // A worker's name must appear only when its company is the one chosen.
    for (const G::TEmpresaEscritorio& e : escritorio.Empresas)
        for (const G::TVinculoEscritorio& v : e.Vinculos)
            EXPECT_EQ(texto.contains(v.Dados.Nome), e.Dados.Nome == escolhida) << v.Dados.Nome.toStdString();
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}

// "&Selecionar Todas" lists every company, by name until the user sorts the
// inscription column, which also unticks the box.
TEST_F(SelecaoEmpresa, TodasNaOrdemDaColunaEscolhida)
{
    const QString porNome = Listagem([](TfrmSelecaoEmpresa* s) { s->SelecionarTodas()->click(); },
                                     TOrdemTrabalhadores::PIS);
    EXPECT_EQ(Empresas(porNome), NomesOrdenados(escritorio));

    bool desmarcada = false;
    const QString porInscricao = Listagem(
        [&](TfrmSelecaoEmpresa* s) {
            s->SelecionarTodas()->click();
            QHeaderView* cabecalho = s->Grade()->horizontalHeader();
            // The click lands 5 px inside column 0's header section, at half its height, which
            // sorts by inscription.
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                              QPoint(cabecalho->sectionViewportPosition(0) + 5, cabecalho->height() / 2));
            desmarcada = !s->SelecionarTodas()->isChecked();
            // Ticked again so every company is still selected when printing.
            s->SelecionarTodas()->click();
        },
        TOrdemTrabalhadores::PIS);
    EXPECT_TRUE(desmarcada);
    QList<const G::TEmpresaEscritorio*> esperadas;
    for (const G::TEmpresaEscritorio& e : escritorio.Empresas)
        esperadas << &e;
    // Type of inscription first, then the inscription itself: the order sorting column 0 is
    // expected to give.
    std::sort(esperadas.begin(), esperadas.end(), [](auto* a, auto* c) {
        return std::pair(a->Dados.TipoInscricao, a->Dados.Inscricao)
            < std::pair(c->Dados.TipoInscricao, c->Dados.Inscricao);
    });
    QStringList nomes;
    for (const auto* e : esperadas)
        nomes << e->Dados.Nome;
    EXPECT_EQ(Empresas(porInscricao), nomes);
}
