/*
 * Runs the registration checks of a company, a responsible party and a worker as ordered lists of
 * steps; each step pairs a screen field with a check and with the business object whose CodigoErro
 * names the failure. The first failing step stops the run and gives its code and field. The
 * company and responsible lists share the key and address steps but append them in different
 * positions. The worker list mixes in caller-supplied checks of typed date texts and can move the
 * field according to the failure code. Helpers also classify a typed company inscription and
 * choose the question code asked before a tree node is deleted.
 */
#include "model/VerificacaoCadastro.h"

#include "model/TArvore.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"

#include <vector>

namespace {

// Verificar is called only when the step is reached, so a failure stops the later checks from
// running at all, including those that query the database.
template <typename Campo> struct TPasso {
    Campo Local;
    std::function<bool()> Verificar;
    const TNegocio* Objeto; // whose CodigoErro tells the failure
};

// CodigoErro is read right after the failing check, so it holds the code that check just set. When
// all steps pass, the default result has an empty Codigo and Local Nenhum, which Falhou reads as
// success.
template <typename Campo> TFalhaVerificacao<Campo> PrimeiraFalha(const std::vector<TPasso<Campo>>& passos)
{
    for (const auto& p : passos)
        if (!p.Verificar())
            return {p.Objeto->CodigoErro, p.Local};
    return {};
}

using CE = TCampoEstabelecimento;

// Name and address checks shared by both establishment screens, in screen order.
std::vector<TPasso<CE>> PassosEndereco(TEstabelecimento& e)
{
    // The pointer is captured by value, not by reference, because the lambdas run after
    // PassosEndereco has returned and its local variable is gone.
    TEndereco* end = e.GetEndereco();
    return {{CE::Logradouro, [end] { return end->ValidarLogradouro(); }, end},
            {CE::Bairro, [end] { return end->ValidarBairro(); }, end},
            {CE::CEP, [end] { return end->ValidarCEP(); }, end},
            {CE::Cidade, [end] { return end->ValidarLocalidade(); }, end},
            {CE::UF, [end] { return end->ValidarUF(); }, end}};
}

// These steps capture the establishment by reference, so they are valid only while it lives; both
// callers run them before returning.
std::vector<TPasso<CE>> PassosChave(TEstabelecimento& e)
{
    return {{CE::Tipo, [&e] { return e.ValidarTipoInscricao(); }, &e},
            {CE::Inscricao, [&e] { return e.ValidarInscricao(); }, &e},
            {CE::Razao, [&e] { return e.ValidarRazaoSocial(true); }, &e}};
}

// b is taken by value and its steps are copied onto the end of a, which keeps the step order of
// the screen.
template <typename T> void Anexar(std::vector<T>& a, std::vector<T> b) { a.insert(a.end(), b.begin(), b.end()); }

// A check whose failure code is fixed rather than left by a business object.
class TRegraFixa : public TNegocio {
public:
    using TNegocio::TNegocio;
    void Inicializar() override {}
    void Limpar() override {}
    // Returning false lets the call end an || chain: in "cond || fixa.Falhar(code)" a true cond
    // passes, and a false one records the code and fails the step.
    bool Falhar(const char* codigo)
    {
        CodigoErro = QLatin1String(codigo);
        return false;
    }
};

} // namespace

TFalhaEstabelecimento VerificarEmpresa(TEmpresa& e)
{
    // The steps below hold fixa by reference, so PrimeiraFalha must run before this function
    // returns, as it does at its end.
    TRegraFixa fixa(*e.Utils);
    auto passos = PassosChave(e);
    Anexar(passos, PassosEndereco(e));
    // Two steps share the Simples field: an OpcaoSimples of 0 fails first with the fixed code, and
    // only a nonzero option reaches ValidarSimples.
    Anexar(passos,
           std::vector<TPasso<CE>>{
               {CE::DDD, [&e] { return e.ValidarDDD(); }, &e},
               {CE::Telefone, [&e] { return e.ValidarTelefone(); }, &e},
               {CE::CNAE, [&e] { return e.ValidarCNAE(); }, &e},
               {CE::FPAS, [&e] { return e.ValidarFPAS(); }, &e},
               {CE::Simples, [&] { return e.OpcaoSimples != 0 || fixa.Falhar("0125"); }, &fixa},
               {CE::Simples, [&e] { return e.ValidarSimples(); }, &e},
               // Domestic workers (category 6) belong to FPAS 868 only.
               {CE::FPAS,
                [&] {
                    // Short-circuit order means ContarVinculos runs only when FPAS is not 868.
                    // With FPAS "515" and one category-6 bond, the count is 1, which is not below
                    // 1, so the step fails with 0429.
                    return e.FPAS.trimmed() == QLatin1String("868")
                        || e.ContarVinculos(e.TipoInscricao, 6, true, e.InscricaoNumero()) < 1 || fixa.Falhar("0429");
                },
                &fixa},
           });
    return PrimeiraFalha(passos);
}

