#include "exchange/TLeituraRescisorio.h"

#include "db/TIbxUtils.h"

#include <QSet>
#include <unordered_map>

namespace {

const QString Participantes = QStringLiteral("V.IC_ESTADO_MOVIMENTO = 1");
const QString OrdemArquivo = QStringLiteral(
    " ORDER BY V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.DT_ADMISSAO_VINCULO, V.NU_CATEGORIA");

// The join of a bond table (alias X) with its participating bond.
QString JuntarVinculo(const QString& tabela)
{
    return QStringLiteral(" FROM ") + tabela
        + QStringLiteral(" X JOIN VTQTBG04_VINCULO_EMPREGATICIO V ON V.NU_TIPO_INSO_EMPRA = X.NU_TIPO_INSO_EMPRA "
                         "AND V.NU_INSCRICAO = X.NU_INSCRICAO AND V.NU_PIS = X.NU_PIS AND V.NU_CATEGORIA = "
                         "X.NU_CATEGORIA AND V.DT_ADMISSAO_VINCULO = X.DT_ADMISSAO_VINCULO WHERE ")
        + Participantes;
}

// Column access by position, looked up once per query.
class TLinhas {
public:
    explicit TLinhas(std::unique_ptr<TClientDataSet> ds) : FDs(std::move(ds)) {}
    TClientDataSet& operator*() { return *FDs; }
    TField F(const char* nome)
    {
        auto it = FIndices.find(nome);
        if (it == FIndices.end())
            it = FIndices.emplace(nome, FDs->IndiceCampo(QLatin1String(nome))).first;
        return FDs->Fields(it->second);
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
    std::unique_ptr<TClientDataSet> FDs;
    std::unordered_map<const char*, int> FIndices;
};

struct HashChave {
    size_t operator()(const TChaveVinculo& c) const
    {
        size_t h = std::hash<qint64>()(c.Inscricao);
        for (const size_t v : {std::hash<qint64>()(c.PIS), std::hash<double>()(c.DataAdmissao), size_t(c.Categoria),
                               size_t(c.TipoInscricao)})
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

using TIndiceVinculos = std::unordered_map<TChaveVinculo, TVinculoGeracao*, HashChave>;

void LerEmpresas(TIbxUtils& banco, std::deque<TEmpresaGeracao>& empresas)
{
    TLinhas l(banco.OpenQuery(QStringLiteral(
        "SELECT E.* FROM VTQTBG02_EMPRESA E WHERE EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE "
        "V.NU_TIPO_INSO_EMPRA = E.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = E.NU_INSCRICAO AND "
        "V.IC_ESTADO_MOVIMENTO = 1)")));
    for ((*l).First(); !(*l).Eof(); (*l).Next()) {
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
    }
}

void LerVinculos(TIbxUtils& banco, std::vector<TVinculoGeracao>& vinculos)
{
    TLinhas l(banco.OpenQuery(
        QStringLiteral(
            "SELECT V.*, E.NO_EMPREGADO, E.NU_GRAU_INSTRUCAO, E.NU_CTPS, E.NU_SERIE_CTPS, E.IC_SEXO, "
            "E.DT_NASCIMENTO, E.NU_INSCRICAO_CPF, R.NU_PIS AS PIS_RESCISAO, R.DT_DISSIDIO, R.VR_DISSIDIO, "
            "R.VR_REMUNERACAO_ANTERIOR_RSCSO, R.VR_REMUNERACAO_RESCISAO, R.VR_AVISO_PREVIO, R.VR_SALDO_RESCISORIO, "
            "R.IC_ORIGEM_SALDO_RESCISORIO, R.VR_DEPOSITO_CMPLO_SALDO, R.IC_TIPO_PNSO_ALMNA, R.VR_PENSAO_ALMNA "
            "FROM VTQTBG04_VINCULO_EMPREGATICIO V JOIN VTQTBG03_EMPREGADO E ON E.NU_PIS = V.NU_PIS "
            "LEFT JOIN VTQTBG06_INFORMACAO_RESCISAO R ON R.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND "
            "R.NU_INSCRICAO = V.NU_INSCRICAO AND R.NU_PIS = V.NU_PIS AND R.NU_CATEGORIA = V.NU_CATEGORIA AND "
            "R.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO WHERE ")
        + Participantes + OrdemArquivo));
    vinculos.reserve((*l).RecordCount());
    for ((*l).First(); !(*l).Eof(); (*l).Next()) {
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
        v.Nome = l.S("NO_EMPREGADO");
        v.GrauInstrucao = static_cast<int>(l.I("NU_GRAU_INSTRUCAO"));
        v.Sexo = static_cast<int>(l.I("IC_SEXO"));
        v.Ctps = l.I("NU_CTPS");
        v.SerieCtps = l.I("NU_SERIE_CTPS");
        v.Cpf = l.I("NU_INSCRICAO_CPF");
        v.DataNascimento = l.T("DT_NASCIMENTO");
        v.TemRescisao = !l.F("PIS_RESCISAO").IsNull();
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
        vinculos.push_back(std::move(v));
    }
}

void LerComplementos(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    TLinhas l(banco.OpenQuery(QStringLiteral("SELECT X.*") + JuntarVinculo(QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO"))
                              + QStringLiteral(" ORDER BY X.NU_COMPLEMENTO, X.AA_COMPETENCIA, X.MM_COMPETENCIA")));
    for ((*l).First(); !(*l).Eof(); (*l).Next()) {
        const auto v = indice.find(l.Chave());
        if (v != indice.end())
            v->second->Complementos.push_back({static_cast<int>(l.S("NU_COMPLEMENTO").trimmed().toInt()),
                                               static_cast<int>(l.I("AA_COMPETENCIA")),
                                               static_cast<int>(l.I("MM_COMPETENCIA")), l.D("VR_DEPOSITO")});
    }
}

void LerAlteracoes(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    TLinhas l(banco.OpenQuery(
        QStringLiteral("SELECT DISTINCT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, X.NU_CATEGORIA, "
                       "X.DT_ADMISSAO_VINCULO")
        + JuntarVinculo(QStringLiteral("VTQTBG05_ALTERACAO_CADASTRAL"))));
    for ((*l).First(); !(*l).Eof(); (*l).Next())
        if (const auto v = indice.find(l.Chave()); v != indice.end())
            v->second->AlteracaoCadastral = true;
}

// The interest credit date of each bond's first account, as the calculation
// takes it.
void LerContas(TIbxUtils& banco, const TIndiceVinculos& indice)
{
    TLinhas l(banco.OpenQuery(QStringLiteral("SELECT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, X.NU_CATEGORIA, "
                                             "X.DT_ADMISSAO_VINCULO, X.DT_CREDITO_JUROS")
                              + JuntarVinculo(QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"))
                              + QStringLiteral(" AND COALESCE(X.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3")));
    QSet<TVinculoGeracao*> vistos;
    for ((*l).First(); !(*l).Eof(); (*l).Next()) {
        const auto v = indice.find(l.Chave());
        if (v == indice.end() || vistos.contains(v->second))
            continue;
        vistos.insert(v->second);
        v->second->DataCreditoJuros = l.T("DT_CREDITO_JUROS");
    }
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

void TLeituraRescisorio::Ler(TIbxUtils& banco)
{
    auto abertura = banco.OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    DataPagamento = abertura->IsEmpty() ? DataNula : abertura->Fields(0).AsDateTime();
    auto versao = banco.OpenQuery(QStringLiteral(
        "SELECT FIRST 1 CO_VERSAO_SISTEMA FROM VTQTBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC"));
    VersaoSistema = versao->IsEmpty() ? QString() : versao->Fields(0).AsString().remove(u'.').trimmed().left(5);

    LerEmpresas(banco, Empresas);
    LerVinculos(banco, Vinculos);
    TIndiceVinculos indice;
    indice.reserve(Vinculos.size());
    for (TVinculoGeracao& v : Vinculos)
        indice.emplace(v.Chave, &v);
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
