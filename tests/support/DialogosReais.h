#pragma once

#include "ui/TInterfaceQt.h"
#include "util/InterfaceUsuario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

// While it lives, messages are shown in the widgets library's own message
// box, and each box that comes up is answered by clicking, as a user would,
// its button with the next of the given captions ("&Sim", "&Não", "OK"). A
// box beyond the script fails the test and is closed, so nothing hangs.
class TDialogosReais {
public:
    explicit TDialogosReais(QStringList legendas) : FLegendas(std::move(legendas)), FAnterior(&InterfaceUsuario())
    {
        DefinirInterfaceUsuario(&FQt);
        QObject::connect(&FEspera, &QTimer::timeout, [this] { Responder(); });
        FEspera.start(10);
    }
    ~TDialogosReais()
    {
        FEspera.stop();
        DefinirInterfaceUsuario(FAnterior);
        EXPECT_TRUE(FLegendas.isEmpty()) << "boxes expected but never shown: "
                                         << FLegendas.join(QStringLiteral(", ")).toStdString();
    }
    TDialogosReais(const TDialogosReais&) = delete;
    TDialogosReais& operator=(const TDialogosReais&) = delete;

    // The code (first six characters) of each box answered, in order.
    QStringList Codigos() const { return FCodigos; }

private:
    void Responder()
    {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || caixa == FRespondida)
            return;
        FRespondida = caixa;
        FCodigos << caixa->text().left(6);
        if (FLegendas.isEmpty()) {
            ADD_FAILURE() << "unexpected box: " << caixa->text().toStdString();
            caixa->reject();
            return;
        }
        const QString legenda = FLegendas.takeFirst();
        for (QPushButton* botao : caixa->findChildren<QPushButton*>())
            if (botao->text() == legenda) {
                botao->click();
                return;
            }
        ADD_FAILURE() << "no button " << legenda.toStdString() << " in: " << caixa->text().toStdString();
        caixa->reject();
    }

    QStringList FLegendas;
    QStringList FCodigos;
    TInterfaceUsuario* FAnterior;
    TInterfaceQt FQt;
    QTimer FEspera;
    QPointer<QMessageBox> FRespondida;
};
