/*
 * Builds and runs the search dialog: radio buttons choose the search key, a combo box chooses
 * company or worker, a line edit takes the content, and a read-only grid shows the rows of a
 * TModeloLocalizar. Choosing a key runs ChaveEscolhida, which empties and constrains the content
 * and then calls AplicarProcurarPor, which clears the results for the current target. Editing the
 * content only toggles the search button. Localizar fills the model through a TPesquisaLocalizar,
 * then moves focus to the grid and the default to Fechar. done turns the grid's current row into
 * FResultado, which AbrirLocalizar returns after exec.
 */
#include "ui/TfrmLocalizar.h"

#include "model/TModeloLocalizar.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One search key: the radio button's object name, its caption, and the most characters the content
// may hold.
struct TDefinicaoChave {
    const char* Nome;
    const char* Legenda;
    int Tamanho; // of the content; 0: by the target (a name)
};

// Indexed by the integer value of TChaveLocalizar: Chave() casts a button's position to the enum,
// and ChaveEscolhida reads Tamanho back with the same cast, so this order must match the enum and
// the four FChaves.
const TDefinicaoChave Chaves[] = {
    {"rbNome", "Nome", 0}, {"rbCNPJ", "CNPJ", 14}, {"rbCEI", "CEI", 12}, {"rbPIS", "PIS/PASEP", 11}};

// Content lengths for a name search; AplicarProcurarPor picks one by target.
constexpr int TamanhoNomeEmpresa = 115;
constexpr int TamanhoNomeTrabalhador = 70;

} // namespace

TfrmLocalizar::TfrmLocalizar(TIbxUtils& banco, QWidget* parent) : QDialog(parent), FBanco(banco)
{
    setObjectName(QStringLiteral("frmLocalizar"));
    setWindowTitle(QStringLiteral("Localizar Empresa/Trabalhador"));

    auto* grupoChave = new QGroupBox(QStringLiteral(" Chave de Pesquisa "), this);
    auto* layoutChave = new QHBoxLayout(grupoChave);
    // Four buttons, one per entry of Chaves. Only the button that becomes checked reacts, so a
    // switch runs ChaveEscolhida once and not again for the button being unchecked.
    for (int i = 0; i < 4; ++i) {
        FChaves[i] = new QRadioButton(QString::fromUtf8(Chaves[i].Legenda), grupoChave);
        FChaves[i]->setObjectName(QString::fromLatin1(Chaves[i].Nome));
        layoutChave->addWidget(FChaves[i]);
        connect(FChaves[i], &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ChaveEscolhida();
        });
    }

    auto* grupoDados = new QGroupBox(QStringLiteral(" Dados p/ Busca "), this);
    FProcurarPor = new QComboBox(grupoDados);
    FProcurarPor->setObjectName(QStringLiteral("cbProcurarPor"));
    FProcurarPor->addItems({QStringLiteral("Empresa"), QStringLiteral("Trabalhador")});
    FConteudo = new QLineEdit(grupoDados);
    FConteudo->setObjectName(QStringLiteral("edtConteudo"));
    auto* rotuloProcurar = new QLabel(QStringLiteral("&Procurar Por:"), grupoDados);
    rotuloProcurar->setBuddy(FProcurarPor);
    auto* rotuloConteudo = new QLabel(QStringLiteral("C&onteúdo:"), grupoDados);
    rotuloConteudo->setBuddy(FConteudo);
    auto* layoutDados = new QHBoxLayout(grupoDados);
    layoutDados->addWidget(rotuloProcurar);
    layoutDados->addWidget(FProcurarPor);
    layoutDados->addWidget(rotuloConteudo);
    layoutDados->addWidget(FConteudo, 1);

    FModelo = new TModeloLocalizar(this);
    FGrade = new QTableView(this);
    FGrade->setObjectName(QStringLiteral("grdResultado"));
    FGrade->setModel(FModelo);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->setAlternatingRowColors(true);
    FGrade->verticalHeader()->hide();
    FGrade->verticalHeader()->setDefaultSectionSize(FGrade->fontMetrics().height() + 6);
    // The name takes the room the numbers leave.
    FGrade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Reapplied on every model reset, on top of the resize-to-contents mode set for all sections
    // just above.
    connect(FModelo, &QAbstractItemModel::modelReset, this,
            [this] { FGrade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch); });
    FGrade->horizontalHeader()->setHighlightSections(false);
    FGrade->setMinimumSize(620, 260);

    // CriarBotoesLocalizar must leave FLocalizar and FFechar pointing at the buttons, since the
    // connections below and TornarPadrao use them.
    QHBoxLayout* botoes = CriarBotoesLocalizar(this, FLocalizar, FFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupoChave);
    layout->addWidget(grupoDados);
    layout->addWidget(FGrade, 1);
    layout->addLayout(botoes);

    connect(FProcurarPor, &QComboBox::currentIndexChanged, this, &TfrmLocalizar::AplicarProcurarPor);
    connect(FConteudo, &QLineEdit::textChanged, this, &TfrmLocalizar::ConteudoAlterado);
    connect(FLocalizar, &QPushButton::clicked, this, &TfrmLocalizar::Localizar);
    connect(FFechar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a result row closes the dialog as accepted; done then reads that row.
    connect(FGrade, &QTableView::doubleClicked, this, &QDialog::accept);
    // Checked last, after every connection exists, so ChaveEscolhida runs once here and sets the
    // validator, the length limit, the cleared results and the button state for the Nome key.
    FChaves[0]->setChecked(true);
}

TfrmLocalizar::~TfrmLocalizar() = default;

