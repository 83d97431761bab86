/*
 * Loads, checks and writes company rows of VTQTBG02_EMPRESA on top of TEstabelecimento, which
 * supplies the select, the key condition and its values. A row in state 'E' is a company, 'R' is
 * only a responsible party and 'A' is both; the loaders see only 'E' and 'A'. Incluir, Alterar and
 * Excluir each run inside one TUnidadeTrabalho, confirmed last. Atualizar is shared by Alterar and
 * by Incluir when the row already exists as a responsible party's.
 */
#include "model/TEmpresa.h"

#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TTrabalhador.h"
#include "util/TUtilitarios.h"

#include <limits>

using U = TUtilitarios;

// Rows in state 'R' are left out of every loader; they show up only once UnirResponsavel has set
// them to 'A'.
const QString TEmpresa::CondicaoEmpresas = QStringLiteral("EMP.IC_ESTADO_EMPRESA IN ('E', 'A')");
const QString TEmpresa::OrdemEmpresas = QStringLiteral(
    " ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO");

TEmpresa::TEmpresa(TIbxUtils& banco) : TEstabelecimento(banco) { TEmpresa::Inicializar(); }

void TEmpresa::Inicializar()
{
    TEstabelecimento::Inicializar();
    CNAE.clear();
    FPAS.clear();
    OpcaoSimples = 0;
    SaldoEmpresa = Decimal();
}

void TEmpresa::CarregarCampos()
{
    TEstabelecimento::CarregarCampos();
    CNAE = Campo(QStringLiteral("NU_IBGE")).AsString();
    FPAS = Campo(QStringLiteral("FPAS")).AsString();
    OpcaoSimples = Campo(QStringLiteral("SIMPLES")).AsInteger();
    // SALDO_EMPRESA is a column only of the rows of CarregarComSaldo; after any other load the
    // balance is set to zero.
    SaldoEmpresa = ExisteCampo(QStringLiteral("SALDO_EMPRESA")) ? Campo(QStringLiteral("SALDO_EMPRESA")).AsDecimal()
                                                                : Decimal();
}

bool TEmpresa::CarregarEmpresa(int tipo, qint64 inscricao)
{
    // The load is recorded with GuardarCadastro, or cleared with EsquecerCadastro on a miss;
    // Alterar later calls ConferirCadastro before it writes.
    const bool achou = Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas + QStringLiteral(" AND ")
                                 + CondicaoChave(QStringLiteral("EMP")),
                             ParametrosChave(tipo, inscricao));
    if (achou)
        GuardarCadastro();
    else
        EsquecerCadastro();
    return achou;
}

std::unique_ptr<TClientDataSet> TEmpresa::LerDosVinculos(const QString& condicao, const TParametros& parametros) const
{
    // The caller's condition goes inside the EXISTS on the bond table, alias V, and the closing
    // parenthesis is added here; its values are the only ones bound.
    return Utils->OpenQuery(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas
                                + QStringLiteral(" AND EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE "
                                                 "V.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = "
                                                 "EMP.NU_INSCRICAO AND ")
                                + condicao + u')',
                            parametros);
}

void TEmpresa::CarregarTodas() { Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas + OrdemEmpresas); }

void TEmpresa::CarregarComVinculos()
{
    Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas
          + QStringLiteral(" AND EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO VINC WHERE "
                           "VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO)")
          + OrdemEmpresas);
}

void TEmpresa::PesquisarPorNome(const QString& parte)
{
    // The cast types the pattern, not the 40-character column: a longer pattern
    // finds nothing instead of being refused by the engine.
    Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas
              + QStringLiteral(" AND EMP.NO_RAZAO_SOCIAL LIKE ") + Sql::MarcaTexto() + OrdemEmpresas,
          {Sql::TextoLiteral(u'%' + parte + u'%')});
}

