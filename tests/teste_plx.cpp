// The transmission component as the program meets it: a copy of libplxkvta.so
// loaded with dlopen from a temporary installation folder, its mailbox in a
// temporary working folder, the operator played by drav-operadora.
#include "plx/api/PlxKVTA.h"
#include "support/CertificadoTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <sys/resource.h>

namespace {

// A process result. The code stays -1 unless the process reports one.
struct Execucao {
    int codigo = -1;
    QString saida, erros;
};

QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    // Returns an empty array when the file cannot be opened, which looks the same as an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    // Truncates any earlier content. The ASSERT only returns from this helper, so the calling test
    // goes on after a failed write.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
    f.write(dados);
}

// Every file below a folder, hidden ones too, relative to it.
QStringList Arquivos(const QString& pasta)
{
    QStringList nomes;
    // Includes hidden files and every subfolder, and sorts the result, so comparisons do not
    // depend on the order the directory is read.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        nomes << QDir(pasta).relativeFilePath(it.next());
    nomes.sort();
    return nomes;
}

// Limits the size of any file a process writes, as a full disk would.
struct TLimiteArquivo {
    // Ignores SIGXFSZ, so a write past the limit fails with an error instead of killing the test
    // process. Only the soft limit is lowered, and only for this process, where the loaded library
    // runs.
    explicit TLimiteArquivo(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &anterior);
        rlimit limite = anterior;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    // Restores the limits saved by the constructor, so later steps of the test can write freely
    // again.
    ~TLimiteArquivo() { setrlimit(RLIMIT_FSIZE, &anterior); }
    rlimit anterior{};
};

