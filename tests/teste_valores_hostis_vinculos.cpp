#include "db/TIbxUtils.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ValoresHostis.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// A text column the worker's stores write: its table, width and how the form fills it.
struct ColunaTexto {
    const char* tabela;
    const char* coluna;
    int largura;
    std::function<void(TTrabalhador&, const QString&)> preencher;
};

const ColunaTexto Colunas[] = {
    {"VTQTBG03_EMPREGADO", "NO_EMPREGADO", 70, [](TTrabalhador& t, const QString& v) { t.Nome = v; }},
    {"VTQTBG04_VINCULO_EMPREGATICIO", "CO_MOVIMENTACAO", 2,
     [](TTrabalhador& t, const QString& v) { t.GetVinculo()->CodigoMovimentacao = v; }},
    {"VTQTBG04_VINCULO_EMPREGATICIO", "CO_CBO", 6, [](TTrabalhador& t, const QString& v) { t.GetVinculo()->CBO = v; }},
    {"VTQTBG04_VINCULO_EMPREGATICIO", "CO_SAQUE", 3,
     [](TTrabalhador& t, const QString& v) { t.GetVinculo()->CodigoSaque = v; }},
    {"VTQTBG04_VINCULO_EMPREGATICIO", "IC_REPOSICAO_VAGAS", 1,
     [](TTrabalhador& t, const QString& v) { t.GetVinculo()->ReposicaoVagas = v; }},
    {"VTQTBG06_INFORMACAO_RESCISAO", "IC_TIPO_PNSO_ALMNA", 1,
     [](TTrabalhador& t, const QString& v) { t.GetVinculo()->GetRescisao()->TipoPensao = v; }},
    {"VTQTBG06_INFORMACAO_RESCISAO", "IC_ORIGEM_SALDO_RESCISORIO", 1,
     [](TTrabalhador& t, const QString& v) { t.GetVinculo()->GetRescisao()->OrigemSaldo = v; }},
};

class ValoresHostisVinculos : public ::testing::Test {
protected:
    void SetUp() override
    {
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    }
    // One worker per hostile text (the i-th of every column), each with a PIS of its own.
    static TChaveVinculo Chave(int i) { return ChavePadrao(CNPJEmpresa, PISValido + i); }
    // The worker of key i with every column holding the j-th hostile text.
    std::unique_ptr<TTrabalhador> Preenchido(int i, int j)
    {
        auto t = TrabalhadorValido(b.Banco(), Chave(i));
        for (const ColunaTexto& c : Colunas)
            c.preencher(*t, ValoresHostis(c.largura)[j]);
        return t;
    }
    // Every column of key i reads back the j-th hostile text.
    void Conferir(int i, int j, const char* operacao)
    {
        for (const ColunaTexto& c : Colunas) {
            QString esperado = ValoresHostis(c.largura)[j];
            if (QLatin1String(c.coluna) == QLatin1String("IC_REPOSICAO_VAGAS"))
                esperado = esperado.toUpper(); // stored in capitals
            EXPECT_EQ(Ler(c, Chave(i)), esperado) << operacao << ' ' << c.coluna << " #" << j;
        }
    }
    // The column with a plain SELECT: the worker's row by the PIS, the others by the bond's key.
    QString Ler(const ColunaTexto& c, const TChaveVinculo& chave)
    {
        if (QLatin1String(c.tabela) != QLatin1String("VTQTBG03_EMPREGADO"))
            return Coluna(b.Banco(), QLatin1String(c.tabela), QLatin1String(c.coluna), chave);
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ?"),
                                      {Sql::Numero(chave.PIS)});
        return ds->Fields(0).AsString();
    }
    BancoTeste b;
};

} // namespace

TEST_F(ValoresHostisVinculos, IncluirEAlterarGuardamOTextoComoVeio)
{
    const int n = static_cast<int>(ValoresHostis().size());
    for (int i = 0; i < n; ++i) {
        Preenchido(i, i)->Incluir();
        Conferir(i, i, "incluir");
    }
    for (int i = 0; i < n; ++i) {
        const int outro = (i + 1) % n;
        Preenchido(i, outro)->Alterar(false);
        Conferir(i, outro, "alterar");
    }
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG02_EMPRESA")), 1) << "nenhum texto virou comando";
}

TEST_F(ValoresHostisVinculos, NomeHostilNaPesquisaAchaOTrabalhador)
{
    const QStringList nomes = ValoresHostis(70);
    for (int i = 0; i < nomes.size(); ++i)
        Preenchido(i, i)->Incluir();
    TTrabalhador t(b.Banco());
    for (int i = 0; i < nomes.size(); ++i) {
        t.PesquisarPorNome(nomes[i]);
        EXPECT_EQ(t.NomePorPIS(QString::number(Chave(i).PIS)), nomes[i]) << i;
    }
    t.PesquisarPorNome(QStringLiteral("' OR '1' = '1"));
    EXPECT_EQ(t.QuantidadeRegistros(), 0);
}
