/*
 * Builds the simplified index table's column names once: the edital and competence dates, then six
 * IN_JAM_OPCAO_ columns made by appending each option period, then twelve factor names taken as
 * they stand, for twenty in all.
 */
#include "layout/LayoutIndices.h"

namespace Layout {

const QStringList& ColunasIndiceSimplificado()
{
    // The lambda runs on the first call only, and every later call returns the same list.
    static const QStringList colunas = [] {
        QStringList c{QStringLiteral("DT_EDITAL_SIMPLIFICADO"), QStringLiteral("DT_COMPETENCIA_SIMPLIFICADO")};
        for (const char* anos : {"67", "68", "69", "70", "ATE_0971", "MAIOR_0971"})
            c << QStringLiteral("IN_JAM_OPCAO_") + QLatin1String(anos);
        for (const char* fator :
             {"IN_SIMPLIFICADO_1_OPCAO_67", "IN_SIMPLIFICADO_2_OPCAO_67", "IN_SIMPLIFICADO_1_OPCAO_68",
              "IN_SIMPLIFICADO_2_OPCAO_68", "IN_SIMPLIFICADO_1_OPCAO_69", "IN_SIMPLIFICADO_2_OPCAO_69",
              "IN_SIMPLIFICADO_1_OPCAO_70", "IN_SIMPLIFICADO_2_OPCAO_70", "IN_SMPLO_1_OPCAO_ATE_0971",
              "IN_SMPLO_2_OPCAO_ATE_0971", "IN_SMPLO_1_OPCAO_MAIOR_0971", "IN_SMPLO_2_OPCAO_MAIOR_0971"})
            c << QLatin1String(fator);
        return c;
    }();
    return colunas;
}

} // namespace Layout
