/*
 * Loads, checks and clears the rescission row of one bond. CarregarRescisao opens the row by the
 * bond key, and CarregarCampos copies its columns by position: eleven row values, then six for
 * each of the four lines, in the order ColunasCarregadas builds. Each Validar method ends in
 * Aprovar or Reprovar with a code, and many read the bond through GetVinculo, which is either the
 * one given by DefinirVinculo or one built once and kept until Limpar. Minimum checks go through
 * RegraMinimo, AliquotaVigente and LerAliquota, sharing read rates when DefinirAliquotas was
 * called. LimparCalculo nulls the computed columns in one UPDATE.
 */
#include "model/TRescisao.h"

#include "db/TIbxUtils.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// Indexed by TLinhaRescisao, so the order must stay Anterior, Rescisao, AvisoPrevio, Multa.
const char* const SufixosLinha[] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};

QString ColunaMultaContribuicao(int linha)
{
    return linha == LinhaAnterior ? QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO")
                                  : QStringLiteral("VR_MULTA_CNTRO_") + QLatin1String(SufixosLinha[linha]);
}

// Strictly above zero: a zero or negative amount counts as not informed for every rule that uses
// this.
bool Positivo(const Decimal& v) { return v.Sinal() > 0; }

// The columns CarregarCampos reads, in its order: the row's values, then
// the six of each line.
const QStringList& ColunasCarregadas()
{
    // Built once; positions 0 to 10 are the row values and the four lines follow at 11, 17, 23 and
    // 29, which are the offsets CarregarCampos reads.
    static const QStringList nomes = [] {
        QStringList n = {QStringLiteral("DT_DISSIDIO"),
                         QStringLiteral("VR_DISSIDIO"),
                         QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"),
                         QStringLiteral("VR_REMUNERACAO_RESCISAO"),
                         QStringLiteral("VR_AVISO_PREVIO"),
                         QStringLiteral("IC_TIPO_PNSO_ALMNA"),
                         QStringLiteral("VR_PENSAO_ALMNA"),
                         QStringLiteral("VR_SALDO_RESCISORIO"),
                         QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"),
                         QStringLiteral("VR_JAM_SALDO_RESCISORIO"),
                         QStringLiteral("VR_DEPOSITO_CMPLO_SALDO")};
        for (int i = 0; i < 4; ++i)
            n += TRescisao::ColunasLinha(static_cast<TLinhaRescisao>(i)).split(QStringLiteral(", "));
        return n;
    }();
    return nomes;
}

} // namespace

// The loaded-column reader gets the fixed name list up front, so CarregarCampos can read by
// position; the fields start cleared.
TRescisao::TRescisao(TIbxUtils& banco) : TNegocio(banco), FColunas(ColunasCarregadas()) { TRescisao::Inicializar(); }

TRescisao::~TRescisao() = default;

// The order (date, deposit, interest, penalty, contribution, penalty on contribution) is the order
// CarregarCampos reads at p to p+5 and the list LimparCalculo nulls; e.g. LinhaMulta starts with
// DT_DEVIDA_MULTA_RESCISORIA.
QString TRescisao::ColunasLinha(TLinhaRescisao linha)
{
    const QString s = QLatin1String(SufixosLinha[linha]);
    return QStringList{QStringLiteral("DT_DEVIDA_") + s, QStringLiteral("VR_DEPOSITO_") + s,
                       QStringLiteral("VR_JAM_") + s,    QStringLiteral("VR_MULTA_") + s,
                       QStringLiteral("VR_CNTRO_") + s,  ColunaMultaContribuicao(linha)}
        .join(QStringLiteral(", "));
}

// Chave is left as it is, because CarregarRescisao sets it before calling this; the owned bond is
// dropped only by Limpar.
void TRescisao::Inicializar()
{
    ClausulaSelect = QStringLiteral("SELECT * ");
    ClausulaFrom = QStringLiteral("FROM VTQTBG06_INFORMACAO_RESCISAO ");
    DataDissidio = DataNula;
    ValorDissidio = RemuneracaoAnterior = RemuneracaoRescisao = ValorAvisoPrevio = ValorPensao = SaldoRescisorio =
        JAMSaldo = DepositoComplemento = Decimal();
    TipoPensao.clear();
    OrigemSaldo.clear();
    for (TValoresLinha& l : Linhas)
        l = TValoresLinha();
}

// Dropping the owned bond makes the next GetVinculo build it again for the current Chave; a bond
// given by DefinirVinculo stays.
void TRescisao::Limpar() { FVinculo.reset(); }

