#include "util/TIdentificadoresGuia.h"
#include "util/TRelogio.h"
#include "util/TUtilitarios.h"

#include <QSet>
#include <gtest/gtest.h>

using U = TUtilitarios;

namespace {

QDateTime Instante(int ano, int mes, int dia, int hora, int minuto, int segundo, int ms)
{
    // UTC: no daylight-saving gap of the machine's zone in the way.
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo, ms), Qt::UTC);
}

// A clock that stands still unless a test moves it; it counts its readings.
class RelogioParado : public TRelogio {
public:
    explicit RelogioParado(QDateTime inicio) : FAgora(std::move(inicio)) {}
    QDateTime Agora() override
    {
        ++Leituras;
        return FAgora;
    }
    void Avancar(int milissegundos) { FAgora = FAgora.addMSecs(milissegundos); }
    int Leituras = 0;

private:
    QDateTime FAgora;
};

const QString Inscricao = QStringLiteral("11222333000181");

} // namespace

TEST(CodigoBarras, DigitoModulo11)
{
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("0")), 0);
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("1")), 9);         // 2 -> r 2 -> 9
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("5")), 1);         // 10 -> r 10 -> 1
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("261533")), 9);    // 3*2+3*3+5*4+1*5+6*6+2*7 = 90, r 2
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("111111111")), 9); // weights wrap: 2+..+9+2 = 46, r 2
    EXPECT_EQ(U::DigitoModulo11(QStringLiteral("6")), 0);         // 12, r 1 -> 0
}

TEST(CodigoBarras, CodigoDeArrecadacaoCom44Digitos)
{
    RelogioParado relogio(Instante(2005, 1, 7, 10, 20, 30, 0));
    TIdentificadoresGuia identificadores(relogio);
    const QString codigo = U::CodigoBarras(1, Inscricao, EncodeDate(2005, 1, 7), *Decimal::Ler(QStringLiteral("66.90")),
                                           identificadores);
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_TRUE(U::SoNumeros(codigo));
    EXPECT_EQ(codigo.left(3), QStringLiteral("858"));
    EXPECT_EQ(codigo.mid(4, 11), QStringLiteral("00000006690"));
    EXPECT_EQ(codigo.mid(15, 4), QStringLiteral("0239"));
    EXPECT_EQ(codigo.mid(19, 8), QStringLiteral("20050107"));
    // Free field: day 7, year ending in 5, 37230 seconds, characters 2-8 of the inscription, "1".
    EXPECT_EQ(codigo.mid(27),
              QStringLiteral("007"
                             "5"
                             "37230"
                             "1222333"
                             "1"));
    // The check digit covers the 43 other digits in order.
    EXPECT_EQ(codigo.mid(3, 1).toInt(), U::DigitoModulo11(codigo.left(3) + codigo.mid(4)));
}

TEST(CodigoBarras, LinhaDigitavelIdaEVolta)
{
    const QString codigos[] = {
        QStringLiteral("85800000006690023920050107007500123452223331"),
        QStringLiteral("85890000000000023920401231365864001111111111"),
        QStringLiteral("85819999999999023919991231001000009999999991"),
    };
    for (QString codigo : codigos) {
        codigo.replace(3, 1, QString::number(U::DigitoModulo11(codigo.left(3) + codigo.mid(4))));
        const QString linha = U::LinhaDigitavel(codigo);
        ASSERT_EQ(linha.size(), 48) << codigo.toStdString();
        EXPECT_EQ(U::DigitosLinhaDigitavel(codigo), QString(linha[11]) + linha[23] + linha[35] + linha[47]);
        EXPECT_TRUE(U::ValidarLinhaDigitavel(linha));
        EXPECT_EQ(U::LinhaParaCodigoBarras(linha), codigo);
        // Formatted with separators it still validates.
        const QString formatada = linha.left(12) + u' ' + linha.mid(12, 12) + u' ' + linha.mid(24, 12) + u' '
            + linha.mid(36);
        EXPECT_TRUE(U::ValidarLinhaDigitavel(formatada));
        // Any one digit changed breaks its block.
        for (int i : {0, 13, 30, 46}) {
            QString errada = linha;
            errada[i] = QChar(u'0' + (errada[i].unicode() - u'0' + 1) % 10);
            EXPECT_FALSE(U::ValidarLinhaDigitavel(errada)) << i;
        }
    }
    EXPECT_EQ(U::LinhaDigitavel(QStringLiteral("85800A")), QString());
    EXPECT_FALSE(U::ValidarLinhaDigitavel(QStringLiteral("123")));
}

