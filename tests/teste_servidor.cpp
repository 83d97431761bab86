// Several workstations on one Firebird server: the installed server binary
// runs as a child process of the test, and each workstation is a connection
// of its own (in this process, or another process).
#include "app/ComandosCadastro.h"
#include "app/TContexto.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TComplementoSaldo.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "support/ArquivoIndicesTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GeradorFolha.h"
#include "support/ServidorFirebird.h"
#include "util/Credenciais.h"
#include "util/ENegocio.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Cenario;

namespace {

const QString EmUsoEmpresa = QStringLiteral(
    "O cadastro da empresa está em uso em outra estação de trabalho. Nada foi gravado: aguarde a outra estação "
    "concluir a operação e tente novamente.");

class Servidor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!ServidorFirebird::Binario().isEmpty())
            servidor = std::make_unique<ServidorFirebird>();
    }
    static void TearDownTestSuite() { servidor.reset(); }

    // The program's database served by the test's server; the first
    // workstation is the fixture's context, as the program would hold it.
    void SetUp() override
    {
        if (!servidor)
            GTEST_SKIP() << "servidor Firebird não instalado: /usr/sbin/firebird vem do pacote firebird3.0-server";
        ASSERT_TRUE(servidor->Ativo());
        const Execucao preparo = Preparar(b.Pasta() + QStringLiteral("/KVTA/BD/SERVIDOR.FDB"));
        ASSERT_EQ(preparo.codigo, 0) << preparo.erros.toStdString();
        const QString linha = preparo.saida.trimmed().section(u'\n', -1);
        ASSERT_TRUE(linha.startsWith(QLatin1String("BANCO_DADOS="))) << linha.toStdString();
        b.DefinirNome(linha.mid(12));
        QFile ini(b.Pasta() + QStringLiteral("/KVTA/KVTA.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((QStringLiteral("[KVTA]\n") + linha + QStringLiteral("\nESPERA_BLOQUEIO=1\n")).toUtf8());
        ini.close();
        b.Conectar();
        b.Banco().EsperaBloqueio = 1;
        InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        chave = InserirTrabalhador(b.Banco(), ChavePadrao());
        DefinirEstado(b.Banco(), chave, 1);
        b.Banco().ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, '2024-04-05')"));
    }

    // The office's way: the script copies the delivered database to the
    // server and creates the program's user; its last line is for KVTA.ini.
    struct Execucao {
        int codigo = -1;
        QString saida, erros;
    };
    Execucao Preparar(const QString& destino) const
    {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), servidor->SenhaSysdba());
        p.setProcessEnvironment(ambiente);
        const QString enderecoLocal = QStringLiteral("127.0.0.1/%1").arg(servidor->Porta());
        p.start(QStringLiteral(DRAV_PASTA_FONTES "/scripts/preparar_servidor.sh"),
                {QStringLiteral("--banco"), BancoTeste::BancoEntregue(), QStringLiteral("--destino"), destino,
                 QStringLiteral("--servidor"), enderecoLocal, QStringLiteral("--nome-rede"), enderecoLocal});
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Another workstation on the same database.
    std::unique_ptr<TIbxUtils> Estacao(int esperaBloqueio = 1) const
    {
        auto banco = std::make_unique<TIbxUtils>();
        banco->DatabaseName = b.Nome();
        banco->UserName = Credenciais::Usuario;
        banco->Password = Credenciais::Senha;
        banco->EsperaBloqueio = esperaBloqueio;
        banco->Connect();
        return banco;
    }

    QString Empresa(TIbxUtils& banco) const
    {
        return banco
            .OpenQuery(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = ?"),
                       {Sql::Numero(CNPJEmpresa)})
            ->Fields(0)
            .AsString();
    }
    static void RenomearEmpresa(TIbxUtils& banco, const QString& nome)
    {
        banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = ? WHERE NU_INSCRICAO = ?"),
                         {Sql::Texto(nome), Sql::Numero(CNPJEmpresa)});
    }

    // Another workstation as a process, in the middle of a change: the
    // statements run in its open transaction.
    std::unique_ptr<QProcess> EstacaoProcesso(const QStringList& comandos) const
    {
        auto p = std::make_unique<QProcess>();
        p->start(ExecutavelTeste(QStringLiteral("segurar_banco")), QStringList{b.Nome()} + comandos);
        EXPECT_TRUE(p->waitForReadyRead(30000)) << p->readAllStandardError().toStdString();
        EXPECT_EQ(p->readLine().trimmed(), "pronto") << p->readAllStandardError().toStdString();
        return p;
    }

    Execucao DravCli(const QStringList& argumentos) const
    {
        QProcess p;
        p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static std::unique_ptr<ServidorFirebird> servidor;
    BancoTeste b{false};
    TChaveVinculo chave;
};

