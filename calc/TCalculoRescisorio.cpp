/*
 * Does the arithmetic of a bond's four collection lines: deposits for the month before the
 * rescission, the rescission month and the indemnified notice, plus the rescission fine.
 * TCalculoRescisorio::Calcular resets the result, requires a payment date and hands over to an
 * Execucao. The Execucao sets the line bases, brings the fine's base up to date, and derives due
 * dates, competences, contribution flags and on-time flags. It then computes the lines in index
 * order. The fine line must come last, because its base adds the deposit-plus-JAM of the three
 * deposit lines. Index rows and business days come only through IFonteCalculo, and JAM competences
 * without a row are collected in the result's IndicesAusentes.
 */
#include "calc/TCalculoRescisorio.h"

#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// Truncates to two decimals, never rounds: 123.456 gives 123.45.
Decimal T(const Decimal& valor) { return U::Truncar(2, valor); }
Decimal D(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }
TDateTime Dia(int a, int m, int d) { return EncodeDate(a, m, d); }
TDateTime PrimeiroDia(TDateTime data) { return Dia(YearOf(data), MonthOf(data), 1); }
TDateTime Dia7(TDateTime data) { return Dia(YearOf(data), MonthOf(data), 7); }
bool MesmoMes(TDateTime a, TDateTime b) { return YearOf(a) == YearOf(b) && MonthOf(a) == MonthOf(b); }
// Lets months be compared as numbers: November 2017 gives 201711.
int AnoMes(TDateTime data) { return YearOf(data) * 100 + MonthOf(data); }

// The reform of 11/11/2017 changed how rescission deposits fall due.
const TDateTime Reforma = Dia(2017, 11, 11);
// The social contribution on deposits ran from 01/2002 to 12/2006.
const TDateTime InicioContribuicao = Dia(2002, 1, 1);
// Exclusive bound: competences from 01/2002 through 12/2006 carry the contribution.
const TDateTime FimContribuicao = Dia(2007, 1, 1);
// Category 4 deposited at the reduced rate up to competence 01/2003.
const TDateTime FimReduzidaCategoria4 = Dia(2003, 1, 1);
// Competences before 09/1989 take set 2 of the simplified factor early in the month.
const TDateTime InicioConjunto1 = Dia(1989, 9, 1);

// Rates and factors of one line, by the case it falls in.
struct Parametros {
    // A deposit is V times the deposit rate. In case A the contribution is V times the total rate
    // minus the deposit. In case B the late total is V times the late index, times fB or fD when
    // that factor is not zero. nB divides what is left of the contribution fine. sB says whether
    // kB already includes the deposit.
    Decimal aA, tA; // A: contribution due, on time
    int nB = 0;     // B: contribution due, late
    bool sB = false;
    Decimal kB, aB, fB;
    bool temC = true; // C: no contribution, on time
    Decimal aC;
    bool temD = true; // D: no contribution, late
    Decimal aD, fD;
};

const Parametros& ParametrosDeposito(bool reduzida)
{
    // Brace order follows the fields: aA, tA, nB, sB, kB, aB, fB, temC, aC, temD, aD, fD. In the
    // full set fD is zero, so a case D total is V times the late index alone.
    static const Parametros reduzidos{D("0.02"),   D("0.025"), 5,         true, D("0.025"), D("0.02"),
                                      D("0.3125"), true,       D("0.02"), true, D("0.02"),  D("0.25")};
    static const Parametros cheios{D("0.08"),   D("0.085"), 17,        true, D("0.085"), D("0.08"),
                                   D("1.0625"), true,       D("0.08"), true, D("0.08"),  Decimal()};
    return reduzida ? reduzidos : cheios;
}

// The fine's parameters; cases C and D by the rate of the movement code.
Parametros Multa(const char* aliquota, const char* fatorAtraso, bool temC, bool temD)
{
    // In case A the fine takes 0.4 of V as deposit and 0.5 as total, leaving 0.1 as contribution.
    // In case B, sB is false, so the contribution is V times 0.1 on top of the deposit. fB stays
    // zero.
    Parametros p;
    p.aA = D("0.4");
    p.tA = D("0.5");
    p.nB = 5;
    p.sB = false;
    p.kB = D("0.1");
    p.aB = D("0.4");
    p.temC = temC;
    p.temD = temD;
    // Without a rate, aC, aD and fD stay zero and temC and temD come from the caller. The empty
    // set therefore computes only when a contribution is due.
    if (aliquota) {
        p.aC = p.aD = D(aliquota);
        p.fD = D(fatorAtraso);
    }
    return p;
}

