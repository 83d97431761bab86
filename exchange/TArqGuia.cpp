/*
 * Validates a guide return file already held in Linhas, in passes that walk every line and report
 * each finding as an inconsistency carrying its one-based line number and the context of the
 * responsible party, company or worker it belongs to. ValidarEstrutura must run first: it builds
 * in FRegistros one key per line (type, inscription, company name, bond and worker data carried
 * down from the nearest records 10 and 40 above) and checks the order of types. ValidarInscricoes
 * and ValidarConteudo both read those keys for context. ValidarConteudo re-cuts each line, checks
 * key order and uniqueness, then each field by record type, summing amounts and counts per company
 * and per file to compare with records 80 and 90. Registrar clears FRegistroOk and FPassoOk, which
 * decide whether a record's amounts are summed and what a pass returns.
 */
#include "exchange/TArqGuia.h"

#include "db/TIbxUtils.h"
#include "exchange/TTarefa.h"
#include "guides/TGuiaEmpresa.h"
#include "guides/TGuiaTrabalhador.h"
#include "model/ConsultasGerais.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// The types that may follow a type; 00 and 90 allow any.
bool SeguimentoPermitido(int tipo, int proximo)
{
    // Only the types listed are constrained; 00 and 90 (and any other) return true, and their own
    // placement is checked elsewhere. For example, 40 must be followed by 42, and 80 only by
    // another company (10) or the trailer (90).
    switch (tipo) {
    case 10:
        return proximo == 40;
    case 40:
        return proximo == 42;
    case 42:
    case 44:
    case 45:
    case 46:
        return proximo == 10 || proximo == 40 || proximo == 44 || proximo == 45 || proximo == 46 || proximo == 80;
    case 80:
        return proximo == 10 || proximo == 90;
    default:
        return true;
    }
}

// An inclusive range, so every type from 40 to 46 counts as a worker record, including those the
// switches below never name.
bool EhTrabalhador(int tipo) { return tipo >= 40 && tipo <= 46; }

// Digits only (an empty text passes), read in place.
bool SoDigitos(QStringView texto)
{
    // Callers that must reject an empty field test isEmpty themselves before calling this.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Columns 1-2 as a type; -1 when they are not two digits.
int TipoDaLinha(const QString& linha)
{
    // For example "40..." gives 40, "4A..." gives -1, and a one-character line gives -1 because
    // left(2) is then shorter than two.
    const QString tipo = linha.left(2);
    return tipo.size() == 2 && U::SoNumeros(tipo) ? tipo.toInt() : -1;
}

// Content texts of findings about a record's key.
QString InscricaoDe(const TRegistroGuia& r)
{
    // Type and inscription side by side, exactly as the file wrote them, used as the content of
    // key findings.
    return r.Campo(CampoGuia::TipoInscricao) + r.Campo(CampoGuia::Inscricao);
}
QString VinculoDe(const TRegistroGuia& r)
{
    // PIS, admission and category side by side, the same order the bond's duplicate key uses.
    return r.Campo(CampoGuia::Pis) + r.Campo(CampoGuia::DataAdmissao) + r.Campo(CampoGuia::Categoria);
}

// Padding to the layout's width makes every field past a short line's end read as spaces instead
// of running off the text; Layout stays null when the type has no table, including -1.
TRegistroGuia Cortar(const QString& linha, int indice)
{
    TRegistroGuia r;
    r.Linha = linha.leftJustified(Layout::TamanhoLinha, u' ');
    r.Tipo = TipoDaLinha(linha);
    r.Indice = indice;
    r.Layout = Layout::RegistroDoTipo(r.Tipo);
    return r;
}

// For example 0 gives "00" and 5 gives "05"; key column 0 is later compared with "00" and parsed
// back with toInt.
QString Tipo2(int tipo) { return QString::number(tipo).rightJustified(2, u'0'); }

// 44 digits whose fourth is the modulus-11 check digit of the other 43.
bool CodigoBarrasValido(const QString& codigo)
{
    // left(3) plus mid(4) are the 43 digits other than the one at index 3; that digit's character
    // minus '0' must equal their modulus-11 digit.
    return codigo.size() == 44 && U::SoNumeros(codigo)
        && U::DigitoModulo11(codigo.left(3) + codigo.mid(4)) == codigo[3].unicode() - u'0';
}

// The field is taken as an integer count of cents; CompararTotais calls this only after the field
// passed the digits check.
Decimal Centavos(const QString& campo) { return Decimal::DeCentavos(campo.toLongLong()); }

} // namespace

// FGuias works on the same database as the file itself.
TArqGuia::TArqGuia(TIbxUtils& banco, int numeroArquivo) : TArquivoLido(banco, numeroArquivo), FGuias(banco) {}


TArqGuia::~TArqGuia() = default;

// A run without a job neither reports progress nor checks cancelling. The maximum is five times
// the line count, and FProgresso keeps rising across every pass that calls this.
void TArqGuia::Avancar()
{
    if (!Tarefa)
        return;
    Tarefa->VerificarCancelamento();
    Tarefa->Progredir(++FProgresso, Linhas.size() * 5);
}

// ---------------------------------------------------------------- findings

TDadosInconsistencia TArqGuia::ContextoCabecalho(const QString& tipo) const
{
    // The responsible party's fields are filled only when key 0 was built from a header line; an
    // empty or headerless file gives a context with just the record type.
    TDadosInconsistencia d;
    d.Registro = tipo;
    if (!FRegistros.empty() && FRegistros[0].Campos[0] == QLatin1String("00")) {
        d.TipoInscricaoResponsavel = FRegistros[0].Campos[1];
        d.InscricaoResponsavel = FRegistros[0].Campos[2];
        d.NomeResponsavel = FRegistros[0].Campos[3].trimmed();
    }
    return d;
}

TDadosInconsistencia TArqGuia::ContextoEmpresa(int indice) const
{
    // at() requires a valid index; Contexto checks the range before calling. For records other
    // than 10, column 3 is the name copied from the nearest record 10 above.
    const TRegRegistroGuia& k = FRegistros.at(indice);
    TDadosInconsistencia d = ContextoCabecalho(k.Campos[0]);
    d.TipoInscricaoEmpresa = k.Campos[1];
    d.InscricaoEmpresa = k.Campos[2];
    d.NomeEmpresa = k.Campos[3].trimmed();
    return d;
}

TDadosInconsistencia TArqGuia::ContextoTrabalhador(int indice) const
{
    // Column 5 holds the category and column 6 the admission, the order MontarRegistro writes them
    // in.
    const TRegRegistroGuia& k = FRegistros.at(indice);
    TDadosInconsistencia d = ContextoEmpresa(indice);
    d.PIS = k.Campos[4];
    d.DataAdmissao = k.Campos[6];
    d.Categoria = k.Campos[5];
    d.NomeEmpregado = k.Campos[7].trimmed();
    return d;
}

TDadosInconsistencia TArqGuia::Contexto(int indice) const
{
    // An index outside the keys, such as -1 for a whole-file finding, falls back to the header
    // context typed "00".
    if (indice < 0 || indice >= int(FRegistros.size()))
        return ContextoCabecalho(QStringLiteral("00"));
    const int tipo = FRegistros[indice].Campos[0].toInt();
    if (tipo == 10 || tipo == 80)
        return ContextoEmpresa(indice);
    if (EhTrabalhador(tipo))
        return ContextoTrabalhador(indice);
    return ContextoCabecalho(FRegistros[indice].Campos[0]);
}

void TArqGuia::Registrar(TDadosInconsistencia dados, const QString& conteudo, int mensagem, int indice)
{
    dados.Conteudo = conteudo;
    GravarInconsistencia(dados, mensagem, indice + 1);
    FRegistroOk = FPassoOk = false;
}

