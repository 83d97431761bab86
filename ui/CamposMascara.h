#pragma once

#include "util/Decimal.h"

#include <QLineEdit>
#include <QObject>

class QComboBox;

// Masks of the registration screens: digits only, the literals shown but
// never stored.
namespace Mascara {
inline const QString CNPJ = QStringLiteral("99.999.999/9999-99");
inline const QString CEI = QStringLiteral("999999999999");
inline const QString CPF = QStringLiteral("999.999.999-99");
inline const QString PIS = QStringLiteral("999.99999.99-9");
inline const QString CEP = QStringLiteral("99999-999");
} // namespace Mascara

// A masked number edit. Its value is the digits typed, without the mask's
// literals; it counts as full when every digit place is filled.
class TEditMascara : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditMascara(const QString& mascara, QWidget* parent = nullptr);

    void DefinirMascara(const QString& mascara);
    QString Mascara() const { return FMascara; }
    QString Digitos() const;
    // Places the digits in the mask (a shorter value fills from the left).
    void DefinirDigitos(const QString& digitos);
    bool Completo() const;
    // Rewrites a value above 0 with leading zeros up to every digit place.
    void CompletarZeros();

private:
    QString FMascara;
    int FPosicoes = 0;
};

// An amount typed with a decimal comma and at most two decimals, up to a limit
// (999999999999999 by default).
class TEditValor : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditValor(QWidget* parent = nullptr);

    // Decimal() (zero) when empty.
    Decimal Valor() const;
    void DefinirValor(const Decimal& valor);
    void DefinirLimite(const Decimal& limite);
    Decimal Limite() const { return FLimite; }

private:
    Decimal FLimite;
};

// A name or address edit: a letter typed with an accent (or a cedilla) comes in
// without it; anything else outside the blank, A–Z and, when `digitos`, 0–9 is
// refused as it is typed or pasted, as the registration rules would refuse it.
void TextoSemAcento(QLineEdit* edit, bool digitos);

// A plain edit that takes digits only, up to `tamanho` (pasted text too).
void SomenteDigitos(QLineEdit* edit, int tamanho);

// The inscription pair of a screen: the type list ("1 - CNPJ", "2 - CEI", and
// on some screens a blank item first) and the number, whose mask follows the
// type. A change of type empties a number typed under the other mask.
class TCampoInscricao : public QObject {
    Q_OBJECT
public:
    TCampoInscricao(QComboBox* tipo, TEditMascara* numero, bool brancoPrimeiro);

    // 0 when no type is chosen.
    int Tipo() const;
    void DefinirTipo(int tipo);
    void AplicarMascara();
    QString Digitos() const { return FNumero->Digitos(); }

private:
    QComboBox* FTipo;
    TEditMascara* FNumero;
    bool FBrancoPrimeiro;
};

class QLabel;
// The caption of a field: its accelerator moves the cursor to the field.
QLabel* Rotulo(const QString& legenda, QWidget* campo);
