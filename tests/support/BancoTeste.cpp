/*
 * Each BancoTeste lays out a fresh temporary folder as an installation. It copies the delivered
 * database into KVTA/BD, writes a minimal KVTA.ini, points the installation folder there and, if
 * asked, connects. The connection lives in a TContexto the object owns. Desconectar drops it, and
 * then Contexto, Banco, Valor and Contar throw until Conectar runs again.
 */
#include "support/BancoTeste.h"

#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "util/Caminhos.h"
#include "util/Credenciais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

// The path comes from a build-time macro.
QString BancoTeste::BancoEntregue() { return QStringLiteral(DRAV_BANCO_ENTREGUE); }

QString ExecutavelTeste(const QString& nome) { return QStringLiteral(DRAV_PASTA_TESTES) + u'/' + nome; }

BancoTeste::BancoTeste(bool conectar)
{
    if (!FPasta.isValid())
        throw std::runtime_error("pasta temporária indisponível");
    QDir(Pasta()).mkpath(QStringLiteral("KVTA/BD"));
    // QFile::copy refuses an existing target; the folder is new, so only a missing or unreadable
    // source fails.
    if (!QFile::copy(BancoEntregue(), Arquivo()))
        throw std::runtime_error("não foi possível copiar o banco entregue: " + BancoEntregue().toStdString());
    // Makes the copy readable and writable by its owner, whatever the source's permissions.
    QFile::setPermissions(Arquivo(), QFile::ReadOwner | QFile::WriteOwner);
    QFile ini(Pasta() + QStringLiteral("/KVTA/KVTA.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[KVTA]\n");
    DefinirPastaInstalacao(Pasta());
    if (conectar)
        Conectar();
}

BancoTeste::~BancoTeste() { Desconectar(); }

QString BancoTeste::Arquivo() const { return Pasta() + QStringLiteral("/KVTA/BD/DRAV.FDB"); }

void BancoTeste::Conectar()
{
    // The old context is released before the new one is made, so calling Conectar while connected
    // reconnects.
    FContexto.reset();
    FContexto = std::make_unique<TContexto>();
    TIbxUtils& banco = FContexto->Banco();
    // Nome() is the name set by DefinirNome, or the copied file when none is set.
    banco.DatabaseName = Nome();
    banco.UserName = Credenciais::Usuario;
    banco.Password = Credenciais::Senha;
    banco.Connect();
}

void BancoTeste::Desconectar() { FContexto.reset(); }

TContexto& BancoTeste::Contexto() const
{
    if (!FContexto)
        throw std::runtime_error("banco de teste desconectado");
    return *FContexto;
}

TIbxUtils& BancoTeste::Banco() const { return Contexto().Banco(); }

QString BancoTeste::Valor(const QString& sql) const
{
    auto ds = Banco().OpenQuery(sql);
    // A query with no rows gives an empty string.
    return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
}

int BancoTeste::Contar(const QString& sqlFromWhere) const
{
    // The caller passes the "FROM ... WHERE ..." part; an empty result turns into 0 through toInt.
    return Valor(QStringLiteral("SELECT COUNT(*) ") + sqlFromWhere).toInt();
}
