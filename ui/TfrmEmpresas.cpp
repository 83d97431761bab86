/*
 * Company registration frame. It shows a company picked in the navigation tree and runs its
 * include, alter and delete cycle on top of TFramePadrao. Carregar clears the form, fills the
 * reference lists once and loads the company into FEmpresa, which Empresa creates on demand;
 * Exibir then copies it into the fields. Salvar checks the inscription for a new company,
 * validates through Dados and VerificarEmpresa, asks for confirmation, stores through
 * ComandosCadastro and then updates the tree node. Excluir removes the company and its node.
 * Editing hides the "Novo Trabalhador" button, and a save or cancel restores it and re-enables the
 * key fields.
 */
#include "ui/TfrmEmpresas.h"

#include "app/ComandosCadastro.h"
#include "app/TContexto.h"
#include "model/TArvore.h"
#include "model/TEmpresa.h"
#include "model/VerificacaoCadastro.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/UtilitariosInterface.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

using U = TUtilitarios;
using CE = TCampoEstabelecimento;

// The tab starts disabled and is enabled only by NovaEmpresa and Alterar.
TfrmEmpresas::TfrmEmpresas(TContexto& contexto, QWidget* parent) : TFramePadrao(parent), FContexto(contexto)
{
    setObjectName(QStringLiteral("frmEmpresas"));
    DefinirTitulo(QStringLiteral("Cadastro de Empresa"));
    DefinirPrefixo(QStringLiteral("10"));
    CriarCampos();
    btnEmpregado = new QPushButton(QStringLiteral("&Novo Trabalhador"), this);
    btnEmpregado->setObjectName(QStringLiteral("btnEmpregado"));
    btnEmpregado->setDefault(true);
    AdicionarBotao(btnEmpregado);
    connect(btnEmpregado, &QPushButton::clicked, this, &TfrmEmpresas::NovoTrabalhador);
    pgcEmpresa->setEnabled(false);
}

TfrmEmpresas::~TfrmEmpresas() = default;

void TfrmEmpresas::CriarCampos()
{
    pgcEmpresa = new QTabWidget(this);
    pgcEmpresa->setObjectName(QStringLiteral("pgcEmpresa"));
    auto* pagina = new QWidget(pgcEmpresa);
    pagina->setObjectName(QStringLiteral("tsEmpresa"));
    pgcEmpresa->addTab(pagina, QStringLiteral("Empresa"));
    Campos = new TCamposEstabelecimento(pagina, true);

    // Builds a titled box holding a caption and one list. The list pointer is written through the
    // reference, so cmbCNAE, cmbFPAS and cmbSimples exist only after these three calls; the sizing
    // loop below depends on that.
    const auto grupo = [pagina](const QString& titulo, const QString& legenda, QComboBox*& lista, const char* nome,
                                int tamanho) {
        auto* caixa = new QGroupBox(titulo, pagina);
        lista = ListaCadastro(caixa, nome, tamanho);
        auto* l = new QHBoxLayout(caixa);
        l->addWidget(Rotulo(legenda, lista));
        l->addWidget(lista, 1);
        return caixa;
    };
    auto* layout = new QGridLayout(pagina);
    layout->addWidget(Campos->Inscricao(), 0, 0, 1, 3);
    layout->addWidget(Campos->Endereco(), 1, 0, 1, 3);
    layout->addWidget(grupo(QStringLiteral(" CNAE "), QStringLiteral("Códi&go:"), cmbCNAE, "cmbCNAE", 7), 2, 0);
    layout->addWidget(grupo(QStringLiteral(" FPAS "), QStringLiteral("Códig&o:"), cmbFPAS, "cmbFPAS", 3), 2, 1);
    layout->addWidget(grupo(QStringLiteral(" SIMPLES "), QStringLiteral("O&pção:"), cmbSimples, "cmbSimples", 0), 2, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 2);
    // The codes are short and their lists open wide; the option's texts are
    // long, so the row's room goes to the option.
    for (QComboBox* codigo : {cmbCNAE, cmbFPAS}) {
        codigo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        codigo->setMinimumContentsLength(9);
    }
    cmbSimples->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSimples->setMinimumContentsLength(40);
    Corpo()->addWidget(pgcEmpresa);
    // Only digits can be typed into the FPAS list's editable field.
    cmbFPAS->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cmbFPAS));
    // The activity list names each code; the field keeps the bare code.
    ListaCodigoDescricao(cmbCNAE, 7);

    // Tab order runs through the establishment fields and then the three lists. The last entry,
    // cmbSimples, is dropped before auto-advance is set, so choosing an option does not jump
    // focus; its own handler below moves focus to the save button instead.
    QList<QWidget*> ordem = Campos->Campos();
    ordem << cmbCNAE << cmbFPAS << cmbSimples;
    OrdemTab(ordem);
    ordem.removeLast();
    for (QWidget* campo : ordem)
        AvancarAoPreencher(campo);
    // Leaving the number field checks the inscription at once, but SairDoNumero acts only while
    // including.
    connect(Campos->edtInscricao, &QLineEdit::editingFinished, this, &TfrmEmpresas::SairDoNumero);
    // Closing the option list puts the cursor on "&Salvar".
    AoEscolherNaLista(cmbSimples, this, [this](bool aberta) {
        if (aberta)
            BotaoSalvar()->setFocus();
    });
}

