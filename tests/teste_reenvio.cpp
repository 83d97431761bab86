// The resend request for processed guides: its file, the checks of a listed
// guide and its registration.
#include "support/BancoTeste.h"
#include "support/GuiasTeste.h"

#include "db/TIbxUtils.h"
#include "exchange/LinhasTroca.h"
#include "exchange/TArqReenvioRejeitado.h"
#include "exchange/TArqRetornoGuia.h"
#include "exchange/TSolicitacaoReenvio.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using U = TUtilitarios;

// A typeable line of valid check digits for the 44-digit bar code.
QString Linha(const char* codigo) { return U::LinhaDigitavel(QLatin1String(codigo)); }

// Builds a resend guide of registration type 1, which the checks below pair with a CNPJ. Its
// typeable line is made from the bar code, so its check digits are valid.
TGuiaReenvio Guia(qint64 inscricao, const char* codigo, TDateTime pagamento = EncodeDate(2024, 4, 22))
{
    return {1, inscricao, pagamento, Linha(codigo)};
}

// Two distinct bar codes reused by every test here. The expected request file and the "already
// listed" case depend on their exact digits.
const char* const CodigoA = "85800000001234567800112233445566778899001122";
const char* const CodigoB = "85800000009876543210010000000000000000000042";

// A file that cannot be opened reads as an empty array instead of failing here.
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
    // The moment carries milliseconds, and it feeds both the request's content and its identifier.
    const TDateTime momento = EncodeDate(2024, 5, 6) + EncodeTime(9, 15, 30, 250);
    QString identificador;
    const QStringList linhas = TSolicitacaoReenvio::Montar(1, 191, QStringLiteral("ESCRITORIO MODELO DE CONTABILIDADE"),
                                                           lista, momento, identificador);
    // Montar must fill the identifier from the moment and the first 54 characters of the header it
    // built.
    EXPECT_EQ(identificador, U::IdentificadorArquivo(momento, linhas[0].left(54)));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("KVTARE.KVT"));
    // SemQuebra leaves the last line without a line end, so the bytes can match the expected file
    // exactly.
    GravarLinhasTroca(arquivo, linhas, TFinalArquivo::SemQuebra);
    EXPECT_EQ(Ler(arquivo), Ler(QStringLiteral(DRAV_DADOS_TESTE "/reenvio/solicitacao_esperada.KVT")));
}

// Each check refuses with its message, in the order the window asks them.
TEST(SolicitacaoReenvio, GuiaRecusadaPeloPrimeiroCampoErrado)
{
    const TGuiaReenvio boa = Guia(11222333000181, CodigoA);
    const QList<TGuiaReenvio> listada{Guia(11444777000161, CodigoB)};
    QString digitoErrado = boa.LinhaDigitavel;
    // Adding 1 modulo 10 always changes the digit, whatever it was; for example, 9 becomes 0.
    digitoErrado[23] = QChar(u'0' + (digitoErrado[23].digitValue() + 1) % 10); // the second block's check digit
    struct Caso {
        const char* nome;
        TGuiaReenvio guia;
        const char* codigo;
    };
    // Each case changes one field of the good guide, and an empty code means accepted. "Já
    // listada" has a different registration from the listed guide but the same typeable line, so
    // the listing check is reached through the line.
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
    // Streaming the name tells which case failed, and a failing case does not stop the rest.
    for (const Caso& c : casos)
        EXPECT_EQ(TSolicitacaoReenvio::ConferirGuia(c.guia, listada), QLatin1String(c.codigo)) << c.nome;
}

// Two guides of one company are two sent-company rows of the request's
// protocol, numbered in the order of the request, with their typeable lines.
TEST(SolicitacaoReenvio, DuasGuiasDaMesmaEmpresaRegistradas)
{
    // A fresh database for this test only.
    BancoTeste b;
    const TDateTime envio = EncodeDate(2024, 5, 6) + EncodeTime(9, 15, 31, 0);
    TSolicitacaoReenvio::RegistrarSolicitacao(b.Banco(), QStringLiteral("12345678"),
                                              {Guia(11222333000181, CodigoA), Guia(11222333000181, CodigoB)},
                                              QStringLiteral("ID"), envio, QStringLiteral("CERT"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_ARQUIVO FROM VTQTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '12345678'")),
              QStringLiteral("6"));
    // LIST over rows ordered by their number, so "1:A 2:B" shows that the numbering follows the
    // order of the request list.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT LIST(NU_ENVIO_EMPRESA || ':' || CO_BARRAS_ENVIO_EMPRESA, ' ') FROM "
                                     "(SELECT * FROM VTQTBG15_ENVIO_EMPRESA ORDER BY NU_ENVIO_EMPRESA)")),
              QStringLiteral("1:") + Linha(CodigoA) + QStringLiteral(" 2:") + Linha(CodigoB));
}

