#pragma once

#include "ui/TFrameProvisorio.h"

struct TRecArvore;

// The balance complement form (a worker node of the movement tab).
// Provisional: identifies the bond; the complement lists arrive later.
class TfrmDadosComplementares : public TFrameProvisorio {
    Q_OBJECT
public:
    explicit TfrmDadosComplementares(TIbxUtils& banco, QWidget* parent = nullptr);

    void Carregar(const TRecArvore& registro, const QString& empresa, const QString& trabalhador);
    void Exibir() override;
    // Whether a complement is selected (the delete command follows it).
    bool ComplementoSelecionado() const { return false; }

private:
    QStringList FValores;
};
