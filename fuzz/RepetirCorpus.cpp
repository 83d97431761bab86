// Runs a fuzz target's entry over every file of its corpus folders, without
// libFuzzer: the ordinary build replays the seeds and every input that once
// failed. A failure aborts, naming the file.
#include "fuzz/AlvosFuzz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    AlvosFuzz::Iniciar(argc, argv);
    QTextStream saida(stdout);
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    const QString nome = argumentos.value(0);
    const AlvosFuzz::TAlvo* alvo = AlvosFuzz::Procurar(AlvosFuzz::AlvosSemBanco(), nome);
    if (!alvo)
        alvo = AlvosFuzz::Procurar(AlvosFuzz::AlvosComBanco(), nome);
    if (!alvo || argumentos.size() < 2) {
        QTextStream(stderr) << "uso: repetir_corpus ALVO PASTA...\n";
        return 2;
    }
    int arquivos = 0;
    for (const QString& pasta : argumentos.mid(1)) {
        for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files, QDir::Name)) {
            QFile arquivo(info.filePath());
            if (!arquivo.open(QIODevice::ReadOnly))
                return 1;
            saida << info.filePath() << Qt::endl;
            AlvosFuzz::Executar(*alvo, arquivo.readAll());
            ++arquivos;
        }
    }
    saida << alvo->Nome << ": " << arquivos << " arquivos" << Qt::endl;
    return arquivos > 0 ? 0 : 1;
}
