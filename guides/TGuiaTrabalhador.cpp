/*
 * Writes and reads the worker rows of a company guide in VTQTBG09_GUIA_INDIVIDUAL. A single column
 * list drives the SELECT, the UPDATE OR INSERT and its placeholders: the nineteen base columns,
 * then the amount columns of Layout::ColunasValores(). Parametros yields its values in that same
 * order, so the stored rows LerGravados keeps can be compared position by position. LerGravados
 * caches a guide's stored rows by bond, and GravarAlterado then writes only the rows whose values
 * differ, using each cached entry once. Without a prior LerGravados for the same guide,
 * GravarAlterado writes every row.
 */
#include "guides/TGuiaTrabalhador.h"

#include "db/TClientDataSet.h"
#include "db/TIbxUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Its order must match the first nineteen entries of Parametros and its count must match
// QuantidadeBase, so a column added here needs both changed.
const QString ColunasBase = QStringLiteral(
    "CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, NO_EMPREGADO, DT_NASCIMENTO, NU_CTPS, "
    "NU_SERIE_CTPS, DT_OPCAO, CO_MOVIMENTACAO_GUIA, DT_MOVIMENTACAO, IC_AVISO_PREVIO, DT_DISSIDIO, "
    "NU_TIPO_INSO_TMDR_GUIA, NU_INSCRICAO_TMDR_GUIA, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
    "VR_AVISO_PREVIO, VR_MULTA_RESCISORIA");
// The number of columns in ColunasBase. Marcas adds Layout::QuantidadeValores to it to emit one
// placeholder per column.
constexpr int QuantidadeBase = 19;

// Built once: every guide of a file starts from it.
const QString& Colunas()
{
    // A function-local static, initialised on the first call only, so every statement built from
    // Colunas shares one string. Each amount column is appended as ", NAME" after
    // VR_MULTA_RESCISORIA.
    static const QString c = [] {
        QString texto = ColunasBase;
        for (const char* coluna : Layout::ColunasValores())
            texto += QStringLiteral(", ") + QLatin1String(coluna);
        return texto;
    }();
    return c;
}

} // namespace

TGuiaTrabalhador::TGuiaTrabalhador(TIbxUtils& banco) : TNegocio(banco) { Inicializar(); }

// Unlike Limpar, this also clears LinhaDigitavel, so a newly constructed object belongs to no
// guide.
void TGuiaTrabalhador::Inicializar()
{
    // Run for every worker line a file loads: the clauses are built once.
    static const QString select = QStringLiteral("SELECT ") + Colunas();
    static const QString from = QStringLiteral(" FROM VTQTBG09_GUIA_INDIVIDUAL");
    ClausulaSelect = select;
    ClausulaFrom = from;
    LinhaDigitavel.clear();
    Limpar();
}

// Empties the row's data; the guide's typeable line stays.
void TGuiaTrabalhador::Limpar()
{
    Pis = NumeroCtps = SerieCtps = InscricaoTomador = 0;
    Categoria = AvisoPrevio = TipoInscricaoTomador = 0;
    DataAdmissao = DataNascimento = DataOpcao = DataMovimentacao = DataDissidio = DataNula;
    Nome.clear();
    CodigoMovimentacao.clear();
    RemuneracaoAnterior = RemuneracaoRescisao = ValorAvisoPrevio = BaseMulta = Decimal();
    // Every amount goes back to Decimal(), the same value a freshly cleared amount has in
    // Parametros and Total.
    Valores.fill(Decimal());
}

