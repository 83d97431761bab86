/*
 * Carries out the registration commands. Each Ler* function loads a stored record into a plain
 * data struct. Each Incluir, Alterar and Excluir function copies such a struct into a model object
 * with Preencher, runs that object's checks, and stores it inside a TUnidadeTrabalho that is
 * confirmed only as its last step, so a refusal raised before Confirmar stores nothing. Refusals
 * go through Recusar, which joins a screen prefix to a four-digit number. ComPrefixo adds that
 * prefix to the bare numbers raised by the model's store calls. Alterations give the model the
 * record as the form loaded it (Retomar*) before storing.
 */
#include "app/ComandosCadastro.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/CadastroComplemento.h"
#include "model/SaldoBaseRescisorio.h"
#include "model/TComplementoSaldo.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TEmpresa.h"
#include "model/TParticipacao.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "model/VerificacaoCadastro.h"
#include "util/ENegocio.h"
#include "util/ERegraTexto.h"
#include "util/FormatosRegionais.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;
using CT = TCampoTrabalhador;

namespace ComandosCadastro {

namespace {

// Message prefixes of the responsible party, company and worker screens; the complement screens
// take 43 to 45 from PrefixoComplemento instead.
const QString PrefixoResponsavel = QStringLiteral("00");
const QString PrefixoEmpresa = QStringLiteral("10");
const QString PrefixoTrabalhador = QStringLiteral("40");

// Never returns. An empty number becomes the generic 0144, so Recusar("40", "") raises "400144",
// while Recusar("10", "0092") raises "100092".
[[noreturn]] void Recusar(const QString& prefixo, const QString& codigo, const QStringList& parametros = {})
{
    throw ENegocio::ComCodigo(prefixo + (codigo.isEmpty() ? QStringLiteral("0144") : codigo), parametros);
}

// The model raises its bare number; the screen's message carries its prefix.
template <typename F> void ComPrefixo(const QString& prefixo, F&& armazenar)
{
    // Only a code of exactly four characters is treated as a bare number and gets the prefix,
    // keeping its parameters: a model "0600" on the company screen becomes "100600". A code of any
    // other length, such as one already prefixed, is rethrown unchanged.
    try {
        armazenar();
    } catch (const ENegocio& e) {
        if (e.Codigo().size() != 4)
            throw;
        Recusar(prefixo, e.Codigo(), e.Parametros());
    }
}

// Copies the fields the responsible party and a company share onto the model and its address. The
// state is uppercased, so "sp" is stored as "SP"; the other fields go as typed.
void PreencherEstabelecimento(const TDadosEstabelecimento& d, TEstabelecimento& e)
{
    e.TipoInscricao = d.TipoInscricao;
    e.Inscricao = d.Inscricao;
    e.RazaoSocial = d.RazaoSocial;
    e.Telefone = d.Telefone;
    e.DDD = d.DDD;
    TEndereco* end = e.GetEndereco();
    end->Logradouro = d.Logradouro;
    end->Bairro = d.Bairro;
    end->CEP = d.CEP;
    end->Localidade = d.Cidade;
    end->UF = d.UF.toUpper();
}

// The reverse of PreencherEstabelecimento: texts come back trimmed and the inscription formatted.
void LerEstabelecimento(TEstabelecimento& e, TDadosEstabelecimento& d)
{
    d.TipoInscricao = e.TipoInscricao;
    d.Inscricao = e.InscricaoFormatada();
    d.RazaoSocial = e.RazaoSocial.trimmed();
    // As the form shows them: stored numbers lose their leading zeros.
    d.Telefone = U::TextoParaInt64(e.Telefone) > 0 ? e.Telefone.trimmed() : QString();
    // The area code is padded to four digits, so a stored "11" shows as "0011". A value that reads
    // as 0 or less gives an empty field, as for the phone and the CEP.
    d.DDD = U::TextoParaInt64(e.DDD) > 0 ? U::CompletarZeros(e.DDD.trimmed(), 4) : QString();
    TEndereco* end = e.GetEndereco();
    d.Logradouro = end->Logradouro.trimmed();
    d.Bairro = end->Bairro.trimmed();
    // The CEP is padded to eight digits, so a stored "1310100" shows as "01310100".
    d.CEP = U::TextoParaInt64(end->CEP) > 0 ? U::CompletarZeros(end->CEP.trimmed(), 8) : QString();
    d.Cidade = end->Localidade.trimmed();
    d.UF = end->UF.trimmed();
}

// Raises the check's failure code under the screen's prefix; a failure with an empty code reaches
// the screen as prefix + "0144".
void Verificar(const QString& prefixo, const TFalhaEstabelecimento& falha)
{
    if (falha.Falhou())
        Recusar(prefixo, falha.Codigo);
}

// The typed dates of the worker's form, told by their own codes (read after
// the bond's rules, which may fill the option date).
bool ConferirData(TTrabalhador& t, CT campo)
{
    TVinculo* v = t.GetVinculo();
    struct Data {
        CT Campo;
        TDateTime Valor;
        const char* Obrigatorio;
        const char* Invalido;
    };
    // Each row holds a field, its current value, its code when missing and its code when
    // malformed. An empty missing code, as for the dissídio date, lets that field stay blank.
    const Data datas[] = {{CT::DataNascimento, t.DataNascimento, "0329", "0055"},
                          {CT::DataAdmissao, v->DataAdmissao, "0039", "0046"},
                          {CT::DataOpcao, v->DataOpcao, "0057", "0060"},
                          {CT::DataMovimentacao, v->DataMovimentacao, "0050", "0051"},
                          {CT::DataDissidio, v->GetRescisao()->DataDissidio, "", "0048"}};
    // Only the row of the asked field is checked, the malformed case before the blank one. The
    // function returns true or raises; it never returns false.
    for (const Data& x : datas) {
        if (x.Campo != campo)
            continue;
        if (x.Valor == DataInvalida)
            Recusar(PrefixoTrabalhador, QLatin1String(x.Invalido));
        if (x.Valor == DataNula && *x.Obrigatorio)
            Recusar(PrefixoTrabalhador, QLatin1String(x.Obrigatorio));
    }
    return true;
}

// Whether any stored account of the bond holds a positive balance. PrepararTrabalhador uses it to
// choose the balance's origin.
bool ContaPositiva(TIbxUtils& banco, const TChaveVinculo& chave)
{
    TContaSaldoTrabalhador contas(banco);
    contas.DefinirChave(chave);
    return contas.ExisteSaldoPositivo();
}

// The worker as the form would leave it, checked; raises the first refusal.
void PrepararTrabalhador(TIbxUtils& banco, const TDadosTrabalhador& d, TTrabalhador& t, const QString& origemGravada)
{
    // Works on a copy, so a blank origin can be filled without changing the caller's data.
    TDadosTrabalhador dados = d;
    if (dados.OrigemSaldo.trimmed().isEmpty()) {
        // With no origin typed, SaldoBase::AGravar chooses origin and balance from the
        // positive-account test, the typed rescission balance and the origin already stored (empty
        // for a new worker).
        const SaldoBase::TSaldoGravado saldo =
            SaldoBase::AGravar(ContaPositiva(banco, d.Chave()), Decimal(), d.SaldoRescisorio, origemGravada);
        dados.OrigemSaldo = saldo.Origem;
        dados.SaldoRescisorio = saldo.Saldo;
    }
    // Preencher also applies the bond's rules, so the checks below see the bond as those rules
    // leave it.
    Preencher(dados, t);
    // The tomador counts as present when its inscription type is above 0. ConferirData is the
    // callback the checks call for each date field.
    const TFalhaTrabalhador falha = VerificarTrabalhador(t, dados.TipoInscricaoTomador > 0,
                                                         [&t](CT campo) { return ConferirData(t, campo); });
    if (falha.Falhou())
        Recusar(PrefixoTrabalhador, falha.Codigo);
}

// What a new or changed competence must pass before its deposit is computed.
void ConferirComplemento(TComplementoSaldo& c, TDateTime dataPagamento, const TDadosComplemento& d)
{
    const QString prefixo = PrefixoComplemento(d.Numero);
    // A payment date at or before DataNula is refused with 0062 before the permission check runs.
    if (dataPagamento <= DataNula)
        Recusar(prefixo, QStringLiteral("0062"));
    if (!c.ValidarPermissao())
        Recusar(prefixo, c.CodigoErro);
}

[[noreturn]] void RecusarDeposito(const TComplementoSaldo& c, const TDadosComplemento& d, TDateTime edital)
{
    const QString prefixo = PrefixoComplemento(d.Numero);
    // Any failure other than 0372 reaches the screen as the generic 0144.
    if (c.CodigoErro != QLatin1String("0372"))
        Recusar(prefixo, QStringLiteral("0144"));
    // 0372 carries two parameters: the competence as MMYYYY (Mes "3", Ano "2020" gives "032020")
    // and the edital date as day/month/year, empty when none is set.
    Recusar(prefixo, c.CodigoErro,
            {U::CompletarZeros(d.Mes.trimmed(), 2) + d.Ano.trimmed(),
             edital > DataNula ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), edital) : QString()});
}

} // namespace

