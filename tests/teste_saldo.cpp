// The balance request file and the load of the operator's balance file.
#include "support/ArquivoSaldoTeste.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/FifoVigiado.h"

#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/LinhasTroca.h"
#include "exchange/PastasTroca.h"
#include "exchange/TArqCargaSaldo.h"
#include "exchange/TSolicitacaoSaldoRecisorio.h"
#include "util/Caminhos.h"
#include "util/ERegraTexto.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Cenario::CNPJEmpresa;
using Cenario::OutroPISValido;
using Cenario::PISValido;

TTrabalhadorSolicitado Solicitado(const char* inscricao, const char* pis, const char* admissao)
{
    return {QStringLiteral("1"), QLatin1String(inscricao), QStringLiteral("EMPRESA"), QLatin1String(pis),
            QStringLiteral("1"), QLatin1String(admissao),  QStringLiteral("JOSE")};
}

QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Three workers of two companies: a company line before each company's first
// worker, line numbers running on, the trailer counting the companies.
TEST(SolicitacaoSaldo, ArquivoIgualAoEsperado)
{
    const QList<TTrabalhadorSolicitado> lista{Solicitado("11222333000181", "12056412545", "02032015"),
                                              Solicitado("11222333000181", "100.00000.01-6", "02032015"),
                                              Solicitado("11444777000161", "12056412545", "10102021")};
    const TDateTime momento = EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 10, 123);
    const TConteudoSolicitacao c = TSolicitacaoSaldoRecisorio::Montar(1, QStringLiteral("00000000000191"), lista,
                                                                      momento);
    EXPECT_EQ(c.Empresas, 2);
    EXPECT_EQ(c.Identificador, c.Linhas[0].mid(31, 30));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("SolicitacaoIS.KVT"));
    GravarLinhasTroca(arquivo, c.Linhas);
    EXPECT_EQ(Ler(arquivo), Ler(QStringLiteral(DRAV_DADOS_TESTE "/saldo/solicitacao_esperada.KVT")));
}

namespace {

using namespace SaldoTeste;

QString Trocar(QString linha, int posicao, const QString& texto)
{
    return linha.replace(posicao - 1, texto.size(), texto);
}

class CargaSaldo : public ::testing::Test {
protected:
    CargaSaldo()
    {
        TIbxUtils& banco = b.Banco();
        Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJResponsavel, QStringLiteral("RESPONSAVEL"),
                                        QStringLiteral("R"));
        Cenario::InserirEstabelecimento(banco, 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        um = Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao(CNPJEmpresa, PISValido));
        dois = Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao(CNPJEmpresa, OutroPISValido));
        TSolicitacaoSaldoRecisorio::RegistrarSolicitacao(banco, QStringLiteral("12345620240305143010123"),
                                                         {Solicitado("11222333000181", "12056412545", "02032015")},
                                                         Identificador, EncodeDate(2024, 3, 5), {});
    }

    // Runs the load as the job runs it; the job's result.
    TResultadoTarefa Carregar(const QByteArray& bytes, TArqCargaSaldo** arquivo = nullptr)
    {
        auto carregador = std::make_unique<TCarregadorSaldo>(
            b.Banco(), TOrigemCarga{QStringLiteral("saldo.txt"), bytes, QStringLiteral("06/03/2024"), false}, false);
        if (arquivo)
            *arquivo = &carregador->Arquivo();
        ultimo = std::make_unique<TTarefa>(b.Banco(), TModoTarefa::Saldo, std::move(carregador));
        return ultimo->Executar();
    }
    int Contas() { return b.Contar(QStringLiteral("FROM VTQTBG10_CONTA_EMPREGADO_FGTS")); }
    QStringList Achados()
    {
        QStringList achados;
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, NU_LINHA_ERRO FROM "
                                                     "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2"));
        for (ds->First(); !ds->Eof(); ds->Next())
            achados << QStringLiteral("%1@%2")
                           .arg(ds->FieldByName(QStringLiteral("NU_MENSAGEM")).AsInteger())
                           .arg(ds->FieldByName(QStringLiteral("NU_LINHA_ERRO")).AsInteger());
        return achados;
    }
    QString Saldo(const TChaveVinculo& k)
    {
        return Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                               QStringLiteral("VR_SALDO_RESCISORIO"), k);
    }

    BancoTeste b;
    TChaveVinculo um, dois;
    std::unique_ptr<TTarefa> ultimo;
};

} // namespace

