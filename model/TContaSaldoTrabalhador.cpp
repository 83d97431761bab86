/*
 * Reads, checks and writes the rows of VTQTBG10_CONTA_EMPREGADO_FGTS, one row per worker account
 * of a bond. Each loader builds its WHERE clause together with the positional values for it. It
 * opens the query (through Carregar or directly), keeps the statement in Consulta and moves to the
 * first row. CarregarCampos then copies that row's columns into the inherited TValoresConta
 * fields, and LocalizarConta can move to another loaded row. The worker, bond and rescission
 * objects are built lazily from the current key and dropped by Limpar, while the Validar methods
 * look only at the fields and Incluir and Excluir write from them.
 */
#include "model/TContaSaldoTrabalhador.h"

#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {
// Rows whose account situation is NULL count as situation 0 and stay; a plain comparison with NULL
// would drop them. Every loader appends this, except CarregarDoVinculo when it is given a list of
// situations.
const QString SemSituacao3 = QStringLiteral("COALESCE(CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3");
} // namespace

TContaSaldoTrabalhador::TContaSaldoTrabalhador(TIbxUtils& banco) : TNegocio(banco)
{
    // The qualified call runs this class's reset of the clauses and fields while the object is
    // being built.
    TContaSaldoTrabalhador::Inicializar();
}

TContaSaldoTrabalhador::~TContaSaldoTrabalhador() = default;

void TContaSaldoTrabalhador::Inicializar()
{
    // CarregarCampos and TChaveVinculo::Ler read these columns by name from the loaded row.
    ClausulaSelect = QStringLiteral(
        "SELECT CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO, CTAEPR.NU_PIS, CTAEPR.NU_CATEGORIA, "
        "CTAEPR.DT_ADMISSAO_VINCULO, CTAEPR.NU_EMPREGADO_VORNA, CTAEPR.NU_EMPRESA_VORNA, CTAEPR.NO_EMPREGADO, "
        "CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, CTAEPR.NU_SITUACAO_CONTA_EMPRESA, CTAEPR.NU_SITUACAO_PIS, "
        "CTAEPR.VR_SALDO_RESCISORIO, CTAEPR.AA_MAIOR_COMPETENCIA, CTAEPR.MM_MAIOR_COMPETENCIA, "
        "CTAEPR.DT_CREDITO_JUROS, CTAEPR.DT_GRAVACAO_ARQUIVO ");
    ClausulaFrom = QStringLiteral("FROM VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPR ");
    // Every field starts at zero, DataNula or empty, so an object that never loads a row validates
    // and stores those values.
    TipoInscricao = Categoria = SituacaoConta = SituacaoPIS = MesMaiorCompetencia = AnoMaiorCompetencia =
        SituacaoContaEmpresa = 0;
    Inscricao = PIS = NumeroContaVorna = NumeroEmpresaVorna = 0;
    DataAdmissao = DataGravacaoArquivo = DataCreditoJuros = DataNula;
    Saldo = Decimal();
    NomeEmpregado.clear();
}

void TContaSaldoTrabalhador::Limpar()
{
    // Dropping the related objects makes the next GetTrabalhador, GetVinculo or GetRescisao build
    // them again from the key then in the fields; Inicializar does not drop them.
    FTrabalhador.reset();
    FVinculo.reset();
    FRescisao.reset();
}

void TContaSaldoTrabalhador::CarregarCampos()
{
    // The base class reads its part first, and the key then comes from the data set's current row
    // through TChaveVinculo::Ler.
    TNegocio::CarregarCampos();
    const auto c = [&](const char* nome) { return Campo(QLatin1String(nome)); };
    DefinirChave(TChaveVinculo::Ler(*GetDataSet()));
    NumeroContaVorna = c("NU_EMPREGADO_VORNA").AsInt64();
    NumeroEmpresaVorna = c("NU_EMPRESA_VORNA").AsInt64();
    NomeEmpregado = c("NO_EMPREGADO").AsString();
    SituacaoConta = c("NU_SITUACAO_CONTA_EMPREGADO").AsInteger();
    SituacaoContaEmpresa = c("NU_SITUACAO_CONTA_EMPRESA").AsInteger();
    SituacaoPIS = c("NU_SITUACAO_PIS").AsInteger();
    Saldo = c("VR_SALDO_RESCISORIO").AsDecimal();
    AnoMaiorCompetencia = c("AA_MAIOR_COMPETENCIA").AsInteger();
    MesMaiorCompetencia = c("MM_MAIOR_COMPETENCIA").AsInteger();
    DataCreditoJuros = c("DT_CREDITO_JUROS").AsDateTime();
    DataGravacaoArquivo = c("DT_GRAVACAO_ARQUIVO").AsDateTime();
}

