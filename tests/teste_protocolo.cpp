// The register of sent files: a protocol with its lines, companies and
// workers, the provisional key of a file being built, the returns and the
// processing of its guides.
#include "db/ConsultasBanco.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TProtocolo.h"
#include "support/BancoTeste.h"
#include "support/ValoresHostis.h"
#include "util/ENegocio.h"

#include <gtest/gtest.h>

namespace {

// Two distinct 48-character bar-code lines, also distinct from the 48 nines used later as an
// unknown line, so each one matches exactly one sent company.
const QString Linha1 = QString(48, u'1');
const QString Linha2 = QString(48, u'2');

// The arguments run day, month, year, hours, minutes, seconds, milliseconds and are reordered into
// EncodeDate's year, month, day order. The date and the time of day are added into one TDateTime,
// with milliseconds defaulting to zero.
TDateTime Momento(int dia, int mes, int ano, int hora, int minuto, int segundo, int ms = 0)
{
    return EncodeDate(ano, mes, dia) + EncodeTime(hora, minuto, segundo, ms);
}

// Each test gets its own BancoTeste database in b. The helpers store protocol rows and build the
// company and worker records that the TProtocolo methods take.
class Protocolo : public ::testing::Test {
protected:
    // A sent protocol of the given type with a company and, optionally, workers.
    void Enviar(const QString& codigo, TDateTime envio, int tipo)
    {
        // Stores one protocol row through Incluir. The identifier is "ID" followed by the code, so
        // code "1" can later be found as "ID1" by the identifier-based return.
        TProtocolo p(b.Banco());
        p.CodigoProtocolo = codigo;
        p.DataEnvio = envio;
        p.NumeroArquivo = tipo;
        p.IdentificadorArquivo = QStringLiteral("ID") + codigo;
        p.Incluir();
    }
    // A company record keyed by protocol, send moment, inscription type 1 and inscription. The bar
    // code stays empty unless it is given, because the alteration and the bar-code return both
    // look companies up by these fields.
    TEmpresaEnviada Empresa(const QString& protocolo, TDateTime envio, qint64 inscricao, const QString& barras = {})
    {
        return {.Protocolo = protocolo,
                .DataEnvio = envio,
                .TipoInscricao = 1,
                .Inscricao = inscricao,
                .Nome = QStringLiteral("EMPRESA"),
                .CodigoBarras = barras};
    }
    // A worker record under the same protocol, moment and company inscription. The total is parsed
    // with '.' as the decimal separator, and .value() is taken, so the literal must parse. For
    // example, "100.10" and "0.05" later sum to the company's 100.15.
    TTrabalhadorEnviado Trabalhador(const QString& protocolo, TDateTime envio, qint64 inscricao, qint64 pis,
                                    const char* total)
    {
        return {.Protocolo = protocolo,
                .DataEnvio = envio,
                .TipoInscricao = 1,
                .Inscricao = inscricao,
                .PIS = pis,
                .Categoria = 1,
                .DataAdmissao = EncodeDate(2001, 2, 3),
                .Nome = QStringLiteral("MARIA"),
                .Total = Decimal::Ler(QString::fromLatin1(total), u'.').value(),
                .Movimentacao = QStringLiteral("I1"),
                .DataMovimentacao = EncodeDate(2008, 3, 4)};
    }
    // Counts one protocol code's rows in a table. The code is bound as a parameter, and only the
    // fixed table names written in this file are concatenated into the SQL.
    int Contar(const QString& tabela, const QString& codigo)
    {
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT COUNT(*) FROM ") + tabela
                                          + QStringLiteral(" WHERE CO_PROTOCOLO = ?"),
                                      {Sql::Texto(codigo)});
        return ds->Fields(0).AsInteger();
    }
    BancoTeste b;
    // The whole-second send moment shared by the tests. A stored value carrying 870 ms is expected
    // to read back equal to it.
    const TDateTime envio = Momento(4, 6, 2004, 10, 4, 3);
};

} // namespace

