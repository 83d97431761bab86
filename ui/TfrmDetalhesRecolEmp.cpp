/*
 * Shows, in a dialog, the collection detail of one worker from a list of link keys, and steps
 * through that list. The constructor builds every value label through NovoValor and GrupoLinha and
 * registers each one in FValores under a text key. PreencherDetalhes later loads the link at
 * FAtual, runs TCalculo on it and writes the results into those labels by the same keys. Anterior
 * and Proximo move FAtual through Ir, which refreshes both the values and the buttons. The
 * constructor fills no value, so PreencherDetalhes must be called once before anything shows.
 */
#include "ui/TfrmDetalhesRecolEmp.h"

#include "app/TContexto.h"
#include "calc/TCalculo.h"
#include "exchange/TSimulacao.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "ui/GradesConsulta.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using U = TUtilitarios;

namespace {

// The four line codes, in the order of the four groups the constructor builds and of the indexes 0
// to 3 passed to calculo.Linha. Each code becomes the suffix of its group's label keys.
const int Codigos[] = {TResultadoCalculo::CodigoAnterior, TResultadoCalculo::CodigoRescisao,
                       TResultadoCalculo::CodigoAvisoPrevio, TResultadoCalculo::CodigoMulta};

QString Data(TDateTime d) { return U::FormatarData(QStringLiteral("dd/MM/yyyy"), true, d); }

// The five amounts and the due date of a line, keyed by the line's code.
const char* const CamposLinha[][2] = {{"Deposito", "Depósito:"},
                                      {"Jam", "Jam:"},
                                      {"Contribuicao", "Contrib. Social:"},
                                      {"Multa", "Multa:"},
                                      {"MultaContribuicao", "Multa Contrib. Social:"},
                                      {"DataDevida", "Data Devida:"}};

} // namespace