void TEmpresa::CarregarComSaldo(int tipo, bool todas, const QString& ordem, qint64 pis, qint64 inscricao)
{
    // The LEFT JOIN sums the account balances per company; COALESCE keeps joined rows whose
    // account situation is NULL, including the single NULL row of a company with no account.
    QString sql = ClausulaSelect + QStringLiteral(", SUM(TRAB.VR_SALDO_RESCISORIO) AS SALDO_EMPRESA ") + ClausulaFrom
        + QStringLiteral("LEFT JOIN VTQTBG10_CONTA_EMPREGADO_FGTS TRAB ON TRAB.NU_TIPO_INSO_EMPRA = "
                         "EMP.NU_TIPO_INSO_EMPRA AND TRAB.NU_INSCRICAO = EMP.NU_INSCRICAO WHERE ")
        + CondicaoEmpresas + QStringLiteral(" AND COALESCE(TRAB.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3");
    TParametros parametros;
    // A zero or negative value adds no condition, and with todas none is added. Example: todas
    // false, tipo 1, inscricao 0 and pis 5 add only the type and PIS conditions and their two
    // values, in that order.
    const auto filtrar = [&](const char* condicao, qint64 valor) {
        if (valor <= 0)
            return;
        sql += QLatin1String(condicao);
        parametros.push_back(Sql::Numero(valor));
    };
    if (!todas) {
        filtrar(" AND EMP.NU_TIPO_INSO_EMPRA = ?", tipo);
        filtrar(" AND EMP.NU_INSCRICAO = ?", inscricao);
        filtrar(" AND TRAB.NU_PIS = ?", pis);
    }
    // The grouping lists the company's columns, so each company gives one row. HAVING keeps sums
    // of zero or more, which leaves out a company with no account row, whose sum is NULL.
    sql += QStringLiteral(" GROUP BY EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NU_SIMPLES, EMP.SG_UF, EMP.NU_IBGE, "
                          "EMP.NU_INSS, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.NU_DDD, "
                          "EMP.NU_TELEFONE, EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO, "
                          "EMP.NO_RAZAO_SOCIAL HAVING SUM(TRAB.VR_SALDO_RESCISORIO) >= 0 ");
    // The order is a list of columns chosen by the caller, never a value.
    if (!ordem.isEmpty())
        sql += QStringLiteral("ORDER BY ") + ordem;
    Abrir(sql, parametros);
}

bool TEmpresa::LocalizarInscricao(const QString& inscricao)
{
    TClientDataSet* ds = GetDataSet();
    if (!ds)
        Campo(QStringLiteral("NU_INSCRICAO")); // raises "DataSet não inicializado"
    if (U::Vazio(inscricao))
        return false;
    // The text is compared as a number, so leading zeros do not matter. The scan starts at the
    // first row and, on a match, leaves the cursor there with the fields loaded.
    const qint64 procurada = U::TextoParaInt64(inscricao);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64() == procurada) {
            CarregarCampos();
            return true;
        }
    }
    return false;
}

int TEmpresa::ContarVinculos(int tipo, int categoria, bool igual, qint64 inscricao)
{
    // Counts the company's bonds whose category equals categoria (igual) or differs from it; the
    // category's value follows the key's, as its mark does.
    TParametros parametros = ParametrosChave(tipo, inscricao);
    parametros.push_back(Sql::Numero(categoria));
    auto ds = Utils->OpenQuery(
        QStringLiteral("SELECT COUNT(NU_TIPO_INSO_EMPRA) AS CONTA FROM VTQTBG04_VINCULO_EMPREGATICIO "
                       "WHERE ")
            + CondicaoChave() + QStringLiteral(" AND NU_CATEGORIA ")
            + (igual ? QStringLiteral("=") : QStringLiteral("<>")) + QStringLiteral(" ?"),
        parametros);
    return ds->FieldByName(QStringLiteral("CONTA")).AsInteger();
}

bool TEmpresa::ValidarCNAE()
{
    // An empty code fails with "0019"; anything but digits, or a code missing from the CNAE table,
    // fails with "0140".
    const QString cnae = CNAE.trimmed();
    if (cnae.isEmpty())
        return Reprovar("0019");
    if (!U::SoNumeros(cnae))
        return Reprovar("0140");
    bool numero = false;
    const qint64 codigo = cnae.toLongLong(&numero);
    // A code beyond the integer column is in no row; bound, it would be refused
    // by the engine instead of found missing.
    if (!numero || codigo > std::numeric_limits<qint32>::max())
        return Reprovar("0140");
    const bool existe = !Utils
                             ->OpenQuery(QStringLiteral("SELECT NU_IBGE FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 "
                                                        "WHERE NU_IBGE = ?"),
                                         {Sql::Numero(codigo)})
                             ->IsEmpty();
    return existe ? Aprovar() : Reprovar("0140");
}

