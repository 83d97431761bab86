#pragma once

#include "ui/TFramePadrao.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QTabWidget;
class TCamposEstabelecimento;
class TContexto;
class TEmpresa;
struct TRecArvore;
namespace ComandosCadastro {
struct TDadosEmpresa;
}

// The company form (a company node): shows the company and, in its edit
// cycle, includes, alters and deletes it, keeping the navigation tree in step.
class TfrmEmpresas : public TFramePadrao {
    Q_OBJECT
public:
    explicit TfrmEmpresas(TContexto& contexto, QWidget* parent = nullptr);
    ~TfrmEmpresas() override;

    // Loads the company of the record and shows it. On the movement tab the
    // registration buttons stay disabled.
    void Carregar(const TRecArvore& registro, bool movimento);
    void Exibir() override;
    bool Validar() override;
    void Alterar() override;
    void Salvar() override;
    void Cancelar() override;
    void Excluir() override;
    void LimparCampos() override;
    // A new company under the responsible party (the root must be selected).
    void NovaEmpresa();
    // -1 free (or nothing typed), 0 an existing company ("0207"), 1 the
    // responsible party's row, whose data the form takes when `carregar`.
    int ConferirInscricao(bool carregar);
    TEmpresa* Empresa();
    void LiberarObjetos();

    QTabWidget* pgcEmpresa;
    TCamposEstabelecimento* Campos; // inscription, name, address, telephone
    QComboBox* cmbCNAE;
    QComboBox* cmbFPAS;
    QComboBox* cmbSimples;
    QPushButton* btnEmpregado;

signals:
    // "&Novo Trabalhador": a new worker of the company shown.
    void NovoTrabalhador();

private:
    TContexto& FContexto;
    std::unique_ptr<TEmpresa> FEmpresa;
    bool FListasCheias = false;

    void CriarCampos();
    void PreencherListas();
    ComandosCadastro::TDadosEmpresa Dados() const;
    void SairDoNumero();
    void AposGravar();
    void IncluirNaArvore();
};