// Creates the company object lazily on the context's database, so callers never get null. After a
// reset or LiberarObjetos, the next call yields a fresh, empty object.
TEmpresa* TfrmEmpresas::Empresa()
{
    if (!FEmpresa)
        FEmpresa = std::make_unique<TEmpresa>(FContexto.Banco());
    return FEmpresa.get();
}

void TfrmEmpresas::LiberarObjetos() { FEmpresa.reset(); }

// FListasCheias is set only after every fill has run, so if one fill throws, the next call reads
// all the lists again.
void TfrmEmpresas::PreencherListas()
{
    if (FListasCheias)
        return; // reference tables: read once
    TIbxUtils& banco = FContexto.Banco();
    Campos->PreencherUF(banco);
    // Each CNAE entry is the code left-padded with zeros to seven digits, followed by " - " and
    // its description. COALESCE turns a null description into an empty suffix, so such a code
    // shows alone.
    PreencherCombo(banco, cmbCNAE,
                   QStringLiteral("SELECT LPAD(NU_IBGE, 7, '0') || COALESCE(' - ' || DE_ATIVIDADE, '') FROM "
                                  "VTQTBT03_ATIVIDADE_CNAE_NIVEL_5"),
                   false, false);
    ListaTextoInteiro(cmbCNAE);
    PreencherCombo(banco, cmbFPAS, QStringLiteral("SELECT NU_INSS FROM VTQTBT01_FPAS"), false, false);
    // The SIMPLES text is the number, " - " and the description. Dados later reads the option back
    // from the first character of that text.
    PreencherCombo(banco, cmbSimples,
                   QStringLiteral("SELECT NU_SIMPLES || ' - ' || DE_SIMPLES, NU_SIMPLES FROM "
                                  "VTQTBT02_TIPO_OPCAO_SIMPLES"),
                   false, false);
    ListaTextoInteiro(cmbSimples);
    // After filling, no entry is selected, so a blank form does not show the first code.
    for (QComboBox* l : {cmbCNAE, cmbFPAS, cmbSimples})
        l->setCurrentIndex(-1);
    FListasCheias = true;
}

void TfrmEmpresas::Carregar(const TRecArvore& registro, bool movimento)
{
    // Nothing of the previous company stays while this one loads: a load that
    // raises (the database failed) or finds nothing leaves the form blank, with
    // nothing to alter or delete, and the message to the top level.
    FEmpresa.reset();
    LimparCampos();
    pgcEmpresa->setEnabled(false);
    BotaoAlterar()->setEnabled(false);
    BotaoExcluir()->setEnabled(false);
    btnEmpregado->setEnabled(false);
    PreencherListas();
    // A company that is not found raises the business error with code 0092, after the form has
    // already been cleared above.
    if (!Empresa()->CarregarEmpresa(registro.TipoInscricao, registro.Inscricao))
        throw ENegocio::ComCodigo(QStringLiteral("0092"));
    Exibir();
    // A closed company cannot be altered, but can still be deleted.
    BotaoAlterar()->setEnabled(!movimento && registro.Estado != 2);
    BotaoExcluir()->setEnabled(!movimento);
    // The worker button is shown again here, since NovaEmpresa and Alterar hide it.
    btnEmpregado->setVisible(true);
    btnEmpregado->setEnabled(!movimento);
}

void TfrmEmpresas::LimparCampos()
{
    TFramePadrao::LimparCampos();
    // After the base clears the fields, the current type's mask is applied again to the
    // inscription.
    Campos->Tipo->AplicarMascara();
}

void TfrmEmpresas::Exibir()
{
    DefinirPrefixo(QStringLiteral("10"));
    TEmpresa* e = Empresa();
    // An object with type 0 holds no company; only the prefix is reset and the fields stay as they
    // were.
    if (e->TipoInscricao == 0)
        return; // nothing loaded
    Campos->Exibir(*e);
    // The CNAE is completed to seven digits, as the list entries are, so PosicionarLista can match
    // it. A blank CNAE positions at an empty text.
    PosicionarLista(cmbCNAE, e->CNAE.trimmed().isEmpty() ? QString() : U::CompletarZeros(e->CNAE.trimmed(), 7));
    PosicionarLista(cmbFPAS, e->FPAS.trimmed());
    // Option n selects entry n-1. Option 0 gives index -1, which leaves nothing selected.
    cmbSimples->setCurrentIndex(e->OpcaoSimples - 1);
}