const Parametros& ParametrosMulta(const QString& movimento, TDateTime rescisao)
{
    static const Parametros cheia = Multa("0.4", "0.8", true, true);
    static const Parametros metade = Multa("0.2", "0.4", true, true);
    static const Parametros acordoSemAtraso = Multa("0.2", "0.4", true, false);
    static const Parametros nenhuma = Multa(nullptr, nullptr, false, false);
    if (movimento == QLatin1String("I1") || movimento == QLatin1String("I4") || movimento == QLatin1String("L"))
        return cheia;
    if (movimento == QLatin1String("I2"))
        return metade;
    // An agreement's late fine exists only from the reform on.
    if (movimento == QLatin1String("I5") || movimento == QLatin1String("I6"))
        return rescisao >= Reforma ? metade : acordoSemAtraso;
    // Any other code, and an empty one, takes the set with no fine.
    return nenhuma;
}

// One computation: the bond's inputs, the source and the result it fills.
class Execucao {
public:
    // The movement code is trimmed and uppercased, so " i1" matches "I1". The edital comes from
    // the payment date, as in DataEdital.
    Execucao(TCalculoRescisorio& calculo, IFonteCalculo& fonte, const TEntradaCalculo& entrada,
             TResultadoCalculo& resultado)
        : calculo(calculo), fonte(fonte), e(entrada), r(resultado),
          movimento(entrada.CodigoMovimentacao.trimmed().toUpper()), categoria(entrada.Chave.Categoria),
          pagamento(entrada.DataPagamento), edital(TCalculoRescisorio::DataEdital(entrada.DataPagamento))
    {
    }

    bool Calcular();

private:
    TDateTime Anterior(TDateTime d) { return fonte.DiaUtilAjustado(false, d); }
    TDateTime Proximo(TDateTime d) { return fonte.DiaUtilAjustado(true, d); }
    bool BaseDaMulta();
    void PrepararDatas();
    void PrepararCompetencias();
    void PrepararContribuicao();
    bool CalcularLinha(int indice);
    void ConferirLinha(LinhaCalculo& linha);

    TCalculoRescisorio& calculo;
    IFonteCalculo& fonte;
    const TEntradaCalculo& e;
    TResultadoCalculo& r;
    const QString movimento;
    const int categoria;
    const TDateTime pagamento;
    const TDateTime edital;
};

// The balance-derived fine base; false when the JAM on the balance has no coefficient.
bool Execucao::BaseDaMulta()
{
    Decimal base;
    // A TDateTime above zero means a dissidio date was given. The dissidio value then replaces the
    // balance and its JAM.
    if (e.DataDissidio > 0) {
        base = e.ValorDissidio;
    } else {
        base = e.SaldoRescisorio;
        // Interest credited before the edital month: the balance is brought up
        // to date from the month before the credit. Without a credit date
        // there is no month to start from, and no JAM is added.
        const TDateTime credito = e.DataCreditoJuros;
        // Example: a credit on 15/03/2023 with edital 05/2023 gives 202303 < 202305. The JAM
        // coefficient is then looked up for competence 01/02/2023.
        if (e.UsaContas() && credito > DataMinimaFormatavel && AnoMes(credito) < AnoMes(edital)) {
            const Decimal c = calculo.IndiceJAM(categoria, IncMonth(PrimeiroDia(credito), -1), e.DataOpcao, edital,
                                                r.IndicesAusentes);
            // A missing coefficient aborts the whole computation; its competence is already in
            // IndicesAusentes.
            if (c.Sinal() < 0)
                return false;
            r.LinhaMulta.JAMSaldo = T(base * c);
            base += r.LinhaMulta.JAMSaldo;
        }
        base += e.DepositoComplemento;
    }
    // The fine line keeps the balance in both fields. CalcularLinha later replaces BaseMulta with
    // the balance plus the deposit lines.
    r.LinhaMulta.Base = r.LinhaMulta.BaseMulta = base;
    return true;
}

