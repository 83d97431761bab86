// The registration commands of drav-cli on the office of the tree scenery:
// each record included, altered, refused with its form's message and
// deleted, the database rows checked after every step.
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TEmpresa.h"
#include "model/TEndereco.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"
#include "util/ERegraTexto.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Names, by the CLI's options, the bond under inscription 12345678000195 and Cenario::PISValido,
// the same inscription SetUp inserts through Cenario::ChavePadrao. The tests that alter or extend
// this bond check rows keyed by Cenario::PISValido.
const QStringList ChaveBond{QStringLiteral("--tipo-inscricao"), QStringLiteral("1"),
                            QStringLiteral("--inscricao"),      QStringLiteral("12345678000195"),
                            QStringLiteral("--pis"),            QString::number(Cenario::PISValido),
                            QStringLiteral("--categoria"),      QStringLiteral("1"),
                            QStringLiteral("--admissao"),       QStringLiteral("02/03/2015")};

// Each test gets its own BancoTeste, filled by the tree scenery and one extra worker bond. Rodar
// sends commands to the program against that database, and Json hands it a fields file in a
// temporary folder.
class CadastroPelaLinhaDeComando : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scenery scripts run before the worker is inserted. Later checks rest on what they
        // leave: three rows in VTQTBG02_EMPRESA, and one responsible row with inscription
        // 11222333000181.
        TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
        Cenario::InserirTrabalhador(b.Banco(), Cenario::ChavePadrao(12345678000195LL));
    }
    // Every command runs through RodarCli on the fixture's database b. The returned ExecucaoCli
    // carries the exit code, stdout (Saida) and stderr (Erros).
    ExecucaoCli Rodar(const QStringList& argumentos) { return RodarCli(b, argumentos); }
    // Writes the given bytes to campos.json and returns its path, for use after --json. Every call
    // reuses the same name, so only the last object written stays on disk. The open is checked
    // with EXPECT rather than ASSERT because gtest's ASSERT macros need a void function.
    QString Json(const QByteArray& objeto)
    {
        const QString caminho = pasta.filePath(QStringLiteral("campos.json"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(objeto);
        return caminho;
    }

    BancoTeste b;
    // The QTemporaryDir deletes its folder, with campos.json in it, when the fixture is destroyed.
    QTemporaryDir pasta;
};

// The code at the head of the message of a refusal ("100177 - ...").
bool Recusou(const ExecucaoCli& r, const char* codigo)
{
    // Both parts must hold. With code "100177", stderr must contain "100177 - " and the exit code
    // must be 2. A refusal with another code, or a run that exits 0, does not count.
    return r.Codigo == 2 && r.Erros.contains(QLatin1String(codigo) + QStringLiteral(" - "));
}

TEST_F(CadastroPelaLinhaDeComando, CadaRegistroIncluidoAlteradoRecusadoEExcluido)
{
    // The JSON uses the formatted inscription, a hyphenated CEP and a lower-case UF. The expected
    // row shows how they are stored: "01310-100" becomes NU_CEP 1310100 and "sp" becomes SP.
    const QString empresaJson = Json(R"({"tipo-inscricao": 1, "inscricao": "11.444.777/0001-61",
        "razao-social": "MERCADO NOVO LTDA", "logradouro": "RUA NOVA 10", "bairro": "CENTRO",
        "cep": "01310-100", "cidade": "SAO PAULO", "uf": "sp", "ddd": "11", "telefone": 32221111,
        "cnae": "1091101", "fpas": 507, "simples": 1})");
    // This is the JSON's inscription in digits only. The alter and delete steps find, by this key,
    // the record that was included from the formatted form.
    const QStringList chaveEmpresa{QStringLiteral("--tipo-inscricao"), QStringLiteral("1"),
                                   QStringLiteral("--inscricao"), QStringLiteral("11444777000161")};
    // A new bond under another inscription and Cenario::OutroPISValido. Deleting it leaves the
    // scenery's bond alone, which the check after the loop confirms.
    const QStringList chaveNovo{QStringLiteral("--tipo-inscricao"), QStringLiteral("1"),
                                QStringLiteral("--inscricao"),      QStringLiteral("98765432000198"),
                                QStringLiteral("--pis"),            QString::number(Cenario::OutroPISValido),
                                QStringLiteral("--categoria"),      QStringLiteral("1"),
                                QStringLiteral("--admissao"),       QStringLiteral("01/06/2016")};
    // The complement number, month and year. Together with ChaveBond they form the key of the
    // complement row.
    const QStringList competencia{QStringLiteral("--complemento"), QStringLiteral("1"), QStringLiteral("--mes"),
                                  QStringLiteral("01"), QStringLiteral("--ano"), QStringLiteral("2020")};
    const QString pisNovo = QString::number(Cenario::OutroPISValido);
    // One record type per entry. It gives the inclusion options, the key for alter and delete, a
    // valid change, an invalid change with its refusal code, a query that yields one text value,
    // that value after inclusion and after alteration, and a FROM clause that must count zero rows
    // after deletion. The values are traced as follows. For the worker, CBO 2521 is stored as
    // 002521. "1500.00" and "1.750,50" both parse, giving 1500.00 and 1750.50. For the complement,
    // remuneration 1000,00 yields a deposit of 80.00, and 2000,00 yields 160.00, on both tables.
    struct Caso {
        QString entidade;
        QStringList incluir, chave, alterar, recusa;
        const char* codigoRecusa;
        const char* conclusao; // prefix of the form's messages
        QString consulta;      // one value of the record
        QString incluido, alterado;
        QString restantes; // rows of the record after the deletion
    } casos[] = {
        {QStringLiteral("empresa"),
         {QStringLiteral("--json"), empresaJson},
         chaveEmpresa,
         {QStringLiteral("--razao-social"), QStringLiteral("MERCADO NOVO E BOM LTDA")},
         {QStringLiteral("--razao-social"), QStringLiteral("MERCADO  DUPLO")},
         "100177",
         "10",
         QStringLiteral("SELECT NO_RAZAO_SOCIAL || '|' || NU_CEP || '|' || SG_UF || '|' || IC_ESTADO_EMPRESA FROM "
                        "VTQTBG02_EMPRESA WHERE NU_INSCRICAO = 11444777000161"),
         QStringLiteral("MERCADO NOVO LTDA|1310100|SP|E"),
         QStringLiteral("MERCADO NOVO E BOM LTDA|1310100|SP|E"),
         QStringLiteral("FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = 11444777000161")},
        {QStringLiteral("trabalhador"),
         chaveNovo
             + QStringList{QStringLiteral("--nome"), QStringLiteral("ANA PEREIRA"), QStringLiteral("--sexo"),
                           QStringLiteral("2"), QStringLiteral("--grau-instrucao"), QStringLiteral("7"),
                           QStringLiteral("--cbo"), QStringLiteral("2521"), QStringLiteral("--ctps"),
                           QStringLiteral("7654321"), QStringLiteral("--serie"), QStringLiteral("54321"),
                           QStringLiteral("--nascimento"), QStringLiteral("10/05/1985"),
                           QStringLiteral("--data-movimentacao"), QStringLiteral("15/04/2024"),
                           QStringLiteral("--movimentacao"), QStringLiteral("i1"), QStringLiteral("--aviso"),
                           QStringLiteral("1"), QStringLiteral("--inicio-aviso"), QStringLiteral("16/03/2024"),
                           QStringLiteral("--horas"), QStringLiteral("44"), QStringLiteral("--saque"),
                           QStringLiteral("01"), QStringLiteral("--pensao"), QStringLiteral("N"),
                           QStringLiteral("--remuneracao-anterior"), QStringLiteral("3000,00"),
                           QStringLiteral("--remuneracao-rescisao"), QStringLiteral("1500.00")},
         chaveNovo,
         {QStringLiteral("--nome"), QStringLiteral("ANA PEREIRA SOUZA"), QStringLiteral("--remuneracao-rescisao"),
          QStringLiteral("1.750,50")},
         {QStringLiteral("--nascimento"), QStringLiteral("31/02/1985")},
         "400055",
         "40",
         QStringLiteral("SELECT E.NO_EMPREGADO || '|' || V.CO_CBO || '|' || V.DT_OPCAO || '|' || "
                        "R.VR_REMUNERACAO_RESCISAO FROM VTQTBG03_EMPREGADO E JOIN VTQTBG04_VINCULO_EMPREGATICIO V "
                        "ON V.NU_PIS = E.NU_PIS JOIN VTQTBG06_INFORMACAO_RESCISAO R ON R.NU_PIS = V.NU_PIS AND "
                        "R.NU_INSCRICAO = V.NU_INSCRICAO WHERE E.NU_PIS = ")
             + pisNovo,
         // No option date given: category 1 admitted after 1988 opted on admission.
         QStringLiteral("ANA PEREIRA|002521|2016-06-01|1500.00"),
         QStringLiteral("ANA PEREIRA SOUZA|002521|2016-06-01|1750.50"),
         QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ") + pisNovo},
        {QStringLiteral("complemento"),
         ChaveBond + competencia + QStringList{QStringLiteral("--remuneracao"), QStringLiteral("1000,00")},
         ChaveBond + competencia,
         {QStringLiteral("--remuneracao"), QStringLiteral("2000,00")},
         {QStringLiteral("--remuneracao"), QStringLiteral("0")},
         "430274",
         "43",
         QStringLiteral("SELECT C.VR_REMUNERACAO || '|' || C.VR_DEPOSITO || '|' || R.VR_DEPOSITO_CMPLO_SALDO FROM "
                        "VTQTBG07_COMPLEMENTO_SALDO C JOIN VTQTBG06_INFORMACAO_RESCISAO R ON R.NU_PIS = C.NU_PIS "
                        "AND R.NU_INSCRICAO = C.NU_INSCRICAO WHERE C.NU_PIS = ") + QString::number(Cenario::PISValido),
         QStringLiteral("1000.00|80.00|80.00"),
         QStringLiteral("2000.00|160.00|160.00"),
         QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = ") + QString::number(Cenario::PISValido)},
    };
    // The steps run in a fixed order per entity: include, include again, alter, refused alter,
    // delete, delete again. Each step depends on the state the one before it leaves. An ASSERT
    // failure ends the whole test, so any remaining entities are skipped too.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade.toStdString());
        // Puts the entity and the operation in front of the options. For example, the company's
        // inclusion becomes empresa incluir --json <path>.
        const auto rodar = [&](const char* operacao, const QStringList& argumentos) {
            return Rodar(QStringList{c.entidade, QLatin1String(operacao)} + argumentos);
        };
        const QString concluiu = QLatin1String(c.conclusao);
        ExecucaoCli r = rodar("incluir", c.incluir);
        ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
        // The success message is the form prefix plus "0078 - ". For the company that is "100078 -
        // ", and for the worker "400078 - ".
        EXPECT_TRUE(r.Saida.startsWith(concluiu + QStringLiteral("0078 - "))) << r.Saida.toStdString();
        EXPECT_EQ(b.Valor(c.consulta), c.incluido);

        // The same inclusion again is a duplicate. It must exit 2 and leave the stored value as it
        // was.
        r = rodar("incluir", c.incluir); // the same record again
        EXPECT_EQ(r.Codigo, 2) << r.Saida.toStdString();
        EXPECT_EQ(b.Valor(c.consulta), c.incluido);

        // Only the changed options follow the key. Fields not given keep their included values,
        // which is why the company's CEP and UF are unchanged in the altered row.
        r = rodar("alterar", c.chave + c.alterar);
        ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
        EXPECT_TRUE(r.Saida.startsWith(concluiu + QStringLiteral("0001 - "))) << r.Saida.toStdString();
        EXPECT_EQ(b.Valor(c.consulta), c.alterado);

        // An invalid value is refused with its form message. The company name with a doubled space
        // gives 100177, the date 31/02/1985 gives 400055, and a remuneration of 0 gives 430274.
        // Nothing is written to stdout, and the row keeps its altered value.
        r = rodar("alterar", c.chave + c.recusa);
        EXPECT_TRUE(Recusou(r, c.codigoRecusa)) << r.Codigo << ' ' << r.Erros.toStdString();
        EXPECT_TRUE(r.Saida.isEmpty());
        EXPECT_EQ(b.Valor(c.consulta), c.alterado) << "a refusal stores nothing";

        // Deletion takes the key alone. Afterwards the record's FROM clause must match no rows:
        // the new bond for the worker, and the complement row for the complement.
        r = rodar("excluir", c.chave);
        ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
        EXPECT_TRUE(r.Saida.startsWith(concluiu + QStringLiteral("0068 - "))) << r.Saida.toStdString();
        EXPECT_EQ(b.Contar(c.restantes), 0);
        // A second deletion finds no record and exits 2.
        r = rodar("excluir", c.chave);
        EXPECT_EQ(r.Codigo, 2) << "nothing left to delete";
    }
    // The scenery's own records are untouched.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(Cenario::PISValido)),
              1);
}

