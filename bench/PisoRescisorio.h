/*
 * Times the least database work the rescission benchmarks compare against. PisoLeitura runs the
 * prepared SELECTs of LerTabelas, and optionally LerReferencias, inside one unit of work and
 * returns the elapsed seconds. Piso runs the same reads, then uses Repetir to write a protocol
 * with its guide lines, company and worker sends, total and individual guides, updates the
 * existing rescission rows, and commits. Both start the clock before opening the unit of work, so
 * its opening is measured. Bond i maps to company CNPJ(i / VinculosPorEmpresa + 1) and worker
 * PIS(i + 1).
 */
#pragma once

// The floors of the rescission collection benchmarks: the reads and writes a
// generation (or the reads a simulation) cannot do without, on the fixture of
// MovimentoTeste with VinculosPorEmpresa bonds per company.
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "support/MovimentoTeste.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>

namespace PisoRescisorio {

// Piso assumes the fixture places bonds in blocks of this size per company; if the two differ, the
// rescission UPDATE matches fewer rows and the floor measures less work.
constexpr int VinculosPorEmpresa = 100;

// A statement run `vezes` times with the same text and fresh values.
inline void Repetir(TIbxUtils& banco, const QString& sql, int vezes, const std::function<TParametros(int)>& valores)
{
    // i runs from 0 to vezes - 1, so the lambdas below add 1 where keys start at 1. A vezes of
    // zero or less executes nothing.
    for (int i = 0; i < vezes; ++i)
        banco.ExecuteSQL(sql, valores(i));
}

// One prepared SELECT per table the generation reads, over the same rows.
inline void LerTabelas(TIbxUtils& banco)
{
    // DoNotOptimize consumes each RecordCount so no read is dropped. Only the bond query filters,
    // on IC_ESTADO_MOVIMENTO = 1; the others read whole tables.
    for (const char* sql :
         {"SELECT * FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1",
          "SELECT * FROM VTQTBG03_EMPREGADO", "SELECT * FROM VTQTBG06_INFORMACAO_RESCISAO",
          "SELECT * FROM VTQTBG02_EMPRESA", "SELECT * FROM VTQTBG07_COMPLEMENTO_SALDO",
          "SELECT * FROM VTQTBG05_ALTERACAO_CADASTRAL", "SELECT * FROM VTQTBG10_CONTA_EMPREGADO_FGTS"})
        benchmark::DoNotOptimize(banco.OpenQuery(QLatin1String(sql))->RecordCount());
}

// The reference tables a computation reads once per job, whole: business
// days, the three index tables and the categories' minimum balances.
inline void LerReferencias(TIbxUtils& banco)
{
    // For business days only DT_UTIL is fetched; the other reference tables are read with every
    // column.
    for (const char* sql :
         {"SELECT DT_UTIL FROM VTQTBT15_DIA_UTIL", "SELECT * FROM VTQTBT16_INDICE_GUIA_RESCISORIA",
          "SELECT * FROM VTQTBT17_INDICE_SIMPLIFICADO", "SELECT * FROM VTQTBT18_INDICE_PRORATA",
          "SELECT * FROM VTQTBT14_ALIQUOTA_CALCULO_DPSTO"})
        benchmark::DoNotOptimize(banco.OpenQuery(QLatin1String(sql))->RecordCount());
}

// The reads alone: what a simulation cannot do without; `comReferencias`
// adds the reference tables its computation reads.
inline double PisoLeitura(TIbxUtils& banco, bool comReferencias = true)
{
    // The return value is computed before the unit of work's destructor runs, and no Confirmar is
    // called, so however the unit ends on scope exit is outside the measure.
    QElapsedTimer relogio;
    relogio.start();
    TUnidadeTrabalho unidade(banco);
    LerTabelas(banco);
    if (comReferencias)
        LerReferencias(banco);
    return relogio.nsecsElapsed() / 1e9;
}

// The reads and writes the generation cannot do without, committed.
inline double Piso(TIbxUtils& banco, int vinculos, int empresas, int linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    TUnidadeTrabalho unidade(banco);
    LerTabelas(banco);
    // A 500-character line of '9's serves as every guide line; the company sends take its first 48
    // characters as their bar code.
    const QString linha(500, u'9');
    // Every occurrence and send row repeats this protocol and send-date pair, which ties them to
    // the single protocol row inserted next.
    const TParametro protocolo = Sql::Texto(QStringLiteral("XX"));
    const TParametro envio = Sql::Data(EncodeDate(2004, 1, 1), false);
    const TParametro dia = Sql::Data(MovimentoTeste::DataPagamento());
    const TParametro quantia = TParametro(Decimal(1234));
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO) "
                                    "VALUES (?, ?, 3)"),
                     {protocolo, envio});
    // Inserts linhas occurrence lines numbered 1 to linhas under that protocol.
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG14_OCORRENCIA_GUIA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_LINHA, "
                           "DE_LINHA_ARQUIVO) VALUES (?, ?, ?, ?)"),
            linhas, [&](int i) {
                return TParametros{protocolo, envio, Sql::Numero(i + 1), Sql::Texto(linha)};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                           "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
                           "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES (?, ?, 1, ?, 'E', ?, ?, ?)"),
            empresas, [&](int i) {
                return TParametros{
                    protocolo, envio, Sql::Numero(MovimentoTeste::CNPJ(i + 1)), quantia, Sql::Texto(linha.left(48)),
                    dia};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, "
                           "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO) VALUES (?, 1, ?, 'E', ?)"),
            empresas, [&](int i) {
                // The bar code is the company index zero-padded to 48 digits: i = 7 gives 47 zeros
                // then 7. The individual guides use the same form with i / VinculosPorEmpresa, so
                // bond 250 gets "…02", the same code as company index 2, which is CNPJ(3).
                return TParametros{Sql::Texto(QString::number(i).rightJustified(48, u'0')),
                                   Sql::Numero(MovimentoTeste::CNPJ(i + 1)), dia};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                           "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, "
                           "DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO) VALUES (?, ?, 1, ?, ?, 1, ?, 'T', ?)"),
            vinculos, [&](int i) {
                // With 100 bonds per company, i = 250 gives CNPJ(3) and PIS(251), the same mapping
                // the individual guides and the UPDATE use.
                return TParametros{protocolo,
                                   envio,
                                   Sql::Numero(MovimentoTeste::CNPJ(i / VinculosPorEmpresa + 1)),
                                   Sql::Numero(MovimentoTeste::PIS(i + 1)),
                                   dia,
                                   quantia};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                           "NU_CATEGORIA_GUIA, NO_EMPREGADO, VR_DEPOSITO_RESCISAO, VR_MULTA_RESCISORIA) "
                           "VALUES (?, ?, ?, 1, 'T', ?, ?)"),
            vinculos, [&](int i) {
                return TParametros{Sql::Texto(QString::number(i / VinculosPorEmpresa).rightJustified(48, u'0')),
                                   Sql::Numero(MovimentoTeste::PIS(i + 1)), dia, quantia, quantia};
            });
    // The calculation's lines go into the existing rescission rows.
    Repetir(banco,
            QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = ?, VR_JAM_RESCISAO = ? "
                           "WHERE NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = 1 "
                           "AND DT_ADMISSAO_VINCULO = '2015-03-02'"),
            vinculos, [&](int i) {
                // Category 1 and admission date 2015-03-02 are fixed in the WHERE clause. A bond
                // whose row differs in any key is simply left unchanged, because an UPDATE that
                // matches nothing is not an error.
                return TParametros{quantia, quantia, Sql::Numero(MovimentoTeste::CNPJ(i / VinculosPorEmpresa + 1)),
                                   Sql::Numero(MovimentoTeste::PIS(i + 1))};
            });
    // The commit happens inside the timed span, so its cost is part of the floor.
    unidade.Confirmar();
    return relogio.nsecsElapsed() / 1e9;
}

} // namespace PisoRescisorio