TEST_F(Protocolo, IncluiELocalizaComOTipoPelaDescricao)
{
    TProtocolo p(b.Banco());
    // A fresh TProtocolo already holds identifier "1" before any field is set.
    EXPECT_EQ(p.IdentificadorArquivo, QStringLiteral("1"));
    p.CodigoProtocolo = QStringLiteral("12345678123456781234567812345678");
    p.DataEnvio = Momento(4, 6, 2004, 10, 4, 3, 870); // the milliseconds are not kept
    p.DescricaoArquivo = QStringLiteral("Solicitação de Saldo Rescisório");
    // Stored with leading spaces, which are expected to be trimmed when the row is read back.
    p.IdentificadorArquivo = QStringLiteral("  200406041004038700000000131");
    p.Certificado = QStringLiteral("01112223330001810000012345");
    // NumeroArquivo is not set here, so Incluir fills it in from DescricaoArquivo; this
    // description is expected to give 7.
    p.Incluir();
    EXPECT_EQ(p.NumeroArquivo, 7);

    TProtocolo lido(b.Banco());
    lido.CodigoProtocolo = p.CodigoProtocolo;
    ASSERT_TRUE(lido.LocalizarPorProtocolo());
    EXPECT_EQ(lido.DataEnvio, envio);
    EXPECT_EQ(lido.NumeroArquivo, 7);
    EXPECT_EQ(lido.DescricaoArquivo, QStringLiteral("Solicitação de Saldo Rescisório"));
    EXPECT_EQ(lido.IdentificadorArquivo, QStringLiteral("200406041004038700000000131")) << "trimmed";
    EXPECT_EQ(lido.Certificado, p.Certificado);
    // A new protocol reads back as valid "S" with a DataNula return date.
    EXPECT_EQ(lido.ArquivoValido, QStringLiteral("S"));
    EXPECT_EQ(lido.DataRetorno, DataNula);

    // A description matching no type makes Incluir throw ENegocio with code "0144" instead of
    // storing the row.
    TProtocolo semTipo(b.Banco());
    semTipo.CodigoProtocolo = QStringLiteral("9");
    semTipo.DataEnvio = envio;
    semTipo.DescricaoArquivo = QStringLiteral("Tipo que não existe");
    try {
        semTipo.Incluir();
        FAIL() << "a protocol without type was stored";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("0144"));
    }
    // The same key twice is a database failure, and it rises.
    EXPECT_THROW(p.Incluir(), EBancoDados);
}

