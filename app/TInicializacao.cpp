#include "app/TInicializacao.h"

#include "app/TConfiguracao.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqCargaSaldo.h"
#include "util/Caminhos.h"
#include "util/Credenciais.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFileInfo>

QString TInicializacao::CaminhoConfiguracao() { return CaminhoInstalacao(QStringLiteral("KVTA/KVTA.ini")); }

QString TInicializacao::CaminhoBancoPadrao() { return CaminhoInstalacao(QStringLiteral("KVTA/BD/DRAV.FDB")); }

QString TInicializacao::PastaTemporaria() { return CaminhoInstalacao(QStringLiteral("KVTA/TEMP")); }

bool TInicializacao::IniciarConexao(TContexto& contexto)
{
    if (!QFileInfo::exists(CaminhoConfiguracao())) {
        InterfaceUsuario().CaixaErro(QStringLiteral("Arquivo KVTA.ini não existente."),
                                     QStringLiteral("DRAV Eletrônica - Arquivo não encontrado"));
        return false;
    }
    try {
        contexto.Configuracao = TConfiguracao::Ler(TConfiguracao::LerLinhas(CaminhoConfiguracao()));
        TCarregadorSaldo::Registrar(contexto.Configuracao.GravaArquivo == QLatin1String("S"));
        TIbxUtils& banco = contexto.Banco();
        banco.DatabaseName = contexto.Configuracao.BancoDados.isEmpty() ? CaminhoBancoPadrao()
                                                                        : contexto.Configuracao.BancoDados;
        banco.UserName = Credenciais::Usuario;
        banco.Password = Credenciais::Senha;
        banco.Connect();
        contexto.LerDataEditalProrata();
        contexto.LerDataPagamento();
        banco.SetLogSQL(contexto.Configuracao.LogSQL);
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

bool TInicializacao::ExisteEmpresa(TContexto& contexto)
{
    return !contexto.Banco().OpenQuery(QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG02_EMPRESA"))->IsEmpty();
}

void TInicializacao::Encerrar(TContexto& contexto)
{
    try {
        if (QFileInfo::exists(PastaTemporaria()))
            TUtilitarios::LimparPasta(PastaTemporaria());
        contexto.Banco().Disconnect();
    } catch (const std::exception& e) {
        TUtilitarios::RegistrarErro(e);
    }
}
