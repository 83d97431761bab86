#pragma once

#include <QDialog>

class QTextBrowser;

// The user guide shipped with the program (an HTML page among its resources),
// in one window that stays open beside the work.
class TJanelaAjuda : public QDialog {
    Q_OBJECT
public:
    // Opens the guide, or brings it forward, at the section of `janela` (the
    // window in use; the main window's section follows the form it shows).
    static TJanelaAjuda* Mostrar(const QWidget* janela);
    // The anchor of a window's section: its name, or its class's without the "T".
    static QString Secao(const QWidget* janela);
    // F1 on any window of the program opens the guide at that window.
    static void AtenderF1();

    QTextBrowser* Texto() const { return FTexto; }

private:
    explicit TJanelaAjuda(QWidget* pai);
    void IrPara(const QString& secao);

    QTextBrowser* FTexto;
};
