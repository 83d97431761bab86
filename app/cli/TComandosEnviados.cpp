/*
 * Implements the sent-files commands: listing every file, detailing one protocol's companies and
 * workers, deleting a protocol, and retransmitting. Protocolo resolves the single protocol
 * argument into a TArquivoEnviado. Its stored Protocolo and DataEnvio then select the rows for the
 * detail and the delete. Output is tab-separated text or, with --json, one compact JSON document
 * written at the end. An unknown protocol is reported with the catalogue message AE0348 rather
 * than on the error stream.
 */
#include "app/cli/TComandosEnviados.h"

#include "app/ComandosConsulta.h"
#include "app/TContexto.h"
#include "exchange/ConsultaEnviados.h"
#include "exchange/TNovaTransmissao.h"
#include "util/TUtilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using U = TUtilitarios;

namespace {

constexpr int Sucesso = 0;
constexpr int Falha = 2;

// Zero or negative date-times print empty. In this pattern "nn" is minutes and "mm" in the date
// part is the month.
QString DataHora(TDateTime d) { return d > 0 ? FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), d) : QString(); }
QString Data(TDateTime d) { return d > 0 ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), d) : QString(); }

// "S" maps to Atendido and "N" to Rejeitado; any other state prints as an empty string.
QString Retorno(const TArquivoEnviado& a)
{
    const QString situacao = a.Situacao();
    return situacao == QLatin1String("S") ? QStringLiteral("Atendido")
        : situacao == QLatin1String("N")  ? QStringLiteral("Rejeitado")
                                          : QString();
}

void Json(QTextStream& saida, const QJsonValue& valor)
{
    // Arrays and objects are both written compactly. Any other value becomes an empty object,
    // because toObject returns one.
    const QJsonDocument documento = valor.isArray() ? QJsonDocument(valor.toArray()) : QJsonDocument(valor.toObject());
    saida << QString::fromUtf8(documento.toJson(QJsonDocument::Compact)) << '\n';
}

