#include "exchange/TLeituraRescisorio.h"

#include "db/TIbxUtils.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace {

const QString Participantes = QStringLiteral("V.IC_ESTADO_MOVIMENTO = 1");
// The file's order of the bonds.
auto OrdemDoArquivo(const TChaveVinculo& c)
{
    return std::tie(c.TipoInscricao, c.Inscricao, c.PIS, c.DataAdmissao, c.Categoria);
}

// A bond table (alias X) read whole: looking each row's bond up in the
// engine costs more than passing over, in memory, the rows of bonds that are
// not taking part.
QString Tabela(const QString& tabela) { return QStringLiteral(" FROM ") + tabela + QStringLiteral(" X"); }

// The current row of a streamed query, its columns looked up once by name.
class TLinhas {
public:
    explicit TLinhas(const TClientDataSet& ds) : FDs(ds) {}
    TField F(const char* nome)
    {
        auto it = FIndices.find(nome);
        if (it == FIndices.end())
            it = FIndices.emplace(nome, FDs.IndiceCampo(QLatin1String(nome))).first;
        return FDs.Fields(it->second);
    }
    QString S(const char* nome) { return F(nome).AsString(); }
    qint64 I(const char* nome) { return F(nome).AsInt64(); }
    Decimal D(const char* nome) { return F(nome).AsDecimal(); }
    TDateTime T(const char* nome) { return F(nome).AsDateTime(); }
    TChaveVinculo Chave()
    {
        return {static_cast<int>(I("NU_TIPO_INSO_EMPRA")), I("NU_INSCRICAO"), I("NU_PIS"),
                static_cast<int>(I("NU_CATEGORIA")), T("DT_ADMISSAO_VINCULO")};
    }

private:
    const TClientDataSet& FDs;
    std::unordered_map<const char*, int> FIndices;
};

// Each row of the query in turn, none kept: the movement's tables are read
// whole and taken apart at once.
void Percorrer(TIbxUtils& banco, const QString& sql, const std::function<void(TLinhas&)>& linha)
{
    std::optional<TLinhas> l;
    banco.PercorrerQuery(sql, {}, [&](const TClientDataSet& ds) {
        if (!l)
            l.emplace(ds);
        linha(*l);
    });
}

using TIndiceVinculos = std::unordered_map<TChaveVinculo, TVinculoGeracao*, HashChaveVinculo>;

void LerEmpresas(TIbxUtils& banco, std::deque<TEmpresaGeracao>& empresas)
{
    const QString sql = QStringLiteral(
        "SELECT E.* FROM VTQTBG02_EMPRESA E WHERE EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE "
        "V.NU_TIPO_INSO_EMPRA = E.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = E.NU_INSCRICAO AND "
        "V.IC_ESTADO_MOVIMENTO = 1)");
    Percorrer(banco, sql, [&](TLinhas& l) {
        TEmpresaGeracao e;
        e.TipoInscricao = static_cast<int>(l.I("NU_TIPO_INSO_EMPRA"));
        e.Inscricao = l.I("NU_INSCRICAO");
        e.Nome = l.S("NO_RAZAO_SOCIAL");
        e.Logradouro = l.S("DE_LOGRADOURO");
        e.Bairro = l.S("NO_BAIRRO");
        e.Localidade = l.S("NO_LOCALIDADE");
        e.Uf = l.S("SG_UF");
        e.Cep = l.I("NU_CEP");
        e.Ddd = l.I("NU_DDD");
        e.Telefone = l.I("NU_TELEFONE");
        e.Simples = static_cast<int>(l.I("NU_SIMPLES"));
        e.Fpas = static_cast<int>(l.I("NU_INSS"));
        e.Cnae = static_cast<int>(l.I("NU_IBGE"));
        empresas.push_back(e);
    });
}

