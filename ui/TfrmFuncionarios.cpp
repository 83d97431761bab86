/*
 * Runs the worker registration frame, with one tab for personal and bond data and one for
 * financial data. Carregar and NovoTrabalhador set the company context and fill the reference
 * lists, then Exibir copies the worker into the fields. Alterar unlocks editing. Salvar validates
 * the fields, gathers them into a TDadosTrabalhador, confirms with the clerk, writes through
 * ComandosCadastro and updates the tree; Navegar then locks the tabs again. The rule methods are
 * wired in Ligar and call one another, so a category change spreads to the CBO, work card, notice,
 * dissídio, balance and previous-month fields. The worker object is created on first use and reset
 * for each new bond, and the balance origin and value read at load time steer which balance field
 * is kept on saving.
 */
#include "ui/TfrmFuncionarios.h"

#include "app/ComandosCadastro.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "model/ConsultaSaldos.h"
#include "model/SaldoBaseRescisorio.h"
#include "model/TArvore.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "model/VerificacaoCadastro.h"
#include "reports/TRelSaldos.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/TEditData.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmSaldoRecisorio.h"
#include "ui/UtilitariosInterface.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using U = TUtilitarios;
using CT = TCampoTrabalhador;

namespace {

// A registration list filled with fixed items and left with no selection (index -1), so an
// untouched list reads as unanswered and Dados turns it into 0 or an empty code.
QComboBox* ListaFixa(QWidget* pai, const char* nome, const QStringList& itens)
{
    QComboBox* lista = ListaCadastro(pai, nome, 0);
    lista->addItems(itens);
    lista->setCurrentIndex(-1);
    return lista;
}

TEditData* Data(QWidget* pai, const char* nome)
{
    auto* data = new TEditData(pai);
    data->setObjectName(QLatin1String(nome));
    return data;
}

TEditValor* Valor(QWidget* pai, const char* nome)
{
    auto* valor = new TEditValor(pai);
    valor->setObjectName(QLatin1String(nome));
    return valor;
}

// Text field of the given length that accepts only digits; used for CTPS, series, weekly hours and
// the three bank fields.
QLineEdit* Digitos(QWidget* pai, const char* nome, int tamanho)
{
    QLineEdit* edit = TextoCadastro(pai, nome, tamanho);
    SomenteDigitos(edit, tamanho);
    return edit;
}

// The item whose text before the first blank (or "-") is the code.
void SelecionarCodigo(QComboBox* lista, const QString& codigo)
{
    // Scans every item and keeps the last match, so no match and an empty code both end at -1 and
    // clear the selection. Example: for the item "01 - Texto", section gives "01", which equals
    // the code "01".
    int achado = -1;
    for (int i = 0; i < lista->count() && !codigo.isEmpty(); ++i)
        if (lista->itemText(i).section(u' ', 0, 0).remove(u'-') == codigo)
            achado = i;
    lista->setCurrentIndex(achado);
}

// Code read from the first two characters of the shown text, trimmed: "01 - Texto" gives "01".
QString CodigoDe(const QComboBox* lista) { return lista->currentText().left(2).trimmed(); }

// Adds the rows of a grid: caption and field pairs.
void Linha(QGridLayout* g, int linha, std::initializer_list<std::pair<QString, QWidget*>> campos)
{
    // Each pair takes two consecutive columns, caption first, so a second pair lands in columns 2
    // and 3 and a third in 4 and 5.
    int coluna = 0;
    for (const auto& [legenda, campo] : campos) {
        g->addWidget(Rotulo(legenda, campo), linha, coluna++);
        g->addWidget(campo, linha, coluna++);
    }
}

// One hundred, built from 10000 cents; RegraPensao uses it as the ceiling of a percentage alimony.
const Decimal Cem = Decimal::DeCentavos(10000);

} // namespace

// The tabs are built before Ligar connects their fields, and Navegar then disables the tabs, so
// the frame opens read-only until Alterar or NovoTrabalhador unlocks it.
TfrmFuncionarios::TfrmFuncionarios(TContexto& contexto, QWidget* parent) : TFramePadrao(parent), FContexto(contexto)
{
    setObjectName(QStringLiteral("frmFuncionarios"));
    DefinirTitulo(QStringLiteral("Cadastro de Trabalhador"));
    DefinirPrefixo(QStringLiteral("40"));
    pgcTrabalhador = new QTabWidget(this);
    pgcTrabalhador->setObjectName(QStringLiteral("pgcTrabalhador"));
    pgcTrabalhador->addTab(CriarPaginaCadastro(), QStringLiteral("Dados Cadastrais"));
    pgcTrabalhador->addTab(CriarPaginaFinanceira(), QStringLiteral("Dados Financeiros"));
    Corpo()->addWidget(pgcTrabalhador);
    btnOcorrenciaSaldo = new QPushButton(QStringLiteral("&Ocorrência Saldo"), this);
    btnOcorrenciaSaldo->setObjectName(QStringLiteral("btnOcorrenciaSaldo"));
    AdicionarBotao(btnOcorrenciaSaldo);
    connect(btnOcorrenciaSaldo, &QPushButton::clicked, this, &TfrmFuncionarios::OcorrenciaSaldo);
    Ligar();
    Navegar();
}

TfrmFuncionarios::~TfrmFuncionarios() = default;

