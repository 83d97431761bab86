/*
 * Runs one job's loader inside a unit of work and turns how it ended into a TResultadoTarefa, and
 * keeps the process-wide table of loader factories by mode. The table is a function-local map
 * guarded by one mutex; Registrar, Existe and Criar each take the lock, and Criar lets it go
 * before calling the factory. The other functions map a mode to its description, mailbox file
 * type, fixed local file and removal rule.
 */
#include "exchange/TTarefa.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/PastasTroca.h"

#include <QMutex>
#include <map>

TTarefa::TTarefa(TIbxUtils& banco, TModoTarefa modo, std::unique_ptr<TCarregador> carregador)
    : FBanco(banco), FModo(modo), FCarregador(std::move(carregador))
{
}

TTarefa::~TTarefa() = default;

namespace {

// Loads of key occurrences and processed guides report only whether the
// catalogue was missing a message or the file was refused.
QString CodigoDoModo(TModoTarefa modo, const QString& codigo)
{
    // Empty codes and other modes pass through; for Chave and Guias any other code becomes "0209"
    // unless it is "0396", so "0123" reads as "0209".
    if (codigo.isEmpty() || (modo != TModoTarefa::Chave && modo != TModoTarefa::Guias))
        return codigo;
    return codigo == QLatin1String("0396") ? codigo : QStringLiteral("0209");
}

} // namespace

TResultadoTarefa TTarefa::Executar()
{
    using S = TResultadoTarefa::TSituacao;
    TResultadoTarefa r;
    try {
        // The unit rolls back on every way out but Confirmar.
        TUnidadeTrabalho unidade(FBanco);
        const bool sucesso = FCarregador->Executar(*this);
        // Checked after the loader returns and before Confirmar: a cancel during the loader's last
        // step is caught below and rolls the work back instead of committing it.
        VerificarCancelamento();
        unidade.Confirmar();
        r.Codigo = CodigoDoModo(FModo, FCarregador->CodigoResultado());
        // A true return with a nonempty code still counts as Falha.
        r.Situacao = sucesso && r.Codigo.isEmpty() ? S::Sucesso : S::Falha;
        if (r.Sucesso())
            r.AtualizarArvore = FCarregador->AtualizacaoArvore();
    } catch (const ETarefaCancelada&) {
        r.Situacao = S::Cancelada;
    } catch (...) {
        // A raise after cancellation is reported as Cancelada, but the exception and the code are
        // kept either way.
        r.Situacao = Cancelada() ? S::Cancelada : S::Excecao;
        r.Excecao = std::current_exception();
        r.Codigo = CodigoDoModo(FModo, FCarregador->CodigoResultado());
    }
    return r;
}

namespace CarregadoresTarefa {

namespace {

QMutex& Trava()
{
    static QMutex trava;
    return trava;
}

std::map<TModoTarefa, TFabrica>& Fabricas()
{
    static std::map<TModoTarefa, TFabrica> fabricas;
    return fabricas;
}

} // namespace

void Registrar(TModoTarefa modo, TFabrica fabrica)
{
    QMutexLocker travado(&Trava());
    if (fabrica)
        Fabricas()[modo] = std::move(fabrica);
    else
        Fabricas().erase(modo);
}

bool Existe(TModoTarefa modo)
{
    QMutexLocker travado(&Trava());
    return Fabricas().count(modo) > 0;
}

std::unique_ptr<TCarregador> Criar(TModoTarefa modo, TIbxUtils& banco, const TOrigemCarga& origem)
{
    TFabrica fabrica;
    {
        QMutexLocker travado(&Trava());
        const auto f = Fabricas().find(modo);
        if (f == Fabricas().end())
            return nullptr;
        fabrica = f->second;
    }
    // The factory is copied under the lock and called after it is released, so a factory that
    // calls Registrar or Existe does not block on the lock.
    return fabrica(banco, origem);
}

QString Descricao(TModoTarefa modo)
{
    switch (modo) {
    case TModoTarefa::Saldo:
        return QStringLiteral("A carga de arquivo de saldo rescisório (QRS)");
    case TModoTarefa::Chave:
        return QStringLiteral("A carga de arquivo de ocorrência de chave de identificação (QRR)");
    case TModoTarefa::Guias:
        return QStringLiteral("A carga de arquivo de guias processadas (QRP)");
    case TModoTarefa::Folha:
        return QStringLiteral("A importação da folha de pagamento");
    case TModoTarefa::Rescisorio:
        // Rescisorio, like any value not listed, falls through to the text below.
        break;
    }
    return QStringLiteral("A geração do arquivo rescisório");
}

QString TextoIndisponivel(TModoTarefa modo)
{
    return Descricao(modo) + QStringLiteral(" ainda não está disponível nesta versão do sistema.");
}

QString TipoArquivo(TModoTarefa modo)
{
    switch (modo) {
    case TModoTarefa::Saldo:
        return QStringLiteral("QRS");
    case TModoTarefa::Chave:
        return QStringLiteral("QRR");
    case TModoTarefa::Guias:
        return QStringLiteral("QRP");
    // Folha, Rescisorio and any other mode get an empty string.
    default:
        return {};
    }
}

QString ArquivoLocal(TModoTarefa modo)
{
    switch (modo) {
    case TModoTarefa::Saldo:
        return PastasTroca::TesteSaldo();
    case TModoTarefa::Chave:
        return PastasTroca::TesteOcorrenciaChave();
    case TModoTarefa::Guias:
        return PastasTroca::TesteGuiaProcessada();
    default:
        return {};
    }
}

bool RemoverDaCaixa(TModoTarefa modo, const TResultadoTarefa& resultado)
{
    return modo == TModoTarefa::Guias || (modo == TModoTarefa::Chave && resultado.Sucesso());
}

} // namespace CarregadoresTarefa
