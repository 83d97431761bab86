/*
 * Validates a fixed-width payroll file of records 00 (responsible party), 10 (company), 40
 * (worker), 43–45 (balance complements) and 90 (trailer), and loads it into the registration
 * tables. Medir reads the file once to size it and fingerprint it. Each later phase (structure,
 * inscriptions, content, storing) reads it again through Percorrer, which rejects a read whose
 * fingerprint differs. Per line, PreencherKey fills FChave and the carried company and worker
 * names that every finding's context uses. Per record, the checks fill new model objects so no
 * value leaks from one record to the next. Storing runs inside a savepoint, and any refusal rolls
 * back only that phase's rows.
 */
#include "exchange/TArqFolha.h"

#include "db/TIbxUtils.h"
#include "model/ConsultasGerais.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TComplementoSaldo.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TDiaUtil.h"
#include "model/TEmpresa.h"
#include "model/TInconsistencia.h"
#include "model/TIndices.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;
using K = Layout::CampoFolha;

namespace {

// Etapa picks one of these labels by stage number: 1, 2, or anything else for storing.
const QString EtapaValidarArquivo = QStringLiteral("Validando arquivo");
const QString EtapaValidarInformacoes = QStringLiteral("Validando informações");
const QString EtapaIncluir = QStringLiteral("Incluindo informações na base");

// Progress is told every so many lines: one queued signal per line would
// flood the window's thread on a large file.
constexpr int PassoProgresso = 256;
// This is the number of competence/amount items in each complement record; items are numbered from
// 1.
constexpr int ItensComplemento = Layout::ItensComplementoFolha;

// Only trailing spaces are removed, so "  AB  " becomes "  AB". Code fields read through other
// paths keep their leading blanks.
QString SemBrancosFinais(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    return texto.left(n);
}

// Only blanks (a short line's missing part counts as blank).
bool Branco(const QString& campo) { return SemBrancosFinais(campo).isEmpty(); }

// The field must be exactly `tamanho` characters long and made only of `c`. A trailer field of 50
// nines fails the 51-nine test.
bool Repetido(const QString& campo, QChar c, int tamanho)
{
    return campo.size() == tamanho && std::all_of(campo.begin(), campo.end(), [c](QChar x) { return x == c; });
}

// Digits read as a number; anything else is 0 (the checks tell it).
qint64 Numero(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    // Both the conversion and SoNumeros must accept the text, otherwise the result is 0. An empty
    // field gives 0 because the conversion fails on it.
    return ok && U::SoNumeros(texto) ? n : 0;
}

TDateTime DataCampo(const QString& texto) { return U::TextoParaData(texto, 0); }

// An empty field passes because all_of is true over no characters. "000" passes and " 0" does not.
bool ZerosOuVazio(const QString& campo)
{
    return std::all_of(campo.begin(), campo.end(), [](QChar c) { return c == u'0'; });
}

// Item k (1 to 14) of a complement record: competence "yyyymm" and amount.
QString Competencia(const TRegistroFolha& r, int k) { return r.Texto(Layout::CompetenciaFolha(k)); }
QString Remuneracao(const TRegistroFolha& r, int k) { return r.Texto(Layout::RemuneracaoFolha(k)); }
// An item counts as absent when both its competence and its amount are only zeros or empty.
bool ItemVazio(const TRegistroFolha& r, int k)
{
    return ZerosOuVazio(Competencia(r, k)) && ZerosOuVazio(Remuneracao(r, k));
}
// "mmyyyy" of a competence "yyyymm".
QString MesAno(const QString& competencia) { return competencia.mid(4, 2) + competencia.left(4); }

// Only the last four characters are read. The code "0253" is recorded as finding 253.
int Codigo(const QString& codigo) { return codigo.right(4).toInt(); }

// A character no Windows-1252 byte gives (the decoder's stand-ins for the
// five undefined bytes).
bool ForaDaPagina(const QString& linha)
{
    return std::any_of(linha.begin(), linha.end(), [](QChar c) {
        return (c.unicode() >= 0x80 && c.unicode() <= 0x9f) || c == QChar::ReplacementCharacter;
    });
}

// The header and the company records carry the same address fields.
void PreencherEndereco(const TRegistroFolha& r, TEstabelecimento& e)
{
    // Names and street text lose their trailing blanks. CEP, UF, DDD and phone keep the field text
    // as it is, so their rules see the raw columns.
    TEndereco* endereco = e.GetEndereco();
    endereco->Logradouro = SemBrancosFinais(r.Texto(K::Logradouro));
    endereco->Bairro = SemBrancosFinais(r.Texto(K::Bairro));
    endereco->CEP = r.Texto(K::Cep);
    endereco->Localidade = SemBrancosFinais(r.Texto(K::Localidade));
    endereco->UF = r.Texto(K::Uf);
    e.DDD = r.Texto(K::Ddd);
    e.Telefone = r.Texto(K::Telefone);
}

bool EhTrabalhador(int tipo) { return tipo == 40 || tipo == 43 || tipo == 44 || tipo == 45; }
// The complement records 43, 44 and 45 count as worker records in EhTrabalhador because they carry
// the same bond key. PreencherComplemento numbers them 1 to 3.
bool EhComplemento(int tipo) { return tipo >= 43 && tipo <= 45; }

} // namespace

// The registration as it stood before phase 4, read once: which companies and
// bonds a record replaces instead of adding, and which workers it only updates.
struct TArqFolha::TCadastroExistente {
    // A bond key is flattened to numbers so it can be hashed into a QSet.
    struct TChave {
        qint64 Empresa = 0;
        qint64 PIS = 0;
        int Categoria = 0;
        qint64 Admissao = 0;
        bool operator==(const TChave&) const = default;
    };
    QSet<qint64> Empresas;
    QSet<TChave> Vinculos;
    QSet<qint64> Trabalhadores;
    // This is true only when no company and no bond were found before storing began.
    bool Vazio = true;

    // The type followed by the 14-digit inscription, as one number.
    static qint64 ChaveEmpresa(int tipo, qint64 inscricao) { return tipo * 100000000000000LL + inscricao; }
    // The admission date enters the key as the rounded day value of DateOf. Two admissions on the
    // same day therefore compare equal, whatever their time part. For example, type 1 with
    // inscription 12345678000190 becomes company key 112345678000190.
    static TChave ChaveVinculo(const TChaveVinculo& c)
    {
        return {ChaveEmpresa(c.TipoInscricao, c.Inscricao), c.PIS, c.Categoria, qRound64(DateOf(c.DataAdmissao))};
    }
};

// All four fields feed the hash, matching the defaulted operator==, so equal keys land in the same
// bucket of the set.
size_t qHash(const TArqFolha::TCadastroExistente::TChave& v, size_t semente = 0)
{
    return qHashMulti(semente, v.Empresa, v.PIS, v.Categoria, v.Admissao);
}

// Findings from this file are stored under the payroll kind.
TArqFolha::TArqFolha(TIbxUtils& banco) : TArquivoLido(banco, InconsistenciaFolha) {}

TArqFolha::~TArqFolha() = default;

// An unknown type still leaves a record, but with no format and Tipo -1, and the call returns
// false. Only the structure phase tests the result; the later phases run only after every line's
// type was found known.
bool TArqFolha::LerLinha(const QString& linha, TRegistroFolha& registro)
{
    const QString tipo = Layout::Folha().TipoDe(linha);
    const Layout::TFormato* formato = Layout::Folha().Registro(tipo);
    registro = TRegistroFolha(formato, linha);
    registro.Tipo = formato ? tipo.toInt() : -1;
    return formato != nullptr;
}

// Every per-run field is reset and the model objects are made anew, so one TArqFolha can run
// several files. FComplemento must exist before the storing phase's AtualizarTotais.
void TArqFolha::Preparar()
{
    FChaves.clear();
    FQuantidade = 0;
    FPrimeiraLinha.clear();
    FTiposIniciais = {};
    FTipoFinal.clear();
    FImpressao = 0;
    FChave = FCabecalho = {};
    FNomeEmpresa.clear();
    FDadosTrabalhador = {};
    FCompetencias.clear();
    FAdmissoes.clear();
    FTipoEmpresaAnterior = 0;
    FInscricaoEmpresaAnterior.clear();
    FFpasEmpresa.clear();
    FTrabalhadorAnterior = {};
    FPosicao = FMaximo = 0;
    FResponsavel = std::make_unique<TResponsavel>(*Utils);
    FEmpresa = std::make_unique<TEmpresa>(*Utils);
    FTrabalhador = std::make_unique<TTrabalhador>(*Utils);
    FTrabalhador->CarregaRelacionados = false;
    FComplemento = std::make_unique<TComplementoSaldo>(*Utils);
    FComplemento->CarregaRelacionados = false;
    FAlteracao = std::make_unique<TAlteracaoCadastral>(*Utils);
    FConta = std::make_unique<TContaSaldoTrabalhador>(*Utils);
    FDiasUteis = std::make_unique<TDiaUtil>(*Utils);
    FIndices = std::make_unique<TIndices>(*Utils);
    // Both validity flags start true and only findings clear them.
    FArquivoValido = FRegistroValido = true;
}

