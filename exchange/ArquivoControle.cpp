#include "exchange/ArquivoControle.h"

#include "exchange/LinhasTroca.h"
#include "exchange/PastasTroca.h"
#include "util/Exception.h"

#include <QFileInfo>

namespace {

qint64 Potencia(qint64 base, int expoente)
{
    qint64 r = 1;
    while (expoente-- > 0)
        r *= base;
    return r;
}

// The digit at a position counted from 1.
qint64 Digito(const QString& texto, int posicao) { return texto.at(posicao - 1).digitValue(); }

} // namespace

QDateTime ModificacaoNoDisco(const QString& caminho)
{
    const QFileInfo info(caminho);
    return info.exists() ? info.lastModified() : QDateTime();
}

QString NumeroControle(const QDateTime& modificacao)
{
    const QDateTime local = modificacao.toLocalTime();
    const QString d = local.toString(QStringLiteral("ddMMyy"));
    const QString h = local.toString(QStringLiteral("HHmm"));
    // The operator's side computes it so: the hour's tens digit never enters,
    // and the minutes' tens drops out when the hour's units digit is 0.
    const qint64 p = Potencia(Digito(d, 2), 2) * Potencia(Digito(d, 5), 3) * Potencia(Digito(d, 6), 5)
        + Digito(d, 1) * Digito(d, 3) * Digito(d, 4);
    const qint64 q = Potencia(Digito(h, 3), 2) * Potencia(Digito(h, 2), 3) * Potencia(Digito(h, 3), 5) + Digito(h, 4);
    return QString::number(p + q).rightJustified(10, u'0');
}

QString CalcularNumeroControle(const QString& arquivo, const TFonteModificacao& fonte)
{
    const QDateTime modificacao = fonte(arquivo);
    if (!modificacao.isValid())
        throw Exception(QStringLiteral("Não foi possível obter a data de modificação do arquivo %1.").arg(arquivo));
    return NumeroControle(modificacao);
}

void GravarArquivoControle(const QString& base, const TFonteModificacao& fonte)
{
    const QString numero = CalcularNumeroControle(base + PastasTroca::ExtensaoDados, fonte);
    GravarLinhasTroca(base + PastasTroca::ExtensaoControle, {numero});
}
