#include "db/EBancoDados.h"
#include "db/TAtualizacaoBanco.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "util/TUtilitarios.h"


#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Esquema : public ::testing::Test {
protected:
    QString Versao() { return b.Valor(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM VTQTBT22_PARAMETRO_SISTEMA")); }
    QString DataVersao() { return b.Valor(QStringLiteral("SELECT DT_VERSAO_SISTEMA FROM VTQTBT22_PARAMETRO_SISTEMA")); }
    void DefinirVersao(const QString& versao)
    {
        b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = ?, "
                                            "DT_VERSAO_SISTEMA = '2007-01-01'"),
                             {Sql::TextoLiteral(versao)});
    }
    // The first column of a query with one value, as text.
    QString Valor(const QString& sql, const TParametro& valor)
    {
        auto ds = b.Banco().OpenQuery(sql, {valor});
        return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
    }
    int Contar(const QString& sqlFromWhere, const TParametro& valor)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) ") + sqlFromWhere, valor).toInt();
    }
    // An older database: without the occupations that the last step adds.
    void Envelhecer(const QString& versao)
    {
        b.Banco().ExecuteSQL(QStringLiteral(
            "DELETE FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO IN ('001115', '002212', '002239', '005135', "
            "'005136', '005143', '005153')"));
        b.Banco().ExecuteSQL(QStringLiteral(
            "UPDATE VTQTBT05_OCUPACAO_NIVEL_4 SET DE_OCUPACAO = 'Fonoaudiólogos antigos' WHERE CO_CBO = '002238'"));
        DefinirVersao(versao);
    }
    int Ocupacoes() { return b.Contar(QStringLiteral("FROM VTQTBT05_OCUPACAO_NIVEL_4")); }
    int RestricoesHomologacao()
    {
        return b.Contar(QStringLiteral("FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN "
                                       "('PK_VTQTBG20_EMPRESA_HMLGO', 'FK_VTQTBG20_FK_VTQTBG_VTQTBG19', "
                                       "'PK_VTQTBG21_EMPREGADO_HMLGO', 'FK_VTQTBG21_FK_VTQTBG_VTQTBG20')"));
    }
    BancoTeste b;
};

} // namespace

TEST_F(Esquema, De200ChegaA205NumaPartida)
{
    const int entregues = Ocupacoes();
    Envelhecer(QStringLiteral("2.0.0"));
    TAtualizacaoBanco(b.Banco()).Aplicar();
    EXPECT_EQ(Versao(), QStringLiteral("2.0.5"));
    EXPECT_EQ(DataVersao(), QStringLiteral("13/11/2017"));
    EXPECT_EQ(Ocupacoes(), entregues);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DE_OCUPACAO FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '002238'")),
              QStringLiteral("Fonoaudiologos"));
    EXPECT_EQ(RestricoesHomologacao(), 4);
}

TEST_F(Esquema, De204RecebeSoOPasso3)
{
    Envelhecer(QStringLiteral("2.0.4"));
    // Without the constraints, steps 1 and 2 would fail if they ran.
    b.Banco().ExecuteSQL(
        QStringLiteral("ALTER TABLE VTQTBG21_EMPREGADO_HMLGO DROP CONSTRAINT FK_VTQTBG21_FK_VTQTBG_VTQTBG20"));
    TAtualizacaoBanco a(b.Banco());
    EXPECT_FALSE(a.Passo1());
    EXPECT_FALSE(a.Passo2());
    EXPECT_TRUE(a.Passo3());
    EXPECT_EQ(Versao(), QStringLiteral("2.0.5"));
    EXPECT_EQ(RestricoesHomologacao(), 3);
}

TEST_F(Esquema, Em205NadaMuda)
{
    const int antes = Ocupacoes();
    TAtualizacaoBanco(b.Banco()).Aplicar();
    EXPECT_EQ(Versao(), QStringLiteral("2.0.5"));
    EXPECT_EQ(DataVersao(), QStringLiteral("13/11/2017"));
    EXPECT_EQ(Ocupacoes(), antes);
}