TEST_F(CadastroPelaLinhaDeComando, ResponsavelAlteradoNuncaDuplicado)
{
    // Selects the company rows whose state is R or A. The test expects exactly one such row,
    // holding the responsible party.
    const QString consulta = QStringLiteral("SELECT NO_RAZAO_SOCIAL || '|' || NO_CONTATO || '|' || NU_INSCRICAO FROM "
                                            "VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')");
    // No key option is passed. The command finds the single responsible record itself, and the
    // result keeps the scenery's inscription 11222333000181.
    ExecucaoCli r = Rodar({QStringLiteral("responsavel"), QStringLiteral("alterar"), QStringLiteral("--razao-social"),
                           QStringLiteral("ESCRITORIO CONTABIL BETA LTDA"), QStringLiteral("--contato"),
                           QStringLiteral("ARIA"), QStringLiteral("--email"), QStringLiteral("aria@beta.com.br")});
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    // The responsible form's success message starts with "000001 - ". Unlike the per-entity forms,
    // there is no two-digit prefix in front of the code.
    EXPECT_TRUE(r.Saida.startsWith(QStringLiteral("000001 - "))) << r.Saida.toStdString();
    EXPECT_EQ(b.Valor(consulta), QStringLiteral("ESCRITORIO CONTABIL BETA LTDA|ARIA|11222333000181"));

    // A doubled space in the name is refused with 000177. This is the same code suffix the company
    // form uses with its prefix 10.
    r = Rodar({QStringLiteral("responsavel"), QStringLiteral("alterar"), QStringLiteral("--razao-social"),
               QStringLiteral("ESCRITORIO  DUPLO")});
    EXPECT_TRUE(Recusou(r, "000177")) << r.Erros.toStdString();
    // A second responsible party is refused: the role moves by an alteration.
    r = Rodar({QStringLiteral("responsavel"), QStringLiteral("incluir"), QStringLiteral("--tipo-inscricao"),
               QStringLiteral("1"), QStringLiteral("--inscricao"), QStringLiteral("11444777000161"),
               QStringLiteral("--razao-social"), QStringLiteral("OUTRO ESCRITORIO"), QStringLiteral("--contato"),
               QStringLiteral("JOAO"), QStringLiteral("--email"), QStringLiteral("joao@outro.com.br"),
               QStringLiteral("--logradouro"), QStringLiteral("RUA UM 1"), QStringLiteral("--bairro"),
               QStringLiteral("CENTRO"), QStringLiteral("--cep"), QStringLiteral("01001000"), QStringLiteral("--cidade"),
               QStringLiteral("SAO PAULO"), QStringLiteral("--uf"), QStringLiteral("SP"), QStringLiteral("--ddd"),
               QStringLiteral("11"), QStringLiteral("--telefone"), QStringLiteral("32223333")});
    // The inclusion exits 2 with a message saying a responsible party already exists. The count of
    // R/A rows stays 1, and the stored values are those of the earlier alteration.
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("Já há um responsável"))) << r.Erros.toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')")), 1);
    EXPECT_EQ(b.Valor(consulta), QStringLiteral("ESCRITORIO CONTABIL BETA LTDA|ARIA|11222333000181"));
}

