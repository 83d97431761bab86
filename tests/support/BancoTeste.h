#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TContexto;
class TIbxUtils;

// A fresh copy of the delivered database inside a temporary installation
// folder (with KVTA/KVTA.ini), connected through a context of its own.
class BancoTeste {
public:
    explicit BancoTeste(bool conectar = true);
    ~BancoTeste();
    BancoTeste(const BancoTeste&) = delete;
    BancoTeste& operator=(const BancoTeste&) = delete;

    QString Pasta() const { return FPasta.path(); }
    QString Arquivo() const;
    TContexto& Contexto() const;
    TIbxUtils& Banco() const;
    void Conectar();
    void Desconectar();
    // Connects through this name from now on (a server's "host/port:path");
    // empty goes back to the file itself.
    void DefinirNome(const QString& nomeBanco) { FNome = nomeBanco; }
    QString Nome() const { return FNome.isEmpty() ? Arquivo() : FNome; }

    // Single value of a query, as text.
    QString Valor(const QString& sql) const;
    int Contar(const QString& sqlFromWhere) const;

    static QString BancoEntregue();

private:
    QTemporaryDir FPasta;
    QString FNome;
    std::unique_ptr<TContexto> FContexto;
};

// Path of a helper executable built beside the tests.
QString ExecutavelTeste(const QString& nome);
