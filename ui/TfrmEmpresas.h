#pragma once

#include "ui/TFrameProvisorio.h"

#include <memory>

struct TRecArvore;
class TEmpresa;

// The company form (a company node). Provisional: shows the company; its
// editing arrives with the registration screens.
class TfrmEmpresas : public TFrameProvisorio {
    Q_OBJECT
public:
    explicit TfrmEmpresas(TIbxUtils& banco, QWidget* parent = nullptr);
    ~TfrmEmpresas() override;

    // Loads the company of the record and shows it. On the movement tab the
    // registration buttons stay disabled.
    void Carregar(const TRecArvore& registro, bool movimento);
    void Exibir() override;
    void NovaEmpresa();
    TEmpresa* Empresa();
    void LiberarObjetos();

private:
    std::unique_ptr<TEmpresa> FEmpresa;
    int FEstado = 0;
};
