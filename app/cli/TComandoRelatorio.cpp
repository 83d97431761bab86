/*
 * Builds the PDF documents of the command line: the listings chosen by name from a fixed table,
 * and the stored guides with their worker statements. Relatorio takes out --pdf, finds the table
 * row whose name is the first argument, and hands the remaining arguments to that row's Montar,
 * which takes out its own options and refuses any argument left over; the built listing is then
 * written with GravarPdf. Guias either prints the statements of one bond's paid guides, or lists
 * the stored guides, keeps those with a definitive typeable line, and writes them as one composed
 * file or as one file per guide in a folder. Usage faults return Falha after writing the usage
 * text; business faults are thrown.
 */
#include "app/cli/TComandoRelatorio.h"

#include "app/TContexto.h"
#include "app/cli/TComandoCalcular.h"
#include "db/TIbxUtils.h"
#include "reports/FormatosRelatorio.h"
#include "reports/TDocumentoComposto.h"
#include "reports/TRelCadastro.h"
#include "reports/TRelEnvios.h"
#include "reports/TRelGuiaTotalizadora.h"
#include "reports/TRelInconsistencia.h"
#include "reports/TRelOcorrenciaChaveIdentificacao.h"
#include "reports/TRelPadraoRecolhimento.h"
#include "reports/TRelSaldos.h"
#include "util/ArquivosSeguros.h"
#include "util/ENegocio.h"
#include "util/Exception.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>

using U = TUtilitarios;

