/*
 * Reads, validates and stores a worker identified by the PIS, together with one of its employment
 * bonds and that bond's rescission row. Loads run a fixed SELECT/FROM joining worker and bond, and
 * CarregarCampos copies the current row into the worker and its lazily created TVinculo. Before a
 * save, the bond and rescission rows as first loaded are kept as printed snapshots and compared
 * with the stored rows, so a change made by another workstation stops the save. Stores build their
 * INSERT or UPDATE text from column lists through a per-thread statement cache. Each store runs
 * inside a TUnidadeTrabalho that is confirmed only at its end.
 */
#include "model/TTrabalhador.h"

#include "db/ConsultasBanco.h"
#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/RegrasTexto.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <cstring>
#include <vector>

using U = TUtilitarios;

namespace {

// Tables that hang from a bond, in the order they are emptied.
const char* const TabelasDoVinculo[] = {"VTQTBG10_CONTA_EMPREGADO_FGTS", "VTQTBG07_COMPLEMENTO_SALDO",
                                        "VTQTBG06_INFORMACAO_RESCISAO", "VTQTBG05_ALTERACAO_CADASTRAL",
                                        "VTQTBG04_VINCULO_EMPREGATICIO"};

// Empties the tables of the bonds that meet the condition; the bonds deleted.
qint64 ExcluirDosVinculos(TIbxUtils& banco, const QString& condicao, const TParametros& valores)
{
    // Each DELETE overwrites the count, so the result is the row count of the last table. That
    // table is the bond table, which is why it stays last: callers get the number of bonds
    // removed. The child tables are emptied before the bond table itself.
    qint64 excluidas = 0;
    for (const char* tabela : TabelasDoVinculo)
        excluidas = banco.ExecuteSQL(
            QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE ") + condicao, valores);
    return excluidas;
}

// A column a store writes, with its value.
struct TColuna {
    // Kept as a raw pointer and remembered by Comando's cache, so it must point to storage that
    // lives as long as the thread, such as the string literals used here.
    const char* Nome;
    TParametro Valor;
};
using TColunas = std::vector<TColuna>;

// "A, B", "A = ?, B = ?" or "?, ?": each column's name followed by `depois`, or `depois` alone.
QString Listar(const TColunas& colunas, const QString& depois, bool comNome = true)
{
    // The same list in the same order feeds the column names, the markers and Valores, so the text
    // and the parameters always line up one to one.
    QStringList itens;
    for (const TColuna& c : colunas)
        itens << (comNome ? QLatin1String(c.Nome) + depois : depois);
    return itens.join(QStringLiteral(", "));
}
QString Nomes(const TColunas& colunas) { return Listar(colunas, QString()); }
QString Marcas(const TColunas& colunas) { return Listar(colunas, QStringLiteral("?"), false); }
QString Atribuicoes(const TColunas& colunas) { return Listar(colunas, QStringLiteral(" = ?")); }

// Values in column order, matching the markers or assignments that Nomes, Marcas and Atribuicoes
// produce from the same list.
TParametros Valores(const TColunas& colunas)
{
    TParametros valores;
    for (const TColuna& c : colunas)
        valores.push_back(c.Valor);
    return valores;
}

// How a store writes its columns: after the bond's key, after the PIS, or as
// assignments of a row found by the bond's key or by the PIS.
enum class TForma { InsercaoChave, InsercaoPIS, AlteracaoChave, AlteracaoPIS };

// The key-based insert puts the key columns first, so InserirComChave passes the key parameters
// before the values. The update puts its SET before the WHERE, so AlterarPorChave passes the
// values first. For example, InsercaoPIS with NO_EMPREGADO and IC_SEXO gives "INSERT INTO T
// (NU_PIS, NO_EMPREGADO, IC_SEXO) VALUES (?, ?, ?)".
QString Montar(TForma forma, const char* tabela, const TColunas& colunas)
{
    const QString nome = QLatin1String(tabela);
    switch (forma) {
    case TForma::InsercaoChave:
        return QStringLiteral("INSERT INTO ") + nome + QStringLiteral(" (") + TChaveVinculo::Colunas()
            + QStringLiteral(", ") + Nomes(colunas) + QStringLiteral(") VALUES (") + TChaveVinculo::Marcas()
            + QStringLiteral(", ") + Marcas(colunas) + u')';
    case TForma::InsercaoPIS:
        return QStringLiteral("INSERT INTO ") + nome + QStringLiteral(" (NU_PIS, ") + Nomes(colunas)
            + QStringLiteral(") VALUES (?, ") + Marcas(colunas) + u')';
    case TForma::AlteracaoChave:
        return QStringLiteral("UPDATE ") + nome + QStringLiteral(" SET ") + Atribuicoes(colunas)
            + QStringLiteral(" WHERE ") + TChaveVinculo::Condicao();
    case TForma::AlteracaoPIS:
        return QStringLiteral("UPDATE ") + nome + QStringLiteral(" SET ") + Atribuicoes(colunas)
            + QStringLiteral(" WHERE NU_PIS = ?");
    }
    return {};
}

// The statement of a store, built once for each table and set of columns:
// an import stores thousands of rows through the same few statements.
QString Comando(TForma forma, const char* tabela, const TColunas& colunas)
{
    // One remembered statement, keyed by form, table and the ordered column names; only the names
    // count, never the values.
    struct TLembrado {
        TForma Forma;
        const char* Tabela;
        std::vector<const char*> Nomes;
        QString Texto;
    };
    // Compares addresses first, which hits for the same literal, then falls back to strcmp for
    // equal text held at another address.
    const auto mesmoNome = [](const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; };
    // Per thread, so no locking is needed. An entry is never evicted, so the list grows only with
    // the number of distinct form, table and column-list combinations.
    thread_local std::vector<TLembrado> lembrados;
    for (const TLembrado& l : lembrados)
        if (l.Forma == forma && mesmoNome(l.Tabela, tabela)
            && std::equal(l.Nomes.begin(), l.Nomes.end(), colunas.begin(), colunas.end(),
                          [&](const char* n, const TColuna& c) { return mesmoNome(n, c.Nome); }))
            return l.Texto;
    // A miss builds the text once. A later call with the same columns in the same order returns a
    // copy of the remembered text. The same columns in another order make a new entry.
    TLembrado novo{forma, tabela, {}, Montar(forma, tabela, colunas)};
    for (const TColuna& c : colunas)
        novo.Nomes.push_back(c.Nome);
    lembrados.push_back(std::move(novo));
    return lembrados.back().Texto;
}

void InserirComChave(TIbxUtils& banco, const char* tabela, const TChaveVinculo& chave, const TColunas& colunas)
{
    banco.ExecuteSQL(Comando(TForma::InsercaoChave, tabela, colunas), chave.Parametros() + Valores(colunas));
}

// The row with the key must exist: a missing one stops the store (0144).
void AlterarPorChave(TIbxUtils& banco, const char* tabela, const TColunas& colunas, const TChaveVinculo& chave)
{
    // ExigirLinha receives the number of rows the UPDATE changed.
    ExigirLinha(banco.ExecuteSQL(Comando(TForma::AlteracaoChave, tabela, colunas), Valores(colunas) + chave.Parametros()));
}

// The worker's columns after the PIS; the work card only when asked.
TColunas ColunasPessoais(const TTrabalhador& t, bool comCarteira)
{
    // The name is checked before any column is built, so a name outside the code page stops the
    // store before anything is written.
    RegrasTexto::ExigirCodigoPagina(t.Nome, QStringLiteral("Nome do trabalhador"));
    // The order is fixed, which keeps the cache hitting. Dropping the card columns gives a second
    // list and therefore a second cached statement.
    TColunas colunas{{"NU_GRAU_INSTRUCAO", Sql::Inteiro(U::TextoParaInt64(t.GrauInstrucao))},
                     {"NO_EMPREGADO", Sql::Texto(t.Nome)},
                     {"IC_SEXO", Sql::Inteiro(t.Sexo)},
                     {"DT_NASCIMENTO", Sql::Data(t.DataNascimento, true, false)},
                     {"NU_INSCRICAO_CPF", Sql::Inteiro(U::TextoParaInt64(t.CPF))}};
    if (comCarteira) {
        colunas.push_back({"NU_CTPS", Sql::Inteiro(U::TextoParaInt64(t.CTPS))});
        colunas.push_back({"NU_SERIE_CTPS", Sql::Inteiro(U::TextoParaInt64(t.SerieCTPS))});
    }
    return colunas;
}

// The bond's columns after the key that the screen edits.
TColunas ColunasVinculo(const TVinculo& v)
{
    // Codes and bank fields become text or integer parameters. An empty bank field presumably
    // becomes 0 through TextoParaInt64, just as CarregarCampos shows a stored bank 0 as empty
    // text.
    return {{"CO_MOVIMENTACAO", Sql::Texto(v.CodigoMovimentacao)},
            {"CO_CBO", Sql::Texto(v.CBO)},
            {"CO_SAQUE", Sql::Texto(v.CodigoSaque)},
            {"DT_OPCAO", Sql::Data(v.DataOpcao, true, false)},
            {"NU_TIPO_INSO_TMDR", Sql::Inteiro(v.TipoInscricaoTomador)},
            {"NU_INSCRICAO_TMDR", Sql::Inteiro(v.InscricaoTomador)},
            {"IC_AVISO_PREVIO", Sql::Inteiro(v.AvisoPrevio)},
            {"DT_INICIO_AVISO_PRVO", Sql::Data(v.DataInicioAviso, true, false)},
            {"IC_REPOSICAO_VAGAS", Sql::Texto(v.ReposicaoVagas.toUpper())},
            {"QT_HORAS_TRBS_SMNA", Sql::Inteiro(v.HorasSemanais)},
            {"DT_MOVIMENTACAO_VINCULO", Sql::Data(v.DataMovimentacao, true, false)},
            {"NU_BANCO_CONTA", Sql::Inteiro(U::TextoParaInt64(v.Banco))},
            {"NU_AGENCIA_CONTA", Sql::Inteiro(U::TextoParaInt64(v.Agencia))},
            {"NU_CONTA_BANCARIA", Sql::Inteiro(U::TextoParaInt64(v.Conta))}};
}

// The rescission columns the employer informs.
TColunas ColunasRescisao(const TRescisao& r)
{
    // Also used by RescisaoGravada, which reads back exactly these columns for comparison, so a
    // column added here is both written and checked.
    return {{"DT_DISSIDIO", Sql::Data(r.DataDissidio, true, false)},
            {"VR_DISSIDIO", Sql::Valor(r.ValorDissidio)},
            {"VR_REMUNERACAO_ANTERIOR_RSCSO", Sql::Valor(r.RemuneracaoAnterior)},
            {"VR_REMUNERACAO_RESCISAO", Sql::Valor(r.RemuneracaoRescisao)},
            {"VR_AVISO_PREVIO", Sql::Valor(r.ValorAvisoPrevio)},
            {"IC_TIPO_PNSO_ALMNA", Sql::Texto(r.TipoPensao)},
            {"VR_PENSAO_ALMNA", Sql::Valor(r.ValorPensao)},
            {"IC_ORIGEM_SALDO_RESCISORIO", Sql::Texto(r.OrigemSaldo)},
            {"VR_SALDO_RESCISORIO", Sql::Valor(r.SaldoRescisorio)}};
}

// "2222" gives true; "22a2" gives false because it is not all digits.
bool TodosIguaisDigitos(const QString& s) { return U::SoNumeros(s) && U::TodosIguais(s); }

} // namespace

// Sets the SELECT and FROM clauses before any load can use ConsultaBase.
TTrabalhador::TTrabalhador(TIbxUtils& banco) : TNegocio(banco) { TTrabalhador::Inicializar(); }

TTrabalhador::~TTrabalhador() = default;

void TTrabalhador::Inicializar()
{
    // Each alias must match the name CarregarCampos reads; for example, the notice start date is
    // read back as DT_INCO_AVISO_PRVO_VINCULO.
    ClausulaSelect = QStringLiteral(
        "SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO, EMPREGADO.NU_GRAU_INSTRUCAO AS GRAU_INSTRUCAO_EMPREGADO, "
        "EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_CTPS AS NU_CTPS_EMPREGADO, EMPREGADO.NU_SERIE_CTPS AS "
        "NU_SERIE_CTPS_EMPREGADO, EMPREGADO.IC_SEXO AS IC_SEXO_EMPREGADO, EMPREGADO.DT_NASCIMENTO AS "
        "DT_NASCIMENTO_EMPREGADO, EMPREGADO.NU_INSCRICAO_CPF AS NU_INSCRICAO_CPF_EMPREGADO, "
        "VINCULO.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, VINCULO.NU_INSCRICAO, VINCULO.NU_CATEGORIA AS CATEGORIA, "
        "VINCULO.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, VINCULO.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, "
        "VINCULO.CO_CBO AS CO_CBO_VINCULO, VINCULO.CO_SAQUE AS CO_SAQUE_VINCULO, VINCULO.DT_OPCAO AS "
        "DT_OPCAO_VINCULO, VINCULO.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, VINCULO.NU_INSCRICAO_TMDR AS "
        "NU_INSCRICAO_TMDR_VINCULO, VINCULO.IC_AVISO_PREVIO AS IC_AVISO_PREVIO_VINCULO, "
        "VINCULO.DT_INICIO_AVISO_PRVO AS DT_INCO_AVISO_PRVO_VINCULO, VINCULO.IC_REPOSICAO_VAGAS AS "
        "IC_REPOSICAO_VAGAS_VINCULO, VINCULO.QT_HORAS_TRBS_SMNA AS QT_HORAS_TRBS_SMNA_VINCULO, "
        "VINCULO.IC_ESTADO_MOVIMENTO AS IC_ESTADO_MOVIMENTO_VINCULO, VINCULO.DT_MOVIMENTACAO_VINCULO, "
        "VINCULO.IC_VALIDACAO_VINCULO, VINCULO.NU_BANCO_CONTA AS NU_BANCO_CONTA_EMPREGADO, "
        "VINCULO.NU_AGENCIA_CONTA AS NU_AGENCIA_CONTA_EMPREGADO, VINCULO.NU_CONTA_BANCARIA AS "
        "NU_CONTA_BANCARIA_EMPREGADO ");
    // The inner join yields one row per bond and leaves out workers with no bond.
    ClausulaFrom = QStringLiteral("FROM VTQTBG03_EMPREGADO EMPREGADO INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO VINCULO "
                                  "ON VINCULO.NU_PIS = EMPREGADO.NU_PIS ");
}

// Drops the bond object, so the next GetVinculo creates a fresh one.
void TTrabalhador::Limpar() { FVinculo.reset(); }

TVinculo* TTrabalhador::GetVinculo()
{
    // Created on first use and bound to this worker. CarregaRelacionados is copied only at
    // creation, so a later change to it reaches the bond only after Limpar.
    if (!FVinculo) {
        FVinculo = std::make_unique<TVinculo>(*Utils);
        FVinculo->DefinirTrabalhadorDono(this);
        FVinculo->CarregaRelacionados = CarregaRelacionados;
    }
    return FVinculo.get();
}

void TTrabalhador::CarregarCampos()
{
    TNegocio::CarregarCampos();
    const auto c = [&](const char* nome) { return Campo(QLatin1String(nome)); };
    // The stored PIS is numeric, so leading zeros are restored to 11 digits; for example,
    // 1234567890 becomes "01234567890".
    PIS = U::CompletarZeros(c("PIS_EMPREGADO").AsString(), 11);
    GrauInstrucao = c("GRAU_INSTRUCAO_EMPREGADO").AsString();
    Nome = c("NO_EMPREGADO").AsString();
    CTPS = c("NU_CTPS_EMPREGADO").AsString();
    SerieCTPS = c("NU_SERIE_CTPS_EMPREGADO").AsString();
    Sexo = c("IC_SEXO_EMPREGADO").AsInteger();
    DataNascimento = c("DT_NASCIMENTO_EMPREGADO").AsDateTime();
    // A null CPF and an all-zero CPF both end up as empty text.
    CPF = c("NU_INSCRICAO_CPF_EMPREGADO").IsNull() ? QString()
                                                   : U::CompletarZeros(c("NU_INSCRICAO_CPF_EMPREGADO").AsString(), 11);
    if (CPF == QLatin1String("00000000000"))
        CPF.clear();

    TVinculo* v = GetVinculo();
    v->TipoInscricao = c("TP_INSCRICAO").AsInteger();
    v->Inscricao = c("NU_INSCRICAO").AsInt64();
    v->PIS = PISNumero();
    v->Categoria = c("CATEGORIA").AsInteger();
    v->DataAdmissao = c("DT_ADMISSAO").AsDateTime();
    v->CodigoMovimentacao = c("CO_MOVIMENTACAO_VINCULO").AsString().trimmed();
    v->CBO = c("CO_CBO_VINCULO").AsString();
    v->CodigoSaque = c("CO_SAQUE_VINCULO").AsString().trimmed();
    v->DataOpcao = c("DT_OPCAO_VINCULO").AsDateTime();
    v->TipoInscricaoTomador = c("NU_TIPO_INSO_TMDR_VINCULO").AsInteger();
    v->InscricaoTomador = c("NU_INSCRICAO_TMDR_VINCULO").AsInt64();
    v->AvisoPrevio = c("IC_AVISO_PREVIO_VINCULO").AsInteger();
    v->DataInicioAviso = c("DT_INCO_AVISO_PRVO_VINCULO").AsDateTime();
    v->ReposicaoVagas = c("IC_REPOSICAO_VAGAS_VINCULO").AsString().trimmed();
    v->HorasSemanais = c("QT_HORAS_TRBS_SMNA_VINCULO").AsInteger();
    v->EstadoMovimento = c("IC_ESTADO_MOVIMENTO_VINCULO").AsInteger();
    v->DataMovimentacao = c("DT_MOVIMENTACAO_VINCULO").AsDateTime();
    v->InconsistenteCadastro = c("IC_VALIDACAO_VINCULO").AsString().trimmed() == QLatin1String("S");
    const int banco = c("NU_BANCO_CONTA_EMPREGADO").AsInteger();
    // A stored bank of 0 means no bank. Any other value is padded to three digits, so 1 becomes
    // "001".
    v->Banco = banco == 0 ? QString() : U::CompletarZeros(QString::number(banco), 3);
    v->Agencia = c("NU_AGENCIA_CONTA_EMPREGADO").AsString();
    v->Conta = c("NU_CONTA_BANCARIA_EMPREGADO").AsString();

    // A company list already loaded for the screen follows the bond.
    TEmpresa* empresa = v->GetEmpresa();
    // Searches only when the company list is already open and has rows, padding the registration
    // to 14 digits for the lookup.
    if (empresa->GetDataSet() && !empresa->GetDataSet()->IsEmpty())
        empresa->LocalizarInscricao(U::CompletarZeros(QString::number(v->Inscricao), 14));
    // Runs last because it needs the category just loaded into the bond.
    AplicarRegraCTPS();
}

bool TTrabalhador::CarregarPorVinculo(const TChaveVinculo& chave)
{
    // Ordered the same way as CarregarTodos.
    Abrir(ConsultaBase() + QStringLiteral("WHERE ") + TChaveVinculo::Condicao(QStringLiteral("VINCULO"))
              + QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS"),
          chave.Parametros());
    // Cleared before the row count is checked, so a key with no row leaves no stale snapshot and
    // ConferirVinculo then checks nothing.
    FVinculoCarregado.clear();
    if (QuantidadeRegistros() == 0)
        return false;
    GuardarVinculo();
    return true;
}

// Checked again before each movement: its flag moves without the form.
const QStringList ForaDoVinculo{QStringLiteral("IC_VALIDACAO_VINCULO")};

QStringList TTrabalhador::VinculoGravado() const
{
    // Re-reads the bond by the key as loaded, not by the current form key, so it returns the
    // stored state of the same row that was snapshotted.
    auto ds = Utils->OpenQuery(ConsultaBase() + QStringLiteral("WHERE ")
                                   + TChaveVinculo::Condicao(QStringLiteral("VINCULO")),
                               FChaveCarregada.Parametros());
    return ConsultasBanco::ImpressaoLinha(*ds, ForaDoVinculo);
}

QStringList TTrabalhador::RescisaoGravada() const
{
    // A blank rescission object, used only to obtain the column names; its values are never read.
    const TRescisao colunas(*Utils);
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT ") + Nomes(ColunasRescisao(colunas))
                                   + QStringLiteral(" FROM VTQTBG06_INFORMACAO_RESCISAO WHERE ")
                                   + TChaveVinculo::Condicao(),
                               FChaveCarregada.Parametros());
    return ConsultasBanco::ImpressaoLinha(*ds, {});
}

