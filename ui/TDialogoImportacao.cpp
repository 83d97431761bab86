#include "ui/TDialogoImportacao.h"

#include "ui/DialogosArquivo.h"
#include "util/ArquivosSeguros.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

class TDialogoImportacao : public QFileDialog {
public:
    TDialogoImportacao(QWidget* pai, const QString& titulo, const QString& filtro,
                       std::function<bool(const QString&)> aceito)
        : QFileDialog(pai, titulo, QString(), filtro), FAceito(std::move(aceito))
    {
    }

    void accept() override
    {
        const QStringList arquivos = selectedFiles();
        if (arquivos.isEmpty())
            return;
        if (QFileInfo(arquivos.first()).isDir() || FAceito(arquivos.first()))
            QFileDialog::accept();
    }

private:
    std::function<bool(const QString&)> FAceito;
};

} // namespace

bool ArquivoImportacaoAceito(const QString& caminho)
{
    const QFileInfo arquivo(caminho);
    return arquivo.fileName().toUpper() == QLatin1String("DRAV.RE") && ArquivosSeguros::ArquivoComum(caminho);
}

QString EscolherArquivoImportacao(QWidget* pai, const QString& titulo, const QString& filtro)
{
    return EscolherArquivo(pai, titulo, filtro, QStringLiteral("DRAV.re"), ArquivoImportacaoAceito);
}

QString EscolherArquivo(QWidget* pai, const QString& titulo, const QString& filtro, const QString& nomeProposto,
                        std::function<bool(const QString&)> aceito)
{
    TDialogoImportacao dialogo(pai, titulo, filtro, std::move(aceito));
    PrepararDialogoArquivo(dialogo);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.selectFile(nomeProposto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().first();
}