TTrabalhador* TContaSaldoTrabalhador::GetTrabalhador()
{
    // Built once and kept: the PIS used is the one in the fields at the first call, and later
    // loads keep returning this object until Limpar. When CarregaRelacionados is false the object
    // comes back unloaded.
    if (!FTrabalhador) {
        FTrabalhador = std::make_unique<TTrabalhador>(*Utils);
        if (CarregaRelacionados)
            FTrabalhador->CarregarPorPIS(PIS);
    }
    return FTrabalhador.get();
}

TVinculo* TContaSaldoTrabalhador::GetVinculo()
{
    if (!FVinculo) {
        FVinculo = std::make_unique<TVinculo>(*Utils);
        // The key is set even when CarregaRelacionados is false, so a caller can load the bond
        // later from it; the object is kept until Limpar.
        FVinculo->DefinirChave(Chave());
        if (CarregaRelacionados)
            FVinculo->CarregarVinculo();
    }
    return FVinculo.get();
}

TRescisao* TContaSaldoTrabalhador::GetRescisao()
{
    if (!FRescisao) {
        FRescisao = std::make_unique<TRescisao>(*Utils);
        // As with the bond, the key is given even when nothing is loaded, and the object outlives
        // later loads until Limpar.
        FRescisao->Chave = Chave();
        if (CarregaRelacionados)
            FRescisao->CarregarRescisao(Chave());
    }
    return FRescisao.get();
}

void TContaSaldoTrabalhador::Carregar(const QString& condicao, const TParametros& parametros, const QString& ordem)
{
    // The condition comes without WHERE; ordem is appended as text, so it takes column names only,
    // never values. The values must follow the order of their marks in the whole statement.
    Consulta = ClausulaSelect + ClausulaFrom + QStringLiteral("WHERE ") + condicao;
    if (!ordem.isEmpty())
        Consulta += QStringLiteral(" ORDER BY ") + ordem;
    SetDataSet(Utils->OpenQuery(Consulta, parametros));
    Primeiro();
}

void TContaSaldoTrabalhador::CarregarDaEmpresa(const QString& ordem)
{
    Carregar(TChaveVinculo::CondicaoEmpresa(QStringLiteral("CTAEPR")) + QStringLiteral(" AND ") + SemSituacao3,
             Chave().ParametrosEmpresa(), ordem);
}

void TContaSaldoTrabalhador::CarregarPorPIS(const QString& ordem, qint64 pis)
{
    Carregar(QStringLiteral("CTAEPR.NU_PIS = ? AND ") + SemSituacao3, {Sql::Numero(pis)}, ordem);
}

void TContaSaldoTrabalhador::CarregarDoVinculo(const QList<int>& situacoes)
{
    TParametros parametros = Chave().Parametros();
    // With no situations asked for, situation 3 is left out; a list replaces that rule, so asking
    // for {0, 3} returns both. MarcasNumeros appends one value per situation after the key's
    // values, matching the marks, since the key's condition comes first in the statement.
    const QString filtro = situacoes.isEmpty()
        ? SemSituacao3
        : QStringLiteral("COALESCE(CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, 0) IN (%1)")
              .arg(MarcasNumeros(situacoes, parametros));
    Carregar(TChaveVinculo::Condicao(QStringLiteral("CTAEPR")) + QStringLiteral(" AND ") + filtro, parametros,
             QString());
}

void TContaSaldoTrabalhador::CarregarPorEstadoMovimento(const QList<int>& estados, bool somenteEmpresa,
                                                        const QStringList& contas)
{
    // Values are appended in the order of their marks in the condition: the states first, then the
    // company's key when somenteEmpresa, then the account numbers.
    TParametros parametros;
    QString condicao = QStringLiteral("COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) IN (%1) AND ")
                           .arg(MarcasNumeros(estados, parametros))
        + SemSituacao3;
    if (somenteEmpresa) {
        condicao += QStringLiteral(" AND ") + TChaveVinculo::CondicaoEmpresa(QStringLiteral("CTAEPR"));
        parametros = parametros + Chave().ParametrosEmpresa();
    }
    if (!contas.isEmpty()) {
        QList<qint64> numeros;
        // The account texts are turned into numbers with TextoParaInt64 before binding, one value
        // per text.
        for (const QString& c : contas)
            numeros << U::TextoParaInt64(c);
        condicao += QStringLiteral(" AND CTAEPR.NU_EMPREGADO_VORNA IN (%1)").arg(MarcasNumeros(numeros, parametros));
    }
    // The join to the bond table is what lets the condition test IC_ESTADO_MOVIMENTO; the five key
    // columns are matched one by one.
    Consulta = ClausulaSelect + ClausulaFrom
        + QStringLiteral("INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = "
                         "CTAEPR.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = CTAEPR.NU_INSCRICAO AND VINC.NU_PIS "
                         "= CTAEPR.NU_PIS AND VINC.NU_CATEGORIA = CTAEPR.NU_CATEGORIA AND "
                         "VINC.DT_ADMISSAO_VINCULO = CTAEPR.DT_ADMISSAO_VINCULO WHERE ")
        + condicao;
    SetDataSet(Utils->OpenQuery(Consulta, parametros));
    Primeiro();
}