// An empty field fails as well as one with any non-digit; message 11 carries the label followed by
// the field's raw text.
template <typename N> bool TArqGuia::Digitos(const TRegistroGuia& r, const N& nome, const QString& rotulo)
{
    const QStringView campo = r.Vista(nome);
    if (!campo.isEmpty() && SoDigitos(campo))
        return true;
    Registrar(Contexto(r.Indice), rotulo + campo.toString(), 11, r.Indice);
    return false;
}

// The label is made text only for a finding.
template <typename N> bool TArqGuia::Digitos(const TRegistroGuia& r, const N& nome, const char* rotulo)
{
    // The fast path builds no string; only a failing field falls through to the QString overload,
    // which checks again and records the finding.
    const QStringView campo = r.Vista(nome);
    return (!campo.isEmpty() && SoDigitos(campo)) || Digitos(r, nome, QString::fromUtf8(rotulo));
}

template <typename N> bool TArqGuia::Data(const TRegistroGuia& r, const N& nome, const QString& rotulo, int ordem)
{
    // The size test also catches an empty field. Format faults give message 11, while eight digits
    // that TextoParaData cannot read in the given order give 212.
    const QString campo = r.Campo(nome);
    if (!U::SoNumeros(campo) || campo.size() != 8) {
        Registrar(Contexto(r.Indice), rotulo + campo, 11, r.Indice);
        return false;
    }
    if (U::TextoParaData(campo, ordem) == DataInvalida) {
        Registrar(Contexto(r.Indice), rotulo + campo, 212, r.Indice);
        return false;
    }
    return true;
}

// The label is made text only for a finding.
template <typename N> bool TArqGuia::Data(const TRegistroGuia& r, const N& nome, const char* rotulo, int ordem)
{
    // Same test as the QString overload without building the label; a failing field falls through
    // to that overload, which repeats the test and records the right message.
    const QStringView campo = r.Vista(nome);
    return (campo.size() == 8 && SoDigitos(campo) && U::TextoParaData(campo, ordem) != DataInvalida)
        || Data(r, nome, QString::fromUtf8(rotulo), ordem);
}

template <typename N> bool TArqGuia::Branco(const TRegistroGuia& r, const N& nome)
{
    // A field of spaces only passes; otherwise message 9 reports the field untrimmed.
    const QStringView campo = r.Vista(nome);
    if (campo.trimmed().isEmpty())
        return true;
    Registrar(Contexto(r.Indice), campo.toString(), 9, r.Indice);
    return false;
}

// The message number is the code read as an integer, so "0242" records message 242.
bool TArqGuia::Regra(const TRegistroGuia& r, bool aprovado, const QString& codigo, const QString& conteudo)
{
    if (!aprovado)
        Registrar(Contexto(r.Indice), conteudo, codigo.toInt(), r.Indice);
    return aprovado;
}

// The field's text is read only when the rule failed.
bool TArqGuia::Regra(const TRegistroGuia& r, bool aprovado, const QString& codigo, const Layout::TCampoNomeado& campo)
{
    return aprovado || Regra(r, false, codigo, r.Campo(campo));
}

namespace {

// A table rule's key being written: "part|part|...", on the stack while it
// fits (the parts are short codes), in a string beyond that.
class TChaveTabelada {
public:
    // A separator goes before every part but the first, so parts "cbo", 5 and "123" write
    // "cbo|5|123".
    void Parte(QStringView parte)
    {
        if (FPartes++ > 0)
            Escrever(u"|");
        Escrever(parte);
    }
    // A number as QString::number writes it.
    void Parte(qint64 numero)
    {
        // Digits are written right to left into the end of the buffer; 24 places hold the 20
        // digits of the largest value plus a sign.
        char16_t digitos[24];
        int i = 24;
        // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
        quint64 resto = numero < 0 ? 0 - quint64(numero) : quint64(numero);
        do {
            digitos[--i] = char16_t(u'0' + resto % 10);
            resto /= 10;
        } while (resto);
        if (numero < 0)
            digitos[--i] = u'-';
        // For -42 the buffer ends in '-', '4', '2' and the view starts at the sign.
        Parte(QStringView(digitos + i, 24 - i));
    }
    // Into `chave`, whose buffer is reused when nothing else shares it.
    void Copiar(QString& chave) const
    {
        // A length past the array means every unit written is in FExcedente, not in FTexto.
        if (FTamanho > qsizetype(FTexto.size())) {
            chave = FExcedente;
            return;
        }
        chave.resize(FTamanho);
        std::copy(FTexto.begin(), FTexto.begin() + FTamanho, chave.data());
    }

private:
    // FTamanho counts every unit written, even past the array, and decides where the text lives.
    std::array<char16_t, 128> FTexto;
    qsizetype FTamanho = 0;
    int FPartes = 0;
    QString FExcedente;

    // While the text fits it goes into the array. On the first overflow, for example 120 units
    // held and a 10-unit part, the 120 units are moved to FExcedente and the part appended (length
    // 130); later parts see 130 past 128 and are only appended.
    void Escrever(QStringView texto)
    {
        if (FTamanho + texto.size() <= qsizetype(FTexto.size())) {
            std::copy(texto.utf16(), texto.utf16() + texto.size(), FTexto.begin() + FTamanho);
        } else {
            if (FTamanho <= qsizetype(FTexto.size()))
                FExcedente = QStringView(FTexto.data(), FTamanho).toString();
            FExcedente += texto;
        }
        FTamanho += texto.size();
    }
};

} // namespace

// Remembers a rule's verdict per key for the pass: the first call runs the rule and stores an
// empty code on success or the owner's CodigoErro on failure. Every call then sets the owner's
// CodigoErro from the stored value, so a repeated key runs no rule and yields the same code.
// FChaveTabelada is reused so that building the key needs no new string on each call.
template <typename F, typename... P> bool TArqGuia::Tabelada(F&& regra, TNegocio& dono, const P&... partes)
{
    // The first part names the rule.
    TChaveTabelada chave;
    (chave.Parte(partes), ...);
    chave.Copiar(FChaveTabelada);
    auto achado = FTabeladas.constFind(FChaveTabelada);
    if (achado == FTabeladas.constEnd())
        achado = FTabeladas.insert(FChaveTabelada, regra() ? QString() : dono.CodigoErro);
    dono.CodigoErro = *achado;
    return achado->isEmpty();
}

// An empty field passes. The context may come from another record, while the line number stays
// this record's.
void TArqGuia::Sequencia(const TRegistroGuia& r, int indiceContexto)
{
    const QStringView campo = r.Vista(CampoGuia::Sequencia);
    if (!SoDigitos(campo))
        Registrar(Contexto(indiceContexto), QStringLiteral("Número Sequêncial: ") + campo.toString(), 11, r.Indice);
}

// ---------------------------------------------------------------- reading

bool TArqGuia::LerLinha(const QString& linha, int indice, TRegistroGuia& registro)
{
    // Trailing spaces are dropped before measuring, so the line must have exactly the layout's
    // width up to a last character that is not a space; anything else gives message 410 with its
    // first 70 characters.
    QString texto = linha;
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    if (texto.size() != Layout::TamanhoLinha) {
        Registrar(ContextoCabecalho(QStringLiteral("00")), linha.left(70), 410, indice);
        return false;
    }
    registro = Cortar(texto, indice);
    // A type without a table returns false without a finding; the structure pass has already
    // reported such lines.
    return registro.Layout != nullptr;
}

// ---------------------------------------------------------------- structure

