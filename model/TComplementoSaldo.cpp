/*
 * Loads, checks, computes and stores a bond's balance complements: a remuneration per complement
 * and competence, and the deposit derived from it. The query left-joins the bond with its
 * complements, so a bond without any still gives one row with null complement columns.
 * CarregarCampos copies the current row into the public fields and remembers the remuneration it
 * saw, so that AtualizarDeposito can first compare it with the stored value. The bond and
 * rescission objects are made lazily from Chave and dropped by Limpar, so Chave must be set before
 * they are first used. Recalcular and AtualizarTotais apply the same deposit rule and the
 * rescission total to many bonds at once.
 */
#include "model/TComplementoSaldo.h"

#include "db/LinhaExigida.h"
#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TIndices.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <stdexcept>

using U = TUtilitarios;

namespace {
// A negative deposit means none could be computed; Incluir and AtualizarDeposito refuse it with
// "0372".
const Decimal SemDeposito = Decimal(-1);

} // namespace

TComplementoSaldo::TComplementoSaldo(TIbxUtils& banco) : TNegocio(banco)
{
    TComplementoSaldo::Inicializar();
    // Each object reads the whole rate table once, when it is constructed.
    CarregarAliquotas();
}

TComplementoSaldo::~TComplementoSaldo() = default;

void TComplementoSaldo::Inicializar()
{
    // The key columns come from VINC, so they are filled even on the left-join row of a bond
    // without complements.
    ClausulaSelect = QStringLiteral(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
        "CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, CMPSAL.VR_REMUNERACAO, "
        "CMPSAL.VR_DEPOSITO ");
    ClausulaFrom = QStringLiteral(
        "FROM VTQTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN VTQTBG07_COMPLEMENTO_SALDO CMPSAL ON "
        "CMPSAL.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND CMPSAL.NU_INSCRICAO = VINC.NU_INSCRICAO AND "
        "CMPSAL.NU_PIS = VINC.NU_PIS AND CMPSAL.NU_CATEGORIA = VINC.NU_CATEGORIA AND "
        "CMPSAL.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ");
    NumeroComplemento.clear();
    AnoCompetencia.clear();
    MesCompetencia.clear();
    Remuneracao = Deposito = Decimal();
}

void TComplementoSaldo::CarregarAliquotas()
{
    Aliquotas.clear();
    // Sorted by category, then start year and month. CalcularDeposito relies on this order to keep
    // the latest applicable rate.
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, "
                                              "PC_ALIQUOTA FROM VTQTBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA, "
                                              "AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA"));
    for (ds->First(); !ds->Eof(); ds->Next())
        Aliquotas.push_back({ds->Fields(0).AsInteger(), ds->Fields(1).AsInteger(), ds->Fields(2).AsInteger(),
                             ds->Fields(3).AsDecimal()});
}

void TComplementoSaldo::Limpar()
{
    // The next GetVinculo or GetRescisao builds them again from the current Chave.
    FVinculo.reset();
    FRescisao.reset();
}

void TComplementoSaldo::CarregarCampos()
{
    TNegocio::CarregarCampos();
    const auto c = [&](const char* nome) { return Campo(QLatin1String(nome)); };
    // The key is read from the first five columns of the SELECT, which follow the ListaColunas
    // order.
    Chave = TChaveVinculo::Ler(*GetDataSet());
    NumeroComplemento = c("NU_COMPLEMENTO").AsString();
    AnoCompetencia = c("AA_COMPETENCIA").AsString();
    // The month is padded to two digits: "3" becomes "03". A null month stays empty.
    MesCompetencia = c("MM_COMPETENCIA").IsNull() ? QString() : U::CompletarZeros(c("MM_COMPETENCIA").AsString(), 2);
    Remuneracao = c("VR_REMUNERACAO").AsDecimal();
    Deposito = c("VR_DEPOSITO").AsDecimal();
    // A null remuneration marks the left-join row of a bond without complements.
    GuardarCompetencia(c("VR_REMUNERACAO").IsNull());
}

