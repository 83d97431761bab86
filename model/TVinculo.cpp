/*
 * Loads, checks and flags employment bond rows. TVinculo reads a bond through a select and join
 * built once per process and lazily pulls in its company, worker and termination. It then runs
 * ordered checks across the three objects, and the first failing code becomes the bond's verdict.
 * ValidarCadastro walks the loaded rows inside one unit of work, records failures as
 * inconsistencies when asked, and writes each bond's validation flag and movement state back.
 * TConferenciaCadastro reads, up front for one condition, the bonds, companies, workers,
 * terminations and the TDatasCadastro date summaries, and indexes them by key text. It then hands
 * them to the bond, so related objects come from memory rather than from per-bond queries.
 */
#include "model/TVinculo.h"

#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TEmpresa.h"
#include "model/TInconsistencia.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "util/TUtilitarios.h"

#include <cmath>
#include <functional>
#include <optional>

using U = TUtilitarios;

namespace {

// Categories 1 and 3 to 7 take the option rules below; for example 2 or 8 give false.
bool CategoriaComOpcao(int c) { return c == 1 || (c >= 3 && c <= 7); }
bool Entre(int c, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), c) != lista.end(); }
TDateTime Dia(int a, int m, int d) { return EncodeDate(a, m, d); }
// A date counts as absent only when it equals DataNula exactly; ValidarLinhaCadastro turns a zero
// notice date into DataNula so this test catches it.
bool Vazia(TDateTime data) { return data == DataNula; }
// Packs year and month as yyyymm so that competences compare as integers: 15 March 2021 gives
// 2021*100+3 = 202103.
int AnoMes(TDateTime data) { return YearOf(data) * 100 + MonthOf(data); }

// Key of a company in FLinhaEmpresa, e.g. type 1 and inscription 42 give "1/42"; the constructor
// that fills the index and CarregarEmpresa must build it the same way.
QString TextoEmpresa(int tipo, qint64 inscricao) { return QStringLiteral("%1/%2").arg(tipo).arg(inscricao); }

// The row of alias `a` belongs to the bond of alias V.
QString JuntarV(const QString& a)
{
    return QStringLiteral(" INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO V ON %1.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA "
                          "AND %1.NU_INSCRICAO = V.NU_INSCRICAO AND %1.NU_PIS = V.NU_PIS AND %1.NU_CATEGORIA = "
                          "V.NU_CATEGORIA AND %1.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO ")
        .arg(a);
}

// Row `linha` of a set read for many bonds as a set of its own (none: empty).
std::unique_ptr<TClientDataSet> Linha(TClientDataSet& origem, std::optional<int> linha)
{
    // The copy takes every column definition from the source, so it has the shape a load by key
    // would give even when no row is copied.
    std::vector<TDefinicaoCampo> campos;
    for (int c = 0; c < origem.FieldCount(); ++c)
        campos.push_back(origem.Definicao(c));
    auto copia = std::make_unique<TClientDataSet>(std::move(campos));
    if (linha) {
        // Moves the shared source cursor, so callers must not rely on its previous position.
        origem.MoverPara(*linha);
        std::vector<TValorCampo> valores;
        for (int c = 0; c < origem.FieldCount(); ++c)
            valores.push_back(origem.ValorAtual(c));
        copia->AdicionarLinha(std::move(valores));
    }
    return copia;
}

// Loads the object from its row among those read, as a load by its key
// would (no row: an empty set).
void CarregarLinha(TNegocio& objeto, TClientDataSet& linhas, const QHash<QString, int>& indice, const QString& chave)
{
    const auto linha = indice.constFind(chave);
    // Each load gets a fresh one-row copy that the object owns, so later moves of the source
    // cursor do not disturb it.
    objeto.SetDataSet(Linha(linhas, linha == indice.cend() ? std::nullopt : std::optional<int>(*linha)));
    objeto.Primeiro();
}

// The columns CarregarCampos reads, in its order: the key first.
const QStringList& ColunasCarregadas()
{
    // CarregarCampos reads by position in this list: the key's columns come first and the others
    // sit at 5 to 18, in the same order as Selecao. Adding a column means changing this list,
    // Selecao and those indices together.
    static const QStringList nomes = TChaveVinculo::ListaColunas()
        + QStringList{QStringLiteral("CO_MOVIMENTACAO"),
                      QStringLiteral("CO_CBO"),
                      QStringLiteral("CO_SAQUE"),
                      QStringLiteral("DT_OPCAO"),
                      QStringLiteral("NU_TIPO_INSO_TMDR"),
                      QStringLiteral("NU_INSCRICAO_TMDR"),
                      QStringLiteral("IC_AVISO_PREVIO"),
                      QStringLiteral("DT_INICIO_AVISO_PRVO"),
                      QStringLiteral("IC_REPOSICAO_VAGAS"),
                      QStringLiteral("QT_HORAS_TRBS_SMNA"),
                      QStringLiteral("IC_ESTADO_MOVIMENTO"),
                      QStringLiteral("DT_MOVIMENTACAO_VINCULO"),
                      QStringLiteral("IC_VALIDACAO_VINCULO"),
                      QStringLiteral("DE_MOVIMENTACAO")};
    return nomes;
}

} // namespace

// Refers to alias VINC, so it only fits queries built from Selecao and Origem with that alias.
const QString TVinculo::Ordem = QStringLiteral(
    " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA");

// FColunas comes from the shared column list, which CarregarCampos uses to read fields by
// position.
TVinculo::TVinculo(TIbxUtils& banco) : TNegocio(banco), FColunas(ColunasCarregadas()) { TVinculo::Inicializar(); }

TVinculo::~TVinculo() = default;

void TVinculo::Inicializar()
{
    // Built once: a file's checks make a bond per line.
    static const QString selecao = Selecao(QStringLiteral("VINC"));
    static const QString origem = Origem(QStringLiteral("VINC"));
    ClausulaSelect = selecao;
    ClausulaFrom = origem;
}