// The Final guard in Importar runs this on every exit, an exception included, so the model objects
// and per-worker lists never outlive a run.
void TArqFolha::Liberar()
{
    FResponsavel.reset();
    FEmpresa.reset();
    FTrabalhador.reset();
    FComplemento.reset();
    FAlteracao.reset();
    FConta.reset();
    FDiasUteis.reset();
    FIndices.reset();
    FAdmissoes.clear();
    FCompetencias.clear();
}

void TArqFolha::VerificarCancelamento() const
{
    if (FTarefa)
        FTarefa->VerificarCancelamento();
}

void TArqFolha::Avancar()
{
    // For example, with FMaximo 1000, progress is sent at 256, 512 and 768, and at every position
    // from 1000 onward.
    ++FPosicao;
    if (FTarefa && (FPosicao % PassoProgresso == 0 || FPosicao >= FMaximo))
        FTarefa->Progredir(FPosicao, FMaximo);
}

void TArqFolha::Etapa(int etapa)
{
    if (!FTarefa)
        return;
    // The current position is sent again with the new label, so the bar's text and value change
    // together.
    FTarefa->Etapa(etapa == 1 ? EtapaValidarArquivo : etapa == 2 ? EtapaValidarInformacoes : EtapaIncluir);
    FTarefa->Progredir(FPosicao, FMaximo);
}

bool TArqFolha::Importar()
{
    // NumeroArquivo is set again here, so findings go under the payroll kind even if something
    // changed it after construction.
    NumeroArquivo = InconsistenciaFolha;
    LimparInconsistencias();
    Preparar();
    // Every check of every line asks the same few questions of the reference tables.
    TMemoriaReferencias referencias(*Utils);
    struct Final {
        TArqFolha& a;
        ~Final()
        {
            a.Liberar();
            a.Fechar();
        }
    } final{*this};

    Etapa(1);
    if (!Medir())
        return false;
    // There are five steps per record: two in the structure phase (the read and the order walk)
    // and one each in inscriptions, content and storing. RegistrosArvore adds the tree's share.
    // For example, 100 records with RegistrosArvore 0 give 500; the storing phase raises the total
    // for each new company or bond.
    FMaximo = 5 * FQuantidade + RegistrosArvore;

    // Each phase runs only after the one before it succeeds. CodigoErro keeps whatever code was
    // set unless every phase passes.
    const bool sucesso = ValidarEstrutura() && ValidarInscricoes() && ValidarConteudo() && GravarRegistros();
    if (sucesso)
        CodigoErro.clear();
    else
        FChaves.clear();
    return sucesso;
}

// The first read: whether the file can be read within the limits and holds
// only Windows-1252 characters, and where its records end.
bool TArqFolha::Medir()
{
    TLeitorLinhasTroca leitor(Limites);
    if (!ValidarArquivo(true) || !leitor.Abrir(NomeArquivo)) {
        Registrar(TNivel::Arquivo, -1, 151, NomeArquivo);
        return false;
    }
    int indefinida = -1;
    QString linha;
    for (int i = 0; leitor.Proxima(linha); ++i) {
        if (indefinida < 0 && ForaDaPagina(linha))
            indefinida = i;
        // Trailing lines without the end mark (an empty last line) are not records.
        if (Layout::MarcaFinalFolha(linha) == QLatin1String("*")) {
            FQuantidade = i + 1;
            FTipoFinal = Layout::Folha().TipoDe(linha);
        }
        // The first line is kept so the header context can be built before any phase has parsed
        // the file.
        if (i == 0)
            FPrimeiraLinha = linha;
        // Only the first few types are kept; the structure phase checks them for 00, 10 and 40.
        if (i < static_cast<int>(FTiposIniciais.size()))
            FTiposIniciais[i] = Layout::Folha().TipoDe(linha);
    }
    if (leitor.Falhou()) {
        Registrar(TNivel::Arquivo, -1, 151, NomeArquivo);
        return false;
    }
    // A byte Windows-1252 leaves undefined has no place in any field, and no
    // finding could store the text around it.
    if (indefinida >= 0) {
        Registrar(TNivel::Arquivo, indefinida, 151, NomeArquivo);
        return false;
    }
    // Without a marked record, the first line is not a record, so no finding may take header data
    // from it.
    if (FQuantidade == 0)
        FPrimeiraLinha.clear();
    // The fingerprint of this read is what later reads must match.
    FImpressao = leitor.Impressao();
    MarcarAberto();
    return true;
}

// One more read of the records, each handed with its index until `porLinha`
// says stop. A read that fails, or a whole read that finds other bytes than
// the first, is a file changed under the run: Ilegivel, and the caller
// records that the file cannot be read.
TArqFolha::TPercurso TArqFolha::Percorrer(const std::function<bool(int, const QString&)>& porLinha)
{
    // Lines past FQuantidade are still read but never handed over, so the fingerprint compared at
    // the end covers the whole file. An interrupted read returns before any comparison.
    TLeitorLinhasTroca leitor(Limites);
    if (!leitor.Abrir(NomeArquivo))
        return TPercurso::Ilegivel;
    QString linha;
    for (int i = 0; leitor.Proxima(linha); ++i)
        if (i < FQuantidade && !porLinha(i, linha))
            return TPercurso::Interrompido;
    return !leitor.Falhou() && leitor.Impressao() == FImpressao ? TPercurso::Completo : TPercurso::Ilegivel;
}

// Findings ---------------------------------------------------------------

void TArqFolha::GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha)
{
    // FRegistroValido is reset at the start of each record in the content phase. FArquivoValido is
    // never reset within a run, and it is what the phases return.
    FRegistroValido = FArquivoValido = false;
    TArquivo::GravarInconsistencia(dados, mensagem, linha);
}

TDadosInconsistencia TArqFolha::Contexto(TNivel nivel, const QString& conteudo,
                                         const QString& registro) const
{
    TDadosInconsistencia d;
    d.Conteudo = conteudo;
    if (nivel == TNivel::Arquivo)
        return d;
    if (nivel == TNivel::ArquivoResponsavel) {
        // The structure is not known yet: line 1 as it stands.
        if (TRegistroFolha l; LerLinha(FPrimeiraLinha, l) && l.Tipo == 0) {
            d.TipoInscricaoResponsavel = l.Texto(K::TipoInscricao);
            d.InscricaoResponsavel = l.Texto(K::Inscricao);
            d.NomeResponsavel = l.Texto(K::Nome);
        }
        return d;
    }
    if (FCabecalho[0] == QLatin1String("00")) {
        d.TipoInscricaoResponsavel = FCabecalho[1];
        d.InscricaoResponsavel = FCabecalho[2];
        d.NomeResponsavel = FCabecalho[3];
    }
    if (nivel == TNivel::Cabecalho) {
        // The trailer's findings pass "90" here, and everything else at this level shows as "00".
        d.Registro = registro.isEmpty() ? QStringLiteral("00") : registro;
        return d;
    }
    // Every finding of these levels is about the line at hand.
    const TRegRegistro& k = FChave;
    // Worker and complement findings show their own record type from FChave, while company
    // findings always show "10".
    d.Registro = nivel == TNivel::Empresa ? QStringLiteral("10") : k[0];
    d.TipoInscricaoEmpresa = k[1];
    d.InscricaoEmpresa = k[2];
    d.NomeEmpresa = k[3];
    if (nivel == TNivel::Trabalhador) {
        d.PIS = k[4];
        d.Categoria = k[5];
        d.DataAdmissao = k[6];
        d.NomeEmpregado = k[7];
    }
    return d;
}

void TArqFolha::Registrar(TNivel nivel, int indice, int mensagem, const QString& conteudo, const QString& registro)
{
    GravarInconsistencia(Contexto(nivel, conteudo, registro), mensagem, indice + 1);
}

void TArqFolha::RegistrarCodigo(TNivel nivel, int indice, const QString& codigo, const QString& conteudo,
                                const QString& registro)
{
    Registrar(nivel, indice, Codigo(codigo), conteudo, registro);
}

