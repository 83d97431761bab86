/*
 * Reads back the operator's refusal of a resend request and records each refused guide as a
 * finding. Importar resets the counters and findings and gives FChaves one blank key per line. It
 * then runs structure, inscriptions, content and the recording of refusals, and stops at the first
 * step that returns false. The structure step fills FChaves, and every later step and every
 * finding reads them. RegistrarInconsistencia clears FPassoOk and takes the header's context from
 * FChaves[0]. Three of the four steps advance the progress by one per line, against a total of
 * four times the line count.
 */
#include "exchange/TArqReenvioRejeitado.h"

#include "exchange/PastasTroca.h"
#include "exchange/TTarefa.h"
#include "layout/LayoutReenvio.h"
#include "model/TEstabelecimento.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// Message numbers stored with the findings; the uses below give them their roles: a general
// inconsistency, a record type other than 0, 1 or 9, and a type out of its place.
constexpr int Inconsistente = 385;
constexpr int TipoInvalido = 113;
constexpr int ForaDeOrdem = 135;

// Messages of reasons 01 to 16.
constexpr int Motivos[] = {456, 457, 458, 459, 460, 461, 462, 463, 464, 296, 465, 466, 467, 468, 469, 470};

// An empty field is never digits, whatever U::SoNumeros says of an empty text.
bool Digitos(const QString& texto) { return !texto.isEmpty() && U::SoNumeros(texto); }

// Digits alone are not enough: the text must also convert to a date above zero.
bool DataValida(const QString& texto) { return Digitos(texto) && U::TextoParaData(texto, 0) > 0; }

using K = Layout::CampoRejeicao;

// A field of a line, by the table of the line's record.
QString CampoDe(const QString& linha, K campo)
{
    // The line's own type picks its record format. A line of an unknown type has no format, so
    // every field of it reads as empty.
    const Layout::TArquivoLayout& layout = Layout::RejeicaoReenvio();
    const Layout::TFormato* registro = layout.Registro(layout.TipoDe(linha));
    return registro ? Layout::TLinhaCortada(registro, linha).Texto(campo) : QString();
}

// The two-digit refusal reason of a detail line, empty for a line of unknown type.
QString Motivo(const QString& linha) { return CampoDe(linha, K::Motivo); }

} // namespace

TArqReenvioRejeitado::TArqReenvioRejeitado(TIbxUtils& banco, int numeroArquivo) : TArquivoLido(banco, numeroArquivo) {}

TArqReenvioRejeitado::~TArqReenvioRejeitado() = default;

// The reason indexes the table from 1. For example, reason 10 gives Motivos[9], 296, padded to
// "0296". Zero and anything above 16 give an empty text, which ConteudoDetalhe treats as an
// unknown reason.
QString TArqReenvioRejeitado::MensagemMotivo(int motivo)
{
    if (motivo < 1 || motivo > 16)
        return {};
    return QString::number(Motivos[motivo - 1]).rightJustified(4, u'0');
}

// Resets all run state, so the same object can import again.
bool TArqReenvioRejeitado::Importar()
{
    FPassoOk = true;
    FDetalhes = FRejeicoes = FProgresso = 0;
    CodigoErro.clear();
    LimparInconsistencias();
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Validando arquivo de reenvio rejeitado"));
    // Every index of FChaves must exist before the structure step, even when that step stops
    // early, because RegistrarInconsistencia reads FChaves[0].
    FChaves.assign(Linhas.size(), {});
    // The && chain runs each step only if the previous one returned true, so refusals are recorded
    // only for a file that passed every check.
    const bool importado = ValidarEstrutura() && ValidarInscricoes() && ValidarConteudo() && GravarRejeicoes();
    return importado && FRejeicoes == 0;
}

// With no job nothing advances and FProgresso stays at 0.
void TArqReenvioRejeitado::Avancar()
{
    if (!Tarefa)
        return;
    Tarefa->VerificarCancelamento();
    Tarefa->Progredir(++FProgresso, static_cast<int>(Linhas.size()) * 4);
}

