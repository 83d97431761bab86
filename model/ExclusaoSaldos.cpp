/*
 * Deletes loaded balance accounts, either for a whole company or for one account of a bond. Each
 * delete opens a TUnidadeTrabalho and removes the name-divergence rows tied to the accounts before
 * the accounts themselves. It then re-sums each affected bond through
 * TTrabalhador::AtualizarSaldoRescisorio and calls Confirmar last. Accounts that fail
 * TContaSaldoTrabalhador::SemVinculoFechado are never deleted: a company delete leaves them in
 * place and reports what remains, and a single-account delete refuses with a code.
 */
#include "model/ExclusaoSaldos.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TTrabalhador.h"
#include "util/ENegocio.h"

namespace ExclusaoSaldos {

namespace {

// Two placeholders, type and inscription in that order. Every query built on it binds those two
// values first.
const QString DaEmpresa = QStringLiteral("CTAEPG.NU_TIPO_INSO_EMPRA = ? AND CTAEPG.NU_INSCRICAO = ?");

// The bonds that have a rescission row to re-sum: the single-bond update
// requires that row.
QList<TChaveVinculo> VinculosAbertos(TIbxUtils& banco, const TParametros& empresa)
{
    // The join keeps only bonds that have a rescission row, and DISTINCT yields one key per bond
    // even when the bond has several accounts. TChaveVinculo::Ler reads the five selected key
    // columns.
    auto ds = banco.OpenQuery(
        QStringLiteral("SELECT DISTINCT CTAEPG.NU_TIPO_INSO_EMPRA, CTAEPG.NU_INSCRICAO, CTAEPG.NU_PIS, "
                       "CTAEPG.NU_CATEGORIA, CTAEPG.DT_ADMISSAO_VINCULO FROM VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG "
                       "JOIN VTQTBG06_INFORMACAO_RESCISAO R ON R.NU_TIPO_INSO_EMPRA = CTAEPG.NU_TIPO_INSO_EMPRA AND "
                       "R.NU_INSCRICAO = CTAEPG.NU_INSCRICAO AND R.NU_PIS = CTAEPG.NU_PIS AND R.NU_CATEGORIA = "
                       "CTAEPG.NU_CATEGORIA AND R.DT_ADMISSAO_VINCULO = CTAEPG.DT_ADMISSAO_VINCULO WHERE ")
            + DaEmpresa + QStringLiteral(" AND ") + TContaSaldoTrabalhador::SemVinculoFechado(),
        empresa);
    QList<TChaveVinculo> chaves;
    for (ds->First(); !ds->Eof(); ds->Next())
        chaves << TChaveVinculo::Ler(*ds);
    return chaves;
}

// A divergence row matches an account on the five bond key columns plus the account number.
// condicaoContas is appended inside the EXISTS, so it must use the alias CTAEPG and its
// placeholders must be the ones parametros fills. The trailing ')' closes the EXISTS.
void ExcluirDivergencias(TIbxUtils& banco, const QString& condicaoContas, const TParametros& parametros)
{
    banco.ExecuteSQL(
        QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL ALT WHERE EXISTS (SELECT 1 FROM "
                       "VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE CTAEPG.NU_TIPO_INSO_EMPRA = ALT.NU_TIPO_INSO_EMPRA "
                       "AND CTAEPG.NU_INSCRICAO = ALT.NU_INSCRICAO AND CTAEPG.NU_PIS = ALT.NU_PIS AND "
                       "CTAEPG.NU_CATEGORIA = ALT.NU_CATEGORIA AND CTAEPG.DT_ADMISSAO_VINCULO = "
                       "ALT.DT_ADMISSAO_VINCULO AND CTAEPG.NU_EMPREGADO_VORNA = ALT.NU_EMPREGADO_VORNA_ALT_CDSTL AND ")
            + condicaoContas + u')',
        parametros);
}

} // namespace

TResultadoEmpresa ExcluirDaEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao)
{
    const TParametros empresa{Sql::Numero(tipo), Sql::Numero(inscricao)};
    const QString abertas = DaEmpresa + QStringLiteral(" AND ") + TContaSaldoTrabalhador::SemVinculoFechado();
    TUnidadeTrabalho unidade(banco);
    TResultadoEmpresa resultado;
    // The bonds are listed before the delete, because afterwards their accounts are gone and the
    // join would find nothing.
    resultado.Recalculados = VinculosAbertos(banco, empresa);
    // Divergences are deleted first because their EXISTS looks up the accounts, which the next
    // statement removes.
    ExcluirDivergencias(banco, abertas, empresa);
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE ") + abertas, empresa);
    TTrabalhador trabalhador(banco);
    // Each listed bond is re-summed from the accounts it has left.
    for (const TChaveVinculo& chave : resultado.Recalculados)
        trabalhador.AtualizarSaldoRescisorio(chave);
    // Counts and sums the company's accounts that survived the delete, leaving out situation 3.
    auto resto = banco.OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS CONTAS, SUM(CTAEPG.VR_SALDO_RESCISORIO) AS SALDO FROM "
                       "VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE ")
            + DaEmpresa + QStringLiteral(" AND COALESCE(CTAEPG.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3"),
        empresa);
    // A single remaining account is enough to make RestamContas true.
    resultado.RestamContas = resto->FieldByName(QStringLiteral("CONTAS")).AsInteger() > 0;
    resultado.SaldoRestante = resto->FieldByName(QStringLiteral("SALDO")).AsDecimal();
    unidade.Confirmar();
    return resultado;
}