class ComponentePLX : public ::testing::Test {
protected:
    // Splits a temporary folder into an installation folder and a working folder. PLX.ini in the
    // installation folder points Caminho at the working folder. The copied library is then loaded
    // and its six entry points are looked up by name.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        instalacao = pasta.filePath(QStringLiteral("instalacao"));
        trabalho = pasta.filePath(QStringLiteral("trabalho"));
        ASSERT_TRUE(QDir().mkpath(instalacao) && QDir().mkpath(trabalho));
        for (const char* nome : {"libplxkvta.so", "drav-operadora"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(DRAV_PASTA_BIN "/") + QLatin1String(nome),
                                    instalacao + u'/' + QLatin1String(nome)));
        Configurar(QStringLiteral("[Ambiente]\nCaminho=%1\n").arg(trabalho));
        biblioteca = dlopen(QFile::encodeName(instalacao + QStringLiteral("/libplxkvta.so")).constData(),
                            RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(biblioteca, nullptr) << dlerror();
        Enviar = Funcao<PlxEnviarKVTA>("EnviarKVTA");
        Receber = Funcao<PlxReceberKVTA>("ReceberKVTA");
        Consultar = Funcao<PlxConsultarKVTA>("ConsultarKVTA");
        Obter = Funcao<PlxObterArqMsgKVTA>("ObterArqMsgKVTA");
        Excluir = Funcao<PlxExcluirKVTA>("ExcluirKVTA");
        InfoCert = Funcao<PlxObterInfoCertKVTA>("ObterInfoCertKVTA");
    }
    void TearDown() override
    {
        // Each test loads its own copy from a new temporary folder, so it is closed when the test
        // ends.
        if (biblioteca)
            dlclose(biblioteca);
    }
    template <typename F> F Funcao(const char* nome)
    {
        // A missing symbol is only EXPECTed, so the pointer it returns can still be null.
        auto f = reinterpret_cast<F>(dlsym(biblioteca, nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }
    // Replaces the whole PLX.ini each time. Nothing from the earlier content survives.
    void Configurar(const QString& ini) { Escrever(instalacao + QStringLiteral("/PLX.ini"), ini.toUtf8()); }
    // The mailbox root is trabalho/PLX/. Names passed with a trailing slash, such as "INBOX/", are
    // used as prefixes for file paths.
    QString Caixa(const char* subpasta = "") const
    {
        return trabalho + QStringLiteral("/PLX/") + QLatin1String(subpasta);
    }

    Execucao Operadora(const QStringList& argumentos, rlim_t limite = RLIM_INFINITY)
    {
        QProcess p;
        // Runs in the child before exec. The limit is set on both the soft and the hard value, and
        // only when finite, so a default call inherits the test's limits.
        p.setChildProcessModifier([limite] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limite, limite};
            if (limite != RLIM_INFINITY)
                setrlimit(RLIMIT_FSIZE, &r);
        });
        p.start(instalacao + QStringLiteral("/drav-operadora"), argumentos);
        // Gives the operator 30 seconds. A timeout fails the test but still returns whatever
        // output and code QProcess reports.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // One message left by the operator; the file is made beside the installation.
    void Depositar(const char* tipo, const QString& nome, const QByteArray& dados, const char* data = "05/03/2024")
    {
        // The source file sits in the temporary root, outside both the installation and the
        // working folder, and is overwritten by every deposit.
        const QString arquivo = pasta.filePath(QStringLiteral("origem.txt"));
        Escrever(arquivo, dados);
        const Execucao r = Operadora({QStringLiteral("depositar"), QLatin1String(tipo), arquivo,
                                      QStringLiteral("--nome"), nome, QStringLiteral("--data"), QLatin1String(data)});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    }
    // The listing as lines, or empty with the result code.
    QStringList Listar(const char* tipo, int& resultado)
    {
        char* lista = nullptr;
        // Asks for listing version 2 from the INBOX. The library allocates the text and the caller
        // must release it with free, which ignores a null pointer.
        resultado = Consultar(&lista, tipo, 2, "INBOX");
        const QString texto = lista ? QString::fromUtf8(lista) : QString();
        std::free(lista);
        // For example, "7\nA.TXT\n05/03/2024\n" splits into four parts, and the trailing empty
        // part is dropped, leaving three lines.
        QStringList linhas = texto.split(u'\n');
        if (texto.endsWith(u'\n'))
            linhas.removeLast();
        // Empty text gives an empty list, not a list holding one empty string.
        return texto.isEmpty() ? QStringList() : linhas;
    }
    QByteArray Buscar(int64_t id, int& resultado)
    {
        char* dados = nullptr;
        // Starts at a nonzero value, so the checks below show that a failed call resets the size
        // to 0.
        size_t tamanho = 99;
        resultado = Obter(id, &dados, &tamanho, "INBOX");
        if (resultado != 0) {
            EXPECT_EQ(dados, nullptr);
            EXPECT_EQ(tamanho, 0u);
            return {};
        }
        // On success the library's buffer must hold a NUL one byte past the reported size.
        EXPECT_EQ(dados[tamanho], '\0');
        QByteArray copia(dados, static_cast<qsizetype>(tamanho));
        std::free(dados);
        return copia;
    }
    // The identifiers of the INBOX in listing order.
    QList<qint64> Identificadores(const char* tipo)
    {
        int resultado = 0;
        const QStringList linhas = Listar(tipo, resultado);
        QList<qint64> ids;
        // The listing is made of triples of identifier, name and date, so every third line
        // starting at 0 is an identifier.
        for (qsizetype i = 0; i < linhas.size(); i += 3)
            ids << linhas[i].toLongLong();
        return ids;
    }
    // A .KVT file and its .KV1 beside it; returns the .KVT path.
    QString ArquivoEnvio(const QByteArray& conteudo, const QByteArray& controle = "0000000004\r\n")
    {
        // Always writes the same base name, so each call replaces the previous .KVT. A null
        // controle leaves any earlier .KV1 in place and writes no new one. The default control
        // line is 12 bytes.
        const QString base = pasta.filePath(QStringLiteral("KVTA20240305143010"));
        Escrever(base + QStringLiteral(".KVT"), conteudo);
        if (!controle.isNull())
            Escrever(base + QStringLiteral(".KV1"), controle);
        return base + QStringLiteral(".KVT");
    }
    int EnviarArquivo(const QString& kvt, QString* protocolo = nullptr, QString* dataHora = nullptr,
                      const char* tipo = "QER", const char* sistema = "KVTA")
    {
        char* data = nullptr;
        char* prot = nullptr;
        const int r = Enviar(QFile::encodeName(kvt).constData(), &data, &prot, tipo, sistema);
        // Result 0 must come with both out strings set, and any other result with at least one of
        // them null.
        EXPECT_EQ(r == 0, data != nullptr && prot != nullptr) << r;
        if (protocolo)
            *protocolo = prot ? QString::fromUtf8(prot) : QString();
        if (dataHora)
            *dataHora = data ? QString::fromUtf8(data) : QString();
        std::free(data);
        std::free(prot);
        return r;
    }

    QTemporaryDir pasta;
    QString instalacao, trabalho;
    void* biblioteca = nullptr;
    PlxEnviarKVTA Enviar = nullptr;
    PlxReceberKVTA Receber = nullptr;
    PlxConsultarKVTA Consultar = nullptr;
    PlxObterArqMsgKVTA Obter = nullptr;
    PlxExcluirKVTA Excluir = nullptr;
    PlxObterInfoCertKVTA InfoCert = nullptr;
};

// Its bytes are not valid UTF-8, so the byte-for-byte check in Buscar catches any recoding on the
// way through the mailbox.
const QByteArray Guia = QByteArrayLiteral("10GUIA PROCESSADA \x80\xe7\xe3o\r\n90FIM\r\n"); // Windows-1252 bytes

} // namespace

