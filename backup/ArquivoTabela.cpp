#include "backup/ArquivoTabela.h"

#include "util/ArquivosSeguros.h"
#include "util/Exception.h"
#include "util/LiteraisSql.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char* const CodigoPagina = "windows-1252";
// No row of the schema comes near this; a longer entry is not a table file.
constexpr qsizetype TamanhoMaximoEntrada = 1 << 20;

QString SemQuebraFinal(QString linha)
{
    while (linha.endsWith(u'\n') || linha.endsWith(u'\r'))
        linha.chop(1);
    return linha;
}

} // namespace

void LerEntradasTabela(const QString& caminho, const std::function<void(const QString&)>& entrada)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler ") + caminho);
    QStringDecoder decodificador(CodigoPagina);
    QString pendente;
    while (!arquivo.atEnd()) {
        const QByteArray bytes = arquivo.readLine(TamanhoMaximoEntrada + 1);
        pendente += decodificador.decode(bytes);
        if (decodificador.hasError())
            throw Exception(QStringLiteral("Caractere inválido em ") + caminho);
        if (pendente.size() > TamanhoMaximoEntrada)
            throw Exception(QStringLiteral("Linha longa demais em ") + caminho);
        if (!bytes.endsWith('\n') || TextoAbertoNoFim(pendente))
            continue;
        const QString completa = SemQuebraFinal(std::move(pendente));
        pendente.clear();
        if (!completa.trimmed().isEmpty())
            entrada(completa);
    }
    if (!pendente.trimmed().isEmpty())
        entrada(SemQuebraFinal(std::move(pendente)));
}

TGravadorTabela::TGravadorTabela(const QString& caminho)
    : FCaminho(caminho), FArquivo(std::make_unique<QSaveFile>(caminho)),
      FCodificador(std::make_unique<QStringEncoder>(CodigoPagina))
{
    ArquivosSeguros::ConferirDestino(caminho);
    // The tables of the database: the user's alone.
    if (!FArquivo->open(QIODevice::WriteOnly)
        || !FArquivo->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ArquivosSeguros::FalhaGravacao(caminho, FArquivo->errorString());
}

TGravadorTabela::~TGravadorTabela() = default;

void TGravadorTabela::Escrever(const QString& entrada)
{
    if (FFalhou)
        return;
    const QByteArray bytes = FCodificador->encode(entrada + QStringLiteral("\r\n"));
    FFalhou = FCodificador->hasError();
    if (!FFalhou && FArquivo->write(bytes) != bytes.size())
        throw ArquivosSeguros::FalhaGravacao(FCaminho, FArquivo->errorString());
}

bool TGravadorTabela::Fechar()
{
    if (FFalhou) {
        FArquivo->cancelWriting();
        FArquivo->commit();
        return false;
    }
    if (!FArquivo->commit())
        throw ArquivosSeguros::FalhaGravacao(FCaminho, FArquivo->errorString());
    return true;
}