// The file is built under CodigoProvisorio and DataProvisoria. ConfirmarProvisorio then moves the
// lines, companies and workers to the real key set afterwards.
TEST_F(Protocolo, ProvisorioLevaLinhasEmpresasETrabalhadoresParaAChaveDoOperador)
{
    const QString xx = TProtocolo::CodigoProvisorio;
    const TDateTime provisoria = TProtocolo::DataProvisoria();
    // The unit of work is opened before any write and confirmed only after ConfirmarProvisorio, so
    // the provisional rows and their move are committed together.
    TUnidadeTrabalho unidade(b.Banco());
    TProtocolo p(b.Banco());
    p.NumeroArquivo = 3;
    p.IncluirProvisorio();
    p.IncluirLinhaArquivo(1, QStringLiteral("00 CABEÇALHO   "));
    p.IncluirLinhaArquivo(2, QStringLiteral("10 EMPRESA"));
    p.IncluirEmpresaEnviada(Empresa(xx, provisoria, 11222333000181));
    p.IncluirEmpresaEnviada(Empresa(xx, provisoria, 99888777000166));
    p.IncluirTrabalhadorEnviado(Trabalhador(xx, provisoria, 11222333000181, 12345678901, "100.10"));
    p.IncluirTrabalhadorEnviado(Trabalhador(xx, provisoria, 11222333000181, 10987654321, "0.05"));
    // The totals run after both workers are in. The first company gets 100.10 + 0.05 = 100.15, and
    // the second, with no workers, keeps a null total.
    p.AtualizarTotaisEmpresas();
    // Only the key, bar code and collection date are given. The name is expected to remain
    // "EMPRESA" afterwards, so fields that are left unset are not overwritten.
    p.AlterarEmpresaEnviada({.Protocolo = xx,
                             .DataEnvio = provisoria,
                             .TipoInscricao = 1,
                             .Inscricao = 11222333000181,
                             .CodigoBarras = Linha1,
                             .DataRecolhimento = EncodeDate(2004, 6, 10)});

    // The real key is set only once the file is built, and ConfirmarProvisorio moves everything to
    // these values.
    p.CodigoProtocolo = QStringLiteral("11112222333344445555666677778888");
    p.DataEnvio = envio;
    p.IdentificadorArquivo = QString(30, u'7');
    // Returns true when rows moved; the same call at the end returns false once the provisional
    // key is empty.
    ASSERT_TRUE(p.ConfirmarProvisorio());
    unidade.Confirmar();

    // None of the four tables keeps a row under the provisional code.
    for (const char* tabela :
         {"VTQTBG13_PROTOCOLO", "VTQTBG14_OCORRENCIA_GUIA", "VTQTBG15_ENVIO_EMPRESA", "VTQTBG16_ENVIO_EMPREGADO"})
        EXPECT_EQ(Contar(QLatin1String(tabela), xx), 0) << tabela;
    EXPECT_EQ(Contar(QStringLiteral("VTQTBG14_OCORRENCIA_GUIA"), p.CodigoProtocolo), 2);
    // Line text comes back byte for byte, including its accent and trailing spaces.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM VTQTBG14_OCORRENCIA_GUIA WHERE NU_LINHA = 1")),
              QStringLiteral("00 CABEÇALHO   "));

    auto empresas = p.ConsultarEmpresasEnviadas(p.CodigoProtocolo);
    ASSERT_EQ(empresas->RecordCount(), 2);
    ASSERT_TRUE(empresas->Locate(QStringLiteral("NU_INSCRICAO_ENVIO"), QStringLiteral("11222333000181")));
    EXPECT_EQ(empresas->FieldByName(QStringLiteral("VR_TOTAL_RECOLHIDO")).AsDecimal(),
              Decimal::Ler(QStringLiteral("100.15"), u'.').value());
    EXPECT_EQ(empresas->FieldByName(QStringLiteral("CO_BARRAS_ENVIO_EMPRESA")).AsString(), Linha1);
    EXPECT_EQ(empresas->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), QStringLiteral("EMPRESA"));
    EXPECT_EQ(empresas->FieldByName(QStringLiteral("DT_RECOLHIMENTO_ENVIO_EMPRESA")).AsDateTime(),
              EncodeDate(2004, 6, 10));
    // A company without workers keeps no total.
    ASSERT_TRUE(empresas->Locate(QStringLiteral("NU_INSCRICAO_ENVIO"), QStringLiteral("99888777000166")));
    EXPECT_TRUE(empresas->FieldByName(QStringLiteral("VR_TOTAL_RECOLHIDO")).IsNull());

    // Workers are filtered by protocol and company inscription: the first company has two and the
    // second has none.
    auto trabalhadores = p.ConsultarTrabalhadoresEnviados(p.CodigoProtocolo, 11222333000181);
    EXPECT_EQ(trabalhadores->RecordCount(), 2);
    EXPECT_EQ(p.ConsultarTrabalhadoresEnviados(p.CodigoProtocolo, 99888777000166)->RecordCount(), 0);

    // Nothing left under the provisional key: a second confirmation moves nothing.
    EXPECT_FALSE(p.ConfirmarProvisorio());
}

// An alteration carrying only key fields throws ENegocio with an empty code. An alteration naming
// an unknown inscription throws ENegocio with "0144".
TEST_F(Protocolo, AlterarEmpresaSemNadaOuSemLinhaFalha)
{
    Enviar(QStringLiteral("1"), envio, 3);
    TProtocolo p(b.Banco());
    p.IncluirEmpresaEnviada(Empresa(QStringLiteral("1"), envio, 11222333000181));
    // Only the key: there is nothing to set.
    try {
        p.AlterarEmpresaEnviada(
            {.Protocolo = QStringLiteral("1"), .DataEnvio = envio, .TipoInscricao = 1, .Inscricao = 11222333000181});
        FAIL() << "an update with nothing to set went through";
    } catch (const ENegocio& e) {
        EXPECT_TRUE(e.Codigo().isEmpty()) << "an internal fault, not a stored message";
    }
    try {
        p.AlterarEmpresaEnviada(Empresa(QStringLiteral("1"), envio, 55666777000188, Linha1));
        FAIL() << "a missing company was taken as stored";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("0144"));
    }
}