QString TVinculo::Selecao(const QString& alias)
{
    // The movement description comes from alias TIPMOV, so this must be paired with Origem, which
    // introduces it; the column order must stay that of ColunasCarregadas.
    return QStringLiteral(
               "SELECT %1.NU_TIPO_INSO_EMPRA, %1.NU_INSCRICAO, %1.NU_PIS, %1.NU_CATEGORIA, %1.DT_ADMISSAO_VINCULO, "
               "%1.CO_MOVIMENTACAO, %1.CO_CBO, %1.CO_SAQUE, %1.DT_OPCAO, %1.NU_TIPO_INSO_TMDR, "
               "%1.NU_INSCRICAO_TMDR, %1.IC_AVISO_PREVIO, %1.DT_INICIO_AVISO_PRVO, %1.IC_REPOSICAO_VAGAS, "
               "%1.QT_HORAS_TRBS_SMNA, %1.IC_ESTADO_MOVIMENTO, %1.DT_MOVIMENTACAO_VINCULO, "
               "%1.IC_VALIDACAO_VINCULO, TIPMOV.DE_MOVIMENTACAO ")
        .arg(alias);
}

QString TVinculo::Origem(const QString& alias)
{
    // Inner join: a bond whose movement code has no row in the movement type table is not returned
    // by any query built from this.
    return QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO %1 INNER JOIN VTQTBT07_TIPO_MOVIMENTACAO TIPMOV "
                          "ON TIPMOV.CO_MOVIMENTACAO = %1.CO_MOVIMENTACAO ")
        .arg(alias);
}

void TVinculo::Limpar()
{
    // Drops the cached company, worker and termination so the next getter builds and loads them
    // again from the current key fields.
    FEmpresa.reset();
    FTrabalhador.reset();
    FRescisao.reset();
}

void TVinculo::CarregarCampos()
{
    // Base fields load first, then the key, which the lazy getters and every key-based query later
    // use.
    TNegocio::CarregarCampos();
    const TClientDataSet& ds = DataSetExigido();
    const auto c = [&](int i) { return FColunas(ds, i); };
    DefinirChave(TChaveVinculo::Ler(ds, FColunas));
    // Codes are trimmed because the checks compare them with literals such as "I3" and "I4".
    CodigoMovimentacao = c(5).AsString().trimmed();
    CBO = c(6).AsString();
    CodigoSaque = c(7).AsString().trimmed();
    DataOpcao = c(8).AsDateTime();
    TipoInscricaoTomador = c(9).AsInteger();
    InscricaoTomador = c(10).AsInt64();
    AvisoPrevio = c(11).AsInteger();
    DataInicioAviso = c(12).AsDateTime();
    ReposicaoVagas = c(13).AsString().trimmed();
    HorasSemanais = c(14).AsInteger();
    EstadoMovimento = c(15).AsInteger();
    DataMovimentacao = c(16).AsDateTime();
    // Only an exact "S" after trimming marks the bond inconsistent; "N", empty or anything else
    // reads as consistent.
    InconsistenteCadastro = c(17).AsString().trimmed() == QLatin1String("S");
    DescricaoMovimentacao = c(18).AsString();
}

// Built from the five current key fields, so it follows the latest DefinirChave or CarregarCampos.
TChaveVinculo TVinculo::Chave() const { return {TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao}; }

void TVinculo::DefinirChave(const TChaveVinculo& chave)
{
    TipoInscricao = chave.TipoInscricao;
    Inscricao = chave.Inscricao;
    PIS = chave.PIS;
    Categoria = chave.Categoria;
    DataAdmissao = chave.DataAdmissao;
}

TEmpresa* TVinculo::GetEmpresa()
{
    // Built once per bond and kept until Limpar. A conference, when set, fills it from its
    // preloaded rows; otherwise it loads from the database only if CarregaRelacionados is set, and
    // stays unloaded when neither holds.
    if (!FEmpresa) {
        FEmpresa = std::make_unique<TEmpresa>(*Utils);
        if (FConferencia)
            FConferencia->CarregarEmpresa(*FEmpresa, TipoInscricao, Inscricao);
        else if (CarregaRelacionados)
            FEmpresa->CarregarEmpresa(TipoInscricao, Inscricao);
    }
    return FEmpresa.get();
}

TTrabalhador* TVinculo::GetTrabalhador()
{
    // A worker set through FTrabalhadorDono is returned as is and is neither owned nor loaded
    // here.
    if (FTrabalhadorDono)
        return FTrabalhadorDono;
    if (!FTrabalhador) {
        FTrabalhador = std::make_unique<TTrabalhador>(*Utils);
        if (FConferencia)
            FConferencia->CarregarTrabalhador(*FTrabalhador, Chave());
        else if (CarregaRelacionados)
            FTrabalhador->CarregarPorVinculo(Chave());
    }
    return FTrabalhador.get();
}

TRescisao* TVinculo::GetRescisao()
{
    if (!FRescisao) {
        // The termination gets its link back to this bond and its key before any load, so both are
        // present even when no load happens.
        FRescisao = std::make_unique<TRescisao>(*Utils);
        FRescisao->DefinirVinculo(this);
        FRescisao->Chave = Chave();
        if (FConferencia)
            FConferencia->CarregarRescisao(*FRescisao, Chave());
        else if (CarregaRelacionados)
            FRescisao->CarregarRescisao(Chave());
    }
    return FRescisao.get();
}

QString TVinculo::DescricaoAvisoPrevio() const
{
    // Any code outside 1 to 3 gives an empty text.
    switch (AvisoPrevio) {
    case 1:
        return QStringLiteral("1 - Trabalhado");
    case 2:
        return QStringLiteral("2 - Indenizado");
    case 3:
        return QStringLiteral("3 - Ausência/Dispensa");
    default:
        return {};
    }
}

