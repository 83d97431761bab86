/*
 * Inserts a large collection movement ready to close: the responsible party (inscription 191),
 * numbered companies, one worker and bond in state 1 per slot with its rescission row, optional
 * balance complements, and the opening row. All statements are prepared once, bound per row, and
 * confirmed in one unit of work. CNPJ and PIS produce distinct numbers with modulo 11 check
 * digits.
 */
#include "support/MovimentoTeste.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"

namespace MovimentoTeste {

namespace {

// Same check digit rule as CNPJ and PIS use: weighted sum modulo 11, where a remainder below 2
// gives 0. pesos must be at least as long as digitos.
int DigitoModulo11(const QString& digitos, const QList<int>& pesos)
{
    int soma = 0;
    for (int i = 0; i < digitos.size(); ++i)
        soma += (digitos[i].unicode() - u'0') * pesos[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// The result of Decimal::Ler is dereferenced, so the literal must parse.
TParametro Quantia(const char* valor) { return TParametro(*Decimal::Ler(QString::fromLatin1(valor))); }

} // namespace

TDateTime DataPagamento() { return EncodeDate(2024, 4, 5); }

// The root 10000000 + indice, padded to 8 digits, is followed by branch 0001 and two check digits.
qint64 CNPJ(int indice)
{
    QString base = QStringLiteral("%1").arg(10000000 + indice, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    base += QString::number(DigitoModulo11(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    base += QString::number(DigitoModulo11(base, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return base.toLongLong();
}

// "1" plus indice padded to nine digits, then one check digit; indice 1 gives 1000000001 followed
// by its digit.
qint64 PIS(int indice)
{
    const QString base = QStringLiteral("1%1").arg(indice, 9, 10, QLatin1Char('0'));
    return (base + QString::number(DigitoModulo11(base, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

void Inserir(TIbxUtils& banco, const TTamanho& t)
{
    TUnidadeTrabalho unidade(banco);
    const QString empresa = QStringLiteral(
        "INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_IBGE, "
        "NU_INSS, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF, NU_DDD, NU_TELEFONE, NO_CONTATO, "
        "IC_ESTADO_EMPRESA) VALUES (?, ?, ?, 1, 6201501, 515, 'RUA A 100', 'CENTRO', 70040010, 'BRASILIA', 'DF', "
        "61, 33334444, 'MARIA', ?)");
    // The responsible party uses the same statement as the companies, with state 'R' instead of
    // 'E'.
    banco.ExecuteSQL(
        empresa,
        {Sql::Numero(1), Sql::Numero(191), Sql::Texto(QStringLiteral("RESPONSAVEL")), Sql::Texto(QStringLiteral("R"))});
    const QString empregado = QStringLiteral(
        "INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_GRAU_INSTRUCAO, NU_CTPS, NU_SERIE_CTPS, IC_SEXO, "
        "DT_NASCIMENTO, NU_INSCRICAO_CPF) VALUES (?, ?, 7, 1234567, 12345, 1, '1980-05-10', 11144477735)");
    const QString vinculo = QStringLiteral(
        "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, CO_CBO, CO_SAQUE, DT_OPCAO, "
        "IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO) "
        "VALUES (1, ?, ?, 1, '2015-03-02', 'I1', '2024-04-15', '002521', '01', '2015-03-02', 1, '2024-03-16', "
        "'N', 44, 1)");
    const QString rescisao = QStringLiteral(
        "INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
        "VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO, IC_TIPO_PNSO_ALMNA) "
        "VALUES (1, ?, ?, 1, '2015-03-02', ?, ?, ?, ?, 'E', 'N')");
    const QString complemento = QStringLiteral(
        "INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
        "VALUES (1, ?, ?, 1, '2015-03-02', '1', ?, ?, 1000, 80)");
    // Counts workers across companies, so each PIS differs. With three bonds per company, the
    // first worker of company 2 is number 4.
    int trabalhador = 0;
    for (int e = 0; e < t.Empresas; ++e) {
        const qint64 cnpj = CNPJ(e + 1);
        banco.ExecuteSQL(empresa,
                         {Sql::Numero(1), Sql::Numero(cnpj), Sql::Texto(QStringLiteral("EMPRESA %1").arg(e + 1)),
                          Sql::Texto(QStringLiteral("E"))});
        for (int v = 0; v < t.VinculosPorEmpresa; ++v) {
            const qint64 pis = PIS(++trabalhador);
            banco.ExecuteSQL(empregado,
                             {Sql::Numero(pis), Sql::Texto(QStringLiteral("TRABALHADOR %1").arg(trabalhador))});
            banco.ExecuteSQL(vinculo, {Sql::Numero(cnpj), Sql::Numero(pis)});
            banco.ExecuteSQL(rescisao,
                             {Sql::Numero(cnpj), Sql::Numero(pis), Quantia("3000.00"), Quantia("1500.00"),
                              Quantia("1000.00"), Quantia("20000.00")});
            // Complement c falls in year 2015 + c / 12 and month c % 12 + 1, so c = 13 gives 2016,
            // month 2.
            for (int c = 0; c < t.ComplementosPorVinculo; ++c)
                banco.ExecuteSQL(
                    complemento,
                    {Sql::Numero(cnpj), Sql::Numero(pis), Sql::Numero(2015 + c / 12), Sql::Numero(c % 12 + 1)});
        }
    }
    // VALUES without a column list depends on the table's column order.
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, ?)"),
                     {Sql::Data(DataPagamento())});
    unidade.Confirmar();
}

} // namespace MovimentoTeste