// The return is located by IdentificadorArquivo. The boolean becomes ArquivoValido ("false" gives
// "N" and "true" gives "S"). A DataNula date stores the server time, and an unknown identifier
// returns false.
TEST_F(Protocolo, RetornoPeloIdentificadorComDataOuDiaDoServidor)
{
    Enviar(QStringLiteral("1"), envio, 7);
    Enviar(QStringLiteral("2"), envio, 7);
    TProtocolo p(b.Banco());
    p.IdentificadorArquivo = QStringLiteral("ID1");
    ASSERT_TRUE(p.RegistrarRetorno(false, Momento(5, 6, 2004, 8, 0, 0)));
    p.IdentificadorArquivo = QStringLiteral("ID2");
    ASSERT_TRUE(p.RegistrarRetorno(true, DataNula));
    p.IdentificadorArquivo = QStringLiteral("ID3");
    EXPECT_FALSE(p.RegistrarRetorno(true, DataNula));

    TProtocolo lido(b.Banco());
    lido.CodigoProtocolo = QStringLiteral("1");
    ASSERT_TRUE(lido.LocalizarPorProtocolo());
    EXPECT_EQ(lido.ArquivoValido, QStringLiteral("N"));
    EXPECT_EQ(lido.DataRetorno, Momento(5, 6, 2004, 8, 0, 0));
    EXPECT_EQ(lido.NumeroArquivo, 7) << "the rest of the row is kept";
    lido.CodigoProtocolo = QStringLiteral("2");
    ASSERT_TRUE(lido.LocalizarPorProtocolo());
    EXPECT_EQ(lido.ArquivoValido, QStringLiteral("S"));
    // The expected value is read from the server after the write, so it assumes the server time
    // does not move between the two reads.
    EXPECT_EQ(lido.DataRetorno, ConsultasBanco::DataHoraServidor(b.Banco(), false));
}

// Protocols "1" and "2" each hold one company, with Linha1 and Linha2 respectively. Unknown and
// empty lines change nothing. Linha2 marks only protocol 2 as returned and valid, and the
// processing date reaches only its company.
TEST_F(Protocolo, RetornoEProcessamentoPelaLinhaDigitavel)
{
    Enviar(QStringLiteral("1"), envio, 3);
    Enviar(QStringLiteral("2"), envio, 3);
    TProtocolo p(b.Banco());
    p.IncluirEmpresaEnviada(Empresa(QStringLiteral("1"), envio, 11222333000181, Linha1));
    p.IncluirEmpresaEnviada(Empresa(QStringLiteral("2"), envio, 11222333000181, Linha2));

    p.RegistrarRetornoCodigoBarras(QString(48, u'9'));
    p.RegistrarRetornoCodigoBarras(QString());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG13_PROTOCOLO WHERE DT_RETORNO_PROTOCOLO IS NOT NULL")), 0)
        << "an unknown line changes nothing";

    p.RegistrarRetornoCodigoBarras(Linha2);
    p.RegistrarProcessamento(Linha2, EncodeDate(2004, 6, 20));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT CO_PROTOCOLO FROM VTQTBG13_PROTOCOLO WHERE DT_RETORNO_PROTOCOLO IS NOT "
                                     "NULL AND IC_ARQUIVO_VALIDO = 'S'")),
              QStringLiteral("2"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT CO_PROTOCOLO FROM VTQTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = "
                                     "'2004-06-20'")),
              QStringLiteral("2"));
    // The company of protocol 1 still has no processing date.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO IS NULL")), 1);
}

