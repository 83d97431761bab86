#include "model/TParticipacao.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TArvore.h"
#include "model/TComplementoSaldo.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TEmpresa.h"
#include "model/TInconsistencia.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/ERegraTexto.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace {

const QString Aberto = QStringLiteral("COALESCE(V.IC_ESTADO_MOVIMENTO, 0) NOT IN (2, 3)");
const QString SituacaoConta3 = QStringLiteral(
    "EXISTS (SELECT 1 FROM VTQTBG10_CONTA_EMPREGADO_FGTS C WHERE C.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND "
    "C.NU_INSCRICAO = V.NU_INSCRICAO AND C.NU_PIS = V.NU_PIS AND C.NU_CATEGORIA = V.NU_CATEGORIA AND "
    "C.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO AND %1 = 3)");

const QString MesmoVinculo = QStringLiteral(
    "X.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND X.NU_INSCRICAO = V.NU_INSCRICAO AND X.NU_PIS = V.NU_PIS AND "
    "X.NU_CATEGORIA = V.NU_CATEGORIA AND X.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO");

// The participants that might fail a check, in one query: a superset of the
// failures (a balance file far from the payment date is suspect whatever the
// bond's origin), so that only these few are loaded and checked one by one.
// Parameters: the payment date, it plus 30 days, it again, it minus and plus 15 days.
const QString CondicaoSuspeitos =
    QStringLiteral("V.IC_ESTADO_MOVIMENTO = 1 AND (V.IC_VALIDACAO_VINCULO = 'S' OR V.DT_ADMISSAO_VINCULO > ? OR "
                   "V.DT_MOVIMENTACAO_VINCULO > ? OR EXISTS (SELECT 1 FROM VTQTBG05_ALTERACAO_CADASTRAL X WHERE ")
    + MesmoVinculo
    + QStringLiteral(" AND X.NU_TIPO_ALTERACAO = 406 AND X.IC_CONFIRMACAO = 'N') OR EXISTS (SELECT 1 FROM "
                     "VTQTBG06_INFORMACAO_RESCISAO X WHERE ")
    + MesmoVinculo
    + QStringLiteral(" AND X.DT_DISSIDIO > ?) OR (COALESCE(V.CO_MOVIMENTACAO, '') <> 'I3' AND NOT EXISTS (SELECT 1 "
                     "FROM VTQTBG06_INFORMACAO_RESCISAO X WHERE ")
    + MesmoVinculo
    + QStringLiteral(" AND COALESCE(X.VR_REMUNERACAO_ANTERIOR_RSCSO, 0) + COALESCE(X.VR_REMUNERACAO_RESCISAO, 0) + "
                     "COALESCE(X.VR_AVISO_PREVIO, 0) + COALESCE(X.VR_SALDO_RESCISORIO, 0) + COALESCE(X.VR_DISSIDIO, 0) "
                     "+ COALESCE(X.VR_DEPOSITO_CMPLO_SALDO, 0) <> 0)) OR EXISTS (SELECT 1 FROM "
                     "VTQTBG10_CONTA_EMPREGADO_FGTS X WHERE ")
    + MesmoVinculo
    + QStringLiteral(" AND COALESCE(X.NU_SITUACAO_CONTA_EMPREGADO, 0) IN (0, 1, 2, 3) AND (X.DT_GRAVACAO_ARQUIVO < ? "
                     "OR X.DT_GRAVACAO_ARQUIVO > ?)))");

bool UmVinculo(const TChaveVinculo& filtro) { return filtro.PIS > 0; }
bool UmaEmpresa(const TChaveVinculo& filtro) { return filtro.Inscricao > 0; }

// The filter as a condition on alias V.
QString Condicao(const TChaveVinculo& filtro, TParametros& parametros)
{
    if (UmVinculo(filtro)) {
        parametros = parametros + filtro.Parametros();
        return QStringLiteral(" AND ") + TChaveVinculo::Condicao(QStringLiteral("V"));
    }
    if (UmaEmpresa(filtro)) {
        parametros = parametros + filtro.ParametrosEmpresa();
        return QStringLiteral(" AND ") + TChaveVinculo::CondicaoEmpresa(QStringLiteral("V"));
    }
    return {};
}

// The filter in the "-1 is every" convention of the complements and computed lines.
TChaveVinculo Todos(const TChaveVinculo& filtro)
{
    TChaveVinculo t = filtro;
    if (!UmaEmpresa(filtro))
        t.TipoInscricao = -1, t.Inscricao = -1;
    if (!UmVinculo(filtro))
        t.PIS = -1;
    return t;
}

} // namespace

