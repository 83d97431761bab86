/*
 * Runs the movement commands of drav-cli on the run's context. Each Executar checks its arguments
 * and reads a scope of bonds with LerEscopoMovimento where it needs one. It then calls the
 * movement rules in ComandosMovimento, FechamentoMovimento or TSimulacao with the context's
 * database and payment date. Counts and reports go to the output stream, and findings and refusals
 * go to the error stream. Abrir stores the payment date and has the context read it again, and the
 * other commands pass contexto.DataPagamento on.
 */
#include "app/cli/TComandosMovimento.h"

#include "app/ComandosMovimento.h"
#include "app/FechamentoMovimento.h"
#include "app/TContexto.h"
#include "app/cli/EscopoMovimento.h"
#include "app/cli/JsonCalculo.h"
#include "app/cli/TComandoGerarArquivo.h"
#include "db/TIbxUtils.h"
#include "exchange/TSimulacao.h"
#include "model/TAberturaRecolhimento.h"
#include "model/TParticipacao.h"
#include "model/TResponsavel.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <algorithm>

using U = TUtilitarios;

namespace {

// These are the exit codes returned by every Executar here: 1 when a movement rule or a missing
// confirmation refuses, and 2 for bad arguments or a scope that cannot be read.
constexpr int Sucesso = 0;
constexpr int Recusado = 1;
constexpr int FalhaUso = 2;

// Removes the flag; whether it was there.
bool Opcao(QStringList& argumentos, const char* opcao) { return argumentos.removeAll(QLatin1String(opcao)) > 0; }

// Pads the registration number with zeros to 14 digits when the type is 1, and to 12 digits for
// any other type.
QString Inscricao(int tipo, qint64 inscricao)
{
    return U::CompletarZeros(QString::number(inscricao), tipo == 1 ? 14 : 12);
}

// Builds one JSON object with the payment date, the grand total and a companies array. Each bond
// is serialized by VinculoJson through TVinculoCalculadoCli::De. Amounts are written as strings
// with two decimals, and only tipoInscricao is a bare number.
QString SimulacaoJson(const TSimulacao& s)
{
    QStringList empresas;
    for (const TEmpresaSimulada& e : s.Empresas) {
        QStringList vinculos;
        for (const TVinculoSimulado& v : e.Vinculos)
            vinculos << VinculoJson(TVinculoCalculadoCli::De(v.Chave, true, v.Resultado));
        // The first arg(int) fills %1, and the four-argument arg then fills %2 to %5 in one pass,
        // so text already inserted is not scanned again for placeholders.
        empresas << QStringLiteral("{\"tipoInscricao\":%1,\"inscricao\":%2,\"nome\":%3,\"total\":%4,\"vinculos\":[%5]}")
                        .arg(e.TipoInscricao)
                        .arg(TextoJson(Inscricao(e.TipoInscricao, e.Inscricao)), TextoJson(e.Nome.trimmed()),
                             TextoJson(e.Total.Texto(2)), vinculos.join(u','));
    }
    return QStringLiteral("{\"dataPagamento\":%1,\"total\":%2,\"empresas\":[%3]}\n")
        .arg(TextoJson(DataCli(s.DataPagamento)), TextoJson(s.Total().Texto(2)), empresas.join(u','));
}

// Appended straight into the text, `largura` columns wide: the padding goes
// first to the right, after the value to the left; a longer value is kept whole.
void Alinhado(QString& texto, QStringView valor, qsizetype largura, bool direita, QChar preenchimento = u' ')
{
    // The padding is clamped at zero. For example, PIS 123 at width 11 with '0' gives falta = 8,
    // so eight zeros come before 123 and the result is 11 characters.
    const qsizetype falta = std::max<qsizetype>(0, largura - valor.size());
    if (direita)
        texto.resize(texto.size() + falta, preenchimento);
    texto += valor;
    if (!direita)
        texto.resize(texto.size() + falta, preenchimento);
}

QString SimulacaoTexto(const TSimulacao& s)
{
    // Appended in place, piece by piece: one line per bond, thousands of them.
    QString texto;
    // Reserves an estimate of 128 characters per bond line plus four per company for its header
    // and total lines. For example, 10 bonds in 2 companies give 128 × (10 + 8) = 2304.
    texto.reserve(128 * (s.QuantidadeVinculos() + 4 * static_cast<qsizetype>(s.Empresas.size())));
    texto += QStringLiteral("Data prevista de pagamento: ") + DataCli(s.DataPagamento) + u'\n';
    for (const TEmpresaSimulada& e : s.Empresas) {
        // Each company starts after a blank line with its padded registration and upper-cased
        // name, followed by the column header whose widths match the Alinhado calls below.
        texto += QStringLiteral("\nEmpresa ") + Inscricao(e.TipoInscricao, e.Inscricao) + u' '
            + e.Nome.trimmed().toUpper()
            + QStringLiteral("\n  PIS          Nome                                     Anterior   Rescisão      Aviso"
                             "      Multa       Total\n");
        for (const TVinculoSimulado& v : e.Vinculos) {
            texto += QLatin1String("  ");
            // Zero-padding to 11 digits keeps the leading zeros that QString::number drops.
            Alinhado(texto, QString::number(v.Chave.PIS), 11, true, u'0');
            texto += QLatin1String("  ");
            const QString nome = v.Nome.trimmed().toUpper();
            // The name is cut to 36 characters and then padded to 36, so the amount columns stay
            // aligned for long and short names alike.
            Alinhado(texto, QStringView(nome).left(36), 36, false);
            // The four entries of Somas follow the header order Anterior, Rescisão, Aviso and
            // Multa, each right-aligned in 10 columns after one space.
            for (int i = 0; i < 4; ++i) {
                texto += u' ';
                Alinhado(texto, U::FormatarMoeda(v.Somas[static_cast<size_t>(i)]), 10, true);
            }
            texto += u' ';
            Alinhado(texto, U::FormatarMoeda(v.Total()), 11, true);
            texto += u'\n';
        }
        texto += QStringLiteral("  Total da empresa: ") + U::FormatarMoeda(e.Total) + u'\n';
    }
    texto += QStringLiteral("\nTotal a recolher: ") + U::FormatarMoeda(s.Total()) + QStringLiteral(" (")
        + QString::number(s.QuantidadeVinculos()) + QStringLiteral(" vínculos)\n");
    return texto;
}

} // namespace

