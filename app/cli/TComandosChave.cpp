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

QString Data(TDateTime data) { return data == DataNula ? QString() : U::DataParaTexto(data); }

QJsonObject Json(const TResponsavelHmlgo& r)
{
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
        const QList<TEmpregadoHmlgo> trabalhadores = OcorrenciasChave::Trabalhadores(banco, arquivo, e.Linha);
        if (!json) {
            saida << "Empresa linha " << e.Linha << ": " << e.TipoInscricao << ' ' << e.Inscricao << ' '
                  << e.RazaoSocial << " (identificador " << e.IdentificadorGuia << ") " << e.Mensagem << '\n';
            for (const TEmpregadoHmlgo& t : trabalhadores)
                saida << "  linha " << t.Linha << ": " << t.PIS << ' ' << t.Nome << ' ' << Data(t.DataAdmissao) << ' '
                      << t.Categoria << " chave " << t.ChaveIdentificacao.trimmed() << ' ' << t.CodigoMensagem.trimmed()
                      << ' ' << t.Mensagem << '\n';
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

} // namespace

int TComandoChaves::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    QStringList a = argumentos;
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    if (a.size() > 1) {
        erros << "uso: drav-cli chaves [ARQUIVO] [--json]\n";
        return Falha;
    }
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
    bool ok = empresa != 0 && !argumentos.isEmpty() && (empresa < 0 || empresa + 1 < argumentos.size());
    for (const QString& l : argumentos.mid(empresa < 0 ? argumentos.size() : empresa + 1)) {
        bool numero = false;
        linhas << l.toInt(&numero);
        ok = ok && numero && linhas.back() > 0;
    }
    const QStringList arquivos = argumentos.mid(0, empresa < 0 ? argumentos.size() : empresa);
    if (!ok || (empresa > 0 && arquivos.size() != 1)) {
        erros << "uso: drav-cli excluir-chave ARQUIVO... | ARQUIVO --empresa LINHA...\n";
        return Falha;
    }
    if (linhas.isEmpty())
        ComandosConsulta::ExcluirOcorrenciasChave(contexto.Banco(), arquivos);
    else
        ComandosConsulta::ExcluirEmpresasChave(contexto.Banco(), arquivos[0], linhas);
    saida << (linhas.isEmpty() ? arquivos.size() : linhas.size())
          << (linhas.isEmpty() ? " arquivo(s) excluído(s).\n" : " empresa(s) excluída(s).\n");
    return Sucesso;
}