// Page one stacks the company caption, the personal data, dates, movement, notice and closing
// fields vertically, with a stretch below them; the page has no parent until addTab adopts it.
QWidget* TfrmFuncionarios::CriarPaginaCadastro()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsCadastro"));
    auto* empresa = new QGroupBox(QStringLiteral(" Empresa "), p);
    LblEmpresa = new QLabel(empresa);
    LblEmpresa->setObjectName(QStringLiteral("LblEmpresa"));
    (new QHBoxLayout(empresa))->addWidget(LblEmpresa);

    auto* dados = new QWidget(p);
    edtPisPasep = new TEditMascara(Mascara::PIS, dados);
    edtPisPasep->setObjectName(QStringLiteral("edtPisPasep"));
    edtCPF = new TEditMascara(Mascara::CPF, dados);
    edtCPF->setObjectName(QStringLiteral("edtCPF"));
    cmbCategoria = ListaCadastro(dados, "cmbCategoria", 0);
    edtNome = TextoCadastro(dados, "edtNome", 70);
    TextoSemAcento(edtNome, false); // a worker's name has no digit
    cmbSexo = ListaFixa(dados, "cmbSexo", {QStringLiteral("1 - Masculino"), QStringLiteral("2 - Feminino")});
    cmbGrauIns = ListaCadastro(dados, "cmbGrauIns", 0);
    cmbCBO = ListaCadastro(dados, "cmbCBO", 6);
    ListaCodigoDescricao(cmbCBO, 6);
    edtCTPS = Digitos(dados, "edtCTPS", 7);
    edtSerie = Digitos(dados, "edtSerie", 5);
    auto* g = new QGridLayout(dados);
    g->setContentsMargins(0, 0, 0, 0);
    Linha(g, 0, {{QStringLiteral("&PIS/PASEP:"), edtPisPasep}, {QStringLiteral("CP&F:"), edtCPF}});
    Linha(g, 1, {{QStringLiteral("Cat&egoria:"), cmbCategoria}, {QStringLiteral("Se&xo:"), cmbSexo}});
    // The name spans columns 1 to 3, the width of two caption and field pairs in the rows around
    // it.
    g->addWidget(Rotulo(QStringLiteral("&Nome:"), edtNome), 2, 0);
    g->addWidget(edtNome, 2, 1, 1, 3);
    Linha(g, 3, {{QStringLiteral("Gra&u de Instrução:"), cmbGrauIns}, {QStringLiteral("C&BO:"), cmbCBO}});
    Linha(g, 4, {{QStringLiteral("C&TPS:"), edtCTPS}, {QStringLiteral("Sé&rie:"), edtSerie}});
    // Column 1 holds the left fields and takes twice the spare width that column 3 takes.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);

    auto* datas = new QGroupBox(QStringLiteral(" Datas "), p);
    dtDataNasc = Data(datas, "dtDataNasc");
    dtAdmissao = Data(datas, "dtAdmissao");
    dtOpcao = Data(datas, "dtOpcao");
    auto* gd = new QGridLayout(datas);
    Linha(gd, 0,
          {{QStringLiteral("Nasci&mento:"), dtDataNasc},
           {QStringLiteral("A&dmissão:"), dtAdmissao},
           {QStringLiteral("Op&ção:"), dtOpcao}});

    auto* movimento = new QGroupBox(QStringLiteral(" Movimentação "), p);
    dtMovimentacao = Data(movimento, "dtMovimentacao");
    cmbMovimentacao = ListaCadastro(movimento, "cmbMovimentacao", 0);
    auto* gm = new QGridLayout(movimento);
    Linha(gm, 0, {{QStringLiteral("D&ata:"), dtMovimentacao}, {QStringLiteral("Códi&go:"), cmbMovimentacao}});
    gm->setColumnStretch(3, 1);

    auto* aviso = new QGroupBox(QStringLiteral(" Aviso Prévio "), p);
    cmbAviso = ListaFixa(
        aviso, "cmbAviso",
        {QStringLiteral("1 - Trabalhado"), QStringLiteral("2 - Indenizado"), QStringLiteral("3 - Ausência/Dispensa")});
    dtAviso = Data(aviso, "dtAviso");
    auto* ga = new QGridLayout(aviso);
    Linha(ga, 0, {{QStringLiteral("Tipo:"), cmbAviso}, {QStringLiteral("Data &Início:"), dtAviso}});
    ga->setColumnStretch(1, 1);

    auto* fim = new QWidget(p);
    edtHTrab = Digitos(fim, "edtHTrab", 2);
    cmbVagas = ListaFixa(fim, "cmbVagas", {QStringLiteral("Sim"), QStringLiteral("Não")});
    cmbSaque = ListaCadastro(fim, "cmbSaque", 0);
    auto* gf = new QGridLayout(fim);
    gf->setContentsMargins(0, 0, 0, 0);
    Linha(gf, 0, {{QStringLiteral("&Horas Trabalhadas (por semana):"), edtHTrab}});
    Linha(gf, 1, {{QStringLiteral("Código de Sa&que:"), cmbSaque}});
    gf->addWidget(Rotulo(QStringLiteral("Reposição de Vaga:"), cmbVagas), 2, 0);
    gf->addWidget(cmbVagas, 2, 1);
    gf->setColumnStretch(1, 1);
    // Always "Não", never shown.
    cmbVagas->setCurrentIndex(1);
    // The list and its caption, which Linha put at row 2 column 0, are both hidden. The list still
    // holds a value, so Exibir and Alterar set index 1 again after any reset.
    for (QWidget* w : {static_cast<QWidget*>(cmbVagas), gf->itemAtPosition(2, 0)->widget()})
        w->hide();

    auto* layout = new QVBoxLayout(p);
    for (QWidget* w : std::initializer_list<QWidget*>{empresa, dados, datas, movimento, aviso, fim})
        layout->addWidget(w);
    layout->addStretch();
    return p;
}