std::unique_ptr<ServidorFirebird> Servidor::servidor;

// Runs `acao` and returns the conflict it raised.
EBancoDados Conflito(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EBancoDados& e) {
        return e;
    }
    ADD_FAILURE() << "a alteração concorrente não foi recusada";
    return EBancoDados({}, 0, {});
}

} // namespace

// The same company, bond or movement changed by two workstations: the second
// is refused with the record named, and the first one's change stands.
TEST_F(Servidor, SegundaAlteracaoDoMesmoRegistroERecusadaComNome)
{
    struct Caso {
        const char* recurso;
        QString update;
        TParametro primeira, segunda; // the value each one writes
        const char* gravado;          // the first one's, as read back
        TParametros chave;
        QString consulta;
    };
    const Caso casos[] = {
        {"O cadastro da empresa",
         QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = ? WHERE NU_INSCRICAO = ?"),
         Sql::Texto(QStringLiteral("PRIMEIRA")),
         Sql::Texto(QStringLiteral("SEGUNDA")),
         "PRIMEIRA",
         {Sql::Numero(CNPJEmpresa)},
         QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = ?")},
        {"O vínculo do trabalhador",
         QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_CBO = ? WHERE ") + TChaveVinculo::Condicao(),
         Sql::Texto(QStringLiteral("002522")), Sql::Texto(QStringLiteral("002523")), "002522", chave.Parametros(),
         QStringLiteral("SELECT CO_CBO FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ") + TChaveVinculo::Condicao()},
        {"O movimento de recolhimento",
         QStringLiteral("UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = ? WHERE NU_INSCRICAO = ?"),
         Sql::TextoLiteral(QStringLiteral("2024-04-08")),
         Sql::TextoLiteral(QStringLiteral("2024-04-09")),
         "08/04/2024",
         {Sql::Numero(191)},
         QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO WHERE NU_INSCRICAO = ?")},
    };
    const auto segunda = Estacao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recurso);
        // The first holds the row uncommitted; the second waits out its one-second limit.
        TUnidadeTrabalho unidade(b.Banco());
        b.Banco().ExecuteSQL(c.update, TParametros{c.primeira} + c.chave);
        const EBancoDados e = Conflito([&] { segunda->ExecuteSQL(c.update, TParametros{c.segunda} + c.chave); });
        EXPECT_TRUE(e.Conflito()) << e.Message().toStdString();
        EXPECT_EQ(e.RecursoEmUso(), QString::fromUtf8(c.recurso));
        EXPECT_FALSE(segunda->InTransaction());
        unidade.Confirmar();
        const QString gravado = segunda->OpenQuery(c.consulta, c.chave)->Fields(0).AsString();
        EXPECT_EQ(gravado, b.Banco().OpenQuery(c.consulta, c.chave)->Fields(0).AsString());
        EXPECT_EQ(gravado, QString::fromUtf8(c.gravado));
    }
    EXPECT_EQ(Empresa(*segunda), QStringLiteral("PRIMEIRA"));
}

