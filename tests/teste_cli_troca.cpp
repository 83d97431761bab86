// drav-cli's mailbox commands on an installation folder holding the built
// transmission component, the operator played by drav-operadora.
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/CertificadoTeste.h"
#include "support/ProcessoTeste.h"

#include "db/TIbxUtils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Fixture for drav-cli and drav-operadora run as separate processes on the folder of `b`. The
// component and the operator are copied there only when a test calls InstalarComponente, so a test
// that skips that call finds no component at all.
class LinhaDeComandoTroca : public ::testing::Test {
protected:
    // The program holds its database alone, so the test never connects.
    LinhaDeComandoTroca() : b(false) {}

    // Copies the built library and drav-operadora side by side into the test folder and writes
    // PLX.ini with the given bytes. The default holds only an [Ambiente] section with no
    // certificate; a test passes a Caminho or a [Certificado] section to change how the component
    // behaves.
    void InstalarComponente(const QByteArray& plxIni = "[Ambiente]\n")
    {
        for (const char* nome : {"libplxkvta.so", "drav-operadora"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(DRAV_PASTA_BIN "/") + QLatin1String(nome),
                                    b.Pasta() + u'/' + QLatin1String(nome)));
        // PLX.ini is rewritten on each call, so the last call decides the configuration.
        QFile ini(b.Pasta() + QStringLiteral("/PLX.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(plxIni);
    }
    // Runs the drav-cli from the build's bin folder, not a copy, and always puts --pasta with the
    // test folder ahead of the command's own arguments.
    Saida Cli(const QStringList& argumentos)
    {
        return Processo(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                        QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
    }
    // Runs the copy inside the test folder with the arguments exactly as given and no --pasta.
    Saida Operadora(const QStringList& argumentos)
    {
        return Processo(b.Pasta() + QStringLiteral("/drav-operadora"), argumentos);
    }

    // Its folder serves both executables as the installation folder.
    BancoTeste b;
};

} // namespace

TEST_F(LinhaDeComandoTroca, ArquivoDepositadoChegaPeloRecebimento)
{
    InstalarComponente();
    const QString origem = b.Pasta() + QStringLiteral("/guia.txt");
    QFile f(origem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10GUIA\r\n");
    f.close();
    // The --nome and --data given here are the name and date that the listing must show later.
    const Saida deposito = Operadora({QStringLiteral("depositar"), QStringLiteral("QRP"), origem,
                                      QStringLiteral("--nome"), QStringLiteral("GUIA.TXT"), QStringLiteral("--data"),
                                      QStringLiteral("05/03/2024")});
    ASSERT_EQ(deposito.codigo, 0) << deposito.erros.toStdString();

    // Depositing alone does not make the file visible: the QRP listing is an empty JSON array
    // until receber runs.
    Saida r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRP"), QStringLiteral("--json")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(r.saida.trimmed(), QStringLiteral("[]")) << "ainda não recebido";

    // The first receber brings the deposited file (RA0006); the second finds nothing more waiting
    // (RA0196). These are the Receber results 0 and 1 with the RA prefix.
    r = Cli({QStringLiteral("receber")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("RA0006 - "))) << r.saida.toStdString();
    r = Cli({QStringLiteral("receber")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("RA0196 - "))) << r.saida.toStdString();

    r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRP"), QStringLiteral("--json")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QJsonArray lista = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    ASSERT_EQ(lista.size(), 1) << r.saida.toStdString();
    const QJsonObject arquivo = lista[0].toObject();
    // The only file received into this new mailbox is expected to get identifier 1.
    EXPECT_EQ(arquivo[QStringLiteral("identificador")].toInteger(), 1);
    EXPECT_EQ(arquivo[QStringLiteral("nome")].toString(), QStringLiteral("GUIA.TXT"));
    EXPECT_EQ(arquivo[QStringLiteral("data")].toString(), QStringLiteral("05/03/2024"));

    // Without --json each file is one line: identifier, two spaces, date, two spaces, name.
    r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRP")});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_TRUE(r.saida.contains(QRegularExpression(QStringLiteral("\\b1  05/03/2024  GUIA\\.TXT\\n"))))
        << r.saida.toStdString();
    // Nothing was deposited as QRS, so this type gets the message instead of an empty table.
    r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRS")});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.saida, QStringLiteral("Nenhum arquivo disponível.\n"));
}

// The component's failures, told with their messages, and usage errors end
// with status 2.
TEST_F(LinhaDeComandoTroca, FalhasEUsoTerminamComStatus2)
{
    // A Caminho that does not exist makes the component's own calls fail: receber reports RA0197
    // and the QRR listing reports CT0259. Both still end with status 2.
    InstalarComponente("[Ambiente]\nCaminho=/pasta/que/nao/existe\n");
    // Each case gives the arguments and a piece of text that stderr must contain.
    const struct {
        QStringList argumentos;
        const char* erro;
    } casos[] = {
        {{QStringLiteral("receber")}, "RA0197 - "},
        {{QStringLiteral("arquivos"), QStringLiteral("QRR")}, "CT0259 - "},
        {{QStringLiteral("receber"), QStringLiteral("KVTA")}, "uso: drav-cli receber"},
        {{QStringLiteral("arquivos"), QStringLiteral("QER")}, "uso: drav-cli arquivos QRP|QRS|QRR [--json]"},
        {{QStringLiteral("arquivos")}, "uso: drav-cli arquivos"},
        {{QStringLiteral("enviar")}, "drav-cli [--pasta DIR] arquivos QRP|QRS|QRR [--json]"},
    };
    // Usage errors cover an extra argument to receber, a type outside QRP|QRS|QRR, a missing type
    // and an unknown command.
    for (const auto& c : casos) {
        const Saida r = Cli(c.argumentos);
        EXPECT_EQ(r.codigo, 2) << c.erro;
        EXPECT_TRUE(r.erros.contains(QLatin1String(c.erro))) << c.erro << ": " << r.erros.toStdString();
    }
    // The unknown command prints the general usage, and that usage must have a "drav-cli [--pasta
    // DIR]" line for each of the three commands.
    const Saida uso = Cli({QStringLiteral("enviar")});
    for (const char* comando : {"calcular", "receber", "arquivos"})
        EXPECT_TRUE(uso.erros.contains(QStringLiteral("drav-cli [--pasta DIR] ") + QLatin1String(comando))) << comando;
}

// No InstalarComponente here, so libplxkvta.so is absent from the folder.
TEST_F(LinhaDeComandoTroca, SemComponenteOComandoEIndisponivel)
{
    Saida r = Cli({QStringLiteral("receber")});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("O componente de transmissão (libplxkvta.so) não foi encontrado")))
        << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("o recebimento de arquivos está indisponível.")))
        << r.erros.toStdString();
    r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRP"), QStringLiteral("--json")});
    EXPECT_EQ(r.codigo, 2);
    // In --json mode stdout stays empty rather than printing "[]"; only stderr tells the user that
    // the mailbox is unavailable.
    EXPECT_TRUE(r.saida.isEmpty());
    EXPECT_TRUE(r.erros.contains(QStringLiteral("a consulta da caixa postal está indisponível.")))
        << r.erros.toStdString();
}

