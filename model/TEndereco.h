#pragma once

#include "db/TNegocio.h"

// Address of an establishment; stored with it, never by itself.
class TEndereco : public TNegocio {
public:
    explicit TEndereco(TIbxUtils& banco) : TNegocio(banco) { Inicializar(); }

    QString Logradouro;
    QString Bairro;
    QString Localidade;
    QString CEP;
    QString UF;

    void Inicializar() override {}
    void Limpar() override;

    bool ValidarLogradouro();
    bool ValidarBairro();
    bool ValidarLocalidade();
    bool ValidarCEP();
    bool ValidarUF();
};
