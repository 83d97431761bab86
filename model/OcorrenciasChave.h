#pragma once

#include "util/Datas.h"

#include <QList>
#include <QString>

class TIbxUtils;

// A loaded identification key occurrence file: the operator's answer for one
// responsible party. IC_ESTADO_HMLGO: "0" without power of attorney, "1"
// accepted, "2" rejected.
struct TResponsavelHmlgo {
    QString Arquivo; // NU_IDENTIFICADOR_ARQUIVO, the load's key
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    TDateTime Retorno = DataNula; // TS_RETORNO_ARQUIVO, the file's generation date
    QString CodigoMensagem;
    QString Mensagem;
    QString Estado;
};

// A company record of a loaded file, keyed by its line in the file.
struct TEmpresaHmlgo {
    QString Arquivo;
    int Linha = 0; // NU_LINHA_ARQUIVO_EMPRESA
    qint64 IdentificadorGuia = 0;
    qint64 Estabelecimento = 0;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    QString CodigoMensagem;
    QString Mensagem;
};

// A worker record, below the company record it followed.
struct TEmpregadoHmlgo {
    QString Arquivo;
    int LinhaEmpresa = 0;
    int Linha = 0; // NU_LINHA_ARQUIVO_EMPREGADO
    qint64 IdentificadorGuia = 0;
    qint64 Estabelecimento = 0;
    qint64 PIS = 0;
    TDateTime DataAdmissao = DataNula;
    int Categoria = 0;
    qint64 Empregado = 0;
    QString Nome;
    QString CodigoSaque;
    TDateTime ValidadeGuia = DataNula;
    QString ChaveIdentificacao; // CO_HOMOLOGACAO_VORNA
    QString BaseDados;
    QString CodigoMensagem;
    QString Mensagem;
    QString CodigoMovimentacao;
    TDateTime DataMovimentacao = DataNula;
};

// The stored key occurrence files: their rows, in the order of the file, and
// their deletes (a file takes its companies and workers along, a company its
// workers, through the tables' cascading keys). Storage failures raise.
namespace OcorrenciasChave {

// A new file key from the sequence; taken once per loaded file.
QString NovoArquivo(TIbxUtils& banco);
void Incluir(TIbxUtils& banco, const TResponsavelHmlgo& r);
void Incluir(TIbxUtils& banco, const TEmpresaHmlgo& e);
void Incluir(TIbxUtils& banco, const TEmpregadoHmlgo& t);

// Every loaded file, oldest first.
QList<TResponsavelHmlgo> Responsaveis(TIbxUtils& banco);
QList<TEmpresaHmlgo> Empresas(TIbxUtils& banco, const QString& arquivo);
QList<TEmpregadoHmlgo> Trabalhadores(TIbxUtils& banco, const QString& arquivo, int linhaEmpresa);
// The workers of a file with that PIS, in the order of the file.
QList<TEmpregadoHmlgo> TrabalhadoresDoPIS(TIbxUtils& banco, const QString& arquivo, qint64 pis);

// Each deletes in the caller's unit of work and raises ENegocio "0144" when a
// row is already gone.
void Excluir(TIbxUtils& banco, const QString& arquivo);
void ExcluirEmpresa(TIbxUtils& banco, const QString& arquivo, int linha);

} // namespace OcorrenciasChave
