/*
 * Edits the single responsible party: one tab holds the establishment fields plus the contact name
 * and e-mail, and it stays disabled until Alterar. Carregar fills the UF list once, clears the
 * fields, loads the party and shows it. Salvar validates, asks for confirmation, includes or
 * alters through ComandosCadastro, rebuilds the tree and emits ExibirNo with its root.
 * Responsavel() creates FResponsavel lazily, and LiberarObjetos drops it. IncluirResponsavel is a
 * separate path that reports its own failures.
 */
#include "ui/TfrmResponsavel.h"

#include "app/ComandosCadastro.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "model/TResponsavel.h"
#include "model/VerificacaoCadastro.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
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

TfrmResponsavel::TfrmResponsavel(TContexto& contexto, QWidget* parent) : TFramePadrao(parent), FContexto(contexto)
{
    setObjectName(QStringLiteral("frmResponsavel"));
    DefinirTitulo(QStringLiteral("Cadastro de Responsável"));
    DefinirPrefixo(QStringLiteral("00"));
    OcultarExclusao(); // the responsible party cannot be deleted

    pgcResponsavel = new QTabWidget(this);
    pgcResponsavel->setObjectName(QStringLiteral("pgcResponsavel"));
    auto* pagina = new QWidget(pgcResponsavel);
    pgcResponsavel->addTab(pagina, QStringLiteral("Responsável"));
    Campos = new TCamposEstabelecimento(pagina, false);
    Campos->cmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    Campos->edtDDD->setObjectName(QStringLiteral("edtDDD_contato"));
    Campos->edtTelefone->setObjectName(QStringLiteral("edtTel"));

    auto* contato = new QGroupBox(QStringLiteral(" Contato na Empresa  "), pagina);
    EdtNome = TextoCadastro(contato, "EdtNome", 20);
    TextoSemAcento(EdtNome, false); // a contact's name has letters only
    edtEmail = TextoCadastro(contato, "edtEmail", 60);
    // Only the characters an address of electronic mail is made of.
    edtEmail->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-. 0-9@A-Z_a-z]*")), edtEmail));
    auto* c = new QGridLayout(contato);
    c->addWidget(Rotulo(QStringLiteral("N&ome:"), EdtNome), 0, 0);
    c->addWidget(EdtNome, 0, 1);
    c->addWidget(Rotulo(QStringLiteral("E-mail:"), edtEmail), 1, 0);
    c->addWidget(edtEmail, 1, 1);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(Campos->Inscricao());
    layout->addWidget(contato);
    layout->addWidget(Campos->Endereco());
    layout->addStretch();
    Corpo()->addWidget(pgcResponsavel);

    QList<QWidget*> ordem = Campos->Campos();
    // Name and e-mail go into the tab order at positions 3 and 4, after the first three
    // establishment fields.
    ordem.insert(3, EdtNome);
    ordem.insert(4, edtEmail);
    OrdemTab(ordem);
    for (QWidget* campo : ordem)
        AvancarAoPreencher(campo);
    // Leaving the inscription field may load another stored establishment through SairDoNumero.
    connect(Campos->edtInscricao, &QLineEdit::editingFinished, this, &TfrmResponsavel::SairDoNumero);

    btnEmpresa = new QPushButton(QStringLiteral("&Nova Empresa"), this);
    btnEmpresa->setObjectName(QStringLiteral("btnEmpresa"));
    btnEmpresa->setDefault(true);
    AdicionarBotao(btnEmpresa);
    connect(btnEmpresa, &QPushButton::clicked, this, &TfrmResponsavel::NovaEmpresa);
    // Read-only until Alterar enables the tab.
    pgcResponsavel->setEnabled(false);
}

TfrmResponsavel::~TfrmResponsavel() = default;

TResponsavel* TfrmResponsavel::Responsavel()
{
    // After LiberarObjetos the next call builds a fresh object.
    if (!FResponsavel)
        FResponsavel = std::make_unique<TResponsavel>(FContexto.Banco());
    return FResponsavel.get();
}

void TfrmResponsavel::LiberarObjetos() { FResponsavel.reset(); }

void TfrmResponsavel::Carregar()
{
    if (!FListasCheias) {
        Campos->PreencherUF(FContexto.Banco()); // read once
        FListasCheias = true;
    }
    // Clearing first means a missing party leaves the fields empty.
    LimparCampos();
    Responsavel()->CarregarResponsavel();
    Exibir();
}

