/*
 * Builds fixed-width payroll lines of 360 characters, each ending in '*', and writes them to disk.
 * Cabecalho, Empresa, Trabalhador, Complemento and Trailer each produce one record from a struct
 * or from a CNPJ and an index, filling the rest with the struct defaults. Linhas assembles a small
 * file in record order, and Gravar encodes and writes one. The check-digit and syllable helpers
 * also feed GeradorEscritorio.
 */
#include "support/GeradorFolha.h"

#include "db/TIbxUtils.h"

#include <QFile>
#include <QStringEncoder>

namespace GeradorFolha {

namespace {

// Line length including the closing '*'.
constexpr int Tamanho = 360;

// Pads with leading zeros but never truncates, so a number longer than the field makes the line
// longer.
QString Num(qint64 n, int tamanho) { return QString::number(n).rightJustified(tamanho, u'0'); }
// Pads with spaces on the right and cuts text longer than the field.
QString Txt(const QString& s, int tamanho) { return s.leftJustified(tamanho, u' ', true); }

QString Data(const QDate& d) { return d.isNull() ? QStringLiteral("00000000") : d.toString(u"ddMMyyyy"); }

QString Linha(QString corpo)
{
    // Padding or cutting the body to 359 characters makes every line exactly 360 with '*' last,
    // even when a numeric field ran long.
    corpo = Txt(corpo, Tamanho - 1);
    return corpo + u'*';
}

} // namespace

int DigitoModulo11(const QString& digitos, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (int p : pesos)
        soma += digitos[i++].digitValue() * p;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

QString Silabas(int n)
{
    static const char* const s[] = {"BA", "CE", "DI", "FO", "GU", "LA", "ME", "NI", "PO", "RU",
                                    "SA", "TE", "VI", "ZO", "MU", "LE", "RI", "TO", "NA", "DE"};
    QString nome;
    for (int i = 0; i < 4; ++i, n /= 20)
        nome += QLatin1String(s[n % 20]);
    return nome;
}

qint64 CNPJ(int n)
{
    // An eight-digit root growing by 7 per n, branch 0001, then two check digits, each computed
    // over all the digits before it.
    QString base = Num(10000000 + qint64(n) * 7, 8) + QStringLiteral("0001");
    base += QString::number(DigitoModulo11(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    base += QString::number(DigitoModulo11(base, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return base.toLongLong();
}

qint64 PIS(int n)
{
    // A ten-digit base growing by 3 per n plus one check digit, so PIS values rise with n.
    const QString base = Num(1000000001LL + qint64(n) * 3, 10);
    return (base + QString::number(DigitoModulo11(base, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

QString Trocar(QString linha, int posicao, const QString& texto)
{
    // A field that runs past the end first lengthens the line with spaces, so the replacement
    // never fails.
    if (linha.size() < posicao - 1 + texto.size())
        linha = linha.leftJustified(posicao - 1 + texto.size(), u' ');
    return linha.replace(posicao - 1, texto.size(), texto);
}

QString Cabecalho(qint64 inscricao, const QDate& pagamento)
{
    // Record 00: 51 blanks, then "21" and the responsible party's 14-digit inscription, contact
    // fields and the payment date last.
    return Linha(QStringLiteral("00") + QString(51, u' ') + QStringLiteral("21") + Num(inscricao, 14)
                 + Txt(QStringLiteral("RESPONSAVEL DA FOLHA"), 30) + Txt(QStringLiteral("MARIA SOUZA"), 20)
                 + Txt(QStringLiteral("RUA DAS FLORES 10"), 50) + Txt(QStringLiteral("CENTRO"), 20)
                 + QStringLiteral("70040010") + Txt(QStringLiteral("BRASILIA"), 20) + QStringLiteral("DF")
                 + QStringLiteral("006133334444") + Txt(QStringLiteral("folha@empresa.com.br"), 60) + Data(pagamento));
}

QString Empresa(const TEmpresaFolha& e)
{
    // Record 10: the inscription type and number, followed by 36 zeros before the name.
    return Linha(QStringLiteral("10") + QString::number(e.TipoInscricao) + Num(e.Inscricao, 14) + QString(36, u'0')
                 + Txt(e.Nome, 40) + Txt(e.Logradouro, 50) + Txt(e.Bairro, 20) + Txt(e.CEP, 8) + Txt(e.Localidade, 20)
                 + Txt(e.UF, 2) + Txt(e.Telefone, 12) + Txt(e.CNAE, 7) + QString::number(e.Simples) + Num(e.FPAS, 3));
}

QString Empresa(qint64 cnpj, int n)
{
    // Every field but the inscription and the name keeps the TEmpresaFolha default.
    TEmpresaFolha e;
    e.Inscricao = cnpj;
    e.Nome = QStringLiteral("EMPRESA ") + Silabas(n);
    return Empresa(e);
}

QString Trabalhador(const TTrabalhadorFolha& t)
{
    return Linha(
        QStringLiteral("40") + QString::number(t.TipoInscricao) + Num(t.Inscricao, 14) + QString::number(t.TipoTomador)
        + Num(t.InscricaoTomador, 14) + Num(t.PIS, 11) + Data(t.Admissao) + Num(t.Categoria, 2) + Txt(t.Nome, 70)
        + Txt(t.CTPS, 7) + Txt(t.SerieCTPS, 5) + QString::number(t.Sexo) + Num(t.GrauInstrucao, 2) + Data(t.Nascimento)
        + Num(t.HorasSemanais, 2) + Txt(t.CBO, 6) + Data(t.Opcao) + Txt(t.Movimentacao, 2) + Data(t.DataMovimentacao)
        + Txt(t.CodigoSaque, 3) + QString::number(t.AvisoPrevio) + Data(t.InicioAviso) + Txt(t.ReposicaoVagas, 1)
        + Data(t.Dissidio) + Num(t.ValorDissidio, 15) + Num(t.RemuneracaoAnterior, 15) + Num(t.RemuneracaoRescisao, 15)
        + Num(t.ValorAviso, 15) + Txt(t.TipoPensao, 1) + Num(t.PercentualPensao, 5) + Num(t.ValorPensao, 15)
        + Num(t.CPF, 11) + Num(t.Banco, 3) + Num(t.Agencia, 4) + Num(t.Conta, 13) + Num(t.SaldoInformado, 15));
}

QString Trabalhador(qint64 cnpj, qint64 pis, int n)
{
    TTrabalhadorFolha t;
    t.Inscricao = cnpj;
    t.PIS = pis;
    t.Nome = QStringLiteral("JOSE ") + Silabas(n) + QStringLiteral(" DA SILVA");
    return Trabalhador(t);
}

QString Item(const QString& competencia, qint64 centavos) { return competencia + Num(centavos, 15); }

QString Complemento(const TTrabalhadorFolha& v, int numero, const QStringList& itens)
{
    // The record code is 42 + numero, so 43 or 44. The taker type and inscription are written as
    // zeros.
    QString corpo = QString::number(42 + numero) + QString::number(v.TipoInscricao) + Num(v.Inscricao, 14)
        + QStringLiteral("0") + QString(14, u'0') + Num(v.PIS, 11) + Data(v.Admissao) + Num(v.Categoria, 2);
    for (int k = 0; k < 14; ++k)
        corpo += k < itens.size() ? itens[k] : QString(21, u'0');
    return Linha(corpo);
}

QString Complemento(qint64 cnpj, qint64 pis, int numero, const QStringList& itens)
{
    TTrabalhadorFolha v;
    v.Inscricao = cnpj;
    v.PIS = pis;
    // With no items, two fixed competences are used so the record is never all zeros.
    return Complemento(v, numero,
                       itens.isEmpty()
                           ? QStringList{Item(QStringLiteral("202306"), 250000), Item(QStringLiteral("202307"), 260000)}
                           : itens);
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
            // The worker counter runs across companies, so every PIS and name in the file differs.
            const qint64 pis = PIS(trabalhador);
            linhas << Trabalhador(cnpj, pis, trabalhador);
            // Counting from worker 0, so with ComplementoACada 3 workers 0, 3, 6, ... get a record
            // 43.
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
        // One encoder serves every line; the line ending is written as raw bytes after it.
        arquivo.write(codificador.encode(l));
        arquivo.write(fim);
    }
}

void PrepararBanco(TIbxUtils& banco)
{
    // Only the two date columns are filled, giving a single prorata row.
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
                                    "VALUES ('2024-05-02', '2024-05-13')"));
}

} // namespace GeradorFolha
