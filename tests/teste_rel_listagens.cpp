/*
 * Tests the listings from TRelCadastro, TRelSaldos and TRelEnvios over a base that always holds
 * one responsible and one company establishment. Conteudo flattens a listing into one '|'-joined
 * string for substring checks. InserirEnvio stores a protocol with one company row and one worker
 * row directly through SQL. The tests check several things: empty listings raise RE0086, each
 * listing shows its expected texts, OrdemRelatorio turns order choices into SQL terms, balances
 * follow the order asked, and headings and values survive PDF output unbroken.
 */
#include "db/TIbxUtils.h"
#include "reports/TRelCadastro.h"
#include "reports/TRelEnvios.h"
#include "reports/TRelSaldos.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/PdfTeste.h"
#include "util/ENegocio.h"
#include "util/Exception.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// Everything a listing shows, as one text.
QString Conteudo(const TListagem& r)
{
    // The subtitle is included even when empty. None of the expected texts contains '|', so a
    // match can never span two fields.
    QStringList t{r.Titulo, r.Subtitulo};
    t << r.Cabecalho;
    for (const TColunaListagem& c : r.Colunas)
        t << c.Titulo;
    for (const TLinhaListagem& l : r.Linhas)
        t << l.Textos;
    return t.join(u'|');
}

void InserirEnvio(TIbxUtils& banco, const QString& protocolo, int tipoArquivo)
{
    // The same send-date parameter goes into all three inserts. Together with the protocol, it
    // links the worker and company rows to the protocol row.
    const TParametro envio = Sql::Data(EncodeDate(2024, 4, 2) + 0.5, false);
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO) "
                                    "VALUES (?, ?, ?)"),
                     {Sql::Texto(protocolo), envio, Sql::Numero(tipoArquivo)});
    banco.ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_TIPO_INSCRICAO_ENVIO, "
                       "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA, "
                       "DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {Sql::Texto(protocolo), envio, Sql::Numero(1), Sql::Numero(CNPJEmpresa), Sql::Texto(QStringLiteral("EMPRESA")),
         Sql::Valor(Decimal::DeCentavos(54000)), Sql::Texto(QString(48, u'8')), Sql::Data(EncodeDate(2024, 4, 5))});
    banco.ExecuteSQL(
        QStringLiteral(
            "INSERT INTO VTQTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_TIPO_INSCRICAO_ENVIO, "
            "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, "
            "CO_MOVIMENTACAO, DT_MOVIMENTACAO, VR_TOTAL_RECOLHIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Sql::Texto(protocolo), envio, Sql::Numero(1), Sql::Numero(CNPJEmpresa), Sql::Numero(PISValido), Sql::Numero(1),
         Sql::Data(EncodeDate(2015, 3, 2)), Sql::Texto(QStringLiteral("JOSE DA SILVA")),
         Sql::Texto(QStringLiteral("I1")), Sql::Data(EncodeDate(2024, 3, 29)), Sql::Valor(Decimal::DeCentavos(54000))});
}

// Only the file type and, optionally, the protocol are set. Every other filter field keeps its
// default.
TFiltroEnvios Filtro(int tipo, const QString& protocolo = QString())
{
    TFiltroEnvios f;
    f.TipoArquivo = tipo;
    f.Protocolo = protocolo;
    return f;
}

class Listagens : public ::testing::Test {
protected:
    // The responsible "ESCRITORIO" becomes the RESPONSÁVEL header, and the company's data feeds
    // the company listing and the EMPRESA group lines.
    void SetUp() override
    {
        InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    }
    BancoTeste b;
};

} // namespace