bool TArqFolha::Digitos(TNivel nivel, int indice, const QString& texto, const QString& rotulo, bool inteiro)
{
    // The converted value is discarded; only the error code each conversion leaves in
    // ErroConversao is used.
    if (inteiro)
        U::TextoParaInteiroValidado(texto);
    else
        U::TextoParaValorValidado(texto);
    if (ErroConversao.isEmpty())
        return true;
    RegistrarCodigo(nivel, indice, ErroConversao, rotulo + texto);
    return false;
}

bool TArqFolha::Data(TNivel nivel, int indice, const QString& texto, const QString& rotulo)
{
    // An empty code means the text passed the date format.
    const QString erro = ErroFormatoData(texto);
    if (erro.isEmpty())
        return true;
    RegistrarCodigo(nivel, indice, erro, rotulo + texto);
    return false;
}

bool TArqFolha::Regra(TNivel nivel, int indice, bool aprovada, const QString& codigo, const QString& conteudo)
{
    // A failed rule with an empty code records nothing but still returns false, so callers that
    // chain on the result skip the checks that depend on it.
    if (!aprovada && !codigo.isEmpty())
        RegistrarCodigo(nivel, indice, codigo, conteudo);
    return aprovada;
}

void TArqFolha::Brancos(TNivel nivel, int indice, const QString& campo, const QString& registro)
{
    // Any non-blank character in a filler field gives finding 9, showing the whole field.
    if (!Branco(campo))
        Registrar(nivel, indice, 9, campo, registro);
}

void TArqFolha::Fim(TNivel nivel, int indice, const TRegistroFolha& r, const QString& registro)
{
    const QString marca = r.Texto(K::Fim);
    // Finding 211 shows what the record actually has where "*" should be.
    if (marca != QLatin1String("*"))
        Registrar(nivel, indice, 211, marca, registro);
}

// Phase 1: structure ------------------------------------------------------

void TArqFolha::PreencherKey(int indice, const TRegistroFolha& r)
{
    if (indice == 0) {
        FNomeEmpresa.clear();
        FDadosTrabalhador = {};
    }
    TRegRegistro& k = FChave;
    k = {};
    k[0] = r.Texto(K::TipoRegistro);
    if (r.Tipo == 0) {
        k[1] = r.Texto(K::TipoInscricao);
        k[2] = r.Texto(K::Inscricao);
        k[3] = r.Texto(K::Nome);
        if (indice == 0)
            FCabecalho = k;
    } else if (r.Tipo == 10) {
        k[1] = r.Texto(K::TipoInscricao);
        k[2] = r.Texto(K::Inscricao);
        // The company name is kept for every following worker and complement until the next record
        // 10.
        k[3] = FNomeEmpresa = r.Texto(K::RazaoSocial);
    } else if (EhTrabalhador(r.Tipo)) {
        k[1] = r.Texto(K::TipoInscricao);
        k[2] = r.Texto(K::Inscricao);
        k[3] = FNomeEmpresa;
        k[4] = r.Texto(K::Pis);
        k[5] = r.Texto(K::Categoria);
        k[6] = r.Texto(K::DataAdmissao);
        // A complement names the worker of the record 40 above it.
        if (r.Tipo == 40)
            FDadosTrabalhador = {r.Texto(K::Nome), r.Texto(K::DataNascimento), r.Texto(K::CodigoMovimentacao)};
        // Slots 7 to 9 take the name, birth date and movement code of the last record 40.
        for (int s = 7; s <= 9; ++s)
            k[s] = FDadosTrabalhador[s - 7];
    }
}

// Every line must be of a known type (the first that is not ends the phase);
// then the order of the types is walked, one line behind the read, and its
// first fault told only when every type was known.
bool TArqFolha::ValidarEstrutura()
{
    Etapa(1);
    const int n = FQuantidade;
    if (n < 4 || FTiposIniciais[0] != QLatin1String("00") || FTiposIniciais[1] != QLatin1String("10")
        || FTiposIniciais[2] != QLatin1String("40") || FTipoFinal != QLatin1String("90")) {
        Registrar(n >= 1 && FTiposIniciais[0] == QLatin1String("00") ? TNivel::ArquivoResponsavel : TNivel::Arquivo,
                  -1, 385);
        return false;
    }
    int cabecalhos = 0, trailers = 0;
    int falha = -1; // the line the first order fault is told at
    // The types 00,10,40,43,10,40,90 pass. In 00,10,10 a company is followed by something other
    // than a worker, so the fault is told at the second 10. A 90 before the end, or a second 00 or
    // 90, is told at its own line.
    const auto caminhar = [&](int i, int tipo, int seguinte) {
        VerificarCancelamento();
        Avancar();
        cabecalhos += tipo == 0;
        trailers += tipo == 90;
        if ((tipo == 90 && i != n - 1) || (tipo == 0 && cabecalhos > 1) || (tipo == 90 && trailers > 1))
            falha = i;
        else if ((tipo == 10 && seguinte != 40)
                 || (EhTrabalhador(tipo) && seguinte != 10 && !EhTrabalhador(seguinte) && seguinte != 90))
            falha = i + 1;
    };
    int anterior = -1;
    bool desconhecida = false;
    TRegistroFolha r;
    const TPercurso percurso = Percorrer([&](int i, const QString& linha) {
        VerificarCancelamento();
        Avancar();
        if (!LerLinha(linha, r)) {
            Registrar(TNivel::ArquivoResponsavel, i, 113, Layout::Folha().TipoDe(linha));
            desconhecida = true;
            return false;
        }
        // The walk stays one line behind because each rule needs the next type. After the first
        // fault it stops walking but keeps reading, so an unknown type further on still ends the
        // phase with finding 113.
        if (i > 0 && falha < 0)
            caminhar(i - 1, anterior, r.Tipo);
        anterior = r.Tipo;
        return true;
    });
    if (desconhecida)
        return false;
    if (percurso == TPercurso::Ilegivel) {
        Registrar(TNivel::Arquivo, -1, 151, NomeArquivo);
        return false;
    }
    // The last line is walked here with -1 as the next type. The quick test guarantees that line
    // is a 90, so no "next" rule applies to it.
    if (falha < 0)
        caminhar(n - 1, anterior, -1);
    // Only the first order fault is recorded, with finding 135.
    if (falha >= 0)
        Registrar(TNivel::ArquivoResponsavel, falha, 135);
    return FArquivoValido;
}

// Phase 2: inscriptions ---------------------------------------------------

bool TArqFolha::ValidarInscricoes()
{
    // The stage label stays on file validation, and each record's checks read its key from FChave.
    TRegistroFolha r;
    const TPercurso percurso = Percorrer([&](int i, const QString& linha) {
        VerificarCancelamento();
        Avancar();
        LerLinha(linha, r);
        PreencherKey(i, r);
        ValidarInscricoesLinha(i, r.Tipo);
        // This phase never stops early: every line's key fields are checked.
        return true;
    });
    if (percurso == TPercurso::Ilegivel)
        Registrar(TNivel::Arquivo, -1, 151, NomeArquivo);
    return FArquivoValido;
}

void TArqFolha::ValidarInscricoesLinha(int i, int tipo)
{
    const TRegRegistro& k = FChave;
    if (tipo == 40) // the birth-date rule of phase 3 asks every admission of the file
        FAdmissoes[Numero(k[4])].append({40, Numero(k[4]), DataCampo(k[6])});
    if (tipo == 90)
        return;
    // Scratch objects of this element alone.
    TEstabelecimento rascunho(*Utils);
    TTrabalhador trabalhador(*Utils);
    trabalhador.CarregaRelacionados = false;
    const TNivel nivel = tipo == 0 ? TNivel::Cabecalho : tipo == 10 ? TNivel::Empresa : TNivel::Trabalhador;
    // The conversion leaves its own code in ErroConversao. A type that does not convert records
    // that code, and the type rule is skipped.
    rascunho.TipoInscricao = U::TextoParaInteiroValidado(k[1]);
    if (!ErroConversao.isEmpty())
        RegistrarCodigo(nivel, i, ErroConversao, QStringLiteral("Tipo de Inscrição: ") + k[1]);
    else
        Regra(nivel, i, rascunho.ValidarTipoInscricao(), rascunho.CodigoErro, k[1]);
    if (Digitos(nivel, i, k[2], QStringLiteral("Inscrição: "), false)) {
        rascunho.Inscricao = k[2];
        Regra(nivel, i, rascunho.ValidarInscricao(), rascunho.CodigoErro, k[2]);
    }
    if (!EhTrabalhador(tipo))
        return;
    if (Digitos(nivel, i, k[4], QStringLiteral("PIS/PASEP: "), false)) {
        trabalhador.PIS = k[4];
        Regra(nivel, i, trabalhador.ValidarPIS(), trabalhador.CodigoErro, k[4]);
    }
    // A date in the right form that SituacaoData rates 2 is recorded as finding 43.
    if (Data(nivel, i, k[6], QStringLiteral("Data de Admissão: ")) && U::SituacaoData(DataCampo(k[6])) == 2)
        Registrar(nivel, i, 43, k[6]);
    Digitos(nivel, i, k[5], QStringLiteral("Categoria: "));
}