void TfrmResponsavel::Exibir()
{
    // Each display resets the prefix and re-enables the type and inscription fields.
    DefinirPrefixo(QStringLiteral("00"));
    Campos->cmbTipo->setEnabled(true);
    Campos->edtInscricao->setEnabled(true);
    TResponsavel* r = Responsavel();
    if (r->TipoInscricao == 0)
        return; // no party registered or loaded
    Campos->Exibir(*r);
    EdtNome->setText(r->Contato);
    edtEmail->setText(r->Email);
}

ComandosCadastro::TDadosResponsavel TfrmResponsavel::Dados() const
{
    ComandosCadastro::TDadosResponsavel d;
    Campos->Copiar(d);
    d.Contato = EdtNome->text();
    d.Email = edtEmail->text();
    // The party as this form loaded it: the save is refused if another
    // workstation saved it since.
    if (FResponsavel)
        d.Lido = FResponsavel->CadastroLido();
    return d;
}

bool TfrmResponsavel::Validar()
{
    TResponsavel* r = Responsavel();
    // The form data are copied into the object and then verified there. falha.Local picks the
    // contact field, the e-mail field, or the matching establishment field for Recusar.
    ComandosCadastro::Preencher(Dados(), *r);
    const TFalhaEstabelecimento falha = VerificarResponsavel(*r);
    if (!falha.Falhou())
        return true;
    QWidget* campo = falha.Local == CE::Contato ? EdtNome
        : falha.Local == CE::Email              ? edtEmail
                                                : Campos->Campo(falha.Local);
    Recusar(falha.Codigo, campo);
    return false;
}

// Another stored establishment typed: its data come to the form.
void TfrmResponsavel::SairDoNumero()
{
    if (!EmEdicao())
        return;
    const int tipo = Campos->Tipo->Tipo();
    const qint64 numero = U::TextoParaInt64(Campos->edtInscricao->Digitos());
    // Loads only when both type and number are positive and Carregar succeeds; otherwise the typed
    // values stay on screen.
    if (tipo > 0 && numero > 0 && Responsavel()->Carregar(tipo, numero))
        Exibir();
}

void TfrmResponsavel::Alterar()
{
    TFramePadrao::Alterar();
    btnEmpresa->hide();
    pgcResponsavel->setEnabled(true);
    Campos->cmbTipo->setFocus();
}

void TfrmResponsavel::Salvar()
{
    if (!Validar())
        return;
    if (!Confirmar(QStringLiteral("0035"), true))
        return; // still editing
    // Read before saving; the completion message gets 0 for an inclusion and 1 for a change.
    const bool inclusao = ModoCadastro == mcInclusao;
    // A failure raises with nothing stored and the edit still on screen.
    if (inclusao)
        ComandosCadastro::IncluirResponsavel(FContexto.Banco(), Dados());
    else
        Responsavel()->RetomarCadastro(ComandosCadastro::AlterarResponsavel(FContexto.Banco(), Dados()));
    // The role may have moved to another row: the tree is read again.
    TArvore& arvore = FContexto.Arvore();
    arvore.MontarArvore();
    // Ends the edit, locks the tab and shows the new-company button again.
    Navegar();
    U::MensagemConclusao(QStringLiteral("00"), inclusao ? 0 : 1);
    emit ExibirNo(arvore.Raiz());
}

void TfrmResponsavel::Navegar()
{
    ConcluirGravacao();
    pgcResponsavel->setEnabled(false);
    btnEmpresa->show();
}

void TfrmResponsavel::Cancelar()
{
    // The tab is locked before the base class finishes the cancel.
    pgcResponsavel->setEnabled(false);
    btnEmpresa->show();
    TFramePadrao::Cancelar();
}

bool TfrmResponsavel::IncluirResponsavel()
{
    try {
        ComandosCadastro::IncluirResponsavel(FContexto.Banco(), Dados());
    } catch (const std::exception& e) {
        // The wizard's own top level: the code alone, in a plain box; the failure goes to the log.
        U::RegistrarErro(e);
        const auto* negocio = dynamic_cast<const ENegocio*>(&e);
        const bool comCodigo = negocio && !negocio->Codigo().isEmpty();
        // A business error that carries a code shows the last four characters of that code; any
        // other error shows 0144. The failure is returned as false instead of being propagated.
        InterfaceUsuario().CaixaErro(comCodigo ? negocio->Codigo().right(4) : QStringLiteral("0144"), QString());
        return false;
    }
    U::MensagemConclusao(QStringLiteral("00"), 0);
    return true;
}
