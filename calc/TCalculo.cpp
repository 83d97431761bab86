#include "calc/TCalculo.h"

#include "app/Globais.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TInconsistencia.h"
#include "db/TIbxUtils.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "model/TDiaUtil.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

Decimal T(const Decimal& valor) { return U::Truncar(2, valor); }
Decimal D(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }
TDateTime Dia(int a, int m, int d) { return EncodeDate(a, m, d); }
TDateTime PrimeiroDia(TDateTime data) { return Dia(YearOf(data), MonthOf(data), 1); }
TDateTime Dia7(TDateTime data) { return Dia(YearOf(data), MonthOf(data), 7); }
TDateTime Anterior(TDateTime d) { return DiaUtilAjustado(false, d); }
TDateTime Proximo(TDateTime d) { return DiaUtilAjustado(true, d); }
bool MesmoMes(TDateTime a, TDateTime b) { return YearOf(a) == YearOf(b) && MonthOf(a) == MonthOf(b); }

// The reform of 11/11/2017 changed how rescission deposits fall due.
const TDateTime Reforma = EncodeDate(2017, 11, 11);

// Rates and factors of one line, by the case it falls in.
struct Parametros {
    Decimal aA, tA;                 // A: contribution due, on time
    int nB = 0;                     // B: contribution due, late
    bool sB = false;
    Decimal kB, aB, fB;
    bool temC = true;               // C: no contribution, on time
    Decimal aC;
    bool temD = true;               // D: no contribution, late
    Decimal aD, fD;
};

Parametros ParametrosDeposito(bool reduzida)
{
    if (reduzida)
        return {D("0.02"), D("0.025"), 5, true, D("0.025"), D("0.02"), D("0.3125"), true, D("0.02"), true, D("0.02"),
                D("0.25")};
    return {D("0.08"), D("0.085"), 17, true, D("0.085"), D("0.08"), D("1.0625"), true, D("0.08"), true, D("0.08"),
            Decimal()};
}

Parametros ParametrosMulta(const QString& movimento, TDateTime rescisao)
{
    Parametros p;
    p.aA = D("0.4");
    p.tA = D("0.5");
    p.nB = 5;
    p.sB = false;
    p.kB = D("0.1");
    p.aB = D("0.4");
    const bool cheia = movimento == QLatin1String("I1") || movimento == QLatin1String("I4") || movimento == QLatin1String("L");
    const bool acordo = movimento == QLatin1String("I5") || movimento == QLatin1String("I6");
    if (cheia) {
        p.aC = D("0.4");
        p.aD = D("0.4");
        p.fD = D("0.8");
    } else if (movimento == QLatin1String("I2") || acordo) {
        p.aC = D("0.2");
        p.aD = D("0.2");
        p.fD = D("0.4");
        p.temD = movimento == QLatin1String("I2") || rescisao >= Reforma;
    } else {
        p.temC = p.temD = false;
    }
    return p;
}

} // namespace

// What the computation reads of a bond, gathered once.
struct TCalculo::Entrada {
    TVinculo* vinculo;
    int categoria;
    int tipoInscricao;
    QString movimento;
    TDateTime opcao;
    TDateTime rescisao;
    int avisoPrevio;
    int fpas;
    int opcaoSimples;
    TDateTime dataDissidio;
    TDateTime pagamento;
    TDateTime edital;
};

const Decimal TCalculo::SemIndice = Decimal(-1);

TCalculo::TCalculo() : FDiaUtil(std::make_unique<TDiaUtil>(*IbxUtils)) { DiaUtil = FDiaUtil.get(); }

TCalculo::~TCalculo()
{
    if (DiaUtil == FDiaUtil.get())
        DiaUtil = nullptr;
}

LinhaCalculo& TCalculo::Linha(int indice)
{
    LinhaCalculo* linhas[] = {&LinhaAnterior, &LinhaRescisao, &LinhaAvisoPrevio, &LinhaMulta};
    return *linhas[indice];
}

