#pragma once

#include "model/TChaveVinculo.h"

#include <QString>
#include <QStringList>

// The stored rows of a record as a form loaded them. The form keeps one
// from its load and hands it back with its save, so the save is refused
// with 0600 when another workstation changed the record since; an empty one
// (nothing loaded) is not checked. Only the model reads what is inside.

struct TEstabelecimentoLido {
    int Tipo = 0;
    qint64 Inscricao = 0;
    QStringList Linha;
};

// The worker and bond row with the bond's rescission row.
struct TVinculoLido {
    TChaveVinculo Chave;
    QStringList Vinculo, Rescisao;
};

// One competence of a balance complement (its remuneration).
struct TCompetenciaLida {
    TChaveVinculo Chave;
    QString Competencia;
    QStringList Remuneracao;
};
