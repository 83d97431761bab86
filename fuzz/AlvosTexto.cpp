#include "fuzz/AlvosFuzz.h"

#include "plx/caixa/EFalhaCaixa.h"
#include "plx/caixa/TRegistroCaixa.h"
#include "util/ENegocio.h"
#include "util/FormatosRegionais.h"
#include "util/TUtilitarios.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace AlvosFuzz {

namespace {

// A message the mailbox accepts reads back the same once written again.
void Caixa(const QByteArray& bytes)
{
    plx::TRegistroCaixa registro;
    try {
        registro = plx::TRegistroCaixa::Interpretar(bytes);
    } catch (const plx::EFalhaCaixa& e) {
        if (e.Tipo() != plx::TFalhaCaixa::Danificado)
            std::abort();
        return;
    }
    const QByteArray escrito = registro.Serializar();
    if (plx::TRegistroCaixa::Interpretar(escrito).Serializar() != escrito)
        std::abort();
}

void Numeros(const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    TUtilitarios::TextoParaNumero(texto);
    TUtilitarios::TextoParaInteiro(texto);
    TUtilitarios::TextoParaInt64(texto);
    TUtilitarios::TextoParaInteiroValidado(texto);
    TUtilitarios::TextoParaValorDecimal(texto);
    // A field's value reads back from the text it is shown with; money fields
    // are at most 18 digits wide, so wider ones may not have room for cents.
    const Decimal valor = TUtilitarios::TextoParaValorValidado(texto);
    if (ErroConversao.isEmpty() && texto.size() <= 18
        && TUtilitarios::TextoParaNumero(TUtilitarios::FormatarMoeda(valor)) != valor)
        std::abort();
}

// A typed date the program shows reads back from the text it is shown with.
void Datas(const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    for (int ordem = 0; ordem <= 3; ++ordem) {
        TUtilitarios::TextoParaData(texto, ordem);
        TUtilitarios::ValidarDataTexto(texto, ordem);
    }
    const TDateTime data = TUtilitarios::DataDigitada(texto);
    if (data != DataNula && TUtilitarios::SituacaoData(data) == 0
        && TUtilitarios::DataDigitada(TUtilitarios::DataParaTexto(data)) != data)
        std::abort();
}

void Achado(const TAlvo& alvo, const char* texto)
{
    std::fprintf(stderr, "fuzz %s: exceção inesperada: %s\n", alvo.Nome, texto);
    std::abort();
}

} // namespace

const std::vector<TAlvo>& AlvosSemBanco()
{
    static const std::vector<TAlvo> alvos{{"caixa", Caixa}, {"numeros", Numeros}, {"datas", Datas}};
    return alvos;
}

const TAlvo* Procurar(const std::vector<TAlvo>& alvos, const QString& nome)
{
    for (const TAlvo& a : alvos)
        if (nome == QLatin1String(a.Nome))
            return &a;
    return nullptr;
}

void Iniciar(int& argc, char** argv)
{
    static QCoreApplication aplicacao(argc, argv);
    AplicarFormatosRegionais();
}

void Executar(const TAlvo& alvo, const QByteArray& bytes)
{
    try {
        alvo.Entrada(bytes);
    } catch (const ENegocio&) {
        // The reader refused the input with its message: an ordinary outcome.
    } catch (const std::exception& e) {
        Achado(alvo, e.what());
    } catch (...) {
        Achado(alvo, "?");
    }
}

} // namespace AlvosFuzz