void TArqReenvioRejeitado::RegistrarInconsistencia(const QString& tipo, int mensagem, int indice,
                                                   const QString& conteudo)
{
    FPassoOk = false;
    TDadosInconsistencia dados;
    // Only the first character of the type goes into the finding's record column.
    dados.Registro = tipo.left(1);
    dados.Conteudo = conteudo;
    if (!FChaves.empty() && FChaves[0].Tipo == QLatin1String("0")) {
        dados.TipoInscricaoResponsavel = FChaves[0].TipoInscricao;
        dados.InscricaoResponsavel = FChaves[0].Inscricao;
        dados.NomeResponsavel = FChaves[0].Nome;
    }
    // Findings count lines from 1, so the file-level index -1 from the structure check becomes 0.
    GravarInconsistencia(dados, mensagem, indice + 1);
}

bool TArqReenvioRejeitado::ValidarEstrutura()
{
    const auto tipo = [this](qsizetype i) { return Layout::RejeicaoReenvio().TipoDe(Linhas[i]); };
    const auto chave = [](const QString& t, const QString& l) {
        return TChave{t, CampoDe(l, K::TipoInscricao), CampoDe(l, K::Inscricao),
                      t == QLatin1String("0") ? CampoDe(l, K::Nome).trimmed() : QString()};
    };
    // The header's key is stored before the checks, so even the first structure failure carries
    // the responsible party's context.
    if (Linhas.size() > 0 && tipo(0) == QLatin1String("0"))
        FChaves[0] = chave(tipo(0), Linhas[0]);
    // A valid file needs at least three lines: header, first detail and trailer. A two-line file
    // fails here whatever its types.
    if (Linhas.size() <= 2 || tipo(0) != QLatin1String("0") || tipo(1) != QLatin1String("1")
        || tipo(Linhas.size() - 1) != QLatin1String("9")) {
        // tipo(0) is read only when there is a line to read.
        RegistrarInconsistencia(Linhas.isEmpty() ? QString() : tipo(0), Inconsistente, -1);
        return false;
    }
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        Avancar();
        const QString t = tipo(i);
        if (t != QLatin1String("0") && t != QLatin1String("1") && t != QLatin1String("9")) {
            RegistrarInconsistencia(t, TipoInvalido, static_cast<int>(i), t);
            return false;
        }
        // A trailer keeps only its type. Its fields are not an inscription, and ValidarInscricoes
        // skips it.
        FChaves[i] = t == QLatin1String("9") ? TChave{t, {}, {}, {}} : chave(t, Linhas[i]);
    }
    // One header first, details, one trailer last.
    for (qsizetype i = 1; i < Linhas.size(); ++i) {
        const QString& t = FChaves[i].Tipo;
        const bool ultima = i == Linhas.size() - 1;
        if (t == QLatin1String("0") || (t == QLatin1String("9") && !ultima)) {
            RegistrarInconsistencia(t, ForaDeOrdem, static_cast<int>(i));
            return false;
        }
    }
    return true;
}

bool TArqReenvioRejeitado::ValidarInscricoes()
{
    // Checks the inscription type first, and the inscription only when the type passes, so each
    // line gets at most one finding here. The loop does not stop at a bad line; any finding makes
    // the step return false.
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        const TChave& c = FChaves[i];
        if (c.Tipo == QLatin1String("9"))
            continue;
        const int indice = static_cast<int>(i);
        // The line's own key, never an earlier line's.
        TEstabelecimento e(*Utils);
        // A non-numeric type becomes 0 so the object can be built; the Digitos test below still
        // records it.
        e.TipoInscricao = U::SoNumeros(c.TipoInscricao) ? c.TipoInscricao.toInt() : 0;
        e.Inscricao = c.Inscricao;
        if (!Digitos(c.TipoInscricao) || !e.ValidarTipoInscricao())
            RegistrarInconsistencia(c.Tipo, Inconsistente, indice, c.TipoInscricao);
        else if (!Digitos(c.Inscricao) || !e.ValidarInscricao())
            RegistrarInconsistencia(c.Tipo, Inconsistente, indice, c.Inscricao);
    }
    return FPassoOk;
}