// The bond key as the form identifies it; the PIS text becomes a number.
TChaveVinculo TDadosTrabalhador::Chave() const
{
    TChaveVinculo c;
    c.TipoInscricao = TipoInscricao;
    c.Inscricao = Inscricao;
    c.PIS = U::TextoParaInt64(PIS);
    c.Categoria = Categoria;
    c.DataAdmissao = DataAdmissao;
    return c;
}

TDadosResponsavel LerResponsavel(TIbxUtils& banco)
{
    TResponsavel r(banco);
    r.CarregarResponsavel();
    // An inscription type of 0 means no responsible party is stored, refused as "000092".
    if (r.TipoInscricao == 0)
        Recusar(PrefixoResponsavel, QStringLiteral("0092"));
    TDadosResponsavel d;
    LerEstabelecimento(r, d);
    d.Contato = r.Contato.trimmed();
    d.Email = r.Email.trimmed();
    // Lido is the record as loaded; the form hands it back to AlterarResponsavel.
    d.Lido = r.CadastroLido();
    return d;
}

TDadosEmpresa LerEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao)
{
    TEmpresa e(banco);
    if (!e.CarregarEmpresa(tipo, inscricao))
        Recusar(PrefixoEmpresa, QStringLiteral("0092"));
    TDadosEmpresa d;
    LerEstabelecimento(e, d);
    // The CNAE is padded to seven digits ("123" gives "0000123"); a blank one stays empty.
    d.CNAE = e.CNAE.trimmed().isEmpty() ? QString() : U::CompletarZeros(e.CNAE.trimmed(), 7);
    d.FPAS = e.FPAS.trimmed();
    d.OpcaoSimples = e.OpcaoSimples;
    d.Lido = e.CadastroLido();
    return d;
}