ComandosCadastro::TDadosEmpresa TfrmEmpresas::Dados() const
{
    ComandosCadastro::TDadosEmpresa d;
    Campos->Copiar(d);
    // Only the code before " - " is kept, so "0111301 - description" gives "0111301".
    d.CNAE = cmbCNAE->currentText().section(QStringLiteral(" - "), 0, 0).trimmed();
    d.FPAS = cmbFPAS->currentText();
    // No selection gives 0. Otherwise the first character of the text is used, so "3 -
    // description" gives 3.
    d.OpcaoSimples = cmbSimples->currentIndex() < 0 ? 0 : cmbSimples->currentText().left(1).toInt();
    // The company as this form loaded it: the save is refused if another
    // workstation saved it since.
    if (FEmpresa)
        d.Lido = FEmpresa->CadastroLido();
    return d;
}

bool TfrmEmpresas::Validar()
{
    // The form is copied into the company object before the check, so the object holds the typed
    // values even when validation fails.
    ComandosCadastro::Preencher(Dados(), *Empresa());
    const TFalhaEstabelecimento falha = VerificarEmpresa(*Empresa());
    if (!falha.Falhou())
        return true;
    const bool chave = falha.Local == CE::Tipo || falha.Local == CE::Inscricao;
    // The focus target follows the failure's location: the three lists belong to this form, and
    // any other location is one of the establishment fields.
    QWidget* campo = falha.Local == CE::CNAE ? cmbCNAE
        : falha.Local == CE::FPAS            ? cmbFPAS
        : falha.Local == CE::Simples         ? static_cast<QWidget*>(cmbSimples)
                                             : Campos->Campo(falha.Local);
    // The third argument is true for the key fields only while including; for the other fields it
    // is true whenever the mode ranks below mcNavegacao.
    Recusar(falha.Codigo, campo, chave ? ModoCadastro == mcInclusao : ModoCadastro < mcNavegacao);
    return false;
}

void TfrmEmpresas::SairDoNumero()
{
    // Passes true, so typing the responsible party's own inscription fills the form with that
    // party's data.
    if (EmEdicao() && ModoCadastro == mcInclusao)
        ConferirInscricao(true);
}

int TfrmEmpresas::ConferirInscricao(bool carregar)
{
    const int tipo = Campos->Tipo->Tipo();
    // The company object is passed only when carregar is true, so only then can the check fill it
    // from the responsible party's row.
    switch (ConferirInscricaoEmpresa(FContexto.Banco(), tipo, U::TextoParaInt64(Campos->edtInscricao->Digitos()),
                                     carregar ? Empresa() : nullptr)) {
    case TConferenciaInscricao::Responsavel:
        ModoCadastro = mcInclusao;
        if (carregar)
            Exibir();
        return 1;
    case TConferenciaInscricao::Existente:
        // The typed number is cleared before the refusal with code 0207, so the same number is not
        // resubmitted as it stands.
        Campos->edtInscricao->clear();
        Recusar(QStringLiteral("0207"), Campos->edtInscricao);
        return 0;
    case TConferenciaInscricao::Livre:
        break;
    }
    // A free number reaches this line and yields -1.
    return -1;
}

void TfrmEmpresas::NovaEmpresa()
{
    const TRecArvore& atual = FContexto.Arvore().Atual();
    // Acts only when the selected tree node is at level 0; any other selection does nothing.
    if (!atual.No || atual.No->Nivel != 0)
        return;
    PreencherListas();
    DefinirPrefixo(QStringLiteral("10"));
    ModoCadastro = mcInclusao;
    // The previous company object is dropped so that Empresa creates an empty one for the new
    // record.
    FEmpresa.reset();
    LimparCampos();
    MostrarNoPainel();
    setEnabled(true);
    pgcEmpresa->setEnabled(true);
    Campos->cmbTipo->setEnabled(true);
    Campos->edtInscricao->setEnabled(true);
    btnEmpregado->hide();
    Editando(true);
    Campos->cmbTipo->setFocus();
}

void TfrmEmpresas::Alterar()
{
    TFramePadrao::Alterar();
    btnEmpregado->hide();
    btnEmpregado->setEnabled(false);
    pgcEmpresa->setEnabled(true);
    // A company's key never changes.
    Campos->cmbTipo->setEnabled(false);
    Campos->edtInscricao->setEnabled(false);
    Campos->edtRazao->setFocus();
}

