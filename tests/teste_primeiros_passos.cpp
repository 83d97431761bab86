// The README's first-day road, as a new user types it: the commands of the
// "Primeiros passos" section, read from the README itself, run one after the
// other on an installation laid out as "./setup.sh run" lays it out, from the
// index archive to the printed guides.
#include "db/TIbxUtils.h"
#include "support/PdfTeste.h"
#include "util/Credenciais.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// The command lines of the section: the lines of its "sh" blocks that start
// with the installation folder, without their trailing comments.
QStringList ComandosDoLeiaMe(const QString& leiaMe)
{
    QStringList comandos;
    bool naSecao = false, noBloco = false;
    for (const QString& linha : leiaMe.split(u'\n')) {
        if (linha.startsWith(QLatin1String("## ")))
            naSecao = linha == QLatin1String("## Primeiros passos");
        if (!naSecao)
            continue;
        const QString texto = linha.trimmed();
        if (texto.startsWith(QLatin1String("```"))) {
            noBloco = !noBloco && texto == QLatin1String("```sh");
            continue;
        }
        if (noBloco && texto.startsWith(QLatin1String("instalacao/")))
            comandos << texto.section(QRegularExpression(QStringLiteral("\\s+#")), 0, 0).trimmed();
    }
    return comandos;
}

QString LerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool Copiar(const QString& de, const QString& para)
{
    QDir().mkpath(QFileInfo(para).absolutePath());
    return QFile::copy(de, para);
}

class PrimeirosPassos : public ::testing::Test {
protected:
    // The folder the README's commands run from: the installation as
    // setup.sh lays it out, and the sample office of the repository.
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        for (const char* nome : {"drav-cli", "libplxkvta.so", "drav-operadora"})
            ASSERT_TRUE(Copiar(S(DRAV_PASTA_BIN "/") + QLatin1String(nome), Instalacao() + u'/' + QLatin1String(nome)))
                << nome;
        ASSERT_TRUE(Copiar(S(DRAV_PASTA_FONTES "/app/KVTA.ini"), Instalacao() + S("/KVTA/KVTA.ini")));
        ASSERT_TRUE(Copiar(S(DRAV_BANCO_ENTREGUE), Banco()));
        QFile::setPermissions(Banco(), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QDir().mkpath(Instalacao() + S("/KVTA/TEMP")));
        ASSERT_TRUE(Copiar(S(DRAV_PASTA_FONTES "/examples/DRAV.re"), raiz.path() + S("/examples/DRAV.re")));
        ASSERT_TRUE(QDir().mkpath(raiz.path() + S("/tmp")));
    }

    QString Instalacao() const { return raiz.path() + S("/instalacao"); }
    QString Banco() const { return Instalacao() + S("/KVTA/BD/DRAV.FDB"); }

    // One README line, run from the folder above the installation; "/tmp/"
    // is this test's own, and ID the identifier "arquivos QRP" listed.
    void Rodar(const QString& comando)
    {
        QStringList partes = comando.split(u' ', Qt::SkipEmptyParts);
        for (QString& p : partes) {
            p.replace(S("/tmp/"), raiz.path() + S("/tmp/"));
            if (p == QLatin1String("ID"))
                p = identificador;
        }
        QProcess processo;
        processo.setWorkingDirectory(raiz.path());
        processo.start(raiz.path() + u'/' + partes.takeFirst(), partes);
        ASSERT_TRUE(processo.waitForFinished(180000)) << comando.toStdString();
        const QString saida = QString::fromUtf8(processo.readAllStandardOutput());
        const QString erros = QString::fromUtf8(processo.readAllStandardError());
        ASSERT_EQ(processo.exitCode(), 0) << comando.toStdString() << '\n'
                                          << saida.toStdString() << erros.toStdString();
        if (comando.contains(S("arquivos QRP"))) {
            const QRegularExpressionMatch m = QRegularExpression(S("(?m)^\\s*(\\d+)\\s")).match(saida);
            ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
            identificador = m.captured(1);
        }
    }

    QTemporaryDir raiz;
    QString identificador;
};

} // namespace

TEST_F(PrimeirosPassos, OsComandosDoLeiaMeLevamAsGuiasImpressas)
{
    const QStringList comandos = ComandosDoLeiaMe(LerArquivo(S(DRAV_PASTA_FONTES "/README.md")));
    // The road as written: the certificate before the closing, every step once.
    ASSERT_GE(comandos.size(), 10) << comandos.join(u'\n').toStdString();
    const auto posicao = [&](const char* trecho) {
        for (int i = 0; i < comandos.size(); ++i)
            if (comandos[i].contains(QLatin1String(trecho)))
                return i;
        return -1;
    };
    for (const char* passo : {"drav-operadora certificado", "drav-operadora indices", "drav-cli indices",
                              "importar-folha", "drav-cli abrir", "marcar todos", "drav-cli simular",
                              "drav-cli fechar", "drav-operadora processar", "drav-cli receber", "arquivos QRP",
                              "carregar guias", "guias --pdf"})
        EXPECT_GE(posicao(passo), 0) << passo;
    EXPECT_LT(posicao("drav-operadora certificado"), posicao("drav-cli fechar"));
    EXPECT_LT(posicao("arquivos QRP"), posicao("carregar guias"));

    for (const QString& comando : comandos) {
        Rodar(comando);
        if (HasFatalFailure())
            return;
    }

    // Every bond of the sample office has its processed guide loaded, and the
    // guides are printed: a company page and a worker receipt for each.
    TIbxUtils banco;
    banco.DatabaseName = Banco();
    banco.UserName = Credenciais::Usuario;
    banco.Password = Credenciais::Senha;
    banco.Connect();
    const auto contar = [&](const QString& sql) { return banco.OpenQuery(sql)->Fields(0).AsInteger(); };
    const int vinculos = contar(S("SELECT COUNT(*) FROM VTQTBG04_VINCULO_EMPREGATICIO"));
    EXPECT_GT(vinculos, 0);
    EXPECT_EQ(contar(S("SELECT COUNT(*) FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), vinculos);
    const int empresas = contar(S("SELECT COUNT(*) FROM VTQTBG08_GUIA_TOTALIZADORA"));
    EXPECT_EQ(empresas, contar(S("SELECT COUNT(*) FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'")));
    banco.Disconnect();

    const QString pdf = raiz.path() + S("/tmp/guias.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    int guias = 0, comprovantes = 0;
    for (const QString& pagina : PaginasPdf(pdf)) {
        guias += pagina.contains(S("Via Empresa"));
        comprovantes += pagina.contains(S("Comprovante do Trabalhador"));
    }
    EXPECT_EQ(guias, empresas);
    EXPECT_EQ(comprovantes, vinculos);
}