TEST_F(ComponentePLX, RecebeOsDepositosEListaTriplasPorTipo)
{
    // The SALDO.TXT deposit uses the default date, which its listing below expects.
    Depositar("QRP", QStringLiteral("GUIA_A.TXT"), Guia, "01/02/2024");
    Depositar("QRS", QStringLiteral("SALDO.TXT"), "saldo\r\n");
    Depositar("QRP", QStringLiteral("GUIA B.TXT"), Guia, "03/02/2024");
    EXPECT_EQ(Receber("KVTA"), 0);
    // A second receive with nothing new left in the deposit folder returns 1.
    EXPECT_EQ(Receber("KVTA"), 1); // nothing new
    EXPECT_TRUE(Arquivos(Caixa("DEPOSITO")).isEmpty());

    int resultado = -1;
    const QStringList guias = Listar("QRP", resultado);
    ASSERT_EQ(resultado, 0);
    // Two guides of three lines each.
    ASSERT_EQ(guias.size(), 6) << guias.join(u'|').toStdString();
    EXPECT_EQ(guias.mid(1, 2), (QStringList{QStringLiteral("GUIA_A.TXT"), QStringLiteral("01/02/2024")}));
    // The space in the name survives the round trip.
    EXPECT_EQ(guias.mid(4, 2), (QStringList{QStringLiteral("GUIA B.TXT"), QStringLiteral("03/02/2024")}));
    // Identifiers grow in the order of the deposits.
    EXPECT_LT(guias[0].toLongLong(), guias[3].toLongLong());
    EXPECT_EQ(Listar("QRS", resultado).mid(1),
              (QStringList{QStringLiteral("SALDO.TXT"), QStringLiteral("05/03/2024")}));
    EXPECT_EQ(resultado, 0);
    // A type with no messages gives an empty list and the result 999.
    EXPECT_TRUE(Listar("QRR", resultado).isEmpty());
    EXPECT_EQ(resultado, 999);

    // The file comes back byte for byte; an unknown identifier is 999.
    const qint64 id = guias[0].toLongLong();
    EXPECT_EQ(Buscar(id, resultado), Guia);
    EXPECT_EQ(resultado, 0);
    Buscar(id + 100, resultado);
    EXPECT_EQ(resultado, 999);
    // Identifier 0 is never issued, so it counts as unknown and gives 999.
    Buscar(0, resultado);
    EXPECT_EQ(resultado, 999);
}

TEST_F(ComponentePLX, IdentificadoresNaoSeRepetemDepoisDeExclusoes)
{
    Depositar("QRP", QStringLiteral("A.TXT"), Guia);
    Depositar("QRP", QStringLiteral("B.TXT"), Guia);
    ASSERT_EQ(Receber("KVTA"), 0);
    const QList<qint64> antes = Identificadores("QRP");
    ASSERT_EQ(antes.size(), 2);

    EXPECT_EQ(Excluir(antes[1], "INBOX"), 0);
    // Deleting an identifier that was already deleted gives 999.
    EXPECT_EQ(Excluir(antes[1], "INBOX"), 999);
    int resultado = -1;
    Buscar(antes[1], resultado);
    EXPECT_EQ(resultado, 999);

    // Sends and receipts draw on one counter; a deleted identifier is never issued again.
    ASSERT_EQ(EnviarArquivo(ArquivoEnvio("x\r\n")), 0);
    Depositar("QRP", QStringLiteral("C.TXT"), Guia);
    ASSERT_EQ(Receber("KVTA"), 0);
    const QList<qint64> depois = Identificadores("QRP");
    ASSERT_EQ(depois.size(), 2);
    EXPECT_EQ(depois[0], antes[0]);
    // For example, with antes {1, 2}, the send takes 3 and C.TXT takes 4, so depois is {1, 4} and
    // the deleted 2 is not reused.
    EXPECT_EQ(depois[1], antes[1] + 2);
}

