// The round trip of a collection file with the built executables: the program
// sends it, drav-operadora processar answers it, drav-cli receber and
// carregar guias load the answer.
#include "db/TIbxUtils.h"
#include "exchange/LinhasTroca.h"
#include "exchange/TComponentePLX.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/GuiasTeste.h"
#include "support/ProcessoTeste.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class GuiasPelaOperadora : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* nome : {"libplxkvta.so", "drav-operadora"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(DRAV_PASTA_BIN "/") + QLatin1String(nome),
                                    b.Pasta() + u'/' + QLatin1String(nome)));
        Escrever(b.Pasta() + QStringLiteral("/PLX.ini"), "[Ambiente]\n");
    }
    // The collection file in the outgoing box, as the program's send leaves it.
    void Enviar(const QStringList& linhas)
    {
        const QString base = b.Pasta() + QStringLiteral("/KVTA20240422101500");
        GravarLinhasTroca(base + QStringLiteral(".KVT"), linhas);
        Escrever(base + QStringLiteral(".KV1"), "0000000001\r\n");
        TComponentePLX plx(TComponentePLX::CaminhoPadrao());
        ASSERT_EQ(plx.Enviar(base + QStringLiteral(".KVT"), QStringLiteral("QER")).Resultado, 0);
    }
    Saida Cli(const QStringList& argumentos)
    {
        return Processo(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                        QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
    }
    Saida Operadora(const QStringList& argumentos)
    {
        return Processo(b.Pasta() + QStringLiteral("/drav-operadora"),
                        QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
    }
    int EmEstado(int estado)
    {
        return b.Contar(
            QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = %1").arg(estado));
    }

    BancoTeste b;
};

} // namespace

// Only the chosen company is answered, with the operator's bank data, and its
// trailer summed again; a second run finds nothing to answer; the program
// receives and loads the answer: that company's guide stored, its bonds
// processed, the other company's still closed.
TEST_F(GuiasPelaOperadora, ArquivoEnviadoVoltaProcessadoECarregado)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 2);
    const QStringList recolhimento = GuiasTeste::ArquivoRecolhimento(cenario);
    b.Desconectar(); // the program holds its database alone
    Enviar(recolhimento);

    const QString escolhida = QString::number(cenario.Empresas[1].Inscricao);
    Saida r = Operadora({QStringLiteral("processar"), QStringLiteral("--empresas"), escolhida,
                         QStringLiteral("--banco"), QStringLiteral("237"), QStringLiteral("--agencia"),
                         QStringLiteral("42"), QStringLiteral("--processamento"), QStringLiteral("23/04/2024")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("QRP"))) << r.saida.toStdString();
    r = Operadora({QStringLiteral("processar")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(r.saida, QStringLiteral("Nenhum arquivo enviado aguarda resposta.\n"));

    r = Cli({QStringLiteral("receber")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRP"), QStringLiteral("--json")});
    const QJsonArray lista = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    ASSERT_EQ(lista.size(), 1) << r.saida.toStdString();
    const QString id = QString::number(lista[0].toObject()[QStringLiteral("identificador")].toInteger());
    r = Cli({QStringLiteral("carregar"), QStringLiteral("guias"), id});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(r.saida, QStringLiteral("Carga concluída.\n"));

    b.Conectar();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = 237 AND NU_AGENCIA = 42 "
                                      "AND DT_QUITACAO = '2024-04-22' AND DT_PROCESSAMENTO = '2024-04-23' "
                                      "AND NU_INSCRICAO_GUIA = ")
                       + escolhida),
              1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL")), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3 AND "
                                      "NU_INSCRICAO = ")
                       + escolhida),
              2);
    EXPECT_EQ(EmEstado(2), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")), 0);
}

// A sent message that is not a collection file is told and left unanswered.
TEST_F(GuiasPelaOperadora, MensagemQueNaoEArquivoDeRecolhimentoNaoERespondida)
{
    b.Desconectar();
    Enviar({QStringLiteral("00 ISTO NAO E UM ARQUIVO DE RECOLHIMENTO")});
    Saida r = Operadora({QStringLiteral("processar")});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("não segue o leiaute"))) << r.erros.toStdString();
    r = Operadora({QStringLiteral("processar"), QStringLiteral("--banco"), QStringLiteral("abc")});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("uso: drav-operadora"))) << r.erros.toStdString();
}
