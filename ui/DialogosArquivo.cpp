/*
 * Builds the program's file dialogs so they read in Brazilian Portuguese on any desktop.
 * PrepararDialogoArquivo switches to Qt's widget dialog, puts a proxy over its file model that
 * rewrites the size, kind and date columns and the headers, and widens the detail columns. The
 * save and open helpers both go through it and return the chosen path, or an empty string when the
 * dialog is given up.
 */
#include "ui/DialogosArquivo.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// What the file list shows, written here rather than by the desktop's locale:
// the dialog must read the same on any machine.
class TModeloArquivos : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display text of columns 1 to 3 is rewritten; column 0 passes through so the name
    // and icon stay as the file model gives them.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (papel != Qt::DisplayRole || !arquivos || indice.column() == 0)
            return QIdentityProxyModel::data(indice, papel);
        const QModelIndex origem = mapToSource(indice);
        // A fixed Brazilian locale, so sizes and dates do not follow the desktop's.
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        const bool pasta = arquivos->isDir(origem);
        switch (indice.column()) {
        case 1:
            // Folders show no size; files show one decimal in 1024-based units, e.g. 1536 bytes as
            // "1,5 KB".
            return pasta ? QString() : brasil.formattedDataSize(arquivos->size(origem), 1, QLocale::DataSizeTraditionalFormat);
        case 2: {
            if (pasta)
                return QStringLiteral("Pasta");
            const QString extensao = arquivos->fileInfo(origem).suffix().toUpper();
            // "relatorio.txt" shows as "Arquivo TXT"; a name without extension as "Arquivo".
            return extensao.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + extensao;
        }
        case 3:
            return brasil.toString(arquivos->lastModified(origem), QStringLiteral("dd/MM/yyyy HH:mm"));
        default:
            return QIdentityProxyModel::data(indice, papel);
        }
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        static const QString titulos[] = {QStringLiteral("Nome"), QStringLiteral("Tamanho"), QStringLiteral("Tipo"),
                                          QStringLiteral("Modificado em")};
        // The four columns get fixed titles; any other section, orientation or role falls back to
        // the file model.
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 4)
            return titulos[secao];
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

QString Escolher(QFileDialog& dialogo)
{
    // Empty when the dialog is cancelled or nothing is selected.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().first();
}

} // namespace

void PrepararDialogoArquivo(QFileDialog& dialogo)
{
    // The proxy model and the view lookup below act on the widget dialog only, so the native one
    // is turned off first.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setProxyModel(new TModeloArquivos(&dialogo));
    dialogo.setViewMode(QFileDialog::Detail);
    dialogo.resize(900, 520);
    // The detail view is found by its object name; when it is absent the widths stay as they are.
    if (auto* detalhes = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int larguras[] = {360, 110, 120, 150};
        for (int i = 0; i < 4; ++i)
            detalhes->header()->resizeSection(i, larguras[i]);
    }
}

QString ArquivoParaGravar(QWidget* pai, const QString& titulo, const QString& proposto, const QString& filtro)
{
    QFileDialog dialogo(pai, titulo, QString(), filtro);
    PrepararDialogoArquivo(dialogo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // Writing over a file asks first.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!proposto.isEmpty())
        dialogo.selectFile(proposto);
    return Escolher(dialogo);
}

QString ArquivoParaLer(QWidget* pai, const QString& titulo, const QString& proposto, const QString& filtro)
{
    QFileDialog dialogo(pai, titulo, QString(), filtro);
    PrepararDialogoArquivo(dialogo);
    // Only one file that already exists can be accepted.
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (!proposto.isEmpty())
        dialogo.selectFile(proposto);
    return Escolher(dialogo);
}
