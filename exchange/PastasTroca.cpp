/*
 * Builds the paths of the exchange files. Base names join a given folder with a prefix and, for
 * stamped names, the moment written as yyyymmddhhnnss. Copies of received files and local test
 * files live in the KVTA folder returned by ::PastaKVTA.
 */
#include "exchange/PastasTroca.h"

#include "util/Caminhos.h"

#include <QDir>

namespace PastasTroca {

namespace {

// The stamp is fourteen digits to the second, so two names with the same prefix made within the
// same second are equal.
QString Carimbo(TDateTime momento) { return FormatDateTime(QStringLiteral("yyyymmddhhnnss"), momento); }

// Joined with a single '/' and not passed through cleanPath, so the result keeps whatever form
// ::PastaKVTA returns.
QString NaPastaKVTA(const QString& nome) { return ::PastaKVTA() + u'/' + nome; }

} // namespace

QString BaseArquivoRescisorio(const QString& pasta, TDateTime momento)
{
    // cleanPath folds separators, so a folder given as "x/" yields "x/KVTA…" with one slash, not
    // two.
    return QDir::cleanPath(pasta + QStringLiteral("/KVTA") + Carimbo(momento));
}

QString BaseSolicitacaoSaldo(const QString& pasta) { return QDir::cleanPath(pasta + QStringLiteral("/SolicitacaoIS")); }

QString BaseSolicitacaoReenvio(const QString& pasta, TDateTime momento)
{
    return QDir::cleanPath(pasta + QStringLiteral("/KVTARE") + Carimbo(momento));
}

QString CopiaSaldo(TDateTime momento)
{
    return NaPastaKVTA(QStringLiteral("SALDO") + Carimbo(momento) + QStringLiteral(".txt"));
}

QString CopiaGuiaProcessada(TDateTime momento)
{
    return NaPastaKVTA(QStringLiteral("GUIA_PROCESSADO") + Carimbo(momento) + QStringLiteral(".txt"));
}

QString CopiaReenvioRejeitado(TDateTime momento)
{
    return NaPastaKVTA(QStringLiteral("GUIA_PROCESSADO_REJEITADO") + Carimbo(momento) + QStringLiteral(".txt"));
}

QString CopiaOcorrenciaChave() { return NaPastaKVTA(QStringLiteral("TESTE_OCORRENCIA_CHAVE.txt")); }

QString TesteSaldo() { return NaPastaKVTA(QStringLiteral("Teste_Saldo.txt")); }

QString TesteOcorrenciaChave() { return NaPastaKVTA(QStringLiteral("OCORRENCIA_CHAVE_IDENTIFICACAO.txt")); }

QString TesteGuiaProcessada() { return NaPastaKVTA(QStringLiteral("KVTA20040604100403.kvt")); }

} // namespace PastasTroca
