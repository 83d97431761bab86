/*
 * Builds the landscape inconsistency listings from the rows TInconsistencia lists for one file
 * kind. Montar checks the kind and loads the rows, then chooses the load or closing title. It
 * takes the header line from Responsavel and walks the rows, adding a company heading wherever the
 * company changes and one detail row per finding through Detalhe and Descricao. The closing kind
 * (InconsistenciaMovimento) drops the record and error-line columns, and its responsible line
 * comes from LinhaResponsavel instead of the first row.
 */
#include "reports/TRelInconsistencia.h"

#include "db/TIbxUtils.h"
#include "model/TInconsistencia.h"
#include "reports/FormatosRelatorio.h"
#include "reports/TRelCadastro.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;
namespace F = FormatoRelatorio;

namespace {

// Message number whose description, on the closing report only, gets the prorata period of the
// edict date appended in Descricao.
constexpr int MensagemProrata = 201;

// Headings and widths of the columns, in the order Detalhe pushes its cells: a column added or
// removed here needs the matching cell there. The widths add up to 104 for load reports and 90 for
// the closing one.
std::vector<TColunaListagem> Colunas(bool fechamento)
{
    std::vector<TColunaListagem> c;
    if (!fechamento)
        c.push_back({QStringLiteral("REGISTRO"), 7});
    c.push_back({QStringLiteral("CONTEÚDO DO CAMPO"), 20});
    if (!fechamento)
        c.push_back({QStringLiteral("LINHA DO ERRO"), 7, Qt::AlignRight});
    c.push_back({QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO"), 33});
    c.push_back({QStringLiteral("TRABALHADOR"), 18});
    c.push_back({QStringLiteral("PIS/PASEP"), 9});
    c.push_back({QStringLiteral("ADMISSÃO"), 7});
    c.push_back({QStringLiteral("CAT"), 3});
    return c;
}

} // namespace

TRelInconsistencia::TRelInconsistencia(TIbxUtils& banco, TDateTime dataEditalProrata)
    : FBanco(banco), FDataEdital(dataEditalProrata)
{
}

QString TRelInconsistencia::RotuloArquivo(int tipo)
{
    switch (tipo) {
    case InconsistenciaFolha:
        return QStringLiteral("FOLHA DE PAGAMENTO");
    case InconsistenciaSaldo:
        return QStringLiteral("ARQUIVO SALDO RESCISÓRIO");
    case InconsistenciaChave:
        return QStringLiteral("ARQUIVO OCORRÊNCIA CHAVE IDENTIFICAÇÃO");
    case InconsistenciaGuiaProcessada:
        return QStringLiteral("ARQUIVO GUIAS PROCESSADAS");
    default:
        return {};
    }
}

bool TRelInconsistencia::ExisteInconsistencia()
{
    // The query object exists only to answer this; it is not kept.
    return TInconsistencia(FBanco).Listar(QString::number(InconsistenciaMovimento));
}

TListagem TRelInconsistencia::Montar(int tipo)
{
    TInconsistencia linhas(FBanco);
    // Thanks to the short-circuit, Listar runs only for a kind inside
    // InconsistenciaFolha..InconsistenciaGuiaProcessada. Out-of-range kinds and kinds without rows
    // raise the same RE0086.
    if (tipo < InconsistenciaFolha || tipo > InconsistenciaGuiaProcessada || !linhas.Listar(QString::number(tipo)))
        throw ENegocio::ComCodigo(QStringLiteral("RE0086"));
    const bool fechamento = tipo == InconsistenciaMovimento;
    TListagem r(QPageLayout::Landscape,
                fechamento ? QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO")
                           : QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"),
                F::LinhaVersao(FBanco));
    // RotuloArquivo has no case for the closing kind, so that report's subtitle is empty.
    r.Subtitulo = RotuloArquivo(tipo);
    r.Colunas = Colunas(fechamento);
    // Responsavel reads the row current before the loop advances, so the first listed row names
    // the responsible party for the whole report.
    r.Cabecalho << Responsavel(linhas, fechamento);
    // One heading per run of rows of a company; none for rows without one.
    QString empresa;
    bool primeira = true;
    for (; !linhas.Fim(); linhas.Proximo()) {
        const QString inscricao = linhas.InscricaoEmpresa.trimmed();
        // Headings follow changes between consecutive rows, not distinct companies: for rows A, A,
        // "", A this prints heading A, no heading for the blank row, then heading A again.
        if (primeira || inscricao != empresa) {
            empresa = inscricao;
            if (!inscricao.isEmpty()) {
                QString cabecalho = QStringLiteral("EMPRESA: ")
                    + F::InscricaoEmpresa(linhas.TipoInscricaoEmpresa, inscricao);
                if (!linhas.NomeEmpresa.trimmed().isEmpty())
                    cabecalho += QStringLiteral(" - ") + linhas.NomeEmpresa.trimmed();
                r.Grupo({cabecalho});
            }
        }
        primeira = false;
        r.Detalhe(Detalhe(linhas, fechamento));
    }
    return r;
}

QString TRelInconsistencia::Responsavel(const TInconsistencia& primeira, bool fechamento)
{
    if (fechamento)
        return LinhaResponsavel(FBanco);
    return QStringLiteral("RESPONSÁVEL: ")
        + F::Inscricao(primeira.TipoInscricaoResponsavel, primeira.InscricaoResponsavel) + QStringLiteral(" - ")
        + primeira.NomeResponsavel.trimmed();
}

QString TRelInconsistencia::Descricao(int numero, const QString& texto, const QString& conteudo, bool fechamento) const
{
    QString descricao = TInconsistencia::PreencherMensagem(numero, texto.trimmed(), conteudo, FDataEdital);
    // Only the closing report appends the period; the load reports print the filled message alone.
    if (numero == MensagemProrata && fechamento)
        descricao += u' ' + U::PeriodoProrata(FDataEdital, false);
    return QString::number(numero) + QStringLiteral(" - ") + descricao;
}

QStringList TRelInconsistencia::Detalhe(const TInconsistencia& linha, bool fechamento) const
{
    // A date field read as the empty date comes back as the zero date's text.
    QString conteudo = linha.ConteudoCampo.trimmed();
    if (conteudo == QLatin1String("30/12/1899"))
        conteudo = QStringLiteral("00000000");
    QStringList celulas;
    if (!fechamento)
        celulas << linha.Registro.trimmed();
    celulas << conteudo;
    if (!fechamento)
        celulas << (linha.LinhaErro ? QString::number(linha.LinhaErro) : QString());
    // The description receives the raw ConteudoCampo, untrimmed and without the zero-date
    // conversion applied to the cell above.
    celulas << Descricao(linha.NumeroMensagem, linha.Campo(QStringLiteral("DE_MENSAGEM")).AsString(),
                         linha.ConteudoCampo, fechamento)
            << linha.NomeEmpregado.trimmed() << F::Pis(linha.PIS)
            << F::Data(linha.Campo(QStringLiteral("DT_ADMISSAO_INCONSISTENCIA"))) << linha.Categoria.trimmed();
    return celulas;
}