// A change begun before another workstation saved the same record does not
// overwrite it: the snapshot sees the saved change as a conflict at once.
TEST_F(Servidor, AlteracaoSobreDadoJaMudadoNaoSobrescreve)
{
    const auto segunda = Estacao();
    TUnidadeTrabalho unidade(*segunda);
    EXPECT_EQ(Empresa(*segunda), QStringLiteral("EMPRESA"));           // what the second's screen shows
    RenomearEmpresa(b.Banco(), QStringLiteral("SALVA PELA PRIMEIRA")); // commits at once
    const EBancoDados e = Conflito([&] { RenomearEmpresa(*segunda, QStringLiteral("DA SEGUNDA")); });
    EXPECT_TRUE(e.Conflito()) << e.Message().toStdString();
    EXPECT_EQ(e.RecursoEmUso(), QStringLiteral("O cadastro da empresa"));
    EXPECT_EQ(Empresa(*Estacao()), QStringLiteral("SALVA PELA PRIMEIRA"));
}

// The top level tells the conflict as the catalogue's message; a unit that
// failed half-way keeps none of its statements.
TEST_F(Servidor, ConflitoChegaAoUsuarioComoMensagemENadaFicaPelaMetade)
{
    TInterfaceRoteirizada roteiro;
    DefinirInterfaceUsuario(&roteiro);
    struct Restaurar {
        ~Restaurar() { DefinirInterfaceUsuario(nullptr); }
    } restaurar;

    TUnidadeTrabalho primeira(b.Banco());
    RenomearEmpresa(b.Banco(), QStringLiteral("PRIMEIRA"));
    const auto segunda = Estacao();
    try {
        TUnidadeTrabalho unidade(*segunda);
        segunda->ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '002522' WHERE ")
                                + TChaveVinculo::Condicao(),
                            chave.Parametros());
        RenomearEmpresa(*segunda, QStringLiteral("SEGUNDA"));
        unidade.Confirmar();
        ADD_FAILURE() << "a segunda estação gravou sobre a primeira";
    } catch (const std::exception& e) {
        EXPECT_EQ(TUtilitarios::TextoExcecao(e), EmUsoEmpresa);
        TUtilitarios::TratarExcecao(QStringLiteral("frmEmpresas"), e);
    }
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, EmUsoEmpresa);
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Aviso);
    primeira.Confirmar();
    EXPECT_EQ(Coluna(*segunda, QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("CO_CBO"), chave),
              QStringLiteral("002521"))
        << "a primeira alteração da unidade recusada não fica gravada";
    EXPECT_EQ(Empresa(*segunda), QStringLiteral("PRIMEIRA"));
}

// Two workstations import a payroll file at once: the second meets the
// responsible party's row the first holds. Its job fails with the catalogue's
// "in use" message, keeps nothing of its own and records no finding against
// a file that has none.
TEST_F(Servidor, ImportacaoDaFolhaQueEncontraLinhaPresaDizQueEstaEmUso)
{
    GeradorFolha::PrepararBanco(b.Banco());
    const QString arquivo = b.Pasta() + QStringLiteral("/DRAV.re");
    GeradorFolha::Gravar(arquivo, GeradorFolha::Linhas({3, 2, 2, false}));
    const int vinculos = Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"));
    const auto primeira = EstacaoProcesso(
        {QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_CONTATO = 'PRIMEIRA ESTACAO' WHERE NU_INSCRICAO = 191")});

    const Execucao r = DravCli({QStringLiteral("importar-folha"), arquivo, QStringLiteral("--sobre")});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.erros.contains(EmUsoEmpresa)) << r.erros.toStdString();
    EXPECT_FALSE(r.erros.contains(QStringLiteral("linha "))) << "um conflito não é defeito do arquivo";
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 0);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")), vinculos);

    // Once the first is done, the same file imports.
    primeira->write("confirmar\n");
    ASSERT_TRUE(primeira->waitForReadyRead(30000));
    primeira->closeWriteChannel();
    EXPECT_TRUE(primeira->waitForFinished(30000));
    const Execucao denovo = DravCli({QStringLiteral("importar-folha"), arquivo, QStringLiteral("--sobre")});
    EXPECT_EQ(denovo.codigo, 0) << denovo.erros.toStdString();
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")), vinculos + 3);
}

