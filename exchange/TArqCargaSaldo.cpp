/*
 * Loads a balance file in passes over its lines: form (CR LF, width, characters), then record
 * types and order, then trailer totals, then field content. The content pass builds FPlan, a list
 * of steps (company deletions and loaded accounts), and Aplicar carries it out in file order.
 * ValidarForma must run first because it sizes FContextos; ValidarEstrutura fills each line's
 * context, and Registrar reads it for every inconsistency. Every Registrar clears both the
 * per-record FRegistroValido and the whole-load FLimpo. Accounts whose bond is not in state 0 wait
 * in FPendentes for GravarConfirmadas, and TCarregadorSaldo runs the load as a task.
 */
#include "exchange/TArqCargaSaldo.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/PastasTroca.h"
#include "exchange/TProtocolo.h"
#include "layout/LayoutSaldo.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TArvore.h"
#include "model/TComplementoSaldo.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/ArquivosSeguros.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <algorithm>

using U = TUtilitarios;

namespace {

using K = Layout::CampoSaldo;

// A field of a line, by the table of the line's record.
QString CampoDe(const QString& linha, K campo)
{
    // The table is chosen by the line's own type, so a line whose type has no table reads every
    // field as empty.
    const Layout::TArquivoLayout& layout = Layout::CargaSaldo();
    const Layout::TFormato* registro = layout.Registro(layout.TipoDe(linha));
    return registro ? Layout::TLinhaCortada(registro, linha).Texto(campo) : QString();
}

// An empty line gives a null QChar, which matches no record type in any switch below.
QChar TipoDe(const QString& linha) { return linha.isEmpty() ? QChar() : linha[0]; }

// A field that is not a number reads as 0, so callers check Digitos first wherever a 0 must be
// told apart from garbage; " 0123 " reads as 123.
qint64 Numero(const QString& campo)
{
    bool ok = false;
    const qint64 n = campo.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

int Inteiro(const QString& campo) { return static_cast<int>(Numero(campo)); }

// An occurrence code that is not a number counts as an occurrence.
int Ocorrencia(const QString& linha)
{
    bool ok = false;
    const int c = CampoDe(linha, K::Ocorrencia).toInt(&ok);
    return ok ? c : -1;
}

// An empty field is refused here, before SoNumeros is asked.
bool SoDigitos(const QString& campo) { return !campo.isEmpty() && U::SoNumeros(campo); }

// Characters that cannot have come from a Windows-1252 text file.
bool CaractereEstranho(QChar c)
{
    // This covers C0 controls (CR, LF and tab included), DEL and the C1 range, and U+FFFD, the
    // character that replaces bytes a decoder could not map.
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFD;
}

TDateTime Dia1967() { return EncodeDate(1967, 1, 1); }

// The record name for messages, e.g. type '2' gives "02".
QString Registro2(QChar tipo) { return QStringLiteral("0") + tipo; }

} // namespace

TArqCargaSaldo::TArqCargaSaldo(TIbxUtils& banco, TOrigemCarga origem, bool guardarCopia)
    : TArquivoLido(banco, Tipo), FOrigem(std::move(origem)), FGuardarCopia(guardarCopia)
{
}

TArqCargaSaldo::~TArqCargaSaldo() = default;

bool TArqCargaSaldo::Importar()
{
    // One transaction for the whole load (the job's, when a job runs it): a
    // load cut short leaves the database as it was.
    TUnidadeTrabalho unidade(*Utils);
    LimparInconsistencias();
    // An unreadable file still concludes and commits, so its 151 and, if a header identifier was
    // read, the protocol return are stored.
    if (!LerLinhas()) {
        Concluir();
        unidade.Confirmar();
        return false;
    }
    if (FTarefa)
        FTarefa->Etapa(QStringLiteral("Acessando Nexilo"));
    // The copy is written before validation, so a file that fails is kept as well.
    if (FGuardarCopia)
        GravarLinhasTroca(PastasTroca::CopiaSaldo(Agora()), Linhas);
    if (FTarefa)
        FTarefa->Etapa(QStringLiteral("Validando Informações"));
    // A file whose structure fails stores nothing. Otherwise every account
    // that passed its checks is stored, and the others are only recorded; a
    // header that fails passes no account, a company that fails none of its own.
    if (ValidarForma() && ValidarEstrutura()) {
        // A totals mismatch is only recorded and does not stop the accounts from being stored;
        // ValidarConteudo's result is not used either.
        ConferirTotais();
        ValidarConteudo();
        if (FTarefa)
            FTarefa->Etapa(QStringLiteral("Incluindo informações na base"));
        Aplicar();
    }
    Concluir();
    unidade.Confirmar();
    return FLimpo;
}

bool TArqCargaSaldo::LerLinhas()
{
    // The given content is used unless the origin is local, in which case the file's bytes replace
    // it.
    QByteArray bytes = FOrigem.Conteudo;
    bool lido = true;
    NomeArquivo = FOrigem.Nome;
    if (FOrigem.Local) {
        if (NomeArquivo.isEmpty())
            NomeArquivo = PastasTroca::TesteSaldo();
        // Checked before opening: a FIFO would block the open itself.
        ArquivosSeguros::ConferirOrigem(NomeArquivo);
        QFile arquivo(NomeArquivo);
        // The size test refuses a file larger than the limit before any read.
        lido = arquivo.open(QIODevice::ReadOnly) && arquivo.size() <= Limites.TamanhoArquivo;
        if (lido)
            bytes = arquivo.read(Limites.TamanhoArquivo + 1); // a device that never ends stops here
    }
    lido = lido && AbrirConteudo(bytes);
    if (!lido) {
        // One empty context, so Registrar's -1 path has an element to read.
        FContextos = {TDadosInconsistencia()};
        Registrar(151, -1, NomeArquivo);
        return false;
    }
    // The operator's lines end in CR LF; a file that lost its CRs was changed on the way.
    FLinhaSemCR = -1;
    for (qsizetype p = bytes.indexOf('\n'); p >= 0 && FLinhaSemCR < 0; p = bytes.indexOf('\n', p + 1))
        if (p == 0 || bytes[p - 1] != '\r')
            FLinhaSemCR = static_cast<int>(bytes.left(p).count('\n'));
    return true;
}

void TArqCargaSaldo::Progredir()
{
    if (!FTarefa)
        return;
    // Each step is a point at which the task can be cancelled.
    FTarefa->VerificarCancelamento();
    // The total allows one step per line for each of four passes: structure, totals, content and
    // Aplicar. Aplicar runs once per plan step, and ValidarConteudo can stop early, so the bar may
    // not reach the end.
    FTarefa->Progredir(++FProgresso, 4 * static_cast<int>(Linhas.size()));
}

QString TArqCargaSaldo::Registro(int i) const
{
    // An index out of range, e.g. -1 for the whole file, gives an empty record name.
    return i >= 0 && i < Linhas.size() ? Registro2(TipoDe(Linhas[i])) : QString();
}

// `i` counts from 0; -1 is the file as a whole (line 0).
void TArqCargaSaldo::Registrar(int mensagem, int i, const QString& conteudo)
{
    // Line i's context is used when i is in range. For -1 the header's context FContextos[0] is
    // used, if there is one. The message line is i + 1, so -1 becomes 0.
    TDadosInconsistencia dados = i >= 0 && i < FContextos.size() ? FContextos[i] : TDadosInconsistencia();
    if (i < 0 && !FContextos.isEmpty())
        dados = FContextos[0];
    dados.Conteudo = conteudo;
    dados.Registro = Registro(i);
    GravarInconsistencia(dados, mensagem, i + 1);
    FRegistroValido = false;
    FLimpo = false;
}

bool TArqCargaSaldo::Digitos(const QString& campo, const QString& rotulo, int i)
{
    if (SoDigitos(campo))
        return true;
    // Returning false lets the caller skip its range rule on a field that is not a number, so
    // garbage gives a single 11.
    Registrar(11, i, rotulo + campo);
    return false;
}

// A date as the file's dates are read: a text that is not a number is 0212;
// a number that names no day is left to the field's own rule.
bool TArqCargaSaldo::Data(const QString& campo, const QString& rotulo, int i)
{
    // ErroFormatoData gives either an empty text or the message code as text, which becomes the
    // code recorded.
    const QString erro = ErroFormatoData(campo);
    if (erro.isEmpty())
        return true;
    Registrar(erro.toInt(), i, rotulo + campo);
    return false;
}

bool TArqCargaSaldo::Zeros(const QString& campo, int i)
{
    // The field's own length is passed, so every character of the field must be zero.
    if (U::TodosZeros(campo, static_cast<int>(campo.size())))
        return true;
    Registrar(13, i, campo);
    return false;
}

// Every line of the layout's width in characters a text file can carry; the
// first that is not refuses the file.
bool TArqCargaSaldo::ValidarForma()
{
    // Every line gets an empty context here; ValidarEstrutura fills them later. The first failing
    // line stops the pass, and a missing CR is tested before width and characters.
    FContextos = QList<TDadosInconsistencia>(Linhas.size());
    for (int i = 0; i < Linhas.size(); ++i) {
        const QString& l = Linhas[i];
        if (i == FLinhaSemCR) {
            Registrar(401, i, QStringLiteral("Linha sem o final CR LF."));
            return false;
        }
        if (l.size() != Largura) {
            Registrar(401, i, QStringLiteral("Linha com %1 caracteres; o leiaute tem %2.").arg(l.size()).arg(Largura));
            return false;
        }
        if (std::any_of(l.begin(), l.end(), CaractereEstranho)) {
            Registrar(401, i, QStringLiteral("Caractere inválido na linha."));
            return false;
        }
    }
    return true;
}

bool TArqCargaSaldo::ValidarEstrutura()
{
    const auto tipo = [this](int i) { return TipoDe(Linhas[i]); };
    const qsizetype n = Linhas.size();
    // The header's context and identifier are read before the shape test, so a 401 below still
    // names the responsible party and Concluir still has an identifier.
    if (n > 0 && tipo(0) == u'0') {
        FIdentificador = CampoDe(Linhas[0], K::IdentificadorArquivo).trimmed();
        TDadosInconsistencia& r = FContextos[0];
        r.TipoInscricaoResponsavel = CampoDe(Linhas[0], K::TipoInscricao);
        r.InscricaoResponsavel = CampoDe(Linhas[0], K::Inscricao);
        r.NomeResponsavel = CampoDe(Linhas[0], K::Nome).trimmed();
    }
    // The minimum shape is at least three lines: a header, a company, an account (not required if
    // the company has an occurrence) and a trailer 9 last. For 0,1,9 the third line is not a 2:
    // this passes only when the company's occurrence is non-zero, and otherwise it is a 401.
    if (n <= 2 || tipo(0) != u'0' || tipo(1) != u'1' || (tipo(2) != u'2' && Ocorrencia(Linhas[1]) == 0)
        || tipo(n - 1) != u'9') {
        Registrar(401, -1, {});
        return false;
    }
    // The context of every line: the responsible party, its company, its worker.
    TDadosInconsistencia empresa = FContextos[0];
    for (int i = 0; i < n; ++i) {
        const QString& l = Linhas[i];
        switch (tipo(i).unicode()) {
        case u'1':
            // Each company starts again from the header's context, so fields of the previous
            // company do not leak into it.
            empresa = FContextos[0];
            empresa.TipoInscricaoEmpresa = CampoDe(l, K::TipoInscricao);
            empresa.InscricaoEmpresa = CampoDe(l, K::Inscricao);
            empresa.NomeEmpresa = CampoDe(l, K::RazaoSocial).trimmed();
            FContextos[i] = empresa;
            break;
        case u'2': {
            TDadosInconsistencia& r = FContextos[i];
            r = empresa;
            // The account line's own inscription overrides the company's in its context.
            r.TipoInscricaoEmpresa = CampoDe(l, K::TipoInscricao);
            r.InscricaoEmpresa = CampoDe(l, K::Inscricao);
            r.PIS = CampoDe(l, K::Pis);
            r.Categoria = CampoDe(l, K::Categoria);
            r.DataAdmissao = CampoDe(l, K::DataAdmissao);
            r.NomeEmpregado = CampoDe(l, K::Nome).trimmed();
            break;
        }
        case u'8':
            FContextos[i] = empresa;
            break;
        case u'0':
        case u'9':
            FContextos[i] = FContextos[0];
            break;
        default:
            // An unknown record type is recorded as 113 and stops the structure pass.
            Registrar(113, i, QString(tipo(i)));
            return false;
        }
        Progredir();
    }
    // Record order: 0 (1 2… 8)… 9.
    for (int i = 1; i < n; ++i) {
        const QChar t = tipo(i);
        const QChar proximo = i + 1 < n ? tipo(i + 1) : QChar();
        bool fora = false;
        int onde = i + 1;
        if (t == u'0' || (t == u'9' && i != n - 1)) {
            fora = true;
            onde = i;
        } else if (t == u'1') {
            fora = proximo != u'2' && Ocorrencia(Linhas[i]) == 0;
        } else if (t == u'2') {
            int empresa = i;
            while (empresa > 0 && tipo(empresa) != u'1')
                --empresa;
            fora = proximo != u'2' && proximo != u'8' && Ocorrencia(Linhas[empresa]) == 0;
        } else if (t == u'8') {
            fora = proximo != u'1' && proximo != u'9';
        }
        if (fora) {
            // Reported on the last line when the following line would be past the end; that line's
            // context is reset to the header's.
            onde = qMin<int>(onde, n - 1);
            FContextos[onde] = FContextos[0];
            Registrar(135, onde, {});
            return false;
        }
    }
    return true;
}

void TArqCargaSaldo::ConferirTotais()
{
    // Counts and sums in cents: the trailers give both as whole numbers.
    qint64 empresas = 0, contas = 0, contasEmpresa = 0, trailers = 0, somaEmpresa = 0, somaArquivo = 0;
    // A field that is not a number is recorded as 11 by Digitos and is not compared.
    const auto conferir = [this](int i, K nome, const QString& rotulo, qint64 esperado, int mensagem) {
        const QString campo = CampoDe(Linhas[i], nome);
        if (Digitos(campo, rotulo, i) && Numero(campo) != esperado)
            Registrar(mensagem, i, campo);
    };
    const QString quantidade = QStringLiteral("Quantidade de Registro %1: ");
    for (int i = 0; i < Linhas.size(); ++i) {
        switch (TipoDe(Linhas[i]).unicode()) {
        case u'1':
            ++empresas;
            // The company counters restart at each company, so each trailer 8 checks only its own
            // company. For accounts of 1000 and 250 cents, the trailer 8 must show 2 and 1250.
            contasEmpresa = somaEmpresa = 0;
            break;
        case u'2': {
            ++contas;
            ++contasEmpresa;
            const QString saldo = CampoDe(Linhas[i], K::Saldo);
            // A balance that is not a number is recorded here and left out of both sums.
            if (Digitos(saldo, QStringLiteral("Saldo Base para Fins Rescisórios: "), i)) {
                somaEmpresa += Numero(saldo);
                somaArquivo += Numero(saldo);
            }
            break;
        }
        case u'8':
            ++trailers;
            conferir(i, K::QuantidadeContas, QStringLiteral("Quantidade de Depósito Optante: "), contasEmpresa, 357);
            conferir(i, K::SomaSaldos, QStringLiteral("Valor Total do Saldo Disponível: "), somaEmpresa, 358);
            break;
        case u'9':
            // The trailer 9 checks the counts of companies, accounts and trailers 8, and the sum
            // over the whole file.
            conferir(i, K::QuantidadeEmpresas, quantidade.arg(1), empresas, 295);
            conferir(i, K::QuantidadeContas, quantidade.arg(2), contas, 343);
            conferir(i, K::QuantidadeTrailers, quantidade.arg(8), trailers, 344);
            conferir(i, K::SomaSaldos, QStringLiteral("Valor Total das Contas Apresentadas: "), somaArquivo, 330);
            break;
        default:
            break;
        }
        Progredir();
    }
}

bool TArqCargaSaldo::ValidarConteudo()
{
    // Categories are read once for the whole file.
    auto categorias = Utils->OpenQuery(QStringLiteral("SELECT NU_CATEGORIA FROM VTQTBT04_CATEGORIA_EMPREGADO"));
    // The category table is read into FCategorias, which ValidarContaSaldo checks each account
    // against.
    for (categorias->First(); !categorias->Eof(); categorias->Next())
        FCategorias.insert(categorias->FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger());
    bool cabecalho = false, empresa = false;
    for (int i = 0; i < Linhas.size(); ++i) {
        const QChar t = TipoDe(Linhas[i]);
        if (t == u'0') {
            cabecalho = ValidarCabecalho(i);
        } else if (t == u'1') {
            if (!cabecalho)
                break;
            empresa = ValidarEmpresa(i);
        } else if (t == u'2' && cabecalho && empresa) {
            ValidarContaSaldo(i);
        }
        Progredir();
    }
    return cabecalho;
}

bool TArqCargaSaldo::ValidarCabecalho(int i)
{
    const QString& l = Linhas[i];
    // Reset for each record; any Registrar in this record clears it.
    FRegistroValido = true;
    FIdentificador = CampoDe(l, K::IdentificadorArquivo).trimmed();
    // An identifier made only of blanks or zeros is refused with 450.
    if (FIdentificador.isEmpty() || U::TodosZeros(FIdentificador, static_cast<int>(FIdentificador.size())))
        Registrar(450, i, CampoDe(l, K::IdentificadorArquivo));
    // The shipment type must be 3 and the service code 2; either is compared only after it proved
    // to be digits.
    if (Digitos(CampoDe(l, K::TipoRemessa), QStringLiteral("Tipo Remessa: "), i) && Inteiro(CampoDe(l, K::TipoRemessa)) != 3)
        Registrar(131, i, CampoDe(l, K::TipoRemessa));
    if (Digitos(CampoDe(l, K::CodigoServico), QStringLiteral("Código de Serviço: "), i) && Inteiro(CampoDe(l, K::CodigoServico)) != 2)
        Registrar(246, i, CampoDe(l, K::CodigoServico));
    if (CampoDe(l, K::Fgts).toUpper() != QLatin1String("FGTS"))
        Registrar(247, i, CampoDe(l, K::Fgts));
    TResponsavel responsavel(*Utils);
    responsavel.TipoInscricao = Inteiro(CampoDe(l, K::TipoInscricao));
    responsavel.Inscricao = CampoDe(l, K::Inscricao);
    if (Digitos(CampoDe(l, K::TipoInscricao), QStringLiteral("Tipo Inscrição: "), i) && !responsavel.ValidarTipoInscricao())
        Registrar(responsavel.CodigoErro.toInt(), i, CampoDe(l, K::TipoInscricao));
    if (Digitos(CampoDe(l, K::Inscricao), QStringLiteral("Inscrição: "), i) && !responsavel.ValidarInscricao())
        Registrar(responsavel.CodigoErro.toInt(), i, CampoDe(l, K::Inscricao));
    const QString gravacao = CampoDe(l, K::DataGravacao);
    if (Data(gravacao, QStringLiteral("Data Gravação Arquivo: "), i)) {
        // Kept for every account of the file, which stores it as DataGravacaoArquivo.
        FDataGravacao = U::TextoParaData(gravacao, 0);
        // No rule of its own judges this date, and every account stores it:
        // a day that does not exist is refused here.
        if (FDataGravacao == DataInvalida)
            Registrar(212, i, QStringLiteral("Data Gravação Arquivo: ") + gravacao);
    }
    if (!CampoDe(l, K::Brancos).trimmed().isEmpty())
        Registrar(9, i, CampoDe(l, K::Brancos));
    // The zeros and sequence checks only affect FRegistroValido through Registrar.
    Zeros(CampoDe(l, K::Zeros), i);
    Digitos(CampoDe(l, K::Sequencia), QStringLiteral("Número Sequêncial: "), i);
    return FRegistroValido;
}

bool TArqCargaSaldo::ValidarEmpresa(int i)
{
    const QString& l = Linhas[i];
    FRegistroValido = true;
    TEmpresa empresa(*Utils);
    empresa.TipoInscricao = Inteiro(CampoDe(l, K::TipoInscricao));
    empresa.Inscricao = CampoDe(l, K::Inscricao);
    // A non-numeric occurrence is -1; its Digitos check below records 11 and fails the record.
    const int c = Ocorrencia(l);
    if (Digitos(CampoDe(l, K::TipoInscricao), QStringLiteral("Tipo Inscrição: "), i) && !empresa.ValidarTipoInscricao())
        Registrar(empresa.CodigoErro.toInt(), i, CampoDe(l, K::TipoInscricao));
    if (Digitos(CampoDe(l, K::Inscricao), QStringLiteral("Inscrição: "), i) && !empresa.ValidarInscricao())
        Registrar(empresa.CodigoErro.toInt(), i, CampoDe(l, K::Inscricao));
    // A company with an occurrence must leave its name blank (281) and its VORNA number zero
    // (280).
    if (c != 0 && !CampoDe(l, K::RazaoSocial).trimmed().isEmpty())
        Registrar(281, i, CampoDe(l, K::RazaoSocial).trimmed());
    if (Digitos(CampoDe(l, K::NumeroEmpresaVorna), QStringLiteral("Número Empresa VORNA: "), i) && c != 0 && Numero(CampoDe(l, K::NumeroEmpresaVorna)) > 0)
        Registrar(280, i, CampoDe(l, K::NumeroEmpresaVorna));
    if (Data(CampoDe(l, K::DataCreditoJuros), QStringLiteral("Data Crédito: "), i)) {
        TContaSaldoTrabalhador credito(*Utils);
        // The credit date rule depends on the company's occurrence, so the occurrence is set
        // before the check.
        credito.SituacaoContaEmpresa = c;
        credito.DataCreditoJuros = U::TextoParaData(CampoDe(l, K::DataCreditoJuros), 0);
        if (!credito.ValidarDataCreditoJuros())
            Registrar(credito.CodigoErro.toInt(), i, CampoDe(l, K::DataCreditoJuros));
    }
    if (Data(CampoDe(l, K::DataContabil), QStringLiteral("Data Contábil: "), i)) {
        const TDateTime contabil = U::TextoParaData(CampoDe(l, K::DataContabil), 0);
        // With an occurrence the accounting date must be empty (347); without one, it must not
        // fall before Dia1967 (370).
        if (c != 0 && contabil != DataNula)
            Registrar(347, i, CampoDe(l, K::DataContabil));
        else if (c == 0 && contabil < Dia1967())
            Registrar(370, i, CampoDe(l, K::DataContabil));
    }
    if (Digitos(CampoDe(l, K::Ocorrencia), QStringLiteral("Mensagem: "), i) && c > 3)
        Registrar(248, i, CampoDe(l, K::Ocorrencia));
    Zeros(CampoDe(l, K::Zeros), i);
    Digitos(CampoDe(l, K::Sequencia), QStringLiteral("Número Sequêncial: "), i);
    // Occurrences count only once every field of the record has passed.
    if (!FRegistroValido)
        return false;
    // Any occurrence of the company's account leaves the load with reservations.
    if (c != 0)
        FLimpo = false;
    // Occurrences 1 and 2 are recorded as 439 and 440 and return false, so the company's accounts
    // are skipped. Occurrence 3 returns true after planning the deletion.
    if (c == 1 || c == 2)
        Registrar(c == 1 ? 439 : 440, i, QStringLiteral("Ocorrência:"));
    if (c == 3) {
        TPasso passo;
        passo.ExcluirEmpresa = true;
        // The deletion is keyed by the company's inscription alone, so it reaches every bond of
        // that company.
        passo.Conta.DefinirChave(TChaveVinculo{empresa.TipoInscricao, empresa.InscricaoNumero()});
        FPlano << passo;
    }
    return c == 0 || c == 3;
}

void TArqCargaSaldo::ValidarContaSaldo(int i)
{
    const QString& l = Linhas[i];
    FRegistroValido = true;
    int empresa = i;
    // Walks back to the account's company, whose occurrence and credit date each account carries.
    while (empresa > 0 && TipoDe(Linhas[empresa]) != u'1')
        --empresa;
    const QString& e = Linhas[empresa];
    TContaCarregada conta;
    conta.Linha = i + 1;
    // The bond key is built from the account's fields; a field that is not a number becomes 0 here
    // and is recorded by its own check below.
    conta.DefinirChave(TChaveVinculo{Inteiro(CampoDe(l, K::TipoInscricao)), Numero(CampoDe(l, K::Inscricao)), Numero(CampoDe(l, K::Pis)),
                                     Inteiro(CampoDe(l, K::Categoria)), U::TextoParaData(CampoDe(l, K::DataAdmissao), 0)});
    conta.NumeroEmpresaVorna = Numero(CampoDe(l, K::NumeroEmpresaVorna));
    conta.NumeroContaVorna = Numero(CampoDe(l, K::NumeroContaVorna));
    conta.NomeEmpregado = CampoDe(l, K::Nome).trimmed();
    conta.Saldo = Decimal::DeCentavos(Numero(CampoDe(l, K::Saldo)));
    conta.SituacaoPIS = Inteiro(CampoDe(l, K::SituacaoPis));
    conta.SituacaoConta = Inteiro(CampoDe(l, K::SituacaoConta));
    conta.AnoMaiorCompetencia = Inteiro(CampoDe(l, K::AnoCompetencia));
    conta.MesMaiorCompetencia = Inteiro(CampoDe(l, K::MesCompetencia));
    conta.DataGravacaoArquivo = FDataGravacao;
    conta.SituacaoContaEmpresa = Ocorrencia(e);
    conta.DataCreditoJuros = U::TextoParaData(CampoDe(e, K::DataCreditoJuros), 0);

    TEmpresa estabelecimento(*Utils);
    estabelecimento.TipoInscricao = conta.Chave().TipoInscricao;
    estabelecimento.Inscricao = CampoDe(l, K::Inscricao);
    if (Digitos(CampoDe(l, K::TipoInscricao), QStringLiteral("Tipo Inscrição: "), i) && !estabelecimento.ValidarTipoInscricao())
        Registrar(estabelecimento.CodigoErro.toInt(), i, CampoDe(l, K::TipoInscricao));
    if (Digitos(CampoDe(l, K::Inscricao), QStringLiteral("Inscrição: "), i) && !estabelecimento.ValidarInscricao())
        Registrar(estabelecimento.CodigoErro.toInt(), i, CampoDe(l, K::Inscricao));
    if (Digitos(CampoDe(l, K::Categoria), QStringLiteral("Categoria: "), i)) {
        // Category 0 is 15, and a category missing from the table is 336.
        if (conta.Chave().Categoria == 0)
            Registrar(15, i, CampoDe(l, K::Categoria));
        else if (!FCategorias.contains(conta.Chave().Categoria))
            Registrar(336, i, CampoDe(l, K::Categoria));
    }
    TTrabalhador trabalhador(*Utils);
    trabalhador.PIS = CampoDe(l, K::Pis);
    if (Digitos(CampoDe(l, K::Pis), QStringLiteral("PIS: "), i) && !trabalhador.ValidarPIS())
        Registrar(trabalhador.CodigoErro.toInt(), i, CampoDe(l, K::Pis));
    if (Data(CampoDe(l, K::DataAdmissao), QStringLiteral("Data Admissão: "), i)) {
        TVinculo vinculo(*Utils);
        vinculo.DefinirChave(conta.Chave());
        if (!vinculo.ValidarDataAdmissao(false))
            Registrar(vinculo.CodigoErro.toInt(), i, CampoDe(l, K::DataAdmissao));
    }
    // The account rules read this record's values only.
    TContaSaldoTrabalhador regras(*Utils);
    regras.CarregaRelacionados = false;
    // Copies only the TValoresConta part of the loaded account into the rules object.
    static_cast<TValoresConta&>(regras) = conta;
    // An account in situation 3 must have a VORNA company number of zero (215) and a blank name
    // (283).
    if (Digitos(CampoDe(l, K::NumeroEmpresaVorna), QStringLiteral("Número Empresa VORNA: "), i) && conta.SituacaoConta == 3
        && conta.NumeroEmpresaVorna > 0)
        Registrar(215, i, CampoDe(l, K::NumeroEmpresaVorna));
    if (Digitos(CampoDe(l, K::NumeroContaVorna), QStringLiteral("Número Empregado VORNA: "), i) && !regras.ValidarNumeroConta())
        Registrar(regras.CodigoErro.toInt(), i, CampoDe(l, K::NumeroContaVorna));
    if (Digitos(CampoDe(l, K::SituacaoPis), QStringLiteral("Situacao do PIS: "), i) && !regras.ValidarSituacaoPIS())
        Registrar(regras.CodigoErro.toInt(), i, CampoDe(l, K::SituacaoPis));
    if (conta.SituacaoConta == 3 && !conta.NomeEmpregado.isEmpty())
        Registrar(283, i, conta.NomeEmpregado);
    if (Digitos(CampoDe(l, K::SituacaoConta), QStringLiteral("Situacao da Conta: "), i) && !regras.ValidarSituacaoConta())
        Registrar(regras.CodigoErro.toInt(), i, CampoDe(l, K::SituacaoConta));
    // Year and month are checked as one digit field.
    const QString competencia = CampoDe(l, K::AnoCompetencia) + CampoDe(l, K::MesCompetencia);
    if (Digitos(competencia, QStringLiteral("Maior Competência: "), i) && !regras.ValidarMaiorCompetencia())
        Registrar(regras.CodigoErro.toInt(), i, competencia);
    // This rule runs without a Digitos check on the balance.
    if (!regras.ValidarSaldoSituacao())
        Registrar(regras.CodigoErro.toInt(), i, CampoDe(l, K::Saldo));
    Zeros(CampoDe(l, K::Zeros), i);
    Digitos(CampoDe(l, K::Sequencia), QStringLiteral("Número Sequêncial: "), i);
    // A balance that is not a number was recorded by the totals' pass; the
    // account has no balance to store.
    if (!FRegistroValido || !SoDigitos(CampoDe(l, K::Saldo)))
        return;

    TVinculo vinculo(*Utils);
    vinculo.CarregaRelacionados = false;
    // The bond must already exist; if it does not, 289 is recorded and nothing is planned.
    if (!vinculo.CarregarPorChave(conta.Chave())) {
        Registrar(289, i, {});
        return;
    }
    // The bond's movement state decides in Aplicar whether the account is stored now (0) or left
    // pending.
    conta.Estado = vinculo.EstadoMovimento;
    TAlteracaoCadastral alteracao(*Utils);
    conta.MesmoNome = alteracao.NomeConfere(conta.NomeEmpregado, conta.Chave().PIS);
    // The account confirms when its situation is 0 and either PIS situation 1 has a matching name
    // or PIS situation 2 has a different one. Situation 0, PIS 2 and differing names confirm, and
    // GravarConta then records the divergence.
    conta.Confere = conta.SituacaoConta == 0
        && ((conta.SituacaoPIS == 1 && conta.MesmoNome) || (conta.SituacaoPIS == 2 && !conta.MesmoNome));
    TTrabalhador registrado(*Utils);
    registrado.CarregaRelacionados = false;
    // The stored name is filled only when a worker with that PIS is found.
    if (registrado.CarregarPorPIS(conta.Chave().PIS))
        conta.NomeCadastrado = registrado.Nome;
    TPasso passo;
    passo.Conta = conta;
    FPlano << passo;
}

// The file passed: the company occurrences and the accounts take effect in
// the file's order.
void TArqCargaSaldo::Aplicar()
{
    for (const TPasso& passo : FPlano) {
        if (FTarefa)
            FTarefa->VerificarCancelamento();
        // A deletion is keyed by the company alone, so it runs before that company's accounts that
        // follow it in the plan.
        if (passo.ExcluirEmpresa) {
            TContaSaldoTrabalhador contas(*Utils);
            contas.CarregaRelacionados = false;
            contas.DefinirChave(passo.Conta.Chave());
            contas.Excluir(true, false, true);
        } else if (passo.Conta.Estado == 0) {
            GravarConta(passo.Conta);
        } else {
            // A pending account is not written here; GravarConfirmadas writes the ones later
            // chosen.
            FPendentes << passo.Conta;
        }
        Progredir();
    }
}

namespace {

// A bond leaving the movement ("I3") or with a dissídio keeps the balance it has.
void Inserir(TIbxUtils& banco, TContaSaldoTrabalhador& c, const TContaCarregada& conta)
{
    static_cast<TValoresConta&>(c) = conta;
    TVinculo vinculo(banco);
    // The balance is kept for movement "I3" or a positive dissídio value, and Incluir is then
    // passed false.
    const bool manterSaldo = vinculo.CodigoMovimentacaoDe(conta.Chave()) == QLatin1String("I3")
        || vinculo.ValorDissidioDe(conta.Chave()).Sinal() > 0;
    c.Incluir(!manterSaldo);
}

} // namespace

void TArqCargaSaldo::GravarConta(const TContaCarregada& conta)
{
    TContaSaldoTrabalhador c(*Utils);
    c.CarregaRelacionados = false;
    // The first account of a bond in this file replaces the bond's stored
    // ones; its later accounts join it, wherever they stand in the file.
    const TChaveVinculo k = conta.Chave();
    // The key names a bond as text, e.g. 1|123|456|7|40000, where the admission date is the
    // TDateTime rounded to a whole day.
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(k.TipoInscricao)
                              .arg(k.Inscricao)
                              .arg(k.PIS)
                              .arg(k.Categoria)
                              .arg(qRound64(k.DataAdmissao));
    if (!FVinculosSubstituidos.contains(chave)) {
        c.DefinirChave(k);
        c.Excluir(false, false, true);
        FVinculosSubstituidos.insert(chave);
    }
    Inserir(*Utils, c, conta);
    // PIS situation 2 with a differing name leaves a name divergence to be confirmed.
    if (conta.SituacaoPIS == 2 && !conta.MesmoNome)
        RegistrarDivergencia(conta);
    // An account that does not confirm is still stored, but the load is no longer clean.
    if (!conta.Confere)
        FLimpo = false;
    // The count of stored accounts decides Concluir's code and the protocol's outcome.
    ++FGravadas;
}

void TArqCargaSaldo::RegistrarDivergencia(const TContaCarregada& conta)
{
    TAlteracaoCadastral a(*Utils);
    a.TipoInscricao = QString::number(conta.Chave().TipoInscricao);
    a.Inscricao = QString::number(conta.Chave().Inscricao);
    a.PIS = QString::number(conta.Chave().PIS);
    a.Categoria = QString::number(conta.Chave().Categoria);
    a.DataAdmissao = conta.Chave().DataAdmissao;
    a.TipoAlteracao = TAlteracaoCadastral::AlteracaoNome;
    a.ConteudoAnterior = conta.NomeEmpregado;
    a.Confirmacao = QStringLiteral("N");
    a.NumeroEmpresaVorna = conta.NumeroEmpresaVorna;
    a.NumeroEmpregadoVorna = conta.NumeroContaVorna;
    // An existing name divergence is updated rather than added again.
    if (a.ExisteDivergenciaNome())
        a.Alterar();
    else
        a.Incluir();
    FDivergencia = true;
}

void TArqCargaSaldo::Concluir()
{
    // A clean load has no code. Otherwise the code is "0253" if any account was stored and "0402"
    // if none was.
    CodigoErro = FLimpo ? QString() : (FGravadas > 0 ? QStringLiteral("0253") : QStringLiteral("0402"));
    // The return is recorded only when the header gave an identifier. A generation date that does
    // not read as positive is passed as 0.
    if (!FIdentificador.isEmpty()) {
        TProtocolo protocolo(*Utils);
        protocolo.IdentificadorArquivo = FIdentificador;
        const TDateTime geracao = U::DataDigitada(FOrigem.DataGeracao);
        protocolo.RegistrarRetorno(FGravadas > 0, geracao > 0 ? geracao : 0);
    }
    Fechar();
}

bool TArqCargaSaldo::GravarConfirmadas(TIbxUtils& banco, const QList<TContaCarregada>& escolhidas)
{
    // Runs in its own transaction. All stored accounts of every chosen bond are deleted before any
    // insert.
    TUnidadeTrabalho unidade(banco);
    TContaSaldoTrabalhador c(banco);
    c.CarregaRelacionados = false;
    for (const TContaCarregada& conta : escolhidas) {
        c.DefinirChave(conta.Chave());
        c.Excluir(false, false, false);
    }
    bool confere = true;
    QList<TChaveVinculo> feitos;
    for (const TContaCarregada& conta : escolhidas) {
        // Only the first chosen account of each bond is inserted; later ones with the same key are
        // skipped.
        if (feitos.contains(conta.Chave()))
            continue;
        feitos << conta.Chave();
        // For bonds in state 2 or 3, the rescission calculation is cleared before the balance is
        // inserted.
        if (conta.Estado == 2 || conta.Estado == 3)
            TRescisao(banco).LimparCalculo(conta.Chave());
        Inserir(banco, c, conta);
        const TChaveVinculo k = conta.Chave();
        TComplementoSaldo complementos(banco);
        // Totals are updated, the bond's state is set to 0, and then the complements are
        // recalculated.
        complementos.AtualizarTotais(k.TipoInscricao, k.Inscricao, k.PIS, k.Categoria, k.DataAdmissao);
        TArvore(banco).GravarEstadoVinculo(k, 0);
        complementos.Recalcular(k.TipoInscricao, k.Inscricao, k.PIS, k.Categoria, k.DataAdmissao);
        confere = confere && conta.Confere;
    }
    unidade.Confirmar();
    // True only when every inserted account confirmed.
    return confere;
}

TCarregadorSaldo::TCarregadorSaldo(TIbxUtils& banco, const TOrigemCarga& origem, bool guardarCopia)
    : FArquivo(banco, origem, guardarCopia)
{
}

bool TCarregadorSaldo::Executar(TTarefa& tarefa)
{
    // The task is set only while Importar runs, so progress and cancellation apply to that call.
    FArquivo.DefinirTarefa(&tarefa);
    const bool limpo = FArquivo.Importar();
    FArquivo.DefinirTarefa(nullptr);
    return limpo;
}

QString TCarregadorSaldo::CodigoResultado() const { return FArquivo.CodigoErro; }

void TCarregadorSaldo::Registrar(bool guardarCopia)
{
    // The factory captures guardarCopia, so every balance load built for the Saldo mode keeps or
    // skips the copy as set here.
    CarregadoresTarefa::Registrar(TModoTarefa::Saldo, [guardarCopia](TIbxUtils& banco, const TOrigemCarga& origem) {
        return std::make_unique<TCarregadorSaldo>(banco, origem, guardarCopia);
    });
}
