// The program's side of the transmission component: a copy of the built
// libplxkvta.so in a temporary installation folder, loaded through
// TComponentePLX, the operator played by drav-operadora.
#include "app/TContexto.h"
#include "exchange/TComponentePLX.h"
#include "util/Caminhos.h"
#include "util/CatalogoMensagens.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <tuple>

namespace {

using F = TComponentePLX::TFuncao;

// Every number has a text, so a dialog shows which number it was given.
class TCatalogoNumerado : public ICatalogoMensagens {
public:
    // Returns "texto N" for any N, so a dialog shows which catalog number was looked up; for
    // example 261 gives "texto 261".
    std::optional<QString> Texto(int numero) const override { return QStringLiteral("texto %1").arg(numero); }
};

// Truncates any earlier content; a failure to open fails the test with the file's name.
void Escrever(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
    f.write(dados);
}

// Each test gets a temporary folder with an "instalacao" subfolder holding copies of the library
// and the operator. That folder is set as the program's installation folder, and the numbered
// catalog and the scripted interface are installed globally, so dialogs are collected instead of
// shown.
class ComponenteNoPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        instalacao = pasta.filePath(QStringLiteral("instalacao"));
        ASSERT_TRUE(QDir().mkpath(instalacao));
        for (const char* nome : {"libplxkvta.so", "drav-operadora"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(DRAV_PASTA_BIN "/") + QLatin1String(nome),
                                    instalacao + u'/' + QLatin1String(nome)));
        Escrever(instalacao + QStringLiteral("/PLX.ini"), "[Ambiente]\n"); // the mailbox below the installation
        // These global settings must be in place before a TComponentePLX is built or a warning is
        // shown.
        DefinirPastaInstalacao(instalacao);
        DefinirCatalogoMensagens(&catalogo);
        DefinirInterfaceUsuario(&roteiro);
    }
    // The catalog and the interface are members destroyed with the fixture, so the global pointers
    // are cleared so that nothing points at them afterwards.
    void TearDown() override
    {
        DefinirInterfaceUsuario(nullptr);
        DefinirCatalogoMensagens(nullptr);
    }
    // Writes the data to one "origem" file, which is overwritten on each call, and has the
    // operator deposit it under the given type and name. The date is always 05/03/2024. The
    // operator gets up to 30 seconds and must exit with 0.
    void Depositar(const char* tipo, const char* nome, const QByteArray& dados)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("origem"));
        Escrever(arquivo, dados);
        QProcess p;
        p.start(instalacao + QStringLiteral("/drav-operadora"),
                {QStringLiteral("depositar"), QLatin1String(tipo), arquivo, QStringLiteral("--nome"),
                 QLatin1String(nome), QStringLiteral("--data"), QStringLiteral("05/03/2024")});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // One "Title|Text" entry for each dialog shown so far, with the title taken from the message
    // type; for example "Erro|FE0261 - texto 261".
    QStringList Dialogos() const
    {
        QStringList textos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            textos << QStringLiteral("%1|%2").arg(TituloDoTipo(d.Tipo), d.Texto);
        return textos;
    }

    QTemporaryDir pasta;
    QString instalacao;
    TCatalogoNumerado catalogo;
    TInterfaceRoteirizada roteiro;
};

// Non-ASCII bytes and CRLF line ends, to check that retrieval returns the file byte for byte.
const QByteArray Guia = QByteArrayLiteral("10GUIA \x80\xe7\xe3o\r\n90FIM\r\n"); // Windows-1252 bytes

} // namespace