void TArqGuia::MontarRegistro(const TRegistroGuia& r, int indice, const TRegRegistroGuia* empresa,
                              const TRegRegistroGuia* trabalhador)
{
    // Keys are reused between runs, so every column is cleared before writing. Column 3 is the
    // line's own name for 00 and 10, else the nearest company's; columns 7 to 9 are the line's own
    // for 40 and the nearest record 40's for the other worker types. Record 90 keeps only its
    // type.
    auto& k = FRegistros[indice].Campos;
    k.fill(QString());
    k[0] = Tipo2(r.Tipo);
    if (r.Tipo == 90)
        return;
    k[1] = r.Campo(CampoGuia::TipoInscricao);
    k[2] = r.Campo(CampoGuia::Inscricao);
    if (r.Tipo == 0 || r.Tipo == 10)
        k[3] = r.Campo(r.Tipo == 0 ? CampoGuia::Nome : CampoGuia::RazaoSocial);
    else
        k[3] = empresa ? empresa->Campos[3] : QString();
    if (!EhTrabalhador(r.Tipo))
        return;
    k[4] = r.Campo(CampoGuia::Pis);
    k[5] = r.Campo(CampoGuia::Categoria);
    k[6] = r.Campo(CampoGuia::DataAdmissao);
    if (r.Tipo == 40) {
        k[7] = r.Campo(CampoGuia::Nome);
        k[8] = r.Campo(CampoGuia::DataNascimento);
        k[9] = r.Campo(CampoGuia::CodigoMovimentacao);
    } else if (trabalhador) {
        k[7] = trabalhador->Campos[7];
        k[8] = trabalhador->Campos[8];
        k[9] = trabalhador->Campos[9];
    }
}

bool TArqGuia::ValidarEstrutura()
{
    FPassoOk = true;
    const int n = Linhas.size();
    // At least one key exists even for an empty file; its blank type is not "00", so the header
    // context stays empty.
    FRegistros.assign(std::max(n, 1), TRegRegistroGuia());
    const bool cabecalho = n > 0 && TipoDaLinha(Linhas[0]) == 0;
    // The header's key is built before the shape check so that finding can carry the responsible
    // party.
    if (cabecalho) {
        MontarRegistro(Cortar(Linhas[0], 0), 0, nullptr, nullptr);
    }
    if (n <= 3 || !cabecalho || TipoDaLinha(Linhas[1]) != 10 || TipoDaLinha(Linhas[2]) != 40
        || TipoDaLinha(Linhas[n - 1]) != 90) {
        TDadosInconsistencia d = cabecalho ? ContextoCabecalho(QStringLiteral("00")) : TDadosInconsistencia();
        Registrar(d, {}, 385, -1);
        return false;
    }
    int empresa = -1, trabalhador = -1;
    // A line whose type has no table ends the pass with message 113 at its line. Pointers into
    // FRegistros stay valid because the vector is not resized inside the loop.
    for (int i = 0; i < n; ++i) {
        Avancar();
        const TRegistroGuia r = Cortar(Linhas[i], i);
        if (!r.Layout) {
            Registrar(ContextoCabecalho(Linhas[i].left(2)), Linhas[i].left(2), 113, i);
            return false;
        }
        MontarRegistro(r, i, empresa >= 0 ? &FRegistros[empresa] : nullptr,
                       trabalhador >= 0 ? &FRegistros[trabalhador] : nullptr);
        if (r.Tipo == 10)
            empresa = i;
        else if (r.Tipo == 40)
            trabalhador = i;
    }
    // Order is checked only once every key is built, so its findings can read any line's key.
    return VerificarSequencia();
}

