#include "ui/TFramePadrao.h"

#include "ui/CamposMascara.h"
#include "ui/TEditData.h"
#include "ui/UtilitariosInterface.h"
#include "util/TUtilitarios.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

int ModoCadastro = mcNavegacao;

TAmpulheta::TAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TAmpulheta::~TAmpulheta() { QApplication::restoreOverrideCursor(); }

namespace {

const char* const PropriedadeFiltro = "dravFiltroTeclas";
const char* const PropriedadeAvanco = "dravAvancoAutomatico";

bool TeclaPermitida(QChar c, TFramePadrao::TFiltro filtro)
{
    const bool digito = c >= u'0' && c <= u'9';
    const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    switch (filtro) {
    case TFramePadrao::TFiltro::Digitos:
        return digito;
    case TFramePadrao::TFiltro::Letras:
        return letra || c == u' ';
    case TFramePadrao::TFiltro::LetrasDigitos:
        return letra || digito || c == u' ';
    }
    return false;
}

// A character key that the field's filter drops. Backspace, navigation and
// shortcuts always pass.
bool TeclaRecusada(const QObject* campo, const QKeyEvent* tecla)
{
    const QVariant filtro = campo->property(PropriedadeFiltro);
    const QString texto = tecla->text();
    if (!filtro.isValid() || texto.size() != 1 || !texto.at(0).isPrint()
        || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    return !TeclaPermitida(texto.at(0), static_cast<TFramePadrao::TFiltro>(filtro.toInt()));
}

// One filter for the whole process; each field says which rule it follows.
class TFiltroTeclas : public QObject {
public:
    static TFiltroTeclas& Instancia()
    {
        static TFiltroTeclas filtro;
        return filtro;
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        return evento->type() == QEvent::KeyPress && TeclaRecusada(objeto, static_cast<QKeyEvent*>(evento));
    }
};

bool DataCompleta(const TEditData* data)
{
    const QString texto = data->text().trimmed();
    if (texto.size() != 10 || data->maxLength() != 10)
        return false;
    TUtilitarios::ValidarDataTexto(texto, 0);
    return ErroConversao.isEmpty() && TUtilitarios::TextoParaData(texto, 0) != DataNula;
}

bool EditCheio(const QLineEdit* edit)
{
    if (const auto* data = qobject_cast<const TEditData*>(edit))
        return DataCompleta(data);
    if (const auto* mascara = qobject_cast<const TEditMascara*>(edit))
        return mascara->Completo();
    if (qobject_cast<const TEditValor*>(edit))
        return false; // an amount has no fixed width
    return edit->maxLength() > 0 && edit->maxLength() < 32767 && edit->text().trimmed().size() == edit->maxLength();
}

} // namespace

TFramePadrao::TFramePadrao(QWidget* parent) : QFrame(parent)
{
    FTitulo = new QLabel(QStringLiteral("Cadastro de ..."), this);
    FTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = FTitulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    FTitulo->setFont(fonte);

    FAlterar = new QPushButton(QStringLiteral("Al&terar"), this);
    FAlterar->setObjectName(QStringLiteral("btnAlterar"));
    FExcluir = new QPushButton(QStringLiteral("Excl&uir"), this);
    FExcluir->setObjectName(QStringLiteral("btnExcluir"));
    FSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    FSalvar->setObjectName(QStringLiteral("btnSalvar"));
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    FCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Escape reaches the form only when no open list took it first (see keyPressEvent).
    for (QPushButton* b : {FSalvar, FCancelar}) {
        b->hide();
        b->setEnabled(false);
    }

    FCorpo = new QVBoxLayout;
    auto* botoes = new QHBoxLayout;
    FBotoes = botoes;
    botoes->addStretch();
    for (QPushButton* b : {FAlterar, FExcluir, FSalvar, FCancelar})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTitulo);
    layout->addLayout(FCorpo, 1);
    layout->addLayout(botoes);

    // Each button's command is a top level: what it raises (a refusal, a
    // storage failure) is shown here, never left to unwind through the
    // button's own code, which does not expect it and would skip its cleanup.
    const auto comando = [this](QPushButton* botao, void (TFramePadrao::*acao)()) {
        connect(botao, &QPushButton::clicked, this, [this, botao, acao] {
            try {
                (this->*acao)();
            } catch (const std::exception& e) {
                TUtilitarios::TratarExcecao(botao->objectName(), e);
            }
        });
    };
    comando(FAlterar, &TFramePadrao::Alterar);
    comando(FExcluir, &TFramePadrao::Excluir);
    comando(FSalvar, &TFramePadrao::Salvar);
    comando(FCancelar, &TFramePadrao::Cancelar);
}

void TFramePadrao::OcultarExclusao()
{
    FExclusaoOculta = true;
    FExcluir->hide();
}

void TFramePadrao::AdicionarBotao(QPushButton* botao) { FBotoes->insertWidget(FBotoes->indexOf(FAlterar), botao); }

void TFramePadrao::DefinirTitulo(const QString& titulo) { FTitulo->setText(titulo); }

QString TFramePadrao::Titulo() const { return FTitulo->text(); }

void TFramePadrao::Editando(bool editar)
{
    FEditando = editar;
    for (QPushButton* b : {FAlterar, FExcluir}) {
        b->setVisible(!editar && !(b == FExcluir && FExclusaoOculta));
        b->setEnabled(!editar);
    }
    for (QPushButton* b : {FSalvar, FCancelar}) {
        b->setVisible(editar);
        b->setEnabled(editar);
    }
    emit EdicaoAlterada(editar);
    // Everything outside is disabled now: the keyboard must be inside the form
    // (a form then puts it on its first field).
    if (editar && !isAncestorOf(QApplication::focusWidget()))
        FSalvar->setFocus();
}