// A dissídio date on a bond with complements: refused with the form's
// question unless answered with --sim, which deletes them in the same unit.
TEST_F(CadastroPelaLinhaDeComando, DissidioApagaComplementosSoComSim)
{
    // Includes complement 2 for month 3 of 2020 on the scenery's bond, so the bond has exactly one
    // complement before the dissídio is set. The month is given as "3", without a leading zero.
    ASSERT_EQ(Rodar(QStringList{QStringLiteral("complemento"), QStringLiteral("incluir")} + ChaveBond
                    + QStringList{QStringLiteral("--complemento"), QStringLiteral("2"), QStringLiteral("--mes"),
                                  QStringLiteral("3"), QStringLiteral("--ano"), QStringLiteral("2020"),
                                  QStringLiteral("--remuneracao"), QStringLiteral("1000")})
                  .Codigo,
              0);
    // Sets a dissídio date and value on the scenery's bond, with both remunerations given as 0.
    // The same list is sent twice, the second time with --sim added.
    const QStringList alterar = QStringList{QStringLiteral("trabalhador"), QStringLiteral("alterar")} + ChaveBond
        + QStringList{QStringLiteral("--data-dissidio"), QStringLiteral("10/05/2024"), QStringLiteral("--valor-dissidio"),
                      QStringLiteral("500,00"), QStringLiteral("--remuneracao-anterior"), QStringLiteral("0"),
                      QStringLiteral("--remuneracao-rescisao"), QStringLiteral("0")};
    // Without --sim the alteration is refused with 400371. The complement stays, and DT_DISSIDIO
    // stays empty, so neither part of the change is stored.
    ExecucaoCli r = Rodar(alterar);
    EXPECT_TRUE(Recusou(r, "400371")) << r.Erros.toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(Cenario::PISValido)), 1);
    EXPECT_TRUE(b.Valor(QStringLiteral("SELECT DT_DISSIDIO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1")
                            .arg(Cenario::PISValido))
                    .isEmpty());

    // With --sim the same alteration succeeds. The complement is gone and DT_DISSIDIO reads back
    // as "10/05/2024".
    r = Rodar(alterar + QStringList{QStringLiteral("--sim")});
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(Cenario::PISValido)), 0);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DT_DISSIDIO FROM VTQTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1")
                          .arg(Cenario::PISValido)),
              QStringLiteral("10/05/2024"));
}

