/*
 * Checks that each store of companies, responsible parties and pending registration changes writes
 * hostile texts into its text columns and reads them back unchanged. Gravacoes pairs each store
 * with the row it touches and the columns it fills. The first test runs every case through each
 * store on a fresh BancoTeste and reads each column back with a SELECT built only from the fixed
 * column name and row clause. Hostil cuts one case to any column width, so fields of different
 * widths hold the same text. Inserting stores empty their table first, and updating stores create
 * the row when it is missing.
 */
#include "db/TIbxUtils.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TEmpresa.h"
#include "model/TResponsavel.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ValoresHostis.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Cenario;

namespace {

// The hostile text of one case, cut to a column's width.
using Hostil = std::function<QString(int largura)>;

// The width is what the case is cut to, both when filling the field and when building the expected
// value.
struct ColunaTexto {
    const char* nome;
    int largura;
    bool fixa = false; // CHAR: read back without the blanks that pad it
};

// A store and the text columns it writes into one row.
struct Gravacao {
    const char* nome;
    const char* linha; // "FROM ... WHERE ..." of that row
    std::vector<ColunaTexto> colunas;
    // The gravar function receives the database and the case's text, and must leave the row named
    // by linha holding the cut texts.
    std::function<void(TIbxUtils&, const Hostil&)> gravar;
};

// These columns are shared by both company stores. SG_UF is CHAR(2), so its expected value is
// trimmed.
const std::vector<ColunaTexto> ColunasEndereco{
    {"NO_RAZAO_SOCIAL", 40}, {"DE_LOGRADOURO", 50}, {"NO_BAIRRO", 20}, {"NO_LOCALIDADE", 20}, {"SG_UF", 2, true}};

// The list is taken by value, so the shared ColunasEndereco stays unchanged.
std::vector<ColunaTexto> Mais(std::vector<ColunaTexto> colunas, std::initializer_list<ColunaTexto> outras)
{
    colunas.insert(colunas.end(), outras);
    return colunas;
}

// These widths match the checked columns: Contato goes to NO_CONTATO (20) and Email to
// CO_ENDERECO_VIRTUAL_CONTATO (60). That makes each stored field equal to hostil(largura).
void Preencher(TEstabelecimento& e, qint64 inscricao, const Hostil& v)
{
    e.TipoInscricao = 1;
    e.Inscricao = QString::number(inscricao);
    e.RazaoSocial = v(40);
    e.Contato = v(20);
    e.Email = v(60);
    TEndereco* endereco = e.GetEndereco();
    endereco->Logradouro = v(50);
    endereco->Bairro = v(20);
    endereco->Localidade = v(20);
    endereco->UF = v(2);
}

void PreencherAlteracao(TAlteracaoCadastral& a, const TChaveVinculo& chave, const Hostil& v)
{
    a.TipoInscricao = QString::number(chave.TipoInscricao);
    a.Inscricao = QString::number(chave.Inscricao);
    a.PIS = QString::number(chave.PIS);
    a.Categoria = QString::number(chave.Categoria);
    a.DataAdmissao = chave.DataAdmissao;
    a.TipoAlteracao = TAlteracaoCadastral::AlteracaoNome;
    a.NumeroEmpregadoVorna = 501;
    a.ConteudoAnterior = v(70);
    a.Confirmacao = v(1);
}

// Worker, bond and one pending change of the default bond.
TChaveVinculo VinculoComAlteracao(TIbxUtils& banco)
{
    InserirEstabelecimento(banco, 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    const TChaveVinculo chave = InserirTrabalhador(banco, ChavePadrao());
    TAlteracaoCadastral a(banco);
    // This change holds "N" in every text field, including the confirmation.
    PreencherAlteracao(a, chave, [](int) { return QStringLiteral("N"); });
    a.Incluir();
    return chave;
}

// Row clauses are fixed SQL text, and only a column name is spliced in front of them, so no
// hostile text enters the read-back statement.
const char* const LinhaEmpresa = "FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = 11222333000181";
const char* const LinhaResponsavel = "FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = 191";
const char* const LinhaAlteracao = "FROM VTQTBG05_ALTERACAO_CADASTRAL";

const std::vector<Gravacao> Gravacoes{
    {"TEmpresa::Incluir", LinhaEmpresa, Mais(ColunasEndereco, {{"CO_ENDERECO_VIRTUAL_CONTATO", 60}}),
     [](TIbxUtils& banco, const Hostil& v) {
         // The table is emptied first so the insert does not meet the row left by the previous
         // case, and the row clause finds only this one.
         banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA"));
         TEmpresa e(banco);
         Preencher(e, CNPJEmpresa, v);
         e.Incluir();
     }},
    {"TEmpresa::Alterar", LinhaEmpresa, ColunasEndereco,
     [](TIbxUtils& banco, const Hostil& v) {
         TEmpresa e(banco);
         // Each store gets a fresh database, so the first case inserts the company. Later cases
         // load the row the previous case left.
         if (!e.CarregarEmpresa(1, CNPJEmpresa))
             InserirEstabelecimento(banco, 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
         Preencher(e, CNPJEmpresa, v);
         e.Alterar();
     }},
    {"TResponsavel::Incluir", LinhaResponsavel,
     Mais(ColunasEndereco, {{"NO_CONTATO", 20}, {"CO_ENDERECO_VIRTUAL_CONTATO", 60}}),
     [](TIbxUtils& banco, const Hostil& v) {
         banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA"));
         TResponsavel r(banco);
         Preencher(r, CNPJResponsavel, v);
         r.Incluir();
     }},
    {"TResponsavel::Gravar", LinhaResponsavel,
     Mais(ColunasEndereco, {{"NO_CONTATO", 20}, {"CO_ENDERECO_VIRTUAL_CONTATO", 60}}),
     [](TIbxUtils& banco, const Hostil& v) {
         TResponsavel r(banco);
         if (!r.Carregar(1, CNPJResponsavel))
             InserirEstabelecimento(banco, 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
         Preencher(r, CNPJResponsavel, v);
         r.Gravar(); // an update of the registered party
     }},
    {"TAlteracaoCadastral::Incluir",
     LinhaAlteracao,
     {{"DE_CONTEUDO_ANTERIOR", 70}, {"IC_CONFIRMACAO", 1, true}},
     [](TIbxUtils& banco, const Hostil& v) {
         banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL"));
         TAlteracaoCadastral a(banco);
         // The insert uses ChavePadrao without inserting the bond, and it is checked only through
         // its two text columns.
         PreencherAlteracao(a, ChavePadrao(), v);
         a.Incluir();
     }},
    {"TAlteracaoCadastral::Alterar",
     LinhaAlteracao,
     {{"DE_CONTEUDO_ANTERIOR", 70}, {"IC_CONFIRMACAO", 1, true}},
     [](TIbxUtils& banco, const Hostil& v) {
         // The first case creates the worker, bond and change. Later cases update that same row.
         if (Contar(banco, QStringLiteral("VTQTBG05_ALTERACAO_CADASTRAL")) == 0)
             VinculoComAlteracao(banco);
         TAlteracaoCadastral a(banco);
         PreencherAlteracao(a, ChavePadrao(), v);
         a.Alterar();
     }},
    {"TAlteracaoCadastral::Confirmar",
     "FROM VTQTBG03_EMPREGADO",
     {{"NO_EMPREGADO", 70}},
     [](TIbxUtils& banco, const Hostil& v) {
         if (Contar(banco, QStringLiteral("VTQTBG03_EMPREGADO")) == 0)
             VinculoComAlteracao(banco);
         const TChaveVinculo c = ChavePadrao();
         // The hostile text is passed as the new name, and the check reads it from NO_EMPREGADO.
         TAlteracaoCadastral(banco).Confirmar(c.TipoInscricao, c.Categoria, QStringLiteral("N"), v(70), c.DataAdmissao,
                                              c.PIS, c.Inscricao);
     }},
};

// Only trailing spaces are removed, so leading spaces and other blanks stay. For example, "A  "
// becomes "A" and " " becomes "".
QString SemBrancosFinais(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

} // namespace

TEST(ValoresHostisEstabelecimentos, CadaGravacaoGuardaOTextoComoVeio)
{
    // Each store gets its own database, so rows left by one store cannot satisfy another's read.
    for (const Gravacao& g : Gravacoes) {
        BancoTeste b;
        const qsizetype casos = ValoresHostis().size();
        for (qsizetype i = 0; i < casos; ++i) {
            // Index i picks the same case from the list cut to each width, so every field of one
            // call holds the same text.
            const Hostil hostil = [i](int largura) { return ValoresHostis(largura).at(i); };
            // The failure message shows the case at width 255, so the whole text is reported.
            ASSERT_NO_THROW(g.gravar(b.Banco(), hostil)) << g.nome << " " << hostil(255).toStdString();
            for (const ColunaTexto& c : g.colunas) {
                // For IC_CONFIRMACAO, a one-character case " " is expected back as "".
                const QString esperado = c.fixa ? SemBrancosFinais(hostil(c.largura)) : hostil(c.largura);
                EXPECT_EQ(b.Valor(QStringLiteral("SELECT %1 %2").arg(QLatin1String(c.nome), QLatin1String(g.linha))),
                          esperado)
                    << g.nome << " " << c.nome;
            }
        }
    }
}

TEST(ValoresHostisEstabelecimentos, TextoHostilNumaCondicaoAchaSoOQueDeveAchar)
{
    BancoTeste b;
    const TChaveVinculo chave = VinculoComAlteracao(b.Banco());
    for (const QString& v : ValoresHostis(70)) {
        // The state lookup takes the text as a value, so it finds no state.
        TEndereco endereco(b.Banco());
        endereco.UF = v;
        EXPECT_FALSE(endereco.ValidarUF()) << v.toStdString();
        // 0133 is the error code the check expects whenever the lookup finds no state.
        EXPECT_EQ(endereco.CodigoErro, QStringLiteral("0133"));

        // The company found by its hostile name.
        const QString nome = v.left(40);
        // The update sets every company row, and only the setup's one company exists, so the
        // search must find exactly one.
        b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = ?"), {Sql::Texto(nome)});
        TEmpresa e(b.Banco());
        e.PesquisarPorNome(nome);
        ASSERT_EQ(e.QuantidadeRegistros(), 1) << nome.toStdString();
        EXPECT_EQ(e.RazaoSocial, nome);

        // "Sim" confirms the change of the account that carries the hostile name.
        b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG10_CONTA_EMPREGADO_FGTS"));
        // The confirmation is reset to 'N' on each pass, so the "S" read below comes from this
        // pass's Confirmar.
        b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'N'"));
        // Account 501 carries the hostile name and 502 a plain one. Only IC_CONFIRMACAO is checked
        // afterwards.
        InserirConta(b.Banco(), chave, 501, 1, "10.00", v);
        InserirConta(b.Banco(), chave, 502, 1, "10.00", QStringLiteral("OUTRO NOME"));
        TAlteracaoCadastral(b.Banco()).Confirmar(chave.TipoInscricao, chave.Categoria, QStringLiteral("S"), v,
                                                 chave.DataAdmissao, chave.PIS, chave.Inscricao);
        EXPECT_EQ(b.Valor(QStringLiteral("SELECT IC_CONFIRMACAO FROM VTQTBG05_ALTERACAO_CADASTRAL")),
                  QStringLiteral("S"))
            << v.toStdString();
    }
}