void TTrabalhador::GuardarVinculo()
{
    FChaveCarregada = ChaveDoVinculo();
    // Printed from the current row of the already open dataset, so the worker and bond snapshot
    // needs no extra query. Only the rescission needs one.
    FVinculoCarregado = ConsultasBanco::ImpressaoLinha(*GetDataSet(), ForaDoVinculo);
    FRescisaoCarregada = RescisaoGravada();
}

TVinculoLido TTrabalhador::VinculoLido() const { return {FChaveCarregada, FVinculoCarregado, FRescisaoCarregada}; }

void TTrabalhador::RetomarVinculo(const TVinculoLido& lido)
{
    // Takes over another object's snapshot, so a save on this object is checked against what that
    // object loaded.
    FChaveCarregada = lido.Chave;
    FVinculoCarregado = lido.Vinculo;
    FRescisaoCarregada = lido.Rescisao;
}

void TTrabalhador::ConferirVinculo(bool comRescisao)
{
    // Checks nothing when no bond snapshot exists or when the form's key no longer matches the
    // loaded key, as when the key fields were edited.
    if (FVinculoCarregado.isEmpty() || !(FChaveCarregada == ChaveDoVinculo()))
        return;
    ExigirInalterada(FVinculoCarregado, VinculoGravado(),
                     QStringLiteral("O cadastro do trabalhador PIS %1 (alterado em outra estação desde que foi "
                                    "aberto)")
                         .arg(FChaveCarregada.PIS));
    // The form writes the rescission's informed values back whole: a balance
    // or a dissídio stored since by another workstation would be lost.
    if (comRescisao)
        ExigirInalterada(FRescisaoCarregada, RescisaoGravada(),
                         QStringLiteral("Os dados da rescisão do trabalhador PIS %1 (alterados em outra estação "
                                        "desde que foram abertos)")
                             .arg(FChaveCarregada.PIS));
}

