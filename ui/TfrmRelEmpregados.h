#pragma once

#include "reports/TRelCadastro.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QPushButton;
class QRadioButton;
class TContexto;

// "Relatório de Trabalhadores": the order of the workers within each company,
// then the listing of the chosen companies in the preview.
class TfrmRelEmpregados : public QDialog {
    Q_OBJECT
public:
    // An empty list of companies lists them all.
    TfrmRelEmpregados(TContexto& contexto, QList<QPair<int, qint64>> empresas, TOrdemEmpresas ordemEmpresas, bool todas,
                      QWidget* pai = nullptr);

    TOrdemTrabalhadores Ordem() const;
    void EscolherOrdem(TOrdemTrabalhadores ordem);
    QPushButton* BotaoImprimir() const { return FImprimir; }
    void Imprimir();

private:
    TContexto& FContexto;
    QList<QPair<int, qint64>> FEmpresas;
    TOrdemEmpresas FOrdemEmpresas;
    QRadioButton* FOrdens[4];
    QPushButton* FImprimir;
};
