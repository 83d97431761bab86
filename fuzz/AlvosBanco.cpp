#include "fuzz/AlvosFuzz.h"

#include "app/Carregadores.h"
#include "app/ImportacaoIndices.h"
#include "app/RestauracaoBackup.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TArqCargaSaldo.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "exchange/TArqFolha.h"
#include "exchange/TTarefa.h"
#include "support/BancoTeste.h"
#include "support/GeradorFolha.h"
#include "support/GuiasTeste.h"

#include <QFile>
#include <cstdlib>
#include <memory>

namespace AlvosFuzz {

namespace {

// The scratch installation: the delivered database with a payment date inside
// the prorata window and a closed, sent movement, so that valid files get past
// the first checks into the deeper ones.
BancoTeste& Rascunho()
{
    static BancoTeste* banco = [] {
        auto* b = new BancoTeste();
        TUnidadeTrabalho unidade(b->Banco());
        GeradorFolha::PrepararBanco(b->Banco());
        GuiasTeste::Preparar(b->Banco(), 2, 2);
        unidade.Confirmar();
        RegistrarCarregadores();
        TCarregadorSaldo::Registrar(false);
        TCarregadorChave::Registrar(false);
        return b;
    }();
    return *banco;
}

TIbxUtils& Banco() { return Rascunho().Banco(); }

// The input as a file of the scratch installation, for readers that open a path.
QString Gravar(const QString& nome, const QByteArray& bytes)
{
    const QString caminho = Rascunho().Pasta() + u'/' + nome;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(bytes) != bytes.size())
        std::abort();
    return caminho;
}

// A load run as its background job runs it.
void Carregar(TModoTarefa modo, std::unique_ptr<TCarregador> carregador)
{
    TTarefa tarefa(Banco(), modo, std::move(carregador));
    const TResultadoTarefa resultado = tarefa.Executar();
    if (resultado.Excecao)
        std::rethrow_exception(resultado.Excecao);
}

void Folha(const QByteArray& bytes)
{
    Carregar(TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(Banco(), Gravar(QStringLiteral("DRAV.re"), bytes)));
}

// A received file loaded by the loader its mode has registered.
void Recebido(TModoTarefa modo, const QString& nome, const QByteArray& bytes)
{
    TOrigemCarga origem;
    origem.Nome = nome;
    origem.Conteudo = bytes;
    origem.DataGeracao = QStringLiteral("05/03/2024");
    Carregar(modo, CarregadoresTarefa::Criar(modo, Banco(), origem));
}

void Saldo(const QByteArray& bytes) { Recebido(TModoTarefa::Saldo, QStringLiteral("SALDO.QRS"), bytes); }
void Guias(const QByteArray& bytes) { Recebido(TModoTarefa::Guias, QStringLiteral("GUIAS.QRP"), bytes); }
void Chave(const QByteArray& bytes) { Recebido(TModoTarefa::Chave, QStringLiteral("CHAVE.QRR"), bytes); }

// The refusal of a resend request arrives as a processed guide file and is
// told apart by the guide load, after its check of the file's characters.
void Rejeicao(const QByteArray& bytes) { Guias(bytes); }

void Indices(const QByteArray& bytes)
{
    TAvisos avisos;
    ImportarIndices(Rascunho().Contexto(), Gravar(QStringLiteral("IND_DRAV.ZIP"), bytes), avisos);
}

void Restaurar(const QByteArray& bytes, OperacoesBackup::TModoRestauracao modo)
{
    RestaurarBackup(Rascunho().Contexto(), Gravar(QStringLiteral("copia.zip"), bytes), modo, [] { return true; });
}

void Backup(const QByteArray& bytes) { Restaurar(bytes, OperacoesBackup::TModoRestauracao::Atual); }
void Backup133(const QByteArray& bytes) { Restaurar(bytes, OperacoesBackup::TModoRestauracao::Versao133); }

// Each input runs inside a unit of work that is rolled back: the scratch
// database is the same for every input.
template <void (*Entrada)(const QByteArray&)> void Desfeito(const QByteArray& bytes)
{
    TUnidadeTrabalho desfazer(Banco());
    Entrada(bytes);
}

} // namespace

const std::vector<TAlvo>& AlvosComBanco()
{
    static const std::vector<TAlvo> alvos{
        {"folha", Desfeito<Folha>},         {"saldo", Desfeito<Saldo>},     {"guias", Desfeito<Guias>},
        {"rejeicao", Desfeito<Rejeicao>},   {"indices", Desfeito<Indices>}, {"backup", Desfeito<Backup>},
        {"backup133", Desfeito<Backup133>}, {"chave", Desfeito<Chave>},
    };
    return alvos;
}

} // namespace AlvosFuzz