// Phase 3: content --------------------------------------------------------

bool TArqFolha::ValidarConteudo()
{
    Etapa(2);
    // The registration dates are read once per run. Each worker's bond receives them through
    // DefinirDatas.
    FDatas = std::make_unique<TDatasCadastro>(TDatasCadastro::Ler(*Utils));
    TRegistroFolha r;
    const TPercurso percurso = Percorrer([&](int i, const QString& linha) {
        VerificarCancelamento();
        Avancar();
        LerLinha(linha, r);
        PreencherKey(i, r);
        // The content phase ends early only when ValidarRegistro returns false, that is on a
        // record order fault.
        return ValidarRegistro(r, i);
    });
    FAdmissoes.clear(); // only this phase asks it
    if (percurso == TPercurso::Ilegivel)
        Registrar(TNivel::Arquivo, -1, 151, NomeArquivo);
    return FArquivoValido;
}

// One record's checks; false when its place in the file ends the phase.
bool TArqFolha::ValidarRegistro(const TRegistroFolha& r, int i)
{
    FRegistroValido = true;
    // The trailer's 51 nines are checked before the order checks, so this finding is kept even if
    // the order check then stops the phase.
    if (r.Tipo == 90 && !Repetido(r.Texto(K::Noves), u'9', 51))
        Registrar(TNivel::Cabecalho, i, 10, r.Texto(K::Noves), QStringLiteral("90"));
    if (!ValidarSequencia(r, i))
        return false;
    switch (r.Tipo) {
    case 0:
        ValidarCabecalho(r, i);
        break;
    case 10:
        ValidarEmpresa(r, i);
        break;
    case 40:
        ValidarTrabalhador(r, i);
        // The competence set is emptied at each worker, so duplicate competences are looked for
        // only among that worker's complements.
        FCompetencias.clear();
        break;
    case 90:
        ValidarTrailer(r, i);
        break;
    default:
        ValidarComplemento(r, i);
    }
    return true;
}

bool TArqFolha::ValidarSequencia(const TRegistroFolha& r, int indice)
{
    const TRegRegistro& k = FChave;
    bool valido = true;
    const auto falha = [&](TNivel nivel, int mensagem) {
        Registrar(nivel, indice, mensagem);
        valido = false;
    };
    if (r.Tipo == 10) {
        // Companies must rise by type followed by inscription, read as one number. For example, a
        // company 1/00000000000191 after 1/12345678000190 gets finding 232, and the same company
        // twice gets finding 386.
        const qint64 chave = Numero(k[1] + k[2]);
        const qint64 anterior = FInscricaoEmpresaAnterior.isEmpty()
            ? 0
            : Numero(QString::number(FTipoEmpresaAnterior) + FInscricaoEmpresaAnterior);
        if (chave < anterior)
            falha(TNivel::Empresa, 232);
        else if (k[1].toInt() == FTipoEmpresaAnterior && k[2] == FInscricaoEmpresaAnterior)
            falha(TNivel::Empresa, 386);
        // The company is remembered even when it failed, so the next record is compared with this
        // one.
        FTipoEmpresaAnterior = k[1].toInt();
        FInscricaoEmpresaAnterior = k[2];
        FFpasEmpresa = r.Texto(K::Fpas);
    } else if (r.Tipo == 40) {
        // A worker under a different inscription than the last company gets finding 349.
        if (k[1].toInt() != FTipoEmpresaAnterior || k[2] != FInscricaoEmpresaAnterior)
            falha(TNivel::Trabalhador, 349);
        const TTrabalhadorAnterior& a = FTrabalhadorAnterior;
        // Within one company, workers must rise by PIS, then admission date, then category; a step
        // back gives finding 232. A bond key identical to the previous worker's gives finding 359.
        if (valido && a.Existe && k[2] == a.Inscricao) {
            const qint64 pis = Numero(k[4]), pisAnterior = Numero(a.PIS);
            const TDateTime admissao = DataCampo(k[6]), admissaoAnterior = DataCampo(a.Admissao);
            if (pis < pisAnterior || (pis == pisAnterior && admissao < admissaoAnterior)
                || (pis == pisAnterior && admissao == admissaoAnterior && k[5].toInt() < a.Categoria.toInt()))
                falha(TNivel::Trabalhador, 232);
        }
        if (valido && a.Existe && k[1] == a.Tipo && k[2] == a.Inscricao && k[4] == a.PIS && k[6] == a.Admissao
            && k[5] == a.Categoria)
            falha(TNivel::Trabalhador, 359);
        // The worker is remembered even when it failed, so its complements are compared with it.
        FTrabalhadorAnterior = {k[1], k[2], k[4], k[5], k[6], true};
    } else if (EhComplemento(r.Tipo)) {
        const TTrabalhadorAnterior& a = FTrabalhadorAnterior;
        // A complement whose key differs from the last worker's in any field gets finding 349.
        if (k[1] != a.Tipo || k[2] != a.Inscricao || k[4] != a.PIS || k[5] != a.Categoria || k[6] != a.Admissao)
            falha(TNivel::Trabalhador, 349);
    }
    return valido;
}

// Each record fills an object of its own: nothing of the record before can
// reach a rule of this one.
void TArqFolha::PreencherResponsavel(const TRegistroFolha& r)
{
    FResponsavel = std::make_unique<TResponsavel>(*Utils);
    TResponsavel& e = *FResponsavel;
    // A non-digit type or option reads as 0 here, and the rule on that field reports it.
    e.TipoInscricao = static_cast<int>(Numero(r.Texto(K::TipoInscricao)));
    e.Inscricao = r.Texto(K::Inscricao);
    e.RazaoSocial = SemBrancosFinais(r.Texto(K::Nome));
    e.Contato = SemBrancosFinais(r.Texto(K::Contato));
    PreencherEndereco(r, e);
    e.Email = SemBrancosFinais(r.Texto(K::Email));
    e.DataRecolhimento = DataCampo(r.Texto(K::DataRecolhimento));
    e.EstadoEmpresa = QStringLiteral("R");
}

void TArqFolha::PreencherEmpresa(const TRegistroFolha& r)
{
    FEmpresa = std::make_unique<TEmpresa>(*Utils);
    TEmpresa& e = *FEmpresa;
    e.TipoInscricao = static_cast<int>(Numero(r.Texto(K::TipoInscricao)));
    e.Inscricao = r.Texto(K::Inscricao);
    e.RazaoSocial = SemBrancosFinais(r.Texto(K::RazaoSocial));
    PreencherEndereco(r, e);
    e.CNAE = r.Texto(K::Cnae);
    e.OpcaoSimples = static_cast<int>(Numero(r.Texto(K::Simples)));
    e.FPAS = r.Texto(K::Fpas);
}

void TArqFolha::ValidarEndereco(TNivel nivel, int i, TEstabelecimento& e, const TRegistroFolha& r)
{
    TEndereco* end = e.GetEndereco();
    Regra(nivel, i, end->ValidarLogradouro(), end->CodigoErro, r.Texto(K::Logradouro));
    Regra(nivel, i, end->ValidarBairro(), end->CodigoErro, r.Texto(K::Bairro));
    const QString cep = r.Texto(K::Cep);
    if (Digitos(nivel, i, cep, QStringLiteral("CEP: "), false))
        Regra(nivel, i, end->ValidarCEP(), end->CodigoErro, cep);
    Regra(nivel, i, end->ValidarLocalidade(), end->CodigoErro, r.Texto(K::Localidade));
    Regra(nivel, i, end->ValidarUF(), end->CodigoErro, r.Texto(K::Uf));
}