void TRescisao::CarregarCampos()
{
    TNegocio::CarregarCampos();
    const TClientDataSet& ds = DataSetExigido();
    const auto c = [&](int i) { return FColunas(ds, i); };
    const auto d = [&](int i) { return FColunas(ds, i).AsDecimal(); };
    DataDissidio = c(0).AsDateTime();
    ValorDissidio = d(1);
    RemuneracaoAnterior = d(2);
    RemuneracaoRescisao = d(3);
    ValorAvisoPrevio = d(4);
    TipoPensao = c(5).AsString().trimmed();
    ValorPensao = d(6);
    SaldoRescisorio = d(7);
    OrigemSaldo = c(8).AsString().trimmed();
    JAMSaldo = d(9);
    DepositoComplemento = d(10);
    // Line i starts at 11 + 6 * i, e.g. the penalty line (i = 3) reads columns 29 to 34.
    for (int i = 0; i < 4; ++i) {
        const int p = 11 + 6 * i;
        TValoresLinha& l = Linhas[i];
        l.DataDevida = c(p).AsDateTime();
        l.Deposito = d(p + 1);
        l.JAM = d(p + 2);
        l.Multa = d(p + 3);
        l.Contribuicao = d(p + 4);
        l.MultaContribuicao = d(p + 5);
    }
}

bool TRescisao::CarregarRescisao(const TChaveVinculo& chave)
{
    Chave = chave;
    // Clearing first means a bond without a stored row leaves every value empty, not the previous
    // bond's.
    Inicializar();
    Abrir(ClausulaSelect + ClausulaFrom + QStringLiteral("WHERE ") + TChaveVinculo::Condicao(), Chave.Parametros());
    return QuantidadeRegistros() > 0;
}

// The bond built here is kept, so a later change of Chave is seen only after Limpar; it is read
// from the database only when CarregaRelacionados is set, otherwise just its key is filled.
TVinculo* TRescisao::GetVinculo()
{
    if (FVinculoExterno)
        return FVinculoExterno;
    if (!FVinculo) {
        FVinculo = std::make_unique<TVinculo>(*Utils);
        FVinculo->DefinirChave(Chave);
        if (CarregaRelacionados)
            FVinculo->CarregarPorChave(Chave);
    }
    return FVinculo.get();
}

QString TRescisao::OrigemSaldoEfetiva() const
{
    // A blank origin counts as "N"; any other is trimmed and uppercased, e.g. " c " gives "C".
    return OrigemSaldo.trimmed().isEmpty() ? QStringLiteral("N") : OrigemSaldo.trimmed().toUpper();
}

bool TRescisao::ValidarDataDissidio()
{
    const int situacao = U::SituacaoData(DataDissidio);
    // Checked before the null test, so this situation rejects even an empty date; after it an
    // empty date passes without any comparison with the bond.
    if (situacao == 2)
        return Reprovar("0472");
    if (DataDissidio == DataNula)
        return Aprovar();
    if (situacao == 1)
        return Reprovar("0048");
    TVinculo* v = GetVinculo();
    // The date may equal the admission day but must fall strictly after the movement date.
    if (DataDissidio < v->DataAdmissao)
        return Reprovar("0047");
    if (DataDissidio <= v->DataMovimentacao)
        return Reprovar("0409");
    return Aprovar();
}

bool TRescisao::ValidarValorDissidio()
{
    const bool temData = DataDissidio != DataNula;
    // A nonzero value needs a date; only a positive value is also barred on an I3 movement or when
    // the balance has an origin other than "N".
    if (!ValorDissidio.EhZero()) {
        if (!temData)
            return Reprovar("0191");
        if (Positivo(ValorDissidio) && GetVinculo()->CodigoMovimentacao == QLatin1String("I3"))
            return Reprovar("0444");
        if (Positivo(ValorDissidio) && OrigemSaldoEfetiva() != QLatin1String("N"))
            return Reprovar("0482");
        return Aprovar();
    }
    if (temData)
        return Reprovar("0136");
    // A zero value without date is stored as the default Decimal.
    ValorDissidio = Decimal();
    return Aprovar();
}

bool TRescisao::ValidarTipoPensao()
{
    const QString t = TipoPensao.trimmed().toUpper();
    if (t.isEmpty())
        return Reprovar("0081");
    return (t == QLatin1String("N") || t == QLatin1String("P") || t == QLatin1String("V")) ? Aprovar()
                                                                                           : Reprovar("0082");
}

