/*
 * Tests the inconsistency report built by TRelInconsistencia. Gravar stores one TInconsistencia
 * with fixed responsible, worker and line fields; only the message number, file type, content and
 * company inscription vary. Relatorio() builds a new report with reference date 01/03/2024 each
 * time. Montar(tipo) then yields a TListagem whose title, subtitle, columns, header and grouped
 * rows are compared with the printed text. A type without rows raises ENegocio "RE0086". The
 * command line either writes the PDF or exits with 2 and writes nothing.
 */
#include "db/TIbxUtils.h"
#include "model/TInconsistencia.h"
#include "reports/TRelInconsistencia.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"
#include "support/PdfTeste.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// Inscription and company type have defaults, so most cases give only message, file type and
// content.
struct Achado {
    int Mensagem;
    int Arquivo;
    QString Conteudo;
    QString Inscricao = QStringLiteral("11222333000181");
    QString TipoEmpresa = QStringLiteral("1");
};

class RelatorioInconsistencias : public ::testing::Test {
protected:
    // Stores one row. If Incluir does not report Gravada, the ASSERT ends this helper, not the
    // calling test, but the test is still marked failed.
    void Gravar(const Achado& a)
    {
        TInconsistencia i(b.Banco());
        i.NumeroMensagem = a.Mensagem;
        i.NumeroArquivo = a.Arquivo;
        i.Registro = QStringLiteral("10");
        i.LinhaErro = 7;
        i.ConteudoCampo = a.Conteudo;
        i.TipoInscricaoResponsavel = QStringLiteral("1");
        // The responsible's inscription "191" is printed zero-padded and masked as
        // 00.000.000/0001-91 in the report header.
        i.InscricaoResponsavel = QStringLiteral("191");
        i.NomeResponsavel = QStringLiteral("ESCRITORIO DO ARQUIVO");
        i.TipoInscricaoEmpresa = a.TipoEmpresa;
        i.InscricaoEmpresa = a.Inscricao;
        i.NomeEmpresa = QStringLiteral("EMPRESA X");
        i.PIS = QStringLiteral("12056412545");
        i.DataAdmissao = QStringLiteral("02032015");
        i.Categoria = QStringLiteral("1");
        i.NomeEmpregado = QStringLiteral("JOSE DA SILVA");
        ASSERT_EQ(i.Incluir(), TInconsistencia::Gravada);
    }
    // Every call builds a new report with the same reference date. Dates in the descriptions
    // checked later, such as "edital de 01/03/2024", match it.
    TRelInconsistencia Relatorio() { return TRelInconsistencia(b.Banco(), EncodeDate(2024, 3, 1)); }

    BancoTeste b;
};

// Lists the column titles in order, so a test can compare the whole set at once.
QStringList Titulos(const TListagem& r)
{
    QStringList t;
    for (const TColunaListagem& c : r.Colunas)
        t << c.Titulo;
    return t;
}

} // namespace