// Only labels are built here. Every key PreencherDetalhes writes must be created in this
// constructor, because it dereferences the hash lookup directly.
TfrmDetalhesRecolEmp::TfrmDetalhesRecolEmp(TContexto& contexto, QList<TChaveVinculo> trabalhadores, int atual,
                                           QWidget* pai)
    : QDialog(pai), FContexto(contexto), FTrabalhadores(std::move(trabalhadores)), FAtual(atual)
{
    setObjectName(QStringLiteral("frmDetalhesRecolEmp"));
    setWindowTitle(QStringLiteral("Detalhes do Recolhimento por Empregado"));

    auto* empresa = new QGroupBox(QStringLiteral(" Dados da Empresa "), this);
    auto* camposEmpresa = new QFormLayout(empresa);
    // Header values pass false so their text stays left-aligned; amounts use the right-aligned
    // default.
    camposEmpresa->addRow(QStringLiteral("Empresa:"), NovoValor(QStringLiteral("Empresa"), false));
    camposEmpresa->addRow(QStringLiteral("Data Prevista Pagto:"), NovoValor(QStringLiteral("DataPagamento"), false));

    auto* trabalhador = new QGroupBox(QStringLiteral("Dados do Trabalhador"), this);
    auto* camposTrabalhador = new QFormLayout(trabalhador);
    camposTrabalhador->addRow(QStringLiteral("PIS/PASEP:"), NovoValor(QStringLiteral("PIS"), false));
    camposTrabalhador->addRow(QStringLiteral("Nome:"), NovoValor(QStringLiteral("Nome"), false));
    camposTrabalhador->addRow(QStringLiteral("Movimentação:"), NovoValor(QStringLiteral("Movimentacao"), false));
    camposTrabalhador->addRow(QStringLiteral("Tipo de Aviso Prévio:"), NovoValor(QStringLiteral("Aviso"), false));

    auto* linhas = new QGridLayout;
    // A 2x2 grid: codes 0 and 1 on the top row, 2 and 3 below. The last group's base caption names
    // the termination balance rather than a remuneration.
    linhas->addWidget(GrupoLinha(QStringLiteral("Mês Anterior à Rescisão"), Codigos[0], QStringLiteral("Remuneração:")),
                      0, 0);
    linhas->addWidget(GrupoLinha(QStringLiteral("Mês de Rescisão"), Codigos[1], QStringLiteral("Remuneração:")), 0, 1);
    linhas->addWidget(
        GrupoLinha(QStringLiteral(" Aviso Prévio Indenizado "), Codigos[2], QStringLiteral("Remuneração:")), 1, 0);
    linhas->addWidget(
        GrupoLinha(QStringLiteral("Multa Rescisória"), Codigos[3], QStringLiteral("Saldo Base p/ Fins Rescisório:")), 1,
        1);

    auto* totais = new QGroupBox(this);
    auto* camposTotais = new QFormLayout(totais);
    camposTotais->addRow(QStringLiteral(" Total do Trabalhador"), NovoValor(QStringLiteral("TotalTrabalhador")));
    camposTotais->addRow(QStringLiteral(" Total a Recolher"), NovoValor(QStringLiteral("TotalRecolher")));

    FAnterior = new QPushButton(QStringLiteral("&Anterior"), this);
    FProximo = new QPushButton(QStringLiteral("&Próximo"), this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(empresa);
    layout->addWidget(trabalhador);
    layout->addLayout(linhas);
    layout->addWidget(totais);
    layout->addLayout(LinhaBotoes({FAnterior, FProximo, fechar}));

    connect(FAnterior, &QPushButton::clicked, this, &TfrmDetalhesRecolEmp::Anterior);
    connect(FProximo, &QPushButton::clicked, this, &TfrmDetalhesRecolEmp::Proximo);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // No worker is loaded yet, so this only sets the navigation buttons from FAtual and the list
    // size.
    AtualizarBotoes();
}

// Creates a label named "lbl" plus the key and registers it in FValores. A repeated key would
// replace the earlier hash entry while both labels stay on screen.
QLabel* TfrmDetalhesRecolEmp::NovoValor(const QString& chave, bool direita)
{
    auto* rotulo = new QLabel(this);
    rotulo->setObjectName(QStringLiteral("lbl") + chave);
    if (direita)
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo->setMinimumWidth(110);
    FValores.insert(chave, rotulo);
    return rotulo;
}

// Every key of the group ends in the line code: "Base" first, then one key per CamposLinha row in
// table order. For a code c the keys run from Basec to DataDevidac.
QWidget* TfrmDetalhesRecolEmp::GrupoLinha(const QString& titulo, int codigo, const QString& rotuloBase)
{
    auto* grupo = new QGroupBox(titulo, this);
    auto* campos = new QFormLayout(grupo);
    const QString sufixo = QString::number(codigo);
    campos->addRow(rotuloBase, NovoValor(QStringLiteral("Base") + sufixo));
    for (const auto& campo : CamposLinha)
        campos->addRow(QString::fromUtf8(campo[1]), NovoValor(QLatin1String(campo[0]) + sufixo));
    return grupo;
}

// Returns an empty string for a key that was never created.
QString TfrmDetalhesRecolEmp::Valor(const QString& chave) const
{
    const QLabel* rotulo = FValores.value(chave);
    return rotulo ? rotulo->text() : QString();
}

// An out-of-range FAtual or a link that fails to load returns false with no message and no label
// touched.
bool TfrmDetalhesRecolEmp::PreencherDetalhes()
{
    if (FAtual < 0 || FAtual >= FTrabalhadores.size())
        return false;
    TIbxUtils& banco = FContexto.Banco();
    TVinculo v(banco);
    if (!v.CarregarPorChave(FTrabalhadores[FAtual]))
        return false;
    TCalculo calculo(banco);
    // The error code is shown zero-padded to six digits, so 42 becomes 000042. Only the index
    // error adds parameters, which are built from the computation and the context's
    // DataEditalProrata.
    if (!calculo.Calcular(&v)) {
        const int codigo = calculo.CodigoErro;
        U::MostrarMensagem(
            QString::number(codigo).rightJustified(6, u'0'), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK,
            codigo == TResultadoCalculo::ErroIndice ? ParametrosFalhaCalculo(calculo, FContexto.DataEditalProrata)
                                                    : QStringList(),
            QString());
        return false;
    }
    // Labels are written only after the computation succeeds, so a failure leaves the previous
    // worker's values on screen.
    const auto mostrar = [this](const QString& chave, const QString& texto) { FValores.value(chave)->setText(texto); };
    TEmpresa* empresa = v.GetEmpresa();
    mostrar(QStringLiteral("Empresa"),
            InscricaoExibida(v.TipoInscricao, v.Inscricao) + QStringLiteral(" - ")
                + empresa->RazaoSocial.trimmed().toUpper());
    mostrar(QStringLiteral("DataPagamento"), Data(FContexto.DataPagamento));
    // The PIS number is padded to eleven digits before formatting, so 12345 becomes 00000012345.
    mostrar(QStringLiteral("PIS"), U::FormatarPIS(QString::number(v.PIS).rightJustified(11, u'0')));
    mostrar(QStringLiteral("Nome"), v.GetTrabalhador()->Nome.trimmed().toUpper());
    mostrar(QStringLiteral("Movimentacao"), Data(v.DataMovimentacao) + QStringLiteral(" - ") + v.CodigoMovimentacao);
    mostrar(QStringLiteral("Aviso"), v.DescricaoAvisoPrevio());
    TRescisao* r = v.GetRescisao();
    // The bases follow the order of Codigos. The first three come from the termination record and
    // the fine's base comes from the computation.
    const Decimal bases[] = {r->RemuneracaoAnterior, r->RemuneracaoRescisao, r->ValorAvisoPrevio,
                             calculo.LinhaMulta.BaseMulta};
    Decimal trabalhador;
    // The worker's total adds only the deposit and JAM of each line. The amount to collect is the
    // computation's own total.
    for (int i = 0; i < 4; ++i) {
        const LinhaCalculo& l = calculo.Linha(i);
        const QString sufixo = QString::number(Codigos[i]);
        const Decimal valores[] = {l.Deposito, l.JAM, l.Contribuicao, l.Multa, l.MultaContribuicao};
        mostrar(QStringLiteral("Base") + sufixo, U::FormatarMoeda(bases[i]));
        // j covers the first five CamposLinha rows, matching the order of valores; the sixth row,
        // DataDevida, is a date and is written just below.
        for (int j = 0; j < 5; ++j)
            mostrar(QLatin1String(CamposLinha[j][0]) + sufixo, U::FormatarMoeda(valores[j]));
        mostrar(QStringLiteral("DataDevida") + sufixo, Data(l.DataDevida));
        trabalhador += l.Deposito + l.JAM;
    }
    mostrar(QStringLiteral("TotalTrabalhador"), U::FormatarMoeda(trabalhador));
    mostrar(QStringLiteral("TotalRecolher"), U::FormatarMoeda(calculo.Total()));
    return true;
}

// With three workers and FAtual 0, only Próximo is enabled; at FAtual 2, only Anterior is. A
// one-worker list disables both.
void TfrmDetalhesRecolEmp::AtualizarBotoes()
{
    const auto n = FTrabalhadores.size();
    FAnterior->setEnabled(n > 1 && FAtual > 0);
    FProximo->setEnabled(n >= 2 && FAtual < n - 1);
}

// Targets outside the list are ignored, so Anterior at the first worker and Proximo at the last do
// nothing.
void TfrmDetalhesRecolEmp::Ir(int linha)
{
    if (linha < 0 || linha >= FTrabalhadores.size())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard's destructor restores the cursor on every way out of this method, including an
    // exception thrown during the refresh.
    struct Restaurar {
        ~Restaurar() { QApplication::restoreOverrideCursor(); }
    } restaurar;
    // FAtual is set first because PreencherDetalhes reads the worker from it.
    FAtual = linha;
    PreencherDetalhes();
    AtualizarBotoes();
}

void TfrmDetalhesRecolEmp::Anterior() { Ir(FAtual - 1); }
void TfrmDetalhesRecolEmp::Proximo() { Ir(FAtual + 1); }
