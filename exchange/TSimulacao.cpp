#include "exchange/TSimulacao.h"

#include "calc/TFonteCalculoBanco.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TLeituraRescisorio.h"
#include "model/TParticipacao.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <algorithm>

namespace {

bool NoEscopo(const TChaveVinculo& escopo, const TChaveVinculo& chave)
{
    if (escopo.Inscricao > 0 && (chave.TipoInscricao != escopo.TipoInscricao || chave.Inscricao != escopo.Inscricao))
        return false;
    return escopo.PIS <= 0 || chave == escopo;
}

// The minimum balance of the category at the rescission date above a positive fine base.
bool AbaixoDoMinimo(const TLeituraRescisorio& leitura, const TVinculoGeracao& v, const TResultadoCalculo& r)
{
    const Decimal base = r.LinhaMulta.BaseMulta;
    if (base.Sinal() <= 0)
        return false;
    const std::optional<Decimal> minimo = leitura.SaldoMinimo(v.Chave.Categoria, v.DataMovimentacao);
    return minimo && *minimo > base;
}

// Whether the participants' check must read the scope: a movement not open
// makes every participant fail.
bool PodeFalhar(const TParticipacao& participacao, const TLeituraRescisorio& leitura, const TChaveVinculo& escopo)
{
    if (leitura.DataPagamento == DataNula)
        return true;
    return std::any_of(leitura.Vinculos.begin(), leitura.Vinculos.end(), [&](const TVinculoGeracao& v) {
        return NoEscopo(escopo, v.Chave) && participacao.PodeFalhar(v.Sinais());
    });
}

// The business days the computation of the scope's bonds asks about: due
// dates within weeks of each rescission or dissídio date. A date outside is
// read when it is asked about.
std::pair<TDateTime, TDateTime> DiasDoCalculo(const TLeituraRescisorio& leitura, const TChaveVinculo& escopo)
{
    TDateTime inicio = DataNula, fim = DataNula;
    for (const TVinculoGeracao& v : leitura.Vinculos) {
        if (!NoEscopo(escopo, v.Chave))
            continue;
        for (const TDateTime data : {v.DataMovimentacao, v.DataDissidio}) {
            if (data <= 0)
                continue;
            inicio = inicio == DataNula ? data : std::min(inicio, data);
            fim = std::max(fim, data);
        }
    }
    if (inicio == DataNula)
        return {DataNula, DataNula};
    return {inicio - 40, fim + 70};
}

} // namespace

QStringList ParametrosFalhaCalculo(const TResultadoCalculo& r, TDateTime dataEdital)
{
    const int codigo = r.LinhaComFalha();
    TDateTime competencia = DataNula;
    for (int i = 0; i < 4; ++i)
        if (TResultadoCalculo::CodigoLinha(i) == codigo)
            competencia = r.Linha(i).Competencia;
    return {competencia > 0 ? FormatDateTime(QStringLiteral("mmyyyy"), competencia) : QString(),
            TUtilitarios::DataParaTexto(dataEdital)};
}

void TVinculoSimulado::Somar()
{
    TotalLinhas = Decimal();
    for (int i = 0; i < 4; ++i) {
        Somas[static_cast<size_t>(i)] = Resultado.Linha(i).Soma();
        TotalLinhas += Somas[static_cast<size_t>(i)];
    }
}

Decimal TSimulacao::Total() const
{
    Decimal total;
    for (const TEmpresaSimulada& e : Empresas)
        total += e.Total;
    return total;
}

int TSimulacao::QuantidadeVinculos() const
{
    int n = 0;
    for (const TEmpresaSimulada& e : Empresas)
        n += static_cast<int>(e.Vinculos.size());
    return n;
}

TSimulacao TSimulacao::Simular(TIbxUtils& banco, TDateTime dataPagamento, TDateTime dataEdital,
                               const TChaveVinculo& escopo)
{
    if (!(dataPagamento > 0))
        throw ENegocio::ComCodigo(QStringLiteral("FE0062"));
    TParticipacao participacao(banco, dataPagamento);
    TSimulacao s;
    s.DataPagamento = dataPagamento;
    TLeituraRescisorio leitura;
    TFonteCalculoBanco fonte(banco);
    {
        // Every read and the check in one transaction: each transaction the
        // engine starts costs a synchronous write. The computation's own
        // findings below are stored as they come, as before.
        TUnidadeTrabalho unidade(banco);
        if (participacao.QuantidadeParticipantes(escopo) == 0)
            throw ENegocio::ComCodigo(QStringLiteral("FE0108"));
        // One reading serves the check and the computation: the check reads
        // again only when a participant might fail it, and the bonds it takes
        // out are then read again.
        leitura.Ler(banco);
        s.Falhas = participacao.VerificarParticipantes(escopo, TOperacaoParticipacao::Simulacao,
                                                       PodeFalhar(participacao, leitura, escopo));
        if (s.Falhas > 0) {
            leitura = TLeituraRescisorio();
            leitura.Ler(banco);
        }
        const auto [inicio, fim] = DiasDoCalculo(leitura, escopo);
        if (inicio != DataNula)
            fonte.LerTabelas(inicio, fim);
        else
            fonte.Indices().LerTabelas();
        unidade.Confirmar();
    }

    TCalculoRescisorio nucleo(fonte);
    for (const TVinculoGeracao& v : leitura.Vinculos) {
        if (!NoEscopo(escopo, v.Chave))
            continue;
        TVinculoSimulado simulado{v.Chave, v.Nome, {}, {}, {}};
        const bool calculado = v.TemRescisao && nucleo.Calcular(v.Entrada(dataPagamento), simulado.Resultado);
        for (const TDateTime competencia : std::as_const(simulado.Resultado.IndicesAusentes))
            fonte.Indices().RegistrarIndiceAusente(competencia);
        if (!calculado)
            throw ENegocio::ComCodigo(QStringLiteral("FE0372"), ParametrosFalhaCalculo(simulado.Resultado, dataEdital));
        if (AbaixoDoMinimo(leitura, v, simulado.Resultado)) {
            // Rare: the bond is loaded whole to record its finding the way every check does.
            TVinculo vinculo(banco);
            if (vinculo.CarregarPorChave(v.Chave))
                participacao.Registrar(vinculo, {QStringLiteral("0449")});
            participacao.Desmarcar(v.Chave);
            ++s.Falhas;
            continue;
        }
        simulado.Somar();
        if (s.Empresas.empty() || s.Empresas.back().Inscricao != v.Chave.Inscricao
            || s.Empresas.back().TipoInscricao != v.Chave.TipoInscricao)
            s.Empresas.push_back(
                {v.Chave.TipoInscricao, v.Chave.Inscricao, v.Empresa ? v.Empresa->Nome : QString(), Decimal(), {}});
        s.Empresas.back().Total += simulado.Total();
        s.Empresas.back().Vinculos.push_back(std::move(simulado));
    }
    return s;
}