namespace {

// Every record of the operator's answer is padded with blanks to the layout's fixed width.
QString Rejeicao(QString inicio) { return inicio.leftJustified(TArqReenvioRejeitado::Largura, u' '); }

// The operator's refusal of two requested guides, each with its reason.
QStringList ArquivoRejeicao(const char* motivo1, const char* motivo2)
{
    // Field layout: record type 1, registration type 1, the 14-digit CNPJ, payment date 22042024,
    // a 44-digit code, then 16 blanks. That is 1+1+14+8+44+16 = 84 characters. The six-digit
    // sequence follows at column 84, and the two-digit reason at column 90.
    const QString detalhe = QStringLiteral("1111222333000181220420241234567890123456789012345678901234567890123") + u'4'
        + QString(16, u' ');
    // The header carries sequence 000001 and the details carry 000002 and 000003. The trailer
    // counts two details ("900000002") and carries sequence 000004 at column 84.
    return {Rejeicao(QStringLiteral("00605202402FGTS100000000000191ESCRITORIO MODELO       "
                                    "202405060915302500000000003265000001")),
            Rejeicao(detalhe + QStringLiteral("000002") + QLatin1String(motivo1)),
            Rejeicao(detalhe + QStringLiteral("000003") + QLatin1String(motivo2)),
            QStringLiteral("900000002").leftJustified(84, u' ') + QStringLiteral("000004")
                + QString(TArqReenvioRejeitado::Largura - 90, u' ')};
}

// One finding, as a message number and the file line it was told at. The defaulted == lets vectors
// of findings be compared directly.
struct TAchado {
    int mensagem;
    int linha;
    bool operator==(const TAchado&) const = default;
};

// Lets gtest print a mismatch as "296@3" instead of raw bytes.
void PrintTo(const TAchado& a, std::ostream* os) { *os << a.mensagem << "@" << a.linha; }

} // namespace

// Each TEST_F gets its own database. Within one test, Carregar may run several times on the same
// one.
class RejeicaoReenvio : public ::testing::Test {
protected:
    // Loads the lines as a received processed guide file; its success.
    bool Carregar(const QStringList& linhas)
    {
        TArqRetornoGuia arquivo(b.Banco());
        arquivo.NomeArquivo = QStringLiteral("GUIAS_PROCESSADAS.txt");
        arquivo.AbrirConteudo(GuiasTeste::Bytes(linhas));
        const bool carregado = arquivo.Importar();
        // Read after Importar, so it holds this load's error code.
        codigo = arquivo.CodigoErro;
        return carregado;
    }
    std::vector<TAchado> Achados()
    {
        std::vector<TAchado> achados;
        // Findings of file number 5, ordered by line and then message, so the comparison does not
        // depend on insertion order.
        const auto ds = b.Banco().OpenQuery(QStringLiteral(
            "SELECT NU_MENSAGEM, NU_LINHA_ERRO FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 "
            "ORDER BY NU_LINHA_ERRO, NU_MENSAGEM"));
        for (ds->First(); !ds->Eof(); ds->Next())
            achados.push_back({ds->Fields(0).AsInteger(), ds->Fields(1).AsInteger()});
        return achados;
    }

    BancoTeste b;
    QString codigo;
};

// A refused guide is recorded with its reason's message and the load fails
// with it; a guide with reason "00" records nothing; nothing is loaded.
TEST_F(RejeicaoReenvio, RecusaRegistradaECargaFalha)
{
    EXPECT_FALSE(Carregar(ArquivoRejeicao("00", "10")));
    EXPECT_EQ(codigo, QStringLiteral("0296"));
    EXPECT_EQ(Achados(), (std::vector<TAchado>{{296, 3}}));
    // A refused answer loads no guides.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA")), 0);

    EXPECT_FALSE(Carregar(ArquivoRejeicao("01", "16")));
    EXPECT_EQ(codigo, QStringLiteral("0470"));
    EXPECT_EQ(Achados(), (std::vector<TAchado>{{456, 2}, {470, 3}})) << "only the last load's findings";
}

// A file that breaks the layout is refused whole and records no reason.
TEST_F(RejeicaoReenvio, ArquivoInconsistenteNaoRegistraRecusas)
{
    // Each case changes a fresh copy of the answer in place and lists the findings it expects.
    struct Caso {
        const char* nome;
        std::function<void(QStringList&)> alterar;
        std::vector<TAchado> achados;
    };
    const Caso casos[] = {
        {"linha de 499 caracteres", [](QStringList& l) { l[1].chop(1); }, {{385, 2}}},
        {"contagem do trailer", [](QStringList& l) { l[3].replace(1, 8, QStringLiteral("00000003")); }, {{385, 4}}},
        {"motivo desconhecido", [](QStringList& l) { l[2].replace(90, 2, QStringLiteral("17")); }, {{385, 3}}},
        {"motivo não numérico", [](QStringList& l) { l[2].replace(90, 2, QStringLiteral("1A")); }, {{385, 3}}},
        {"tipo de registro", [](QStringList& l) { l[2][0] = u'5'; }, {{113, 3}}},
        {"trailer no meio", [](QStringList& l) { l.insert(2, l[3]); }, {{135, 3}}},
        {"sem detalhe",
         [](QStringList& l) {
             // Removing index 1 twice drops both details, leaving only the header and the trailer.
             l.removeAt(1);
             l.removeAt(1);
         },
         {{385, 0}}},
        {"CNPJ da empresa", [](QStringList& l) { l[1].replace(15, 1, QStringLiteral("2")); }, {{385, 2}}},
        {"data de pagamento", [](QStringList& l) { l[1].replace(16, 8, QStringLiteral("31022024")); }, {{385, 2}}},
    };
    // Every case loads into the fixture's shared database. This relies on each load keeping only
    // its own findings, as the first test of this fixture checks.
    for (const Caso& c : casos) {
        QStringList linhas = ArquivoRejeicao("10", "00");
        c.alterar(linhas);
        EXPECT_FALSE(Carregar(linhas)) << c.nome;
        EXPECT_EQ(Achados(), c.achados) << c.nome;
    }
}