TEST_F(Listagens, SemLinhasNaoHaRelatorio)
{
    // Only the two establishments exist, with no workers, alterations, balances or sends. Every
    // builder here must therefore refuse with RE0086. The company listing is absent because it
    // does have rows.
    const std::function<TListagem()> vazias[] = {
        [&] { return TRelCadastro(b.Banco()).Trabalhadores({}, TOrdemTrabalhadores::Nome); },
        [&] { return TRelCadastro(b.Banco()).AlteracaoCadastral(); },
        [&] { return TRelSaldos(b.Banco()).OcorrenciaSaldo(); },
        [&] { return TRelSaldos(b.Banco()).SaldoEmpresa(1, CNPJEmpresa); },
        [&] { return TRelSaldos(b.Banco()).SaldoTrabalhador(ChavePadrao()); },
        [&] { return TRelEnvios(b.Banco()).ArquivosEnviados({}); },
    };
    for (const auto& montar : vazias) {
        try {
            montar();
            ADD_FAILURE() << "relatório vazio montado";
        } catch (const ENegocio& e) {
            EXPECT_EQ(e.Codigo(), QStringLiteral("RE0086"));
        }
    }
}

// Each listing on a small fixture: its title, grouping and columns as printed.
TEST_F(Listagens, CadaListagemMostraSeusDados)
{
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    // Account 4242 with balance 1234.56, shown as "1.234,56" and as the worker's code in the
    // listings below.
    InserirConta(b.Banco(), chave, 4242, 0, "1234.56");
    // The key's column list and its placeholders are followed by five more columns and five more
    // markers. These must stay equal in number to the five parameters appended after the key's
    // own.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (") + TChaveVinculo::Colunas()
                             + QStringLiteral(", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                                              "NU_EMPRESA_VORNA_ALT_CADASTRAL, NU_EMPREGADO_VORNA_ALT_CDSTL) VALUES (")
                             + TChaveVinculo::Marcas() + QStringLiteral(", ?, ?, ?, ?, ?)"),
                         chave.Parametros()
                             + TParametros{Sql::Numero(406), Sql::Texto(QStringLiteral("JOSE DA SILVA ANTIGO")),
                                           Sql::Texto(QStringLiteral("S")), Sql::Numero(77), Sql::Numero(4242)});
    // Three protocols with file types 3, 6 and 7. ArquivosEnviados({}) shows the first, and
    // Filtro(6) and Filtro(7) select the other two. Protocols print as four dotted blocks of
    // eight.
    InserirEnvio(b.Banco(), QStringLiteral("11112222333344445555666677778888"), 3);
    InserirEnvio(b.Banco(), QStringLiteral("99990000999900009999000099990000"), 6);
    InserirEnvio(b.Banco(), QStringLiteral("12121212343434345656565678787878"), 7);

    const struct {
        const char* nome;
        std::function<TListagem()> montar;
        std::vector<const char*> textos;
    } casos[] = {
        {"empresas",
         [&] { return TRelCadastro(b.Banco()).Empresas(); },
         {"RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE", "RESPONSÁVEL: 00.000.000/0001-91 - ESCRITORIO", "SIMPLES",
          "11.222.333/0001-81", "6201501", "70.040-010"}},
        {"trabalhadores",
         [&] {
             return TRelCadastro(b.Banco()).Trabalhadores({{1, CNPJEmpresa}}, TOrdemTrabalhadores::PIS);
         },
         {"RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE", "EMPRESA: 11.222.333/0001-81 - EMPRESA", "CART  TRAB",
          "120.56412.54-5", "JOSE DA SILVA", "02/03/2015", "01"}},
        {"alteracoes",
         [&] { return TRelCadastro(b.Banco()).AlteracaoCadastral(); },
         {"CÓDIGO DA EMPRESA NA VORNA: 77", "JOSE DA SILVA ANTIGO", "NOVO CONTEÚDO DO CAMPO", "4242"}},
        {"ocorrencia-saldo",
         [&] { return TRelSaldos(b.Banco()).OcorrenciaSaldo(chave); },
         {"RESPONSÁVEL: 00.000.000/0001-91 - ESCRITORIO", "CÓDIGO DO TRABALHADOR NA VORNA", "4242", "OCORRÊNCIA : 0"}},
        {"saldo-empresa",
         [&] { return TRelSaldos(b.Banco()).SaldoEmpresa(1, CNPJEmpresa, {TColunaSaldos::PIS}); },
         {"INFORMAÇÃO DE SALDO PARA FINS RESCISÓRIOS - IS (LEI 8.036/90 - Art. 18)", "1.234,56", "10/03/2024",
          "CRED. JUROS"}},
        {"saldo-trabalhador",
         [&] { return TRelSaldos(b.Banco()).SaldoTrabalhador(chave); },
         {"INFORMAÇÃO DE SALDO RECISÓRIO (LEI 8.036/90 - Art. 18)", "SALDO PARA FINS RESCISÓRIOS : R$ 1.234,56",
          "PIS/PASEP: 120.56412.54-5"}},
        {"enviados",
         [&] { return TRelEnvios(b.Banco()).ArquivosEnviados({}); },
         {"RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS ", "PROTOCOLO: 11112222.33334444.55556666.77778888",
          "TOTAL RECOLHIDO: 540,00", "29/03/2024 - I1"}},
        {"reenvio",
         [&] { return TRelEnvios(b.Banco()).ArqSolicitaReenvio(Filtro(6)); },
         {"RELATÓRIO PARA CONFERÊNCIA", "CNPJ", "88888888888 8 88888888888 8 88888888888 8 88888888888 8",
          "05/04/2024"}},
        {"solicitacao-saldo",
         [&] { return TRelEnvios(b.Banco()).ArqSolicitaSaldo(Filtro(7)); },
         {"PROTOCOLO: 12121212.34343434.56565656.78787878", "JOSE DA SILVA"}},
    };
    // Each expected text must appear somewhere in the flattened listing. On failure, the message
    // prints the whole text to show what was produced.
    for (const auto& c : casos) {
        const QString texto = Conteudo(c.montar());
        for (const char* esperado : c.textos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << c.nome << ": " << esperado << "\n"
                                                                     << texto.toStdString();
    }
    // The protocol filter takes the code with or without its dots.
    EXPECT_THROW(TRelEnvios(b.Banco()).ArquivosEnviados(Filtro(3, QStringLiteral("1111.2222"))), ENegocio);
    EXPECT_EQ(TRelEnvios(b.Banco())
                  .ArquivosEnviados(Filtro(3, QStringLiteral("11112222.33334444.55556666.77778888")))
                  .QuantidadeDetalhes(),
              1);
}

// An order reaches the SQL only as one of the report's own columns: a name
// the command line gives is one of the four or nothing, and a value forced
// outside its enumeration is refused rather than printed in some order.
TEST(OrdensRelatorio, SoColunasDoRelatorio)
{
    // Raw column names, a DESC suffix, extra SQL and the empty string all map to nullopt. Only the
    // four listed names give a column.
    const struct {
        const char* Nome;
        std::optional<TColunaSaldos> Coluna;
    } nomes[] = {{"nome", TColunaSaldos::Nome},
                 {"PIS", TColunaSaldos::PIS},
                 {"Admissao", TColunaSaldos::Admissao},
                 {"saldo", TColunaSaldos::Saldo},
                 {"NU_PIS", std::nullopt},
                 {"NO_EMPREGADO DESC", std::nullopt},
                 {"nome; DROP TABLE VTQTBG02_EMPRESA", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& n : nomes)
        EXPECT_EQ(OrdemRelatorio::ColunaSaldos(QString::fromUtf8(n.Nome)), n.Coluna) << n.Nome;

    // The alias passed in prefixes the column, and the descending direction adds DESC.
    EXPECT_EQ(OrdemRelatorio::Termos(TOrdemSaldos{TColunaSaldos::PIS, TSentidoOrdem::Decrescente}, QStringLiteral("C")),
              QStringLiteral("C.NU_PIS DESC"));
    EXPECT_EQ(OrdemRelatorio::Termos(TOrdemEnvios{}), QString()) << "the protocol's order alone";
    // Values forced outside the enumeration throw Exception instead of producing SQL text.
    EXPECT_THROW(OrdemRelatorio::Termos(TOrdemSaldos{static_cast<TColunaSaldos>(4)}), Exception);
    EXPECT_THROW(OrdemRelatorio::Termos(TOrdemGuias{static_cast<TColunaGuias>(-1)}), Exception);
}

// The balances print in the order asked, each direction.
TEST_F(Listagens, SaldoEmpresaNaOrdemPedida)
{
    // Two workers of the same company: ZE with 10.00 and ANA with 20.00, so ordering by name and
    // by balance give opposite results.
    InserirConta(b.Banco(), InserirTrabalhador(b.Banco(), ChavePadrao()), 1, 0, "10.00", QStringLiteral("ZE SILVA"));
    InserirConta(b.Banco(), InserirTrabalhador(b.Banco(), ChavePadrao(CNPJEmpresa, OutroPISValido)), 2, 0, "20.00",
                 QStringLiteral("ANA SILVA"));
    // Collects the two names in the order their rows appear, ignoring every other row.
    const auto nomes = [&](const TOrdemSaldos& ordem) {
        QStringList lidos;
        for (const TLinhaListagem& l : TRelSaldos(b.Banco()).SaldoEmpresa(1, CNPJEmpresa, ordem).Linhas)
            for (const char* nome : {"ANA SILVA", "ZE SILVA"})
                if (l.Textos.contains(QLatin1String(nome)))
                    lidos << QLatin1String(nome);
        return lidos;
    };
    const QStringList anaPrimeiro{QStringLiteral("ANA SILVA"), QStringLiteral("ZE SILVA")};
    const QStringList zePrimeiro{QStringLiteral("ZE SILVA"), QStringLiteral("ANA SILVA")};
    // The default order puts ANA first. Name descending and balance ascending (10 before 20) put
    // ZE first, and balance descending puts ANA first again.
    EXPECT_EQ(nomes({}), anaPrimeiro);
    EXPECT_EQ(nomes({TColunaSaldos::Nome, TSentidoOrdem::Decrescente}), zePrimeiro);
    EXPECT_EQ(nomes({TColunaSaldos::Saldo}), zePrimeiro);
    EXPECT_EQ(nomes({TColunaSaldos::Saldo, TSentidoOrdem::Decrescente}), anaPrimeiro);
}

// Printed, a heading never breaks inside a word and a short value (the CEP,
// dates, inscriptions) stays on its line: read back from the PDF as the user
// sees it, each word of every heading and each value is there whole.
TEST_F(Listagens, CabecalhosEValoresInteirosNoPdf)
{
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    InserirConta(b.Banco(), chave, 4242, 0, "1234.56");
    QTemporaryDir pasta;
    const struct {
        const char* nome;
        std::function<TListagem()> montar;
        std::vector<const char*> valores;
    } casos[] = {
        {"empresas", [&] { return TRelCadastro(b.Banco()).Empresas(); }, {"70.040-010", "11.222.333/0001-81"}},
        {"trabalhadores",
         [&] { return TRelCadastro(b.Banco()).Trabalhadores({{1, CNPJEmpresa}}, TOrdemTrabalhadores::PIS); },
         {"120.56412.54-5", "02/03/2015"}},
        {"saldo-empresa",
         [&] { return TRelSaldos(b.Banco()).SaldoEmpresa(1, CNPJEmpresa, {TColunaSaldos::PIS}); },
         {"1.234,56", "10/03/2024"}},
    };
    for (const auto& c : casos) {
        const TListagem listagem = c.montar();
        const QString pdf = pasta.filePath(QLatin1String(c.nome) + QStringLiteral(".pdf"));
        GravarPdf(listagem, pdf);
        // Words as pdftotext lays them out: a word cut by a line break reads as two.
        const QStringList palavras = TextoPdf(pdf).split(QRegularExpression(QStringLiteral("\\s+")));
        // Each word of each column title must come out of the PDF as a whole whitespace-separated
        // word.
        for (const TColunaListagem& coluna : listagem.Colunas)
            for (const QString& palavra : coluna.Titulo.split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(palavras.contains(palavra)) << c.nome << ": " << palavra.toStdString();
        // Each short value must also appear as one unbroken word, for example "70.040-010" and
        // "1.234,56".
        for (const char* valor : c.valores)
            EXPECT_TRUE(palavras.contains(QString::fromUtf8(valor))) << c.nome << ": " << valor;
    }
}
