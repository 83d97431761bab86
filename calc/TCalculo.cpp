/*
 * Computes and stores the four collection lines of a bond against the database. Calcular gathers a
 * TEntradaCalculo from the bond's company and rescission rows, the open movement's payment date
 * and, when the balance comes from accounts, the interest credit date. It then runs the
 * TCalculoRescisorio core into this object's own inherited result and records each JAM competence
 * the core found missing. CalcularEGravar adds the UPDATE of the rescission row and a reload of
 * the bond's rescission. FFonte serves the index rows and business days to the core, and FNucleo
 * holds a reference to it.
 */
#include "calc/TCalculo.h"

#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// The row a model object loaded: a bond whose company or rescission row is
// missing cannot be computed (0422), never computed on zeros.
template <typename T> const T& Exigir(const T* objeto)
{
    // A model with no dataset, or with a dataset of zero rows, counts as missing. The computation
    // stops with 0422 rather than running on default fields.
    if (!objeto->GetDataSet() || objeto->QuantidadeRegistros() == 0)
        throw ENegocio::ComCodigo(QStringLiteral("0422"));
    return *objeto;
}

// Stored amounts are rounded to the cent, while the core truncates each intermediate amount to two
// decimals.
TParametro Quantia(const Decimal& valor) { return TParametro(valor.Arredondado(2)); }

} // namespace

// The header's -1, shared with the core so a failed IndiceJAM and a failed CalcularEGravar give
// the same value.
const Decimal TCalculo::SemIndice = SemIndiceJAM;

// Members are built in declaration order: FBanco, then FFonte from the connection, then FNucleo
// from FFonte. Moving FNucleo above FFonte in the class would hand it a source not yet
// constructed.
TCalculo::TCalculo(TIbxUtils& banco) : FBanco(banco), FFonte(banco), FNucleo(FFonte) {}

TDateTime TCalculo::LerDataPagamento()
{
    auto ds = FBanco.OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    // Only the first row's DT_PAGAMENTO is read; an empty view gives DataNula, which the core
    // rejects with ErroSemPagamento.
    return ds->IsEmpty() ? DataNula : ds->Fields(0).AsDateTime();
}

TEntradaCalculo TCalculo::LerEntrada(TVinculo& vinculo)
{
    const TEmpresa& empresa = Exigir(vinculo.GetEmpresa());
    const TRescisao& rescisao = Exigir(vinculo.GetRescisao());
    TEntradaCalculo e;
    e.Chave = vinculo.Chave();
    e.CodigoMovimentacao = vinculo.CodigoMovimentacao;
    e.DataOpcao = vinculo.DataOpcao;
    e.DataRescisao = vinculo.DataMovimentacao;
    e.AvisoPrevio = vinculo.AvisoPrevio;
    e.FPAS = U::TextoParaInteiro(empresa.FPAS);
    e.OpcaoSimples = empresa.OpcaoSimples;
    e.DataDissidio = rescisao.DataDissidio;
    e.ValorDissidio = rescisao.ValorDissidio;
    e.RemuneracaoAnterior = rescisao.RemuneracaoAnterior;
    e.RemuneracaoRescisao = rescisao.RemuneracaoRescisao;
    e.ValorAvisoPrevio = rescisao.ValorAvisoPrevio;
    e.SaldoRescisorio = rescisao.SaldoRescisorio;
    e.OrigemSaldo = rescisao.OrigemSaldoEfetiva();
    e.DepositoComplemento = rescisao.DepositoComplemento;
    e.DataPagamento = LerDataPagamento();
    // Accounts are read only when there is no dissidio date, the balance is positive and its
    // origin is "C". With no account row the credit date stays DataNula, and BaseDaMulta then adds
    // no JAM to the balance.
    if (e.UsaContas()) {
        TContaSaldoTrabalhador contas(FBanco);
        contas.DefinirChave(e.Chave);
        contas.CarregarDoVinculo();
        e.DataCreditoJuros = contas.QuantidadeRegistros() > 0 ? contas.DataCreditoJuros : DataNula;
    }
    return e;
}

bool TCalculo::Calcular(TVinculo* vinculo)
{
    // Clears the lines left by the previous bond, so a null bond or an early failure leaves an
    // empty result rather than stale amounts.
    static_cast<TResultadoCalculo&>(*this) = TResultadoCalculo();
    if (!vinculo)
        return false;
    const bool calculado = FNucleo.Calcular(LerEntrada(*vinculo), *this);
    // The core fills IndicesAusentes even when it fails, so missing coefficients are recorded
    // whatever the outcome.
    for (const TDateTime competencia : IndicesAusentes)
        FFonte.Indices().RegistrarIndiceAusente(competencia);
    return calculado;
}

Decimal TCalculo::CalcularEGravar(TVinculo* vinculo)
{
    // Returning here on any failure means vinculo is dereferenced below only after Calcular has
    // seen it non-null.
    if (!Calcular(vinculo))
        return SemIndice;
    const Decimal total = Total();
    TRescisao* rescisao = vinculo->GetRescisao();
    // The row read a moment ago must still be there to take the lines.
    ExigirLinha(GravarLinhas(FBanco, vinculo->Chave(), *this, rescisao->ValorDissidio));
    // Reloads the row just written, so the bond's rescission object shows the stored amounts.
    rescisao->CarregarRescisao(vinculo->Chave());
    return total;
}

qint64 TCalculo::GravarLinhas(TIbxUtils& banco, const TChaveVinculo& chave, const TResultadoCalculo& resultado,
                              const Decimal& valorDissidio)
{
    static const QString sql = [] {
        QStringList atribuicoes{QStringLiteral("VR_JAM_SALDO_RESCISORIO = ?")};
        for (int i = 0; i < 4; ++i)
            for (const QString& coluna :
                 TRescisao::ColunasLinha(static_cast<TLinhaRescisao>(i)).split(QStringLiteral(", ")))
                atribuicoes << coluna + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET %1 WHERE %2")
            .arg(atribuicoes.join(QStringLiteral(", ")), TChaveVinculo::Condicao());
    }();
    // With a positive dissidio value, the balance JAM is stored as 0.00 rather than the fine
    // line's JAMSaldo.
    TParametros valores{Quantia(valorDissidio.Sinal() > 0 ? Decimal() : resultado.LinhaMulta.JAMSaldo)};
    for (int i = 0; i < 4; ++i) {
        const LinhaCalculo& l = resultado.Linha(i);
        valores.insert(valores.end(),
                       {Sql::Data(l.DataDevida), Quantia(l.Deposito), Quantia(l.JAM), Quantia(l.Multa),
                        Quantia(l.Contribuicao), Quantia(l.MultaContribuicao)});
    }
    // The key's parameters go last, matching the placeholders of TChaveVinculo::Condicao in the
    // WHERE clause.
    return banco.ExecuteSQL(sql, valores + chave.Parametros());
}

Decimal TCalculo::IndiceJAM(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital)
{
    return FFonte.Indices().IndiceJAM(categoria, competencia, dataOpcao, dataEdital);
}

Decimal TCalculo::IndiceProrata(TDateTime competenciaDeslocada, TDateTime pagamento, TDateTime competencia,
                                TDateTime dataOpcao, TDateTime dataEdital)
{
    return FNucleo.IndiceProrata(competenciaDeslocada, pagamento, competencia, dataOpcao, dataEdital);
}
