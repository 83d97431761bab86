#include "exchange/TArquivo.h"

#include "model/TInconsistencia.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFileInfo>

TArquivo::TArquivo(TIbxUtils& banco, int numeroArquivo, QString prefixoMensagem)
    : TNegocio(banco), PrefixoMensagem(std::move(prefixoMensagem)), NumeroArquivo(numeroArquivo),
      FInconsistencia(std::make_unique<TInconsistencia>(banco))
{
    TArquivo::Inicializar();
}

TArquivo::~TArquivo() = default;

void TArquivo::Inicializar()
{
    ContadorLinhas = ContadorRegistros = 0;
    Linhas.clear();
}

void TArquivo::Limpar() {}

bool TArquivo::ValidarArquivo(bool verificarAberto) const
{
    if (NomeArquivo.isEmpty() || !QFileInfo(NomeArquivo).absoluteDir().exists())
        return false;
    return !(verificarAberto && FAberto);
}

bool TArquivo::Abrir(const std::optional<QStringList>& linhas)
{
    Linhas = linhas.value_or(QStringList());
    FAberto = linhas.has_value();
    FModo = FAberto ? QChar(u'L') : QChar();
    return FAberto;
}

bool TArquivo::AbrirLeitura()
{
    if (!ValidarArquivo(true))
        return false;
    return Abrir(LerLinhasTroca(NomeArquivo, Limites));
}

bool TArquivo::AbrirConteudo(const QByteArray& bytes)
{
    if (FAberto)
        return false;
    return Abrir(DecodificarLinhasTroca(bytes, Limites));
}

bool TArquivo::CarregarLinhas()
{
    const auto linhas = LerLinhasTroca(NomeArquivo, Limites);
    Linhas = linhas.value_or(QStringList());
    return linhas.has_value();
}

void TArquivo::Fechar()
{
    FAberto = false;
    FModo = QChar();
}

void TArquivo::LimparInconsistencias() { ExcluirInconsistencias(*Utils, NumeroArquivo); }

void TArquivo::GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha)
{
    TInconsistencia& r = *FInconsistencia;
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
    CodigoErro = QString::number(mensagem).rightJustified(4, u'0');
}

QString TArquivo::ErroFormatoData(const QString& texto)
{
    const QString lida = TUtilitarios::ValidarDataTexto(texto, 0);
    QString erro = ErroConversao;
    ErroConversao.clear();
    // The utility refuses a day that does not exist, so that a typed 31/02
    // never passes; in a file that day is a number, judged by its field's rule.
    const QString numero = texto.trimmed();
    if (lida == QLatin1String("1") && !numero.isEmpty() && numero.size() <= 8 && TUtilitarios::SoNumeros(numero))
        erro.clear();
    return erro;
}
