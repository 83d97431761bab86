/*
 * Stores the pending registration changes of VTQTBG05_ALTERACAO_CADASTRAL through the TNegocio
 * base. CarregarCampos fills the public fields from the current row. Incluir, Alterar and Excluir
 * write those fields back, keyed by the bond key that Chave builds from them, and the key's text
 * fields become numbers only at that point. Confirmar settles a bond's name divergences in its own
 * unit of work. GetTrabalhador loads the worker by PIS once and keeps it until Limpar drops it.
 */
#include "model/TAlteracaoCadastral.h"

#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TTrabalhador.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

// The qualified call sets this class's SQL clauses and zeroed numbers while the object is being
// constructed.
TAlteracaoCadastral::TAlteracaoCadastral(TIbxUtils& banco) : TNegocio(banco) { TAlteracaoCadastral::Inicializar(); }

TAlteracaoCadastral::~TAlteracaoCadastral() = default;

void TAlteracaoCadastral::Inicializar()
{
    ClausulaSelect = QStringLiteral("SELECT * ");
    ClausulaFrom = QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL ");
    TipoAlteracao = 0;
    NumeroEmpresaVorna = NumeroEmpregadoVorna = 0;
}

// Only the cached worker is dropped. The next GetTrabalhador call builds it again and, when
// CarregaRelacionados is set, reloads it.
void TAlteracaoCadastral::Limpar() { FTrabalhador.reset(); }

void TAlteracaoCadastral::CarregarCampos()
{
    // The base reads its own state first; the named columns below are then read from the same
    // current row.
    TNegocio::CarregarCampos();
    const auto c = [&](const char* nome) { return Campo(QLatin1String(nome)); };
    TipoInscricao = c("NU_TIPO_INSO_EMPRA").AsString();
    Inscricao = c("NU_INSCRICAO").AsString();
    PIS = c("NU_PIS").AsString();
    Categoria = c("NU_CATEGORIA").AsString();
    DataAdmissao = c("DT_ADMISSAO_VINCULO").AsDateTime();
    TipoAlteracao = c("NU_TIPO_ALTERACAO").AsInteger();
    ConteudoAnterior = c("DE_CONTEUDO_ANTERIOR").AsString();
    Confirmacao = c("IC_CONFIRMACAO").AsString();
    NumeroEmpresaVorna = c("NU_EMPRESA_VORNA_ALT_CADASTRAL").AsInt64();
    NumeroEmpregadoVorna = c("NU_EMPREGADO_VORNA_ALT_CDSTL").AsInt64();
}

TTrabalhador* TAlteracaoCadastral::GetTrabalhador()
{
    // Built on first use. Later calls return the same object without reloading, even after PIS has
    // changed. When CarregaRelacionados is false the worker is never loaded.
    if (!FTrabalhador) {
        FTrabalhador = std::make_unique<TTrabalhador>(*Utils);
        if (CarregaRelacionados)
            FTrabalhador->CarregarPorPIS(U::TextoParaInt64(PIS));
    }
    return FTrabalhador.get();
}

TChaveVinculo TAlteracaoCadastral::Chave() const
{
    // TextoParaInt64 turns the text fields into the key's numbers; DataAdmissao is used as it is.
    return {static_cast<int>(U::TextoParaInt64(TipoInscricao)), U::TextoParaInt64(Inscricao), U::TextoParaInt64(PIS),
            static_cast<int>(U::TextoParaInt64(Categoria)), DataAdmissao};
}

void TAlteracaoCadastral::Incluir()
{
    // The ten markers are the key columns from TChaveVinculo::Colunas followed by the five change
    // fields. The values follow the same order: first the key's parameters, then the five fields.
    Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (") + TChaveVinculo::Colunas()
                          + QStringLiteral(", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                                           "NU_EMPRESA_VORNA_ALT_CADASTRAL, NU_EMPREGADO_VORNA_ALT_CDSTL) VALUES "
                                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      Chave().Parametros()
                          + TParametros{Sql::Numero(TipoAlteracao), Sql::Texto(ConteudoAnterior),
                                        Sql::Texto(Confirmacao), Sql::Numero(NumeroEmpresaVorna),
                                        Sql::Numero(NumeroEmpregadoVorna)});
}

void TAlteracaoCadastral::Alterar()
{
    // Values follow the markers in the order they appear in the text: the four SET values, then
    // the key, the change type and the worker number of the WHERE clause.
    TParametros parametros{Sql::Texto(ConteudoAnterior), Sql::Texto(Confirmacao), Sql::Numero(NumeroEmpresaVorna),
                           Sql::Numero(NumeroEmpregadoVorna)};
    const TParametros condicao = Chave().Parametros()
        + TParametros{Sql::Numero(TipoAlteracao), Sql::Numero(NumeroEmpregadoVorna)};
    parametros.insert(parametros.end(), condicao.begin(), condicao.end());
    // ExigirLinha receives the number of rows updated. Zero means the change row is gone.
    ExigirLinha(Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG05_ALTERACAO_CADASTRAL SET DE_CONTEUDO_ANTERIOR = ?, IC_CONFIRMACAO = ?, "
                       "NU_EMPRESA_VORNA_ALT_CADASTRAL = ?, NU_EMPREGADO_VORNA_ALT_CDSTL = ? WHERE ")
            + TChaveVinculo::Condicao()
            + QStringLiteral(" AND NU_TIPO_ALTERACAO = ? AND NU_EMPREGADO_VORNA_ALT_CDSTL = ?"),
        parametros));
}