TEST_F(ComponentePLX, MensagemDanificadaFicaForaDaListaEObterFalha)
{
    const struct {
        const char* dano;
        std::function<QByteArray(QByteArray)> aplicar;
    } casos[] = {
        {"cortada no conteúdo", [](QByteArray b) { return b.left(b.size() - 5); }},
        {"cortada no cabeçalho", [](QByteArray b) { return b.left(12); }},
        {"vazia", [](QByteArray) { return QByteArray(); }},
        {"um byte trocado",
         [](QByteArray b) {
             // Overwrites the third byte from the end in place, keeping the size the same.
             b[b.size() - 3] = 'X';
             return b;
         }},
        {"bytes a mais", [](QByteArray b) { return b + "lixo"; }},
    };
    // Each round deletes both of its messages at the end, so the next round starts with an empty
    // INBOX and sees exactly two identifiers.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.dano);
        Depositar("QRP", QStringLiteral("DANIFICADA.TXT"), Guia);
        Depositar("QRP", QStringLiteral("BOA.TXT"), Guia);
        ASSERT_EQ(Receber("KVTA"), 0);
        const QList<qint64> ids = Identificadores("QRP");
        ASSERT_EQ(ids.size(), 2);
        // Stored messages are named <identifier>.msg inside INBOX.
        const QString arquivo = Caixa("INBOX/") + QString::number(ids[0]) + QStringLiteral(".msg");
        Escrever(arquivo, caso.aplicar(Ler(arquivo)));

        int resultado = -1;
        // The damaged message is left out of the listing, and only the intact one remains.
        EXPECT_EQ(Listar("QRP", resultado),
                  (QStringList{QString::number(ids[1]), QStringLiteral("BOA.TXT"), QStringLiteral("05/03/2024")}));
        Buscar(ids[0], resultado);
        // A damaged message gives 1, which differs from the 999 returned for an unknown
        // identifier.
        EXPECT_EQ(resultado, 1);
        const Execucao caixa = Operadora({QStringLiteral("caixa")});
        EXPECT_EQ(caixa.codigo, 0);
        // The operator's mailbox view still shows the damaged identifier, followed by two spaces
        // and the mark DANIFICADA.
        EXPECT_TRUE(caixa.saida.contains(QStringLiteral("%1  DANIFICADA").arg(ids[0]))) << caixa.saida.toStdString();
        // A damaged message can still be removed; the intact one is untouched.
        EXPECT_EQ(Excluir(ids[0], "INBOX"), 0);
        EXPECT_EQ(Excluir(ids[1], "INBOX"), 0);
    }
}

TEST_F(ComponentePLX, DepositoDanificadoESeparadoSemPerda)
{
    Depositar("QRP", QStringLiteral("CORTADA.TXT"), Guia);
    const QStringList depositos = Arquivos(Caixa("DEPOSITO"));
    ASSERT_EQ(depositos.size(), 1);
    // Cuts four bytes off the end of the single deposit file.
    const QByteArray cortado = Ler(Caixa("DEPOSITO/") + depositos[0]).chopped(4);
    Escrever(Caixa("DEPOSITO/") + depositos[0], cortado);
    Depositar("QRR", QStringLiteral("CHAVES.TXT"), Guia);

    // Result 8 is returned when a deposit was set aside while the others were still received.
    EXPECT_EQ(Receber("KVTA"), 8);
    // The rejected deposit is moved to REJEITADOS under its own name, with its bytes unchanged.
    EXPECT_EQ(Ler(Caixa("REJEITADOS/") + depositos[0]), cortado);
    EXPECT_TRUE(Arquivos(Caixa("DEPOSITO")).isEmpty());
    EXPECT_EQ(Identificadores("QRR").size(), 1);
    // The rejected deposit is not retried, so the next receive finds nothing new.
    EXPECT_EQ(Receber("KVTA"), 1);
}

