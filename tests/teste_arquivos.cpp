#include "db/ConsultasBanco.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "model/TDiaUtil.h"
#include "model/TInconsistencia.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "util/Caminhos.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using U = TUtilitarios;

namespace {

class Arquivos : public ::testing::Test {
protected:
    BancoTeste b;
};

} // namespace

TEST_F(Arquivos, IdentificadorDoArquivo)
{
    // The identifier takes the server time; its first 8 characters must match the local date as
    // yyyyMMdd, and its last 13 are fixed for the suffix AB.
    const QString id = U::IdentificadorArquivo(ConsultasBanco::DataHoraServidor(b.Banco(), true), QStringLiteral("AB"));
    ASSERT_EQ(id.size(), 30);
    EXPECT_EQ(id.right(13), QStringLiteral("0000000000131"));
    EXPECT_EQ(id.left(8), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

TEST_F(Arquivos, ArquivoDeIndiceConfereComOControle)
{
    const QString dados = b.Pasta() + QStringLiteral("/DIAUTIL");
    const QString controle = b.Pasta() + QStringLiteral("/DIAUTIL.001");
    Escrever(dados, "INSERT INTO VTQTBT15_DIA_UTIL VALUES ('2041-01-02')\n");
    const QDateTime momento(QDate(2026, 7, 25), QTime(13, 47, 12));
    QFile f(dados);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The modification time is fixed because the control number is derived from it.
    ASSERT_TRUE(f.setFileTime(momento, QFileDevice::FileModificationTime));
    f.close();

    EXPECT_FALSE(U::ValidarArquivoIndice(dados, controle)) << "sem arquivo de controle";
    // The right number, padded to 13 digits with CR LF, validates; a number one higher fails, and
    // so does text that is not a number.
    Escrever(controle, QByteArray::number(NumeroControleIndice(momento)).rightJustified(13, '0') + "\r\n");
    EXPECT_TRUE(U::ValidarArquivoIndice(dados, controle));
    Escrever(controle, QByteArray::number(NumeroControleIndice(momento) + 1) + "\n");
    EXPECT_FALSE(U::ValidarArquivoIndice(dados, controle));
    Escrever(controle, "não é número\n");
    EXPECT_FALSE(U::ValidarArquivoIndice(dados, controle));
}

TEST_F(Arquivos, LimparPastaApagaSoArquivos)
{
    const QString pasta = b.Pasta() + QStringLiteral("/KVTA/TEMP");
    QDir().mkpath(pasta + QStringLiteral("/sub"));
    Escrever(pasta + QStringLiteral("/a.txt"), "a");
    Escrever(pasta + QStringLiteral("/.oculto"), "b");
    Escrever(pasta + QStringLiteral("/sub/c.txt"), "c");
    // Only the files directly in the folder, the hidden one included, are deleted; the subfolder
    // and its contents stay.
    U::LimparPasta(pasta);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/sub/c.txt")));
    U::LimparPasta(b.Pasta() + QStringLiteral("/nao-existe")); // no effect, no error
}

TEST_F(Arquivos, RegistroDoComponenteNoArquivoDeAjustes)
{
    // Before PLX.ini exists each asked key yields an empty string, one per key in the order asked;
    // the trailing backslash still names section Ambiente.
    EXPECT_EQ(U::LerRegistro(QStringLiteral("Ambiente\\"), {QStringLiteral("Caminho"), QStringLiteral("X")}),
              (QStringList{QString(), QString()}));
    const QString componente = b.Pasta() + QStringLiteral("/plx");
    Escrever(CaminhoInstalacao(QStringLiteral("PLX.ini")),
             "[Ambiente]\nCaminho=" + componente.toUtf8() + "\n[Certificado]\nNome=Teste\n");
    EXPECT_EQ(U::LerRegistro(QStringLiteral("Ambiente\\"), {QStringLiteral("Caminho"), QStringLiteral("X")}),
              (QStringList{componente, QString()}));
    EXPECT_EQ(U::LerRegistro(QStringLiteral("Certificado"), {QStringLiteral("Nome")}),
              QStringList{QStringLiteral("Teste")});

    TAvisos avisos;
    const QString temp = U::PastaTemporariaPLX(QStringLiteral("SS"), avisos);
    // The folder is built as Caminho plus /KVTA/TEMP and created on disk, with no warning.
    EXPECT_EQ(temp, componente + QStringLiteral("/KVTA/TEMP"));
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_TRUE(QDir(temp).exists());
}

TEST_F(Arquivos, PastaTemporariaQueNaoPodeSerCriadaAvisa)
{
    Escrever(b.Pasta() + QStringLiteral("/arquivo"), "x");
    // Caminho points below a plain file, so the temporary folder cannot be created there.
    Escrever(CaminhoInstalacao(QStringLiteral("PLX.ini")), "[Ambiente]\nCaminho=" + b.Pasta().toUtf8() + "/arquivo\n");
    TInterfaceRoteirizada roteiro;
    DefinirInterfaceUsuario(&roteiro);
    TAvisos avisos;
    // Failure gives an empty path and only collects the warning; nothing is shown until
    // MostrarAvisos.
    EXPECT_EQ(U::PastaTemporariaPLX(QStringLiteral("SS"), avisos), QString());
    EXPECT_TRUE(roteiro.Mostrados.isEmpty()); // the caller tells it
    U::MostrarAvisos(avisos);
    // The interface is reset before the ASSERT so a failed check cannot leave it pointing at the
    // local roteiro once the test ends.
    DefinirInterfaceUsuario(nullptr);
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    // The text starts with the prefix passed in, SS, then the message number.
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QLatin1String("SS0227 - ")));
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Informacao);
}

TEST_F(Arquivos, ItensDeListaEExclusaoDeInconsistencias)
{
    const auto itens = ConsultasBanco::ItensLista(
        b.Banco(), QStringLiteral("SELECT DE_SIMPLES, NU_SIMPLES FROM VTQTBT02_TIPO_OPCAO_SIMPLES"), false);
    ASSERT_FALSE(itens.isEmpty());
    // A query with two columns gives items with a value; with one column, as for the 27 federation
    // units, items have none.
    EXPECT_TRUE(itens[0].TemValor);
    const auto ufs = ConsultasBanco::ItensLista(b.Banco(),
                                                QStringLiteral("SELECT SG_UF FROM VTQTBT08_UNIDADE_FEDERACAO"), false);
    EXPECT_EQ(ufs.size(), 27);
    EXPECT_FALSE(ufs[0].TemValor);

    for (int i = 1; i <= 3; ++i)
        b.Banco().ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_ARQUIVO) "
                           "VALUES (%1, %2)")
                .arg(i)
                .arg(i == 3 ? 2 : 1));
    // Two of the three findings are of kind 1, so deleting kind 1 leaves the one of kind 2.
    ExcluirInconsistencias(b.Banco(), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 1);
    TIbxUtils semConexao; // never connected: the statement fails
    EXPECT_THROW(ExcluirInconsistencias(semConexao, 2), EBancoDados);
}