bool TContaSaldoTrabalhador::LocalizarConta(int tipo, int categoria, qint64 conta, qint64 pis, TDateTime admissao,
                                            qint64 inscricao)
{
    // Searches only the rows already loaded, starting from the first; no query runs, and with no
    // data set the answer is false.
    TClientDataSet* ds = GetDataSet();
    if (!ds)
        return false;
    // On a match the cursor stays on that row and its columns become the fields; with no match the
    // cursor ends past the last row and the fields keep their earlier values.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const auto c = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
        // DateOf drops the time part on both sides, so an admission stored with a time still
        // matches the date asked for.
        if (c("NU_TIPO_INSO_EMPRA").AsInteger() == tipo && c("NU_CATEGORIA").AsInteger() == categoria
            && c("NU_EMPREGADO_VORNA").AsInt64() == conta && c("NU_PIS").AsInt64() == pis
            && DateOf(c("DT_ADMISSAO_VINCULO").AsDateTime()) == DateOf(admissao)
            && c("NU_INSCRICAO").AsInt64() == inscricao) {
            CarregarCampos();
            return true;
        }
    }
    return false;
}

bool TContaSaldoTrabalhador::Existe(const QString& condicaoExtra)
{
    // condicaoExtra is appended right after the key's condition, so it must begin with " AND"; the
    // key's values are the only ones bound.
    return !Utils
                ->OpenQuery(QStringLiteral("SELECT NU_PIS FROM VTQTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                                + TChaveVinculo::Condicao() + condicaoExtra,
                            Chave().Parametros())
                ->IsEmpty();
}

bool TContaSaldoTrabalhador::ExisteSaldoPISSituacao2()
{
    return Existe(QStringLiteral(" AND NU_SITUACAO_PIS = 2 AND VR_SALDO_RESCISORIO > 0"));
}

bool TContaSaldoTrabalhador::ExisteSaldoPositivo() { return Existe(QStringLiteral(" AND VR_SALDO_RESCISORIO > 0")); }

Decimal TContaSaldoTrabalhador::SomaSaldos()
{
    // Adds the balances of every row of the bond, situation 3 included, since no situation filter
    // is applied here.
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM "
                                              "VTQTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                                   + TChaveVinculo::Condicao(),
                               Chave().Parametros());
    return ds->FieldByName(QStringLiteral("SOMA")).AsDecimal();
}

// Situations up to 3 pass, negative ones included; any greater value fails with "0216".
bool TContaSaldoTrabalhador::ValidarSituacaoConta() { return SituacaoConta > 3 ? Reprovar("0216") : Aprovar(); }

bool TContaSaldoTrabalhador::ValidarNumeroConta()
{
    // Situation 3 marks a bond without account data, so an account number there fails; other
    // situations may carry any number.
    return (SituacaoConta == 3 && NumeroContaVorna != 0) ? Reprovar("0282") : Aprovar();
}

bool TContaSaldoTrabalhador::ValidarSaldoSituacao()
{
    // Only situation 0 may carry a positive balance; a zero or negative balance passes in every
    // situation.
    return (SituacaoConta != 0 && Saldo.Sinal() > 0) ? Reprovar("0379") : Aprovar();
}

bool TContaSaldoTrabalhador::ValidarSituacaoPIS()
{
    // Outside situation 3 the PIS situation must be 1 or 2; in situation 3 it must be 0. For
    // example, situation 1 with PIS situation 0 fails with "0285".
    if (SituacaoConta != 3 && (SituacaoPIS < 1 || SituacaoPIS > 2))
        return Reprovar("0285");
    if (SituacaoConta == 3 && SituacaoPIS != 0)
        return Reprovar("0345");
    return Aprovar();
}

bool TContaSaldoTrabalhador::ValidarMaiorCompetencia()
{
    // Unlike the other checks, this one writes CodigoErro itself and checks both month and year
    // without returning early. Example: situation 1, month 13, year 1950: the month sets "0034",
    // the year replaces it with "0102", and false comes back. Month 0 and year 0 pass outside
    // situation 3.
    CodigoErro.clear();
    if (SituacaoConta == 3 && MesMaiorCompetencia != 0)
        CodigoErro = QStringLiteral("0286");
    else if (SituacaoConta != 3 && MesMaiorCompetencia > 12)
        CodigoErro = QStringLiteral("0034");
    // The year is checked after the month; its code replaces the month's.
    if (SituacaoConta == 3 && AnoMaiorCompetencia != 0)
        CodigoErro = QStringLiteral("0286");
    else if (SituacaoConta != 3 && AnoMaiorCompetencia > 0 && AnoMaiorCompetencia < 1967)
        CodigoErro = QStringLiteral("0102");
    return CodigoErro.isEmpty();
}

