#include "ui/TfrmResponsavel.h"
#include "db/TIbxUtils.h"

#include "model/TResponsavel.h"

TfrmResponsavel::TfrmResponsavel(TIbxUtils& banco, QWidget* parent)
    : TFrameProvisorio(banco, QStringLiteral("Cadastro de Responsável"),
                       {QStringLiteral("Tipo de inscrição:"), QStringLiteral("Inscrição:"),
                        QStringLiteral("Razão social:"), QStringLiteral("UF:")},
                       QStringLiteral("cadastro do responsável"), parent)
{
    setObjectName(QStringLiteral("frmResponsavel"));
    OcultarExclusao(); // the responsible party cannot be deleted
}

TfrmResponsavel::~TfrmResponsavel() = default;

TResponsavel* TfrmResponsavel::Responsavel() { return ObjetoDoForm(FResponsavel, Banco()); }

void TfrmResponsavel::LiberarObjetos() { FResponsavel.reset(); }

void TfrmResponsavel::Carregar()
{
    Responsavel()->CarregarResponsavel();
    Exibir();
}

void TfrmResponsavel::Exibir()
{
    TResponsavel* r = Responsavel();
    if (r->TipoInscricao == 0) {
        MostrarValores({}); // no party registered or loaded
        return;
    }
    MostrarValores({r->TipoInscricao == 1       ? QStringLiteral("CNPJ")
                        : r->TipoInscricao == 2 ? QStringLiteral("CEI")
                                                : QString(),
                    TextoInscricao(r->TipoInscricao, r->InscricaoNumero()), r->RazaoSocial, r->GetEndereco()->UF});
}
