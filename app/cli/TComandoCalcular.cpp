/*
 * Computes bonds of the open movement and prints each one's lines, either as a fixed-width table
 * or as a JSON array built with VinculoJson. Executar first checks the arguments: an optional
 * --json anywhere, then either no key or a five-part key that LerChave checks. It then opens one
 * unit of work, requires a payment date, and loads either the participating bonds or the single
 * bond with that key. It then walks them with Primeiro/Fim/Proximo, calling TCalculo::Calcular on
 * each. Every bond is printed, including those that failed. A failed bond also writes a line to
 * the error stream and turns the exit code into FalhaCalculo.
 */
#include "app/cli/TComandoCalcular.h"

#include "app/cli/JsonCalculo.h"

#include "calc/TCalculo.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

#include <QList>
#include <optional>

using U = TUtilitarios;

namespace {

// A key argument: digits only, at most `digitos` of them, within `maximo`.
std::optional<qint64> Numero(const QString& texto, int digitos, qint64 maximo)
{
    // The size test comes before toLongLong, so a longer string is refused before it can overflow.
    // For TIPO (1 digit, maximum 2), "2" passes while "0", "3" and "12" fail.
    if (texto.isEmpty() || texto.size() > digitos || !TUtilitarios::SoNumeros(texto))
        return std::nullopt;
    const qint64 n = texto.toLongLong();
    if (n < 1 || n > maximo)
        return std::nullopt;
    return n;
}

// The bond key given on the command line, or the reason it is not one.
std::optional<TChaveVinculo> LerChave(const QStringList& a, QTextStream& erros)
{
    // Reads a[0] to a[4] without checking the list's size, so the caller must pass at least five
    // arguments; Executar checks this before calling.
    const auto tipo = Numero(a[0], 1, 2);
    const auto inscricao = Numero(a[1], 14, 99999999999999LL);
    const auto pis = Numero(a[2], 11, 99999999999LL);
    const auto categoria = Numero(a[3], 2, 99);
    // Only the first bad argument is named: when both TIPO and PIS are wrong, only TIPO is
    // reported.
    const char* invalido = !tipo ? "TIPO (1 = CNPJ, 2 = CEI)"
        : !inscricao             ? "INSCRICAO (até 14 dígitos)"
        : !pis                   ? "PIS (até 11 dígitos)"
        : !categoria             ? "CATEGORIA (até 2 dígitos)"
                                 : nullptr;
    if (invalido) {
        erros << "Argumento inválido: " << invalido << ".\n";
        return std::nullopt;
    }
    const TDateTime admissao = U::DataDigitada(a[4]);
    // A date that SituacaoData flags and a date that parses to DataNula are both refused, so an
    // empty ADMISSAO is rejected as well.
    if (U::SituacaoData(admissao) != 0 || admissao == DataNula) {
        erros << "Data de admissão inválida: " << a[4] << " (use dd/mm/aaaa).\n";
        return std::nullopt;
    }
    return TChaveVinculo{static_cast<int>(*tipo), *inscricao, *pis, static_cast<int>(*categoria), admissao};
}

QString Data(TDateTime d) { return DataCli(d); }

QString DescricaoFalha(int codigo)
{
    switch (codigo) {
    case TCalculo::ErroSemPagamento:
        return QStringLiteral("não há data de pagamento: abra o movimento antes de calcular");
    case TCalculo::ErroIndice:
        return QStringLiteral("índice de atualização ausente ou não positivo para o edital e a data de pagamento");
    case TCalculo::ErroNegativo:
        return QStringLiteral("o cálculo resultou em valor negativo");
    default:
        // Any code other than the three named ones falls here, including codes that TCalculo may
        // add later.
        return QStringLiteral("índice da guia ou coeficiente de JAM ausente para o edital");
    }
}

using Resultado = TVinculoCalculadoCli;

QString ChaveTexto(const TChaveVinculo& c)
{
    // The two-string arg overload fills %2 and %3 in one pass, so text placed into %2 is not
    // scanned again for markers. Inscricao and PIS go through U::CompletarZeros with 14 and 11.
    return QStringLiteral("empresa %1/%2, PIS %3, categoria %4, admissão %5")
        .arg(c.TipoInscricao)
        .arg(U::CompletarZeros(QString::number(c.Inscricao), 14), U::CompletarZeros(QString::number(c.PIS), 11))
        .arg(c.Categoria)
        .arg(Data(c.DataAdmissao));
}

QString ComoJson(const QList<Resultado>& resultados)
{
    QStringList objetos;
    for (const Resultado& r : resultados)
        objetos << VinculoJson(r);
    // An empty list gives "[]\n", so a run with no participating bonds still prints valid JSON.
    return u'[' + objetos.join(u',') + QStringLiteral("]\n");
}

QString ComoTabela(const QList<Resultado>& resultados)
{
    QString s;
    QTextStream t(&s);
    for (const Resultado& r : resultados) {
        t << "Vínculo: " << ChaveTexto(r.Chave) << '\n';
        // A bond that was not computed shows only its failing line and code, with no columns,
        // because its Linhas and Total are not filled by a successful computation.
        if (!r.Calculado) {
            t << "  não calculado: linha " << r.LinhaComFalha << ", código " << r.CodigoErro << "\n\n";
            continue;
        }
        // In QString::arg a negative field width pads on the right, so "Linha" and "Vencimento"
        // are left-aligned and the money columns are right-aligned to 14 characters.
        t << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7\n")
                 .arg(QStringLiteral("Linha"), -5)
                 .arg(QStringLiteral("Vencimento"), -10)
                 .arg(QStringLiteral("Depósito"), 14)
                 .arg(QStringLiteral("JAM"), 14)
                 .arg(QStringLiteral("Contribuição"), 14)
                 .arg(QStringLiteral("Multa contr."), 14)
                 .arg(QStringLiteral("Multa"), 14);
        for (int i = 0; i < 4; ++i) {
            const LinhaCalculo& l = r.Linhas[i];
            t << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7\n")
                     .arg(TCalculo::CodigoLinha(i), -5)
                     .arg(Data(l.DataDevida), -10)
                     .arg(U::FormatarMoeda(l.Deposito), 14)
                     .arg(U::FormatarMoeda(l.JAM), 14)
                     .arg(U::FormatarMoeda(l.Contribuicao), 14)
                     .arg(U::FormatarMoeda(l.MultaContribuicao), 14)
                     .arg(U::FormatarMoeda(l.Multa), 14);
        }
        // The fine base and the JAM on the balance are read from the fourth line, Linhas[3], only.
        t << "  Base da multa: " << U::FormatarMoeda(r.Linhas[3].BaseMulta)
          << "   JAM sobre o saldo: " << U::FormatarMoeda(r.Linhas[3].JAMSaldo)
          << "   Total: " << U::FormatarMoeda(r.Total) << "\n\n";
    }
    return s;
}

} // namespace