TEST_F(RelatorioInconsistencias, CadaTipoDeArquivoTemSeuRotuloESoSuasLinhas)
{
    const struct {
        int tipo;
        const char* rotulo;
    } casos[] = {{1, "FOLHA DE PAGAMENTO"},
                 {2, "ARQUIVO SALDO RESCISÓRIO"},
                 {4, "ARQUIVO OCORRÊNCIA CHAVE IDENTIFICAÇÃO"},
                 {5, "ARQUIVO GUIAS PROCESSADAS"}};
    for (const auto& c : casos)
        Gravar({11, c.tipo, QStringLiteral("CAMPO %1").arg(c.tipo)});
    for (const auto& c : casos) {
        // Each type's report shows only its own row: one company group line and one detail line,
        // out of the four rows stored.
        const TListagem r = Relatorio().Montar(c.tipo);
        EXPECT_EQ(r.Titulo, QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"));
        EXPECT_EQ(r.Subtitulo, QString::fromUtf8(c.rotulo));
        EXPECT_EQ(r.Orientacao(), QPageLayout::Landscape);
        EXPECT_EQ(Titulos(r),
                  (QStringList{QStringLiteral("REGISTRO"), QStringLiteral("CONTEÚDO DO CAMPO"),
                               QStringLiteral("LINHA DO ERRO"), QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO"),
                               QStringLiteral("TRABALHADOR"), QStringLiteral("PIS/PASEP"), QStringLiteral("ADMISSÃO"),
                               QStringLiteral("CAT")}));
        // The header comes from the stored responsible, because no responsible establishment is
        // registered in this test.
        EXPECT_EQ(r.Cabecalho, QStringList{QStringLiteral("RESPONSÁVEL: 00.000.000/0001-91 - ESCRITORIO DO ARQUIVO")});
        ASSERT_EQ(r.Linhas.size(), 2u) << "o grupo da empresa e uma linha do tipo " << c.tipo;
        EXPECT_EQ(r.Linhas[0].Textos, QStringList{QStringLiteral("EMPRESA: 11.222.333/0001-81 - EMPRESA X")});
        const QStringList d = r.Linhas[1].Textos;
        EXPECT_EQ(d[0], QStringLiteral("10"));
        EXPECT_EQ(d[1], QStringLiteral("CAMPO %1").arg(c.tipo));
        EXPECT_EQ(d[2], QStringLiteral("7"));
        // The description column begins with the message number and " - ". The text after that is
        // not checked here.
        EXPECT_TRUE(d[3].startsWith(QStringLiteral("11 - "))) << d[3].toStdString();
        // The worker columns show stored raw values formatted: PIS 12056412545 as 120.56412.54-5,
        // and admission 02032015 as 02/03/2015.
        EXPECT_EQ(d.mid(4),
                  (QStringList{QStringLiteral("JOSE DA SILVA"), QStringLiteral("120.56412.54-5"),
                               QStringLiteral("02/03/2015"), QStringLiteral("1")}));
    }
}

TEST_F(RelatorioInconsistencias, ConteudoEDescricoesComoImpressos)
{
    Gravar({11, 1, QStringLiteral("30/12/1899")});
    Gravar({372, 1, QStringLiteral("032024")});
    Gravar({201, 1, QString()});
    // A twelve-digit inscription with company type "2" is printed without a mask. The next record
    // has an empty inscription.
    Gravar({11, 1, QString(), QStringLiteral("123456789012"), QStringLiteral("2")});
    Gravar({11, 1, QString(), QString()});
    const TListagem r = Relatorio().Montar(1);
    // Seven rows. Row 0 is the group of the default company, and rows 1–3 are its first three
    // records. Row 4 is the CEI company's group and row 5 its record. Row 6 is the record without
    // a company, with no group line.
    ASSERT_EQ(r.Linhas.size(), 7u);
    EXPECT_EQ(r.Linhas[1].Textos[1], QStringLiteral("00000000")) << "a data vazia do arquivo";
    // Message 372 fills in the competence from the content "032024" as 03/2024 and the edital
    // date. No '&' may remain in the printed text.
    const QString indice = r.Linhas[2].Textos[3];
    EXPECT_TRUE(indice.startsWith(QStringLiteral("372 - "))) << indice.toStdString();
    EXPECT_TRUE(indice.contains(QStringLiteral("competência 03/2024"))) << indice.toStdString();
    EXPECT_TRUE(indice.contains(QStringLiteral("edital de 01/03/2024"))) << indice.toStdString();
    EXPECT_FALSE(indice.contains(u'&'));
    // Message 201 shows a period of 10/03/2024 to 09/04/2024.
    EXPECT_TRUE(r.Linhas[3].Textos[3].contains(QStringLiteral("10/03/2024 à 09/04/2024")))
        << r.Linhas[3].Textos[3].toStdString();
    // A CEI company: twelve digits; a row without a company: no heading.
    ASSERT_TRUE(r.Linhas[4].Grupo);
    EXPECT_EQ(r.Linhas[4].Textos[0], QStringLiteral("EMPRESA: 123456789012 - EMPRESA X"));
    EXPECT_FALSE(r.Linhas[5].Grupo);
    EXPECT_FALSE(r.Linhas[6].Grupo);
}

TEST_F(RelatorioInconsistencias, FechamentoSemRegistroNemLinhaComResponsavelCadastrado)
{
    // A registered responsible establishment takes the place of the name stored in the row. The
    // header below shows "ESCRITORIO CADASTRADO", not "ESCRITORIO DO ARQUIVO".
    InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO CADASTRADO"), QStringLiteral("R"));
    // Relatorio() is rebuilt after Gravar, so the check reads the table as it is now.
    EXPECT_FALSE(Relatorio().ExisteInconsistencia());
    Gravar({201, 3, QString()});
    EXPECT_TRUE(Relatorio().ExisteInconsistencia());
    const TListagem r = Relatorio().Montar(3);
    EXPECT_EQ(r.Titulo, QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO"));
    EXPECT_TRUE(r.Subtitulo.isEmpty());
    EXPECT_FALSE(Titulos(r).contains(QStringLiteral("REGISTRO")));
    EXPECT_FALSE(Titulos(r).contains(QStringLiteral("LINHA DO ERRO")));
    EXPECT_EQ(r.Cabecalho, QStringList{QStringLiteral("RESPONSÁVEL: 00.000.000/0001-91 - ESCRITORIO CADASTRADO")});
    ASSERT_EQ(r.Linhas.size(), 2u);
    // Six columns: the eight of the load report minus REGISTRO and LINHA DO ERRO.
    EXPECT_EQ(r.Linhas[1].Textos.size(), 6);
    EXPECT_TRUE(r.Linhas[1].Textos[1].endsWith(QStringLiteral("(entre 10/03/2024 e 09/04/2024)")))
        << r.Linhas[1].Textos[1].toStdString();
}

TEST_F(RelatorioInconsistencias, SemLinhasNaoHaRelatorio)
{
    Gravar({11, 1, QString()});
    // Only type 1 has a row. Types 2 and 3 have none, and 0 and 6 lie outside the known types.
    // Each must throw RE0086 instead of returning an empty listing.
    for (int tipo : {2, 3, 0, 6}) {
        try {
            Relatorio().Montar(tipo);
            ADD_FAILURE() << "tipo " << tipo;
        } catch (const ENegocio& e) {
            EXPECT_EQ(e.Codigo(), QStringLiteral("RE0086"));
        }
    }
}

TEST_F(RelatorioInconsistencias, LinhaDeComandoGravaOPdfOuNadaGrava)
{
    Gravar({11, 4, QStringLiteral("CONTEUDO DA CHAVE")});
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("chave.pdf"));
    const ExecucaoCli ok = RodarCli(b,
                                    {QStringLiteral("relatorio"), QStringLiteral("inconsistencias"),
                                     QStringLiteral("4"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(ok.Codigo, 0) << ok.Erros.toStdString();
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("ARQUIVO OCORRÊNCIA CHAVE IDENTIFICAÇÃO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTEUDO DA CHAVE")));
    // A single-row report fits on one page, and its footer numbers it 001/001.
    EXPECT_TRUE(texto.contains(QStringLiteral("PAG: 001/001")));

    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/x.pdf"));
    const struct {
        QStringList argumentos;
        const char* mensagem;
    } falhas[] = {
        {{QStringLiteral("inconsistencias"), QStringLiteral("4"), QStringLiteral("--pdf"), semPasta},
         "Não foi possível gravar o arquivo"},
        {{QStringLiteral("inconsistencias"), QStringLiteral("2"), QStringLiteral("--pdf"), semPasta}, "RE0086"},
        {{QStringLiteral("inconsistencias"), QStringLiteral("9"), QStringLiteral("--pdf"), semPasta}, "de 1 a 5"},
        {{QStringLiteral("inconsistencias"), QStringLiteral("4")}, "uso:"},
        {{QStringLiteral("desconhecido"), QStringLiteral("--pdf"), semPasta}, "uso:"},
    };
    for (const auto& f : falhas) {
        const ExecucaoCli r = RodarCli(b, QStringList{QStringLiteral("relatorio")} + f.argumentos);
        EXPECT_EQ(r.Codigo, 2) << f.argumentos.join(u' ').toStdString();
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(f.mensagem))) << r.Erros.toStdString();
        EXPECT_FALSE(QFile::exists(semPasta));
    }
}