const QString TParticipacao::ItemFechado = QStringLiteral("O item selecionado não pode ser modificado.");

TParticipacao::TParticipacao(TIbxUtils& banco, TDateTime dataPagamento) : FBanco(banco), FDataPagamento(dataPagamento)
{
}

TParticipacao::~TParticipacao() = default;

TEstabelecimento* TParticipacao::Responsavel()
{
    if (!FResponsavel) {
        auto r = std::make_unique<TResponsavel>(FBanco);
        r->CarregarResponsavel();
        FResponsavel = std::move(r);
    }
    return FResponsavel.get();
}

void TParticipacao::ExigirAbertura() const
{
    if (!(FDataPagamento > 0))
        throw ENegocio::ComCodigo(QStringLiteral("FE0062"));
}

QList<TChaveVinculo> TParticipacao::Vinculos(const TChaveVinculo& filtro, const QString& condicao,
                                             const TParametros& extras)
{
    TParametros parametros = extras;
    const QString sql = QStringLiteral("SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, "
                                       "V.DT_ADMISSAO_VINCULO FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE ")
        + condicao + Condicao(filtro, parametros)
        + QStringLiteral(" ORDER BY V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.DT_ADMISSAO_VINCULO, "
                         "V.NU_CATEGORIA");
    QList<TChaveVinculo> chaves;
    auto ds = FBanco.OpenQuery(sql, parametros);
    for (ds->First(); !ds->Eof(); ds->Next())
        chaves << TChaveVinculo::Ler(*ds);
    return chaves;
}

QStringList TParticipacao::Verificar(TVinculo& v, TOperacaoParticipacao operacao, bool pararNaPrimeira)
{
    if (v.InconsistenteCadastro) {
        TRetValidaCadastro r;
        v.ValidarCadastro(false, Responsavel(), r);
        if (!r.Codigo.isEmpty())
            return {r.Codigo};
        v.InconsistenteCadastro = false;
    }
    if (!(FDataPagamento > 0))
        return {QStringLiteral("0062")};

    QStringList codigos;
    const auto falhou = [&](const QString& codigo) {
        codigos << codigo;
        return pararNaPrimeira;
    };
    const TChaveVinculo chave = v.Chave();
    TRescisao* rescisao = v.GetRescisao();
    if (FBanco.OpenQuery(QStringLiteral("SELECT 1 FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE ") + TChaveVinculo::Condicao()
                             + QStringLiteral(" AND NU_TIPO_ALTERACAO = 406 AND IC_CONFIRMACAO = 'N'"),
                         chave.Parametros())
                ->RecordCount()
            > 0
        && falhou(QStringLiteral("0139")))
        return codigos;
    if (!rescisao->ValidarValores() && falhou(rescisao->CodigoErro))
        return codigos;
    if (FDataPagamento < v.DataAdmissao && falhou(QStringLiteral("0141")))
        return codigos;

    const QString origem = rescisao->OrigemSaldoEfetiva();
    if (!(rescisao->ValorDissidio > Decimal()) && v.CodigoMovimentacao != QLatin1String("I3")
        && (origem.startsWith(u'C') || origem.startsWith(u'N'))) {
        TContaSaldoTrabalhador conta(FBanco);
        conta.DefinirChave(chave);
        conta.CarregarDoVinculo({0, 1, 2, 3});
        if (conta.QuantidadeRegistros() > 0) {
            conta.Primeiro();
            const double dias = std::floor(std::fabs(conta.DataGravacaoArquivo - FDataPagamento));
            if (dias > 15 && falhou(QStringLiteral("0142")))
                return codigos;
        }
        const bool varios = operacao == TOperacaoParticipacao::ParticiparEmpresa
            || operacao == TOperacaoParticipacao::ParticiparResp;
        if (varios && v.EstadoMovimento == 0 && conta.ExisteSaldoPISSituacao2()
            && rescisao->SaldoRescisorio != conta.SomaSaldos() && falhou(QStringLiteral("0454")))
            return codigos;
    }
    if (FDataPagamento + 30 < v.DataMovimentacao && falhou(QStringLiteral("0223")))
        return codigos;
    if (rescisao->DataDissidio > 0 && rescisao->DataDissidio > FDataPagamento && falhou(QStringLiteral("0420")))
        return codigos;
    return codigos;
}

