// The resend request window: the checks of a listed guide and the request
// of the listed guides.
#include "app/TContexto.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "ui/CamposMascara.h"
#include "ui/TEditData.h"
#include "ui/TfrmReenvioArqProcessado.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QString Codigo = QStringLiteral("85800000001234567800112233445566778899001122");

class JanelaReenvio : public ::testing::Test {
protected:
    JanelaReenvio()
    {
        DefinirInterfaceUsuario(&roteiro);
        Cenario::InserirEstabelecimento(b.Banco(), 1, Cenario::CNPJResponsavel, QStringLiteral("RESPONSAVEL"),
                                        QStringLiteral("R"));
    }
    ~JanelaReenvio() override { DefinirInterfaceUsuario(nullptr); }

    // Fills the fields with a guide of the company, the typeable line of `codigo`.
    void Preencher(const QString& codigo, const QString& data = QStringLiteral("22/04/2024"))
    {
        janela.Tipo()->setCurrentIndex(janela.Tipo()->findText(QStringLiteral("1 - CNPJ")));
        janela.Inscricao()->DefinirDigitos(QStringLiteral("11222333000181"));
        janela.DataPagamento()->setText(data);
        const QString linha = TUtilitarios::LinhaDigitavel(codigo);
        for (int i = 0; i < 8; ++i)
            janela.CamposLinha()[i]->setText(linha.mid(i / 2 * 12 + (i % 2 ? 11 : 0), i % 2 ? 1 : 11));
    }
    QString Mostrado()
    {
        const QString texto = roteiro.Mostrados.isEmpty() ? QString() : roteiro.Mostrados.last().Texto.left(6);
        roteiro.Mostrados.clear();
        return texto;
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
    TfrmReenvioArqProcessado janela{b.Contexto()};
};

} // namespace

// A guide passes into the list and empties the fields; the same line again,
// a missing line field or a wrong date is refused with its message.
TEST_F(JanelaReenvio, InclusaoConfereOsCampos)
{
    Preencher(Codigo);
    ASSERT_TRUE(janela.Incluir()) << Mostrado().toStdString();
    ASSERT_EQ(janela.Modelo()->rowCount(), 1);
    EXPECT_EQ(janela.Modelo()->index(0, 0).data().toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(janela.Modelo()->index(0, 1).data().toString(), QStringLiteral("22/04/2024"));
    EXPECT_TRUE(janela.CamposLinha()[0]->text().isEmpty());

    Preencher(Codigo);
    EXPECT_FALSE(janela.Incluir());
    EXPECT_EQ(Mostrado(), QStringLiteral("SP0471"));
    janela.CamposLinha()[3]->clear();
    EXPECT_FALSE(janela.Incluir());
    EXPECT_EQ(Mostrado(), QStringLiteral("SP0241"));
    Preencher(Codigo, QStringLiteral("31/02/2024"));
    EXPECT_FALSE(janela.Incluir());
    EXPECT_EQ(Mostrado(), QStringLiteral("SP0063"));
    EXPECT_EQ(janela.Modelo()->rowCount(), 1);
}

// An empty list asks for nothing; without the transmission component the
// request stops before any file or protocol, and the list stays.
TEST_F(JanelaReenvio, SolicitacaoSemListaOuSemComponenteNaoRegistra)
{
    EXPECT_FALSE(janela.Solicitar());
    EXPECT_EQ(Mostrado(), QStringLiteral("SP0088"));
    Preencher(Codigo);
    ASSERT_TRUE(janela.Incluir());
    EXPECT_FALSE(janela.Solicitar());
    EXPECT_FALSE(Mostrado().isEmpty()) << "the missing component is told";
    EXPECT_EQ(janela.Modelo()->rowCount(), 1);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG13_PROTOCOLO")), 0);
}
