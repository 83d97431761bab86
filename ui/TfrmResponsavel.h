#pragma once

#include "ui/TFrameProvisorio.h"

#include <memory>

class TResponsavel;

// The responsible party's form (the root of the tree). Provisional: shows the
// registered party; its editing arrives with the registration screens.
class TfrmResponsavel : public TFrameProvisorio {
    Q_OBJECT
public:
    explicit TfrmResponsavel(TIbxUtils& banco, QWidget* parent = nullptr);
    ~TfrmResponsavel() override;

    // Loads the responsible party and shows it.
    void Carregar();
    void Exibir() override;
    TResponsavel* Responsavel();
    void LiberarObjetos();

private:
    std::unique_ptr<TResponsavel> FResponsavel;
};
