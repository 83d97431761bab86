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

namespace {

const QString EtapaValidarArquivo = QStringLiteral("Validando arquivo");
const QString EtapaValidarInformacoes = QStringLiteral("Validando informações");
const QString EtapaIncluir = QStringLiteral("Incluindo informações na base");

// Progress is told every so many lines: one queued signal per line would
// flood the window's thread on a large file.
constexpr int PassoProgresso = 256;
constexpr int ItensComplemento = 14;

QString SemBrancosFinais(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    return texto.left(n);
}

// Only blanks (a short line's missing part counts as blank).
bool Branco(const QString& campo) { return SemBrancosFinais(campo).isEmpty(); }

bool Repetido(const QString& campo, QChar c, int tamanho)
{
    return campo.size() == tamanho && std::all_of(campo.begin(), campo.end(), [c](QChar x) { return x == c; });
}

// Digits read as a number; anything else is 0 (the checks tell it).
qint64 Numero(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    return ok && U::SoNumeros(texto) ? n : 0;
}

TDateTime DataCampo(const QString& texto) { return U::TextoParaData(texto, 0); }

bool ZerosOuVazio(const QString& campo)
{
    return std::all_of(campo.begin(), campo.end(), [](QChar c) { return c == u'0'; });
}

// Item k (1 to 14) of a complement record: competence "yyyymm" and amount.
QString Competencia(const TRegistroFolha& r, int k) { return r.Campo(54 + 21 * (k - 1), 6); }
QString Remuneracao(const TRegistroFolha& r, int k) { return r.Campo(60 + 21 * (k - 1), 15); }
bool ItemVazio(const TRegistroFolha& r, int k)
{
    return ZerosOuVazio(Competencia(r, k)) && ZerosOuVazio(Remuneracao(r, k));
}
// "mmyyyy" of a competence "yyyymm".
QString MesAno(const QString& competencia) { return competencia.mid(4, 2) + competencia.left(4); }

int Codigo(const QString& codigo) { return codigo.right(4).toInt(); }

// The first line holding a character no Windows-1252 byte gives (the
// decoder's stand-ins for the five undefined bytes), or -1.
int LinhaForaDaPagina(const QStringList& linhas)
{
    for (int i = 0; i < linhas.size(); ++i)
        for (const QChar c : linhas[i])
            if ((c.unicode() >= 0x80 && c.unicode() <= 0x9f) || c == QChar::ReplacementCharacter)
                return i;
    return -1;
}

// Street, district, CEP, city, UF and telephone follow each other from
// `inicio` in the header and the company records alike.
void PreencherEndereco(const TRegistroFolha& r, TEstabelecimento& e, int inicio)
{
    TEndereco* endereco = e.GetEndereco();
    endereco->Logradouro = SemBrancosFinais(r.Campo(inicio, 50));
    endereco->Bairro = SemBrancosFinais(r.Campo(inicio + 50, 20));
    endereco->CEP = r.Campo(inicio + 70, 8);
    endereco->Localidade = SemBrancosFinais(r.Campo(inicio + 78, 20));
    endereco->UF = r.Campo(inicio + 98, 2);
    e.DDD = r.Campo(inicio + 100, 4);
    e.Telefone = r.Campo(inicio + 104, 8);
}

bool EhTrabalhador(int tipo) { return tipo == 40 || tipo == 43 || tipo == 44 || tipo == 45; }
bool EhComplemento(int tipo) { return tipo >= 43 && tipo <= 45; }
bool TipoConhecido(int tipo) { return tipo == 0 || tipo == 10 || EhTrabalhador(tipo) || tipo == 90; }

} // namespace

// The registration as it stood before phase 4, read once: which companies and
// bonds a record replaces instead of adding, and which workers it only updates.
struct TArqFolha::TCadastroExistente {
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
    bool Vazio = true;

    // The type followed by the 14-digit inscription, as one number.
    static qint64 ChaveEmpresa(int tipo, qint64 inscricao) { return tipo * 100000000000000LL + inscricao; }
    static TChave ChaveVinculo(const TChaveVinculo& c)
    {
        return {ChaveEmpresa(c.TipoInscricao, c.Inscricao), c.PIS, c.Categoria, qRound64(DateOf(c.DataAdmissao))};
    }
};

size_t qHash(const TArqFolha::TCadastroExistente::TChave& v, size_t semente = 0)
{
    return qHashMulti(semente, v.Empresa, v.PIS, v.Categoria, v.Admissao);
}

TArqFolha::TArqFolha(TIbxUtils& banco) : TArquivo(banco, InconsistenciaFolha) {}

TArqFolha::~TArqFolha() = default;

bool TArqFolha::LerLinha(const QString& linha, TRegistroFolha& registro)
{
    registro.Linha = linha;
    const QString tipo = linha.left(2);
    registro.Tipo = tipo.size() == 2 && U::SoNumeros(tipo) ? tipo.toInt() : -1;
    return TipoConhecido(registro.Tipo);
}