// Page two is a grid: identification across the top, tomador and bank side by side, dissídio and
// alimony side by side, then remuneration and the rescission balance across both columns.
QWidget* TfrmFuncionarios::CriarPaginaFinanceira()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsFinanceiro"));
    auto* id = new QGroupBox(QStringLiteral("Identificação"), p);
    lblInsc_Razao2 = new QLabel(id);
    lblInsc_Razao2->setObjectName(QStringLiteral("lblInsc_Razao2"));
    lblPIS_Nome = new QLabel(id);
    lblPIS_Nome->setObjectName(QStringLiteral("lblPIS_Nome"));
    auto* gi = new QGridLayout(id);
    gi->addWidget(new QLabel(QStringLiteral("Empresa"), id), 0, 0);
    gi->addWidget(lblInsc_Razao2, 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Trabalhador"), id), 1, 0);
    gi->addWidget(lblPIS_Nome, 1, 1);
    gi->setColumnStretch(1, 1);

    auto* tomador = new QGroupBox(QStringLiteral(" Inscrição Tomador"), p);
    cmbTipo = ListaCadastro(tomador, "cmbTipo", 0);
    edtInscricao = new TEditMascara(Mascara::CEI, tomador);
    edtInscricao->setObjectName(QStringLiteral("edtInscricao"));
    // Pairs the tomador type list with its masked number. Exibir sets its type, Alterar applies
    // its mask and Dados reads the type back from it.
    FTomador = new TCampoInscricao(cmbTipo, edtInscricao, true);
    Linha(new QGridLayout(tomador), 0,
          {{QStringLiteral("&Tipo:"), cmbTipo}, {QStringLiteral("&Número:"), edtInscricao}});

    auto* bancarios = new QGroupBox(QStringLiteral(" Dados Bancários "), p);
    edtBanco = Digitos(bancarios, "edtBanco", 3);
    edtAgencia = Digitos(bancarios, "edtAgencia", 4);
    edtConta = Digitos(bancarios, "edtConta", 13);
    Linha(new QGridLayout(bancarios), 0,
          {{QStringLiteral("&Banco:"), edtBanco},
           {QStringLiteral("A&gência:"), edtAgencia},
           {QStringLiteral("C&onta Corrente:"), edtConta}});

    auto* dissidio = new QGroupBox(QStringLiteral(" Dissídio "), p);
    dtDissidio = Data(dissidio, "dtDissidio");
    edtVrDissidio = Valor(dissidio, "edtVrDissidio");
    Linha(new QGridLayout(dissidio), 0,
          {{QStringLiteral("&Data:"), dtDissidio}, {QStringLiteral("&Valor FGTS:"), edtVrDissidio}});

    auto* remuneracao = new QGroupBox(QStringLiteral(" Remuneração "), p);
    edtAntResc = Valor(remuneracao, "edtAntResc");
    edtRescisao = Valor(remuneracao, "edtRescisao");
    EdtAvisoPrevio = Valor(remuneracao, "EdtAvisoPrevio");
    Linha(new QGridLayout(remuneracao), 0,
          {{QStringLiteral("&Mês Anterior:"), edtAntResc},
           {QStringLiteral("Mês da &Rescisão:"), edtRescisao},
           {QStringLiteral("Aviso &Prévio Indenizado:"), EdtAvisoPrevio}});

    auto* pensao = new QGroupBox(QStringLiteral(" Pensão Alimentícia "), p);
    CmbIndPensao = ListaFixa(pensao, "CmbIndPensao",
                             {QStringLiteral("Não existe"), QStringLiteral("Percentual"), QStringLiteral("Valor")});
    edtValorPensao = Valor(pensao, "edtValorPensao");
    auto* gp = new QGridLayout(pensao);
    Linha(gp, 0, {{QStringLiteral("&Indicativo:"), CmbIndPensao}, {QStringLiteral("Va&lor:"), edtValorPensao}});
    // The caption Linha created at row 0 column 2 is kept so RegraPensao can switch its text
    // between percentage and value.
    lblValorPensao = qobject_cast<QLabel*>(gp->itemAtPosition(0, 2)->widget());

    auto* saldo = new QGroupBox(QStringLiteral("Saldo Base para Fins Rescisórios"), p);
    EdtSaldoResc = Valor(saldo, "EdtSaldoResc");
    EdtSaldoResc->setReadOnly(true); // informed by the operator, never typed
    // Click focus only; the field is also left out of OrdemTab, so tabbing passes straight from
    // the button to the employer's value.
    EdtSaldoResc->setFocusPolicy(Qt::ClickFocus);
    btnFinsResc = new QPushButton(QStringLiteral("..."), saldo);
    btnFinsResc->setObjectName(QStringLiteral("btnFinsResc"));
    btnFinsResc->setToolTip(QStringLiteral("Selecionar conta(s) para compor saldo."));
    EdtSaldoRescInfoEmp = Valor(saldo, "EdtSaldoRescInfoEmp");
    auto* gs = new QGridLayout(saldo);
    gs->addWidget(new QLabel(QStringLiteral("Valor Informado pela VORNA:"), saldo), 0, 0);
    gs->addWidget(EdtSaldoResc, 0, 1);
    gs->addWidget(btnFinsResc, 0, 2);
    gs->addWidget(Rotulo(QStringLiteral("Valor Informado pela &Empresa:"), EdtSaldoRescInfoEmp), 1, 0);
    gs->addWidget(EdtSaldoRescInfoEmp, 1, 1);

    auto* layout = new QGridLayout(p);
    layout->addWidget(id, 0, 0, 1, 2);
    layout->addWidget(tomador, 1, 0);
    layout->addWidget(bancarios, 1, 1);
    layout->addWidget(dissidio, 2, 0);
    layout->addWidget(pensao, 2, 1);
    layout->addWidget(remuneracao, 3, 0, 1, 2);
    layout->addWidget(saldo, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    return p;
}

// Sets the tab order, then advance-on-fill for every editable field except cmbAviso, cmbSaque,
// CmbIndPensao and the button, which have their own focus handling below. It then wires the rules.
void TfrmFuncionarios::Ligar()
{
    OrdemTab({edtPisPasep,    edtCPF,          cmbCategoria,   cmbSexo,
              edtNome,        cmbGrauIns,      cmbCBO,         edtCTPS,
              edtSerie,       dtDataNasc,      dtAdmissao,     dtOpcao,
              dtMovimentacao, cmbMovimentacao, cmbAviso,       dtAviso,
              edtHTrab,       cmbSaque,        cmbTipo,        edtInscricao,
              edtBanco,       edtAgencia,      edtConta,       dtDissidio,
              edtVrDissidio,  CmbIndPensao,    edtValorPensao, edtAntResc,
              edtRescisao,    EdtAvisoPrevio,  btnFinsResc,    EdtSaldoRescInfoEmp});
    for (QWidget* campo :
         std::initializer_list<QWidget*>{edtPisPasep,    edtCPF,          cmbCategoria,   cmbSexo,
                                         edtNome,        cmbGrauIns,      cmbCBO,         edtCTPS,
                                         edtSerie,       dtDataNasc,      dtAdmissao,     dtOpcao,
                                         dtMovimentacao, cmbMovimentacao, dtAviso,        edtHTrab,
                                         cmbTipo,        edtInscricao,    edtBanco,       edtAgencia,
                                         edtConta,       dtDissidio,      edtVrDissidio,  edtValorPensao,
                                         edtAntResc,     edtRescisao,     EdtAvisoPrevio, EdtSaldoRescInfoEmp})
        AvancarAoPreencher(campo);
    connect(cmbCategoria, &QComboBox::currentIndexChanged, this, [this] {
        // Category changes act only while editing. When Exibir sets the category on load this
        // returns at once, and Exibir calls RegrasCategoria itself.
        if (!EmEdicao())
            return;
        RegrasCategoria();
        // Categories whose option date is their admission.
        const int c = Categoria();
        // The option date is locked in alteration, because it is part of the key, and for
        // categories 1, 3, 4 and 7, whose option RegraAdmissao copies from the admission.
        dtOpcao->setEnabled(ModoCadastro != mcAlteracao && !(c == 1 || c == 3 || c == 4 || c == 7));
        SaldoDasContas();
    });
    // The date rules run when a date is complete, not only on leaving: a full
    // date moves the cursor on by itself.
    for (TEditData* data : {dtAdmissao, dtMovimentacao})
        connect(data, &QLineEdit::textChanged, this, [this, data] {
            // Only a positive Data() runs the rule, so an incomplete date does nothing until the
            // keystroke that completes it.
            if (data->Data() > 0)
                data == dtAdmissao ? RegraAdmissao() : RegraMesAnterior();
        });
    // Leaving the field runs the rules again. This covers a date erased or shortened, which the
    // textChanged handler skips because its Data() is not positive.
    connect(dtAdmissao, &QLineEdit::editingFinished, this, &TfrmFuncionarios::RegraAdmissao);
    connect(dtMovimentacao, &QLineEdit::editingFinished, this, &TfrmFuncionarios::RegraMesAnterior);
    // The flag that AoEscolherNaLista passes becomes RegrasAviso's moverFoco, so the focus moves
    // only when that flag is set.
    AoEscolherNaLista(cmbAviso, this, [this](bool aberta) { RegrasAviso(aberta); });
    // After a movement code is chosen with the flag set, the focus goes on to the notice type.
    AoEscolherNaLista(cmbMovimentacao, cmbAviso, [this](bool aberta) {
        if (aberta)
            cmbAviso->setFocus();
    });
    // What decides the balance's origin changed: both fields follow.
    const auto saldo = [this] {
        if (!EmEdicao())
            return;
        RegraSaldo();
        SaldoDasContas();
    };
    connect(cmbMovimentacao, &QComboBox::currentIndexChanged, this, saldo);
    // The withdrawal code closes the first page: Tab or Enter there brings the
    // second forward; a choice alone stays on this page.
    cmbSaque->installEventFilter(this);
    AoEscolherNaLista(CmbIndPensao, this, [this](bool aberta) { RegraPensao(aberta); });
    // A chosen tomador type sends the focus to the number, or straight to the bank when the number
    // field is disabled.
    AoEscolherNaLista(cmbTipo, this, [this](bool aberta) {
        if (!aberta)
            return;
        if (edtInscricao->isEnabled())
            edtInscricao->setFocus();
        else
            edtBanco->setFocus();
    });
    connect(edtPisPasep, &QLineEdit::editingFinished, this, &TfrmFuncionarios::SairDoPIS);
    for (QLineEdit* dissidio : {static_cast<QLineEdit*>(dtDissidio), static_cast<QLineEdit*>(edtVrDissidio)})
        connect(dissidio, &QLineEdit::editingFinished, this, [this, saldo] {
            if (Dissidio() != FDissidioVisto)
                saldo(); // leaving the field without a change keeps the chosen balance
        });
    connect(btnFinsResc, &QPushButton::clicked, this, &TfrmFuncionarios::SelecionarSaldo);
}

// A plain Tab, Return or Enter on cmbSaque switches to page two, focuses cmbTipo and consumes the
// key. Shift+Tab and other modified keys go to the base filter, so tabbing backwards works as
// usual.
bool TfrmFuncionarios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cmbSaque && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool segue = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (segue && tecla->modifiers() == Qt::NoModifier) {
            pgcTrabalhador->setCurrentIndex(1);
            cmbTipo->setFocus();
            return true;
        }
    }
    return TFramePadrao::eventFilter(objeto, evento);
}

TTrabalhador* TfrmFuncionarios::Trabalhador()
{
    // Created on first use with the context's database. FTrabalhador stays null until then, and
    // SituacaoSaldo, OcorrenciaSaldo, Dados and Excluir read that null as "no worker loaded".
    if (!FTrabalhador)
        FTrabalhador = std::make_unique<TTrabalhador>(FContexto.Banco());
    return FTrabalhador.get();
}

