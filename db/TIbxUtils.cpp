#include "db/TIbxUtils.h"

#include "db/EBancoDados.h"
#include "util/Datas.h"
#include "util/FormatosRegionais.h"

#include <QDir>
#include <QElapsedTimer>
#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>
#include <unistd.h>

using namespace Firebird;

namespace {

constexpr int DiasIscAteBase = 15018; // ISC day number of 30/12/1899
constexpr double UnidadesTempoPorDia = 86400.0 * ISC_TIME_SECONDS_PRECISION;

IMaster* Master() { return fb_get_master_interface(); }

// Runs `acao` with a throwing status wrapper and turns engine errors into EBancoDados.
template <typename F>
auto ComStatus(F&& acao)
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

template <typename T>
T Ler(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

struct TIbxUtils::Impl {
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;

    void Desconectar()
    {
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
        char buffer[8192];
        unsigned lido = 0;
        for (;;) {
            const int r = blob->getSegment(s, sizeof buffer, buffer, &lido);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                bytes.append(buffer, lido);
            else
                break;
        }
        blob->close(s);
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
                             : c.tipo == SQL_LONG ? Ler<ISC_LONG>(p)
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
            return static_cast<double>(ts.timestamp_date - DiasIscAteBase)
                   + ts.timestamp_time / UnidadesTempoPorDia;
        }
        case SQL_BLOB: {
            const auto id = Ler<ISC_QUAD>(p);
            return LerBlob(s, &id, c.charset);
        }
        default:
            return std::monostate{};
        }
    }

    std::unique_ptr<TClientDataSet> Consultar(ThrowStatusWrapper* s, const QByteArray& sql)
    {
        IStatement* stmt = att->prepare(s, tra, 0, sql.constData(), SQL_DIALECT_V6,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        struct Liberar {
            IStatement*& st;
            ~Liberar()
            {
                if (st)
                    st->release();
            }
        } liberar{stmt};

        IMessageMetadata* meta = stmt->getOutputMetadata(s);
        struct LiberarMeta {
            IMessageMetadata* m;
            ~LiberarMeta() { m->release(); }
        } liberarMeta{meta};

        const unsigned n = meta->getCount(s);
        std::vector<TDefinicaoCampo> campos;
        std::vector<Coluna> colunas;
        for (unsigned i = 0; i < n; ++i) {
            Coluna c{meta->getType(s, i) & ~1u, meta->getScale(s, i), meta->getLength(s, i),
                     meta->getOffset(s, i), meta->getNullOffset(s, i), meta->getCharSet(s, i)};
            QString nome = QString::fromUtf8(meta->getAlias(s, i));
            if (nome.isEmpty())
                nome = QString::fromUtf8(meta->getField(s, i));
            campos.push_back({nome, TipoDe(c.tipo, c.escala)});
            colunas.push_back(c);
        }
        auto resultado = std::make_unique<TClientDataSet>(std::move(campos));

        std::vector<unsigned char> buffer(meta->getMessageLength(s));
        IResultSet* rs = stmt->openCursor(s, tra, nullptr, nullptr, meta, 0);
        try {
            while (rs->fetchNext(s, buffer.data()) == IStatus::RESULT_OK) {
                std::vector<TValorCampo> valores;
                valores.reserve(n);
                for (const Coluna& c : colunas)
                    valores.push_back(Valor(s, c, buffer.data()));
                resultado->AdicionarLinha(std::move(valores));
            }
            rs->close(s);
        } catch (...) {
            rs->release();
            throw;
        }
        stmt->free(s);
        stmt = nullptr;
        resultado->First();
        return resultado;
    }
};

TIbxUtils::TIbxUtils() : d(std::make_unique<Impl>()) { PrepararAmbienteFirebird(); }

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

void TIbxUtils::StartTransaction()
{
    if (!d->att)
        throw EBancoDados(QStringLiteral("Banco de dados não conectado"), -901, {});
    ComStatus([&](ThrowStatusWrapper* s) { d->tra = d->att->startTransaction(s, 0, nullptr); });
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

void TIbxUtils::ExecuteSQL(const QString& sql)
{
    const bool iniciou = !InTransaction();
    try {
        if (iniciou)
            StartTransaction();
        const QByteArray texto = sql.toUtf8();
        ComStatus([&](ThrowStatusWrapper* s) {
            d->att->execute(s, d->tra, 0, texto.constData(), SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
        });
        if (LogSQL)
            WriteLog(sql, nullptr);
        if (iniciou)
            Commit();
    } catch (const std::exception& e) {
        if (iniciou && InTransaction()) {
            try {
                Rollback();
            } catch (...) {
            }
        }
        Registrar(e);
        if (LogSQL)
            WriteLog(sql, &e);
        throw;
    }
}

std::unique_ptr<TClientDataSet> TIbxUtils::OpenQuery(const QString& sql)
{
    const TDateTime inicio = Agora();
    QElapsedTimer cronometro;
    cronometro.start();
    const bool iniciou = !InTransaction();
    try {
        if (iniciou)
            StartTransaction();
        const QByteArray texto = sql.toUtf8();
        auto resultado = ComStatus([&](ThrowStatusWrapper* s) { return d->Consultar(s, texto); });
        if (LogSQL) {
            const TDateTime fim = Agora();
            const QString& formato = FormatosRegionais().FormatoHoraLonga;
            const TDateTime diferenca = cronometro.elapsed() / 86400000.0;
            WriteLog(sql + QStringLiteral("\rTempo %1 a %2 Diferença %3")
                               .arg(FormatDateTime(formato, inicio), FormatDateTime(formato, fim),
                                    FormatDateTime(formato, diferenca)),
                     nullptr);
        }
        if (iniciou)
            Commit();
        return resultado;
    } catch (const std::exception& e) {
        Registrar(e);
        if (LogSQL)
            WriteLog(sql, &e);
        if (iniciou && InTransaction()) {
            try {
                Rollback();
            } catch (...) {
            }
        }
        throw;
    }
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
        att->detach(s);
    });
}
