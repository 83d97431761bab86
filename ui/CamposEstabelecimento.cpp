#include "ui/CamposEstabelecimento.h"

#include "app/ComandosCadastro.h"
#include "model/TEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/UtilitariosInterface.h"
#include "util/TUtilitarios.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using U = TUtilitarios;
using CE = TCampoEstabelecimento;

QComboBox* ListaCadastro(QWidget* pai, const char* nome, int tamanho)
{
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QLatin1String(nome));
    if (tamanho > 0) {
        lista->setEditable(true);
        lista->setInsertPolicy(QComboBox::NoInsert);
        lista->lineEdit()->setMaxLength(tamanho);
    }
    return lista;
}

QLineEdit* TextoCadastro(QWidget* pai, const char* nome, int tamanho)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    TextoSemAcento(edit, true);
    return edit;
}

namespace {

const QString SeparadorDescricao = QStringLiteral(" - ");

int ItemDoCodigo(const QComboBox* lista, const QString& codigo)
{
    const int i = lista->findText(codigo);
    return i >= 0 ? i : lista->findText(codigo + SeparadorDescricao, Qt::MatchStartsWith);
}

} // namespace

void ListaCodigoDescricao(QComboBox* lista, int tamanho)
{
    QLineEdit* edit = lista->lineEdit();
    edit->setMaxLength(60);
    // Up to the code's digits, or words of a description being looked for.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}|[^0-9].*").arg(tamanho)), lista));
    auto* completar = new QCompleter(lista->model(), lista);
    completar->setCompletionMode(QCompleter::PopupCompletion);
    completar->setFilterMode(Qt::MatchContains);
    completar->setCaseSensitivity(Qt::CaseInsensitive);
    lista->setCompleter(completar);
    // The edit shows what is stored: the code of the chosen item.
    const auto soCodigo = [lista] {
        const QString texto = lista->currentText();
        const qsizetype fim = texto.indexOf(SeparadorDescricao);
        if (fim > 0)
            lista->setEditText(texto.left(fim));
    };
    QObject::connect(lista, &QComboBox::currentIndexChanged, lista, soCodigo);
    QObject::connect(lista, &QComboBox::textActivated, lista, soCodigo, Qt::QueuedConnection);
    QObject::connect(completar, qOverload<const QString&>(&QCompleter::activated), lista, soCodigo,
                     Qt::QueuedConnection);
}

void PosicionarLista(QComboBox* lista, const QString& texto)
{
    const int i = texto.isEmpty() ? -1 : ItemDoCodigo(lista, texto);
    lista->setCurrentIndex(i);
    if (i < 0 && lista->isEditable())
        lista->setEditText(texto);
}

void OrdemTab(const QList<QWidget*>& campos)
{
    for (int i = 1; i < campos.size(); ++i)
        QWidget::setTabOrder(campos[i - 1], campos[i]);
}

