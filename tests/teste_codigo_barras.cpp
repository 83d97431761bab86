#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using U = TUtilitarios;

namespace {

QDateTime Instante(int ano, int mes, int dia, int hora, int minuto, int segundo, int ms)
{
    // UTC: no daylight-saving gap of the machine's zone in the way.
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo, ms), Qt::UTC);
}

// A clock that stands still until told to wait; a wait moves it on by a share
// of the time asked (below 1 for a wait that wakes early).
class RelogioFalso : public TRelogio {
public:
    explicit RelogioFalso(QDateTime inicio, double avancoPorEspera = 1.0)
        : FAgora(std::move(inicio)), FAvanco(avancoPorEspera)
    {
    }
    QDateTime Agora() override { return FAgora; }
    void Esperar(int milissegundos) override
    {
        Esperas << milissegundos;
        FAgora = FAgora.addMSecs(qMax<qint64>(1, qRound64(milissegundos * FAvanco)));
    }
    void Avancar(int milissegundos) { FAgora = FAgora.addMSecs(milissegundos); }
    QList<int> Esperas;

private:
    QDateTime FAgora;
    double FAvanco;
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
    RelogioFalso relogio(Instante(2005, 1, 7, 10, 20, 30, 0));
    const QString codigo = U::CodigoBarras(1, Inscricao, EncodeDate(2005, 1, 7), *Decimal::Ler(QStringLiteral("66.90")),
                                           relogio);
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

TEST(CodigoBarras, CampoLivreNuncaRepeteOSegundo)
{
    // The second call falls in the second of the first: it waits into the next
    // one, which here is the next day and year.
    RelogioFalso relogio(Instante(2024, 12, 31, 23, 59, 59, 900));
    EXPECT_EQ(U::CampoLivreCodigoBarras(Inscricao, relogio),
              QStringLiteral("366"
                             "4"
                             "86399"
                             "1222333"
                             "1"));
    EXPECT_EQ(U::CampoLivreCodigoBarras(Inscricao, relogio),
              QStringLiteral("001"
                             "5"
                             "00000"
                             "1222333"
                             "1"));
    EXPECT_EQ(relogio.Esperas, QList<int>{101});

    // A call in a later second does not wait.
    relogio.Avancar(2000);
    EXPECT_EQ(U::CampoLivreCodigoBarras(Inscricao, relogio),
              QStringLiteral("001"
                             "5"
                             "00002"
                             "1222333"
                             "1"));
    EXPECT_EQ(relogio.Esperas.size(), 1);

    // Each clock keeps its own last second.
    RelogioFalso outro(Instante(2024, 12, 31, 23, 59, 59, 900));
    EXPECT_EQ(U::CampoLivreCodigoBarras(Inscricao, outro),
              QStringLiteral("366"
                             "4"
                             "86399"
                             "1222333"
                             "1"));
    EXPECT_TRUE(outro.Esperas.isEmpty());
}

TEST(CodigoBarras, EsperaQueAcordaCedoEsperaDeNovo)
{
    RelogioFalso relogio(Instante(2024, 3, 1, 8, 0, 0, 0), 0.5);
    EXPECT_EQ(U::CampoLivreCodigoBarras(Inscricao, relogio),
              QStringLiteral("061"
                             "4"
                             "28800"
                             "1222333"
                             "1"));
    EXPECT_EQ(U::CampoLivreCodigoBarras(Inscricao, relogio),
              QStringLiteral("061"
                             "4"
                             "28801"
                             "1222333"
                             "1"));
    EXPECT_GT(relogio.Esperas.size(), 1);
}
