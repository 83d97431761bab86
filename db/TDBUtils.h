#pragma once

#include "db/TClientDataSet.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

// Abstract database utility: connection parameters, the shared transaction,
// queries into in-memory row sets and the SQL log.
class TDBUtils {
public:
    TDBUtils() = default;
    virtual ~TDBUtils();
    TDBUtils(const TDBUtils&) = delete;
    TDBUtils& operator=(const TDBUtils&) = delete;

    QString DatabaseName;
    QString UserName;
    QString Password;
    bool LogSQL = false;
    bool Connected = false;

    virtual bool InTransaction() const { return false; }
    virtual void SetConnectionParams() = 0;
    // Appends one entry to the SQL log; `erro` null means success.
    virtual void WriteLog(const QString& texto, const std::exception* erro);
    virtual void Connect();
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void StartTransaction() = 0;
    virtual std::unique_ptr<TClientDataSet> OpenQuery(const QString& sql) = 0;

    void SetLogSQL(bool ligado) { LogSQL = ligado; }

    // The class-wide instance: 0 returns it, 1 creates it when missing (with the
    // factory) and returns it, 2 forgets it; anything else raises.
    static TDBUtils* AccessInstance(int pedido);
    static TDBUtils* Instance() { return AccessInstance(1); }
    static std::function<TDBUtils*()> Fabrica;

    // Path of the SQL log; the installation folder's "KVTABD.log" by default.
    static QString CaminhoLog();
    // Size at which the SQL log moves to "KVTABD.log.1" and starts afresh.
    static constexpr qint64 TamanhoMaximoLog = 10 * 1024 * 1024;
};
