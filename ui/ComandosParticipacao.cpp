/*
 * Runs the participation commands on the node chosen in the tree. Each command turns the node into
 * a bond filter, refuses closed items or asks its question, calls the movement commands with the
 * context's database and payment date under a wait cursor, and then rereads the tree's states so
 * the tree shows the outcome. Marcar also checks the payment date first and, when bonds were
 * refused, offers the inconsistency report.
 */
#include "ui/ComandosParticipacao.h"

#include "app/ComandosMovimento.h"
#include "app/TContexto.h"
#include "model/TArvore.h"
#include "model/TInconsistencia.h"
#include "model/TParticipacao.h"
#include "reports/TRelInconsistencia.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "util/ENegocio.h"
#include "util/ERegraTexto.h"
#include "util/TUtilitarios.h"

#include <QApplication>

using U = TUtilitarios;

namespace {

bool Fechado(const TNoArvore* no)
{
    // A company or worker node is closed when its record's Estado is 2 or 3; the root, at level 0,
    // never is.
    return no && no->Registro && no->Nivel >= 1 && (no->Registro->Estado == 2 || no->Registro->Estado == 3);
}

void RecusarFechado()
{
    MostrarTexto(TParticipacao::ItemFechado, TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

bool Perguntar(const QString& aviso)
{
    // An empty warning needs no question and lets the command go on; otherwise the warning is
    // shown as an "FE" message code and only Sim goes on, with Não as the default.
    return aviso.isEmpty()
        || U::MostrarMensagem(QStringLiteral("FE") + aviso, TTipoMensagem::Confirmacao, BotoesSimNao,
                              TBotaoMensagem::Nao)
        == TResultadoMensagem::Sim;
}

struct TAmpulheta {
    // The destructor restores the cursor even when the command throws.
    TAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TAmpulheta() { QApplication::restoreOverrideCursor(); }
};

} // namespace

namespace ComandosParticipacao {

TChaveVinculo Filtro(const TNoArvore* no)
{
    // A null node, one without a record, or the root gives the empty key, which stands for every
    // bond.
    if (!no || !no->Registro || no->Nivel <= 0)
        return {};
    TChaveVinculo chave = no->Registro->ChaveVinculo();
    // A company node drops the PIS so its key covers every worker of the company.
    if (no->Nivel == 1)
        chave.PIS = 0;
    return chave;
}

void Marcar(TContexto& contexto, const TNoArvore* no, QWidget* pai)
{
    if (Fechado(no))
        return RecusarFechado();
    // Without a payment date nothing is asked or changed.
    if (!(contexto.DataPagamento > 0))
        throw ENegocio::ComCodigo(QStringLiteral("FE0062"));
    const TChaveVinculo filtro = Filtro(no);
    const bool resposta = Perguntar(TParticipacao(contexto.Banco(), contexto.DataPagamento).AvisoSituacaoConta(filtro));
    // From here on the tree is reread on every way out of Marcar: the worker early return, the
    // normal end and an exception from the commands.
    struct Sincronizar {
        TContexto& c;
        ~Sincronizar() { c.Arvore().RelerEstados(); }
    } sincronizar{contexto};
    TResultadoMarcacao r;
    {
        const TAmpulheta ampulheta;
        // A worker node marks its single bond and has no refusal count to report.
        if (filtro.PIS > 0) {
            ComandosMovimento::MarcarVinculo(contexto.Banco(), contexto.DataPagamento, filtro, resposta);
            return;
        }
        r = ComandosMovimento::Marcar(contexto.Banco(), contexto.DataPagamento, filtro, resposta);
    }
    // With no refused bonds nothing more is shown.
    if (r.Recusados == 0)
        return;
    // Sim shows the report of movement inconsistencies; Não shows an information message instead.
    if (U::MostrarMensagem(QStringLiteral("FE0224"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim)
        == TResultadoMensagem::Sim)
        TVisualizacaoRelatorio::Mostrar(
            TRelInconsistencia(contexto.Banco(), contexto.DataEditalProrata).Montar(InconsistenciaMovimento), pai);
    else
        U::MostrarMensagem(QStringLiteral("FE0400"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

void Desmarcar(TContexto& contexto, const TNoArvore* no)
{
    // Only a closed worker node (level 2) is refused; a closed company still passes on to the
    // command.
    if (Fechado(no) && no->Nivel == 2)
        return RecusarFechado();
    const TAmpulheta ampulheta;
    ComandosMovimento::Desmarcar(contexto.Banco(), contexto.DataPagamento, Filtro(no));
    contexto.Arvore().RelerEstados();
}

void RetirarFechamento(TContexto& contexto, const TNoArvore* no)
{
    // Anything but Sim leaves the closing in place and the tree untouched.
    if (MostrarTexto(QStringLiteral("Confirma a retirada da participação de movimento?"), TTipoMensagem::Confirmacao,
                     BotoesSimNao, TBotaoMensagem::Nao)
        != TResultadoMensagem::Sim)
        return;
    const TAmpulheta ampulheta;
    ComandosMovimento::RetirarFechamento(contexto.Banco(), contexto.DataPagamento, Filtro(no));
    contexto.Arvore().RelerEstados();
}

} // namespace ComandosParticipacao