bool TVinculo::CarregarVinculo()
{
    // Selects by the current key fields, so DefinirChave or CarregarPorChave must set them first;
    // returns true when at least one row came back.
    Abrir(ConsultaBase() + QStringLiteral("WHERE ") + TChaveVinculo::Condicao(QStringLiteral("VINC")) + Ordem,
          Chave().Parametros());
    return QuantidadeRegistros() > 0;
}

bool TVinculo::CarregarPorChave(const TChaveVinculo& chave)
{
    DefinirChave(chave);
    return CarregarVinculo();
}

void TVinculo::CarregarParticipantes(const TChaveVinculo& filtro)
{
    // Only bonds in the movement (IC_ESTADO_MOVIMENTO = 1) are read; each key field adds a filter
    // only when it is positive.
    QString sql = ConsultaBase() + QStringLiteral("WHERE VINC.IC_ESTADO_MOVIMENTO = 1");
    TParametros valores;
    // Appends the placeholder and its value together, so the parameters stay in the order of the
    // question marks.
    const auto filtrar = [&](bool informado, const char* coluna, const TParametro& valor) {
        if (!informado)
            return;
        sql += QStringLiteral(" AND VINC.") + QLatin1String(coluna) + QStringLiteral(" = ?");
        valores.push_back(valor);
    };
    // With only Inscricao set to 42, the text ends in AND VINC.NU_INSCRICAO = ? with the single
    // parameter 42; a filter with no positive field reads every bond in the movement.
    filtrar(filtro.TipoInscricao > 0, "NU_TIPO_INSO_EMPRA", Sql::Numero(filtro.TipoInscricao));
    filtrar(filtro.Inscricao > 0, "NU_INSCRICAO", Sql::Numero(filtro.Inscricao));
    filtrar(filtro.PIS > 0, "NU_PIS", Sql::Numero(filtro.PIS));
    filtrar(filtro.Categoria > 0, "NU_CATEGORIA", Sql::Numero(filtro.Categoria));
    filtrar(filtro.DataAdmissao > 0, "DT_ADMISSAO_VINCULO", Sql::Data(filtro.DataAdmissao, true, false));
    Abrir(sql + Ordem, valores);
}

void TVinculo::CarregarTodosVinculos() { Abrir(ConsultaBase() + Ordem); }

bool TVinculo::ValidarCategoria(bool semRegrasFpas)
{
    // The values -1 and 0 fail at once with their own codes, before any table lookup.
    if (Categoria == -1)
        return Reprovar("0014");
    if (Categoria == 0)
        return Reprovar("0015");
    // A category missing from the table only records 0336 and carries on, so the FPAS rules below
    // can report their own code instead; 0336 stands when none of them fires.
    CodigoErro.clear();
    if (!ExisteLinha(QStringLiteral("SELECT NU_CATEGORIA FROM VTQTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = ?"),
                     {Sql::Numero(Categoria)}))
        CodigoErro = QStringLiteral("0336");
    // With semRegrasFpas the company is never loaded and only the table lookup decides.
    if (semRegrasFpas)
        return CodigoErro.isEmpty();
    const QString fpas = GetEmpresa()->FPAS.trimmed();
    // The rules run in this order, so category 6 under inscription type 1 fails 0412 even when
    // FPAS is 868. FPAS 868 and category 6 then require each other, failing 0424 or 0431.
    if (TipoInscricao == 1 && Categoria == 6)
        return Reprovar("0412");
    if (Categoria != 6 && CodigoMovimentacao == QLatin1String("I4"))
        return Reprovar("0406");
    if (fpas != QLatin1String("868") && Categoria == 6)
        return Reprovar("0424");
    if (fpas == QLatin1String("868") && Categoria != 6)
        return Reprovar("0431");
    if (CodigoMovimentacao == QLatin1String("I1") && Categoria == 6)
        return Reprovar("0433");
    return CodigoErro.isEmpty();
}

bool TVinculo::ValidarCBO()
{
    // CBO 005121 and category 6 require each other both ways. For category 6 an empty CBO already
    // fails 0016 here, so 0017 is only reached by other categories.
    const bool domestico = CBO.trimmed() == QLatin1String("005121");
    if (Categoria == 6 && !domestico)
        return Reprovar("0016");
    if (Categoria != 6 && domestico)
        return Reprovar("0390");
    if (CBO.trimmed().isEmpty())
        return Reprovar("0017");
    // Looked up trimmed, the same form tested above.
    const bool existe = ExisteLinha(QStringLiteral("SELECT CO_CBO FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = ")
                                        + Sql::MarcaTexto(),
                                    {Sql::Texto(CBO.trimmed())});
    return existe ? Aprovar() : Reprovar("0337");
}

bool TVinculo::ValidarMovimentacao()
{
    if (CodigoMovimentacao.trimmed().isEmpty())
        return Reprovar("0027");
    // Thanks to the short-circuit the termination is loaded only for I3, which fails 0483 when its
    // balance is positive.
    if (CodigoMovimentacao == QLatin1String("I3") && GetRescisao()->SaldoRescisorio.Sinal() > 0)
        return Reprovar("0483");
    const bool existe = ExisteLinha(
        QStringLiteral("SELECT CO_MOVIMENTACAO FROM VTQTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = ")
            + Sql::MarcaTexto(),
        {Sql::Texto(CodigoMovimentacao)});
    return existe ? Aprovar() : Reprovar("0338");
}

