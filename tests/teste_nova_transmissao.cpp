// A collection file sent again: new guide codes per company, a new file
// identifier over the header's first 340 columns, nothing else changed.
#include "exchange/NovaTransmissao.h"
#include "support/RelogioFixo.h"
#include "util/TIdentificadoresGuia.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using U = TUtilitarios;

namespace {

// Each record is padded with spaces to 500 columns, so every fixed-column replace below falls
// inside the line.
QString Linha(const QString& inicio) { return inicio.leftJustified(500, u' '); }

// Builds a company record with the bar code in columns 216 to 259, its typeable-line digits in 284
// to 287, and the sequence zero-padded in 493 to 498, so sequence 2 becomes "000002".
QString Empresa(const QString& inscricao, const QString& codigo, int sequencia)
{
    QString l = Linha(QStringLiteral("101") + inscricao + QStringLiteral("EMPRESA ") + inscricao);
    l.replace(216, 44, codigo);
    l.replace(284, 4, U::DigitosLinhaDigitavel(codigo));
    l.replace(493, 6, QString::number(sequencia).rightJustified(6, u'0'));
    return l;
}

} // namespace

TEST(NovaTransmissao, CodigosNovosEIdentificadorDasPrimeiras340Colunas)
{
    RelogioFixo relogio(QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
    // This one generator makes the original codes and is also handed to the rewrite below.
    TIdentificadoresGuia identificadores(relogio);
    const TDateTime envio = EncodeDate(2024, 4, 10);
    const QString codigoA = U::CodigoBarras(1, QStringLiteral("11222333000181"), envio, Decimal(1500), identificadores);
    const QString codigoB = U::CodigoBarras(1, QStringLiteral("11444777000161"), envio, Decimal(320), identificadores);
    QString cabecalho = Linha(QStringLiteral("00RESPONSAVEL"));
    const QString antigo = QStringLiteral("202403011200000000000000012345");
    // The old identifier starts exactly at column 340, just past the span the new identifier is
    // computed over.
    cabecalho.replace(340, 30, antigo);
    cabecalho.replace(400, 30, antigo); // a copy elsewhere in the header changes too
    const QStringList linhas{cabecalho, Empresa(QStringLiteral("11222333000181"), codigoA, 2),
                             Linha(QStringLiteral("40TRABALHADOR")),
                             Empresa(QStringLiteral("11444777000161"), codigoB, 4), Linha(QStringLiteral("90FIM"))};

    const TDateTime momento = EncodeDate(2024, 5, 2) + EncodeTime(9, 30, 0, 0);
    const TArquivoRetransmitido r = ReescreverParaNovaTransmissao(linhas, momento, identificadores);

    EXPECT_EQ(r.Identificador, U::IdentificadorArquivo(momento, cabecalho.left(340)));
    // Summing the whole header would take in the old identifier at 340 and its copy at 400, and so
    // give another value.
    EXPECT_NE(r.Identificador, U::IdentificadorArquivo(momento, cabecalho)) << "the stored identifier is not summed";
    EXPECT_EQ(r.Linhas[0].mid(340, 30), r.Identificador);
    EXPECT_EQ(r.Linhas[0].mid(400, 30), r.Identificador);
    EXPECT_EQ(r.Linhas[0].left(340), cabecalho.left(340));

    ASSERT_EQ(r.CodigosNovos.size(), 2);
    EXPECT_EQ(r.CodigosAnteriores, (QStringList{codigoA, codigoB}));
    EXPECT_NE(r.CodigosNovos[0], r.CodigosNovos[1]);
    // Records 1 and 3 are the two companies: record 1 pairs with the first code and record 3 with
    // the second.
    for (int i : {1, 3}) {
        const QString& novo = r.CodigosNovos[i == 1 ? 0 : 1];
        const QString& antes = linhas[i];
        SCOPED_TRACE(i);
        EXPECT_NE(novo, r.CodigosAnteriores[i == 1 ? 0 : 1]);
        EXPECT_TRUE(U::ValidarLinhaDigitavel(U::LinhaDigitavel(novo))) << novo.toStdString();
        // Skips the code's fourth character (column 219 of the record) and compares the next 23,
        // columns 220 to 242.
        EXPECT_EQ(novo.left(3) + novo.mid(4, 23), antes.mid(216, 3) + antes.mid(220, 23)) << "value and date kept";
        // Outside the bar code and its typeable-line digits the record is unchanged.
        EXPECT_EQ(r.Linhas[i].left(216), antes.left(216));
        EXPECT_EQ(r.Linhas[i].mid(260, 24), antes.mid(260, 24));
        EXPECT_EQ(r.Linhas[i].mid(288), antes.mid(288));
        EXPECT_EQ(r.Linhas[i].mid(284, 4), U::DigitosLinhaDigitavel(novo));
    }
    // The worker and closing records pass through untouched.
    EXPECT_EQ(r.Linhas[2], linhas[2]);
    EXPECT_EQ(r.Linhas[4], linhas[4]);
}