// The form's fields never carry the movement: a participating bond altered
// keeps taking part; a closed or processed one keeps what its closing
// computed from, so its alteration is refused and nothing changes.
TEST_F(CadastroPelaLinhaDeComando, AlteracaoDoTrabalhadorRespeitaOEstadoDoMovimento)
{
    const QString estado = QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1")
                               .arg(Cenario::PISValido);
    const QString nome =
        QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = %1").arg(Cenario::PISValido);
    struct Caso {
        int estado;
        const char* nome;
        bool altera;
    };
    // The states run in the order 1, 2, 3 on the same bond. Each refused case compares against the
    // name read after its own DefinirEstado, so the name altered in state 1 is what states 2 and 3
    // must keep.
    for (const Caso c : {Caso{1, "MARIA PARTICIPANTE", true}, Caso{2, "MARIA FECHADA", false},
                         Caso{3, "MARIA PROCESSADA", false}}) {
        SCOPED_TRACE(c.estado);
        // Forces the movement state of the scenery's bond directly in the database before each
        // alteration.
        Cenario::DefinirEstado(b.Banco(), Cenario::ChavePadrao(12345678000195LL), c.estado);
        const QString antes = b.Valor(nome);
        const ExecucaoCli r = Rodar(QStringList{QStringLiteral("trabalhador"), QStringLiteral("alterar")} + ChaveBond
                                    + QStringList{QStringLiteral("--nome"), QString::fromUtf8(c.nome)});
        // The alteration never changes the movement state, whether it succeeds or is refused.
        EXPECT_EQ(b.Valor(estado), QString::number(c.estado));
        if (c.altera) {
            ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
            // The stored name is compared after trimming, so trailing blanks in the column do not
            // fail the check.
            EXPECT_EQ(b.Valor(nome).trimmed(), QString::fromUtf8(c.nome));
        } else {
            // Any nonzero exit code counts here. The test pins down the message, not the code.
            EXPECT_NE(r.Codigo, 0);
            EXPECT_TRUE(r.Erros.contains(QStringLiteral("O item selecionado não pode ser modificado.")))
                << r.Erros.toStdString();
            EXPECT_EQ(b.Valor(nome), antes);
        }
    }
}

