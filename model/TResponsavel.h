#pragma once

#include "model/TEstabelecimento.h"

// The responsible party: the establishment that submits the files (state "R",
// or "A" when it is also one of the companies).
class TResponsavel : public TEstabelecimento {
public:
    explicit TResponsavel(TIbxUtils& banco);

    void Inicializar() override;
    void CarregarCampos() override;

    void CarregarResponsavel();
    // Any establishment row typed on the form: the row shown is the one its
    // save checks against the stored one.
    bool Carregar(int tipo, qint64 inscricao) override;
    bool ValidarContato();
    // Stores the responsible party, moving the role from the previous one, in
    // one unit of work.
    void Gravar();
    // Plain insert when no responsible party exists yet.
    void Incluir();
    // Stores DataRecolhimento as the payment date of the open movement.
    void GravarDataPagamento();

private:
    void InserirDados();
};
