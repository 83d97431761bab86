#include "app/TInicializacao.h"

#include "app/Globais.h"
#include "app/TConfiguracao.h"
#include "db/TIbxUtils.h"
#include "util/Caminhos.h"
#include "util/Credenciais.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFileInfo>

QString TInicializacao::CaminhoConfiguracao() { return CaminhoInstalacao(QStringLiteral("KVTA/KVTA.ini")); }

QString TInicializacao::CaminhoBancoPadrao() { return CaminhoInstalacao(QStringLiteral("KVTA/BD/DRAV.FDB")); }

QString TInicializacao::PastaTemporaria() { return CaminhoInstalacao(QStringLiteral("KVTA/TEMP")); }

bool TInicializacao::IniciarConexao()
{
    // A connection left by an earlier call (one that ended without "&Sair")
    // is replaced, not kept beside the new one.
    delete IbxUtils;
    IbxUtils = nullptr;
    try {
        IbxUtils = new TIbxUtils; // prepares the engine's lock folder, which may be refused
    } catch (const std::exception& e) {
        TUtilitarios::TratarExcecao(QStringLiteral("CallMainForm"), e);
        return false;
    }

    if (!QFileInfo::exists(CaminhoConfiguracao())) {
        InterfaceUsuario().CaixaErro(QStringLiteral("Arquivo KVTA.ini não existente."),
                                     QStringLiteral("DRAV Eletrônica - Arquivo não encontrado"));
        return false;
    }
    try {
        const TConfiguracao config = TConfiguracao::Ler(TConfiguracao::LerLinhas(CaminhoConfiguracao()));
        IbxUtils->DatabaseName = config.BancoDados.isEmpty() ? CaminhoBancoPadrao() : config.BancoDados;
        IbxUtils->UserName = Credenciais::Usuario;
        IbxUtils->Password = Credenciais::Senha;
        IbxUtils->Connect();
        LerDataEditalProrata();
        LerDataPagamento();
        SelecionaArquivo = config.SelecionaArquivo;
        GravaArquivo = config.GravaArquivo;
        IbxUtils->SetLogSQL(config.LogSQL);
    } catch (const std::exception& e) {
        TUtilitarios::TratarExcecao(QStringLiteral("CallMainForm"), e);
        return false;
    }
    return true;
}

void TInicializacao::PrepararPastaTemporaria()
{
    const QString pasta = PastaTemporaria();
    if (QFileInfo::exists(pasta))
        TUtilitarios::LimparPasta(pasta);
    else
        QDir().mkpath(pasta);
}

bool TInicializacao::ExisteEmpresa()
{
    return !IbxUtils->OpenQuery(QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG02_EMPRESA"))->IsEmpty();
}

void TInicializacao::Encerrar()
{
    if (QFileInfo::exists(PastaTemporaria()))
        TUtilitarios::LimparPasta(PastaTemporaria());
    try {
        if (IbxUtils)
            IbxUtils->Disconnect();
    } catch (...) {
    }
    delete IbxUtils;
    IbxUtils = nullptr;
}