bool TTrabalhador::CarregarPorPIS(qint64 pis)
{
    // Has no ORDER BY, so when the worker has several bonds the query does not fix which bond row
    // becomes current.
    Abrir(ConsultaBase() + QStringLiteral("WHERE EMPREGADO.NU_PIS = ?"), {Sql::Numero(pis)});
    return QuantidadeRegistros() > 0;
}

void TTrabalhador::CarregarTodos()
{
    Abrir(ConsultaBase() + QStringLiteral("ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS"));
}

void TTrabalhador::PesquisarPorNome(const QString& parte)
{
    // The text is wrapped in % on both sides, so it matches names containing the text anywhere.
    Abrir(ConsultaBase() + QStringLiteral("WHERE EMPREGADO.NO_EMPREGADO LIKE ") + Sql::MarcaTexto()
              + QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, "
                               "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"),
          {Sql::TextoLiteral(u'%' + parte + u'%')});
}

void TTrabalhador::CarregarDaEmpresa(const QString& tipo, const QString& inscricao)
{
    // Only the company part of the key is filled; the text fields go through TextoParaInt64.
    const TChaveVinculo empresa{static_cast<int>(U::TextoParaInt64(tipo)), U::TextoParaInt64(inscricao)};
    // The inner join with the rescission table lists only bonds that have a rescission row. The
    // left join with the company table keeps a bond even when its company row is missing, with a
    // null company name.
    Abrir(ClausulaSelect + QStringLiteral(", EMP.NO_RAZAO_SOCIAL ") + ClausulaFrom
              + QStringLiteral("LEFT JOIN VTQTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
                               "AND EMP.NU_INSCRICAO = VINCULO.NU_INSCRICAO INNER JOIN VTQTBG06_INFORMACAO_RESCISAO "
                               "RESC ON RESC.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA AND RESC.NU_INSCRICAO = "
                               "VINCULO.NU_INSCRICAO AND RESC.NU_PIS = VINCULO.NU_PIS AND RESC.NU_CATEGORIA = "
                               "VINCULO.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO WHERE ")
              + TChaveVinculo::CondicaoEmpresa(QStringLiteral("VINCULO"))
              + QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO"),
          empresa.ParametrosEmpresa());
}

