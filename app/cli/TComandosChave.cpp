/*
 * Implements two key-occurrence commands: listing the loaded files or one file's companies and
 * workers, and deleting whole files or companies of one file. Each command first parses its
 * arguments and returns exit code 2 on a usage error before reading the database. It then calls
 * Faltando, so an unknown file or company line is reported before anything is listed or deleted.
 * Listing goes through Arquivos or Empresas, which write text per row or, with --json, build one
 * compact JSON array that is written after the loop. Deletion is delegated to ComandosConsulta.
 */
#include "app/cli/TComandosChave.h"

#include "app/ComandosConsulta.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "model/OcorrenciasChave.h"
#include "util/TUtilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using U = TUtilitarios;

namespace {

constexpr int Sucesso = 0;
constexpr int Falha = 2;

// DataNula becomes an empty string, so a missing date prints blank in text and as "" in JSON
// instead of a formatted null date.
QString Data(TDateTime data) { return data == DataNula ? QString() : U::DataParaTexto(data); }

QJsonObject Json(const TResponsavelHmlgo& r)
{
    // Numbers such as Inscricao go out as strings, so they never pass through JSON's double-valued
    // numbers.
    return {{QStringLiteral("arquivo"), r.Arquivo},
            {QStringLiteral("estado"), r.Estado},
            {QStringLiteral("tipoInscricao"), r.TipoInscricao},
            {QStringLiteral("inscricao"), QString::number(r.Inscricao)},
            {QStringLiteral("razaoSocial"), r.RazaoSocial},
            {QStringLiteral("recebimento"), Data(r.Retorno)},
            {QStringLiteral("mensagem"), r.Mensagem}};
}

QJsonObject Json(const TEmpregadoHmlgo& t)
{
    // The key and message code are trimmed of surrounding blanks, the same as in the text output
    // of Empresas.
    return {{QStringLiteral("linha"), t.Linha},
            {QStringLiteral("pis"), QString::number(t.PIS)},
            {QStringLiteral("nome"), t.Nome},
            {QStringLiteral("admissao"), Data(t.DataAdmissao)},
            {QStringLiteral("categoria"), t.Categoria},
            {QStringLiteral("chave"), t.ChaveIdentificacao.trimmed()},
            {QStringLiteral("validadeGuia"), Data(t.ValidadeGuia)},
            {QStringLiteral("codigoMensagem"), t.CodigoMensagem.trimmed()},
            {QStringLiteral("mensagem"), t.Mensagem}};
}

// In text mode each file row is printed as it is read. In JSON mode the array is written only
// after the loop, so an empty register still prints "[]".
void Arquivos(TIbxUtils& banco, bool json, QTextStream& saida)
{
    QJsonArray itens;
    for (const TResponsavelHmlgo& r : OcorrenciasChave::Responsaveis(banco)) {
        if (json)
            itens.append(Json(r));
        else
            saida << r.Arquivo << '\t' << r.Estado << '\t' << r.TipoInscricao << ' ' << r.Inscricao << '\t'
                  << r.RazaoSocial << '\t' << Data(r.Retorno) << '\n';
    }
    if (json)
        saida << QString::fromUtf8(QJsonDocument(itens).toJson(QJsonDocument::Compact)) << '\n';
}

void Empresas(TIbxUtils& banco, const QString& arquivo, bool json, QTextStream& saida)
{
    QJsonArray itens;
    for (const TEmpresaHmlgo& e : OcorrenciasChave::Empresas(banco, arquivo)) {
        // Each company line's workers are fetched before the output mode is chosen, so both modes
        // read the same rows.
        const QList<TEmpregadoHmlgo> trabalhadores = OcorrenciasChave::Trabalhadores(banco, arquivo, e.Linha);
        if (!json) {
            saida << "Empresa linha " << e.Linha << ": " << e.TipoInscricao << ' ' << e.Inscricao << ' '
                  << e.RazaoSocial << " (identificador " << e.IdentificadorGuia << ") " << e.Mensagem << '\n';
            for (const TEmpregadoHmlgo& t : trabalhadores)
                saida << "  linha " << t.Linha << ": " << t.PIS << ' ' << t.Nome << ' ' << Data(t.DataAdmissao) << ' '
                      << t.Categoria << " chave " << t.ChaveIdentificacao.trimmed() << ' ' << t.CodigoMensagem.trimmed()
                      << ' ' << t.Mensagem << '\n';
            // Text mode skips the JSON building below; nothing is gathered in itens, and the final
            // write is skipped too.
            continue;
        }
        QJsonArray lista;
        for (const TEmpregadoHmlgo& t : trabalhadores)
            lista.append(Json(t));
        itens.append(QJsonObject{{QStringLiteral("linha"), e.Linha},
                                 {QStringLiteral("tipoInscricao"), e.TipoInscricao},
                                 {QStringLiteral("inscricao"), QString::number(e.Inscricao)},
                                 {QStringLiteral("razaoSocial"), e.RazaoSocial},
                                 {QStringLiteral("identificador"), QString::number(e.IdentificadorGuia)},
                                 {QStringLiteral("mensagem"), e.Mensagem},
                                 {QStringLiteral("trabalhadores"), lista}});
    }
    if (json)
        saida << QString::fromUtf8(QJsonDocument(itens).toJson(QJsonDocument::Compact)) << '\n';
}

// A file key is the load's number.
bool ArquivoValido(const QString& arquivo)
{
    bool numero = false;
    // toLongLong returns 0 on failure, so "abc" (0, not a number), "0" and "-3" are all refused,
    // while "12" gives 12 > 0 and is accepted.
    return arquivo.toLongLong(&numero) > 0 && numero;
}

bool ArquivoExiste(TIbxUtils& banco, const QString& arquivo)
{
    // Scans every loaded file and compares trimmed text, not numbers, so "012" does not match a
    // file stored as "12".
    for (const TResponsavelHmlgo& r : OcorrenciasChave::Responsaveis(banco))
        if (r.Arquivo.trimmed() == arquivo.trimmed())
            return true;
    return false;
}

bool EmpresaExiste(TIbxUtils& banco, const QString& arquivo, int linha)
{
    for (const TEmpresaHmlgo& e : OcorrenciasChave::Empresas(banco, arquivo))
        if (e.Linha == linha)
            return true;
    return false;
}

// What is not stored is said before anything is deleted, never as a database failure.
bool Faltando(TIbxUtils& banco, const QStringList& arquivos, const QList<int>& linhas, QTextStream& erros)
{
    // Files are checked before company lines, and the first one missing ends the check with one
    // message.
    for (const QString& arquivo : arquivos)
        if (!ArquivoExiste(banco, arquivo)) {
            erros << "drav-cli: não há ocorrência de chave carregada com o arquivo " << arquivo
                  << " (veja drav-cli chaves). Nada foi excluído.\n";
            return true;
        }
    // Lines are checked only against the first file. TComandoExcluirChave passes lines only when
    // exactly one file was given, and TComandoChaves passes none.
    for (int linha : linhas)
        if (!EmpresaExiste(banco, arquivos[0], linha)) {
            erros << "drav-cli: o arquivo " << arquivos[0] << " não tem empresa na linha " << linha
                  << " (veja drav-cli chaves " << arquivos[0] << "). Nada foi excluído.\n";
            return true;
        }
    return false;
}

} // namespace