const LinhaCalculo& TCalculo::Linha(int indice) const { return const_cast<TCalculo*>(this)->Linha(indice); }

int TCalculo::CodigoLinha(int indice)
{
    static constexpr int codigos[] = {CodigoAnterior, CodigoRescisao, CodigoAvisoPrevio, CodigoMulta};
    return codigos[indice];
}

int TCalculo::LinhaComFalha() const
{
    for (int i = 0; i < 4; ++i)
        if (!Linha(i).Calculada)
            return CodigoLinha(i);
    return 0;
}

TDateTime TCalculo::LerDataPagamento()
{
    auto ds = IbxUtils->OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    if (ds->IsEmpty() || ds->FieldByName(QStringLiteral("DT_PAGAMENTO")).IsNull())
        return DataNula;
    return ds->FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDateTime();
}

TDateTime TCalculo::DataEdital(TDateTime pagamento)
{
    const TDateTime primeiro = PrimeiroDia(pagamento);
    return DayOf(pagamento) <= 9 ? IncMonth(primeiro, -1) : primeiro;
}

Decimal TCalculo::Total() const
{
    Decimal total;
    for (int i = 0; i < 4; ++i)
        total += Linha(i).Soma();
    return total;
}

const TClientDataSet& TCalculo::ConsultaIndice(const QString& sql)
{
    auto achado = FIndices.find(sql);
    if (achado == FIndices.end())
        achado = FIndices.emplace(sql, std::move(*IbxUtils->OpenQuery(sql))).first;
    return achado->second;
}

Decimal TCalculo::IndiceJAM(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital)
{
    const TClientDataSet* ds = &ConsultaIndice(
        QStringLiteral("SELECT IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, "
                       "IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971 FROM VTQTBT17_INDICE_SIMPLIFICADO "
                       "WHERE DT_EDITAL_SIMPLIFICADO = %1 AND DT_COMPETENCIA_SIMPLIFICADO = %2")
            .arg(U::DataSQL(true, false, dataEdital), U::DataSQL(true, false, competencia)));
    if (ds->IsEmpty()) {
        TInconsistencia inconsistencia(*IbxUtils);
        inconsistencia.NumeroMensagem = ErroIndice;
        inconsistencia.NumeroArquivo = InconsistenciaMovimento;
        // The report shows the competence that had no coefficient.
        inconsistencia.ConteudoCampo = FormatDateTime(QStringLiteral("mmyyyy"), competencia);
        inconsistencia.Incluir();
        return SemIndice;
    }
    const auto coluna = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)).AsDecimal(); };
    if (categoria == 2)
        return coluna("IN_JAM_OPCAO_MAIOR_0971");
    const int ano = YearOf(dataOpcao);
    switch (ano) {
    case 1967: return coluna("IN_JAM_OPCAO_67");
    case 1968: return coluna("IN_JAM_OPCAO_68");
    case 1969: return coluna("IN_JAM_OPCAO_69");
    case 1970: return coluna("IN_JAM_OPCAO_70");
    default: break;
    }
    if (ano < 1967)
        return SemIndice;
    return DateOf(dataOpcao) < Dia(1971, 9, 23) ? coluna("IN_JAM_OPCAO_ATE_0971") : coluna("IN_JAM_OPCAO_MAIOR_0971");
}