void TfrmEmpresas::Salvar()
{
    TAmpulheta ampulheta;
    const bool inclusao = ModoCadastro == mcInclusao;
    // For a new company, an inscription already registered stops the save; ConferirInscricao has
    // already shown the refusal and returned 0. The responsible party's row (1) and a free number
    // (-1) both go on.
    if (inclusao && ConferirInscricao(false) == 0)
        return;
    if (!Validar())
        return;
    // Não keeps the edit: nothing outside the form may be used with it half done.
    if (!Confirmar(QStringLiteral("0035"), true))
        return;
    TEmpresa* e = Empresa();
    try {
        if (inclusao)
            ComandosCadastro::IncluirEmpresa(FContexto.Banco(), Dados());
        else
            e->RetomarCadastro(ComandosCadastro::AlterarEmpresa(FContexto.Banco(), Dados()));
    } catch (const ENegocio& erro) {
        // Nothing was stored; the typed data stay for a correction (or a
        // reload, when another workstation saved the company meanwhile).
        const QString codigo = erro.Codigo().isEmpty() ? QStringLiteral("0144") : erro.Codigo().right(4);
        // For 0207 the focus goes to the type list; for any other code it goes to the company
        // name.
        Recusar(codigo, codigo == QLatin1String("0207") ? static_cast<QWidget*>(Campos->cmbTipo) : Campos->edtRazao,
                true, erro.Parametros());
        return;
    }
    TArvore& arvore = FContexto.Arvore();
    // The node is read before the tree changes. An alteration renames it with the company's state,
    // or keeps its current type when the state is blank.
    TNoArvore* no = arvore.Atual().No;
    if (inclusao)
        IncluirNaArvore();
    else
        arvore.RenomearNo(e->RazaoSocial,
                          e->EstadoEmpresa.trimmed().isEmpty() ? no->Registro->Tipo : e->EstadoEmpresa.trimmed(), no);
    AposGravar();
    U::MensagemConclusao(QStringLiteral("10"), inclusao ? 0 : 1);
    // After an include the root is shown; after an alteration the same node is shown again.
    emit ExibirNo(inclusao ? arvore.Raiz() : no);
}

void TfrmEmpresas::IncluirNaArvore()
{
    TEmpresa* e = Empresa();
    TArvore& arvore = FContexto.Arvore();
    TRecArvore registro;
    registro.TipoInscricao = e->TipoInscricao;
    registro.Inscricao = e->InscricaoNumero();
    TNoArvore* raiz = arvore.Raiz();
    // The new company node is added under the root.
    arvore.IncluirNo(registro, TipoNo::Empresa, e->RazaoSocial, raiz);
    // The responsible party's own inscription: one row is both now.
    if (raiz && raiz->Registro->TipoInscricao == registro.TipoInscricao
        && raiz->Registro->Inscricao == registro.Inscricao)
        arvore.RenomearNo(e->RazaoSocial, TipoNo::Ambos, raiz);
}

void TfrmEmpresas::AposGravar()
{
    // Ends the edit and restores the browse state that Cancelar also sets.
    ConcluirGravacao();
    pgcEmpresa->setEnabled(false);
    Campos->cmbTipo->setEnabled(true);
    Campos->edtInscricao->setEnabled(true);
    btnEmpregado->show();
    btnEmpregado->setEnabled(true);
}

void TfrmEmpresas::Cancelar()
{
    pgcEmpresa->setEnabled(false);
    Campos->cmbTipo->setEnabled(true);
    Campos->edtInscricao->setEnabled(true);
    btnEmpregado->show();
    btnEmpregado->setEnabled(true);
    // The base's cancel runs last, after the key fields and the worker button are restored.
    TFramePadrao::Cancelar();
}

void TfrmEmpresas::Excluir()
{
    TArvore& arvore = FContexto.Arvore();
    TNoArvore* no = arvore.Atual().No;
    // Acts only on a level-1 node with a company loaded; any other selection does nothing.
    if (!no || no->Nivel != 1 || !FEmpresa)
        return;
    TAmpulheta ampulheta;
    if (!Confirmar(PerguntaExclusaoEmpresa(arvore, no), false))
        return;
    TEmpresa* e = Empresa();
    // Read before the deletion, because FEmpresa is reset afterward and the root's rename depends
    // on this value.
    const bool ambos = e->EstadoEmpresa.trimmed() == TipoNo::Ambos;
    // One unit of work: the company and every record of its workers.
    ComandosCadastro::ExcluirEmpresa(FContexto.Banco(), e->TipoInscricao, e->InscricaoNumero());
    arvore.RemoverNo(no);
    // The row that was both goes back to the responsible party only.
    if (ambos && arvore.Raiz())
        arvore.RenomearNo(arvore.Raiz()->Texto, TipoNo::Responsavel, arvore.Raiz());
    FEmpresa.reset();
    U::MensagemConclusao(QStringLiteral("10"), 2);
    // The node shown afterward is whatever the tree now holds as current.
    emit ExibirNo(arvore.Atual().No);
}
