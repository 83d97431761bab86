#include "app/TInicializacao.h"

#include "app/Carregadores.h"
#include "app/TConfiguracao.h"
#include "app/TContexto.h"
#include "db/TAtualizacaoBanco.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqCargaSaldo.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "util/ArquivosSeguros.h"
#include "util/Caminhos.h"
#include "util/Credenciais.h"
#include "util/ERegraTexto.h"
#include "util/Exception.h"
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
    PrepararPastaTrabalho();
    if (!QFileInfo::exists(CaminhoConfiguracao()))
        return false;
    contexto.Configuracao = TConfiguracao::Ler(TConfiguracao::LerLinhas(CaminhoConfiguracao()));
    // A setting the program cannot take stops the start with its key named.
    if (!contexto.Configuracao.Erro.isEmpty())
        throw ERegraTexto(contexto.Configuracao.Erro);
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
    // Whichever front end opens an older database brings it up to date.
    TAtualizacaoBanco(banco).Aplicar();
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
