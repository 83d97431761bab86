#pragma once

#include "model/TChaveVinculo.h"

#include <QStringList>
#include <vector>

class TIbxUtils;

// A closed collection movement as the operator will answer it: the
// responsible party, companies with their closed bonds (state 2), the
// protocol that sent them with their guides' bar codes, and the files of the
// collection layout written through the layout table.
namespace GuiasTeste {

// What a bond's record 40 says beyond its key.
struct TPerfilVinculo {
    int Categoria = 1;
    QString Movimentacao = QStringLiteral("I1");
    QString Saque = QStringLiteral("01");
    QString Cbo = QStringLiteral("002521");
};

// A company of the movement as registered and as its record 10 tells it.
struct TPerfilEmpresa {
    int TipoInscricao = 1; // 1 CNPJ, 2 CEI
    int Fpas = 515;
    int Simples = 1;
    std::vector<TPerfilVinculo> Vinculos{TPerfilVinculo()};
};

struct TEmpresaGuia {
    qint64 Inscricao = 0;
    QString CodigoBarras; // 44 digits
    std::vector<TChaveVinculo> Vinculos;
    int TipoInscricao = 1;
    int Fpas = 515;
    int Simples = 1;
    // One per bond, in the order of Vinculos; empty: every bond the default.
    std::vector<TPerfilVinculo> Perfis;
};

struct TCenarioGuias {
    std::vector<TEmpresaGuia> Empresas;
    TDateTime Pagamento = DataNula;
    QString Protocolo;
};

// Valid inscriptions and PIS numbers, one per n, ascending with n.
qint64 CNPJ(int n);
qint64 CEI(int n);
qint64 PIS(qint64 n);

// Stores the movement: `empresas` companies of `vinculos` bonds each, closed
// and sent under one protocol. With `segundoVinculo` the first worker of each
// company has a second bond there (a later admission). One unit of work.
TCenarioGuias Preparar(TIbxUtils& banco, int empresas, int vinculos, bool segundoVinculo = false);
// The same for an office whose companies differ: inscription type, FPAS,
// SIMPLES option and each bond's category, movement, withdrawal and
// occupation. The CNPJ companies come first, then the CEI ones, each kind in
// the order given (the order of the file).
TCenarioGuias Preparar(TIbxUtils& banco, const std::vector<TPerfilEmpresa>& empresas);
// The processed guide file of the movement: the operator's bank, agency and
// dates filled in.
QStringList ArquivoProcessado(const TCenarioGuias& cenario);
// The collection file as the program sends it (the operator's fields empty).
QStringList ArquivoRecolhimento(const TCenarioGuias& cenario);
// The lines as the operator's bytes: Windows-1252, CR LF.
QByteArray Bytes(const QStringList& linhas);

} // namespace GuiasTeste
