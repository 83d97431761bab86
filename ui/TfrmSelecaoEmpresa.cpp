/*
 * Company selection window for the workers' listing, built on the shared selection base. The
 * constructor adds the Imprimir button to FBotoes before MontarBotoes lays the buttons out.
 * showEvent enables it only when the grid has rows, and Imprimir opens TfrmRelEmpregados modally.
 * Abrir loads every company and runs the window only if Preencher succeeds.
 */
#include "ui/TfrmSelecaoEmpresa.h"

#include "app/TContexto.h"
#include "model/TEmpresa.h"
#include "ui/TfrmRelEmpregados.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

TfrmSelecaoEmpresa::TfrmSelecaoEmpresa(TContexto& contexto, TEmpresa& empresas, QWidget* pai)
    : TfrmModeloSelecaoEmpresaTrabalhador(empresas, pai), FContexto(contexto)
{
    setObjectName(QStringLiteral("frmSelecaoEmpresa"));
    setWindowTitle(QStringLiteral("Selecionar Empresas"));
    FImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    FImprimir->setObjectName(QStringLiteral("btnImprimir"));
    FImprimir->setDefault(true);
    FBotoes << FImprimir;
    MontarBotoes();
    connect(FImprimir, &QPushButton::clicked, this, &TfrmSelecaoEmpresa::Imprimir);
}

void TfrmSelecaoEmpresa::showEvent(QShowEvent* evento)
{
    TfrmModeloSelecaoEmpresaTrabalhador::showEvent(evento);
    // Printing stays disabled for an empty grid. Focus goes to the grid so the keyboard works on
    // it at once.
    FImprimir->setEnabled(Grade()->model()->rowCount() > 0);
    Grade()->setFocus();
}

// An empty list stands for every company.
void TfrmSelecaoEmpresa::Imprimir()
{
    const bool todas = SelecionarTodas()->isChecked();
    // With neither all companies nor any selection there is nothing to print, so the click is
    // ignored.
    if (!todas && Selecionadas().isEmpty())
        return;
    TfrmRelEmpregados ordem(FContexto, todas ? QList<QPair<int, qint64>>() : Selecionadas(), OrdemRelatorio(), todas,
                            this);
    ordem.exec();
}

void TfrmSelecaoEmpresa::Abrir(TContexto& contexto, QWidget* pai)
{
    TEmpresa empresas(contexto.Banco());
    empresas.CarregarTodas();
    TfrmSelecaoEmpresa janela(contexto, empresas, pai);
    if (janela.Preencher())
        janela.exec();
}
