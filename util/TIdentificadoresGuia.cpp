#include "util/TIdentificadoresGuia.h"

#include "util/TRelogio.h"
#include "util/TUtilitarios.h"

TIdentificadoresGuia::TIdentificadoresGuia(TRelogio& relogio, TGravados gravados)
    : FRelogio(relogio), FGravados(std::move(gravados))
{
}

bool TIdentificadoresGuia::Usado(const QString& campoLivre)
{
    const QString diaAno = campoLivre.left(4);
    if (FGravados && !FDiasLidos.contains(diaAno)) {
        FDiasLidos.insert(diaAno);
        for (const QString& gravado : FGravados(diaAno))
            FUsados.insert(gravado);
    }
    return FUsados.contains(campoLivre);
}

QString TIdentificadoresGuia::Proximo(const QString& inscricao)
{
    QDateTime instante = FRelogio.Agora();
    instante.setTime(QTime(instante.time().hour(), instante.time().minute(), instante.time().second()));
    QString campo = TUtilitarios::CampoLivreCodigoBarras(inscricao, instante);
    while (Usado(campo)) {
        instante = instante.addSecs(1);
        campo = TUtilitarios::CampoLivreCodigoBarras(inscricao, instante);
    }
    FUsados.insert(campo);
    return campo;
}