void TArqFolha::Preparar()
{
    FChaves.clear();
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
    FArquivoValido = FRegistroValido = true;
}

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
    ++FPosicao;
    if (FTarefa && (FPosicao % PassoProgresso == 0 || FPosicao >= FMaximo))
        FTarefa->Progredir(FPosicao, FMaximo);
}

void TArqFolha::Etapa(int etapa)
{
    if (!FTarefa)
        return;
    FTarefa->Etapa(etapa == 1 ? EtapaValidarArquivo : etapa == 2 ? EtapaValidarInformacoes : EtapaIncluir);
    FTarefa->Progredir(FPosicao, FMaximo);
}

bool TArqFolha::Importar()
{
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
    if (!AbrirLeitura()) {
        Registrar(TNivel::Arquivo, -1, 151, NomeArquivo);
        return false;
    }
    // A byte Windows-1252 leaves undefined has no place in any field, and no
    // finding could store the text around it.
    if (const int indefinida = LinhaForaDaPagina(Linhas); indefinida >= 0) {
        Registrar(TNivel::Arquivo, indefinida, 151, NomeArquivo);
        return false;
    }
    // Trailing lines without the end mark (an empty last line) are not records.
    while (!Linhas.isEmpty() && Linhas.last().mid(TamanhoRegistro - 1, 1) != QLatin1String("*"))
        Linhas.removeLast();
    FChaves.assign(Linhas.size(), TRegRegistro());
    FMaximo = 5 * static_cast<int>(Linhas.size()) + RegistrosArvore;

    const bool sucesso = ValidarEstrutura() && ValidarInscricoes() && ValidarConteudo() && GravarRegistros();
    if (sucesso)
        CodigoErro.clear();
    return sucesso;
}

// Findings ---------------------------------------------------------------

void TArqFolha::GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha)
{
    FRegistroValido = FArquivoValido = false;
    TArquivo::GravarInconsistencia(dados, mensagem, linha);
}

TDadosInconsistencia TArqFolha::Contexto(TNivel nivel, int indice, const QString& conteudo,
                                         const QString& registro) const
{
    TDadosInconsistencia d;
    d.Conteudo = conteudo;
    if (nivel == TNivel::Arquivo)
        return d;
    if (nivel == TNivel::ArquivoResponsavel) {
        // The key table may not be built yet: line 1 as it stands.
        if (!Linhas.isEmpty() && Linhas.first().left(2) == QLatin1String("00")) {
            const QString& l = Linhas.first();
            d.TipoInscricaoResponsavel = l.mid(54, 1);
            d.InscricaoResponsavel = l.mid(55, 14);
            d.NomeResponsavel = l.mid(69, 30);
        }
        return d;
    }
    if (!FChaves.empty() && FChaves[0][0] == QLatin1String("00")) {
        d.TipoInscricaoResponsavel = FChaves[0][1];
        d.InscricaoResponsavel = FChaves[0][2];
        d.NomeResponsavel = FChaves[0][3];
    }
    if (nivel == TNivel::Cabecalho) {
        d.Registro = registro.isEmpty() ? QStringLiteral("00") : registro;
        return d;
    }
    const TRegRegistro& k = FChaves[indice];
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
    GravarInconsistencia(Contexto(nivel, indice, conteudo, registro), mensagem, indice + 1);
}

void TArqFolha::RegistrarCodigo(TNivel nivel, int indice, const QString& codigo, const QString& conteudo,
                                const QString& registro)
{
    Registrar(nivel, indice, Codigo(codigo), conteudo, registro);
}

bool TArqFolha::Digitos(TNivel nivel, int indice, const QString& texto, const QString& rotulo, bool inteiro)
{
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
    const QString erro = ErroFormatoData(texto);
    if (erro.isEmpty())
        return true;
    RegistrarCodigo(nivel, indice, erro, rotulo + texto);
    return false;
}

bool TArqFolha::Regra(TNivel nivel, int indice, bool aprovada, const QString& codigo, const QString& conteudo)
{
    if (!aprovada && !codigo.isEmpty())
        RegistrarCodigo(nivel, indice, codigo, conteudo);
    return aprovada;
}

void TArqFolha::Brancos(TNivel nivel, int indice, const QString& campo, const QString& registro)
{
    if (!Branco(campo))
        Registrar(nivel, indice, 9, campo, registro);
}

void TArqFolha::Fim(TNivel nivel, int indice, const TRegistroFolha& r, const QString& registro)
{
    const QString marca = r.Campo(TamanhoRegistro, 1);
    if (marca != QLatin1String("*"))
        Registrar(nivel, indice, 211, marca, registro);
}

// Phase 1: structure ------------------------------------------------------