TDadosTrabalhador LerTrabalhador(TIbxUtils& banco, const TChaveVinculo& chave)
{
    TTrabalhador t(banco);
    // A missing bond is refused as "400144" before the rescission is read.
    if (!t.CarregarPorVinculo(chave))
        Recusar(PrefixoTrabalhador, QStringLiteral("0144"));
    TVinculo* v = t.GetVinculo();
    // The rescission fields come from a separate TRescisao loaded by the same key.
    TRescisao r(banco);
    r.CarregarRescisao(chave);
    TDadosTrabalhador d;
    d.TipoInscricao = v->TipoInscricao;
    d.Inscricao = v->Inscricao;
    d.PIS = t.PIS;
    d.CPF = t.CPF;
    d.Nome = t.Nome.trimmed();
    d.Sexo = t.Sexo;
    d.GrauInstrucao = t.GrauInstrucao.trimmed();
    d.CBO = v->CBO.trimmed();
    d.CTPS = t.CTPS.trimmed();
    d.SerieCTPS = t.SerieCTPS.trimmed();
    d.DataNascimento = t.DataNascimento;
    d.Categoria = v->Categoria;
    d.DataAdmissao = v->DataAdmissao;
    d.DataOpcao = v->DataOpcao;
    d.DataMovimentacao = v->DataMovimentacao;
    d.CodigoMovimentacao = v->CodigoMovimentacao;
    d.AvisoPrevio = v->AvisoPrevio;
    d.DataInicioAviso = v->DataInicioAviso;
    d.HorasSemanais = v->HorasSemanais;
    d.CodigoSaque = v->CodigoSaque;
    d.TipoInscricaoTomador = v->TipoInscricaoTomador;
    d.InscricaoTomador = v->InscricaoTomador;
    d.Banco = v->Banco;
    d.Agencia = v->Agencia.trimmed();
    d.Conta = v->Conta.trimmed();
    d.DataDissidio = r.DataDissidio;
    d.ValorDissidio = r.ValorDissidio;
    d.RemuneracaoAnterior = r.RemuneracaoAnterior;
    d.RemuneracaoRescisao = r.RemuneracaoRescisao;
    d.ValorAvisoPrevio = r.ValorAvisoPrevio;
    d.TipoPensao = r.TipoPensao.trimmed();
    d.ValorPensao = r.ValorPensao;
    d.OrigemSaldo = r.OrigemSaldo.trimmed();
    d.SaldoRescisorio = r.SaldoRescisorio;
    d.Lido = t.VinculoLido();
    return d;
}