TEST(CodigoBarras, CampoLivreDoInstante)
{
    EXPECT_EQ(U::CampoLivreCodigoBarras(Inscricao, Instante(2024, 12, 31, 23, 59, 59, 900)),
              QStringLiteral("366"
                             "4"
                             "86399"
                             "1222333"
                             "1"));
    EXPECT_EQ(U::CampoLivreCodigoBarras(QStringLiteral("123456789012"), Instante(2025, 1, 1, 0, 0, 0, 0)),
              QStringLiteral("001"
                             "5"
                             "00000"
                             "0123456"
                             "1"));
}

// Five hundred companies of one run on a clock that never moves: no two
// identifiers alike, none alike a stored one, and the clock read once a guide.
TEST(CodigoBarras, IdentificadoresUnicosSemEsperarORelogio)
{
    RelogioParado relogio(Instante(2024, 12, 31, 23, 59, 58, 500));
    // Stored: the run's first second for the first inscription, and one second of
    // the next day (the run crosses midnight).
    const QString primeira = QStringLiteral("11222333000181");
    const QStringList gravados{U::CampoLivreCodigoBarras(primeira, Instante(2024, 12, 31, 23, 59, 58, 0)),
                               U::CampoLivreCodigoBarras(primeira, Instante(2025, 1, 1, 0, 0, 1, 0))};
    QStringList diasPedidos;
    TIdentificadoresGuia identificadores(relogio, [&](const QString& diaAno) {
        diasPedidos << diaAno;
        QStringList doDia;
        for (const QString& g : gravados)
            if (g.startsWith(diaAno))
                doDia << g;
        return doDia;
    });
    QSet<QString> dados;
    for (int i = 0; i < 500; ++i) {
        // Every fifth company shares digits 2-8 with the first: those must move on.
        const QString inscricao = i % 5 == 0 ? primeira : u'1' + QString::number(2000000 + i) + QStringLiteral("000181");
        const QString campo = identificadores.Proximo(inscricao);
        ASSERT_EQ(campo.size(), 17);
        EXPECT_FALSE(dados.contains(campo)) << campo.toStdString();
        EXPECT_FALSE(gravados.contains(campo)) << campo.toStdString();
        dados.insert(campo);
    }
    EXPECT_EQ(relogio.Leituras, 500);
    // The first inscription's 100 guides: 23:59:59, then the next day skipping the stored 00:00:01.
    EXPECT_TRUE(dados.contains(U::CampoLivreCodigoBarras(primeira, Instante(2024, 12, 31, 23, 59, 59, 0))));
    EXPECT_TRUE(dados.contains(U::CampoLivreCodigoBarras(primeira, Instante(2025, 1, 1, 0, 1, 39, 0))));
    EXPECT_FALSE(dados.contains(U::CampoLivreCodigoBarras(primeira, Instante(2025, 1, 1, 0, 1, 40, 0))));
    // The others keep the clock's second.
    EXPECT_TRUE(dados.contains(U::CampoLivreCodigoBarras(QStringLiteral("12000001000181"),
                                                         Instante(2024, 12, 31, 23, 59, 58, 0))));
    // Each day's stored identifiers are asked for once.
    EXPECT_EQ(diasPedidos, (QStringList{QStringLiteral("3664"), QStringLiteral("0015")}));

    // A later reading of the clock starts from its own second again.
    relogio.Avancar(10 * 60 * 1000);
    EXPECT_EQ(identificadores.Proximo(QStringLiteral("19999999000181")),
              U::CampoLivreCodigoBarras(QStringLiteral("19999999000181"), Instante(2025, 1, 1, 0, 9, 58, 0)));
}