void TArqFolha::PreencherKey(int indice, const TRegistroFolha& r, int ultimaEmpresa, int ultimoTrabalhador)
{
    TRegRegistro& k = FChaves[indice];
    k[0] = r.Campo(1, 2);
    if (r.Tipo == 0) {
        k[1] = r.Campo(55, 1);
        k[2] = r.Campo(56, 14);
        k[3] = r.Campo(70, 30);
    } else if (r.Tipo == 10) {
        k[1] = r.Campo(3, 1);
        k[2] = r.Campo(4, 14);
        k[3] = r.Campo(54, 40);
    } else if (EhTrabalhador(r.Tipo)) {
        k[1] = r.Campo(3, 1);
        k[2] = r.Campo(4, 14);
        k[3] = ultimaEmpresa >= 0 ? FChaves[ultimaEmpresa][3] : QString();
        k[4] = r.Campo(33, 11);
        k[5] = r.Campo(52, 2);
        k[6] = r.Campo(44, 8);
        if (r.Tipo != 40 && ultimoTrabalhador >= 0) {
            // Shared with the worker's own element: no copy per complement line.
            for (int s = 7; s <= 9; ++s)
                k[s] = FChaves[ultimoTrabalhador][s];
        } else if (ultimoTrabalhador >= 0) {
            const TRegistroFolha t{40, Linhas[ultimoTrabalhador]};
            k[7] = t.Campo(54, 70);
            k[8] = t.Campo(139, 8);
            k[9] = t.Campo(163, 2);
        }
    }
}

bool TArqFolha::ValidarEstrutura()
{
    Etapa(1);
    const int n = static_cast<int>(Linhas.size());
    const auto tipo = [&](int i) { return Linhas[i].left(2); };
    if (n < 4 || tipo(0) != QLatin1String("00") || tipo(1) != QLatin1String("10") || tipo(2) != QLatin1String("40")
        || tipo(n - 1) != QLatin1String("90")) {
        Registrar(n >= 1 && tipo(0) == QLatin1String("00") ? TNivel::ArquivoResponsavel : TNivel::Arquivo, -1, 385);
        return false;
    }
    int ultimaEmpresa = -1, ultimoTrabalhador = -1;
    TRegistroFolha r;
    for (int i = 0; i < n; ++i) {
        VerificarCancelamento();
        Avancar();
        if (!LerLinha(Linhas[i], r)) {
            Registrar(TNivel::ArquivoResponsavel, i, 113, r.Campo(1, 2));
            return false;
        }
        if (r.Tipo == 40)
            ultimoTrabalhador = i;
        PreencherKey(i, r, ultimaEmpresa, ultimoTrabalhador);
        if (r.Tipo == 10)
            ultimaEmpresa = i;
    }
    return CaminharSequencia();
}

bool TArqFolha::CaminharSequencia()
{
    const int n = static_cast<int>(FChaves.size());
    int cabecalhos = 0, trailers = 0;
    const auto falha = [&](int indice) {
        Registrar(TNivel::ArquivoResponsavel, indice, 135);
        return false;
    };
    for (int i = 0; i < n; ++i) {
        VerificarCancelamento();
        Avancar();
        const int tipo = FChaves[i][0].toInt();
        const int seguinte = i + 1 < n ? FChaves[i + 1][0].toInt() : -1;
        cabecalhos += tipo == 0;
        trailers += tipo == 90;
        if (tipo == 90 && i != n - 1)
            return falha(i);
        if ((tipo == 0 && cabecalhos > 1) || (tipo == 90 && trailers > 1))
            return falha(i);
        if (tipo == 10 && seguinte != 40)
            return falha(i + 1);
        if (EhTrabalhador(tipo) && seguinte != 10 && !EhTrabalhador(seguinte) && seguinte != 90)
            return falha(i + 1);
    }
    return FArquivoValido;
}

// Phase 2: inscriptions ---------------------------------------------------

bool TArqFolha::ValidarInscricoes()
{
    for (int i = 0; i < static_cast<int>(FChaves.size()); ++i) {
        VerificarCancelamento();
        Avancar();
        const TRegRegistro& k = FChaves[i];
        const int tipo = k[0].toInt();
        if (tipo == 90)
            continue;
        // Scratch objects of this element alone.
        TEstabelecimento rascunho(*Utils);
        TTrabalhador trabalhador(*Utils);
        trabalhador.CarregaRelacionados = false;
        const TNivel nivel = tipo == 0 ? TNivel::Cabecalho : tipo == 10 ? TNivel::Empresa : TNivel::Trabalhador;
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
            continue;
        if (Digitos(nivel, i, k[4], QStringLiteral("PIS/PASEP: "), false)) {
            trabalhador.PIS = k[4];
            Regra(nivel, i, trabalhador.ValidarPIS(), trabalhador.CodigoErro, k[4]);
        }
        if (Data(nivel, i, k[6], QStringLiteral("Data de Admissão: ")) && U::SituacaoData(DataCampo(k[6])) == 2)
            Registrar(nivel, i, 43, k[6]);
        Digitos(nivel, i, k[5], QStringLiteral("Categoria: "));
    }
    return FArquivoValido;
}

// Phase 3: content --------------------------------------------------------

