#include "exchange/LinhasTroca.h"

#include "util/ArquivosSeguros.h"
#include "util/Exception.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

const char* const CodigoPagina = "windows-1252";

std::optional<QStringList> LerTodas(TLeitorLinhasTroca& leitor)
{
    QStringList linhas;
    QString linha;
    while (leitor.Proxima(linha))
        linhas << linha;
    if (leitor.Falhou())
        return std::nullopt;
    return linhas;
}

// ASCII is the code page's own first half: Latin-1 reads it the same, and
// much faster than the general decoder.
QString Decodificar(QStringDecoder& decodificador, QByteArrayView bytes)
{
    char alto = 0;
    for (const char c : bytes)
        alto |= c;
    return (alto & 0x80) == 0 ? QString::fromLatin1(bytes) : decodificador.decode(bytes);
}

} // namespace

TLeitorLinhasTroca::TLeitorLinhasTroca(const TLimitesLeitura& limites)
    : FLimites(limites), FDecodificador(CodigoPagina)
{
}

TLeitorLinhasTroca::~TLeitorLinhasTroca() = default;

bool TLeitorLinhasTroca::Abrir(const QString& caminho)
{
    FFalhou = true;
    // Checked before opening: a FIFO would block the open itself.
    if (!ArquivosSeguros::ArquivoComum(caminho))
        return false;
    auto arquivo = std::make_unique<QFile>(caminho);
    if (!arquivo->open(QIODevice::ReadOnly) || arquivo->size() > FLimites.TamanhoArquivo)
        return false;
    FProprio = std::move(arquivo);
    Abrir(*FProprio);
    return true;
}

void TLeitorLinhasTroca::Abrir(QIODevice& origem)
{
    FOrigem = &origem;
    FFalhou = false;
}

bool TLeitorLinhasTroca::Proxima(QString& linha)
{
    if (FFalhou || !FOrigem || FOrigem->atEnd())
        return false;
    const auto falha = [this] {
        FFalhou = true;
        return false;
    };
    // Room for the line end; a longer piece without LF is a line too long.
    // One buffer for every line: a line costs no allocation of its own.
    const qint64 maximo = FLimites.TamanhoLinha + 3;
    if (FBuffer.size() < maximo + 1)
        FBuffer.resize(maximo + 1);
    qint64 tamanho = FOrigem->readLine(FBuffer.data(), maximo + 1);
    if (tamanho <= 0)
        return falha(); // a read error: atEnd was false yet nothing came
    FImpressao = qHashBits(FBuffer.constData(), static_cast<size_t>(tamanho), FImpressao);
    FTotal += tamanho;
    if (FTotal > FLimites.TamanhoArquivo)
        return falha();
    if (FBuffer[tamanho - 1] == '\n')
        --tamanho;
    else if (!FOrigem->atEnd())
        return falha();
    if (tamanho > 0 && FBuffer[tamanho - 1] == '\r')
        --tamanho;
    if (tamanho > FLimites.TamanhoLinha || FLidas >= FLimites.QuantidadeLinhas)
        return falha();
    linha = Decodificar(FDecodificador, QByteArrayView(FBuffer.constData(), tamanho));
    ++FLidas;
    return true;
}

std::optional<QStringList> LerLinhasTroca(const QString& caminho, const TLimitesLeitura& limites)
{
    TLeitorLinhasTroca leitor(limites);
    if (!leitor.Abrir(caminho))
        return std::nullopt;
    return LerTodas(leitor);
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
        linhas << Decodificar(decodificador, QByteArrayView(bytes).sliced(inicio, tamanho));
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