void TParticipacao::Registrar(TVinculo& v, const QStringList& codigos)
{
    TEstabelecimento* r = Responsavel();
    const QString tipoResponsavel = r->TipoInscricao > 0 ? QString::number(r->TipoInscricao) : QString();
    const QString inscricaoResponsavel = r->TipoInscricao > 0 ? r->InscricaoFormatada() : QString();
    TInconsistencia inconsistencia(FBanco);
    for (const QString& codigo : codigos)
        inconsistencia.IncluirMovimento(codigo, tipoResponsavel, v.GetTrabalhador()->Nome.trimmed().toUpper(),
                                        FormatDateTime(QStringLiteral("ddmmyyyy"), v.DataAdmissao),
                                        QString::number(v.Categoria), QString::number(v.PIS),
                                        v.GetEmpresa()->RazaoSocial, QString::number(v.Inscricao),
                                        QString::number(v.TipoInscricao), r->RazaoSocial, inscricaoResponsavel);
}

void TParticipacao::MarcarVinculo(const TChaveVinculo& chave, bool resposta)
{
    TVinculo v(FBanco);
    if (!v.CarregarPorChave(chave))
        throw ERegraTexto(QStringLiteral("Vínculo não encontrado."));
    if (v.EstadoMovimento == 2 || v.EstadoMovimento == 3)
        throw ERegraTexto(ItemFechado);
    ExigirAbertura();
    if (!resposta)
        return;
    const QStringList codigos = Verificar(v, TOperacaoParticipacao::Participar, true);
    if (!codigos.isEmpty())
        throw ENegocio::ComCodigo(QStringLiteral("FE") + codigos.first());
    FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE ")
                          + TChaveVinculo::Condicao(),
                      chave.Parametros());
}

TResultadoMarcacao TParticipacao::Marcar(const TChaveVinculo& filtro, bool resposta)
{
    ExigirAbertura();
    ExcluirInconsistencias(FBanco, InconsistenciaMovimento);
    QString condicao = Aberto;
    if (!resposta)
        condicao += QStringLiteral(" AND NOT ") + SituacaoConta3.arg(QStringLiteral("C.NU_SITUACAO_CONTA_EMPREGADO"));
    const TOperacaoParticipacao operacao = UmaEmpresa(filtro) ? TOperacaoParticipacao::ParticiparEmpresa
                                                              : TOperacaoParticipacao::ParticiparResp;
    TResultadoMarcacao resultado;
    for (const TChaveVinculo& chave : Vinculos(filtro, condicao)) {
        TVinculo v(FBanco);
        if (!v.CarregarPorChave(chave))
            continue;
        const QStringList codigos = Verificar(v, operacao, false);
        if (!codigos.isEmpty()) {
            Registrar(v, codigos);
            ++resultado.Recusados;
            continue;
        }
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE ")
                              + TChaveVinculo::Condicao(),
                          chave.Parametros());
        ++resultado.Marcados;
    }
    return resultado;
}

int TParticipacao::Desmarcar(const TChaveVinculo& filtro)
{
    if (UmVinculo(filtro)) {
        TVinculo v(FBanco);
        if (!v.CarregarPorChave(filtro))
            throw ERegraTexto(QStringLiteral("Vínculo não encontrado."));
        if (v.EstadoMovimento == 2 || v.EstadoMovimento == 3)
            throw ERegraTexto(ItemFechado);
    }
    TParametros parametros;
    const QString condicao = Condicao(filtro, parametros);
    return static_cast<int>(
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO V SET V.IC_ESTADO_MOVIMENTO = 0 WHERE "
                                         "V.IC_ESTADO_MOVIMENTO = 1")
                              + condicao,
                          parametros));
}

int TParticipacao::RetirarFechamento(const TChaveVinculo& filtro)
{
    TUnidadeTrabalho unidade(FBanco);
    const TChaveVinculo t = Todos(filtro);
    TRescisao(FBanco).LimparCalculo(t);
    TParametros parametros;
    const QString condicao = Condicao(filtro, parametros);
    const auto retirados = static_cast<int>(
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO V SET V.IC_ESTADO_MOVIMENTO = 0 WHERE "
                                         "V.IC_ESTADO_MOVIMENTO IN (2, 3)")
                              + condicao,
                          parametros));
    // The complements are recomputed once their bonds are open again.
    TComplementoSaldo complementos(FBanco);
    complementos.Recalcular(t.TipoInscricao, t.Inscricao, t.PIS, t.Categoria, t.DataAdmissao);
    complementos.AtualizarTotais(t.TipoInscricao, t.Inscricao, t.PIS, t.Categoria, t.DataAdmissao);
    TAlteracaoCadastral alteracoes(FBanco);
    if (UmaEmpresa(filtro)) {
        alteracoes.TipoInscricao = QString::number(filtro.TipoInscricao);
        alteracoes.Inscricao = QString::number(filtro.Inscricao);
    }
    if (UmVinculo(filtro)) {
        alteracoes.PIS = QString::number(filtro.PIS);
        alteracoes.Categoria = QString::number(filtro.Categoria);
        alteracoes.DataAdmissao = filtro.DataAdmissao;
    }
    alteracoes.Excluir(!UmaEmpresa(filtro));
    unidade.Confirmar();
    return retirados;
}