// Differs from ValidarPercentualPensao by also resetting the value when the type is "N", and by
// not checking the 100 limit.
bool TRescisao::ValidarPensaoPercentual()
{
    const QString t = TipoPensao.trimmed().toUpper();
    if (t == QLatin1String("P") && !Positivo(ValorPensao))
        return Reprovar("0183");
    if (t == QLatin1String("N"))
        ValorPensao = Decimal();
    return Aprovar();
}

bool TRescisao::ValidarPercentualPensao()
{
    if (TipoPensao.trimmed().toUpper() != QLatin1String("P"))
        return Aprovar();
    if (!Positivo(ValorPensao))
        return Reprovar("0183");
    // 100 passes; 100.01 gives 0378.
    return ValorPensao > Decimal(100) ? Reprovar("0378") : Aprovar();
}

// Like ValidarValorPensao, but also resets the value when the type is "N".
bool TRescisao::ValidarPensaoValor()
{
    const QString t = TipoPensao.trimmed().toUpper();
    if (t == QLatin1String("V") && !Positivo(ValorPensao))
        return Reprovar("0210");
    if (t == QLatin1String("N"))
        ValorPensao = Decimal();
    return Aprovar();
}

bool TRescisao::ValidarValorPensao()
{
    return (TipoPensao.trimmed().toUpper() == QLatin1String("V") && !Positivo(ValorPensao)) ? Reprovar("0210")
                                                                                            : Aprovar();
}

bool TRescisao::AliquotaVigente(bool minimoRemuneracao, Decimal& minimo, Decimal& aliquota, TDateTime data)
{
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(data, ano, mes, dia);
    // The month as yyyymm, e.g. a date in March 2021 gives 202103.
    const int competencia = ano * 100 + mes;
    TAliquotaVigente a;
    if (FAliquotas) {
        // Category times a million plus the six-digit month, e.g. category 1 in 202103 gives
        // 1202103; a month with no rate row is cached too, as not found.
        const qint64 chave = qint64(GetVinculo()->Categoria) * 1000000 + competencia;
        auto achada = FAliquotas->constFind(chave);
        if (achada == FAliquotas->constEnd())
            achada = FAliquotas->insert(chave, LerAliquota(competencia));
        a = *achada;
    } else {
        a = LerAliquota(competencia);
    }
    minimo = minimoRemuneracao ? a.MinimoRemuneracao : a.MinimoSaldo;
    aliquota = a.Aliquota;
    return a.Achada;
}

TAliquotaVigente TRescisao::LerAliquota(int competencia)
{
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, "
                                              "VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO FROM "
                                              "VTQTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = ? "
                                              "ORDER BY AA_COMPETENCIA_ALIQUOTA desc , MM_COMPETENCIA_ALIQUOTA desc"),
                               {Sql::Numero(GetVinculo()->Categoria)});
    // Competences as yyyymm numbers; columns by their place in the SELECT.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int inicio = ds->Fields(0).AsInteger() * 100 + ds->Fields(1).AsInteger();
        if (inicio <= competencia)
            return {true, ds->Fields(3).AsDecimal(), ds->Fields(4).AsDecimal(), ds->Fields(2).AsDecimal()};
    }
    // No row in force: not found, with zero minimum and rate.
    return {};
}

bool TRescisao::RegraMinimo(const Decimal& valor, TDateTime competencia)
{
    Decimal minimo, aliquota;
    // No minimum applies to an amount not informed: its rate is not looked up.
    const bool abaixo = Positivo(valor) && AliquotaVigente(true, minimo, aliquota, competencia) && valor < minimo;
    if (!abaixo)
        return true;
    // Only rates 2 and 8 have a code; a value below the minimum of any other rate, or with no rate
    // row, passes.
    if (aliquota == Decimal(2))
        return Reprovar("0447");
    if (aliquota == Decimal(8))
        return Reprovar("0448");
    return true;
}

bool TRescisao::ValidarValorAvisoPrevio()
{
    TVinculo* v = GetVinculo();
    const bool termino = v->CodigoMovimentacao == QLatin1String("I3");
    if (v->AvisoPrevio == 2 && !Positivo(ValorAvisoPrevio))
        return Reprovar("0391");
    // Note the rules overlap: a positive value on an I3 movement skips this one and reaches 0428
    // below.
    if ((v->AvisoPrevio == 1 || v->AvisoPrevio == 3) && Positivo(ValorAvisoPrevio) && !termino)
        return Reprovar("0392");
    if (Positivo(ValorAvisoPrevio) && termino)
        return Reprovar("0428");
    // RegraMinimo returns true without Aprovar, so a code left from an earlier rule must be
    // cleared first.
    CodigoErro.clear();
    return RegraMinimo(ValorAvisoPrevio, v->DataMovimentacao);
}