namespace {

// Takes "--opcao VALOR" out of the arguments; nothing when absent, an empty
// text when the value is missing.
std::optional<QString> Opcao(QStringList& a, const QString& nome)
{
    // indexOf finds only the first occurrence, so a repeated option is taken by calling again
    // until it returns nothing. Example: ["--empresa", "123", "x"] gives "123" and leaves ["x"].
    const qsizetype i = a.indexOf(nome);
    if (i < 0)
        return std::nullopt;
    const QString valor = i + 1 < a.size() ? a[i + 1] : QString();
    // Removes the name and its value, or only the name when it is the last argument, whose value
    // is then the empty text.
    a.remove(i, i + 1 < a.size() ? 2 : 1);
    return valor;
}

// Accepts from 1 to 14 characters that U::SoNumeros accepts and whose number is not zero: "0" and
// "" are refused, "12345678000199" gives 12345678000199. Because zero is never returned, callers
// can use 0 to mean that no company was given.
std::optional<qint64> Inscricao(const QString& texto)
{
    if (texto.isEmpty() || texto.size() > 14 || !U::SoNumeros(texto) || texto.toLongLong() == 0)
        return std::nullopt;
    return texto.toLongLong();
}

// One row of the listing table: Nome is compared with the first argument and Argumentos is shown
// in the usage text.
struct TListagemCli {
    const char* Nome;
    const char* Argumentos;
    // The listing, or nothing after telling the usage fault.
    std::function<std::optional<TListagem>(TContexto&, QStringList&, QTextStream&)> Montar;
};

// Takes out every --empresa. The inscription type comes from the length of the typed text: more
// than 12 characters is type 1, otherwise type 2 ("12345678000199" has 14, so type 1;
// "12345678901" has 11, so type 2). An invalid value is left out of the list but turns ok false
// for good; ok keeps whatever false value the caller passed in.
QList<QPair<int, qint64>> Empresas(QStringList& a, bool& ok)
{
    QList<QPair<int, qint64>> empresas;
    while (const auto e = Opcao(a, QStringLiteral("--empresa"))) {
        const auto inscricao = Inscricao(*e);
        ok = ok && inscricao.has_value();
        if (inscricao)
            empresas.append({e->size() > 12 ? 1 : 2, *inscricao});
    }
    return empresas;
}

// The listings of sent requests: a file type and optionally one protocol.
std::optional<TListagem> Requisicao(TContexto& c, QStringList& a, int tipo,
                                    TListagem (TRelEnvios::*montar)(const TFiltroEnvios&))
{
    // Without --protocolo the protocol filter is the empty text.
    TFiltroEnvios f;
    f.TipoArquivo = tipo;
    f.Protocolo = Opcao(a, QStringLiteral("--protocolo")).value_or(QString());
    // Any argument left after --protocolo is a usage fault, reported by the caller with this
    // listing's usage text.
    if (!a.isEmpty())
        return std::nullopt;
    TRelEnvios relatorio(c.Banco());
    return (relatorio.*montar)(f);
}

// "--nome LINHA" repeated: line numbers of a key occurrence file.
QList<int> Linhas(QStringList& a, const QString& nome, bool& ok)
{
    // A value that is not a number, or is zero or negative, is still appended but turns ok false,
    // so the caller refuses the whole command.
    QList<int> linhas;
    while (const auto l = Opcao(a, nome)) {
        bool numero = false;
        linhas << l->toInt(&numero);
        ok = ok && numero && linhas.back() > 0;
    }
    return linhas;
}

// Searched in this order by Relatorio and listed in this order by Nomes.
const TListagemCli Listagens[] = {
    {"inconsistencias", "TIPO (1 folha, 2 saldo, 3 fechamento, 4 chave, 5 guias)",
     [](TContexto& c, QStringList& a, QTextStream& erros) -> std::optional<TListagem> {
         // Exactly one argument is expected; any other count gives type 0, which the range check
         // below refuses.
         const int tipo = a.size() == 1 ? a[0].toInt() : 0;
         if (tipo < 1 || tipo > 5) {
             erros << "Tipo de inconsistência inválido: informe de 1 a 5.\n";
             return std::nullopt;
         }
         // Loads the date into the context before its field is passed to the report.
         c.LerDataEditalProrata();
         return TRelInconsistencia(c.Banco(), c.DataEditalProrata).Montar(tipo);
     }},
    {"empresas", "",
     [](TContexto& c, QStringList& a, QTextStream&) -> std::optional<TListagem> {
         if (!a.isEmpty())
             return std::nullopt;
         return TRelCadastro(c.Banco()).Empresas();
     }},
    {"trabalhadores", "[--empresa INSCRICAO]... [--ordem pis|nome|admissao|categoria]",
     [](TContexto& c, QStringList& a, QTextStream& erros) -> std::optional<TListagem> {
         const QStringList ordens{QStringLiteral("pis"), QStringLiteral("nome"), QStringLiteral("admissao"),
                                  QStringLiteral("categoria")};
         // Without --ordem the order is "pis", which is index 0; an unknown name gives -1 and
         // turns ok false. The index itself is cast to TOrdemTrabalhadores, so the list's order
         // decides which value is sent.
         const qsizetype ordem = ordens.indexOf(Opcao(a, QStringLiteral("--ordem")).value_or(ordens[0]));
         bool ok = ordem >= 0;
         const auto empresas = Empresas(a, ok);
         if (!ok || !a.isEmpty()) {
             erros << "Argumentos inválidos para trabalhadores.\n";
             return std::nullopt;
         }
         return TRelCadastro(c.Banco()).Trabalhadores(empresas, static_cast<TOrdemTrabalhadores>(ordem));
     }},
    {"alteracoes", "",
     [](TContexto& c, QStringList& a, QTextStream&) -> std::optional<TListagem> {
         if (!a.isEmpty())
             return std::nullopt;
         return TRelCadastro(c.Banco()).AlteracaoCadastral();
     }},
    {"ocorrencia-saldo", "[TIPO INSCRICAO PIS CATEGORIA ADMISSAO]",
     [](TContexto& c, QStringList& a, QTextStream& erros) -> std::optional<TListagem> {
         // With no arguments the whole listing is built; otherwise the five parts of a bond key
         // are required.
         if (a.isEmpty())
             return TRelSaldos(c.Banco()).OcorrenciaSaldo();
         // Only a count of exactly five is read. LerChaveVinculo writes its own fault to erros; a
         // wrong count returns nothing without a message, and Relatorio then prints the usage.
         const auto chave = a.size() == 5 ? LerChaveVinculo(a, erros) : std::nullopt;
         if (!chave)
             return std::nullopt;
         return TRelSaldos(c.Banco()).OcorrenciaSaldo(chave);
     }},
    {"ocorrencia-chave", "ARQUIVO [--empresa LINHA]... [--trabalhador LINHA]... (ARQUIVO: drav-cli chaves)",
     [](TContexto& c, QStringList& a, QTextStream& erros) -> std::optional<TListagem> {
         bool ok = true;
         TSelecaoOcorrencia s;
         // Both option lists are taken out before the single remaining argument is checked as the
         // file.
         s.Empresas = Linhas(a, QStringLiteral("--empresa"), ok);
         s.Trabalhadores = Linhas(a, QStringLiteral("--trabalhador"), ok);
         // Workers are chosen inside one company, as the window does.
         if (!ok || a.size() != 1 || (!s.Trabalhadores.isEmpty() && s.Empresas.size() != 1)) {
             erros << "Argumentos inválidos para ocorrencia-chave.\n";
             return std::nullopt;
         }
         s.Arquivo = a[0];
         return TRelOcorrenciaChaveIdentificacao(c.Banco()).Montar(s);
     }},
    {"saldo-empresa", "TIPO INSCRICAO [--ordem nome|admissao|saldo|pis] [--decrescente]",
     [](TContexto& c, QStringList& a, QTextStream&) -> std::optional<TListagem> {
         // ColunaSaldos gives nothing for an unknown column name, and that is refused below;
         // without the option the column is "nome".
         const auto coluna =
             OrdemRelatorio::ColunaSaldos(Opcao(a, QStringLiteral("--ordem")).value_or(QStringLiteral("nome")));
         // removeOne reports whether the flag was present, and removes it so that it is not
         // counted as an argument.
         const bool decrescente = a.removeOne(QStringLiteral("--decrescente"));
         const auto inscricao = a.size() == 2 ? Inscricao(a[1]) : std::nullopt;
         // The inscription is checked before a[0] is read, and it only exists when exactly two
         // arguments remain, so a[0] is never read out of range. The type must be the text "1" or
         // "2".
         if (!coluna || !inscricao || (a[0] != QLatin1String("1") && a[0] != QLatin1String("2")))
             return std::nullopt;
         const TOrdemSaldos ordem{*coluna, decrescente ? TSentidoOrdem::Decrescente : TSentidoOrdem::Crescente};
         return TRelSaldos(c.Banco()).SaldoEmpresa(a[0].toInt(), *inscricao, ordem);
     }},
    {"saldo-trabalhador", "TIPO INSCRICAO PIS CATEGORIA ADMISSAO",
     [](TContexto& c, QStringList& a, QTextStream& erros) -> std::optional<TListagem> {
         const auto chave = a.size() == 5 ? LerChaveVinculo(a, erros) : std::nullopt;
         if (!chave)
             return std::nullopt;
         return TRelSaldos(c.Banco()).SaldoTrabalhador(*chave);
     }},
    {"enviados", "[--tipo 3|9] [--protocolo PROTOCOLO] [--empresa INSCRICAO]...",
     [](TContexto& c, QStringList& a, QTextStream&) -> std::optional<TListagem> {
         TFiltroEnvios f;
         // The file type defaults to 3. A text that is not a number converts to 0, which ok
         // refuses along with every type other than 3 and 9.
         const QString tipo = Opcao(a, QStringLiteral("--tipo")).value_or(QStringLiteral("3"));
         f.TipoArquivo = tipo.toInt();
         f.Protocolo = Opcao(a, QStringLiteral("--protocolo")).value_or(QString());
         bool ok = f.TipoArquivo == 3 || f.TipoArquivo == 9;
         f.Empresas = Empresas(a, ok);
         if (!ok || !a.isEmpty())
             return std::nullopt;
         return TRelEnvios(c.Banco()).ArquivosEnviados(f);
     }},
    {"reenvio", "[--protocolo PROTOCOLO]",
     [](TContexto& c, QStringList& a, QTextStream&) { return Requisicao(c, a, 6, &TRelEnvios::ArqSolicitaReenvio); }},
    {"solicitacao-saldo", "[--protocolo PROTOCOLO]",
     [](TContexto& c, QStringList& a, QTextStream&) { return Requisicao(c, a, 7, &TRelEnvios::ArqSolicitaSaldo); }},
};

// Returns Falha, so each usage fault can be written and returned in one statement.
int Uso(QTextStream& erros, const QString& texto)
{
    erros << texto << '\n';
    return TComandoRelatorio::Falha;
}

// The statements of each guide, in the guides' order.
std::vector<TRelPadraoRecolhimento> Demonstrativos(TFonteGuias& fonte, const TListaGuiasImpressao& guias,
                                                   const QString& versao)
{
    // Sized to the guides so that statement i belongs to guide i. Each statement gets the version
    // line and prints from that guide's typeable line.
    std::vector<TRelPadraoRecolhimento> demonstrativos(guias.size());
    for (size_t i = 0; i < guias.size(); ++i) {
        demonstrativos[i].Versao = versao;
        demonstrativos[i].ImprimirDemonstrativo(fonte, guias[i].LinhaDigitavel, {});
    }
    return demonstrativos;
}

} // namespace