void Execucao::PrepararDatas()
{
    LinhaCalculo& anterior = r.LinhaAnterior;
    LinhaCalculo& multa = r.LinhaMulta;
    const TDateTime rescisao = e.DataRescisao;
    const bool antesDaReforma = rescisao < Reforma;
    // A dissidio after the rescission puts all four lines on one date: the 7th of the month after
    // the dissidio, or the business day before it. A dissidio on 20/03/2020 gives 07/04/2020 or
    // earlier.
    if (e.DataDissidio > rescisao) {
        const TDateTime devida = Anterior(Dia7(IncMonth(PrimeiroDia(e.DataDissidio), 1)));
        for (int i = 0; i < 4; ++i)
            r.Linha(i).DataDevida = devida;
        return;
    }
    TDateTime f;
    if (e.AvisoPrevio == 0 || e.AvisoPrevio == 1) {
        // From the 7th on, the previous month's deposit falls due on that month's 7th, moved back
        // to a business day. Before the 7th it falls near the rescission. After the reform both
        // choices give rescission + 10.
        if (DayOf(rescisao) >= 7) {
            anterior.DataDevida = Anterior(Dia7(rescisao));
        } else {
            TDateTime h = antesDaReforma ? Proximo(rescisao + 1) : rescisao + 10;
            if (DayOf(h) > 7)
                h = antesDaReforma ? Anterior(rescisao + 1) : rescisao + 10;
            anterior.DataDevida = h;
        }
        // f is the fine's due date. After the reform, a rescission on 28/06/2019 gives 08/07/2019;
        // that is past the 7th of another month, so the deposit lines fall on 07/07/2019, with no
        // business-day move.
        f = antesDaReforma ? Proximo(rescisao + 1) : rescisao + 10;
        multa.DataDevida = f;
        TDateTime deposito = f;
        if (!antesDaReforma && DayOf(f) > 7 && MonthOf(f) != MonthOf(rescisao))
            deposito = Dia7(f);
        r.LinhaRescisao.DataDevida = r.LinhaAvisoPrevio.DataDevida = deposito;
    } else {
        // Here the previous month's deposit is always due on the 7th of the rescission month,
        // moved back. Before the reform, the spill-over date of the deposit lines is moved back
        // too.
        anterior.DataDevida = Anterior(Dia7(rescisao));
        f = antesDaReforma ? Anterior(rescisao + 10) : rescisao + 10;
        multa.DataDevida = f;
        TDateTime deposito = f;
        if (DayOf(f) > 7 && MonthOf(f) != MonthOf(rescisao))
            deposito = antesDaReforma ? Anterior(Dia7(f)) : Dia7(f);
        r.LinhaRescisao.DataDevida = r.LinhaAvisoPrevio.DataDevida = deposito;
    }
}

void Execucao::PrepararCompetencias()
{
    // With a dissidio date, competences follow its month instead of the rescission's.
    const TDateTime referencia = PrimeiroDia(e.DataDissidio > 0 ? e.DataDissidio : e.DataRescisao);
    r.LinhaAnterior.Competencia = IncMonth(referencia, -1);
    r.LinhaRescisao.Competencia = r.LinhaAvisoPrevio.Competencia = r.LinhaMulta.Competencia = referencia;
    // The regular due date of the competence's deposit: the 7th of the next
    // month, moved back to a business day.
    for (int i = 0; i < 4; ++i) {
        LinhaCalculo& linha = r.Linha(i);
        // Example: competence 01/2020 is regularly due on 07/02/2020, or on the business day
        // before. CalcularLinha compares DataDevida with this date to choose between the prorata
        // and guide indices.
        linha.VencimentoContribuicao = Anterior(Dia7(IncMonth(linha.Competencia, 1)));
    }
}

void Execucao::PrepararContribuicao()
{
    const QChar S = QLatin1Char('S'), N = QLatin1Char('N');
    // Every line starts as due "S". These FPAS, category and Simples values turn all four lines to
    // "N".
    const bool semContribuicao = e.FPAS == 868 || categoria == 6 || e.OpcaoSimples == 5 || e.OpcaoSimples == 6;
    for (int i = 0; i < 4; ++i)
        r.Linha(i).ContribuicaoDevida = semContribuicao ? N : S;
    // Only the three deposit lines follow the competence window. The fine line is decided below by
    // movement code and rescission date.
    for (int i = 0; i < 3; ++i)
        if (r.Linha(i).Competencia < InicioContribuicao || r.Linha(i).Competencia >= FimContribuicao)
            r.Linha(i).ContribuicaoDevida = N;
    const int tipoInscricao = e.Chave.TipoInscricao;
    const bool isento604 = e.FPAS == 604
        && ((tipoInscricao == 2 && (e.OpcaoSimples == 1 || e.OpcaoSimples == 2))
            || (tipoInscricao == 1 && e.OpcaoSimples != 1 && e.OpcaoSimples != 3));
    if (isento604 || (e.FPAS != 604 && e.OpcaoSimples == 2))
        for (int i = 0; i < 3; ++i)
            r.Linha(i).ContribuicaoDevida = N;
    if (movimento != QLatin1String("I1") || e.DataRescisao < InicioContribuicao)
        r.LinhaMulta.ContribuicaoDevida = N;
    // The agreement codes clear the contribution on every line, whatever was set above.
    if (movimento == QLatin1String("I5") || movimento == QLatin1String("I6"))
        for (int i = 0; i < 4; ++i)
            r.Linha(i).ContribuicaoDevida = N;
}

