#include "ui/TExecutorTarefa.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

TExecutorTarefa::TExecutorTarefa(QObject* pai) : QObject(pai) {}

TExecutorTarefa::~TExecutorTarefa()
{
    if (FThread) {
        FThread->wait();
        delete FThread;
        QApplication::restoreOverrideCursor();
    }
}

void TExecutorTarefa::Iniciar(TControleTarefa& controle, TTrabalho trabalho)
{
    if (FThread)
        return;
    FControle = &controle;
    FCancelada = false;
    FExcecao = nullptr;
    controle.AoProgredir = [this](const QString& etapa, int posicao, int maximo) {
        emit Progresso(etapa, posicao, maximo);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FThread = QThread::create([this, trabalho = std::move(trabalho)] {
        // Nothing escapes the thread: the window learns it at Terminada.
        try {
            trabalho(*FControle);
        } catch (const ETarefaCancelada&) {
            FCancelada = true;
        } catch (...) {
            FExcecao = std::current_exception();
        }
    });
    // Delivered on this object's thread once the job has returned.
    connect(FThread, &QThread::finished, this, &TExecutorTarefa::Encerrar, Qt::QueuedConnection);
    FThread->start(QThread::NormalPriority);
}

void TExecutorTarefa::Executar(TControleTarefa& controle, TTrabalho trabalho)
{
    Iniciar(controle, std::move(trabalho));
    Aguardar();
}

void TExecutorTarefa::Aguardar()
{
    if (!FThread)
        return;
    QEventLoop laco;
    connect(this, &TExecutorTarefa::Terminada, &laco, &QEventLoop::quit);
    laco.exec();
}

void TExecutorTarefa::Cancelar()
{
    if (FThread && FControle)
        FControle->Cancelar();
}

void TExecutorTarefa::ProtegerFechamento(QWidget* janela) { janela->installEventFilter(this); }

bool TExecutorTarefa::eventFilter(QObject* alvo, QEvent* evento)
{
    if (Rodando()) {
        if (evento->type() == QEvent::Close) {
            evento->ignore();
            return true;
        }
        // A dialog's Escape is its reject(), which would end the window.
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape)
            return true;
    }
    return QObject::eventFilter(alvo, evento);
}

bool TExecutorTarefa::PerguntarNaJanela(const std::function<bool()>& pergunta)
{
    if (QThread::currentThread() == thread())
        return pergunta();
    bool resposta = false;
    QMetaObject::invokeMethod(
        this,
        [&] {
            QApplication::restoreOverrideCursor();
            resposta = pergunta();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        },
        Qt::BlockingQueuedConnection);
    return resposta;
}

void TExecutorTarefa::RelancarExcecao() const
{
    if (FExcecao)
        std::rethrow_exception(FExcecao);
}

void TExecutorTarefa::Encerrar()
{
    FThread->wait();
    delete FThread;
    FThread = nullptr;
    FControle->AoProgredir = nullptr;
    FControle = nullptr;
    QApplication::restoreOverrideCursor();
    emit Terminada();
}