TEST_F(CadastroPelaLinhaDeComando, UsoDizOsCamposEErrosDeUsoNaoGravam)
{
    // An entity without an operation exits 2. The usage text lists the operations and the fields,
    // for example --razao-social for empresa.
    ExecucaoCli r = Rodar({QStringLiteral("empresa")});
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("uso: drav-cli empresa incluir|alterar|excluir")))
        << r.Erros.toStdString();
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("--razao-social"))) << r.Erros.toStdString();
    struct Caso {
        QStringList argumentos;
        const char* erro;
    } casos[] = {
        {{QStringLiteral("responsavel"), QStringLiteral("excluir")}, "uso: drav-cli responsavel incluir|alterar "},
        {{QStringLiteral("empresa"), QStringLiteral("alterar"), QStringLiteral("--foo"), QStringLiteral("1")},
         "argumento inesperado: --foo"},
        {{QStringLiteral("empresa"), QStringLiteral("excluir"), QStringLiteral("--inscricao"),
          QStringLiteral("12345678000195")},
         "faltam --tipo-inscricao e --inscricao"},
        {QStringList{QStringLiteral("trabalhador"), QStringLiteral("alterar")} + ChaveBond
             + QStringList{QStringLiteral("--horas"), QStringLiteral("muitas")},
         "valor inválido para --horas"},
        {{QStringLiteral("complemento"), QStringLiteral("excluir"), QStringLiteral("--json"),
          QStringLiteral("/nao/existe.json")},
         "não foi possível ler"},
    };
    // Each usage error must exit 2 and print its message. The five cases are: an operation the
    // entity does not offer, an unknown option, a missing key option, a non-numeric hour count,
    // and an unreadable JSON path.
    for (const Caso& c : casos) {
        r = Rodar(c.argumentos);
        EXPECT_EQ(r.Codigo, 2) << c.erro;
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.erro))) << r.Erros.toStdString();
    }
    // The usage errors stored nothing. The scenery still has three companies, and the bond's
    // weekly hours are still 44 after the rejected --horas muitas.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 3);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT QT_HORAS_TRBS_SMNA FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1")
                          .arg(Cenario::PISValido)),
              QStringLiteral("44"));
}

} // namespace