// Exposes the internal key parser to other commands and needs the same five arguments.
std::optional<TChaveVinculo> LerChaveVinculo(const QStringList& argumentos, QTextStream& erros)
{
    return LerChave(argumentos, erros);
}

int TComandoCalcular::Executar(TIbxUtils& banco, const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                               const std::function<void()>& verificar)
{
    QStringList chave = argumentos;
    // The flag is removed wherever it appears, so "calcular 1 ... --json" and "calcular --json 1
    // ..." both leave the five key parts in order.
    const bool json = chave.removeAll(QStringLiteral("--json")) > 0;
    // Zero key arguments means every participating bond; exactly five means one bond; any other
    // count is a usage error.
    if (!chave.isEmpty() && chave.size() != 5) {
        erros << "uso: drav-cli calcular [--json] [TIPO INSCRICAO PIS CATEGORIA ADMISSAO]\n";
        return FalhaUso;
    }
    std::optional<TChaveVinculo> umVinculo;
    if (!chave.isEmpty()) {
        umVinculo = LerChave(chave, erros);
        if (!umVinculo)
            return FalhaUso;
    }
    // One read-only unit for the whole run, rolled back at the end: nothing
    // the computation might record (a missing coefficient) is kept.
    TUnidadeTrabalho unidade(banco);
    TCalculo calculo(banco);
    // The negated comparison rejects a zero or negative date as well, which is how a missing
    // movement shows up.
    if (!(calculo.LerDataPagamento() > 0)) {
        erros << "Não há movimento aberto: abra o movimento com a data de pagamento antes de calcular.\n";
        return FalhaUso;
    }
    TVinculo vinculo(banco);
    if (!umVinculo) {
        vinculo.CarregarParticipantes();
    } else {
        if (!vinculo.CarregarPorChave(*umVinculo)) {
            erros << "Vínculo não encontrado.\n";
            return FalhaUso;
        }
    }

    QList<Resultado> resultados;
    bool falhou = false;
    for (vinculo.Primeiro(); !vinculo.Fim(); vinculo.Proximo()) {
        // Runs before each bond's computation, so a stop request raised here leaves the bonds that
        // are not yet computed unprinted.
        if (verificar)
            verificar();
        const bool calculado = calculo.Calcular(&vinculo);
        // The computation object is passed as the result source, so its per-bond state must be
        // read here, before the next Calcular replaces it.
        const Resultado r = Resultado::De(vinculo.Chave(), calculado, calculo);
        if (!r.Calculado) {
            falhou = true;
            erros << "Vínculo " << ChaveTexto(r.Chave) << ": linha " << r.LinhaComFalha << " não calculada (código "
                  << r.CodigoErro << ": " << DescricaoFalha(r.CodigoErro) << ").\n";
        }
        resultados << r;
    }
    saida << (json ? ComoJson(resultados) : ComoTabela(resultados));
    // Output is written before the exit code is chosen. Example: with three bonds of which one
    // fails, all three are printed and the exit code is 1.
    return falhou ? FalhaCalculo : Sucesso;
}
