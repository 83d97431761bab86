/*
 * Sends a balance request from the command line. The mode in the first argument picks a subset of
 * every stored bond: all of them, the bonds of the given companies, or the given bonds. The subset
 * is then ordered, sent through TSolicitacaoSaldoRecisorio, and its warnings are shown. The
 * protocol is printed only when the request was sent; an empty subset shows message SS0088 and
 * fails.
 */
#include "app/cli/TComandoSolicitarSaldo.h"

#include "app/TContexto.h"
#include "exchange/TSolicitacaoSaldoRecisorio.h"
#include "util/TUtilitarios.h"

#include <optional>

namespace {

const char* const Uso = "uso: drav-cli solicitar-saldo todos | empresa INSCRICAO... | "
                        "vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO...\n";

// Identifiers are compared by their digits alone, so "12.345" and "12345" match.
qint64 Numero(const QString& texto) { return TUtilitarios::TextoParaInt64(TUtilitarios::SomenteDigitos(texto)); }

// The bonds of the companies whose inscriptions are given; nothing when one
// of them has no bond.
std::optional<QList<TTrabalhadorSolicitado>> DasEmpresas(const QList<TTrabalhadorSolicitado>& todos,
                                                         const QStringList& inscricoes, QTextStream& erros)
{
    QList<TTrabalhadorSolicitado> lista;
    for (const QString& inscricao : inscricoes) {
        // A company that adds no bond to the list is refused. The bonds of each company are
        // appended in the order of the given inscriptions.
        qsizetype antes = lista.size();
        for (const TTrabalhadorSolicitado& t : todos)
            if (Numero(t.Inscricao) == Numero(inscricao))
                lista << t;
        if (lista.size() == antes) {
            erros << "A empresa " << inscricao << " não está cadastrada ou não tem trabalhadores.\n";
            return std::nullopt;
        }
    }
    return lista;
}

// The bonds given as groups of five values.
std::optional<QList<TTrabalhadorSolicitado>> DosVinculos(const QList<TTrabalhadorSolicitado>& todos,
                                                         const QStringList& a, QTextStream& erros)
{
    // At least one group, and a count that is a multiple of five; "1 123" is refused with the
    // usage text.
    if (a.isEmpty() || a.size() % 5 != 0) {
        erros << Uso;
        return std::nullopt;
    }
    QList<TTrabalhadorSolicitado> lista;
    for (qsizetype i = 0; i < a.size(); i += 5) {
        // The admission date is compared as a date and not as text, so differently typed forms of
        // the same day match the stored one.
        const TDateTime admissao = TUtilitarios::DataDigitada(a[i + 4]);
        const auto mesmo = [&](const TTrabalhadorSolicitado& t) {
            return Numero(t.TipoInscricao) == Numero(a[i]) && Numero(t.Inscricao) == Numero(a[i + 1])
                && Numero(t.PIS) == Numero(a[i + 2]) && Numero(t.Categoria) == Numero(a[i + 3])
                && TUtilitarios::TextoParaData(t.Admissao, 0) == admissao;
        };
        // Takes the first stored bond that matches; the first key with no match refuses the whole
        // command.
        const auto achado = std::find_if(todos.begin(), todos.end(), mesmo);
        if (achado == todos.end()) {
            erros << "Vínculo não cadastrado: " << a.mid(i, 5).join(u' ') << ".\n";
            return std::nullopt;
        }
        lista << *achado;
    }
    return lista;
}

} // namespace

int TComandoSolicitarSaldo::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                     QTextStream& erros)
{
    const QString modo = argumentos.value(0);
    const QStringList resto = argumentos.mid(1);
    if (!((modo == QLatin1String("todos") && resto.isEmpty()) || (modo == QLatin1String("empresa") && !resto.isEmpty())
          || modo == QLatin1String("vinculo"))) {
        erros << Uso;
        return Falha;
    }
    const QList<TTrabalhadorSolicitado> todos = TSolicitacaoSaldoRecisorio::TodosComVinculos(contexto.Banco());
    std::optional<QList<TTrabalhadorSolicitado>> lista = todos;
    if (modo == QLatin1String("empresa"))
        lista = DasEmpresas(todos, resto, erros);
    else if (modo == QLatin1String("vinculo"))
        lista = DosVinculos(todos, resto, erros);
    if (!lista)
        return Falha;
    if (lista->isEmpty()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("SS0088"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return Falha;
    }
    TSolicitacaoSaldoRecisorio::Ordenar(*lista);
    // The third argument is true when the configuration's SelecionaArquivo is "N".
    TSolicitacaoSaldoRecisorio solicitacao(contexto.Banco(), contexto.ComponentePLX(),
                                           contexto.Configuracao.SelecionaArquivo == QLatin1String("N"));
    const bool enviado = solicitacao.Solicitar(*lista);
    // The warnings are shown whether or not the request was sent.
    TUtilitarios::MostrarAvisos(solicitacao.Avisos());
    if (!enviado)
        return Falha;
    saida << solicitacao.Protocolo() << '\n';
    return Sucesso;
}