bool TArqReenvioRejeitado::ValidarConteudo()
{
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        Avancar();
        const QString& l = Linhas[i];
        const int indice = static_cast<int>(i);
        // The width is checked before any field is cut. The first line of the wrong width ends the
        // pass, with its length as the content.
        if (l.size() != Largura) {
            RegistrarInconsistencia(FChaves[i].Tipo, Inconsistente, indice, QString::number(l.size()));
            return false;
        }
        const QString& tipo = FChaves[i].Tipo;
        if (tipo == QLatin1String("0"))
            ConteudoCabecalho(l, indice);
        else if (tipo == QLatin1String("1"))
            ConteudoDetalhe(l, indice);
        else if (const QString detalhes = CampoDe(l, K::QuantidadeDetalhes);
                 detalhes.toInt() != FDetalhes || !Digitos(detalhes))
            RegistrarInconsistencia(tipo, Inconsistente, indice, detalhes);
    }
    return FPassoOk;
}

void TArqReenvioRejeitado::ConteudoCabecalho(const QString& l, int indice)
{
    const QString identificador = CampoDe(l, K::IdentificadorArquivo);
    // An identifier that is blank, or that is thirty zeros, is a finding.
    if (identificador.trimmed().isEmpty() || identificador == QString(30, u'0'))
        RegistrarInconsistencia(QStringLiteral("0"), Inconsistente, indice, identificador);
    TEstabelecimento responsavel(*Utils);
    // Only the name is judged here: toInt turns a non-numeric type into 0, and the inscription was
    // already checked by ValidarInscricoes.
    responsavel.TipoInscricao = CampoDe(l, K::TipoInscricao).toInt();
    responsavel.Inscricao = CampoDe(l, K::Inscricao);
    responsavel.RazaoSocial = CampoDe(l, K::Nome);
    if (!responsavel.ValidarRazaoSocial(true))
        RegistrarInconsistencia(QStringLiteral("0"), Inconsistente, indice, CampoDe(l, K::Nome));
    if (!DataValida(CampoDe(l, K::Data)))
        RegistrarInconsistencia(QStringLiteral("0"), Inconsistente, indice, CampoDe(l, K::Data));
}

// A reason the catalogue does not know is a finding of its own, so that the
// refusals are recorded whole or not at all.
void TArqReenvioRejeitado::ConteudoDetalhe(const QString& l, int indice)
{
    // Counted before any check, so the count matches the detail lines even when they have
    // findings.
    ++FDetalhes;
    const QString tipo = QStringLiteral("1");
    if (!DataValida(CampoDe(l, K::DataPagamento)))
        RegistrarInconsistencia(tipo, Inconsistente, indice, CampoDe(l, K::DataPagamento));
    if (!Digitos(CampoDe(l, K::CodigoBarras)))
        RegistrarInconsistencia(tipo, Inconsistente, indice, CampoDe(l, K::CodigoBarras));
    const QString motivo = Motivo(l);
    // Reason "00" is digits with value 0, meaning not refused, and it passes. "17" is digits with
    // no catalogue message, and "ab" is not digits; both are findings.
    if (!Digitos(motivo) || (motivo.toInt() > 0 && MensagemMotivo(motivo.toInt()).isEmpty()))
        RegistrarInconsistencia(tipo, Inconsistente, indice, motivo);
}

// Runs only after the content passed, so every reason here is 00 or one of 01-16. It always
// returns true; a refusal fails Importar through FRejeicoes instead.
bool TArqReenvioRejeitado::GravarRejeicoes()
{
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Gravando as recusas"));
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        Avancar();
        if (FChaves[i].Tipo != QLatin1String("1"))
            continue;
        const int motivo = Motivo(Linhas[i]).toInt();
        if (motivo <= 0)
            continue;
        // The padded message text is turned back into its number. For example, reason 3 gives
        // "0458" and then 458; the bar code is the content.
        RegistrarInconsistencia(FChaves[i].Tipo, MensagemMotivo(motivo).toInt(), static_cast<int>(i),
                                CampoDe(Linhas[i], K::CodigoBarras));
        ++FRejeicoes;
    }
    return true;
}