QString TTrabalhador::NomePorPIS(const QString& pis)
{
    // Walks the open dataset and moves its cursor, leaving it on the match or at the end.
    TClientDataSet* ds = GetDataSet();
    if (!ds)
        return {};
    // Compared as numbers, so "123" and "00000000123" find the same worker.
    const qint64 procurado = U::TextoParaInt64(pis);
    for (ds->First(); !ds->Eof(); ds->Next())
        if (ds->FieldByName(QStringLiteral("PIS_EMPREGADO")).AsInt64() == procurado)
            return ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString();
    return {};
}

int TTrabalhador::CategoriaDoVinculo() { return GetVinculo()->Categoria; }

TChaveVinculo TTrabalhador::ChaveDoVinculo()
{
    // The bond's key with the PIS replaced by the worker's, so an edited PIS on the form is used.
    TChaveVinculo chave = GetVinculo()->Chave();
    chave.PIS = PISNumero();
    return chave;
}

bool TTrabalhador::ValidarPIS() { return U::ValidarPIS(PIS) ? Aprovar() : Reprovar("0109"); }

bool TTrabalhador::ValidarGrauInstrucao()
{
    // Empty text gives 0071; non-digits or a grade missing from the grade table give 0072.
    const QString grau = GrauInstrucao.trimmed();
    if (grau.isEmpty())
        return Reprovar("0071");
    if (!U::SoNumeros(grau))
        return Reprovar("0072");
    const bool existe = ExisteLinha(QStringLiteral("SELECT NU_GRAU_INSTRUCAO FROM VTQTBT09_TIPO_GRAU_INSTRUCAO WHERE "
                                                   "NU_GRAU_INSTRUCAO = ?"),
                                    {Sql::Numero(grau.toInt())});
    return existe ? Aprovar() : Reprovar("0072");
}