QList<TChaveVinculo> TParticipacao::Suspeitos(const TChaveVinculo& filtro)
{
    if (!(FDataPagamento > 0))
        return Vinculos(filtro, QStringLiteral("V.IC_ESTADO_MOVIMENTO = 1"));
    const TDateTime pagamento = std::floor(FDataPagamento);
    const TParametros datas{Sql::Data(pagamento), Sql::Data(pagamento + 30), Sql::Data(pagamento),
                            Sql::Data(pagamento - 15), Sql::Data(pagamento + 15)};
    return Vinculos(filtro, CondicaoSuspeitos, datas);
}

int TParticipacao::VerificarParticipantes(const TChaveVinculo& filtro, TOperacaoParticipacao operacao)
{
    ExcluirInconsistencias(FBanco, InconsistenciaMovimento);
    int falhas = 0;
    for (const TChaveVinculo& chave : Suspeitos(filtro)) {
        TVinculo v(FBanco);
        if (!v.CarregarPorChave(chave))
            continue;
        const QStringList codigos = Verificar(v, operacao, false);
        if (codigos.isEmpty())
            continue;
        Registrar(v, codigos);
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE ")
                              + TChaveVinculo::Condicao(),
                          chave.Parametros());
        ++falhas;
    }
    return falhas;
}

int TParticipacao::QuantidadeParticipantes(const TChaveVinculo& filtro)
{
    TParametros parametros;
    const QString condicao = Condicao(filtro, parametros);
    return static_cast<int>(FBanco
                                .OpenQuery(QStringLiteral("SELECT COUNT(*) FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE "
                                                          "V.IC_ESTADO_MOVIMENTO = 1")
                                               + condicao,
                                           parametros)
                                ->Fields(0)
                                .AsInt64());
}

QString TParticipacao::AvisoSituacaoConta(const TChaveVinculo& filtro)
{
    const QString empregado = SituacaoConta3.arg(QStringLiteral("C.NU_SITUACAO_CONTA_EMPREGADO"));
    const QString empresa = SituacaoConta3.arg(QStringLiteral("C.NU_SITUACAO_CONTA_EMPRESA"));
    if (UmVinculo(filtro))
        return Vinculos(filtro, empregado).isEmpty() ? QString() : QStringLiteral("0418");
    if (UmaEmpresa(filtro)) {
        if (!Vinculos(filtro, empresa).isEmpty())
            return QStringLiteral("0415");
        return Vinculos(filtro, Aberto + QStringLiteral(" AND ") + empregado).isEmpty() ? QString()
                                                                                        : QStringLiteral("0417");
    }
    return Vinculos(filtro, Aberto + QStringLiteral(" AND (") + empregado + QStringLiteral(" OR ") + empresa + u')')
               .isEmpty()
        ? QString()
        : QStringLiteral("0416");
}

void SincronizarEstados(TArvore& arvore, TIbxUtils& banco)
{
    QHash<QString, int> estados;
    auto ds = banco.OpenQuery(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                                             "DT_ADMISSAO_VINCULO, COALESCE(IC_ESTADO_MOVIMENTO, 0) AS ESTADO FROM "
                                             "VTQTBG04_VINCULO_EMPREGATICIO"));
    const auto texto = [](const TChaveVinculo& c) {
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(c.TipoInscricao)
            .arg(c.Inscricao)
            .arg(c.PIS)
            .arg(c.Categoria)
            .arg(c.DataAdmissao, 0, 'f', 0);
    };
    const int estado = ds->IndiceCampo(QStringLiteral("ESTADO"));
    for (ds->First(); !ds->Eof(); ds->Next())
        estados.insert(texto(TChaveVinculo::Ler(*ds)), static_cast<int>(ds->Fields(estado).AsInt64()));
    QSet<TNoArvore*> empresas;
    for (const auto& r : arvore.Registros()) {
        if (!r->EhTrabalhador() || !r->No)
            continue;
        const int novo = estados.value(texto(r->ChaveVinculo()), r->Estado);
        if (novo != r->Estado)
            arvore.DefinirEstado(r->No, novo);
        if (r->No->Pai)
            empresas.insert(r->No->Pai);
    }
    for (TNoArvore* empresa : empresas)
        arvore.RecalcularEmpresa(empresa);
}