bool TArqGuia::VerificarSequencia()
{
    const int n = int(FRegistros.size());
    int cabecalhos = 0, trailers = 0;
    for (int i = 0; i < n; ++i) {
        const int tipo = FRegistros[i].Campos[0].toInt();
        cabecalhos += tipo == 0;
        trailers += tipo == 90;
        const bool ultimo = i + 1 == n;
        if ((tipo == 90 && !ultimo) || cabecalhos > 1 || trailers > 1
            || (!ultimo && !SeguimentoPermitido(tipo, FRegistros[i + 1].Campos[0].toInt()))) {
            const int linha = std::min(i + 1, n - 1);
            Registrar(ContextoCabecalho(FRegistros[linha].Campos[0]), FRegistros[linha].Campos[0], 135, linha);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- inscriptions

void TArqGuia::ValidarChaveInscricao(int indice)
{
    // The key's columns 1, 2, 4, 5 and 6 come from the line itself for every type, so complement
    // records are checked on their own inscription and bond fields.
    const auto& k = FRegistros[indice].Campos;
    const int tipo = k[0].toInt();
    // The context is built only for a finding: nearly every line has none.
    const auto registrar = [&](const QString& conteudo, int mensagem) {
        Registrar(tipo == 0 ? ContextoCabecalho(k[0]) : Contexto(indice), conteudo, mensagem, indice);
    };
    // The rules run on this line's key only, never on an earlier line's.
    TEstabelecimento e(*Utils);
    e.TipoInscricao = k[1].toInt();
    e.Inscricao = k[2];
    // A missing or non-digit value gives message 11; only a digits-only value reaches the object's
    // rule, whose own code becomes the message.
    if (!U::SoNumeros(k[1]) || k[1].isEmpty())
        registrar(QStringLiteral("Tipo de Inscrição: ") + k[1], 11);
    else if (!e.ValidarTipoInscricao())
        registrar(k[1], e.CodigoErro.toInt());
    if (!U::SoNumeros(k[2]) || k[2].isEmpty())
        registrar(QStringLiteral("Inscrição: ") + k[2], 11);
    else if (!e.ValidarInscricao())
        registrar(k[2], e.CodigoErro.toInt());
    if (!EhTrabalhador(tipo))
        return;
    TTrabalhador t(*Utils);
    t.PIS = k[4];
    if (!U::SoNumeros(k[4]) || k[4].isEmpty())
        registrar(QStringLiteral("PIS/PASEP: ") + k[4], 11);
    else if (!t.ValidarPIS())
        registrar(k[4], t.CodigoErro.toInt());
    // The admission must be eight digits, then a readable date, then not of situation 2 (message
    // 43); each failure stops the later tests for this field.
    const TDateTime admissao = U::TextoParaData(k[6], 0);
    if (!U::SoNumeros(k[6]) || k[6].size() != 8)
        registrar(QStringLiteral("Data de Admissão: ") + k[6], 11);
    else if (admissao == DataInvalida)
        registrar(QStringLiteral("Data de Admissão: ") + k[6], 212);
    else if (U::SituacaoData(admissao) == 2)
        registrar(k[6], 43);
    // The category gets only a digits check in this pass.
    if (!U::SoNumeros(k[5]) || k[5].isEmpty())
        registrar(QStringLiteral("Categoria: ") + k[5], 11);
}

// Records 80 and 90 are skipped; every other line is checked and the pass goes on after findings,
// returning whether none were found.
bool TArqGuia::ValidarInscricoes()
{
    FPassoOk = true;
    for (int i = 0; i < int(FRegistros.size()); ++i) {
        Avancar();
        const int tipo = FRegistros[i].Campos[0].toInt();
        if (tipo != 80 && tipo != 90)
            ValidarChaveInscricao(i);
    }
    return FPassoOk;
}

// ---------------------------------------------------------------- content: keys

bool TArqGuia::ChavesConteudo(const TRegistroGuia& r)
{
    // Only these types carry keys whose order and uniqueness matter; the header and totals always
    // pass.
    switch (r.Tipo) {
    case 10:
        return ChaveEmpresa(r);
    case 40:
        return ChaveTrabalhador(r);
    case 42:
    case 44:
    case 45:
    case 46:
        return ChaveComplemento(r);
    default:
        return true;
    }
}

// Type and inscription read as one number must not go down: "1" then "12345678000190" gives
// 112345678000190, and a later company with a smaller value gives message 232. An equal value is
// allowed.
bool TArqGuia::ChaveEmpresa(const TRegistroGuia& r)
{
    const qint64 ordem = (r.Campo(CampoGuia::TipoInscricao) + r.Campo(CampoGuia::Inscricao)).toLongLong();
    if (ordem < FOrdemEmpresa) {
        Registrar(ContextoEmpresa(r.Indice), InscricaoDe(r), 232, r.Indice);
        return false;
    }
    // A guide appears once in a file, next to its predecessor or not.
    const QString codigo = r.Campo(CampoGuia::CodigoBarras);
    if (codigo == FCodigoBarras || FCodigosArquivo.contains(codigo)) {
        Registrar(ContextoEmpresa(r.Indice), codigo, 386, r.Indice);
        return false;
    }
    // A company that passed becomes the current one: its bonds set and current worker are reset
    // for the records below it.
    FOrdemEmpresa = ordem;
    FCodigoBarras = codigo;
    FCodigosArquivo.insert(codigo);
    FTipoEmpresa = r.Campo(CampoGuia::TipoInscricao);
    FInscricaoEmpresa = r.Campo(CampoGuia::Inscricao);
    FVinculosEmpresa.clear();
    FTemTrabalhador = false;
    return true;
}

// Same company and PIS as the current worker: later bonds come in order of
// admission, then category.
bool TArqGuia::OrdemTrabalhador(const TRegistroGuia& r)
{
    // Applies only to the same inscription and PIS as the current worker. It fails on an earlier
    // admission, or on a lower category when the admission is not later: after admission
    // 01/02/2020 category 5, the same date with category 1 gives message 232, a later date with
    // category 1 passes.
    if (!FTemTrabalhador || r.Numero(CampoGuia::Inscricao) != FTrabalhador.Inscricao
        || r.Numero(CampoGuia::Pis) != FTrabalhador.PIS)
        return true;
    const TDateTime admissao = U::TextoParaData(r.Vista(CampoGuia::DataAdmissao), 0);
    const int categoria = r.Inteiro(CampoGuia::Categoria);
    if (admissao < FTrabalhador.DataAdmissao
        || (categoria < FTrabalhador.Categoria && !(admissao > FTrabalhador.DataAdmissao))) {
        Registrar(ContextoTrabalhador(r.Indice), VinculoDe(r), 232, r.Indice);
        return false;
    }
    return true;
}

bool TArqGuia::ChaveTrabalhador(const TRegistroGuia& r)
{
    // The worker must hang from the current company, compared as the file wrote the fields;
    // otherwise message 349.
    if (r.Vista(CampoGuia::TipoInscricao) != FTipoEmpresa || r.Vista(CampoGuia::Inscricao) != FInscricaoEmpresa) {
        Registrar(ContextoTrabalhador(r.Indice), InscricaoDe(r), 349, r.Indice);
        return false;
    }
    if (!OrdemTrabalhador(r))
        return false;
    // A worker may have several bonds in a company; a bond appears once. The
    // three fields have fixed widths: side by side they are the key's text.
    const QStringView pis = r.Vista(CampoGuia::Pis), admissao = r.Vista(CampoGuia::DataAdmissao),
                      categoria = r.Vista(CampoGuia::Categoria);
    // Three fixed-width fields copied end to end make the bond key; the set is emptied at each
    // record 10, so bonds are unique per company, and a repeat gives message 359.
    QString chave(pis.size() + admissao.size() + categoria.size(), Qt::Uninitialized);
    std::copy(categoria.begin(), categoria.end(),
              std::copy(admissao.begin(), admissao.end(), std::copy(pis.begin(), pis.end(), chave.begin())));
    if (FVinculosEmpresa.contains(chave)) {
        Registrar(ContextoTrabalhador(r.Indice), pis.toString(), 359, r.Indice);
        return false;
    }
    FVinculosEmpresa.insert(chave);
    // The stored worker is what OrdemTrabalhador and ChaveComplemento compare the following
    // records with.
    FTrabalhador.TipoInscricao = r.Inteiro(CampoGuia::TipoInscricao);
    FTrabalhador.Inscricao = r.Numero(CampoGuia::Inscricao);
    FTrabalhador.PIS = r.Numero(CampoGuia::Pis);
    FTrabalhador.Categoria = r.Inteiro(CampoGuia::Categoria);
    FTrabalhador.DataAdmissao = U::TextoParaData(admissao, 0);
    FTemTrabalhador = true;
    return true;
}

bool TArqGuia::ChaveComplemento(const TRegistroGuia& r)
{
    // A complement must match the current company and every part of the current worker's bond; any
    // difference, or no worker yet, gives message 349.
    const bool mesmo = FTemTrabalhador && r.Vista(CampoGuia::TipoInscricao) == FTipoEmpresa
        && r.Vista(CampoGuia::Inscricao) == FInscricaoEmpresa
        && r.Numero(CampoGuia::Pis) == FTrabalhador.PIS && r.Inteiro(CampoGuia::Categoria) == FTrabalhador.Categoria
        && U::TextoParaData(r.Vista(CampoGuia::DataAdmissao), 0) == FTrabalhador.DataAdmissao;
    if (!mesmo) {
        Registrar(ContextoTrabalhador(r.Indice), InscricaoDe(r) + VinculoDe(r), 349, r.Indice);
        return false;
    }
    return OrdemTrabalhador(r);
}

// ---------------------------------------------------------------- content: fields

bool TArqGuia::ValidarConteudo()
{
    // Every memory of the previous pass is reset: key order, bar codes, sent bonds, rule verdicts
    // and rates.
    FPassoOk = true;
    FOrdemEmpresa = 0;
    FCodigoBarras.clear();
    FCodigosArquivo.clear();
    FVinculosEnviados.clear();
    FTemTrabalhador = false;
    FEmpresaRegistro.reset();
    FEmpresaEnviada = false;
    FTabeladas.clear();
    FAliquotas.clear();
    // A record 40's admission rule here never compares the birth with other
    // admissions: of the stored dates, only the last complement months are asked.
    FDatas = std::make_unique<TDatasCadastro>(TDatasCadastro::LerComplementos(*Utils));
    // The minimums, categories and codes of every record ask the reference
    // tables the same few questions: answered from memory for the pass.
    const TMemoriaReferencias referencias(*Utils);
    // FArquivo sums the companies as their records 80 arrive; FEmpresa is restarted at each record
    // 10.
    FArquivo = TTotais();
    FEmpresa = TTotais();
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Validando Informações"));
    TRegistroGuia r;
    // An unreadable line or a key fault ends the pass at once; field findings only mark it and
    // reading goes on.
    for (int i = 0; i < Linhas.size(); ++i) {
        Avancar();
        FRegistroOk = true;
        if (!LerLinha(Linhas[i], i, r))
            return false;
        if (!ChavesConteudo(r))
            return false;
        switch (r.Tipo) {
        case 0:
            CamposCabecalho(r);
            break;
        case 10:
            CamposEmpresa(r);
            break;
        case 40:
            CamposTrabalhador(r);
            break;
        case 42:
            CamposValores(r);
            break;
        case 44:
        case 45:
        case 46:
            CamposComplemento(r);
            break;
        case 80:
            CamposTotalEmpresa(r);
            break;
        case 90:
            CamposTotalArquivo(r);
            break;
        }
    }
    return FPassoOk;
}

// The telephone, area code and address rules that the responsible party and
// the companies share, on an object already filled from the record.
void TArqGuia::CampoTelefone(const TRegistroGuia& r, TEstabelecimento& e)
{
    // The object's telephone rule runs only on a field that passed the digits check.
    if (Digitos(r, CampoGuia::Telefone, QStringLiteral("Telefone: ")))
        Regra(r, e.ValidarTelefone(), e.CodigoErro, CampoGuia::Telefone);
}

void TArqGuia::CampoDDD(const TRegistroGuia& r, TEstabelecimento& e)
{
    // The area code goes straight to the object's rule, with no digits check first.
    Regra(r, e.ValidarDDD(), e.CodigoErro, CampoGuia::Ddd);
}

// Only the CEP has a digits check before its rule; the other address fields go to the object's
// rules directly.
void TArqGuia::CamposEndereco(const TRegistroGuia& r, TEndereco& end)
{
    Regra(r, end.ValidarLogradouro(), end.CodigoErro, CampoGuia::Logradouro);
    Regra(r, end.ValidarBairro(), end.CodigoErro, CampoGuia::Bairro);
    if (Digitos(r, CampoGuia::Cep, QStringLiteral("CEP: ")))
        Regra(r, end.ValidarCEP(), end.CodigoErro, CampoGuia::Cep);
    Regra(r, end.ValidarLocalidade(), end.CodigoErro, CampoGuia::Localidade);
    Regra(r, end.ValidarUF(), end.CodigoErro, CampoGuia::Uf);
}

namespace {

// Everything a company rule reads, from one record 10.
void PreencherEmpresa(const TRegistroGuia& r, TEmpresa& e)
{
    // Type and option are parsed with toInt, so a field that is not a number becomes 0; the digits
    // checks report such fields separately.
    e.TipoInscricao = r.Vista(CampoGuia::TipoInscricao).toInt();
    e.Inscricao = r.Campo(CampoGuia::Inscricao);
    e.RazaoSocial = r.Campo(CampoGuia::RazaoSocial).trimmed();
    e.DDD = r.Campo(CampoGuia::Ddd);
    e.Telefone = r.Campo(CampoGuia::Telefone);
    e.CNAE = r.Campo(CampoGuia::Cnae);
    e.OpcaoSimples = r.Vista(CampoGuia::Simples).toInt();
    e.FPAS = r.Campo(CampoGuia::Fpas);
    LerEndereco(r, *e.GetEndereco());
}

// The same fields from a company already read from its record 10.
void CopiarEmpresa(TEmpresa& de, TEmpresa& para)
{
    // The source is only read; the address is copied field by field into the target's own address.
    para.TipoInscricao = de.TipoInscricao;
    para.Inscricao = de.Inscricao;
    para.RazaoSocial = de.RazaoSocial;
    para.DDD = de.DDD;
    para.Telefone = de.Telefone;
    para.CNAE = de.CNAE;
    para.OpcaoSimples = de.OpcaoSimples;
    para.FPAS = de.FPAS;
    const TEndereco& a = *de.GetEndereco();
    TEndereco& b = *para.GetEndereco();
    b.Logradouro = a.Logradouro;
    b.Bairro = a.Bairro;
    b.CEP = a.CEP;
    b.Localidade = a.Localidade;
    b.UF = a.UF;
}

} // namespace

void TArqGuia::CamposCabecalho(const TRegistroGuia& r)
{
    // The rules below run on FGuias.Responsavel after LerResponsavel has been given this record.
    FGuias.LerResponsavel(r);
    TResponsavel& e = *FGuias.Responsavel;
    const QString autenticacao = r.Campo(CampoGuia::IdentificadorArquivo);
    // A blank identifier, or one of zeros over 30 characters, gives message 451.
    if (autenticacao.trimmed().isEmpty() || U::TodosZeros(autenticacao, 30))
        Registrar(Contexto(r.Indice), autenticacao, 451, r.Indice);
    // The remittance type must be exactly "1", while the service code is compared as a number, so
    // any zero-padded 2 passes.
    if (Digitos(r, CampoGuia::TipoRemessa, QStringLiteral("Tipo Remessa: ")))
        Regra(r, r.Campo(CampoGuia::TipoRemessa) == QLatin1String("1"), QStringLiteral("0131"),
              r.Campo(CampoGuia::TipoRemessa));
    if (Digitos(r, CampoGuia::CodigoServico, QStringLiteral("Código de Serviço: ")))
        Regra(r, r.Vista(CampoGuia::CodigoServico).toInt() == 2, QStringLiteral("0246"),
              r.Campo(CampoGuia::CodigoServico));
    // "FGTS" is matched in any letter case.
    Regra(r, r.Campo(CampoGuia::Fgts).toUpper() == QLatin1String("FGTS"), QStringLiteral("0247"),
          r.Campo(CampoGuia::Fgts));
    Regra(r, e.ValidarRazaoSocial(true), e.CodigoErro, CampoGuia::Nome);
    CampoTelefone(r, e);
    CampoDDD(r, e);
    Regra(r, e.ValidarContato(), e.CodigoErro, CampoGuia::Contato);
    Regra(r, e.ValidarEmail(), e.CodigoErro, CampoGuia::Email);
    CamposEndereco(r, *e.GetEndereco());
    const QString recolhimento = r.Campo(CampoGuia::DataRecolhimento);
    const TDateTime data = U::TextoParaData(recolhimento, 0);
    const QString rotulo = QStringLiteral("Data Recolhimento: ") + recolhimento;
    // Unreadable gives 63, DataNula gives 62; a date inside the prorata period must also be a
    // working day, else 397.
    if (!U::SoNumeros(recolhimento) || data == DataInvalida)
        Registrar(Contexto(r.Indice), rotulo, 63, r.Indice);
    else if (data == DataNula)
        Registrar(Contexto(r.Indice), rotulo, 62, r.Indice);
    else if (ConsultasGerais::DentroPeriodoProrata(*Utils, data) && !ConsultasGerais::EhDiaUtil(*Utils, data))
        Registrar(Contexto(r.Indice), recolhimento, 397, r.Indice);
    Branco(r, CampoGuia::Brancos1);
    Sequencia(r, r.Indice);
}

namespace {

// The digits of a field of exactly its width, or -1 (a blank or any other
// character: such a field matches no sent bond).
qint64 DigitosExatos(QStringView campo)
{
    // For example "0012" gives 12 and "  12" or "" gives -1.
    return !campo.isEmpty() && SoDigitos(campo) ? NumeroDoCampo(campo) : -1;
}

} // namespace

// The protocols that sent the current company's guide. The bonds of each
// protocol are read once for the whole file (its index is the protocol).
bool TArqGuia::CarregarVinculosEnviados()
{
    // The protocols are looked up by the bar code's typeable line and the company's type and
    // inscription. Each key joins the protocol and the send date written with eight decimals, for
    // example "123|45000.50000000".
    FProtocolosEmpresa.clear();
    const auto empresas = Utils->OpenQuery(
        QStringLiteral("SELECT CO_PROTOCOLO, DT_ENVIO_PROTOCOLO FROM VTQTBG15_ENVIO_EMPRESA "
                       "WHERE CO_BARRAS_ENVIO_EMPRESA = ? AND NU_TIPO_INSCRICAO_ENVIO = ? AND NU_INSCRICAO_ENVIO = ?"),
        {Sql::TextoLiteral(U::LinhaDigitavel(FCodigoBarras)), Sql::Numero(FTipoEmpresa.toInt()),
         Sql::Numero(FInscricaoEmpresa.toLongLong())});
    for (empresas->First(); !empresas->Eof(); empresas->Next()) {
        const QString protocolo = empresas->Fields(0).AsString();
        const TDateTime envio = empresas->Fields(1).AsDateTime();
        const QString chave = protocolo + u'|' + QString::number(envio, 'f', 8);
        FProtocolosEmpresa << chave;
        // A protocol already loaded in this pass, by an earlier company, is not queried again.
        if (FVinculosEnviados.contains(chave))
            continue;
        QSet<TVinculoEnviado>& vinculos = FVinculosEnviados[chave];
        Utils->PercorrerQuery(
            QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, DT_ADMISSAO_ENVIO, "
                           "NU_CATEGORIA_ENVIO FROM VTQTBG16_ENVIO_EMPREGADO "
                           "WHERE CO_PROTOCOLO = ? AND DT_ENVIO_PROTOCOLO = ?"),
            {Sql::TextoLiteral(protocolo), Sql::Data(envio, false, true)}, [&](const TClientDataSet& linha) {
                // Admissions are kept as yyyymmdd integers, so 1 February 2020 becomes 20200201
                // and matches VinculoEnviado's key.
                int ano, mes, dia;
                DecodeDate(linha.Fields(3).AsDateTime(), ano, mes, dia);
                vinculos.insert({linha.Fields(0).AsInteger(), linha.Fields(1).AsInt64(), linha.Fields(2).AsInt64(),
                                 ano * 10000 + mes * 100 + dia, linha.Fields(4).AsInteger()});
            });
    }
    // No protocol means the guide was not found as sent, which CamposEmpresa reports as 0348.
    return !FProtocolosEmpresa.isEmpty();
}

bool TArqGuia::VinculoEnviado(const TRegistroGuia& r) const
{
    // Any field that is not all digits, or an admission not of eight digits, makes the bond count
    // as not sent.
    const qint64 tipo = DigitosExatos(r.Vista(CampoGuia::TipoInscricao));
    const qint64 inscricao = DigitosExatos(r.Vista(CampoGuia::Inscricao));
    const qint64 pis = DigitosExatos(r.Vista(CampoGuia::Pis));
    const QStringView admissao = r.Vista(CampoGuia::DataAdmissao);
    const qint64 categoria = DigitosExatos(r.Vista(CampoGuia::Categoria));
    if (tipo < 0 || inscricao < 0 || pis < 0 || categoria < 0 || admissao.size() != 8 || !SoDigitos(admissao))
        return false;
    // The file writes ddmmyyyy.
    const int dia = int(NumeroDoCampo(admissao.first(2))), mes = int(NumeroDoCampo(admissao.sliced(2, 2))),
              ano = int(NumeroDoCampo(admissao.sliced(4)));
    const TVinculoEnviado chave{int(tipo), inscricao, pis, ano * 10000 + mes * 100 + dia, int(categoria)};
    // The bond passes when any protocol that sent this company's guide carried it.
    return std::any_of(FProtocolosEmpresa.begin(), FProtocolosEmpresa.end(), [&](const QString& p) {
        const auto vinculos = FVinculosEnviados.constFind(p);
        return vinculos != FVinculosEnviados.cend() && vinculos->contains(chave);
    });
}

// The whole record is read into a new company before any rule runs: a rule
// never sees the FPAS, inscription or option of the company before.
void TArqGuia::CamposEmpresa(const TRegistroGuia& r)
{
    // The company's totals restart here. FEmpresaRegistro keeps the record's values for the worker
    // records below, while the rules run on the local e, so whatever they do to e does not reach
    // the company the bonds copy.
    FGuias.LerEmpresa(r);
    FEmpresa = TTotais();
    FEmpresaRegistro = std::make_unique<TEmpresa>(*Utils);
    PreencherEmpresa(r, *FEmpresaRegistro);
    TEmpresa e(*Utils);
    PreencherEmpresa(r, e);
    Regra(r, e.ValidarRazaoSocial(true), e.CodigoErro, CampoGuia::RazaoSocial);
    CampoTelefone(r, e);
    if (Digitos(r, CampoGuia::Cnae, QStringLiteral("CNAE: ")))
        Regra(r, e.ValidarCNAE(), e.CodigoErro, CampoGuia::Cnae);
    if (Digitos(r, CampoGuia::Simples, QStringLiteral("Simples: ")))
        Regra(r, e.ValidarSimples(), e.CodigoErro, CampoGuia::Simples);
    // Bank and agency get only the digits check at company level.
    Digitos(r, CampoGuia::Banco, QStringLiteral("Banco: "));
    Digitos(r, CampoGuia::Agencia, QStringLiteral("Agência: "));
    if (Digitos(r, CampoGuia::Fpas, QStringLiteral("FPAS: ")))
        Regra(r, e.ValidarFPAS(), e.CodigoErro, CampoGuia::Fpas);
    CampoDDD(r, e);
    CamposEndereco(r, *e.GetEndereco());
    // The operator's dates must be there: the guide was processed.
    for (const auto& [campo, rotulo] :
         {std::pair{"DataQuitacao", "Data Recolhimento: "}, std::pair{"DataProcessamento", "Data Processamento: "}})
        if (Data(r, campo, QString::fromUtf8(rotulo), 1))
            Regra(r, U::TextoParaData(r.Campo(campo), 1) != DataNula, QStringLiteral("0212"),
                  QString::fromUtf8(rotulo) + r.Campo(campo));
    Regra(r, U::TodosZeros(r.Campo(CampoGuia::Zeros), 36), QStringLiteral("0013"), CampoGuia::Zeros);
    // The typeable line's check digits are not returned: all of 285-494 is blank.
    const QString resto = r.Campo(CampoGuia::DigitosLinhaDigitavel) + r.Campo(CampoGuia::Brancos);
    Regra(r, resto.trimmed().isEmpty(), QStringLiteral("0009"), resto);
    Sequencia(r, r.Indice);
    // The guide must be a well-formed bar code of a company that was sent.
    FEmpresaEnviada = Regra(r, CodigoBarrasValido(FCodigoBarras), QStringLiteral("0242"), FCodigoBarras)
        && Regra(r, CarregarVinculosEnviados(), QStringLiteral("0348"), FCodigoBarras);
}


void TArqGuia::CamposTrabalhador(const TRegistroGuia& r)
{
    // The rules run on the model; the worker guide is read when it is stored.
    FGuias.PreencherModelo(r);
    // Slot 0 counts records 40 for the totals; slots 1 to 4 count types 42, 44, 45 and 46.
    ++FEmpresa.Quantidades[0];
    TTrabalhador& t = *FGuias.Modelo;
    TVinculo& v = FGuias.Vinculo();
    v.DefinirDatas(FDatas.get());
    // The bond's company is the record 10 it hangs from (its key was checked
    // against it); the category rules read that company's FPAS.
    if (FEmpresaRegistro)
        CopiarEmpresa(*FEmpresaRegistro, *v.GetEmpresa());
    TRescisao& res = *v.GetRescisao();
    // The rates read by the termination rules are kept in FAliquotas for the whole pass.
    res.DefinirAliquotas(&FAliquotas);
    // A digits-only (or date) check first; the model's rule only on a field that passed it.
    const auto digitos = [&](const Layout::TCampoNomeado& campo, const char* rotulo) {
        return Digitos(r, campo, rotulo);
    };
    const auto data = [&](const Layout::TCampoNomeado& campo, const char* rotulo) { return Data(r, campo, rotulo); };
    // Passing returns true without touching the field; a failure reports the owner's code with the
    // field's text.
    const auto regra = [&](bool aprovado, const TNegocio& dono, const Layout::TCampoNomeado& campo) {
        return aprovado || Regra(r, false, dono.CodigoErro, r.Campo(campo));
    };

    // Chained with &&, each object rule runs only when its field passed the digits or date check
    // first.
    digitos(CampoGuia::TipoInscricaoTomador, "Tipo Inscrição Tomador: ")
        && regra(v.ValidarTipoTomador(), v, CampoGuia::TipoInscricaoTomador);
    digitos(CampoGuia::InscricaoTomador, "Inscrição Tomador: ")
        && regra(v.ValidarInscricaoTomador(), v, CampoGuia::InscricaoTomador);
    // Code 0443 is reported on the birth-date field, any other failure on the admission field.
    if (!v.ValidarDataAdmissao(false))
        regra(false, v, v.CodigoErro == QLatin1String("0443") ? CampoGuia::DataNascimento : CampoGuia::DataAdmissao);
    // The verdict is keyed by category, inscription type, the company's FPAS and movement code, so
    // bonds sharing that combination reuse the first answer.
    regra(Tabelada([&] { return v.ValidarCategoria(false); }, v, u"categoria", v.Categoria, v.TipoInscricao,
                   v.GetEmpresa()->FPAS, v.CodigoMovimentacao),
          v, CampoGuia::Categoria);
    regra(t.ValidarNome(), t, CampoGuia::Nome);
    digitos(CampoGuia::Cpf, "CPF: ") && regra(t.ValidarCPF(), t, CampoGuia::Cpf);
    digitos(CampoGuia::NumeroCtps, "Número CTPS: ") && regra(t.ValidarCTPS(false), t, CampoGuia::NumeroCtps);
    digitos(CampoGuia::SerieCtps, "Serie CTPS: ") && regra(t.ValidarSerieCTPS(false), t, CampoGuia::SerieCtps);
    digitos(CampoGuia::Sexo, "Sexo: ") && regra(t.ValidarSexo(), t, CampoGuia::Sexo);
    digitos(CampoGuia::GrauInstrucao, "Grau Instrução: ")
        && regra(Tabelada([&] { return t.ValidarGrauInstrucao(); }, t, u"grau", t.GrauInstrucao), t,
                 CampoGuia::GrauInstrucao);
    data(CampoGuia::DataNascimento, "Data Nascimento: ")
        && regra(t.ValidarDataNascimento(), t, CampoGuia::DataNascimento);
    // Keyed by category and CBO.
    regra(Tabelada([&] { return v.ValidarCBO(); }, v, u"cbo", v.Categoria, v.CBO), v, CampoGuia::Cbo);
    digitos(CampoGuia::HorasSemanais, "Horas Trabalhadas: ")
        && regra(v.ValidarHorasSemanais(), v, CampoGuia::HorasSemanais);
    regra(v.ValidarReposicaoVagas(), v, CampoGuia::ReposicaoVagas);
    // Keyed by withdrawal code, movement code and category.
    regra(Tabelada([&] { return v.ValidarCodigoSaque(); }, v, u"saque", v.CodigoSaque, v.CodigoMovimentacao,
                   v.Categoria),
          v, CampoGuia::CodigoSaque);
    // The first of bank, agency and account that fails ends the group.
    digitos(CampoGuia::Banco, "Banco: ") && regra(v.ValidarBanco(), v, CampoGuia::Banco)
        && digitos(CampoGuia::Agencia, "Agência: ") && regra(v.ValidarAgencia(), v, CampoGuia::Agencia)
        && digitos(CampoGuia::Conta, "Conta Corrente: ") && regra(v.ValidarConta(), v, CampoGuia::Conta);
    data(CampoGuia::DataOpcao, "Data Opção: ") && regra(v.ValidarDataOpcao(), v, CampoGuia::DataOpcao);
    // Keyed by movement code and the sign of the termination balance.
    regra(Tabelada([&] { return v.ValidarMovimentacao(); }, v, u"movimentacao", v.CodigoMovimentacao,
                   res.SaldoRescisorio.Sinal()),
          v, CampoGuia::CodigoMovimentacao);
    data(CampoGuia::DataMovimentacao, "Data Movimento: ")
        && regra(v.ValidarDataMovimentacao(), v, CampoGuia::DataMovimentacao);
    digitos(CampoGuia::AvisoPrevio, "Aviso: ") && regra(v.ValidarAvisoPrevio(), v, CampoGuia::AvisoPrevio)
        && data(CampoGuia::DataInicioAviso, "Data Aviso: ")
        && regra(v.ValidarDataInicioAviso(), v, CampoGuia::DataInicioAviso);
    data(CampoGuia::DataDissidio, "Data Dissídio: ") && regra(res.ValidarDataDissidio(), res, CampoGuia::DataDissidio)
        && digitos(CampoGuia::ValorDissidio, "Valor Dissídio: ")
        && regra(res.ValidarValorDissidio(), res, CampoGuia::ValorDissidio);
    // The due date of the previous month has only the date check, with no model rule after it.
    data(CampoGuia::DataDevidaAnterior, "Data Recolhimento Mês Anterior: ");
    // The minimum remunerations read the rate table once per category and month.
    digitos(CampoGuia::RemuneracaoAnterior, "Valor Remuneração do Mês Anterior: ")
        && regra(res.ValidarRemuneracaoAnterior(), res, CampoGuia::RemuneracaoAnterior);
    digitos(CampoGuia::RemuneracaoRescisao, "Valor Remuneração do Mês Rescisório: ")
        && regra(res.ValidarRemuneracaoRescisao(), res, CampoGuia::RemuneracaoRescisao);
    data(CampoGuia::DataDevidaAviso, "Data Devida Aviso Prévio Indenizado: ");
    digitos(CampoGuia::ValorAvisoPrevio, "Valor Aviso Indenizado: ")
        && regra(res.ValidarValorAvisoPrevio(), res, CampoGuia::ValorAvisoPrevio);
    CamposPensao(r);
    Branco(r, CampoGuia::Brancos);
    Sequencia(r, r.Indice);
    // Slot 5 sums the three remunerations and slot 6 the balance; unlike record 42, these are
    // added whether or not the record had findings.
    FEmpresa.Valores[5] += res.RemuneracaoAnterior + res.RemuneracaoRescisao + res.ValorAvisoPrevio;
    FEmpresa.Valores[6] += res.SaldoRescisorio;
    // Only the bonds that were sent with this guide can come back in it.
    // The key's text is made only for a finding.
    if (FEmpresaEnviada && !VinculoEnviado(r))
        Regra(r, false, QStringLiteral("0348"), VinculoDe(r));
}

void TArqGuia::CamposPensao(const TRegistroGuia& r)
{
    TRescisao& res = *FGuias.Vinculo().GetRescisao();
    // Pension type read in upper case, so "p" counts as "P".
    const QString tipo = r.Campo(CampoGuia::TipoPensao).toUpper();
    Regra(r, res.ValidarTipoPensao(), res.CodigoErro, CampoGuia::TipoPensao);
    const bool percentual = Digitos(r, CampoGuia::PercentualPensao, QStringLiteral("Valor Percentual da Pensão: "));
    const bool valor = Digitos(r, CampoGuia::ValorPensao, QStringLiteral("Valor da Pensão: "));
    if (percentual) {
        // Types P and N must carry no value: with type "P" and value 10000, message 0334 is
        // reported on the value field instead of running the percentage rule.
        if ((tipo == QLatin1String("P") || tipo == QLatin1String("N")) && valor
            && r.Vista(CampoGuia::ValorPensao).toLongLong() > 0)
            Regra(r, false, QStringLiteral("0334"), CampoGuia::ValorPensao);
        else
            Regra(r, res.ValidarPercentualPensao(), res.CodigoErro, CampoGuia::PercentualPensao);
    }
    if (valor) {
        // Types V and N must carry no percentage; a positive one gives 0335 on the percentage
        // field in place of the value rule.
        if ((tipo == QLatin1String("V") || tipo == QLatin1String("N")) && percentual
            && r.Vista(CampoGuia::PercentualPensao).toLongLong() > 0)
            Regra(r, false, QStringLiteral("0335"), CampoGuia::PercentualPensao);
        else
            Regra(r, res.ValidarValorPensao(), res.CodigoErro, CampoGuia::ValorPensao);
    }
}

namespace {

// Labels of the twenty amounts in the order record 42 holds them: four groups (previous month,
// termination month, notice, termination fine) of the same five amounts.
const char* const RotulosValores[20] = {"Depósito FGTS Mês Anterior: ",
                                        "JAM Calculado Mês Anterior: ",
                                        "Multa Mês Anterior: ",
                                        "Contribuição Social Mês Anterior: ",
                                        "Multa Contribuição Social Mês Anterior: ",
                                        "Depósito FGTS Mês Rescisão: ",
                                        "JAM Calculado Mês Rescisão: ",
                                        "Multa Mês Rescisão: ",
                                        "Contribuição Social Mês Rescisão: ",
                                        "Multa Contribuição Social Mês Rescisão: ",
                                        "Depósito FGTS Aviso Prévio: ",
                                        "JAM Calculado Aviso Prévio: ",
                                        "Multa Aviso Prévio: ",
                                        "Contribuição Social Aviso Prévio: ",
                                        "Multa Contribuição Social Aviso Prévio: ",
                                        "Depósito FGTS Multa Rescisória: ",
                                        "JAM Calculado Multa Rescisória: ",
                                        "Multa Multa Rescisória: ",
                                        "Contribuição Social Multa Rescisória: ",
                                        "Multa Contribuição Social Multa Rescisória: "};

// A total or count of records 80 and 90 and what it is compared with: an
// amount (0 deposit … 6 balance), a count (10 + 0 for records 40 … 4 for
// records 46), or a count that must be zero (-1).
struct TCampoTotal {
    const char* Campo;
    const char* Rotulo;
    int Mensagem, Soma;
};

// A company's seven totals, compared with FEmpresa.Valores 0 to 6.
const TCampoTotal TotaisEmpresa[] = {{"Deposito", "Depósito FGTS: ", 315, 0},
                                     {"Jam", "JAM Calculado: ", 316, 1},
                                     {"Multa", "Multa: ", 317, 2},
                                     {"Contribuicao", "Contribução Social: ", 318, 3},
                                     {"MultaContribuicao", "Multa Contribução Social: ", 319, 4},
                                     {"Remuneracao", "Remuneração: ", 320, 5},
                                     {"BaseMulta", "Saldo Rescisório: ", 321, 6}};

// The file's totals list remuneration first and have no termination balance, so slot 6 is never
// compared at file level.
const TCampoTotal TotaisArquivo[] = {{"Remuneracao", "Total Remuneração: ", 320, 5},
                                     {"Deposito", "Total Depósito FGTS: ", 315, 0},
                                     {"Jam", "Total JAM Calculado: ", 316, 1},
                                     {"Multa", "Total Multa: ", 317, 2},
                                     {"Contribuicao", "Total Contribução Social: ", 318, 3},
                                     {"MultaContribuicao", "Total Multa Contribução Social: ", 319, 4}};

// The counts of records, the same in records 80 and 90.
const TCampoTotal Contagens[] = {{"Quantidade40", "Quantidade de Registro tipo 40: ", 322, 10},
                                 {"Quantidade42", "Quantidade de Registro tipo 42: ", 323, 11},
                                 {"Quantidade44", "Quantidade de Registro tipo 44: ", 324, 12},
                                 {"Quantidade45", "Quantidade de Registro tipo 45: ", 325, 13},
                                 {"Quantidade46", "Quantidade de Registro tipo 46: ", 326, 14},
                                 {"Quantidade50", "Quantidade de Registro tipo 50: ", 327, -1},
                                 {"Quantidade51", "Quantidade de Registro tipo 51: ", 328, -1}};

} // namespace

// Slot 1 counts records 42.
void TArqGuia::CamposValores(const TRegistroGuia& r)
{
    ++FEmpresa.Quantidades[1];
    // The service taker's rules on its values: no bond is built per record.
    const int tipoTomador = r.Vista(CampoGuia::TipoInscricaoTomador).toInt();
    const qint64 inscricaoTomador = r.Vista(CampoGuia::InscricaoTomador).toLongLong();
    // The taker's checks return a code or null; only a code is reported, against the named field.
    const auto regra = [&](const char* erro, const Layout::TCampoNomeado& campo) {
        if (erro)
            Regra(r, false, QString::fromLatin1(erro), r.Campo(campo));
    };
    if (Digitos(r, CampoGuia::TipoInscricaoTomador, QStringLiteral("Tipo Inscrição Tomador: ")))
        regra(TVinculo::ErroTipoTomador(tipoTomador, inscricaoTomador), CampoGuia::TipoInscricaoTomador);
    if (Digitos(r, CampoGuia::InscricaoTomador, QStringLiteral("Inscrição Tomador: ")))
        regra(TVinculo::ErroInscricaoTomador(tipoTomador, inscricaoTomador), CampoGuia::InscricaoTomador);
    const auto& valores = CampoGuia::Valores();
    // All twenty amounts get a digits check, with the label at the same index.
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        Digitos(r, valores[i], RotulosValores[i]);
    Branco(r, CampoGuia::Brancos);
    Sequencia(r, r.Indice);
    // A record with any finding adds nothing to the totals, so its company's record 80 is compared
    // with sums that leave it out.
    if (!FRegistroOk)
        return;
    // The amounts come in four lines of five: deposit, JAM, fine, contribution,
    // its fine. Each column's cents are added as integers (13 digits each).
    std::array<qint64, 5> centavos{};
    // Index i falls in column i % 5: indexes 0, 5, 10 and 15 are the four deposits. Four 13-digit
    // values fit well within qint64.
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        centavos[i % 5] += NumeroDoCampo(r.Vista(valores[i]));
    for (int i = 0; i < 5; ++i)
        FEmpresa.Valores[i] += Decimal::DeCentavos(centavos[i]);
}

void TArqGuia::CamposComplemento(const TRegistroGuia& r)
{
    // Type 44 counts in slot 2, 45 in slot 3, 46 in slot 4.
    ++FEmpresa.Quantidades[r.Tipo - 42];
    // Each item's competence and amount get only a digits check; complements add nothing to the
    // amount totals.
    for (int i = 1; i <= Layout::ItensComplemento; ++i) {
        Digitos(r, CampoGuia::Competencias()[i - 1], QStringLiteral("Competência: "));
        Digitos(r, CampoGuia::Depositos()[i - 1], QStringLiteral("Valor da Competência: "));
    }
    Sequencia(r, r.Indice);
}

void TArqGuia::CompararTotais(const TRegistroGuia& r, const TTotais& esperado, bool arquivo)
{
    // The amounts of the file or the company come first, then the seven counts common to both
    // records.
    std::vector<TCampoTotal> campos(arquivo ? std::begin(TotaisArquivo) : std::begin(TotaisEmpresa),
                                    arquivo ? std::end(TotaisArquivo) : std::end(TotaisEmpresa));
    campos.insert(campos.end(), std::begin(Contagens), std::end(Contagens));
    for (const TCampoTotal& c : campos) {
        // A field failing the digits check already has message 11 and is not compared.
        if (!Digitos(r, c.Campo, c.Rotulo))
            continue;
        const QString campo = r.Campo(c.Campo);
        bool confere;
        // Soma picks the comparison: -1 must be zero, 10 and above index the counts (12 is records
        // 44), below 10 index the amounts in cents.
        if (c.Soma < 0)
            confere = campo.toLongLong() == 0;
        else if (c.Soma >= 10)
            confere = campo.toLongLong() == esperado.Quantidades[c.Soma - 10];
        else
            confere = Centavos(campo) == esperado.Valores[c.Soma];
        Regra(r, confere, QString::number(c.Mensagem), campo);
    }
}

// The company's sums go into the file's before comparing, so the file totals include each company
// whether or not its record 80 matched. FEmpresa is not cleared here, only at the next record 10.
void TArqGuia::CamposTotalEmpresa(const TRegistroGuia& r)
{
    Regra(r, U::TodosNoves(r.Campo(CampoGuia::Noves), 36), QStringLiteral("0009"), CampoGuia::Noves);
    // All seven amounts and all five counts are carried into the file totals.
    for (int i = 0; i < 7; ++i)
        FArquivo.Valores[i] += FEmpresa.Valores[i];
    for (int i = 0; i < 5; ++i)
        FArquivo.Quantidades[i] += FEmpresa.Quantidades[i];
    CompararTotais(r, FEmpresa, false);
    Branco(r, CampoGuia::Brancos);
    Sequencia(r, r.Indice);
}

void TArqGuia::CamposTotalArquivo(const TRegistroGuia& r)
{
    // The trailer's filler must be nines over 51 characters, against 36 in record 80.
    Regra(r, U::TodosNoves(r.Campo(CampoGuia::Noves), 51), QStringLiteral("0009"), CampoGuia::Noves);
    CompararTotais(r, FArquivo, true);
    Branco(r, CampoGuia::Brancos);
    // The trailer's sequence number is told with the last company's context.
    Sequencia(r, r.Indice - 1);
}

// ---------------------------------------------------------------- record loaders

