#pragma once

#include "db/TNegocio.h"
#include "model/TChaveVinculo.h"
#include "util/Decimal.h"

#include <QStringList>
#include <memory>

class TRescisao;
class TTrabalhador;
class TVinculo;

// The values of one account, copied freely: a loaded account waiting for the
// user's confirmation is one of these.
struct TValoresConta {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataNula;
    qint64 NumeroContaVorna = 0;
    int SituacaoConta = 0; // 3: the operator has no account data for the bond
    int SituacaoPIS = 0;
    Decimal Saldo;
    int MesMaiorCompetencia = 0;
    int AnoMaiorCompetencia = 0;
    TDateTime DataGravacaoArquivo = DataNula;
    int SituacaoContaEmpresa = 0;
    qint64 NumeroEmpresaVorna = 0;
    TDateTime DataCreditoJuros = DataNula;
    QString NomeEmpregado; // as the operator holds it

    TChaveVinculo Chave() const { return {TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao}; }
    void DefinirChave(const TChaveVinculo& chave)
    {
        TipoInscricao = chave.TipoInscricao;
        Inscricao = chave.Inscricao;
        PIS = chave.PIS;
        Categoria = chave.Categoria;
        DataAdmissao = chave.DataAdmissao;
    }
};

// One FGTS account of a worker as the operator's balance file gives it. The
// sum of a bond's balances is the base of the rescission fine.
class TContaSaldoTrabalhador : public TNegocio, public TValoresConta {
public:
    explicit TContaSaldoTrabalhador(TIbxUtils& banco);
    ~TContaSaldoTrabalhador() override;

    QString Consulta; // the last loading statement, with its marks

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    TTrabalhador* GetTrabalhador();
    TVinculo* GetVinculo();
    TRescisao* GetRescisao();

    // Loads the accounts (none in situation 3 unless asked for) of the
    // company, of a PIS, of the bond, or of the bonds in the movement states.
    void CarregarDaEmpresa(const QString& ordem);
    void CarregarPorPIS(const QString& ordem, qint64 pis);
    void CarregarDoVinculo(const QList<int>& situacoes = {});
    void CarregarPorEstadoMovimento(const QList<int>& estados, bool somenteEmpresa, const QStringList& contas);
    bool LocalizarConta(int tipo, int categoria, qint64 conta, qint64 pis, TDateTime admissao, qint64 inscricao);

    bool ExisteSaldoPISSituacao2();
    bool ExisteSaldoPositivo();
    Decimal SomaSaldos();

    bool ValidarSituacaoConta();
    bool ValidarNumeroConta();
    bool ValidarSaldoSituacao();
    bool ValidarSituacaoPIS();
    bool ValidarMaiorCompetencia();
    bool ValidarDataCreditoJuros();

    // Stores the account; with atualizarRescisao the bond's rescission balance
    // follows in the same unit of work.
    void Incluir(bool atualizarRescisao);
    // Deletes the company's or the bond's accounts (one account, or all);
    // manterFechados keeps those of closed or processed bonds.
    void Excluir(bool empresaToda, bool umaConta, bool manterFechados);
    // The condition that spares accounts (alias CTAEPG) of closed or processed bonds.
    static QString SemVinculoFechado();

private:
    void Carregar(const QString& condicao, const TParametros& parametros, const QString& ordem);
    bool Existe(const QString& condicaoExtra);
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TVinculo> FVinculo;
    std::unique_ptr<TRescisao> FRescisao;
};
