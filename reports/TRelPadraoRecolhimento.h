#pragma once

#include "reports/TDocumentoRelatorio.h"
#include "reports/TFonteGuias.h"

#include <QStringList>
#include <vector>

// The printed values of one worker statement.
struct TCamposDemonstrativo {
    bool Quitada = false; // the guide was paid: a receipt with the payment block
    QString Identificador;
    QString RazaoSocial, Inscricao, Logradouro, Bairro, Cidade, UF, Cep, FPAS, Simples, CNAE, Tomador;
    QString Nome, Pis, Admissao, Categoria, Nascimento, Opcao, Ctps, Movimentacao, Aviso, Dissidio;
    QString Financeiro[5][4]; // rows: remuneration, deposit, JAM, charges, social contribution
    QString ValorTrabalhador, ValorEmpresa;
    QString BancoAgencia, Quitacao;
};

// The worker statements of a guide, one page per worker: a receipt
// ("Comprovante") once the guide is paid, a statement ("Demonstrativo") before.
class TRelPadraoRecolhimento : public TDocumentoRelatorio {
public:
    QString Versao;
    std::vector<TCamposDemonstrativo> Paginas;

    // Loads the worker rows of the guide with that typeable line (those of the
    // keys, all when there are none) in the given order.
    void ImprimirDemonstrativo(TFonteGuias& fonte, const QString& linhaDigitavel, const QStringList& chaves,
                               const TOrdemTrabalhadoresGuia& ordem = {});
    // One page per worker row of a row set in the shape of ListarTrabalhadores
    // (the paid guides of one worker).
    void ImprimirLinhas(TClientDataSet& linhas);
    // The printed values of a worker row joined with its guide.
    static TCamposDemonstrativo Campos(const TClientDataSet& linha);
    static QString Titulo(bool quitada);

    QPageLayout::Orientation Orientacao() const override { return QPageLayout::Portrait; }
    QString TituloDocumento() const override { return Titulo(false); }
    bool Vazio() const override { return Paginas.empty(); }
    void Desenhar(QPainter& pintor, QPagedPaintDevice& dispositivo) const override;

private:
    void DesenharPagina(QPainter& p, const TGeometria& g, const TCamposDemonstrativo& c) const;
};