TFalhaEstabelecimento VerificarResponsavel(TResponsavel& r)
{
    // The responsible party's list checks the key, then the contact, phone and email, and the
    // address last; the company's list places the address right after the key.
    auto passos = PassosChave(r);
    Anexar(passos,
           std::vector<TPasso<CE>>{{CE::Contato, [&r] { return r.ValidarContato(); }, &r},
                                   {CE::DDD, [&r] { return r.ValidarDDD(); }, &r},
                                   {CE::Telefone, [&r] { return r.ValidarTelefone(); }, &r},
                                   {CE::Email, [&r] { return r.ValidarEmail(); }, &r}});
    Anexar(passos, PassosEndereco(r));
    return PrimeiraFalha(passos);
}

namespace {

using CT = TCampoTrabalhador;

// A category failure with 0406 or 0433 puts the cursor on the movement field; any other code keeps
// it on the category.
CT LocalCategoria(const QString& codigo)
{
    return codigo == QLatin1String("0406") || codigo == QLatin1String("0433") ? CT::Movimentacao : CT::Categoria;
}

CT LocalAcordo(const QString& codigo)
{
    return codigo == QLatin1String("0509") || codigo == QLatin1String("0510") || codigo == QLatin1String("0511")
        ? CT::Movimentacao
        : CT::Categoria;
}

// An account failure with 0023 points to the branch and one with 0032 to the bank; any other code
// points to the account itself.
CT LocalConta(const QString& codigo)
{
    if (codigo == QLatin1String("0023"))
        return CT::Agencia;
    return codigo == QLatin1String("0032") ? CT::Banco : CT::Conta;
}

} // namespace

TFalhaTrabalhador VerificarTrabalhador(TTrabalhador& t, bool tomadorInformado, const TConferirDataTexto& conferirData)
{
    // The bond and its rescission are fetched once, before the list is built, so every lambda
    // checks the same objects the form filled.
    TVinculo* v = t.GetVinculo();
    TRescisao* r = v->GetRescisao();
    // Each step: the field, the check, and the object holding the code; some
    // checks move the cursor by the code they fail with.
    struct Passo {
        CT local;
        std::function<bool()> verificar;
        const TNegocio* objeto;
        std::function<CT(const QString&)> localPorCodigo;
    };
    // A date-text step has no object: only the caller's check of the typed text decides it, and
    // that check shows its own message. Each such step comes right before the rule on the stored
    // date of the same field, so unreadable text stops the run before the value is judged.
    const auto data = [&](CT campo) -> Passo { return {campo, [=] { return conferirData(campo); }, nullptr, {}}; };
    const std::vector<Passo> passos{
        {CT::PIS, [&] { return t.ValidarPIS(); }, &t, {}},
        {CT::CPF, [&] { return t.ValidarCPF(); }, &t, {}},
        {CT::Categoria, [&] { return v->ValidarCategoria(false); }, v, LocalCategoria},
        {CT::Categoria, [&] { return v->ValidarMovimentacaoAcordo(); }, v, LocalAcordo},
        {CT::Nome, [&] { return t.ValidarNome(); }, &t, {}},
        {CT::Sexo, [&] { return t.ValidarSexo(); }, &t, {}},
        {CT::GrauInstrucao, [&] { return t.ValidarGrauInstrucao(); }, &t, {}},
        {CT::CBO, [&] { return v->ValidarCBO(); }, v, {}},
        {CT::CTPS, [&] { return t.ValidarCTPS(true); }, &t, {}},
        {CT::Serie, [&] { return t.ValidarSerieCTPS(true); }, &t, {}},
        data(CT::DataNascimento),
        {CT::DataNascimento, [&] { return t.ValidarDataNascimento(); }, &t, {}},
        data(CT::DataAdmissao),
        {CT::DataAdmissao, [&] { return v->ValidarDataAdmissao(true); }, v,
         [](const QString& c) { return c == QLatin1String("0443") ? CT::DataNascimento : CT::DataAdmissao; }},
        data(CT::DataOpcao),
        {CT::DataOpcao, [&] { return v->ValidarDataOpcao(); }, v, {}},
        data(CT::DataMovimentacao),
        {CT::DataMovimentacao, [&] { return v->ValidarDataMovimentacao(); }, v, {}},
        {CT::Movimentacao, [&] { return v->ValidarMovimentacao(); }, v, {}},
        {CT::Aviso, [&] { return v->ValidarAvisoPrevio(); }, v, {}},
        {CT::DataAviso, [&] { return v->ValidarDataInicioAviso(); }, v, {}},
        {CT::Horas, [&] { return v->ValidarHorasSemanais(); }, v, {}},
        {CT::Vagas, [&] { return v->ValidarReposicaoVagas(); }, v, {}},
        {CT::Saque, [&] { return v->ValidarCodigoSaque(); }, v, {}},
        {CT::TipoTomador, [&] { return !tomadorInformado || v->ValidarTipoTomador(); }, v, {}},
        {CT::InscricaoTomador, [&] { return v->ValidarInscricaoTomador(); }, v, {}},
        {CT::Banco, [&] { return v->ValidarBanco(); }, v, {}},
        {CT::Agencia, [&] { return v->ValidarAgencia(); }, v, {}},
        {CT::Conta, [&] { return v->ValidarConta(); }, v, LocalConta},
        data(CT::DataDissidio),
        {CT::DataDissidio, [&] { return r->DataDissidio == DataNula || r->ValidarDataDissidio(); }, r, {}},
        {CT::ValorDissidio, [&] { return r->ValidarValorDissidio(); }, r, {}},
        {CT::ValoresTermino, [&] { return r->ValidarValoresTermino(false); }, r, {}},
        {CT::RemuneracaoAnterior, [&] { return r->ValidarRemuneracaoAnterior(); }, r, {}},
        {CT::RemuneracaoRescisao, [&] { return r->ValidarRemuneracaoRescisao(); }, r, {}},
        {CT::ValorAviso, [&] { return r->ValidarValorAvisoPrevio(); }, r, {}},
        {CT::TipoPensao, [&] { return r->ValidarTipoPensao(); }, r, {}},
        {CT::ValorPensao, [&] { return r->ValidarPensaoPercentual(); }, r, {}},
        {CT::ValorPensao, [&] { return r->ValidarPensaoValor(); }, r, {}},
    };
    // Steps run in list order and the first one that fails decides the result.
    for (const Passo& p : passos) {
        if (p.verificar())
            continue;
        // The "-" code is not empty, so Falhou still reports the failure even though no message
        // code goes with it.
        if (!p.objeto)
            return {QStringLiteral("-"), p.local}; // the date's own message was shown
        const QString codigo = p.objeto->CodigoErro;
        // When a step has a code mapper, the code can move the field. For example,
        // ValidarDataAdmissao failing with 0443 sends the cursor to DataNascimento instead of
        // DataAdmissao.
        return {codigo, p.localPorCodigo ? p.localPorCodigo(codigo) : p.local};
    }
    return {};
}