bool TVinculo::ValidarDataAdmissao(bool verificarTrabalhador, const QList<TRegistroAdmissao>* registros)
{
    // Situation 2 is tested before the emptiness rule and situation 1 after it, so the code
    // reported depends on this order.
    const int situacao = U::SituacaoData(DataAdmissao);
    if (situacao == 2)
        return Reprovar("0043");
    if (CategoriaComOpcao(Categoria) && Vazia(DataAdmissao))
        return Reprovar("0039");
    if (situacao == 1)
        return Reprovar("0046");
    if (Categoria == 4 && DataAdmissao < Dia(1998, 1, 22))
        return Reprovar("0041");
    if (Categoria == 7 && DataAdmissao < Dia(2000, 12, 20))
        return Reprovar("0040");
    // Without the worker check only the date and category rules above apply.
    if (!verificarTrabalhador)
        return Aprovar();
    const TDateTime nascimento = GetTrabalhador()->DataNascimento;
    // A birth date that is not in situation 0, or is empty, cannot be compared, so the admission
    // passes here.
    if (U::SituacaoData(nascimento) != 0 || Vazia(nascimento))
        return Aprovar();
    // Admission on the birth day itself fails too, since the test is >=.
    if (nascimento >= DataAdmissao)
        return Reprovar("0044");
    // Records of type 40 for the same PIS admitted before the birth date fail 0443 before the
    // stored bonds are consulted.
    if (registros) {
        for (const TRegistroAdmissao& r : *registros)
            if (r.Tipo == 40 && r.PIS == PIS && r.Admissao < nascimento)
                return Reprovar("0443");
    }
    // Dates read for checks that never ask this leave the question to the database.
    const bool anterior = FDatas && FDatas->AdmissoesLidas
        ? FDatas->AdmissaoAnterior(PIS, nascimento)
        : ExisteLinha(QStringLiteral("SELECT NU_PIS FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ? AND "
                                     "DT_ADMISSAO_VINCULO < ?"),
                      {Sql::Numero(PIS), Sql::Data(nascimento, true, false)});
    return anterior ? Reprovar("0443") : Aprovar();
}

bool TVinculo::ValidarDataOpcao()
{
    const int situacao = U::SituacaoData(DataOpcao);
    if (situacao == 1)
        return Reprovar("0060");
    if (situacao == 2)
        return Reprovar("0382");
    if (CategoriaComOpcao(Categoria) && Vazia(DataOpcao))
        return Reprovar("0057");
    // An option date before admission fails before any of the per-category floors.
    if (DataOpcao < DataAdmissao)
        return Reprovar("0059");
    if (Entre(Categoria, {1, 3}) && DataOpcao < Dia(1967, 1, 1))
        return Reprovar("0061");
    if (Categoria == 5 && DataOpcao < Dia(1981, 6, 2))
        return Reprovar("0394");
    // Categories 1 and 3 admitted before 5 Oct 1988 may not opt after it, while 1, 3, 4 and 7
    // admitted on or after it must opt on the admission day; DateOf drops the time so only the day
    // counts. For example, category 1 admitted 1 Mar 1990 and opting 2 Mar 1990 passes every
    // earlier rule and fails 0056.
    const TDateTime constituicao = Dia(1988, 10, 5);
    if (Entre(Categoria, {1, 3}) && DataAdmissao < constituicao && DataOpcao > constituicao)
        return Reprovar("0058");
    if (Categoria == 4 && DataOpcao < Dia(1998, 1, 22))
        return Reprovar("0180");
    if (Categoria == 6 && DataOpcao < Dia(2000, 3, 1))
        return Reprovar("0182");
    if (Categoria == 7 && DataOpcao < Dia(2000, 12, 20))
        return Reprovar("0181");
    if (Entre(Categoria, {1, 3, 4, 7}) && DataAdmissao >= constituicao && DateOf(DataOpcao) != DateOf(DataAdmissao))
        return Reprovar("0056");
    return Aprovar();
}

bool TVinculo::ValidarDataMovimentacao()
{
    const int situacao = U::SituacaoData(DataMovimentacao);
    if (situacao == 1)
        return Reprovar("0051");
    if (situacao == 2)
        return Reprovar("0383");
    if (Vazia(DataMovimentacao))
        return Reprovar("0050");
    if (DataMovimentacao < DataOpcao)
        return Reprovar("0426");
    if (DataMovimentacao < DataAdmissao)
        return Reprovar("0175");
    if (DataMovimentacao < Dia(1998, 2, 16))
        return Reprovar("0393");
    // No complement may have a competence later than the movement's month. A movement on 15 Mar
    // 2021 gives 202103, so a latest complement of 202104 fails 0441 while 202103 passes.
    // Preloaded dates are used whenever present, since both of their readers fill the complement
    // map.
    const bool posterior = FDatas
        ? FDatas->ComplementoPosterior(Chave(), AnoMes(DataMovimentacao))
        : ExisteLinha(QStringLiteral("SELECT NU_PIS FROM VTQTBG07_COMPLEMENTO_SALDO WHERE ") + TChaveVinculo::Condicao()
                          + QStringLiteral(" AND AA_COMPETENCIA * 100 + MM_COMPETENCIA > ?"),
                      Chave().Parametros() + TParametros{Sql::Numero(AnoMes(DataMovimentacao))});
    return posterior ? Reprovar("0441") : Aprovar();
}

bool TVinculo::ValidarMovimentacaoAcordo()
{
    // I5 and I6 may not be dated before 11 Nov 2017, I6 is allowed only for category 4, and with a
    // category that has the option the withdrawal code must be 07.
    const bool acordo = CodigoMovimentacao == QLatin1String("I5") || CodigoMovimentacao == QLatin1String("I6");
    if (acordo && DataMovimentacao < Dia(2017, 11, 11))
        return Reprovar("0509");
    if (Categoria != 4 && CodigoMovimentacao == QLatin1String("I6"))
        return Reprovar("0510");
    if (acordo && CategoriaComOpcao(Categoria) && CodigoSaque.trimmed() != QLatin1String("07"))
        return Reprovar("0511");
    return Aprovar();
}