bool TTrabalhador::ValidarNome()
{
    // Checked on the untrimmed text. The trimmed name is then written back into Nome, so
    // validation also normalises it.
    if (!U::NomeValido(Nome))
        return Reprovar("0093");
    Nome = Nome.trimmed();
    for (const QChar c : Nome)
        if (c.isDigit())
            return Reprovar("0093");
    return Aprovar();
}

bool TTrabalhador::ValidarCTPS(bool exigirNaoZero)
{
    const QString numero = CTPS.trimmed();
    const int categoria = CategoriaDoVinculo();
    // Category 5 must have no card: empty text approves, and a valid number gives 0100. Any other
    // category needs a number.
    if (numero.isEmpty())
        return categoria == 5 ? Aprovar() : Reprovar("0098");
    if (!U::SoNumeros(numero) || TodosIguaisDigitos(numero))
        return Reprovar("0099");
    if (categoria == 5)
        return Reprovar("0100");
    if (exigirNaoZero && numero.toLongLong() == 0)
        return Reprovar("0098");
    return Aprovar();
}

bool TTrabalhador::ValidarSerieCTPS(bool exigirNaoZero)
{
    const QString serie = SerieCTPS.trimmed();
    // For category 5 any series gives 0120. Otherwise the zero test runs before the repeated-digit
    // test, so "000" gives 0118 with exigirNaoZero and 0119 without it.
    if (CategoriaDoVinculo() == 5)
        return serie.isEmpty() ? Aprovar() : Reprovar("0120");
    if (serie.isEmpty())
        return Reprovar("0118");
    if (exigirNaoZero && U::SoNumeros(serie) && serie.toLongLong() == 0)
        return Reprovar("0118");
    if (!U::SoNumeros(serie) || TodosIguaisDigitos(serie))
        return Reprovar("0119");
    return Aprovar();
}

