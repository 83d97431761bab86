#pragma once

#include "layout/LayoutRecolhimento.h"

#include <QString>
#include <memory>
#include <string_view>

class TEndereco;
class TGuiaEmpresa;
class TGuiaTrabalhador;
class TIbxUtils;
class TResponsavel;
class TTrabalhador;
class TVinculo;

// One line of the collection layout, its fields cut on demand by their names
// in the layout table.
struct TRegistroGuia {
    int Tipo = -1;
    QString Linha;  // 500 characters
    int Indice = 0; // 0-based line number
    const Layout::TRegistro* Layout = nullptr;
    QString Campo(std::string_view nome) const;
    // The field in place, for a check or a conversion that needs no copy.
    QStringView Vista(std::string_view nome) const;
};

// The guides a file of the collection layout holds, read record by record:
// the responsible party of its header, the company guide of each 10, the
// worker guide of each 40 and 42, and the model objects a 40's rules run on.
// Shared by the processed guide file and the file sent again.
class TGuiasLidas {
    TIbxUtils& FBanco;

public:
    explicit TGuiasLidas(TIbxUtils& banco);
    ~TGuiasLidas();

    void LerResponsavel(const TRegistroGuia& r);
    void LerEmpresa(const TRegistroGuia& r);
    // The model (PreencherModelo) and the worker guide of a record 40.
    void LerTrabalhador(const TRegistroGuia& r);
    // The worker guide of a record 40 alone.
    void LerGuiaTrabalhador(const TRegistroGuia& r);
    void LerValores(const TRegistroGuia& r);
    // A new worker, bond and rescission from a record 40.
    void PreencherModelo(const TRegistroGuia& r);
    TVinculo& Vinculo() const;

    std::unique_ptr<TResponsavel> Responsavel;
    std::unique_ptr<TGuiaEmpresa> GuiaEmpresa;
    std::unique_ptr<TGuiaTrabalhador> GuiaTrabalhador;
    // Made anew for every record 40 so that no rule reads an earlier worker.
    std::unique_ptr<TTrabalhador> Modelo;
};

// Street to UF of a header or company record.
void LerEndereco(const TRegistroGuia& r, TEndereco& end);
