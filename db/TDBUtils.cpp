#include "db/TDBUtils.h"

#include "util/ArquivosSeguros.h"
#include "util/Caminhos.h"
#include "util/Datas.h"
#include "util/Exception.h"
#include "util/InterfaceUsuario.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace {
TDBUtils* InstanciaClasse = nullptr;
}

std::function<TDBUtils*()> TDBUtils::Fabrica;

TDBUtils::~TDBUtils()
{
    if (InstanciaClasse == this)
        InstanciaClasse = nullptr;
}

TDBUtils* TDBUtils::AccessInstance(int pedido)
{
    switch (pedido) {
    case 0:
        return InstanciaClasse;
    case 1:
        if (!InstanciaClasse && Fabrica)
            InstanciaClasse = Fabrica();
        return InstanciaClasse;
    case 2:
        InstanciaClasse = nullptr;
        return nullptr;
    default:
        throw Exception(QStringLiteral("Parâmetro %1 ilegal em AccessInstance").arg(pedido));
    }
}

void TDBUtils::Connect()
{
    Connected = false;
    SetConnectionParams();
}

QString TDBUtils::CaminhoLog() { return CaminhoTrabalho(QStringLiteral("KVTABD.log")); }

void TDBUtils::WriteLog(const QString& texto, const std::exception* erro)
{
    // The log holds names, PIS and amounts: the user's alone, and kept to a
    // bounded size (the full file moves to KVTABD.log.1, the older one goes).
    ArquivosSeguros::Rodar(CaminhoLog(), TamanhoMaximoLog);
    QFile arquivo(CaminhoLog());
    if (!ArquivosSeguros::AbrirPrivado(arquivo))
        return;
    // The window title belongs to the user-interface thread; a background job
    // writes an empty title line.
    const bool threadPrincipal = !QCoreApplication::instance()
        || QThread::currentThread() == QCoreApplication::instance()->thread();
    QTextStream saida(&arquivo);
    saida << '\n';
    saida << (threadPrincipal ? InterfaceUsuario().TituloJanelaAtiva() : QString()) << '\n';
    saida << FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Agora()) << " ----------------------\n";
    saida << texto << '\n';
    if (!erro) {
        saida << "SUCESSO             ----------------------\n";
    } else {
        saida << "ERRO              ----------------------\n";
        saida << MensagemExcecao(*erro) << '\n';
    }
    saida << '\n';
}
