#pragma once

#include "model/TPesquisaLocalizar.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TModeloLocalizar;

// "Localizar Empresa/Trabalhador": searches companies or workers by name or
// by inscription/PIS and hands back the key of the chosen row, which the main
// window then selects in the navigation tree.
class TfrmLocalizar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLocalizar(TIbxUtils& banco, QWidget* parent = nullptr);
    ~TfrmLocalizar() override;

    void EscolherChave(TChaveLocalizar chave);
    void EscolherAlvo(TAlvoLocalizar alvo);
    TChaveLocalizar Chave() const;
    TAlvoLocalizar Alvo() const;
    // "&Localizar": searches the content; the results replace the previous ones.
    void Localizar();
    // The chosen row's key; all zero while there are no results.
    TRecInscricao Resultado() const { return FResultado; }

    QLineEdit* Conteudo() const { return FConteudo; }
    QComboBox* ProcurarPor() const { return FProcurarPor; }
    QTableView* Grade() const { return FGrade; }
    TModeloLocalizar* Modelo() const { return FModelo; }
    QPushButton* BotaoLocalizar() const { return FLocalizar; }
    QPushButton* BotaoFechar() const { return FFechar; }

    void done(int resultado) override;

private:
    TIbxUtils& FBanco;
    QRadioButton* FChaves[4];
    QComboBox* FProcurarPor;
    QLineEdit* FConteudo;
    QTableView* FGrade;
    TModeloLocalizar* FModelo;
    QPushButton* FLocalizar;
    QPushButton* FFechar;
    TRecInscricao FResultado;

    void ChaveEscolhida();
    void AplicarProcurarPor();
    void ConteudoAlterado();
    void TornarPadrao(QPushButton* botao);
};

// Shows the general search modally; the chosen row's key, or all zero.
TRecInscricao AbrirLocalizar(TIbxUtils& banco, QWidget* parent = nullptr);