void TfrmFuncionarios::LiberarObjetos() { FTrabalhador.reset(); }

void TfrmFuncionarios::PreencherListas()
{
    // Only the first call queries. Category and education items carry their numeric code as item
    // data, from each query's second column, which Exibir looks up with findData; CBO, movement
    // and withdrawal are matched by text.
    if (FListasCheias)
        return; // reference tables: read once
    TIbxUtils& b = FContexto.Banco();
    PreencherCombo(b, cmbCategoria,
                   QStringLiteral("SELECT LPAD(NU_CATEGORIA, 2, '0') || ' - ' || DE_CATEGORIA, NU_CATEGORIA FROM "
                                  "VTQTBT04_CATEGORIA_EMPREGADO"),
                   false, false);
    PreencherCombo(b, cmbGrauIns,
                   QStringLiteral("SELECT LPAD(NU_GRAU_INSTRUCAO, 2, '0') || ' - ' || DE_GRAU_INSTRUCAO, "
                                  "NU_GRAU_INSTRUCAO FROM VTQTBT09_TIPO_GRAU_INSTRUCAO"),
                   false, false);
    PreencherCombo(b, cmbCBO,
                   QStringLiteral("SELECT CO_CBO || COALESCE(' - ' || DE_OCUPACAO, '') FROM VTQTBT05_OCUPACAO_NIVEL_4"),
                   false, false);
    PreencherCombo(b, cmbMovimentacao,
                   QStringLiteral("SELECT CO_MOVIMENTACAO || ' - ' || DE_MOVIMENTACAO FROM VTQTBT07_TIPO_MOVIMENTACAO"),
                   false, false);
    PreencherCombo(b, cmbSaque, QStringLiteral("SELECT CO_SAQUE || ' - ' || DE_SAQUE FROM VTQTBT06_MOTIVO_SAQUE"), false,
                   false);
    // The lists start without a selection, so a field not yet filled reads as index -1.
    for (QComboBox* l : {cmbCategoria, cmbGrauIns, cmbCBO, cmbMovimentacao, cmbSaque})
        l->setCurrentIndex(-1);
    // Movement and withdrawal descriptions are longer than their lists.
    for (QComboBox* l : {cmbMovimentacao, cmbSaque})
        ListaTextoInteiro(l);
    FListasCheias = true;
}

int TfrmFuncionarios::Categoria() const
{
    // Number from the first two characters of the item, or -1 with no selection. Example: "05 -
    // ..." gives 5; LPAD in the query makes every category code two digits.
    return cmbCategoria->currentIndex() < 0 ? -1 : cmbCategoria->currentText().left(2).toInt();
}

void TfrmFuncionarios::Carregar(const TRecArvore& registro, const QString& empresa)
{
    // Order matters. The worker is reset so Trabalhador() builds a fresh one, the lists are filled
    // before Exibir looks items up, and Alterar and Excluir stay disabled until the load succeeds.
    // A bond that is not found throws and leaves them disabled.
    FTrabalhador.reset();
    FEmpresa = empresa;
    FTipoEmpresa = registro.TipoInscricao;
    FInscricaoEmpresa = registro.Inscricao;
    FEstado = registro.Estado;
    PreencherListas();
    LimparCampos();
    BotaoAlterar()->setEnabled(false);
    BotaoExcluir()->setEnabled(false);
    if (!Trabalhador()->CarregarPorVinculo(registro.ChaveVinculo()))
        throw ENegocio::ComCodigo(QStringLiteral("0092"));
    const TRescisao* r = Trabalhador()->GetVinculo()->GetRescisao();
    // The stored origin, trimmed and upper-cased, and the stored balance are kept apart from the
    // fields, so SituacaoSaldo and Dados can compare with what was saved.
    FOrigemGravada = r->OrigemSaldo.trimmed().toUpper();
    FSaldoGravado = r->SaldoRescisorio;
    Exibir();
    // Closed and processed bonds cannot be altered, nor their balance occurrences listed.
    BotaoAlterar()->setEnabled(FEstado != 2 && FEstado != 3);
    BotaoExcluir()->setEnabled(true);
    btnOcorrenciaSaldo->setEnabled(FEstado != 2 && FEstado != 3);
}

void TfrmFuncionarios::EscreverRotulos()
{
    LblEmpresa->setText(FEmpresa);
    lblInsc_Razao2->setText(FEmpresa.trimmed());
    TTrabalhador* t = Trabalhador();
    // The worker caption stays empty until a PIS exists, so a new worker shows only the company.
    lblPIS_Nome->setText(t->PIS.trimmed().isEmpty() ? QString()
                                                    : U::FormatarPIS(t->PIS) + QStringLiteral(" - ") + t->Nome);
}

void TfrmFuncionarios::Exibir()
{
    // Copies the worker into the fields for viewing or alteration; in inclusion only the captions,
    // page and focus are set. Both paths end by running the balance and previous-month rules and
    // resetting the hidden vacancy list.
    DefinirPrefixo(QStringLiteral("40"));
    RegraChave();
    FCTPSLembrada.clear();
    FSerieLembrada.clear();
    EscreverRotulos();
    if (ModoCadastro != mcInclusao) {
        TTrabalhador* t = Trabalhador();
        TVinculo* v = t->GetVinculo();
        TRescisao* r = v->GetRescisao();
        edtPisPasep->DefinirDigitos(t->PIS);
        edtCPF->DefinirDigitos(t->CPF);
        edtNome->setText(t->Nome);
        edtNome->setCursorPosition(0);
        // Completes a positive numeric text with zeros to n digits through CompletarZeros; a zero
        // value becomes empty, so a saved zero shows as a blank field.
        const auto zeros = [](const QString& texto, int n) {
            return U::TextoParaInt64(texto) > 0 ? U::CompletarZeros(texto.trimmed(), n) : QString();
        };
        // The saved card number and series are remembered; RegrasCategoria writes them back when
        // FDadosDeOutro is set.
        FCTPSLembrada = zeros(t->CTPS, 7);
        FSerieLembrada = zeros(t->SerieCTPS, 5);
        edtCTPS->setText(FCTPSLembrada);
        edtSerie->setText(FSerieLembrada);
        dtDataNasc->DefinirData(t->DataNascimento);
        // Sexo 1 or 2 maps to index 0 or 1, and a 0 gives -1, meaning no selection; the notice
        // type below is mapped the same way.
        cmbSexo->setCurrentIndex(t->Sexo - 1);
        cmbGrauIns->setCurrentIndex(cmbGrauIns->findData(t->GrauInstrucao.trimmed().toInt()));
        FTomador->DefinirTipo(v->TipoInscricaoTomador);
        edtInscricao->DefinirDigitos(v->InscricaoTomador > 0 ? QString::number(v->InscricaoTomador) : QString());
        edtInscricao->CompletarZeros();
        cmbCategoria->setCurrentIndex(cmbCategoria->findData(v->Categoria));
        PosicionarLista(cmbCBO, v->CBO);
        // Only the first two characters of the stored withdrawal code are matched against the
        // items.
        SelecionarCodigo(cmbSaque, v->CodigoSaque.left(2));
        SelecionarCodigo(cmbMovimentacao, v->CodigoMovimentacao);
        cmbAviso->setCurrentIndex(v->AvisoPrevio - 1);
        edtHTrab->setText(v->HorasSemanais > 0 ? QString::number(v->HorasSemanais) : QString());
        dtAdmissao->DefinirData(v->DataAdmissao);
        dtOpcao->DefinirData(v->DataOpcao);
        dtMovimentacao->DefinirData(v->DataMovimentacao);
        dtAviso->DefinirData(v->DataInicioAviso);
        edtBanco->setText(zeros(v->Banco, 3));
        edtAgencia->setText(zeros(v->Agencia, 4));
        edtConta->setText(zeros(v->Conta, 13));
        // Runs after the category and notice are set and before the financial values are written.
        // It may clear the notice value for types 1 and 3, and the stored values written below
        // then show again.
        RegrasCategoria();
        dtDissidio->DefinirData(r->DataDissidio);
        edtVrDissidio->DefinirValor(r->ValorDissidio);
        edtAntResc->DefinirValor(r->RemuneracaoAnterior);
        edtRescisao->DefinirValor(r->RemuneracaoRescisao);
        EdtAvisoPrevio->DefinirValor(r->ValorAvisoPrevio);
        // Origin "C" puts the stored balance in the operator's field; any other origin puts it in
        // the employer's field, and the other field shows zero.
        const bool operadora = r->OrigemSaldo == QLatin1String("C");
        EdtSaldoResc->DefinirValor(operadora ? r->SaldoRescisorio : Decimal());
        EdtSaldoRescInfoEmp->DefinirValor(operadora ? Decimal() : r->SaldoRescisorio);
        const QString pensao = r->TipoPensao.toUpper();
        // N, P and V map to the three alimony items; any other letter leaves no selection.
        CmbIndPensao->setCurrentIndex(pensao == QLatin1String("N")       ? 0
                                          : pensao == QLatin1String("P") ? 1
                                          : pensao == QLatin1String("V") ? 2
                                                                         : -1);
        // Sets the caption and the limit before the value is written, so a percentage is held to
        // 100.
        RegraPensao(false);
        edtValorPensao->DefinirValor(r->ValorPensao);
    } else {
        pgcTrabalhador->setCurrentIndex(0);
        edtPisPasep->setFocus();
    }
    // Runs in both modes: RegraSaldo recomputes the balance fields from the stored origin and the
    // movement, and RegraMesAnterior checks the admission and movement dates.
    RegraSaldo();
    RegraMesAnterior();
    cmbVagas->setCurrentIndex(1);
}

