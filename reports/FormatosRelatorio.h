#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

#include <QString>

class TIbxUtils;
class TField;

// Display formats shared by the reports.
namespace FormatoRelatorio {

// The version line of the page header: "Versão do Aplicativo: " and the
// system version with its date.
QString LinhaVersao(TIbxUtils& banco);
// An inscription by its type: type 1 as CNPJ "99.999.999/9999-99", type 2 as
// twelve digits, anything else as stored.
QString Inscricao(const QString& tipo, const QString& inscricao);
// The same, with any type other than 2 as CNPJ (company headings).
QString InscricaoEmpresa(const QString& tipo, const QString& inscricao);
// "dd/mm/yyyy"; empty when not a valid date.
QString Data(TDateTime data);
QString Data(const TField& campo);
// "000.00000.00-0"; empty when blank or zero.
QString Pis(const QString& pis);
// "###,###,###,##0.00" with the Brazilian separators.
QString Valor(const Decimal& valor);
// A CEP as "00.000-000"; empty when blank or zero.
QString Cep(const QString& cep);
// A category with two digits; empty when blank.
QString Categoria(const QString& categoria);

} // namespace FormatoRelatorio