Decimal TCalculo::IndiceProrata(TDateTime competenciaDeslocada, TDateTime pagamento, TDateTime competencia,
                                TDateTime dataOpcao, TDateTime dataEdital)
{
    const TClientDataSet* prorata = &ConsultaIndice(
        QStringLiteral("SELECT IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES FROM VTQTBT18_INDICE_PRORATA "
                       "WHERE DT_EDITAL_PRORATA = %1 AND DT_RECOLHIMENTO_PRORATA = %2")
            .arg(U::DataSQL(true, false, dataEdital), U::DataSQL(true, false, pagamento)));
    if (prorata->IsEmpty())
        return Decimal();
    const int meses = U::DiferencaMeses(dataEdital, competencia);
    Decimal atraso, simplificado(1);
    if (meses >= 2) {
        atraso = prorata->FieldByName(QStringLiteral("IN_ATRASO_2_MESES")).AsDecimal();
        const int diaPagamento = DayOf(pagamento);
        int conjunto = 1;
        if (diaPagamento <= 7)
            conjunto = competencia < Dia(1989, 9, 1) ? 2 : 1;
        else if (diaPagamento <= 9)
            conjunto = 2;
        const int ano = YearOf(dataOpcao);
        if (ano >= 1967) {
            QString coluna;
            if (ano <= 1970)
                coluna = QStringLiteral("IN_SIMPLIFICADO_%1_OPCAO_%2").arg(conjunto).arg(ano % 100);
            else if (competencia < Dia(1971, 9, 23))
                coluna = QStringLiteral("IN_SMPLO_%1_OPCAO_ATE_0971").arg(conjunto);
            else
                coluna = QStringLiteral("IN_SMPLO_%1_OPCAO_MAIOR_0971").arg(conjunto);
            const TClientDataSet& tabela = ConsultaIndice(
                QStringLiteral("SELECT %1 FROM VTQTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = %2 AND "
                               "DT_COMPETENCIA_SIMPLIFICADO = %3")
                    .arg(coluna, U::DataSQL(true, false, dataEdital), U::DataSQL(true, false, competenciaDeslocada)));
            simplificado = tabela.IsEmpty() ? Decimal() : tabela.Fields(0).AsDecimal();
        }
    } else if (meses == 1) {
        atraso = prorata->FieldByName(QStringLiteral("IN_ATRASO_1_MES")).AsDecimal();
    } else if (meses == 0) {
        atraso = prorata->FieldByName(QStringLiteral("IN_ATRASO_MES")).AsDecimal();
    }
    return U::Truncar(9, simplificado * atraso);
}

void TCalculo::PrepararDatas(const Entrada& e)
{
    LinhaCalculo& anterior = LinhaAnterior;
    LinhaCalculo& multa = LinhaMulta;
    const TDateTime r = e.rescisao;
    const bool antesDaReforma = r < Reforma;
    if (e.dataDissidio > r) {
        const TDateTime devida = Anterior(Dia7(IncMonth(PrimeiroDia(e.dataDissidio), 1)));
        for (int i = 0; i < 4; ++i)
            Linha(i).DataDevida = devida;
        return;
    }
    TDateTime f;
    if (e.avisoPrevio == 0 || e.avisoPrevio == 1) {
        if (DayOf(r) >= 7) {
            anterior.DataDevida = Anterior(Dia7(r));
        } else {
            TDateTime h = antesDaReforma ? Proximo(r + 1) : r + 10;
            if (DayOf(h) > 7)
                h = antesDaReforma ? Anterior(r + 1) : r + 10;
            anterior.DataDevida = h;
        }
        f = antesDaReforma ? Proximo(r + 1) : r + 10;
        multa.DataDevida = f;
        TDateTime deposito = f;
        if (!antesDaReforma && DayOf(f) > 7 && MonthOf(f) != MonthOf(r))
            deposito = Dia7(f);
        LinhaRescisao.DataDevida = LinhaAvisoPrevio.DataDevida = deposito;
    } else {
        anterior.DataDevida = Anterior(Dia7(r));
        f = antesDaReforma ? Anterior(r + 10) : r + 10;
        multa.DataDevida = f;
        TDateTime deposito = f;
        if (DayOf(f) > 7 && MonthOf(f) != MonthOf(r))
            deposito = antesDaReforma ? Anterior(Dia7(f)) : Dia7(f);
        LinhaRescisao.DataDevida = LinhaAvisoPrevio.DataDevida = deposito;
    }
}

void TCalculo::PrepararCompetencias(const Entrada& e)
{
    const TDateTime referencia = PrimeiroDia(e.dataDissidio > 0 ? e.dataDissidio : e.rescisao);
    LinhaAnterior.Competencia = IncMonth(referencia, -1);
    LinhaRescisao.Competencia = LinhaAvisoPrevio.Competencia = LinhaMulta.Competencia = referencia;
    for (int i = 0; i < 4; ++i)
        Linha(i).VencimentoContribuicao = VencimentoDeposito(Linha(i).Competencia);
}