// The one protocol argument; false (after telling why) when missing or unknown.
bool Protocolo(TContexto& c, const QStringList& a, const char* uso, TArquivoEnviado& arquivo, QTextStream& erros)
{
    // Exactly one argument must remain after any "--json" has been removed.
    if (a.size() != 1) {
        erros << "uso: drav-cli " << uso << '\n';
        return false;
    }
    // The lookup passes DataNula as the date. When nothing matches, AE0348 is shown and the caller
    // exits with 2.
    if (!ConsultaEnviados::Achar(c.Banco(), a[0], DataNula, arquivo)) {
        U::MostrarMensagem(QStringLiteral("AE0348"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
        return false;
    }
    return true;
}

} // namespace

int TComandoEnviados::Executar(TContexto& c, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    QStringList a = argumentos;
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    // Any argument other than "--json" is a usage error.
    if (!a.isEmpty()) {
        erros << "uso: drav-cli enviados [--json]\n";
        return Falha;
    }
    QJsonArray itens;
    for (const TArquivoEnviado& e : ConsultaEnviados::Arquivos(c.Banco())) {
        // JSON carries the raw stored protocol, while text prints the display form from
        // ProtocoloExibido.
        if (json)
            itens.append(QJsonObject{{QStringLiteral("protocolo"), e.Protocolo},
                                     {QStringLiteral("tipo"), e.Tipo},
                                     {QStringLiteral("arquivo"), e.Descricao},
                                     {QStringLiteral("envio"), DataHora(e.DataEnvio)},
                                     {QStringLiteral("retorno"), Retorno(e)}});
        else
            saida << ConsultaEnviados::ProtocoloExibido(e.Protocolo) << '\t' << e.Tipo << '\t' << e.Descricao << '\t'
                  << DataHora(e.DataEnvio) << '\t' << Retorno(e) << '\n';
    }
    if (json)
        Json(saida, itens);
    return Sucesso;
}

int TComandoEnviado::Executar(TContexto& c, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    QStringList a = argumentos;
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    TArquivoEnviado arquivo;
    if (!Protocolo(c, a, "enviado PROTOCOLO [--json]", arquivo, erros))
        return Falha;
    QJsonArray empresas;
    for (const TEmpresaEnviadaListada& e :
         ConsultaEnviados::Empresas(c.Banco(), arquivo.Protocolo, arquivo.DataEnvio)) {
        QJsonArray trabalhadores;
        // In text, each company row comes before its workers, and each worker row starts with a
        // tab.
        if (!json)
            saida << e.TipoInscricao << '\t' << e.Inscricao << '\t' << e.Nome << '\t' << e.Total.Texto(2) << '\t'
                  << e.LinhaDigitavel << '\t' << Data(e.DataRecolhimento) << '\n';
        for (const TTrabalhadorEnviadoListado& t :
             ConsultaEnviados::Trabalhadores(c.Banco(), arquivo.Protocolo, arquivo.DataEnvio, e.Inscricao)) {
            if (json)
                trabalhadores.append(QJsonObject{{QStringLiteral("pis"), QString::number(t.PIS)},
                                                 {QStringLiteral("nome"), t.Nome},
                                                 {QStringLiteral("admissao"), Data(t.DataAdmissao)},
                                                 {QStringLiteral("valor"), t.Total.Texto(2)}});
            else
                saida << "\t" << t.PIS << '\t' << t.Nome << '\t' << Data(t.DataAdmissao) << '\t' << t.Total.Texto(2)
                      << '\n';
        }
        if (json)
            empresas.append(QJsonObject{{QStringLiteral("tipoInscricao"), e.TipoInscricao},
                                        {QStringLiteral("inscricao"), QString::number(e.Inscricao)},
                                        {QStringLiteral("nome"), e.Nome},
                                        {QStringLiteral("valor"), e.Total.Texto(2)},
                                        {QStringLiteral("linhaDigitavel"), e.LinhaDigitavel},
                                        {QStringLiteral("recolhimento"), Data(e.DataRecolhimento)},
                                        {QStringLiteral("trabalhadores"), trabalhadores}});
    }
    if (json)
        Json(saida,
             QJsonObject{{QStringLiteral("protocolo"), arquivo.Protocolo},
                         {QStringLiteral("tipo"), arquivo.Tipo},
                         {QStringLiteral("envio"), DataHora(arquivo.DataEnvio)},
                         {QStringLiteral("empresas"), empresas}});
    return Sucesso;
}

int TComandoExcluirProtocolo::Executar(TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros)
{
    TArquivoEnviado arquivo;
    if (!Protocolo(c, a, "excluir-protocolo PROTOCOLO", arquivo, erros))
        return Falha;
    // The delete uses the protocol and send time found by Protocolo, not the typed text.
    ComandosConsulta::ExcluirProtocolo(c.Banco(), arquivo.Protocolo, arquivo.DataEnvio);
    TTipoMensagem tipo = TTipoMensagem::Informacao;
    saida << U::TextoMensagem(QStringLiteral("AE0068"), {}, QString(), tipo) << '\n';
    return Sucesso;
}

int TComandoRetransmitir::Executar(TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros)
{
    if (a.size() != 1) {
        erros << "uso: drav-cli retransmitir PROTOCOLO\n";
        return Falha;
    }
    // The third argument is true when the SelecionaArquivo setting is "N", in either case.
    TNovaTransmissao transmissao(c.Banco(), c.ComponentePLX(),
                                 c.Configuracao.SelecionaArquivo.toUpper() == QLatin1String("N"));
    const bool enviado = transmissao.Transmitir(a[0]);
    // Warnings are shown whether or not the send succeeded.
    U::MostrarAvisos(transmissao.Avisos());
    // Both the send and its registration must succeed. Otherwise the command exits with 2 without
    // printing a protocol.
    if (!enviado || !transmissao.Registrado())
        return Falha;
    saida << transmissao.ProtocoloNovo() << '\n';
    return Sucesso;
}