bool ContasDeVinculosFechados(TIbxUtils& banco, int tipo, qint64 inscricao)
{
    // NOT of the same condition the delete applies, so this counts the company's accounts of the
    // kind ExcluirDaEmpresa keeps.
    auto fechadas = banco.OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS CONTAS FROM VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG "
                       "WHERE ")
            + DaEmpresa + QStringLiteral(" AND NOT ") + TContaSaldoTrabalhador::SemVinculoFechado(),
        {Sql::Numero(tipo), Sql::Numero(inscricao)});
    return fechadas->FieldByName(QStringLiteral("CONTAS")).AsInteger() > 0;
}

void ExcluirConta(TIbxUtils& banco, const TChaveVinculo& vinculo, qint64 conta)
{
    // The bond key condition plus the account number. parametros holds the bond's values followed
    // by the account, matching the placeholder order.
    const QString daConta = TChaveVinculo::Condicao(QStringLiteral("CTAEPG"))
        + QStringLiteral(" AND CTAEPG.NU_EMPREGADO_VORNA = ?");
    const TParametros parametros = vinculo.Parametros() + TParametros{Sql::Numero(conta)};
    TUnidadeTrabalho unidade(banco);
    // One query serves both checks: CONTAS counts the matching rows and FECHADAS counts those
    // failing SemVinculoFechado. For example, one account of a closed bond gives CONTAS 1 and
    // FECHADAS 1, which raises SR0231.
    auto estado = banco.OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS CONTAS, SUM(CASE WHEN ") + TContaSaldoTrabalhador::SemVinculoFechado()
            + QStringLiteral(" THEN 0 ELSE 1 END) AS FECHADAS FROM VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE ")
            + daConta,
        parametros);
    // Both checks come before any DELETE, so raising either code leaves the rows untouched.
    if (estado->FieldByName(QStringLiteral("CONTAS")).AsInteger() == 0)
        throw ENegocio::ComCodigo(QStringLiteral("SR0092"));
    if (estado->FieldByName(QStringLiteral("FECHADAS")).AsInteger() > 0)
        throw ENegocio::ComCodigo(QStringLiteral("SR0231"));
    ExcluirDivergencias(banco, daConta, parametros);
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE ") + daConta, parametros);
    // A temporary TTrabalhador re-sums the bond after its account is gone.
    TTrabalhador(banco).AtualizarSaldoRescisorio(vinculo);
    unidade.Confirmar();
}

} // namespace ExclusaoSaldos
