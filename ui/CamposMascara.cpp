/*
 * Implements the masked number edit, the amount edit, the text and digit rules and the inscription
 * pair of the registration screens. TEditMascara stores its mask and counts its digit places, so
 * reading, writing, completeness and zero padding all work on bare digits while the mask's
 * literals stay on screen only. TCampoInscricao listens to its type list to swap the number's
 * mask, clearing a number typed under the other mask, and pads the number with zeros when editing
 * ends. The amount and text rules are QValidators parented to their edit, so they judge every
 * keystroke and paste.
 */
#include "ui/CamposMascara.h"

#include "util/TUtilitarios.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <algorithm>

TEditMascara::TEditMascara(const QString& mascara, QWidget* parent) : QLineEdit(parent) { DefinirMascara(mascara); }

void TEditMascara::DefinirMascara(const QString& mascara)
{
    // An unchanged mask returns at once, leaving the text and cursor as they are.
    if (mascara == FMascara)
        return;
    FMascara = mascara;
    // The digit places are the mask's '9's: 14 for the CNPJ mask "99.999.999/9999-99", 8 for the
    // CEP mask "99999-999".
    FPosicoes = static_cast<int>(mascara.count(u'9'));
    // The blank stands for a place not typed yet; the text read back drops it.
    setInputMask(mascara + QStringLiteral("; "));
    // Wide enough for the mask's own text plus a margin for the frame and cursor.
    setMaximumWidth(fontMetrics().horizontalAdvance(mascara) + 24);
}

QString TEditMascara::Digitos() const { return TUtilitarios::SomenteDigitos(text()); }

void TEditMascara::DefinirDigitos(const QString& digitos)
{
    // Non-digits are dropped and anything past the digit places is cut: "12.345-678x" under the
    // CEP mask gives "12345678".
    setText(TUtilitarios::SomenteDigitos(digitos).left(FPosicoes));
    setCursorPosition(0);
}

// Under the CEP mask, 7 digits typed count as incomplete and 8 as complete.
bool TEditMascara::Completo() const { return Digitos().size() == FPosicoes; }

void TEditMascara::CompletarZeros()
{
    const QString d = Digitos();
    // Empty or all-zero values are left as they are; "123" under the CEP mask becomes "00000123".
    if (!d.isEmpty() && d.toULongLong() > 0)
        DefinirDigitos(TUtilitarios::CompletarZeros(d, FPosicoes));
}

namespace {

// Digits, one decimal comma and two decimals; a value above the limit is refused
// while typed or pasted.
class TValidadorValor : public QValidator {
public:
    TValidadorValor(TEditValor* edit) : QValidator(edit), FEdit(edit) {}
    State validate(QString& texto, int&) const override
    {
        // Up to 15 integer digits, then an optional comma with up to two decimals; "", "12," and
        // ",5" all pass this shape, "1,234" and "1.5" do not.
        static const QRegularExpression forma(QStringLiteral("^[0-9]{0,15}(,[0-9]{0,2})?$"));
        if (!forma.match(texto).hasMatch())
            return Invalid;
        // An empty text reads as 0; the comma becomes a point for Decimal::Ler, and text it cannot
        // read, or a value above the edit's limit, is refused.
        const auto valor = Decimal::Ler(texto.isEmpty() ? QStringLiteral("0") : QString(texto).replace(u',', u'.'));
        return valor && *valor <= FEdit->Limite() ? Acceptable : Invalid;
    }

private:
    TEditValor* FEdit;
};

class TValidadorTexto : public QValidator {
public:
    TValidadorTexto(bool digitos, QObject* pai) : QValidator(pai), FDigitos(digitos) {}
    State validate(QString& texto, int& posicao) const override
    {
        QString limpo;
        limpo.reserve(texto.size());
        // Decomposition splits an accented letter into the base letter and a non-spacing mark, so
        // "José" comes out "Jose" and "ç" comes out "c"; any other character refuses the whole
        // text.
        for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
            if (c.category() == QChar::Mark_NonSpacing)
                continue; // the accent of the letter before
            const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
            if (!letra && c != u' ' && !(FDigitos && c >= u'0' && c <= u'9'))
                return Invalid;
            limpo += c;
        }
        texto = limpo;
        // The text may have shrunk by the dropped marks, so the cursor is kept inside it.
        posicao = std::min(posicao, static_cast<int>(limpo.size()));
        return Acceptable;
    }

private:
    bool FDigitos;
};

} // namespace

