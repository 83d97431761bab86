#pragma once

#include "db/TClientDataSet.h"
#include "db/TNegocio.h"
#include "layout/LayoutRecolhimento.h"
#include "model/TChaveVinculo.h"
#include "util/Datas.h"
#include "util/Decimal.h"

#include <QString>
#include <array>
#include <unordered_map>
#include <vector>

// One worker's line of a company guide (VTQTBG09_GUIA_INDIVIDUAL): the bond and
// the twenty collected amounts, keyed by the guide's typeable line and the
// bond (PIS, admission, category). Storage failures raise EBancoDados.
class TGuiaTrabalhador : public TNegocio {
public:
    explicit TGuiaTrabalhador(TIbxUtils& banco);

    QString LinhaDigitavel; // CO_BARRAS of the company guide
    qint64 Pis = 0;
    TDateTime DataAdmissao = DataNula;
    int Categoria = 0;
    QString Nome;
    TDateTime DataNascimento = DataNula;
    qint64 NumeroCtps = 0;
    qint64 SerieCtps = 0;
    TDateTime DataOpcao = DataNula;
    QString CodigoMovimentacao;
    TDateTime DataMovimentacao = DataNula;
    int AvisoPrevio = 0;
    TDateTime DataDissidio = DataNula;
    int TipoInscricaoTomador = 0;
    qint64 InscricaoTomador = 0;
    Decimal RemuneracaoAnterior;
    Decimal RemuneracaoRescisao;
    Decimal ValorAvisoPrevio;
    Decimal BaseMulta; // VR_MULTA_RESCISORIA: the balance the fine was computed on
    // The amounts in the order of Layout::ColunasValores().
    std::array<Decimal, Layout::QuantidadeValores> Valores;

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    // What the worker pays: the twenty amounts (the fine base is not one).
    Decimal Total() const;

    // Inserts the row, or updates every column of the row with the same key.
    void Gravar();
    // Reads the worker rows stored under `linhaDigitavel`, kept for
    // GravarAlterado until the next call.
    void LerGravados(const QString& linhaDigitavel);
    // Gravar, unless the row read by LerGravados holds exactly these values:
    // a processed guide mostly repeats what its collection file stored.
    void GravarAlterado();
    // Loads the workers of the guide of LinhaDigitavel by PIS, admission and
    // category; false when it has none.
    bool ListarTrabalhadores();

private:
    // The stored rows by PIS, category and admission (the bond part of the key).
    std::unordered_map<TChaveVinculo, std::vector<TValorCampo>, HashChaveVinculo> FGravados;

    // Every column's value in the order of the column list.
    TParametros Parametros() const;
    void Gravar(const TParametros& valores);
};
