#include "fuzz/AlvosFuzz.h"

#include "app/Carregadores.h"
#include "app/ImportacaoIndices.h"
#include "app/RestauracaoBackup.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/LinhasTroca.h"
#include "exchange/TArqCargaSaldo.h"
#include "exchange/TArqFolha.h"
#include "exchange/TArqReenvioRejeitado.h"
#include "exchange/TTarefa.h"
#include "plx/caixa/EFalhaCaixa.h"
#include "plx/caixa/TRegistroCaixa.h"
#include "support/BancoTeste.h"
#include "support/GeradorFolha.h"
#include "support/GuiasTeste.h"
#include "util/ENegocio.h"
#include "util/FormatosRegionais.h"
#include "util/TUtilitarios.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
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
    Carregar(modo, CarregadoresTarefa::Criar(modo, Banco(), origem));
}

void Saldo(const QByteArray& bytes) { Recebido(TModoTarefa::Saldo, QStringLiteral("SALDO.QRS"), bytes); }
void Guias(const QByteArray& bytes) { Recebido(TModoTarefa::Guias, QStringLiteral("GUIAS.QRP"), bytes); }

// The refusal of a resend request, read from its lines as the guide load hands them over.
void Rejeicao(const QByteArray& bytes)
{
    constexpr int GuiaProcessada = 5; // the kind its findings are stored under
    TArqReenvioRejeitado arquivo(Banco(), GuiaProcessada);
    arquivo.NomeArquivo = QStringLiteral("GUIAS.QRP");
    const auto linhas = DecodificarLinhasTroca(bytes, arquivo.Limites);
    if (!linhas)
        return;
    arquivo.Linhas = *linhas;
    arquivo.Importar();
}

void Indices(const QByteArray& bytes)
{
    ImportarIndices(Rascunho().Contexto(), Gravar(QStringLiteral("IND_DRAV.ZIP"), bytes));
}

void Restaurar(const QByteArray& bytes, OperacoesBackup::TModoRestauracao modo)
{
    RestaurarBackup(Rascunho().Contexto(), Gravar(QStringLiteral("copia.zip"), bytes), modo, [] { return true; });
}

void Backup(const QByteArray& bytes) { Restaurar(bytes, OperacoesBackup::TModoRestauracao::Atual); }
void Backup133(const QByteArray& bytes) { Restaurar(bytes, OperacoesBackup::TModoRestauracao::Versao133); }

// A message the mailbox accepts reads back the same once written again.
void Caixa(const QByteArray& bytes)
{
    plx::TRegistroCaixa registro;
    try {
        registro = plx::TRegistroCaixa::Interpretar(bytes);
    } catch (const plx::EFalhaCaixa& e) {
        if (e.Tipo() != plx::TFalhaCaixa::Danificado)
            std::abort();
        return;
    }
    const QByteArray escrito = registro.Serializar();
    if (plx::TRegistroCaixa::Interpretar(escrito).Serializar() != escrito)
        std::abort();
}

void Numeros(const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    TUtilitarios::TextoParaNumero(texto);
    TUtilitarios::TextoParaInteiro(texto);
    TUtilitarios::TextoParaInt64(texto);
    TUtilitarios::TextoParaInteiroValidado(texto);
    TUtilitarios::TextoParaValorDecimal(texto);
    // A field's value reads back from the text it is shown with.
    const Decimal valor = TUtilitarios::TextoParaValorValidado(texto);
    if (ErroConversao.isEmpty() && TUtilitarios::TextoParaNumero(TUtilitarios::FormatarMoeda(valor)) != valor)
        std::abort();
}

// A typed date the program shows reads back from the text it is shown with.
void Datas(const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    for (int ordem = 0; ordem <= 3; ++ordem) {
        TUtilitarios::TextoParaData(texto, ordem);
        TUtilitarios::ValidarDataTexto(texto, ordem);
        TUtilitarios::DataNumericaParaTexto(texto, ordem);
    }
    const TDateTime data = TUtilitarios::DataDigitada(texto);
    if (data != DataNula && TUtilitarios::SituacaoData(data) == 0
        && TUtilitarios::DataDigitada(TUtilitarios::DataParaTexto(data)) != data)
        std::abort();
}

void Achado(const TAlvo& alvo, const char* texto)
{
    std::fprintf(stderr, "fuzz %s: exceção inesperada: %s\n", alvo.Nome, texto);
    std::abort();
}

} // namespace

const std::vector<TAlvo>& Alvos()
{
    static const std::vector<TAlvo> alvos{
        {"folha", Folha, true},         {"saldo", Saldo, true},     {"guias", Guias, true},
        {"rejeicao", Rejeicao, true},   {"indices", Indices, true}, {"backup", Backup, true},
        {"backup133", Backup133, true}, {"caixa", Caixa, false},    {"numeros", Numeros, false},
        {"datas", Datas, false},
    };
    return alvos;
}

const TAlvo* Procurar(const QString& nome)
{
    for (const TAlvo& a : Alvos())
        if (nome == QLatin1String(a.Nome))
            return &a;
    return nullptr;
}

void Iniciar(int& argc, char** argv)
{
    static QCoreApplication aplicacao(argc, argv);
    AplicarFormatosRegionais();
}

void Executar(const TAlvo& alvo, const QByteArray& bytes)
{
    try {
        std::unique_ptr<TUnidadeTrabalho> desfazer;
        if (alvo.UsaBanco)
            desfazer = std::make_unique<TUnidadeTrabalho>(Banco());
        alvo.Entrada(bytes);
    } catch (const ENegocio&) {
        // The reader refused the input with its message: an ordinary outcome.
    } catch (const std::exception& e) {
        Achado(alvo, e.what());
    } catch (...) {
        Achado(alvo, "?");
    }
}

} // namespace AlvosFuzz
