#include "db/TIbxUtils.h"

#include "db/EBancoDados.h"
#include "db/RecursoComando.h"
#include "util/Datas.h"
#include "util/FormatosRegionais.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unistd.h>
#include <unordered_map>

using namespace Firebird;

namespace {

constexpr int DiasIscAteBase = 15018; // ISC day number of 30/12/1899
constexpr double UnidadesTempoPorDia = 86400.0 * ISC_TIME_SECONDS_PRECISION;

IMaster* Master() { return fb_get_master_interface(); }

// Runs `acao` with a throwing status wrapper and turns engine errors into EBancoDados.
template <typename F> auto ComStatus(F&& acao)
{
    ThrowStatusWrapper status(Master()->getStatus());
    struct Descartar {
        ThrowStatusWrapper& s;
        ~Descartar() { s.dispose(); }
    } descartar{status};
    try {
        return acao(&status);
    } catch (const FbException& e) {
        char buffer[2048];
        Master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
        const ISC_STATUS* vetor = e.getStatus()->getErrors();
        QList<long> codigos;
        for (const ISC_STATUS* p = vetor; p && *p != isc_arg_end; p += 2) {
            if (p[0] == isc_arg_gds)
                codigos.append(static_cast<long>(p[1]));
            if (p[0] == isc_arg_cstring)
                ++p; // length and pointer
        }
        const int sqlCode = static_cast<int>(isc_sqlcode(vetor));
        throw EBancoDados(QString::fromUtf8(buffer).trimmed(), sqlCode, codigos);
    }
}

// Runs `acao`; a conflict with another connection is told with what the
// statement touches.
template <typename F> auto NomeandoConflito(const QString& sql, F&& acao)
{
    try {
        return acao();
    } catch (EBancoDados& e) {
        if (e.Conflito())
            e.DefinirRecurso(RecursoDoComando(sql));
        throw;
    }
}

QString TextoColuna(const unsigned char* dados, unsigned tamanho, unsigned charset)
{
    const char* p = reinterpret_cast<const char*>(dados);
    if (charset == 1 /* OCTETS */ || charset == 0 /* NONE */)
        return QString::fromLatin1(p, tamanho);
    return QString::fromUtf8(p, tamanho);
}

QString SemBrancosFinais(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    s.truncate(n);
    return s;
}

TTipoCampo TipoDe(unsigned tipo, int escala)
{
    switch (tipo) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return escala < 0 ? TTipoCampo::Decimal : TTipoCampo::Inteiro;
    case SQL_BOOLEAN:
        return TTipoCampo::Inteiro;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return TTipoCampo::Flutuante;
    case SQL_TYPE_DATE:
        return TTipoCampo::Data;
    case SQL_TIMESTAMP:
        return TTipoCampo::DataHora;
    case SQL_TYPE_TIME:
        return TTipoCampo::Hora;
    default:
        return TTipoCampo::Texto;
    }
}

struct Coluna {
    unsigned tipo;
    int escala;
    unsigned tamanho;
    unsigned deslocamento;
    unsigned deslocamentoNulo;
    unsigned charset;
};