// The index import meets the movement's row another workstation holds: told
// as that record in use, never as a defective index archive (TI0192), and the
// tables keep their rows.
TEST_F(Servidor, ImportacaoDeIndicesQueEncontraLinhaPresaDizQueEstaEmUso)
{
    const QString arquivo = b.Pasta() + QStringLiteral("/IND_DRAV.ZIP");
    GravarArquivoIndices(b.Banco(), arquivo, QDateTime(QDate(2026, 3, 17), QTime(10, 42, 30)));
    const int dias = Contar(b.Banco(), QStringLiteral("VTQTBT15_DIA_UTIL"));
    const auto primeira = EstacaoProcesso({QStringLiteral(
        "UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = '2024-04-08' WHERE NU_INSCRICAO = 191")});

    const Execucao r = DravCli({QStringLiteral("indices"), arquivo});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("O movimento de recolhimento está em uso em outra estação")))
        << r.erros.toStdString();
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBT15_DIA_UTIL")), dias);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG01_ABERTURA_RECOLHIMENTO")), 1);
    primeira->closeWriteChannel();
    EXPECT_TRUE(primeira->waitForFinished(30000));
}

// A restore that meets a row another workstation holds: the backup is good,
// so it is told as the record in use, never as an invalid backup, and nothing
// changes.
TEST_F(Servidor, RestauracaoQueEncontraLinhaPresaDizQueEstaEmUso)
{
    const QString arquivo = b.Pasta() + QStringLiteral("/copia.zip");
    const Execucao copia = DravCli({QStringLiteral("backup"), arquivo});
    ASSERT_EQ(copia.codigo, 0) << copia.erros.toStdString();
    const auto primeira = EstacaoProcesso({QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'PRESA'")});

    const Execucao r = DravCli({QStringLiteral("restaurar"), arquivo});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("em uso em outra estação"))) << r.erros.toStdString();
    EXPECT_FALSE(r.erros.contains(QStringLiteral("990104"))) << r.erros.toStdString();
    EXPECT_EQ(Empresa(b.Banco()), QStringLiteral("EMPRESA"));
    primeira->closeWriteChannel();
    EXPECT_TRUE(primeira->waitForFinished(30000));
}

// A long write on one workstation (a job holding its transaction) and reads on
// another: drav-cli computes from the committed data while the program and the
// job are connected; a change of a held row gives up after the wait; the
// job's work is seen once it commits.
TEST_F(Servidor, TrabalhoLongoNaoBloqueiaLeiturasDeOutraEstacao)
{
    const auto job = EstacaoProcesso({
        QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '002522'"),
        QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'FECHANDO'"),
        QStringLiteral("INSERT INTO VTQTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_ARQUIVO, NU_MENSAGEM) "
                       "SELECT NU_MENSAGEM, 3, NU_MENSAGEM FROM VTQTBT13_MENSAGEM_SISTEMA"),
    });

    const Execucao leitura = DravCli({QStringLiteral("calcular"), QStringLiteral("--json")});
    ASSERT_EQ(leitura.codigo, 0) << leitura.erros.toStdString();
    const QJsonArray lista = QJsonDocument::fromJson(leitura.saida.toUtf8()).array();
    ASSERT_EQ(lista.size(), 1) << leitura.saida.toStdString();
    EXPECT_EQ(lista[0].toObject()[QStringLiteral("total")].toString(), QStringLiteral("540.00"));

    EXPECT_EQ(Empresa(b.Banco()), QStringLiteral("EMPRESA")) << "o que não foi confirmado não aparece";
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 0);
    const EBancoDados e = Conflito([&] { RenomearEmpresa(b.Banco(), QStringLiteral("OUTRA")); });
    EXPECT_EQ(e.RecursoEmUso(), QStringLiteral("O cadastro da empresa"));

    job->write("confirmar\n");
    ASSERT_TRUE(job->waitForReadyRead(30000));
    EXPECT_EQ(job->readLine().trimmed(), "confirmado");
    EXPECT_EQ(Empresa(b.Banco()), QStringLiteral("FECHANDO")) << "uma nova leitura mostra o trabalho da outra";
    EXPECT_GT(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 300);
    job->closeWriteChannel();
    EXPECT_TRUE(job->waitForFinished(30000));
}

