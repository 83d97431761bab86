#pragma once

#include "ui/TFrameProvisorio.h"

#include <memory>

struct TRecArvore;
class TTrabalhador;

// The worker form (a worker node of the registration tab). Provisional: shows
// the worker and the bond; their editing arrives with the worker screen.
class TfrmFuncionarios : public TFrameProvisorio {
    Q_OBJECT
public:
    explicit TfrmFuncionarios(TIbxUtils& banco, QWidget* parent = nullptr);
    ~TfrmFuncionarios() override;

    void Carregar(const TRecArvore& registro, const QString& empresa);
    void Exibir() override;
    void NovoTrabalhador();
    TTrabalhador* Trabalhador();
    void LiberarObjetos();

private:
    std::unique_ptr<TTrabalhador> FTrabalhador;
    QStringList FVinculo; // company, category, admission, state
};