bool TRescisao::ValidarRemuneracaoAnterior()
{
    TVinculo* v = GetVinculo();
    CodigoErro.clear();
    // Codes are collected instead of returned so the minimum check below still runs.
    if (Positivo(RemuneracaoAnterior) && DataDissidio != DataNula)
        CodigoErro = QStringLiteral("0186");
    else if (Positivo(RemuneracaoAnterior) && YearOf(v->DataMovimentacao) == YearOf(v->DataAdmissao)
             && MonthOf(v->DataMovimentacao) == MonthOf(v->DataAdmissao))
        CodigoErro = QStringLiteral("0425");
    // The minimum of the previous month's competence is checked in every case.
    if (v->DataMovimentacao > DataMinimaFormatavel)
        RegraMinimo(RemuneracaoAnterior, IncMonth(v->DataMovimentacao, -1));
    return CodigoErro.isEmpty();
}

bool TRescisao::ValidarRemuneracaoRescisao()
{
    TVinculo* v = GetVinculo();
    if (Positivo(RemuneracaoRescisao) && DataDissidio != DataNula)
        return Reprovar("0187");
    CodigoErro.clear();
    return RegraMinimo(RemuneracaoRescisao, v->DataMovimentacao);
}

bool TRescisao::ValidarValores()
{
    // The six amounts are summed, so +100 and -100 cancel and are rejected as if none were
    // informed.
    if (GetVinculo()->CodigoMovimentacao != QLatin1String("I3")
        && (RemuneracaoAnterior + RemuneracaoRescisao + ValorAvisoPrevio + SaldoRescisorio + ValorDissidio
            + DepositoComplemento)
               .EhZero())
        return Reprovar("0225");
    return Aprovar();
}

bool TRescisao::ValidarValoresTermino(bool importacao)
{
    if (GetVinculo()->CodigoMovimentacao == QLatin1String("I3")
        && (RemuneracaoAnterior + RemuneracaoRescisao + ValorAvisoPrevio).EhZero())
        return importacao ? Reprovar("0455") : Reprovar("0225");
    return Aprovar();
}

void TRescisao::LimparCalculo(const TChaveVinculo& filtro)
{
    // One JAM column plus the 24 line columns, 25 in all.
    QStringList nulos{QStringLiteral("VR_JAM_SALDO_RESCISORIO = NULL")};
    for (int i = 0; i < 4; ++i)
        for (const QString& coluna : ColunasLinha(static_cast<TLinhaRescisao>(i)).split(QStringLiteral(", ")))
            nulos << coluna + QStringLiteral(" = NULL");
    // The bond columns are compared one by one: a two-digit category must match too.
    QString condicao;
    TParametros valores;
    // A negative type or inscription drops the company condition; a negative PIS drops the bond
    // condition; parameters are added in the order their placeholders appear.
    if (filtro.TipoInscricao >= 0 && filtro.Inscricao >= 0) {
        condicao += QStringLiteral(" AND ") + TChaveVinculo::CondicaoEmpresa(QStringLiteral("V"));
        valores = filtro.ParametrosEmpresa();
    }
    if (filtro.PIS >= 0) {
        condicao += QStringLiteral(" AND V.NU_PIS = ? AND V.NU_CATEGORIA = ? AND V.DT_ADMISSAO_VINCULO = ?");
        valores = valores
            + TParametros{Sql::Numero(filtro.PIS), Sql::Numero(filtro.Categoria),
                          Sql::Data(filtro.DataAdmissao, true, false)};
    }
    // Only bonds in movement states 2 and 3 are touched; the closing parenthesis comes after the
    // filter because the filter sits inside the EXISTS subquery.
    Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO R SET ") + nulos.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE "
                             "V.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = R.NU_INSCRICAO "
                             "AND V.NU_PIS = R.NU_PIS AND V.NU_CATEGORIA = R.NU_CATEGORIA AND "
                             "V.DT_ADMISSAO_VINCULO = R.DT_ADMISSAO_VINCULO AND V.IC_ESTADO_MOVIMENTO IN (2, 3)")
            + condicao + u')',
        valores);
}
