// Texts that once broke statements built from values go through every store of
// the findings, balance accounts, complements and reference data, and come back
// as they went in.
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TComplementoSaldo.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TInconsistencia.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ValoresHostis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// Each test starts with one company at CNPJEmpresa and one worker on the default key, all inserted
// directly rather than through the stores under test.
class ValoresHostisContas : public ::testing::Test {
protected:
    void SetUp() override
    {
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        chave = InserirTrabalhador(b.Banco(), ChavePadrao());
        // The baseline is taken after the setup's inserts, so any text that ran as a statement and
        // added or removed companies changes the count.
        empresas = Contar(b.Banco(), QStringLiteral("VTQTBG02_EMPRESA"));
    }
    void TearDown() override
    {
        // TearDown runs after every test body, even one that stopped at a failed ASSERT, so the
        // check covers every text written before the stop.
        EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG02_EMPRESA")), empresas) << "no text ran as a statement";
    }
    // The first column of a plain query's only row.
    QString Ler(const QString& sql, const TParametros& parametros)
    {
        auto ds = b.Banco().OpenQuery(sql, parametros);
        // An empty result gives a marker text instead of reading a field, so a missing row fails
        // the comparison with a readable value.
        return ds->IsEmpty() ? QStringLiteral("<nenhuma linha>") : ds->Fields(0).AsString();
    }
    BancoTeste b;
    TChaveVinculo chave;
    int empresas = 0;
};

} // namespace

TEST_F(ValoresHostisContas, InconsistenciaGuardaCadaTextoComoVeio)
{
    // Every text column with its width; the content is stored padded to 70.
    const struct {
        const char* coluna;
        int largura;
        // A pointer to member lets one table drive both filling the object and checking each
        // column.
        QString TInconsistencia::*campo;
    } colunas[] = {
        {"CO_REGISTRO", 10, &TInconsistencia::Registro},
        {"DE_CONTEUDO_CAMPO", 70, &TInconsistencia::ConteudoCampo},
        {"NU_TIPO_INSCRICAO_RSPNL_INCNA", 2, &TInconsistencia::TipoInscricaoResponsavel},
        {"NU_INSCRICAO_RSPNL_INCNA", 20, &TInconsistencia::InscricaoResponsavel},
        {"NO_RAZAO_SOCIAL_RSPNL_INCNA", 70, &TInconsistencia::NomeResponsavel},
        {"NU_TIPO_INSCRICAO_EMPRESA", 2, &TInconsistencia::TipoInscricaoEmpresa},
        {"NU_INSCRICAO_EMPRESA", 20, &TInconsistencia::InscricaoEmpresa},
        {"NO_RAZAO_SOCIAL", 70, &TInconsistencia::NomeEmpresa},
        {"CO_PIS_INCONSISTENCIA", 20, &TInconsistencia::PIS},
        {"CO_CATEGORIA_INCONSISTENCIA", 10, &TInconsistencia::Categoria},
        {"NO_EMPREGADO", 70, &TInconsistencia::NomeEmpregado},
    };
    // Each text becomes a new row, so the final listing must count exactly one row per text.
    for (const QString& valor : ValoresHostis(70)) {
        TInconsistencia i(b.Banco());
        i.NumeroMensagem = 115;
        i.NumeroArquivo = InconsistenciaMovimento;
        for (const auto& c : colunas)
            i.*c.campo = valor.left(c.largura);
        ASSERT_EQ(i.Incluir(), TInconsistencia::Gravada) << valor.toStdString();
        for (const auto& c : colunas) {
            const QString gravado = valor.left(c.largura);
            // Only the content column is compared against ConteudoAjustado of the cut text, which
            // covers its padding to 70. Every other column must read back exactly.
            const QString esperado = c.campo == &TInconsistencia::ConteudoCampo
                ? TInconsistencia::ConteudoAjustado(gravado)
                : gravado;
            // The newest row is taken to be the one with the largest NU_INCONSISTENCIA, which
            // holds only while each insert gets a number above the earlier ones.
            EXPECT_EQ(Ler(QStringLiteral("SELECT %1 FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_INCONSISTENCIA = "
                                         "(SELECT MAX(NU_INCONSISTENCIA) FROM VTQTBG18_INCONSISTENCIA_ARQUIVO)")
                              .arg(QLatin1String(c.coluna)),
                          {}),
                      esperado)
                << c.coluna << " " << valor.toStdString();
        }
    }
    TInconsistencia lista(b.Banco());
    ASSERT_TRUE(lista.Listar(QString::number(InconsistenciaMovimento)));
    // Listing by the movement file number must return as many rows as were inserted, so no text
    // added or lost a row.
    EXPECT_EQ(lista.QuantidadeRegistros(), ValoresHostis(70).size());
}