// Accounts of bonds outside the movement are stored; each bond's balance is
// re-summed from the accounts of PIS situation 1; a name the operator holds
// differently is kept as a pending change; the request is marked returned.
TEST_F(CargaSaldo, ArquivoValidoGravaContasERessomaOSaldo)
{
    Cenario::InserirConta(b.Banco(), um, 999, 1, "7777.77"); // replaced by the file's accounts
    const TResultadoTarefa r = Carregar(Bytes(ArquivoSaldo(ContasPadrao)));
    ASSERT_TRUE(r.Sucesso()) << r.Codigo.toStdString() << Achados().join(u' ').toStdString();
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_EQ(Contas(), 3);
    EXPECT_EQ(Saldo(um), QStringLiteral("1500")) << "a conta de PIS situação 2 fica fora";
    EXPECT_EQ(Saldo(dois), QStringLiteral("1000"));
    EXPECT_EQ(Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                              QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), um),
              QStringLiteral("C"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE DE_CONTEUDO_ANTERIOR = 'JOSE SILVA'")),
              1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG10_CONTA_EMPREGADO_FGTS WHERE NO_EMPREGADO = 'JOSE SILVA'")), 1)
        << "o nome da operadora é guardado";
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT IC_ARQUIVO_VALIDO || CAST(DT_RETORNO_PROTOCOLO AS DATE) FROM "
                                     "VTQTBG13_PROTOCOLO")),
              QStringLiteral("S2024-03-06"));
}

// A bond taking part in the movement is not stored by the load: it waits for
// the confirmation, which stores it and puts the bond back outside.
TEST_F(CargaSaldo, VinculoParticipanteAguardaConfirmacao)
{
    Cenario::DefinirEstado(b.Banco(), dois, 1);
    TArqCargaSaldo* arquivo = nullptr;
    ASSERT_TRUE(Carregar(Bytes(ArquivoSaldo(ContasPadrao)), &arquivo).Sucesso());
    EXPECT_EQ(Contas(), 2);
    ASSERT_EQ(arquivo->Pendentes().size(), 1);
    EXPECT_EQ(arquivo->Pendentes()[0].Chave(), dois);
    EXPECT_TRUE(TArqCargaSaldo::GravarConfirmadas(b.Banco(), arquivo->Pendentes()));
    EXPECT_EQ(Contas(), 3);
    EXPECT_EQ(Saldo(dois), QStringLiteral("1000"));
    EXPECT_EQ(Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"),
                              QStringLiteral("IC_ESTADO_MOVIMENTO"), dois),
              QStringLiteral("0"));
}

// A failing header passes no account and a failing company none of its own
// (this file has one): the finding at its line, and nothing stored.
TEST_F(CargaSaldo, CabecalhoOuEmpresaComDefeitoNaoGravaNada)
{
    Cenario::InserirConta(b.Banco(), um, 999, 1, "7777.77");
    const struct {
        const char* defeito;
        int linha; // 1-based line of the change
        int posicao;
        const char* texto;
        int mensagem;
        int linhaAchado;
    } casos[] = {
        {"tipo de remessa", 1, 2, "4", 131, 1},
        {"código de serviço", 1, 3, "03", 246, 1},
        {"sistema", 1, 5, "FGTX", 247, 1},
        {"sem identificador", 1, 62, "000000000000000000000000000000", 450, 1},
        {"campo em branco preenchido", 1, 100, "X", 9, 1},
        {"campo de zeros", 1, 130, "1", 13, 1},
        {"data de gravação inexistente", 1, 54, "31022024", 212, 1},
        {"data de gravação não numérica", 1, 54, "05A12024", 212, 1},
        {"inscrição do responsável", 1, 10, "00000000000192", 21, 1},
        {"ocorrência acima de 3", 2, 87, "04", 248, 2},
        {"data contábil antiga", 2, 64, "01011960", 370, 2},
        {"data de crédito não numérica", 2, 56, "1A022024", 212, 2},
        {"data de crédito inexistente", 2, 56, "30022024", 369, 2},
        {"empresa com ocorrência e nome", 2, 87, "03", 281, 2},
        {"tipo de registro desconhecido", 4, 1, "7", 113, 4},
        {"registro 0 no meio", 4, 1, "0", 135, 4},
        {"último registro não é 9", 7, 1, "8", 401, 0},
    };
    for (const auto& c : casos) {
        QStringList linhas = ArquivoSaldo(ContasPadrao);
        linhas[c.linha - 1] = Trocar(linhas[c.linha - 1], c.posicao, QString::fromUtf8(c.texto));
        const TResultadoTarefa r = Carregar(Bytes(linhas));
        EXPECT_FALSE(r.Sucesso()) << c.defeito;
        EXPECT_EQ(r.Codigo, QStringLiteral("0402")) << c.defeito;
        EXPECT_TRUE(Achados().contains(QStringLiteral("%1@%2").arg(c.mensagem).arg(c.linhaAchado)))
            << c.defeito << ": " << Achados().join(u' ').toStdString();
        EXPECT_EQ(Contas(), 1) << c.defeito;
        EXPECT_EQ(Saldo(um), QString()) << c.defeito << ": o saldo não muda";
    }
}