void TFramePadrao::Alterar()
{
    if (ModoCadastro != mcInclusao)
        ModoCadastro = mcAlteracao;
    else
        LimparCampos();
    Editando(true);
}

void TFramePadrao::Excluir() {}

void TFramePadrao::Salvar() { ConcluirGravacao(); }

void TFramePadrao::ConcluirGravacao()
{
    ModoCadastro = mcNavegacao;
    Editando(false);
}

void TFramePadrao::Cancelar()
{
    ModoCadastro = mcNavegacao;
    Editando(false);
    emit EdicaoCancelada();
}

void TFramePadrao::LimparCampos()
{
    for (QComboBox* lista : findChildren<QComboBox*>()) {
        lista->setCurrentIndex(-1);
        if (lista->isEditable())
            lista->clearEditText();
    }
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            edit->clear();
    for (QSpinBox* numero : findChildren<QSpinBox*>())
        numero->setValue(0);
    for (QDoubleSpinBox* numero : findChildren<QDoubleSpinBox*>())
        numero->setValue(0);
}

void TFramePadrao::MostrarNoPainel()
{
    if (auto* painel = qobject_cast<QStackedWidget*>(parentWidget()))
        painel->setCurrentWidget(this);
}

TResultadoMensagem TFramePadrao::Mensagem(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes,
                                          TBotaoMensagem padrao, const QStringList& parametros) const
{
    return TUtilitarios::MostrarMensagem(FPrefixo + codigo, tipo, botoes, padrao, parametros, QString());
}

bool TFramePadrao::Confirmar(const QString& codigo, bool simPadrao) const
{
    return Mensagem(codigo, TTipoMensagem::Confirmacao, BotoesSimNao,
                    simPadrao ? TBotaoMensagem::Sim : TBotaoMensagem::Nao)
        == TResultadoMensagem::Sim;
}

void TFramePadrao::Recusar(const QString& codigo, QWidget* campo, bool moverFoco, const QStringList& parametros)
{
    // The field's page comes forward first: the message is read beside the field.
    if (moverFoco && campo)
        Focar(campo);
    // A code read from a business object may come without its leading zeros.
    bool numero = false;
    const int n = codigo.toInt(&numero);
    Mensagem(numero ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : codigo, TTipoMensagem::Erro, BotoesOK,
             TBotaoMensagem::OK, parametros);
    if (moverFoco && campo)
        Focar(campo);
}

void TFramePadrao::Focar(QWidget* campo)
{
    // A field on a page that is not shown: that page first.
    for (QWidget* w = campo; w && w != this; w = w->parentWidget())
        if (auto* paginas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            paginas->setCurrentWidget(w);
    if (campo->isEnabled())
        campo->setFocus();
}

void TFramePadrao::FiltrarTeclas(QWidget* campo, TFiltro filtro)
{
    campo->setProperty(PropriedadeFiltro, static_cast<int>(filtro));
    campo->installEventFilter(&TFiltroTeclas::Instancia());
}

void TFramePadrao::AvancarAoPreencher(QWidget* campo)
{
    campo->setProperty(PropriedadeAvanco, true);
    campo->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(campo))
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { AvancarSeCheio(edit); });
    else if (auto* lista = qobject_cast<QComboBox*>(campo); lista && lista->isEditable())
        connect(lista, &QComboBox::activated, this, [this, lista] { AvancarSeCheio(lista); });
}

void TFramePadrao::AvancarSeCheio(QWidget* campo)
{
    if (!campo->hasFocus())
        return; // text placed by the form itself
    const auto* edit = qobject_cast<QLineEdit*>(campo);
    const auto* lista = qobject_cast<QComboBox*>(campo);
    // An edit moves on only when the character just typed filled it: correcting
    // a full field stays in it.
    if (edit && (FDigitado != edit || FCheioAntes || !EditCheio(edit)))
        return;
    if (lista && lista->currentIndex() < 0)
        return;
    FDigitado = nullptr;
    focusNextChild();
}

bool TFramePadrao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && objeto->property(PropriedadeAvanco).toBool()) {
        auto* campo = static_cast<QWidget*>(objeto);
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Enter moves to the next field as Tab does: hands stay on the keypad.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && campo->hasFocus()
            && tecla->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
        const QString texto = tecla->text();
        const bool caractere = texto.size() == 1 && texto.at(0).isPrint()
            && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (auto* edit = qobject_cast<QLineEdit*>(campo); edit && caractere && !TeclaRecusada(campo, tecla)) {
            // Remembered until this key is handled: the text change it makes decides the move.
            FDigitado = edit;
            FCheioAntes = EditCheio(edit);
            QTimer::singleShot(0, this, [this, edit] {
                if (FDigitado == edit)
                    FDigitado = nullptr;
            });
        }
    }
    return QFrame::eventFilter(objeto, evento);
}

void TFramePadrao::keyPressEvent(QKeyEvent* evento)
{
    // Escape belongs to an open list first: it closes the list, never the
    // edit. Only an Escape in a field, a closed list or a button cancels.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        if (QWidget* lista = QApplication::activePopupWidget()) {
            lista->close();
            return;
        }
        if (FCancelar->isEnabled() && FCancelar->isVisible()) {
            FCancelar->click();
            return;
        }
    }
    QFrame::keyPressEvent(evento);
}
