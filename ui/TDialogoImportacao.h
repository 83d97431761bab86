#pragma once

#include <QString>
#include <functional>

class QWidget;

// The import file ("DRAV.re"): only an existing file of that name, in any
// case, is accepted; the dialog stays open otherwise.
bool ArquivoImportacaoAceito(const QString& caminho);
// Shows the file-open dialog; empty when cancelled.
QString EscolherArquivoImportacao(QWidget* pai, const QString& titulo, const QString& filtro);
// The same with the file name proposed and the check a chosen file must pass.
QString EscolherArquivo(QWidget* pai, const QString& titulo, const QString& filtro, const QString& nomeProposto,
                        std::function<bool(const QString&)> aceito);