// The key of a bond (PIS, category, admission, option) never changes in an alteration.
void TfrmFuncionarios::RegraChave()
{
    const bool livre = ModoCadastro != mcAlteracao;
    for (QWidget* w : std::initializer_list<QWidget*>{edtPisPasep, cmbCategoria, dtAdmissao, dtOpcao})
        w->setEnabled(livre);
}

void TfrmFuncionarios::RegrasCategoria()
{
    // Category 6 fixes the occupation. Category 5 drops the work card and forces the notice. Any
    // other category restores them. The notice, dissídio, balance and previous-month rules then
    // follow, since each depends on these fields.
    const int c = Categoria();
    if (c == 6) {
        // Domestic workers have one occupation.
        if (cmbCBO->findText(QStringLiteral("005121")) < 0
            && cmbCBO->findText(QStringLiteral("005121 - "), Qt::MatchStartsWith) < 0) {
            cmbCBO->addItem(QStringLiteral("005121"));
            cmbCBO->model()->sort(0);
        }
        PosicionarLista(cmbCBO, QStringLiteral("005121"));
        cmbCBO->setEnabled(false);
    } else {
        cmbCBO->setEnabled(true);
        cmbMovimentacao->setEnabled(true);
        // Leaving category 6 clears the forced occupation and any movement starting with "I4";
        // with no category both are cleared.
        if (cmbCBO->currentText() == QLatin1String("005121") || c < 0)
            PosicionarLista(cmbCBO, QString());
        if (cmbMovimentacao->currentText().startsWith(QLatin1String("I4")) || c < 0)
            cmbMovimentacao->setCurrentIndex(-1);
    }
    if (c < 0) {
        edtCTPS->setEnabled(true);
        edtSerie->setEnabled(true);
    } else if (c == 5) {
        // A director has no work card, and his notice is "3 - Ausência/Dispensa"
        // unless it was paid in lieu: the bond's rules take a paid notice of any
        // category, and a stored one is kept with its value.
        edtCTPS->clear();
        edtSerie->clear();
        edtCTPS->setEnabled(false);
        edtSerie->setEnabled(false);
        // Index 1 is "2 - Indenizado", the only notice a director keeps editable.
        const bool indenizado = cmbAviso->currentIndex() == 1;
        if (!indenizado)
            cmbAviso->setCurrentIndex(2);
        cmbAviso->setEnabled(indenizado);
    } else {
        edtCTPS->setEnabled(true);
        edtSerie->setEnabled(true);
        cmbAviso->setEnabled(true);
        // Only after SairDoPIS has copied a stored worker are the remembered card number and
        // series written back, undoing a pass through category 5.
        if (FDadosDeOutro) {
            edtCTPS->setText(FCTPSLembrada);
            edtSerie->setText(FSerieLembrada);
        }
    }
    RegrasAviso(false);
    // Category 5 only disables the dissídio fields; any text already in them stays.
    const bool dissidio = c == 5;
    dtDissidio->setEnabled(!dissidio);
    edtVrDissidio->setEnabled(!dissidio);
    RegraSaldo();
    RegraMesAnterior();
}

void TfrmFuncionarios::RegraAdmissao()
{
    // Only for a new bond while editing; in alteration the admission and option are key fields and
    // stay as they were saved.
    if (!EmEdicao() || ModoCadastro == mcAlteracao)
        return;
    RegraMesAnterior();
    const int c = Categoria();
    const TDateTime admissao = dtAdmissao->Data();
    // Categories 1, 3, 4 and 7 with an admission on or after the encoded date get the admission
    // copied into the option, which is then locked. An earlier admission, an empty one or another
    // category leaves the option free.
    const bool copia = (c == 1 || c == 3 || c == 4 || c == 7) && admissao > 0 && admissao >= EncodeDate(1988, 10, 5);
    if (copia) {
        dtOpcao->DefinirData(admissao);
        dtOpcao->setEnabled(false);
    } else {
        dtOpcao->setEnabled(true);
    }
}

void TfrmFuncionarios::RegraMesAnterior()
{
    const TDateTime admissao = dtAdmissao->Data();
    const TDateTime movimento = dtMovimentacao->Data();
    // Admission and movement in the same month of the same year clear and disable the previous
    // month's pay. A missing date on either side keeps that field enabled.
    const bool mesmoMes = admissao > 0 && movimento > 0 && YearOf(admissao) == YearOf(movimento)
        && MonthOf(admissao) == MonthOf(movimento);
    if (mesmoMes)
        edtAntResc->clear();
    edtAntResc->setEnabled(!mesmoMes);
}

void TfrmFuncionarios::RegrasAviso(bool moverFoco)
{
    // Index + 1 equals the item's leading number. 2 asks for the paid value and no start date; 1
    // and 3 ask for a start date and no paid value. No selection enables the value and leaves the
    // date field as it was.
    const int aviso = cmbAviso->currentIndex() + 1;
    if (aviso == 2) {
        EdtAvisoPrevio->setEnabled(true);
        dtAviso->Limpar();
        dtAviso->setEnabled(false);
        if (moverFoco)
            edtHTrab->setFocus();
    } else if (aviso == 1 || aviso == 3) {
        dtAviso->setEnabled(true);
        EdtAvisoPrevio->clear();
        EdtAvisoPrevio->setEnabled(false);
        if (moverFoco)
            dtAviso->setFocus();
    } else {
        EdtAvisoPrevio->setEnabled(true);
    }
}

