#pragma once

#include "calc/IFonteCalculo.h"
#include "model/TChaveVinculo.h"

#include <QChar>
#include <QList>
#include <QString>

// One collection line of a bond: its due date, the five amounts and the
// inputs the computation prepares for it.
struct LinhaCalculo {
    TDateTime DataDevida = DataNula;
    Decimal Deposito;
    Decimal JAM;
    Decimal Contribuicao;
    Decimal MultaContribuicao;
    Decimal Multa;
    TDateTime Competencia = DataNula;
    QChar ContribuicaoDevida = QLatin1Char('N');
    QChar EmDia = QLatin1Char('S');
    TDateTime VencimentoContribuicao = DataNula;
    Decimal Base;
    Decimal BaseMulta;
    Decimal JAMSaldo;
    bool Calculada = false;

    Decimal Soma() const { return Deposito + JAM + Multa + MultaContribuicao + Contribuicao; }
};

// Everything the computation reads of a bond: the bond, its company, its
// rescission row, its first balance account and the open movement.
struct TEntradaCalculo {
    TChaveVinculo Chave;
    QString CodigoMovimentacao;
    TDateTime DataOpcao = DataNula;
    TDateTime DataRescisao = DataNula; // the bond's movement date
    int AvisoPrevio = 0;
    int FPAS = 0; // the company's FPAS as a number; 0 when it is not one
    int OpcaoSimples = 0;
    TDateTime DataDissidio = DataNula;
    Decimal ValorDissidio;
    Decimal RemuneracaoAnterior;
    Decimal RemuneracaoRescisao;
    Decimal ValorAvisoPrevio;
    Decimal SaldoRescisorio;
    QString OrigemSaldo;         // effective origin: "C" accounts, "E" employer, "N" none
    Decimal DepositoComplemento; // the deposits of the balance complements
    // Interest credit date of the bond's first balance account; needed only
    // when UsaContas().
    TDateTime DataCreditoJuros = DataNula;
    TDateTime DataPagamento = DataNula; // of the open movement

    // The fine base is the balance of the accounts brought up to date.
    bool UsaContas() const;
};

// The four lines of the last bond computed, the failure and the findings.
struct TResultadoCalculo {
    // Line codes.
    static constexpr int CodigoAnterior = 406;
    static constexpr int CodigoRescisao = 407;
    static constexpr int CodigoAvisoPrevio = 408;
    static constexpr int CodigoMulta = 400;
    // Failure codes (message numbers).
    static constexpr int ErroSemPagamento = 62;
    static constexpr int ErroIndice = 372;
    static constexpr int ErroNegativo = 475;

    int CodigoErro = 0;
    LinhaCalculo LinhaAnterior;
    LinhaCalculo LinhaRescisao;
    LinhaCalculo LinhaAvisoPrevio;
    LinhaCalculo LinhaMulta;
    // Competences whose JAM coefficient has no simplified row: inconsistency
    // 372 of the movement, which the caller records.
    QList<TDateTime> IndicesAusentes;

    // The four lines in the order they are computed, with their codes.
    LinhaCalculo& Linha(int indice);
    const LinhaCalculo& Linha(int indice) const;
    static int CodigoLinha(int indice);
    // Code of the first line that was not computed, or 0 when all were.
    int LinhaComFalha() const;
    // Sum of the five amounts of the four lines.
    Decimal Total() const;
};

// The arithmetic of the rescission collection of one bond. Nothing is read or
// stored here: the bond comes in as TEntradaCalculo, the index rows and the
// business days through the source.
class TCalculoRescisorio {
public:
    explicit TCalculoRescisorio(IFonteCalculo& fonte) : FFonte(fonte) {}

    // Computes the four lines into the result, which it overwrites; true when
    // all four were computed. Without a payment date nothing is computed and
    // the failure is ErroSemPagamento.
    bool Calcular(const TEntradaCalculo& entrada, TResultadoCalculo& resultado);

    // JAM coefficient for a competence under an edital, by the worker's category
    // and option date; SemIndiceJAM when none applies. A missing row adds the
    // competence to `ausentes`.
    Decimal IndiceJAM(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital,
                      QList<TDateTime>& ausentes);
    // Prorata index of a late deposit line, cut to nine decimals; 0 when it has no row.
    Decimal IndiceProrata(TDateTime competenciaDeslocada, TDateTime pagamento, TDateTime competencia,
                          TDateTime dataOpcao, TDateTime dataEdital);

    // The edital a payment date falls under: the first day of the month before
    // for days 1 to 9, of its own month from the 10th on.
    static TDateTime DataEdital(TDateTime pagamento);

private:
    IFonteCalculo& FFonte;
};
