// A rescission file sent again: new guides under a protocol of type 9, all or
// nothing; the sent-files commands of drav-cli.
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/ConsultaEnviados.h"
#include "exchange/PastasTroca.h"
#include "exchange/TArqRescisorio.h"
#include "exchange/TNovaTransmissao.h"
#include "exchange/TTarefa.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/CertificadoTeste.h"
#include "support/Falhas.h"
#include "support/MensagensMostradas.h"
#include "support/MovimentoTeste.h"
#include "support/ProcessoTeste.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using U = TUtilitarios;
#define S QStringLiteral

namespace {

// A movement of two companies of two workers sent once (simulated), the
// component installed with the responsible party's certificate.
class NovaTransmissao : public ::testing::Test {
protected:
    void SetUp() override
    {
        MovimentoTeste::Inserir(b.Banco(), {2, 2, 0});
        TTarefa tarefa(b.Banco(), TModoTarefa::Rescisorio,
                       std::make_unique<TCarregadorRescisorio>(b.Banco(), TAmbienteGeracao{}));
        ASSERT_TRUE(tarefa.Executar().Sucesso());
        original = b.Valor(S("SELECT CO_PROTOCOLO FROM VTQTBG13_PROTOCOLO"));
        ASSERT_FALSE(original.isEmpty());
        ASSERT_TRUE(QFile::copy(S(DRAV_PASTA_BIN "/libplxkvta.so"), b.Pasta() + S("/libplxkvta.so")));
        CriarCertificado(b.Pasta() + S("/empresa.p12"), "senha", {"00000000000191", {}});
        Escrever(b.Pasta() + S("/PLX.ini"), "[Ambiente]\n[Certificado]\nArquivo=empresa.p12\nSenha=senha\n");
        DefinirInterfaceUsuario(&roteiro);
    }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }

    QStringList Mostrados() { return CodigosMostrados(roteiro); }
    // What a send left to tell, shown as the window shows it; the send itself shows nothing.
    QStringList Avisados(const TNovaTransmissao& transmissao)
    {
        EXPECT_TRUE(roteiro.Mostrados.isEmpty());
        U::MostrarAvisos(transmissao.Avisos());
        return Mostrados();
    }
    // The rows of every table a new transmission writes.
    QStringList Estado() const
    {
        QStringList e;
        for (const char* t : {"VTQTBG08_GUIA_TOTALIZADORA", "VTQTBG09_GUIA_INDIVIDUAL", "VTQTBG13_PROTOCOLO",
                              "VTQTBG15_ENVIO_EMPRESA", "VTQTBG16_ENVIO_EMPREGADO"})
            e << QString::number(b.Contar(S("FROM ") + QLatin1String(t)));
        return e;
    }
    QStringList ArquivosDeEnvio() const
    {
        return QDir(b.Pasta() + S("/KVTA/TEMP")).entryList({S("*.KVT"), S("*.KV1")}, QDir::Files);
    }
    // "inscription|name|total|typeable line" of each company a protocol sent, by inscription.
    QStringList Empresas(const QString& protocolo) const
    {
        return b
            .Valor(S("SELECT LIST(L, ';') FROM (SELECT NU_INSCRICAO_ENVIO || '|' || NO_RAZAO_SOCIAL || '|' || "
                     "VR_TOTAL_RECOLHIDO || '|' || CO_BARRAS_ENVIO_EMPRESA AS L FROM VTQTBG15_ENVIO_EMPRESA "
                     "WHERE CO_PROTOCOLO = '%1' ORDER BY NU_INSCRICAO_ENVIO)")
                       .arg(protocolo))
            .split(u';');
    }
    QString Trabalhadores(const QString& protocolo) const
    {
        return b.Valor(S("SELECT LIST(L, ';') FROM (SELECT NU_INSCRICAO_ENVIO || '|' || NU_PIS_ENVIO || '|' || "
                         "VR_TOTAL_RECOLHIDO AS L FROM VTQTBG16_ENVIO_EMPREGADO WHERE CO_PROTOCOLO = '%1' "
                         "ORDER BY NU_PIS_ENVIO)")
                           .arg(protocolo));
    }

    BancoTeste b;
    TInterfaceRoteirizada roteiro;
    QString original;
};

} // namespace

