#include "app/TInicializacao.h"

#include "app/Carregadores.h"
#include "app/TConfiguracao.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqCargaSaldo.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "util/ArquivosSeguros.h"
#include "util/Caminhos.h"
#include "util/Credenciais.h"
#include "util/ENegocio.h"
#include "util/Exception.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TInicializacao::CaminhoConfiguracao() { return CaminhoTrabalho(QStringLiteral("KVTA/KVTA.ini")); }

QString TInicializacao::CaminhoBancoPadrao() { return CaminhoTrabalho(QStringLiteral("KVTA/BD/DRAV.FDB")); }

QString TInicializacao::PastaTemporaria() { return CaminhoTrabalho(QStringLiteral("KVTA/TEMP")); }

void TInicializacao::PrepararPastaTrabalho()
{
    const QString instalacao = PastaInstalacao();
    if (QFileInfo(instalacao).isWritable()) {
        DefinirPastaTrabalho(QString());
        return;
    }
    const QString dados = PastaDadosUsuario();
    SemearPastaTrabalho(instalacao, dados);
    DefinirPastaTrabalho(dados);
    // The transmission component keeps its settings and mailbox there too.
    qputenv("DRAV_PASTA_TRABALHO", QFile::encodeName(dados));
}

void TInicializacao::SemearPastaTrabalho(const QString& instalacao, const QString& trabalho)
{
    for (const QString& pasta : {QStringLiteral("KVTA/BD"), QStringLiteral("KVTA/TEMP")})
        if (!ArquivosSeguros::CriarPastaPrivada(trabalho + u'/' + pasta))
            throw Exception(QStringLiteral("Não foi possível criar a pasta %1/%2.").arg(trabalho, pasta));
    for (const QString& arquivo :
         {QStringLiteral("KVTA/KVTA.ini"), QStringLiteral("KVTA/BD/DRAV.FDB"), QStringLiteral("PLX.ini")}) {
        const QString de = instalacao + u'/' + arquivo;
        const QString para = trabalho + u'/' + arquivo;
        if (!QFileInfo::exists(de) || QFileInfo::exists(para))
            continue;
        if (!QFile::copy(de, para))
            throw Exception(QStringLiteral("Não foi possível copiar %1 para %2.").arg(de, para));
        QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner);
    }
}

bool TInicializacao::IniciarConexao(TContexto& contexto)
{
    RegistrarCarregadores();
    try {
        PrepararPastaTrabalho();
        if (!QFileInfo::exists(CaminhoConfiguracao())) {
            InterfaceUsuario().CaixaErro(QStringLiteral("Arquivo KVTA.ini não existente."),
                                         QStringLiteral("DRAV Eletrônica - Arquivo não encontrado"));
            return false;
        }
        contexto.Configuracao = TConfiguracao::Ler(TConfiguracao::LerLinhas(CaminhoConfiguracao()));
        if (!contexto.Configuracao.Erro.isEmpty()) {
            InterfaceUsuario().CaixaErro(contexto.Configuracao.Erro,
                                         QStringLiteral("DRAV Eletrônica - Configuração inválida"));
            return false;
        }
        TCarregadorSaldo::Registrar(contexto.Configuracao.GravaArquivo == QLatin1String("S"));
        TCarregadorChave::Registrar(contexto.Configuracao.GravaArquivo == QLatin1String("S"));
        TIbxUtils& banco = contexto.Banco();
        banco.DatabaseName = contexto.Configuracao.BancoDados.isEmpty() ? CaminhoBancoPadrao()
                                                                        : contexto.Configuracao.BancoDados;
        banco.UserName = Credenciais::Usuario;
        banco.Password = Credenciais::Senha;
        if (contexto.Configuracao.EsperaBloqueio > 0)
            banco.EsperaBloqueio = contexto.Configuracao.EsperaBloqueio;
        banco.Connect();
        contexto.LerDataEditalProrata();
        contexto.LerDataPagamento();
        banco.SetLogSQL(contexto.Configuracao.LogSQL);
    } catch (const ENegocio& e) {
        TUtilitarios::TratarExcecao(QStringLiteral("CallMainForm"), e);
        return false;
    } catch (const std::exception& e) {
        TUtilitarios::RegistrarErro(e);
        // A database that cannot be opened (read-only, damaged, unreachable) is
        // told with the engine's own words: the user or support acts on them.
        InterfaceUsuario().CaixaErro(TUtilitarios::TextoExcecao(e) + QStringLiteral("\nDetalhe: ") + MensagemExcecao(e),
                                     QStringLiteral("DRAV Eletrônica"));
        return false;
    }
    return true;
}

void TInicializacao::PrepararPastaTemporaria()
{
    const QString pasta = PastaTemporaria();
    ArquivosSeguros::ConferirPastaTemporaria(pasta);
    if (QFileInfo::exists(pasta))
        TUtilitarios::LimparPasta(pasta);
    else
        ArquivosSeguros::CriarPastaPrivada(pasta);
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