// Accepts exactly one typed date. ValidarDataPagamento returns a code. A code matched by
// RecusadaSemMensagem is reported here with exit 1. Any other non-empty code is thrown as the
// catalogue message "FE" + code, with parametro as its only argument when set. Only an empty code
// stores the date.
int TComandoAbrir::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    if (argumentos.size() != 1) {
        erros << "uso: drav-cli abrir DD/MM/AAAA\n";
        return FalhaUso;
    }
    const TDateTime data = U::DataDigitada(argumentos[0]);
    QString parametro;
    const QString codigo = ValidarDataPagamento(contexto.Banco(), contexto.DataEditalProrata, data, parametro);
    if (RecusadaSemMensagem(codigo)) {
        erros << "A data " << argumentos[0] << " não é uma data de recolhimento da tabela de índices carregada.\n";
        return Recusado;
    }
    if (!codigo.isEmpty())
        throw ENegocio::ComCodigo(QStringLiteral("FE") + codigo,
                                  parametro.isEmpty() ? QStringList() : QStringList{parametro});
    // The current record is loaded before the date is replaced and saved. The context then reads
    // its payment date again, so later steps in this run see the new date.
    TResponsavel responsavel(contexto.Banco());
    responsavel.CarregarResponsavel();
    responsavel.DataRecolhimento = data;
    responsavel.GravarDataPagamento();
    contexto.LerDataPagamento();
    saida << "Movimento aberto com a data de pagamento " << U::DataParaTexto(data) << ".\n";
    return Sucesso;
}

int TComandoMarcar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    QStringList a = argumentos;
    // "--sim" is removed first so that the scope parser receives only the scope words.
    const bool sim = Opcao(a, "--sim");
    const auto escopo = LerEscopoMovimento(contexto.Banco(), a, erros);
    if (!escopo) {
        erros << "uso: drav-cli marcar " << UsoEscopoMovimento << " [--sim]\n";
        return FalhaUso;
    }
    TIbxUtils& banco = contexto.Banco();
    // The account-situation question only exists when a payment date is open. Its text is the
    // catalogue number shown after "FE".
    const QString aviso = contexto.DataPagamento > 0
        ? TParticipacao(banco, contexto.DataPagamento).AvisoSituacaoConta(*escopo)
        : QString();
    if (!aviso.isEmpty())
        erros << "Pergunta FE" << aviso << " respondida " << (sim ? "Sim" : "Não (use --sim para responder Sim)")
              << ".\n";
    // Marking goes ahead when there is no question or when --sim answered Sim.
    const bool resposta = aviso.isEmpty() || sim;
    // A scope with a PIS names a single bond. It is marked through MarcarVinculo, reports only
    // whether it was marked, and exits 0 even when nothing was marked.
    if (escopo->PIS > 0) {
        ComandosMovimento::MarcarVinculo(banco, contexto.DataPagamento, *escopo, resposta);
        saida << (resposta ? "Vínculo marcado.\n" : "Nada foi marcado.\n");
        return Sucesso;
    }
    const TResultadoMarcacao r = ComandosMovimento::Marcar(banco, contexto.DataPagamento, *escopo, resposta);
    saida << "Marcados: " << r.Marcados << "\nRecusados: " << r.Recusados << '\n';
    // Any refused bond prints the movement's findings and turns the exit code into 1.
    if (r.Recusados == 0)
        return Sucesso;
    MostrarInconsistenciasMovimento(contexto.Banco(), erros);
    return Recusado;
}

