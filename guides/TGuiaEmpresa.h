#pragma once

#include "db/TNegocio.h"
#include "util/Datas.h"

#include <QString>

// A company's collection guide (VTQTBG08_GUIA_TOTALIZADORA), keyed by the
// 48-digit typeable line of its bar code. Created when the collection file is
// written, completed with the bank data when the operator's processed file is
// loaded. Storage failures raise EBancoDados.
class TGuiaEmpresa : public TNegocio {
public:
    explicit TGuiaEmpresa(TIbxUtils& banco);

    QString LinhaDigitavel; // CO_BARRAS
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    QString Logradouro;
    QString Bairro;
    QString Localidade;
    QString Uf;
    int Cep = 0;
    int Ddd = 0;
    qint64 Telefone = 0;
    int Fpas = 0;
    int Simples = 0;
    int Cnae = 0;
    QString Banco;
    QString Agencia;
    TDateTime DataRecolhimento = DataNula; // due date of the payment
    TDateTime DataQuitacao = DataNula;     // when it was paid
    TDateTime DataProcessamento = DataNula;

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    // Loads the guide of LinhaDigitavel; false when there is none.
    bool LocalizarPorCodigo();
    // Stores every column under LinhaDigitavel, the bank and agency empty
    // (they come only from the operator); false when the line is empty.
    bool Gravar();
    // The operator's data: an existing guide gets only the bank, agency and the
    // three dates; a new one every column. False when the line is empty.
    bool GravarDadosBancarios();
    // Moves the guide and its workers from one typeable line to another; the
    // guide must exist.
    void AlterarCodigoBarras(const QString& antigo, const QString& novo);
    // Removes the guide of LinhaDigitavel with its workers.
    void ExcluirGuia();
};
