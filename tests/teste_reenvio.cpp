// The resend request for processed guides: its file, the checks of a listed
// guide and its registration.
#include "support/BancoTeste.h"

#include "db/TIbxUtils.h"
#include "exchange/LinhasTroca.h"
#include "exchange/TArqSolicitaReenvio.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using U = TUtilitarios;

// A typeable line of valid check digits for the 44-digit bar code.
QString Linha(const char* codigo) { return U::LinhaDigitavel(QLatin1String(codigo)); }

TGuiaReenvio Guia(qint64 inscricao, const char* codigo, TDateTime pagamento = EncodeDate(2024, 4, 22))
{
    return {1, inscricao, pagamento, Linha(codigo)};
}

const char* const CodigoA = "85800000001234567800112233445566778899001122";
const char* const CodigoB = "85800000009876543210010000000000000000000042";

QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Two guides of one company and one of another: header, three details
// numbered 2 to 4, the trailer counting three with sequence 5 and no line end.
TEST(SolicitacaoReenvio, ArquivoIgualAoEsperado)
{
    const QList<TGuiaReenvio> lista{Guia(11222333000181, CodigoA), Guia(11222333000181, CodigoB),
                                    Guia(11444777000161, CodigoA, EncodeDate(2023, 12, 29))};
    const TDateTime momento = EncodeDate(2024, 5, 6) + EncodeTime(9, 15, 30, 250);
    QString identificador;
    const QStringList linhas = TSolicitacaoReenvio::Montar(1, 191, QStringLiteral("ESCRITORIO MODELO DE CONTABILIDADE"),
                                                           lista, momento, identificador);
    EXPECT_EQ(identificador, U::IdentificadorArquivo(momento, linhas[0].left(54)));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("KVTARE.KVT"));
    GravarLinhasTroca(arquivo, linhas, TFinalArquivo::SemQuebra);
    EXPECT_EQ(Ler(arquivo), Ler(QStringLiteral(DRAV_DADOS_TESTE "/reenvio/solicitacao_esperada.KVT")));
}

// Each check refuses with its message, in the order the window asks them.
TEST(SolicitacaoReenvio, GuiaRecusadaPeloPrimeiroCampoErrado)
{
    const TGuiaReenvio boa = Guia(11222333000181, CodigoA);
    const QList<TGuiaReenvio> listada{Guia(11444777000161, CodigoB)};
    QString digitoErrado = boa.LinhaDigitavel;
    digitoErrado[23] = QChar(u'0' + (digitoErrado[23].digitValue() + 1) % 10); // the second block's check digit
    struct Caso {
        const char* nome;
        TGuiaReenvio guia;
        const char* codigo;
    };
    const Caso casos[] = {
        {"sem tipo", {0, boa.Inscricao, boa.DataPagamento, boa.LinhaDigitavel}, "0239"},
        {"sem inscrição", {1, 0, boa.DataPagamento, boa.LinhaDigitavel}, "0240"},
        {"CNPJ inválido", {1, 11222333000182, boa.DataPagamento, boa.LinhaDigitavel}, "0021"},
        {"CEI inválido", {2, 123456789012, boa.DataPagamento, boa.LinhaDigitavel}, "0018"},
        {"sem data", {1, boa.Inscricao, DataNula, boa.LinhaDigitavel}, "0063"},
        {"dígito errado", {1, boa.Inscricao, boa.DataPagamento, digitoErrado}, "0242"},
        {"linha curta", {1, boa.Inscricao, boa.DataPagamento, boa.LinhaDigitavel.left(47)}, "0242"},
        {"linha zerada",
         {1, boa.Inscricao, boa.DataPagamento, Linha("00000000000000000000000000000000000000000000")},
         "0242"},
        {"já listada", {1, boa.Inscricao, boa.DataPagamento, Linha(CodigoB)}, "0471"},
        {"aceita", boa, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TSolicitacaoReenvio::ConferirGuia(c.guia, listada), QLatin1String(c.codigo)) << c.nome;
}

// Two guides of one company are two sent-company rows of the request's
// protocol, numbered in the order of the request, with their typeable lines.
TEST(SolicitacaoReenvio, DuasGuiasDaMesmaEmpresaRegistradas)
{
    BancoTeste b;
    const TDateTime envio = EncodeDate(2024, 5, 6) + EncodeTime(9, 15, 31, 0);
    TSolicitacaoReenvio::RegistrarSolicitacao(b.Banco(), QStringLiteral("12345678"),
                                              {Guia(11222333000181, CodigoA), Guia(11222333000181, CodigoB)},
                                              QStringLiteral("ID"), envio, QStringLiteral("CERT"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_ARQUIVO FROM VTQTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '12345678'")),
              QStringLiteral("6"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT LIST(NU_ENVIO_EMPRESA || ':' || CO_BARRAS_ENVIO_EMPRESA, ' ') FROM "
                                     "(SELECT * FROM VTQTBG15_ENVIO_EMPRESA ORDER BY NU_ENVIO_EMPRESA)")),
              QStringLiteral("1:") + Linha(CodigoA) + QStringLiteral(" 2:") + Linha(CodigoB));
}
