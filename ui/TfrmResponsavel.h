#pragma once

#include "ui/TFramePadrao.h"

#include <memory>

class QLineEdit;
class QTabWidget;
class TCamposEstabelecimento;
class TContexto;
class TResponsavel;
namespace ComandosCadastro {
struct TDadosResponsavel;
}

// The responsible party's form (the root of the tree). It is altered, never
// deleted; typing the inscription of another stored establishment brings that
// row's data, and saving moves the role there.
class TfrmResponsavel : public TFramePadrao {
    Q_OBJECT
public:
    explicit TfrmResponsavel(TContexto& contexto, QWidget* parent = nullptr);
    ~TfrmResponsavel() override;

    // Loads the responsible party and shows it.
    void Carregar();
    void Exibir() override;
    bool Validar() override;
    void Alterar() override;
    void Salvar() override;
    void Cancelar() override;
    // The first-run save: the party inserted in one unit of work.
    bool IncluirResponsavel();
    TResponsavel* Responsavel();
    void LiberarObjetos();

    QTabWidget* pgcResponsavel;
    TCamposEstabelecimento* Campos;
    QLineEdit* EdtNome;
    QLineEdit* edtEmail;
    QPushButton* btnEmpresa;

signals:
    // "&Nova Empresa": a new company under the responsible party.
    void NovaEmpresa();

private:
    ComandosCadastro::TDadosResponsavel Dados() const;
    TContexto& FContexto;
    std::unique_ptr<TResponsavel> FResponsavel;
    bool FListasCheias = false;

    void SairDoNumero();
    void Navegar();
};
