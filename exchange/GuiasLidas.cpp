/*
 * Turns the fixed-width lines of a collection file into the responsible party, company guide,
 * worker guide and worker model objects. TRegistroGuia cuts a named field out of its line through
 * the layout table, and the local helpers convert it: numbers are read from digits, "not informed"
 * is left out, and amounts are read in cents. TGuiasLidas holds one object of each kind and
 * overwrites it record by record. That makes call order matter: the header before its company
 * records, each company record before its workers, and each 40 before its 42. CampoGuia's lists
 * are built once, on first use.
 */
#include "exchange/GuiasLidas.h"

#include "guides/TGuiaEmpresa.h"
#include "guides/TGuiaTrabalhador.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

#include <algorithm>

using U = TUtilitarios;

namespace {

// An optional number of the layout: zeros stand for "not informed".
QString SemZeros(QStringView campo)
{
    // An empty field also counts as all zeros, since all_of is true on an empty range. So both
    // "0000" and "" give an empty QString.
    return std::all_of(campo.begin(), campo.end(), [](QChar c) { return c == u'0'; }) ? QString() : campo.toString();
}

// A field's number as toLongLong reads it (toInt when `curto`); a field of
// digits alone is read in place, anything else by Qt's parse.
qint64 Numero(QStringView campo, bool curto = false)
{
    // Up to 9 digits fit an int and up to 18 fit a qint64, so the loop below cannot overflow. An
    // empty field, or a longer one, goes to Qt's parse, which gives 0 when it cannot read the
    // text.
    if (campo.isEmpty() || campo.size() > (curto ? 9 : 18))
        return curto ? campo.toInt() : campo.toLongLong();
    qint64 n = 0;
    for (const QChar c : campo) {
        // Subtracting in unsigned wraps any character below '0' to a huge value, so the single
        // test below rejects characters on both sides of the digits.
        const unsigned digito = c.unicode() - u'0';
        if (digito > 9)
            return curto ? campo.toInt() : campo.toLongLong();
        // For "00123" this builds 0, 0, 1, 12, 123, so leading zeros cost nothing.
        n = n * 10 + digito;
    }
    return n;
}
int Inteiro(QStringView campo) { return static_cast<int>(Numero(campo, true)); }
// The field is read as a whole number of cents: "0000012345" gives 12345, passed to
// Decimal::DeCentavos.
Decimal EmCentavos(QStringView campo) { return Decimal::DeCentavos(Numero(campo)); }

} // namespace

namespace CampoGuia {

namespace {

// Builds `quantidade` named fields, in index order, from whatever name `nome` gives for each
// index.
template <typename F> std::vector<Layout::TCampoNomeado> Nomeados(int quantidade, F nome)
{
    std::vector<Layout::TCampoNomeado> campos;
    for (int i = 0; i < quantidade; ++i)
        campos.emplace_back(nome(i));
    return campos;
}

} // namespace

const std::vector<Layout::TCampoNomeado>& Valores()
{
    // The static local makes this list once, on the first call, and the same vector is returned
    // afterwards.
    static const auto campos = Nomeados(Layout::QuantidadeValores,
                                        [](int i) { return std::string(Layout::ColunasValores()[i]); });
    return campos;
}

const std::vector<Layout::TCampoNomeado>& Competencias()
{
    // Item numbers passed to the layout are 1-based: index 0 asks for item 1.
    static const auto campos = Nomeados(Layout::ItensComplemento,
                                        [](int i) { return Layout::CampoCompetencia(i + 1); });
    return campos;
}

const std::vector<Layout::TCampoNomeado>& Depositos()
{
    static const auto campos = Nomeados(Layout::ItensComplemento, [](int i) { return Layout::CampoDeposito(i + 1); });
    return campos;
}

} // namespace CampoGuia

// The name is looked up in the layout on every call, unlike the TCampoNomeado overload. Layout
// must point to the record's layout before this is called.
QStringView TRegistroGuia::Vista(std::string_view nome) const
{
    const Layout::TCampo& c = Layout->Campo(nome);
    // Inicio counts from 1, hence the minus one. A field with Inicio 3 and Largura 2 covers
    // characters 3 and 4, which are indices 2 and 3.
    return QStringView(Linha).mid(c.Inicio - 1, c.Largura);
}

QString TRegistroGuia::Campo(std::string_view nome) const { return Vista(nome).toString(); }

qint64 NumeroDoCampo(QStringView campo) { return Numero(campo); }