TCamposEstabelecimento::TCamposEstabelecimento(QWidget* pai, bool grupoInscricao) : QObject(pai)
{
    FGrupoInscricao = new QGroupBox(grupoInscricao ? QStringLiteral(" Inscrição ") : QString(), pai);
    if (!grupoInscricao)
        FGrupoInscricao->setFlat(true);
    cmbTipo = ListaCadastro(FGrupoInscricao, "cmbTipo", 0);
    edtInscricao = new TEditMascara(Mascara::CNPJ, FGrupoInscricao);
    edtInscricao->setObjectName(QStringLiteral("edtInscricao"));
    Tipo = new TCampoInscricao(cmbTipo, edtInscricao, false);
    edtRazao = TextoCadastro(FGrupoInscricao, "edtRazao", 40);
    auto* g = new QGridLayout(FGrupoInscricao);
    g->addWidget(Rotulo(QStringLiteral("T&ipo:"), cmbTipo), 0, 0);
    g->addWidget(cmbTipo, 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Nú&mero:"), edtInscricao), 0, 2);
    g->addWidget(edtInscricao, 0, 3);
    g->addWidget(Rotulo(QStringLiteral("&Razão Social:"), edtRazao), 1, 0);
    g->addWidget(edtRazao, 1, 1, 1, 4);
    g->setColumnStretch(4, 1);

    FGrupoEndereco = new QGroupBox(QStringLiteral(" Endereço "), pai);
    edtLogradouro = TextoCadastro(FGrupoEndereco, "edtLogradouro", 50);
    edtBairro = TextoCadastro(FGrupoEndereco, "edtBairro", 20);
    edtCEP = new TEditMascara(Mascara::CEP, FGrupoEndereco);
    edtCEP->setObjectName(QStringLiteral("edtCEP"));
    edtCidade = TextoCadastro(FGrupoEndereco, "edtCidade", 20);
    cmbUF = ListaCadastro(FGrupoEndereco, "cmbUF", 2);
    cmbUF->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,2}")), cmbUF));
    edtDDD = TextoCadastro(FGrupoEndereco, "edtDDD", 4);
    edtTelefone = TextoCadastro(FGrupoEndereco, "edtTelefone", 8);
    SomenteDigitos(edtDDD, 4);
    SomenteDigitos(edtTelefone, 8);
    auto* e = new QGridLayout(FGrupoEndereco);
    e->addWidget(Rotulo(QStringLiteral("&Logradouro:"), edtLogradouro), 0, 0);
    e->addWidget(edtLogradouro, 0, 1, 1, 3);
    e->addWidget(Rotulo(QStringLiteral("&Bairro:"), edtBairro), 1, 0);
    e->addWidget(edtBairro, 1, 1);
    e->addWidget(Rotulo(QStringLiteral("C&EP:"), edtCEP), 1, 2);
    e->addWidget(edtCEP, 1, 3);
    e->addWidget(Rotulo(QStringLiteral("Ci&dade:"), edtCidade), 2, 0);
    e->addWidget(edtCidade, 2, 1);
    e->addWidget(Rotulo(QStringLiteral("&UF:"), cmbUF), 2, 2);
    e->addWidget(cmbUF, 2, 3);
    auto* telefone = new QHBoxLayout;
    edtDDD->setMaximumWidth(edtDDD->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    telefone->addWidget(edtDDD);
    telefone->addWidget(edtTelefone, 1);
    e->addWidget(Rotulo(QStringLiteral("Tele&fone:"), edtDDD), 3, 0);
    e->addLayout(telefone, 3, 1);
    e->setColumnStretch(1, 1);

    AoEscolherNaLista(cmbTipo, edtInscricao, [this](bool aberta) {
        if (aberta)
            edtInscricao->setFocus();
    });
    connect(edtCEP, &QLineEdit::editingFinished, edtCEP, &TEditMascara::CompletarZeros);
    connect(edtDDD, &QLineEdit::editingFinished, edtDDD,
            [this] { edtDDD->setText(QString::number(edtDDD->text().toInt()).rightJustified(4, u'0')); });
}

void TCamposEstabelecimento::PreencherUF(TIbxUtils& banco)
{
    PreencherCombo(banco, cmbUF, QStringLiteral("SELECT SG_UF FROM VTQTBT08_UNIDADE_FEDERACAO"), false, false);
    cmbUF->setCurrentIndex(-1);
}

QList<QWidget*> TCamposEstabelecimento::Campos() const
{
    return {cmbTipo, edtInscricao, edtRazao, edtLogradouro, edtBairro, edtCEP, edtCidade, cmbUF, edtDDD, edtTelefone};
}

void TCamposEstabelecimento::Exibir(TEstabelecimento& e)
{
    Tipo->DefinirTipo(e.TipoInscricao);
    edtInscricao->DefinirDigitos(e.InscricaoFormatada());
    edtRazao->setText(e.RazaoSocial);
    TEndereco* end = e.GetEndereco();
    edtLogradouro->setText(end->Logradouro);
    edtBairro->setText(end->Bairro);
    edtCEP->DefinirDigitos(U::TextoParaInt64(end->CEP) > 0 ? U::CompletarZeros(end->CEP.trimmed(), 8) : QString());
    edtCidade->setText(end->Localidade);
    PosicionarLista(cmbUF, end->UF.trimmed());
    edtTelefone->setText(U::TextoParaInt64(e.Telefone) > 0 ? e.Telefone.trimmed() : QString());
    edtDDD->setText(U::TextoParaInt64(e.DDD) > 0 ? U::CompletarZeros(e.DDD.trimmed(), 4) : QString());
    for (QLineEdit* l : {edtRazao, edtLogradouro, edtBairro, edtCidade})
        l->setCursorPosition(0);
}

void TCamposEstabelecimento::Copiar(ComandosCadastro::TDadosEstabelecimento& d) const
{
    d.TipoInscricao = Tipo->Tipo();
    d.Inscricao = edtInscricao->Digitos();
    d.RazaoSocial = edtRazao->text();
    d.Telefone = edtTelefone->text();
    d.DDD = edtDDD->text();
    d.Logradouro = edtLogradouro->text();
    d.Bairro = edtBairro->text();
    d.CEP = edtCEP->Digitos();
    d.Cidade = edtCidade->text();
    d.UF = cmbUF->currentText().toUpper();
}

QWidget* TCamposEstabelecimento::Campo(TCampoEstabelecimento local) const
{
    switch (local) {
    case CE::Tipo:
        return cmbTipo;
    case CE::Inscricao:
        return edtInscricao;
    case CE::Razao:
        return edtRazao;
    case CE::Logradouro:
        return edtLogradouro;
    case CE::Bairro:
        return edtBairro;
    case CE::CEP:
        return edtCEP;
    case CE::Cidade:
        return edtCidade;
    case CE::UF:
        return cmbUF;
    case CE::DDD:
        return edtDDD;
    case CE::Telefone:
        return edtTelefone;
    default:
        return nullptr;
    }
}

QString TextoInscricao(int tipo, qint64 inscricao)
{
    const QString digitos = QString::number(inscricao);
    return tipo == 1 ? U::FormatarCNPJ(digitos) : U::CompletarZeros(digitos, 12);
}