template <typename T> T Ler(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void Escrever(unsigned char* p, T v) { std::memcpy(p, &v, sizeof v); }

// The input message of one execution: each value is described with its own
// type (text as UTF-8, integers and exact decimals as scaled 64-bit integers,
// dates as dates or time stamps) and the engine converts it to the parameter's
// type, as it converts a literal written in the statement.
class TMensagemEntrada {
public:
    TMensagemEntrada(ThrowStatusWrapper* s, IStatement* stmt, const TParametros& parametros)
    {
        IMessageMetadata* declarada = stmt->getInputMetadata(s);
        struct LiberarDeclarada {
            IMessageMetadata* m;
            ~LiberarDeclarada() { m->release(); }
        } liberarDeclarada{declarada};
        const unsigned n = declarada->getCount(s);
        if (n != parametros.size())
            throw EBancoDados(QStringLiteral("O comando espera %1 valores e recebeu %2.").arg(n).arg(parametros.size()),
                              -804, {});
        if (n == 0)
            return;
        std::vector<QByteArray> textos(n);
        IMetadataBuilder* construtor = declarada->getBuilder(s);
        try {
            for (unsigned i = 0; i < n; ++i)
                Descrever(s, construtor, i, parametros[i], textos[i]);
            FMeta = construtor->getMetadata(s);
        } catch (...) {
            construtor->release();
            throw;
        }
        construtor->release();
        FDados.assign(FMeta->getMessageLength(s), 0);
        for (unsigned i = 0; i < n; ++i)
            Preencher(s, i, parametros[i], textos[i]);
    }
    ~TMensagemEntrada()
    {
        if (FMeta)
            FMeta->release();
    }
    TMensagemEntrada(const TMensagemEntrada&) = delete;
    TMensagemEntrada& operator=(const TMensagemEntrada&) = delete;

    IMessageMetadata* Metadados() const { return FMeta; }
    void* Dados() const { return FDados.empty() ? nullptr : const_cast<unsigned char*>(FDados.data()); }

private:
    IMessageMetadata* FMeta = nullptr;
    std::vector<unsigned char> FDados;

    // The decimal as a scaled 64-bit integer (at most 18 decimals), rounded to
    // fewer decimals where it has more than that holds, as the engine rounds a
    // long literal; empty when even its integer part does not fit.
    static std::optional<Decimal> DecimalLigavel(Decimal d)
    {
        const auto cabe = [](const Decimal& x) {
            const Decimal::Mantissa m = x.ValorEscalado();
            return m >= std::numeric_limits<qint64>::min() && m <= std::numeric_limits<qint64>::max();
        };
        if (d.Escala() > 18)
            d = d.Arredondado(18);
        while (!cabe(d) && d.Escala() > 0)
            d = d.Arredondado(d.Escala() - 1);
        if (!cabe(d))
            return std::nullopt;
        return d;
    }

    static void Descrever(ThrowStatusWrapper* s, IMetadataBuilder* b, unsigned i, const TParametro& p,
                          QByteArray& texto)
    {
        const TParametro::Valor& v = p.Conteudo();
        if (std::holds_alternative<std::monostate>(v))
            return; // the parameter's own type, marked null
        if (const auto* d = std::get_if<Decimal>(&v)) {
            if (const auto ligavel = DecimalLigavel(*d)) {
                b->setType(s, i, SQL_INT64 + 1);
                b->setLength(s, i, sizeof(ISC_INT64));
                b->setScale(s, i, -ligavel->Escala());
                return;
            }
        }
        if (std::holds_alternative<qint64>(v)) {
            b->setType(s, i, SQL_INT64 + 1);
            b->setLength(s, i, sizeof(ISC_INT64));
            b->setScale(s, i, 0);
            return;
        }
        if (const auto* data = std::get_if<TDataSQL>(&v)) {
            b->setType(s, i, (data->SomenteData ? SQL_TYPE_DATE : SQL_TIMESTAMP) + 1);
            b->setLength(s, i, data->SomenteData ? sizeof(ISC_DATE) : sizeof(ISC_TIMESTAMP));
            b->setScale(s, i, 0);
            return;
        }
        // Text, and a decimal too long for 64 bits, travel as UTF-8 text.
        const auto* d = std::get_if<Decimal>(&v);
        texto = d ? d->Texto().toUtf8() : std::get<QString>(v).toUtf8();
        b->setType(s, i, SQL_VARYING + 1);
        b->setCharSet(s, i, 4 /* UTF8 */);
        b->setLength(s, i, static_cast<unsigned>(std::max<qsizetype>(texto.size(), 1)));
        b->setScale(s, i, 0);
    }

    void Preencher(ThrowStatusWrapper* s, unsigned i, const TParametro& p, const QByteArray& texto)
    {
        unsigned char* base = FDados.data();
        const TParametro::Valor& v = p.Conteudo();
        Escrever<short>(base + FMeta->getNullOffset(s, i), p.EhNulo() ? -1 : 0);
        if (p.EhNulo())
            return;
        unsigned char* campo = base + FMeta->getOffset(s, i);
        const unsigned tipo = FMeta->getType(s, i) & ~1u;
        if (tipo == SQL_VARYING) {
            Escrever<unsigned short>(campo, static_cast<unsigned short>(texto.size()));
            std::memcpy(campo + 2, texto.constData(), static_cast<size_t>(texto.size()));
        } else if (const auto* n = std::get_if<qint64>(&v)) {
            Escrever<ISC_INT64>(campo, *n);
        } else if (const auto* d = std::get_if<Decimal>(&v)) {
            Escrever<ISC_INT64>(campo, static_cast<ISC_INT64>(DecimalLigavel(*d)->ValorEscalado()));
        } else if (const auto* data = std::get_if<TDataSQL>(&v)) {
            const auto dia = static_cast<ISC_DATE>(DateOf(data->Valor)) + DiasIscAteBase;
            if (data->SomenteData) {
                Escrever<ISC_DATE>(campo, dia);
            } else {
                int h = 0, m = 0, seg = 0, ms = 0;
                DecodeTime(data->Valor, h, m, seg, ms);
                ISC_TIMESTAMP ts;
                ts.timestamp_date = dia;
                ts.timestamp_time = static_cast<ISC_TIME>(((h * 60 + m) * 60 + seg) * ISC_TIME_SECONDS_PRECISION
                                                          + (data->ComMilissegundos ? ms * 10 : 0));
                Escrever<ISC_TIMESTAMP>(campo, ts);
            }
        }
    }
};

} // namespace