bool TEmpresa::ValidarFPAS()
{
    const QString fpas = FPAS.trimmed();
    if (fpas.isEmpty())
        return Reprovar("0070");
    CodigoErro.clear();
    if (!U::SoNumeros(fpas))
        return Reprovar("0244");
    // Later rules run even after the table lookup failed; the last failure wins.
    // A number beyond the small-integer column is in no row (bound, the engine
    // would refuse it instead of finding it missing).
    bool cabe = false;
    const int numero = fpas.toInt(&cabe);
    // The lookup binds the text and runs only when the number parsed and fits the column.
    const bool naTabela = cabe && numero <= std::numeric_limits<qint16>::max()
        && !Utils->OpenQuery(QStringLiteral("SELECT NU_INSS FROM VTQTBT01_FPAS WHERE NU_INSS = ?"), {Sql::Texto(fpas)})
                ->IsEmpty();
    if (!naTabela)
        CodigoErro = QStringLiteral("0244");
    // FPAS 868 needs inscription type 2. A company whose FPAS is not 868 may have no bond of
    // category 6, and one with 868 only category 6 bonds. Example: FPAS "999", missing from the
    // table, on a company with a category 6 bond ends with "0429", the earlier "0244" replaced.
    if (fpas == QLatin1String("868") && TipoInscricao != 2)
        CodigoErro = QStringLiteral("0226");
    if (fpas != QLatin1String("868")) {
        if (ContarVinculos(TipoInscricao, 6, true, InscricaoNumero()) != 0)
            CodigoErro = QStringLiteral("0429");
    } else if (ContarVinculos(TipoInscricao, 6, false, InscricaoNumero()) != 0) {
        CodigoErro = QStringLiteral("0432");
    }
    return CodigoErro.isEmpty();
}

bool TEmpresa::ValidarSimples()
{
    // Every rule runs and the last failure wins. FPAS 868 needs option 1, 582 and 639 need 1 or 5,
    // the option must be in its table, and option 4 needs FPAS 604 with type 2. Example: option 4,
    // FPAS 604 and type 1 give "0126" even when the option is in the table.
    CodigoErro.clear();
    const QString fpas = FPAS.trimmed();
    if (fpas == QLatin1String("868") && OpcaoSimples != 1)
        CodigoErro = QStringLiteral("0123");
    if ((fpas == QLatin1String("582") || fpas == QLatin1String("639")) && OpcaoSimples != 1 && OpcaoSimples != 5)
        CodigoErro = QStringLiteral("0124");
    if (Utils
            ->OpenQuery(QStringLiteral("SELECT NU_SIMPLES FROM VTQTBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = ?"),
                        {Sql::Numero(OpcaoSimples)})
            ->IsEmpty())
        CodigoErro = QStringLiteral("0213");
    if (OpcaoSimples == 4 && (fpas != QLatin1String("604") || TipoInscricao != 2))
        CodigoErro = QStringLiteral("0126");
    return CodigoErro.isEmpty();
}

