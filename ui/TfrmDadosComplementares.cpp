#include "ui/TfrmDadosComplementares.h"

#include "model/TArvore.h"
#include "util/TUtilitarios.h"

#include <QPushButton>

TfrmDadosComplementares::TfrmDadosComplementares(TIbxUtils& banco, QWidget* parent)
    : TFrameProvisorio(banco, QStringLiteral("Complemento de Saldo do Trabalhador"),
                       {QStringLiteral("Empresa:"), QStringLiteral("Trabalhador:"), QStringLiteral("Movimento:")},
                       QStringLiteral("complemento de saldo"), parent)
{
    setObjectName(QStringLiteral("frmDadosComplementares"));
    BotaoAlterar()->hide(); // complements are added and deleted, never altered
    BotaoAlterar()->setEnabled(false);
}

void TfrmDadosComplementares::Carregar(const TRecArvore& registro, const QString& empresa, const QString& trabalhador)
{
    FValores = {empresa, TUtilitarios::FormatarPIS(QString::number(registro.PIS)) + QStringLiteral(" - ") + trabalhador,
                TextoEstadoMovimento(registro.Estado)};
    Exibir();
    // A complement is deleted only while the bond is open and one is selected.
    BotaoExcluir()->setEnabled((registro.Estado == 0 || registro.Estado == 1) && ComplementoSelecionado());
}

void TfrmDadosComplementares::Exibir() { MostrarValores(FValores); }