bool TVinculo::ValidarAvisoPrevio()
{
    // I3 with notice 2 is tested before the range, so it reports 0423 although 2 is in range.
    if (CodigoMovimentacao == QLatin1String("I3") && AvisoPrevio == 2)
        return Reprovar("0423");
    if (AvisoPrevio < 1 || AvisoPrevio > 3)
        return Reprovar("0080");
    return Aprovar();
}

bool TVinculo::ValidarDataInicioAviso()
{
    // Situation 1 is reported before the notice-2 rule and situation 2 after it. A given date must
    // lie between admission and movement, both ends included.
    const int situacao = U::SituacaoData(DataInicioAviso);
    const bool informada = !Vazia(DataInicioAviso);
    if (situacao == 1)
        return Reprovar("0331");
    if (informada && AvisoPrevio == 2)
        return Reprovar("0145");
    if (situacao == 2)
        return Reprovar("0384");
    if (informada && (DataInicioAviso < DataAdmissao || DataInicioAviso > DataMovimentacao))
        return Reprovar("0399");
    return Aprovar();
}

// Only zero fails; every other value passes.
bool TVinculo::ValidarHorasSemanais() { return HorasSemanais != 0 ? Aprovar() : Reprovar("0111"); }

bool TVinculo::ValidarReposicaoVagas()
{
    // Trimmed and upper-cased, so " s " passes, while an empty value fails 0114 and any other
    // letter fails 0115.
    const QString r = ReposicaoVagas.trimmed().toUpper();
    if (r.isEmpty())
        return Reprovar("0114");
    return (r == QLatin1String("S") || r == QLatin1String("N")) ? Aprovar() : Reprovar("0115");
}

bool TVinculo::ValidarCodigoSaque()
{
    const QString saque = CodigoSaque.trimmed();
    if (saque.isEmpty())
        return Reprovar("0029");
    // An unknown code records 0030 and carries on. A zero count for the withdrawal, movement and
    // category combination then overwrites it with 0480, so 0480 is reported when both fail.
    CodigoErro.clear();
    if (!ExisteLinha(QStringLiteral("SELECT CO_SAQUE FROM VTQTBT06_MOTIVO_SAQUE WHERE CO_SAQUE = ") + Sql::MarcaTexto(),
                     {Sql::Texto(saque)}))
        CodigoErro = QStringLiteral("0030");
    // COUNT(*) without grouping yields one row even when nothing matches, so the count field
    // always has a value to read.
    auto combinacao = Utils->OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS COUNT_SAQUE FROM VTQTBT23_SAQUE_MVMNO_CATEGORIA "
                       "WHERE CO_SAQUE = ")
            + Sql::MarcaTexto() + QStringLiteral(" AND CO_MOVIMENTACAO = ") + Sql::MarcaTexto()
            + QStringLiteral(" AND NU_CATEGORIA = ?"),
        {Sql::Texto(saque), Sql::Texto(CodigoMovimentacao), Sql::Numero(Categoria)});
    if (combinacao->FieldByName(QStringLiteral("COUNT_SAQUE")).AsInteger() == 0)
        CodigoErro = QStringLiteral("0480");
    return CodigoErro.isEmpty();
}

const char* TVinculo::ErroTipoTomador(int tipo, qint64 inscricao)
{
    // Returns a code, or null for a pass. A type above 2 fails, as does type 0 with a nonzero
    // inscription: (0, 0) and (1, any) pass here, while (0, 5) and (3, 0) give 0148.
    return tipo > 2 || (tipo == 0 && inscricao != 0) ? "0148" : nullptr;
}

const char* TVinculo::ErroInscricaoTomador(int tipo, qint64 inscricao)
{
    // Type 1 is checked as a CNPJ and type 2 as a CEI; other types get no digit check here.
    if (tipo == 1)
        return U::ValidarCNPJ(inscricao) ? nullptr : "0069";
    if (tipo == 2)
        return U::ValidarCEI(inscricao) ? nullptr : "0054";
    return nullptr;
}

bool TVinculo::ValidarTipoTomador()
{
    const char* erro = ErroTipoTomador(TipoInscricaoTomador, InscricaoTomador);
    return erro ? Reprovar(erro) : Aprovar();
}

bool TVinculo::ValidarInscricaoTomador()
{
    const char* erro = ErroInscricaoTomador(TipoInscricaoTomador, InscricaoTomador);
    return erro ? Reprovar(erro) : Aprovar();
}

bool TVinculo::ValidarBanco()
{
    // Bank, agency and account go all or nothing. A given bank must be three digits and not 000:
    // "001" passes, while "12" and "000" fail 0032. With no bank, a given agency or account fails
    // 0031.
    const QString b = Banco.trimmed();
    if (!b.isEmpty())
        return (U::SoNumeros(b) && b.size() == 3 && b.toInt() != 0) ? Aprovar() : Reprovar("0032");
    if (!Agencia.trimmed().isEmpty() || !Conta.trimmed().isEmpty())
        return Reprovar("0031");
    return Aprovar();
}

bool TVinculo::ValidarAgencia()
{
    const QString a = Agencia.trimmed();
    // Digits only and not zero; a digit run too long for qint64 comes back as 0 from toLongLong
    // and also fails 0023.
    if (!a.isEmpty())
        return (U::SoNumeros(a) && a.toLongLong() != 0) ? Aprovar() : Reprovar("0023");
    if (!Banco.trimmed().isEmpty() || !Conta.trimmed().isEmpty())
        return Reprovar("0022");
    return Aprovar();
}

bool TVinculo::ValidarConta()
{
    const QString c = Conta.trimmed();
    if (c.isEmpty())
        return (Banco.trimmed().isEmpty() && Agencia.trimmed().isEmpty()) ? Aprovar() : Reprovar("0150");
    // An account that does not parse as an integer, e.g. "12-3", or is zero fails 0150; a valid
    // one still needs both bank and agency.
    bool numero = false;
    const qint64 valor = c.toLongLong(&numero);
    if (!numero || valor == 0)
        return Reprovar("0150");
    if (Banco.trimmed().isEmpty())
        return Reprovar("0032");
    if (Agencia.trimmed().isEmpty())
        return Reprovar("0023");
    return Aprovar();
}

