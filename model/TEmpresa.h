#pragma once

#include "model/TEstabelecimento.h"
#include "util/Decimal.h"

// A company (employer) whose workers are collected for.
class TEmpresa : public TEstabelecimento {
public:
    explicit TEmpresa(TIbxUtils& banco);

    int OpcaoSimples = 0;
    QString CNAE;
    QString FPAS;
    Decimal SaldoEmpresa; // only when loaded with CarregarComSaldo

    void Inicializar() override;
    void CarregarCampos() override;

    // Loads the company (state "E" or "A") with the key; false when there is none.
    bool CarregarEmpresa(int tipo, qint64 inscricao);
    // The rows CarregarEmpresa reads, for every company of the bonds a
    // condition on alias V selects.
    std::unique_ptr<TClientDataSet> LerDosVinculos(const QString& condicao, const TParametros& parametros) const;
    void CarregarTodas();
    void CarregarComVinculos();
    void PesquisarPorNome(const QString& parte);
    void CarregarComSaldo(int tipo, bool todas, const QString& ordem, qint64 pis, qint64 inscricao);
    bool LocalizarInscricao(const QString& inscricao);
    int ContarVinculos(int tipo, int categoria, bool igual, qint64 inscricao);

    bool ValidarCNAE();
    bool ValidarFPAS();
    bool ValidarSimples();

    // Stores run in one unit of work. A company already registered stops the
    // inclusion with "0207"; a company that is not there stops the alteration
    // and the deletion with "0092".
    void Incluir();
    void Alterar();
    // The responsible party's row becomes a company's too ("R" to "A").
    static void UnirResponsavel(TIbxUtils& banco);
    // Deletes the company with every worker record.
    void Excluir();

private:
    static const QString CondicaoEmpresas;
    static const QString OrdemEmpresas;
    void Atualizar();
};
