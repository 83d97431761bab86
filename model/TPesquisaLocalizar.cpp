/*
 * Finds companies or workers for a locate list, a page at a time, either by a name contained
 * anywhere or by an exact typed number. The constructor fixes the target from the key and keeps
 * the trimmed, upper-cased text. Linhas then hands off to Empresas or Trabalhadores. Each of these
 * builds one query with the name condition or the key match, orders it so every page is stable,
 * and turns each row into a result record plus the display columns Cabecalhos names. Every call
 * opens a fresh query, so nothing is kept between pages.
 */
#include "model/TPesquisaLocalizar.h"

#include "db/TClientDataSet.h"
#include "db/TIbxUtils.h"
#include "util/TUtilitarios.h"

namespace {

using U = TUtilitarios;

// A name is found wherever it occurs, however the forms or a payroll file
// stored it: the language's collation ignores case and accents ("joão" finds
// "Joao" and "JOÃO"), and POSITION treats "%" and "_" as the characters they
// are. A containment search reads every name whatever the index, and costs
// the same under this collation as compared byte by byte.
const QString CondicaoNome = QStringLiteral("POSITION(") + Sql::MarcaTexto()
    + QStringLiteral(" IN %1 COLLATE WIN_PTBR) > 0");

// Names in the order of the language, accents aside ("ÁLVARO" before
// "BRUNO"); the key columns after it make every page's place certain.
const QString OrdemNome = QStringLiteral("%1 COLLATE WIN_PTBR, %1");

// A number typed in a digits-only field; anything else (a pasted text, more
// digits than a 64-bit value holds) finds nothing.
qint64 NumeroDigitado(const QString& texto)
{
    // Zero and negative numbers yield -1 just as unreadable text does.
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    return ok && n > 0 ? n : -1;
}

// Converts a zero-based start and a count into the one-based, inclusive bounds of ROWS: start 0
// with 50 rows gives 1 TO 50, and start 50 gives 51 TO 100. The sum is taken in 64 bits, so a
// start near the int limit cannot overflow.
TParametros Pagina(int inicio, int quantidade)
{
    return {Sql::Numero(inicio + 1), Sql::Numero(static_cast<qint64>(inicio) + quantidade)};
}

QString InscricaoFormatada(int tipo, qint64 inscricao)
{
    // Type 1 is padded to 14 digits and shown as a CNPJ; any other type is only padded to 12
    // digits (123 becomes "000000000123").
    const QString digitos = QString::number(inscricao);
    return tipo == 1 ? U::FormatarCNPJ(U::CompletarZeros(digitos, 14)) : U::CompletarZeros(digitos, 12);
}

} // namespace

TPesquisaLocalizar::TPesquisaLocalizar(TIbxUtils& banco, TAlvoLocalizar alvo, TChaveLocalizar chave,
                                       const QString& conteudo)
    : FBanco(banco), FAlvo(alvo), FChave(chave), FConteudo(conteudo.trimmed().toUpper())
{
    // The key overrides the requested target: only a name search keeps the caller's choice.
    if (chave == TChaveLocalizar::CNPJ || chave == TChaveLocalizar::CEI)
        FAlvo = TAlvoLocalizar::Empresa;
    else if (chave == TChaveLocalizar::PIS)
        FAlvo = TAlvoLocalizar::Trabalhador;
}

QStringList TPesquisaLocalizar::Cabecalhos(TAlvoLocalizar alvo)
{
    if (alvo == TAlvoLocalizar::Empresa)
        return {QStringLiteral("Razão Social"), QStringLiteral("Inscrição")};
    return {QStringLiteral("Nome"), QStringLiteral("PIS/PASEP"), QStringLiteral("Data Admissão")};
}

std::vector<TLinhaLocalizar> TPesquisaLocalizar::Linhas(int inicio, int quantidade) const
{
    // An empty search text or a non-positive count returns no rows without touching the database.
    if (quantidade <= 0 || FConteudo.isEmpty())
        return {};
    return FAlvo == TAlvoLocalizar::Empresa ? Empresas(inicio, quantidade) : Trabalhadores(inicio, quantidade);
}

