#pragma once

#include "model/TChaveVinculo.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QPushButton;
class TContexto;

// "Detalhes do Recolhimento por Empregado": the four collection lines of one
// worker of a simulation, computed afresh; "&Anterior" and "&Próximo" walk
// the workers in the order the simulation window shows them.
class TfrmDetalhesRecolEmp : public QDialog {
    Q_OBJECT
public:
    TfrmDetalhesRecolEmp(TContexto& contexto, QList<TChaveVinculo> trabalhadores, int atual, QWidget* pai = nullptr);

    // Computes the current worker and shows it; false, with the failure's
    // message shown and the window as it was, when the computation fails.
    bool PreencherDetalhes();
    void Anterior();
    void Proximo();

    int Atual() const { return FAtual; }
    // The text of a value by its caption's key ("Deposito406", "TotalRecolher", "PIS", …).
    QString Valor(const QString& chave) const;
    QPushButton* BotaoAnterior() const { return FAnterior; }
    QPushButton* BotaoProximo() const { return FProximo; }

private:
    TContexto& FContexto;
    QList<TChaveVinculo> FTrabalhadores;
    int FAtual;
    QHash<QString, QLabel*> FValores;
    QPushButton* FAnterior;
    QPushButton* FProximo;

    QLabel* NovoValor(const QString& chave, bool direita = true);
    QWidget* GrupoLinha(const QString& titulo, int codigo, const QString& rotuloBase);
    void AtualizarBotoes();
    void Ir(int linha);
};
