/*
 * Builds the search dialogs. The base class creates the inscription field, the name field and the
 * button row, keeps every input in FCampos, and enables "&Localizar" while any visible field has
 * text. Each subclass adds its own fields and, in TextoDigitado, ranks them: the first filled
 * field gives the key and the value. The launchers run a dialog modally and return Texto, which is
 * empty unless "&Localizar" closed it.
 */
#include "ui/TfrmLocalizaPadrao.h"

#include "model/TTextoLocalizar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The first filled field gives the text: its key and its value.
QString PrimeiroPreenchido(std::initializer_list<std::pair<const QString&, QString>> campos)
{
    // For example, with an empty inscription and "ACME" as the name, the result is the Razao key
    // followed by "ACME". When every value is empty, the result is an empty string.
    for (const auto& [chave, valor] : campos)
        if (!valor.isEmpty())
            return chave + valor;
    return {};
}

// A field hidden by the dialog's mode counts as empty, so it can neither enable the search nor
// supply the text.
QString Visivel(const QLineEdit* campo) { return campo->isHidden() ? QString() : campo->text(); }

// Wide enough to show `modelo` whole.
void Largura(QLineEdit* campo, const QString& modelo)
{
    // The width is the advance of `modelo` in the field's own font, plus 16 pixels.
    campo->setMinimumWidth(campo->fontMetrics().horizontalAdvance(modelo) + 16);
}

} // namespace

QHBoxLayout* CriarBotoesLocalizar(QWidget* dono, QPushButton*& localizar, QPushButton*& fechar)
{
    localizar = new QPushButton(QStringLiteral("&Localizar"), dono);
    localizar->setObjectName(QStringLiteral("btnLocalizar"));
    // AtualizarBotao enables this button once some field has text.
    localizar->setEnabled(false);
    fechar = new QPushButton(QStringLiteral("&Fechar"), dono);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(localizar);
    botoes->addWidget(fechar);
    return botoes;
}

TfrmLocalizaPadrao::TfrmLocalizaPadrao(const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(titulo);
    FFormulario = new QFormLayout;
    // FInscricao is not placed in the form here; each subclass adds it in its own row. Its handler
    // uses FNome only when text is edited, which happens after FNome is set below.
    FInscricao = CampoNumerico(QStringLiteral("edtInscricao"), 14);
    FNome = new QLineEdit(this);
    FNome->setObjectName(QStringLiteral("edtNome"));
    FNome->setMaxLength(70);
    Largura(FNome, QString(40, u'N'));
    EsvaziaInscricao(FNome);
    FCampos << FNome;

    QHBoxLayout* botoes = CriarBotoesLocalizar(this, FLocalizar, FFechar);
    FLocalizar->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FFormulario);
    layout->addLayout(botoes);
    // A fixed size constraint makes the dialog shrink or grow as MostrarCampo hides or shows rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FLocalizar, &QPushButton::clicked, this, [this] {
        FConfirmado = true;
        accept();
    });
    connect(FFechar, &QPushButton::clicked, this, [this] {
        FConfirmado = false;
        reject();
    });
}

QLineEdit* TfrmLocalizaPadrao::CampoNumerico(const QString& nome, int tamanho)
{
    auto* campo = new QLineEdit(this);
    campo->setObjectName(nome);
    campo->setMaxLength(tamanho);
    Largura(campo, QString(tamanho, u'0'));
    // Digits only, also when pasted: a pasted text with anything else is refused whole.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), campo));
    // textEdited fires only on the user's typing, so clearing a field in code does not clear the
    // other one in turn. textChanged also fires on such clears, which keeps the button up to date.
    // Erasing a number to empty leaves the name alone.
    connect(campo, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!texto.isEmpty())
            FNome->clear();
    });
    connect(campo, &QLineEdit::textChanged, this, &TfrmLocalizaPadrao::AtualizarBotao);
    FCampos << campo;
    return campo;
}

void TfrmLocalizaPadrao::EsvaziaInscricao(QLineEdit* campo)
{
    // Unlike the numeric fields, any edit here clears the inscription, even one that leaves this
    // field empty.
    connect(campo, &QLineEdit::textEdited, this, [this] { FInscricao->clear(); });
    connect(campo, &QLineEdit::textChanged, this, &TfrmLocalizaPadrao::AtualizarBotao);
}

QLabel* TfrmLocalizaPadrao::AdicionarCampo(const QString& rotulo, QLineEdit* campo)
{
    auto* legenda = new QLabel(rotulo, this);
    // The buddy lets the label's "&" shortcut move focus to the field.
    legenda->setBuddy(campo);
    FFormulario->addRow(legenda, campo);
    return legenda;
}

// The row's label is hidden together with its field.
void TfrmLocalizaPadrao::MostrarCampo(QLineEdit* campo, bool mostrar) { FFormulario->setRowVisible(campo, mostrar); }

bool TfrmLocalizaPadrao::PodeLocalizar() const
{
    for (const QLineEdit* c : FCampos)
        if (!Visivel(c).isEmpty())
            return true;
    return false;
}

void TfrmLocalizaPadrao::AtualizarBotao() { FLocalizar->setEnabled(PodeLocalizar()); }

TfrmLocalizaEmpresa::TfrmLocalizaEmpresa(int modo, QWidget* parent)
    : TfrmLocalizaPadrao(QStringLiteral("Localizar Empresa"), parent)
{
    setObjectName(QStringLiteral("frmLocalizaEmpresa"));
    FPIS = CampoNumerico(QStringLiteral("edtPIS"), 11);
    AdicionarCampo(QStringLiteral("&Inscrição:"), Inscricao());
    AdicionarCampo(QStringLiteral("&Razão Social:"), Nome());
    AdicionarCampo(QStringLiteral("&PIS/PASEP:"), FPIS);
    // With modo 1 only the inscription shows, modo 2 adds the name, and modo 3 adds the PIS too.
    MostrarCampo(Nome(), modo >= 2);
    MostrarCampo(FPIS, modo >= 3);
}