void TCalculo::PrepararContribuicao(const Entrada& e)
{
    const QChar S = QLatin1Char('S'), N = QLatin1Char('N');
    const bool semContribuicao = e.fpas == 868 || e.categoria == 6 || e.opcaoSimples == 5 || e.opcaoSimples == 6;
    for (int i = 0; i < 4; ++i)
        Linha(i).ContribuicaoDevida = semContribuicao ? N : S;
    // The social contribution on deposits ran from 01/2002 to 12/2006.
    for (int i = 0; i < 3; ++i)
        if (Linha(i).Competencia < Dia(2002, 1, 1) || Linha(i).Competencia >= Dia(2007, 1, 1))
            Linha(i).ContribuicaoDevida = N;
    const bool isento604 = e.fpas == 604
                           && ((e.tipoInscricao == 2 && (e.opcaoSimples == 1 || e.opcaoSimples == 2))
                               || (e.tipoInscricao == 1 && e.opcaoSimples != 1 && e.opcaoSimples != 3));
    if (isento604 || (e.fpas != 604 && e.opcaoSimples == 2))
        for (int i = 0; i < 3; ++i)
            Linha(i).ContribuicaoDevida = N;
    if (e.movimento != QLatin1String("I1") || e.rescisao < Dia(2002, 1, 1))
        LinhaMulta.ContribuicaoDevida = N;
    if (e.movimento == QLatin1String("I5") || e.movimento == QLatin1String("I6"))
        for (int i = 0; i < 4; ++i)
            Linha(i).ContribuicaoDevida = N;
}

Decimal TCalculo::IndiceGuia(const char* coluna, TDateTime vencimento, const Entrada& e, bool& achou)
{
    const TClientDataSet* ds = &ConsultaIndice(
        QStringLiteral("SELECT %1 FROM VTQTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA = %2 AND DT_VENCIMENTO = %3 "
                       "AND DT_RCLTO_INDICE_RESCISORIA = %4")
            .arg(QLatin1String(coluna), U::DataSQL(true, false, e.edital), U::DataSQL(true, false, Anterior(vencimento)),
                 U::DataSQL(true, false, e.pagamento)));
    achou = !ds->IsEmpty();
    return achou ? ds->Fields(0).AsDecimal() : Decimal();
}

void TCalculo::ConferirLinha(LinhaCalculo& linha)
{
    for (const Decimal* v : {&linha.Deposito, &linha.JAM, &linha.Contribuicao, &linha.MultaContribuicao, &linha.Multa,
                             &linha.Base, &linha.BaseMulta})
        if (v->Sinal() < 0) {
            CodigoErro = ErroNegativo;
            linha.Calculada = false;
            return;
        }
}

