/*
 * Gives the balance base of one bond from the command line. The first five arguments are the bond
 * key and any further ones are account numbers. Without account numbers it lists the bond's
 * accounts and the stored balance; with them it stores the choice through SaldoBase::GravarEscolha
 * and prints the resulting balance.
 */
#include "app/cli/TComandoSaldoBase.h"

#include "app/TContexto.h"
#include "app/cli/TComandoCalcular.h"
#include "model/ConsultaSaldos.h"
#include "model/SaldoBaseRescisorio.h"
#include "model/TRescisao.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

constexpr int Sucesso = 0;
constexpr int Falha = 2;

// Prints one line per account of the bond: "SIM " or "NÃO " from SaldoBase::Batida, the account
// number padded to 11 digits (123 gives "00000000123"), then the amount. After that it loads the
// termination record and prints the stored balance and its effective origin.
void Listar(TIbxUtils& banco, const TChaveVinculo& chave, QTextStream& saida)
{
    for (const TValoresConta& c : ConsultaSaldos::ContasDoVinculo(banco, chave))
        saida << (SaldoBase::Batida(c) ? "SIM " : "NÃO ")
              << QString::number(c.NumeroContaVorna).rightJustified(11, u'0') << ' ' << U::FormatarMoeda(c.Saldo)
              << '\n';
    TRescisao rescisao(banco);
    rescisao.CarregarRescisao(chave);
    saida << "Saldo gravado: " << U::FormatarMoeda(rescisao.SaldoRescisorio) << " (origem "
          << rescisao.OrigemSaldoEfetiva() << ")\n";
}

} // namespace

int TComandoSaldoBase::Executar(TContexto& contexto, const QStringList& a, QTextStream& saida, QTextStream& erros)
{
    // Fewer than five arguments means no key. The accounts are checked first, so a bad account is
    // reported even when the key is also missing.
    const auto chave = a.size() >= 5 ? LerChaveVinculo(a.mid(0, 5), erros) : std::nullopt;
    QList<qint64> contas;
    for (const QString& conta : a.mid(5)) {
        bool ok = false;
        contas << conta.toLongLong(&ok);
        // A text that is not a number, or a number that is zero or negative, refuses the whole
        // command before anything is stored.
        if (!ok || contas.last() <= 0) {
            erros << "Conta inválida: " << conta << ".\n";
            return Falha;
        }
    }
    if (!chave) {
        erros << "uso: drav-cli saldo-base TIPO INSCRICAO PIS CATEGORIA ADMISSAO [CONTA...]\n";
        return Falha;
    }
    TIbxUtils& banco = contexto.Banco();
    if (!contas.isEmpty())
        saida << "Saldo base gravado: " << U::FormatarMoeda(SaldoBase::GravarEscolha(banco, *chave, contas)) << '\n';
    else
        Listar(banco, *chave, saida);
    return Sucesso;
}