void TArqFolha::ValidarCabecalho(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Cabecalho;
    PreencherResponsavel(r);
    TResponsavel& e = *FResponsavel;
    const QString remessa = r.Texto(K::TipoRemessa);
    // The remittance type must be digits and equal to 2, otherwise it gets finding 131.
    if (Digitos(n, i, remessa, QStringLiteral("Tipo Remessa: ")) && Numero(remessa) != 2)
        Registrar(n, i, 131, remessa);
    Regra(n, i, e.ValidarTipoInscricao(), e.CodigoErro, r.Texto(K::TipoInscricao));
    Regra(n, i, e.ValidarInscricao(), e.CodigoErro, r.Texto(K::Inscricao));
    Regra(n, i, e.ValidarRazaoSocial(true), e.CodigoErro, r.Texto(K::Nome));
    // The digit test covers the DDD and phone columns together. The DDD rule still runs when that
    // test fails.
    if (Digitos(n, i, r.Trecho(K::Ddd, K::Telefone), QStringLiteral("Telefone: "), false))
        Regra(n, i, e.ValidarTelefone(), e.CodigoErro, e.Telefone);
    Regra(n, i, e.ValidarDDD(), e.CodigoErro, e.DDD);
    Regra(n, i, e.ValidarContato(), e.CodigoErro, r.Texto(K::Contato));
    Regra(n, i, e.ValidarEmail(), e.CodigoErro, r.Texto(K::Email));
    ValidarEndereco(n, i, e, r);
    ValidarDataPagamento(r, i);
    Brancos(n, i, r.Texto(K::Brancos1));
    Brancos(n, i, r.Texto(K::Brancos2));
    Fim(n, i, r);
}

// The payment-date checks stop at the first that fails: one finding per file.
void TArqFolha::ValidarDataPagamento(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Cabecalho;
    const QString texto = r.Texto(K::DataRecolhimento);
    const QString rotulo = QStringLiteral("Data Recolhimento: ") + texto;
    const TDateTime data = DataCampo(texto);
    // For example, a date of blanks or zeros gives finding 62. A wrong length, non-digits, an
    // invalid date or a situation other than 0 gives 63. A date outside the prorata period gives
    // 201, and one that is not a working day gives 397.
    if (data == DataNula && ZerosOuVazio(texto.trimmed()))
        Registrar(n, i, 62, rotulo);
    else if (texto.size() != 8 || !U::SoNumeros(texto) || data == DataInvalida || U::SituacaoData(data) != 0)
        Registrar(n, i, 63, rotulo);
    else if (!ConsultasGerais::DentroPeriodoProrata(*Utils, data))
        Registrar(n, i, 201, texto);
    else if (!FDiasUteis->EhDiaUtil(data))
        Registrar(n, i, 397, texto);
}

void TArqFolha::ValidarEmpresa(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Empresa;
    PreencherEmpresa(r);
    TEmpresa& e = *FEmpresa;
    Regra(n, i, e.ValidarTipoInscricao(), e.CodigoErro, r.Texto(K::TipoInscricao));
    Regra(n, i, e.ValidarInscricao(), e.CodigoErro, r.Texto(K::Inscricao));
    Regra(n, i, e.ValidarRazaoSocial(true), e.CodigoErro, r.Texto(K::RazaoSocial));
    if (Digitos(n, i, r.Trecho(K::Ddd, K::Telefone), QStringLiteral("Telefone: "), false))
        Regra(n, i, e.ValidarTelefone(), e.CodigoErro, e.Telefone);
    if (Digitos(n, i, e.CNAE, QStringLiteral("CNAE: "), false))
        Regra(n, i, e.ValidarCNAE(), e.CodigoErro, e.CNAE);
    if (Digitos(n, i, r.Texto(K::Simples), QStringLiteral("Simples: ")))
        Regra(n, i, e.ValidarSimples(), e.CodigoErro, r.Texto(K::Simples));
    if (Digitos(n, i, e.FPAS, QStringLiteral("FPAS: ")))
        Regra(n, i, e.ValidarFPAS(), e.CodigoErro, e.FPAS);
    Regra(n, i, e.ValidarDDD(), e.CodigoErro, e.DDD);
    ValidarEndereco(n, i, e, r);
    Brancos(n, i, r.Texto(K::Brancos1));
    const QString zeros = r.Texto(K::Zeros);
    // The reserved field must be exactly 36 zeros, otherwise it gets finding 13.
    if (!Repetido(zeros, u'0', 36))
        Registrar(n, i, 13, zeros);
    Fim(n, i, r);
}

void TArqFolha::PreencherTrabalhador(const TRegistroFolha& r)
{
    FTrabalhador = std::make_unique<TTrabalhador>(*Utils);
    FTrabalhador->CarregaRelacionados = false;
    TTrabalhador& t = *FTrabalhador;
    TVinculo* v = t.GetVinculo();
    TRescisao* res = v->GetRescisao();
    // A document field that converts to zero is stored empty, without trailing blanks.
    const auto documento = [&](K campo) { return SemBrancosFinais(U::ZeroParaVazio(r.Texto(campo))); };
    t.PIS = r.Texto(K::Pis);
    t.Nome = SemBrancosFinais(r.Texto(K::Nome));
    t.CTPS = documento(K::NumeroCtps);
    t.SerieCTPS = documento(K::SerieCtps);
    t.Sexo = static_cast<int>(Numero(r.Texto(K::Sexo)));
    const QString grau = r.Texto(K::GrauInstrucao);
    // A digit-only degree loses its leading zeros, so "03" becomes "3". Any other text is kept as
    // it is for the rule to judge.
    t.GrauInstrucao = U::SoNumeros(grau) && !grau.isEmpty() ? QString::number(Numero(grau)) : grau;
    t.DataNascimento = DataCampo(r.Texto(K::DataNascimento));
    t.CPF = documento(K::Cpf);

    v->TipoInscricao = static_cast<int>(Numero(r.Texto(K::TipoInscricao)));
    v->Inscricao = Numero(r.Texto(K::Inscricao));
    v->PIS = Numero(t.PIS);
    v->Categoria = static_cast<int>(Numero(r.Texto(K::Categoria)));
    v->DataAdmissao = DataCampo(r.Texto(K::DataAdmissao));
    v->TipoInscricaoTomador = static_cast<int>(Numero(r.Texto(K::TipoInscricaoTomador)));
    v->InscricaoTomador = Numero(r.Texto(K::InscricaoTomador));
    v->HorasSemanais = static_cast<int>(Numero(r.Texto(K::HorasSemanais)));
    v->CBO = SemBrancosFinais(r.Texto(K::Cbo)).toUpper();
    v->DataOpcao = DataCampo(r.Texto(K::DataOpcao));
    v->CodigoMovimentacao = SemBrancosFinais(r.Texto(K::CodigoMovimentacao)).toUpper();
    v->DataMovimentacao = DataCampo(r.Texto(K::DataMovimentacao));
    v->CodigoSaque = SemBrancosFinais(r.Texto(K::CodigoSaque));
    v->AvisoPrevio = static_cast<int>(Numero(r.Texto(K::AvisoPrevio)));
    v->DataInicioAviso = DataCampo(r.Texto(K::DataInicioAviso));
    v->ReposicaoVagas = r.Texto(K::ReposicaoVagas);
    v->Banco = documento(K::Banco);
    v->Agencia = documento(K::Agencia);
    v->Conta = documento(K::Conta);
    v->EstadoMovimento = 0;
    v->InconsistenteCadastro = false;
    TEmpresa* empresa = v->GetEmpresa();
    empresa->TipoInscricao = v->TipoInscricao;
    empresa->Inscricao = r.Texto(K::Inscricao);
    // The bond's company takes the FPAS of the last record 10, which ValidarSequencia and
    // GravarLinha both update.
    empresa->FPAS = FFpasEmpresa;

    res->Chave = v->Chave();
    res->DataDissidio = DataCampo(r.Texto(K::DataDissidio));
    res->ValorDissidio = U::TextoParaValorDecimal(r.Texto(K::ValorDissidio));
    res->RemuneracaoAnterior = U::TextoParaValorDecimal(r.Texto(K::RemuneracaoAnterior));
    res->RemuneracaoRescisao = U::TextoParaValorDecimal(r.Texto(K::RemuneracaoRescisao));
    res->ValorAvisoPrevio = U::TextoParaValorDecimal(r.Texto(K::ValorAvisoPrevio));
    res->TipoPensao = r.Texto(K::TipoPensao).toUpper();
    // The pension amount depends on its type. "V" reads the value field, "P" reads the percentage
    // divided by 100 to two places, and any other type stores zero.
    if (res->TipoPensao == QLatin1String("V"))
        res->ValorPensao = U::TextoParaValorDecimal(r.Texto(K::ValorPensao));
    else if (res->TipoPensao == QLatin1String("P"))
        res->ValorPensao = U::TextoParaNumero(r.Texto(K::PercentualPensao)).Dividido(Decimal(100), 2);
    else
        res->ValorPensao = Decimal();
    res->SaldoRescisorio = U::TextoParaValorDecimal(r.Texto(K::SaldoInformado));
    // A positive informed balance marks the origin "E", and anything else "N". Storing re-sums the
    // balance of an existing bond only when the origin is "N".
    res->OrigemSaldo = res->SaldoRescisorio.Sinal() > 0 ? QStringLiteral("E") : QStringLiteral("N");
    // Kept for the complement records of this worker.
    FNascimento = t.DataNascimento;
    FOpcao = v->DataOpcao;
    FMovimentacao = v->DataMovimentacao;
    FDissidio = res->DataDissidio;
    FCodigoMovimentacao = v->CodigoMovimentacao;
    ErroConversao.clear(); // filling reads fields the checks read again
}

