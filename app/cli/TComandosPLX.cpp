/*
 * Runs the mailbox commands on the transmission component. Each command checks its arguments, then
 * asks Disponivel whether the component offers the call. It then makes the call and turns the
 * numeric result into a catalogue message through ContarResultado. Exit codes come from the
 * Sucesso and Falha constants of each command class.
 */
#include "app/cli/TComandosPLX.h"

#include "exchange/TComponentePLX.h"
#include "util/TUtilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using F = TComponentePLX::TFuncao;

// False, with the reason on the error output, when the call is missing.
bool Disponivel(const TComponentePLX& componente, F funcao, QTextStream& erros)
{
    if (componente.Disponivel(funcao))
        return true;
    erros << componente.Indisponibilidade(funcao) << '\n';
    return false;
}

// Tells a result with its catalogue message, or its bare number when it has none.
void ContarResultado(F funcao, int resultado, const QString& prefixo, QTextStream& destino)
{
    // The catalogue number is the prefix followed by the number MensagemResultado returns for this
    // call and result, for example "RA" followed by that number.
    const auto mensagem = TComponentePLX::MensagemResultado(funcao, resultado);
    if (!mensagem) {
        destino << "O componente de transmissão retornou o código " << resultado << ".\n";
        return;
    }
    TTipoMensagem tipo = mensagem->Tipo;
    destino << TUtilitarios::TextoMensagem(prefixo + mensagem->Numero, {}, {}, tipo) << '\n';
}

} // namespace

int TComandoReceber::Executar(TComponentePLX& componente, const QStringList& argumentos, QTextStream& saida,
                              QTextStream& erros)
{
    if (!argumentos.isEmpty()) {
        erros << "uso: drav-cli receber\n";
        return Falha;
    }
    if (!Disponivel(componente, F::Receber, erros))
        return Falha;
    const int resultado = componente.Receber();
    // Results 0 and 1 both count as received. Their message goes to the output and the exit is
    // Sucesso, while any other result goes to the error output with Falha.
    const bool recebido = resultado == 0 || resultado == 1;
    ContarResultado(F::Receber, resultado, QStringLiteral("RA"), recebido ? saida : erros);
    return recebido ? Sucesso : Falha;
}

int TComandoArquivos::Executar(TComponentePLX& componente, const QStringList& argumentos, QTextStream& saida,
                               QTextStream& erros)
{
    QStringList a = argumentos;
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    // The type must match one of these three names exactly, case included.
    static const QStringList tipos{QStringLiteral("QRP"), QStringLiteral("QRS"), QStringLiteral("QRR")};
    if (a.size() != 1 || !tipos.contains(a[0])) {
        erros << "uso: drav-cli arquivos QRP|QRS|QRR [--json]\n";
        return Falha;
    }
    if (!Disponivel(componente, F::Consultar, erros))
        return Falha;
    QStringList lista;
    const int resultado = componente.Consultar(lista, a[0]);
    // Result 999 is treated like 0, and the returned list is parsed and shown as usual.
    if (resultado != 0 && resultado != 999) {
        ContarResultado(F::Consultar, resultado, QStringLiteral("CT"), erros);
        return Falha;
    }
    const QList<TArquivoDisponivel> arquivos = TComponentePLX::ArquivosDaLista(lista);
    if (json) {
        QJsonArray itens;
        for (const TArquivoDisponivel& d : arquivos)
            itens.append(QJsonObject{{QStringLiteral("identificador"), d.Identificador},
                                     {QStringLiteral("nome"), d.Nome},
                                     {QStringLiteral("data"), d.Data}});
        // The whole list is written as one compact JSON array on a single line.
        saida << QString::fromUtf8(QJsonDocument(itens).toJson(QJsonDocument::Compact)) << '\n';
    } else if (arquivos.isEmpty()) {
        saida << "Nenhum arquivo disponível.\n";
    } else {
        // The headings set the widths: identifiers are right-justified to 13 characters, the
        // length of "Identificador", and dates are padded to 10. Longer values are not cut.
        saida << QStringLiteral("%1  %2  %3\n")
                     .arg(QStringLiteral("Identificador"), QStringLiteral("Data      "), QStringLiteral("Arquivo"));
        for (const TArquivoDisponivel& d : arquivos)
            saida << QStringLiteral("%1  %2  %3\n")
                         .arg(QString::number(d.Identificador).rightJustified(13), d.Data.leftJustified(10), d.Nome);
    }
    return Sucesso;
}