// Limpar first resets every field. Then each column is read by name from the current record, so
// this method does not depend on the order of Colunas.
void TGuiaTrabalhador::CarregarCampos()
{
    Limpar();
    LinhaDigitavel = Campo(QStringLiteral("CO_BARRAS")).AsString();
    Pis = Campo(QStringLiteral("NU_PIS_GUIA")).AsInt64();
    DataAdmissao = Campo(QStringLiteral("DT_ADMISSAO_GUIA")).AsDateTime();
    Categoria = Campo(QStringLiteral("NU_CATEGORIA_GUIA")).AsInteger();
    Nome = Campo(QStringLiteral("NO_EMPREGADO")).AsString();
    DataNascimento = Campo(QStringLiteral("DT_NASCIMENTO")).AsDateTime();
    NumeroCtps = Campo(QStringLiteral("NU_CTPS")).AsInt64();
    SerieCtps = Campo(QStringLiteral("NU_SERIE_CTPS")).AsInt64();
    DataOpcao = Campo(QStringLiteral("DT_OPCAO")).AsDateTime();
    CodigoMovimentacao = Campo(QStringLiteral("CO_MOVIMENTACAO_GUIA")).AsString();
    DataMovimentacao = Campo(QStringLiteral("DT_MOVIMENTACAO")).AsDateTime();
    AvisoPrevio = Campo(QStringLiteral("IC_AVISO_PREVIO")).AsInteger();
    DataDissidio = Campo(QStringLiteral("DT_DISSIDIO")).AsDateTime();
    TipoInscricaoTomador = Campo(QStringLiteral("NU_TIPO_INSO_TMDR_GUIA")).AsInteger();
    InscricaoTomador = Campo(QStringLiteral("NU_INSCRICAO_TMDR_GUIA")).AsInt64();
    RemuneracaoAnterior = Campo(QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO")).AsDecimal();
    RemuneracaoRescisao = Campo(QStringLiteral("VR_REMUNERACAO_RESCISAO")).AsDecimal();
    ValorAvisoPrevio = Campo(QStringLiteral("VR_AVISO_PREVIO")).AsDecimal();
    BaseMulta = Campo(QStringLiteral("VR_MULTA_RESCISORIA")).AsDecimal();
    // Valores[i] takes the column at position i of Layout::ColunasValores(), the same index
    // Parametros and Total use.
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        Valores[i] = Campo(QLatin1String(Layout::ColunasValores()[i])).AsDecimal();
}

// Sums only Valores, starting from a default Decimal, and leaves out RemuneracaoAnterior,
// RemuneracaoRescisao, ValorAvisoPrevio and BaseMulta. With every amount cleared, the result is
// the sum of default Decimals.
Decimal TGuiaTrabalhador::Total() const
{
    Decimal total;
    for (const Decimal& v : Valores)
        total = total + v;
    return total;
}

namespace {

// Whether writing `valor` would leave `gravado` as it is: only a value of the
// same kind and equal, or null for null, counts; anything else is written.
bool MesmoValor(const TParametro& valor, const TValorCampo& gravado)
{
    // The parameter's kind decides which kind the stored value must have. A mismatch, such as a
    // qint64 parameter against a stored Decimal, counts as different and the row is rewritten.
    const TParametro::Valor& v = valor.Conteudo();
    if (std::holds_alternative<std::monostate>(v))
        return std::holds_alternative<std::monostate>(gravado);
    if (const auto* n = std::get_if<qint64>(&v)) {
        const auto* g = std::get_if<qint64>(&gravado);
        return g && *g == *n;
    }
    if (const auto* d = std::get_if<Decimal>(&v)) {
        const auto* g = std::get_if<Decimal>(&gravado);
        return g && *g == *d;
    }
    if (const auto* t = std::get_if<QString>(&v)) {
        const auto* g = std::get_if<QString>(&gravado);
        return g && *g == *t;
    }
    // A stored date arrives as a double. It matches only a date-only parameter with no fraction
    // that is numerically equal, e.g. 45000.0 against a stored 45000.0; a parameter of 45000.25
    // never matches.
    if (const auto* d = std::get_if<TDataSQL>(&v)) {
        const auto* g = std::get_if<double>(&gravado);
        return g && d->SomenteData && d->Valor == std::floor(d->Valor) && *g == d->Valor;
    }
    // Any other parameter kind is never taken as unchanged.
    return false;
}

// Emits one "?" per column of Colunas, so the statement's placeholder count equals its column
// count: 19 plus Layout::QuantidadeValores.
QString Marcas()
{
    QStringList marcas;
    for (int i = 0; i < QuantidadeBase + Layout::QuantidadeValores; ++i)
        marcas << QStringLiteral("?");
    return marcas.join(QStringLiteral(", "));
}

} // namespace

// The first nineteen values follow ColunasBase one to one, and the amounts follow in Valores
// order. MesmoValor compares them position by position with LerGravados' rows, and Gravar binds
// them to Colunas, so a reordered entry would mismatch every row and land in the wrong column.
TParametros TGuiaTrabalhador::Parametros() const
{
    TParametros p{Sql::Texto(LinhaDigitavel),
                  Sql::Numero(Pis),
                  Sql::Data(DataAdmissao),
                  Sql::Numero(Categoria),
                  Sql::Texto(Nome),
                  Sql::Data(DataNascimento),
                  Sql::Inteiro(NumeroCtps),
                  Sql::Inteiro(SerieCtps),
                  Sql::Data(DataOpcao),
                  Sql::Texto(CodigoMovimentacao),
                  Sql::Data(DataMovimentacao),
                  Sql::Inteiro(AvisoPrevio),
                  Sql::Data(DataDissidio),
                  Sql::Inteiro(TipoInscricaoTomador),
                  Sql::Inteiro(InscricaoTomador),
                  Sql::Valor(RemuneracaoAnterior),
                  Sql::Valor(RemuneracaoRescisao),
                  Sql::Valor(ValorAvisoPrevio),
                  Sql::Valor(BaseMulta)};
    // Reserves room for the amounts so the pushes below do not reallocate.
    p.reserve(QuantidadeBase + Layout::QuantidadeValores);
    for (const Decimal& v : Valores)
        p.push_back(Sql::Valor(v));
    return p;
}

void TGuiaTrabalhador::Gravar() { Gravar(Parametros()); }

void TGuiaTrabalhador::Gravar(const TParametros& valores)
{
    // Built once. A row with the same guide line, PIS, admission date and category is updated in
    // every column; otherwise a new row is inserted, so writing the same worker twice leaves one
    // row.
    static const QString sql = QStringLiteral("UPDATE OR INSERT INTO VTQTBG09_GUIA_INDIVIDUAL (") + Colunas()
        + QStringLiteral(") VALUES (") + Marcas()
        + QStringLiteral(") MATCHING (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA)");
    Utils->ExecuteSQL(sql, valores);
}

// Clears the cache first, so rows of an earlier guide are never compared with this one's.
void TGuiaTrabalhador::LerGravados(const QString& linhaDigitavel)
{
    static const QString sql = QStringLiteral("SELECT ") + Colunas()
        + QStringLiteral(" FROM VTQTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = ") + Sql::MarcaTexto();
    FGravados.clear();
    Utils->PercorrerQuery(sql, {Sql::Texto(linhaDigitavel)}, [&](const TClientDataSet& linha) {
        // Every column in the order of Colunas, the order of Parametros.
        std::vector<TValorCampo> valores(size_t(linha.FieldCount()));
        for (int i = 0; i < linha.FieldCount(); ++i)
            valores[size_t(i)] = linha.ValorAtual(i);
        // The first two key parts are zero and NoDia() is applied, exactly as in GravarAlterado's
        // lookup, so both sides build the key the same way. A later stored row with the same key
        // replaces an earlier one.
        const TChaveVinculo chave{0, 0, linha.FieldByName(QStringLiteral("NU_PIS_GUIA")).AsInt64(),
                                  linha.FieldByName(QStringLiteral("NU_CATEGORIA_GUIA")).AsInteger(),
                                  linha.FieldByName(QStringLiteral("DT_ADMISSAO_GUIA")).AsDateTime()};
        FGravados.insert_or_assign(chave.NoDia(), std::move(valores));
    });
}

// The parameters are built once and serve both the comparison and the write.
void TGuiaTrabalhador::GravarAlterado()
{
    TParametros valores = Parametros();
    const auto gravado = FGravados.find(TChaveVinculo{0, 0, Pis, Categoria, DataAdmissao}.NoDia());
    if (gravado != FGravados.end()) {
        const std::vector<TValorCampo> anteriores = std::move(gravado->second);
        FGravados.erase(gravado); // used once: a second line for the same row is written
        // The four-iterator std::equal also fails when the lengths differ, so a stored row with
        // another column count is rewritten. Nothing is written only when every column matches.
        if (std::equal(valores.begin(), valores.end(), anteriores.begin(), anteriores.end(), MesmoValor))
            return;
    }
    // Reached for a row LerGravados did not read, or for one it read whose values changed.
    Gravar(valores);
}

// Uses the clauses Inicializar set, filtered by LinhaDigitavel, and returns the workers in bond
// order: PIS, then admission, then category.
bool TGuiaTrabalhador::ListarTrabalhadores()
{
    return Abrir(ClausulaSelect + ClausulaFrom + QStringLiteral(" WHERE CO_BARRAS = ") + Sql::MarcaTexto()
                     + QStringLiteral(" ORDER BY NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA"),
                 {Sql::Texto(LinhaDigitavel)});
}