void Execucao::ConferirLinha(LinhaCalculo& linha)
{
    // Any negative amount or base marks the line failed with ErroNegativo. Calcular then stops,
    // because CalcularLinha returns Calculada.
    for (const Decimal* v : {&linha.Deposito, &linha.JAM, &linha.Contribuicao, &linha.MultaContribuicao, &linha.Multa,
                             &linha.Base, &linha.BaseMulta})
        if (v->Sinal() < 0) {
            r.CodigoErro = TResultadoCalculo::ErroNegativo;
            linha.Calculada = false;
            return;
        }
}

bool Execucao::CalcularLinha(int indice)
{
    LinhaCalculo& linha = r.Linha(indice);
    const bool multa = indice == 3;
    // The code is reset per line, so after the loop only the failing line's code, or 0, remains.
    r.CodigoErro = 0;
    linha.Deposito = linha.JAM = linha.Contribuicao = linha.MultaContribuicao = linha.Multa = Decimal();
    linha.Calculada = true;
    // Each line carries the balance JAM that BaseDaMulta set on the fine line.
    linha.JAMSaldo = r.LinhaMulta.JAMSaldo;
    // A zero code marks a failure with no specific code, such as a missing guide row or JAM
    // coefficient.
    const auto falhar = [&](int codigo) {
        r.CodigoErro = codigo;
        linha.Calculada = false;
        return false;
    };

    // A deposit due by the 10th of its competence's month counts for the month before.
    TDateTime deslocada = linha.Competencia;
    if (indice > 0 && DayOf(linha.DataDevida) <= 10 && MesmoMes(linha.DataDevida, linha.Competencia))
        deslocada = IncMonth(linha.Competencia, -1);

    const bool atrasada = linha.EmDia == QLatin1Char('N');
    Decimal indiceAtraso;
    if (atrasada) {
        // The fine uses the guide row's IndiceMulta, or zero without a row. A deposit due on or
        // after its regular date uses the prorata index; otherwise it needs a guide row. A zero or
        // negative index fails with ErroIndice.
        if (multa) {
            const TIndiceGuia* guia = fonte.IndiceGuia(edital, Anterior(linha.DataDevida), pagamento);
            indiceAtraso = guia ? guia->IndiceMulta : Decimal();
        } else if (linha.DataDevida >= linha.VencimentoContribuicao) {
            indiceAtraso = calculo.IndiceProrata(deslocada, pagamento, linha.Competencia, e.DataOpcao, edital);
        } else {
            const TIndiceGuia* guia = fonte.IndiceGuia(edital, Anterior(linha.DataDevida), pagamento);
            if (!guia)
                return falhar(0);
            indiceAtraso = guia->Indice;
        }
        if (indiceAtraso.Sinal() <= 0)
            return falhar(TResultadoCalculo::ErroIndice);
    }

    Decimal jam;
    // JAM applies only when the shifted competence is at or before two months before the edital.
    // With edital 01/05/2023 the limit is 01/03/2023: competence 03/2023 takes JAM, while 04/2023
    // keeps jam at zero.
    if (atrasada && !(deslocada > IncMonth(edital, -2))) {
        jam = calculo.IndiceJAM(categoria, deslocada, e.DataOpcao, edital, r.IndicesAusentes);
        if (jam.Sinal() < 0)
            return falhar(0);
    }

    // Category 7 always takes the reduced rates. Category 4 takes them for competences up to
    // 01/2003 inclusive.
    const bool reduzida = categoria == 7 || (categoria == 4 && !(linha.Competencia > FimReduzidaCategoria4));
    const Parametros& p = multa ? ParametrosMulta(movimento, e.DataRescisao) : ParametrosDeposito(reduzida);
    const bool contribuicao = linha.ContribuicaoDevida == QLatin1Char('S');
    // For deposits temC and temD are both true, so they always compute. A fine without a due
    // contribution depends on the movement's set.
    const bool calcula = contribuicao || (atrasada ? p.temD : p.temC);

    if (multa) {
        // The fine is taken on the balance plus what the three deposit lines add.
        Decimal base;
        if (calcula)
            base = r.LinhaMulta.BaseMulta + r.LinhaAnterior.BaseMulta + r.LinhaRescisao.BaseMulta
                + r.LinhaAvisoPrevio.BaseMulta;
        linha.BaseMulta = base;
    }
    const Decimal V = multa ? linha.BaseMulta : linha.Base;

    if (calcula) {
        if (contribuicao && !atrasada) { // A
            // Case A, full rates, V = 1000: deposit 80.00, contribution 85.00 - 80.00 = 5.00.
            linha.Deposito = T(V * p.aA);
            linha.Contribuicao = T(V * p.tA) - linha.Deposito;
        } else if (contribuicao) { // B
            // Case B, full rates, V = 1000, index 1.2, jam 0: total 1275.00, deposit 80.00 and
            // contribution 5.00. The remainder is 1190.00, which gives MultaContribuicao 1190/17 =
            // 70.00 and Multa 1120.00.
            const Decimal total = p.fB.EhZero() ? T(V * indiceAtraso) : T(V * indiceAtraso * p.fB);
            linha.Deposito = T(V * p.aB);
            linha.Contribuicao = p.sB ? T(V * p.kB) - linha.Deposito : T(V * p.kB);
            linha.JAM = T(linha.Deposito * jam);
            const Decimal resto = total - (linha.Deposito + linha.JAM + linha.Contribuicao);
            linha.MultaContribuicao = T((resto + linha.JAM).Dividido(Decimal(p.nB), 12));
            linha.Multa = resto - linha.MultaContribuicao;
        } else if (!atrasada) { // C
            linha.Deposito = T(V * p.aC);
        } else { // D
            // Case D, full rates, V = 1000, index 1.1, jam 0: total 1100.00, deposit 80.00, Multa
            // 1020.00.
            const Decimal total = p.fD.EhZero() ? T(V * indiceAtraso) : T(V * indiceAtraso * p.fD);
            linha.Deposito = T(V * p.aD);
            linha.JAM = T(linha.Deposito * jam);
            linha.Multa = total - (linha.Deposito + linha.JAM);
        }
    }
    if (!multa)
        linha.BaseMulta = linha.Deposito + linha.JAM;
    ConferirLinha(linha);
    return linha.Calculada;
}

