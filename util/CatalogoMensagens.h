#pragma once

#include <QString>
#include <optional>

// Where the texts of the numbered messages come from. The database keeps the
// catalogue; util only asks for a number's text.
class ICatalogoMensagens {
public:
    virtual ~ICatalogoMensagens() = default;
    // The text of message `numero`; empty when the catalogue has no such
    // number. Raises when the catalogue cannot be read.
    virtual std::optional<QString> Texto(int numero) const = 0;
};

// The catalogue the message functions use while it is registered; the
// application context registers its own for its lifetime.
void DefinirCatalogoMensagens(const ICatalogoMensagens* catalogo);
const ICatalogoMensagens* CatalogoMensagens();