std::vector<TLinhaLocalizar> TPesquisaLocalizar::Empresas(int inicio, int quantidade) const
{
    // Only companies whose state is 'E' or 'A' can be found.
    QString sql = QStringLiteral("SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL "
                                 "FROM VTQTBG02_EMPRESA EMP WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A') AND ");
    TParametros parametros;
    if (FChave == TChaveLocalizar::Nome) {
        sql += CondicaoNome.arg(QStringLiteral("EMP.NO_RAZAO_SOCIAL"));
        parametros = {Sql::TextoLiteral(FConteudo)};
    } else {
        sql += QStringLiteral("EMP.NU_TIPO_INSO_EMPRA = ? AND EMP.NU_INSCRICAO = ?");
        // Any non-name key other than CNPJ searches inscription type 2.
        parametros = {Sql::Numero(FChave == TChaveLocalizar::CNPJ ? 1 : 2), Sql::Numero(NumeroDigitado(FConteudo))};
    }
    sql += QStringLiteral(" ORDER BY ") + OrdemNome.arg(QStringLiteral("EMP.NO_RAZAO_SOCIAL"))
        + QStringLiteral(", EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO ROWS ? TO ?");
    // The search values come first and the page bounds last, matching the order of the
    // placeholders in the statement.
    auto ds = FBanco.OpenQuery(sql, parametros + Pagina(inicio, quantidade));
    std::vector<TLinhaLocalizar> linhas;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TLinhaLocalizar l;
        // Tipo 0 marks a company result, while worker rows set 1.
        l.Resultado.Tipo = 0;
        l.Resultado.TipoInscricao = ds->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
        l.Resultado.Inscricao = ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64();
        l.Colunas = {ds->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed(),
                     InscricaoFormatada(l.Resultado.TipoInscricao, l.Resultado.Inscricao)};
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<TLinhaLocalizar> TPesquisaLocalizar::Trabalhadores(int inicio, int quantidade) const
{
    // The inner join yields one row per bond, so a worker with several bonds appears several times
    // and a worker without a bond is never found. The key columns in the ORDER BY keep those
    // repeated names in a fixed order across pages.
    QString sql = QStringLiteral(
        "SELECT TRAB.NU_PIS, TRAB.NO_EMPREGADO, VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO FROM VTQTBG03_EMPREGADO TRAB INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO VINC "
        "ON VINC.NU_PIS = TRAB.NU_PIS WHERE ");
    TParametros parametros;
    if (FChave == TChaveLocalizar::Nome) {
        sql += CondicaoNome.arg(QStringLiteral("TRAB.NO_EMPREGADO"));
        parametros = {Sql::TextoLiteral(FConteudo)};
    } else {
        // Here any key other than the name is the PIS.
        sql += QStringLiteral("TRAB.NU_PIS = ?");
        parametros = {Sql::Numero(NumeroDigitado(FConteudo))};
    }
    sql += QStringLiteral(" ORDER BY ") + OrdemNome.arg(QStringLiteral("TRAB.NO_EMPREGADO"))
        + QStringLiteral(", TRAB.NU_PIS, VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.DT_ADMISSAO_VINCULO, "
                         "VINC.NU_CATEGORIA ROWS ? TO ?");
    auto ds = FBanco.OpenQuery(sql, parametros + Pagina(inicio, quantidade));
    std::vector<TLinhaLocalizar> linhas;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TLinhaLocalizar l;
        TRecInscricao& r = l.Resultado;
        r.Tipo = 1;
        r.TipoInscricao = ds->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
        r.Inscricao = ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64();
        r.PIS = ds->FieldByName(QStringLiteral("NU_PIS")).AsInt64();
        r.Categoria = ds->FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger();
        r.Admissao = ds->FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime();
        l.Colunas = {ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().trimmed(),
                     U::FormatarPIS(U::CompletarZeros(QString::number(r.PIS), 11)), U::DataParaTexto(r.Admissao)};
        linhas.push_back(std::move(l));
    }
    return linhas;
}
