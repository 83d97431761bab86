#pragma once

#include "util/Datas.h"

#include <QFrame>
#include <memory>

class QPushButton;
struct TNoArvore;
class TEditData;
class TContexto;
class TResponsavel;

// "Abertura de Movimento": the payment date of the collection movement, shown
// on the movement tab for the root. "&Nova Abertura" starts editing the date,
// "&Salvar" stores a valid one, "&Cancelar" puts the previous one back.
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
    std::unique_ptr<TResponsavel> FResponsavel;
    TDateTime FDataLembrada = DataNula;
    bool FEditando = false;

    void HabilitarMovimento(bool habilitar);
    void OferecerComplemento();
};
