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
    using B = TBotaoMensagem;
    switch (botao) {
    case B::Sim:
    case B::OK:
    case B::SimParaTodos:
    case B::Todos:
        return QMessageBox::AcceptRole;
    case B::Nao:
    case B::NaoParaTodos:
    case B::Cancelar:
    case B::Abortar:
        return QMessageBox::RejectRole;
    case B::Ajuda:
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

TResultadoMensagem TInterfaceQt::MostrarDialogo(const TDialogoMensagem& dialogo)
{
    using B = TBotaoMensagem;
    QMessageBox caixa(Icone(dialogo.Tipo), dialogo.Titulo, dialogo.Texto, QMessageBox::NoButton,
                      QApplication::activeWindow());
    caixa.setObjectName(QStringLiteral("frmMensagem"));
    std::map<QAbstractButton*, TResultadoMensagem> resultados;
    QPushButton* padrao = nullptr;
    QPushButton* escape = nullptr;
    for (B b : OrdemDosBotoes) {
        if (!dialogo.Botoes.Contem(b))
            continue;
        QPushButton* p = caixa.addButton(LegendaDoBotao(b), Papel(b));
        p->setObjectName(QStringLiteral("botao%1").arg(static_cast<int>(b)));
        resultados[p] = ResultadoDoBotao(b);
        if (b == dialogo.BotaoPadrao)
            padrao = p;
        if (b == B::Nao || b == B::Cancelar || (b == B::OK && !escape))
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
    return it == resultados.end() ? TResultadoMensagem::Nenhum : it->second;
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