void TArqFolha::ValidarTrabalhador(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    PreencherTrabalhador(r);
    TTrabalhador& t = *FTrabalhador;
    TVinculo* v = t.GetVinculo();
    v->DefinirDatas(FDatas.get());

    TEmpresa* empresa = v->GetEmpresa();
    Regra(n, i, empresa->ValidarTipoInscricao(), empresa->CodigoErro, r.Texto(K::TipoInscricao));
    Regra(n, i, empresa->ValidarInscricao(), empresa->CodigoErro, r.Texto(K::Inscricao));
    if (Digitos(n, i, r.Texto(K::TipoInscricaoTomador), QStringLiteral("Tipo Inscrição Tomador: ")))
        Regra(n, i, v->ValidarTipoTomador(), v->CodigoErro, r.Texto(K::TipoInscricaoTomador));
    if (Digitos(n, i, r.Texto(K::InscricaoTomador), QStringLiteral("Inscrição Tomador: "), false))
        Regra(n, i, v->ValidarInscricaoTomador(), v->CodigoErro, r.Texto(K::InscricaoTomador));
    // This is every admission of the same PIS in the file, gathered in phase 2; an unknown PIS
    // gives an empty list.
    const QList<TRegistroAdmissao> admissoes = FAdmissoes.value(v->PIS);
    if (!v->ValidarDataAdmissao(true, &admissoes))
        RegistrarCodigo(n, i, v->CodigoErro, v->CodigoErro == QLatin1String("0443") ? r.Texto(K::DataNascimento) : r.Texto(K::DataAdmissao));
    Regra(n, i, v->ValidarCategoria(false), v->CodigoErro, r.Texto(K::Categoria));
    ValidarDadosPessoais(r, i);
    Regra(n, i, v->ValidarCBO(), v->CodigoErro, r.Texto(K::Cbo));
    if (Digitos(n, i, r.Texto(K::HorasSemanais), QStringLiteral("Horas Trabalhadas: ")))
        Regra(n, i, v->ValidarHorasSemanais(), v->CodigoErro, r.Texto(K::HorasSemanais));
    Regra(n, i, v->ValidarReposicaoVagas(), v->CodigoErro, r.Texto(K::ReposicaoVagas));
    Regra(n, i, v->ValidarCodigoSaque(), v->CodigoErro, r.Texto(K::CodigoSaque));
    ValidarContaBancaria(r, i);
    ValidarDatasVinculo(r, i);
    ValidarValores(r, i);
    ValidarPensao(r, i);
    Digitos(n, i, r.Texto(K::SaldoInformado), QStringLiteral("Valor de Saldo Informado pela Empresa: "), false);
    Brancos(n, i, r.Texto(K::Brancos1));
    Fim(n, i, r);
}

void TArqFolha::ValidarDadosPessoais(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TTrabalhador& t = *FTrabalhador;
    Regra(n, i, t.ValidarNome(), t.CodigoErro, r.Texto(K::Nome));
    if (Digitos(n, i, r.Texto(K::Cpf), QStringLiteral("CPF: "), false))
        Regra(n, i, t.ValidarCPF(), t.CodigoErro, r.Texto(K::Cpf));
    if (Digitos(n, i, r.Texto(K::NumeroCtps), QStringLiteral("Número CTPS: "), false))
        Regra(n, i, t.ValidarCTPS(false), t.CodigoErro, r.Texto(K::NumeroCtps));
    if (Digitos(n, i, r.Texto(K::SerieCtps), QStringLiteral("Serie CTPS: "), false))
        Regra(n, i, t.ValidarSerieCTPS(false), t.CodigoErro, r.Texto(K::SerieCtps));
    if (Digitos(n, i, r.Texto(K::Sexo), QStringLiteral("Sexo: ")))
        Regra(n, i, t.ValidarSexo(), t.CodigoErro, r.Texto(K::Sexo));
    if (Digitos(n, i, r.Texto(K::GrauInstrucao), QStringLiteral("Grau Instrução: ")))
        Regra(n, i, t.ValidarGrauInstrucao(), t.CodigoErro, r.Texto(K::GrauInstrucao));
    if (Data(n, i, r.Texto(K::DataNascimento), QStringLiteral("Data Nascimento: ")))
        Regra(n, i, t.ValidarDataNascimento(), t.CodigoErro, r.Texto(K::DataNascimento));
}

// A failing bank skips agency and account; a failing agency skips the
// account; a format error skips only its own check.
void TArqFolha::ValidarContaBancaria(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TVinculo* v = FTrabalhador->GetVinculo();
    if (Digitos(n, i, r.Texto(K::Banco), QStringLiteral("Banco: "))
        && !Regra(n, i, v->ValidarBanco(), v->CodigoErro, r.Texto(K::Banco)))
        return;
    if (Digitos(n, i, r.Texto(K::Agencia), QStringLiteral("Agência: "))
        && !Regra(n, i, v->ValidarAgencia(), v->CodigoErro, r.Texto(K::Agencia)))
        return;
    if (Digitos(n, i, r.Texto(K::Conta), QStringLiteral("Conta Corrente: "), false))
        Regra(n, i, v->ValidarConta(), v->CodigoErro, r.Texto(K::Conta));
}

void TArqFolha::ValidarDatasVinculo(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TVinculo* v = FTrabalhador->GetVinculo();
    TRescisao* res = v->GetRescisao();
    if (Data(n, i, r.Texto(K::DataOpcao), QStringLiteral("Data Opção: ")))
        Regra(n, i, v->ValidarDataOpcao(), v->CodigoErro, r.Texto(K::DataOpcao));
    Regra(n, i, v->ValidarMovimentacao(), v->CodigoErro, r.Texto(K::CodigoMovimentacao));
    if (Data(n, i, r.Texto(K::DataMovimentacao), QStringLiteral("Data Movimento: ")))
        Regra(n, i, v->ValidarDataMovimentacao(), v->CodigoErro, r.Texto(K::DataMovimentacao));
    // The notice checks run as a chain: digits, the notice rule, the start date's form, then its
    // rule. The first failure skips the rest.
    if (Digitos(n, i, r.Texto(K::AvisoPrevio), QStringLiteral("Aviso: "))
        && Regra(n, i, v->ValidarAvisoPrevio(), v->CodigoErro, r.Texto(K::AvisoPrevio))
        && Data(n, i, r.Texto(K::DataInicioAviso), QStringLiteral("Data Aviso: ")))
        Regra(n, i, v->ValidarDataInicioAviso(), v->CodigoErro, r.Texto(K::DataInicioAviso));
    // The collective agreement checks run the same way, and its value is checked only after its
    // date passed.
    if (Data(n, i, r.Texto(K::DataDissidio), QStringLiteral("Data Dissídio: "))
        && Regra(n, i, res->ValidarDataDissidio(), res->CodigoErro, r.Texto(K::DataDissidio))
        && Digitos(n, i, r.Texto(K::ValorDissidio), QStringLiteral("Valor Dissídio: "), false))
        Regra(n, i, res->ValidarValorDissidio(), res->CodigoErro, r.Texto(K::ValorDissidio));
}

void TArqFolha::ValidarValores(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TVinculo* v = FTrabalhador->GetVinculo();
    TRescisao* res = v->GetRescisao();
    if (Digitos(n, i, r.Texto(K::RemuneracaoAnterior), QStringLiteral("Valor Remuneração do Mês Anterior a Rescisão: "), false))
        Regra(n, i, res->ValidarRemuneracaoAnterior(), res->CodigoErro, r.Texto(K::RemuneracaoAnterior));
    if (Digitos(n, i, r.Texto(K::RemuneracaoRescisao), QStringLiteral("Valor Remuneração do Mês da Rescisão: "), false))
        Regra(n, i, res->ValidarRemuneracaoRescisao(), res->CodigoErro, r.Texto(K::RemuneracaoRescisao));
    if (Digitos(n, i, r.Texto(K::ValorAvisoPrevio), QStringLiteral("Valor Aviso Indenizado: "), false)) {
        Regra(n, i, res->ValidarValorAvisoPrevio(), res->CodigoErro, r.Texto(K::ValorAvisoPrevio));
        // The termination values are checked only when the notice amount is made of digits, and
        // the finding shows the movement code.
        Regra(n, i, res->ValidarValoresTermino(true), res->CodigoErro, r.Texto(K::CodigoMovimentacao));
    }
}