// A database delivered before a message was added gets it from the upgrade,
// whatever its version, once, with the text the delivered database has.
TEST_F(Esquema, MensagemAcrescentadaChegaAosBancosAntigos)
{
    const QString sql = QStringLiteral("SELECT DE_MENSAGEM FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 600");
    const QString entregue = b.Valor(sql);
    ASSERT_FALSE(entregue.isEmpty());
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 600"));
    TAtualizacaoBanco(b.Banco()).Aplicar();
    EXPECT_EQ(b.Valor(sql), entregue);
    EXPECT_FALSE(TAtualizacaoBanco(b.Banco()).MensagensNovas());
}

// A database delivered with bare activity codes gets the column and the
// official names at its next start, whatever its version; a code of its own
// stays without a name; a second run changes nothing.
TEST_F(Esquema, AtividadesGanhamONomeOficialNosBancosAntigos)
{
    const QString sql =
        QStringLiteral("SELECT DE_ATIVIDADE FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 6920601");
    EXPECT_EQ(b.Valor(sql), QStringLiteral("ATIVIDADES DE CONTABILIDADE")) << "the delivered database is named";
    const int codigos = b.Contar(QStringLiteral("FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE DE_ATIVIDADE IS NULL")), 0);

    b.Banco().ExecuteSQL(QStringLiteral("ALTER TABLE VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 DROP DE_ATIVIDADE"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 (NU_IBGE) VALUES (9999999)"));
    DefinirVersao(QStringLiteral("2.0.5"));
    EXPECT_TRUE(TAtualizacaoBanco(b.Banco()).Aplicar().isEmpty());

    EXPECT_EQ(b.Valor(sql), QStringLiteral("ATIVIDADES DE CONTABILIDADE"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DE_ATIVIDADE FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 111301")),
              QStringLiteral("CULTIVO DE ARROZ"));
    // Accents survive the database's character set.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DE_ATIVIDADE FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 9700500")),
              QStringLiteral("SERVIÇOS DOMÉSTICOS"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE DE_ATIVIDADE IS NULL")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5")), codigos + 1);
    EXPECT_FALSE(TAtualizacaoBanco(b.Banco()).DescricoesCNAE());
    EXPECT_EQ(Versao(), QStringLiteral("2.0.5"));
}

// A database delivered without the index by which a returned guide finds its
// sent companies gets it at its next start, whatever its version; once.
TEST_F(Esquema, IndiceDoCodigoDeBarrasEnviadoChegaAosBancosAntigos)
{
    const QString indice = QStringLiteral("FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_VTQTBG15_CODIGO_BARRAS' "
                                          "AND RDB$RELATION_NAME = 'VTQTBG15_ENVIO_EMPRESA'");
    EXPECT_EQ(b.Contar(indice), 1) << "the delivered database has it";
    b.Banco().ExecuteSQL(QStringLiteral("DROP INDEX IX_VTQTBG15_CODIGO_BARRAS"));
    DefinirVersao(QStringLiteral("2.0.5"));
    EXPECT_TRUE(TAtualizacaoBanco(b.Banco()).Aplicar().isEmpty());
    EXPECT_EQ(b.Contar(indice), 1);
    EXPECT_FALSE(TAtualizacaoBanco(b.Banco()).IndiceCodigoBarrasEnvio());
}

TEST_F(Esquema, VersaoComparadaComoTextoAparado)
{
    TAtualizacaoBanco a(b.Banco());
    DefinirVersao(QStringLiteral("2.0.4   "));
    EXPECT_EQ(a.VersaoAtual(), QStringLiteral("2.0.4"));
    // "2.0.10" sorts below "2.0.2": step 1's range takes it.
    DefinirVersao(QStringLiteral("2.0.10"));
    EXPECT_TRUE(a.Passo1());
    EXPECT_EQ(a.VersaoAtual(), QStringLiteral("2.0.2"));
}

TEST_F(Esquema, VersaoDesconhecidaFicaComoEsta)
{
    for (const QString& v : {QStringLiteral("1.3.3"), QStringLiteral("2.1.0")}) {
        DefinirVersao(v);
        TAtualizacaoBanco(b.Banco()).Aplicar();
        EXPECT_EQ(Versao(), v);
    }
}

