// The operator's processed guide file: validated whole in three passes, then
// its guides stored and the closed bonds moved to processed.
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TArqRetornoGuia.h"
#include "layout/LayoutRecolhimento.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "support/GuiasTeste.h"
#include "util/TUtilitarios.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using U = TUtilitarios;

namespace {

struct Achado {
    int mensagem = 0;
    int linha = 0;
    QString conteudo;
};

class ArquivoGuia : public ::testing::Test {
protected:
    TResultadoTarefa Carregar(const QByteArray& bytes)
    {
        TOrigemCarga origem{QStringLiteral("GUIAS.TXT"), bytes, QStringLiteral("23/04/2024"), false};
        TTarefa tarefa(b.Banco(), TModoTarefa::Guias, std::make_unique<TCarregadorGuias>(b.Banco(), origem));
        return tarefa.Executar();
    }
    QList<Achado> Achados()
    {
        QList<Achado> achados;
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM "
                                                     "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 "
                                                     "ORDER BY NU_INCONSISTENCIA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            achados.append({ds->Fields(0).AsInteger(), ds->Fields(1).AsInteger(), ds->Fields(2).AsString().trimmed()});
        return achados;
    }
    int Processados()
    {
        return b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"));
    }
    // Nothing of the file reached the guides, the sent companies or the bonds.
    void EsperarNadaCarregado()
    {
        EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA")), 0);
        EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL")), 0);
        EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO IS NOT NULL")), 0);
        EXPECT_EQ(Processados(), 0);
    }

    BancoTeste b;
};

// A field of line `i`, as its record lays it out.
void Definir(QStringList& linhas, int i, std::string_view campo, const QString& texto)
{
    const Layout::TCampo& c = Layout::RegistroDoTipo(linhas[i].left(2).toInt())->Campo(campo);
    linhas[i].replace(c.Inicio - 1, c.Largura, texto.rightJustified(c.Largura, u'0').right(c.Largura));
}

QString Campo(const QStringList& linhas, int i, std::string_view campo)
{
    const Layout::TCampo& c = Layout::RegistroDoTipo(linhas[i].left(2).toInt())->Campo(campo);
    return linhas[i].mid(c.Inicio - 1, c.Largura);
}

// A well-formed bar code the operator never received.
QString CodigoDesconhecido()
{
    const QString resto = QStringLiteral("0000001234502392024042200000000009999") + QStringLiteral("1");
    const QString semDigito = QStringLiteral("858") + resto.rightJustified(40, u'0');
    return QStringLiteral("858") + QString::number(U::DigitoModulo11(semDigito)) + resto.rightJustified(40, u'0');
}

} // namespace

// Two companies, the first worker of each with a second bond in it: every
// guide and worker line is stored with the operator's data, the sent
// companies and the protocol are marked, the bonds reach state 3 and keep it
// after a restart; loading the same file again changes no count.
TEST_F(ArquivoGuia, CarregaGuiasEMarcaOsVinculosProcessados)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 2, true);
    const QByteArray arquivo = GuiasTeste::Bytes(GuiasTeste::ArquivoProcessado(cenario));
    b.Contexto().Arvore().MontarArvore();

    TResultadoTarefa r = Carregar(arquivo);
    ASSERT_TRUE(r.Sucesso()) << r.Codigo.toStdString();
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = 104 AND NU_AGENCIA = 1234 "
                                      "AND DT_QUITACAO = '2024-04-22' AND DT_PROCESSAMENTO = '2024-04-23' "
                                      "AND DT_RECOLHIMENTO = '2024-04-22'")),
              2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE VR_DEPOSITO_ANTERIOR_RESCISAO = 1.00 "
                                      "AND VR_MULTA_CNTRO_MULTA_RESCISORIA = 1.19 AND VR_MULTA_RESCISORIA = 5000")),
              6);
    const QString linha0 = U::LinhaDigitavel(cenario.Empresas[0].CodigoBarras);
    EXPECT_EQ(
        b.Valor(QStringLiteral("SELECT COUNT(*) FROM VTQTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '") + linha0 + u'\''),
        QStringLiteral("3"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2024-04-23'")), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG13_PROTOCOLO WHERE IC_ARQUIVO_VALIDO = 'S' AND "
                                      "DT_RETORNO_PROTOCOLO IS NOT NULL")),
              1);
    EXPECT_EQ(Processados(), 6);

    // The tree moves on the thread that owns it, when the completion applies the change.
    TArvore& arvore = b.Contexto().Arvore();
    ASSERT_TRUE(r.AtualizarArvore);
    EXPECT_EQ(arvore.ContarTrabalhadores({3}, false), 0);
    r.AtualizarArvore(arvore);
    EXPECT_EQ(arvore.ContarTrabalhadores({3}, false), 6);
    EXPECT_EQ(arvore.ContarTrabalhadores({2}, false), 0);

    b.Desconectar();
    b.Conectar();
    EXPECT_EQ(Processados(), 6);

    r = Carregar(arquivo);
    ASSERT_TRUE(r.Sucesso()) << r.Codigo.toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG08_GUIA_TOTALIZADORA")), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL")), 6);
}