QString TComplementoSaldo::Competencia() const
{
    // For example, complement "1", year "2001" and month "03" give "1/2001/03".
    return NumeroComplemento + u'/' + AnoCompetencia + u'/' + MesCompetencia;
}

void TComplementoSaldo::GuardarCompetencia(bool vazia)
{
    // Cleared first, so a bond without complements leaves nothing loaded and CompetenciaCarregada
    // returns false.
    FRemuneracaoCarregada.clear();
    if (vazia)
        return; // a bond without complements: nothing to protect
    FChaveCarregada = Chave;
    FCompetenciaCarregada = Competencia();
    // Kept in the same two-decimal text form that RemuneracaoGravada returns, so the two compare
    // as texts.
    FRemuneracaoCarregada = {Remuneracao.Texto(2)};
}

TCompetenciaLida TComplementoSaldo::CompetenciaLida() const
{
    // This snapshot and RetomarCompetencia let a caller carry the loaded state across a reload of
    // the fields.
    return {FChaveCarregada, FCompetenciaCarregada, FRemuneracaoCarregada};
}

void TComplementoSaldo::RetomarCompetencia(const TCompetenciaLida& lida)
{
    FChaveCarregada = lida.Chave;
    FCompetenciaCarregada = lida.Competencia;
    FRemuneracaoCarregada = lida.Remuneracao;
}

bool TComplementoSaldo::CompetenciaCarregada() const
{
    // True only while the key and the competence still match what was loaded. Once the user moves
    // to another competence, no conflict check is made.
    return !FRemuneracaoCarregada.isEmpty() && FChaveCarregada == Chave && FCompetenciaCarregada == Competencia();
}

QStringList TComplementoSaldo::RemuneracaoGravada() const
{
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT VR_REMUNERACAO FROM VTQTBG07_COMPLEMENTO_SALDO WHERE ")
                                   + TChaveVinculo::Condicao() + ChaveCompetencia(),
                               Chave.Parametros() + ParametrosCompetencia());
    // An empty list when the competence is no longer stored, which differs from any loaded value.
    if (ds->IsEmpty())
        return {};
    return {ds->Fields(0).AsDecimal().Texto(2)};
}

// The deposit follows the remuneration and the indices, so only the
// remuneration a user typed is compared.
void TComplementoSaldo::ConferirCompetencia()
{
    if (!CompetenciaCarregada())
        return;
    ExigirInalterada(FRemuneracaoCarregada, RemuneracaoGravada(),
                     QStringLiteral("O complemento %1 da competência %2/%3 do trabalhador PIS %4 (alterado em outra "
                                    "estação desde que foi aberto)")
                         .arg(NumeroComplemento, MesCompetencia, AnoCompetencia, QString::number(Chave.PIS)));
}

TVinculo* TComplementoSaldo::GetVinculo()
{
    // Made once and reused until Limpar. CarregaRelacionados decides whether its data is read or
    // only its key is set.
    if (!FVinculo) {
        FVinculo = std::make_unique<TVinculo>(*Utils);
        FVinculo->DefinirChave(Chave);
        if (CarregaRelacionados)
            FVinculo->CarregarVinculo();
    }
    return FVinculo.get();
}

TRescisao* TComplementoSaldo::GetRescisao()
{
    if (!FRescisao) {
        FRescisao = std::make_unique<TRescisao>(*Utils);
        // The rescission is tied to the same bond object, so asking for it also creates the bond.
        FRescisao->DefinirVinculo(GetVinculo());
        FRescisao->Chave = Chave;
        if (CarregaRelacionados)
            FRescisao->CarregarRescisao(Chave);
    }
    return FRescisao.get();
}

QString TComplementoSaldo::ChaveCompetencia()
{
    // Starts with " AND " so it can follow Condicao. Its three marks take the values of
    // ParametrosCompetencia, in that order.
    return QStringLiteral(" AND NU_COMPLEMENTO = ? AND AA_COMPETENCIA = ? AND MM_COMPETENCIA = ?");
}