TEST_F(ComponentePLX, ArgumentosRecusados)
{
    Depositar("QRP", QStringLiteral("A.TXT"), Guia);
    ASSERT_EQ(Receber("KVTA"), 0);
    // value(0) gives 0 if nothing was listed, and 0 is never a valid identifier.
    const qint64 id = Identificadores("QRP").value(0);
    // These outputs are shared by every case. Each refusal must leave them null.
    char* lista = nullptr;
    char* dados = nullptr;
    size_t tamanho = 0;
    const struct {
        const char* chamada;
        std::function<int()> executar;
        int esperado;
    } casos[] = {
        {"Consultar em outra caixa", [&] { return Consultar(&lista, "QRP", 2, "OUTBOX"); }, 1},
        {"Consultar com versão 1", [&] { return Consultar(&lista, "QRP", 1, "INBOX"); }, 1},
        {"Consultar tipo de envio", [&] { return Consultar(&lista, "QER", 2, "INBOX"); }, 1},
        {"Consultar sem tipo", [&] { return Consultar(&lista, nullptr, 2, "INBOX"); }, 1},
        {"Consultar sem lista", [&] { return Consultar(nullptr, "QRP", 2, "INBOX"); }, 1},
        {"Receber outro sistema", [&] { return Receber("OUTRO"); }, 2},
        {"Receber sem sistema", [&] { return Receber(nullptr); }, 2},
        {"Obter em outra caixa", [&] { return Obter(id, &dados, &tamanho, "SAIDA"); }, 1},
        {"Obter sem destino", [&] { return Obter(id, nullptr, &tamanho, "INBOX"); }, 1},
        {"Excluir em outra caixa", [&] { return Excluir(id, "SAIDA"); }, 1},
        {"Excluir sem caixa", [&] { return Excluir(id, nullptr); }, 1},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(caso.executar(), caso.esperado) << caso.chamada;
        EXPECT_EQ(lista, nullptr) << caso.chamada;
        EXPECT_EQ(dados, nullptr) << caso.chamada;
    }
    int resultado = -1;
    // After every refused call, the message must still come back whole.
    EXPECT_EQ(Buscar(id, resultado), Guia); // nothing was harmed
}

TEST_F(ComponentePLX, PastaDeTrabalhoAusente)
{
    const QString ausente = pasta.filePath(QStringLiteral("nao-existe"));
    // Caminho now names a folder that does not exist.
    Configurar(QStringLiteral("[Ambiente]\nCaminho=%1\n").arg(ausente));
    EXPECT_EQ(Receber("KVTA"), 3);
    int resultado = -1;
    Listar("QRP", resultado);
    EXPECT_EQ(resultado, 1);
    Buscar(1, resultado);
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(Excluir(1, "INBOX"), 1);
    // With no working folder, the send is refused with 6.
    EXPECT_EQ(EnviarArquivo(ArquivoEnvio("x\r\n")), 6);
    // The operator reads the same PLX.ini and also refuses.
    const Execucao r = Operadora({QStringLiteral("depositar"), QStringLiteral("QRP"), ArquivoEnvio("x\r\n")});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("não existe"))) << r.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ausente)); // a configured folder is never invented
}

TEST_F(ComponentePLX, PastaDaCaixaInutilizavelNaoPerdeODeposito)
{
    Depositar("QRP", QStringLiteral("A.TXT"), Guia);
    // Puts a plain file where the INBOX folder should be.
    Escrever(Caixa("INBOX"), "um arquivo no lugar da pasta");
    EXPECT_EQ(Receber("KVTA"), 3);
    int resultado = -1;
    Listar("QRP", resultado);
    EXPECT_EQ(resultado, 1);
    // The failed receive leaves the deposit where it was.
    EXPECT_EQ(Arquivos(Caixa("DEPOSITO")).size(), 1);

    ASSERT_TRUE(QFile::remove(Caixa("INBOX")));
    // Once the obstacle is removed, the same deposit is received.
    EXPECT_EQ(Receber("KVTA"), 0);
    EXPECT_EQ(Identificadores("QRP").size(), 1);
}

