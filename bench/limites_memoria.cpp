// Peak resident memory of drav-cli refusing hostile files: 200 MB of garbage,
// a 10 MB line, 1.2 million empty lines and ZIP archives that expand to
// 100 MB. Each case runs in a process of its own, so its peak is its own;
// the first row is drav-cli opening the database and doing nothing else.
//   limites_memoria            prints one row per case (peak in MB, exit code)
#include "backup/TBackup.h"
#include "exchange/TImportacaoIndices.h"
#include "support/ArquivosHostis.h"
#include "support/BancoTeste.h"
#include "util/Credenciais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace H = ArquivosHostis;
constexpr qint64 MB = 1 << 20;

struct TMedida {
    long PicoKB = -1;
    int Codigo = -1;
};

// Runs drav-cli on the test installation, its output thrown away.
TMedida Medir(const QString& pasta, const QStringList& argumentos)
{
    QList<QByteArray> textos{QByteArray(DRAV_PASTA_BIN "/drav-cli"), "--pasta", QFile::encodeName(pasta)};
    for (const QString& a : argumentos)
        textos << QFile::encodeName(a);
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    pid_t filho = 0;
    TMedida m;
    if (posix_spawn(&filho, argv[0], &acoes, nullptr, argv.data(), environ) == 0) {
        int estado = 0;
        rusage uso{};
        if (wait4(filho, &estado, 0, &uso) == filho) {
            m.PicoKB = uso.ru_maxrss;
            m.Codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
        }
    }
    posix_spawn_file_actions_destroy(&acoes);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir entradas;
    auto caminho = [&](const char* nome) { return entradas.filePath(QLatin1String(nome)); };
    H::Lixo(caminho("lixo.txt"), 200 * MB);
    H::LinhaLonga(caminho("linha.txt"), 10 * MB);
    H::LinhasVazias(caminho("vazias.txt"), 1'200'000);
    H::BombaZip(caminho("IND_DRAV.ZIP"), TImportacaoIndices::Membros(), QStringLiteral("DIAUTIL"), 100 * MB);

    BancoTeste b;
    TBackup backup(b.Banco());
    backup.ListarTabelas(false);
    const QStringList tabelas = backup.NomesArquivos();
    H::BombaZip(caminho("backup.zip"), tabelas, tabelas[0], 100 * MB, Credenciais::Senha);
    H::BombaZip(caminho("backup_mente.zip"), tabelas, tabelas[0], 100 * MB, Credenciais::Senha);
    H::DeclararTamanho(caminho("backup_mente.zip"), tabelas[0], 1000);
    b.Desconectar();

    const QString guias = QStringLiteral("carregar guias --arquivo");
    const QString saldo = QStringLiteral("carregar saldo --arquivo");
    const struct {
        QString comando;
        QString arquivo;
    } casos[] = {
        {QStringLiteral("localizar empresa nome NINGUEM"), {}},
        {guias, caminho("lixo.txt")},
        {guias, caminho("linha.txt")},
        {guias, caminho("vazias.txt")},
        {saldo, caminho("lixo.txt")},
        {saldo, caminho("linha.txt")},
        {QStringLiteral("importar-folha"), caminho("lixo.txt")},
        {QStringLiteral("importar-folha"), caminho("linha.txt")},
        {QStringLiteral("importar-folha"), caminho("vazias.txt")},
        {QStringLiteral("indices"), caminho("lixo.txt")},
        {QStringLiteral("indices"), caminho("IND_DRAV.ZIP")},
        {QStringLiteral("restaurar"), caminho("lixo.txt")},
        {QStringLiteral("restaurar"), caminho("backup.zip")},
        {QStringLiteral("restaurar"), caminho("backup_mente.zip")},
    };
    std::printf("%-36s %-18s %9s %7s\n", "comando", "entrada", "pico MB", "saída");
    for (const auto& c : casos) {
        QStringList argumentos = c.comando.split(u' ');
        if (!c.arquivo.isEmpty())
            argumentos << c.arquivo;
        const TMedida m = Medir(b.Pasta(), argumentos);
        std::printf("%-36s %-18s %9.1f %7d\n", qPrintable(c.comando), qPrintable(QFileInfo(c.arquivo).fileName()),
                    double(m.PicoKB) / 1024.0, m.Codigo);
    }
    return 0;
}