// The bonds listed for the tree are exactly those the load moved: a closed
// bond of the company that the file does not name stays closed and unlisted,
// one already processed is not listed. Loading the file again lists none and
// stores the worker lines that changed over the ones there.
TEST_F(ArquivoGuia, ListaSoOsVinculosQueMudaram)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 2, true);
    const GuiasTeste::TEmpresaGuia& a = cenario.Empresas[0];
    const TChaveVinculo jaProcessado = a.Vinculos[2];
    const TChaveVinculo foraDoArquivo{1, a.Inscricao, GuiasTeste::PIS(900), 1, EncodeDate(2016, 5, 3)};
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (?, 'ANA')"),
                         {Sql::Numero(foraDoArquivo.PIS)});
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (") + TChaveVinculo::Colunas()
                             + QStringLiteral(", IC_ESTADO_MOVIMENTO) VALUES (") + TChaveVinculo::Marcas()
                             + QStringLiteral(", 2)"),
                         foraDoArquivo.Parametros());
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE ")
                             + TChaveVinculo::Condicao(),
                         jaProcessado.Parametros());
    const auto estado = [&](const TChaveVinculo& c) {
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM VTQTBG04_VINCULO_EMPREGATICIO "
                                                     "WHERE ")
                                          + TChaveVinculo::Condicao(),
                                      c.Parametros());
        return ds->Fields(0).AsInteger();
    };
    const auto carregar = [&](const QStringList& linhas) {
        TArqRetornoGuia arquivo(b.Banco());
        arquivo.NomeArquivo = QStringLiteral("GUIAS.TXT");
        arquivo.AbrirConteudo(GuiasTeste::Bytes(linhas));
        TUnidadeTrabalho unidade(b.Banco());
        EXPECT_TRUE(arquivo.Importar()) << arquivo.CodigoErro.toStdString();
        unidade.Confirmar();
        std::vector<QString> chaves;
        for (const TChaveVinculo& c : arquivo.VinculosProcessados())
            chaves.push_back(c.Texto());
        std::sort(chaves.begin(), chaves.end());
        return chaves;
    };

    QStringList linhas = GuiasTeste::ArquivoProcessado(cenario);
    std::vector<QString> esperados;
    for (const GuiasTeste::TEmpresaGuia& e : cenario.Empresas)
        for (const TChaveVinculo& c : e.Vinculos)
            if (!(c == jaProcessado))
                esperados.push_back(c.Texto());
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(carregar(linhas), esperados);
    EXPECT_EQ(estado(foraDoArquivo), 2);
    EXPECT_EQ(estado(jaProcessado), 3);
    EXPECT_EQ(Processados(), 6);

    // Again, with a name, a birth date and an amount changed on three workers:
    // those rows take the new values, the others stay.
    const auto linhaDoTipo = [&](int tipo, int ordem) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].left(2).toInt() == tipo && ordem-- == 0)
                return i;
        return -1;
    };
    const Layout::TCampo& nome = Layout::RegistroDoTipo(40)->Campo("Nome");
    linhas[linhaDoTipo(40, 0)].replace(nome.Inicio - 1, nome.Largura,
                                       QStringLiteral("MARIA DA SILVA").leftJustified(nome.Largura));
    Definir(linhas, linhaDoTipo(40, 1), "DataNascimento", QStringLiteral("07091981"));
    const auto maisUmCentavo = [&](int i, std::string_view campo) {
        Definir(linhas, i, campo, QString::number(Campo(linhas, i, campo).toLongLong() + 1));
    };
    maisUmCentavo(linhaDoTipo(42, 2), "VR_DEPOSITO_ANTERIOR_RESCISAO");
    maisUmCentavo(linhaDoTipo(80, 0), "Deposito");
    maisUmCentavo(linhaDoTipo(90, 0), "Deposito");
    EXPECT_TRUE(carregar(linhas).empty());
    EXPECT_EQ(estado(foraDoArquivo), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL")), 6);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE NO_EMPREGADO = 'MARIA DA SILVA'")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE DT_NASCIMENTO = '1981-09-07'")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE VR_DEPOSITO_ANTERIOR_RESCISAO = 1.01")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE VR_DEPOSITO_ANTERIOR_RESCISAO = 1.00 "
                                      "AND NO_EMPREGADO = 'JOSE DA SILVA'")),
              4);
}

