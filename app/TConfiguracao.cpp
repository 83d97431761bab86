#include "app/TConfiguracao.h"

#include "util/Exception.h"

#include <QFile>

namespace {
QString ValorDaLinha(const QString& linha)
{
    const qsizetype igual = linha.indexOf(u'=');
    return igual < 0 ? QString() : linha.mid(igual + 1);
}
} // namespace

TConfiguracao TConfiguracao::Ler(const QStringList& linhas)
{
    TConfiguracao c;
    for (const QString& linha : linhas) {
        const QString valor = ValorDaLinha(linha).toUpper();
        if (linha.contains(QLatin1String("SELECIONA_ARQUIVO_NEXILO")) && valor == QLatin1String("N"))
            c.SelecionaArquivo = QStringLiteral("N");
        if (linha.contains(QLatin1String("LOGSQL")) && valor == QLatin1String("S"))
            c.LogSQL = true;
        if (linha.contains(QLatin1String("GRAVA_ARQUIVO")) && valor == QLatin1String("S"))
            c.GravaArquivo = QStringLiteral("S");
        if (linha.trimmed().startsWith(QLatin1String("BANCO_DADOS")))
            c.BancoDados = ValorDaLinha(linha).trimmed();
        if (linha.trimmed().startsWith(QLatin1String("ESPERA_BLOQUEIO"))) {
            bool ok = false;
            const int segundos = ValorDaLinha(linha).trimmed().toInt(&ok);
            const bool valido = ok && segundos >= 1 && segundos <= 600;
            c.EsperaBloqueio = valido ? segundos : 0;
            if (!valido)
                c.Erro = QStringLiteral("KVTA.ini: ESPERA_BLOQUEIO=%1 não é válido; informe os segundos de espera, "
                                        "de 1 a 600, ou retire a linha.")
                             .arg(ValorDaLinha(linha).trimmed());
        }
    }
    return c;
}

QStringList TConfiguracao::LerLinhas(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    QStringList linhas;
    while (!arquivo.atEnd()) {
        QString linha = QString::fromUtf8(arquivo.readLine());
        while (linha.endsWith(u'\n') || linha.endsWith(u'\r'))
            linha.chop(1);
        linhas << linha;
    }
    return linhas;
}