// The qualified name calls the file-level helper rather than this member, which would otherwise
// hide it.
qint64 TRegistroGuia::Numero(const Layout::TCampoNomeado& campo) const { return ::Numero(Vista(campo)); }
int TRegistroGuia::Inteiro(const Layout::TCampoNomeado& campo) const { return ::Inteiro(Vista(campo)); }

TGuiasLidas::TGuiasLidas(TIbxUtils& banco)
    : FBanco(banco), Responsavel(std::make_unique<TResponsavel>(banco)),
      GuiaEmpresa(std::make_unique<TGuiaEmpresa>(banco)), GuiaTrabalhador(std::make_unique<TGuiaTrabalhador>(banco)),
      Modelo(std::make_unique<TTrabalhador>(banco))
{
    // The model made here is replaced by PreencherModelo for each record 40. The flag is set false
    // on both paths.
    Modelo->CarregaRelacionados = false;
}

TGuiasLidas::~TGuiasLidas() = default;

TVinculo& TGuiasLidas::Vinculo() const { return *Modelo->GetVinculo(); }

// A new worker, bond and rescission for every record 40: nothing of the
// worker before reaches a rule.
void TGuiasLidas::PreencherModelo(const TRegistroGuia& r)
{
    // The old worker, with its bond and rescission, is dropped before any field is read, so a
    // field missing from this record cannot keep the previous worker's value.
    Modelo = std::make_unique<TTrabalhador>(FBanco);
    Modelo->CarregaRelacionados = false;
    TTrabalhador& t = *Modelo;
    TVinculo& v = Vinculo();
    TRescisao& res = *v.GetRescisao();
    t.PIS = r.Campo(CampoGuia::Pis);
    t.Nome = r.Vista(CampoGuia::Nome).trimmed().toString();
    // CTPS, series, CPF and bank data keep their leading zeros as text, but an all-zero field is
    // stored empty.
    t.CTPS = SemZeros(r.Vista(CampoGuia::NumeroCtps));
    t.SerieCTPS = SemZeros(r.Vista(CampoGuia::SerieCtps));
    t.Sexo = Inteiro(r.Vista(CampoGuia::Sexo));
    t.GrauInstrucao = r.Campo(CampoGuia::GrauInstrucao);
    t.DataNascimento = U::TextoParaData(r.Vista(CampoGuia::DataNascimento), 0);
    t.CPF = SemZeros(r.Vista(CampoGuia::Cpf));
    v.TipoInscricao = Inteiro(r.Vista(CampoGuia::TipoInscricao));
    // Inscricao and PIS are stored here as numbers, so leading zeros are lost.
    v.Inscricao = Numero(r.Vista(CampoGuia::Inscricao));
    v.PIS = Numero(r.Vista(CampoGuia::Pis));
    v.Categoria = Inteiro(r.Vista(CampoGuia::Categoria));
    v.DataAdmissao = U::TextoParaData(r.Vista(CampoGuia::DataAdmissao), 0);
    v.TipoInscricaoTomador = Inteiro(r.Vista(CampoGuia::TipoInscricaoTomador));
    v.InscricaoTomador = Numero(r.Vista(CampoGuia::InscricaoTomador));
    v.HorasSemanais = Inteiro(r.Vista(CampoGuia::HorasSemanais));
    v.AvisoPrevio = Inteiro(r.Vista(CampoGuia::AvisoPrevio));
    v.ReposicaoVagas = r.Vista(CampoGuia::ReposicaoVagas).trimmed().toString();
    v.CBO = r.Vista(CampoGuia::Cbo).trimmed().toString();
    v.CodigoMovimentacao = r.Vista(CampoGuia::CodigoMovimentacao).trimmed().toString();
    v.CodigoSaque = r.Vista(CampoGuia::CodigoSaque).trimmed().toString();
    v.DataOpcao = U::TextoParaData(r.Vista(CampoGuia::DataOpcao), 0);
    v.DataMovimentacao = U::TextoParaData(r.Vista(CampoGuia::DataMovimentacao), 0);
    v.DataInicioAviso = U::TextoParaData(r.Vista(CampoGuia::DataInicioAviso), 0);
    v.Banco = SemZeros(r.Vista(CampoGuia::Banco));
    v.Agencia = SemZeros(r.Vista(CampoGuia::Agencia));
    v.Conta = SemZeros(r.Vista(CampoGuia::Conta));
    // The key is taken after all of the bond's fields above are set.
    res.Chave = v.Chave();
    res.DataDissidio = U::TextoParaData(r.Vista(CampoGuia::DataDissidio), 0);
    res.ValorDissidio = EmCentavos(r.Vista(CampoGuia::ValorDissidio));
    res.TipoPensao = r.Campo(CampoGuia::TipoPensao);
    // A pension of type "P" takes its amount from the percentage column. Any other type, blank
    // included, takes it from the value column. Either way the digits are read as cents.
    res.ValorPensao = res.TipoPensao == QLatin1String("P") ? EmCentavos(r.Vista(CampoGuia::PercentualPensao))
                                                           : EmCentavos(r.Vista(CampoGuia::ValorPensao));
    res.Linhas[LinhaAnterior].DataDevida = U::TextoParaData(r.Vista(CampoGuia::DataDevidaAnterior), 0);
    res.RemuneracaoAnterior = EmCentavos(r.Vista(CampoGuia::RemuneracaoAnterior));
    res.Linhas[LinhaRescisao].DataDevida = U::TextoParaData(r.Vista(CampoGuia::DataDevidaRescisao), 0);
    res.RemuneracaoRescisao = EmCentavos(r.Vista(CampoGuia::RemuneracaoRescisao));
    res.Linhas[LinhaAvisoPrevio].DataDevida = U::TextoParaData(r.Vista(CampoGuia::DataDevidaAviso), 0);
    res.ValorAvisoPrevio = EmCentavos(r.Vista(CampoGuia::ValorAvisoPrevio));
    res.Linhas[LinhaMulta].DataDevida = U::TextoParaData(r.Vista(CampoGuia::DataDevidaMulta), 0);
    res.SaldoRescisorio = EmCentavos(r.Vista(CampoGuia::BaseMulta));
}