void TEmpresa::Atualizar()
{
    // ExigirTextosGravaveis runs before any value is built. The values follow the SET list, and
    // ComChave adds the key's values after them for the WHERE marks.
    ExigirTextosGravaveis();
    TEndereco* e = GetEndereco();
    const TParametros valores{Sql::Inteiro(OpcaoSimples),
                              Sql::Texto(e->UF),
                              Sql::Inteiro(U::TextoParaInt64(CNAE)),
                              Sql::Inteiro(U::TextoParaInt64(FPAS)),
                              Sql::Texto(RazaoSocial),
                              Sql::Texto(e->Logradouro),
                              Sql::Texto(e->Bairro),
                              ValorCEP(),
                              Sql::Texto(e->Localidade),
                              ValorDDD(),
                              ValorTelefone()};
    // The number of rows updated is handed to ExigirLinha, so the callers get the update already
    // checked.
    ExigirLinha(Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NU_SIMPLES = ?, SG_UF = ?, NU_IBGE = ?, NU_INSS = ?, "
                       "NO_RAZAO_SOCIAL = ?, DE_LOGRADOURO = ?, NO_BAIRRO = ?, NU_CEP = ?, NO_LOCALIDADE = ?, "
                       "NU_DDD = ?, NU_TELEFONE = ? WHERE ")
            + CondicaoChave(),
        ComChave(valores)));
}

void TEmpresa::Alterar()
{
    CodigoErro.clear();
    // The unit covers the check, the update and CadastroGravou. ConferirCadastro runs before
    // anything is written, and CadastroGravou only after Atualizar returned.
    TUnidadeTrabalho unidade(*Utils);
    ConferirCadastro();
    Atualizar();
    CadastroGravou();
    unidade.Confirmar();
}

void TEmpresa::Incluir()
{
    CodigoErro.clear();
    TUnidadeTrabalho unidade(*Utils);
    // The trimmed current state decides the path. 'E' or 'A' is already a company and raises
    // "0207", 'R' updates the row, and no row or any other state inserts a new row in state 'E'.
    auto atual = Utils->OpenQuery(
        QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM VTQTBG02_EMPRESA WHERE ") + CondicaoChave(), ParametrosChave());
    const QString estado = atual->IsEmpty()
        ? QString()
        : atual->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
    if (estado == QLatin1String("E") || estado == QLatin1String("A"))
        throw ENegocio::ComCodigo(QStringLiteral("0207"));
    if (estado == QLatin1String("R")) {
        // The responsible party becomes a company too: one row serves both.
        Atualizar();
        UnirResponsavel(*Utils);
    } else {
        ExigirTextosGravaveis();
        TEndereco* e = GetEndereco();
        // NO_CONTATO is written as NULL and the state as 'E'; the other values follow the column
        // list in order.
        Utils->ExecuteSQL(
            QStringLiteral(
                "INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, "
                "NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, "
                "NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, Null, ?, 'E')"),
            {Sql::Numero(TipoInscricao), Sql::Numero(InscricaoNumero()), Sql::Inteiro(OpcaoSimples), Sql::Texto(e->UF),
             Sql::Inteiro(U::TextoParaInt64(CNAE)), Sql::Inteiro(U::TextoParaInt64(FPAS)), Sql::Texto(RazaoSocial),
             Sql::Texto(e->Logradouro), Sql::Texto(e->Bairro), ValorCEP(), Sql::Texto(e->Localidade), ValorDDD(),
             ValorTelefone(), Sql::Texto(Email)});
    }
    unidade.Confirmar();
}

void TEmpresa::UnirResponsavel(TIbxUtils& banco)
{
    // Moves every row in state 'R' to 'A'; the statement has no key condition and no values.
    banco.ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R'"));
}

void TEmpresa::Excluir()
{
    TUnidadeTrabalho unidade(*Utils);
    // The company's worker records are deleted first, in the same unit as the company row.
    TTrabalhador::ExcluirRegistros(*Utils, TipoInscricao, InscricaoNumero());
    // Only one of the two statements can touch the row, as its state is either 'E' or 'A'. Their
    // counts are added, so ExigirLinha sees the row whichever statement took it.
    qint64 linhas = Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA WHERE ") + CondicaoChave()
                                          + QStringLiteral(" AND IC_ESTADO_EMPRESA = 'E'"),
                                      ParametrosChave());
    // A row that is also the responsible party goes back to responsible only.
    linhas += Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R', NU_SIMPLES = NULL, "
                       "NU_IBGE = NULL, NU_INSS = NULL WHERE IC_ESTADO_EMPRESA = 'A' AND ")
            + CondicaoChave(),
        ParametrosChave());
    ExigirLinha(linhas);
    unidade.Confirmar();
}
