#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

class TIbxUtils;

// Which guides the consultation lists: all, those the operator processed, or
// those still waiting for payment.
enum class TFiltroGuias { Todas, Processadas, Informativas };

// A company guide with the sum of its workers' twenty amounts.
struct TGuiaListada {
    QString LinhaDigitavel;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    TDateTime DataQuitacao = DataNula;
    TDateTime DataRecolhimento = DataNula;
    Decimal Total;
    int Trabalhadores = 0;
    bool Paga() const { return DataQuitacao > 0; }
};

struct TTrabalhadorGuia {
    qint64 PIS = 0;
    QString Nome;
    TDateTime DataAdmissao = DataNula;
    int Categoria = 0;
    Decimal Total;
};

// The queries and the delete of the guide consultation.
namespace ConsultaGuias {

// Ordered by corporate name; with a PIS only the guides that carry it.
QList<TGuiaListada> Guias(TIbxUtils& banco, TFiltroGuias filtro, qint64 pis = 0);
// The workers of one guide, by name.
QList<TTrabalhadorGuia> Trabalhadores(TIbxUtils& banco, const QString& linhaDigitavel);
// Deletes the guides with their workers in one unit of work. A processed
// bond (state 3) of their companies left without another paid and processed
// guide returns to closed (state 2). Returns how many guides were deleted.
int ExcluirGuias(TIbxUtils& banco, const QStringList& linhasDigitaveis);

} // namespace ConsultaGuias