TParametros TComplementoSaldo::ParametrosCompetencia() const
{
    // Year and month are bound as numbers, so "03" becomes 3.
    return {Sql::Texto(NumeroComplemento), Sql::Numero(AnoCompetencia.toInt()), Sql::Numero(MesCompetencia.toInt())};
}

void TComplementoSaldo::Carregar(const QString& filtro, const TParametros& parametros, const QString& ordem)
{
    // The filter's values follow the key's five, so `parametros` must be in the order of the
    // filter's own marks.
    SetDataSet(Utils->OpenQuery(ConsultaBase() + QStringLiteral("WHERE ")
                                    + TChaveVinculo::Condicao(QStringLiteral("VINC")) + filtro
                                    + QStringLiteral(" ORDER BY ") + ordem,
                                Chave.Parametros() + parametros));
    Primeiro();
}

void TComplementoSaldo::CarregarDoVinculo()
{
    // Every complement of the bond, ordered by number and competence.
    Carregar(QString(), {}, QStringLiteral("CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

void TComplementoSaldo::CarregarComplemento()
{
    // The competences of the complement number now in NumeroComplemento.
    Carregar(QStringLiteral(" AND CMPSAL.NU_COMPLEMENTO = ?"), {Sql::Texto(NumeroComplemento)},
             QStringLiteral("CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::Existe(const QString& filtro, const TParametros& parametros)
{
    // Queries the complement table alone, with no join, so only stored complements count.
    return !Utils
                ->OpenQuery(QStringLiteral("SELECT NU_PIS FROM VTQTBG07_COMPLEMENTO_SALDO WHERE ")
                                + TChaveVinculo::Condicao() + filtro,
                            Chave.Parametros() + parametros)
                ->IsEmpty();
}

// Whether the bond has any complement at all.
bool TComplementoSaldo::ExisteComplemento() { return Existe(QString(), {}); }

Decimal TComplementoSaldo::ConverterMoeda(Decimal valor, int anoMes)
{
    // Each currency change cut three zeros, the last one divided by 2750; a
    // competence before a change passes through every later one.
    const struct {
        int ate;
        int divisor;
    } trocas[] = {{198602, 1000}, {198812, 1000}, {199307, 1000}, {199406, 2750}};
    // For example, 199001 is later than 198602 and 198812 and no later than 199307 and 199406. It
    // is therefore divided by 1000 and then by 2750: 100000000.00 becomes 100000.00 and then
    // 36.36. Competences before 196701 are not converted.
    for (const auto& t : trocas)
        if (anoMes <= t.ate && anoMes >= 196701)
            valor = valor.Dividido(Decimal(t.divisor), 2);
    return valor;
}

Decimal TComplementoSaldo::CalcularDeposito(TIndices* indices)
{
    try {
        TDateTime competencia;
        // A month or year that forms no date, such as month 13 or an empty text, gives no deposit.
        if (!TryEncodeDate(AnoCompetencia.toInt(), MesCompetencia.toInt(), 1, competencia))
            return SemDeposito;
        Decimal aliquota;
        // Because the rates are sorted, the last match is the one with the latest start not after
        // the competence.
        for (const TAliquota& a : Aliquotas) {
            TDateTime inicio;
            if (a.Categoria == Chave.Categoria && TryEncodeDate(a.Ano, a.Mes, 1, inicio) && inicio <= competencia)
                aliquota = a.Percentual;
        }
        // For example, 1234.56 at 8 percent gives 98.7648, truncated to 98.76.
        const Decimal deposito = U::Truncar(2, (Remuneracao * aliquota).Dividido(Decimal(100), 20));
        // Year "2001" and month "03" give 200103.
        const int anoMes = AnoCompetencia.toInt() * 100 + MesCompetencia.toInt();
        Decimal valor = ConverterMoeda(deposito, anoMes);

        std::unique_ptr<TIndices> proprio;
        // Without shared indices, an own set is made here and freed when the method returns.
        // Recalcular passes one set to be shared.
        if (!indices) {
            proprio = std::make_unique<TIndices>(*Utils);
            indices = proprio.get();
        }
        const TDateTime edital = indices->EditalProrata();
        const TDateTime seguinte = IncMonth(competencia, 1);
        // The due date is the 7th of the following month. For example, competence 2001-12 falls
        // due on 2002-01-07.
        const TDateTime vencimento = EncodeDate(YearOf(seguinte), MonthOf(seguinte), 7);
        if (edital > DataMinimaFormatavel) {
            const TDateTime mesEdital = IncMonth(EncodeDate(YearOf(edital), MonthOf(edital), 1), 1);
            const TDateTime dia10 = EncodeDate(YearOf(vencimento), MonthOf(vencimento), 10);
            // The adjustment applies only when the 10th of the due month is on or before the first
            // day of the month after the edital date. For example, with edital 2001-05-15 that day
            // is 2001-06-01. Competence 2001-04 has its 10th on 2001-05-10 and gets the
            // adjustment; competence 2001-05 has 2001-06-10 and does not.
            if (!(dia10 > mesEdital)) {
                const Decimal jam = indices->IndiceJAM(Chave.Categoria, competencia, GetVinculo()->DataOpcao, edital);
                // The index is added only when positive, applied to the unconverted deposit and
                // truncated to two decimals.
                if (jam.Sinal() > 0)
                    valor += U::Truncar(2, jam * deposito);
            }
        }
        return valor;
    } catch (const std::overflow_error&) {
        return SemDeposito; // an amount beyond the arithmetic has no deposit
    } catch (const std::domain_error&) {
        return SemDeposito;
    } catch (const std::out_of_range&) {
        return SemDeposito;
    }
    // Anything else (the database, a missing column) is no amount: it goes up as it is.
}

bool TComplementoSaldo::ValidarPermissao()
{
    TVinculo* v = GetVinculo();
    // A rescission with a dissidio date, or a bond with movement code "I3", allows no complement.
    if (GetRescisao()->DataDissidio != DataNula || v->CodigoMovimentacao == QLatin1String("I3"))
        return Reprovar("0489");
    return Aprovar();
}

bool TComplementoSaldo::ValidarCompetencia(bool permitirZero)
{
    // A blank month or year passes here; ValidarNovaCompetencia refuses blanks before it calls
    // this.
    if (MesCompetencia.trimmed().isEmpty() || AnoCompetencia.trimmed().isEmpty())
        return Aprovar();
    const int mes = MesCompetencia.trimmed().toInt();
    const QString anoTexto = AnoCompetencia.trimmed();
    const int ano = anoTexto.toInt();
    // With permitirZero set, month 0 with a numeric year of 0, as in "00" and "0000", is accepted.
    if (permitirZero && mes == 0 && ano == 0 && U::SoNumeros(anoTexto))
        return Aprovar();
    if (mes < 1 || mes > 12)
        return Reprovar("0034");
    // The year must be only digits and at least four long, so "99" fails.
    if (!U::SoNumeros(anoTexto) || anoTexto.size() < 4)
        return Reprovar("0034");
    if (ano <= 1966)
        return Reprovar("0102");
    TVinculo* v = GetVinculo();
    const int anoMes = ano * 100 + mes;
    // Compared as yyyymm: the competence must lie between the bond's option month and its movement
    // month.
    if (anoMes < YearOf(v->DataOpcao) * 100 + MonthOf(v->DataOpcao))
        return Reprovar("0395");
    if (anoMes > YearOf(v->DataMovimentacao) * 100 + MonthOf(v->DataMovimentacao))
        return Reprovar("0411");
    return Aprovar();
}

bool TComplementoSaldo::ValidarRemuneracao()
{
    const int mes = MesCompetencia.toInt();
    const int ano = AnoCompetencia.toInt();
    // A zero competence may not carry a positive remuneration, and any other competence needs a
    // non-zero one. Zero with zero passes.
    if (mes == 0 && ano == 0 && Remuneracao.Sinal() > 0)
        return Reprovar("0355");
    if (Remuneracao.EhZero() && (mes != 0 || ano != 0))
        return Reprovar("0356");
    return Aprovar();
}

bool TComplementoSaldo::ValidarNovaCompetencia(const QString& mes, const QString& ano, const QString& remuneracao)
{
    if (mes.trimmed().isEmpty())
        return Reprovar("0278");
    if (ano.trimmed().isEmpty())
        return Reprovar("0279");
    const Decimal valor = U::TextoParaNumero(remuneracao);
    if (U::Vazio(remuneracao) || valor.EhZero())
        return Reprovar("0274");
    // The fields are set before the checks, so ValidarCompetencia and Existe see them. A refusal
    // leaves them changed.
    MesCompetencia = U::CompletarZeros(mes.trimmed(), 2);
    AnoCompetencia = ano.trimmed();
    if (!ValidarCompetencia(true))
        return false;
    // A competence already stored for this complement and bond is refused.
    return Existe(ChaveCompetencia(), ParametrosCompetencia()) ? Reprovar("0292") : Aprovar();
}

bool TComplementoSaldo::Incluir(TIndices* indices)
{
    // The deposit is computed before anything is written, and the negative sentinel stops the
    // insert.
    Deposito = CalcularDeposito(indices);
    if (Deposito.Sinal() < 0)
        return Reprovar("0372");
    CodigoErro.clear();
    // The columns are the key's five, then number, year, month, remuneration and deposit, matching
    // the order of the bound values.
    Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (") + TChaveVinculo::Colunas()
                          + QStringLiteral(", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, "
                                           "VR_DEPOSITO) VALUES (")
                          + TChaveVinculo::Marcas() + QStringLiteral(", ?, ?, ?, ?, ?)"),
                      Chave.Parametros() + ParametrosCompetencia()
                          + TParametros{Sql::Valor(Remuneracao), TParametro(Deposito.Normalizado())});
    return true;
}

bool TComplementoSaldo::AtualizarDeposito(TIndices* indices)
{
    // The conflict check runs before the new deposit is computed and written.
    ConferirCompetencia();
    Deposito = CalcularDeposito(indices);
    if (Deposito.Sinal() < 0)
        return Reprovar("0372");
    CodigoErro.clear();
    ExigirLinha(Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = ?, VR_DEPOSITO = ? WHERE ")
            + TChaveVinculo::Condicao() + ChaveCompetencia(),
        TParametros{Sql::Valor(Remuneracao), TParametro(Deposito.Normalizado())} + Chave.Parametros()
            + ParametrosCompetencia()));
    if (CompetenciaCarregada())
        FRemuneracaoCarregada = RemuneracaoGravada(); // its own save is no conflict next time
    return true;
}

void TComplementoSaldo::AtualizarTotalRescisao()
{
    const QString condicao = TChaveVinculo::Condicao();
    ExigirLinha(
        Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = (SELECT "
                                         "SUM(VR_DEPOSITO) FROM VTQTBG07_COMPLEMENTO_SALDO WHERE %1) WHERE %1")
                              .arg(condicao),
                          Chave.Parametros() + Chave.Parametros()));
}

void TComplementoSaldo::Excluir(bool todosDoVinculo, bool atualizarTotal)
{
    // The delete and the total update share one unit, confirmed only after both have run.
    TUnidadeTrabalho unidade(*Utils);
    const qint64 excluidas = Utils->ExecuteSQL(
        QStringLiteral("DELETE FROM VTQTBG07_COMPLEMENTO_SALDO WHERE ") + TChaveVinculo::Condicao()
            + (todosDoVinculo ? QString() : ChaveCompetencia()),
        todosDoVinculo ? Chave.Parametros() : Chave.Parametros() + ParametrosCompetencia());
    // One competence is deleted because it was shown; the whole bond may have none.
    if (!todosDoVinculo)
        ExigirLinha(excluidas);
    if (atualizarTotal)
        AtualizarTotalRescisao();
    unidade.Confirmar();
}

QString TComplementoSaldo::Filtro(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                                  const QString& alias, TParametros& parametros)
{
    QString filtro;
    // Negative values leave that part out. For example, a PIS of -1 takes every bond of the chosen
    // company, or of all companies.
    if (tipo >= 0 && inscricao >= 0) {
        filtro += QStringLiteral(" AND ") + TChaveVinculo::CondicaoEmpresa(alias);
        parametros.push_back(Sql::Numero(tipo));
        parametros.push_back(Sql::Numero(inscricao));
    }
    if (pis >= 0) {
        // The alias fills all three %1 places.
        filtro += QStringLiteral(" AND %1.NU_PIS = ? AND %1.NU_CATEGORIA = ? AND %1.DT_ADMISSAO_VINCULO = ?")
                      .arg(alias);
        parametros.push_back(Sql::Numero(pis));
        parametros.push_back(Sql::Numero(categoria));
        parametros.push_back(Sql::Data(admissao, true, false));
    }
    return filtro;
}

void TComplementoSaldo::Recalcular(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao)
{
    TParametros parametros;
    const QString filtro = Filtro(tipo, inscricao, pis, categoria, admissao, QStringLiteral("V"), parametros);
    // Only bonds whose movement state, with null counting as 0, is 0 or 1.
    auto lista = Utils->OpenQuery(
        QStringLiteral(
            "SELECT C.* FROM VTQTBG07_COMPLEMENTO_SALDO C INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO V ON "
            "V.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = C.NU_INSCRICAO AND "
            "V.NU_PIS = C.NU_PIS AND V.NU_CATEGORIA = C.NU_CATEGORIA AND "
            "V.DT_ADMISSAO_VINCULO = C.DT_ADMISSAO_VINCULO WHERE COALESCE(V.IC_ESTADO_MOVIMENTO, 0) IN (0, 1)")
            + filtro,
        parametros);
    TIndices indices(*Utils); // the index tables read once for the whole run
    for (lista->First(); !lista->Eof(); lista->Next()) {
        // Each row gets a fresh object, so its lazy bond and rescission are its own. Nothing is
        // loaded through CarregarCampos, so AtualizarDeposito finds no loaded competence to check
        // against.
        TComplementoSaldo item(*Utils);
        item.Chave = TChaveVinculo::Ler(*lista);
        item.NumeroComplemento = lista->FieldByName(QStringLiteral("NU_COMPLEMENTO")).AsString();
        item.AnoCompetencia = lista->FieldByName(QStringLiteral("AA_COMPETENCIA")).AsString();
        item.MesCompetencia = U::CompletarZeros(lista->FieldByName(QStringLiteral("MM_COMPETENCIA")).AsString(), 2);
        item.Remuneracao = lista->FieldByName(QStringLiteral("VR_REMUNERACAO")).AsDecimal();
        // Reading the bond supplies the option date that the index adjustment uses.
        item.CarregaRelacionados = true;
        item.AtualizarDeposito(&indices);
    }
}

void TComplementoSaldo::AtualizarTotais(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao)
{
    TParametros parametros;
    const QString filtro = Filtro(tipo, inscricao, pis, categoria, admissao, QStringLiteral("R"), parametros);
    // NULLIF stores null instead of a zero total. Only rescissions that have complements are
    // updated.
    Utils->ExecuteSQL(
        QStringLiteral(
            "UPDATE VTQTBG06_INFORMACAO_RESCISAO R SET VR_DEPOSITO_CMPLO_SALDO = (SELECT NULLIF(SUM(C.VR_DEPOSITO), "
            "0) FROM VTQTBG07_COMPLEMENTO_SALDO C WHERE C.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND "
            "C.NU_INSCRICAO = R.NU_INSCRICAO AND C.NU_PIS = R.NU_PIS AND C.NU_CATEGORIA = R.NU_CATEGORIA AND "
            "C.DT_ADMISSAO_VINCULO = R.DT_ADMISSAO_VINCULO) WHERE EXISTS (SELECT 1 FROM "
            "VTQTBG07_COMPLEMENTO_SALDO C WHERE C.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND "
            "C.NU_INSCRICAO = R.NU_INSCRICAO AND C.NU_PIS = R.NU_PIS AND C.NU_CATEGORIA = R.NU_CATEGORIA AND "
            "C.DT_ADMISSAO_VINCULO = R.DT_ADMISSAO_VINCULO)")
            + filtro,
        parametros);
}