// Inscription wins over name, name over PIS.
QString TfrmLocalizaEmpresa::TextoDigitado() const
{
    // The PIS field empties only the name, so the inscription and the PIS can both hold text. In
    // that case the inscription gives the text. The name is upper-cased.
    return PrimeiroPreenchido({{ChaveLocalizar::Inscricao, Visivel(Inscricao())},
                               {ChaveLocalizar::Razao, Visivel(Nome()).toUpper()},
                               {ChaveLocalizar::PIS, Visivel(FPIS)}});
}

TfrmLocalizaTrabalhador::TfrmLocalizaTrabalhador(QWidget* parent)
    : TfrmLocalizaPadrao(QStringLiteral("Localizar Trabalhador"), parent)
{
    setObjectName(QStringLiteral("frmLocalizaTrabalhador"));
    // Here the inscription field holds the PIS/PASEP, so it is limited to 11 digits.
    Inscricao()->setMaxLength(11);
    AdicionarCampo(QStringLiteral("&PIS/PASEP:"), Inscricao());
    AdicionarCampo(QStringLiteral("&Nome:"), Nome());
}

QString TfrmLocalizaTrabalhador::TextoDigitado() const
{
    return PrimeiroPreenchido(
        {{ChaveLocalizar::PIS, Inscricao()->text()}, {ChaveLocalizar::Nome, Nome()->text().toUpper()}});
}

TfrmLocalizaProtocolo::TfrmLocalizaProtocolo(int modo, QWidget* parent)
    : TfrmLocalizaPadrao(QStringLiteral("Localizar Protocolo"), parent)
{
    setObjectName(QStringLiteral("frmLocalizaProtocolo"));
    FProtocolo = new QLineEdit(this);
    FProtocolo->setObjectName(QStringLiteral("edtProtocolo"));
    // ">" upper-cases what is typed. Each "n" takes an optional letter or digit, and "; " shows
    // blanks as spaces.
    FProtocolo->setInputMask(QStringLiteral(">nnnnnnnn.nnnnnnnn.nnnnnnnn.nnnnnnnn; "));
    Largura(FProtocolo, QStringLiteral("WWWWWWWW.WWWWWWWW.WWWWWWWW.WWWWWWWW"));
    EsvaziaInscricao(FProtocolo);
    FCampos << FProtocolo;
    FPIS = CampoNumerico(QStringLiteral("edtPIS"), 11);
    AdicionarCampo(QStringLiteral("P&rotocolo:"), FProtocolo);
    AdicionarCampo(QStringLiteral("&Inscrição:"), Inscricao());
    AdicionarCampo(QStringLiteral("&Nome:"), Nome());
    AdicionarCampo(QStringLiteral("&PIS/PASEP:"), FPIS);
    // The name row is always hidden here, so the name never enables the search or supplies the
    // text.
    MostrarCampo(Nome(), false);
    MostrarCampo(FPIS, modo == 2);
}

QString TfrmLocalizaProtocolo::ProtocoloMascarado() const { return FProtocolo->displayText(); }

bool TfrmLocalizaProtocolo::PodeLocalizar() const
{
    // The masked text always holds dots and spaces, so a protocol counts as typed only once those
    // are removed. For example, an untouched mask reduces to an empty string.
    return !ProtocoloMascarado().remove(u'.').trimmed().isEmpty() || !Inscricao()->text().isEmpty()
        || !Visivel(FPIS).isEmpty();
}

QString TfrmLocalizaProtocolo::TextoDigitado() const
{
    const bool comProtocolo = !ProtocoloMascarado().remove(u'.').trimmed().isEmpty();
    // When a protocol is typed, it is passed on as displayed, with its dots and any blank spaces.
    return PrimeiroPreenchido({{ChaveLocalizar::Protocolo, comProtocolo ? ProtocoloMascarado() : QString()},
                               {ChaveLocalizar::Inscricao, Inscricao()->text()},
                               {ChaveLocalizar::PIS, Visivel(FPIS)}});
}

namespace {
QString Executar(TfrmLocalizaPadrao& dialogo)
{
    // The exec result is ignored: Texto relies on FConfirmado, which only "&Localizar" sets. A
    // dialog dismissed any other way returns an empty string.
    dialogo.exec();
    return dialogo.Texto();
}
} // namespace

QString LocalizarEmpresa(int modo, QWidget* parent)
{
    TfrmLocalizaEmpresa dialogo(modo, parent);
    return Executar(dialogo);
}

QString LocalizarTrabalhador(QWidget* parent)
{
    TfrmLocalizaTrabalhador dialogo(parent);
    return Executar(dialogo);
}

QString LocalizarProtocolo(int modo, QWidget* parent)
{
    TfrmLocalizaProtocolo dialogo(modo, parent);
    return Executar(dialogo);
}

TRegLocalizar LocalizarEmpresaTrabalhador(QWidget* parent)
{
    TRegLocalizar r;
    // Mode 3 is used, so inscription, name and PIS can all be searched. An empty text leaves
    // Encontrado false and Tipo and Valor empty.
    r.Texto = LocalizarEmpresa(3, parent);
    r.Encontrado = !r.Texto.isEmpty();
    if (!r.Encontrado)
        return r;
    const TTextoLocalizar partes = TTextoLocalizar::Dividir(r.Texto);
    r.Tipo = partes.Chave == QLatin1String("PIS/PASEP") ? QStringLiteral("F") : QStringLiteral("E");
    r.Valor = partes.Valor;
    return r;
}