// The default limit of fifteen nines is the largest whole value the validator's 15-digit shape
// lets through.
TEditValor::TEditValor(QWidget* parent) : QLineEdit(parent), FLimite(*Decimal::Ler(u"999999999999999"))
{
    setAlignment(Qt::AlignRight);
    setValidator(new TValidadorValor(this));
    setPlaceholderText(QStringLiteral("0,00"));
}

Decimal TEditValor::Valor() const
{
    const QString t = text().trimmed();
    // A lone comma is read as zero rather than handed to the parser.
    if (t.isEmpty() || t == QLatin1String(","))
        return Decimal();
    // A text the parser refuses also reads as zero.
    return Decimal::Ler(QString(t).replace(u',', u'.')).value_or(Decimal());
}

// Zero shows as an empty edit, so the "0,00" placeholder appears instead.
void TEditValor::DefinirValor(const Decimal& valor) { setText(valor.EhZero() ? QString() : valor.Texto(2, u',')); }

void TEditValor::DefinirLimite(const Decimal& limite) { FLimite = limite; }

void TextoSemAcento(QLineEdit* edit, bool digitos) { edit->setValidator(new TValidadorTexto(digitos, edit)); }

void SomenteDigitos(QLineEdit* edit, int tamanho)
{
    // The regular expression validator matches the whole text, so one non-digit refuses it; the
    // maximum length also cuts pasted text.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaxLength(tamanho);
}

// Parented to the type list, so the pair lives as long as that list does.
TCampoInscricao::TCampoInscricao(QComboBox* tipo, TEditMascara* numero, bool brancoPrimeiro)
    : QObject(tipo), FTipo(tipo), FNumero(numero), FBrancoPrimeiro(brancoPrimeiro)
{
    if (brancoPrimeiro)
        tipo->addItem(QString());
    tipo->addItems({QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
    // No item is chosen at first, so Tipo() reads 0 until the user or DefinirTipo picks one.
    tipo->setCurrentIndex(-1);
    connect(tipo, &QComboBox::currentIndexChanged, this, &TCampoInscricao::AplicarMascara);
    connect(numero, &QLineEdit::editingFinished, numero, &TEditMascara::CompletarZeros);
}

int TCampoInscricao::Tipo() const
{
    const QString t = FTipo->currentText();
    // The type is the first character of the item: "2 - CEI" gives 2; the blank item or no choice
    // gives 0.
    return t.isEmpty() ? 0 : t.left(1).toInt();
}

void TCampoInscricao::DefinirTipo(int tipo)
{
    // With a blank first item the type is the index (CEI 2 → index 2, none → the blank at 0);
    // without it the index is one less (CEI → 1, none → -1).
    FTipo->setCurrentIndex(tipo <= 0 ? (FBrancoPrimeiro ? 0 : -1) : tipo - (FBrancoPrimeiro ? 0 : 1));
    AplicarMascara();
}

void TCampoInscricao::AplicarMascara()
{
    const int tipo = Tipo();
    // The number is emptied only when its current mask belongs to the other type: a CNPJ-masked
    // number is cleared on a change to CEI or to no type.
    if ((FNumero->Mascara() == Mascara::CNPJ && tipo != 1) || (FNumero->Mascara() == Mascara::CEI && tipo != 2))
        FNumero->clear();
    // Any type but CNPJ, none included, gets the CEI mask.
    FNumero->DefinirMascara(tipo == 1 ? Mascara::CNPJ : Mascara::CEI);
    // Only on screens with the blank item is the number disabled while no type is chosen.
    if (FBrancoPrimeiro)
        FNumero->setEnabled(tipo != 0);
}

QLabel* Rotulo(const QString& legenda, QWidget* campo)
{
    // Created beside the field, in the field's parent, so the label's accelerator can move focus
    // to its buddy.
    auto* rotulo = new QLabel(legenda, campo->parentWidget());
    rotulo->setBuddy(campo);
    return rotulo;
}