// The bonds taking part, in the file's order, only the columns the movement
// needs; their workers and rescission rows are joined in memory afterwards.
void LerVinculos(TIbxUtils& banco, std::vector<TVinculoGeracao>& vinculos)
{
    const QString sql =
        QStringLiteral("SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, "
                       "V.CO_MOVIMENTACAO, V.CO_CBO, V.CO_SAQUE, V.IC_REPOSICAO_VAGAS, V.DT_MOVIMENTACAO_VINCULO, "
                       "V.DT_OPCAO, V.DT_INICIO_AVISO_PRVO, V.IC_AVISO_PREVIO, V.QT_HORAS_TRBS_SMNA, "
                       "V.NU_TIPO_INSO_TMDR, V.NU_INSCRICAO_TMDR, V.NU_BANCO_CONTA, V.NU_AGENCIA_CONTA, "
                       "V.NU_CONTA_BANCARIA, V.IC_VALIDACAO_VINCULO FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE ")
        + Participantes;
    Percorrer(banco, sql, [&](TLinhas& l) {
        TVinculoGeracao v;
        v.Chave = l.Chave();
        v.CodigoMovimentacao = l.S("CO_MOVIMENTACAO");
        v.Cbo = l.S("CO_CBO");
        v.CodigoSaque = l.S("CO_SAQUE");
        v.ReposicaoVagas = l.S("IC_REPOSICAO_VAGAS");
        v.DataMovimentacao = l.T("DT_MOVIMENTACAO_VINCULO");
        v.DataOpcao = l.T("DT_OPCAO");
        v.DataInicioAviso = l.T("DT_INICIO_AVISO_PRVO");
        v.AvisoPrevio = static_cast<int>(l.I("IC_AVISO_PREVIO"));
        v.HorasSemanais = static_cast<int>(l.I("QT_HORAS_TRBS_SMNA"));
        v.TipoInscricaoTomador = static_cast<int>(l.I("NU_TIPO_INSO_TMDR"));
        v.InscricaoTomador = l.I("NU_INSCRICAO_TMDR");
        v.Banco = l.I("NU_BANCO_CONTA");
        v.Agencia = l.I("NU_AGENCIA_CONTA");
        v.Conta = l.I("NU_CONTA_BANCARIA");
        v.ValidacaoPendente = l.S("IC_VALIDACAO_VINCULO") == QLatin1String("S");
        vinculos.push_back(std::move(v));
    });
}

// Each bond's worker, by PIS; a bond whose worker is missing is not part of
// the movement.
void LerTrabalhadores(TIbxUtils& banco, std::vector<TVinculoGeracao>& vinculos)
{
    std::unordered_map<qint64, std::vector<TVinculoGeracao*>> porPis;
    porPis.reserve(vinculos.size());
    for (TVinculoGeracao& v : vinculos)
        porPis[v.Chave.PIS].push_back(&v);
    QSet<const TVinculoGeracao*> comTrabalhador;
    comTrabalhador.reserve(static_cast<qsizetype>(vinculos.size()));
    Percorrer(banco,
              QStringLiteral("SELECT X.NU_PIS, X.NO_EMPREGADO, X.NU_GRAU_INSTRUCAO, X.NU_CTPS, X.NU_SERIE_CTPS, "
                             "X.IC_SEXO, X.DT_NASCIMENTO, X.NU_INSCRICAO_CPF")
                  + Tabela(QStringLiteral("VTQTBG03_EMPREGADO")),
              [&](TLinhas& l) {
                  const auto achados = porPis.find(l.I("NU_PIS"));
                  if (achados == porPis.end())
                      return;
                  for (TVinculoGeracao* v : achados->second) {
                      v->Nome = l.S("NO_EMPREGADO");
                      v->GrauInstrucao = static_cast<int>(l.I("NU_GRAU_INSTRUCAO"));
                      v->Sexo = static_cast<int>(l.I("IC_SEXO"));
                      v->Ctps = l.I("NU_CTPS");
                      v->SerieCtps = l.I("NU_SERIE_CTPS");
                      v->Cpf = l.I("NU_INSCRICAO_CPF");
                      v->DataNascimento = l.T("DT_NASCIMENTO");
                      comTrabalhador.insert(v);
                  }
              });
    if (comTrabalhador.size() == static_cast<qsizetype>(vinculos.size()))
        return;
    vinculos.erase(std::remove_if(vinculos.begin(), vinculos.end(),
                                  [&](const TVinculoGeracao& v) { return !comTrabalhador.contains(&v); }),
                   vinculos.end());
}