// Builds one line per listing, "nome argumentos", with the space only when the listing takes
// arguments: "empresas" alone, "saldo-trabalhador TIPO INSCRICAO PIS CATEGORIA ADMISSAO". Lines
// are joined by a line break plus four spaces so that they indent under the usage header.
QString TComandoRelatorio::Nomes()
{
    QStringList nomes;
    for (const TListagemCli& l : Listagens)
        nomes << QLatin1String(l.Nome) + (*l.Argumentos ? QStringLiteral(" ") : QString())
                + QString::fromUtf8(l.Argumentos);
    return nomes.join(QStringLiteral("\n    "));
}

int TComandoRelatorio::Relatorio(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                 QTextStream& erros)
{
    // Works on a copy because the options are removed as they are read.
    QStringList a = argumentos;
    // --pdf is taken out first, so it may appear anywhere, even before the listing's name.
    const QString pdf = Opcao(a, QStringLiteral("--pdf")).value_or(QString());
    const TListagemCli* listagem = nullptr;
    for (const TListagemCli& l : Listagens)
        if (!a.isEmpty() && a[0] == QLatin1String(l.Nome))
            listagem = &l;
    // A missing --pdf or an unknown name prints the general usage together with every listing.
    if (pdf.isEmpty() || !listagem)
        return Uso(erros,
                   QStringLiteral("uso: drav-cli relatorio NOME [ARGUMENTOS] --pdf ARQUIVO; NOME:\n    ") + Nomes());
    // The listing's name is dropped; Montar receives only that listing's own arguments.
    a.removeFirst();
    const std::optional<TListagem> relatorio = listagem->Montar(contexto, a, erros);
    // A listing that builds nothing gets the usage text of that listing alone. Some lambdas have
    // already written a more specific message to erros.
    if (!relatorio)
        return Uso(erros,
                   QStringLiteral("uso: drav-cli relatorio %1 %2 --pdf ARQUIVO")
                       .arg(QLatin1String(listagem->Nome), QString::fromUtf8(listagem->Argumentos)));
    GravarPdf(*relatorio, pdf);
    // The path is printed only after the PDF has been written.
    saida << pdf << '\n';
    return Sucesso;
}