// Two QRP files and one QRS file go into the mailbox. An unknown type makes Receber return 2; the
// first plain Receber returns 0 and the next returns 1.
TEST_F(ComponenteNoPrograma, RecebeListaObtemEExcluiPelaCaixaPostal)
{
    Depositar("QRP", "GUIA1.TXT", Guia);
    Depositar("QRP", "GUIA2.TXT", "outra");
    Depositar("QRS", "SALDO.TXT", "saldo");
    TComponentePLX plx(TComponentePLX::CaminhoPadrao());
    EXPECT_EQ(plx.Receber(QStringLiteral("OUTRO")), 2);
    ASSERT_EQ(plx.Receber(), 0);
    EXPECT_EQ(plx.Receber(), 1) << "nada mais esperando";

    // Prefilled so the test can see Consultar replace the list. Each file takes three entries
    // starting with its identifier, so two QRP files give 6 entries and the second identifier is
    // entry 3.
    QStringList lista{QStringLiteral("sobra")};
    ASSERT_EQ(plx.Consultar(lista, QStringLiteral("QRP")), 0);
    ASSERT_EQ(lista.size(), 6) << lista.join(u'|').toStdString();
    const QList<TArquivoDisponivel> arquivos = TComponentePLX::ArquivosDaLista(lista);
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0].Identificador, lista[0].toLongLong());
    EXPECT_EQ(arquivos[0].Nome, QStringLiteral("GUIA1.TXT"));
    EXPECT_EQ(arquivos[1].Nome, QStringLiteral("GUIA2.TXT"));
    EXPECT_EQ(arquivos[1].Identificador, lista[3].toLongLong()) << "a segunda linha é a quarta da lista";
    EXPECT_EQ(arquivos[1].Data, QStringLiteral("05/03/2024"));

    // Prefilled so the test can see that retrieval overwrites the buffer.
    QByteArray dados = "sobra";
    ASSERT_EQ(plx.ObterArquivo(arquivos[0].Identificador, dados), 0);
    EXPECT_EQ(dados, Guia) << "os bytes passam intocados";
    ASSERT_EQ(plx.Excluir(arquivos[0].Identificador), 0);
    // Once a file is deleted, both deleting and retrieving it return 999, and the retrieval leaves
    // the buffer empty.
    EXPECT_EQ(plx.Excluir(arquivos[0].Identificador), 999);
    EXPECT_EQ(plx.ObterArquivo(arquivos[0].Identificador, dados), 999);
    EXPECT_TRUE(dados.isEmpty());
    // Asking for the file from the OUTBOX box returns 1.
    EXPECT_EQ(plx.ObterArquivo(arquivos[1].Identificador, dados, QStringLiteral("OUTBOX")), 1);

    // Only GUIA2.TXT is left, so the list has one group of three. QRR has nothing, which returns
    // 999 and clears the list.
    ASSERT_EQ(plx.Consultar(lista, QStringLiteral("QRP")), 0);
    EXPECT_EQ(lista.size(), 3);
    EXPECT_EQ(plx.Consultar(lista, QStringLiteral("QRR")), 999);
    EXPECT_TRUE(lista.isEmpty());
}

TEST_F(ComponenteNoPrograma, EnviarDevolveDataEProtocolo)
{
    // The .KVT file is sent together with its .KV1 companion of the same base name.
    const QString kvt = pasta.filePath(QStringLiteral("KVTA20240305143010.KVT"));
    Escrever(kvt, "linha\r\n");
    Escrever(pasta.filePath(QStringLiteral("KVTA20240305143010.KV1")), "0000000004\r\n");
    TComponentePLX plx(TComponentePLX::CaminhoPadrao());
    const TComponentePLX::TEnvio envio = plx.Enviar(kvt, QStringLiteral("QER"));
    ASSERT_EQ(envio.Resultado, 0);
    // The send date comes back as dd/MM/yyyy hh:mm:ss, and the protocol as four groups of eight
    // digits joined by dots.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(envio.DataHoraEnvio)
                    .hasMatch())
        << envio.DataHoraEnvio.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}(\\.\\d{8}){3}$")).match(envio.Protocolo).hasMatch())
        << envio.Protocolo.toStdString();

    // An unknown type is refused with 2, and neither a date nor a protocol is filled in.
    const TComponentePLX::TEnvio recusado = plx.Enviar(kvt, QStringLiteral("XXX"));
    EXPECT_EQ(recusado.Resultado, 2);
    EXPECT_TRUE(recusado.DataHoraEnvio.isEmpty() && recusado.Protocolo.isEmpty());
}