struct TIbxUtils::Impl {
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;

    void Desconectar()
    {
        LimparCache();
        if (tra) {
            try {
                ComStatus([&](ThrowStatusWrapper* s) { tra->rollback(s); });
            } catch (...) {
                tra->release();
            }
            tra = nullptr;
        }
        if (att) {
            try {
                ComStatus([&](ThrowStatusWrapper* s) { att->detach(s); });
            } catch (...) {
                att->release();
            }
            att = nullptr;
        }
    }

    QString LerBlob(ThrowStatusWrapper* s, const ISC_QUAD* id, unsigned charset)
    {
        IBlob* blob = att->openBlob(s, tra, const_cast<ISC_QUAD*>(id), 0, nullptr);
        QByteArray bytes;
        try {
            char buffer[8192];
            unsigned lido = 0;
            for (;;) {
                const int r = blob->getSegment(s, sizeof buffer, buffer, &lido);
                if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                    bytes.append(buffer, lido);
                else
                    break;
            }
            blob->close(s); // a blob closed without failure is gone with its interface
        } catch (...) {
            blob->release();
            throw;
        }
        return TextoColuna(reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<unsigned>(bytes.size()), charset);
    }

    TValorCampo Valor(ThrowStatusWrapper* s, const Coluna& c, const unsigned char* linha)
    {
        if (Ler<short>(linha + c.deslocamentoNulo))
            return std::monostate{};
        const unsigned char* p = linha + c.deslocamento;
        switch (c.tipo) {
        case SQL_TEXT:
            return SemBrancosFinais(TextoColuna(p, c.tamanho, c.charset));
        case SQL_VARYING:
            return TextoColuna(p + 2, Ler<unsigned short>(p), c.charset);
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const qint64 v = c.tipo == SQL_SHORT ? Ler<short>(p)
                : c.tipo == SQL_LONG             ? Ler<ISC_LONG>(p)
                                                 : Ler<ISC_INT64>(p);
            if (c.escala < 0)
                return Decimal::DeEscalado(v, -c.escala);
            return v;
        }
        case SQL_BOOLEAN:
            return static_cast<qint64>(*p != 0);
        case SQL_FLOAT:
            return static_cast<double>(Ler<float>(p));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return Ler<double>(p);
        case SQL_TYPE_DATE:
            return static_cast<double>(Ler<ISC_DATE>(p) - DiasIscAteBase);
        case SQL_TYPE_TIME:
            return Ler<ISC_TIME>(p) / UnidadesTempoPorDia;
        case SQL_TIMESTAMP: {
            const auto ts = Ler<ISC_TIMESTAMP>(p);
            return static_cast<double>(ts.timestamp_date - DiasIscAteBase) + ts.timestamp_time / UnidadesTempoPorDia;
        }
        case SQL_BLOB: {
            const auto id = Ler<ISC_QUAD>(p);
            return LerBlob(s, &id, c.charset);
        }
        default:
            return std::monostate{};
        }
    }

    // Prepared statements by their text. A statement prepared once runs in any
    // later transaction of the attachment; DDL is never kept, and the cache is
    // emptied before DDL runs, so that no prepared statement holds a table that
    // the DDL changes.
    static constexpr size_t LimiteCache = 512;
    std::unordered_map<QString, IStatement*> cache;

    void LimparCache()
    {
        for (auto& [texto, stmt] : cache)
            stmt->release();
        cache.clear();
    }

    void Esquecer(const QString& sql)
    {
        const auto achado = cache.find(sql);
        if (achado == cache.end())
            return;
        achado->second->release();
        cache.erase(achado);
    }

    // The prepared statement of `sql`, from the cache or prepared now. The caller
    // releases it when `emCache` comes back false.
    IStatement* Preparar(ThrowStatusWrapper* s, const QString& sql, bool& emCache)
    {
        const auto achado = cache.find(sql);
        if (achado != cache.end()) {
            emCache = true;
            return achado->second;
        }
        const QByteArray texto = sql.toUtf8();
        IStatement* stmt = att->prepare(s, tra, 0, texto.constData(), SQL_DIALECT_V6,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        emCache = false;
        try {
            if (stmt->getType(s) == isc_info_sql_stmt_ddl) {
                LimparCache();
                return stmt;
            }
        } catch (...) {
            stmt->release();
            throw;
        }
        if (cache.size() >= LimiteCache)
            LimparCache();
        cache.emplace(sql, stmt);
        emCache = true;
        return stmt;
    }

    // Runs `acao` on the prepared statement; a statement that failed is dropped
    // from the cache, so that a broken one is prepared again next time.
    template <typename F> auto ComComando(ThrowStatusWrapper* s, const QString& sql, F&& acao)
    {
        bool emCache = false;
        IStatement* stmt = Preparar(s, sql, emCache);
        struct Liberar {
            IStatement* st;
            bool proprio;
            ~Liberar()
            {
                if (proprio)
                    st->release();
            }
        } liberar{stmt, !emCache};
        try {
            return acao(stmt);
        } catch (...) {
            if (emCache)
                Esquecer(sql);
            throw;
        }
    }

    // Each row of the query in turn: `campos` hears the columns once, then
    // `linha` gets each row's values in a vector it may keep or swap.
    template <typename C, typename L>
    void Percorrer(ThrowStatusWrapper* s, const QString& sql, const TParametros& parametros, C&& campos, L&& linha)
    {
        ComComando(s, sql, [&](IStatement* stmt) {
            const TMensagemEntrada entrada(s, stmt, parametros);
            IMessageMetadata* meta = stmt->getOutputMetadata(s);
            struct LiberarMeta {
                IMessageMetadata* m;
                ~LiberarMeta() { m->release(); }
            } liberarMeta{meta};

            const unsigned n = meta->getCount(s);
            std::vector<TDefinicaoCampo> definicoes;
            std::vector<Coluna> colunas;
            for (unsigned i = 0; i < n; ++i) {
                Coluna c{meta->getType(s, i) & ~1u, meta->getScale(s, i),      meta->getLength(s, i),
                         meta->getOffset(s, i),     meta->getNullOffset(s, i), meta->getCharSet(s, i)};
                QString nome = QString::fromUtf8(meta->getAlias(s, i));
                if (nome.isEmpty())
                    nome = QString::fromUtf8(meta->getField(s, i));
                definicoes.push_back({nome, TipoDe(c.tipo, c.escala)});
                colunas.push_back(c);
            }
            campos(std::move(definicoes));

            std::vector<unsigned char> buffer(meta->getMessageLength(s));
            IResultSet* rs = stmt->openCursor(s, tra, entrada.Metadados(), entrada.Dados(), meta, 0);
            try {
                std::vector<TValorCampo> valores;
                while (rs->fetchNext(s, buffer.data()) == IStatus::RESULT_OK) {
                    valores.resize(n);
                    for (unsigned i = 0; i < n; ++i)
                        valores[i] = Valor(s, colunas[i], buffer.data());
                    linha(valores);
                }
                rs->close(s);
            } catch (...) {
                rs->release();
                throw;
            }
        });
    }

    std::unique_ptr<TClientDataSet> Consultar(ThrowStatusWrapper* s, const QString& sql, const TParametros& parametros)
    {
        auto resultado = std::make_unique<TClientDataSet>();
        Percorrer(
            s, sql, parametros, [&](std::vector<TDefinicaoCampo> campos) { resultado->DefinirCampos(std::move(campos)); },
            [&](std::vector<TValorCampo>& valores) { resultado->AdicionarLinha(std::move(valores)); });
        resultado->First();
        return resultado;
    }

    qint64 Executar(ThrowStatusWrapper* s, const QString& sql, const TParametros& parametros)
    {
        return ComComando(s, sql, [&](IStatement* stmt) {
            const TMensagemEntrada entrada(s, stmt, parametros);
            IMessageMetadata* saida = stmt->getOutputMetadata(s);
            struct LiberarMeta {
                IMessageMetadata* m;
                ~LiberarMeta() { m->release(); }
            } liberarMeta{saida};
            // A statement that returns one row (RETURNING, a procedure) gets a
            // place to put it; the values are not used.
            std::vector<unsigned char> buffer(saida->getCount(s) ? saida->getMessageLength(s) : 0);
            stmt->execute(s, tra, entrada.Metadados(), entrada.Dados(), buffer.empty() ? nullptr : saida,
                          buffer.empty() ? nullptr : buffer.data());
            const unsigned tipo = stmt->getType(s);
            const bool alteraLinhas = tipo == isc_info_sql_stmt_insert || tipo == isc_info_sql_stmt_update
                || tipo == isc_info_sql_stmt_delete;
            return alteraLinhas ? static_cast<qint64>(stmt->getAffectedRecords(s)) : qint64(0);
        });
    }
};

