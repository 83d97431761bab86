/*
 * Gathers what the rescission movement needs: the companies and the bonds taking part, with their
 * workers, rescission rows, balance complements, registration changes and accounts, plus the
 * payment date, the system version and the minimum rescission balances. Ler runs the steps in a
 * fixed order. Bonds are read, bonds without a worker are dropped, the rest are sorted into the
 * file's order and indexed by key through pointers into Vinculos. Every later table is read whole
 * and joined in memory through that index, so Vinculos must not change size or order once the
 * index exists.
 */
#include "exchange/TLeituraRescisorio.h"

#include "db/TClientDataSet.h"
#include "db/TIbxUtils.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_map>

namespace {

// Used by the bond query; the company query repeats the same condition in its own text, so the two
// must change together.
const QString Participantes = QStringLiteral("V.IC_ESTADO_MOVIMENTO = 1");
// The file's order of the bonds.
auto OrdemDoArquivo(const TChaveVinculo& c)
{
    // Compared as a tuple: company type, then inscription, PIS, admission date and category, each
    // ascending.
    return std::tie(c.TipoInscricao, c.Inscricao, c.PIS, c.DataAdmissao, c.Categoria);
}

// A bond table (alias X) read whole: looking each row's bond up in the
// engine costs more than passing over, in memory, the rows of bonds that are
// not taking part.
QString Tabela(const QString& tabela) { return QStringLiteral(" FROM ") + tabela + QStringLiteral(" X"); }

// The select list of `colunas` on alias `alias`.
QString Selecao(const QString& alias, const QStringList& colunas)
{
    // Puts the alias before every column: ("X", {A, B}) gives "SELECT X.A, X.B".
    return QStringLiteral("SELECT ") + alias + u'.' + colunas.join(QStringLiteral(", ") + alias + u'.');
}

// The key columns of a bond table, first in every list read by place.
QStringList ComChave(const QStringList& colunas) { return TChaveVinculo::ListaColunas() + colunas; }
// Assumes the key list holds five columns, so f(i) = c(ds, Chave + i) reads the i-th extra column;
// if the key gets wider or narrower, this value must change with it.
constexpr int Chave = 5; // the place of the first column after the key

// Each row of the query in turn, none kept, its columns found once: the
// movement's tables are read whole and taken apart at once.
void Percorrer(TIbxUtils& banco, const QString& sql, const QStringList& colunas,
               const std::function<void(const TClientDataSet&, TColunasLidas&)>& linha)
{
    // c is built once per call from this query's own column list, so the positions it finds match
    // the select list the rows come from.
    TColunasLidas c(colunas);
    banco.PercorrerQuery(sql, {}, [&](const TClientDataSet& ds) { linha(ds, c); });
}

using TIndiceVinculos = std::unordered_map<TChaveVinculo, TVinculoGeracao*, HashChaveVinculo>;

void LerEmpresas(TIbxUtils& banco, std::deque<TEmpresaGeracao>& empresas)
{
    // EXISTS keeps a company only if at least one of its bonds takes part, and it lists each
    // company once, however many bonds it has.
    const QString sql = QStringLiteral(
        "SELECT E.* FROM VTQTBG02_EMPRESA E WHERE EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE "
        "V.NU_TIPO_INSO_EMPRA = E.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = E.NU_INSCRICAO AND "
        "V.IC_ESTADO_MOVIMENTO = 1)");
    const QStringList colunas = {QStringLiteral("NU_TIPO_INSO_EMPRA"),
                                 QStringLiteral("NU_INSCRICAO"),
                                 QStringLiteral("NO_RAZAO_SOCIAL"),
                                 QStringLiteral("DE_LOGRADOURO"),
                                 QStringLiteral("NO_BAIRRO"),
                                 QStringLiteral("NO_LOCALIDADE"),
                                 QStringLiteral("SG_UF"),
                                 QStringLiteral("NU_CEP"),
                                 QStringLiteral("NU_DDD"),
                                 QStringLiteral("NU_TELEFONE"),
                                 QStringLiteral("NU_SIMPLES"),
                                 QStringLiteral("NU_INSS"),
                                 QStringLiteral("NU_IBGE")};
    // The positions follow colunas above. Index 11 is NU_INSS, read into Fpas, and 12 is NU_IBGE,
    // read into Cnae, so the list and these reads must stay aligned.
    Percorrer(banco, sql, colunas, [&](const TClientDataSet& ds, TColunasLidas& c) {
        TEmpresaGeracao e;
        e.TipoInscricao = c(ds, 0).AsInteger();
        e.Inscricao = c(ds, 1).AsInt64();
        e.Nome = c(ds, 2).AsString();
        e.Logradouro = c(ds, 3).AsString();
        e.Bairro = c(ds, 4).AsString();
        e.Localidade = c(ds, 5).AsString();
        e.Uf = c(ds, 6).AsString();
        e.Cep = c(ds, 7).AsInt64();
        e.Ddd = c(ds, 8).AsInt64();
        e.Telefone = c(ds, 9).AsInt64();
        e.Simples = c(ds, 10).AsInteger();
        e.Fpas = c(ds, 11).AsInteger();
        e.Cnae = c(ds, 12).AsInteger();
        empresas.push_back(e);
    });
}

// The bonds taking part, in the file's order, only the columns the movement
// needs; their workers and rescission rows are joined in memory afterwards.
void LerVinculos(TIbxUtils& banco, std::vector<TVinculoGeracao>& vinculos)
{
    const QStringList colunas = ComChave(
        {QStringLiteral("CO_MOVIMENTACAO"), QStringLiteral("CO_CBO"), QStringLiteral("CO_SAQUE"),
         QStringLiteral("IC_REPOSICAO_VAGAS"), QStringLiteral("DT_MOVIMENTACAO_VINCULO"), QStringLiteral("DT_OPCAO"),
         QStringLiteral("DT_INICIO_AVISO_PRVO"), QStringLiteral("IC_AVISO_PREVIO"),
         QStringLiteral("QT_HORAS_TRBS_SMNA"), QStringLiteral("NU_TIPO_INSO_TMDR"), QStringLiteral("NU_INSCRICAO_TMDR"),
         QStringLiteral("NU_BANCO_CONTA"), QStringLiteral("NU_AGENCIA_CONTA"), QStringLiteral("NU_CONTA_BANCARIA"),
         QStringLiteral("IC_VALIDACAO_VINCULO")});
    const QString sql = Selecao(QStringLiteral("V"), colunas)
        + QStringLiteral(" FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE ") + Participantes;
    Percorrer(banco, sql, colunas, [&](const TClientDataSet& ds, TColunasLidas& c) {
        const auto f = [&](int i) { return c(ds, Chave + i); };
        TVinculoGeracao v;
        // The key is read from the first five columns of ComChave; the rest are read through f.
        v.Chave = TChaveVinculo::Ler(ds, c);
        v.CodigoMovimentacao = f(0).AsString();
        v.Cbo = f(1).AsString();
        v.CodigoSaque = f(2).AsString();
        v.ReposicaoVagas = f(3).AsString();
        v.DataMovimentacao = f(4).AsDateTime();
        v.DataOpcao = f(5).AsDateTime();
        v.DataInicioAviso = f(6).AsDateTime();
        v.AvisoPrevio = f(7).AsInteger();
        v.HorasSemanais = f(8).AsInteger();
        v.TipoInscricaoTomador = f(9).AsInteger();
        v.InscricaoTomador = f(10).AsInt64();
        v.Banco = f(11).AsInt64();
        v.Agencia = f(12).AsInt64();
        v.Conta = f(13).AsInt64();
        // Only the exact text "S" marks the validation as pending; any other text reads as false.
        v.ValidacaoPendente = f(14).AsString() == QLatin1String("S");
        vinculos.push_back(std::move(v));
    });
}

// Each bond's worker, by PIS; a bond whose worker is missing is not part of
// the movement.
void LerTrabalhadores(TIbxUtils& banco, std::vector<TVinculoGeracao>& vinculos)
{
    // Several bonds can share a PIS, so each PIS maps to all of its bonds. The pointers stay valid
    // because vinculos is not resized until the erase at the end.
    std::unordered_map<qint64, std::vector<TVinculoGeracao*>> porPis;
    porPis.reserve(vinculos.size());
    for (TVinculoGeracao& v : vinculos)
        porPis[v.Chave.PIS].push_back(&v);
    // Records which bonds got a worker; a PIS that appears twice in the worker table just fills
    // the same bonds again, the later row winning.
    QSet<const TVinculoGeracao*> comTrabalhador;
    comTrabalhador.reserve(static_cast<qsizetype>(vinculos.size()));
    const QStringList colunas = {
        QStringLiteral("NU_PIS"),        QStringLiteral("NO_EMPREGADO"),    QStringLiteral("NU_GRAU_INSTRUCAO"),
        QStringLiteral("NU_CTPS"),       QStringLiteral("NU_SERIE_CTPS"),   QStringLiteral("IC_SEXO"),
        QStringLiteral("DT_NASCIMENTO"), QStringLiteral("NU_INSCRICAO_CPF")};
    Percorrer(banco, Selecao(QStringLiteral("X"), colunas) + Tabela(QStringLiteral("VTQTBG03_EMPREGADO")), colunas,
              [&](const TClientDataSet& ds, TColunasLidas& c) {
                  const auto achados = porPis.find(c(ds, 0).AsInt64());
                  if (achados == porPis.end())
                      return;
                  for (TVinculoGeracao* v : achados->second) {
                      v->Nome = c(ds, 1).AsString();
                      v->GrauInstrucao = c(ds, 2).AsInteger();
                      v->Ctps = c(ds, 3).AsInt64();
                      v->SerieCtps = c(ds, 4).AsInt64();
                      v->Sexo = c(ds, 5).AsInteger();
                      v->DataNascimento = c(ds, 6).AsDateTime();
                      v->Cpf = c(ds, 7).AsInt64();
                      comTrabalhador.insert(v);
                  }
              });
    // When every bond found its worker, the vector is left as it is; otherwise the bonds without
    // one are removed, and the others keep their order.
    if (comTrabalhador.size() == static_cast<qsizetype>(vinculos.size()))
        return;
    vinculos.erase(std::remove_if(vinculos.begin(), vinculos.end(),
                                  [&](const TVinculoGeracao& v) { return !comTrabalhador.contains(&v); }),
                   vinculos.end());
}

void LerRescisoes(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    const QStringList colunas = ComChave(
        {QStringLiteral("DT_DISSIDIO"), QStringLiteral("VR_DISSIDIO"), QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"),
         QStringLiteral("VR_REMUNERACAO_RESCISAO"), QStringLiteral("VR_AVISO_PREVIO"),
         QStringLiteral("VR_SALDO_RESCISORIO"), QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"),
         QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), QStringLiteral("IC_TIPO_PNSO_ALMNA"),
         QStringLiteral("VR_PENSAO_ALMNA")});
    const QString sql = Selecao(QStringLiteral("X"), colunas) + Tabela(QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"));
    Percorrer(banco, sql, colunas, [&](const TClientDataSet& ds, TColunasLidas& c) {
        // Rows of bonds that are not taking part, or that were dropped for lacking a worker, find
        // no key and are skipped.
        const auto achado = indice.find(TChaveVinculo::Ler(ds, c));
        if (achado == indice.end())
            return;
        const auto f = [&](int i) { return c(ds, Chave + i); };
        TVinculoGeracao& v = *achado->second;
        // A bond with no rescission row keeps TemRescisao false, and its amounts keep their
        // defaults.
        v.TemRescisao = true;
        v.DataDissidio = f(0).AsDateTime();
        v.ValorDissidio = f(1).AsDecimal();
        v.RemuneracaoAnterior = f(2).AsDecimal();
        v.RemuneracaoRescisao = f(3).AsDecimal();
        v.ValorAvisoPrevio = f(4).AsDecimal();
        v.SaldoRescisorio = f(5).AsDecimal();
        v.OrigemSaldo = f(6).AsString();
        v.DepositoComplemento = f(7).AsDecimal();
        v.TipoPensao = f(8).AsString();
        v.ValorPensao = f(9).AsDecimal();
    });
}

// Sorted here, as the engine would (number as text, competence), but without
// sorting whole rows.
void LerComplementos(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    struct TLido {
        QString Numero;
        TComplementoGeracao Complemento;
    };
    // Grouped per bond, so each small group is sorted alone instead of all rows at once.
    std::unordered_map<TVinculoGeracao*, std::vector<TLido>> lidos;
    const QStringList colunas = ComChave({QStringLiteral("NU_COMPLEMENTO"), QStringLiteral("AA_COMPETENCIA"),
                                          QStringLiteral("MM_COMPETENCIA"), QStringLiteral("VR_DEPOSITO")});
    const QString sql = Selecao(QStringLiteral("X"), colunas) + Tabela(QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO"));
    Percorrer(banco, sql, colunas, [&](const TClientDataSet& ds, TColunasLidas& c) {
        const auto v = indice.find(TChaveVinculo::Ler(ds, c));
        if (v == indice.end())
            return;
        const auto f = [&](int i) { return c(ds, Chave + i); };
        // Only trailing blanks are cut for the sort key, so "1 " and "1" sort alike, while a
        // leading blank still sorts before any digit.
        QString numero = f(0).AsString();
        while (numero.endsWith(u' '))
            numero.chop(1);
        // The numeric value comes from the fully trimmed text; a number that is not an integer
        // becomes 0, while its text still decides its place.
        const int n = numero.trimmed().toInt();
        lidos[v->second].push_back({std::move(numero), {n, f(1).AsInteger(), f(2).AsInteger(), f(3).AsDecimal()}});
    });
    for (auto& [v, complementos] : lidos) {
        // Numbers compare as text, so "10" comes before "9". stable_sort keeps the engine's row
        // order among rows with the same number and competence.
        std::stable_sort(complementos.begin(), complementos.end(), [](const TLido& a, const TLido& b) {
            return std::tie(a.Numero, a.Complemento.Ano, a.Complemento.Mes)
                < std::tie(b.Numero, b.Complemento.Ano, b.Complemento.Mes);
        });
        for (TLido& c : complementos)
            v->Complementos.push_back(std::move(c.Complemento));
    }
}

void LerAlteracoes(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    // DISTINCT gives each changed bond one row; only the fact that a change exists is kept, not
    // its content.
    const QString sql = QStringLiteral("SELECT DISTINCT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, "
                                       "X.NU_CATEGORIA, X.DT_ADMISSAO_VINCULO")
        + Tabela(QStringLiteral("VTQTBG05_ALTERACAO_CADASTRAL"));
    banco.PercorrerQuery(sql, {}, [&](const TClientDataSet& ds) {
        if (const auto v = indice.find(TChaveVinculo::Ler(ds)); v != indice.end())
            v->second->AlteracaoCadastral = true;
    });
}

// The interest credit date of each bond's first account, as the calculation
// takes it, and the span of recording dates the participants' check looks at.
void LerContas(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    const QStringList colunas = ComChave({QStringLiteral("DT_CREDITO_JUROS"), QStringLiteral("DT_GRAVACAO_ARQUIVO")});
    // COALESCE turns a null state into 0, so such an account falls inside the 0-to-3 test below.
    const QString sql = Selecao(QStringLiteral("X"), colunas)
        + QStringLiteral(", COALESCE(X.NU_SITUACAO_CONTA_EMPREGADO, 0) AS SITUACAO")
        + Tabela(QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"));
    // Bonds whose credit date is already set; the first row of a bond that qualifies decides its
    // date.
    QSet<TVinculoGeracao*> vistos;
    Percorrer(banco, sql, colunas + QStringList{QStringLiteral("SITUACAO")},
              [&](const TClientDataSet& ds, TColunasLidas& c) {
                  const auto achado = indice.find(TChaveVinculo::Ler(ds, c));
                  if (achado == indice.end())
                      return;
                  const auto f = [&](int i) { return c(ds, Chave + i); };
                  TVinculoGeracao* v = achado->second;
                  const qint64 situacao = f(2).AsInt64();
                  const TDateTime gravacao = f(1).AsDateTime();
                  // Only states 0 to 3 with a non-null date widen the span: recordings on day 10
                  // and on day 2 of one month give a span from day 2 to day 10.
                  if (situacao >= 0 && situacao <= 3 && gravacao != DataNula) {
                      if (v->PrimeiraGravacaoConta == DataNula || gravacao < v->PrimeiraGravacaoConta)
                          v->PrimeiraGravacaoConta = gravacao;
                      if (v->UltimaGravacaoConta == DataNula || gravacao > v->UltimaGravacaoConta)
                          v->UltimaGravacaoConta = gravacao;
                  }
                  // State 3 is skipped for the credit date but has already widened the span above.
                  // The "first account" is the first row that is not state 3 in the engine's
                  // order, since the query sets no ORDER BY.
                  if (situacao == 3 || vistos.contains(v))
                      return;
                  vistos.insert(v);
                  v->DataCreditoJuros = f(0).AsDateTime();
              });
}

} // namespace

// Copies the bond's fields into a calculation input, with the payment date given by the caller;
// the rescission date is the movement date.
TEntradaCalculo TVinculoGeracao::Entrada(TDateTime dataPagamento) const
{
    TEntradaCalculo e;
    e.Chave = Chave;
    e.CodigoMovimentacao = CodigoMovimentacao;
    e.DataOpcao = DataOpcao;
    e.DataRescisao = DataMovimentacao;
    e.AvisoPrevio = AvisoPrevio;
    // A bond whose company was not found among Empresas gets 0 for both FPAS and Simples.
    e.FPAS = Empresa ? Empresa->Fpas : 0;
    e.OpcaoSimples = Empresa ? Empresa->Simples : 0;
    e.DataDissidio = DataDissidio;
    e.ValorDissidio = ValorDissidio;
    e.RemuneracaoAnterior = RemuneracaoAnterior;
    e.RemuneracaoRescisao = RemuneracaoRescisao;
    e.ValorAvisoPrevio = ValorAvisoPrevio;
    e.SaldoRescisorio = SaldoRescisorio;
    // A blank origin becomes "N"; any other origin is trimmed and upper-cased, so " s" becomes
    // "S".
    e.OrigemSaldo = OrigemSaldo.trimmed().isEmpty() ? QStringLiteral("N") : OrigemSaldo.trimmed().toUpper();
    e.DepositoComplemento = DepositoComplemento;
    e.DataPagamento = dataPagamento;
    // Set last, because UsaContas is asked of the input as it stands after every other field has
    // been filled.
    if (e.UsaContas())
        e.DataCreditoJuros = DataCreditoJuros;
    return e;
}

TSinaisFalha TVinculoGeracao::Sinais() const
{
    TSinaisFalha s;
    s.DataAdmissao = Chave.DataAdmissao;
    s.DataMovimentacao = DataMovimentacao;
    s.CodigoMovimentacao = CodigoMovimentacao;
    s.ValidacaoPendente = ValidacaoPendente;
    s.AlteracaoCadastral = AlteracaoCadastral;
    s.TemRescisao = TemRescisao;
    s.DataDissidio = DataDissidio;
    // The sum of the six rescission amounts; a bond with no rescission row adds up its defaults.
    s.SomaRescisao = RemuneracaoAnterior + RemuneracaoRescisao + ValorAvisoPrevio + SaldoRescisorio + ValorDissidio
        + DepositoComplemento;
    s.PrimeiraGravacaoConta = PrimeiraGravacaoConta;
    s.UltimaGravacaoConta = UltimaGravacaoConta;
    return s;
}

void TLeituraRescisorio::Ler(TIbxUtils& banco)
{
    // With no opening row, the payment date is DataNula; if there are several rows, the first one
    // the engine returns is used.
    auto abertura = banco.OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    DataPagamento = abertura->IsEmpty() ? DataNula : abertura->Fields(0).AsDateTime();
    auto versao = banco.OpenQuery(QStringLiteral(
        "SELECT FIRST 1 CO_VERSAO_SISTEMA FROM VTQTBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC"));
    // Dots are removed, then blanks trimmed, and at most five characters are kept: "A.BB.C"
    // becomes "ABBC". With no parameter row, the version is empty.
    VersaoSistema = versao->IsEmpty() ? QString() : versao->Fields(0).AsString().remove(u'.').trimmed().left(5);

    LerEmpresas(banco, Empresas);
    // Reads only the key and movement columns; names and rescission data are filled in by later
    // passes.
    LerVinculos(banco, Vinculos);
    // Must run before the index is built, because it erases bonds and would otherwise leave
    // pointers in the index that no longer point at them.
    LerTrabalhadores(banco, Vinculos);
    // The file's order, sorted here rather than by the engine over whole rows.
    std::sort(Vinculos.begin(), Vinculos.end(), [](const TVinculoGeracao& a, const TVinculoGeracao& b) {
        return OrdemDoArquivo(a.Chave) < OrdemDoArquivo(b.Chave);
    });
    // Built only after the last change to Vinculos. If a key appears twice, emplace keeps the
    // first bond's pointer, so later rows fill that bond only.
    TIndiceVinculos indice;
    indice.reserve(Vinculos.size());
    for (TVinculoGeracao& v : Vinculos)
        indice.emplace(v.Chave, &v);
    // These four passes fill bonds in place through the index and never add or remove one.
    LerRescisoes(banco, indice);
    LerComplementos(banco, indice);
    LerAlteracoes(banco, indice);
    LerContas(banco, indice);
    // The deque keeps the addresses of its elements stable, so these pointers stay valid while
    // Empresas is not changed.
    QHash<QPair<int, qint64>, const TEmpresaGeracao*> empresas;
    for (const TEmpresaGeracao& e : Empresas)
        empresas.insert({e.TipoInscricao, e.Inscricao}, &e);
    // value() gives a null Empresa to a bond whose company is absent, which Entrada turns into
    // zeros.
    for (TVinculoGeracao& v : Vinculos)
        v.Empresa = empresas.value({v.Chave.TipoInscricao, v.Chave.Inscricao});

    auto minimos = banco.OpenQuery(QStringLiteral(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, VR_SALDO_RESCISORIO_MINIMO "
        "FROM VTQTBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
        "MM_COMPETENCIA_ALIQUOTA"));
    // Month m of year y is stored as y*100 + m, and the query's ORDER BY gives each category its
    // entries in ascending order.
    for (minimos->First(); !minimos->Eof(); minimos->Next())
        FMinimos[minimos->Fields(0).AsInteger()].append(
            {minimos->Fields(1).AsInteger() * 100 + minimos->Fields(2).AsInteger(), minimos->Fields(3).AsDecimal()});
}

std::optional<Decimal> TLeituraRescisorio::SaldoMinimo(int categoria, TDateTime data) const
{
    // The date is reduced to the same y*100 + m form as the stored entries, so the two compare as
    // plain integers.
    const int anoMes = YearOf(data) * 100 + MonthOf(data);
    std::optional<Decimal> minimo;
    // The list is ascending, so the last entry not later than the date's month wins. With entries
    // at y*100 + 1 and y*100 + 7, month 5 of year y takes the first. Before the first entry, or
    // for a category with no entries, there is no minimum.
    for (const TMinimo& m : FMinimos.value(categoria))
        if (m.AnoMes <= anoMes)
            minimo = m.Valor;
    return minimo;
}
