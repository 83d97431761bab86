#include "ui/AvisoIndisponivel.h"

#include "util/TUtilitarios.h"

void AvisarIndisponivel(const QString& funcao)
{
    TUtilitarios::MostrarMensagem(QStringLiteral("0000"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK,
                                  QStringList(),
                                  funcao + QStringLiteral(" ainda não está disponível nesta versão do sistema."));
}
