// Test main: a Qt application object (widgets when the suite needs them,
// a GUI application when it draws pages).
#include <gtest/gtest.h>

#ifdef DRAV_TESTE_UI
#include <QApplication>
using Aplicacao = QApplication;
#elif defined(DRAV_TESTE_REL)
#include <QGuiApplication>
using Aplicacao = QGuiApplication;
#else
#include <QCoreApplication>
using Aplicacao = QCoreApplication;
#endif

#include "db/AmbienteFirebird.h"
#include "util/FormatosRegionais.h"

int main(int argc, char** argv)
{
    Aplicacao app(argc, argv);
    AplicarFormatosRegionais();
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    // The engine's threads end here, not while the process exits.
    EncerrarMotorFirebird();
    return resultado;
}
