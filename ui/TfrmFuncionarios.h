#pragma once

#include "model/TChaveVinculo.h"
#include "ui/TFramePadrao.h"
#include "util/Datas.h"
#include "util/Decimal.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TCampoInscricao;
class TContexto;
class TEditData;
class TEditMascara;
class TEditValor;
class TTrabalhador;
struct TRecArvore;
struct TSituacaoSaldo;
enum class TCampoTrabalhador;
namespace ComandosCadastro {
struct TDadosTrabalhador;
}

// The worker form (a worker node of the registration tab): the worker, one
// bond in the selected company and the bond's rescission values, on two
// pages. Fields enable, fill and empty one another as the bond's rules say;
// saving stores worker, bond and rescission in one unit of work.
class TfrmFuncionarios : public TFramePadrao {
    Q_OBJECT
public:
    explicit TfrmFuncionarios(TContexto& contexto, QWidget* parent = nullptr);
    ~TfrmFuncionarios() override;

    // Loads the bond of the record; `empresa` is the company label.
    void Carregar(const TRecArvore& registro, const QString& empresa);
    void Exibir() override;
    bool Validar() override;
    void Alterar() override;
    void Salvar() override;
    void Cancelar() override;
    void Excluir() override;
    // A new worker of the selected company (a company node must be selected).
    void NovoTrabalhador();
    TTrabalhador* Trabalhador();
    void LiberarObjetos();

    QTabWidget* pgcTrabalhador;
    QLabel* LblEmpresa;
    TEditMascara* edtPisPasep;
    TEditMascara* edtCPF;
    QComboBox* cmbCategoria;
    QLineEdit* edtNome;
    QComboBox* cmbSexo;
    QComboBox* cmbGrauIns;
    QComboBox* cmbCBO;
    QLineEdit* edtCTPS;
    QLineEdit* edtSerie;
    TEditData* dtDataNasc;
    TEditData* dtAdmissao;
    TEditData* dtOpcao;
    TEditData* dtMovimentacao;
    QComboBox* cmbMovimentacao;
    QComboBox* cmbAviso;
    TEditData* dtAviso;
    QLineEdit* edtHTrab;
    QComboBox* cmbVagas;
    QComboBox* cmbSaque;

    QLabel* lblInsc_Razao2;
    QLabel* lblPIS_Nome;
    QComboBox* cmbTipo;
    TEditMascara* edtInscricao;
    QLineEdit* edtBanco;
    QLineEdit* edtAgencia;
    QLineEdit* edtConta;
    TEditData* dtDissidio;
    TEditValor* edtVrDissidio;
    TEditValor* edtAntResc;
    TEditValor* edtRescisao;
    TEditValor* EdtAvisoPrevio;
    QComboBox* CmbIndPensao;
    QLabel* lblValorPensao;
    TEditValor* edtValorPensao;
    TEditValor* EdtSaldoResc;
    QPushButton* btnFinsResc;
    TEditValor* EdtSaldoRescInfoEmp;
    QPushButton* btnOcorrenciaSaldo;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TContexto& FContexto;
    std::unique_ptr<TTrabalhador> FTrabalhador;
    TCampoInscricao* FTomador;
    QString FEmpresa; // the company label
    int FTipoEmpresa = 0;
    qint64 FInscricaoEmpresa = 0;
    int FEstado = 0;
    bool FListasCheias = false;
    bool FDadosDeOutro = false; // personal data taken from a stored worker
    QString FCTPSLembrada, FSerieLembrada;
    // The balance as stored when the bond was loaded: its rules look back at it.
    QString FOrigemGravada;
    Decimal FSaldoGravado;
    QString FDissidioVisto; // the dissídio the balance rule last saw

    QWidget* CriarPaginaCadastro();
    QWidget* CriarPaginaFinanceira();
    void Ligar();
    void PreencherListas();
    void EscreverRotulos();
    void RegraChave();
    void RegrasCategoria();
    void RegraAdmissao();
    void RegraMesAnterior();
    void RegrasAviso(bool moverFoco);
    void RegraPensao(bool moverFoco);
    void RegraSaldo();
    TSituacaoSaldo SituacaoSaldo();
    QString Dissidio() const;
    void SaldoDasContas();
    TChaveVinculo ChaveDoVinculo();
    bool ContaPositiva();
    bool PerguntarSaldoBase();
    void OcorrenciaSaldo();
    void SairDoPIS();
    ComandosCadastro::TDadosTrabalhador Dados();
    bool ConferirData(TCampoTrabalhador campo);
    QWidget* CampoDe(TCampoTrabalhador campo) const;
    void SelecionarSaldo();
    void Navegar();
    int Categoria() const;
};