QString TVinculo::PrimeiraFalhaCadastro()
{
    // Worker and termination are fetched before the table is built, so every entry points at a
    // live object; the lambdas hold those pointers.
    TTrabalhador* t = GetTrabalhador();
    TRescisao* r = GetRescisao();
    using Verificacao = std::function<bool()>;
    // The order decides which failure is reported: worker, bond and termination checks are
    // interleaved, and the first that fails ends the walk. Each entry names the object whose
    // CodigoErro holds that failure's code.
    const std::pair<TNegocio*, Verificacao> verificacoes[] = {
        {t, [=, this] { return t->ValidarPIS(); }},
        {t, [=, this] { return t->ValidarCPF(); }},
        {this, [=, this] { return ValidarCategoria(false); }},
        {t, [=, this] { return t->ValidarNome(); }},
        {t, [=, this] { return t->ValidarSexo(); }},
        {t, [=, this] { return t->ValidarGrauInstrucao(); }},
        {this, [=, this] { return ValidarCBO(); }},
        {t, [=, this] { return t->ValidarCTPS(true); }},
        {t, [=, this] { return t->ValidarSerieCTPS(true); }},
        {t, [=, this] { return t->ValidarDataNascimento(); }},
        {this, [=, this] { return ValidarDataAdmissao(true); }},
        {this, [=, this] { return ValidarDataOpcao(); }},
        {this, [=, this] { return ValidarDataMovimentacao(); }},
        {this, [=, this] { return ValidarMovimentacao(); }},
        {this, [=, this] { return ValidarAvisoPrevio(); }},
        {this, [=, this] { return ValidarDataInicioAviso(); }},
        {this, [=, this] { return ValidarHorasSemanais(); }},
        {this, [=, this] { return ValidarReposicaoVagas(); }},
        {this, [=, this] { return ValidarCodigoSaque(); }},
        {this, [=, this] { return ValidarTipoTomador(); }},
        {this, [=, this] { return ValidarInscricaoTomador(); }},
        {this, [=, this] { return ValidarBanco(); }},
        {this, [=, this] { return ValidarAgencia(); }},
        {this, [=, this] { return ValidarConta(); }},
        {r, [=, this] { return Vazia(r->DataDissidio) || r->ValidarDataDissidio(); }},
        {r, [=, this] { return r->ValidarValorDissidio(); }},
        {r, [=, this] { return r->ValidarValoresTermino(false); }},
        {r, [=, this] { return r->ValidarRemuneracaoAnterior(); }},
        {r, [=, this] { return r->ValidarRemuneracaoRescisao(); }},
        {r, [=, this] { return r->ValidarValorAvisoPrevio(); }},
        {r, [=, this] { return r->ValidarTipoPensao(); }},
        {r, [=, this] { return r->ValidarPensaoPercentual(); }},
        {r, [=, this] { return r->ValidarPensaoValor(); }},
    };
    // Returns the failing object's code, or empty when every check passes; the dissídio date check
    // is skipped when that date is empty.
    for (const auto& [objeto, verificar] : verificacoes)
        if (!verificar())
            return objeto->CodigoErro;
    return {};
}

void TVinculo::ValidarCadastro(bool registrarInconsistencias, TEstabelecimento* responsavel,
                               TRetValidaCadastro& retorno)
{
    // The result starts empty; with no data set nothing is checked or written.
    retorno = {};
    TClientDataSet* ds = GetDataSet();
    if (!ds)
        return;
    // One unit of work spans every row's writes and is confirmed only after the last row.
    TUnidadeTrabalho unidade(*Utils);
    std::unique_ptr<TResponsavel> responsavelCarregado;
    // The responsible is read from the database only when inconsistencies are to be recorded and
    // the caller gave none, since recording uses its inscription and name.
    if (registrarInconsistencias && !responsavel) {
        responsavelCarregado = std::make_unique<TResponsavel>(*Utils);
        responsavelCarregado->CarregarResponsavel();
        responsavel = responsavelCarregado.get();
    }
    // Walks from the current cursor position to the end, not from the first row. Codigo keeps only
    // the last row's code, while Inconsistente stays true once set: a failing row followed by a
    // passing one leaves an empty Codigo with Inconsistente true.
    for (; !ds->Eof(); ds->Next())
        ValidarLinhaCadastro(registrarInconsistencias, responsavel, retorno);
    unidade.Confirmar();
}

QString TVinculo::ValidarLinhaCadastro(bool registrarInconsistencias, TEstabelecimento* responsavel,
                                       TRetValidaCadastro& retorno)
{
    // Reads the current row into the fields, so callers position the cursor first.
    CarregarCampos();
    TTrabalhador* t = GetTrabalhador();
    // Card number and series go through CompletarZeros to widths 7 and 5 before their checks;
    // category 5 clears both.
    t->CTPS = U::CompletarZeros(t->CTPS.trimmed(), 7);
    t->SerieCTPS = U::CompletarZeros(t->SerieCTPS.trimmed(), 5);
    if (Categoria == 5) {
        t->CTPS.clear();
        t->SerieCTPS.clear();
    }
    // A zero notice start read from the row becomes DataNula, so the emptiness tests in the notice
    // checks treat it as absent.
    if (DataInicioAviso == 0)
        DataInicioAviso = DataNula;

    const QString codigo = PrimeiraFalhaCadastro();
    retorno.Codigo = codigo;
    const bool falhou = !codigo.isEmpty();
    // Recording dereferences the responsible, which ValidarCadastro supplies; Conferir passes
    // false and may give none.
    if (falhou && registrarInconsistencias) {
        TEmpresa* e = GetEmpresa();
        TInconsistencia inconsistencia(*Utils);
        inconsistencia.IncluirMovimento(codigo, QString::number(responsavel->TipoInscricao), t->Nome,
                                        FormatDateTime(QStringLiteral("ddmmyyyy"), DataAdmissao),
                                        QString::number(Categoria), U::CompletarZeros(QString::number(PIS), 11),
                                        e->RazaoSocial, e->Inscricao, QString::number(TipoInscricao),
                                        responsavel->RazaoSocial, responsavel->InscricaoFormatada());
        retorno.Inconsistente = true;
    }
    // The flag is written for every row checked, whether or not inconsistencies are recorded, so
    // Conferir also updates the table.
    GravarValidacao(false, falhou);
    return codigo;
}