TEST_F(ValoresHostisContas, ContaGuardaONomeDoOperadorComoVeio)
{
    const QStringList nomes = ValoresHostis(70);
    for (int n = 0; n < nomes.size(); ++n) {
        TContaSaldoTrabalhador conta(b.Banco());
        conta.DefinirChave(chave);
        // Each account gets its own number n + 1, and that number is the key for reading its name
        // back.
        conta.NumeroContaVorna = n + 1;
        conta.NomeEmpregado = nomes[n];
        // The return value is not checked; the read-back below is the check.
        conta.Incluir(false);
        EXPECT_EQ(
            Ler(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG10_CONTA_EMPREGADO_FGTS WHERE NU_EMPREGADO_VORNA = ?"),
                {Sql::Numero(n + 1)}),
            nomes[n]);
    }
}

TEST_F(ValoresHostisContas, ComplementoGuardaEAchaSeuNumeroComoVeio)
{
    // The complement number is a text of the key: it is stored, then found,
    // changed and deleted through its own WHERE.
    const QStringList numeros = ValoresHostis(2);
    // Month n + 1 gives each complement a distinct MM_COMPETENCIA, so rows stay apart even when
    // two texts are equal.
    const auto complemento = [&](int n) {
        auto c = std::make_unique<TComplementoSaldo>(b.Banco());
        c->Chave = chave;
        c->NumeroComplemento = numeros[n];
        c->AnoCompetencia = QStringLiteral("2020");
        c->MesCompetencia = QString::number(n + 1);
        c->Remuneracao = Decimal(1000);
        return c;
    };
    for (int n = 0; n < numeros.size(); ++n) {
        ASSERT_TRUE(complemento(n)->Incluir()) << numeros[n].toStdString();
        EXPECT_EQ(Ler(QStringLiteral("SELECT NU_COMPLEMENTO FROM VTQTBG07_COMPLEMENTO_SALDO WHERE MM_COMPETENCIA = ?"),
                      {Sql::Numero(n + 1)}),
                  numeros[n]);
    }
    for (int n = 0; n < numeros.size(); ++n) {
        auto c = complemento(n);
        c->CarregarComplemento();
        // The ones before are deleted already.
        EXPECT_EQ(c->QuantidadeRegistros(), numeros.mid(n).count(numeros[n])) << numeros[n].toStdString();
        EXPECT_EQ(c->NumeroComplemento, numeros[n]);
        // A fresh object is built so the update and delete start from the same fields as the
        // insert, not from what the load left.
        c = complemento(n);
        c->Remuneracao = Decimal(2000);
        ASSERT_TRUE(c->AtualizarDeposito()) << numeros[n].toStdString();
        c->Excluir(false, false);
    }
    // Every row went through its own delete, so the table ends empty.
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO")), 0);
}

TEST_F(ValoresHostisContas, DadosDeReferenciaCarregadosComoEstaoNoArquivo)
{
    // Codes are fixed width, so for example 7 gives H00007.
    const auto Codigo = [](int n) { return QStringLiteral("H%1").arg(n, 5, 10, QLatin1Char('0')); };
    QTemporaryDir pasta;
    QFile tsv(pasta.path() + QStringLiteral("/VTQTBT05_OCUPACAO_NIVEL_4.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::WriteOnly));
    const QStringList descricoes = ValoresHostis(200);
    // The first line names the columns, and each following line holds a code, a tab and the text.
    QByteArray conteudo = "CO_CBO\tDE_OCUPACAO\n";
    for (int n = 0; n < descricoes.size(); ++n)
        conteudo += (Codigo(n) + u'\t' + descricoes[n] + u'\n').toUtf8();
    tsv.write(conteudo);
    tsv.close();
    // The expected count is the data rows only, so the header line is not counted.
    EXPECT_EQ(TConstrutorBanco::CarregarDados(b.Banco(), pasta.path()), descricoes.size());
    for (int n = 0; n < descricoes.size(); ++n)
        EXPECT_EQ(Ler(QStringLiteral("SELECT DE_OCUPACAO FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = ?"),
                      {Sql::Texto(Codigo(n))}),
                  descricoes[n]);
}
