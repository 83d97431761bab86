/*
 * First-run wizard. The user picks one of four options, and "Avançar" runs it: importing a payroll
 * file, registering the responsible party in an embedded form, or restoring a backup in one of two
 * modes. Each run disables the controls, does the work and re-enables them; Concluir then closes
 * the dialog with accept once a company exists. The responsible-party option takes two presses:
 * the first opens the embedded form, the second validates, confirms and stores it.
 * EscolherArquivoFolha and ExibirRestauracao are replaceable callables that hold the file choice
 * and the handling of the restore window.
 */
#include "ui/TfrmEntrada.h"

#include "app/TContexto.h"
#include "app/TInicializacao.h"
#include "ui/ImportacaoFolha.h"
#include "ui/TDialogoImportacao.h"
#include "ui/TFramePadrao.h"
#include "ui/TfrmBackup.h"
#include "ui/TfrmResponsavel.h"
#include "util/TUtilitarios.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Removes the carriage returns from the literal, leaving the line feeds as the label's line
// breaks.
QString SemCR(const char* texto) { return QString::fromUtf8(texto).remove(u'\r'); }
} // namespace

TfrmEntrada::TfrmEntrada(TContexto& contexto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FContexto(contexto)
{
    setObjectName(QStringLiteral("frmEntrada"));
    setWindowTitle(QStringLiteral("DRAV Eletrônica"));
    setModal(true);
    // The default file picker. As a member callable, it can be replaced before Avancar runs.
    EscolherArquivoFolha = [this] {
        return EscolherArquivoImportacao(this,
                                         QStringLiteral("Selecione o arquivo de folha de pagamento para importação"),
                                         QStringLiteral("Arquivo de importação de folha de pagamento (DRAV.re)"));
    };
    // The wizard's "&Avançar" already chose the restore: its window goes
    // straight to the archive and closes when done or given up.
    ExibirRestauracao = [](TfrmBackup& janela) {
        janela.show();
        janela.Avancar();
        janela.reject();
    };

    auto* texto1 = new QLabel(SemCR("Esta é a primeira vez que o sistema está sendo executado. Para continuar \r\n"
                                    "é necessário que os dados do responsável sejam cadastrados."),
                              this);
    auto* texto2 = new QLabel(SemCR("Você pode optar por importar os dados de uma folha de pagamento ou \r\n"
                                    "cadastrá-los através de formulário, ou restaurar Backup da base."),
                              this);

    auto* grupo = new QGroupBox(QStringLiteral("Escolha uma das Opções"), this);
    auto* layoutGrupo = new QVBoxLayout(grupo);
    const QString legendas[] = {QStringLiteral("Importar Folha de Pagamento"), QStringLiteral("Cadastrar Responsável"),
                                QStringLiteral("Restaurar Backup"), QStringLiteral("Restaurar Backup versão 1.3.3")};
    const QString nomes[] = {QStringLiteral("rbImportar"), QStringLiteral("rbCadastrar"), QStringLiteral("rbRestaurar"),
                             QStringLiteral("rbRestaurar133")};
    // Index i of the four arrays matches the Opcao value; OpcaoEscolhida relies on this when it
    // casts the index back.
    for (int i = 0; i < 4; ++i) {
        FOpcoes[i] = new QRadioButton(legendas[i], grupo);
        FOpcoes[i]->setObjectName(nomes[i]);
        layoutGrupo->addWidget(FOpcoes[i]);
    }
    FOpcoes[ImportarFolha]->setChecked(true);

    // The responsible-party form is embedded here and shown by "Cadastrar Responsável".
    FPainelResponsavel = new QWidget(this);
    FPainelResponsavel->setObjectName(QStringLiteral("pnlResponsavel"));
    // The layout is created empty so that AbrirFormResponsavel can add the form through layout().
    new QVBoxLayout(FPainelResponsavel);
    FPainelResponsavel->hide();

    FVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    FVoltar->setObjectName(QStringLiteral("btnVoltar"));
    FVoltar->hide();
    FAvancar = new QPushButton(QStringLiteral("&Avançar"), this);
    FAvancar->setObjectName(QStringLiteral("btnAvancar"));
    FAvancar->setDefault(true);
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    FCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(FVoltar);
    botoes->addWidget(FAvancar);
    botoes->addWidget(FCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto1);
    layout->addWidget(texto2);
    layout->addWidget(grupo);
    layout->addWidget(FPainelResponsavel);
    layout->addLayout(botoes);
    // The fixed size constraint makes the dialog grow and shrink as the panel is shown or hidden;
    // Centralizar re-centres it after each change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FAvancar, &QPushButton::clicked, this, &TfrmEntrada::Avancar);
    connect(FVoltar, &QPushButton::clicked, this, &TfrmEntrada::Voltar);
    connect(FCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Arrows change the choice and Enter advances, as a keyboard user expects.
    FOpcoes[ImportarFolha]->setFocus();
    Centralizar();
}

TfrmEntrada::Opcao TfrmEntrada::OpcaoEscolhida() const
{
    for (int i = 0; i < 4; ++i)
        if (FOpcoes[i]->isChecked())
            return static_cast<Opcao>(i);
    // When no option is checked, importing is assumed.
    return ImportarFolha;
}

void TfrmEntrada::EscolherOpcao(Opcao opcao) { FOpcoes[opcao]->setChecked(true); }

void TfrmEntrada::HabilitarControles(bool habilitar)
{
    for (auto* o : FOpcoes)
        o->setEnabled(habilitar);
    FVoltar->setEnabled(habilitar);
    FAvancar->setEnabled(habilitar);
    FCancelar->setEnabled(habilitar);
}

void TfrmEntrada::Centralizar()
{
    // Sizing to content comes first, so the frame used for centring is current. With no primary
    // screen, the position is left unchanged.
    adjustSize();
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}

void TfrmEntrada::Avancar()
{
    // Controls stay disabled for the whole run. Concluir closes the wizard only if a company now
    // exists, so an import that stored nothing or the first Cadastrar press keeps it open.
    HabilitarControles(false);
    switch (OpcaoEscolhida()) {
    case ImportarFolha:
        ImportarArquivoFolha();
        break;
    case CadastrarResponsavel:
        PassoResponsavel();
        break;
    case RestaurarBackup:
        Restaurar(OperacoesBackup::TModoRestauracao::Atual);
        break;
    case RestaurarBackup133:
        Restaurar(OperacoesBackup::TModoRestauracao::Versao133);
        break;
    }
    HabilitarControles(true);
    Concluir();
}

void TfrmEntrada::PassoResponsavel()
{
    // A hidden panel means the first press, which opens the form; a visible panel means the second
    // press, which saves it.
    if (FPainelResponsavel->isHidden())
        AbrirFormResponsavel();
    else
        GravarResponsavel();
}

void TfrmEntrada::AbrirFormResponsavel()
{
    // The form is created once and kept; later openings reuse it.
    if (!FResponsavel) {
        FResponsavel = new TfrmResponsavel(FContexto, FPainelResponsavel);
        FPainelResponsavel->layout()->addWidget(FResponsavel);
    }
    FPainelResponsavel->show();
    FVoltar->show();
    // A new party typed in the form; the wizard's "&Avançar" saves it and
    // "&Voltar" leaves it, so the form's own buttons stay out of the way.
    FResponsavel->Carregar();
    ModoCadastro = mcInclusao;
    FResponsavel->Alterar();
    for (QPushButton* b : {FResponsavel->BotaoSalvar(), FResponsavel->BotaoCancelar(), FResponsavel->btnEmpresa})
        b->hide();
    Centralizar();
}

// With the party stored the wizard is done and the main window follows.
void TfrmEntrada::GravarResponsavel()
{
    // A failed validation leaves the form open for correction.
    if (!FResponsavel->Validar())
        return;
    // Only a Sim answer stores the party; any other answer returns with the form still open.
    if (TUtilitarios::MostrarMensagem(QStringLiteral("000035"), TTipoMensagem::Confirmacao, BotoesSimNao,
                                      TBotaoMensagem::Sim)
        != TResultadoMensagem::Sim)
        return;
    FResponsavel->IncluirResponsavel();
}

void TfrmEntrada::ImportarArquivoFolha()
{
    const QString arquivo = EscolherArquivoFolha();
    // An empty or blank choice, such as a cancelled picker, imports nothing.
    if (!arquivo.trimmed().isEmpty())
        ImportarFolhaPagamento(this, FContexto, arquivo, GanchosFolhaPrograma(FContexto, this));
}

void TfrmEntrada::Restaurar(OperacoesBackup::TModoRestauracao modo)
{
    // The restore window lives only for this call, so ExibirRestauracao must finish with it before
    // returning.
    TfrmBackup janela(FContexto, modo, this);
    ExibirRestauracao(janela);
}

// Whichever road registered a company or a responsible party ends the wizard;
// the main window follows.
void TfrmEntrada::Concluir()
{
    if (TInicializacao::ExisteEmpresa(FContexto))
        accept();
}

void TfrmEntrada::Voltar()
{
    // Only the panel and the button are hidden; the embedded form stays created and is reused by
    // the next opening.
    FPainelResponsavel->hide();
    FVoltar->hide();
    Centralizar();
}