void TVinculo::GravarValidacao(bool todosVinculos, bool inconsistente)
{
    const TParametro flag = Sql::Booleano(inconsistente);
    if (todosVinculos) {
        TUnidadeTrabalho unidade(*Utils);
        Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = ?"), {flag});
        Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 "
                                         "WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 1"));
        unidade.Confirmar();
        return;
    }
    // An inconsistent bond that was taking part leaves the movement.
    const bool sai = inconsistente && EstadoMovimento == 1;
    // The flag comes first, then the key values, matching the order of the question marks. A
    // consistent bond is never put back into the movement here.
    ExigirLinha(Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = ?")
                                      + (sai ? QStringLiteral(", IC_ESTADO_MOVIMENTO = 0") : QString())
                                      + QStringLiteral(" WHERE ") + TChaveVinculo::Condicao(),
                                  TParametros{flag} + Chave().Parametros()));
    // Keeps the in-memory fields in step with the row just written.
    if (sai)
        EstadoMovimento = 0;
    InconsistenteCadastro = inconsistente;
}

QString TVinculo::CodigoMovimentacaoDe(const TChaveVinculo& chave)
{
    // Reads one column by key without loading a bond; no row gives an empty text.
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT CO_MOVIMENTACAO FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ")
                                   + TChaveVinculo::Condicao(),
                               chave.Parametros());
    return ds->IsEmpty() ? QString() : ds->FieldByName(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed();
}

Decimal TVinculo::ValorDissidioDe(const TChaveVinculo& chave)
{
    // No termination row gives a default Decimal.
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT VR_DISSIDIO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE ")
                                   + TChaveVinculo::Condicao(),
                               chave.Parametros());
    return ds->IsEmpty() ? Decimal() : ds->FieldByName(QStringLiteral("VR_DISSIDIO")).AsDecimal();
}

TConferenciaCadastro::TConferenciaCadastro(TIbxUtils& banco, const QString& condicao, const TParametros& parametros)
    : FVinculos(std::make_unique<TVinculo>(banco))
{
    // The bond, worker and termination queries all join alias V before this, so condicao must be
    // written against V.
    const QString onde = QStringLiteral(" WHERE ") + condicao;
    FVinculos->SetDataSet(banco.OpenQuery(
        FVinculos->ClausulaSelect + FVinculos->ClausulaFrom + JuntarV(QStringLiteral("VINC")) + onde, parametros));
    // FVinculos gets this object's address and that of FDatas; FDatas is filled only at the end,
    // before any check can run.
    FVinculos->DefinirConferencia(this);
    FVinculos->DefinirDatas(&FDatas);
    TClientDataSet& vinculos = *FVinculos->GetDataSet();
    // Each bond key's text maps to its row number; a repeated key keeps the last row.
    for (vinculos.First(); !vinculos.Eof(); vinculos.Next())
        FLinhaVinculo.insert(TChaveVinculo::Ler(vinculos).Texto(), vinculos.RecNo());
    // With no bonds the other sets stay unread, since Conferir answers empty for every key and
    // never reaches them.
    if (FLinhaVinculo.isEmpty())
        return;

    // Companies are keyed as type/inscription text, the same form CarregarEmpresa looks up.
    FEmpresas = TEmpresa(banco).LerDosVinculos(condicao, parametros);
    for (FEmpresas->First(); !FEmpresas->Eof(); FEmpresas->Next())
        FLinhaEmpresa.insert(TextoEmpresa(FEmpresas->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger(),
                                          FEmpresas->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64()),
                             FEmpresas->RecNo());
    TTrabalhador trabalhador(banco);
    // The worker select names the bond table VINCULO, so that alias is the one joined to V; its
    // key is read from the worker query's own column names.
    FTrabalhadores = banco.OpenQuery(
        trabalhador.ClausulaSelect + trabalhador.ClausulaFrom + JuntarV(QStringLiteral("VINCULO")) + onde, parametros);
    for (FTrabalhadores->First(); !FTrabalhadores->Eof(); FTrabalhadores->Next()) {
        const TClientDataSet& t = *FTrabalhadores;
        const TChaveVinculo chave{t.FieldByName(QStringLiteral("TP_INSCRICAO")).AsInteger(),
                                  t.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64(),
                                  t.FieldByName(QStringLiteral("PIS_EMPREGADO")).AsInt64(),
                                  t.FieldByName(QStringLiteral("CATEGORIA")).AsInteger(),
                                  t.FieldByName(QStringLiteral("DT_ADMISSAO")).AsDateTime()};
        FLinhaTrabalhador.insert(chave.Texto(), t.RecNo());
    }
    // All termination columns, indexed by bond key in the same way as the bonds.
    FRescisoes = banco.OpenQuery(QStringLiteral("SELECT R0.* FROM VTQTBG06_INFORMACAO_RESCISAO R0")
                                     + JuntarV(QStringLiteral("R0")) + onde,
                                 parametros);
    for (FRescisoes->First(); !FRescisoes->Eof(); FRescisoes->Next())
        FLinhaRescisao.insert(TChaveVinculo::Ler(*FRescisoes).Texto(), FRescisoes->RecNo());

    // Date summaries for the same condition, used by the admission and movement date checks in
    // place of per-bond queries.
    FDatas = TDatasCadastro::Ler(banco, condicao, parametros);
}