int TComandoDesmarcar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                QTextStream& erros)
{
    const auto escopo = LerEscopoMovimento(contexto.Banco(), argumentos, erros);
    if (!escopo) {
        erros << "uso: drav-cli desmarcar " << UsoEscopoMovimento << '\n';
        return FalhaUso;
    }
    saida << "Desmarcados: " << ComandosMovimento::Desmarcar(contexto.Banco(), contexto.DataPagamento, *escopo) << '\n';
    return Sucesso;
}

int TComandoRetirar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                              QTextStream& erros)
{
    QStringList a = argumentos;
    const bool sim = Opcao(a, "--sim");
    // With no arguments the scope is an empty key, which stands for every bond. The scope is read
    // before --sim is checked, so bad words give exit 2 rather than 1.
    const auto escopo = a.isEmpty() ? std::optional<TChaveVinculo>(TChaveVinculo{})
                                    : LerEscopoMovimento(contexto.Banco(), a, erros);
    if (!escopo) {
        erros << "uso: drav-cli retirar [" << UsoEscopoMovimento << "] --sim\n";
        return FalhaUso;
    }
    // Without --sim the command stops with exit 1 before any call that changes the movement.
    if (!sim) {
        erros << "Confirma a retirada da participação de movimento? Não (use --sim para confirmar); nada foi "
                 "alterado.\n";
        return Recusado;
    }
    saida << "Retirados: " << ComandosMovimento::RetirarFechamento(contexto.Banco(), contexto.DataPagamento, *escopo)
          << '\n';
    return Sucesso;
}

int TComandoFechar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    if (!argumentos.isEmpty()) {
        erros << "uso: drav-cli fechar\n";
        return FalhaUso;
    }
    // The certificate check runs before the participant check, and each refusal returns 1 without
    // generating a file. Only when both pass does the file generation run, with no arguments.
    if (const auto recusa = FechamentoMovimento::RecusaCertificado(contexto)) {
        U::MostrarAvisos({*recusa});
        return Recusado;
    }
    if (FechamentoMovimento::VerificarParticipantes(contexto) > 0) {
        MostrarInconsistenciasMovimento(contexto.Banco(), erros);
        U::MostrarMensagem(QStringLiteral("FE0368"), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        return Recusado;
    }
    return TComandoGerarArquivo().Executar(contexto, {}, saida, erros);
}

int TComandoSimular::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                              QTextStream& erros)
{
    QStringList a = argumentos;
    const bool json = Opcao(a, "--json");
    // Stripping the dashes turns "--empresa" into "empresa", which LerEscopoMovimento reads.
    if (!a.isEmpty() && (a[0] == QLatin1String("--empresa") || a[0] == QLatin1String("--vinculo")))
        a[0] = a[0].mid(2); // the words of the other movement commands are taken as well
    const auto escopo = a.isEmpty() ? std::optional<TChaveVinculo>(TChaveVinculo{})
                                    : LerEscopoMovimento(contexto.Banco(), a, erros);
    if (!escopo) {
        erros << "uso: drav-cli simular [--json] [--empresa INSCRICAO | --vinculo TIPO INSCRICAO PIS CATEGORIA "
                 "ADMISSAO]\n";
        return FalhaUso;
    }
    const TSimulacao s = TSimulacao::Simular(contexto.Banco(), contexto.DataPagamento, contexto.DataEditalProrata,
                                             *escopo);
    // Any bond that failed leaves the findings and message FE0368 and exit 1, with no totals
    // printed.
    if (s.Falhas > 0) {
        MostrarInconsistenciasMovimento(contexto.Banco(), erros);
        U::MostrarMensagem(QStringLiteral("FE0368"), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        return Recusado;
    }
    // An empty simulation is reported as message FE0238 and still exits 1.
    if (s.Empresas.empty()) {
        U::MostrarMensagem(QStringLiteral("FE0238"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
        return Recusado;
    }
    saida << (json ? SimulacaoJson(s) : SimulacaoTexto(s));
    return Sucesso;
}