TConferenciaInscricao ConferirInscricaoEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao, TEstabelecimento* destino)
{
    // A type below 1 or an inscription of 0 or less is treated as nothing typed and never reaches
    // the database.
    if (tipo < 1 || inscricao <= 0)
        return TConferenciaInscricao::Livre;
    TEstabelecimento existente(banco);
    if (!existente.Carregar(tipo, inscricao))
        return TConferenciaInscricao::Livre;
    const QString estado = existente.EstadoEmpresa.trimmed();
    // Only a row in state "R" whose type matches the typed one counts as the responsible party.
    // The company takes its data only when destino is a TEmpresa; a null or other destino gets a
    // null cast and nothing is copied.
    if (estado == QLatin1String("R") && existente.TipoInscricao == tipo) {
        if (auto* empresa = dynamic_cast<TEmpresa*>(destino)) {
            // Inicializar runs first, so fields that are not copied below start from their reset
            // values rather than keeping what was typed before.
            empresa->Inicializar();
            empresa->TipoInscricao = existente.TipoInscricao;
            empresa->Inscricao = existente.Inscricao;
            empresa->RazaoSocial = existente.RazaoSocial;
            empresa->Telefone = existente.Telefone;
            empresa->DDD = existente.DDD;
            TEndereco* de = existente.GetEndereco();
            TEndereco* para = empresa->GetEndereco();
            para->Logradouro = de->Logradouro;
            para->Bairro = de->Bairro;
            para->CEP = de->CEP;
            para->Localidade = de->Localidade;
            para->UF = de->UF;
        }
        return TConferenciaInscricao::Responsavel;
    }
    // States "A" and "E" report an existing company; any other state, like a missing row, leaves
    // the inscription free.
    return estado == QLatin1String("A") || estado == QLatin1String("E") ? TConferenciaInscricao::Existente
                                                                        : TConferenciaInscricao::Livre;
}

QString PerguntaExclusaoEmpresa(const TArvore& arvore, const TNoArvore* empresa)
{
    // The count of workers in states 2 and 3 is checked before the children test, so its question
    // wins even for a node with other children.
    if (arvore.ContarTrabalhadoresDaEmpresa(empresa, {2, 3}) > 0)
        return QStringLiteral("0446");
    return !TArvore::TemFilhos(empresa) ? QStringLiteral("0036") : QStringLiteral("0002");
}

QString PerguntaExclusaoTrabalhador(int estado)
{
    return estado == 2 || estado == 3 ? QStringLiteral("0445") : QStringLiteral("0036");
}