TIbxUtils::TIbxUtils() : d(std::make_unique<Impl>()) {}

TIbxUtils::~TIbxUtils() { d->Desconectar(); }

bool TIbxUtils::InTransaction() const { return d->tra != nullptr; }

void TIbxUtils::SetConnectionParams()
{
    FNomeConectado = DatabaseName;
    FParams << QStringLiteral("user_name=") + UserName << QStringLiteral("password=") + Password;
}

void TIbxUtils::Connect()
{
    TDBUtils::Connect();
    d->Desconectar();
    try {
        PrepararAmbienteFirebird(); // the engine needs its lock folder before the first attachment
    } catch (const std::exception& e) {
        Registrar(e);
        throw;
    }
    try {
        ComStatus([&](ThrowStatusWrapper* s) {
            IXpbBuilder* dpb = Master()->getUtilInterface()->getXpbBuilder(s, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(s, isc_dpb_user_name, UserName.toUtf8().constData());
            dpb->insertString(s, isc_dpb_password, Password.toUtf8().constData());
            dpb->insertString(s, isc_dpb_lc_ctype, "UTF8");
            const QByteArray nome = FNomeConectado.toUtf8();
            try {
                d->att = Master()->getDispatcher()->attachDatabase(s, nome.constData(), dpb->getBufferLength(s),
                                                                   dpb->getBuffer(s));
            } catch (...) {
                dpb->dispose();
                throw;
            }
            dpb->dispose();
        });
    } catch (const std::exception& e) {
        Registrar(e);
        throw;
    }
    Connected = true;
}

void TIbxUtils::Disconnect()
{
    if (InTransaction())
        Rollback();
    Connected = false;
}

void TIbxUtils::CancelarOperacao()
{
    IAttachment* att = d->att;
    if (!att)
        return;
    try {
        ComStatus([&](ThrowStatusWrapper* s) { att->cancelOperation(s, fb_cancel_raise); });
    } catch (const std::exception&) {
        // Nothing was running: there is nothing to stop.
    }
}

void TIbxUtils::StartTransaction()
{
    if (!d->att)
        throw EBancoDados(QStringLiteral("Banco de dados não conectado"), -901, {});
    // Snapshot, read-write, waiting a bounded time for a row in use.
    ComStatus([&](ThrowStatusWrapper* s) {
        IXpbBuilder* tpb = Master()->getUtilInterface()->getXpbBuilder(s, IXpbBuilder::TPB, nullptr, 0);
        try {
            tpb->insertTag(s, isc_tpb_concurrency);
            tpb->insertTag(s, isc_tpb_write);
            tpb->insertTag(s, isc_tpb_wait);
            tpb->insertInt(s, isc_tpb_lock_timeout, std::max(1, EsperaBloqueio));
            d->tra = d->att->startTransaction(s, tpb->getBufferLength(s), tpb->getBuffer(s));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

void TIbxUtils::Commit()
{
    if (!d->tra)
        return;
    ComStatus([&](ThrowStatusWrapper* s) { d->tra->commit(s); });
    d->tra = nullptr;
}

void TIbxUtils::Rollback()
{
    if (!d->tra)
        return;
    try {
        ComStatus([&](ThrowStatusWrapper* s) { d->tra->rollback(s); });
    } catch (...) {
        // A transaction whose rollback fails is gone with its attachment.
        d->tra->release();
        d->tra = nullptr;
        throw;
    }
    d->tra = nullptr;
}

void TIbxUtils::Registrar(const std::exception& e)
{
    if (auto* db = dynamic_cast<const EBancoDados*>(&e))
        FLastError = std::make_shared<EBancoDados>(*db);
    else
        FLastError = std::make_shared<Exception>(MensagemExcecao(e));
}

// Runs `acao` inside the open transaction, or inside one of its own that
// commits at once; a failure is recorded, logged and raised again.
template <typename F> auto TIbxUtils::NaTransacao(const QString& textoLog, F&& acao)
{
    const bool iniciou = !InTransaction();
    try {
        if (iniciou)
            StartTransaction();
        auto resultado = acao();
        if (iniciou)
            Commit();
        return resultado;
    } catch (const std::exception& e) {
        if (iniciou && InTransaction()) {
            try {
                Rollback();
            } catch (...) {
                // The statement's own failure is the one to report.
            }
        }
        Registrar(e);
        if (LogSQL)
            WriteLog(textoLog, &e);
        throw;
    }
}

qint64 TIbxUtils::ExecuteSQL(const QString& sql, const TParametros& parametros)
{
    const QString textoLog = LogSQL ? ComandoComValores(sql, parametros) : QString();
    return NaTransacao(textoLog, [&] {
        const qint64 linhas = NomeandoConflito(
            sql, [&] { return ComStatus([&](ThrowStatusWrapper* s) { return d->Executar(s, sql, parametros); }); });
        if (LogSQL)
            WriteLog(textoLog, nullptr);
        return linhas;
    });
}

std::unique_ptr<TClientDataSet> TIbxUtils::OpenQuery(const QString& sql) { return OpenQuery(sql, TParametros{}); }

namespace {

// A query that reads reference tables and nothing the registration changes.
bool SoReferencias(const QString& sql)
{
    return sql.contains(QLatin1String("VTQTBT")) && !sql.contains(QLatin1String("VTQTBG"));
}

// Two values are the same question only when they are of the same kind and
// the same to the last digit: a key finer than the literal text loses nothing.
bool MesmoValor(const TParametro& a, const TParametro& b)
{
    const TParametro::Valor& x = a.Conteudo();
    const TParametro::Valor& y = b.Conteudo();
    if (x.index() != y.index())
        return false;
    if (const auto* d = std::get_if<Decimal>(&x)) {
        const auto& e = std::get<Decimal>(y);
        return d->ValorEscalado() == e.ValorEscalado() && d->Escala() == e.Escala();
    }
    if (const auto* d = std::get_if<TDataSQL>(&x)) {
        const auto& e = std::get<TDataSQL>(y);
        return d->Valor == e.Valor && d->SomenteData == e.SomenteData && d->ComMilissegundos == e.ComMilissegundos;
    }
    if (const auto* n = std::get_if<qint64>(&x))
        return *n == std::get<qint64>(y);
    if (const auto* t = std::get_if<QString>(&x))
        return *t == std::get<QString>(y);
    return true; // both null
}

size_t HashValor(const TParametro& p, size_t semente)
{
    const TParametro::Valor& v = p.Conteudo();
    semente = qHashMulti(semente, v.index());
    if (const auto* d = std::get_if<Decimal>(&v))
        return qHashMulti(semente, static_cast<qint64>(d->ValorEscalado()), d->Escala());
    if (const auto* d = std::get_if<TDataSQL>(&v))
        return qHashMulti(semente, d->Valor, d->SomenteData);
    if (const auto* n = std::get_if<qint64>(&v))
        return qHashMulti(semente, *n);
    if (const auto* t = std::get_if<QString>(&v))
        return qHash(*t, semente);
    return semente;
}

} // namespace

// The remembered answers by the hash of their statement and values; the few
// that share a hash are told apart by comparing both. A lookup builds nothing.
struct TIbxUtils::TReferencias {
    struct TLembrada {
        QString Sql;
        TParametros Parametros;
        TClientDataSet Linhas;
    };
    std::unordered_map<size_t, std::vector<TLembrada>> PorHash;
    // One copy of each statement's text for all its answers.
    QSet<QString> Textos;

    static size_t Hash(const QString& sql, const TParametros& parametros)
    {
        size_t h = qHash(sql);
        for (const TParametro& p : parametros)
            h = HashValor(p, h);
        return h;
    }
    static bool Mesma(const TLembrada& l, const QString& sql, const TParametros& parametros)
    {
        return l.Parametros.size() == parametros.size()
            && std::equal(parametros.begin(), parametros.end(), l.Parametros.begin(), MesmoValor) && l.Sql == sql;
    }
    const TClientDataSet* Achar(size_t hash, const QString& sql, const TParametros& parametros) const
    {
        const auto grupo = PorHash.find(hash);
        if (grupo == PorHash.end())
            return nullptr;
        for (const TLembrada& l : grupo->second)
            if (Mesma(l, sql, parametros))
                return &l.Linhas;
        return nullptr;
    }
};

void TIbxUtils::LembrarReferencias(bool ligar)
{
    if (ligar)
        FReferencias = std::make_unique<TReferencias>();
    else
        FReferencias.reset();
}

std::unique_ptr<TClientDataSet> TIbxUtils::OpenQuery(const QString& sql, const TParametros& parametros)
{
    if (FReferencias) {
        // Only reference reads are remembered: a text found needs no second look.
        const size_t hash = TReferencias::Hash(sql, parametros);
        const TClientDataSet* lembrada = FReferencias->Achar(hash, sql, parametros);
        if (!lembrada) {
            if (!SoReferencias(sql))
                return Consultar(sql, parametros);
            auto& grupo = FReferencias->PorHash[hash];
            grupo.push_back({*FReferencias->Textos.insert(sql), parametros, *Consultar(sql, parametros)});
            lembrada = &grupo.back().Linhas;
        }
        auto copia = std::make_unique<TClientDataSet>(*lembrada);
        copia->First();
        return copia;
    }
    return Consultar(sql, parametros);
}

std::unique_ptr<TClientDataSet> TIbxUtils::Consultar(const QString& sql, const TParametros& parametros)
{
    const TDateTime inicio = Agora();
    QElapsedTimer cronometro;
    cronometro.start();
    const QString textoLog = LogSQL ? ComandoComValores(sql, parametros) : QString();
    return NaTransacao(textoLog, [&] {
        auto resultado = NomeandoConflito(
            sql, [&] { return ComStatus([&](ThrowStatusWrapper* s) { return d->Consultar(s, sql, parametros); }); });
        if (LogSQL) {
            const TDateTime fim = Agora();
            const QString& formato = FormatosRegionais().FormatoHoraLonga;
            const TDateTime diferenca = cronometro.elapsed() / 86400000.0;
            WriteLog(textoLog
                         + QStringLiteral("\rTempo %1 a %2 Diferença %3")
                               .arg(FormatDateTime(formato, inicio), FormatDateTime(formato, fim),
                                    FormatDateTime(formato, diferenca)),
                     nullptr);
        }
        return resultado;
    });
}

void TIbxUtils::PercorrerQuery(const QString& sql, const TParametros& parametros,
                               const std::function<void(const TClientDataSet&)>& linha)
{
    const QString textoLog = LogSQL ? ComandoComValores(sql, parametros) : QString();
    NaTransacao(textoLog, [&] {
        TClientDataSet atual;
        NomeandoConflito(sql, [&] {
            ComStatus([&](ThrowStatusWrapper* s) {
                d->Percorrer(
                    s, sql, parametros, [&](std::vector<TDefinicaoCampo> campos) { atual.DefinirCampos(std::move(campos)); },
                    [&](std::vector<TValorCampo>& valores) {
                        atual.TrocarLinha(valores);
                        linha(atual);
                    });
            });
        });
        if (LogSQL)
            WriteLog(textoLog, nullptr);
        return 0;
    });
}

void TIbxUtils::CriarBancoDados(const QString& caminho, const QString& usuario, const QString& senha)
{
    PrepararAmbienteFirebird();
    ComStatus([&](ThrowStatusWrapper* s) {
        IXpbBuilder* dpb = Master()->getUtilInterface()->getXpbBuilder(s, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(s, isc_dpb_user_name, usuario.toUtf8().constData());
        dpb->insertString(s, isc_dpb_password, senha.toUtf8().constData());
        dpb->insertString(s, isc_dpb_lc_ctype, "UTF8");
        dpb->insertString(s, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(s, isc_dpb_page_size, 8192);
        dpb->insertInt(s, isc_dpb_sql_dialect, SQL_DIALECT_V6);
        const QByteArray nome = caminho.toUtf8();
        IAttachment* att = nullptr;
        try {
            att = Master()->getDispatcher()->createDatabase(s, nome.constData(), dpb->getBufferLength(s),
                                                            dpb->getBuffer(s));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        try {
            att->detach(s);
        } catch (...) {
            att->release();
            throw;
        }
    });
}