bool TArqFolha::ValidarConteudo()
{
    Etapa(2);
    for (int i = 0; i < static_cast<int>(FChaves.size()); ++i)
        if (FChaves[i][0] == QLatin1String("40"))
            FAdmissoes[Numero(FChaves[i][4])].append({40, Numero(FChaves[i][4]), DataCampo(FChaves[i][6])});
    TRegistroFolha r;
    for (int i = 0; i < static_cast<int>(Linhas.size()); ++i) {
        VerificarCancelamento();
        Avancar();
        LerLinha(Linhas[i], r);
        FRegistroValido = true;
        if (r.Tipo == 90 && !Repetido(r.Campo(3, 51), u'9', 51))
            Registrar(TNivel::Cabecalho, i, 10, r.Campo(3, 51), QStringLiteral("90"));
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
            FCompetencias.clear();
            break;
        case 90:
            ValidarTrailer(r, i);
            break;
        default:
            ValidarComplemento(r, i);
        }
    }
    FAdmissoes.clear(); // only this phase asks it
    return FArquivoValido;
}

bool TArqFolha::ValidarSequencia(const TRegistroFolha& r, int indice)
{
    const TRegRegistro& k = FChaves[indice];
    bool valido = true;
    const auto falha = [&](TNivel nivel, int mensagem) {
        Registrar(nivel, indice, mensagem);
        valido = false;
    };
    if (r.Tipo == 10) {
        const qint64 chave = Numero(k[1] + k[2]);
        const qint64 anterior = FInscricaoEmpresaAnterior.isEmpty()
            ? 0
            : Numero(QString::number(FTipoEmpresaAnterior) + FInscricaoEmpresaAnterior);
        if (chave < anterior)
            falha(TNivel::Empresa, 232);
        else if (k[1].toInt() == FTipoEmpresaAnterior && k[2] == FInscricaoEmpresaAnterior)
            falha(TNivel::Empresa, 386);
        FTipoEmpresaAnterior = k[1].toInt();
        FInscricaoEmpresaAnterior = k[2];
        FFpasEmpresa = r.Campo(214, 3);
    } else if (r.Tipo == 40) {
        if (k[1].toInt() != FTipoEmpresaAnterior || k[2] != FInscricaoEmpresaAnterior)
            falha(TNivel::Trabalhador, 349);
        const TTrabalhadorAnterior& a = FTrabalhadorAnterior;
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
        FTrabalhadorAnterior = {k[1], k[2], k[4], k[5], k[6], true};
    } else if (EhComplemento(r.Tipo)) {
        const TTrabalhadorAnterior& a = FTrabalhadorAnterior;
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
    e.TipoInscricao = static_cast<int>(Numero(r.Campo(55, 1)));
    e.Inscricao = r.Campo(56, 14);
    e.RazaoSocial = SemBrancosFinais(r.Campo(70, 30));
    e.Contato = SemBrancosFinais(r.Campo(100, 20));
    PreencherEndereco(r, e, 120);
    e.Email = SemBrancosFinais(r.Campo(232, 60));
    e.DataRecolhimento = DataCampo(r.Campo(292, 8));
    e.EstadoEmpresa = QStringLiteral("R");
}

void TArqFolha::PreencherEmpresa(const TRegistroFolha& r)
{
    FEmpresa = std::make_unique<TEmpresa>(*Utils);
    TEmpresa& e = *FEmpresa;
    e.TipoInscricao = static_cast<int>(Numero(r.Campo(3, 1)));
    e.Inscricao = r.Campo(4, 14);
    e.RazaoSocial = SemBrancosFinais(r.Campo(54, 40));
    PreencherEndereco(r, e, 94);
    e.CNAE = r.Campo(206, 7);
    e.OpcaoSimples = static_cast<int>(Numero(r.Campo(213, 1)));
    e.FPAS = r.Campo(214, 3);
}

// The address fields start at `inicio` in both record layouts.
void TArqFolha::ValidarEndereco(TNivel nivel, int i, TEstabelecimento& e, const TRegistroFolha& r, int inicio)
{
    TEndereco* end = e.GetEndereco();
    Regra(nivel, i, end->ValidarLogradouro(), end->CodigoErro, r.Campo(inicio, 50));
    Regra(nivel, i, end->ValidarBairro(), end->CodigoErro, r.Campo(inicio + 50, 20));
    const QString cep = r.Campo(inicio + 70, 8);
    if (Digitos(nivel, i, cep, QStringLiteral("CEP: "), false))
        Regra(nivel, i, end->ValidarCEP(), end->CodigoErro, cep);
    Regra(nivel, i, end->ValidarLocalidade(), end->CodigoErro, r.Campo(inicio + 78, 20));
    Regra(nivel, i, end->ValidarUF(), end->CodigoErro, r.Campo(inicio + 98, 2));
}

void TArqFolha::ValidarCabecalho(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Cabecalho;
    PreencherResponsavel(r);
    TResponsavel& e = *FResponsavel;
    const QString remessa = r.Campo(54, 1);
    if (Digitos(n, i, remessa, QStringLiteral("Tipo Remessa: ")) && Numero(remessa) != 2)
        Registrar(n, i, 131, remessa);
    Regra(n, i, e.ValidarTipoInscricao(), e.CodigoErro, r.Campo(55, 1));
    Regra(n, i, e.ValidarInscricao(), e.CodigoErro, r.Campo(56, 14));
    Regra(n, i, e.ValidarRazaoSocial(true), e.CodigoErro, r.Campo(70, 30));
    if (Digitos(n, i, r.Campo(220, 12), QStringLiteral("Telefone: "), false))
        Regra(n, i, e.ValidarTelefone(), e.CodigoErro, e.Telefone);
    Regra(n, i, e.ValidarDDD(), e.CodigoErro, e.DDD);
    Regra(n, i, e.ValidarContato(), e.CodigoErro, r.Campo(100, 20));
    Regra(n, i, e.ValidarEmail(), e.CodigoErro, r.Campo(232, 60));
    ValidarEndereco(n, i, e, r, 120);
    ValidarDataPagamento(r, i);
    Brancos(n, i, r.Campo(3, 51));
    Brancos(n, i, r.Campo(300, 60));
    Fim(n, i, r);
}

// The payment-date checks stop at the first that fails: one finding per file.
void TArqFolha::ValidarDataPagamento(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Cabecalho;
    const QString texto = r.Campo(292, 8);
    const QString rotulo = QStringLiteral("Data Recolhimento: ") + texto;
    const TDateTime data = DataCampo(texto);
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
    Regra(n, i, e.ValidarTipoInscricao(), e.CodigoErro, r.Campo(3, 1));
    Regra(n, i, e.ValidarInscricao(), e.CodigoErro, r.Campo(4, 14));
    Regra(n, i, e.ValidarRazaoSocial(true), e.CodigoErro, r.Campo(54, 40));
    if (Digitos(n, i, r.Campo(194, 12), QStringLiteral("Telefone: "), false))
        Regra(n, i, e.ValidarTelefone(), e.CodigoErro, e.Telefone);
    if (Digitos(n, i, e.CNAE, QStringLiteral("CNAE: "), false))
        Regra(n, i, e.ValidarCNAE(), e.CodigoErro, e.CNAE);
    if (Digitos(n, i, r.Campo(213, 1), QStringLiteral("Simples: ")))
        Regra(n, i, e.ValidarSimples(), e.CodigoErro, r.Campo(213, 1));
    if (Digitos(n, i, e.FPAS, QStringLiteral("FPAS: ")))
        Regra(n, i, e.ValidarFPAS(), e.CodigoErro, e.FPAS);
    Regra(n, i, e.ValidarDDD(), e.CodigoErro, e.DDD);
    ValidarEndereco(n, i, e, r, 94);
    Brancos(n, i, r.Campo(217, 143));
    const QString zeros = r.Campo(18, 36);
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
    const auto documento = [&](int inicio, int tamanho) {
        return SemBrancosFinais(U::ZeroParaVazio(r.Campo(inicio, tamanho)));
    };
    t.PIS = r.Campo(33, 11);
    t.Nome = SemBrancosFinais(r.Campo(54, 70));
    t.CTPS = documento(124, 7);
    t.SerieCTPS = documento(131, 5);
    t.Sexo = static_cast<int>(Numero(r.Campo(136, 1)));
    const QString grau = r.Campo(137, 2);
    t.GrauInstrucao = U::SoNumeros(grau) && !grau.isEmpty() ? QString::number(Numero(grau)) : grau;
    t.DataNascimento = DataCampo(r.Campo(139, 8));
    t.CPF = documento(275, 11);

    v->TipoInscricao = static_cast<int>(Numero(r.Campo(3, 1)));
    v->Inscricao = Numero(r.Campo(4, 14));
    v->PIS = Numero(t.PIS);
    v->Categoria = static_cast<int>(Numero(r.Campo(52, 2)));
    v->DataAdmissao = DataCampo(r.Campo(44, 8));
    v->TipoInscricaoTomador = static_cast<int>(Numero(r.Campo(18, 1)));
    v->InscricaoTomador = Numero(r.Campo(19, 14));
    v->HorasSemanais = static_cast<int>(Numero(r.Campo(147, 2)));
    v->CBO = SemBrancosFinais(r.Campo(149, 6)).toUpper();
    v->DataOpcao = DataCampo(r.Campo(155, 8));
    v->CodigoMovimentacao = SemBrancosFinais(r.Campo(163, 2)).toUpper();
    v->DataMovimentacao = DataCampo(r.Campo(165, 8));
    v->CodigoSaque = SemBrancosFinais(r.Campo(173, 3));
    v->AvisoPrevio = static_cast<int>(Numero(r.Campo(176, 1)));
    v->DataInicioAviso = DataCampo(r.Campo(177, 8));
    v->ReposicaoVagas = r.Campo(185, 1);
    v->Banco = documento(286, 3);
    v->Agencia = documento(289, 4);
    v->Conta = documento(293, 13);
    v->EstadoMovimento = 0;
    v->InconsistenteCadastro = false;
    TEmpresa* empresa = v->GetEmpresa();
    empresa->TipoInscricao = v->TipoInscricao;
    empresa->Inscricao = r.Campo(4, 14);
    empresa->FPAS = FFpasEmpresa;

    res->Chave = v->Chave();
    res->DataDissidio = DataCampo(r.Campo(186, 8));
    res->ValorDissidio = U::TextoParaValorDecimal(r.Campo(194, 15));
    res->RemuneracaoAnterior = U::TextoParaValorDecimal(r.Campo(209, 15));
    res->RemuneracaoRescisao = U::TextoParaValorDecimal(r.Campo(224, 15));
    res->ValorAvisoPrevio = U::TextoParaValorDecimal(r.Campo(239, 15));
    res->TipoPensao = r.Campo(254, 1).toUpper();
    if (res->TipoPensao == QLatin1String("V"))
        res->ValorPensao = U::TextoParaValorDecimal(r.Campo(260, 15));
    else if (res->TipoPensao == QLatin1String("P"))
        res->ValorPensao = U::TextoParaNumero(r.Campo(255, 5)).Dividido(Decimal(100), 2);
    else
        res->ValorPensao = Decimal();
    res->SaldoRescisorio = U::TextoParaValorDecimal(r.Campo(306, 15));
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

    TEmpresa* empresa = v->GetEmpresa();
    Regra(n, i, empresa->ValidarTipoInscricao(), empresa->CodigoErro, r.Campo(3, 1));
    Regra(n, i, empresa->ValidarInscricao(), empresa->CodigoErro, r.Campo(4, 14));
    if (Digitos(n, i, r.Campo(18, 1), QStringLiteral("Tipo Inscrição Tomador: ")))
        Regra(n, i, v->ValidarTipoTomador(), v->CodigoErro, r.Campo(18, 1));
    if (Digitos(n, i, r.Campo(19, 14), QStringLiteral("Inscrição Tomador: "), false))
        Regra(n, i, v->ValidarInscricaoTomador(), v->CodigoErro, r.Campo(19, 14));
    const QList<TRegistroAdmissao> admissoes = FAdmissoes.value(v->PIS);
    if (!v->ValidarDataAdmissao(true, &admissoes))
        RegistrarCodigo(n, i, v->CodigoErro, v->CodigoErro == QLatin1String("0443") ? r.Campo(139, 8) : r.Campo(44, 8));
    Regra(n, i, v->ValidarCategoria(false), v->CodigoErro, r.Campo(52, 2));
    ValidarDadosPessoais(r, i);
    Regra(n, i, v->ValidarCBO(), v->CodigoErro, r.Campo(149, 6));
    if (Digitos(n, i, r.Campo(147, 2), QStringLiteral("Horas Trabalhadas: ")))
        Regra(n, i, v->ValidarHorasSemanais(), v->CodigoErro, r.Campo(147, 2));
    Regra(n, i, v->ValidarReposicaoVagas(), v->CodigoErro, r.Campo(185, 1));
    Regra(n, i, v->ValidarCodigoSaque(), v->CodigoErro, r.Campo(173, 3));
    ValidarContaBancaria(r, i);
    ValidarDatasVinculo(r, i);
    ValidarValores(r, i);
    ValidarPensao(r, i);
    Digitos(n, i, r.Campo(306, 15), QStringLiteral("Valor de Saldo Informado pela Empresa: "), false);
    Brancos(n, i, r.Campo(321, 39));
    Fim(n, i, r);
}

void TArqFolha::ValidarDadosPessoais(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TTrabalhador& t = *FTrabalhador;
    Regra(n, i, t.ValidarNome(), t.CodigoErro, r.Campo(54, 70));
    if (Digitos(n, i, r.Campo(275, 11), QStringLiteral("CPF: "), false))
        Regra(n, i, t.ValidarCPF(), t.CodigoErro, r.Campo(275, 11));
    if (Digitos(n, i, r.Campo(124, 7), QStringLiteral("Número CTPS: "), false))
        Regra(n, i, t.ValidarCTPS(false), t.CodigoErro, r.Campo(124, 7));
    if (Digitos(n, i, r.Campo(131, 5), QStringLiteral("Serie CTPS: "), false))
        Regra(n, i, t.ValidarSerieCTPS(false), t.CodigoErro, r.Campo(131, 5));
    if (Digitos(n, i, r.Campo(136, 1), QStringLiteral("Sexo: ")))
        Regra(n, i, t.ValidarSexo(), t.CodigoErro, r.Campo(136, 1));
    if (Digitos(n, i, r.Campo(137, 2), QStringLiteral("Grau Instrução: ")))
        Regra(n, i, t.ValidarGrauInstrucao(), t.CodigoErro, r.Campo(137, 2));
    if (Data(n, i, r.Campo(139, 8), QStringLiteral("Data Nascimento: ")))
        Regra(n, i, t.ValidarDataNascimento(), t.CodigoErro, r.Campo(139, 8));
}

// A failing bank skips agency and account; a failing agency skips the
// account; a format error skips only its own check.
void TArqFolha::ValidarContaBancaria(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TVinculo* v = FTrabalhador->GetVinculo();
    if (Digitos(n, i, r.Campo(286, 3), QStringLiteral("Banco: "))
        && !Regra(n, i, v->ValidarBanco(), v->CodigoErro, r.Campo(286, 3)))
        return;
    if (Digitos(n, i, r.Campo(289, 4), QStringLiteral("Agência: "))
        && !Regra(n, i, v->ValidarAgencia(), v->CodigoErro, r.Campo(289, 4)))
        return;
    if (Digitos(n, i, r.Campo(293, 13), QStringLiteral("Conta Corrente: "), false))
        Regra(n, i, v->ValidarConta(), v->CodigoErro, r.Campo(293, 13));
}

void TArqFolha::ValidarDatasVinculo(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TVinculo* v = FTrabalhador->GetVinculo();
    TRescisao* res = v->GetRescisao();
    if (Data(n, i, r.Campo(155, 8), QStringLiteral("Data Opção: ")))
        Regra(n, i, v->ValidarDataOpcao(), v->CodigoErro, r.Campo(155, 8));
    Regra(n, i, v->ValidarMovimentacao(), v->CodigoErro, r.Campo(163, 2));
    if (Data(n, i, r.Campo(165, 8), QStringLiteral("Data Movimento: ")))
        Regra(n, i, v->ValidarDataMovimentacao(), v->CodigoErro, r.Campo(165, 8));
    if (Digitos(n, i, r.Campo(176, 1), QStringLiteral("Aviso: "))
        && Regra(n, i, v->ValidarAvisoPrevio(), v->CodigoErro, r.Campo(176, 1))
        && Data(n, i, r.Campo(177, 8), QStringLiteral("Data Aviso: ")))
        Regra(n, i, v->ValidarDataInicioAviso(), v->CodigoErro, r.Campo(177, 8));
    if (Data(n, i, r.Campo(186, 8), QStringLiteral("Data Dissídio: "))
        && Regra(n, i, res->ValidarDataDissidio(), res->CodigoErro, r.Campo(186, 8))
        && Digitos(n, i, r.Campo(194, 15), QStringLiteral("Valor Dissídio: "), false))
        Regra(n, i, res->ValidarValorDissidio(), res->CodigoErro, r.Campo(194, 15));
}

void TArqFolha::ValidarValores(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TVinculo* v = FTrabalhador->GetVinculo();
    TRescisao* res = v->GetRescisao();
    if (Digitos(n, i, r.Campo(209, 15), QStringLiteral("Valor Remuneração do Mês Anterior a Rescisão: "), false))
        Regra(n, i, res->ValidarRemuneracaoAnterior(), res->CodigoErro, r.Campo(209, 15));
    if (Digitos(n, i, r.Campo(224, 15), QStringLiteral("Valor Remuneração do Mês da Rescisão: "), false))
        Regra(n, i, res->ValidarRemuneracaoRescisao(), res->CodigoErro, r.Campo(224, 15));
    if (Digitos(n, i, r.Campo(239, 15), QStringLiteral("Valor Aviso Indenizado: "), false)) {
        Regra(n, i, res->ValidarValorAvisoPrevio(), res->CodigoErro, r.Campo(239, 15));
        Regra(n, i, res->ValidarValoresTermino(true), res->CodigoErro, r.Campo(163, 2));
    }
}

void TArqFolha::ValidarPensao(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TRescisao* res = FTrabalhador->GetVinculo()->GetRescisao();
    Regra(n, i, res->ValidarTipoPensao(), res->CodigoErro, r.Campo(254, 1));
    const QString tipo = r.Campo(254, 1).toUpper();
    const QString percentual = r.Campo(255, 5), valor = r.Campo(260, 15);
    const bool comValor = U::SoNumeros(valor) && U::TextoParaValorDecimal(valor).Sinal() > 0;
    const bool comPercentual = U::SoNumeros(percentual) && Numero(percentual) > 0;
    ErroConversao.clear();
    if (Digitos(n, i, percentual, QStringLiteral("Valor Percentual da Pensão: "))) {
        if ((tipo == QLatin1String("P") || tipo == QLatin1String("N")) && comValor)
            Registrar(n, i, 334, valor);
        else
            Regra(n, i, res->ValidarPercentualPensao(), res->CodigoErro, percentual);
    }
    if (Digitos(n, i, valor, QStringLiteral("Valor da Pensão: "), false)) {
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
    c.NumeroComplemento = QString::number(r.Tipo - 42);
    c.Chave = {static_cast<int>(Numero(r.Campo(3, 1))), Numero(r.Campo(4, 14)), Numero(r.Campo(33, 11)),
               static_cast<int>(Numero(r.Campo(52, 2))), DataCampo(r.Campo(44, 8))};
    TVinculo* v = c.GetVinculo();
    v->CarregaRelacionados = false;
    v->DefinirChave(c.Chave);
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
    if (!c.ValidarPermissao()) {
        RegistrarCodigo(n, i, c.CodigoErro, QString());
        return;
    }
    if (r.Campo(18, 1) != QLatin1String("0"))
        Registrar(n, i, 13, r.Campo(18, 1));
    if (!Repetido(r.Campo(19, 14), u'0', 14))
        Registrar(n, i, 13, r.Campo(19, 14));
    ValidarItensComplemento(r, i);
    Brancos(n, i, r.Campo(348, 12));
    Fim(n, i, r);
}

void TArqFolha::ValidarItensComplemento(const TRegistroFolha& r, int i)
{
    constexpr TNivel n = TNivel::Trabalhador;
    TComplementoSaldo& c = *FComplemento;
    bool todosVazios = true;
    for (int k = 1; k <= ItensComplemento; ++k)
        todosVazios = todosVazios && ItemVazio(r, k);
    if (todosVazios)
        Registrar(n, i, 360, U::DataParaTexto(FDissidio));
    for (int k = 1; k < ItensComplemento; ++k)
        if (ItemVazio(r, k) && Numero(Competencia(r, k + 1)) > 0 && U::SoNumeros(Remuneracao(r, k + 1))
            && U::TextoParaValorDecimal(Remuneracao(r, k + 1)).Sinal() > 0)
            Registrar(n, i, 361, r.Campo(54 + 21 * k, 21));
    ErroConversao.clear();
    const QString tipo = r.Campo(1, 2);
    for (int k = 1; k <= ItensComplemento; ++k) {
        const QString competencia = Competencia(r, k);
        ItemComplemento(r, k);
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
    Brancos(TNivel::Cabecalho, i, r.Campo(54, 255), trailer);
    Brancos(TNivel::Cabecalho, i, r.Campo(309, 51), trailer);
    Fim(TNivel::Cabecalho, i, r, trailer);
}

// Phase 4: storing --------------------------------------------------------

bool TArqFolha::GravarRegistros()
{
    Etapa(3);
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
    for (int i = 0; i < static_cast<int>(Linhas.size()); ++i) {
        VerificarCancelamento();
        LerLinha(Linhas[i], r);
        QString competencia;
        QString codigo;
        bool gravado = false;
        // A rule that refuses a record is a finding against the file. A failure
        // of the database itself (a row another workstation holds, the engine
        // refusing a statement) is no fault of the file: it ends the job as it
        // is, and the job's unit of work leaves the database as it was.
        try {
            gravado = GravarLinha(r, i, existente) && (!EhComplemento(r.Tipo) || GravarComplemento(r, competencia));
            if (!gravado)
                codigo = FComplemento->CodigoErro;
        } catch (const ENegocio& e) {
            TUtilitarios::RegistrarErro(e);
            codigo = e.Codigo();
        }
        if (!gravado) {
            Utils->ExecuteSQL(QStringLiteral("ROLLBACK TO SAVEPOINT GRAVACAO_FOLHA"));
            if (codigo == QLatin1String("0372"))
                Registrar(TNivel::Cabecalho, i, 372, MesAno(competencia));
            else
                Registrar(TNivel::Cabecalho, i, 250);
            return false;
        }
        Avancar();
    }
    FComplemento->AtualizarTotais(-1, -1, -1, 0, DataNula);
    Utils->ExecuteSQL(QStringLiteral("RELEASE SAVEPOINT GRAVACAO_FOLHA"));
    return true;
}

bool TArqFolha::GravarLinha(const TRegistroFolha& r, int /*indice*/, TCadastroExistente& existente)
{
    switch (r.Tipo) {
    case 0:
        PreencherResponsavel(r);
        FResponsavel->Gravar();
        FResponsavel->GravarDataPagamento();
        if (existente.Vazio)
            ++FMaximo;
        return true;
    case 10:
        FFpasEmpresa = r.Campo(214, 3);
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
    if (!existente.Empresas.contains(chave)) {
        e.Incluir();
        existente.Empresas.insert(chave);
        ++FMaximo;
        return;
    }
    e.Alterar();
    const TRegRegistro& cabecalho = FChaves[0];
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
    FAlteracao->Excluir(false);
    TComplementoSaldo complementos(*Utils);
    complementos.CarregaRelacionados = false;
    complementos.Chave = chave;
    complementos.Excluir(true, false);
    FConta = std::make_unique<TContaSaldoTrabalhador>(*Utils);
    FConta->DefinirChave(chave);
    FConta->Excluir(false, false, true);
    if (v->GetRescisao()->OrigemSaldo == QLatin1String("N"))
        t.AtualizarSaldoRescisorio(chave);
}

bool TArqFolha::GravarComplemento(const TRegistroFolha& r, QString& competencia)
{
    PreencherComplemento(r);
    for (int k = 1; k <= ItensComplemento; ++k) {
        competencia = Competencia(r, k);
        if (Numero(competencia) <= 0)
            continue;
        ItemComplemento(r, k);
        if (!FComplemento->Incluir(FIndices.get()))
            return false;
    }
    return true;
}

// The job ------------------------------------------------------------------

TCarregadorFolha::TCarregadorFolha(TIbxUtils& banco, QString arquivo, int registrosArvore)
    : FArquivo(std::make_unique<TArqFolha>(banco))
{
    FArquivo->NomeArquivo = std::move(arquivo);
    FArquivo->RegistrosArvore = registrosArvore;
}

TCarregadorFolha::~TCarregadorFolha() = default;

bool TCarregadorFolha::Executar(TTarefa& tarefa)
{
    FArquivo->DefinirTarefa(&tarefa);
    struct Soltar {
        TArqFolha& a;
        ~Soltar() { a.DefinirTarefa(nullptr); }
    } soltar{*FArquivo};
    return FArquivo->Importar();
}

QString TCarregadorFolha::CodigoResultado() const { return FArquivo->CodigoErro; }

const TArrRegRegistro& TCarregadorFolha::Chaves() const { return FArquivo->Chaves(); }
