/*
 * Runs the main window's general search for companies or workers and prints the matches as
 * tab-separated rows. Each row holds the window's columns and then the record's key. It reads the
 * results in pages of Pagina rows and stops at the first short page. Empty search text and an
 * empty result are reported through the usual message boxes.
 */
#include "app/cli/TComandoLocalizar.h"

#include "model/TPesquisaLocalizar.h"
#include "util/TUtilitarios.h"

#include <optional>

namespace {

constexpr int Pagina = 500;

std::optional<TAlvoLocalizar> Alvo(const QString& texto)
{
    if (texto == QLatin1String("empresa"))
        return TAlvoLocalizar::Empresa;
    if (texto == QLatin1String("trabalhador"))
        return TAlvoLocalizar::Trabalhador;
    return std::nullopt;
}

std::optional<TChaveLocalizar> Chave(const QString& texto)
{
    // The cast below depends on TChaveLocalizar listing nome, cnpj, cei and pis in this order,
    // starting at 0.
    const char* const nomes[] = {"nome", "cnpj", "cei", "pis"};
    for (int i = 0; i < 4; ++i)
        if (texto == QLatin1String(nomes[i]))
            return static_cast<TChaveLocalizar>(i);
    return std::nullopt;
}

QString Chave(const TRecInscricao& r)
{
    QStringList partes{QString::number(r.TipoInscricao), QString::number(r.Inscricao)};
    // Only records with Tipo 1 get PIS, category and admission date added to the key; other
    // records show just the type and inscription.
    if (r.Tipo == 1)
        partes << QString::number(r.PIS) << QString::number(r.Categoria) << TUtilitarios::DataParaTexto(r.Admissao);
    return partes.join(u' ');
}

} // namespace

int TComandoLocalizar::Executar(TIbxUtils& banco, const QStringList& a, QTextStream& saida, QTextStream& erros)
{
    const auto alvo = a.size() == 3 ? Alvo(a[0]) : std::nullopt;
    const auto chave = a.size() == 3 ? Chave(a[1]) : std::nullopt;
    if (!alvo || !chave) {
        erros << "uso: drav-cli localizar empresa|trabalhador nome|cnpj|cei|pis CONTEUDO\n";
        return FalhaUso;
    }
    // Blank text is checked after the target and key are parsed, so "localizar x nome ''" is
    // refused by the usage check first.
    if (a[2].trimmed().isEmpty()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990405"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return FalhaUso;
    }
    const TPesquisaLocalizar pesquisa(banco, *alvo, *chave, a[2]);
    // The header row is printed even when nothing is found.
    saida << TPesquisaLocalizar::Cabecalhos(pesquisa.Alvo()).join(u'\t') << "\tChave\n";
    int lidas = 0;
    for (;;) {
        const std::vector<TLinhaLocalizar> linhas = pesquisa.Linhas(lidas, Pagina);
        for (const TLinhaLocalizar& l : linhas)
            saida << l.Colunas.join(u'\t') << '\t' << Chave(l.Resultado) << '\n';
        lidas += static_cast<int>(linhas.size());
        // A short page ends the loop. With exactly 1000 matches, the third call returns 0 rows and
        // stops the loop.
        if (static_cast<int>(linhas.size()) < Pagina)
            break;
    }
    if (lidas == 0) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990092"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return NadaEncontrado;
    }
    return Sucesso;
}
