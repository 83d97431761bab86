#pragma once

#include "model/TChaveVinculo.h"
#include "util/Datas.h"

#include <QFrame>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;
class TSimulacao;
struct TNoArvore;
class TEditData;
class TContexto;
class TResponsavel;

// "Abertura de Movimento": the payment date of the collection movement, shown
// on the movement tab for the root. "&Nova Abertura" starts editing the date,
// "&Salvar" stores a valid one, "&Cancelar" puts the previous one back.
// "&Simulação" shows what every participant would cost; "Fec&hamento"
// checks them, then generates and sends the file as a background job.
class TfrmAbreMovimento : public QFrame {
    Q_OBJECT
public:
    explicit TfrmAbreMovimento(TContexto& contexto, QWidget* parent = nullptr);
    ~TfrmAbreMovimento() override;

    // Shows the payment date of the open movement; "Simulação" and "Fechamento" only with an open movement.
    void Mostrar();
    // The responsible party the opening belongs to (kept by the main window).
    void DefinirResponsavel(int tipo, const QString& inscricao);
    bool Editando() const { return FEditando; }

    void NovaAbertura();
    void Salvar();
    void Cancelar();
    // The closing: certificate, every participant checked (the failures leave
    // the movement and their report is offered), the confirmation, then the
    // generation under the progress window; the tree follows the states stored.
    void Fechar();
    // The simulation of the scope (the empty key: every participant; PIS 0:
    // a company; a full key: one bond), shown in its window.
    void Simular(const TChaveVinculo& escopo);

    // How the closing inconsistency report is shown (the preview by default).
    void DefinirRelatorio(std::function<void()> mostrar) { FMostrarRelatorio = std::move(mostrar); }
    // How a simulation is shown (its modal window by default).
    void DefinirExibicaoSimulacao(std::function<void(TSimulacao&)> exibir) { FExibirSimulacao = std::move(exibir); }

    TEditData* DataRecolhimento() const { return FData; }
    QPushButton* BotaoNovaAbertura() const { return FNovaAbertura; }
    QPushButton* BotaoSimulacao() const { return FSimulacao; }
    QPushButton* BotaoFechamento() const { return FFechamento; }
    QPushButton* BotaoSalvar() const { return FSalvar; }
    QPushButton* BotaoCancelar() const { return FCancelar; }

signals:
    void EdicaoAlterada(bool editando);
    // After a new opening the user chose to enter the balance complements
    // of this worker.
    void IncluirComplemento(TNoArvore* trabalhador);

private:
    TContexto& FContexto;
    TEditData* FData;
    QPushButton* FNovaAbertura;
    QPushButton* FSimulacao;
    QPushButton* FFechamento;
    QPushButton* FSalvar;
    QPushButton* FCancelar;
    QTabWidget* FAbas;
    std::unique_ptr<TResponsavel> FResponsavel;
    std::function<void()> FMostrarRelatorio;
    std::function<void(TSimulacao&)> FExibirSimulacao;
    TDateTime FDataLembrada = DataNula;
    bool FEditando = false;

    void HabilitarMovimento(bool habilitar);
    void OferecerComplemento();
    void OferecerRelatorio(const QString& pergunta);
    void OferecerRelatorioFalha();
    bool Gerar();
    void Ocupar(bool ocupado);
    void Comando(const std::function<void()>& comando);
};
