#include "ui/TInterfaceQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <map>

namespace {

QMessageBox::Icon Icone(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso:
        return QMessageBox::Warning;
    case TTipoMensagem::Erro:
        return QMessageBox::Critical;
    case TTipoMensagem::Informacao:
        return QMessageBox::Information;
    case TTipoMensagem::Confirmacao:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole Papel(TBotaoMensagem botao)
{
    switch (botao) {
    case mbSim:
    case mbOK:
    case mbSimParaTodos:
    case mbTodos:
        return QMessageBox::AcceptRole;
    case mbNao:
    case mbNaoParaTodos:
        return QMessageBox::RejectRole;
    case mbCancelar:
    case mbAbortar:
        return QMessageBox::RejectRole;
    case mbAjuda:
        return QMessageBox::HelpRole;
    default:
        return QMessageBox::ActionRole;
    }
}

void Centralizar(QWidget& janela)
{
    janela.adjustSize();
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        QRect r = janela.frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        janela.move(r.topLeft());
    }
}

} // namespace

int TInterfaceQt::MostrarDialogo(const TDialogoMensagem& dialogo)
{
    QMessageBox caixa(Icone(dialogo.Tipo), dialogo.Titulo, dialogo.Texto, QMessageBox::NoButton,
                      QApplication::activeWindow());
    caixa.setObjectName(QStringLiteral("frmMensagem"));
    std::map<QAbstractButton*, int> resultados;
    QPushButton* padrao = nullptr;
    QPushButton* escape = nullptr;
    for (int b = mbSim; b <= mbAjuda; ++b) {
        if (!(dialogo.Botoes & (1u << b)))
            continue;
        const auto botao = static_cast<TBotaoMensagem>(b);
        QPushButton* p = caixa.addButton(LegendaDoBotao(botao), Papel(botao));
        p->setObjectName(QStringLiteral("botao%1").arg(b));
        resultados[p] = ResultadoDoBotao(botao);
        if (b == dialogo.BotaoPadrao)
            padrao = p;
        if (b == mbNao || b == mbCancelar || (b == mbOK && !escape))
            escape = p;
    }
    if (padrao) {
        caixa.setDefaultButton(padrao);
        padrao->setFocus();
    }
    if (escape)
        caixa.setEscapeButton(escape);
    Centralizar(caixa);
    caixa.exec();
    const auto it = resultados.find(caixa.clickedButton());
    return it == resultados.end() ? mrNenhum : it->second;
}

void TInterfaceQt::CaixaErro(const QString& texto, const QString& titulo)
{
    QMessageBox caixa(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.setObjectName(QStringLiteral("frmMensagem"));
    Centralizar(caixa);
    caixa.exec();
}

QString TInterfaceQt::TituloJanelaAtiva() const
{
    const QWidget* w = QApplication::activeWindow();
    return w ? w->windowTitle() : QString();
}

QString TInterfaceQt::NomeJanelaAtiva() const
{
    const QWidget* w = QApplication::activeWindow();
    return w ? w->objectName() : QString();
}

QString TInterfaceQt::NomeControleFocado() const
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}