bool TCalculo::CalcularLinha(int indice, const Entrada& e)
{
    LinhaCalculo& linha = Linha(indice);
    const bool multa = indice == 3;
    CodigoErro = 0;
    linha.Deposito = linha.JAM = linha.Contribuicao = linha.MultaContribuicao = linha.Multa = Decimal();
    linha.Calculada = true;
    linha.JAMSaldo = LinhaMulta.JAMSaldo;
    const auto falhar = [&](int codigo) {
        CodigoErro = codigo;
        linha.Calculada = false;
        return false;
    };

    // A deposit due by the 10th of its competence's month counts for the month before.
    TDateTime deslocada = linha.Competencia;
    if (indice > 0 && DayOf(linha.DataDevida) <= 10 && MesmoMes(linha.DataDevida, linha.Competencia))
        deslocada = IncMonth(linha.Competencia, -1);

    const bool atrasada = linha.EmDia == QLatin1Char('N');
    Decimal indiceAtraso;
    if (atrasada) {
        bool achou = false;
        if (multa) {
            indiceAtraso = IndiceGuia("VR_INDICE_MULTA_RESCISORIA", linha.DataDevida, e, achou);
        } else if (linha.DataDevida >= linha.VencimentoContribuicao) {
            indiceAtraso = IndiceProrata(deslocada, e.pagamento, linha.Competencia, e.opcao, e.edital);
        } else {
            indiceAtraso = IndiceGuia("VR_INDICE", linha.DataDevida, e, achou);
            if (!achou)
                return falhar(0);
        }
        if (indiceAtraso.Sinal() <= 0)
            return falhar(ErroIndice);
    }

    Decimal jam;
    if (atrasada && !(deslocada > IncMonth(e.edital, -2))) {
        jam = IndiceJAM(e.categoria, deslocada, e.opcao, e.edital);
        if (jam.Sinal() < 0)
            return falhar(0);
    }

    const bool reduzida = e.categoria == 7 || (e.categoria == 4 && !(linha.Competencia > Dia(2003, 1, 1)));
    const Parametros p = multa ? ParametrosMulta(e.movimento, e.rescisao) : ParametrosDeposito(reduzida);
    const bool contribuicao = linha.ContribuicaoDevida == QLatin1Char('S');
    const bool calcula = contribuicao || (atrasada ? p.temD : p.temC);

    if (multa) {
        // The fine is taken on the balance plus what the three deposit lines add.
        Decimal base;
        if (calcula)
            base = LinhaMulta.BaseMulta + LinhaAnterior.BaseMulta + LinhaRescisao.BaseMulta + LinhaAvisoPrevio.BaseMulta;
        linha.BaseMulta = base;
    }
    const Decimal V = multa ? linha.BaseMulta : linha.Base;

    if (calcula) {
        if (contribuicao && !atrasada) { // A
            linha.Deposito = T(V * p.aA);
            linha.Contribuicao = T(V * p.tA) - linha.Deposito;
        } else if (contribuicao) { // B
            const Decimal total = p.fB.EhZero() ? T(V * indiceAtraso) : T(V * indiceAtraso * p.fB);
            linha.Deposito = T(V * p.aB);
            linha.Contribuicao = p.sB ? T(V * p.kB) - linha.Deposito : T(V * p.kB);
            linha.JAM = T(linha.Deposito * jam);
            const Decimal resto = total - (linha.Deposito + linha.JAM + linha.Contribuicao);
            linha.MultaContribuicao = T((resto + linha.JAM).Dividido(Decimal(p.nB), 12));
            linha.Multa = resto - linha.MultaContribuicao;
        } else if (!atrasada) { // C
            linha.Deposito = T(V * p.aC);
        } else { // D
            const Decimal total = p.fD.EhZero() ? T(V * indiceAtraso) : T(V * indiceAtraso * p.fD);
            linha.Deposito = T(V * p.aD);
            linha.JAM = T(linha.Deposito * jam);
            linha.Multa = total - (linha.Deposito + linha.JAM);
        }
    }
    if (!multa)
        linha.BaseMulta = linha.Deposito + linha.JAM;
    ConferirLinha(linha);
    return linha.Calculada;
}