void TArqFolha::ValidarPensao(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TRescisao* res = FTrabalhador->GetVinculo()->GetRescisao();
    Regra(n, i, res->ValidarTipoPensao(), res->CodigoErro, r.Texto(K::TipoPensao));
    const QString tipo = r.Texto(K::TipoPensao).toUpper();
    const QString percentual = r.Texto(K::PercentualPensao), valor = r.Texto(K::ValorPensao);
    // Both flags are worked out before the checks. The decimal conversion behind comValor can
    // leave a code in ErroConversao, so it is cleared next, before Digitos reads it.
    const bool comValor = U::SoNumeros(valor) && U::TextoParaValorDecimal(valor).Sinal() > 0;
    const bool comPercentual = U::SoNumeros(percentual) && Numero(percentual) > 0;
    ErroConversao.clear();
    if (Digitos(n, i, percentual, QStringLiteral("Valor Percentual da Pensão: "))) {
        // A pension of type "P" or "N" that also has a value gives finding 334, which shows the
        // value; the percentage rule is then skipped.
        if ((tipo == QLatin1String("P") || tipo == QLatin1String("N")) && comValor)
            Registrar(n, i, 334, valor);
        else
            Regra(n, i, res->ValidarPercentualPensao(), res->CodigoErro, percentual);
    }
    if (Digitos(n, i, valor, QStringLiteral("Valor da Pensão: "), false)) {
        // A pension of type "V" or "N" that also has a percentage gives finding 335, which shows
        // the percentage; the value rule is then skipped.
        if ((tipo == QLatin1String("V") || tipo == QLatin1String("N")) && comPercentual)
            Registrar(n, i, 335, percentual);
        else
            Regra(n, i, res->ValidarValorPensao(), res->CodigoErro, valor);
    }
}

void TArqFolha::PreencherComplemento(const TRegistroFolha& r)
{
    FComplemento = std::make_unique<TComplementoSaldo>(*Utils);
    FComplemento->CarregaRelacionados = false;
    TComplementoSaldo& c = *FComplemento;
    // Record 43 becomes complement "1", 44 becomes "2" and 45 becomes "3".
    c.NumeroComplemento = QString::number(r.Tipo - 42);
    c.Chave = {static_cast<int>(Numero(r.Texto(K::TipoInscricao))), Numero(r.Texto(K::Inscricao)), Numero(r.Texto(K::Pis)),
               static_cast<int>(Numero(r.Texto(K::Categoria))), DataCampo(r.Texto(K::DataAdmissao))};
    TVinculo* v = c.GetVinculo();
    v->CarregaRelacionados = false;
    v->DefinirChave(c.Chave);
    // The bond takes the dates kept from the last record 40, so the complement rules check against
    // that worker.
    v->DataOpcao = FOpcao;
    v->CodigoMovimentacao = FCodigoMovimentacao;
    v->DataMovimentacao = FMovimentacao;
    c.GetRescisao()->DataDissidio = FDissidio;
}

// Sets item k on the complement; false when the item's amount is not all digits.
bool TArqFolha::ItemComplemento(const TRegistroFolha& r, int k)
{
    const QString competencia = Competencia(r, k);
    FComplemento->AnoCompetencia = competencia.left(4);
    FComplemento->MesCompetencia = competencia.mid(4, 2);
    FComplemento->Remuneracao = U::TextoParaValorDecimal(Remuneracao(r, k));
    const bool valido = ErroConversao.isEmpty();
    ErroConversao.clear();
    return valido;
}

void TArqFolha::ValidarComplemento(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    PreencherComplemento(r);
    TComplementoSaldo& c = *FComplemento;
    // When the complement is not allowed for this bond, only that finding is recorded and the rest
    // of the record is skipped.
    if (!c.ValidarPermissao()) {
        RegistrarCodigo(n, i, c.CodigoErro, QString());
        return;
    }
    // A complement's tomador fields must be "0" and 14 zeros; anything else gets finding 13.
    if (r.Texto(K::TipoInscricaoTomador) != QLatin1String("0"))
        Registrar(n, i, 13, r.Texto(K::TipoInscricaoTomador));
    if (!Repetido(r.Texto(K::InscricaoTomador), u'0', 14))
        Registrar(n, i, 13, r.Texto(K::InscricaoTomador));
    ValidarItensComplemento(r, i);
    Brancos(n, i, r.Texto(K::Brancos1));
    Fim(n, i, r);
}

void TArqFolha::ValidarItensComplemento(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TComplementoSaldo& c = *FComplemento;
    bool todosVazios = true;
    for (int k = 1; k <= ItensComplemento; ++k)
        todosVazios = todosVazios && ItemVazio(r, k);
    // A complement with all fourteen items empty gets finding 360, which shows the collective
    // agreement date.
    if (todosVazios)
        Registrar(n, i, 360, U::DataParaTexto(FDissidio));
    // An empty item followed by a filled one gives finding 361. For example, item 1 empty and item
    // 2 with 202301 and a positive amount is told at item 2. The loop stops one short because it
    // reads item k + 1.
    for (int k = 1; k < ItensComplemento; ++k)
        if (ItemVazio(r, k) && Numero(Competencia(r, k + 1)) > 0 && U::SoNumeros(Remuneracao(r, k + 1))
            && U::TextoParaValorDecimal(Remuneracao(r, k + 1)).Sinal() > 0)
            Registrar(n, i, 361, Layout::ItemFolha(r, k + 1));
    ErroConversao.clear();
    const QString tipo = r.Texto(K::TipoRegistro);
    for (int k = 1; k <= ItensComplemento; ++k) {
        const QString competencia = Competencia(r, k);
        ItemComplemento(r, k);
        // The key joins the record type and the competence, so the same month in records 43 and 44
        // is not a duplicate, but a repeat within one record type is. Empty competences "000000"
        // are never counted.
        const QString chave = tipo + competencia;
        if (competencia != QLatin1String("000000") && FCompetencias.contains(chave))
            Registrar(n, i, 292, competencia);
        else
            FCompetencias.insert(chave);
        if (!c.ValidarCompetencia(true))
            RegistrarCodigo(n, i, c.CodigoErro, MesAno(competencia));
        if (Digitos(n, i, Remuneracao(r, k), QStringLiteral("Valor da Competência: "), false)
            && !c.ValidarRemuneracao())
            RegistrarCodigo(n, i, c.CodigoErro, MesAno(competencia));
    }
}

void TArqFolha::ValidarTrailer(const TRegistroFolha& r, int i)
{
    const QString trailer = QStringLiteral("90");
    // The trailer's findings use the header level and show record type "90".
    Brancos(TNivel::Cabecalho, i, r.Texto(K::Brancos1), trailer);
    Brancos(TNivel::Cabecalho, i, r.Texto(K::Brancos2), trailer);
    Fim(TNivel::Cabecalho, i, r, trailer);
}

// Phase 4: storing --------------------------------------------------------