TEST_F(ComponentePLX, ContadorDanificadoNaoEmiteIdentificador)
{
    Depositar("QRP", QStringLiteral("A.TXT"), Guia);
    // The counter file holds text that is not a number.
    Escrever(Caixa("contador"), "doze");
    // Neither receiving nor sending issues an identifier from a counter that cannot be read. Both
    // fail, and nothing leaves the deposit folder.
    EXPECT_EQ(Receber("KVTA"), 6);
    EXPECT_EQ(EnviarArquivo(ArquivoEnvio("x\r\n")), 11);
    EXPECT_EQ(Arquivos(Caixa("DEPOSITO")).size(), 1);
    EXPECT_TRUE(Arquivos(Caixa("INBOX")).isEmpty());
    EXPECT_TRUE(Arquivos(Caixa("SAIDA")).isEmpty());
}

TEST_F(ComponentePLX, SemCaminhoAPastaDeTrabalhoEAInstalacao)
{
    // Without PLX.ini there is no Caminho, so both the library and the operator fall back to the
    // installation folder.
    ASSERT_TRUE(QFile::remove(instalacao + QStringLiteral("/PLX.ini")));
    Depositar("QRS", QStringLiteral("SALDO.TXT"), Guia);
    EXPECT_EQ(Receber("KVTA"), 0);
    // The first identifier issued in a fresh mailbox is 1.
    EXPECT_EQ(Arquivos(instalacao + QStringLiteral("/PLX/INBOX")), QStringList{QStringLiteral("1.msg")});
}

TEST_F(ComponentePLX, EnviarGuardaOArquivoEOControleNaSaida)
{
    // Each line is 498 + 2 = 500 bytes, so two lines make the 1000 bytes the operator's listing
    // shows below.
    const QByteArray linha = QByteArray(498, 'A') + "\r\n";
    QString protocolo, dataHora;
    ASSERT_EQ(EnviarArquivo(ArquivoEnvio(linha + linha), &protocolo, &dataHora), 0);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(dataHora).hasMatch())
        << dataHora.toStdString();
    // The protocol is four groups of eight digits separated by dots.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}\\.\\d{8}\\.\\d{8}\\.\\d{8}$")).match(protocolo).hasMatch())
        << protocolo.toStdString();

    QString outro;
    ASSERT_EQ(EnviarArquivo(ArquivoEnvio("QES\r\n"), &outro, nullptr, "QES"), 0);
    EXPECT_NE(outro, protocolo);
    // Both sends share the counter, so SAIDA holds 1.msg and 2.msg.
    EXPECT_EQ(Arquivos(Caixa("SAIDA")), (QStringList{QStringLiteral("1.msg"), QStringLiteral("2.msg")}));

    const Execucao caixa = Operadora({QStringLiteral("caixa")});
    ASSERT_EQ(caixa.codigo, 0) << caixa.erros.toStdString();
    // The listing shows the identifier, type, protocol, send time and both files with their sizes.
    // The .KV1 is the default 12-byte control line.
    EXPECT_TRUE(
        caixa.saida.contains(QStringLiteral("1  QER  protocolo %1  enviado em %2  KVTA20240305143010.KVT (1000 bytes), "
                                            "KVTA20240305143010.KV1 (12 bytes)")
                                 .arg(protocolo, dataHora)))
        << caixa.saida.toStdString();
}