void TfrmFuncionarios::RegraPensao(bool moverFoco)
{
    // Index 0 (none) clears and disables the value. 1 (percentage) caps it at 100 and clears a
    // larger value. 2 (value) uses a fifteen-digit limit. With moverFoco set, the focus goes to
    // the value, or to the previous month's pay when there is no alimony.
    const int tipo = CmbIndPensao->currentIndex();
    edtValorPensao->setEnabled(tipo > 0);
    if (tipo == 0)
        edtValorPensao->clear();
    lblValorPensao->setText(tipo == 1 ? QStringLiteral("Pe&rcentual:") : QStringLiteral("Va&lor:"));
    edtValorPensao->DefinirLimite(tipo == 1 ? Cem : *Decimal::Ler(u"999999999999999"));
    if (tipo == 1 && edtValorPensao->Valor() > Cem)
        edtValorPensao->clear();
    if (moverFoco)
        (tipo > 0 ? static_cast<QWidget*>(edtValorPensao) : edtAntResc)->setFocus();
}

// Who informs the balance: the operator's accounts when the bond has a
// positive one, the employer otherwise.
void TfrmFuncionarios::RegraSaldo()
{
    // Also stores the dissídio text so the handlers in Ligar can detect a change.
    // SaldoBase::Campos decides from the situation; here its result is applied: the operator's
    // value, the employer's value when DefineEmpresa is set, the button and whether the employer
    // field is editable.
    FDissidioVisto = Dissidio();
    const TCamposSaldo c = SaldoBase::Campos(SituacaoSaldo());
    EdtSaldoResc->DefinirValor(c.Operadora);
    if (c.DefineEmpresa)
        EdtSaldoRescInfoEmp->DefinirValor(c.Empresa);
    btnFinsResc->setEnabled(c.Selecao);
    EdtSaldoRescInfoEmp->setEnabled(c.EmpresaEditavel);
}

// Date and value text joined by '|', used only to detect a change in either field.
QString TfrmFuncionarios::Dissidio() const { return dtDissidio->text() + u'|' + edtVrDissidio->text(); }

TSituacaoSaldo TfrmFuncionarios::SituacaoSaldo()
{
    TSituacaoSaldo s;
    // A form without a loaded worker counts as inclusion as well. ContaPositiva queries the
    // database, so it is skipped for inclusion.
    s.Inclusao = ModoCadastro == mcInclusao || !FTrabalhador;
    s.Dissidio = edtVrDissidio->Valor() > Decimal() || !dtDissidio->Vazia();
    s.Movimentacao = CodigoDe(cmbMovimentacao);
    s.OrigemGravada = FOrigemGravada;
    s.SaldoGravado = FSaldoGravado;
    s.ContaPositiva = !s.Inclusao && ContaPositiva();
    return s;
}

// The operator's balance starts again from the accounts already counted.
void TfrmFuncionarios::SaldoDasContas()
{
    // Only when SaldoDaOperadora says the operator informs the balance is the field overwritten,
    // with SomaBatidas over the bond's accounts.
    if (SaldoBase::SaldoDaOperadora(SituacaoSaldo()))
        EdtSaldoResc->DefinirValor(
            SaldoBase::SomaBatidas(ConsultaSaldos::ContasDoVinculo(FContexto.Banco(), ChaveDoVinculo())));
}

TChaveVinculo TfrmFuncionarios::ChaveDoVinculo()
{
    // The bond's key, with its PIS replaced by the worker's numeric PIS, is used by every account
    // query here and by the delete.
    TChaveVinculo chave = Trabalhador()->GetVinculo()->Chave();
    chave.PIS = Trabalhador()->PISNumero();
    return chave;
}

bool TfrmFuncionarios::ContaPositiva()
{
    TContaSaldoTrabalhador contas(FContexto.Banco());
    contas.DefinirChave(ChaveDoVinculo());
    return contas.ExisteSaldoPositivo();
}