// A workstation killed in the middle of its transaction: the server drops its
// work, the row it held is free again and the others go on.
TEST_F(Servidor, EstacaoMortaNoMeioDaTransacaoNaoDeixaRastro)
{
    const auto morta = EstacaoProcesso({
        QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'MORTA'"),
        QStringLiteral("DELETE FROM VTQTBG06_INFORMACAO_RESCISAO"),
    });
    morta->kill(); // SIGKILL: no rollback of its own
    ASSERT_TRUE(morta->waitForFinished(30000));

    const auto segunda = Estacao(10);
    RenomearEmpresa(*segunda, QStringLiteral("SEGUNDA"));
    EXPECT_EQ(Empresa(b.Banco()), QStringLiteral("SEGUNDA"));
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO")), 1);
    const Execucao r = DravCli({QStringLiteral("calcular"), QStringLiteral("--json")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();

    // The engine's own check of every page, record and index, while in use.
    QProcess validacao;
    validacao.start(QStringLiteral("fbsvcmgr"),
                    {QStringLiteral("127.0.0.1/%1:service_mgr").arg(servidor->Porta()), QStringLiteral("user"),
                     QStringLiteral("SYSDBA"), QStringLiteral("password"), servidor->SenhaSysdba(),
                     QStringLiteral("action_validate"), QStringLiteral("dbname"), b.Nome().section(u':', 1)});
    ASSERT_TRUE(validacao.waitForFinished(120000));
    const QString relatorio = QString::fromUtf8(validacao.readAllStandardOutput() + validacao.readAllStandardError());
    EXPECT_EQ(validacao.exitCode(), 0) << relatorio.toStdString();
    EXPECT_TRUE(relatorio.contains(QLatin1String("Validation finished"))) << relatorio.toStdString();
    EXPECT_FALSE(relatorio.contains(QLatin1String("error"), Qt::CaseInsensitive)) << relatorio.toStdString();
}

// The script never puts the delivered database over an office's one.
TEST_F(Servidor, PreparacaoNuncaSubstituiUmBancoExistente)
{
    RenomearEmpresa(b.Banco(), QStringLiteral("DADOS DO ESCRITORIO"));
    const Execucao r = Preparar(b.Nome().section(u':', 1));
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("nunca é substituído"))) << r.erros.toStdString();
    EXPECT_EQ(Empresa(*Estacao()), QStringLiteral("DADOS DO ESCRITORIO"));
}

