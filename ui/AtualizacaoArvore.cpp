#include "ui/AtualizacaoArvore.h"

#include "ui/RecarregarArvore.h"
#include "ui/TfrmPrincipal.h"
#include "util/TUtilitarios.h"

#include <QAction>

void InstalarAtualizacaoArvore(TfrmPrincipal& janela)
{
    auto* acao = new QAction(QStringLiteral("Atuali&zar"), &janela);
    acao->setObjectName(QStringLiteral("actAtualizar"));
    acao->setShortcut(QKeySequence(Qt::Key_F5));
    QObject::connect(acao, &QAction::triggered, &janela, [&janela] {
        if (janela.EmEdicao())
            return;
        try {
            RecarregarArvore(janela.Contexto(), 0);
        } catch (const std::exception& e) {
            TUtilitarios::TratarExcecao(QStringLiteral("actAtualizar"), e);
        }
    });
    janela.addAction(acao);
}