TEST_F(Esquema, PassoQueFalhaEAbandonadoEmSilencioSemDesfazerAVersao)
{
    Envelhecer(QStringLiteral("2.0.0"));
    // A missing constraint makes step 1 fail after it committed its version.
    b.Banco().ExecuteSQL(
        QStringLiteral("ALTER TABLE VTQTBG21_EMPREGADO_HMLGO DROP CONSTRAINT PK_VTQTBG21_EMPREGADO_HMLGO"));
    QFile::remove(TUtilitarios::CaminhoLogErro());
    TInterfaceRoteirizada roteiro;
    DefinirInterfaceUsuario(&roteiro);
    const QStringList falhas = TAtualizacaoBanco(b.Banco()).Aplicar();
    DefinirInterfaceUsuario(nullptr);
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    // Not shown, but kept with its cause in the error log.
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas[0].contains(QLatin1String("PK_VTQTBG21_EMPREGADO_HMLGO"))) << falhas[0].toStdString();
    QFile log(TUtilitarios::CaminhoLogErro());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registrado = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(registrado.contains(QStringLiteral("Erro Técnico: ") + falhas[0].section(u'\n', 0, 0)))
        << registrado.toStdString();
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(Versao(), QStringLiteral("2.0.5")) << "passos 2 e 3 seguem depois da falha do passo 1";

    // Step 3 fails as a whole: its version row is rolled back with the rows.
    Envelhecer(QStringLiteral("2.0.3"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT05_OCUPACAO_NIVEL_4 VALUES ('005153', 'já existe')"));
    TAtualizacaoBanco(b.Banco()).Aplicar();
    EXPECT_EQ(Versao(), QStringLiteral("2.0.3"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '001115'")), 0);
    // Outside the upgrade run the step's failure reaches its caller.
    EXPECT_THROW(TAtualizacaoBanco(b.Banco()).Passo3(), EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(Versao(), QStringLiteral("2.0.3"));
}

TEST_F(Esquema, ExcluirResponsavelDaOcorrenciaApagaEmCascata)
{
    b.Banco().ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('1')"));
    b.Banco().ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('2')"));
    for (const char* id : {"1", "2"}) {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                            "NU_LINHA_ARQUIVO_EMPRESA) VALUES (?, 2)"),
                             {Sql::Texto(QLatin1String(id))});
        b.Banco().ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                           "NU_LINHA_ARQUIVO_EMPRESA, NU_LINHA_ARQUIVO_EMPREGADO, CO_HOMOLOGACAO_VORNA) "
                           "VALUES (?, 2, 3, 'ABCDEFGHIJKLMNOPQRSTUVW')"),
            {Sql::Texto(QLatin1String(id))});
    }
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG19_RESPONSAVEL_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = '1'"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG20_EMPRESA_HMLGO")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG21_EMPREGADO_HMLGO")), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = '2'")), 1);
}

TEST_F(Esquema, GeradoresExistem)
{
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT GEN_ID(GEN_VTQTBG18_ARQUIVO_ID, 1) FROM RDB$DATABASE")),
              QStringLiteral("1"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NEXT VALUE FOR S_VTQTBG19_RESPONSAVEL_HMLGO FROM RDB$DATABASE")),
              QStringLiteral("1"));
}

TEST_F(Esquema, CatalogoTemTodaMensagem)
{
    QFile lista(QStringLiteral(DRAV_DADOS_TESTE "/numeros_mensagens.txt"));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList faltam;
    int total = 0;
    while (!lista.atEnd()) {
        const QString numero = QString::fromLatin1(lista.readLine()).trimmed();
        if (numero.isEmpty() || numero.startsWith(u'#'))
            continue;
        ++total;
        const QString texto = Valor(
            QStringLiteral("SELECT DE_MENSAGEM FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ?"),
            Sql::Numero(numero.toInt()));
        if (texto.trimmed().isEmpty())
            faltam << numero;
        // "&" is a placeholder; only the messages that take parameters carry it.
        const bool temParametro = numero == QLatin1String("0201") || numero == QLatin1String("0260")
            || numero == QLatin1String("0372");
        EXPECT_EQ(texto.contains(u'&'), temParametro) << numero.toStdString();
    }
    EXPECT_EQ(total, 356);
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u' ').toStdString();
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DE_MENSAGEM FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 372"))
                  .count(u'&'),
              2);
}

