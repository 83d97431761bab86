/*
 * Rules for the balance base of a bond's fine. Campos sets out the screen's two fields from a
 * TSituacaoSaldo, AGravar turns those fields into the stored origin and balance, and Escolher adds
 * up the counted accounts and the clerk's chosen ones. GravarEscolha uses all of them against the
 * database: it loads the worker by the bond key, checks the bond's state and accounts, turns
 * account numbers into indexes, totals them through Escolher, and stores the total through AGravar
 * and the worker's own checks and alteration. Refusals are raised as ENegocio with the "40" prefix
 * or as ERegraTexto.
 */
#include "model/SaldoBaseRescisorio.h"

#include "model/ConsultaSaldos.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "model/VerificacaoCadastro.h"
#include "util/ENegocio.h"
#include "util/ERegraTexto.h"

namespace SaldoBase {

namespace {

const QString Prefixo = QStringLiteral("40");

// A code read from a business object may come without its leading zeros.
[[noreturn]] void Recusar(const QString& codigo)
{
    bool numero = false;
    // A numeric code is padded to four digits, so "92" becomes "400092". A code that is not a
    // number, such as "A1", is appended unchanged, giving "40A1".
    const int n = codigo.toInt(&numero);
    throw ENegocio::ComCodigo(Prefixo + (numero ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : codigo));
}

bool OrigemDoEmpregador(const QString& origem) { return origem == QLatin1String("E") || origem == QLatin1String("N"); }

} // namespace

bool SaldoDaOperadora(const TSituacaoSaldo& s)
{
    return !s.Inclusao && !s.Dissidio && s.Movimentacao != QLatin1String("I3");
}

TCamposSaldo Campos(const TSituacaoSaldo& s)
{
    TCamposSaldo c;
    // Outside the operator's case, DefineEmpresa stays false, so the employer's field keeps what
    // it shows. It is editable only when no account has a balance.
    if (!SaldoDaOperadora(s)) {
        c.EmpresaEditavel = !s.ContaPositiva;
        return c;
    }
    c.DefineEmpresa = true;
    if (s.OrigemGravada != QLatin1String("C") && !s.ContaPositiva) {
        // Nothing from the operator: the employer informs the balance.
        c.EmpresaEditavel = true;
        if (OrigemDoEmpregador(s.OrigemGravada))
            c.Empresa = s.SaldoGravado;
        return c;
    }
    // Origin "C", or an account with a balance: the operator's field shows the stored balance and
    // the account selection is offered. The employer's field is set to a default Decimal.
    c.Operadora = s.SaldoGravado;
    c.Selecao = true;
    return c;
}

TSaldoGravado AGravar(bool contaPositiva, const Decimal& operadora, const Decimal& empresa,
                      const QString& origemGravada)
{
    const Decimal zero;
    TSaldoGravado g;
    // contaPositiva always gives "C". Otherwise the origin is "E" when the employer informed more
    // than zero and "N" when not. For example, contaPositiva false with empresa 150 gives "E".
    g.Origem = contaPositiva ? QStringLiteral("C") : empresa > zero ? QStringLiteral("E") : QStringLiteral("N");
    const QString origem = origemGravada.trimmed();
    // The operator's value comes first. The employer's value is stored only when the previous
    // origin was blank, "E" or "N". So a previous "C" with operadora 0 leaves Saldo at its
    // default.
    if (operadora > zero)
        g.Saldo = operadora;
    else if ((origem.isEmpty() || OrigemDoEmpregador(origem)) && empresa > zero)
        g.Saldo = empresa;
    return g;
}

bool Batida(const TValoresConta& conta) { return conta.SituacaoPIS == 1; }

Decimal SomaBatidas(const QList<TValoresConta>& contas)
{
    Decimal soma;
    for (const TValoresConta& c : contas)
        if (Batida(c))
            soma = soma + c.Saldo;
    return soma;
}

TEscolhaSaldo Escolher(const QList<TValoresConta>& contas, const QList<int>& escolhidas)
{
    if (escolhidas.isEmpty())
        return {QStringLiteral("0290"), {}};
    // The counted accounts are always part of the total, and each chosen index adds its balance:
    // counted 100 plus chosen 50 and 30 gives 180. Choosing an account that is already counted
    // stops with "0287".
    Decimal total = SomaBatidas(contas);
    for (int i : escolhidas) {
        if (Batida(contas.at(i)))
            return {QStringLiteral("0287"), {}};
        total = total + contas.at(i).Saldo;
    }
    return {QString(), total};
}

Decimal GravarEscolha(TIbxUtils& banco, const TChaveVinculo& chave, const QList<qint64>& contasEscolhidas)
{
    TTrabalhador trabalhador(banco);
    if (!trabalhador.CarregarPorVinculo(chave))
        Recusar(QStringLiteral("0092"));
    TVinculo* vinculo = trabalhador.GetVinculo();
    if (vinculo->EstadoMovimento == 2 || vinculo->EstadoMovimento == 3)
        throw ERegraTexto(QStringLiteral("Vínculo fechado ou processado: o saldo não pode ser alterado."));
    TContaSaldoTrabalhador consulta(banco);
    consulta.DefinirChave(chave);
    if (!consulta.ExisteSaldoPISSituacao2())
        Recusar(QStringLiteral("0408"));
    const QList<TValoresConta> contas = ConsultaSaldos::ContasDoVinculo(banco, chave);
    QList<int> escolhidas;
    for (qint64 numero : contasEscolhidas) {
        // Linear search for each chosen number. An unknown number refuses the whole choice with
        // "0092", and a number given twice is kept only once.
        qsizetype i = 0;
        while (i < contas.size() && contas[i].NumeroContaVorna != numero)
            ++i;
        if (i == contas.size())
            Recusar(QStringLiteral("0092"));
        if (!escolhidas.contains(int(i)))
            escolhidas << int(i);
    }
    const TEscolhaSaldo escolha = Escolher(contas, escolhidas);
    if (!escolha.Codigo.isEmpty())
        Recusar(escolha.Codigo);
    if (escolha.Total.EhZero())
        throw ERegraTexto(QStringLiteral("As contas escolhidas não têm saldo: nada foi gravado."));
    TRescisao* rescisao = vinculo->GetRescisao();
    // contaPositiva true: the origin becomes "C" and the total is passed as the operator's value,
    // so it becomes Saldo whenever it is above zero.
    const TSaldoGravado g = AGravar(true, escolha.Total, Decimal(), rescisao->OrigemSaldo);
    rescisao->OrigemSaldo = g.Origem;
    rescisao->SaldoRescisorio = g.Saldo;
    // Stored dates are dates: only the record's rules can refuse it.
    const TFalhaTrabalhador falha = VerificarTrabalhador(trabalhador, vinculo->TipoInscricaoTomador > 0,
                                                         [](TCampoTrabalhador) { return true; });
    if (falha.Falhou())
        Recusar(falha.Codigo);
    trabalhador.Alterar(false);
    return escolha.Total;
}

} // namespace SaldoBase
