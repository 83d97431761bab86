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

    bool CarregarEmpresa(int tipo, qint64 inscricao);
    void CarregarTodas();
    void CarregarComVinculos();
    void PesquisarPorNome(const QString& parte);
    bool CarregarComSaldo(int tipo, bool todas, const QString& ordem, qint64 pis, qint64 inscricao);
    bool LocalizarInscricao(const QString& inscricao);
    int ContarVinculos(int tipo, int categoria, bool igual, qint64 inscricao);

    bool ValidarCNAE();
    bool ValidarFPAS();
    bool ValidarSimples();

    // Stores run in one unit of work; a database failure leaves 0144.
    bool Incluir();
    bool Alterar();
    // Deletes the company with every worker record (raises after 0144).
    bool Excluir();

private:
    static const QString CondicaoEmpresas;
    static const QString OrdemEmpresas;
    void Atualizar();
};
