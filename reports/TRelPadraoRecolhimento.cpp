/*
 * Turns the worker rows of a rescission guide into one portrait page each, drawn in millimetres
 * through TGeometria. ImprimirDemonstrativo fetches the rows from TFonteGuias and hands them to
 * ImprimirLinhas. ImprimirLinhas formats each row into a TCamposDemonstrativo with Campos, so all
 * text is ready before drawing. Desenhar then lays out each page with DesenharPagina from the
 * employer, worker and financial blocks. The payment block is added only for a paid guide, which
 * also switches the title from statement to receipt.
 */
#include "reports/TRelPadraoRecolhimento.h"

#include "reports/FormatosRelatorio.h"
#include "reports/TRelGuiaTotalizadora.h"
#include "util/TUtilitarios.h"

#include <QPagedPaintDevice>
#include <QPainter>

using U = TUtilitarios;
namespace F = FormatoRelatorio;

namespace {

constexpr double L = 190; // page width inside the margins, mm

// Columns of the financial table: previous month, month of rescission,
// indemnified notice, rescission fine.
const char* const Sufixos[4] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
// Field names that do not follow the prefix-plus-suffix pattern, indexed like Sufixos: entry i
// must belong to the same column as Sufixos[i].
const char* const Remuneracoes[4] = {"VR_REMUNERACAO_ANTERIOR_RSCSO", "VR_REMUNERACAO_RESCISAO", "VR_AVISO_PREVIO",
                                     "VR_MULTA_RESCISORIA"};
const char* const MultasContribuicao[4] = {"VR_MULTA_CNTRO_ANTERIOR_RSCSO", "VR_MULTA_CNTRO_RESCISAO",
                                           "VR_MULTA_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_MULTA_RESCISORIA"};

Decimal Valor(const TClientDataSet& ds, const QString& campo) { return ds.FieldByName(campo).AsDecimal(); }

QString Texto(const TClientDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

QString Data(const TClientDataSet& ds, const char* campo) { return F::Data(ds.FieldByName(QLatin1String(campo))); }

QString InscricaoTipo(const QString& tipo, const QString& inscricao)
{
    // Type "1" is formatted by FormatarCNPJ; every other type prints the inscription as stored.
    return tipo == QLatin1String("1") ? U::FormatarCNPJ(inscricao) : inscricao;
}

// The bank with three characters, "/", the agency as its number, "-" and its
// check character, with six characters.
QString BancoAgencia(const QString& banco, const QString& agencia)
{
    const QString b = U::CompletarZeros(banco, 3).right(3);
    // The last character becomes the check character: agency "12345" gives "1234-5", already six
    // characters. An empty agency gets no dash.
    const QString a = agencia.isEmpty() ? QString() : agencia.left(agencia.size() - 1) + u'-' + agencia.right(1);
    return b + u'/' + U::CompletarZeros(a, 6).right(6);
}

void Rotulado(QPainter& p, const TGeometria& g, double x, double y, double l, const QString& rotulo,
              const QString& valor)
{
    p.setFont(TGeometria::Fonte(7.5, true));
    // The bold label's width is converted from device units to millimetres with g.Mm(1), plus 1 mm
    // of gap. The value gets the rest of the width l. The bold font has to be set before
    // measuring, or the width would be taken from the previous font.
    const double lr = p.fontMetrics().horizontalAdvance(rotulo) / g.Mm(1) + 1;
    p.drawText(g.Retangulo(x, y, lr, 4.5), Qt::AlignLeft | Qt::AlignVCenter, rotulo);
    p.setFont(TGeometria::Fonte(7.5));
    p.drawText(g.Retangulo(x + lr, y, l - lr, 4.5), Qt::AlignLeft | Qt::AlignVCenter, valor);
}

double Bloco(QPainter& p, const TGeometria& g, double y, const QString& titulo)
{
    // Grey band 5 mm tall; the returned y leaves 1 mm between the band and the first row under it.
    p.fillRect(g.Retangulo(0, y, L, 5), QColor(220, 220, 220));
    p.setFont(TGeometria::Fonte(8, true));
    p.drawText(g.Retangulo(1, y, L - 2, 5), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    return y + 6;
}

} // namespace

QString TRelPadraoRecolhimento::Titulo(bool quitada)
{
    return quitada ? QStringLiteral("Comprovante do Trabalhador de Recolhimento FGTS Rescisório")
                   : QStringLiteral("Demonstrativo do Trabalhador de Recolhimento FGTS Rescisório");
}

TCamposDemonstrativo TRelPadraoRecolhimento::Campos(const TClientDataSet& ds)
{
    TCamposDemonstrativo c;
    // A paid guide is one whose payment date is after the zero date; an empty or zero date leaves
    // the page as a statement.
    c.Quitada = ds.FieldByName(QStringLiteral("DT_QUITACAO")).AsDateTime() > 0;
    // The guide identifier is taken from the bar code field of the guide joined to the row.
    c.Identificador = TRelGuiaTotalizadora::Identificador(Texto(ds, "CO_BARRAS"));
    c.RazaoSocial = Texto(ds, "NO_RAZAO_SOCIAL");
    c.Inscricao = InscricaoTipo(Texto(ds, "NU_TIPO_INSCRICAO_GUIA"), Texto(ds, "NU_INSCRICAO_GUIA"));
    c.Logradouro = Texto(ds, "DE_LOGRADOURO");
    c.Bairro = Texto(ds, "NO_BAIRRO");
    c.Cidade = Texto(ds, "NO_LOCALIDADE");
    c.UF = Texto(ds, "SG_UF_GUIA_TOTALIZADORA");
    c.Cep = F::Cep(Texto(ds, "NU_CEP"));
    c.FPAS = Texto(ds, "NU_FPAS_GUIA");
    c.Simples = Texto(ds, "NU_SIMPLES_GUIA");
    c.CNAE = Texto(ds, "NU_CNAE_GUIA");
    const QString tomador = Texto(ds, "NU_INSCRICAO_TMDR_GUIA");
    // The service taker prints blank when its digits read as zero; an empty field also reads as 0.
    c.Tomador = U::SomenteDigitos(tomador).toLongLong() == 0
        ? QString()
        : InscricaoTipo(Texto(ds, "NU_TIPO_INSO_TMDR_GUIA"), tomador);
    c.Nome = Texto(ds, "NO_EMPREGADO");
    c.Pis = Texto(ds, "NU_PIS_GUIA");
    c.Admissao = Data(ds, "DT_ADMISSAO_GUIA");
    c.Categoria = F::Categoria(Texto(ds, "NU_CATEGORIA_GUIA"));
    c.Nascimento = Data(ds, "DT_NASCIMENTO");
    c.Opcao = Data(ds, "DT_OPCAO");
    const qint64 ctps = ds.FieldByName(QStringLiteral("NU_CTPS")).AsInt64();
    // A CTPS number of 0 prints blank; otherwise the number is padded to 7 and the series to 5,
    // joined by "/".
    c.Ctps = ctps == 0
        ? QString()
        : U::CompletarZeros(QString::number(ctps), 7) + u'/' + U::CompletarZeros(Texto(ds, "NU_SERIE_CTPS"), 5);
    c.Movimentacao = Data(ds, "DT_MOVIMENTACAO") + QStringLiteral(" - ") + Texto(ds, "CO_MOVIMENTACAO_GUIA");
    c.Aviso = Texto(ds, "IC_AVISO_PREVIO");
    c.Dissidio = Data(ds, "DT_DISSIDIO");
    Decimal trabalhador, empresa;
    // For each of the four columns, the worker is owed deposit plus JAM, and the company owes
    // those plus the fine, the contribution fine and the contribution. With 100, 2, 10, 1 and 20
    // in one column, the Charges cell shows 11, the worker total 102 and the company total 133.
    // Remuneration is shown but never summed.
    for (int i = 0; i < 4; ++i) {
        const QString s = QLatin1String(Sufixos[i]);
        const Decimal deposito = Valor(ds, QStringLiteral("VR_DEPOSITO_") + s);
        const Decimal jam = Valor(ds, QStringLiteral("VR_JAM_") + s);
        const Decimal multa = Valor(ds, QStringLiteral("VR_MULTA_") + s);
        const Decimal multaContribuicao = Valor(ds, QLatin1String(MultasContribuicao[i]));
        const Decimal contribuicao = Valor(ds, QStringLiteral("VR_CNTRO_") + s);
        c.Financeiro[0][i] = F::Valor(Valor(ds, QLatin1String(Remuneracoes[i])));
        c.Financeiro[1][i] = F::Valor(deposito);
        c.Financeiro[2][i] = F::Valor(jam);
        c.Financeiro[3][i] = F::Valor(multa + multaContribuicao);
        c.Financeiro[4][i] = F::Valor(contribuicao);
        trabalhador += deposito + jam;
        empresa += deposito + jam + multa + multaContribuicao + contribuicao;
    }
    c.ValorTrabalhador = F::Valor(trabalhador);
    c.ValorEmpresa = F::Valor(empresa);
    c.BancoAgencia = BancoAgencia(Texto(ds, "NU_BANCO"), Texto(ds, "NU_AGENCIA"));
    c.Quitacao = Data(ds, "DT_QUITACAO");
    return c;
}

void TRelPadraoRecolhimento::ImprimirDemonstrativo(TFonteGuias& fonte, const QString& linhaDigitavel,
                                                   const QStringList& chaves, const TOrdemTrabalhadoresGuia& ordem)
{
    ImprimirLinhas(*fonte.ListarTrabalhadores(linhaDigitavel, chaves, ordem));
}

void TRelPadraoRecolhimento::ImprimirLinhas(TClientDataSet& linhas)
{
    // Each load replaces the pages of any earlier one.
    Paginas.clear();
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        Paginas.push_back(Campos(linhas));
}

void TRelPadraoRecolhimento::Desenhar(QPainter& p, QPagedPaintDevice& dispositivo) const
{
    const TGeometria g(dispositivo);
    for (size_t i = 0; i < Paginas.size(); ++i) {
        // A page break goes before every page but the first, so no blank page is left at the end;
        // with no pages nothing is drawn.
        if (i > 0)
            dispositivo.newPage();
        DesenharPagina(p, g, Paginas[i]);
    }
}

void TRelPadraoRecolhimento::DesenharPagina(QPainter& p, const TGeometria& g, const TCamposDemonstrativo& c) const
{
    p.setPen(QPen(Qt::black, g.Mm(0.3)));
    // A 24 by 12 mm box holds the "FGTS" mark. The title, version and identifier start at 28 mm,
    // to the right of it.
    p.drawRect(g.Retangulo(0, 0, 24, 12));
    p.setFont(TGeometria::Fonte(14, true));
    p.drawText(g.Retangulo(0, 0, 24, 12), Qt::AlignCenter, QStringLiteral("FGTS"));
    p.setFont(TGeometria::Fonte(10, true));
    p.drawText(g.Retangulo(28, 0, L - 28, 6), Qt::AlignLeft | Qt::AlignVCenter, Titulo(c.Quitada));
    p.setFont(TGeometria::Fonte(7.5));
    p.drawText(g.Retangulo(28, 6.5, 100, 4), Qt::AlignLeft, Versao);
    Rotulado(p, g, 120, 6, L - 120, QStringLiteral("Identificador:"), c.Identificador);

    // Rows advance 5 mm, and each new block starts 7 mm below the last row. The left fields sit at
    // 0, 60 or 80 mm and the right ones at 120 mm.
    double y = Bloco(p, g, 16, QStringLiteral("Dados do Empregador"));
    Rotulado(p, g, 0, y, 120, QStringLiteral("Razão Social:"), c.RazaoSocial);
    Rotulado(p, g, 120, y, L - 120, QStringLiteral("CNPJ/CEI:"), c.Inscricao);
    y += 5;
    Rotulado(p, g, 0, y, 120, QStringLiteral("Logradouro:"), c.Logradouro);
    Rotulado(p, g, 120, y, L - 120, QStringLiteral("Bairro:"), c.Bairro);
    y += 5;
    Rotulado(p, g, 0, y, 80, QStringLiteral("Cidade:"), c.Cidade);
    Rotulado(p, g, 80, y, 40, QStringLiteral("UF:"), c.UF);
    Rotulado(p, g, 120, y, L - 120, QStringLiteral("CEP: "), c.Cep);
    y += 5;
    Rotulado(p, g, 0, y, 40, QStringLiteral("FPAS: "), c.FPAS);
    Rotulado(p, g, 40, y, 40, QStringLiteral("Simples: "), c.Simples);
    Rotulado(p, g, 80, y, 40, QStringLiteral("CNAE:"), c.CNAE);
    y += 5;
    Rotulado(p, g, 0, y, L, QStringLiteral("CNPJ/CEI Tomador de serviço: "), c.Tomador);

    y = Bloco(p, g, y + 7, QStringLiteral("Dados do Trabalhador"));
    Rotulado(p, g, 0, y, 120, QStringLiteral("Nome:"), c.Nome);
    Rotulado(p, g, 120, y, L - 120, QStringLiteral("PIS/PASEP:"), c.Pis);
    y += 5;
    Rotulado(p, g, 0, y, 60, QStringLiteral("Admissão:"), c.Admissao);
    Rotulado(p, g, 60, y, 60, QStringLiteral("Categoria:"), c.Categoria);
    Rotulado(p, g, 120, y, L - 120, QStringLiteral("CTPS:"), c.Ctps);
    y += 5;
    Rotulado(p, g, 0, y, 60, QStringLiteral("Data Nascimento:"), c.Nascimento);
    Rotulado(p, g, 60, y, 60, QStringLiteral("Data Opcão:"), c.Opcao);
    Rotulado(p, g, 120, y, L - 120, QStringLiteral("Movimentação:"), c.Movimentacao);
    y += 5;
    Rotulado(p, g, 0, y, 60, QStringLiteral("Aviso Prévio: "), c.Aviso);
    Rotulado(p, g, 60, y, 60, QStringLiteral("Dissídio/Acordo:"), c.Dissidio);

    y = Bloco(p, g, y + 7, QStringLiteral("Informações Financeiras"));
    const QString colunas[4] = {QStringLiteral("Mês Anterior a\nRescisão"), QStringLiteral("Mês Rescisão"),
                                QStringLiteral("Aviso Prévio\nIndenizado"), QStringLiteral("Multa Rescisória")};
    const QString linhas[5] = {QStringLiteral("Remuneração/Saldo"), QStringLiteral("Depósito"), QStringLiteral("JAM"),
                               QStringLiteral("Encargos"), QStringLiteral("Contrib.Social")};
    // The label column takes 40 mm and the other 150 mm are split into four columns of 37.5 mm.
    // Values are right-aligned 2 mm short of each column's edge.
    const double primeira = 40, largura = (L - primeira) / 4;
    p.setFont(TGeometria::Fonte(7.5, true));
    for (int j = 0; j < 4; ++j)
        p.drawText(g.Retangulo(primeira + j * largura, y, largura - 2, 8), Qt::AlignRight | Qt::AlignVCenter,
                   colunas[j]);
    // The two-line headings take 8 mm plus a 1 mm gap before the five 5 mm rows.
    y += 9;
    for (int i = 0; i < 5; ++i, y += 5) {
        p.setFont(TGeometria::Fonte(7.5, true));
        p.drawText(g.Retangulo(0, y, primeira, 5), Qt::AlignLeft | Qt::AlignVCenter, linhas[i]);
        p.setFont(TGeometria::Fonte(7.5));
        for (int j = 0; j < 4; ++j)
            p.drawText(g.Retangulo(primeira + j * largura, y, largura - 2, 5), Qt::AlignRight | Qt::AlignVCenter,
                       c.Financeiro[i][j]);
    }
    y += 3;
    Rotulado(p, g, 0, y, 95, QStringLiteral("Valor Trabalhador: "), c.ValorTrabalhador);
    Rotulado(p, g, 95, y, L - 95, QStringLiteral("Valor Devido pela Empresa: "), c.ValorEmpresa);
    y += 5;
    p.setFont(TGeometria::Fonte(7, false));
    p.drawText(g.Retangulo(0, y, L, 4.5), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Cabe ao trabalhador os valores de Depósito e JAM"));
    // Unpaid guides end after the financial note; only a receipt gets the bank, agency and payment
    // date.
    if (!c.Quitada)
        return;
    y = Bloco(p, g, y + 7, QStringLiteral("Informações de Pagamento da Guia"));
    Rotulado(p, g, 0, y, 95, QStringLiteral("Banco/Agência:"), c.BancoAgencia);
    Rotulado(p, g, 95, y, L - 95, QStringLiteral("Data de Quitação:"), c.Quitacao);
}