TEST_F(ComponentePLX, EnviarRecusaArgumentosEArquivos)
{
    const struct {
        const char* caso;
        QByteArray conteudo, controle;
        const char* tipo;
        const char* sistema;
        int esperado;
    } casos[] = {
        {"outro sistema", "x\r\n", "0000000004\r\n", "QER", "OUTRO", 1},
        {"tipo de recebimento", "x\r\n", "0000000004\r\n", "QRP", "KVTA", 2},
        {"sem .KV1", "x\r\n", QByteArray(), "QER", "KVTA", 4},
        {".KVT vazio", "", "0000000004\r\n", "QER", "KVTA", 5},
        {".KV1 sem dez algarismos", "x\r\n", "123\r\n", "QER", "KVTA", 7},
    };
    for (const auto& caso : casos) {
        // Removes the .KV1 left by the previous case, so the "sem .KV1" case really has none.
        QFile::remove(pasta.filePath(QStringLiteral("KVTA20240305143010.KV1")));
        EXPECT_EQ(EnviarArquivo(ArquivoEnvio(caso.conteudo, caso.controle), nullptr, nullptr, caso.tipo, caso.sistema),
                  caso.esperado)
            << caso.caso;
    }
    // A .KVT that does not exist gives 3.
    EXPECT_EQ(EnviarArquivo(pasta.filePath(QStringLiteral("ausente.KVT"))), 3);
    char* texto = nullptr;
    // A null date output gives 18, and the protocol output must stay null.
    EXPECT_EQ(Enviar(QFile::encodeName(ArquivoEnvio("x\r\n")).constData(), nullptr, &texto, "QER", "KVTA"), 18);
    EXPECT_EQ(texto, nullptr);
    // No refused send may leave anything in SAIDA.
    EXPECT_TRUE(Arquivos(Caixa("SAIDA")).isEmpty());
}

TEST_F(ComponentePLX, DiscoCheioNaoDeixaNadaPelaMetade)
{
    // 64 KiB of content, four times the 16 KiB limit used below.
    const QString kvt = ArquivoEnvio(QByteArray(64 * 1024, 'A'));
    {
        // The limit lasts only until the end of this block.
        TLimiteArquivo limite(16 * 1024);
        EXPECT_EQ(EnviarArquivo(kvt), 10);
    }
    // The failed send, which returned 10, leaves no partial message in SAIDA.
    EXPECT_TRUE(Arquivos(Caixa("SAIDA")).isEmpty());

    // The operator gets the same limit in its own process. It must also fail with code 2 and leave
    // no partial deposit.
    const Execucao r = Operadora({QStringLiteral("depositar"), QStringLiteral("QRP"), kvt}, 16 * 1024);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_FALSE(r.erros.isEmpty());
    EXPECT_TRUE(Arquivos(Caixa("DEPOSITO")).isEmpty());

    // With room again both go through.
    EXPECT_EQ(EnviarArquivo(kvt), 0);
    // Once the limit is lifted, the same file is deposited normally.
    EXPECT_EQ(Operadora({QStringLiteral("depositar"), QStringLiteral("QRP"), kvt}).codigo, 0);
}

TEST_F(ComponentePLX, OperadoraRecusaUsoInvalido)
{
    const QString arquivo = ArquivoEnvio("x\r\n");
    // Cases in order: no arguments, deposit without a file, a send type, a missing file, an
    // impossible date, --nome without a value, a name containing a slash, caixa with an extra
    // argument, and enviar. Each must exit with 2 and an error message.
    const QStringList casos[] = {
        {},
        {QStringLiteral("depositar"), QStringLiteral("QRP")},
        {QStringLiteral("depositar"), QStringLiteral("QER"), arquivo},
        {QStringLiteral("depositar"), QStringLiteral("QRP"), pasta.filePath(QStringLiteral("ausente.txt"))},
        {QStringLiteral("depositar"), QStringLiteral("QRP"), arquivo, QStringLiteral("--data"),
         QStringLiteral("31/02/2024")},
        {QStringLiteral("depositar"), QStringLiteral("QRP"), arquivo, QStringLiteral("--nome")},
        {QStringLiteral("depositar"), QStringLiteral("QRP"), arquivo, QStringLiteral("--nome"), QStringLiteral("a/b")},
        {QStringLiteral("caixa"), QStringLiteral("demais")},
        {QStringLiteral("enviar")},
    };
    for (const QStringList& argumentos : casos) {
        const Execucao r = Operadora(argumentos);
        EXPECT_EQ(r.codigo, 2) << argumentos.join(u' ').toStdString();
        EXPECT_FALSE(r.erros.isEmpty()) << argumentos.join(u' ').toStdString();
    }
    // No refused call may leave a deposit behind.
    EXPECT_TRUE(Arquivos(Caixa("DEPOSITO")).isEmpty());
}

// ---------------------------------------------------------------- certificates

