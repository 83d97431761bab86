#include "app/GeracaoRescisorio.h"

#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqRescisorio.h"
#include "exchange/TComponentePLX.h"

std::unique_ptr<TCarregadorRescisorio> CriarGeracaoRescisorio(TContexto& contexto, QString& motivo)
{
    using F = TComponentePLX::TFuncao;
    TAmbienteGeracao ambiente;
    ambiente.GuardarCopia = contexto.Configuracao.GravaArquivo.toUpper() == QLatin1String("S");
    const bool enviar = contexto.Configuracao.SelecionaArquivo.toUpper() != QLatin1String("N");
    TComponentePLX& componente = contexto.ComponentePLX();
    if (enviar && !componente.Disponivel(F::Enviar)) {
        motivo = componente.Indisponibilidade(F::Enviar);
        return nullptr;
    }
    if (componente.Disponivel(F::InfoCertificado))
        ambiente.Certificado = componente.ObterInfoCert().Texto;
    if (enviar)
        ambiente.Enviar = [&componente](const QString& caminho) {
            return componente.Enviar(caminho, QStringLiteral("QER"));
        };
    return std::make_unique<TCarregadorRescisorio>(contexto.Banco(), std::move(ambiente));
}