void TfrmFuncionarios::SelecionarSaldo()
{
    TContaSaldoTrabalhador contas(FContexto.Banco());
    contas.DefinirChave(ChaveDoVinculo());
    // When ExisteSaldoPISSituacao2 fails, only an informative message is shown and the balance is
    // untouched.
    if (!contas.ExisteSaldoPISSituacao2()) {
        Mensagem(QStringLiteral("0408"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    const QList<TValoresConta> lista = ConsultaSaldos::ContasDoVinculo(FContexto.Banco(), ChaveDoVinculo());
    if (lista.isEmpty())
        return;
    // The field first takes the sum of the accounts. The dialog's total then replaces it unless
    // that total is zero, in which case the sum stays.
    EdtSaldoResc->DefinirValor(SaldoBase::SomaBatidas(lista));
    TfrmSaldoRecisorio dialogo(lista, this);
    dialogo.exec();
    if (!dialogo.Total().EhZero())
        EdtSaldoResc->DefinirValor(dialogo.Total());
}

// A balance apart from the sum of every account of the bond: the clerk may
// choose the accounts now instead of saving.
bool TfrmFuncionarios::PerguntarSaldoBase()
{
    if (!btnFinsResc->isEnabled())
        return false;
    TContaSaldoTrabalhador contas(FContexto.Banco());
    contas.DefinirChave(ChaveDoVinculo());
    // Asks nothing when the button is disabled or the stored balance equals SomaSaldos. A true
    // return, given only when the clerk accepts, makes Salvar stop, so the form stays in
    // alteration with page two showing.
    if (Trabalhador()->GetVinculo()->GetRescisao()->SaldoRescisorio == contas.SomaSaldos()
        || !Confirmar(QStringLiteral("0414"), true))
        return false;
    pgcTrabalhador->setCurrentIndex(1);
    SelecionarSaldo();
    return true;
}

void TfrmFuncionarios::OcorrenciaSaldo()
{
    // Does nothing without a loaded worker. The bank is captured by reference and the key by
    // value, so the report built when Imprimir runs the lambda uses this bond.
    if (!FTrabalhador)
        return;
    TIbxUtils& banco = FContexto.Banco();
    const TChaveVinculo chave = ChaveDoVinculo();
    TVisualizacaoRelatorio::Imprimir([&banco, chave] { return TRelSaldos(banco).OcorrenciaSaldo(chave); }, this,
                                     QStringLiteral("btnOcorrenciaSaldo"), Prefixo() + QStringLiteral("0419"));
}

// A stored worker's PIS typed: the personal data come from that worker.
void TfrmFuncionarios::SairDoPIS()
{
    // Acts only in inclusion, while editing, with a PIS typed. A move to Cancel skips the lookup,
    // so cancelling never brings up the confirmation.
    if (!EmEdicao() || ModoCadastro != mcInclusao || edtPisPasep->Digitos().isEmpty())
        return;
    QWidget* destino = QApplication::focusWidget();
    if (destino == BotaoCancelar())
        return;
    TTrabalhador existente(FContexto.Banco());
    // An unknown PIS leaves the form alone, so the clerk types a new person.
    if (!existente.CarregarPorPIS(U::TextoParaInt64(edtPisPasep->Digitos())))
        return;
    // The confirmation is asked only when a personal field already holds something that would be
    // overwritten.
    const bool digitado = !edtNome->text().trimmed().isEmpty() || cmbGrauIns->currentIndex() >= 0
        || !edtCTPS->text().isEmpty() || !edtSerie->text().isEmpty() || !dtDataNasc->Vazia()
        || !edtCPF->Digitos().isEmpty();
    if (digitado && !Confirmar(QStringLiteral("0453"), false))
        return;
    TTrabalhador* t = Trabalhador();
    t->Nome = existente.Nome;
    t->PIS = existente.PIS;
    t->GrauInstrucao = existente.GrauInstrucao;
    t->CTPS = existente.CTPS;
    t->SerieCTPS = existente.SerieCTPS;
    t->Sexo = existente.Sexo;
    t->DataNascimento = existente.DataNascimento;
    t->CPF = existente.CPF;
    // Clearing the category runs its handler while editing, which re-enables CTPS and series and
    // clears the occupation and movement. This happens before the card numbers are written below.
    cmbCategoria->setCurrentIndex(-1);
    edtNome->setText(t->Nome);
    edtCPF->DefinirDigitos(t->CPF);
    cmbSexo->setCurrentIndex(t->Sexo - 1);
    cmbGrauIns->setCurrentIndex(cmbGrauIns->findData(t->GrauInstrucao.trimmed().toInt()));
    dtDataNasc->DefinirData(t->DataNascimento);
    FCTPSLembrada = U::TextoParaInt64(t->CTPS) > 0 ? U::CompletarZeros(t->CTPS.trimmed(), 7) : QString();
    FSerieLembrada = U::TextoParaInt64(t->SerieCTPS) > 0 ? U::CompletarZeros(t->SerieCTPS.trimmed(), 5) : QString();
    edtCTPS->setText(FCTPSLembrada);
    edtSerie->setText(FSerieLembrada);
    // The notice and withdrawal choices are cleared as well, so the new bond has to choose them.
    cmbAviso->setCurrentIndex(-1);
    cmbSaque->setCurrentIndex(-1);
    // Marks that the person came from a stored worker; RegrasCategoria then restores the
    // remembered card numbers.
    FDadosDeOutro = true;
}

ComandosCadastro::TDadosTrabalhador TfrmFuncionarios::Dados()
{
    // Reads every field into the record sent to ComandosCadastro. Sexo and notice add 1 to the
    // index, so no selection becomes 0; the codes come through CodigoDe, and an empty field gives
    // an empty code.
    ComandosCadastro::TDadosTrabalhador d;
    d.TipoInscricao = FTipoEmpresa;
    d.Inscricao = FInscricaoEmpresa;
    d.PIS = edtPisPasep->Digitos();
    d.CPF = edtCPF->Digitos();
    d.Nome = edtNome->text();
    d.Sexo = cmbSexo->currentIndex() + 1;
    d.GrauInstrucao = CodigoDe(cmbGrauIns);
    d.CTPS = edtCTPS->text();
    d.SerieCTPS = edtSerie->text();
    d.DataNascimento = dtDataNasc->Data();
    d.Categoria = Categoria();
    d.DataAdmissao = dtAdmissao->Data();
    d.DataOpcao = dtOpcao->Data();
    d.DataMovimentacao = dtMovimentacao->Data();
    d.CodigoMovimentacao = CodigoDe(cmbMovimentacao);
    d.AvisoPrevio = cmbAviso->currentIndex() + 1;
    d.DataInicioAviso = dtAviso->Data();
    d.HorasSemanais = edtHTrab->text().toInt();
    d.CodigoSaque = CodigoDe(cmbSaque);
    d.CBO = cmbCBO->currentText().trimmed();
    d.TipoInscricaoTomador = FTomador->Tipo();
    d.InscricaoTomador = U::TextoParaInt64(edtInscricao->Digitos());
    d.Banco = edtBanco->text();
    d.Agencia = edtAgencia->text();
    d.Conta = edtConta->text();
    d.DataDissidio = dtDissidio->Data();
    d.ValorDissidio = edtVrDissidio->Valor();
    d.RemuneracaoAnterior = edtAntResc->Valor();
    d.RemuneracaoRescisao = edtRescisao->Valor();
    d.ValorAvisoPrevio = EdtAvisoPrevio->Valor();
    // Index 0, 1 or 2 maps back to N, P or V, the reverse of Exibir's mapping; no selection gives
    // an empty type.
    static const char* const pensoes[] = {"N", "P", "V"};
    const int pensao = CmbIndPensao->currentIndex();
    d.TipoPensao = pensao < 0 ? QString() : QLatin1String(pensoes[pensao]);
    d.ValorPensao = edtValorPensao->Valor();
    // AGravar picks the origin and balance from both fields, from whether a positive account
    // exists and from the stored origin. ContaPositiva queries the database on each call.
    const SaldoBase::TSaldoGravado saldo = SaldoBase::AGravar(ContaPositiva(), EdtSaldoResc->Valor(),
                                                              EdtSaldoRescInfoEmp->Valor(), FOrigemGravada);
    d.OrigemSaldo = saldo.Origem;
    d.SaldoRescisorio = saldo.Saldo;
    // The bond as this form loaded it: the save is refused if another
    // workstation saved it since.
    if (FTrabalhador)
        d.Lido = FTrabalhador->VinculoLido();
    return d;
}

bool TfrmFuncionarios::ConferirData(TCampoTrabalhador campo)
{
    // Checks one date field with its required and invalid message codes; other fields pass. The
    // dissídio has an empty required code, so an empty dissídio is not brought forward. The
    // message is shown here, which is why Validar only focuses on a "-" code.
    const auto conferir = [this](TEditData* data, const char* obrigatorio, const char* invalido) {
        // A date about to be refused is brought forward before its message.
        if (data->Data() == DataInvalida || (data->Vazia() && *obrigatorio))
            Focar(data);
        const auto recusa =
            U::RecusaDataDigitada(data->text(), Prefixo(), QLatin1String(obrigatorio), QLatin1String(invalido));
        if (recusa)
            U::MostrarAvisos({*recusa});
        return !recusa;
    };
    switch (campo) {
    case CT::DataNascimento:
        return conferir(dtDataNasc, "0329", "0055");
    case CT::DataAdmissao:
        return conferir(dtAdmissao, "0039", "0046");
    case CT::DataOpcao:
        return conferir(dtOpcao, "0057", "0060");
    case CT::DataMovimentacao:
        return conferir(dtMovimentacao, "0050", "0051");
    case CT::DataDissidio:
        return conferir(dtDissidio, "", "0048");
    default:
        return true;
    }
}

// Maps a failing check to the widget that should take focus; Nenhum and any value without a case
// give nullptr.
QWidget* TfrmFuncionarios::CampoDe(TCampoTrabalhador campo) const
{
    switch (campo) {
    case CT::PIS:
        return edtPisPasep;
    case CT::CPF:
        return edtCPF;
    case CT::Categoria:
        return cmbCategoria;
    case CT::Nome:
        return edtNome;
    case CT::Sexo:
        return cmbSexo;
    case CT::GrauInstrucao:
        return cmbGrauIns;
    case CT::CBO:
        return cmbCBO;
    case CT::CTPS:
        return edtCTPS;
    case CT::Serie:
        return edtSerie;
    case CT::DataNascimento:
        return dtDataNasc;
    case CT::DataAdmissao:
        return dtAdmissao;
    case CT::DataOpcao:
        // When the option is locked because it was copied from the admission, the admission takes
        // the focus instead.
        return dtOpcao->isEnabled() ? dtOpcao : dtAdmissao;
    case CT::DataMovimentacao:
        return dtMovimentacao;
    case CT::Movimentacao:
        return cmbMovimentacao;
    case CT::Aviso:
        return cmbAviso;
    case CT::DataAviso:
        return dtAviso;
    case CT::Horas:
        return edtHTrab;
    case CT::Vagas:
        return cmbVagas;
    case CT::Saque:
        return cmbSaque;
    case CT::TipoTomador:
        return cmbTipo;
    case CT::InscricaoTomador:
        return edtInscricao;
    case CT::Banco:
        return edtBanco;
    case CT::Agencia:
        return edtAgencia;
    case CT::Conta:
        return edtConta;
    case CT::DataDissidio:
        return dtDissidio;
    case CT::ValorDissidio:
        return edtVrDissidio;
    case CT::ValoresTermino:
        // For the ending values, the first enabled one still at zero takes the focus; if there is
        // none, the previous month's pay does.
        for (TEditValor* v : {edtAntResc, edtRescisao, EdtAvisoPrevio})
            if (v->isEnabled() && v->Valor().EhZero())
                return v;
        return edtAntResc;
    case CT::RemuneracaoAnterior:
        return edtAntResc;
    case CT::RemuneracaoRescisao:
        return edtRescisao;
    case CT::ValorAviso:
        return EdtAvisoPrevio;
    case CT::TipoPensao:
        return CmbIndPensao;
    case CT::ValorPensao:
        return edtValorPensao;
    case CT::Nenhum:
        break;
    }
    return nullptr;
}

bool TfrmFuncionarios::Validar()
{
    // The worker is filled from the fields first, so VerificarTrabalhador checks what is on
    // screen; the second argument is whether cmbTipo's index is above 0.
    ComandosCadastro::Preencher(Dados(), *Trabalhador());
    const TFalhaTrabalhador falha = VerificarTrabalhador(*Trabalhador(), cmbTipo->currentIndex() > 0,
                                                         [this](CT campo) { return ConferirData(campo); });
    if (!falha.Falhou())
        return true;
    QWidget* campo = CampoDe(falha.Local);
    // Code "-" marks a date refused by ConferirData, which has already shown its message; any
    // other code is shown by Recusar on the field.
    if (falha.Codigo == QLatin1String("-"))
        Focar(campo); // the date's message was shown by its check
    else
        Recusar(falha.Codigo, campo);
    return false;
}

void TfrmFuncionarios::Navegar()
{
    // Locks both pages and reapplies the key rule; the frame is left in viewing state.
    pgcTrabalhador->setEnabled(false);
    RegraChave();
}

void TfrmFuncionarios::NovoTrabalhador()
{
    // Runs only while a level-1 node is current. Per-bond state is reset first. Alterar runs
    // before Exibir, so Exibir's inclusion branch sets the page and the PIS focus last.
    TArvore& arvore = FContexto.Arvore();
    TNoArvore* empresa = arvore.Atual().No;
    if (!empresa || empresa->Nivel != 1)
        return;
    DefinirPrefixo(QStringLiteral("40"));
    ModoCadastro = mcInclusao;
    FTrabalhador.reset();
    FTipoEmpresa = empresa->Registro->TipoInscricao;
    FInscricaoEmpresa = empresa->Registro->Inscricao;
    FEstado = 0;
    FDadosDeOutro = false;
    FOrigemGravada.clear();
    FSaldoGravado = Decimal();
    // Company caption: the formatted registration number, " - ", and the current company's name.
    FEmpresa = TextoInscricao(FTipoEmpresa, FInscricaoEmpresa) + QStringLiteral(" - ") + arvore.NomeEmpresaAtual();
    PreencherListas();
    LimparCampos();
    MostrarNoPainel();
    setEnabled(true);
    Alterar();
    Exibir();
}

void TfrmFuncionarios::Alterar()
{
    // Unlocks editing. Alterar and Excluir are hidden and occurrences stay available only in
    // alteration. RegrasCategoria and RegraChave reapply the enable states, since Navegar only
    // disabled the tabs.
    TAmpulheta ampulheta;
    TFramePadrao::Alterar();
    BotaoAlterar()->hide();
    BotaoExcluir()->hide();
    btnOcorrenciaSaldo->setEnabled(ModoCadastro == mcAlteracao);
    pgcTrabalhador->setEnabled(true);
    RegrasCategoria();
    FTomador->AplicarMascara();
    RegraChave();
    cmbVagas->setCurrentIndex(1);
    if (ModoCadastro == mcInclusao)
        return; // Exibir puts the cursor on the PIS
    // In alteration the focus goes to the page on view. On page two the alimony value is enabled
    // again to match its indicator.
    if (pgcTrabalhador->currentIndex() == 1) {
        cmbTipo->setFocus();
        edtValorPensao->setEnabled(CmbIndPensao->currentIndex() > 0);
    } else {
        edtNome->setFocus();
    }
}

void TfrmFuncionarios::Salvar()
{
    TAmpulheta ampulheta;
    BotaoSalvar()->setFocus(); // the field being left applies its rules
    if (!Validar())
        return;
    TTrabalhador* t = Trabalhador();
    TArvore& arvore = FContexto.Arvore();
    TNoArvore* no = arvore.Atual().No;
    // Inclusion: confirm, insert, add the node under the company and recalculate it. A business
    // error shows the last four characters of its code, or a general code when the code is empty,
    // and the form stays in editing.
    if (ModoCadastro == mcInclusao) {
        if (!Confirmar(QStringLiteral("0146"), true))
            return;
        try {
            ComandosCadastro::IncluirTrabalhador(FContexto.Banco(), Dados());
        } catch (const ENegocio& erro) {
            Mensagem(erro.Codigo().isEmpty() ? QStringLiteral("0144") : erro.Codigo().right(4),
                     TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK, erro.Parametros());
            return;
        }
        TRecArvore registro;
        // t already holds the screen data through Validar's Preencher, so the new node uses the
        // bond's key with the numeric PIS and the new name.
        static_cast<TChaveVinculo&>(registro) = t->GetVinculo()->Chave();
        registro.PIS = t->PISNumero();
        arvore.IncluirNo(registro, TipoNo::Trabalhador, t->Nome.trimmed(), no);
        arvore.RecalcularEmpresa(no);
        Navegar();
        ConcluirGravacao();
        U::MensagemConclusao(QStringLiteral("40"), 0);
        emit ExibirNo(no);
        return;
    }
    if (PerguntarSaldoBase())
        return; // still altering, with the accounts chosen
    const ComandosCadastro::TDadosTrabalhador dados = Dados();
    // When the change deletes complementary data, a different confirmation is asked, with the
    // other default answer.
    const bool apagarComplementos = ComandosCadastro::ExcluiComplementos(FContexto.Banco(), dados);
    if (!Confirmar(apagarComplementos ? QStringLiteral("0371") : QStringLiteral("0147"), !apagarComplementos))
        return; // still altering
    // The worker takes back the bond returned by the alteration, and the node is renamed after the
    // saved name.
    t->RetomarVinculo(ComandosCadastro::AlterarTrabalhador(FContexto.Banco(), dados, apagarComplementos));
    arvore.RenomearNo(t->Nome.trimmed(), TipoNo::Trabalhador, no);
    Navegar();
    ConcluirGravacao();
    U::MensagemConclusao(QStringLiteral("40"), 1);
    emit ExibirNo(no);
}

void TfrmFuncionarios::Cancelar()
{
    // Navegar locks the tabs first, then the base class cancels.
    Navegar();
    TFramePadrao::Cancelar();
}

void TfrmFuncionarios::Excluir()
{
    TArvore& arvore = FContexto.Arvore();
    TNoArvore* no = arvore.Atual().No;
    // Deletes only when a level-2 node is current and a worker is loaded; the question depends on
    // the node's state.
    if (!no || no->Nivel != 2 || !FTrabalhador)
        return;
    TAmpulheta ampulheta;
    if (!Confirmar(PerguntaExclusaoTrabalhador(no->Registro->Estado), false))
        return;
    ComandosCadastro::ExcluirTrabalhador(FContexto.Banco(), ChaveDoVinculo());
    arvore.RemoverNo(no);
    FTrabalhador.reset();
    U::MensagemConclusao(QStringLiteral("40"), 2);
    // The worker is released and the tree's new current node is shown.
    emit ExibirNo(arvore.Atual().No);
}
