#include "exchange/LinhasTroca.h"

#include "util/ArquivosSeguros.h"
#include "util/Exception.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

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
    QByteArray bytes = FOrigem->readLine(FLimites.TamanhoLinha + 3);
    if (bytes.isEmpty())
        return falha(); // a read error: atEnd was false yet nothing came
    FImpressao.addData(bytes);
    FTotal += bytes.size();
    if (FTotal > FLimites.TamanhoArquivo)
        return falha();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    else if (!FOrigem->atEnd())
        return falha();
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > FLimites.TamanhoLinha || FLidas >= FLimites.QuantidadeLinhas)
        return falha();
    linha = FDecodificador.decode(bytes);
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
    QByteArray copia(bytes);
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    TLeitorLinhasTroca leitor(limites);
    leitor.Abrir(buffer);
    return LerTodas(leitor);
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
