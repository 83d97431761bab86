// The round trip of a collection file with the built executables: the program
// sends it, drav-operadora processar answers it, drav-cli receber and
// carregar guias load the answer; the resend request of a lost answer.
#include "db/TIbxUtils.h"
#include "exchange/LinhasTroca.h"
#include "exchange/TComponentePLX.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/CertificadoTeste.h"
#include "support/GuiasTeste.h"
#include "support/ProcessoTeste.h"
#include "util/TUtilitarios.h"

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

namespace {

// The collection file sent and answered once, whose answer the program lost:
// the responsible party's certificate installed for a resend request.
class ReenvioPelaOperadora : public GuiasPelaOperadora {
protected:
    void SetUp() override
    {
        GuiasPelaOperadora::SetUp();
        cenario = GuiasTeste::Preparar(b.Banco(), 2, 1);
        b.Desconectar();
        Enviar(GuiasTeste::ArquivoRecolhimento(cenario));
        ASSERT_EQ(Operadora({QStringLiteral("processar")}).codigo, 0);
        CriarCertificado(b.Pasta() + QStringLiteral("/empresa.p12"), "senha", {"00000000000191", {}});
        Escrever(b.Pasta() + QStringLiteral("/PLX.ini"),
                 "[Ambiente]\n[Certificado]\nArquivo=empresa.p12\nSenha=senha\n");
    }
    // The request's arguments for company `n`'s guide, or for a guide never sent.
    QStringList Guia(size_t n, bool conhecida = true) const
    {
        const GuiasTeste::TEmpresaGuia& e = cenario.Empresas[n];
        const QString codigo = conhecida ? e.CodigoBarras
                                         : QStringLiteral("85800000009876543210010000000000000000000042");
        return {QStringLiteral("1"), QString::number(e.Inscricao),
                FormatDateTime(QStringLiteral("dd/mm/yyyy"), cenario.Pagamento), TUtilitarios::LinhaDigitavel(codigo)};
    }
    // Receives the operator's answers and loads the one whose name starts with `nome`.
    Saida CarregarResposta(const QString& nome)
    {
        EXPECT_EQ(Cli({QStringLiteral("receber")}).codigo, 0);
        const Saida r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRP"), QStringLiteral("--json")});
        for (const QJsonValue& v : QJsonDocument::fromJson(r.saida.toUtf8()).array())
            if (v.toObject()[QStringLiteral("nome")].toString().startsWith(nome))
                return Cli({QStringLiteral("carregar"), QStringLiteral("guias"),
                            QString::number(v.toObject()[QStringLiteral("identificador")].toInteger())});
        ADD_FAILURE() << "sem resposta " << nome.toStdString() << ": " << r.saida.toStdString();
        return {};
    }

    GuiasTeste::TCenarioGuias cenario;
};

} // namespace

// A request for one known guide comes back as that guide processed again and
// loads it alone; the request is registered as a protocol of type 6.
TEST_F(ReenvioPelaOperadora, GuiaConhecidaVoltaProcessadaECarregada)
{
    Saida r = Cli(QStringList{QStringLiteral("reenvio")} + Guia(1));
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    r = Operadora({QStringLiteral("processar")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("QRP GUIAS_REENVIADAS_"))) << r.saida.toStdString();

    r = CarregarResposta(QStringLiteral("GUIAS_REENVIADAS_"));
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    b.Conectar();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA WHERE NU_INSCRICAO_GUIA = %1")
                           .arg(cenario.Empresas[1].Inscricao)),
              1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG15_ENVIO_EMPRESA E JOIN VTQTBG13_PROTOCOLO P ON "
                                      "P.CO_PROTOCOLO = E.CO_PROTOCOLO WHERE P.NU_ARQUIVO = 6")),
              1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")), 0);
}

// With an unknown guide the operator refuses the request: the load fails, the
// unknown guide's reason is its finding and no guide is stored.
TEST_F(ReenvioPelaOperadora, GuiaDesconhecidaVoltaRejeitadaSemCarga)
{
    Saida r = Cli(QStringList{QStringLiteral("reenvio")} + Guia(0) + Guia(1, false));
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    r = Operadora({QStringLiteral("processar")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("QRP REENVIO_REJEITADO_"))) << r.saida.toStdString();

    r = CarregarResposta(QStringLiteral("REENVIO_REJEITADO_"));
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("código 0209"))) << r.erros.toStdString();
    b.Conectar();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA")), 0);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT LIST(NU_MENSAGEM || '@' || NU_LINHA_ERRO) FROM "
                                     "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")),
              QStringLiteral("456@3"));
}
