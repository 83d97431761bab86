#pragma once

#include <QString>
#include <memory>

class TContexto;
class TCarregadorRescisorio;

// The generation of the rescission collection file as a job of mode 6, set up
// from the context: sent through its component unless SELECIONA_ARQUIVO_NEXILO
// is "N", the copy kept when GRAVA_ARQUIVO is "S", the header signed with the
// component's certificate text. The window that closes the movement and
// drav-cli make it here. Null, with the reason in `motivo`, when the switches
// ask for a component that cannot send.
std::unique_ptr<TCarregadorRescisorio> CriarGeracaoRescisorio(TContexto& contexto, QString& motivo);
