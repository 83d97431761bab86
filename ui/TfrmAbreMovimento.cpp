#include "ui/TfrmAbreMovimento.h"

#include "app/TContexto.h"
#include "model/TAberturaRecolhimento.h"
#include "model/TArvore.h"
#include "model/TResponsavel.h"
#include "ui/AvisoIndisponivel.h"
#include "ui/TEditData.h"
#include "util/TUtilitarios.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton* Botao(QWidget* pai, const QString& nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

TfrmAbreMovimento::TfrmAbreMovimento(TContexto& contexto, QWidget* parent)
    : QFrame(parent), FContexto(contexto), FResponsavel(std::make_unique<TResponsavel>(contexto.Banco()))
{
    setObjectName(QStringLiteral("frmAbreMovimento"));
    auto* titulo = new QLabel(QStringLiteral("Abertura de Movimento"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    titulo->setFont(fonte);

    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Informações Gerais"));
    FData = new TEditData(pagina);
    FData->setObjectName(QStringLiteral("dteDataRecolhimento"));
    FData->setEnabled(false);
    auto* rotulo = new QLabel(QStringLiteral("Data de Recolhimento :"), pagina);
    rotulo->setBuddy(FData);
    auto* campos = new QFormLayout;
    campos->addRow(rotulo, FData);

    FNovaAbertura = Botao(pagina, QStringLiteral("btnNovaAbertura"), QStringLiteral("&Nova Abertura"));
    FSimulacao = Botao(pagina, QStringLiteral("btnSimulacao"), QStringLiteral("&Simulação"));
    FFechamento = Botao(pagina, QStringLiteral("btnFechamento"), QStringLiteral("Fec&hamento"));
    FSalvar = Botao(pagina, QStringLiteral("btnSalvar"), QStringLiteral("&Salvar"));
    FCancelar = Botao(pagina, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    FSimulacao->setEnabled(false);
    FFechamento->setEnabled(false);
    FSalvar->hide();
    FCancelar->hide();
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {FNovaAbertura, FSimulacao, FFechamento, FSalvar, FCancelar})
        botoes->addWidget(b);
    botoes->addStretch();

    auto* layoutPagina = new QVBoxLayout(pagina);
    layoutPagina->addLayout(campos);
    layoutPagina->addLayout(botoes);
    layoutPagina->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(abas, 1);

    connect(FNovaAbertura, &QPushButton::clicked, this, &TfrmAbreMovimento::NovaAbertura);
    connect(FSalvar, &QPushButton::clicked, this, &TfrmAbreMovimento::Salvar);
    connect(FCancelar, &QPushButton::clicked, this, &TfrmAbreMovimento::Cancelar);
    connect(FSimulacao, &QPushButton::clicked, this,
            [] { AvisarIndisponivel(QStringLiteral("A simulação do movimento")); });
    connect(FFechamento, &QPushButton::clicked, this,
            [] { AvisarIndisponivel(QStringLiteral("O fechamento do movimento")); });
}

TfrmAbreMovimento::~TfrmAbreMovimento() = default;

void TfrmAbreMovimento::DefinirResponsavel(int tipo, const QString& inscricao)
{
    FResponsavel->TipoInscricao = tipo;
    FResponsavel->Inscricao = inscricao;
}

void TfrmAbreMovimento::HabilitarMovimento(bool habilitar)
{
    FSimulacao->setEnabled(habilitar);
    FFechamento->setEnabled(habilitar);
}

void TfrmAbreMovimento::Mostrar()
{
    FData->DefinirData(FContexto.DataPagamento);
    HabilitarMovimento(FContexto.DataPagamento > 0);
}

void TfrmAbreMovimento::NovaAbertura()
{
    FDataLembrada = FData->Data();
    FEditando = !FEditando;
    for (QPushButton* b : {FNovaAbertura, FSimulacao, FFechamento})
        b->setVisible(!FEditando);
    for (QPushButton* b : {FSalvar, FCancelar})
        b->setVisible(FEditando);
    FData->setEnabled(FEditando);
    if (FDataLembrada > 0)
        FContexto.DataPagamento = FDataLembrada;
    else
        HabilitarMovimento(false);
    if (FData->isEnabled())
        FData->setFocus();
    emit EdicaoAlterada(FEditando);
}

void TfrmAbreMovimento::Salvar()
{
    const TDateTime data = FData->Data();
    QString parametro;
    const QString codigo = ValidarDataPagamento(FContexto.Banco(), FContexto.DataEditalProrata, data, parametro);
    if (!codigo.isEmpty()) {
        if (!RecusadaSemMensagem(codigo))
            TUtilitarios::MostrarMensagem(QStringLiteral("FE") + codigo, TTipoMensagem::Erro, BotoesOK, mbOK,
                                          parametro);
        FData->setFocus();
        return;
    }
    // Stored first: a failure leaves the panel as it was, in editing.
    FResponsavel->DataRecolhimento = data;
    FResponsavel->GravarDataPagamento();
    HabilitarMovimento(true);
    FContexto.DataPagamento = data;
    NovaAbertura();
    OferecerComplemento();
}

void TfrmAbreMovimento::Cancelar()
{
    FData->DefinirData(FDataLembrada);
    NovaAbertura();
}

// Closed and processed bonds take no complements, so only an open worker is offered.
void TfrmAbreMovimento::OferecerComplemento()
{
    TArvore& arvore = FContexto.Arvore();
    if (arvore.Quantidade() <= 1)
        return;
    TNoArvore* trabalhador = arvore.PrimeiroTrabalhador({0, 1});
    if (!trabalhador)
        return;
    if (TUtilitarios::MostrarMensagem(QStringLiteral("0000"), TTipoMensagem::Confirmacao, BotoesSimNao, mbSim,
                                      QStringList(), QStringLiteral("Deseja Incluir Complemento Saldo?"))
        == mrSim)
        emit IncluirComplemento(trabalhador);
}