TEST_F(Esquema, LinhasDeReferenciaConcordamComOsValoresFixos)
{
    for (int fpas : {868, 582, 639, 604})
        EXPECT_EQ(Contar(QStringLiteral("FROM VTQTBT01_FPAS WHERE NU_INSS = ?"), Sql::Numero(fpas)), 1) << fpas;
    for (const char* mov : {"I1", "I2", "I3", "I4", "I5", "L"})
        EXPECT_EQ(Contar(QStringLiteral("FROM VTQTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = ?"),
                         Sql::Texto(QLatin1String(mov))),
                  1)
            << mov;
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT04_CATEGORIA_EMPREGADO WHERE IC_CTPS = 'N'")), 1);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT IC_CTPS FROM VTQTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = 5")),
              QStringLiteral("N"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT08_UNIDADE_FEDERACAO")), 27);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005121'")), 1);
    EXPECT_GE(b.Contar(QStringLiteral("FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5")), 1300);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_SITUACAO_CONTA_EMPRESA FROM VTQTBT19_TPO_STCO_CONTA_EMPRESA "
                                     "WHERE NU_SITUACAO_CONTA_EMPRESA = 0")),
              QStringLiteral("0"));
    // Every allowed combination names codes that exist.
    EXPECT_EQ(b.Contar(QStringLiteral(
                  "FROM VTQTBT23_SAQUE_MVMNO_CATEGORIA C WHERE NOT EXISTS (SELECT 1 FROM VTQTBT06_MOTIVO_SAQUE S "
                  "WHERE S.CO_SAQUE = C.CO_SAQUE) OR NOT EXISTS (SELECT 1 FROM VTQTBT07_TIPO_MOVIMENTACAO M "
                  "WHERE M.CO_MOVIMENTACAO = C.CO_MOVIMENTACAO) OR NOT EXISTS (SELECT 1 FROM "
                  "VTQTBT04_CATEGORIA_EMPREGADO K WHERE K.NU_CATEGORIA = C.NU_CATEGORIA)")),
              0);
    // Index tables arrive with the index import.
    for (const char* t : {"VTQTBT16_INDICE_GUIA_RESCISORIA", "VTQTBT17_INDICE_SIMPLIFICADO", "VTQTBT18_INDICE_PRORATA"})
        EXPECT_EQ(b.Contar(QStringLiteral("FROM %1").arg(QLatin1String(t))), 0) << t;
}

TEST_F(Esquema, DiasUteisDoCalendarioNacional)
{
    const auto util = [&](const char* dia) {
        const QDate data = QDate::fromString(QLatin1String(dia), Qt::ISODate);
        return Contar(QStringLiteral("FROM VTQTBT15_DIA_UTIL WHERE DT_UTIL = ?"), Sql::Data(DeQDate(data))) == 1;
    };
    EXPECT_TRUE(util("1990-01-02"));
    EXPECT_TRUE(util("2040-12-31"));
    EXPECT_FALSE(util("2024-02-13")) << "terça de carnaval";
    EXPECT_FALSE(util("2024-05-30")) << "Corpus Christi";
    EXPECT_FALSE(util("2024-11-20")) << "Consciência Negra, feriado nacional desde 2024";
    EXPECT_TRUE(util("2023-11-20"));
    EXPECT_FALSE(util("2005-01-08")) << "sábado";
}

TEST(ConstrutorBanco, NuncaSobrescreveUmBancoExistente)
{
    BancoTeste b(false);
    QFile f(b.Arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    EXPECT_ANY_THROW(
        TConstrutorBanco::Criar(b.Arquivo(), QStringLiteral("nao-importa"), QStringLiteral("nao-importa")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST(ConstrutorBanco, DadoInvalidoNaoDeixaArquivoPelaMetade)
{
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("dados"));
    QFile tsv(pasta.path() + QStringLiteral("/dados/VTQTBT08_UNIDADE_FEDERACAO.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::WriteOnly));
    tsv.write("SG_UF\nSP\nSP\n"); // the second row breaks the key
    tsv.close();
    const QString arquivo = pasta.path() + QStringLiteral("/novo.fdb");
    EXPECT_ANY_THROW(TConstrutorBanco::Criar(arquivo, QStringLiteral(DRAV_DADOS_TESTE "/../../db/sql"),
                                             pasta.path() + QStringLiteral("/dados")));
    EXPECT_FALSE(QFile::exists(arquivo));
}