int TComandoRelatorio::DemonstrativosQuitados(TContexto& contexto, const TChaveVinculo& vinculo, const QString& destino,
                                              QTextStream& saida)
{
    TRelPadraoRecolhimento demonstrativo;
    // The version line is read from the database and printed on the statement.
    demonstrativo.Versao = FormatoRelatorio::LinhaVersao(contexto.Banco());
    demonstrativo.ImprimirLinhas(*TFonteGuias(contexto.Banco()).LocalizarQuitadas(vinculo));
    // No statement lines for the bond means a business fault with code FE0434, and no file is
    // written.
    if (demonstrativo.Vazio())
        throw ENegocio::ComCodigo(QStringLiteral("FE0434"));
    GravarPdf(demonstrativo, destino);
    saida << destino << '\n';
    return Sucesso;
}

int TComandoRelatorio::Guias(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    // Works on a copy so that taking out --pdf and --empresa leaves only the arguments still
    // unread.
    QStringList a = argumentos;
    const QString destino = Opcao(a, QStringLiteral("--pdf")).value_or(QString());
    const QString uso = QStringLiteral(
        "uso: drav-cli guias [--empresa INSCRICAO] --pdf ARQUIVO|PASTA\n"
        "     drav-cli guias --vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO --pdf ARQUIVO");
    // --vinculo must be the first argument left and must be followed by exactly five values. --pdf
    // has already been taken out, so "--vinculo T I P C A --pdf x.pdf" leaves vinculo at 0 and
    // five values in chave.
    const qsizetype vinculo = a.indexOf(QStringLiteral("--vinculo"));
    if (vinculo >= 0) {
        const QStringList chave = a.mid(vinculo + 1);
        if (destino.isEmpty() || vinculo != 0 || chave.size() != 5)
            return Uso(erros, uso);
        const auto lida = LerChaveVinculo(chave, erros);
        // A key refused by LerChaveVinculo returns Falha without the usage text, since
        // LerChaveVinculo has already written its fault.
        return lida ? DemonstrativosQuitados(contexto, *lida, destino, saida) : Falha;
    }
    const auto empresa = Opcao(a, QStringLiteral("--empresa"));
    // Without --empresa the inscription 0 is passed to ListarDados. A given but invalid
    // inscription becomes nothing and is a usage fault.
    const auto inscricao = empresa ? Inscricao(*empresa) : std::optional<qint64>(0);
    if (destino.isEmpty() || !inscricao || !a.isEmpty())
        return Uso(erros, uso);

    TFonteGuias fonte(contexto.Banco());
    TListaGuiasImpressao guias;
    const TListaGuiasImpressao todas = fonte.ListarDados(*inscricao);
    // No stored guide at all is a business fault with code GR0087. Provisional guides are set
    // aside only after this check.
    if (todas.empty())
        throw ENegocio::ComCodigo(QStringLiteral("GR0087"));
    // A guide still under the provisional code has no payment document yet.
    for (const TGuiaImpressao& g : todas) {
        if (TFonteGuias::Definitiva(g.LinhaDigitavel))
            guias.push_back(g);
        else
            erros << "Guia provisória (ainda sem código de barras) da empresa " << g.Empresa << ": não impressa.\n";
    }
    // The statement is printed only when every stored guide was provisional; each provisional
    // guide has already been reported on erros.
    if (guias.empty())
        throw Exception(QStringLiteral("Nenhuma guia com código de barras definitivo para imprimir."));

    const QString versao = FormatoRelatorio::LinhaVersao(contexto.Banco());
    // A path that is not an existing folder, including one that does not exist yet, is written as
    // a single file.
    if (!QFileInfo(destino).isDir()) {
        TRelGuiaTotalizadora documento;
        documento.Versao = versao;
        documento.ImprimirGuias(fonte, guias);
        const auto demonstrativos = Demonstrativos(fonte, guias, versao);
        // The composed document holds pointers to documento and to the statements, and both stay
        // alive until GravarPdf returns. The guides come first, then each statement in the guides'
        // order.
        std::vector<const TDocumentoRelatorio*> partes{&documento};
        for (const TRelPadraoRecolhimento& d : demonstrativos)
            partes.push_back(&d);
        GravarPdf(TDocumentoComposto(documento.TituloDocumento(), partes), destino);
        saida << destino << '\n';
        return Sucesso;
    }
    // Every name in the folder is checked before the first guide is written.
    const auto arquivoGuia = [&destino](const TGuiaImpressao& g) {
        return QDir(destino).filePath(
            QStringLiteral("GUIA_%1.pdf").arg(TRelGuiaTotalizadora::Identificador(g.LinhaDigitavel)));
    };
    for (const TGuiaImpressao& g : guias)
        ArquivosSeguros::ConferirDestino(arquivoGuia(g));
    // Each guide gets a new guide document and its own statement, and the name of each written
    // file is printed as it is written.
    for (const TGuiaImpressao& g : guias) {
        TRelGuiaTotalizadora documento;
        documento.Versao = versao;
        documento.ImprimirGuias(fonte, {g});
        const auto demonstrativos = Demonstrativos(fonte, {g}, versao);
        const QString arquivo = arquivoGuia(g);
        // demonstrativos has exactly one element, because exactly one guide was passed.
        GravarPdf(TDocumentoComposto(documento.TituloDocumento(), {&documento, &demonstrativos[0]}), arquivo);
        saida << arquivo << '\n';
    }
    return Sucesso;
}