// Without a configured certificate the component answers 1: the check refuses
// with the caller's prefix and 0261, which the caller shows.
TEST_F(ComponenteNoPrograma, CertificadoNaoConfiguradoERecusado)
{
    TComponentePLX plx(TComponentePLX::CaminhoPadrao());
    TRetInfoCert lido;
    // Prefilled so the test can see that a refusal clears the text.
    lido.Texto = QStringLiteral("sobra");
    const auto recusa = plx.ConferirCertificado(QStringLiteral("FE"), 1, 11222333000181LL, &lido);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(lido.Retorno, 1);
    EXPECT_TRUE(lido.Texto.isEmpty());
    // The refusal is returned, not shown: no dialog appears until MostrarAvisos.
    EXPECT_TRUE(Dialogos().isEmpty());
    TUtilitarios::MostrarAvisos({*recusa});
    EXPECT_EQ(Dialogos(), QStringList{QStringLiteral("Erro|FE0261 - texto 261\nCertificado digital: certificado não "
                                                     "configurado no PLX.ini.")});
}

// A certificate that cannot be read names the file the component looked for:
// an absolute name as it is, a relative one beside PLX.ini (the user's data
// folder of an installed package) and, when nothing is there, in the
// installation folder. The user is told that file and why; LogErro.log keeps
// it with the component's code.
TEST_F(ComponenteNoPrograma, CertificadoIlegivelDizQualArquivoFoiProcurado)
{
    const QString dados = pasta.filePath(QStringLiteral("dados"));
    const QString absoluto = pasta.filePath(QStringLiteral("outro/empresa.p12"));
    ASSERT_TRUE(QDir().mkpath(dados + QStringLiteral("/cert")));
    ASSERT_TRUE(QDir().mkpath(instalacao + QStringLiteral("/cert")));
    // The working folder is set both in the environment and in the program, and PLX.ini is written
    // there, so a relative certificate name is looked for beside it first.
    qputenv("DRAV_PASTA_TRABALHO", QFile::encodeName(dados));
    DefinirPastaTrabalho(dados);
    struct Caso {
        const char* nome;
        QString configurado;
        QString existente; // a file that is not PKCS#12; empty: none
        QString procurado;
        int codigo;
        const char* motivo;
    };
    const Caso casos[] = {
        {"absolute, missing", absoluto, {}, absoluto, 2, "arquivo ausente ou ilegível"},
        {"relative, beside PLX.ini", QStringLiteral("cert/empresa.p12"), dados + QStringLiteral("/cert/empresa.p12"),
         dados + QStringLiteral("/cert/empresa.p12"), 3, "não é um arquivo PKCS#12"},
        {"relative, in the installation", QStringLiteral("cert/empresa.p12"),
         instalacao + QStringLiteral("/cert/empresa.p12"), instalacao + QStringLiteral("/cert/empresa.p12"), 3,
         "não é um arquivo PKCS#12"},
        {"relative, missing", QStringLiteral("cert/empresa.p12"), {}, dados + QStringLiteral("/cert/empresa.p12"), 2,
         "arquivo ausente ou ilegível"},
    };
    const QString log = dados + QStringLiteral("/LogErro.log");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no certificate file in either place, no log and no dialogs, so a
        // file left by an earlier case cannot be found.
        QFile::remove(dados + QStringLiteral("/cert/empresa.p12"));
        QFile::remove(instalacao + QStringLiteral("/cert/empresa.p12"));
        QFile::remove(log);
        roteiro.Mostrados.clear();
        // The file written is never PKCS#12, so finding it gives code 3 and not finding it gives
        // code 2.
        if (!c.existente.isEmpty())
            Escrever(c.existente, "isto não é um certificado");
        Escrever(dados + QStringLiteral("/PLX.ini"),
                 "[Ambiente]\n[Certificado]\nArquivo=" + c.configurado.toUtf8() + "\nSenha=senha\n");

        TComponentePLX plx(TComponentePLX::CaminhoPadrao());
        TRetInfoCert lido;
        const auto recusa = plx.ConferirCertificado(QStringLiteral("FE"), 1, 11222333000181LL, &lido);
        ASSERT_TRUE(recusa);
        EXPECT_EQ(lido.Retorno, c.codigo);
        // In the missing relative case the reported path is the one beside PLX.ini, not the one in
        // the installation folder.
        EXPECT_EQ(lido.Arquivo, c.procurado);
        EXPECT_TRUE(lido.Texto.isEmpty()) << "a path is never taken for certificate data";
        TUtilitarios::MostrarAvisos({*recusa});
        EXPECT_EQ(Dialogos(), QStringList{QStringLiteral("Erro|FE0261 - texto 261\nCertificado digital %1: %2.")
                                              .arg(c.procurado, QString::fromUtf8(c.motivo))});

        QFile arquivoLog(log);
        ASSERT_TRUE(arquivoLog.open(QIODevice::ReadOnly));
        const QString registrado = QString::fromUtf8(arquivoLog.readAll());
        // The log must hold the component's code, the reason and the path searched, and must quote
        // the value configured in PLX.ini.
        EXPECT_TRUE(registrado.contains(QStringLiteral("código %1 do componente: %2). Arquivo procurado: %3.")
                                            .arg(QString::number(c.codigo), QString::fromUtf8(c.motivo), c.procurado))
                    && registrado.contains(QStringLiteral("PLX.ini: \"%1\"").arg(c.configurado)))
            << registrado.toStdString();
    }
    // Restored so that later tests do not inherit this working folder.
    qunsetenv("DRAV_PASTA_TRABALHO");
    DefinirPastaTrabalho(QString());
}

