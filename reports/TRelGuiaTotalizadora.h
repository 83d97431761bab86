#pragma once

#include "reports/TDocumentoRelatorio.h"
#include "reports/TFonteGuias.h"

#include <QDateTime>
#include <QImage>
#include <vector>

// The printed values of one company guide; both copies carry the same.
struct TCamposGuia {
    QString Nome, Inscricao, Endereco, Contato, Cep, Bairro, Municipio, UF, FPAS, Simples;
    QString Identificador, Total, Validade, Trabalhadores;
    QString LinhaDigitavel; // four groups of 12 digits
    QString CodigoBarras;   // the 44 digits of the symbol
};

// The company guides, one page each: the company's copy ("Via Empresa") above
// and the bank's copy ("Via Banco", with the bar code) below.
class TRelGuiaTotalizadora : public TDocumentoRelatorio {
public:
    QString Versao;
    QDateTime Momento = QDateTime::currentDateTime();
    // The bank copy's logo, "KVTA/_img/FGTS.bmp" when the installation has
    // one; without it the copy shows a drawn box.
    QImage LogoBanco = LogoBancoInstalado();
    std::vector<TCamposGuia> Guias;

    // Loads the guides of the list in the given order. A guide whose bar code
    // is still the provisional one is refused (Exception naming the company):
    // the payment document must never carry a code the bank cannot accept.
    void ImprimirGuias(TFonteGuias& fonte, const TListaGuiasImpressao& guias, const TOrdemGuias& ordem = {});
    // The printed values of a guide row; the total and the worker count come
    // from the list (0,00 and 0 when the guide is missing from it).
    static TCamposGuia Campos(const TClientDataSet& guia, const TListaGuiasImpressao& lista);
    static QImage LogoBancoInstalado();
    // The guide identifier: digits 28 to 44 of the bar code.
    static QString Identificador(const QString& linhaDigitavel);

    QPageLayout::Orientation Orientacao() const override { return QPageLayout::Portrait; }
    QString TituloDocumento() const override { return QStringLiteral("Guias de Recolhimento Rescisório"); }
    bool Vazio() const override { return Guias.empty(); }
    void Desenhar(QPainter& pintor, QPagedPaintDevice& dispositivo) const override;

private:
    void DesenharVia(QPainter& p, const TGeometria& g, const TCamposGuia& c, double topo, bool banco) const;
};
