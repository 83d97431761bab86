#pragma once

#include "reports/TDocumentoRelatorio.h"
#include "reports/TPaginacao.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <vector>

struct TColunaListagem {
    QString Titulo;
    double Peso = 1; // share of the page width
    Qt::Alignment Alinhamento = Qt::AlignLeft;
};

// A band of the body: a group heading (its lines across the page) or a
// detail row (one cell per column).
struct TLinhaListagem {
    bool Grupo = false;
    QStringList Textos;
};

// The report frame every listing uses, portrait or landscape. On every page:
// the page header (product, title, "DATA:", "HORA:", "PAG: 001/003", the
// version line), the title band, the header lines and the column header;
// then the bands of the body, none cut across pages.
class TListagem : public TDocumentoRelatorio {
public:
    TListagem() = default;
    TListagem(QPageLayout::Orientation pagina, QString titulo, QString versao)
        : Pagina(pagina), Titulo(std::move(titulo)), Versao(std::move(versao))
    {
    }

    QPageLayout::Orientation Pagina = QPageLayout::Portrait;
    QString Titulo;
    QString Subtitulo;     // the title band; none when empty
    QStringList Cabecalho; // lines under the title band on every page
    QString Versao;        // the version line
    QDateTime Momento = QDateTime::currentDateTime();
    std::vector<TColunaListagem> Colunas;
    std::vector<TLinhaListagem> Linhas;

    void Grupo(QStringList linhas) { Linhas.push_back({true, std::move(linhas)}); }
    void Detalhe(QStringList celulas) { Linhas.push_back({false, std::move(celulas)}); }
    int QuantidadeDetalhes() const;

    QPageLayout::Orientation Orientacao() const override { return Pagina; }
    QString TituloDocumento() const override { return Titulo; }
    void Desenhar(QPainter& pintor, QPagedPaintDevice& dispositivo) const override;

    // The pages of the body as laid out on a device of the document's page.
    std::vector<TPaginaBandas> Paginas(const QPaintDevice& dispositivo) const;

private:
    struct TLeiaute;
    TLeiaute Leiaute(const QPaintDevice& dispositivo) const;
    std::vector<double> LargurasColunas(const TGeometria& g, double pagina, const QFont& negrito,
                                        const QFont& corpo) const;
    void DesenharCabecalho(QPainter& p, const TLeiaute& l, int pagina, int total) const;
    double DesenharBanda(QPainter& p, const TLeiaute& l, const TLinhaListagem& banda, double y, double altura) const;
};

class TClientDataSet;

// Fills a listing from a row set: a group heading whenever the group key
// changes (none for an empty heading), then one detail per row. Raises
// ENegocio "RE0086" when there are no rows: an empty report is never shown.
struct TPreenchimento {
    std::function<QString(const TClientDataSet&)> Chave;
    std::function<QStringList(const TClientDataSet&)> Grupo;
    std::function<QStringList(const TClientDataSet&)> Detalhe;
};
void Preencher(TListagem& listagem, TClientDataSet& linhas, const TPreenchimento& preenchimento);
