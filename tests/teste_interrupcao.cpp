/*
 * Runs a single test of TInterrupcao. Instalar sets up signal handling, and Vigiar names the
 * connection whose running statement a signal interrupts. Sinal and Verificar report the caught
 * signal, and Confirmar commits a unit of work only if no signal was caught. The test sends itself
 * SIGTERM during a long query. It expects EBancoDados from the query, the signal kept for
 * Verificar, a usable connection, and a refused commit. Vigiar(nullptr) at the end releases the
 * connection before b is destroyed.
 */
#include "app/TInterrupcao.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "support/BancoTeste.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

// SIGTERM during a long statement: the statement stops with a database
// failure, the signal is kept for the top level, and the connection still works.
TEST(Interrupcao, SinalParaOComandoEmCursoEFicaRegistrado)
{
    TInterrupcao::Instalar();
    BancoTeste b;
    TInterrupcao::Vigiar(&b.Banco());
    EXPECT_EQ(TInterrupcao::Sinal(), 0);
    EXPECT_NO_THROW(TInterrupcao::Verificar());

    // After 300 ms the thread sends SIGTERM to this process, while the four-way join of RDB$FIELDS
    // is still running.
    std::thread sinal([] {
        std::this_thread::sleep_for(300ms);
        kill(getpid(), SIGTERM);
    });
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_THROW(b.Banco().OpenQuery(QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, "
                                                    "RDB$FIELDS D")),
                 EBancoDados);
    sinal.join();
    // The 60 s bound is what separates a cancelled statement from one that ran to its end.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 60s) << "the statement must stop, not run to its end";
    EXPECT_EQ(TInterrupcao::Sinal(), SIGTERM);
    try {
        TInterrupcao::Verificar();
        ADD_FAILURE() << "no EInterrompido";
    } catch (const EInterrompido& e) {
        EXPECT_EQ(e.Sinal(), SIGTERM);
        EXPECT_TRUE(e.Message().contains(QLatin1String("SIGTERM")));
    }
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), QStringLiteral("1"));

    // A command's unit of work reaching its commit after the signal keeps
    // nothing, and says so.
    try {
        // The INSERT runs inside the unit. Confirmar must throw, and Gravado plus the row count of
        // 0 show that the insert was rolled back.
        TUnidadeTrabalho unidade(b.Banco());
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, "
                                            "NU_ARQUIVO, NU_MENSAGEM) VALUES (1, 3, 420)"));
        TInterrupcao::Confirmar(unidade);
        ADD_FAILURE() << "committed after the signal";
    } catch (const EInterrompido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Interrompido pelo sinal SIGTERM; nada foi gravado."));
    }
    EXPECT_FALSE(TInterrupcao::Gravado());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 0);
    TInterrupcao::Vigiar(nullptr);
}