bool TTrabalhador::ValidarSexo()
{
    // 0 means not filled in (0121); anything other than 1 or 2 gives 0122.
    if (Sexo == 0)
        return Reprovar("0121");
    return (Sexo == 1 || Sexo == 2) ? Aprovar() : Reprovar("0122");
}

bool TTrabalhador::ValidarDataNascimento()
{
    if (DataNascimento == DataNula)
        return Reprovar("0329");
    // Situations 1 and 2 map to 0055 and 0053; any other situation approves.
    const int situacao = U::SituacaoData(DataNascimento);
    if (situacao == 1)
        return Reprovar("0055");
    if (situacao == 2)
        return Reprovar("0053");
    return Aprovar();
}

bool TTrabalhador::ValidarCPF() { return U::ValidarCPF(CPF) ? Aprovar() : Reprovar("0038"); }

bool TTrabalhador::ExisteVinculo()
{
    // Returns the negation of Reprovar's result after recording 0208. A missing bond returns false
    // and records nothing.
    if (ExisteLinha(QStringLiteral("SELECT NU_PIS FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ")
                        + TChaveVinculo::Condicao(),
                    ChaveDoVinculo().Parametros()))
        return !Reprovar("0208");
    return false;
}

void TTrabalhador::AplicarRegrasVinculo()
{
    TVinculo* v = GetVinculo();
    TRescisao* r = v->GetRescisao();
    // Null or invalid dates never trigger a category or month rule.
    const auto valida = [](TDateTime d) { return d != DataNula && d != DataInvalida; };
    switch (v->Categoria) {
    case 6:
        v->CBO = QStringLiteral("005121");
        break;
    case 5:
        // Only the work card: a director's notice is checked as any other's.
        CTPS.clear();
        SerieCTPS.clear();
        break;
    case 1:
    case 3:
    case 4:
    case 7:
        // For example, in categories 1, 3, 4 or 7, an admission on 1990-02-01 sets the option date
        // to 1990-02-01, while an admission on 1988-10-04 leaves it as it was.
        if (valida(v->DataAdmissao) && v->DataAdmissao >= EncodeDate(1988, 10, 5))
            v->DataOpcao = v->DataAdmissao;
        break;
    default:
        break;
    }
    // Admitted on 2020-03-10 and moved on 2020-03-25 clears the previous remuneration. A move on
    // 2020-04-01 keeps it, because the months differ.
    if (valida(v->DataAdmissao) && valida(v->DataMovimentacao) && YearOf(v->DataAdmissao) == YearOf(v->DataMovimentacao)
        && MonthOf(v->DataAdmissao) == MonthOf(v->DataMovimentacao))
        r->RemuneracaoAnterior = Decimal();
}

