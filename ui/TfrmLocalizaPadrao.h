#pragma once

#include <QDialog>
#include <QList>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Base of the simple search dialogs ("Localizar ..."): they collect one value
// and hand it back as a search text, a key followed by the value (see
// model/TTextoLocalizar.h); the listing windows apply it to their own rows.
// At most one of inscription and name is filled: typing in one empties the other.
class TfrmLocalizaPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLocalizaPadrao(const QString& titulo, QWidget* parent = nullptr);

    // The search text when "&Localizar" closed the dialog; empty after "&Fechar".
    QString Texto() const { return FConfirmado ? TextoDigitado() : QString(); }
    // The search text of what is typed now; empty when no field is filled.
    virtual QString TextoDigitado() const = 0;

    QLineEdit* Inscricao() const { return FInscricao; }
    QLineEdit* Nome() const { return FNome; }
    QPushButton* BotaoLocalizar() const { return FLocalizar; }
    QPushButton* BotaoFechar() const { return FFechar; }

protected:
    // A digits-only field of `tamanho` digits whose typing empties the name.
    QLineEdit* CampoNumerico(const QString& nome, int tamanho);
    // Adds a field to the form (hidden fields take no room).
    QLabel* AdicionarCampo(const QString& rotulo, QLineEdit* campo);
    void MostrarCampo(QLineEdit* campo, bool mostrar);
    // Typing here empties the inscription.
    void EsvaziaInscricao(QLineEdit* campo);
    // "&Localizar" is enabled while this says there is something to search.
    virtual bool PodeLocalizar() const;
    void AtualizarBotao();
    QList<QLineEdit*> FCampos;

private:
    QFormLayout* FFormulario;
    QLineEdit* FInscricao;
    QLineEdit* FNome;
    QPushButton* FLocalizar;
    QPushButton* FFechar;
    bool FConfirmado = false;
};

// "Localizar Empresa": mode 1 inscription only, 2 also the corporate name,
// 3 also the PIS.
class TfrmLocalizaEmpresa : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaEmpresa(int modo, QWidget* parent = nullptr);
    QString TextoDigitado() const override;
    QLineEdit* PIS() const { return FPIS; }

private:
    QLineEdit* FPIS;
};

// "Localizar Trabalhador": by PIS/PASEP or by name.
class TfrmLocalizaTrabalhador : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaTrabalhador(QWidget* parent = nullptr);
    QString TextoDigitado() const override;
};

// "Localizar Protocolo": by protocol (four blocks of eight letters or
// digits) or inscription; mode 2 also by PIS/PASEP.
class TfrmLocalizaProtocolo : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaProtocolo(int modo, QWidget* parent = nullptr);
    QString TextoDigitado() const override;
    QLineEdit* Protocolo() const { return FProtocolo; }
    QLineEdit* PIS() const { return FPIS; }

protected:
    bool PodeLocalizar() const override;

private:
    QLineEdit* FProtocolo;
    QLineEdit* FPIS;
    // The protocol as its mask shows it; blank blocks are spaces.
    QString ProtocoloMascarado() const;
};

// The launchers: each shows its dialog modally and returns its search text.
QString LocalizarEmpresa(int modo, QWidget* parent = nullptr);
QString LocalizarTrabalhador(QWidget* parent = nullptr);
QString LocalizarProtocolo(int modo, QWidget* parent = nullptr);

// A company or worker for the listings: LocalizarEmpresa(3); kind "F" when
// the text's key is "PIS/PASEP", else "E".
struct TRegLocalizar {
    bool Encontrado = false;
    QString Tipo;
    QString Texto;
    QString Valor;
};
TRegLocalizar LocalizarEmpresaTrabalhador(QWidget* parent = nullptr);

// The button row of the search dialogs: "&Localizar" (disabled until there is
// something to search) and "&Fechar", on the right.
QHBoxLayout* CriarBotoesLocalizar(QWidget* dono, QPushButton*& localizar, QPushButton*& fechar);