// Each company gets a new guide (a new, valid typeable line with the same
// total), the workers follow, the protocol is of type 9 and is not itself
// sent again; the files written for the send are gone.
TEST_F(NovaTransmissao, NovasGuiasSobProtocoloTipo9)
{
    TNovaTransmissao transmissao(b.Banco(), b.Contexto().ComponentePLX(), false);
    ASSERT_TRUE(transmissao.Transmitir(ConsultaEnviados::ProtocoloExibido(original)));
    EXPECT_TRUE(transmissao.Registrado());
    EXPECT_EQ(Avisados(transmissao), QStringList{S("AE0005")});
    const QString novo = transmissao.ProtocoloNovo();
    EXPECT_EQ(novo.size(), 32) << "the component's protocol without its dots";
    EXPECT_EQ(b.Valor(S("SELECT NU_ARQUIVO FROM VTQTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '%1'").arg(novo)), S("9"));
    EXPECT_NE(
        b.Valor(S("SELECT NU_IDENTIFICADOR_ARQUIVO FROM VTQTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '%1'").arg(novo)),
        b.Valor(S("SELECT NU_IDENTIFICADOR_ARQUIVO FROM VTQTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '%1'").arg(original)));

    const QStringList antes = Empresas(original), depois = Empresas(novo);
    ASSERT_EQ(depois.size(), 2);
    ASSERT_EQ(antes.size(), 2);
    QStringList linhas;
    for (int i = 0; i < 2; ++i) {
        const QStringList a = antes[i].split(u'|'), d = depois[i].split(u'|');
        EXPECT_EQ(d.mid(0, 3), a.mid(0, 3)) << "inscription, name and total kept";
        EXPECT_NE(d[3], a[3]);
        EXPECT_TRUE(U::ValidarLinhaDigitavel(d[3])) << d[3].toStdString();
        linhas << d[3];
    }
    EXPECT_NE(linhas[0], linhas[1]);
    EXPECT_EQ(Trabalhadores(novo), Trabalhadores(original));
    for (const QString& l : linhas)
        EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(l)), 2);
    EXPECT_TRUE(ArquivosDeEnvio().isEmpty()) << ArquivosDeEnvio().join(u' ').toStdString();

    const QStringList estado = Estado();
    EXPECT_FALSE(transmissao.Transmitir(novo));
    EXPECT_EQ(Avisados(transmissao), QStringList{S("AE0306")});
    EXPECT_EQ(Estado(), estado);
}

// A send the component refuses is told by its number and stores nothing.
TEST_F(NovaTransmissao, EnvioRecusadoNaoMudaNada)
{
    QDir().mkpath(b.Pasta() + S("/PLX"));
    Escrever(b.Pasta() + S("/PLX/contador"), "ilegivel"); // the mailbox cannot number the message
    const QStringList estado = Estado();
    TNovaTransmissao transmissao(b.Banco(), b.Contexto().ComponentePLX(), false);
    EXPECT_FALSE(transmissao.Transmitir(original));
    EXPECT_EQ(Avisados(transmissao), QStringList{S("AE0167")});
    EXPECT_EQ(Estado(), estado);
    EXPECT_TRUE(ArquivosDeEnvio().isEmpty());
}

// The operator took the file but storing it failed midway: nothing of it is
// left, and the user hears both that it was sent and that storing failed.
TEST_F(NovaTransmissao, FalhaAoRegistrarDesfazORegistroInteiro)
{
    const QStringList estado = Estado();
    FazerFalhar(b.Banco(), S("VTQTBG16_ENVIO_EMPREGADO"), S("INSERT"));
    TNovaTransmissao transmissao(b.Banco(), b.Contexto().ComponentePLX(), true);
    EXPECT_TRUE(transmissao.Transmitir(original));
    EXPECT_FALSE(transmissao.Registrado());
    EXPECT_EQ(Avisados(transmissao), (QStringList{S("AE0005"), S("AE0144")}));
    EXPECT_EQ(Estado(), estado);
}

// drav-cli sends through the installed component, lists and details the
// register, refuses to send the new file again and deletes it with its rows.
TEST_F(NovaTransmissao, LinhaDeComando)
{
    b.Desconectar();
    const auto cli = [&](const QStringList& argumentos) {
        return Processo(S(DRAV_PASTA_BIN "/drav-cli"), QStringList{S("--pasta"), b.Pasta()} + argumentos);
    };
    Saida r = cli({S("retransmitir"), original});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QString novo = r.saida.trimmed();
    ASSERT_EQ(novo.size(), 32) << r.saida.toStdString();

    r = cli({S("enviados"), S("--json")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QJsonArray arquivos = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    ASSERT_EQ(arquivos.size(), 2) << r.saida.toStdString();
    EXPECT_EQ(arquivos[0][S("protocolo")].toString(), original);
    EXPECT_EQ(arquivos[0][S("tipo")].toInt(), 3);
    EXPECT_EQ(arquivos[1][S("protocolo")].toString(), novo);
    EXPECT_EQ(arquivos[1][S("tipo")].toInt(), 9);

    r = cli({S("enviado"), ConsultaEnviados::ProtocoloExibido(novo), S("--json")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QJsonArray empresas = QJsonDocument::fromJson(r.saida.toUtf8()).object()[S("empresas")].toArray();
    ASSERT_EQ(empresas.size(), 2) << r.saida.toStdString();
    for (const QJsonValue& e : empresas)
        EXPECT_EQ(e[S("trabalhadores")].toArray().size(), 2);

    r = cli({S("retransmitir"), novo});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(S("0306"))) << r.erros.toStdString();

    r = cli({S("excluir-protocolo"), novo});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    b.Conectar();
    for (const char* t : {"VTQTBG13_PROTOCOLO", "VTQTBG15_ENVIO_EMPRESA", "VTQTBG16_ENVIO_EMPREGADO"}) {
        EXPECT_EQ(b.Contar(S("FROM %1 WHERE CO_PROTOCOLO = '%2'").arg(QLatin1String(t), novo)), 0) << t;
        EXPECT_GT(b.Contar(S("FROM %1 WHERE CO_PROTOCOLO = '%2'").arg(QLatin1String(t), original)), 0) << t;
    }
    b.Desconectar();
    EXPECT_EQ(cli({S("excluir-protocolo"), novo}).codigo, 2);
}
