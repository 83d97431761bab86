#include "calc/TCalculo.h"

#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// Message of a bond that cannot be computed for want of its rows.
const QString SemDadosParaCalcular = QStringLiteral("0422");

// A model object left "0144" after swallowing a database failure: raise it
// again, as the connection recorded it.
[[noreturn]] void RelancarFalhaBanco(const TNegocio& objeto)
{
    const auto erro = objeto.Utils ? objeto.Utils->LastError() : nullptr;
    if (const auto* banco = dynamic_cast<const EBancoDados*>(erro.get()))
        throw *banco;
    throw EBancoDados(erro ? erro->Message() : QStringLiteral("Falha de banco de dados"), 0, {});
}

// The row a model object loaded; a failure to load it is never read as zeros.
template <typename T>
T& Exigir(T* objeto)
{
    if (objeto->CodigoErro == QLatin1String("0144"))
        RelancarFalhaBanco(*objeto);
    if (!objeto->GetDataSet() || objeto->QuantidadeRegistros() == 0)
        throw ENegocio::ComCodigo(SemDadosParaCalcular);
    return *objeto;
}

TParametro Quantia(const Decimal& valor) { return TParametro(valor.Arredondado(2)); }

} // namespace

const Decimal TCalculo::SemIndice = SemIndiceJAM;

TCalculo::TCalculo(TIbxUtils& banco) : FBanco(banco), FFonte(banco), FNucleo(FFonte) {}

TDateTime TCalculo::LerDataPagamento()
{
    auto ds = FBanco.OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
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
    if (e.UsaContas()) {
        TContaSaldoTrabalhador contas;
        contas.Utils = &FBanco;
        contas.DefinirChave(e.Chave);
        if (!contas.CarregarDoVinculo())
            RelancarFalhaBanco(contas);
        e.DataCreditoJuros = contas.QuantidadeRegistros() > 0 ? contas.DataCreditoJuros : DataNula;
    }
    return e;
}

bool TCalculo::Calcular(TVinculo* vinculo)
{
    static_cast<TResultadoCalculo&>(*this) = TResultadoCalculo();
    if (!vinculo)
        return false;
    const bool calculado = FNucleo.Calcular(LerEntrada(*vinculo), *this);
    for (const TDateTime competencia : IndicesAusentes)
        FFonte.Indices().RegistrarIndiceAusente(competencia);
    return calculado;
}

Decimal TCalculo::CalcularEGravar(TVinculo* vinculo)
{
    if (!Calcular(vinculo))
        return SemIndice;
    const Decimal total = Total();
    TRescisao* rescisao = vinculo->GetRescisao();
    QStringList atribuicoes{QStringLiteral("VR_JAM_SALDO_RESCISORIO = ?")};
    TParametros valores{Quantia(rescisao->ValorDissidio.Sinal() > 0 ? Decimal() : LinhaMulta.JAMSaldo)};
    for (int i = 0; i < 4; ++i) {
        const LinhaCalculo& l = Linha(i);
        const QStringList colunas = TRescisao::ColunasLinha(static_cast<TLinhaRescisao>(i)).split(QStringLiteral(", "));
        for (const QString& coluna : colunas)
            atribuicoes << coluna + QStringLiteral(" = ?");
        valores.insert(valores.end(), {Sql::Data(l.DataDevida), Quantia(l.Deposito), Quantia(l.JAM), Quantia(l.Multa),
                                       Quantia(l.Contribuicao), Quantia(l.MultaContribuicao)});
    }
    const TChaveVinculo chave = vinculo->Chave();
    valores.insert(valores.end(), {Sql::Numero(chave.TipoInscricao), Sql::Numero(chave.Inscricao),
                                   Sql::Numero(chave.PIS), Sql::Numero(chave.Categoria), Sql::Data(chave.DataAdmissao)});
    const qint64 gravadas =
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET %1 WHERE NU_TIPO_INSO_EMPRA = ? AND "
                                         "NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?")
                              .arg(atribuicoes.join(QStringLiteral(", "))),
                          valores);
    if (gravadas == 0)
        throw ENegocio::ComCodigo(SemDadosParaCalcular);
    rescisao->CarregarRescisao(vinculo->TipoInscricao, vinculo->Categoria, vinculo->DataAdmissao, vinculo->PIS,
                               vinculo->Inscricao);
    return total;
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
