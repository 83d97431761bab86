/*
 * Prints totalling guides. ImprimirGuias reads the chosen guides from a TFonteGuias, refuses any
 * guide without a definitive bar code, and turns each row into a TCamposGuia of ready texts.
 * Desenhar then draws one A4 page per guide, with the company's copy above a dashed cut line and
 * the bank's copy below. DesenharVia lays both copies out in millimetres through TGeometria, so
 * every position below is in mm from the copy's top left.
 */
#include "reports/TRelGuiaTotalizadora.h"

#include "reports/CodigoBarrasITF.h"
#include "reports/FormatosRelatorio.h"
#include "util/Caminhos.h"
#include "util/Exception.h"
#include "util/TUtilitarios.h"

#include <QPagedPaintDevice>
#include <QPainter>

using U = TUtilitarios;
namespace F = FormatoRelatorio;

namespace {

constexpr double LarguraPagina = 190; // A4 portrait inside the margins, mm
// Height of one copy; the cut line sits 2 mm below it and the bank copy starts 5 mm below it.
constexpr double AlturaVia = 134;
constexpr double ModuloBarras = 0.33; // narrow bar, mm
constexpr double AlturaBarras = 13;

QString Texto(const TClientDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

// A labelled box: the label small at the top, the value below.
void Caixa(QPainter& p, const TGeometria& g, double x, double y, double l, double a, const QString& rotulo,
           const QString& valor, double pontos = 8.5)
{
    p.setPen(QPen(Qt::black, g.Mm(0.2)));
    p.drawRect(g.Retangulo(x, y, l, a));
    p.setFont(TGeometria::Fonte(6));
    p.drawText(g.Retangulo(x + 1, y + 0.5, l - 2, 3), Qt::AlignLeft | Qt::AlignTop, rotulo);
    p.setFont(TGeometria::Fonte(pontos, true));
    p.drawText(g.Retangulo(x + 1, y + 3.5, l - 2, a - 4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, valor);
}

} // namespace

QString TRelGuiaTotalizadora::Identificador(const QString& linhaDigitavel)
{
    // The identifier is the 17 characters from index 27 of the bar code derived from the typeable
    // line, trimmed.
    return U::LinhaParaCodigoBarras(linhaDigitavel).mid(27, 17).trimmed();
}

TCamposGuia TRelGuiaTotalizadora::Campos(const TClientDataSet& guia, const TListaGuiasImpressao& lista)
{
    TCamposGuia c;
    const QString linha = Texto(guia, "CO_BARRAS");
    c.Nome = Texto(guia, "NO_RAZAO_SOCIAL");
    // Only type "1" gets CNPJ formatting; any other inscription prints as stored.
    c.Inscricao = Texto(guia, "NU_TIPO_INSCRICAO_GUIA") == QLatin1String("1")
        ? U::FormatarCNPJ(Texto(guia, "NU_INSCRICAO_GUIA"))
        : Texto(guia, "NU_INSCRICAO_GUIA");
    c.Endereco = Texto(guia, "DE_LOGRADOURO");
    // The hyphen is always there, even when the DDD or the phone is blank.
    c.Contato = Texto(guia, "NU_DDD") + u'-' + Texto(guia, "NU_TELEFONE");
    c.Cep = F::Cep(Texto(guia, "NU_CEP"));
    c.Bairro = Texto(guia, "NO_BAIRRO");
    c.Municipio = Texto(guia, "NO_LOCALIDADE");
    c.UF = Texto(guia, "SG_UF_GUIA_TOTALIZADORA");
    c.FPAS = Texto(guia, "NU_FPAS_GUIA");
    c.Simples = Texto(guia, "NU_SIMPLES_GUIA");
    c.Identificador = TRelGuiaTotalizadora::Identificador(linha);
    c.Validade = F::Data(guia.FieldByName(QStringLiteral("DT_RECOLHIMENTO")));
    Decimal total;
    int trabalhadores = 0;
    // The total and worker count come from the first list entry whose trimmed typeable line equals
    // the row's bar code field. With no match the total keeps Decimal's default and the count
    // stays 0; a negative count also prints as 0.
    for (const TGuiaImpressao& d : lista)
        if (d.LinhaDigitavel.trimmed() == linha) {
            total = d.Total;
            trabalhadores = std::max(d.Trabalhadores, 0);
            break;
        }
    c.Total = F::Valor(total);
    c.Trabalhadores = QString::number(trabalhadores);
    // Four groups of twelve characters, at positions 0–11, 12–23, 24–35 and 36–47, joined by two
    // spaces.
    c.LinhaDigitavel = QStringList{linha.mid(0, 12), linha.mid(12, 12), linha.mid(24, 12), linha.mid(36, 12)}.join(
        QStringLiteral("  "));
    c.CodigoBarras = U::LinhaParaCodigoBarras(linha);
    return c;
}

void TRelGuiaTotalizadora::ImprimirGuias(TFonteGuias& fonte, const TListaGuiasImpressao& guias,
                                         const TOrdemGuias& ordem)
{
    // Cleared first, so each call prints only that call's guides. If a guide is refused, the
    // exception leaves Guias holding the guides read before it.
    Guias.clear();
    for (auto ds = fonte.ListarGuias(guias, ordem); !ds->Eof(); ds->Next()) {
        // The check runs before the guide is added, so a refused guide never reaches the printout.
        if (!TFonteGuias::Definitiva(Texto(*ds, "CO_BARRAS")))
            throw Exception(QStringLiteral("A guia da empresa %1 (%2) ainda não tem código de barras definitivo "
                                           "e não pode ser impressa.")
                                .arg(Texto(*ds, "NO_RAZAO_SOCIAL"), Texto(*ds, "NU_INSCRICAO_GUIA")));
        Guias.push_back(Campos(*ds, guias));
    }
}

QImage TRelGuiaTotalizadora::LogoBancoInstalado() { return QImage(PastaKVTA() + QStringLiteral("/_img/FGTS.bmp")); }

void TRelGuiaTotalizadora::Desenhar(QPainter& p, QPagedPaintDevice& dispositivo) const
{
    const TGeometria g(dispositivo);
    for (size_t i = 0; i < Guias.size(); ++i) {
        // The first guide uses the page the device already has; each later guide starts a new
        // page.
        if (i > 0)
            dispositivo.newPage();
        DesenharVia(p, g, Guias[i], 0, false);
        p.setPen(QPen(Qt::black, g.Mm(0.2), Qt::DashLine));
        // The dashed cut line runs across the full 190 mm width at 136 mm, 2 mm below the first
        // copy.
        p.drawLine(QPointF(0, g.Mm(AlturaVia + 2)), QPointF(g.Mm(LarguraPagina), g.Mm(AlturaVia + 2)));
        // The bank copy starts at 139 mm: 134 for the first copy plus 5.
        DesenharVia(p, g, Guias[i], AlturaVia + 5, true);
    }
}

void TRelGuiaTotalizadora::DesenharVia(QPainter& p, const TGeometria& g, const TCamposGuia& c, double y,
                                       bool banco) const
{
    const double L = LarguraPagina;
    // Title: the logo, the product, when it was made and the version.
    p.setPen(QPen(Qt::black, g.Mm(0.3)));
    // Only the bank copy shows the logo. The company copy, and a bank copy whose LogoBanco is
    // null, get a framed "FGTS" box of the same 24 × 12 mm.
    if (banco && !LogoBanco.isNull()) {
        p.drawImage(g.Retangulo(0, y, 24, 12), LogoBanco);
    } else {
        p.drawRect(g.Retangulo(0, y, 24, 12));
        p.setFont(TGeometria::Fonte(14, true));
        p.drawText(g.Retangulo(0, y, 24, 12), Qt::AlignCenter, QStringLiteral("FGTS"));
    }
    p.setFont(TGeometria::Fonte(12, true));
    p.drawText(g.Retangulo(28, y, 120, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DRAV Eletrônica"));
    p.setFont(TGeometria::Fonte(7.5));
    p.drawText(g.Retangulo(28, y + 6, 120, 3.5), Qt::AlignLeft,
               QStringLiteral("Gerada em ") + Momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    p.drawText(g.Retangulo(28, y + 9.5, 120, 3.5), Qt::AlignLeft, Versao);
    p.setFont(TGeometria::Fonte(10, true));
    p.drawText(g.Retangulo(L - 45, y, 45, 6), Qt::AlignRight | Qt::AlignVCenter,
               banco ? QStringLiteral("Via Banco") : QStringLiteral("Via Empresa"));

    // The boxes start 15 mm below the copy's top, under the 12 mm title area, and each row is 10
    // mm tall.
    double t = y + 15;
    const double a = 10;
    Caixa(p, g, 0, t, 130, a, QStringLiteral("01 - Razão social/Nome"), c.Nome);
    Caixa(p, g, 130, t, L - 130, a, QStringLiteral("02 - CNPJ/CEI"), c.Inscricao);
    t += a;
    Caixa(p, g, 0, t, 130, a, QStringLiteral("03 - Endereço (logradouro, nº, andar, apartamento)"), c.Endereco);
    Caixa(p, g, 130, t, L - 130, a, QStringLiteral("04 - Contato/DDD/telefone"), c.Contato);
    t += a;
    // Holds references to c's strings, which outlive this array. The widths 28 + 50 + 50 + 16 + 20
    // + 26 add up to 190, the full page width.
    const struct {
        double Largura;
        const char* Rotulo;
        const QString& Valor;
    } linha3[] = {{28, "05 - CEP", c.Cep},
                  {50, "06 - Bairro/distrito", c.Bairro},
                  {50, "07 - Município", c.Municipio},
                  {16, "08 - UF", c.UF},
                  {20, "09 - FPAS", c.FPAS},
                  {26, "10 - Simples", c.Simples}};
    double x = 0;
    for (const auto& campo : linha3) {
        Caixa(p, g, x, t, campo.Largura, a, QString::fromUtf8(campo.Rotulo), campo.Valor);
        x += campo.Largura;
    }
    t += a;
    // Row four uses 58 + 42 + 55 mm, and the count box takes the remaining 35 mm.
    Caixa(p, g, 0, t, 58, a, QStringLiteral("11- Identificador"), c.Identificador);
    Caixa(p, g, 58, t, 42, a, QStringLiteral("12- Total a Recolher"), c.Total);
    Caixa(p, g, 100, t, 55, a, QStringLiteral("13- Data de Validade ="), c.Validade);
    p.setFont(TGeometria::Fonte(5.5));
    // The warning sits in the lower right of box 13, which runs from x 100 to 155, and ends 1 mm
    // before its edge at 154.
    p.drawText(g.Retangulo(124, t + 4, 30, 5.5), Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("Atenção: não receber após Validade"));
    Caixa(p, g, 155, t, L - 155, a, QStringLiteral("14 - Qtde Trabalhadores"), c.Trabalhadores);
    t += a + 4;

    // The typeable line, then the bar code (the bank's copy) and the
    // authentication box.
    p.setFont(TGeometria::Fonte(12, true));
    p.drawText(g.Retangulo(0, t, L, 7), Qt::AlignLeft | Qt::AlignVCenter, c.LinhaDigitavel);
    t += 9;
    p.setFont(TGeometria::Fonte(6));
    p.drawText(g.Retangulo(0, t, 60, 3), Qt::AlignLeft, QStringLiteral("Código de Barras"));
    // Only the bank copy carries the bar code, 4 mm in and 4 mm below its label; the company copy
    // keeps the label alone.
    if (banco)
        DesenharCodigoBarras(p, QPointF(g.Mm(4), g.Mm(t + 4)), c.CodigoBarras, g.Mm(ModuloBarras), g.Mm(AlturaBarras));
    p.setPen(QPen(Qt::black, g.Mm(0.2)));
    // A 48 × 24 mm authentication box at the right edge, level with the bar code label.
    p.drawRect(g.Retangulo(L - 48, t, 48, 24));
    p.drawText(g.Retangulo(L - 47, t + 0.5, 46, 3), Qt::AlignLeft, QStringLiteral("Autenticação mecânica"));
}
