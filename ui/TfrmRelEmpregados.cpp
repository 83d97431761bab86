/*
 * Lets the user choose how workers are ordered, using four exclusive radio buttons, then prints
 * the worker listing through TVisualizacaoRelatorio. The constructor keeps the given companies
 * unless todas is set, in which case it keeps an empty list. Ordem and EscolherOrdem treat a
 * button's index as the TOrdemTrabalhadores value.
 */
#include "ui/TfrmRelEmpregados.h"

#include "app/TContexto.h"
#include "reports/TListagem.h"
#include "ui/GradesConsulta.h"
#include "ui/TVisualizacaoRelatorio.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRelEmpregados::TfrmRelEmpregados(TContexto& contexto, QList<QPair<int, qint64>> empresas,
                                     TOrdemEmpresas ordemEmpresas, bool todas, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FEmpresas(todas ? QList<QPair<int, qint64>>() : std::move(empresas)),
      FOrdemEmpresas(ordemEmpresas)
{
    setObjectName(QStringLiteral("frmRelEmpregados"));
    setWindowTitle(QStringLiteral("Relatório de Trabalhadores"));
    auto* grupo = new QGroupBox(QStringLiteral(" Ordenado por "), this);
    auto* opcoes = new QVBoxLayout(grupo);
    // The legend order must match the order of TOrdemTrabalhadores values, because Ordem casts the
    // index.
    const char* const legendas[] = {"PIS/PASEP", "Nome do Trabalhador", "Data de Admissão", "Categoria"};
    const char* const nomes[] = {"rbPIS", "rbNome", "rbAdmissao", "rbCategoria"};
    for (int i = 0; i < 4; ++i) {
        FOrdens[i] = new QRadioButton(QString::fromUtf8(legendas[i]), grupo);
        FOrdens[i]->setObjectName(QString::fromLatin1(nomes[i]));
        opcoes->addWidget(FOrdens[i]);
    }
    FOrdens[0]->setChecked(true);
    FImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    FImprimir->setObjectName(QStringLiteral("btnImprimir"));
    FImprimir->setDefault(true);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(LinhaBotoes({FImprimir, fechar}));
    connect(FImprimir, &QPushButton::clicked, this, &TfrmRelEmpregados::Imprimir);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

TOrdemTrabalhadores TfrmRelEmpregados::Ordem() const
{
    for (int i = 0; i < 4; ++i)
        if (FOrdens[i]->isChecked())
            return static_cast<TOrdemTrabalhadores>(i);
    // Fallback for the case where no button is checked.
    return TOrdemTrabalhadores::PIS;
}

// The inverse of Ordem: the enum value is used as the button index.
void TfrmRelEmpregados::EscolherOrdem(TOrdemTrabalhadores ordem) { FOrdens[static_cast<int>(ordem)]->setChecked(true); }

void TfrmRelEmpregados::Imprimir()
{
    // The lambda calls Ordem() when it runs, so it uses whichever button is checked at that
    // moment.
    TVisualizacaoRelatorio::Imprimir(
        [this] { return TRelCadastro(FContexto.Banco()).Trabalhadores(FEmpresas, Ordem(), FOrdemEmpresas); }, this,
        QStringLiteral("frmRelEmpregados"));
}