bool Execucao::Calcular()
{
    // Bases must be set before BaseDaMulta and the line loop. A failed balance JAM leaves the
    // dates and lines unset.
    r.LinhaAnterior.Base = e.RemuneracaoAnterior;
    r.LinhaRescisao.Base = e.RemuneracaoRescisao;
    r.LinhaAvisoPrevio.Base = e.ValorAvisoPrevio;
    if (!BaseDaMulta())
        return false;

    PrepararDatas();
    PrepararCompetencias();
    PrepararContribuicao();
    for (int i = 0; i < 4; ++i)
        r.Linha(i).EmDia = pagamento > r.Linha(i).DataDevida ? QLatin1Char('N') : QLatin1Char('S');

    for (int i = 0; i < 4; ++i) {
        // Stops at the first failed line, so later lines keep the values of the reset result.
        if (!CalcularLinha(i))
            return false;
        LinhaCalculo& linha = r.Linha(i);
        const Decimal& valorBase = i == 3 ? linha.BaseMulta : linha.Base;
        // A line with no positive base keeps its zero amounts but loses its due date.
        if (valorBase.Sinal() <= 0)
            linha.DataDevida = DataNula;
    }
    return true;
}

} // namespace

bool TEntradaCalculo::UsaContas() const
{
    return !(DataDissidio > 0) && SaldoRescisorio.Sinal() > 0 && OrigemSaldo == QLatin1String("C");
}

LinhaCalculo& TResultadoCalculo::Linha(int indice)
{
    // Order 0 to 3 is previous month, rescission, notice and fine. CalcularLinha relies on index 3
    // being the fine.
    LinhaCalculo* linhas[] = {&LinhaAnterior, &LinhaRescisao, &LinhaAvisoPrevio, &LinhaMulta};
    return *linhas[indice];
}

const LinhaCalculo& TResultadoCalculo::Linha(int indice) const
{
    return const_cast<TResultadoCalculo*>(this)->Linha(indice);
}

