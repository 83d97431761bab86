#include "exchange/TArqRetornoGuia.h"

#include "db/TClientDataSet.h"
#include "db/TIbxUtils.h"
#include "exchange/CaracteresTroca.h"
#include "exchange/TArqReenvioRejeitado.h"
#include "exchange/TProtocolo.h"
#include "guides/TGuiaEmpresa.h"
#include "guides/TGuiaTrabalhador.h"
#include "model/TArvore.h"
#include "util/TUtilitarios.h"

#include <algorithm>
#include <unordered_set>

using U = TUtilitarios;

namespace {

const QString PontoCarga = QStringLiteral("SAVEPOINT CARGA_GUIAS");
const QString VoltarPontoCarga = QStringLiteral("ROLLBACK TO SAVEPOINT CARGA_GUIAS");

} // namespace

TArqRetornoGuia::TArqRetornoGuia(TIbxUtils& banco, int tipoGuia)
    : TArqGuia(banco, tipoGuia), FProtocolo(std::make_unique<TProtocolo>(banco))
{
    FTipoLetra = tipoGuia == GuiaProcessada ? QChar(u'P') : QChar();
}

TArqRetornoGuia::~TArqRetornoGuia() = default;

bool TArqRetornoGuia::EhRejeicao(const QStringList& linhas)
{
    return !linhas.isEmpty() && linhas.first().mid(Layout::LarguraSolicitacaoReenvio).trimmed().isEmpty();
}

bool TArqRetornoGuia::Importar()
{
    FRegistroOk = FPassoOk = true;
    FProgresso = 0;
    FProcessados.clear();
    LimparInconsistencias();
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Validando arquivo"));
    // A character the code page does not give is told at its own line.
    const int ilegivel = Aberto() ? PrimeiraLinhaIlegivel(Linhas) : -1;
    if (!Aberto() || ilegivel >= 0) {
        Fechar();
        Registrar({}, NomeArquivo, 151, ilegivel);
        return false;
    }
    if (NumeroArquivo == GuiaProcessada && EhRejeicao(Linhas))
        return ImportarRejeicao();
    const bool importado = ValidarEstrutura() && ValidarInscricoes() && ValidarConteudo() && GravarGuias();
    Fechar();
    if (importado)
        CodigoErro.clear();
    return importado;
}

// The refusal's findings are this file's; a refused request loads nothing.
bool TArqRetornoGuia::ImportarRejeicao()
{
    TArqReenvioRejeitado rejeicao(*Utils, NumeroArquivo);
    rejeicao.Tarefa = Tarefa;
    rejeicao.NomeArquivo = NomeArquivo;
    rejeicao.Linhas = Linhas;
    Fechar();
    const bool importado = rejeicao.Importar();
    CodigoErro = rejeicao.CodigoErro;
    return importado;
}

namespace {

// Bonds marked by one statement when only some of a company's closed bonds are
// in the file: each is an OR branch the primary key answers; ten measured best.
constexpr int VinculosPorComando = 10;

// The rest of a bond's key within its company.
const QString CondicaoVinculo = QStringLiteral("(NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?)");

const QString& ComandoMarcar()
{
    static const QString sql = [] {
        QStringList ramos;
        for (int i = 0; i < VinculosPorComando; ++i)
            ramos << CondicaoVinculo;
        return QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE ")
            + TChaveVinculo::CondicaoEmpresa() + QStringLiteral(" AND IC_ESTADO_MOVIMENTO = 2 AND (")
            + ramos.join(QStringLiteral(" OR ")) + u')';
    }();
    return sql;
}

void AcrescentarVinculo(TParametros& p, const TChaveVinculo& c)
{
    p.push_back(Sql::Numero(c.PIS));
    p.push_back(Sql::Numero(c.Categoria));
    p.push_back(Sql::Data(c.DataAdmissao, true, false));
}

// The closed bonds of a company, as the database compares them.
std::unordered_set<TChaveVinculo, HashChaveVinculo> Fechados(TIbxUtils& banco, const TParametros& empresa)
{
    static const QString sql = QStringLiteral("SELECT ") + TChaveVinculo::Colunas()
        + QStringLiteral(" FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ") + TChaveVinculo::CondicaoEmpresa()
        + QStringLiteral(" AND IC_ESTADO_MOVIMENTO = 2");
    std::unordered_set<TChaveVinculo, HashChaveVinculo> fechados;
    banco.PercorrerQuery(
        sql, empresa, [&](const TClientDataSet& linha) { fechados.insert(TChaveVinculo::Ler(linha).NoDia()); });
    return fechados;
}

} // namespace

