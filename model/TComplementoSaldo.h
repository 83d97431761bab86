#pragma once

#include "db/TNegocio.h"
#include "model/CadastrosLidos.h"
#include "model/TChaveVinculo.h"
#include "util/Decimal.h"

#include <memory>
#include <vector>

class TIndices;
class TRescisao;
class TVinculo;

// A balance complement: the remuneration of a competence whose deposit is
// missing from the worker's balance; its deposit joins the fine's base.
class TComplementoSaldo : public TNegocio {
public:
    struct TAliquota {
        int Categoria = 0;
        int Ano = 0;
        int Mes = 0;
        Decimal Percentual;
    };

    explicit TComplementoSaldo(TIbxUtils& banco);
    ~TComplementoSaldo() override;

    TChaveVinculo Chave;
    QString NumeroComplemento; // 1 not collected, 2 collected and not processed, 3 not individualised
    QString AnoCompetencia;
    QString MesCompetencia;
    Decimal Remuneracao;
    Decimal Deposito;
    std::vector<TAliquota> Aliquotas;

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    TVinculo* GetVinculo();
    TRescisao* GetRescisao();

    void CarregarDoVinculo();
    void CarregarComplemento(); // the competences of NumeroComplemento
    bool ExisteComplemento();
    // The deposit of the competence, or -1 when the arithmetic cannot hold it.
    // A failure to read raises. The index tables may be shared by a batch;
    // without them a run reads its own.
    Decimal CalcularDeposito(TIndices* indices = nullptr);

    bool ValidarPermissao();
    bool ValidarCompetencia(bool permitirZero);
    bool ValidarRemuneracao();
    // The checks of the add-competence dialog, in its order; texts as typed.
    bool ValidarNovaCompetencia(const QString& mes, const QString& ano, const QString& remuneracao);

    // False with "0372" when the deposit cannot be computed; storing
    // the competence's deposit otherwise. Updating a competence that is not
    // stored raises ENegocio "0144"; updating the competence the fields were
    // loaded with raises "0600" naming it when another workstation changed
    // or deleted its remuneration since.
    bool Incluir(TIndices* indices = nullptr);
    bool AtualizarDeposito(TIndices* indices = nullptr);
    // The competence as the form loaded it, and that of another object (the
    // form's) taken before AtualizarDeposito, which checks it.
    TCompetenciaLida CompetenciaLida() const;
    void RetomarCompetencia(const TCompetenciaLida& lida);
    // Deletes the competence (raising "0144" when it is not stored) or every
    // complement of the bond; atualizarTotal recomputes the rescission's total.
    void Excluir(bool todosDoVinculo, bool atualizarTotal);
    void AtualizarTotalRescisao();

    // Negative type or inscription: every company; negative PIS: every bond.
    void Recalcular(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
    void AtualizarTotais(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);

    // Currency conversions of a deposit by its competence ("YYYYMM").
    static Decimal ConverterMoeda(Decimal valor, int anoMes);

private:
    QString ConsultaBase() const { return ClausulaSelect + ClausulaFrom; }
    // " AND" the competence's columns with marks; their values.
    static QString ChaveCompetencia();
    TParametros ParametrosCompetencia() const;
    void Carregar(const QString& filtro, const TParametros& parametros, const QString& ordem);
    bool Existe(const QString& filtro, const TParametros& parametros);
    // The conditions of a company or bond filter, their values appended.
    static QString Filtro(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                          const QString& alias, TParametros& parametros);
    void CarregarAliquotas();
    // The competence as loaded into the fields (key and remuneration), for
    // the check before its save.
    QString Competencia() const;
    void GuardarCompetencia(bool vazia);
    bool CompetenciaCarregada() const;
    QStringList RemuneracaoGravada() const;
    void ConferirCompetencia();

    std::unique_ptr<TVinculo> FVinculo;
    TChaveVinculo FChaveCarregada;
    QString FCompetenciaCarregada;
    QStringList FRemuneracaoCarregada; // empty: nothing loaded
    std::unique_ptr<TRescisao> FRescisao;
};
