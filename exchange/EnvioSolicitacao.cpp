/*
 * Carries a written request file through its send and the reading of what came back. Enviar asks
 * the component to send the file, or in local mode builds a taken send from the current time.
 * Conferir then turns the TResultado into a message number and cleans its protocol and date in
 * place, so it must run after Enviar and before the protocol is used. Erro and Registrar build the
 * notices shown afterwards, and TApagarArquivos removes the request's data and control files when
 * it leaves scope.
 */
#include "exchange/EnvioSolicitacao.h"

#include "exchange/PastasTroca.h"
#include "util/ArquivosSeguros.h"
#include "exchange/TComponentePLX.h"
#include "util/TUtilitarios.h"

#include <QDateTime>
#include <QFile>

namespace EnvioSolicitacao {

namespace {

// "dd/mm/yyyy hh:nn:ss" as the component gives it; DataInvalida otherwise.
TDateTime LerDataHora(const QString& texto)
{
    // The whole trimmed text must match the pattern exactly, so a one-digit day or a missing
    // seconds part gives an invalid QDateTime.
    const QDateTime lido = QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return lido.isValid() ? DeQDateTime(lido) : DataInvalida;
}

} // namespace

TResultado Enviar(TComponentePLX& componente, bool envioLocal, const QString& arquivoKVT, const QString& tipo)
{
    TResultado r;
    if (envioLocal) {
        const QDateTime agora = QDateTime::currentDateTime();
        r.DataHora = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        // The local protocol ends in the time down to milliseconds. DataHora is written in the
        // pattern LerDataHora reads, so Conferir accepts a local send and Resultado stays 0.
        r.Protocolo = QStringLiteral("123456") + agora.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        return r;
    }
    const TComponentePLX::TEnvio envio = componente.Enviar(arquivoKVT, tipo);
    r.Resultado = envio.Resultado;
    r.DataHora = envio.DataHoraEnvio;
    r.Protocolo = envio.Protocolo;
    return r;
}

int Conferir(TResultado& envio)
{
    // A result from 1 to 17 maps to 156 plus it, so 3 gives 159, and 18 gives 250. Any other
    // nonzero value, such as 19 or -1, gives 0. In all of these cases envio is left untouched.
    if (envio.Resultado >= 1 && envio.Resultado <= 17)
        return 156 + envio.Resultado;
    if (envio.Resultado == 18)
        return 250;
    if (envio.Resultado != 0)
        return 0;
    // Only a result of 0 gets here. Dots go before the emptiness test, so a protocol of dots alone
    // becomes 352.
    envio.Protocolo.remove(u'.');
    envio.Data = LerDataHora(envio.DataHora);
    if (envio.Protocolo.trimmed().isEmpty())
        envio.Resultado = 352;
    else if (!(envio.Data > 0))
        envio.Resultado = 353;
    return envio.Resultado;
}

TAviso Erro(const QString& prefixo, int mensagem)
{
    // With four digits, 144 becomes "0144". A number of five digits or more is kept whole, since
    // rightJustified does not truncate by default.
    return {prefixo + QString::number(mensagem).rightJustified(4, u'0'), TTipoMensagem::Erro, {}};
}

bool Registrar(const QString& prefixo, const std::function<void()>& registrar, TAvisos& avisos)
{
    bool registrado = true;
    // Only std::exception is caught. Anything else thrown by registrar leaves before any notice is
    // added.
    try {
        registrar();
    } catch (const std::exception& e) {
        TUtilitarios::RegistrarErro(e);
        registrado = false;
    }
    avisos.append({prefixo + QStringLiteral("0005"), TTipoMensagem::Informacao, {}});
    if (!registrado)
        avisos.append(Erro(prefixo, 144));
    return registrado;
}

TApagarArquivos::~TApagarArquivos()
{
    ArquivosSeguros::RemoverCriado(Base + PastasTroca::ExtensaoDados);
    ArquivosSeguros::RemoverCriado(Base + PastasTroca::ExtensaoControle);
}

} // namespace EnvioSolicitacao
