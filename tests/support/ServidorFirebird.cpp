/*
 * Starts a private Firebird server for the tests. The constructor checks that the binary and the
 * temporary root exist, picks a free loopback port, fills the root with links to the installed
 * plugins and messages and with its own configuration, has isql create a security database, then
 * launches the server and polls the port until it accepts. Ambiente gives isql and the server the
 * same environment, so both read this root's configuration and not the system's. The port must be
 * known before MontarRaiz writes firebird.conf, and the security database must exist before
 * Iniciar runs the server.
 */
#include "support/ServidorFirebird.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Every setup failure goes through here, so the constructor's caller gets one std::runtime_error
// with the message; [[noreturn]] lets RaizInstalada end without a return.
[[noreturn]] void Falhar(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// The engine's installed root (plugins/, intl/, firebird.msg).
QString RaizInstalada()
{
    // A root named in FIREBIRD_RAIZ_INSTALADA wins and is taken without checking what it holds.
    const QString definida = qEnvironmentVariable("FIREBIRD_RAIZ_INSTALADA");
    if (!definida.isEmpty())
        return definida;
    // Otherwise each folder X under /usr/lib is tried as /usr/lib/X/firebird/3.0, and the first
    // whose plugins folder holds libEngine12.so is the root.
    for (const QString& multiarch : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString raiz = QStringLiteral("/usr/lib/") + multiarch + QStringLiteral("/firebird/3.0");
        if (QFileInfo::exists(raiz + QStringLiteral("/plugins/libEngine12.so")))
            return raiz;
    }
    Falhar(QStringLiteral("pasta do Firebird (plugins/libEngine12.so) não encontrada"));
}

// A loopback port nobody listens on now.
int PortaLivre()
{
    // Binding to port 0 lets the kernel pick an unused port, which getsockname reads back; the
    // socket is closed at once, so the port is free only at this moment and the server binds it
    // later.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0;
    if (s >= 0)
        ::close(s);
    if (!ok)
        Falhar(QStringLiteral("nenhuma porta livre"));
    // getsockname returns the port in network byte order, hence ntohs.
    return ntohs(endereco.sin_port);
}

// True when something on loopback accepts a TCP connection on the port; Iniciar polls this until
// the server listens.
bool Aceita(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    if (s >= 0)
        ::close(s);
    return ok;
}

void Escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    // A short write counts as a failure too, so a half-written configuration file stops the setup.
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        Falhar(QStringLiteral("não foi possível escrever ") + caminho);
}

// intl/ must be a real copy: the engine refuses a symlinked one.
void CopiarPasta(const QString& de, const QString& para)
{
    // Only plain files at the top of the source folder are copied; subfolders are not walked.
    // QFile::copy refuses an existing target, which a fresh root does not have.
    QDir().mkpath(para);
    for (const QFileInfo& f : QDir(de).entryInfoList(QDir::Files))
        if (!QFile::copy(f.filePath(), para + u'/' + f.fileName()))
            Falhar(QStringLiteral("não foi possível copiar ") + f.filePath());
}

} // namespace

QString ServidorFirebird::Binario()
{
    // A path that is not an executable file yields an empty string, which the constructor treats
    // as not installed.
    const QString binario = qEnvironmentVariable("FIREBIRD_SERVIDOR", QStringLiteral("/usr/sbin/firebird"));
    return QFileInfo(binario).isExecutable() ? binario : QString();
}

ServidorFirebird::ServidorFirebird()
{
    if (Binario().isEmpty())
        Falhar(QStringLiteral("servidor Firebird não instalado"));
    if (!FRaiz.isValid())
        Falhar(QStringLiteral("pasta temporária indisponível"));
    // The port comes first because MontarRaiz writes it into firebird.conf and SenhaSysdba derives
    // the password from it.
    FPorta = PortaLivre();
    MontarRaiz(RaizInstalada());
    CriarSeguranca();
    Iniciar();
}

ServidorFirebird::~ServidorFirebird()
{
    // The server is killed outright, and the wait reaps the child so it does not outlive the
    // object.
    if (FProcesso.state() != QProcess::NotRunning) {
        FProcesso.kill();
        FProcesso.waitForFinished(10000);
    }
}

QString ServidorFirebird::Nome(const QString& arquivo) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(FPorta).arg(arquivo);
}

// Built from the port, e.g. port 3051 gives teste3051, so servers on different ports have
// different passwords.
QString ServidorFirebird::SenhaSysdba() const { return QStringLiteral("teste%1").arg(FPorta); }

