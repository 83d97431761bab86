/*
 * Loads an exchange file's lines into Linhas, either from NomeArquivo or from received bytes,
 * within Limites, and keeps the open flag and the 'L' mode that Fechar clears. AbrirLeitura and
 * AbrirConteudo both refuse a file that is already open, and both end in Abrir, which sets Linhas
 * and the open state together from the reader's result. CarregarLinhas refills Linhas without
 * touching that state.
 */
#include "exchange/TArquivoLido.h"

#include "util/TUtilitarios.h"

#include <QDir>
#include <QFileInfo>

bool TArquivoLido::ValidarArquivo(bool verificarAberto) const
{
    if (NomeArquivo.isEmpty() || !QFileInfo(NomeArquivo).absoluteDir().exists())
        return false;
    // With verificarAberto false, an open file still passes, as long as it has a name and its
    // folder exists.
    return !(verificarAberto && FAberto);
}

bool TArquivoLido::Abrir(const std::optional<QStringList>& linhas)
{
    Linhas = linhas.value_or(QStringList());
    FAberto = linhas.has_value();
    FModo = FAberto ? QChar(u'L') : QChar();
    return FAberto;
}

bool TArquivoLido::AbrirLeitura()
{
    if (!ValidarArquivo(true))
        return false;
    return Abrir(LerLinhasTroca(NomeArquivo, Limites));
}

bool TArquivoLido::AbrirConteudo(const QByteArray& bytes)
{
    if (FAberto)
        return false;
    return Abrir(DecodificarLinhasTroca(bytes, Limites));
}

bool TArquivoLido::CarregarLinhas()
{
    const auto linhas = LerLinhasTroca(NomeArquivo, Limites);
    Linhas = linhas.value_or(QStringList());
    return linhas.has_value();
}

void TArquivoLido::MarcarAberto()
{
    FAberto = true;
    FModo = u'L';
}

void TArquivoLido::Fechar()
{
    FAberto = false;
    FModo = QChar();
}

QString TArquivoLido::ErroFormatoData(const QString& texto)
{
    const bool inexistente = TUtilitarios::DataTextoInexistente(texto, 0);
    QString erro = ErroConversao;
    // ErroConversao is read only after the utility has checked the text, then cleared, so the next
    // date check starts with no leftover error.
    ErroConversao.clear();
    // The utility refuses a day that does not exist, so that a typed 31/02
    // never passes; in a file that day is a number, judged by its field's rule.
    const QString numero = texto.trimmed();
    // The error is dropped only when the utility finds no such day and the trimmed text is one to
    // eight digits; any other text keeps whatever ErroConversao held.
    if (inexistente && !numero.isEmpty() && numero.size() <= 8 && TUtilitarios::SoNumeros(numero))
        erro.clear();
    return erro;
}