// The company's closed bonds that the file names move to processed, in the
// order of the file. Which ones change is read first, in the same transaction,
// so that the list for the tree holds exactly the changed bonds.
void TArqRetornoGuia::MarcarProcessados()
{
    if (FVinculosEmpresa.empty())
        return;
    const TParametros empresa = FVinculosEmpresa.front().ParametrosEmpresa();
    auto fechados = Fechados(*Utils, empresa);
    std::vector<TChaveVinculo> marcados;
    for (const TChaveVinculo& c : FVinculosEmpresa)
        if (fechados.erase(c.NoDia()) > 0)
            marcados.push_back(c);
    FVinculosEmpresa.clear();
    if (marcados.empty())
        return;
    if (fechados.empty()) {
        // The file names every closed bond of the company: one statement marks them.
        static const QString todos = QStringLiteral(
                                         "UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE ")
            + TChaveVinculo::CondicaoEmpresa() + QStringLiteral(" AND IC_ESTADO_MOVIMENTO = 2");
        Utils->ExecuteSQL(todos, empresa);
    } else {
        // A short last group repeats its last bond: one statement text serves all.
        for (size_t inicio = 0; inicio < marcados.size(); inicio += VinculosPorComando) {
            TParametros p = empresa;
            for (size_t i = inicio; i < inicio + VinculosPorComando; ++i)
                AcrescentarVinculo(p, marcados[std::min(i, marcados.size() - 1)]);
            Utils->ExecuteSQL(ComandoMarcar(), p);
        }
    }
    FProcessados.insert(FProcessados.end(), marcados.begin(), marcados.end());
}

// ---------------------------------------------------------------- the job's loader

TCarregadorGuias::TCarregadorGuias(TIbxUtils& banco, TOrigemCarga origem)
    : FArquivo(std::make_unique<TArqRetornoGuia>(banco)), FOrigem(std::move(origem))
{
}

TCarregadorGuias::~TCarregadorGuias() = default;

bool TCarregadorGuias::Executar(TTarefa& tarefa)
{
    TArqRetornoGuia& arquivo = *FArquivo;
    arquivo.Tarefa = &tarefa;
    arquivo.NomeArquivo = FOrigem.Nome;
    // The local stand-in is read from disk; a received file comes as bytes.
    if (FOrigem.Conteudo.isEmpty())
        arquivo.AbrirLeitura();
    else
        arquivo.AbrirConteudo(FOrigem.Conteudo);
    return arquivo.Importar();
}

QString TCarregadorGuias::CodigoResultado() const { return FArquivo->CodigoErro; }

std::function<void(TArvore&)> TCarregadorGuias::AtualizacaoArvore() const
{
    return [chaves = FArquivo->VinculosProcessados()](TArvore& arvore) {
        for (const TChaveVinculo& c : chaves) {
            if (!arvore.LocalizarNoTrabalhador(c.TipoInscricao, c.Categoria, TipoNo::Trabalhador, c.DataAdmissao, c.PIS,
                                               c.Inscricao))
                continue;
            const TRecArvore& registro = *arvore.Registros()[arvore.IndiceAtual()];
            if (registro.Estado == 2)
                arvore.DefinirEstado(registro.No, 3);
        }
    };
}

// ---------------------------------------------------------------- the load

// Runs only on a file every pass accepted. A step that refuses (a guide
// without a typeable line) undoes the load to its start and records 442; a
// database failure raises and the job undoes everything.
bool TArqRetornoGuia::GravarGuias()
{
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Incluindo informações na base"));
    Utils->ExecuteSQL(PontoCarga);
    FVinculosEmpresa.clear(); // nothing of a load that failed midway
    TRegistroGuia r;
    bool gravado = true;
    for (int i = 0; gravado && i < Linhas.size(); ++i) {
        Avancar();
        if (!LerLinha(Linhas[i], i, r))
            gravado = false;
        else if (r.Tipo == 10) {
            MarcarProcessados();
            gravado = GravarEmpresa(r);
        } else if (r.Tipo == 40)
            FGuias.LerGuiaTrabalhador(r);
        else if (r.Tipo == 42)
            GravarTrabalhador(r);
    }
    if (gravado)
        MarcarProcessados();
    FVinculosEmpresa.clear();
    if (!gravado) {
        Utils->ExecuteSQL(VoltarPontoCarga);
        FProcessados.clear();
        Registrar({}, {}, 442, -1);
        return false;
    }
    return true;
}

bool TArqRetornoGuia::GravarEmpresa(const TRegistroGuia& r)
{
    FGuias.LerEmpresa(r);
    const TGuiaEmpresa& guia = *FGuias.GuiaEmpresa;
    if (!FGuias.GuiaEmpresa->GravarDadosBancarios())
        return false;
    FProtocolo->RegistrarProcessamento(guia.LinhaDigitavel, guia.DataProcessamento);
    FProtocolo->RegistrarRetornoCodigoBarras(guia.LinhaDigitavel);
    FGuias.GuiaTrabalhador->LerGravados(guia.LinhaDigitavel);
    return true;
}

void TArqRetornoGuia::GravarTrabalhador(const TRegistroGuia& r)
{
    FGuias.LerValores(r);
    FGuias.GuiaTrabalhador->GravarAlterado();
    const TGuiaTrabalhador& g = *FGuias.GuiaTrabalhador;
    FVinculosEmpresa.push_back(
        {FGuias.GuiaEmpresa->TipoInscricao, FGuias.GuiaEmpresa->Inscricao, g.Pis, g.Categoria, g.DataAdmissao});
}