QProcessEnvironment ServidorFirebird::Ambiente() const
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points the engine at this root's firebird.conf and plugins; FIREBIRD_LOCK puts lock
    // files in the trava folder MontarRaiz creates.
    ambiente.insert(QStringLiteral("FIREBIRD"), FRaiz.path());
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), FRaiz.path() + QStringLiteral("/trava"));
    // Credentials inherited from the caller's environment are dropped, so isql and the server use
    // only what is given to them explicitly.
    ambiente.remove(QStringLiteral("ISC_USER"));
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));
    return ambiente;
}

void ServidorFirebird::MontarRaiz(const QString& instalada)
{
    const QString raiz = FRaiz.path();
    // The lock folder must exist before anything runs with FIREBIRD_LOCK pointing at it.
    QDir().mkpath(raiz + QStringLiteral("/trava"));
    // The || chain stops at the first link or copy that fails.
    if (!QFile::link(instalada + QStringLiteral("/plugins"), raiz + QStringLiteral("/plugins"))
        || !QFile::link(instalada + QStringLiteral("/firebird.msg"), raiz + QStringLiteral("/firebird.msg"))
        || !QFile::copy(instalada + QStringLiteral("/plugins.conf"), raiz + QStringLiteral("/plugins.conf")))
        Falhar(QStringLiteral("não foi possível ligar os plugins do Firebird em ") + raiz);
    CopiarPasta(instalada + QStringLiteral("/intl"), raiz + QStringLiteral("/intl"));
    Escrever(raiz + QStringLiteral("/databases.conf"), QByteArray());
    // The server listens on the chosen port on loopback only, keeps its security database inside
    // this root, and uses Srp both to authenticate and to manage users, matching the Srp plugin
    // that CriarSeguranca names.
    Escrever(raiz + QStringLiteral("/firebird.conf"),
             QStringLiteral("RemoteServicePort = %1\n"
                            "RemoteBindAddress = 127.0.0.1\n"
                            "SecurityDatabase = %2/security3.fdb\n"
                            "AuthServer = Srp\n"
                            "UserManager = Srp\n"
                            "ServerMode = Super\n")
                 .arg(FPorta)
                 .arg(raiz)
                 .toUtf8());
}

// The security database, made by isql in embedded mode under this root, with
// SYSDBA alone: the program's user is the preparation script's to create.
void ServidorFirebird::CriarSeguranca()
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        Falhar(QStringLiteral("isql-fb não encontrado (pacote firebird3.0-utils)"));
    const QString seguranca = FRaiz.path() + QStringLiteral("/security3.fdb");
    // arg with two arguments fills %1 and %2 in one pass, so a percent sign inside the path is not
    // filled again.
    const QString script = QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n"
                                          "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n"
                                          "COMMIT;\n")
                               .arg(seguranca, SenhaSysdba());
    QProcess p;
    p.setProcessEnvironment(Ambiente());
    p.start(isql, {QStringLiteral("-q")});
    p.write(script.toUtf8());
    // Closing standard input ends the script, so isql can exit.
    p.closeWriteChannel();
    // Success needs all three: isql ends within 60 s, its exit code is 0, and the file exists. The
    // message carries stderr followed by stdout.
    if (!p.waitForFinished(60000) || p.exitCode() != 0 || !QFileInfo::exists(seguranca))
        Falhar(QStringLiteral("isql-fb não criou o banco de segurança: ")
               + QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput()));
}

void ServidorFirebird::Iniciar()
{
    FProcesso.setProcessEnvironment(Ambiente());
    FProcesso.setWorkingDirectory(FRaiz.path());
    // With merged channels, the readAll in the failure message below carries both of the server's
    // outputs.
    FProcesso.setProcessChannelMode(QProcess::MergedChannels);
    FProcesso.start(Binario(), {});
    if (!FProcesso.waitForStarted(10000))
        Falhar(QStringLiteral("o servidor Firebird não iniciou: ") + FProcesso.errorString());
    // Polls every 50 ms for up to 30 s, giving up early when the server process is no longer
    // running.
    const QDeadlineTimer prazo(30000);
    while (!Aceita(FPorta)) {
        if (FProcesso.state() != QProcess::Running || prazo.hasExpired())
            Falhar(QStringLiteral("o servidor Firebird não atende na porta %1: %2")
                       .arg(FPorta)
                       .arg(QString::fromUtf8(FProcesso.readAll())));
        QThread::msleep(50);
    }
}