// One planted defect per case: the file is refused with the finding its
// check records (line numbers from 1) and nothing of it is stored.
//   0 header, 1 company A, 2-5 its two workers (40, 42), 6 its totals (80),
//   7 company B, 8-11 its workers, 12 its totals, 13 trailer.
TEST_F(ArquivoGuia, DefeitoPlantadoRecusaOArquivoInteiro)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 2);
    const QStringList bom = GuiasTeste::ArquivoProcessado(cenario);
    struct Caso {
        const char* defeito;
        std::function<void(QStringList&)> plantar;
        int mensagem, linha;
    } casos[] = {
        {"três linhas", [](QStringList& l) { l = l.mid(0, 3); }, 385, 0},
        {"arquivo cortado", [](QStringList& l) { l.removeLast(); }, 385, 0},
        {"tipo de registro 77", [](QStringList& l) { l[4].replace(0, 2, QStringLiteral("77")); }, 113, 5},
        {"40 seguido de 40", [](QStringList& l) { l.removeAt(3); }, 135, 4},
        {"linha de 499", [](QStringList& l) { l[5].chop(1); }, 410, 6},
        {"linha de 501", [](QStringList& l) { l[5] += u'1'; }, 410, 6},
        {"inscrição com dígito errado",
         [](QStringList& l) { Definir(l, 4, "Inscricao", QStringLiteral("11000000000199")); }, 21, 5},
        {"valor não numérico",
         [](QStringList& l) { Definir(l, 3, "VR_DEPOSITO_ANTERIOR_RESCISAO", QStringLiteral("1A0")); }, 11, 4},
        {"código de barras com dígito errado",
         [](QStringList& l) {
             QString c = Campo(l, 1, "CodigoBarras");
             c[43] = c[43] == u'1' ? u'2' : u'1';
             Definir(l, 1, "CodigoBarras", c);
         },
         242, 2},
        {"guia que não foi enviada", [](QStringList& l) { Definir(l, 1, "CodigoBarras", CodigoDesconhecido()); }, 348,
         2},
        {"trabalhador que não foi enviado",
         [](QStringList& l) {
             for (int i : {4, 5})
                 Definir(l, i, "Pis", QString::number(GuiasTeste::PIS(999)));
         },
         348, 5},
        // Sent bonds are found by the whole key: another category or admission day is another bond.
        {"vínculo enviado em outra categoria",
         [](QStringList& l) {
             const QString outra = Campo(l, 4, "Categoria") == QLatin1String("05") ? QStringLiteral("01")
                                                                                    : QStringLiteral("05");
             for (int i : {4, 5})
                 Definir(l, i, "Categoria", outra);
         },
         348, 5},
        {"vínculo enviado com outra admissão",
         [](QStringList& l) {
             QString data = Campo(l, 4, "DataAdmissao");
             data.replace(0, 2, data.startsWith(QLatin1String("01")) ? QStringLiteral("02") : QStringLiteral("01"));
             for (int i : {4, 5})
                 Definir(l, i, "DataAdmissao", data);
         },
         348, 5},
        {"guia repetida", [](QStringList& l) { Definir(l, 7, "CodigoBarras", Campo(l, 1, "CodigoBarras")); }, 386, 8},
        {"vínculo repetido na empresa", [](QStringList& l) { l.insert(4, l[2]), l.insert(5, l[3]); }, 359, 5},
        {"42 de outra admissão", [](QStringList& l) { Definir(l, 3, "DataAdmissao", QStringLiteral("03032015")); }, 349,
         4},
        {"total de depósitos da empresa",
         [](QStringList& l) { Definir(l, 6, "Deposito", QString::number(Campo(l, 6, "Deposito").toLongLong() + 1)); },
         315, 7},
        {"registro 50 declarado", [](QStringList& l) { Definir(l, 6, "Quantidade50", QStringLiteral("1")); }, 327, 7},
        {"registros 40 do arquivo", [](QStringList& l) { Definir(l, 13, "Quantidade40", QStringLiteral("5")); }, 322,
         14},
        {"autenticação zerada", [](QStringList& l) { Definir(l, 0, "IdentificadorArquivo", QStringLiteral("0")); }, 451,
         1},
        {"data de processamento vazia", [](QStringList& l) { Definir(l, 1, "DataProcessamento", QStringLiteral("0")); },
         212, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.defeito);
        QStringList linhas = bom;
        c.plantar(linhas);
        const TResultadoTarefa r = Carregar(GuiasTeste::Bytes(linhas));
        EXPECT_EQ(r.Situacao, TResultadoTarefa::TSituacao::Falha);
        EXPECT_EQ(r.Codigo, QStringLiteral("0209"));
        const QList<Achado> achados = Achados();
        EXPECT_TRUE(std::any_of(achados.begin(), achados.end(),
                                [&](const Achado& a) { return a.mensagem == c.mensagem && a.linha == c.linha; }))
            << [&] {
                   std::string s;
                   for (const Achado& a : achados)
                       s += std::to_string(a.mensagem) + "@" + std::to_string(a.linha) + " " + a.conteudo.toStdString()
                           + "; ";
                   return s;
               }();
        EsperarNadaCarregado();
    }
    // The findings of a refused file replace those of the run before.
    Carregar(GuiasTeste::Bytes(bom));
    EXPECT_TRUE(Achados().isEmpty());
}