// LerInfoCert reads a two-digit type, then a 14-digit inscription. For example
// "01"+"11222333000181" gives type 1 (CNPJ) and inscription 11222333000181, and
// "02"+"00123456789012" gives type 2 and 123456789012. An unknown type, a non-numeric inscription
// or a non-zero result gives 0 and 0, and the text is always kept. A failed read is refused with
// 0261, and a read whose type or inscription differs from the responsible party is refused with
// 0380.
TEST(CertificadoDoComponente, LeituraEConferenciaComOResponsavel)
{
    const struct {
        const char* caso;
        int retorno;
        const char* texto;
        int tipoLido;
        qint64 inscricaoLida;
        int tipoResponsavel;
        qint64 inscricaoResponsavel;
        const char* recusa;
    } casos[] = {
        {"CNPJ do responsável", 0, "01112223330001810123456789", 1, 11222333000181LL, 1, 11222333000181LL, ""},
        {"CEI do responsável", 0, "02001234567890120123456789", 2, 123456789012LL, 2, 123456789012LL, ""},
        {"outro CNPJ", 0, "01112223330001810123456789", 1, 11222333000181LL, 1, 11222333000262LL, "0380"},
        {"mesmos algarismos, outro tipo", 0, "02001234567890120123456789", 2, 123456789012LL, 1, 123456789012LL,
         "0380"},
        {"tipo desconhecido", 0, "03112223330001810123456789", 0, 0, 1, 11222333000181LL, "0380"},
        {"inscrição que não é número", 0, "011122233300018X0123456789", 0, 0, 1, 11222333000181LL, "0380"},
        {"senha errada", 4, "", 0, 0, 1, 11222333000181LL, "0261"},
        {"resultado negativo", -1, "", 0, 0, 1, 11222333000181LL, "0261"},
    };
    for (const auto& c : casos) {
        const TRetInfoCert lido = TComponentePLX::LerInfoCert(c.retorno, QLatin1String(c.texto));
        EXPECT_EQ(lido.TipoInscricao, c.tipoLido) << c.caso;
        EXPECT_EQ(lido.Inscricao, c.inscricaoLida) << c.caso;
        EXPECT_EQ(lido.Texto, QLatin1String(c.texto)) << c.caso;
        EXPECT_EQ(TComponentePLX::RecusaCertificado(lido, c.tipoResponsavel, c.inscricaoResponsavel),
                  QLatin1String(c.recusa))
            << c.caso;
    }
}

