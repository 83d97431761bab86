#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

// Message dialog kinds (value = the kind number callers pass).
enum class TTipoMensagem { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3 };

// Button indexes; a set of buttons is a bit mask of (1 << index).
enum TBotaoMensagem {
    mbSim = 0,
    mbNao = 1,
    mbOK = 2,
    mbCancelar = 3,
    mbAbortar = 4,
    mbRepetir = 5,
    mbIgnorar = 6,
    mbTodos = 7,
    mbNaoParaTodos = 8,
    mbSimParaTodos = 9,
    mbAjuda = 10
};
using TBotoesMensagem = unsigned;
constexpr TBotoesMensagem Botoes(std::initializer_list<TBotaoMensagem> lista)
{
    TBotoesMensagem m = 0;
    for (auto b : lista)
        m |= 1u << b;
    return m;
}
inline constexpr TBotoesMensagem BotoesOK = 1u << mbOK;
inline constexpr TBotoesMensagem BotoesSimNao = (1u << mbSim) | (1u << mbNao);

// Results of the buttons.
enum TResultadoMensagem {
    mrNenhum = 0,
    mrOK = 1,
    mrCancelar = 2,
    mrAbortar = 3,
    mrRepetir = 4,
    mrIgnorar = 5,
    mrSim = 6,
    mrNao = 7,
    mrTodos = 8,
    mrNaoParaTodos = 9,
    mrSimParaTodos = 10
};
int ResultadoDoBotao(TBotaoMensagem botao);
QString LegendaDoBotao(TBotaoMensagem botao);
QString TituloDoTipo(TTipoMensagem tipo);

struct TDialogoMensagem {
    TTipoMensagem Tipo = TTipoMensagem::Informacao;
    QString Titulo;
    QString Texto;
    TBotoesMensagem Botoes = BotoesOK;
    int BotaoPadrao = mbOK;
};

// What the core needs from the windowing side. The UI library installs the
// real one; without it (tests, command line) dialogs are answered by script.
class TInterfaceUsuario {
public:
    virtual ~TInterfaceUsuario() = default;
    // Shows a modal message dialog and returns the result of the pressed button.
    virtual int MostrarDialogo(const TDialogoMensagem& dialogo) = 0;
    // Plain message box with the error icon (start-up and the error handler).
    virtual void CaixaErro(const QString& texto, const QString& titulo) = 0;
    virtual QString TituloJanelaAtiva() const = 0;
    virtual QString NomeJanelaAtiva() const = 0;
    virtual QString NomeControleFocado() const = 0;
};

// Headless implementation: records every dialog and answers from a queue of
// results, or with the default button when the queue is empty.
class TInterfaceRoteirizada : public TInterfaceUsuario {
public:
    int MostrarDialogo(const TDialogoMensagem& dialogo) override;
    void CaixaErro(const QString& texto, const QString& titulo) override;
    QString TituloJanelaAtiva() const override { return {}; }
    QString NomeJanelaAtiva() const override { return {}; }
    QString NomeControleFocado() const override { return {}; }

    QList<int> Respostas;              // consumed front first
    QList<TDialogoMensagem> Mostrados; // every dialog and error box, in order
};

TInterfaceUsuario& InterfaceUsuario();
// Installs an implementation (not owned); nullptr restores the headless one.
void DefinirInterfaceUsuario(TInterfaceUsuario* interface);
