#pragma once

#include "db/AmbienteFirebird.h"
#include "db/TDBUtils.h"
#include "db/TParametro.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class EBancoDados;
class TIbxUtils;
class Exception;

// The database utility on Firebird's client API: one attachment, one shared
// transaction. Statements take their values as bound parameters ("?" marks);
// prepared statements are kept by text. A statement outside a unit of work runs
// in a transaction of its own that commits at once.
// Used by one thread at a time (the user-interface thread or the background job).
class TIbxUtils : public TDBUtils {
public:
    TIbxUtils();
    ~TIbxUtils() override;

    bool InTransaction() const override;
    void SetConnectionParams() override;
    void Connect() override;
    void Commit() override;
    void Rollback() override;
    void StartTransaction() override;
    std::unique_ptr<TClientDataSet> OpenQuery(const QString& sql) override;
    std::unique_ptr<TClientDataSet> OpenQuery(const QString& sql, const TParametros& parametros);
    // The rows of a query one at a time, none kept: `linha` sees a set
    // holding the current row only. For reads of more rows than are worth
    // keeping twice (the navigation tree of a large office).
    void PercorrerQuery(const QString& sql, const TParametros& parametros,
                        const std::function<void(const TClientDataSet&)>& linha);

    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE, DDL) with
    // its values; the number of rows it inserted, changed or deleted.
    qint64 ExecuteSQL(const QString& sql, const TParametros& parametros = {});
    // Rolls back an open transaction; the attachment closes on destruction.
    void Disconnect();
    // Asks the engine to stop the statement running now, from another thread;
    // that statement then fails with EBancoDados.
    void CancelarOperacao();

    // While on, the rows of a query that reads reference tables only (VTQTBT…)
    // are kept by statement and values and answered from memory: those tables
    // change only by their own import, and a file's checks ask the same few
    // questions for every line. Turned off (and forgotten) by TMemoriaReferencias.
    void LembrarReferencias(bool ligar);

    // The exception of the most recent failing statement or query, or null.
    std::shared_ptr<const Exception> LastError() const { return FLastError; }

    // Seconds a statement waits for a row that another connection is changing
    // before it fails with a conflict (EBancoDados::Conflito). Every
    // transaction is a snapshot: its reads never wait for writers, and it
    // cannot overwrite a change committed after it began.
    int EsperaBloqueio = EsperaBloqueioPadrao;
    static constexpr int EsperaBloqueioPadrao = 10;

    // The connection parameters as appended by SetConnectionParams.
    const QStringList& Params() const { return FParams; }

    // Creates an empty database file (dialect 3, WIN1252, page 8192) owned by the
    // user; fails when the file exists.
    static void CriarBancoDados(const QString& caminho, const QString& usuario, const QString& senha);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QStringList FParams;
    QString FNomeConectado;
    std::shared_ptr<const Exception> FLastError;
    struct TReferencias;
    std::unique_ptr<TReferencias> FReferencias;

    void Registrar(const std::exception& e);
    std::unique_ptr<TClientDataSet> Consultar(const QString& sql, const TParametros& parametros);
    template <typename F> auto NaTransacao(const QString& textoLog, F&& acao);
};

// Keeps the reference lookups of one run (a file import) in memory for as
// long as it lives.
class TMemoriaReferencias {
public:
    explicit TMemoriaReferencias(TIbxUtils& banco) : FBanco(banco) { FBanco.LembrarReferencias(true); }
    ~TMemoriaReferencias() { FBanco.LembrarReferencias(false); }
    TMemoriaReferencias(const TMemoriaReferencias&) = delete;
    TMemoriaReferencias& operator=(const TMemoriaReferencias&) = delete;

private:
    TIbxUtils& FBanco;
};