// A stored complement after a bond's movement month refuses that bond's line
// (0441); another bond's complement before its movement does not.
TEST_F(ArquivoGuia, ComplementoGuardadoDepoisDaMovimentacao)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 2);
    const QStringList linhas = GuiasTeste::ArquivoProcessado(cenario);
    const auto complemento = [&](int linha, int ano) {
        b.Banco().ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                           "VR_DEPOSITO) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                           "DT_ADMISSAO_VINCULO, '1', ?, 1, 10 FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ?"),
            {Sql::Numero(ano), Sql::Numero(Campo(linhas, linha, "Pis").toLongLong())});
    };
    complemento(4, 2099);
    complemento(2, 2001);
    Carregar(GuiasTeste::Bytes(linhas));
    QList<int> linhas441;
    for (const Achado& a : Achados())
        if (a.mensagem == 441)
            linhas441 << a.linha;
    EXPECT_EQ(linhas441, QList<int>{5});
    EsperarNadaCarregado();
}

// A finding names its field's text as the line has it, behind its label
// when the check is of digits.
TEST_F(ArquivoGuia, AchadoTrazOTextoDoCampo)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 2);
    QStringList linhas = GuiasTeste::ArquivoProcessado(cenario);
    Definir(linhas, 2, "Cpf", QStringLiteral("1234567890A"));
    Definir(linhas, 2, "Sexo", QStringLiteral("3"));
    Definir(linhas, 3, "VR_DEPOSITO_ANTERIOR_RESCISAO", QStringLiteral("1A0"));
    Definir(linhas, 3, "Sequencia", QStringLiteral("A"));
    // The service taker's rules, on a 40 and on the 42s (read without a bond).
    Definir(linhas, 3, "TipoInscricaoTomador", QStringLiteral("3"));
    Definir(linhas, 4, "TipoInscricaoTomador", QStringLiteral("2"));
    Definir(linhas, 4, "InscricaoTomador", QStringLiteral("123456789012"));
    Definir(linhas, 5, "TipoInscricaoTomador", QStringLiteral("1"));
    Definir(linhas, 5, "InscricaoTomador", QStringLiteral("11000000000199"));
    Carregar(GuiasTeste::Bytes(linhas));
    const QList<Achado> achados = Achados();
    const struct {
        int mensagem, linha;
        QString conteudo;
    } esperados[] = {
        {11, 3, QStringLiteral("CPF: ") + Campo(linhas, 2, "Cpf")},
        {122, 3, Campo(linhas, 2, "Sexo")},
        {11, 4, QStringLiteral("Depósito FGTS Mês Anterior: ") + Campo(linhas, 3, "VR_DEPOSITO_ANTERIOR_RESCISAO")},
        {11, 4, QStringLiteral("Número Sequêncial: ") + Campo(linhas, 3, "Sequencia")},
        {148, 4, QStringLiteral("3")},
        {54, 5, Campo(linhas, 4, "InscricaoTomador")},
        {69, 6, Campo(linhas, 5, "InscricaoTomador")},
    };
    for (const auto& e : esperados)
        EXPECT_TRUE(std::any_of(achados.begin(), achados.end(),
                                [&](const Achado& a) {
                                    return a.mensagem == e.mensagem && a.linha == e.linha && a.conteudo == e.conteudo;
                                }))
            << e.mensagem << "@" << e.linha << " " << e.conteudo.toStdString();
    EsperarNadaCarregado();
}