// Protocol E has type 6 and is left out. The others are ordered by type description and then by
// send moment, so B comes before A, whose moment is later.
TEST_F(Protocolo, ListaPorTiposEmOrdemDeDescricaoEEnvio)
{
    Enviar(QStringLiteral("A"), envio + 1, 3);
    Enviar(QStringLiteral("B"), envio, 3);
    Enviar(QStringLiteral("C"), envio, 9);
    Enviar(QStringLiteral("D"), envio, 7);
    Enviar(QStringLiteral("E"), envio, 6);
    TProtocolo p(b.Banco());
    ASSERT_TRUE(p.ListarPorTipos({3, 7, 9}));
    QStringList codigos;
    // Walks the listed rows with Fim and Proximo, and each step loads CodigoProtocolo.
    for (; !p.Fim(); p.Proximo())
        codigos << p.CodigoProtocolo;
    // "Arquivo de Recolhimento…" < "Nova Transmissão…" < "Solicitação de Saldo…"
    EXPECT_EQ(codigos,
              (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
    // No matching type returns false and leaves zero records. An empty type list also returns
    // false.
    EXPECT_FALSE(p.ListarPorTipos({1, 2}));
    EXPECT_EQ(p.QuantidadeRegistros(), 0);
    EXPECT_FALSE(p.ListarPorTipos({}));
}

// Two protocols are each given one line, one company and one worker. Excluir on "1" must clear all
// four tables for that code while "2" keeps one row in each.
TEST_F(Protocolo, ExcluirLevaOQueOProtocoloCarregou)
{
    for (const char* codigo : {"1", "2"}) {
        const QString c = QLatin1String(codigo);
        Enviar(c, envio, 3);
        TProtocolo p(b.Banco());
        p.CodigoProtocolo = c;
        p.DataEnvio = envio;
        p.IncluirLinhaArquivo(1, QStringLiteral("LINHA"));
        p.IncluirEmpresaEnviada(Empresa(c, envio, 11222333000181));
        p.IncluirTrabalhadorEnviado(Trabalhador(c, envio, 11222333000181, 12345678901, "1.00"));
    }
    TProtocolo p(b.Banco());
    p.CodigoProtocolo = QStringLiteral("1");
    p.DataEnvio = envio;
    p.Excluir();
    for (const char* tabela :
         {"VTQTBG13_PROTOCOLO", "VTQTBG14_OCORRENCIA_GUIA", "VTQTBG15_ENVIO_EMPRESA", "VTQTBG16_ENVIO_EMPREGADO"}) {
        EXPECT_EQ(Contar(QLatin1String(tabela), QStringLiteral("1")), 0) << tabela;
        EXPECT_EQ(Contar(QLatin1String(tabela), QStringLiteral("2")), 1) << tabela;
    }
}

TEST_F(Protocolo, TextosHostisGuardadosComoVieram)
{
    // The table count is taken before any insert; it is compared at the end to show that no stored
    // text created or dropped anything.
    const int tabelas = b.Contar(QStringLiteral("FROM RDB$RELATIONS"));
    int n = 0;
    for (const QString& v : ValoresHostis(30)) {
        ++n;
        // Each hostile value gets its own send moment and its own inscription n, so it forms a
        // separate key.
        const TDateTime quando = envio + n;
        TProtocolo p(b.Banco());
        p.CodigoProtocolo = v;
        p.DataEnvio = quando;
        p.NumeroArquivo = 3;
        p.IdentificadorArquivo = v;
        p.Certificado = v + v;
        p.Incluir();
        p.IncluirLinhaArquivo(1, v);
        p.IncluirEmpresaEnviada(
            {.Protocolo = v, .DataEnvio = quando, .TipoInscricao = 1, .Inscricao = n, .Nome = v, .CodigoBarras = v});
        TTrabalhadorEnviado t = Trabalhador(v, quando, n, 1, "1.00");
        t.Nome = v;
        p.IncluirTrabalhadorEnviado(t);

        TProtocolo lido(b.Banco());
        lido.IdentificadorArquivo = v;
        ASSERT_TRUE(lido.LocalizarPorIdentificador()) << v.toStdString();
        EXPECT_EQ(lido.CodigoProtocolo, v);
        EXPECT_EQ(lido.Certificado, v + v);
        auto empresas = lido.ConsultarEmpresasEnviadas(v);
        ASSERT_EQ(empresas->RecordCount(), 1) << v.toStdString();
        EXPECT_EQ(empresas->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), v);
        auto trabalhadores = lido.ConsultarTrabalhadoresEnviados(v, n);
        ASSERT_EQ(trabalhadores->RecordCount(), 1);
        EXPECT_EQ(trabalhadores->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString(), v);

        // The same text is used as the bar-code line; finding its company must set a positive
        // return date on the protocol.
        lido.RegistrarRetornoCodigoBarras(v);
        ASSERT_TRUE(lido.LocalizarPorProtocolo());
        EXPECT_GT(lido.DataRetorno, 0) << v.toStdString();
    }
    // A code longer than its column finds nothing instead of failing.
    TProtocolo p(b.Banco());
    // Sixty nines, which the expected-behaviour comment above describes as longer than the code
    // column; the lookup returns false instead of throwing.
    p.CodigoProtocolo = QString(60, u'9');
    EXPECT_FALSE(p.LocalizarPorProtocolo());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM RDB$RELATIONS")), tabelas);
    // Exactly one protocol row exists for each hostile value stored.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG13_PROTOCOLO")), n) << "no text ran as a statement";
}