// Two workstations mark every bond and unmark every bond at nearly the same
// moment, in both orders: the office ends with the result of one order (all
// marked or none), or one of them is refused with 0600 and stores nothing;
// never a mix of the two.
TEST_F(Servidor, MarcarEDesmarcarTodosAoMesmoTempoNaoSeMisturam)
{
    constexpr int Vinculos = 401; // the fixture's bond and 400 copies, every other one taking part
    b.Banco().ExecuteSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I < 401) DO BEGIN "
        "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, "
        "DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) "
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS + :I, NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, "
        "DT_MOVIMENTACAO_VINCULO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, "
        "IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO FROM "
        "VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = 12056412545; "
        "INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
        "VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO, IC_TIPO_PNSO_ALMNA) SELECT NU_TIPO_INSO_EMPRA, "
        "NU_INSCRICAO, NU_PIS + :I, NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
        "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO, "
        "IC_TIPO_PNSO_ALMNA FROM VTQTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = 12056412545; "
        "I = I + 1; END END"));
    // Each change of a state costs the engine a while, so that the two overlap.
    b.Banco().ExecuteSQL(QStringLiteral(
        "CREATE TRIGGER T_LENTO FOR VTQTBG04_VINCULO_EMPREGATICIO BEFORE UPDATE AS DECLARE I INTEGER = 0; BEGIN "
        "IF (NEW.IC_ESTADO_MOVIMENTO IS DISTINCT FROM OLD.IC_ESTADO_MOVIMENTO) THEN WHILE (I < 60000) DO "
        "I = I + 1; END"));
    const auto marcados = [&] {
        return b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"));
    };
    const QString emUso = QStringLiteral(" está em uso em outra estação de trabalho. Nada foi gravado");
    const QStringList marcar{QStringLiteral("marcar"), QStringLiteral("todos")};
    const QStringList desmarcar{QStringLiteral("desmarcar"), QStringLiteral("todos")};
    for (const bool marcarPrimeiro : {true, false}) {
        SCOPED_TRACE(marcarPrimeiro ? "marcar primeiro" : "desmarcar primeiro");
        b.Banco().ExecuteSQL(
            QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = MOD(NU_PIS, 2)"));
        const int antes = marcados();
        ASSERT_GT(antes, 0);
        ASSERT_LT(antes, Vinculos);

        QProcess primeira, segunda;
        const auto iniciar = [&](QProcess& p, const QStringList& argumentos) {
            p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                    QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
            ASSERT_TRUE(p.waitForStarted());
        };
        iniciar(primeira, marcarPrimeiro ? marcar : desmarcar);
        QThread::msleep(500);
        iniciar(segunda, marcarPrimeiro ? desmarcar : marcar);
        ASSERT_TRUE(primeira.waitForFinished(120000));
        ASSERT_TRUE(segunda.waitForFinished(120000));
        QProcess& marcacao = marcarPrimeiro ? primeira : segunda;
        QProcess& desmarcacao = marcarPrimeiro ? segunda : primeira;
        const QString saidaMarcacao = QString::fromUtf8(marcacao.readAllStandardOutput());
        const QString saidaDesmarcacao = QString::fromUtf8(desmarcacao.readAllStandardOutput());
        const QString errosMarcacao = QString::fromUtf8(marcacao.readAllStandardError());
        const QString errosDesmarcacao = QString::fromUtf8(desmarcacao.readAllStandardError());
        const QString relato = saidaMarcacao + errosMarcacao + saidaDesmarcacao + errosDesmarcacao;

        const int depois = marcados();
        const bool marcacaoGravou = marcacao.exitCode() == 0;
        const bool desmarcacaoGravou = desmarcacao.exitCode() == 0;
        EXPECT_TRUE(marcacaoGravou || desmarcacaoGravou) << relato.toStdString();
        EXPECT_TRUE(marcacaoGravou || errosMarcacao.contains(emUso)) << relato.toStdString();
        EXPECT_TRUE(desmarcacaoGravou || errosDesmarcacao.contains(emUso)) << relato.toStdString();
        EXPECT_TRUE(depois == 0 || depois == Vinculos) << depois << " marcados: uma mistura\n" << relato.toStdString();
        // What each one says it did is what it did, in the order the data shows.
        if (depois == Vinculos) {
            EXPECT_TRUE(marcacaoGravou);
            EXPECT_EQ(saidaMarcacao, QStringLiteral("Marcados: %1\nRecusados: 0\n").arg(Vinculos));
        } else {
            EXPECT_TRUE(desmarcacaoGravou);
        }
        if (marcacaoGravou && desmarcacaoGravou) {
            EXPECT_EQ(saidaDesmarcacao, QStringLiteral("Desmarcados: %1\n").arg(depois == 0 ? Vinculos : antes));
        }
    }
}

