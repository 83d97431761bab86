#include "support/GeradorFolha.h"

#include "db/TIbxUtils.h"

#include <QFile>
#include <QStringEncoder>

namespace GeradorFolha {

namespace {

constexpr int Tamanho = 360;

int Resto11(const QString& digitos, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (int p : pesos)
        soma += digitos[i++].digitValue() * p;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

QString Num(qint64 n, int tamanho) { return QString::number(n).rightJustified(tamanho, u'0'); }
QString Txt(const QString& s, int tamanho) { return s.leftJustified(tamanho, u' ', true); }

// Letters with no digit and no letter three times in a row: valid names.
QString Silabas(int n)
{
    static const char* const s[] = {"BA", "CE", "DI", "FO", "GU", "LA", "ME", "NI", "PO", "RU",
                                    "SA", "TE", "VI", "ZO", "MU", "LE", "RI", "TO", "NA", "DE"};
    QString nome;
    for (int i = 0; i < 4; ++i, n /= 20)
        nome += QLatin1String(s[n % 20]);
    return nome;
}

QString Linha(QString corpo)
{
    corpo = Txt(corpo, Tamanho - 1);
    return corpo + u'*';
}

} // namespace

qint64 CNPJ(int n)
{
    QString base = Num(10000000 + qint64(n) * 7, 8) + QStringLiteral("0001");
    base += QString::number(Resto11(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    base += QString::number(Resto11(base, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return base.toLongLong();
}

qint64 PIS(int n)
{
    const QString base = Num(1000000001LL + qint64(n) * 3, 10);
    return (base + QString::number(Resto11(base, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

QString Trocar(QString linha, int posicao, const QString& texto)
{
    if (linha.size() < posicao - 1 + texto.size())
        linha = linha.leftJustified(posicao - 1 + texto.size(), u' ');
    return linha.replace(posicao - 1, texto.size(), texto);
}

QString Cabecalho(qint64 inscricao)
{
    return Linha(QStringLiteral("00") + QString(51, u' ') + QStringLiteral("21") + Num(inscricao, 14)
                 + Txt(QStringLiteral("RESPONSAVEL DA FOLHA"), 30) + Txt(QStringLiteral("MARIA SOUZA"), 20)
                 + Txt(QStringLiteral("RUA DAS FLORES 10"), 50) + Txt(QStringLiteral("CENTRO"), 20)
                 + QStringLiteral("70040010") + Txt(QStringLiteral("BRASILIA"), 20) + QStringLiteral("DF")
                 + QStringLiteral("006133334444") + Txt(QStringLiteral("folha@empresa.com.br"), 60)
                 + QStringLiteral("15052024"));
}

QString Empresa(qint64 cnpj, int n)
{
    return Linha(QStringLiteral("101") + Num(cnpj, 14) + QString(36, u'0')
                 + Txt(QStringLiteral("EMPRESA ") + Silabas(n), 40) + Txt(QStringLiteral("RUA A 100"), 50)
                 + Txt(QStringLiteral("CENTRO"), 20) + QStringLiteral("70040010") + Txt(QStringLiteral("BRASILIA"), 20)
                 + QStringLiteral("DF") + QStringLiteral("006133334444") + QStringLiteral("6201501")
                 + QStringLiteral("1") + QStringLiteral("515"));
}

QString Trabalhador(qint64 cnpj, qint64 pis, int n)
{
    return Linha(QStringLiteral("401") + Num(cnpj, 14) + QStringLiteral("0") + QString(14, u'0') + Num(pis, 11)
                 + QStringLiteral("02032015") + QStringLiteral("01")
                 + Txt(QStringLiteral("JOSE ") + Silabas(n) + QStringLiteral(" DA SILVA"), 70)
                 + QStringLiteral("1234567") + QStringLiteral("12345") + QStringLiteral("1") + QStringLiteral("07")
                 + QStringLiteral("10051980") + QStringLiteral("44") + QStringLiteral("002521")
                 + QStringLiteral("02032015") + QStringLiteral("I1") + QStringLiteral("15042024")
                 + QStringLiteral("01 ") + QStringLiteral("1") + QStringLiteral("16032024") + QStringLiteral("N")
                 + QStringLiteral("00000000") + Num(0, 15) + Num(300000, 15) + Num(150000, 15) + Num(0, 15)
                 + QStringLiteral("N") + QStringLiteral("00000") + Num(0, 15) + QString(11, u'0')
                 + QStringLiteral("000") + QStringLiteral("0000") + QString(13, u'0') + Num(0, 15));
}

QString Item(const QString& competencia, qint64 centavos) { return competencia + Num(centavos, 15); }

QString Complemento(qint64 cnpj, qint64 pis, int numero, const QStringList& itens)
{
    const QStringList usados = itens.isEmpty()
        ? QStringList{Item(QStringLiteral("202306"), 250000), Item(QStringLiteral("202307"), 260000)}
        : itens;
    QString corpo = QString::number(42 + numero) + QStringLiteral("1") + Num(cnpj, 14) + QStringLiteral("0")
        + QString(14, u'0') + Num(pis, 11) + QStringLiteral("02032015") + QStringLiteral("01");
    for (int k = 0; k < 14; ++k)
        corpo += k < usados.size() ? usados[k] : QString(21, u'0');
    return Linha(corpo);
}

QString Trailer() { return Linha(QStringLiteral("90") + QString(51, u'9')); }

QStringList Linhas(const TOpcoes& o)
{
    QStringList linhas;
    linhas.reserve(o.Trabalhadores + o.Empresas + 2);
    linhas << Cabecalho(o.ResponsavelEmpresa ? CNPJ(0) : CNPJResponsavel);
    int trabalhador = 0;
    for (int e = 0; e < o.Empresas; ++e) {
        const qint64 cnpj = CNPJ(e);
        linhas << Empresa(cnpj, e);
        // The workers spread evenly; the first companies take the remainder.
        const int quantos = o.Trabalhadores / o.Empresas + (e < o.Trabalhadores % o.Empresas ? 1 : 0);
        for (int t = 0; t < quantos; ++t, ++trabalhador) {
            const qint64 pis = PIS(trabalhador);
            linhas << Trabalhador(cnpj, pis, trabalhador);
            if (o.ComplementoACada > 0 && trabalhador % o.ComplementoACada == 0)
                linhas << Complemento(cnpj, pis);
        }
    }
    linhas << Trailer();
    return linhas;
}

void Gravar(const QString& caminho, const QStringList& linhas, const QByteArray& fim)
{
    QStringEncoder codificador("windows-1252");
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        qFatal("GeradorFolha: cannot write %s", qPrintable(caminho));
    for (const QString& l : linhas) {
        arquivo.write(codificador.encode(l));
        arquivo.write(fim);
    }
}

void PrepararBanco(TIbxUtils& banco)
{
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
                                    "VALUES ('2024-05-02', '2024-05-13')"));
}

} // namespace GeradorFolha
