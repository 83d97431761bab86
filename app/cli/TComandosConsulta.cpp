/*
 * Implements the deletes of two consultation windows: loaded balances, by company or by one
 * account, and guides, by typeable line. Typed numbers are reduced to their digits before they
 * reach ComandosConsulta. On success the command prints the text of the catalogue message the
 * window would show. Business refusals, such as TipoComSaldo's SR0092, leave as ENegocio
 * exceptions rather than as return codes from this file.
 */
#include "app/cli/TComandosConsulta.h"

#include "app/ComandosConsulta.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "model/TEmpresa.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

namespace {

constexpr int Sucesso = 0;
constexpr int Falha = 2;

// Separators are dropped before conversion, so "12.3-4" becomes "1234" and then 1234.
qint64 Numero(const QString& texto) { return TUtilitarios::TextoParaInt64(TUtilitarios::SomenteDigitos(texto)); }

// The inscription type of the company with loaded balances; "SR0092" when
// none has that inscription.
int TipoComSaldo(TIbxUtils& banco, qint64 inscricao)
{
    TEmpresa empresa(banco);
    empresa.CarregarComSaldo(0, false, QString(), 0, inscricao);
    // A non-positive inscription is refused even if the load returned rows.
    if (inscricao <= 0 || empresa.QuantidadeRegistros() == 0)
        throw ENegocio::ComCodigo(QStringLiteral("SR0092"));
    return empresa.TipoInscricao;
}

void Informar(const QString& codigo, QTextStream& saida)
{
    TTipoMensagem tipo = TTipoMensagem::Informacao;
    saida << TUtilitarios::TextoMensagem(codigo, {}, QString(), tipo) << '\n';
}

} // namespace

int TComandoExcluirSaldos::Executar(TContexto& contexto, const QStringList& a, QTextStream& saida, QTextStream& erros)
{
    TIbxUtils& banco = contexto.Banco();
    // QStringList::value gives an empty string past the end, so an empty argument list falls
    // through to the usage message.
    if (a.value(0) == QLatin1String("empresa") && a.size() == 2) {
        const qint64 inscricao = Numero(a[1]);
        const auto r = ComandosConsulta::ExcluirSaldosEmpresa(banco, TipoComSaldo(banco, inscricao), inscricao);
        // SR0362 is shown when accounts remain after the delete, and SR0068 otherwise.
        Informar(r.RestamContas ? QStringLiteral("SR0362") : QStringLiteral("SR0068"), saida);
        return Sucesso;
    }
    if (a.value(0) == QLatin1String("conta") && a.size() == 7) {
        // The argument order is type, inscription, PIS, category and admission. The admission is
        // read as a typed date, not as a number.
        const TChaveVinculo vinculo{static_cast<int>(Numero(a[1])), Numero(a[2]), Numero(a[3]),
                                    static_cast<int>(Numero(a[4])), TUtilitarios::DataDigitada(a[5])};
        ComandosConsulta::ExcluirContaSaldo(banco, vinculo, Numero(a[6]));
        Informar(QStringLiteral("SR0068"), saida);
        return Sucesso;
    }
    erros << "uso: drav-cli excluir-saldos empresa INSCRICAO | conta TIPO INSCRICAO PIS CATEGORIA ADMISSAO CONTA\n";
    return Falha;
}

int TComandoExcluirGuia::Executar(TContexto& contexto, const QStringList& a, QTextStream& saida, QTextStream& erros)
{
    if (a.isEmpty()) {
        erros << "uso: drav-cli excluir-guia LINHA...\n";
        return Falha;
    }
    QStringList linhas;
    for (const QString& linha : a)
        linhas << TUtilitarios::SomenteDigitos(linha);
    ComandosConsulta::ExcluirGuias(contexto.Banco(), linhas);
    saida << linhas.size() << " guia(s) excluída(s).\n";
    return Sucesso;
}
