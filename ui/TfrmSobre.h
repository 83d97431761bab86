#pragma once

#include "util/Datas.h"

#include <QDialog>

// "Sobre o DRAV": the system's name, its version and the validity of the
// loaded FGTS index table.
class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    // `dataEdital`: the edital of the index tables, for their period.
    TfrmSobre(const QString& versao, TDateTime dataEdital, QWidget* parent = nullptr);
};