TChaveLocalizar TfrmLocalizar::Chave() const
{
    // Returns the position of the checked button as the key; the Nome fallback covers the case
    // where no button is checked.
    for (int i = 0; i < 4; ++i)
        if (FChaves[i]->isChecked())
            return static_cast<TChaveLocalizar>(i);
    return TChaveLocalizar::Nome;
}

TAlvoLocalizar TfrmLocalizar::Alvo() const
{
    // Index 1 of the combo box is Trabalhador; any other index, including -1, counts as Empresa.
    return FProcurarPor->currentIndex() == 1 ? TAlvoLocalizar::Trabalhador : TAlvoLocalizar::Empresa;
}

// Checking a button runs ChaveEscolhida through its toggled connection, unless that button is
// already checked.
void TfrmLocalizar::EscolherChave(TChaveLocalizar chave) { FChaves[static_cast<int>(chave)]->setChecked(true); }

void TfrmLocalizar::EscolherAlvo(TAlvoLocalizar alvo)
{
    FProcurarPor->setCurrentIndex(alvo == TAlvoLocalizar::Trabalhador ? 1 : 0);
}

// A number key fixes the target and takes digits only (a pasted text with
// anything else is refused whole); every choice empties the content.
void TfrmLocalizar::ChaveEscolhida()
{
    const TChaveLocalizar chave = Chave();
    const bool nome = chave == TChaveLocalizar::Nome;
    FConteudo->clear();
    FProcurarPor->setEnabled(nome);
    if (!nome) {
        // The blocker keeps the forced target from firing AplicarProcurarPor through
        // currentIndexChanged, which runs once at the end instead. PIS forces Trabalhador; CNPJ
        // and CEI force Empresa.
        const QSignalBlocker bloqueio(FProcurarPor);
        EscolherAlvo(chave == TChaveLocalizar::PIS ? TAlvoLocalizar::Trabalhador : TAlvoLocalizar::Empresa);
    }
    // The previous validator is parented to FConteudo, so it is deleted before the new one
    // replaces it; when there was none, deleting nullptr does nothing.
    delete FConteudo->validator();
    FConteudo->setValidator(
        nome ? nullptr : new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), FConteudo));
    const int tamanho = Chaves[static_cast<int>(chave)].Tamanho;
    // Nome has Tamanho 0 and leaves its limit to AplicarProcurarPor, which picks 115 or 70 by
    // target. CNPJ, for example, sets 14 here.
    if (tamanho > 0)
        FConteudo->setMaxLength(tamanho);
    AplicarProcurarPor();
}

void TfrmLocalizar::AplicarProcurarPor()
{
    // Only a name search takes its limit from the target; number keys keep the length set in
    // ChaveEscolhida.
    if (Chave() == TChaveLocalizar::Nome)
        FConteudo->setMaxLength(Alvo() == TAlvoLocalizar::Empresa ? TamanhoNomeEmpresa : TamanhoNomeTrabalhador);
    // Any change of target or key empties the grid and the pending answer.
    FModelo->Limpar(Alvo());
    FResultado = {};
    FConteudo->setFocus();
    // Updates the Localizar button for the current content.
    ConteudoAlterado();
}

void TfrmLocalizar::ConteudoAlterado()
{
    // Any non-empty text enables the button, even spaces only; Localizar checks the trimmed text.
    FLocalizar->setEnabled(!FConteudo->text().isEmpty());
    if (FLocalizar->isEnabled())
        TornarPadrao(FLocalizar);
}

void TfrmLocalizar::TornarPadrao(QPushButton* botao)
{
    // One of the two buttons ends up default, so Enter searches while there is content and closes
    // after a search that found rows.
    FLocalizar->setDefault(botao == FLocalizar);
    FFechar->setDefault(botao == FFechar);
}

void TfrmLocalizar::Localizar()
{
    // The destructor of the local struct restores the cursor on every return path, including an
    // exception from the search.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restaurar {
        ~Restaurar() { QApplication::restoreOverrideCursor(); }
    } restaurar;
    // Content of spaces only gets a message and no search.
    if (FConteudo->text().trimmed().isEmpty()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990405"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return;
    }
    // Clearing first means a search with no rows leaves the grid empty rather than showing the
    // previous results.
    FModelo->Limpar(Alvo());
    FModelo->Pesquisar(std::make_unique<TPesquisaLocalizar>(FBanco, Alvo(), Chave(), FConteudo->text()));
    // With no rows, a message appears, and the focus and the default button stay as they were.
    if (FModelo->rowCount() == 0) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990092"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return;
    }
    // The first row becomes current, so closing at once returns it.
    FGrade->setCurrentIndex(FModelo->index(0, 0));
    FGrade->setFocus();
    TornarPadrao(FFechar);
}

// However the dialog closes, the selected result row is its answer.
void TfrmLocalizar::done(int resultado)
{
    // Reset first, so with no rows the answer stays all zero. With rows but no valid current
    // index, row 0 is taken.
    FResultado = {};
    if (FModelo->rowCount() > 0) {
        const QModelIndex atual = FGrade->currentIndex();
        FResultado = FModelo->Resultado(atual.isValid() ? atual.row() : 0);
    }
    QDialog::done(resultado);
}

TRecInscricao AbrirLocalizar(TIbxUtils& banco, QWidget* parent)
{
    // The dialog lives on the stack; its result is read after exec returns and before the dialog
    // is destroyed.
    TfrmLocalizar dialogo(banco, parent);
    dialogo.exec();
    return dialogo.Resultado();
}
