#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TIbxUtils;

// Payroll files ("DRAV.re") for tests and benchmarks: every line of a
// generated file passes every check, so a test plants one defect in it.
namespace GeradorFolha {

struct TOpcoes {
    int Trabalhadores = 2;
    int Empresas = 1;
    // Every n-th worker has a complement record 43 with two competences (0: none).
    int ComplementoACada = 0;
    // The responsible party is also the first company (one row plays both roles).
    bool ResponsavelEmpresa = false;
};

// The check digit of the weighted sum modulo 11 (CNPJ, PIS, CPF): 0 for the
// remainders 0 and 1, otherwise 11 minus the remainder.
int DigitoModulo11(const QString& digitos, std::initializer_list<int> pesos);

// The n-th valid CNPJ and PIS of the generator, ascending with n.
qint64 CNPJ(int n);
qint64 PIS(int n);
inline constexpr qint64 CNPJResponsavel = 191;

// Four syllables per n: letters with no digit and no letter three times in
// a row, so a name built on them is valid.
QString Silabas(int n);

// The fields of a record 10; the defaults are those every company of Linhas has.
struct TEmpresaFolha {
    int TipoInscricao = 1;
    qint64 Inscricao = 0;
    QString Nome;
    QString Logradouro = QStringLiteral("RUA A 100");
    QString Bairro = QStringLiteral("CENTRO");
    QString CEP = QStringLiteral("70040010");
    QString Localidade = QStringLiteral("BRASILIA");
    QString UF = QStringLiteral("DF");
    QString Telefone = QStringLiteral("006133334444"); // area code (4) and number (8)
    QString CNAE = QStringLiteral("6201501");
    int Simples = 1;
    int FPAS = 515;
};

// The fields of a record 40, amounts in cents; a null date is written as
// zeros. The defaults are those every worker of Linhas has.
struct TTrabalhadorFolha {
    int TipoInscricao = 1;
    qint64 Inscricao = 0;
    int TipoTomador = 0;
    qint64 InscricaoTomador = 0;
    qint64 PIS = 0;
    QDate Admissao{2015, 3, 2};
    int Categoria = 1;
    QString Nome;
    QString CTPS = QStringLiteral("1234567");
    QString SerieCTPS = QStringLiteral("12345");
    int Sexo = 1;
    int GrauInstrucao = 7;
    QDate Nascimento{1980, 5, 10};
    int HorasSemanais = 44;
    QString CBO = QStringLiteral("002521");
    QDate Opcao{2015, 3, 2};
    QString Movimentacao = QStringLiteral("I1");
    QDate DataMovimentacao{2024, 4, 15};
    QString CodigoSaque = QStringLiteral("01");
    int AvisoPrevio = 1;
    QDate InicioAviso{2024, 3, 16};
    QString ReposicaoVagas = QStringLiteral("N");
    QDate Dissidio;
    qint64 ValorDissidio = 0;
    qint64 RemuneracaoAnterior = 300000;
    qint64 RemuneracaoRescisao = 150000;
    qint64 ValorAviso = 0;
    QString TipoPensao = QStringLiteral("N");
    int PercentualPensao = 0; // hundredths of a percent
    qint64 ValorPensao = 0;
    qint64 CPF = 0;
    int Banco = 0;
    int Agencia = 0;
    qint64 Conta = 0;
    qint64 SaldoInformado = 0;
};

// Lines of 360 characters, in file order.
QString Cabecalho(qint64 inscricao = CNPJResponsavel, const QDate& pagamento = QDate(2024, 5, 15));
QString Empresa(const TEmpresaFolha& empresa);
QString Empresa(qint64 cnpj, int n);
QString Trabalhador(const TTrabalhadorFolha& trabalhador);
QString Trabalhador(qint64 cnpj, qint64 pis, int n);
// A complement record of the bond of `vinculo` (its key fields are read).
QString Complemento(const TTrabalhadorFolha& vinculo, int numero, const QStringList& itens);
QString Complemento(qint64 cnpj, qint64 pis, int numero = 1, const QStringList& itens = {});
QString Trailer();
// "yyyymm" followed by the amount in 15 digits: one item of a complement record.
QString Item(const QString& competencia, qint64 centavos);
// The text of a field put at a position (counted from 1) of a line.
QString Trocar(QString linha, int posicao, const QString& texto);

QStringList Linhas(const TOpcoes& opcoes);
// Writes the lines in Windows-1252, each ended by `fim`.
void Gravar(const QString& caminho, const QStringList& linhas, const QByteArray& fim = "\r\n");

// The payment date the files carry (15/05/2024) inside the prorata window:
// the edital row the delivered database lacks.
void PrepararBanco(TIbxUtils& banco);

} // namespace GeradorFolha