// The balance road with the executables: the request goes out through the
// component, the operator answers it once, the answer is received and loaded
// into the balance accounts with the fine base re-summed.
TEST_F(LinhaDeComandoTroca, SolicitacaoRespostaRecebimentoECargaDeSaldo)
{
    // The test connects only to seed the scenario and disconnects before any executable runs.
    b.Conectar();
    TIbxUtils& banco = b.Banco();
    Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJResponsavel, QStringLiteral("RESPONSAVEL"),
                                    QStringLiteral("R"));
    Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    const TChaveVinculo um = Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao());
    const TChaveVinculo dois = Cenario::InserirTrabalhador(
        banco, Cenario::ChavePadrao(Cenario::CNPJEmpresa, Cenario::OutroPISValido));
    b.Desconectar();
    // The certificate's file and password must match the [Certificado] section written to PLX.ini
    // on the next line.
    CriarCertificado(b.Pasta() + QStringLiteral("/empresa.p12"), "senha", {"00000000000191", {}});
    InstalarComponente("[Ambiente]\n[Certificado]\nArquivo=empresa.p12\nSenha=senha\n");
    const QString saldos = b.Pasta() + QStringLiteral("/saldos.txt");
    QFile arquivoSaldos(saldos);
    ASSERT_TRUE(arquivoSaldos.open(QIODevice::WriteOnly));
    // A comment line is followed by PIS;SALDO;NOME rows. The first balance uses a decimal comma
    // and the second a decimal dot; each must land on its own worker.
    arquivoSaldos.write("# PIS;SALDO;NOME\n12056412545;1234,56;JOSE DA SILVA\n10000000016;10.5;JOSE DA SILVA\n");
    arquivoSaldos.close();

    // solicitar-saldo prints only the protocol, which must be exactly 32 digits.
    Saida r = Cli({QStringLiteral("solicitar-saldo"), QStringLiteral("todos")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QString protocolo = r.saida.trimmed();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{32}$")).match(protocolo).hasMatch()) << r.saida.toStdString();

    // The operator answers the pending request with the balances from the file and reports how
    // many requests it answered.
    r = Operadora({QStringLiteral("processar"), QStringLiteral("--saldos"), saldos});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("respondidas: 1"))) << r.saida.toStdString();
    // A second run finds the request already answered.
    r = Operadora({QStringLiteral("processar")});
    EXPECT_EQ(r.saida, QStringLiteral("Nenhum arquivo enviado aguarda resposta.\n"))
        << "uma solicitação é respondida uma vez";

    // receber must come first: the QRS listing only shows what the mailbox has received.
    ASSERT_EQ(Cli({QStringLiteral("receber")}).codigo, 0);
    r = Cli({QStringLiteral("arquivos"), QStringLiteral("QRS"), QStringLiteral("--json")});
    const QJsonArray arquivos = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    ASSERT_EQ(arquivos.size(), 1) << r.saida.toStdString();
    r = Cli({QStringLiteral("carregar"), QStringLiteral("saldo"),
             QString::number(arquivos[0].toObject()[QStringLiteral("identificador")].toInteger())});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();

    b.Conectar();
    // "1234,56" is stored as given. The dot in "10.5" comes back as "10,5", so both decimal forms
    // are read.
    EXPECT_EQ(Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                              QStringLiteral("VR_SALDO_RESCISORIO"), um),
              QStringLiteral("1234,56"));
    EXPECT_EQ(Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                              QStringLiteral("VR_SALDO_RESCISORIO"), dois),
              QStringLiteral("10,5"));
    // Only the answered protocol has a return date, and the loaded file is marked valid: the
    // protocol followed by "S".
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT CO_PROTOCOLO || IC_ARQUIVO_VALIDO FROM VTQTBG13_PROTOCOLO WHERE "
                                     "DT_RETORNO_PROTOCOLO IS NOT NULL")),
              protocolo + QStringLiteral("S"));
    // One row is expected for each of the two workers in the balance file.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG16_ENVIO_EMPREGADO")), 2);
}
