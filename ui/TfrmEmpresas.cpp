#include "ui/TfrmEmpresas.h"
#include "db/TIbxUtils.h"

#include "model/TArvore.h"
#include "model/TEmpresa.h"
#include "ui/AvisoIndisponivel.h"
#include "util/ENegocio.h"

#include <QPushButton>

TfrmEmpresas::TfrmEmpresas(TIbxUtils& banco, QWidget* parent)
    : TFrameProvisorio(banco, QStringLiteral("Cadastro de Empresa"),
                       {QStringLiteral("Tipo de inscrição:"), QStringLiteral("Inscrição:"),
                        QStringLiteral("Razão social:"), QStringLiteral("UF:"), QStringLiteral("Movimento:")},
                       QStringLiteral("cadastro de empresas"), parent)
{
    setObjectName(QStringLiteral("frmEmpresas"));
}

TfrmEmpresas::~TfrmEmpresas() = default;

TEmpresa* TfrmEmpresas::Empresa() { return ObjetoDoForm(FEmpresa, Banco()); }

void TfrmEmpresas::LiberarObjetos() { FEmpresa.reset(); }

void TfrmEmpresas::Carregar(const TRecArvore& registro, bool movimento)
{
    // Nothing of the previous company stays while this one loads: a load that
    // raises (the database failed) or finds nothing leaves the form blank, with
    // nothing to alter or delete, and the message to the top level.
    FEstado = registro.Estado;
    FEmpresa.reset();
    MostrarValores({});
    BotaoAlterar()->setEnabled(false);
    BotaoExcluir()->setEnabled(false);
    if (!Empresa()->CarregarEmpresa(registro.TipoInscricao, registro.Inscricao))
        throw ENegocio::ComCodigo(QStringLiteral("0092"));
    Exibir();
    // A closed company cannot be altered, but can still be deleted.
    BotaoAlterar()->setEnabled(!movimento && registro.Estado != 2);
    BotaoExcluir()->setEnabled(!movimento);
}

void TfrmEmpresas::Exibir()
{
    TEmpresa* e = Empresa();
    if (e->TipoInscricao == 0) {
        MostrarValores({}); // no company loaded
        return;
    }
    static const QString resumo[] = {QStringLiteral("Nenhum trabalhador participando"),
                                     QStringLiteral("Com trabalhadores participando"),
                                     QStringLiteral("Todos os trabalhadores fechados")};
    MostrarValores({e->TipoInscricao == 1 ? QStringLiteral("CNPJ") : QStringLiteral("CEI"),
                    TextoInscricao(e->TipoInscricao, e->InscricaoNumero()), e->RazaoSocial, e->GetEndereco()->UF,
                    FEstado >= 0 && FEstado <= 2 ? resumo[FEstado] : QString()});
}

void TfrmEmpresas::NovaEmpresa() { AvisarIndisponivel(QStringLiteral("A inclusão de empresas")); }