// Each function and result maps to a catalog number and a message type. An empty number means no
// message, as for a send that succeeded or for a result the table does not know (Enviar 19,
// Receber 12 or -1).
TEST(MensagensDoComponente, CadaResultadoComSuaMensagem)
{
    const auto I = TTipoMensagem::Informacao;
    const auto E = TTipoMensagem::Erro;
    const struct {
        F funcao;
        int resultado;
        const char* numero; // "" when nothing is shown
        TTipoMensagem tipo;
    } casos[] = {
        {F::Enviar, 0, "", E},       {F::Enviar, 1, "0157", E},       {F::Enviar, 6, "0162", E},
        {F::Enviar, 17, "0173", E},  {F::Enviar, 18, "0250", E},      {F::Enviar, 19, "", E},
        {F::Receber, 0, "0006", I},  {F::Receber, 1, "0196", I},      {F::Receber, 2, "0256", E},
        {F::Receber, 3, "0197", E},  {F::Receber, 4, "0162", E},      {F::Receber, 7, "0162", E},
        {F::Receber, 8, "0198", E},  {F::Receber, 9, "0199", E},      {F::Receber, 10, "0162", E},
        {F::Receber, 11, "0200", E}, {F::Receber, 12, "", E},         {F::Receber, -1, "", E},
        {F::Consultar, 0, "", E},    {F::Consultar, 1, "0259", I},    {F::Consultar, 999, "", E},
        {F::ObterArquivo, 0, "", E}, {F::ObterArquivo, 1, "0261", E}, {F::ObterArquivo, 999, "0262", E},
        {F::Excluir, 999, "", E},    {F::InfoCertificado, 0, "", E},  {F::InfoCertificado, 99, "0261", E},
    };
    for (const auto& c : casos) {
        const auto m = TComponentePLX::MensagemResultado(c.funcao, c.resultado);
        const QString caso = QStringLiteral("função %1, resultado %2").arg(int(c.funcao)).arg(c.resultado);
        if (!*c.numero) {
            EXPECT_FALSE(m) << caso.toStdString();
            continue;
        }
        ASSERT_TRUE(m) << caso.toStdString();
        EXPECT_EQ(m->Numero, QLatin1String(c.numero)) << caso.toStdString();
        EXPECT_EQ(m->Tipo, c.tipo) << caso.toStdString();
    }
}

TEST_F(ComponenteNoPrograma, AvisoResultadoUsaOPrefixoDaTela)
{
    TAvisos avisos;
    // The caller's screen prefix goes in front of the catalog number: RA with 0006 gives "RA0006".
    for (const auto& [funcao, resultado, prefixo] : {std::tuple{F::Receber, 0, "RA"}, std::tuple{F::Receber, 12, "RA"},
                                                     std::tuple{F::ObterArquivo, 999, "CT"}})
        if (const auto aviso = TComponentePLX::AvisoResultado(funcao, resultado, QLatin1String(prefixo)))
            avisos << *aviso;
    ASSERT_EQ(avisos.size(), 2); // 12 tells nothing
    EXPECT_TRUE(Dialogos().isEmpty());
    // Warnings are only collected until MostrarAvisos shows them in order.
    TUtilitarios::MostrarAvisos(avisos);
    EXPECT_EQ(Dialogos(),
              (QStringList{QStringLiteral("Informação|RA0006 - texto 6"), QStringLiteral("Erro|CT0262 - texto 262")}));
}