TEST_F(ComponentePLX, CertificadoA1)
{
    const QString serie = QStringLiteral("5432101234"); // last ten digits of 98765432101234
    // On success, the text is "01" followed by the 14-digit CNPJ, or "02" followed by the CEI
    // padded to 14 digits, and then the serial's last ten digits. On failure it is the certificate
    // path that was looked for.
    const struct {
        const char* caso;
        TCertificadoTeste certificado;
        QString senhaIni;
        int esperado;
        QString texto;
    } casos[] = {
        {"CNPJ", {"11222333000181", {}}, QStringLiteral("S3nh@, forte"), 0, QStringLiteral("0111222333000181") + serie},
        {"CEI", {{}, "123456789012"}, QStringLiteral("S3nh@, forte"), 0, QStringLiteral("0200123456789012") + serie},
        {"CNPJ e CEI zerado",
         {"11222333000181", "000000000000"},
         QStringLiteral("S3nh@, forte"),
         0,
         QStringLiteral("0111222333000181") + serie},
        {"CNPJ zerado e CEI",
         {"00000000000000", "123456789012"},
         QStringLiteral("S3nh@, forte"),
         0,
         QStringLiteral("0200123456789012") + serie},
        // A failure hands back the file looked for, for the caller's log.
        {"sem campo", {}, QStringLiteral("S3nh@, forte"), 7, instalacao + QStringLiteral("/empresa.p12")},
        {"campo sem algarismos", {"11.222.333/0001", {}}, QStringLiteral("S3nh@, forte"), 8,
         instalacao + QStringLiteral("/empresa.p12")},
        {"vencido", {"11222333000181", {}, true}, QStringLiteral("S3nh@, forte"), 6,
         instalacao + QStringLiteral("/empresa.p12")},
        {"senha errada", {"11222333000181", {}}, QStringLiteral("outra"), 4, instalacao + QStringLiteral("/empresa.p12")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The file is always made with the same password. Only the password in PLX.ini changes, so
        // "senha errada" must give 4.
        CriarCertificado(instalacao + QStringLiteral("/empresa.p12"), "S3nh@, forte", caso.certificado);
        // A relative path counts from the installation folder; quotes keep the spaces.
        Configurar(QStringLiteral("[Certificado]\nArquivo=empresa.p12\nSenha=\"%1\"\n").arg(caso.senhaIni));
        char* texto = nullptr;
        EXPECT_EQ(InfoCert(&texto), caso.esperado);
        // Compares the returned text, then releases it with free.
        EXPECT_EQ(texto ? QString::fromUtf8(texto) : QString(), caso.texto);
        std::free(texto);
    }
}

TEST_F(ComponentePLX, CertificadoAusenteOuInvalido)
{
    // A text file with a .p12 name, so opening succeeds and parsing fails with 3.
    Escrever(instalacao + QStringLiteral("/texto.p12"), "-----BEGIN CERTIFICATE-----\nnada\n");
    const struct {
        const char* caso;
        QString ini;
        int esperado;
        QString procurado; // what texto names; empty: nothing configured, null texto
    } casos[] = {
        {"sem PLX.ini", {}, 1, {}},
        {"sem grupo Certificado", QStringLiteral("[Ambiente]\nCaminho=.\n"), 1, {}},
        {"arquivo ausente", QStringLiteral("[Certificado]\nArquivo=ausente.p12\nSenha=x\n"), 2,
         instalacao + QStringLiteral("/ausente.p12")},
        {"não é PKCS#12", QStringLiteral("[Certificado]\nArquivo=texto.p12\nSenha=x\n"), 3,
         instalacao + QStringLiteral("/texto.p12")},
    };
    for (const auto& caso : casos) {
        // A null ini means PLX.ini must be removed. A string, even an empty one, is written as the
        // file.
        if (caso.ini.isNull())
            QFile::remove(instalacao + QStringLiteral("/PLX.ini"));
        else
            Configurar(caso.ini);
        char* texto = nullptr;
        EXPECT_EQ(InfoCert(&texto), caso.esperado) << caso.caso;
        EXPECT_EQ(texto ? QString::fromUtf8(texto) : QString(), caso.procurado) << caso.caso;
        // The text must be null exactly when nothing was configured to look for.
        EXPECT_EQ(texto == nullptr, caso.procurado.isEmpty()) << caso.caso;
        std::free(texto);
    }
    // A null out pointer gives 99.
    EXPECT_EQ(InfoCert(nullptr), 99);
}
