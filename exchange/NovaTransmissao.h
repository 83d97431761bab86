#pragma once

#include "util/Datas.h"

#include <QStringList>

class TIdentificadoresGuia;

// A collection file sent again: its stored lines with new guide identifiers
// in every company record (new bar codes, their check digits and typeable
// line digits) and a new file identifier in the header. Every other column
// is kept, sequence numbers included.
struct TArquivoRetransmitido {
    QStringList Linhas;
    QString Identificador;         // the header's new file identifier
    QStringList CodigosAnteriores; // the company records' previous bar codes, in order
    QStringList CodigosNovos;
};

// `momento` is the server's time; `identificadores` hands out each guide
// identifier once. The file identifier covers columns 1-340 of the header as
// stored, like the one written when the file was generated.
TArquivoRetransmitido ReescreverParaNovaTransmissao(const QStringList& linhas, TDateTime momento,
                                                    TIdentificadoresGuia& identificadores);