// A missing library, a file that is not one, or a library without the call:
// the object is made all the same and says which command is unavailable.
TEST_F(ComponenteNoPrograma, ComponenteAusenteDizQueComandoEstaIndisponivel)
{
    // dladdr on qVersion gives the path of the loaded Qt library, a real shared library that has
    // no ReceberKVTA.
    Dl_info qt{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &qt), 0);
    const QString naoBiblioteca = pasta.filePath(QStringLiteral("libplxkvta.so"));
    Escrever(naoBiblioteca, "texto");
    const struct {
        QString caminho;
        const char* motivo;
    } casos[] = {
        {pasta.filePath(QStringLiteral("ausente/libplxkvta.so")),
         "O componente de transmissão (libplxkvta.so) não foi encontrado em "},
        {naoBiblioteca, "O componente de transmissão (libplxkvta.so) não pôde ser carregado ("},
        {QFile::decodeName(qt.dli_fname), "O componente de transmissão (libplxkvta.so) não tem a função ReceberKVTA"},
    };
    // For each reason the call is unavailable. The message starts with that reason and ends with a
    // clause for the function, Receber raises ENegocio with the same message, and the certificate
    // check returns the InfoCertificado unavailability as an error dialog.
    for (const auto& c : casos) {
        TComponentePLX plx(c.caminho);
        const QString indisponivel = plx.Indisponibilidade(F::Receber);
        EXPECT_FALSE(plx.Disponivel(F::Receber));
        EXPECT_TRUE(indisponivel.startsWith(QString::fromUtf8(c.motivo))) << indisponivel.toStdString();
        EXPECT_TRUE(indisponivel.endsWith(QStringLiteral(": o recebimento de arquivos está indisponível.")))
            << indisponivel.toStdString();
        try {
            plx.Receber();
            ADD_FAILURE() << "chamada indisponível não levantou";
        } catch (const ENegocio& e) {
            EXPECT_EQ(e.Message(), indisponivel);
        }
        roteiro.Mostrados.clear();
        const auto recusa = plx.ConferirCertificado(QStringLiteral("FE"), 1, 11222333000181LL);
        ASSERT_TRUE(recusa);
        TUtilitarios::MostrarAvisos({*recusa});
        EXPECT_EQ(Dialogos(), QStringList{QStringLiteral("Erro|") + plx.Indisponibilidade(F::InfoCertificado)});
        EXPECT_TRUE(plx.Indisponibilidade(F::InfoCertificado)
                        .endsWith(QStringLiteral("a verificação do certificado digital está indisponível.")));
    }
    // The missing-function message names the function asked for, here EnviarKVTA.
    EXPECT_TRUE(TComponentePLX(QFile::decodeName(qt.dli_fname))
                    .Indisponibilidade(F::Enviar)
                    .contains(QLatin1String("EnviarKVTA")));
    // The real component copied into the installation folder leaves the message empty.
    EXPECT_TRUE(TComponentePLX(TComponentePLX::CaminhoPadrao()).Indisponibilidade(F::Receber).isEmpty());
}

// The run's context loads the installation folder's component once, at first use.
TEST_F(ComponenteNoPrograma, ContextoCarregaOComponenteUmaVez)
{
    // ComponentePLX returns the same object on each call, and all six functions resolve. Receber
    // returns 1 because this mailbox has nothing waiting.
    TContexto contexto;
    TComponentePLX& plx = contexto.ComponentePLX();
    EXPECT_EQ(&plx, &contexto.ComponentePLX());
    for (F f : {F::Enviar, F::Receber, F::Consultar, F::ObterArquivo, F::Excluir, F::InfoCertificado})
        EXPECT_TRUE(plx.Disponivel(f)) << plx.Indisponibilidade(f).toStdString();
    EXPECT_EQ(plx.Receber(), 1);
}