// Bytes no Windows-1252 text file has, and a file that is not text at all:
// refused as unreadable, nothing stored.
TEST_F(ArquivoGuia, BytesForaDaPaginaDeCodigoSaoRecusados)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 1, 1);
    QByteArray arquivo = GuiasTeste::Bytes(GuiasTeste::ArquivoProcessado(cenario));
    const qsizetype nome = arquivo.indexOf("JOSE DA SILVA");
    for (const QByteArray& estranho : {QByteArray("\x81"), QByteArray("\x00", 1), QByteArray("\x1b")}) {
        QByteArray defeituoso = arquivo;
        defeituoso.replace(nome, 1, estranho);
        const TResultadoTarefa r = Carregar(defeituoso);
        EXPECT_EQ(r.Situacao, TResultadoTarefa::TSituacao::Falha);
        ASSERT_EQ(Achados().size(), 1);
        EXPECT_EQ(Achados()[0].mensagem, 151);
        EsperarNadaCarregado();
    }
}

// A header with nothing after column 90 is the operator's refusal of a resend
// request: read as one (a guide file is not), the job fails, nothing stored.
TEST_F(ArquivoGuia, RecusaDeReenvioEReconhecidaENaoCarregada)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 1, 1);
    QStringList linhas = GuiasTeste::ArquivoProcessado(cenario);
    linhas[0] = linhas[0].left(90);
    const TResultadoTarefa r = Carregar(GuiasTeste::Bytes(linhas));
    EXPECT_EQ(r.Situacao, TResultadoTarefa::TSituacao::Falha);
    EXPECT_EQ(r.Codigo, QStringLiteral("0209"));
    EXPECT_FALSE(Achados().empty());
    EsperarNadaCarregado();
}
