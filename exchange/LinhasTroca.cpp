#include "exchange/LinhasTroca.h"

#include "util/ArquivosSeguros.h"
#include "util/Exception.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char* const CodigoPagina = "windows-1252";

std::optional<QStringList> LerDispositivo(QIODevice& origem, const TLimitesLeitura& limites)
{
    QStringDecoder decodificador(CodigoPagina);
    QStringList linhas;
    qint64 total = 0;
    while (!origem.atEnd()) {
        // Room for the line end; a longer piece without LF is a line too long.
        QByteArray linha = origem.readLine(limites.TamanhoLinha + 3);
        if (linha.isEmpty())
            return std::nullopt; // a read error: atEnd was false yet nothing came
        total += linha.size();
        if (total > limites.TamanhoArquivo)
            return std::nullopt;
        if (linha.endsWith('\n'))
            linha.chop(1);
        else if (!origem.atEnd())
            return std::nullopt;
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.size() > limites.TamanhoLinha || linhas.size() >= limites.QuantidadeLinhas)
            return std::nullopt;
        linhas << decodificador.decode(linha);
    }
    return linhas;
}

} // namespace

std::optional<QStringList> LerLinhasTroca(const QString& caminho, const TLimitesLeitura& limites)
{
    // Checked before opening: a FIFO would block the open itself.
    if (!ArquivosSeguros::ArquivoComum(caminho))
        return std::nullopt;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (arquivo.size() > limites.TamanhoArquivo)
        return std::nullopt;
    return LerDispositivo(arquivo, limites);
}

std::optional<QStringList> DecodificarLinhasTroca(const QByteArray& bytes, const TLimitesLeitura& limites)
{
    if (bytes.size() > limites.TamanhoArquivo)
        return std::nullopt;
    // Cut in place, by the same rules as a device read line by line: a device
    // over the bytes would copy its buffer around for every line.
    QStringDecoder decodificador(CodigoPagina);
    QStringList linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        const qsizetype quebra = bytes.indexOf('\n', inicio);
        const qsizetype fim = quebra < 0 ? bytes.size() : quebra;
        qsizetype tamanho = fim - inicio;
        if (tamanho > 0 && bytes.at(fim - 1) == '\r')
            --tamanho;
        if (tamanho > limites.TamanhoLinha || linhas.size() >= limites.QuantidadeLinhas)
            return std::nullopt;
        linhas << decodificador.decode(QByteArrayView(bytes).sliced(inicio, tamanho));
        inicio = fim + 1;
    }
    return linhas;
}

void GravarLinhasTroca(const QString& caminho, const QStringList& linhas, TFinalArquivo final)
{
    QStringEncoder codificador(CodigoPagina);
    QByteArray bytes;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        bytes += codificador.encode(linhas[i]);
        if (i + 1 < linhas.size() || final == TFinalArquivo::ComQuebra)
            bytes += "\r\n";
    }
    // The encoder writes "?" for a character it cannot map; the operator must
    // never receive a changed field.
    if (codificador.hasError())
        throw Exception(
            QStringLiteral("O arquivo %1 contém um caractere fora da página de código Windows-1252.").arg(caminho));
    ArquivosSeguros::ConferirDestino(caminho);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw ArquivosSeguros::FalhaGravacao(caminho, arquivo.errorString());
}