int TResultadoCalculo::CodigoLinha(int indice)
{
    // Collection codes in the same order as Linha.
    static constexpr int codigos[] = {CodigoAnterior, CodigoRescisao, CodigoAvisoPrevio, CodigoMulta};
    return codigos[indice];
}

int TResultadoCalculo::LinhaComFalha() const
{
    // Code of the first line not calculated, in line order; 0 when all four were calculated.
    for (int i = 0; i < 4; ++i)
        if (!Linha(i).Calculada)
            return CodigoLinha(i);
    return 0;
}

Decimal TResultadoCalculo::Total() const
{
    Decimal total;
    for (int i = 0; i < 4; ++i)
        total += Linha(i).Soma();
    return total;
}

TDateTime TCalculoRescisorio::DataEdital(TDateTime pagamento)
{
    const TDateTime primeiro = PrimeiroDia(pagamento);
    // Payments on days 1 to 9 fall under the previous month's edital: 09/05/2023 gives 01/04/2023,
    // while 10/05/2023 gives 01/05/2023.
    return DayOf(pagamento) <= 9 ? IncMonth(primeiro, -1) : primeiro;
}

bool TCalculoRescisorio::Calcular(const TEntradaCalculo& entrada, TResultadoCalculo& resultado)
{
    resultado = TResultadoCalculo();
    // Without a payment date past DataMinimaFormatavel no line is computed, and the result carries
    // only the error code.
    if (!(entrada.DataPagamento > DataMinimaFormatavel)) {
        resultado.CodigoErro = TResultadoCalculo::ErroSemPagamento;
        return false;
    }
    return Execucao(*this, FFonte, entrada, resultado).Calcular();
}

Decimal TCalculoRescisorio::IndiceJAM(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital,
                                      QList<TDateTime>& ausentes)
{
    const TIndiceSimplificado* linha = FFonte.IndiceSimplificado(dataEdital, competencia);
    // The competence is appended once per failed lookup, so repeated misses repeat it.
    if (!linha) {
        ausentes << competencia;
        return SemIndiceJAM;
    }
    return CoeficienteJAM(*linha, categoria, dataOpcao);
}

Decimal TCalculoRescisorio::IndiceProrata(TDateTime competenciaDeslocada, TDateTime pagamento, TDateTime competencia,
                                          TDateTime dataOpcao, TDateTime dataEdital)
{
    const TIndiceProrata* prorata = FFonte.IndiceProrata(dataEdital, pagamento);
    // No prorata row gives zero, which CalcularLinha turns into ErroIndice.
    if (!prorata)
        return Decimal();
    // Months from the competence to the edital choose the delay factor. A negative count leaves
    // atraso at zero, so the index is zero.
    const int meses = U::DiferencaMeses(dataEdital, competencia);
    Decimal atraso, simplificado(1);
    if (meses >= 2) {
        atraso = prorata->Atraso2Meses;
        const int diaPagamento = DayOf(pagamento);
        int conjunto = 1;
        // The simplified set is zero-based in s. Payment days 1 to 7 use set 2 only for
        // competences before 09/1989; days 8 and 9 use set 2; from the 10th on, set 1.
        if (diaPagamento <= 7)
            conjunto = competencia < InicioConjunto1 ? 2 : 1;
        else if (diaPagamento <= 9)
            conjunto = 2;
        const int ano = YearOf(dataOpcao);
        // An option year before 1967 keeps the factor at 1. Years 1967 to 1970 pick columns 0 to
        // 3; later years pick by the competence against DataNovaLeiOpcao.
        if (ano >= 1967) {
            // Without a simplified row the factor reads 0.
            const TIndiceSimplificado* linha = FFonte.IndiceSimplificado(dataEdital, competenciaDeslocada);
            const int s = conjunto - 1;
            if (!linha)
                simplificado = Decimal();
            else if (ano <= 1970)
                simplificado = linha->SimplificadoOpcao[s][ano - 1967];
            else if (competencia < DataNovaLeiOpcao)
                simplificado = linha->SimplificadoAte0971[s];
            else
                simplificado = linha->SimplificadoMaior0971[s];
        }
    } else if (meses == 1) {
        atraso = prorata->Atraso1Mes;
    } else if (meses == 0) {
        atraso = prorata->AtrasoMes;
    }
    // Example: atraso 1.0234567891 with factor 1 gives 1.023456789.
    return U::Truncar(9, simplificado * atraso);
}