void TTrabalhador::AplicarRegraCTPS()
{
    const int categoria = CategoriaDoVinculo();
    // A category of 0 or below means no bond was loaded, so there is nothing to look up.
    if (categoria <= 0)
        return;
    auto ds = Utils->OpenQuery(
        QStringLiteral("SELECT IC_CTPS FROM VTQTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = ?"),
        {Sql::Numero(categoria)});
    // Clears the card only when the category row exists and says N. A missing category row leaves
    // the card as it is.
    if (!ds->IsEmpty() && ds->FieldByName(QStringLiteral("IC_CTPS")).AsString().trimmed() == QLatin1String("N")) {
        CTPS.clear();
        SerieCTPS.clear();
    }
}

void TTrabalhador::AtualizarDadosPessoais()
{
    // For category 5 the card columns are left out, so the stored card is neither written nor
    // cleared. The PIS parameter comes last, after the SET values.
    const TColunas colunas = ColunasPessoais(*this, CategoriaDoVinculo() != 5);
    ExigirLinha(Utils->ExecuteSQL(Comando(TForma::AlteracaoPIS, "VTQTBG03_EMPREGADO", colunas),
                                  Valores(colunas) + TParametros{Sql::Numero(PISNumero())}));
}

void TTrabalhador::Incluir(const TConhecido& conhecido)
{
    // Opened before any check, so the 0208 throw and any failed write leave without Confirmar.
    TUnidadeTrabalho unidade(*Utils);
    // A known answer skips the query; an unknown one asks the database.
    if (conhecido.VinculoExiste ? *conhecido.VinculoExiste : ExisteVinculo())
        throw ENegocio::ComCodigo(QStringLiteral("0208"));
    TVinculo* v = GetVinculo();
    const TChaveVinculo chave = ChaveDoVinculo();
    if (conhecido.TrabalhadorExiste
            ? *conhecido.TrabalhadorExiste
            : ExisteLinha(QStringLiteral("SELECT NU_PIS FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ?"),
                          {Sql::Numero(chave.PIS)})) {
        AtualizarDadosPessoais();
    } else {
        // A new worker is inserted with the card columns whatever the category.
        const TColunas colunas = ColunasPessoais(*this, true);
        Utils->ExecuteSQL(Comando(TForma::InsercaoPIS, "VTQTBG03_EMPREGADO", colunas),
                          TParametros{Sql::Numero(chave.PIS)} + Valores(colunas));
    }
    TColunas vinculo = ColunasVinculo(*v);
    vinculo.push_back({"IC_ESTADO_MOVIMENTO", Sql::Numero(0)}); // a new bond is not in the movement
    InserirComChave(*Utils, "VTQTBG04_VINCULO_EMPREGATICIO", chave, vinculo);
    // The rescission row is inserted together with the bond, so the later AlterarPorChave on the
    // rescission table finds it.
    InserirComChave(*Utils, "VTQTBG06_INFORMACAO_RESCISAO", chave, ColunasRescisao(*v->GetRescisao()));
    unidade.Confirmar();
}

void TTrabalhador::Alterar(bool somenteDadosPessoais)
{
    TUnidadeTrabalho unidade(*Utils);
    // Checked before any write, so a conflicting change from another workstation stops the save
    // with nothing written. The rescission is compared only when it will be written.
    ConferirVinculo(!somenteDadosPessoais);
    AtualizarDadosPessoais();
    if (!somenteDadosPessoais) {
        TVinculo* v = GetVinculo();
        const TChaveVinculo chave = ChaveDoVinculo();
        TColunas vinculo = ColunasVinculo(*v);
        vinculo.push_back({"IC_ESTADO_MOVIMENTO", Sql::Numero(v->EstadoMovimento)});
        vinculo.push_back({"IC_VALIDACAO_VINCULO", Sql::Booleano(false)}); // checked again before the next movement
        AlterarPorChave(*Utils, "VTQTBG04_VINCULO_EMPREGATICIO", vinculo, chave);
        AlterarPorChave(*Utils, "VTQTBG06_INFORMACAO_RESCISAO", ColunasRescisao(*v->GetRescisao()), chave);
    }
    // Takes the snapshot again from the rows just written, so a second save from the same form is
    // not taken for another workstation's change.
    if (!FVinculoCarregado.isEmpty() && FChaveCarregada == ChaveDoVinculo()) {
        FVinculoCarregado = VinculoGravado();
        FRescisaoCarregada = RescisaoGravada();
    }
    unidade.Confirmar();
}