void TGuiasLidas::LerResponsavel(const TRegistroGuia& r)
{
    Responsavel = std::make_unique<TResponsavel>(FBanco);
    TResponsavel& e = *Responsavel;
    // Unlike the worker fields, these are parsed straight with toInt, without the digit-only path.
    // The inscription keeps its leading zeros as text.
    e.TipoInscricao = r.Vista(CampoGuia::TipoInscricao).toInt();
    e.Inscricao = r.Campo(CampoGuia::Inscricao);
    e.RazaoSocial = r.Vista(CampoGuia::Nome).trimmed().toString();
    e.DDD = r.Campo(CampoGuia::Ddd);
    e.Telefone = r.Campo(CampoGuia::Telefone);
    e.Contato = r.Vista(CampoGuia::Contato).trimmed().toString();
    e.Email = r.Vista(CampoGuia::Email).trimmed().toString();
    LerEndereco(r, *e.GetEndereco());
    e.DataRecolhimento = U::TextoParaData(r.Vista(CampoGuia::DataRecolhimento), 0);
    e.EstadoEmpresa = QStringLiteral("R");
}

void TGuiasLidas::LerEmpresa(const TRegistroGuia& r)
{
    TGuiaEmpresa& g = *GuiaEmpresa;
    // The guide object is shared by every company record, so Inicializar runs before any of its
    // fields are filled.
    g.Inicializar();
    g.LinhaDigitavel = U::LinhaDigitavel(r.Campo(CampoGuia::CodigoBarras));
    g.TipoInscricao = r.Vista(CampoGuia::TipoInscricao).toInt();
    g.Inscricao = r.Vista(CampoGuia::Inscricao).toLongLong();
    g.RazaoSocial = r.Vista(CampoGuia::RazaoSocial).trimmed().toString();
    g.Logradouro = r.Vista(CampoGuia::Logradouro).trimmed().toString();
    g.Bairro = r.Vista(CampoGuia::Bairro).trimmed().toString();
    g.Cep = r.Vista(CampoGuia::Cep).toInt();
    g.Localidade = r.Vista(CampoGuia::Localidade).trimmed().toString();
    g.Uf = r.Vista(CampoGuia::Uf).trimmed().toString();
    g.Ddd = r.Vista(CampoGuia::Ddd).toInt();
    g.Telefone = r.Vista(CampoGuia::Telefone).toLongLong();
    g.Simples = r.Vista(CampoGuia::Simples).toInt();
    g.Fpas = r.Vista(CampoGuia::Fpas).toInt();
    g.Cnae = r.Vista(CampoGuia::Cnae).toInt();
    g.Banco = r.Campo(CampoGuia::Banco);
    g.Agencia = r.Campo(CampoGuia::Agencia);
    g.DataQuitacao = U::TextoParaData(r.Campo(CampoGuia::DataQuitacao), 1);
    g.DataProcessamento = U::TextoParaData(r.Campo(CampoGuia::DataProcessamento), 1);
    // The date comes from the responsible party, so LerResponsavel must have read this file's
    // header first. Otherwise it comes from the empty TResponsavel the constructor made.
    g.DataRecolhimento = Responsavel->DataRecolhimento;
}

