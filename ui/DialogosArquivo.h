#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The file dialogs of the program: the widget dialog in Portuguese whatever the
// desktop's language (names of kinds, sizes in KB, dates as dd/mm/aaaa), in
// the detail view with columns wide enough to read.
void PrepararDialogoArquivo(QFileDialog& dialogo);

// A file to write, proposed as `proposto` (folder and name); empty when given up.
QString ArquivoParaGravar(QWidget* pai, const QString& titulo, const QString& proposto, const QString& filtro);
// An existing file to read; empty when given up.
QString ArquivoParaLer(QWidget* pai, const QString& titulo, const QString& proposto, const QString& filtro);