TConferenciaCadastro::~TConferenciaCadastro() = default;

QString TConferenciaCadastro::Conferir(const TChaveVinculo& chave, TEstabelecimento* responsavel)
{
    // A key the constructor did not read answers empty, the same as a bond that passes every
    // check.
    const auto linha = FLinhaVinculo.constFind(chave.Texto());
    if (linha == FLinhaVinculo.cend())
        return {};
    // Positions the shared bond set on that row, then validates it without recording
    // inconsistencies.
    FVinculos->GetDataSet()->MoverPara(*linha);
    TRetValidaCadastro retorno;
    return FVinculos->ValidarLinhaCadastro(false, responsavel, retorno);
}

void TConferenciaCadastro::CarregarEmpresa(TEmpresa& empresa, int tipo, qint64 inscricao)
{
    CarregarLinha(empresa, *FEmpresas, FLinhaEmpresa, TextoEmpresa(tipo, inscricao));
}

void TConferenciaCadastro::CarregarTrabalhador(TTrabalhador& trabalhador, const TChaveVinculo& chave)
{
    // Its own bond is the one checked: nothing more to load for it.
    trabalhador.CarregaRelacionados = false;
    CarregarLinha(trabalhador, *FTrabalhadores, FLinhaTrabalhador, chave.Texto());
}

void TConferenciaCadastro::CarregarRescisao(TRescisao& rescisao, const TChaveVinculo& chave)
{
    CarregarLinha(rescisao, *FRescisoes, FLinhaRescisao, chave.Texto());
}

namespace {

// Row by row: nothing of the answers is kept but the maps.
void LerAdmissoes(TIbxUtils& banco, const QString& onde, const TParametros& parametros, TDatasCadastro& d)
{
    // Joined on PIS alone, so for each worker with a bond meeting the condition the minimum runs
    // over all of that worker's bonds; with no condition it covers the whole table.
    banco.PercorrerQuery(
        QStringLiteral("SELECT P0.NU_PIS, MIN(P0.DT_ADMISSAO_VINCULO) FROM VTQTBG04_VINCULO_EMPREGATICIO P0")
            + (onde.isEmpty()
                   ? QString()
                   : QStringLiteral(" INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO V ON V.NU_PIS = P0.NU_PIS") + onde)
            + QStringLiteral(" GROUP BY P0.NU_PIS"),
        parametros,
        [&](const TClientDataSet& linha) {
            d.PrimeiraAdmissao.insert(linha.Fields(0).AsInt64(), linha.Fields(1).AsDateTime());
        });
    // Set even when no row came back, so an empty map then means no earlier admission rather than
    // a fall back to the database.
    d.AdmissoesLidas = true;
}

void LerUltimosComplementos(TIbxUtils& banco, const QString& onde, const TParametros& parametros, TDatasCadastro& d)
{
    // Latest competence per bond as yyyymm: competences 2021/03 and 2021/11 give 202111.
    banco.PercorrerQuery(
        QStringLiteral("SELECT K0.NU_TIPO_INSO_EMPRA, K0.NU_INSCRICAO, K0.NU_PIS, K0.NU_CATEGORIA, "
                       "K0.DT_ADMISSAO_VINCULO, MAX(K0.AA_COMPETENCIA * 100 + K0.MM_COMPETENCIA) FROM "
                       "VTQTBG07_COMPLEMENTO_SALDO K0")
            + (onde.isEmpty() ? QString() : JuntarV(QStringLiteral("K0")) + onde)
            + QStringLiteral(" GROUP BY K0.NU_TIPO_INSO_EMPRA, K0.NU_INSCRICAO, K0.NU_PIS, K0.NU_CATEGORIA, "
                             "K0.DT_ADMISSAO_VINCULO"),
        parametros,
        [&](const TClientDataSet& linha) {
            // A group whose maximum is null adds nothing.
            if (linha.Fields(5).IsNull())
                return;
            // Keyed by NoDia, the form ComplementoPosterior looks up; a later row with the same
            // such key overwrites the earlier one.
            d.UltimoComplemento.insert_or_assign(TChaveVinculo::Ler(linha).NoDia(),
                                                 static_cast<int>(linha.Fields(5).AsInt64()));
        });
}

} // namespace

TDatasCadastro TDatasCadastro::Ler(TIbxUtils& banco, const QString& condicao, const TParametros& parametros)
{
    TDatasCadastro d;
    // An empty condition reads the whole tables.
    const QString onde = condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao;
    LerAdmissoes(banco, onde, parametros, d);
    LerUltimosComplementos(banco, onde, parametros, d);
    return d;
}

TDatasCadastro TDatasCadastro::LerComplementos(TIbxUtils& banco)
{
    TDatasCadastro d;
    // Fills only the complement map; admissions are not read here.
    LerUltimosComplementos(banco, QString(), {}, d);
    return d;
}

bool TDatasCadastro::AdmissaoAnterior(qint64 pis, TDateTime data) const
{
    const auto primeira = PrimeiraAdmissao.constFind(pis);
    // floor drops the time of day, so an earliest admission on the birth day itself does not count
    // as earlier: 10.0 against 10.75 compares 10 < 10, which is false.
    return primeira != PrimeiraAdmissao.cend() && *primeira < std::floor(data);
}

bool TDatasCadastro::ComplementoPosterior(const TChaveVinculo& chave, int anoMes) const
{
    if (UltimoComplemento.empty()) // a first import
        return false;
    const auto ultimo = UltimoComplemento.find(chave.NoDia());
    // Only a competence strictly after anoMes fails; a key with no complement passes.
    return ultimo != UltimoComplemento.end() && ultimo->second > anoMes;
}
