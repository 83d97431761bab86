/*
 * Builds a reproducible accounting office of companies and bonds from one seed, turns it into
 * payroll lines through the GeradorFolha record builders, and fills the index tables a database
 * needs to import it. Gerar walks the company indices; Empresa picks a profile and builds each
 * bond with Vinculo. The counters k, comum and domestico run across all companies, so each bond
 * gets its own person data and the end lists are walked in turn over the whole office. Every
 * random draw happens before the companies are sorted into file order. PrepararIndices reads the
 * generated office, so it takes the result of Gerar.
 */
#include "support/GeradorEscritorio.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "layout/LayoutIndices.h"
#include "util/Datas.h"

#include <algorithm>

namespace GeradorEscritorio {

namespace {

using GeradorFolha::TEmpresaFolha;
using GeradorFolha::TTrabalhadorFolha;

// splitmix64: the same numbers on every platform and library, which the
// standard distributions do not promise.
class TSorteio {
public:
    // The whole sequence depends only on the seed, so equal seeds give equal offices.
    explicit TSorteio(quint64 semente) : FEstado(semente) {}
    quint64 Proximo()
    {
        // Each call advances the state by a fixed increment and then mixes the result; the state
        // changes nowhere else.
        quint64 z = (FEstado += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Both ends are included: Entre(3, 11) has 9 possible results, from 3 to 11.
    qint64 Entre(qint64 minimo, qint64 maximo) { return minimo + qint64(Proximo() % quint64(maximo - minimo + 1)); }

private:
    quint64 FEstado;
};

// What each FPAS allows: 868 (domestic employer) only by CEI with SIMPLES 1;
// 582 and 639 with 1 or 5; 4 only for 604 by CEI. The list is walked in turn.
struct TPerfilEmpresa {
    int FPAS, TipoInscricao, Simples;
    const char *CNAE, *Ramo, *Logradouro, *Localidade, *UF, *CEP, *DDD;
};
// Company c takes profile c % 12, so more than twelve companies repeat profiles, but with
// inscriptions and names derived from c.
constexpr TPerfilEmpresa Perfis[] = {
    {515, 1, 1, "4711302", "SUPERMERCADO", "AVENIDA PAULISTA 1500", "SAO PAULO", "SP", "01310100", "0011"},
    {507, 1, 2, "4120400", "CONSTRUTORA", "RUA DA BAHIA 300", "BELO HORIZONTE", "MG", "30160011", "0031"},
    {582, 1, 1, "8411600", "AUTARQUIA", "SETOR COMERCIAL SUL 4", "BRASILIA", "DF", "70300500", "0061"},
    {868, 2, 1, "9700500", "RESIDENCIA", "RUA DAS LARANJEIRAS 55", "RIO DE JANEIRO", "RJ", "22240003", "0021"},
    {515, 1, 3, "6201501", "SISTEMAS", "RUA XV DE NOVEMBRO 700", "CURITIBA", "PR", "80020310", "0041"},
    {639, 1, 5, "8800600", "ASSOCIACAO", "RUA DA PRAIA 12", "PORTO ALEGRE", "RS", "90010150", "0051"},
    {604, 2, 4, "0151201", "FAZENDA", "RODOVIA GO 060 KM 12", "GOIANIA", "GO", "74003010", "0062"},
    {515, 1, 6, "5611201", "RESTAURANTE", "AVENIDA SETE DE SETEMBRO 90", "SALVADOR", "BA", "40060001", "0071"},
    {604, 1, 1, "0151201", "AGROPECUARIA", "RUA DO SOL 48", "RECIFE", "PE", "50030230", "0081"},
    {507, 2, 2, "4120400", "OBRA", "AVENIDA BEIRA MAR 2000", "FORTALEZA", "CE", "60165121", "0085"},
    {639, 1, 1, "9430800", "INSTITUTO", "AVENIDA EDUARDO RIBEIRO 10", "MANAUS", "AM", "69010001", "0092"},
    {868, 2, 1, "9700500", "RESIDENCIA", "RUA BARAO DE JAGUARA 40", "CAMPINAS", "SP", "13015001", "0019"},
};

// The contract ends a category may have, as the withdrawal table allows them
// (category 6 only in the domestic list, the others never in it).
struct TDesligamento {
    int Categoria;
    const char *Movimentacao, *Saque;
};
// Every category here has more than one entry, so OutroDaCategoria always finds an end other than
// the one it starts from.
constexpr TDesligamento Desligamentos[] = {
    {1, "I1", "01"}, {3, "I1", "01"}, {4, "I1", "01"}, {5, "I1", "01"}, {7, "I1", "01"}, {1, "I2", "02"},
    {3, "I2", "02"}, {4, "I2", "02"}, {5, "I2", "02"}, {7, "I2", "02"}, {1, "I3", "04"}, {3, "I3", "04"},
    {4, "I3", "04"}, {5, "I3", "04"}, {7, "I3", "04"}, {1, "I5", "07"}, {3, "I5", "07"}, {7, "I5", "07"},
    {4, "I6", "07"}, {1, "L", "03"},  {3, "L", "03"},  {4, "L", "03"},  {5, "L", "03"},  {7, "L", "03"},
    {1, "L", "05"},  {3, "L", "05"},
};
// Walked only by domestic (FPAS 868) companies, through their own counter.
constexpr TDesligamento Domesticos[] = {{6, "I2", "02"}, {6, "I3", "04"}, {6, "I4", "01"}, {6, "L", "03"}};

constexpr const char* Ocupacoes[] = {"002521", "004110", "004221", "005211", "007152", "007842", "003222", "006210"};
constexpr const char* Diretores[] = {"001210", "001231"};
// Nome draws from both surname lists with different strides, so neighbouring k rarely share a full
// name.
constexpr const char* Nomes[] = {"ANA",    "JOAO",    "MARIA",  "JOSE",     "CARLOS", "FERNANDA", "PAULO", "LUCIANA",
                                 "RAFAEL", "JULIANA", "MARCOS", "PATRICIA", "PEDRO",  "CAMILA",   "LUIZ",  "BRUNA"};
constexpr const char* Sobrenomes[] = {"SILVA",   "SANTOS",    "OLIVEIRA", "SOUZA",      "LIMA",     "PEREIRA",
                                      "COSTA",   "RODRIGUES", "ALMEIDA",  "NASCIMENTO", "CARVALHO", "GOMES",
                                      "MARTINS", "ARAUJO",    "RIBEIRO",  "BARBOSA",    "MOREIRA",  "CASTRO"};
constexpr int Bancos[] = {1, 104, 237, 341};
constexpr int Horas[] = {44, 40, 36, 30};

// Every rescission of the office falls within 43 days before this payment date, and the header
// carries it.
const QDate Pagamento(2024, 5, 15);

// The index wraps modulo the list size, so any count can pick an entry: Um(Bancos, 5) is
// Bancos[1].
template <typename T, size_t N> const T& Um(const T (&lista)[N], qint64 i) { return lista[size_t(i) % N]; }

QString Nome(int k)
{
    // For k = 17 this takes the second first name, the second surname (17 / 16 = 1) and the
    // thirteenth surname (17 / 3 + 7 = 12).
    return QLatin1String(Um(Nomes, k)) + u' ' + QLatin1String(Um(Sobrenomes, k / 16)) + u' '
        + QLatin1String(Um(Sobrenomes, k / 3 + 7));
}

// Digits of a work card: never the same digit throughout.
QString Documento(TSorteio& s, qint64 minimo, qint64 maximo)
{
    QString d = QString::number(s.Entre(minimo, maximo));
    // A number like 1111111 becomes 1111112; 9999999 becomes 9999990, because the replacement
    // digit wraps past 9.
    if (d.count(d[0]) == d.size())
        d[d.size() - 1] = QChar(u'0' + (d[0].digitValue() + 1) % 10);
    return d;
}

// Turns a date into yyyymm so months compare in order; a date in March 2024 gives 202403.
int Mes(const QDate& d) { return d.year() * 100 + d.month(); }
QDate InicioMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// Admissions as each category's law allows: fixed-term contracts (4) and
// apprentices (7) recent, directors (5) and domestic workers (6) of some
// years, employees of any age, a few from before 05/10/1988.
QDate Admissao(int categoria, int k, const QDate& rescisao, TSorteio& s)
{
    switch (categoria) {
    case 4:
        // Fixed-term contracts start 3 to 11 months, plus up to 27 days, before the rescission.
        return rescisao.addMonths(-int(s.Entre(3, 11))).addDays(-s.Entre(0, 27));
    case 7:
        return rescisao.addMonths(-int(s.Entre(6, 23))).addDays(-s.Entre(0, 27));
    case 5:
    case 6:
        return rescisao.addYears(-int(s.Entre(1, 12))).addDays(-s.Entre(0, 360));
    default:
        // Every ninth worker (k = 4, 13, 22, ...) gets an admission between 1980 and 1987. The day
        // stops at 28, so the date exists in every month.
        if (k % 9 == 4)
            return QDate(int(s.Entre(1980, 1987)), int(s.Entre(1, 12)), int(s.Entre(1, 28)));
        return rescisao.addYears(-int(s.Entre(1, 20))).addDays(-s.Entre(0, 360));
    }
}

// The months before the rescission month, from the most recent back, none
// before the option month.
QStringList Itens(const QDate& rescisao, const QDate& opcao, int quantos, int inicio, qint64 salario, TSorteio& s)
{
    QStringList itens;
    // j starts at `inicio`: 1 begins with the month before the rescission, 2 skips it. The loop
    // can stop early, so the list may be shorter than `quantos` or empty.
    for (int j = inicio; itens.size() < quantos; ++j) {
        const QDate competencia = rescisao.addMonths(-j);
        // With the rescission in month M, the option in M-2, quantos 3 and inicio 2, only M-2 is
        // taken before this break.
        if (Mes(competencia) < Mes(opcao))
            break;
        // Prepending while walking back leaves the oldest competence first. Each amount lies
        // between half the salary and the full salary.
        itens.prepend(GeradorFolha::Item(competencia.toString(u"yyyyMM"), s.Entre(salario / 2, salario)));
    }
    return itens;
}

// One bond; `primeiro` is the worker's bond before it in the same company,
// whose person and rescission day it shares.
TVinculoEscritorio Vinculo(const TEmpresaFolha& e, const TDesligamento& d, int k, TSorteio& s,
                           const TTrabalhadorFolha* primeiro)
{
    TVinculoEscritorio v;
    TTrabalhadorFolha& t = v.Dados;
    t.TipoInscricao = e.TipoInscricao;
    t.Inscricao = e.Inscricao;
    t.Categoria = d.Categoria;
    t.Movimentacao = QLatin1String(d.Movimentacao);
    t.CodigoSaque = QLatin1String(d.Saque);
    // Movement I3 marks the end of a fixed term and rules out a dissídio, complements and an
    // informed balance below.
    const bool termo = t.Movimentacao == QLatin1String("I3");

    // Only the admission differs, moved one month later, so the two bonds of the person stay
    // distinct records.
    if (primeiro) {
        t.PIS = primeiro->PIS;
        t.Nome = primeiro->Nome;
        t.Nascimento = primeiro->Nascimento;
        t.CTPS = primeiro->CTPS;
        t.SerieCTPS = primeiro->SerieCTPS;
        t.Sexo = primeiro->Sexo;
        t.GrauInstrucao = primeiro->GrauInstrucao;
        t.CPF = primeiro->CPF;
        t.DataMovimentacao = primeiro->DataMovimentacao;
        t.Admissao = primeiro->Admissao.addMonths(1);
    } else {
        t.PIS = GeradorFolha::PIS(k);
        t.Nome = Nome(k);
        // The rescission lands 1 to 43 days before the payment date.
        t.DataMovimentacao = Pagamento.addDays(-s.Entre(1, 43));
        // The admission is derived from the rescission, so it always comes before it.
        t.Admissao = Admissao(d.Categoria, k, t.DataMovimentacao, s);
        // Apprentices are 15 to 17 years old at admission, others 18 to 45, each less up to 300
        // days.
        t.Nascimento = t.Admissao.addYears(-int(d.Categoria == 7 ? s.Entre(15, 17) : s.Entre(18, 45)))
                           .addDays(-s.Entre(0, 300));
        t.Sexo = 1 + k % 2;
        t.GrauInstrucao = d.Categoria == 7 ? int(s.Entre(5, 7)) : 1 + k % 11;
        // One worker in four (k % 4 == 3) has no CPF, written as zeros.
        t.CPF = k % 4 == 3 ? 0 : CPF(k);
        // Directors carry no work card; the zeros are read as empty.
        t.CTPS = d.Categoria == 5 ? QStringLiteral("0000000") : Documento(s, 1000000, 9999999);
        t.SerieCTPS = d.Categoria == 5 ? QStringLiteral("00000") : Documento(s, 10000, 99999);
    }
    // The option month equals the admission month, so the complement items in Itens never reach
    // back before the admission.
    t.Opcao = t.Admissao;
    t.HorasSemanais = d.Categoria == 7 ? (k % 2 ? 20 : 30) : Um(Horas, k);
    t.CBO = QLatin1String(d.Categoria == 6 ? "005121" : d.Categoria == 5 ? Um(Diretores, k) : Um(Ocupacoes, k));
    t.ReposicaoVagas = k % 4 == 0 ? QStringLiteral("S") : QStringLiteral("N");

    // The end of a fixed-term contract has no indemnified notice.
    t.AvisoPrevio = termo ? (k % 2 ? 3 : 1) : 1 + k % 3;
    // Only notice type 1 gets a start date, 29 days before the rescission; the null date of the
    // other types is written as zeros.
    t.InicioAviso = t.AvisoPrevio == 1 ? t.DataMovimentacao.addDays(-29) : QDate();
    // Only notice type 2 carries an indemnified value.
    t.ValorAviso = t.AvisoPrevio == 2 ? s.Entre(100000, 1200000) : 0;

    // A dissídio comes after the rescission and before the payment; it replaces
    // the remunerations and the balance as the fine's base.
    const bool dissidio = !termo && k % 7 == 5 && t.DataMovimentacao < Pagamento.addDays(-1);
    // Amounts in cents: apprentices earn 700.00 to 1500.00, the others 1412.00 to 15000.00.
    const qint64 salario = d.Categoria == 7 ? s.Entre(70000, 150000) : s.Entre(141200, 1500000);
    if (dissidio) {
        // The dissídio date is 3 to 20 days after the rescission, capped at the payment date.
        t.Dissidio = std::min(t.DataMovimentacao.addDays(s.Entre(3, 20)), Pagamento);
        t.ValorDissidio = s.Entre(20000, 300000);
        t.RemuneracaoAnterior = t.RemuneracaoRescisao = 0;
    } else {
        t.RemuneracaoAnterior = salario;
        // The rescission month is prorated by day over 30: a salary of 300000 and a rescission on
        // day 15 give 150000.
        t.RemuneracaoRescisao = salario * t.DataMovimentacao.day() / 30;
    }
    if (!termo && !dissidio && k % 2 == 0)
        t.SaldoInformado = s.Entre(50000, 6000000);

    // k % 5 picks the alimony kind: 3 gives a percentage (500 to 3000 hundredths, so 5% to 30%), 4
    // gives a fixed value, others none.
    t.TipoPensao = k % 5 == 3 ? QStringLiteral("P") : k % 5 == 4 ? QStringLiteral("V") : QStringLiteral("N");
    t.PercentualPensao = k % 5 == 3 ? int(s.Entre(500, 3000)) : 0;
    t.ValorPensao = k % 5 == 4 ? s.Entre(10000, 90000) : 0;
    // Odd k get a bank account; the bank cycles through Bancos by k / 2.
    if (k % 2) {
        t.Banco = Um(Bancos, k / 2);
        t.Agencia = int(s.Entre(1000, 9999));
        t.Conta = s.Entre(10000, 99999999);
    }
    // Service takers of construction and outsourcing; a household has none.
    if (e.FPAS != 868 && k % 6 == 2) {
        // Every twelfth worker has a taker identified by CNPJ, the other takers by CEI. The offset
        // 200000 keeps taker inscriptions apart from the companies' own, which use small indices.
        t.TipoTomador = k % 12 == 2 ? 1 : 2;
        t.InscricaoTomador = t.TipoTomador == 1 ? GeradorFolha::CNPJ(200000 + k) : CEI(200000 + k);
    }
    // Complements are not allowed after a dissídio nor at the end of a term.
    if (!termo && !dissidio && k % 3 == 1) {
        // Here k % 3 is 1, so complement 1 asks for two items starting two months back. Complement
        // 2, when k % 6 == 1, takes two items starting one month back.
        v.Complemento1 = Itens(t.DataMovimentacao, t.Opcao, 1 + k % 3, 2, salario, s);
        if (k % 6 == 1)
            v.Complemento2 = Itens(t.DataMovimentacao, t.Opcao, 2, 1, salario, s);
        if (v.Complemento1.isEmpty())
            v.Complemento2.clear(); // a number 2 is sent only after a number 1
    }
    return v;
}

// The next end after `d` of the same category, for a second bond.
const TDesligamento& OutroDaCategoria(const TDesligamento& d)
{
    // Walks forward cyclically from the entry after `d`, which must lie in Desligamentos. From the
    // first entry (category 1, I1), it stops at the sixth (category 1, I2).
    const auto* inicio = std::begin(Desligamentos);
    const auto* fim = std::end(Desligamentos);
    const auto* p = &d;
    do
        p = p + 1 == fim ? inicio : p + 1;
    while (p->Categoria != d.Categoria);
    return *p;
}

TEmpresaEscritorio Empresa(int c, int vinculos, int& k, int& comum, int& domestico, TSorteio& s)
{
    // Every field of the company comes from the profile or from c, except the phone number drawn
    // below.
    const TPerfilEmpresa& p = Um(Perfis, c);
    TEmpresaEscritorio e;
    TEmpresaFolha& f = e.Dados;
    f.TipoInscricao = p.TipoInscricao;
    // CNPJ(c) and CEI(c) differ for each c, so companies never share an inscription.
    f.Inscricao = p.TipoInscricao == 1 ? GeradorFolha::CNPJ(c) : CEI(c);
    f.Nome = QLatin1String(p.Ramo) + u' ' + GeradorFolha::Silabas(c * 7 + 3);
    f.Logradouro = QLatin1String(p.Logradouro);
    f.Localidade = QLatin1String(p.Localidade);
    f.UF = QLatin1String(p.UF);
    f.CEP = QLatin1String(p.CEP);
    // The area code of the profile followed by eight digits starting with 3.
    f.Telefone = QLatin1String(p.DDD) + QString::number(s.Entre(30000000, 39999999));
    f.CNAE = QLatin1String(p.CNAE);
    f.Simples = p.Simples;
    f.FPAS = p.FPAS;
    // Every third company keeps a worker with two bonds.
    const bool doisVinculos = p.FPAS != 868 && c % 3 == 0 && vinculos >= 2;
    for (int i = 0; i < vinculos; ++i, ++k) {
        if (doisVinculos && i == 1) {
            // Bond 0 took the end at comum - 1. The second bond takes another end of that category
            // and does not advance comum, although k still advances.
            const TDesligamento& d = OutroDaCategoria(Um(Desligamentos, comum - 1));
            e.Vinculos.push_back(Vinculo(f, d, k, s, &e.Vinculos[0].Dados));
            continue;
        }
        // The counters persist across companies, so the office as a whole covers each list in
        // turn.
        const TDesligamento& d = p.FPAS == 868 ? Um(Domesticos, domestico++) : Um(Desligamentos, comum++);
        e.Vinculos.push_back(Vinculo(f, d, k, s, nullptr));
    }
    return e;
}

} // namespace

// The 11-digit base grows by 13 per n. If the weighted sum is below 10 it is used as it is;
// otherwise its tens and units digits are added mod 10. The check digit is 10 minus that, with 10
// written as 0. For n = 0 the sum is 7, giving 100000000003.
qint64 CEI(int n)
{
    static constexpr int pesos[] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
    const QString base = QString::number(10000000000LL + qint64(n) * 13);
    int soma = 0;
    for (int i = 0; i < 11; ++i)
        soma += base[i].digitValue() * pesos[i];
    const int b = 10 - (soma < 10 ? soma : (soma / 10 % 10 + soma % 10) % 10);
    return (base + QString::number(b == 10 ? 0 : b)).toLongLong();
}

qint64 CPF(int n)
{
    // The nine-digit base grows by 7 per n; each check digit is computed over every digit before
    // it, the second one over the first too.
    QString cpf = QString::number(100000000 + qint64(n) * 7);
    cpf += QString::number(GeradorFolha::DigitoModulo11(cpf, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    cpf += QString::number(GeradorFolha::DigitoModulo11(cpf, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return cpf.toLongLong();
}

QDate Edital(const QDate& pagamento)
{
    const QDate mes = InicioMes(pagamento);
    // A payment from the 10th on belongs to its own month's edital; one on the 5th belongs to the
    // previous month's.
    return pagamento.day() >= 10 ? mes : mes.addMonths(-1);
}

int TEscritorio::QuantidadeVinculos() const
{
    int n = 0;
    for (const TEmpresaEscritorio& e : Empresas)
        n += int(e.Vinculos.size());
    return n;
}

QStringList TEscritorio::Linhas() const
{
    QStringList l;
    // The reservation counts one worker line and one complement line per bond, plus the company
    // lines, the header and the trailer.
    l.reserve(2 * QuantidadeVinculos() + int(Empresas.size()) + 2);
    l << GeradorFolha::Cabecalho(GeradorFolha::CNPJResponsavel, Pagamento);
    for (const TEmpresaEscritorio& e : Empresas) {
        l << GeradorFolha::Empresa(e.Dados);
        for (const TVinculoEscritorio& v : e.Vinculos) {
            l << GeradorFolha::Trabalhador(v.Dados);
            if (!v.Complemento1.isEmpty())
                l << GeradorFolha::Complemento(v.Dados, 1, v.Complemento1);
            if (!v.Complemento2.isEmpty())
                l << GeradorFolha::Complemento(v.Dados, 2, v.Complemento2);
        }
    }
    l << GeradorFolha::Trailer();
    return l;
}

TEscritorio Gerar(const TOpcoes& o)
{
    TEscritorio escritorio;
    escritorio.Pagamento = Pagamento;
    // Companies are built in index order so the draws always happen in the same sequence, whatever
    // the sort later does.
    TSorteio sorteio(o.Semente);
    int k = 0, comum = 0, domestico = 0;
    for (int c = 0; c < o.Empresas; ++c)
        escritorio.Empresas.push_back(Empresa(c, o.VinculosPorEmpresa, k, comum, domestico, sorteio));
    // The file lists the companies by inscription type, then inscription.
    std::stable_sort(escritorio.Empresas.begin(), escritorio.Empresas.end(), [](const auto& a, const auto& b) {
        return std::pair(a.Dados.TipoInscricao, a.Dados.Inscricao)
            < std::pair(b.Dados.TipoInscricao, b.Dados.Inscricao);
    });
    return escritorio;
}

void PrepararIndices(TIbxUtils& banco, const TEscritorio& o)
{
    const QDate edital = Edital(o.Pagamento);
    // Starts from the payment month and day and moves back to the oldest rescission and the oldest
    // competence of the office.
    QDate competencia = InicioMes(o.Pagamento), rescisao = o.Pagamento;
    for (const TEmpresaEscritorio& e : o.Empresas)
        for (const TVinculoEscritorio& v : e.Vinculos) {
            rescisao = std::min(rescisao, v.Dados.DataMovimentacao);
            // The month before each rescission month counts as a competence, as does every
            // complement item.
            competencia = std::min(competencia, InicioMes(v.Dados.DataMovimentacao).addMonths(-1));
            for (const QStringList* itens : {&v.Complemento1, &v.Complemento2})
                for (const QString& item : *itens)
                    competencia = std::min(competencia, QDate(item.left(4).toInt(), item.mid(4, 2).toInt(), 1));
        }
    const auto valor = [](const char* texto) { return Sql::Valor(*Decimal::Ler(QString::fromLatin1(texto))); };
    const auto data = [](const QDate& d) { return Sql::Data(DeQDate(d)); };

    // The deletes and inserts run while this unit of work is open and are confirmed together at
    // the end.
    TUnidadeTrabalho unidade(banco);
    // Clearing the three tables leaves only the edital written here.
    for (const char* tabela :
         {"VTQTBT16_INDICE_GUIA_RESCISORIA", "VTQTBT17_INDICE_SIMPLIFICADO", "VTQTBT18_INDICE_PRORATA"})
        banco.ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    // Any day of the payment window is a payment date of the edital.
    const QDate janela(edital.year(), edital.month(), 10);
    // One row per day, from the 10th of the edital month up to the 9th of the next.
    for (QDate d = janela; d < janela.addMonths(1); d = d.addDays(1))
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                        "DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {data(edital), data(d), valor("0.0872"), valor("0.0876"), valor("0.0880")});
    // JAM and the simplified factor grow with the months of delay.
    const QStringList& colunas = Layout::ColunasIndiceSimplificado();
    // The placeholder count equals the column count: one `?` plus `, ?` for each further column.
    // The rows below bind 2 + 6 + 12 values.
    const QString simplificado = QStringLiteral("INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (%1) VALUES (?%2)")
                                     .arg(colunas.join(QStringLiteral(", ")),
                                          QStringLiteral(", ?").repeated(int(colunas.size()) - 1));
    for (QDate c = competencia; c <= edital; c = c.addMonths(1)) {
        // Months of delay between a competence and the edital: a competence three months before it
        // gives 3.
        const int meses = (edital.year() - c.year()) * 12 + edital.month() - c.month();
        TParametros p{data(edital), data(c)};
        for (int i = 0; i < 6; ++i)
            p.push_back(Sql::Valor(Decimal::DeEscalado(15 * meses + 1, 4)));
        for (int i = 0; i < 12; ++i)
            p.push_back(Sql::Valor(Decimal::DeEscalado(1000 + 2 * meses, 3)));
        banco.ExecuteSQL(simplificado, p);
    }
    // Every due date around the rescissions, for this payment date.
    for (QDate d = rescisao.addDays(-45); d <= o.Pagamento.addDays(45); d = d.addDays(1))
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                                        "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {data(edital), data(d), data(o.Pagamento), valor("0.0872"), valor("0.7")});
    unidade.Confirmar();
}

} // namespace GeradorEscritorio