void TTrabalhador::ExcluirRegistros(TIbxUtils& banco, int tipo, qint64 inscricao)
{
    TUnidadeTrabalho unidade(banco);
    // Clears every table of the company's bonds, then removes workers that no longer have any bond
    // in any company.
    ExcluirDosVinculos(banco, TChaveVinculo::CondicaoEmpresa(), TChaveVinculo{tipo, inscricao}.ParametrosEmpresa());
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG03_EMPREGADO E WHERE NOT EXISTS (SELECT 1 FROM "
                                    "VTQTBG04_VINCULO_EMPREGATICIO V WHERE V.NU_PIS = E.NU_PIS)"));
    unidade.Confirmar();
}

void TTrabalhador::Excluir(bool empresaToda)
{
    TUnidadeTrabalho unidade(*Utils);
    TChaveVinculo chave = GetVinculo()->Chave();
    if (empresaToda) {
        ExcluirRegistros(*Utils, chave.TipoInscricao, chave.Inscricao);
    } else {
        // A worker PIS of 0 falls back to the PIS in the bond's key.
        chave.PIS = PISNumero() ? PISNumero() : chave.PIS;
        // Fails with 0144 when no bond row was deleted, since the count is the bond table's.
        ExigirLinha(ExcluirDosVinculos(*Utils, TChaveVinculo::Condicao(), chave.Parametros()));
        auto restantes = Utils->OpenQuery(QStringLiteral("SELECT COUNT(*) AS TOT_TRABALHADOR FROM "
                                                         "VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ?"),
                                          {Sql::Numero(chave.PIS)});
        // The worker row goes only when this was the last bond of that PIS.
        if (restantes->FieldByName(QStringLiteral("TOT_TRABALHADOR")).AsInteger() == 0)
            Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ?"),
                              {Sql::Numero(chave.PIS)});
    }
    unidade.Confirmar();
}

bool TTrabalhador::AtualizarSaldoRescisorio(const TChaveVinculo& chave)
{
    // Any key part of 0 or below, or no admission date, returns false before touching the
    // database.
    if (chave.TipoInscricao <= 0 || chave.Inscricao <= 0 || chave.PIS <= 0 || chave.Categoria <= 0
        || !(chave.DataAdmissao > 0))
        return false;
    auto soma = Utils->OpenQuery(QStringLiteral("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM "
                                                "VTQTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                                     + TChaveVinculo::Condicao(),
                                 chave.Parametros());
    // The sign of the sum over all the bond's accounts, whatever their PIS situation, decides the
    // origin.
    const bool positivo = soma->FieldByName(QStringLiteral("SOMA")).AsDecimal().Sinal() > 0;
    // The origin follows every account; the balance only those of PIS situation 1.
    const QString origem = positivo ? QStringLiteral("'C'") : QStringLiteral("'N', VR_JAM_SALDO_RESCISORIO = 0");
    // The subquery's condition appears in the text before the outer WHERE, so the key parameters
    // are passed twice in that order. With no account in PIS situation 1, the SQL SUM is NULL and
    // the balance is stored as NULL.
    ExigirLinha(Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO R SET IC_ORIGEM_SALDO_RESCISORIO = ") + origem
            + QStringLiteral(", VR_SALDO_RESCISORIO = (SELECT SUM(C.VR_SALDO_RESCISORIO) FROM "
                             "VTQTBG10_CONTA_EMPREGADO_FGTS C WHERE ")
            + TChaveVinculo::Condicao(QStringLiteral("C")) + QStringLiteral(" AND C.NU_SITUACAO_PIS = 1) WHERE ")
            + TChaveVinculo::Condicao(QStringLiteral("R")),
        chave.Parametros() + chave.Parametros()));
    return true;
}

void TTrabalhador::AtualizarSaldosRescisorios()
{
    // Unlike AtualizarSaldoRescisorio, this sums all accounts with no PIS situation filter and
    // does not zero VR_JAM_SALDO_RESCISORIO.
    const QString soma = QStringLiteral(
        "(SELECT SUM(C.VR_SALDO_RESCISORIO) FROM VTQTBG10_CONTA_EMPREGADO_FGTS C WHERE "
        "C.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND C.NU_INSCRICAO = R.NU_INSCRICAO AND C.NU_PIS = R.NU_PIS AND "
        "C.NU_CATEGORIA = R.NU_CATEGORIA AND C.DT_ADMISSAO_VINCULO = R.DT_ADMISSAO_VINCULO)");
    // One UPDATE over every rescission row, with no parameters and no row check. Accounts of 100
    // and -30 give 70 and origin C. A row with no accounts gets NULL, and because NULL > 0 is not
    // true, its origin is N.
    Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO R SET VR_SALDO_RESCISORIO = ") + soma
                      + QStringLiteral(", IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN ") + soma
                      + QStringLiteral(" > 0 THEN 'C' ELSE 'N' END"));
}
