/*
 * Stores and clears the findings of one exchange-file kind, and resets the line counters and lines
 * between runs. GravarInconsistencia copies a finding's context into one reused TInconsistencia
 * record, stores it, and leaves the finding's number in CodigoErro.
 */
#include "exchange/TArquivo.h"

#include "model/TInconsistencia.h"
#include "util/ENegocio.h"

TArquivo::TArquivo(TIbxUtils& banco, int numeroArquivo, QString prefixoMensagem)
    : TNegocio(banco), PrefixoMensagem(std::move(prefixoMensagem)), NumeroArquivo(numeroArquivo),
      FInconsistencia(std::make_unique<TInconsistencia>(banco))
{
    // Qualified, so this class's reset runs here, never a subclass override.
    TArquivo::Inicializar();
}

TArquivo::~TArquivo() = default;

void TArquivo::Inicializar()
{
    ContadorLinhas = ContadorRegistros = 0;
    Linhas.clear();
}

void TArquivo::Limpar() {}

void TArquivo::LimparInconsistencias() { ExcluirInconsistencias(*Utils, NumeroArquivo); }

void TArquivo::GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha)
{
    TInconsistencia& r = *FInconsistencia;
    // The same record serves every finding; clearing it keeps fields from the previous finding out
    // of this one.
    r.Limpar();
    r.NumeroArquivo = NumeroArquivo;
    r.NumeroMensagem = mensagem;
    r.LinhaErro = linha;
    r.ConteudoCampo = dados.Conteudo;
    r.Registro = dados.Registro;
    r.NomeEmpregado = dados.NomeEmpregado;
    r.DataAdmissao = dados.DataAdmissao;
    r.Categoria = dados.Categoria;
    r.PIS = dados.PIS;
    r.NomeEmpresa = dados.NomeEmpresa;
    r.InscricaoEmpresa = dados.InscricaoEmpresa;
    r.TipoInscricaoEmpresa = dados.TipoInscricaoEmpresa;
    r.NomeResponsavel = dados.NomeResponsavel;
    r.InscricaoResponsavel = dados.InscricaoResponsavel;
    r.TipoInscricaoResponsavel = dados.TipoInscricaoResponsavel;
    if (r.Incluir() == TInconsistencia::MensagemInexistente) {
        CodigoErro = QStringLiteral("0396");
        throw ENegocio::ComCodigo(CodigoErro);
    }
    // Padded to four digits, so message 151 becomes "0151".
    CodigoErro = QString::number(mensagem).rightJustified(4, u'0');
}