// One bad account among good ones: the good ones are stored, the bad one is
// only recorded and its bond keeps what it had. The company's totals are
// recorded and load the accounts all the same.
TEST_F(CargaSaldo, ContaRuimNaoImpedeAsBoas)
{
    const struct {
        const char* defeito;
        int linha; // 1-based line of the change; line 5 is the account of bond "dois"
        int posicao;
        const char* texto;
        int mensagem;
        bool gravaDois; // the account of "dois" is stored
    } casos[] = {
        {"dígito do PIS", 5, 105, "10000000017", 109, false},
        {"situação da conta 4", 5, 118, "04", 216, false},
        {"mês 13", 5, 124, "13", 34, false},
        {"situação do PIS", 5, 116, "03", 285, false},
        {"categoria zero", 5, 88, "00", 15, false},
        {"admissão inexistente", 5, 67, "31022015", 46, false},
        {"admissão não numérica", 5, 67, "1A032015", 212, false},
        {"saldo não numérico", 5, 80, "X", 11, false},
        {"soma da empresa um centavo a mais", 6, 38, "1", 358, true},
        {"quantidade de contas do arquivo", 7, 15, "4", 343, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.defeito);
        b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG10_CONTA_EMPREGADO_FGTS"));
        Cenario::InserirConta(b.Banco(), um, 999, 1, "7777.77");
        Cenario::InserirConta(b.Banco(), dois, 998, 1, "10.00");
        QStringList linhas = ArquivoSaldo(ContasPadrao);
        linhas[c.linha - 1] = Trocar(linhas[c.linha - 1], c.posicao, QString::fromUtf8(c.texto));
        const TResultadoTarefa r = Carregar(Bytes(linhas));
        EXPECT_FALSE(r.Sucesso());
        EXPECT_EQ(r.Codigo, QStringLiteral("0253"));
        EXPECT_TRUE(Achados().contains(QStringLiteral("%1@%2").arg(c.mensagem).arg(c.linha)))
            << Achados().join(u' ').toStdString();
        EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"), um), 2)
            << "as duas contas boas substituem a antiga";
        EXPECT_EQ(Saldo(um), QStringLiteral("1500"));
        EXPECT_EQ(Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"),
                                  QStringLiteral("VR_SALDO_RESCISORIO"), dois),
                  c.gravaDois ? QStringLiteral("1000") : QStringLiteral("10"));
        EXPECT_EQ(b.Valor(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM VTQTBG13_PROTOCOLO")), QStringLiteral("S"));
    }
}

// Accounts of one bond apart in the file, with another bond's between them:
// both are stored, the second does not undo the first.
TEST_F(CargaSaldo, ContasDoMesmoVinculoSeparadasNoArquivo)
{
    Cenario::InserirConta(b.Banco(), um, 999, 1, "7777.77");
    const TResultadoTarefa r = Carregar(Bytes(ArquivoSaldo({ContasPadrao[0], ContasPadrao[2], ContasPadrao[1]})));
    ASSERT_TRUE(r.Sucesso()) << r.Codigo.toStdString() << Achados().join(u' ').toStdString();
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"), um), 2);
    EXPECT_EQ(Contas(), 3);
    EXPECT_EQ(Saldo(um), QStringLiteral("1500"));
}

// Files that are not a balance file at all are refused whole, with a finding.
TEST_F(CargaSaldo, EntradaRuimRecusadaSemGravar)
{
    const QByteArray valido = Bytes(ArquivoSaldo(ContasPadrao));
    QByteArray cortado = valido.left(valido.size() - 100);
    QByteArray estreito = Bytes(ArquivoSaldo(ContasPadrao));
    estreito.remove(200, 1);
    QByteArray soLF = valido;
    soLF.replace("\r\n", "\n");
    QByteArray estranho = valido;
    estranho[200] = '\x81';
    const struct {
        const char* caso;
        QByteArray bytes;
        int mensagem;
        int linha;
    } casos[] = {
        {"vazio", {}, 401, 0},
        {"cortado", cortado, 401, 7},
        {"largura", estreito, 401, 2},
        {"final LF", soLF, 401, 1},
        {"byte fora do Windows-1252", estranho, 401, 2},
        {"binário", QByteArray(300, '\0'), 401, 1},
    };
    for (const auto& c : casos) {
        const TResultadoTarefa r = Carregar(c.bytes);
        EXPECT_EQ(r.Codigo, QStringLiteral("0402")) << c.caso;
        EXPECT_EQ(Achados(), QStringList{QStringLiteral("%1@%2").arg(c.mensagem).arg(c.linha)}) << c.caso;
        EXPECT_EQ(Contas(), 0) << c.caso;
    }
}

// An unregistered bond and a company occurrence are recorded; the other
// accounts still load, with reservations.
TEST_F(CargaSaldo, VinculoNaoCadastradoCarregaOsDemaisComRessalva)
{
    QStringList linhas = ArquivoSaldo(ContasPadrao);
    linhas[2] = Trocar(linhas[2], 67, QStringLiteral("03032015")); // an admission no bond has
    const TResultadoTarefa r = Carregar(Bytes(linhas));
    EXPECT_EQ(r.Codigo, QStringLiteral("0253"));
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("289@3")});
    EXPECT_EQ(Contas(), 2);
}

