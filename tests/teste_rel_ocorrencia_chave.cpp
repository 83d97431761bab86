// The reports of the identification key occurrence file: the findings of a
// refused file (kind 4) and the operator's answer of a stored one.
#include "db/TIbxUtils.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "model/OcorrenciasChave.h"
#include "reports/TRelInconsistencia.h"
#include "reports/TRelOcorrenciaChaveIdentificacao.h"
#include "support/BancoTeste.h"
#include "support/GeradorChave.h"
#include "support/GeradorFolha.h"
#include "util/ENegocio.h"

#include <gtest/gtest.h>

using GeradorFolha::Trocar;

namespace {

// Each test gets its own BancoTeste, and loads run against it in sequence, so a later Carregar
// adds to what earlier ones stored.
class RelatorioChave : public ::testing::Test {
protected:
    bool Carregar(const QStringList& linhas)
    {
        // The generated lines become the bytes of a file named OCORRENCIA.TXT, and the key loader
        // runs as a key-mode task. The result only says whether the whole load succeeded, so a
        // refused file gives false here rather than an exception.
        TOrigemCarga origem{QStringLiteral("OCORRENCIA.TXT"), GeradorChave::Bytes(linhas), QStringLiteral("10/04/2024"),
                            false};
        TTarefa tarefa(b.Banco(), TModoTarefa::Chave, std::make_unique<TCarregadorChave>(b.Banco(), origem, false));
        return tarefa.Executar().Sucesso();
    }
    // Takes the last responsible entry, which the tests use as the file stored by the latest
    // successful Carregar; at least one file must be stored.
    QString Carregado() { return OcorrenciasChave::Responsaveis(b.Banco()).back().Arquivo; }

    BancoTeste b;
};

} // namespace

// The findings of a refused file reach the kind-4 inconsistency report.
TEST_F(RelatorioChave, InconsistenciasAparecemNoRelatorio)
{
    QStringList l = GeradorChave::Linhas();
    // Puts A1 into the third line at position 52, and the refused load must then show it as the
    // category in the report.
    l[2] = Trocar(l[2], 52, QStringLiteral("A1"));
    ASSERT_FALSE(Carregar(l));
    // Kind 4 selects the key occurrence file's findings; exactly one is expected for the single
    // changed field.
    const TListagem r = TRelInconsistencia(b.Banco(), DataNula).Montar(4);
    EXPECT_EQ(r.Subtitulo, QStringLiteral("ARQUIVO OCORRÊNCIA CHAVE IDENTIFICAÇÃO"));
    ASSERT_EQ(r.QuantidadeDetalhes(), 1);
    QString texto;
    // Texts of every line are joined, so the check does not depend on which line or column holds
    // the category.
    for (const TLinhaListagem& linha : r.Linhas)
        texto += linha.Textos.join(u'|');
    EXPECT_TRUE(texto.contains(QStringLiteral("Categoria: A1"))) << texto.toStdString();
}

TEST(RelatorioOcorrenciaChave, FormatosDaChaveEDosMotivos)
{
    // 23 digits group as 2-11-8-2, while 22 digits with a trailing space group as 1-11-8-2, so
    // only the leading group shrinks.
    EXPECT_EQ(TRelOcorrenciaChaveIdentificacao::ChaveFormatada(QStringLiteral("12345678901234567890123")),
              QStringLiteral("12-34567890123-45678901-23"));
    EXPECT_EQ(TRelOcorrenciaChaveIdentificacao::ChaveFormatada(QStringLiteral("1234567890123456789012 ")),
              QStringLiteral("1-23456789012-34567890-12"));
    // Each "motivo:" in any case starts a new line as MOTIVO without its colon, and the space
    // before it stays at the end of the previous line.
    EXPECT_EQ(TRelOcorrenciaChaveIdentificacao::QuebrarMotivos(QStringLiteral("RECUSADO motivo: A. MOTIVO: B")),
              QStringLiteral("RECUSADO \nMOTIVO A. \nMOTIVO B"));
}

TEST_F(RelatorioChave, RelatorioDeOcorrenciasPorSelecao)
{
    ASSERT_TRUE(Carregar(GeradorChave::Linhas({2, 2, '1'})));
    const QString arquivo = Carregado();
    // A worker the operator said nothing about is not printed.
    TEmpregadoHmlgo calado;
    calado.Arquivo = arquivo;
    calado.LinhaEmpresa = 2;
    calado.Linha = 99;
    calado.Nome = QStringLiteral("SEM MENSAGEM");
    OcorrenciasChave::Incluir(b.Banco(), calado);
    TRelOcorrenciaChaveIdentificacao rel(b.Banco());

    const TListagem todo = rel.Montar({arquivo, {}, {}});
    EXPECT_EQ(todo.Titulo, QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES ACATADAS"));
    EXPECT_EQ(todo.Pagina, QPageLayout::Landscape);
    EXPECT_EQ(todo.QuantidadeDetalhes(), 4);
    EXPECT_TRUE(todo.Cabecalho.value(0).startsWith(QStringLiteral("RESPONSÁVEL: 00.000.000/0001-91 - RESPONSAVEL")));
    // Row 1 holds the first detail here: column 8 is the formatted key that GeradorChave gives for
    // (1, 1), and column 9 is its date.
    const QStringList primeiro = todo.Linhas[1].Textos;
    EXPECT_EQ(primeiro.value(8), TRelOcorrenciaChaveIdentificacao::ChaveFormatada(GeradorChave::Chave(1, 1)));
    EXPECT_EQ(primeiro.value(9), QStringLiteral("15/05/2024"));

    // Two workers of the second company, by their lines.
    const TListagem trabalhadores = rel.Montar({arquivo, {5}, {7}});
    ASSERT_EQ(trabalhadores.QuantidadeDetalhes(), 1);
    EXPECT_TRUE(trabalhadores.Linhas[1].Textos.value(0).startsWith(QStringLiteral("TRABALHADOR B B")));

    // A rejected file shows the operator's code with its message and no key.
    ASSERT_TRUE(Carregar(GeradorChave::Linhas({1, 1, '2'})));
    const TListagem rejeitado = rel.Montar({Carregado(), {}, {}});
    EXPECT_EQ(rejeitado.Titulo, QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS"));
    ASSERT_EQ(rejeitado.QuantidadeDetalhes(), 1);
    // For a rejected file column 8, the key, is empty, and column 10 joins the operator's code and
    // message with " / ".
    EXPECT_EQ(rejeitado.Linhas[1].Textos.value(8), QString());
    EXPECT_EQ(rejeitado.Linhas[1].Textos.value(10), QStringLiteral("0000 / CHAVE LIBERADA"));

    try {
        // A file number that is not stored raises ENegocio RE0086 instead of giving an empty
        // report.
        rel.Montar({QStringLiteral("999999"), {}, {}});
        FAIL() << "a file that is not stored";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("RE0086"));
    }
}
