#pragma once

#include "db/TClientDataSet.h"
#include "model/TChaveVinculo.h"
#include "reports/OrdensRelatorio.h"
#include "util/Decimal.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TIbxUtils;

// One company guide chosen for printing (an entry of the print list): its
// typeable line, total and number of workers.
struct TGuiaImpressao {
    QString LinhaDigitavel;
    Decimal Total;
    int Trabalhadores = 0;
    QString Empresa; // name and inscription, for messages
};
using TListaGuiasImpressao = std::vector<TGuiaImpressao>;

// The guide tables as the printed guides read them.
class TFonteGuias {
public:
    explicit TFonteGuias(TIbxUtils& banco);

    // The stored guides, of one company (its inscription) or of all when the
    // inscription is 0, with the total and worker count summed from their
    // workers; ordered by inscription and typeable line.
    TListaGuiasImpressao ListarDados(qint64 inscricao = 0);
    // The company guide rows of the list, in the order given (the bar code by default).
    std::unique_ptr<TClientDataSet> ListarGuias(const TListaGuiasImpressao& guias, const TOrdemGuias& ordem = {});
    // The worker rows of a guide joined with the guide, all of them or those
    // whose key (PIS, admission "yyyy-mm-dd" and category as one text) is
    // listed, in the order given (the name by default).
    std::unique_ptr<TClientDataSet> ListarTrabalhadores(const QString& linhaDigitavel, const QStringList& chaves,
                                                        const TOrdemTrabalhadoresGuia& ordem = {});

    // The worker rows of one bond (company, PIS, category, admission) whose
    // guide was paid and processed, in the same shape as ListarTrabalhadores.
    std::unique_ptr<TClientDataSet> LocalizarQuitadas(const TChaveVinculo& vinculo);

    // Whether a typeable line is that of a final bar code: 48 digits with
    // their check digits, not the provisional code of nines.
    static bool Definitiva(const QString& linhaDigitavel);

private:
    TIbxUtils& FBanco;
};
