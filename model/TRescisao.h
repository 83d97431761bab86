#pragma once

#include "db/TNegocio.h"
#include "model/TChaveVinculo.h"
#include "util/Decimal.h"

#include <QHash>
#include <memory>

class TVinculo;

// The rate row of a category in force at a month, as AliquotaVigente reads it.
struct TAliquotaVigente {
    bool Achada = false;
    Decimal MinimoRemuneracao, MinimoSaldo, Aliquota;
};

// The rate rows already read, by category and month: a job that checks many
// bonds reads each once.
using TAliquotasVigentes = QHash<qint64, TAliquotaVigente>;

// The four collection lines computed for a bond.
enum TLinhaRescisao { LinhaAnterior = 0, LinhaRescisao = 1, LinhaAvisoPrevio = 2, LinhaMulta = 3 };

// Values of one computed line: due date, deposit, interest and update, late
// penalty, social contribution and the penalty on the contribution.
struct TValoresLinha {
    TDateTime DataDevida = DataNula;
    Decimal Deposito, JAM, Multa, Contribuicao, MultaContribuicao;
};

// The rescission data of a bond (VTQTBG06_INFORMACAO_RESCISAO): what the
// employer informs at the contract's end and what the calculation stores.
class TRescisao : public TNegocio {
public:
    explicit TRescisao(TIbxUtils& banco);
    ~TRescisao() override;

    TChaveVinculo Chave;
    TDateTime DataDissidio = DataNula;
    Decimal ValorDissidio;
    Decimal RemuneracaoAnterior;
    Decimal RemuneracaoRescisao;
    Decimal ValorAvisoPrevio;
    QString TipoPensao; // "N", "P" percentage, "V" value
    Decimal ValorPensao;
    Decimal SaldoRescisorio;
    QString OrigemSaldo; // "C" accounts, "E" employer, "N" none (empty reads "N")
    Decimal JAMSaldo;
    Decimal DepositoComplemento;
    TValoresLinha Linhas[4];

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    // Loads the bond's row (EBancoDados on a failure); false when it is not stored.
    bool CarregarRescisao(const TChaveVinculo& chave);
    TVinculo* GetVinculo();
    // The bond this row belongs to, when it already exists (not owned).
    void DefinirVinculo(TVinculo* vinculo) { FVinculoExterno = vinculo; }
    QString OrigemSaldoEfetiva() const;

    bool ValidarDataDissidio();
    bool ValidarValorDissidio();
    bool ValidarTipoPensao();
    bool ValidarPensaoPercentual();
    bool ValidarPercentualPensao();
    bool ValidarPensaoValor();
    bool ValidarValorPensao();
    bool ValidarValorAvisoPrevio();
    bool ValidarRemuneracaoAnterior();
    bool ValidarRemuneracaoRescisao();
    bool ValidarValores();
    bool ValidarValoresTermino(bool importacao);

    // The rate row of the bond's category in force at the date's month: its
    // minimum (remuneration or balance) and rate; false when none applies.
    bool AliquotaVigente(bool minimoRemuneracao, Decimal& minimo, Decimal& aliquota, TDateTime data);
    // Rows read by AliquotaVigente are kept in `aliquotas` (not owned), shared across bonds.
    void DefinirAliquotas(TAliquotasVigentes* aliquotas) { FAliquotas = aliquotas; }
    // Empties the computed columns of closed or processed bonds: those of the
    // filter's bond; a negative PIS means every bond of its company, and a
    // negative type or inscription every company.
    void LimparCalculo(const TChaveVinculo& filtro);

    static QString ColunasLinha(TLinhaRescisao linha); // the six columns of a line, in order

private:
    // 0447/0448 when a value is below the minimum of its competence.
    bool RegraMinimo(const Decimal& valor, TDateTime competencia);
    TAliquotaVigente LerAliquota(int competencia); // competence as yyyymm
    TAliquotasVigentes* FAliquotas = nullptr;
    std::unique_ptr<TVinculo> FVinculo;
    TVinculo* FVinculoExterno = nullptr;
    TColunasLidas FColunas;
};
