/*
 * Builds a list of guides for resending from groups of four arguments (type, inscription, payment
 * date, digitable line). Each guide is checked with TSolicitacaoReenvio::ConferirGuia against the
 * guides already accepted. The first rejected guide stops the command before anything is sent.
 * Once every guide is accepted, one request goes out and its protocol is printed.
 */
#include "app/cli/TComandoReenvio.h"

#include "app/TContexto.h"
#include "exchange/TSolicitacaoReenvio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

int TComandoReenvio::Executar(TContexto& contexto, const QStringList& a, QTextStream& saida, QTextStream& erros)
{
    // Arguments must come in complete groups of four. Nine arguments are refused, for example, and
    // nothing is parsed.
    if (a.isEmpty() || a.size() % 4 != 0) {
        erros << "uso: drav-cli reenvio TIPO INSCRICAO PAGAMENTO LINHA_DIGITAVEL...\n";
        return Falha;
    }
    QList<TGuiaReenvio> lista;
    for (qsizetype i = 0; i < a.size(); i += 4) {
        TGuiaReenvio g;
        // A type that is not all digits becomes 0, which ConferirGuia is left to reject.
        g.TipoInscricao = U::SoNumeros(a[i]) ? U::TextoParaInteiro(a[i]) : 0;
        g.Inscricao = U::TextoParaInt64(U::SomenteDigitos(a[i + 1]));
        g.DataPagamento = U::DataDigitada(a[i + 2]);
        g.LinhaDigitavel = U::SomenteDigitos(a[i + 3]);
        const QString codigo = TSolicitacaoReenvio::ConferirGuia(g, lista);
        if (!codigo.isEmpty()) {
            // ConferirGuia's code is shown under an "SP" prefix, and the command ends without
            // sending anything.
            U::MostrarMensagem(QStringLiteral("SP") + codigo, TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
            return Falha;
        }
        lista << g;
    }
    TSolicitacaoReenvio solicitacao(contexto.Banco(), contexto.ComponentePLX(),
                                    contexto.Configuracao.SelecionaArquivo == QLatin1String("N"));
    const bool enviado = solicitacao.Solicitar(lista);
    U::MostrarAvisos(solicitacao.Avisos());
    if (!enviado)
        return Falha;
    saida << solicitacao.Protocolo() << '\n';
    return Sucesso;
}
