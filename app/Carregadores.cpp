/*
 * Registers the guide loader: for the Guias job mode it builds a TCarregadorGuias over the given
 * database and load origin.
 */
#include "app/Carregadores.h"

#include "exchange/TArqRetornoGuia.h"

void RegistrarCarregadores()
{
    CarregadoresTarefa::Registrar(TModoTarefa::Guias, [](TIbxUtils& banco, const TOrigemCarga& origem) {
        return std::make_unique<TCarregadorGuias>(banco, origem);
    });
}
