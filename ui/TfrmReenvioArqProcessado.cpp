/*
 * Collects paid guides into a list and sends a resend request for all of them. The inscription
 * type, inscription, payment date and eight typeable-line pieces feed Incluir. Incluir builds a
 * TGuiaReenvio, has TSolicitacaoReenvio::ConferirGuia check it against the guides already listed,
 * and on success appends it to TModeloGuiasReenvio, which the table shows. Solicitar passes the
 * whole list to a TSolicitacaoReenvio; on success it empties the list and the fields. Focus moves
 * on by itself as each field fills.
 */
#include "ui/TfrmReenvioArqProcessado.h"

#include "app/TContexto.h"
#include "ui/CamposMascara.h"
#include "ui/TEditData.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using U = TUtilitarios;

namespace {

void Mostrar(const QString& codigo, TTipoMensagem tipo = TTipoMensagem::Erro)
{
    // The message code is "SP" followed by the given code, shown with an OK button only.
    U::MostrarMensagem(QStringLiteral("SP") + codigo, tipo, BotoesOK, TBotaoMensagem::OK);
}

QString InscricaoMostrada(const TGuiaReenvio& g)
{
    // Type 1 pads to 14 digits and formats the result as a CNPJ. Any other type pads to 12 plain
    // digits, so 123 becomes "000000000123".
    return g.TipoInscricao == 1 ? U::FormatarCNPJ(QString::number(g.Inscricao).rightJustified(14, u'0'))
                                : QString::number(g.Inscricao).rightJustified(12, u'0');
}

// The typeable line as typed: its eight groups with one blank between each.
QString LinhaMostrada(const QString& linha)
{
    QStringList grupos;
    // Splits the line into four 11-character blocks, each followed by its single character, at
    // offsets 0, 11, 12, 23, 24 and so on.
    for (int i = 0; i < 4; ++i)
        grupos << linha.mid(i * 12, 11) << linha.mid(i * 12 + 11, 1);
    return grupos.join(u' ');
}

} // namespace

// ---------------------------------------------------------------- the list

void TModeloGuiasReenvio::Acrescentar(const TGuiaReenvio& guia)
{
    // The new row's index is the current count, so with two guides listed it becomes row 2.
    beginInsertRows({}, FGuias.size(), FGuias.size());
    FGuias << guia;
    endInsertRows();
}

void TModeloGuiasReenvio::Limpar()
{
    // A reset lets views drop every row at once.
    beginResetModel();
    FGuias.clear();
    endResetModel();
}

// The list is flat: a valid parent has no rows and no columns.
int TModeloGuiasReenvio::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : FGuias.size(); }

int TModeloGuiasReenvio::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : 3; }

QVariant TModeloGuiasReenvio::data(const QModelIndex& indice, int papel) const
{
    // Only display text is given; every other role gets an empty QVariant.
    if (papel != Qt::DisplayRole || !indice.isValid())
        return {};
    const TGuiaReenvio& g = FGuias[indice.row()];
    switch (indice.column()) {
    case 0:
        return InscricaoMostrada(g);
    case 1:
        return FormatDateTime(QStringLiteral("dd/mm/yyyy"), g.DataPagamento);
    // Any column past 1 shows the typeable line.
    default:
        return LinhaMostrada(g.LinhaDigitavel);
    }
}

QVariant TModeloGuiasReenvio::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return {};
    // The three titles follow the order of the three columns in data().
    static const char* const titulos[] = {"Inscrição", "Data de Pagamento", "Código de Barras"};
    return QString::fromUtf8(titulos[secao]);
}

// ---------------------------------------------------------------- the window

