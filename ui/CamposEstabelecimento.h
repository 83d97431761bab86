#pragma once

#include "model/VerificacaoCadastro.h"

#include <QObject>

class QComboBox;
#include <QGroupBox>
class QLineEdit;
class QWidget;
class TCampoInscricao;
class TEditMascara;
class TEstabelecimento;
class TIbxUtils;
namespace ComandosCadastro {
struct TDadosEstabelecimento;
}

// The fields a company and the responsible party share: the inscription, the
// name, the address and the telephone, with their masks and the rewrites made
// on leaving them (CEP and area code with leading zeros).
class TCamposEstabelecimento : public QObject {
    Q_OBJECT
public:
    // `pai` holds the widgets; the inscription group is titled when `grupoInscricao`.
    TCamposEstabelecimento(QWidget* pai, bool grupoInscricao);

    QWidget* Inscricao() const { return FGrupoInscricao; }
    QWidget* Endereco() const { return FGrupoEndereco; }

    QComboBox* cmbTipo;
    TEditMascara* edtInscricao;
    QLineEdit* edtRazao;
    QLineEdit* edtLogradouro;
    QLineEdit* edtBairro;
    TEditMascara* edtCEP;
    QLineEdit* edtCidade;
    QComboBox* cmbUF;
    QLineEdit* edtDDD;
    QLineEdit* edtTelefone;
    TCampoInscricao* Tipo;

    void PreencherUF(TIbxUtils& banco);
    void Exibir(TEstabelecimento& e);
    void Copiar(ComandosCadastro::TDadosEstabelecimento& d) const;
    // The field of a check's failure; null for fields the form owns.
    QWidget* Campo(TCampoEstabelecimento local) const;
    // Every field, in tab order.
    QList<QWidget*> Campos() const;

private:
    QGroupBox* FGrupoInscricao;
    QGroupBox* FGrupoEndereco;
};

// An editable list limited to `tamanho` characters (0: a plain drop-down list).
QComboBox* ListaCadastro(QWidget* pai, const char* nome, int tamanho);
QLineEdit* TextoCadastro(QWidget* pai, const char* nome, int tamanho);
// Positions a list on the item with the text, or whose code it is in a list of
// "code - description" items (an editable list shows the text anyway).
void PosicionarLista(QComboBox* lista, const QString& texto);
// An editable list of "code - description" items whose edit holds the code
// alone (`tamanho` digits): typing digits completes the code, typing words
// finds the items whose description has them; a choice leaves its code.
void ListaCodigoDescricao(QComboBox* lista, int tamanho);
// Tab order of the fields as listed.
void OrdemTab(const QList<QWidget*>& campos);
// An inscription as shown: a CNPJ with its mask, a CEI with its twelve digits.
QString TextoInscricao(int tipo, qint64 inscricao);