bool TContaSaldoTrabalhador::ValidarDataCreditoJuros()
{
    // When the company account has a situation other than 0 the interest date must be empty; with
    // situation 0 a date before 1 January 1967 fails with "0369".
    const bool temData = DataCreditoJuros != DataNula;
    if (SituacaoContaEmpresa != 0 && temData)
        return Reprovar("0346");
    if (SituacaoContaEmpresa == 0 && DataCreditoJuros < EncodeDate(1967, 1, 1))
        return Reprovar("0369");
    return Aprovar();
}

void TContaSaldoTrabalhador::Incluir(bool atualizarRescisao)
{
    // The insert and, when asked, the rescission balance update share one unit of work; Confirmar
    // is reached only when both calls returned.
    TUnidadeTrabalho unidade(*Utils);
    // The values follow the statement's column list: the key's columns first, then the rest in the
    // same order, so a column added there needs its value at the same place here.
    const TParametros valores = Chave().Parametros()
        + TParametros{Sql::Texto(NomeEmpregado),
                      Sql::Numero(NumeroContaVorna),
                      Sql::Numero(SituacaoConta),
                      Sql::Numero(SituacaoPIS),
                      Sql::Numero(AnoMaiorCompetencia),
                      Sql::Numero(MesMaiorCompetencia),
                      TParametro(Saldo.Normalizado()),
                      Sql::Data(DataGravacaoArquivo, true, false),
                      Sql::Numero(SituacaoContaEmpresa),
                      Sql::Numero(NumeroEmpresaVorna),
                      Sql::Data(DataCreditoJuros, true, false)};
    Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG10_CONTA_EMPREGADO_FGTS (") + TChaveVinculo::Colunas()
                          + QStringLiteral(", NO_EMPREGADO, NU_EMPREGADO_VORNA, NU_SITUACAO_CONTA_EMPREGADO, "
                                           "NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
                                           "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, NU_SITUACAO_CONTA_EMPRESA, "
                                           "NU_EMPRESA_VORNA, DT_CREDITO_JUROS) VALUES (")
                          + TChaveVinculo::Marcas() + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      valores);
    // A temporary TTrabalhador on the same connection recomputes the bond's rescission balance
    // after the new row has been inserted.
    if (atualizarRescisao)
        TTrabalhador(*Utils).AtualizarSaldoRescisorio(Chave());
    unidade.Confirmar();
}

void TContaSaldoTrabalhador::Excluir(bool empresaToda, bool umaConta, bool manterFechados)
{
    // The bond columns are compared one by one (a two-digit category must match).
    QString condicao = empresaToda ? TChaveVinculo::CondicaoEmpresa(QStringLiteral("CTAEPG"))
                                   : TChaveVinculo::Condicao(QStringLiteral("CTAEPG"));
    // The values match the condition chosen: the company key's values, or the whole bond key's.
    TParametros parametros = empresaToda ? Chave().ParametrosEmpresa() : Chave().Parametros();
    // The account number's value goes after the key's, as its mark follows the key's condition.
    if (umaConta) {
        condicao += QStringLiteral(" AND CTAEPG.NU_EMPREGADO_VORNA = ?");
        parametros.push_back(Sql::Numero(NumeroContaVorna));
    }
    // SemVinculoFechado refers to the alias CTAEPG, which is why the DELETE names the table with
    // that alias.
    if (manterFechados)
        condicao += QStringLiteral(" AND ") + SemVinculoFechado();
    // Runs outside any unit of work, in whatever transaction the caller holds; the deleted count
    // is not checked, so finding nothing to delete raises nothing.
    Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE ") + condicao, parametros);
}

QString TContaSaldoTrabalhador::SemVinculoFechado()
{
    // Correlated to the outer row through CTAEPG; a bond whose movement state is NULL counts as 0,
    // so it is not spared and its accounts are deleted.
    return QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO VINC WHERE VINC.NU_TIPO_INSO_EMPRA = "
        "CTAEPG.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = CTAEPG.NU_INSCRICAO AND VINC.NU_PIS = CTAEPG.NU_PIS AND "
        "VINC.NU_CATEGORIA = CTAEPG.NU_CATEGORIA AND VINC.DT_ADMISSAO_VINCULO = CTAEPG.DT_ADMISSAO_VINCULO AND "
        "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) IN (2, 3))");
}