void TAlteracaoCadastral::Excluir(bool todas)
{
    QString sql = QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL");
    TParametros parametros;
    // With todas false the company is always a filter, and each other key field narrows the delete
    // only when it is filled. For example, PIS 0, a blank category, no admission date and type 0
    // delete every change of the company.
    if (!todas) {
        const TChaveVinculo c = Chave();
        sql += QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ?");
        parametros = {Sql::Numero(c.TipoInscricao), Sql::Numero(c.Inscricao)};
        // Appends the clause and its value together, so the markers and the parameters stay in
        // step.
        const auto filtrar = [&](bool informado, const char* condicao, TParametro valor) {
            if (!informado)
                return;
            sql += QLatin1String(condicao);
            parametros.push_back(std::move(valor));
        };
        filtrar(c.PIS > 0, " AND NU_PIS = ?", Sql::Numero(c.PIS));
        filtrar(!Categoria.trimmed().isEmpty(), " AND NU_CATEGORIA = ?", Sql::Numero(c.Categoria));
        filtrar(DataAdmissao > 0, " AND DT_ADMISSAO_VINCULO = ?", Sql::Data(DataAdmissao, true, false));
        filtrar(TipoAlteracao > 0, " AND NU_TIPO_ALTERACAO = ?", Sql::Numero(TipoAlteracao));
    }
    Utils->ExecuteSQL(sql, parametros);
}

bool TAlteracaoCadastral::NomeConfere(const QString& nome, qint64 pis)
{
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ?"),
                               {Sql::Numero(pis)});
    // Compares names without regard to case. An unknown PIS counts as a mismatch.
    return !ds->IsEmpty() && ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().toUpper() == nome.toUpper();
}

bool TAlteracaoCadastral::ExisteDivergenciaNome()
{
    QString sql = QStringLiteral("SELECT NU_PIS FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE ") + TChaveVinculo::Condicao()
        + QStringLiteral(" AND NU_TIPO_ALTERACAO = ?");
    TParametros parametros = Chave().Parametros() + TParametros{Sql::Numero(AlteracaoNome)};
    // Without an operator worker number, any name-change row of the bond counts.
    if (NumeroEmpregadoVorna > 0) {
        sql += QStringLiteral(" AND NU_EMPREGADO_VORNA_ALT_CDSTL = ?");
        parametros.push_back(Sql::Numero(NumeroEmpregadoVorna));
    }
    return !Utils->OpenQuery(sql, parametros)->IsEmpty();
}

void TAlteracaoCadastral::Confirmar(int tipo, int categoria, const QString& escolha, const QString& nome,
                                    TDateTime admissao, qint64 pis, qint64 inscricao)
{
    const TChaveVinculo chave{tipo, inscricao, pis, categoria, admissao};
    // Both branches run in one unit of work. An exception leaves before Confirmar, so the unit is
    // not confirmed.
    TUnidadeTrabalho unidade(*Utils);
    // "N": the given name goes onto the worker, and every change row of the bond is deleted.
    if (escolha == QLatin1String("N")) {
        ExigirLinha(Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG03_EMPREGADO SET NO_EMPREGADO = ? WHERE NU_PIS = ?"),
                                      {Sql::Texto(nome), Sql::Numero(pis)}));
        Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE ") + TChaveVinculo::Condicao(),
                          chave.Parametros());
    } else {
        // Otherwise the bond's account that carries the given name is looked up. When it is found,
        // its change row is marked 'S' before the pending rows are deleted.
        auto conta = Utils->OpenQuery(QStringLiteral("SELECT NU_EMPREGADO_VORNA FROM VTQTBG10_CONTA_EMPREGADO_FGTS "
                                                     "WHERE ")
                                          + TChaveVinculo::Condicao() + QStringLiteral(" AND NO_EMPREGADO = ?"),
                                      chave.Parametros() + TParametros{Sql::Texto(nome)});
        if (!conta->IsEmpty())
            Utils->ExecuteSQL(
                QStringLiteral("UPDATE VTQTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S' WHERE ")
                    + TChaveVinculo::Condicao() + QStringLiteral(" AND NU_EMPREGADO_VORNA_ALT_CDSTL = ?"),
                chave.Parametros()
                    + TParametros{Sql::Numero(conta->FieldByName(QStringLiteral("NU_EMPREGADO_VORNA")).AsInt64())});
        // Runs whether or not an account was found. Every change still marked 'N' is deleted, so a
        // name that matches no account clears all pending rows of the bond.
        Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE ") + TChaveVinculo::Condicao()
                              + QStringLiteral(" AND IC_CONFIRMACAO = 'N'"),
                          chave.Parametros());
    }
    unidade.Confirmar();
}