void Preencher(const TDadosResponsavel& d, TResponsavel& r)
{
    PreencherEstabelecimento(d, r);
    r.Contato = d.Contato;
    r.Email = d.Email;
}

void Preencher(const TDadosEmpresa& d, TEmpresa& e)
{
    PreencherEstabelecimento(d, e);
    e.CNAE = d.CNAE;
    e.FPAS = d.FPAS;
    e.OpcaoSimples = d.OpcaoSimples;
}

void Preencher(const TDadosTrabalhador& d, TTrabalhador& t)
{
    t.PIS = d.PIS;
    t.CPF = d.CPF;
    t.Nome = d.Nome;
    t.Sexo = d.Sexo;
    t.GrauInstrucao = d.GrauInstrucao;
    t.CTPS = d.CTPS;
    t.SerieCTPS = d.SerieCTPS;
    t.DataNascimento = d.DataNascimento;

    TVinculo* v = t.GetVinculo();
    v->TipoInscricao = d.TipoInscricao;
    v->Inscricao = d.Inscricao;
    // The bond's PIS is the worker's PIS as a number, so the worker's fields must be set above
    // this line.
    v->PIS = t.PISNumero();
    v->Categoria = d.Categoria;
    v->DataAdmissao = d.DataAdmissao;
    v->DataOpcao = d.DataOpcao;
    v->DataMovimentacao = d.DataMovimentacao;
    v->CodigoMovimentacao = d.CodigoMovimentacao;
    v->AvisoPrevio = d.AvisoPrevio;
    v->DataInicioAviso = d.DataInicioAviso;
    v->HorasSemanais = d.HorasSemanais;
    v->ReposicaoVagas = QStringLiteral("N"); // never offered
    v->CodigoSaque = d.CodigoSaque;
    // The CBO is filled with '0' to six characters; a blank one is stored empty.
    v->CBO = d.CBO.trimmed().isEmpty() ? QString() : U::Preencher(d.CBO.trimmed(), u'0', true, 6);
    v->TipoInscricaoTomador = d.TipoInscricaoTomador;
    v->InscricaoTomador = d.InscricaoTomador;
    v->Banco = d.Banco;
    v->Agencia = d.Agencia;
    v->Conta = d.Conta;

    TRescisao* r = v->GetRescisao();
    r->DataDissidio = d.DataDissidio;
    r->ValorDissidio = d.ValorDissidio;
    r->RemuneracaoAnterior = d.RemuneracaoAnterior;
    r->RemuneracaoRescisao = d.RemuneracaoRescisao;
    r->ValorAvisoPrevio = d.ValorAvisoPrevio;
    r->TipoPensao = d.TipoPensao;
    r->ValorPensao = d.ValorPensao;
    r->OrigemSaldo = d.OrigemSaldo;
    r->SaldoRescisorio = d.SaldoRescisorio;
    // Runs after every field is set, so the bond's rules read the bond as the form filled it.
    t.AplicarRegrasVinculo();
}

void IncluirResponsavel(TIbxUtils& banco, const TDadosResponsavel& dados)
{
    TResponsavel r(banco);
    Preencher(dados, r);
    // The checks run before the unit is opened, so a refused record leaves the database untouched.
    Verificar(PrefixoResponsavel, VerificarResponsavel(r));
    TUnidadeTrabalho unidade(banco);
    TResponsavel atual(banco);
    atual.CarregarResponsavel();
    // Only one responsible party may exist. A stored one, whose type is not 0, refuses the
    // inclusion with plain text rather than a coded message.
    if (atual.TipoInscricao != 0)
        throw ERegraTexto(QStringLiteral("Já há um responsável cadastrado; altere-o para mudar o responsável."));
    ComPrefixo(PrefixoResponsavel, [&] { r.Incluir(); });
    unidade.Confirmar();
}

TEstabelecimentoLido AlterarResponsavel(TIbxUtils& banco, const TDadosResponsavel& dados)
{
    TResponsavel r(banco);
    Preencher(dados, r);
    // Gives the model the record as the form loaded it, before checking and storing.
    r.RetomarCadastro(dados.Lido);
    Verificar(PrefixoResponsavel, VerificarResponsavel(r));
    TUnidadeTrabalho unidade(banco);
    ComPrefixo(PrefixoResponsavel, [&] { r.Gravar(); });
    unidade.Confirmar();
    // The record as now stored, for the form's next save.
    return r.CadastroLido();
}

