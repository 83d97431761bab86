/*
 * Prepares an exchange file that has already been sent so it can be sent again. Every company
 * record "10" after the header gets a new free field at the end of its bar code, with the check
 * digit and the typed digits worked out again. Each old and new code is kept in order, so the
 * caller can match them. The header then gets a new file identifier made from `momento`. The
 * identifiers object is advanced once per company record.
 */
#include "exchange/NovaTransmissao.h"

#include "layout/LayoutRecolhimento.h"
#include "util/TIdentificadoresGuia.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

void Substituir(QString& linha, const Layout::TCampo& campo, const QString& valor)
{
    // The line keeps its width only when valor has exactly Largura characters.
    linha.replace(campo.Inicio - 1, campo.Largura, valor);
}

QString Campo(const QString& linha, const Layout::TCampo& campo) { return linha.mid(campo.Inicio - 1, campo.Largura); }

// A new free field in the company's bar code, and its check digit again.
QString NovoCodigo(const QString& codigo, const QString& inscricao, TIdentificadoresGuia& identificadores)
{
    const QString livre = identificadores.Proximo(inscricao);
    // The free field replaces the end of the code. A 10-character free field keeps the first 34
    // characters of the old code, giving 44 when the old code has at least 34.
    QString novo = codigo.left(44 - livre.size()) + livre;
    // Position 3, the fourth character, holds the check digit. It is computed over the other 43
    // characters: the first three and everything from the fifth on.
    novo[3] = QLatin1Char('0' + U::DigitoModulo11(novo.left(3) + novo.mid(4)));
    return novo;
}

} // namespace

TArquivoRetransmitido ReescreverParaNovaTransmissao(const QStringList& linhas, TDateTime momento,
                                                    TIdentificadoresGuia& identificadores)
{
    TArquivoRetransmitido r;
    r.Linhas = linhas;
    const Layout::TRegistro& empresa = Layout::Registro(Layout::TTipoRegistro::Empresa);
    const Layout::TCampo& barras = empresa.Campo("CodigoBarras");
    const Layout::TCampo& digitos = empresa.Campo("DigitosLinhaDigitavel");
    const Layout::TCampo& inscricao = empresa.Campo("Inscricao");
    // Index 0 is the header, so the search for company records starts at 1.
    for (qsizetype i = 1; i < r.Linhas.size(); ++i) {
        QString& linha = r.Linhas[i];
        if (!linha.startsWith(QLatin1String("10")))
            continue;
        const QString anterior = Campo(linha, barras);
        const QString novo = NovoCodigo(anterior, Campo(linha, inscricao), identificadores);
        Substituir(linha, barras, novo);
        Substituir(linha, digitos, U::DigitosLinhaDigitavel(novo));
        r.CodigosAnteriores << anterior;
        r.CodigosNovos << novo;
    }
    if (r.Linhas.isEmpty())
        return r;
    const Layout::TCampo& identificador = Layout::Registro(Layout::TTipoRegistro::Cabecalho)
                                              .Campo("IdentificadorArquivo");
    QString& cabecalho = r.Linhas[0];
    const QString antigo = Campo(cabecalho, identificador).trimmed();
    // The new identifier is built from the moment and the header text that comes before the
    // identifier field.
    r.Identificador = U::IdentificadorArquivo(momento, cabecalho.left(identificador.Inicio - 1));
    // The old identifier may be repeated elsewhere in the header; every copy changes.
    if (!antigo.isEmpty())
        cabecalho.replace(antigo, r.Identificador);
    return r;
}