bool TCalculo::Calcular(TVinculo* vinculo)
{
    for (int i = 0; i < 4; ++i)
        Linha(i) = LinhaCalculo();
    CodigoErro = 0;
    if (!vinculo)
        return false;

    TEmpresa* empresa = vinculo->GetEmpresa();
    TRescisao* rescisao = vinculo->GetRescisao();
    Entrada e;
    e.vinculo = vinculo;
    e.categoria = vinculo->Categoria;
    e.tipoInscricao = vinculo->TipoInscricao;
    e.movimento = vinculo->CodigoMovimentacao.trimmed().toUpper();
    e.opcao = vinculo->DataOpcao;
    e.rescisao = vinculo->DataMovimentacao;
    e.avisoPrevio = vinculo->AvisoPrevio;
    e.fpas = U::TextoParaInteiro(empresa->FPAS);
    e.opcaoSimples = empresa->OpcaoSimples;
    e.dataDissidio = rescisao->DataDissidio;
    e.pagamento = LerDataPagamento();
    e.edital = DataEdital(e.pagamento);

    LinhaMulta.JAMSaldo = Decimal();
    LinhaAnterior.Base = rescisao->RemuneracaoAnterior;
    LinhaRescisao.Base = rescisao->RemuneracaoRescisao;
    LinhaAvisoPrevio.Base = rescisao->ValorAvisoPrevio;

    Decimal base;
    if (e.dataDissidio > 0) {
        base = rescisao->ValorDissidio;
    } else {
        base = rescisao->SaldoRescisorio;
        if (base.Sinal() > 0 && rescisao->OrigemSaldoEfetiva() == QLatin1String("C")) {
            TContaSaldoTrabalhador contas(*IbxUtils);
            contas.DefinirChave(vinculo->Chave());
            contas.CarregarDoVinculo();
            const TDateTime credito = contas.QuantidadeRegistros() > 0 ? contas.DataCreditoJuros : DataNula;
            // Interest credited before the edital month: the balance is brought up
            // to date from the month before the credit. Without a credit date
            // there is no month to start from, and no JAM is added.
            if (credito > DataMinimaFormatavel
                && FormatDateTime(QStringLiteral("yyyymm"), credito) < FormatDateTime(QStringLiteral("yyyymm"), e.edital)) {
                const Decimal c = IndiceJAM(e.categoria, IncMonth(PrimeiroDia(credito), -1), e.opcao, e.edital);
                if (c.Sinal() < 0) {
                    CodigoErro = 0;
                    return false;
                }
                LinhaMulta.JAMSaldo = T(base * c);
                base += LinhaMulta.JAMSaldo;
            }
        }
        base += rescisao->DepositoComplemento;
    }
    LinhaMulta.Base = LinhaMulta.BaseMulta = base;

    PrepararDatas(e);
    PrepararCompetencias(e);
    PrepararContribuicao(e);
    for (int i = 0; i < 4; ++i)
        Linha(i).EmDia = e.pagamento > Linha(i).DataDevida ? QLatin1Char('N') : QLatin1Char('S');

    for (int i = 0; i < 4; ++i) {
        if (!CalcularLinha(i, e))
            return false;
        LinhaCalculo& linha = Linha(i);
        const Decimal& valorBase = i == 3 ? linha.BaseMulta : linha.Base;
        if (valorBase.Sinal() <= 0)
            linha.DataDevida = DataNula;
    }
    return true;
}

Decimal TCalculo::CalcularEGravar(TVinculo* vinculo)
{
    if (!Calcular(vinculo))
        return SemIndice;
    const Decimal total = Total();
    TRescisao* rescisao = vinculo->GetRescisao();
    QStringList atribuicoes;
    atribuicoes << QStringLiteral("VR_JAM_SALDO_RESCISORIO = ")
                       + U::ValorComPonto(rescisao->ValorDissidio.Sinal() > 0 ? Decimal() : LinhaMulta.JAMSaldo);
    for (int i = 0; i < 4; ++i) {
        const LinhaCalculo& l = Linha(i);
        const QStringList colunas = TRescisao::ColunasLinha(static_cast<TLinhaRescisao>(i)).split(QStringLiteral(", "));
        const QString valores[] = {U::DataSQL(true, false, l.DataDevida), U::ValorComPonto(l.Deposito),
                                   U::ValorComPonto(l.JAM), U::ValorComPonto(l.Multa), U::ValorComPonto(l.Contribuicao),
                                   U::ValorComPonto(l.MultaContribuicao)};
        for (int c = 0; c < 6; ++c)
            atribuicoes << colunas[c] + QStringLiteral(" = ") + valores[c];
    }
    IbxUtils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET %1 WHERE %2")
                             .arg(atribuicoes.join(QStringLiteral(", ")), vinculo->Chave().CondicaoLiteral()));
    rescisao->CarregarRescisao(vinculo->Chave());
    return total;
}