int TComandoChaves::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    QStringList a = argumentos;
    // removeAll strips every "--json" wherever it appears. What remains must be nothing or one
    // valid file number.
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    if (a.size() > 1 || (a.size() == 1 && !ArquivoValido(a[0]))) {
        erros << "uso: drav-cli chaves [ARQUIVO] [--json]: ARQUIVO é o número do arquivo carregado\n";
        return Falha;
    }
    // Checking existence here makes an unknown file exit with 2 instead of printing an empty
    // company list.
    if (a.size() == 1 && Faltando(contexto.Banco(), a, {}, erros))
        return Falha;
    if (a.isEmpty())
        Arquivos(contexto.Banco(), json, saida);
    else
        Empresas(contexto.Banco(), a[0], json, saida);
    return Sucesso;
}

int TComandoExcluirChave::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                   QTextStream& erros)
{
    const qsizetype empresa = argumentos.indexOf(QStringLiteral("--empresa"));
    QList<int> linhas;
    // The first "--empresa" cannot come first, because there would be no file. When it is present,
    // at least one token must follow it. For "5 --empresa 3 4", empresa is 1, the file is "5" and
    // the lines are 3 and 4.
    bool ok = empresa != 0 && !argumentos.isEmpty() && (empresa < 0 || empresa + 1 < argumentos.size());
    // Without "--empresa", mid starts at the list's size and yields no lines.
    for (const QString& l : argumentos.mid(empresa < 0 ? argumentos.size() : empresa + 1)) {
        bool numero = false;
        linhas << l.toInt(&numero);
        // Every line must be an integer above zero. Once ok is false it stays false, and the loop
        // still converts the remaining tokens.
        ok = ok && numero && linhas.back() > 0;
    }
    const QStringList arquivos = argumentos.mid(0, empresa < 0 ? argumentos.size() : empresa);
    for (const QString& arquivo : arquivos)
        ok = ok && ArquivoValido(arquivo);
    // Company deletion allows exactly one file, so "5 6 --empresa 3" is a usage error.
    if (!ok || (empresa > 0 && arquivos.size() != 1)) {
        erros << "uso: drav-cli excluir-chave ARQUIVO... | ARQUIVO --empresa LINHA...\n";
        return Falha;
    }
    // The existence check runs before either delete, so a bad argument deletes nothing.
    if (Faltando(contexto.Banco(), arquivos, linhas, erros))
        return Falha;
    if (linhas.isEmpty())
        ComandosConsulta::ExcluirOcorrenciasChave(contexto.Banco(), arquivos);
    else
        ComandosConsulta::ExcluirEmpresasChave(contexto.Banco(), arquivos[0], linhas);
    // The count comes from the arguments, not the database, so a file given twice is counted
    // twice.
    saida << (linhas.isEmpty() ? arquivos.size() : linhas.size())
          << (linhas.isEmpty() ? " arquivo(s) excluído(s).\n" : " empresa(s) excluída(s).\n");
    return Sucesso;
}
