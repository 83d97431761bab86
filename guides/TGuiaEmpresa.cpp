/*
 * Loads, stores, rekeys and deletes one row of the company guide table, keyed by its typeable
 * line. The SELECT, Valores and the nineteen placeholders of Marcas all follow the column order
 * fixed by Colunas, so a new column has to be added to all three. LocalizarPorCodigo opens the row
 * for LinhaDigitavel, and CarregarCampos fills the fields from it. Gravar and GravarDadosBancarios
 * write the fields back and differ in whether bank and agency are written. ExcluirGuia removes the
 * workers before the guide.
 */
#include "guides/TGuiaEmpresa.h"

#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"

namespace {

// There are nineteen columns, matching Marcas(19) and the nineteen entries of Valores.
const QString Colunas = QStringLiteral(
    "CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, "
    "NO_LOCALIDADE, SG_UF_GUIA_TOTALIZADORA, NU_DDD, NU_TELEFONE, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, "
    "NU_BANCO, NU_AGENCIA, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO");

// Every column in the order of Colunas; the bank and agency only when asked.
TParametros Valores(const TGuiaEmpresa& g, bool comBanco)
{
    // Bank and agency are trimmed text turned into integers with toLongLong, which yields 0 for
    // text that is not a number: " 104 " becomes 104. Without comBanco both are bound as null.
    return {Sql::Texto(g.LinhaDigitavel),
            Sql::Inteiro(g.TipoInscricao),
            Sql::Inteiro(g.Inscricao),
            Sql::Texto(g.RazaoSocial),
            Sql::Texto(g.Logradouro),
            Sql::Texto(g.Bairro),
            Sql::Inteiro(g.Cep),
            Sql::Texto(g.Localidade),
            Sql::Texto(g.Uf),
            Sql::Inteiro(g.Ddd),
            Sql::Inteiro(g.Telefone),
            Sql::Inteiro(g.Fpas),
            Sql::Inteiro(g.Simples),
            Sql::Inteiro(g.Cnae),
            comBanco ? Sql::Inteiro(g.Banco.trimmed().toLongLong()) : Sql::Nulo(),
            comBanco ? Sql::Inteiro(g.Agencia.trimmed().toLongLong()) : Sql::Nulo(),
            Sql::Data(g.DataRecolhimento),
            Sql::Data(g.DataQuitacao),
            Sql::Data(g.DataProcessamento)};
}

// Builds the placeholder list, for example Marcas(3) gives "?, ?, ?".
QString Marcas(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

} // namespace

TGuiaEmpresa::TGuiaEmpresa(TIbxUtils& banco) : TNegocio(banco) { Inicializar(); }

void TGuiaEmpresa::Inicializar()
{
    // Sets the SELECT and FROM clauses that LocalizarPorCodigo joins with its WHERE, then clears
    // the fields.
    ClausulaSelect = QStringLiteral("SELECT ") + Colunas;
    ClausulaFrom = QStringLiteral(" FROM VTQTBG08_GUIA_TOTALIZADORA");
    Limpar();
}

// Empties the row's data; the typeable line, the key asked for, stays.
void TGuiaEmpresa::Limpar()
{
    TipoInscricao = Cep = Ddd = Fpas = Simples = Cnae = 0;
    Inscricao = Telefone = 0;
    RazaoSocial.clear();
    Logradouro.clear();
    Bairro.clear();
    Localidade.clear();
    Uf.clear();
    Banco.clear();
    Agencia.clear();
    DataRecolhimento = DataQuitacao = DataProcessamento = DataNula;
}

void TGuiaEmpresa::CarregarCampos()
{
    Limpar();
    // The typeable line is replaced by the stored value untrimmed, while Uf is trimmed.
    LinhaDigitavel = Campo(QStringLiteral("CO_BARRAS")).AsString();
    TipoInscricao = Campo(QStringLiteral("NU_TIPO_INSCRICAO_GUIA")).AsInteger();
    Inscricao = Campo(QStringLiteral("NU_INSCRICAO_GUIA")).AsInt64();
    RazaoSocial = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
    Logradouro = Campo(QStringLiteral("DE_LOGRADOURO")).AsString();
    Bairro = Campo(QStringLiteral("NO_BAIRRO")).AsString();
    Cep = Campo(QStringLiteral("NU_CEP")).AsInteger();
    Localidade = Campo(QStringLiteral("NO_LOCALIDADE")).AsString();
    Uf = Campo(QStringLiteral("SG_UF_GUIA_TOTALIZADORA")).AsString().trimmed();
    Ddd = Campo(QStringLiteral("NU_DDD")).AsInteger();
    Telefone = Campo(QStringLiteral("NU_TELEFONE")).AsInt64();
    Fpas = Campo(QStringLiteral("NU_FPAS_GUIA")).AsInteger();
    Simples = Campo(QStringLiteral("NU_SIMPLES_GUIA")).AsInteger();
    Cnae = Campo(QStringLiteral("NU_CNAE_GUIA")).AsInteger();
    // Bank and agency are held as text here and written back as integers by Valores and
    // GravarDadosBancarios.
    Banco = Campo(QStringLiteral("NU_BANCO")).AsString();
    Agencia = Campo(QStringLiteral("NU_AGENCIA")).AsString();
    DataRecolhimento = Campo(QStringLiteral("DT_RECOLHIMENTO")).AsDateTime();
    DataQuitacao = Campo(QStringLiteral("DT_QUITACAO")).AsDateTime();
    DataProcessamento = Campo(QStringLiteral("DT_PROCESSAMENTO")).AsDateTime();
}

bool TGuiaEmpresa::LocalizarPorCodigo()
{
    return Abrir(ClausulaSelect + ClausulaFrom + QStringLiteral(" WHERE CO_BARRAS = ") + Sql::MarcaTexto(),
                 {Sql::Texto(LinhaDigitavel)});
}

bool TGuiaEmpresa::Gravar()
{
    // Without a typeable line, nothing is written and the result is false.
    if (LinhaDigitavel.isEmpty())
        return false;
    // Built once. UPDATE OR INSERT matching on CO_BARRAS updates the existing row or inserts a new
    // one. Every column is written in both cases, and with Valores(*this, false) that includes
    // null for bank and agency.
    static const QString sql = QStringLiteral("UPDATE OR INSERT INTO VTQTBG08_GUIA_TOTALIZADORA (") + Colunas
        + QStringLiteral(") VALUES (") + Marcas(19) + QStringLiteral(") MATCHING (CO_BARRAS)");
    Utils->ExecuteSQL(sql, Valores(*this, false));
    return true;
}

bool TGuiaEmpresa::GravarDadosBancarios()
{
    if (LinhaDigitavel.isEmpty())
        return false;
    // Updates only the bank, agency and the three dates of an existing row.
    const qint64 alteradas = Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG08_GUIA_TOTALIZADORA SET NU_BANCO = ?, NU_AGENCIA = ?, DT_RECOLHIMENTO = ?, "
                       "DT_QUITACAO = ?, DT_PROCESSAMENTO = ? WHERE CO_BARRAS = ")
            + Sql::MarcaTexto(),
        {Sql::Inteiro(Banco.trimmed().toLongLong()), Sql::Inteiro(Agencia.trimmed().toLongLong()),
         Sql::Data(DataRecolhimento), Sql::Data(DataQuitacao), Sql::Data(DataProcessamento),
         Sql::Texto(LinhaDigitavel)});
    // If no row matched, the full row is inserted, this time with bank and agency included.
    if (alteradas == 0)
        Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG08_GUIA_TOTALIZADORA (") + Colunas
                              + QStringLiteral(") VALUES (") + Marcas(19) + QStringLiteral(")"),
                          Valores(*this, true));
    return true;
}

void TGuiaEmpresa::AlterarCodigoBarras(const QString& antigo, const QString& novo)
{
    // The workers follow their guide: a worker left under the old line would
    // vanish from the guide's total and from its printed copy.
    ExigirLinha(Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG08_GUIA_TOTALIZADORA SET CO_BARRAS = ? WHERE CO_BARRAS = ") + Sql::MarcaTexto(),
        {Sql::Texto(novo), Sql::Texto(antigo)}));
    // The workers are moved without requiring any row to change, because a guide may have no
    // workers.
    Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG09_GUIA_INDIVIDUAL SET CO_BARRAS = ? WHERE CO_BARRAS = ")
                          + Sql::MarcaTexto(),
                      {Sql::Texto(novo), Sql::Texto(antigo)});
    // Keeps the object on the new key if it was holding the old one.
    if (LinhaDigitavel == antigo)
        LinhaDigitavel = novo;
}

void TGuiaEmpresa::ExcluirGuia()
{
    // One key is bound for both deletes; the workers are deleted first, then their guide.
    const TParametros chave{Sql::Texto(LinhaDigitavel)};
    Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = ") + Sql::MarcaTexto(),
                      chave);
    Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = ") + Sql::MarcaTexto(),
                      chave);
}
