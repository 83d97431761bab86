#pragma once

#include <QList>
#include <QString>
#include <array>
#include <initializer_list>

// Message dialog kinds (value = the kind number callers pass).
enum class TTipoMensagem { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3 };

// The buttons a dialog can show, by their index. A button is not the
// answer: what the dialog hands back is a TResultadoMensagem, and the two
// never compare.
enum class TBotaoMensagem {
    Sim = 0,
    Nao = 1,
    OK = 2,
    Cancelar = 3,
    Abortar = 4,
    Repetir = 5,
    Ignorar = 6,
    Todos = 7,
    NaoParaTodos = 8,
    SimParaTodos = 9,
    Ajuda = 10
};
// Every button in index order, the order a dialog shows them.
inline constexpr std::array<TBotaoMensagem, 11> OrdemDosBotoes{
    TBotaoMensagem::Sim,          TBotaoMensagem::Nao,          TBotaoMensagem::OK,      TBotaoMensagem::Cancelar,
    TBotaoMensagem::Abortar,      TBotaoMensagem::Repetir,      TBotaoMensagem::Ignorar, TBotaoMensagem::Todos,
    TBotaoMensagem::NaoParaTodos, TBotaoMensagem::SimParaTodos, TBotaoMensagem::Ajuda};

// What a dialog answers: the result of the pressed button.
enum class TResultadoMensagem {
    Nenhum = 0,
    OK = 1,
    Cancelar = 2,
    Abortar = 3,
    Repetir = 4,
    Ignorar = 5,
    Sim = 6,
    Nao = 7,
    Todos = 8,
    NaoParaTodos = 9,
    SimParaTodos = 10
};

// A set of buttons.
class TBotoesMensagem {
public:
    constexpr TBotoesMensagem() = default;
    constexpr TBotoesMensagem(std::initializer_list<TBotaoMensagem> botoes)
    {
        for (TBotaoMensagem b : botoes)
            FMascara |= Bit(b);
    }
    constexpr bool Contem(TBotaoMensagem botao) const { return (FMascara & Bit(botao)) != 0; }
    constexpr bool operator==(const TBotoesMensagem&) const = default;

private:
    static constexpr unsigned Bit(TBotaoMensagem b) { return 1u << static_cast<unsigned>(b); }
    unsigned FMascara = 0;
};
inline constexpr TBotoesMensagem BotoesOK{TBotaoMensagem::OK};
inline constexpr TBotoesMensagem BotoesSimNao{TBotaoMensagem::Sim, TBotaoMensagem::Nao};

TResultadoMensagem ResultadoDoBotao(TBotaoMensagem botao);
QString LegendaDoBotao(TBotaoMensagem botao);
QString TituloDoTipo(TTipoMensagem tipo);

struct TDialogoMensagem {
    TTipoMensagem Tipo = TTipoMensagem::Informacao;
    QString Titulo;
    QString Texto;
    TBotoesMensagem Botoes = BotoesOK;
    TBotaoMensagem BotaoPadrao = TBotaoMensagem::OK;
};

// What the core needs from the windowing side. The UI library installs the
// real one; without it (tests, command line) dialogs are answered by script.
class TInterfaceUsuario {
public:
    virtual ~TInterfaceUsuario() = default;
    // Shows a modal message dialog and returns the result of the pressed button.
    virtual TResultadoMensagem MostrarDialogo(const TDialogoMensagem& dialogo) = 0;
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
    TResultadoMensagem MostrarDialogo(const TDialogoMensagem& dialogo) override;
    void CaixaErro(const QString& texto, const QString& titulo) override;
    QString TituloJanelaAtiva() const override { return {}; }
    QString NomeJanelaAtiva() const override { return {}; }
    QString NomeControleFocado() const override { return {}; }

    QList<TResultadoMensagem> Respostas; // consumed front first
    QList<TDialogoMensagem> Mostrados;   // every dialog and error box, in order
};

TInterfaceUsuario& InterfaceUsuario();
// Installs an implementation (not owned); nullptr restores the headless one.
void DefinirInterfaceUsuario(TInterfaceUsuario* interface);
