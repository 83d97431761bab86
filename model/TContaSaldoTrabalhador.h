#pragma once

#include "db/TNegocio.h"
#include "model/TChaveVinculo.h"
#include "util/Decimal.h"

#include <QStringList>
#include <memory>

class TRescisao;
class TTrabalhador;
class TVinculo;

// One FGTS account of a worker as the operator's balance file gives it. The
// sum of a bond's balances is the base of the rescission fine.
class TContaSaldoTrabalhador : public TNegocio {
public:
    explicit TContaSaldoTrabalhador(TIbxUtils& banco);
    ~TContaSaldoTrabalhador() override;

    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataNula;
    qint64 NumeroContaVorna = 0;
    int SituacaoConta = 0;   // 3: the operator has no account data for the bond
    int SituacaoPIS = 0;
    Decimal Saldo;
    int MesMaiorCompetencia = 0;
    int AnoMaiorCompetencia = 0;
    TDateTime DataGravacaoArquivo = DataNula;
    int SituacaoContaEmpresa = 0;
    qint64 NumeroEmpresaVorna = 0;
    TDateTime DataCreditoJuros = DataNula;
    QString NomeEmpregado;   // as the operator holds it
    QString Consulta;

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    TChaveVinculo Chave() const { return {TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao}; }
    void DefinirChave(const TChaveVinculo& chave);
    TTrabalhador* GetTrabalhador();
    TVinculo* GetVinculo();
    TRescisao* GetRescisao();

    bool CarregarDaEmpresa(const QString& ordem);
    bool CarregarPorPIS(const QString& ordem, qint64 pis);
    bool CarregarDoVinculo(const QList<int>& situacoes = {});
    bool CarregarPorEstadoMovimento(const QList<int>& estados, bool somenteEmpresa, const QStringList& contas);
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

    bool Incluir(bool atualizarRescisao);
    bool Excluir(bool empresaToda, bool umaConta, bool manterFechados);

private:
    bool Carregar(const QString& condicao, const QString& ordem);
    bool Existe(const QString& condicaoExtra);
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TVinculo> FVinculo;
    std::unique_ptr<TRescisao> FRescisao;
};