void IncluirEmpresa(TIbxUtils& banco, const TDadosEmpresa& dados)
{
    TEmpresa e(banco);
    Preencher(dados, e);
    // A duplicate inscription is refused with 100207 before the field checks run, so it is
    // reported even when other fields are also wrong.
    if (ConferirInscricaoEmpresa(banco, e.TipoInscricao, e.InscricaoNumero()) == TConferenciaInscricao::Existente)
        Recusar(PrefixoEmpresa, QStringLiteral("0207"));
    Verificar(PrefixoEmpresa, VerificarEmpresa(e));
    TUnidadeTrabalho unidade(banco);
    ComPrefixo(PrefixoEmpresa, [&] { e.Incluir(); });
    unidade.Confirmar();
}

TEstabelecimentoLido AlterarEmpresa(TIbxUtils& banco, const TDadosEmpresa& dados)
{
    TEmpresa e(banco);
    Preencher(dados, e);
    e.RetomarCadastro(dados.Lido);
    Verificar(PrefixoEmpresa, VerificarEmpresa(e));
    TUnidadeTrabalho unidade(banco);
    ComPrefixo(PrefixoEmpresa, [&] { e.Alterar(); });
    unidade.Confirmar();
    return e.CadastroLido();
}

void ExcluirEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao)
{
    // The unit opens before the load, so a missing company (100092) leaves it unconfirmed with
    // nothing deleted.
    TUnidadeTrabalho unidade(banco);
    TEmpresa e(banco);
    if (!e.CarregarEmpresa(tipo, inscricao))
        Recusar(PrefixoEmpresa, QStringLiteral("0092"));
    ComPrefixo(PrefixoEmpresa, [&] { e.Excluir(); });
    unidade.Confirmar();
}

void IncluirTrabalhador(TIbxUtils& banco, const TDadosTrabalhador& dados)
{
    TTrabalhador t(banco);
    // A new worker has no stored origin, so an empty one is passed.
    PrepararTrabalhador(banco, dados, t, QString());
    TUnidadeTrabalho unidade(banco);
    ComPrefixo(PrefixoTrabalhador, [&] { t.Incluir(); });
    unidade.Confirmar();
}

bool ExcluiComplementos(TIbxUtils& banco, const TDadosTrabalhador& dados)
{
    // Only a real dissídio date matters: a blank or malformed one gives false without a query.
    if (dados.DataDissidio == DataNula || dados.DataDissidio == DataInvalida)
        return false;
    TComplementoSaldo complementos(banco);
    complementos.Chave = dados.Chave();
    return complementos.ExisteComplemento();
}

TVinculoLido AlterarTrabalhador(TIbxUtils& banco, const TDadosTrabalhador& dados, bool excluirComplementos)
{
    // The stored rescission is read only to pass its stored origin to PrepararTrabalhador.
    TRescisao gravada(banco);
    gravada.CarregarRescisao(dados.Chave());
    TTrabalhador t(banco);
    // The form's fields go over the stored bond: its movement state is not
    // the form's to set, and a marking stays as it is. A closed or processed
    // bond keeps what its closing computed from until the closing is withdrawn.
    if (!t.CarregarPorVinculo(dados.Chave()))
        Recusar(PrefixoTrabalhador, QStringLiteral("0144"));
    // Movement states 2 and 3 are refused with plain text before any field is copied.
    if (t.GetVinculo()->EstadoMovimento == 2 || t.GetVinculo()->EstadoMovimento == 3)
        throw ERegraTexto(TParticipacao::ItemFechado);
    // Runs after the load, so the form's fields overwrite the stored bond.
    PrepararTrabalhador(banco, dados, t, gravada.OrigemSaldo.trimmed());
    t.RetomarVinculo(dados.Lido);
    TUnidadeTrabalho unidade(banco);
    // A bond with a dissídio keeps no complement: both go in this unit.
    if (ExcluiComplementos(banco, dados)) {
        // Without the user's consent the alteration is refused with 400371 before anything is
        // deleted.
        if (!excluirComplementos)
            Recusar(PrefixoTrabalhador, QStringLiteral("0371"));
        TComplementoSaldo complementos(banco);
        complementos.Chave = dados.Chave();
        complementos.Excluir(true, true);
        // The bond's complement total is recomputed after the complements are deleted, inside the
        // same unit.
        complementos.AtualizarTotalRescisao();
    }
    ComPrefixo(PrefixoTrabalhador, [&] { t.Alterar(false); });
    unidade.Confirmar();
    return t.VinculoLido();
}