// A form filled before another workstation saved the same record does not
// overwrite it when saved afterwards: the save is refused with 0600 naming
// the record, the other's change stays, and after reloading the save goes
// through. Saving twice on one seat is never taken for a conflict.
TEST_F(Servidor, FormularioAbertoAntesDaGravacaoDeOutraEstacaoNaoASobrescreve)
{
    const auto segunda = Estacao();
    const QString nomeTrabalhador = QStringLiteral(
        "SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = %1").arg(chave.PIS);
    const QString nomeEmpresa =
        QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1");
    const QString rescisao = QStringLiteral(
        "SELECT VR_DISSIDIO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(chave.PIS);
    const QString complemento = QStringLiteral(
        "SELECT VR_REMUNERACAO FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(chave.PIS);
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (") + TChaveVinculo::Colunas()
                             + QStringLiteral(", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, "
                                              "VR_DEPOSITO) VALUES (")
                             + TChaveVinculo::Marcas() + QStringLiteral(", '1', 2020, 1, 1000, 80)"),
                         chave.Parametros());
    const QStringList nomes{QStringLiteral("SALVO PELA SEGUNDA"), QStringLiteral("SALVO DE NOVO PELA SEGUNDA"),
                            QStringLiteral("SALVO PELA PRIMEIRA")};
    const QStringList valores{QStringLiteral("2000"), QStringLiteral("2500"), QStringLiteral("3000")};
    struct Caso {
        const char* registro;
        QString consulta;
        QString identificacao;
        // Loads the record on a seat, and returns how that form saves a new value.
        std::function<std::function<void(const QString&)>(TIbxUtils&)> abrir;
        QStringList salvos; // by the second seat, by it again, by the first
    };
    std::vector<std::unique_ptr<TNegocio>> formularios;
    const Caso casos[] = {
        {"company", nomeEmpresa.arg(CNPJEmpresa), QStringLiteral("inscrição 11222333000181"),
         [&](TIbxUtils& banco) -> std::function<void(const QString&)> {
             auto e = std::make_unique<TEmpresa>(banco);
             EXPECT_TRUE(e->CarregarEmpresa(1, CNPJEmpresa));
             TEmpresa* f = e.get();
             formularios.push_back(std::move(e));
             return [f](const QString& nome) {
                 f->RazaoSocial = nome;
                 f->Alterar();
             };
         },
         nomes},
        {"responsible party", nomeEmpresa.arg(CNPJResponsavel), QStringLiteral("inscrição 00000000000191"),
         [&](TIbxUtils& banco) -> std::function<void(const QString&)> {
             auto r = std::make_unique<TResponsavel>(banco);
             r->CarregarResponsavel();
             TResponsavel* f = r.get();
             formularios.push_back(std::move(r));
             return [f](const QString& nome) {
                 f->RazaoSocial = nome;
                 f->Gravar();
             };
         },
         nomes},
        {"worker and bond", nomeTrabalhador, QStringLiteral("PIS %1").arg(chave.PIS),
         [&](TIbxUtils& banco) -> std::function<void(const QString&)> {
             auto t = std::make_unique<TTrabalhador>(banco);
             EXPECT_TRUE(t->CarregarPorVinculo(chave));
             TTrabalhador* f = t.get();
             formularios.push_back(std::move(t));
             return [f](const QString& nome) {
                 f->Nome = nome;
                 f->Alterar(false);
             };
         },
         nomes},
        // Only the rescission's values change: the bond's own row stays as loaded.
        {"rescission row", rescisao, QStringLiteral("rescisão do trabalhador PIS %1").arg(chave.PIS),
         [&](TIbxUtils& banco) -> std::function<void(const QString&)> {
             auto t = std::make_unique<TTrabalhador>(banco);
             EXPECT_TRUE(t->CarregarPorVinculo(chave));
             TTrabalhador* f = t.get();
             formularios.push_back(std::move(t));
             return [f](const QString& valor) {
                 f->GetVinculo()->GetRescisao()->ValorDissidio = *Decimal::Ler(valor);
                 f->Alterar(false);
             };
         },
         valores},
        {"balance complement", complemento,
         QStringLiteral("complemento 1 da competência 01/2020 do trabalhador PIS %1").arg(chave.PIS),
         [&](TIbxUtils& banco) -> std::function<void(const QString&)> {
             auto c = std::make_unique<TComplementoSaldo>(banco);
             c->Chave = chave;
             c->NumeroComplemento = QStringLiteral("1");
             c->CarregarComplemento();
             TComplementoSaldo* f = c.get();
             formularios.push_back(std::move(c));
             return [f](const QString& valor) {
                 f->Remuneracao = *Decimal::Ler(valor);
                 EXPECT_TRUE(f->AtualizarDeposito());
             };
         },
         valores},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        const auto primeira = c.abrir(b.Banco());
        const auto daSegunda = c.abrir(*segunda);
        daSegunda(c.salvos[0]);
        daSegunda(c.salvos[1]); // its own save is no conflict
        try {
            primeira(c.salvos[2]);
            ADD_FAILURE() << "the later save overwrote the other seat's";
        } catch (const ENegocio& e) {
            EXPECT_EQ(e.Codigo(), QLatin1String("0600"));
            ASSERT_EQ(e.Parametros().size(), 1);
            EXPECT_TRUE(e.Parametros()[0].contains(c.identificacao)) << e.Parametros()[0].toStdString();
        }
        EXPECT_EQ(b.Valor(c.consulta).trimmed(), c.salvos[1]);
        // Reloaded, the first seat decides and saves.
        c.abrir(b.Banco())(c.salvos[2]);
        EXPECT_EQ(b.Valor(c.consulta).trimmed(), c.salvos[2]);
    }
}

// The complement's command carries the competence as its form loaded it:
// a remuneration saved since by another workstation is not overwritten.
// drav-cli loads none, so its alteration is not checked.
TEST_F(Servidor, ComplementoAlteradoPeloComandoNaoSobrescreveOutraEstacao)
{
    namespace CC = ComandosCadastro;
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (") + TChaveVinculo::Colunas()
                             + QStringLiteral(", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, "
                                              "VR_DEPOSITO) VALUES (")
                             + TChaveVinculo::Marcas() + QStringLiteral(", '1', 2020, 1, 1000, 80)"),
                         chave.Parametros());
    const QString remuneracao =
        QStringLiteral("SELECT VR_REMUNERACAO FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(chave.PIS);
    const TDateTime pagamento = EncodeDate(2024, 4, 5);
    const auto segunda = Estacao();
    // The competence as a form on each seat loads it.
    const auto carregar = [&](TIbxUtils& banco, const char* valor) {
        TComplementoSaldo c(banco);
        c.Chave = chave;
        c.NumeroComplemento = QStringLiteral("1");
        c.CarregarComplemento();
        CC::TDadosComplemento d{chave, 1, QStringLiteral("01"), QStringLiteral("2020"), {}, {}};
        d.Remuneracao = *Decimal::Ler(QString::fromLatin1(valor));
        d.Lida = c.CompetenciaLida();
        return d;
    };
    CC::TDadosComplemento primeira = carregar(b.Banco(), "3000");
    CC::TDadosComplemento daSegunda = carregar(*segunda, "2000");
    daSegunda.Lida = CC::AlterarComplemento(*segunda, pagamento, DataNula, daSegunda);
    daSegunda.Remuneracao = *Decimal::Ler(u"2500");
    CC::AlterarComplemento(*segunda, pagamento, DataNula, daSegunda); // its own save is no conflict
    try {
        CC::AlterarComplemento(b.Banco(), pagamento, DataNula, primeira);
        ADD_FAILURE() << "the later save overwrote the other seat's";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QLatin1String("430600"));
        ASSERT_EQ(e.Parametros().size(), 1);
        EXPECT_TRUE(e.Parametros()[0].contains(
            QStringLiteral("complemento 1 da competência 01/2020 do trabalhador PIS %1").arg(chave.PIS)))
            << e.Parametros()[0].toStdString();
    }
    EXPECT_EQ(b.Valor(remuneracao).trimmed(), QStringLiteral("2500"));
    // Without a loaded competence (drav-cli), the later save wins.
    primeira.Lida = {};
    CC::AlterarComplemento(b.Banco(), pagamento, DataNula, primeira);
    EXPECT_EQ(b.Valor(remuneracao).trimmed(), QStringLiteral("3000"));
}