bool TArqFolha::GravarRegistros()
{
    Etapa(3);
    // The existing registration is read once, before any write. Each new company, bond or worker
    // stored is then added to the sets, so later records in the file see it.
    TCadastroExistente existente;
    auto empresas = Utils->OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A')"));
    for (empresas->First(); !empresas->Eof(); empresas->Next())
        existente.Empresas.insert(
            TCadastroExistente::ChaveEmpresa(empresas->Fields(0).AsInteger(), empresas->Fields(1).AsInt64()));
    auto vinculos = Utils->OpenQuery(QStringLiteral("SELECT ") + TChaveVinculo::Colunas()
                                     + QStringLiteral(" FROM VTQTBG04_VINCULO_EMPREGATICIO"));
    for (vinculos->First(); !vinculos->Eof(); vinculos->Next())
        existente.Vinculos.insert(TCadastroExistente::ChaveVinculo(TChaveVinculo::Ler(*vinculos)));
    auto trabalhadores = Utils->OpenQuery(QStringLiteral("SELECT NU_PIS FROM VTQTBG03_EMPREGADO"));
    for (trabalhadores->First(); !trabalhadores->Eof(); trabalhadores->Next())
        existente.Trabalhadores.insert(trabalhadores->Fields(0).AsInt64());
    existente.Vazio = existente.Empresas.isEmpty() && existente.Vinculos.isEmpty();

    // Only this phase's rows go back on a failure: the findings stay.
    Utils->ExecuteSQL(QStringLiteral("SAVEPOINT GRAVACAO_FOLHA"));
    TRegistroFolha r;
    const TPercurso percurso = Percorrer([&](int i, const QString& linha) {
        VerificarCancelamento();
        LerLinha(linha, r);
        PreencherKey(i, r);
        return GravarRegistro(r, i, existente);
    });
    // GravarRegistro has already rolled back and recorded why, so nothing more is needed here.
    if (percurso == TPercurso::Interrompido)
        return false;
    if (percurso == TPercurso::Ilegivel) {
        Utils->ExecuteSQL(QStringLiteral("ROLLBACK TO SAVEPOINT GRAVACAO_FOLHA"));
        Registrar(TNivel::Arquivo, -1, 151, NomeArquivo);
        return false;
    }
    // The totals are brought up to date once, after every complement is stored.
    FComplemento->AtualizarTotais(-1, -1, -1, 0, DataNula);
    Utils->ExecuteSQL(QStringLiteral("RELEASE SAVEPOINT GRAVACAO_FOLHA"));
    return true;
}

// Stores one record; on a refusal undoes the phase and records why.
bool TArqFolha::GravarRegistro(const TRegistroFolha& r, int i, TCadastroExistente& existente)
{
    QString competencia;
    QString codigo;
    bool gravado = false;
    // A rule that refuses a record is a finding against the file. A failure
    // of the database itself (a row another workstation holds, the engine
    // refusing a statement) is no fault of the file: it ends the job as it
    // is, and the job's unit of work leaves the database as it was.
    try {
        // GravarLinha always returns true, so a false result can only come from a complement item.
        // Its code is then read from FComplemento.
        gravado = GravarLinha(r, i, existente) && (!EhComplemento(r.Tipo) || GravarComplemento(r, competencia));
        if (!gravado)
            codigo = FComplemento->CodigoErro;
    } catch (const ENegocio& e) {
        TUtilitarios::RegistrarErro(e);
        codigo = e.Codigo();
    }
    if (!gravado) {
        Utils->ExecuteSQL(QStringLiteral("ROLLBACK TO SAVEPOINT GRAVACAO_FOLHA"));
        // A refusal with code "0372" shows the competence of the item being stored as "mmyyyy".
        // Every other refusal is recorded as finding 250 at this line.
        if (codigo == QLatin1String("0372"))
            Registrar(TNivel::Cabecalho, i, 372, MesAno(competencia));
        else
            Registrar(TNivel::Cabecalho, i, 250);
        return false;
    }
    // Keys are gathered only for stored worker records, and only when the job asked for them.
    if (GuardarChaves && r.Tipo == 40)
        FChaves.push_back(FChave);
    // Progress moves only for a record actually stored.
    Avancar();
    return true;
}

bool TArqFolha::GravarLinha(const TRegistroFolha& r, int /*indice*/, TCadastroExistente& existente)
{
    switch (r.Tipo) {
    case 0:
        PreencherResponsavel(r);
        // The header is always written, whether or not it already existed, and its payment date is
        // stored with it.
        FResponsavel->Gravar();
        FResponsavel->GravarDataPagamento();
        if (existente.Vazio)
            ++FMaximo;
        return true;
    case 10:
        // The FPAS is updated first, so the company's workers below take this company's value.
        FFpasEmpresa = r.Texto(K::Fpas);
        GravarEmpresa(r, existente);
        return true;
    case 40:
        GravarTrabalhador(r, existente);
        return true;
    default:
        return true; // complements are stored by the caller; the trailer stores nothing
    }
}

void TArqFolha::GravarEmpresa(const TRegistroFolha& r, TCadastroExistente& existente)
{
    PreencherEmpresa(r);
    TEmpresa& e = *FEmpresa;
    const qint64 chave = TCadastroExistente::ChaveEmpresa(e.TipoInscricao, e.InscricaoNumero());
    // A new company is inserted and added to the set, and the expected progress total grows by
    // one.
    if (!existente.Empresas.contains(chave)) {
        e.Incluir();
        existente.Empresas.insert(chave);
        ++FMaximo;
        return;
    }
    e.Alterar();
    const TRegRegistro& cabecalho = FCabecalho;
    // When the updated company is the file's own responsible party, UnirResponsavel is called.
    if (Numero(cabecalho[1]) == e.TipoInscricao && Numero(cabecalho[2]) == e.InscricaoNumero())
        TEmpresa::UnirResponsavel(*Utils);
}

void TArqFolha::GravarTrabalhador(const TRegistroFolha& r, TCadastroExistente& existente)
{
    PreencherTrabalhador(r);
    TTrabalhador& t = *FTrabalhador;
    TVinculo* v = t.GetVinculo();
    const TChaveVinculo chave = v->Chave();
    const TCadastroExistente::TChave registrado = TCadastroExistente::ChaveVinculo(chave);
    if (!existente.Vinculos.contains(registrado)) {
        // The flag tells Incluir whether the worker already exists, either in the base or earlier
        // in this file.
        t.Incluir({false, existente.Trabalhadores.contains(chave.PIS)});
        existente.Vinculos.insert(registrado);
        existente.Trabalhadores.insert(chave.PIS);
        ++FMaximo;
        return;
    }
    // A bond already registered is replaced: what hung from the old one goes.
    t.Alterar(false);
    FAlteracao = std::make_unique<TAlteracaoCadastral>(*Utils);
    FAlteracao->TipoInscricao = QString::number(chave.TipoInscricao);
    FAlteracao->Inscricao = QString::number(chave.Inscricao);
    FAlteracao->PIS = QString::number(chave.PIS);
    FAlteracao->Categoria = QString::number(chave.Categoria);
    FAlteracao->DataAdmissao = chave.DataAdmissao;
    FAlteracao->TipoAlteracao = 0;
    // Change records of type 0, complements and balance accounts of the replaced bond are deleted,
    // so only this file's data hangs from it.
    FAlteracao->Excluir(false);
    TComplementoSaldo complementos(*Utils);
    complementos.CarregaRelacionados = false;
    complementos.Chave = chave;
    complementos.Excluir(true, false);
    FConta = std::make_unique<TContaSaldoTrabalhador>(*Utils);
    FConta->DefinirChave(chave);
    FConta->Excluir(false, false, true);
    // The rescission balance is re-summed only when the file gave no positive balance.
    if (v->GetRescisao()->OrigemSaldo == QLatin1String("N"))
        t.AtualizarSaldoRescisorio(chave);
}

bool TArqFolha::GravarComplemento(const TRegistroFolha& r, QString& competencia)
{
    PreencherComplemento(r);
    for (int k = 1; k <= ItensComplemento; ++k) {
        competencia = Competencia(r, k);
        // Items with a competence of zero or not made of digits are skipped. `competencia` keeps
        // the last item tried, so a refusal can name it.
        if (Numero(competencia) <= 0)
            continue;
        ItemComplemento(r, k);
        // The first item the base refuses stops the record, and the caller rolls the phase back.
        if (!FComplemento->Incluir(FIndices.get()))
            return false;
    }
    return true;
}

// The job ------------------------------------------------------------------

TCarregadorFolha::TCarregadorFolha(TIbxUtils& banco, QString arquivo, int registrosArvore, bool guardarChaves)
    : FArquivo(std::make_unique<TArqFolha>(banco))
{
    // The name, tree share and key-gathering flag are set before any run, and each run reads them.
    FArquivo->NomeArquivo = std::move(arquivo);
    FArquivo->RegistrosArvore = registrosArvore;
    FArquivo->GuardarChaves = guardarChaves;
}

TCarregadorFolha::~TCarregadorFolha() = default;

bool TCarregadorFolha::Executar(TTarefa& tarefa)
{
    FArquivo->DefinirTarefa(&tarefa);
    // The guard clears the job pointer on every exit, so the file never keeps a pointer to a job
    // that has ended.
    struct Soltar {
        TArqFolha& a;
        ~Soltar() { a.DefinirTarefa(nullptr); }
    } soltar{*FArquivo};
    return FArquivo->Importar();
}

QString TCarregadorFolha::CodigoResultado() const { return FArquivo->CodigoErro; }

// These are the keys of the worker records stored by the last clean run; a refused run leaves
// none.
const TArrRegRegistro& TCarregadorFolha::Chaves() const { return FArquivo->Chaves(); }
