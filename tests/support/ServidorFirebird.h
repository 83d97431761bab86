#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own: the installed server binary run as a
// child process on a free loopback port, with a root folder of its own (its
// firebird.conf, lock folder and a security database made for the test, with
// SYSDBA only). Nothing of the system's service is used, and
// everything goes away with the object.
class ServidorFirebird {
public:
    // The server binary (FIREBIRD_SERVIDOR overrides /usr/sbin/firebird), or
    // empty when it is not installed.
    static QString Binario();

    // Starts the server; throws std::runtime_error saying what failed.
    ServidorFirebird();
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    int Porta() const { return FPorta; }
    QString SenhaSysdba() const;
    // The connection name of a database file on this server ("127.0.0.1/port:/path").
    QString Nome(const QString& arquivo) const;
    // Whether the process still runs.
    bool Ativo() const { return FProcesso.state() == QProcess::Running; }

private:
    QTemporaryDir FRaiz;
    QProcess FProcesso;
    int FPorta = 0;

    void MontarRaiz(const QString& instalada);
    void CriarSeguranca();
    void Iniciar();
    QProcessEnvironment Ambiente() const;
};