void LerRescisoes(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    const QString sql = QStringLiteral("SELECT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, X.NU_CATEGORIA, "
                                       "X.DT_ADMISSAO_VINCULO, X.DT_DISSIDIO, X.VR_DISSIDIO, "
                                       "X.VR_REMUNERACAO_ANTERIOR_RSCSO, X.VR_REMUNERACAO_RESCISAO, X.VR_AVISO_PREVIO, "
                                       "X.VR_SALDO_RESCISORIO, X.IC_ORIGEM_SALDO_RESCISORIO, "
                                       "X.VR_DEPOSITO_CMPLO_SALDO, X.IC_TIPO_PNSO_ALMNA, X.VR_PENSAO_ALMNA")
        + Tabela(QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"));
    Percorrer(banco, sql, [&](TLinhas& l) {
        const auto achado = indice.find(l.Chave());
        if (achado == indice.end())
            return;
        TVinculoGeracao& v = *achado->second;
        v.TemRescisao = true;
        v.DataDissidio = l.T("DT_DISSIDIO");
        v.ValorDissidio = l.D("VR_DISSIDIO");
        v.RemuneracaoAnterior = l.D("VR_REMUNERACAO_ANTERIOR_RSCSO");
        v.RemuneracaoRescisao = l.D("VR_REMUNERACAO_RESCISAO");
        v.ValorAvisoPrevio = l.D("VR_AVISO_PREVIO");
        v.SaldoRescisorio = l.D("VR_SALDO_RESCISORIO");
        v.OrigemSaldo = l.S("IC_ORIGEM_SALDO_RESCISORIO");
        v.DepositoComplemento = l.D("VR_DEPOSITO_CMPLO_SALDO");
        v.TipoPensao = l.S("IC_TIPO_PNSO_ALMNA");
        v.ValorPensao = l.D("VR_PENSAO_ALMNA");
    });
}

// Sorted here, as the engine would (number as text, competence), but without
// sorting whole rows.
void LerComplementos(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    struct TLido {
        QString Numero;
        TComplementoGeracao Complemento;
    };
    std::unordered_map<TVinculoGeracao*, std::vector<TLido>> lidos;
    const QString sql = QStringLiteral("SELECT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, X.NU_CATEGORIA, "
                                       "X.DT_ADMISSAO_VINCULO, X.NU_COMPLEMENTO, X.AA_COMPETENCIA, X.MM_COMPETENCIA, "
                                       "X.VR_DEPOSITO")
        + Tabela(QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO"));
    Percorrer(banco, sql, [&](TLinhas& l) {
        const auto v = indice.find(l.Chave());
        if (v == indice.end())
            return;
        QString numero = l.S("NU_COMPLEMENTO");
        while (numero.endsWith(u' '))
            numero.chop(1);
        const int n = numero.trimmed().toInt();
        lidos[v->second].push_back({std::move(numero),
                                    {n, static_cast<int>(l.I("AA_COMPETENCIA")),
                                     static_cast<int>(l.I("MM_COMPETENCIA")), l.D("VR_DEPOSITO")}});
    });
    for (auto& [v, complementos] : lidos) {
        std::stable_sort(complementos.begin(), complementos.end(), [](const TLido& a, const TLido& b) {
            return std::tie(a.Numero, a.Complemento.Ano, a.Complemento.Mes)
                < std::tie(b.Numero, b.Complemento.Ano, b.Complemento.Mes);
        });
        for (TLido& c : complementos)
            v->Complementos.push_back(std::move(c.Complemento));
    }
}

void LerAlteracoes(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    const QString sql = QStringLiteral("SELECT DISTINCT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, "
                                       "X.NU_CATEGORIA, X.DT_ADMISSAO_VINCULO")
        + Tabela(QStringLiteral("VTQTBG05_ALTERACAO_CADASTRAL"));
    Percorrer(banco, sql, [&](TLinhas& l) {
        if (const auto v = indice.find(l.Chave()); v != indice.end())
            v->second->AlteracaoCadastral = true;
    });
}

// The interest credit date of each bond's first account, as the calculation
// takes it, and the span of recording dates the participants' check looks at.
void LerContas(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    const QString sql = QStringLiteral("SELECT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, X.NU_CATEGORIA, "
                                       "X.DT_ADMISSAO_VINCULO, X.DT_CREDITO_JUROS, X.DT_GRAVACAO_ARQUIVO, "
                                       "COALESCE(X.NU_SITUACAO_CONTA_EMPREGADO, 0) AS SITUACAO")
        + Tabela(QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"));
    QSet<TVinculoGeracao*> vistos;
    Percorrer(banco, sql, [&](TLinhas& l) {
        const auto achado = indice.find(l.Chave());
        if (achado == indice.end())
            return;
        TVinculoGeracao* v = achado->second;
        const qint64 situacao = l.I("SITUACAO");
        const TDateTime gravacao = l.T("DT_GRAVACAO_ARQUIVO");
        if (situacao >= 0 && situacao <= 3 && gravacao != DataNula) {
            if (v->PrimeiraGravacaoConta == DataNula || gravacao < v->PrimeiraGravacaoConta)
                v->PrimeiraGravacaoConta = gravacao;
            if (v->UltimaGravacaoConta == DataNula || gravacao > v->UltimaGravacaoConta)
                v->UltimaGravacaoConta = gravacao;
        }
        if (situacao == 3 || vistos.contains(v))
            return;
        vistos.insert(v);
        v->DataCreditoJuros = l.T("DT_CREDITO_JUROS");
    });
}

} // namespace

TEntradaCalculo TVinculoGeracao::Entrada(TDateTime dataPagamento) const
{
    TEntradaCalculo e;
    e.Chave = Chave;
    e.CodigoMovimentacao = CodigoMovimentacao;
    e.DataOpcao = DataOpcao;
    e.DataRescisao = DataMovimentacao;
    e.AvisoPrevio = AvisoPrevio;
    e.FPAS = Empresa ? Empresa->Fpas : 0;
    e.OpcaoSimples = Empresa ? Empresa->Simples : 0;
    e.DataDissidio = DataDissidio;
    e.ValorDissidio = ValorDissidio;
    e.RemuneracaoAnterior = RemuneracaoAnterior;
    e.RemuneracaoRescisao = RemuneracaoRescisao;
    e.ValorAvisoPrevio = ValorAvisoPrevio;
    e.SaldoRescisorio = SaldoRescisorio;
    e.OrigemSaldo = OrigemSaldo.trimmed().isEmpty() ? QStringLiteral("N") : OrigemSaldo.trimmed().toUpper();
    e.DepositoComplemento = DepositoComplemento;
    e.DataPagamento = dataPagamento;
    if (e.UsaContas())
        e.DataCreditoJuros = DataCreditoJuros;
    return e;
}

TSinaisFalha TVinculoGeracao::Sinais() const
{
    TSinaisFalha s;
    s.DataAdmissao = Chave.DataAdmissao;
    s.DataMovimentacao = DataMovimentacao;
    s.CodigoMovimentacao = CodigoMovimentacao;
    s.ValidacaoPendente = ValidacaoPendente;
    s.AlteracaoCadastral = AlteracaoCadastral;
    s.TemRescisao = TemRescisao;
    s.DataDissidio = DataDissidio;
    s.SomaRescisao = RemuneracaoAnterior + RemuneracaoRescisao + ValorAvisoPrevio + SaldoRescisorio + ValorDissidio
        + DepositoComplemento;
    s.PrimeiraGravacaoConta = PrimeiraGravacaoConta;
    s.UltimaGravacaoConta = UltimaGravacaoConta;
    return s;
}

void TLeituraRescisorio::Ler(TIbxUtils& banco)
{
    auto abertura = banco.OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    DataPagamento = abertura->IsEmpty() ? DataNula : abertura->Fields(0).AsDateTime();
    auto versao = banco.OpenQuery(QStringLiteral(
        "SELECT FIRST 1 CO_VERSAO_SISTEMA FROM VTQTBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC"));
    VersaoSistema = versao->IsEmpty() ? QString() : versao->Fields(0).AsString().remove(u'.').trimmed().left(5);

    LerEmpresas(banco, Empresas);
    LerVinculos(banco, Vinculos);
    LerTrabalhadores(banco, Vinculos);
    // The file's order, sorted here rather than by the engine over whole rows.
    std::sort(Vinculos.begin(), Vinculos.end(), [](const TVinculoGeracao& a, const TVinculoGeracao& b) {
        return OrdemDoArquivo(a.Chave) < OrdemDoArquivo(b.Chave);
    });
    TIndiceVinculos indice;
    indice.reserve(Vinculos.size());
    for (TVinculoGeracao& v : Vinculos)
        indice.emplace(v.Chave, &v);
    LerRescisoes(banco, indice);
    LerComplementos(banco, indice);
    LerAlteracoes(banco, indice);
    LerContas(banco, indice);
    QHash<QPair<int, qint64>, const TEmpresaGeracao*> empresas;
    for (const TEmpresaGeracao& e : Empresas)
        empresas.insert({e.TipoInscricao, e.Inscricao}, &e);
    for (TVinculoGeracao& v : Vinculos)
        v.Empresa = empresas.value({v.Chave.TipoInscricao, v.Chave.Inscricao});

    auto minimos = banco.OpenQuery(QStringLiteral(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, VR_SALDO_RESCISORIO_MINIMO "
        "FROM VTQTBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
        "MM_COMPETENCIA_ALIQUOTA"));
    for (minimos->First(); !minimos->Eof(); minimos->Next())
        FMinimos[minimos->Fields(0).AsInteger()].append(
            {minimos->Fields(1).AsInteger() * 100 + minimos->Fields(2).AsInteger(), minimos->Fields(3).AsDecimal()});
}

std::optional<Decimal> TLeituraRescisorio::SaldoMinimo(int categoria, TDateTime data) const
{
    const int anoMes = YearOf(data) * 100 + MonthOf(data);
    std::optional<Decimal> minimo;
    for (const TMinimo& m : FMinimos.value(categoria))
        if (m.AnoMes <= anoMes)
            minimo = m.Valor;
    return minimo;
}