void TGuiasLidas::LerTrabalhador(const TRegistroGuia& r)
{
    PreencherModelo(r);
    LerGuiaTrabalhador(r);
}

// The same conversions as the model's, without building one: storing a file
// already checked needs the guide only.
void TGuiasLidas::LerGuiaTrabalhador(const TRegistroGuia& r)
{
    TGuiaTrabalhador& g = *GuiaTrabalhador;
    g.Inicializar();
    // The worker guide takes the company guide's line as it stands, so LerEmpresa must run for the
    // worker's company record before its 40 records.
    g.LinhaDigitavel = GuiaEmpresa->LinhaDigitavel;
    g.Pis = Numero(r.Vista(CampoGuia::Pis));
    g.DataAdmissao = U::TextoParaData(r.Vista(CampoGuia::DataAdmissao), 0);
    g.Categoria = Inteiro(r.Vista(CampoGuia::Categoria));
    g.Nome = r.Vista(CampoGuia::Nome).trimmed().toString();
    g.DataNascimento = U::TextoParaData(r.Vista(CampoGuia::DataNascimento), 0);
    // Through Numero, an all-zero CTPS number or series becomes 0 instead of an empty text as in
    // the model.
    g.NumeroCtps = Numero(r.Vista(CampoGuia::NumeroCtps));
    g.SerieCtps = Numero(r.Vista(CampoGuia::SerieCtps));
    g.DataOpcao = U::TextoParaData(r.Vista(CampoGuia::DataOpcao), 0);
    g.CodigoMovimentacao = r.Vista(CampoGuia::CodigoMovimentacao).trimmed().toString();
    g.DataMovimentacao = U::TextoParaData(r.Vista(CampoGuia::DataMovimentacao), 0);
    g.AvisoPrevio = Inteiro(r.Vista(CampoGuia::AvisoPrevio));
    g.DataDissidio = U::TextoParaData(r.Vista(CampoGuia::DataDissidio), 0);
    g.TipoInscricaoTomador = Inteiro(r.Vista(CampoGuia::TipoInscricaoTomador));
    g.InscricaoTomador = Numero(r.Vista(CampoGuia::InscricaoTomador));
    g.RemuneracaoAnterior = EmCentavos(r.Vista(CampoGuia::RemuneracaoAnterior));
    g.RemuneracaoRescisao = EmCentavos(r.Vista(CampoGuia::RemuneracaoRescisao));
    g.ValorAvisoPrevio = EmCentavos(r.Vista(CampoGuia::ValorAvisoPrevio));
    g.BaseMulta = EmCentavos(r.Vista(CampoGuia::BaseMulta));
}

void TGuiasLidas::LerValores(const TRegistroGuia& r)
{
    TGuiaTrabalhador& g = *GuiaTrabalhador;
    const auto& valores = CampoGuia::Valores();
    // Column i of the 42 line fills Valores[i], in the order CampoGuia::Valores lists them.
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        g.Valores[i] = EmCentavos(r.Vista(valores[i]));
    // A 42 sets the taker fields again, over what the preceding 40 wrote into the same guide.
    // Nothing is reset here, so the guide is still the one LerGuiaTrabalhador filled.
    g.TipoInscricaoTomador = Inteiro(r.Vista(CampoGuia::TipoInscricaoTomador));
    g.InscricaoTomador = Numero(r.Vista(CampoGuia::InscricaoTomador));
}

void LerEndereco(const TRegistroGuia& r, TEndereco& end)
{
    end.Logradouro = r.Vista(CampoGuia::Logradouro).trimmed().toString();
    end.Bairro = r.Vista(CampoGuia::Bairro).trimmed().toString();
    // Here the CEP is kept as text with its zeros, while LerEmpresa parses the same field as an
    // int.
    end.CEP = r.Campo(CampoGuia::Cep);
    end.Localidade = r.Vista(CampoGuia::Localidade).trimmed().toString();
    end.UF = r.Vista(CampoGuia::Uf).trimmed().toString();
}