void ExcluirTrabalhador(TIbxUtils& banco, const TChaveVinculo& chave)
{
    TUnidadeTrabalho unidade(banco);
    TTrabalhador t(banco);
    if (!t.CarregarPorVinculo(chave))
        Recusar(PrefixoTrabalhador, QStringLiteral("0144"));
    ComPrefixo(PrefixoTrabalhador, [&] { t.Excluir(false); });
    unidade.Confirmar();
}

QString PrefixoComplemento(int numero)
{
    // 42 + number: 1 gives "43", 3 gives "45". Any other number falls back to the worker's "40".
    return numero >= 1 && numero <= 3 ? QString::number(42 + numero) : PrefixoTrabalhador;
}

void IncluirComplemento(TIbxUtils& banco, TDateTime dataPagamento, TDateTime dataEditalProrata,
                        const TDadosComplemento& dados)
{
    const QString prefixo = PrefixoComplemento(dados.Numero);
    TComplementoSaldo c(banco);
    c.Chave = dados.Chave;
    c.NumeroComplemento = QString::number(dados.Numero);
    ConferirComplemento(c, dataPagamento, dados);
    // The competence checks read the remuneration as typed on the screen.
    const QString remuneracao = dados.Remuneracao.Texto(2, FormatosRegionais().SeparadorDecimal);
    if (!c.ValidarNovaCompetencia(dados.Mes, dados.Ano, remuneracao))
        Recusar(prefixo, c.CodigoErro);
    TUnidadeTrabalho unidade(banco);
    // Calls the global IncluirComplemento, not this namespace's. A false result is raised through
    // RecusarDeposito while the unit is still unconfirmed.
    if (!::IncluirComplemento(c, c.NumeroComplemento, c.MesCompetencia, c.AnoCompetencia, dados.Remuneracao))
        RecusarDeposito(c, dados, dataEditalProrata);
    unidade.Confirmar();
}

TCompetenciaLida AlterarComplemento(TIbxUtils& banco, TDateTime dataPagamento, TDateTime dataEditalProrata,
                                    const TDadosComplemento& dados)
{
    const QString prefixo = PrefixoComplemento(dados.Numero);
    TComplementoSaldo c(banco);
    c.Chave = dados.Chave;
    c.NumeroComplemento = QString::number(dados.Numero);
    // The month is padded to two digits, so "3" becomes "03".
    c.MesCompetencia = U::CompletarZeros(dados.Mes.trimmed(), 2);
    c.AnoCompetencia = dados.Ano.trimmed();
    c.Remuneracao = dados.Remuneracao;
    // Gives the model the competence as loaded, before any check or store.
    c.RetomarCompetencia(dados.Lida);
    ConferirComplemento(c, dataPagamento, dados);
    // A remuneration of zero or below is refused with 0274.
    if (dados.Remuneracao.Sinal() <= 0)
        Recusar(prefixo, QStringLiteral("0274"));
    TUnidadeTrabalho unidade(banco);
    bool calculado = false;
    // A coded error raised by the store gets the complement's prefix. A false result instead goes
    // to RecusarDeposito.
    ComPrefixo(prefixo, [&] { calculado = c.AtualizarDeposito(); });
    if (!calculado)
        RecusarDeposito(c, dados, dataEditalProrata);
    // Recomputes the bond's complement total once the deposit is stored, before the unit is
    // confirmed.
    c.AtualizarTotalRescisao();
    unidade.Confirmar();
    return c.CompetenciaLida();
}

void ExcluirComplemento(TIbxUtils& banco, const TDadosComplemento& dados)
{
    TComplementoSaldo c(banco);
    c.Chave = dados.Chave;
    TUnidadeTrabalho unidade(banco);
    // Calls the global ExcluirComplemento, with the month padded to two digits and the year
    // trimmed.
    ComPrefixo(PrefixoComplemento(dados.Numero), [&] {
        ::ExcluirComplemento(c, QString::number(dados.Numero), U::CompletarZeros(dados.Mes.trimmed(), 2),
                             dados.Ano.trimmed());
    });
    unidade.Confirmar();
}

} // namespace ComandosCadastro
