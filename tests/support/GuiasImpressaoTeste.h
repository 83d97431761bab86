/*
 * Stores printable guides for the printing tests: one totalizing guide row for a company and one
 * individual row per worker, all keyed by the same bar code text. Codigo turns a number into a
 * 44-character code. InserirGuia stores that code, or its typeable line, and returns the text the
 * rows were keyed by, so callers can find the guide again.
 */
#pragma once

#include "db/TIbxUtils.h"
#include "util/Datas.h"
#include "util/Decimal.h"
#include "util/TUtilitarios.h"

#include <QString>

// Stored guides for the printing tests and benchmarks, written with bound
// statements as the guide records store them.
namespace GuiasImpressaoTeste {

// A 44-digit bar code made from a number (distinct numbers, distinct codes).
inline QString Codigo(qint64 n) { return QStringLiteral("858") + TUtilitarios::CompletarZeros(QString::number(n), 41); }

// A company guide with `trabalhadores` workers of 100,00 deposit and 10,00 JAM
// each; its typeable line.
inline QString InserirGuia(TIbxUtils& banco, const QString& codigo, qint64 inscricao, const QString& nome,
                           int trabalhadores, TDateTime quitacao = DataNula)
{
    // A 44-character code is stored as its typeable line. Text of any other length is stored as
    // given, so a caller can pass a typeable line directly.
    const QString linha = codigo.size() == 44 ? TUtilitarios::LinhaDigitavel(codigo) : codigo;
    // Bank 104 and agency 12345 are written only when quitacao is positive, and 0 otherwise. The
    // same quitacao fills both the settlement and the processing date.
    banco.ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
                       "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF_GUIA_TOTALIZADORA, "
                       "NU_DDD, NU_TELEFONE, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, "
                       "DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?)"),
        {Sql::TextoLiteral(linha), Sql::Numero(1), Sql::Numero(inscricao), Sql::Texto(nome),
         Sql::Texto(QStringLiteral("RUA A 100")), Sql::Texto(QStringLiteral("CENTRO")), Sql::Numero(70040010),
         Sql::Texto(QStringLiteral("BRASILIA")), Sql::Texto(QStringLiteral("DF")), Sql::Numero(61),
         Sql::Numero(33334444), Sql::Numero(515), Sql::Numero(1), Sql::Numero(6201501),
         Sql::Inteiro(quitacao > 0 ? 104 : 0), Sql::Inteiro(quitacao > 0 ? 12345 : 0),
         Sql::Data(EncodeDate(2024, 4, 25)), Sql::Data(quitacao), Sql::Data(quitacao)});
    // Each worker row repeats the guide's key. PIS numbers step by 11 from 10000000016, so worker
    // i = 1 gets 10000000027 and the name "TRABALHADOR 2". With zero workers only the guide row is
    // written.
    for (int i = 0; i < trabalhadores; ++i)
        banco.ExecuteSQL(
            QStringLiteral(
                "INSERT INTO VTQTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                "NU_CATEGORIA_GUIA, NO_EMPREGADO, DT_NASCIMENTO, NU_CTPS, NU_SERIE_CTPS, DT_OPCAO, "
                "CO_MOVIMENTACAO_GUIA, DT_MOVIMENTACAO, IC_AVISO_PREVIO, VR_REMUNERACAO_RESCISAO, "
                "VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, VR_MULTA_RESCISAO, VR_MULTA_CNTRO_RESCISAO, "
                "VR_CNTRO_RESCISAO) VALUES (?, ?, ?, 1, ?, ?, 1234, 12, ?, 'I1', ?, 1, 1250, ?, ?, ?, ?, ?)"),
            {Sql::TextoLiteral(linha), Sql::Numero(10000000016LL + i * 11), Sql::Data(EncodeDate(2015, 3, 2)),
             Sql::Texto(QStringLiteral("TRABALHADOR %1").arg(i + 1)), Sql::Data(EncodeDate(1980, 5, 10)),
             Sql::Data(EncodeDate(2015, 3, 2)), Sql::Data(EncodeDate(2024, 3, 29)), Sql::Valor(Decimal(100)),
             Sql::Valor(Decimal::DeCentavos(1000)), Sql::Valor(Decimal::DeCentavos(150)),
             Sql::Valor(Decimal::DeCentavos(25)), Sql::Valor(Decimal::DeCentavos(500))});
    // The caller needs this key to find the guide, because the guide row was stored under it.
    return linha;
}

} // namespace GuiasImpressaoTeste