// With the local switch the load reads KVTA/Teste_Saldo.txt; without it, 151.
TEST_F(CargaSaldo, ArquivoLocal)
{
    auto local = [this] {
        TArqCargaSaldo a(b.Banco(), TOrigemCarga{{}, {}, {}, true}, false);
        return a.Importar();
    };
    EXPECT_FALSE(local());
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("151@0")});
    QDir().mkpath(PastaKVTA());
    Escrever(PastasTroca::TesteSaldo(), Bytes(ArquivoSaldo(ContasPadrao)));
    EXPECT_TRUE(local());
    EXPECT_EQ(Contas(), 3);
}

// A FIFO under the local file's name is refused before the open that would
// wait for a writer; nothing is loaded.
TEST_F(CargaSaldo, ArquivoLocalQueEFifoERecusadoSemEsperar)
{
    QDir().mkpath(PastaKVTA());
    const FifoVigiado fifo(PastasTroca::TesteSaldo());
    ASSERT_TRUE(fifo.Criado());
    TArqCargaSaldo a(b.Banco(), TOrigemCarga{{}, {}, {}, true}, false);
    try {
        a.Importar();
        ADD_FAILURE() << "the FIFO was opened";
    } catch (const ERegraTexto& e) {
        EXPECT_TRUE(e.Message().contains(PastasTroca::TesteSaldo()) && e.Message().contains(QStringLiteral("um FIFO")))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(fifo.Destravou());
    EXPECT_EQ(Contas(), 0);
}

// A company the operator marks with occurrence 3 loses its stored accounts,
// except those of closed bonds, and its accounts in the file still load.
TEST_F(CargaSaldo, EmpresaComOcorrencia3ApagaContasECarrega)
{
    Cenario::InserirConta(b.Banco(), dois, 998, 1, "10.00");
    Cenario::DefinirEstado(b.Banco(), dois, 2);
    Cenario::InserirConta(b.Banco(), um, 999, 1, "7777.77");
    QStringList linhas = ArquivoSaldo({ContasPadrao[0]});
    linhas[1] = Trocar(linhas[1], 2, N(0, 14) + QString(40, u' ') + N(0, 16));
    linhas[1] = Trocar(linhas[1], 87, QStringLiteral("03"));
    const TResultadoTarefa r = Carregar(Bytes(linhas));
    EXPECT_EQ(r.Codigo, QStringLiteral("0253")) << Achados().join(u' ').toStdString();
    EXPECT_TRUE(Achados().isEmpty()) << Achados().join(u' ').toStdString();
    EXPECT_EQ(Contas(), 2) << "a conta do vínculo fechado fica; a do arquivo substitui a outra";
    EXPECT_EQ(Saldo(um), QStringLiteral("1500"));
}