TfrmReenvioArqProcessado::TfrmReenvioArqProcessado(TContexto& contexto, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FTipo(new QComboBox(this)), FInscricao(new TEditMascara(Mascara::CNPJ, this)),
      FData(new TEditData(this)), FModelo(new TModeloGuiasReenvio(this)), FGrade(new QTableView(this)),
      FIncluir(new QPushButton(QStringLiteral("&Incluir"), this)),
      FSolicitar(new QPushButton(QStringLiteral("&Solicitar"), this)),
      FFechar(new QPushButton(QStringLiteral("&Fechar"), this))
{
    setObjectName(QStringLiteral("frmReenvioArqProcessado"));
    setWindowTitle(QStringLiteral("Solicitação de Reenvio de Guias Processadas na VORNA"));
    FCampoInscricao = new TCampoInscricao(FTipo, FInscricao, true);
    // Making the dialog its parent ties the helper's lifetime to the dialog.
    FCampoInscricao->setParent(this);

    auto* dados = new QGroupBox(QStringLiteral("Dados da Solicitação"), this);
    auto* campos = new QFormLayout(dados);
    campos->addRow(Rotulo(QStringLiteral("&Tipo de Inscrição"), FTipo), FTipo);
    campos->addRow(Rotulo(QStringLiteral("I&nscrição"), FInscricao), FInscricao);
    campos->addRow(Rotulo(QStringLiteral("&Data de Pagamento"), FData), FData);
    QWidget* linha = CriarLinhaDigitavel();
    // The label's buddy is the first line piece, so its mnemonic focuses that piece.
    campos->addRow(Rotulo(QStringLiteral("&Código de Barras"), FLinha[0]), linha);

    FGrade->setModel(FModelo);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->verticalHeader()->hide();
    FGrade->horizontalHeader()->setStretchLastSection(true);
    FGrade->setColumnWidth(0, 150);
    FGrade->setColumnWidth(1, 120);

    // Enter adds a guide rather than sending the request.
    FIncluir->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(FSolicitar);
    botoes->addWidget(FFechar);
    auto* inclusao = new QHBoxLayout;
    inclusao->addStretch();
    inclusao->addWidget(FIncluir);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(dados);
    tudo->addLayout(inclusao);
    tudo->addWidget(FGrade, 1);
    tudo->addLayout(botoes);
    resize(620, 420);

    // The lambdas discard the bool that Incluir and Solicitar return.
    connect(FIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(FSolicitar, &QPushButton::clicked, this, [this] { Solicitar(); });
    connect(FFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Focus moves on as each field is complete.
    connect(FTipo, &QComboBox::activated, this, [this] { FInscricao->setFocus(); });
    connect(FInscricao, &QLineEdit::textEdited, this, [this] {
        if (FInscricao->Completo())
            FData->setFocus();
    });
    connect(FData, &QLineEdit::textEdited, this, [this] {
        // Moves on only when Data() is positive and the text has all 10 characters.
        if (FData->Data() > 0 && FData->text().size() == 10)
            FLinha[0]->setFocus();
    });
    FTipo->setFocus();
}

QWidget* TfrmReenvioArqProcessado::CriarLinhaDigitavel()
{
    auto* painel = new QWidget(this);
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        // Even fields are 11-digit blocks and odd fields are single digits, with a "-" label
        // between each pair.
        const bool bloco = i % 2 == 0;
        FLinha[i] = new QLineEdit(painel);
        FLinha[i]->setObjectName(QStringLiteral("edtLinha%1").arg(i + 1));
        SomenteDigitos(FLinha[i], bloco ? 11 : 1);
        FLinha[i]->setMaximumWidth(bloco ? 100 : 22);
        if (i > 0)
            layout->addWidget(new QLabel(QStringLiteral("-"), painel));
        layout->addWidget(FLinha[i]);
    }
    // Runs after every field exists, so each one can point to the next; the last one points to the
    // include button.
    for (int i = 0; i < 8; ++i)
        AvancarQuandoCheio(FLinha[i], i < 7 ? static_cast<QWidget*>(FLinha[i + 1]) : FIncluir);
    return painel;
}

void TfrmReenvioArqProcessado::AvancarQuandoCheio(QLineEdit* campo, QWidget* proximo)
{
    // textEdited fires only on user edits, so clearing the fields in code never moves the focus.
    connect(campo, &QLineEdit::textEdited, this, [campo, proximo] {
        if (campo->text().size() == campo->maxLength())
            proximo->setFocus();
    });
}

QWidget* TfrmReenvioArqProcessado::CampoDoCodigo(const QString& codigo) const
{
    // Maps a check code to the field that gets the focus. Any code not listed sends the focus to
    // the inscription.
    if (codigo == QLatin1String("0239"))
        return FTipo;
    if (codigo == QLatin1String("0063"))
        return FData;
    if (codigo == QLatin1String("0241") || codigo == QLatin1String("0242") || codigo == QLatin1String("0471"))
        return FLinha[0];
    return FInscricao;
}

bool TfrmReenvioArqProcessado::Incluir()
{
    TGuiaReenvio guia;
    guia.TipoInscricao = FCampoInscricao->Tipo();
    guia.Inscricao = U::TextoParaInt64(FInscricao->Digitos());
    guia.DataPagamento = FData->Data();
    bool campoVazio = false;
    for (QLineEdit* campo : FLinha) {
        guia.LinhaDigitavel += campo->text();
        campoVazio = campoVazio || campo->text().isEmpty();
    }
    // The guide is checked together with the guides already in the list.
    QString codigo = TSolicitacaoReenvio::ConferirGuia(guia, FModelo->Guias());
    // A 0242 result is reported as 0241 when any line piece was left empty.
    if (codigo == QLatin1String("0242") && campoVazio)
        codigo = QStringLiteral("0241");
    if (!codigo.isEmpty()) {
        Mostrar(codigo);
        CampoDoCodigo(codigo)->setFocus();
        return false;
    }
    // The guide is added only after the check passes, and the fields are then cleared for the next
    // one.
    FModelo->Acrescentar(guia);
    LimparCampos();
    return true;
}

bool TfrmReenvioArqProcessado::Solicitar()
{
    const QList<QPushButton*> botoes{FIncluir, FSolicitar, FFechar};
    // The buttons stay disabled during the send so that no second request can start. The catch
    // restores the cursor and the buttons, then rethrows.
    for (QPushButton* b : botoes)
        b->setEnabled(false);
    bool enviado = false;
    TAvisos avisos;
    try {
        TSolicitacaoReenvio solicitacao(FContexto.Banco(), FContexto.ComponentePLX(),
                                        FContexto.Configuracao.SelecionaArquivo == QLatin1String("N"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Warnings raised during the send are shown one by one as they come; the collected list is
        // shown afterwards.
        enviado = solicitacao.Solicitar(FModelo->Guias(), [](const TAviso& aviso) { U::MostrarAvisos({aviso}); });
        QApplication::restoreOverrideCursor();
        avisos = solicitacao.Avisos();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        for (QPushButton* b : botoes)
            b->setEnabled(true);
        throw;
    }
    for (QPushButton* b : botoes)
        b->setEnabled(true);
    U::MostrarAvisos(avisos);
    // On failure the list and the fields stay, so the request can be sent again.
    if (enviado) {
        FModelo->Limpar();
        LimparCampos();
    }
    FTipo->setFocus();
    return enviado;
}

void TfrmReenvioArqProcessado::LimparCampos()
{
    FTipo->setCurrentIndex(0);
    // The mask is reapplied for the reset type before the inscription is cleared.
    FCampoInscricao->AplicarMascara();
    FInscricao->clear();
    FData->Limpar();
    for (QLineEdit* campo : FLinha)
        campo->clear();
    FTipo->setFocus();
}

// The dialog lives on the stack, and exec() blocks until it closes.
void AbrirSolicitacaoReenvio(TContexto& contexto, QWidget* pai) { TfrmReenvioArqProcessado(contexto, pai).exec(); }
