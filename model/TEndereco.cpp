/*
 * Checks each part of an establishment's address and answers through Aprovar or Reprovar, each
 * part with its own error code. Street, district and locality share one text rule. The postal code
 * is checked only by its digits. The state code is the only part looked up in the database.
 */
#include "model/TEndereco.h"

#include "db/TIbxUtils.h"
#include "model/RegrasTexto.h"
#include "util/TUtilitarios.h"

// CodigoErro is cleared with the fields, so a reused address does not keep an earlier refusal.
void TEndereco::Limpar()
{
    Logradouro.clear();
    Bairro.clear();
    Localidade.clear();
    CEP.clear();
    UF.clear();
    CodigoErro.clear();
}

bool TEndereco::ValidarLogradouro()
{
    return RegrasTexto::TextoEnderecoValido(Logradouro) ? Aprovar() : Reprovar("0096");
}

bool TEndereco::ValidarBairro() { return RegrasTexto::TextoEnderecoValido(Bairro) ? Aprovar() : Reprovar("0095"); }

bool TEndereco::ValidarLocalidade()
{
    return RegrasTexto::TextoEnderecoValido(Localidade) ? Aprovar() : Reprovar("0094");
}

// Only codes shorter than eight characters are refused for length; a longer all-digit code goes on
// to the other checks. The first five digits must read as at least 1000: "00999123" gives 999 and
// is refused. "11111111" is refused because all its digits are equal.
bool TEndereco::ValidarCEP()
{
    const QString c = CEP;
    if (c.isEmpty() || c.size() < 8 || !TUtilitarios::SoNumeros(c))
        return Reprovar("0101");
    for (const char* proibido : {"20000000", "30000000", "70000000", "80000000"})
        if (c == QLatin1String(proibido))
            return Reprovar("0101");
    if (TUtilitarios::TodosIguais(c) || c.left(5).toInt() < 1000)
        return Reprovar("0101");
    return Aprovar();
}

bool TEndereco::ValidarUF()
{
    const QString uf = UF.trimmed();
    if (uf.isEmpty())
        return Reprovar("0132");
    // No state has a longer code; bound to the two-letter column such a text
    // would be refused by the engine instead of found missing.
    if (uf.size() > 2)
        return Reprovar("0133");
    // The state is bound as a parameter, and it exists when the query returns any row.
    const bool existe = !Utils
                             ->OpenQuery(QStringLiteral("SELECT SG_UF FROM VTQTBT08_UNIDADE_FEDERACAO WHERE SG_UF = ?"),
                                         {Sql::Texto(uf)})
                             ->IsEmpty();
    return existe ? Aprovar() : Reprovar("0133");
}