// A text the database's code page cannot hold never reaches it. The commands
// refuse it with the form's rule for the field (exit 2); a save that skips
// the form (a model used directly) is refused before any SQL naming the
// field and the character. Nothing is stored either way.
TEST_F(CadastroPelaLinhaDeComando, TextoForaDoCodigoDePaginaERecusadoPeloNomeDoCampo)
{
    // The scenery's inscription, used both for the company key and for loading the models
    // directly.
    const qint64 cnpj = 12345678000195LL;
    const QStringList chaveEmpresa{QStringLiteral("--tipo-inscricao"), QStringLiteral("1"),
                                   QStringLiteral("--inscricao"), QString::number(cnpj)};
    // Builds a single snapshot string of every company's inscription, name, contact and street and
    // every worker's name, using Firebird's LIST. RDB$DATABASE has one row, so the query returns
    // one value.
    const QString estado = QStringLiteral(
        "SELECT (SELECT LIST(NU_INSCRICAO || ':' || NO_RAZAO_SOCIAL || ':' || COALESCE(NO_CONTATO, '') || ':' || "
        "COALESCE(DE_LOGRADOURO, ''), '/') FROM VTQTBG02_EMPRESA) || '#' || (SELECT LIST(NU_PIS || ':' || "
        "NO_EMPREGADO, '/') FROM VTQTBG03_EMPREGADO) FROM RDB$DATABASE");
    const QString antes = b.Valor(estado);
    // The snapshot must not be empty, so comparing it after each attempt can actually detect a
    // change.
    ASSERT_FALSE(antes.isEmpty());
    struct Caso {
        QStringList argumentos;
        const char* mensagem; // names the field
    } casos[] = {
        {QStringList{QStringLiteral("trabalhador"), QStringLiteral("alterar")} + ChaveBond
             + QStringList{QStringLiteral("--nome"), QStringLiteral("JOSE ŁUKASZ")},
         "400093 - Nome do trabalhador inválido"},
        {QStringList{QStringLiteral("empresa"), QStringLiteral("alterar")} + chaveEmpresa
             + QStringList{QStringLiteral("--razao-social"), QStringLiteral("PADARIA ŒIL LTDA")},
         "100177 - Razão social (nome) inválida"},
        {QStringList{QStringLiteral("empresa"), QStringLiteral("alterar")} + chaveEmpresa
             + QStringList{QStringLiteral("--logradouro"), QStringLiteral("RUA DAS FLORES \u2116 10")},
         "100096 - Logradouro (endereço) inválido"},
        {{QStringLiteral("responsavel"), QStringLiteral("alterar"), QStringLiteral("--contato"),
          QStringLiteral("MARIA 😀")},
         "000097 - Nome do contato inválido"},
    };
    // For each command, the run must exit 2, print the field's form message, and write nothing to
    // stdout. The snapshot must be unchanged.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        const ExecucaoCli r = Rodar(c.argumentos);
        EXPECT_EQ(r.Codigo, 2) << r.Saida.toStdString() << r.Erros.toStdString();
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.mensagem))) << r.Erros.toStdString();
        EXPECT_TRUE(r.Saida.isEmpty()) << r.Saida.toStdString();
        EXPECT_EQ(b.Valor(estado), antes) << "nothing stored";
    }

    // Runs a save and returns the ERegraTexto message, or "gravou" if no exception was thrown.
    // Exceptions of other types are not caught here.
    const auto recusa = [](const std::function<void()>& gravar) {
        try {
            gravar();
        } catch (const ERegraTexto& e) {
            return e.Message();
        }
        return QStringLiteral("gravou");
    };
    // The message expected from a model save gives the field's name and the offending character.
    // For example, the worker's name gives field "Nome do trabalhador" and character "Ł".
    const QString modelo = QStringLiteral("O campo %1 contém o caractere \"%2\", que o sistema não pode gravar.");
    TTrabalhador trabalhador(b.Banco());
    // The worker model is loaded by the scenery's bond key, and Alterar(false) is called after
    // setting a name the commands refuse.
    ASSERT_TRUE(trabalhador.CarregarPorVinculo(Cenario::ChavePadrao(cnpj)));
    trabalhador.Nome = QStringLiteral("JOSE ŁUKASZ");
    EXPECT_TRUE(recusa([&] { trabalhador.Alterar(false); }).startsWith(modelo.arg(QStringLiteral("Nome do trabalhador"), QStringLiteral("Ł"))));
    TEmpresa empresa(b.Banco());
    // The company model is loaded by inscription type 1 and the scenery's inscription. The street
    // is set on the address object that GetEndereco returns.
    ASSERT_TRUE(empresa.CarregarEmpresa(1, cnpj));
    empresa.GetEndereco()->Logradouro = QStringLiteral("RUA DAS FLORES \u2116 10");
    EXPECT_TRUE(recusa([&] { empresa.Alterar(); }).startsWith(modelo.arg(QStringLiteral("Logradouro"), QStringLiteral("\u2116"))));
    TResponsavel responsavel(b.Banco());
    // The responsible model loads without a key, just as the responsavel commands find it without
    // one.
    responsavel.CarregarResponsavel();
    responsavel.Contato = QStringLiteral("MARIA 😀");
    EXPECT_TRUE(recusa([&] { responsavel.Gravar(); }).startsWith(modelo.arg(QStringLiteral("Contato"), QStringLiteral("😀"))));
    // After the three refused model saves, the snapshot must still match the one taken before the
    // command runs.
    EXPECT_EQ(b.Valor(estado), antes) << "nothing stored";
}
