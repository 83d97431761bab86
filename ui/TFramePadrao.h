#pragma once

#include "util/InterfaceUsuario.h"

#include <QFrame>
#include <QStringList>

class QLabel;
class QPushButton;
class QVBoxLayout;
struct TNoArvore;

// Registration mode of the form being shown: a new record, an alteration, or
// just browsing. Selecting a node of the tree goes back to browsing.
enum TModoCadastro { mcInclusao = 0, mcAlteracao = 1, mcNavegacao = 2 };
extern int ModoCadastro;

// The hourglass while a command works; restored on the way out, raise or not.
struct TAmpulheta {
    TAmpulheta();
    ~TAmpulheta();
    TAmpulheta(const TAmpulheta&) = delete;
    TAmpulheta& operator=(const TAmpulheta&) = delete;
};

// Base of the registration forms shown beside the navigation tree: the title
// line, the buttons "Al&terar", "Excl&uir", "&Salvar" and "&Cancelar", the edit
// state (while on, the main window keeps everything outside the form
// disabled), the key filters and the automatic move to the next field.
class TFramePadrao : public QFrame {
    Q_OBJECT
public:
    enum class TFiltro { Digitos, Letras, LetrasDigitos };

    explicit TFramePadrao(QWidget* parent = nullptr);

    // Shows the loaded object's data.
    virtual void Exibir() = 0;
    virtual bool Validar() { return true; }
    // Empties edits and date edits, zeroes number edits, unselects lists.
    virtual void LimparCampos();

    void Editando(bool editar);
    bool EmEdicao() const { return FEditando; }

    // A form whose record cannot be deleted never shows "Excl&uir".
    void OcultarExclusao();
    void DefinirTitulo(const QString& titulo);
    // A button of the form's own, placed before "Al&terar".
    void AdicionarBotao(QPushButton* botao);
    QString Titulo() const;
    QPushButton* BotaoAlterar() const { return FAlterar; }
    QPushButton* BotaoExcluir() const { return FExcluir; }
    QPushButton* BotaoSalvar() const { return FSalvar; }
    QPushButton* BotaoCancelar() const { return FCancelar; }

    // Drops every character key the filter does not allow.
    static void FiltrarTeclas(QWidget* campo, TFiltro filtro);
    // Moves the focus on when a typed character fills the field (edits, date
    // edits) or an item is chosen in the open list; never on navigation or
    // editing keys, nor on a field that was full already.
    void AvancarAoPreencher(QWidget* campo);

    // "Al&terar": inclusion empties the fields, anything else becomes an alteration.
    virtual void Alterar();
    virtual void Excluir();
    // The form's own saving, then ConcluirGravacao.
    virtual void Salvar();
    virtual void Cancelar();

    // The message prefix of the form (two digits before every code it shows).
    QString Prefixo() const { return FPrefixo; }
    void DefinirPrefixo(const QString& prefixo) { FPrefixo = prefixo; }

signals:
    void EdicaoAlterada(bool editando);
    // The tree changed under the form: the main window selects and shows the node.
    void ExibirNo(const TNoArvore* no);
    // What the main window's commands may do changed (a selection inside the form).
    void ComandosAlterados();
    // "&Cancelar": the selected node must be shown again.
    void EdicaoCancelada();

protected:
    // The area below the title where a form puts its fields.
    QVBoxLayout* Corpo() const { return FCorpo; }
    // What "&Salvar" does after a form saved: back to browsing.
    void ConcluirGravacao();
    // Makes the form the one the right-hand panel shows.
    void MostrarNoPainel();
    // Prefix + code from the message catalogue.
    TResultadoMensagem Mensagem(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes,
                                TBotaoMensagem padrao, const QStringList& parametros = {}) const;
    bool Confirmar(const QString& codigo, bool simPadrao) const;
    // A refused field: its message (error, OK) and the cursor on it.
    void Recusar(const QString& codigo, QWidget* campo, bool moverFoco = true, const QStringList& parametros = {});
    // The cursor on a field, bringing its page forward.
    void Focar(QWidget* campo);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QLabel* FTitulo;
    QVBoxLayout* FCorpo;
    QPushButton* FAlterar;
    QPushButton* FExcluir;
    QPushButton* FSalvar;
    QPushButton* FCancelar;
    class QHBoxLayout* FBotoes;
    bool FEditando = false;
    bool FExclusaoOculta = false;
    QString FPrefixo;
    // The edit a typed character is being handled in, and whether it was full before.
    class QLineEdit* FDigitado = nullptr;
    bool FCheioAntes = false;

    void AvancarSeCheio(QWidget* campo);
};
