// What the user is told when something fails: which file or setting, and
// why; never a database failure for what is not one.
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <iostream>
#include <memory>

#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace Cenario;

namespace {

// A small file system of its own at `ponto` (a full disk, a read-only one);
// unmounted at the end. Needs the right to mount: the case is skipped without.
class Montagem {
public:
    // The mount point is created first, and the result of mounting a 256 KB tmpfs with mode 0700
    // is recorded. When mounting is not allowed, FMontada stays false and the destructor does
    // nothing.
    Montagem(const QString& ponto, bool somenteLeitura) : FPonto(QFile::encodeName(ponto))
    {
        QDir().mkpath(ponto);
        FMontada = ::mount("tmpfs", FPonto.constData(), "tmpfs", somenteLeitura ? MS_RDONLY : 0,
                           "size=256k,mode=0700")
            == 0;
    }
    ~Montagem()
    {
        // Only a file system this object mounted is unmounted. MNT_DETACH detaches it even while
        // it is still busy.
        if (FMontada)
            ::umount2(FPonto.constData(), MNT_DETACH);
    }
    bool Montada() const { return FMontada; }

private:
    QByteArray FPonto;
    bool FMontada = false;
};

// Writes 4096-byte blocks until a write comes back short or a flush fails, which fills the 256 KB
// file system in about 64 blocks. The flush pushes each block out of QFile's buffer, so a full
// disk is found at once.
void Encher(const QString& pasta)
{
    QFile f(pasta + QStringLiteral("/enchimento"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray bloco(4096, 'x');
    while (f.write(bloco) == bloco.size() && f.flush()) {
    }
}

class MensagensDeFalha : public ::testing::Test {
protected:
    // Each case rebuilds KVTA.ini from this saved original plus its own lines, so settings from
    // one case never carry into the next.
    void SetUp() override
    {
        QFile ini(Ini());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        iniOriginal = ini.readAll();
    }
    QString Ini() const { return b.Pasta() + QStringLiteral("/KVTA/KVTA.ini"); }
    void EscreverIni(const QByteArray& extra)
    {
        QFile ini(Ini());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(iniOriginal + extra);
    }
    BancoTeste b;
    QByteArray iniOriginal;
};

} // namespace

// Each case: what the run gets, its exit status, what the error output must
// say and what it must not.
TEST_F(MensagensDeFalha, LinhaDeComandoDizOQueAconteceuEComQueArquivo)
{
    // A good backup is made first; the restore case and the final check depend on it. lixo.fdb is
    // a repeated sentence, a file that is not a database.
    const QString pasta = b.Pasta();
    ExecucaoCli bom = RodarCli(b, {QStringLiteral("backup"), pasta + QStringLiteral("/bom.zip")});
    ASSERT_EQ(bom.Codigo, 0) << bom.Erros.toStdString();
    QFile lixo(pasta + QStringLiteral("/lixo.fdb"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray("isto não é um banco de dados").repeated(400));
    lixo.close();

    const QString geral = QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados");
    // `proibido` is text that must not appear, a message code or the general database error. An
    // empty `causa` always passes its check, because any string contains the empty one.
    struct Caso {
        const char* nome;
        QByteArray ini;                 // appended to KVTA.ini
        std::function<bool()> preparar; // false: the case cannot be set up here
        QStringList argumentos;
        QString esperado;
        QString proibido;
        QString causa = {}; // also said, when given
    };
    // At most one mount exists at a time. Replacing or resetting the pointer unmounts the previous
    // one before the same point is mounted again.
    std::unique_ptr<Montagem> montagem;
    // Returns a setup function rather than mounting at once, so each mount happens when its case
    // runs, not while the table is built. Point and flags are copied in; `montagem` is captured by
    // reference.
    const auto montar = [&](const QString& ponto, bool somenteLeitura, bool cheio) {
        return [&, ponto, somenteLeitura, cheio] {
            montagem = std::make_unique<Montagem>(ponto, somenteLeitura);
            if (montagem->Montada() && cheio)
                Encher(ponto);
            return montagem->Montada();
        };
    };
    const QString disco = pasta + QStringLiteral("/disco");
    const QString temporaria = pasta + QStringLiteral("/KVTA/TEMP");
    const Caso casos[] = {
        {"key file not stored", {}, {}, {QStringLiteral("excluir-chave"), QStringLiteral("999")},
         QStringLiteral("não há ocorrência de chave carregada com o arquivo 999"), QStringLiteral("0144")},
        {"key file not a number", {}, {}, {QStringLiteral("excluir-chave"), QStringLiteral("abc")},
         QStringLiteral("uso: drav-cli excluir-chave"), geral},
        {"listing a key file not a number", {}, {}, {QStringLiteral("chaves"), QStringLiteral("abc")},
         QStringLiteral("uso: drav-cli chaves"), geral},
        {"listing a key file not stored", {}, {}, {QStringLiteral("chaves"), QStringLiteral("999")},
         QStringLiteral("não há ocorrência de chave carregada com o arquivo 999"), geral},
        {"wait not a number", "ESPERA_BLOQUEIO=abc\n", {}, {QStringLiteral("chaves")},
         QStringLiteral("ESPERA_BLOQUEIO=abc não é válido"), geral},
        {"wait zero", "ESPERA_BLOQUEIO=0\n", {}, {QStringLiteral("chaves")},
         QStringLiteral("ESPERA_BLOQUEIO=0 não é válido"), geral},
        {"wait negative", "ESPERA_BLOQUEIO=-5\n", {}, {QStringLiteral("chaves")},
         QStringLiteral("ESPERA_BLOQUEIO=-5 não é válido"), geral},
        {"wait too long", "ESPERA_BLOQUEIO=99999\n", {}, {QStringLiteral("chaves")},
         QStringLiteral("ESPERA_BLOQUEIO=99999 não é válido"), geral},
        {"database missing", "BANCO_DADOS=" + QFile::encodeName(pasta) + "/nao/existe/DRAV.FDB\n", {},
         {QStringLiteral("chaves")}, QStringLiteral("\nDetalhe: "), {}},
        {"database damaged", "BANCO_DADOS=" + QFile::encodeName(pasta) + "/lixo.fdb\n", {},
         {QStringLiteral("chaves")}, QStringLiteral("\nDetalhe: "), {}},
        {"backup onto a folder", {}, {}, {QStringLiteral("backup"), pasta},
         pasta + QStringLiteral(" é uma pasta"), geral},
        {"backup onto a read-only disk", {}, montar(disco, true, false),
         {QStringLiteral("backup"), disco + QStringLiteral("/copia.zip")},
         QStringLiteral("Não foi possível gravar o arquivo %1/copia.zip: o disco é somente leitura").arg(disco), geral},
        {"backup onto a full disk", {}, montar(disco, false, true),
         {QStringLiteral("backup"), disco + QStringLiteral("/copia.zip")},
         QStringLiteral("Não foi possível gravar o arquivo %1/copia.zip: sem espaço em disco").arg(disco), geral},
        // The tables go through the scratch folder first: its failure names the file, never 990107.
        {"backup through a full scratch folder", {}, montar(temporaria, false, true),
         {QStringLiteral("backup"), pasta + QStringLiteral("/copia.zip")},
         QStringLiteral("Não foi possível gravar o arquivo %1/").arg(temporaria), QStringLiteral("990107"),
         QStringLiteral(": sem espaço em disco. Nada foi gravado.")},
        {"backup through a read-only scratch folder", {}, montar(temporaria, true, false),
         {QStringLiteral("backup"), pasta + QStringLiteral("/copia.zip")},
         QStringLiteral("Não foi possível gravar o arquivo %1/VERSAO.txt: o disco é somente leitura").arg(temporaria),
         QStringLiteral("990107")},
        {"restore through a read-only scratch folder", {}, montar(temporaria, true, false),
         {QStringLiteral("restaurar"), pasta + QStringLiteral("/bom.zip")},
         QStringLiteral("A pasta temporária %1 não pôde receber o backup").arg(temporaria), QStringLiteral("990104")},
    };
    // The ini is written before setup. A case whose mount fails is reported as skipped and not
    // run. Every case that runs must exit with status 2.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EscreverIni(c.ini);
        if (c.preparar && !c.preparar()) {
            std::cout << "[ skipped  ] " << c.nome << ": mounting is not allowed here\n";
            continue;
        }
        const ExecucaoCli r = RodarCli(b, c.argumentos);
        // The mount is removed right after the run, so the scratch folder works again for the next
        // case and for the final restore.
        montagem.reset();
        EXPECT_EQ(r.Codigo, 2) << r.Erros.toStdString();
        EXPECT_TRUE(r.Erros.contains(c.esperado)) << r.Erros.toStdString();
        if (!c.proibido.isEmpty()) {
            EXPECT_FALSE(r.Erros.contains(c.proibido)) << r.Erros.toStdString();
        }
        EXPECT_TRUE(r.Erros.contains(c.causa)) << r.Erros.toStdString();
    }
    // The original ini is restored. bom.zip must still exist and restore with status 0, so no
    // failed backup removed it or left the database unusable.
    EscreverIni({});
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/bom.zip"))) << "a good backup is never thrown away";
    const ExecucaoCli restaurado = RodarCli(b, {QStringLiteral("restaurar"), pasta + QStringLiteral("/bom.zip")});
    EXPECT_EQ(restaurado.Codigo, 0) << restaurado.Erros.toStdString();
}
