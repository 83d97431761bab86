#include "ui/TfrmFuncionarios.h"
#include "db/TIbxUtils.h"

#include "model/TArvore.h"
#include "model/TTrabalhador.h"
#include "ui/AvisoIndisponivel.h"
#include "util/TUtilitarios.h"

#include <QPushButton>

TfrmFuncionarios::TfrmFuncionarios(TIbxUtils& banco, QWidget* parent)
    : TFrameProvisorio(banco, QStringLiteral("Cadastro de Trabalhador"),
                       {QStringLiteral("PIS/PASEP:"), QStringLiteral("Nome:"), QStringLiteral("Empresa:"),
                        QStringLiteral("Categoria:"), QStringLiteral("Admissão:"), QStringLiteral("Movimento:")},
                       QStringLiteral("cadastro de trabalhadores"), parent)
{
    setObjectName(QStringLiteral("frmFuncionarios"));
}

TfrmFuncionarios::~TfrmFuncionarios() = default;

TTrabalhador* TfrmFuncionarios::Trabalhador() { return ObjetoDoForm(FTrabalhador, Banco()); }

void TfrmFuncionarios::LiberarObjetos() { FTrabalhador.reset(); }

void TfrmFuncionarios::Carregar(const TRecArvore& registro, const QString& empresa)
{
    Trabalhador()->CarregarPorVinculo(registro.ChaveVinculo());
    FVinculo = {empresa, QString::number(registro.Categoria), TUtilitarios::DataParaTexto(registro.DataAdmissao),
                TextoEstadoMovimento(registro.Estado)};
    Exibir();
    // Closed and processed bonds cannot be altered.
    const bool fechado = registro.Estado == 2 || registro.Estado == 3;
    BotaoAlterar()->setEnabled(!fechado);
    BotaoExcluir()->setEnabled(true);
}

void TfrmFuncionarios::Exibir()
{
    TTrabalhador* t = Trabalhador();
    MostrarValores(QStringList{TUtilitarios::FormatarPIS(t->PIS), t->Nome} + FVinculo);
}

void TfrmFuncionarios::NovoTrabalhador() { AvisarIndisponivel(QStringLiteral("A inclusão de trabalhadores")); }
