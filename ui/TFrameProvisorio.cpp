#include "ui/TFrameProvisorio.h"

#include "ui/AvisoIndisponivel.h"
#include "util/TUtilitarios.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrameProvisorio::TFrameProvisorio(TIbxUtils& banco, const QString& titulo, const QStringList& rotulos,
                                   const QString& cadastro, QWidget* parent)
    : TFramePadrao(parent), FBanco(banco), FCadastro(cadastro)
{
    DefinirTitulo(titulo);
    auto* campos = new QFormLayout;
    for (const QString& rotulo : rotulos) {
        auto* campo = new QLineEdit(this);
        campo->setReadOnly(true);
        campo->setFocusPolicy(Qt::ClickFocus);
        auto* legenda = new QLabel(rotulo, this);
        legenda->setBuddy(campo);
        campos->addRow(legenda, campo);
        FCampos.push_back(campo);
    }
    auto* nota = new QLabel(QStringLiteral("A edição do %1 estará disponível em uma próxima versão do sistema. "
                                           "Por enquanto os dados são apenas exibidos.")
                                .arg(cadastro),
                            this);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    nota->setStyleSheet(
        QStringLiteral("color: #7a5a00; background: #fff6d5; border: 1px solid #e6cf7a; padding: 6px;"));
    Corpo()->addLayout(campos);
    Corpo()->addWidget(nota);
    Corpo()->addStretch();
}

void TFrameProvisorio::MostrarValores(const QStringList& valores)
{
    for (std::size_t i = 0; i < FCampos.size(); ++i) {
        FCampos[i]->setText(i < static_cast<std::size_t>(valores.size()) ? valores[static_cast<int>(i)] : QString());
        FCampos[i]->setCursorPosition(0);
    }
}

QString TFrameProvisorio::Valor(int campo) const { return FCampos.at(static_cast<std::size_t>(campo))->text(); }

void TFrameProvisorio::Salvar()
{
    AvisarIndisponivel(QStringLiteral("A gravação do ") + FCadastro);
    ConcluirGravacao();
}

void TFrameProvisorio::Excluir() { AvisarIndisponivel(QStringLiteral("A exclusão do ") + FCadastro); }

QString TextoInscricao(int tipo, qint64 inscricao)
{
    const QString digitos = QString::number(inscricao);
    return tipo == 1 ? TUtilitarios::FormatarCNPJ(digitos) : TUtilitarios::CompletarZeros(digitos, 12);
}

QString TextoEstadoMovimento(int estado)
{
    static const QString textos[] = {QStringLiteral("Não participa do movimento"),
                                     QStringLiteral("Participa do movimento"), QStringLiteral("Fechado"),
                                     QStringLiteral("Guia processada")};
    return estado >= 0 && estado <= 3 ? textos[estado] : QString();
}
