/*
 * Checks the record layouts in Layout. Every record's fields must tile a line of TamanhoLinha
 * characters from column 1, with Sequencia at column 495. TLinhaLayout writes fields by name and
 * TLinhaLida reads them back. Known columns and encodings are pinned. TLinhaLayout refuses a line
 * at its first value that does not fit, leaving Linha empty. TLinhaLida refuses a line of the
 * wrong length or an unknown type. Inicio is 1-based, while QString::mid is 0-based, so mid(53, 7)
 * covers columns 54 to 60.
 */
#include "layout/LayoutRecolhimento.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Layout;

namespace {

// Converts a UTF-8 literal to QString.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// A value of the field's exact width that differs from the field's default,
// so a field written over its neighbour shows up when the line is read back.
QString ValorDistinto(const TCampo& c, int semente)
{
    // The digits cycle from 1 to 9 starting at the seed and never include 0. For text fields, the
    // first character becomes a letter. Width 3 with seed 2 gives "345", or "C45" for a text
    // field.
    QString v;
    for (int i = 0; i < c.Largura; ++i)
        v += QChar(u'1' + (semente + i) % 9);
    if (c.Conteudo == TConteudo::Texto || c.Conteudo == TConteudo::TextoExato)
        v.replace(0, 1, QLatin1Char('A' + semente % 26));
    return v;
}

} // namespace

TEST(LayoutRecolhimento, CamposCobremALinhaSemSobraNemSobreposicao)
{
    for (const TRegistro& r : Registros()) {
        SCOPED_TRACE(static_cast<int>(r.Tipo));
        // proxima starts at column 1. Each field must start where the previous one ended, and
        // after the last field proxima must be one past the line width.
        int proxima = 1;
        for (const TCampo& c : r.Campos) {
            EXPECT_EQ(c.Inicio, proxima) << c.Nome;
            proxima = c.Inicio + c.Largura;
        }
        EXPECT_EQ(proxima, TamanhoLinha + 1);
        EXPECT_EQ(r.Modelo.size(), TamanhoLinha);
        EXPECT_EQ(r.Campo("Sequencia").Inicio, 495);
    }
}

// Every field of every record written with its own value and read back by name.
TEST(LayoutRecolhimento, CadaRegistroEscritoELidoCampoACampo)
{
    for (const TRegistro& r : Registros()) {
        SCOPED_TRACE(static_cast<int>(r.Tipo));
        TLinhaLayout escrita(r.Tipo);
        std::vector<QString> esperado;
        int semente = 0;
        for (const TCampo& c : r.Campos) {
            // Fixo fields are not written, since they already hold their value. The seed grows
            // only for fields that are written, so no two of them share a value.
            const QString v = c.Conteudo == TConteudo::Fixo ? c.Fixo : ValorDistinto(c, ++semente);
            if (c.Conteudo != TConteudo::Fixo)
                escrita.Bruto(c.Nome, v);
            esperado.push_back(v);
        }
        // If a value is refused, Recusa names the field.
        ASSERT_TRUE(escrita.Aceita()) << escrita.Recusa().toStdString();
        const auto lida = TLinhaLida::Ler(escrita.Linha());
        ASSERT_TRUE(lida);
        EXPECT_EQ(lida->Tipo(), r.Tipo);
        for (size_t i = 0; i < r.Campos.size(); ++i)
            EXPECT_EQ(lida->Texto(r.Campos[i].Nome), esperado[i]) << r.Campos[i].Nome;
    }
}

// Columns of the layout as the operator reads them; a shifted table fails here.
TEST(LayoutRecolhimento, ColunasConhecidas)
{
    struct Caso {
        TTipoRegistro tipo;
        const char* campo;
        int inicio, largura;
    };
    const Caso casos[] = {
        {TTipoRegistro::Cabecalho, "TipoInscricao", 61, 1},
        {TTipoRegistro::Cabecalho, "DataRecolhimento", 305, 8},
        {TTipoRegistro::Cabecalho, "IdentificadorArquivo", 341, 30},
        {TTipoRegistro::Cabecalho, "Certificado", 469, 26},
        {TTipoRegistro::Empresa, "CodigoBarras", 217, 44},
        {TTipoRegistro::Empresa, "DataProcessamento", 277, 8},
        {TTipoRegistro::Empresa, "DigitosLinhaDigitavel", 285, 4},
        {TTipoRegistro::Trabalhador, "Pis", 33, 11},
        {TTipoRegistro::Trabalhador, "CodigoSaque", 183, 3},
        {TTipoRegistro::Trabalhador, "PercentualPensao", 211, 5},
        {TTipoRegistro::Trabalhador, "BaseMulta", 339, 15},
        {TTipoRegistro::Valores, "VR_DEPOSITO_RESCISAO", 119, 13},
        {TTipoRegistro::Valores, "VR_MULTA_CNTRO_MULTA_RESCISORIA", 301, 13},
        {TTipoRegistro::Complemento2, "Competencia2", 75, 6},
        {TTipoRegistro::Complemento3, "Deposito21", 480, 15},
        {TTipoRegistro::TotaisEmpresa, "BaseMulta", 144, 15},
        {TTipoRegistro::TotaisEmpresa, "Quantidade46", 183, 6},
        {TTipoRegistro::Trailer, "Remuneracao", 54, 17},
        {TTipoRegistro::Trailer, "Deposito", 71, 16},
        {TTipoRegistro::Trailer, "Quantidade51", 183, 6},
    };
    for (const Caso& c : casos) {
        const TCampo& campo = Registro(c.tipo).Campo(c.campo);
        EXPECT_EQ(campo.Inicio, c.inicio) << c.campo;
        EXPECT_EQ(campo.Largura, c.largura) << c.campo;
    }
    const QString trailer = Registro(TTipoRegistro::Trailer).Modelo;
    EXPECT_EQ(trailer.left(53), S("90") + QString(51, QLatin1Char('9')));
    EXPECT_EQ(Registro(TTipoRegistro::Cabecalho).Modelo.mid(53, 7), S("102FGTS"));
    EXPECT_EQ(Registro(TTipoRegistro::Cabecalho).Modelo.mid(312, 6), S("KVTA01"));
}

TEST(LayoutRecolhimento, CodificacaoDosValores)
{
    TLinhaLayout l(TTipoRegistro::Trabalhador);
    // The setters chain. Numbers are zero-padded, and Valor scales by 100: 1234.56 becomes 123456
    // in 15 digits, and 12.5 becomes 01250 in 5. Trabalhador dates are ddmmyyyy, and a null or
    // unset date is all zeros. Text in a numeric field such as Cpf is right-aligned and
    // zero-padded.
    l.Texto("Nome", S("José da silva"))
        .Numero("Pis", 12345)
        .Valor("ValorDissidio", *Decimal::Ler(S("1234.56")))
        .Valor("PercentualPensao", *Decimal::Ler(S("12.5")))
        .Data("DataOpcao", EncodeDate(2004, 6, 4))
        .Data("DataNascimento", DataNula)
        .Texto("Cpf", S("123"));
    ASSERT_TRUE(l.Aceita());
    const auto lida = TLinhaLida::Ler(l.Linha());
    ASSERT_TRUE(lida);
    // Only a to z are upper-cased, so é stays lower case, and the name is padded with spaces to
    // 70.
    EXPECT_EQ(lida->Texto("Nome"), S("JOSé DA SILVA").leftJustified(70)); // a-z only
    EXPECT_EQ(lida->Texto("Pis"), S("00000012345"));
    EXPECT_EQ(lida->Texto("ValorDissidio"), S("000000000123456"));
    EXPECT_EQ(lida->Texto("PercentualPensao"), S("01250"));
    EXPECT_EQ(lida->Texto("DataOpcao"), S("04062004"));
    EXPECT_EQ(lida->Texto("DataNascimento"), S("00000000"));
    EXPECT_EQ(lida->Texto("DataDissidio"), S("00000000")); // never set
    EXPECT_EQ(lida->Texto("Cpf"), S("00000000123"));
    EXPECT_EQ(lida->Texto("ValorPensao"), QString(15, QLatin1Char('0')));

    // Texts are cut to the width; the operator's dates are year first.
    TLinhaLayout e(TTipoRegistro::Empresa);
    e.Texto("RazaoSocial", QString(45, QLatin1Char('x'))).Data("DataQuitacao", EncodeDate(2005, 1, 7));
    ASSERT_TRUE(e.Aceita());
    // The 45 characters are cut to the 40 of RazaoSocial, which starts at column 54. Column 94
    // keeps its space.
    EXPECT_EQ(e.Linha().mid(53, 41), QString(40, QLatin1Char('X')) + QLatin1Char(' '));
    // Columns 269 to 276, year first: 2005-01-07 becomes 20050107.
    EXPECT_EQ(e.Linha().mid(268, 8), S("20050107"));
}

TEST(LayoutRecolhimento, ValorQueNaoCabeRecusaALinha)
{
    struct Caso {
        const char* descricao;
        std::function<void(TLinhaLayout&)> escrever;
        const char* recusado;
    };
    // Each case expects the line refused, Recusa naming the field and Linha empty. The last case
    // shows that only the first refusal is kept: Pis with -5 is named, not Categoria.
    const Caso casos[] = {
        {"numero maior que o campo", [](TLinhaLayout& l) { l.Numero("Categoria", 123); }, "Categoria"},
        {"valor negativo", [](TLinhaLayout& l) { l.Valor("BaseMulta", Decimal(-1)); }, "BaseMulta"},
        {"valor maior que o campo", [](TLinhaLayout& l) { l.Valor("PercentualPensao", Decimal(1000)); },
         "PercentualPensao"},
        {"texto em campo numerico", [](TLinhaLayout& l) { l.Texto("Cpf", S("12a")); }, "Cpf"},
        {"pensao de tipo vazio", [](TLinhaLayout& l) { l.Texto("TipoPensao", QString()); }, "TipoPensao"},
        {"o primeiro recusado", [](TLinhaLayout& l) { l.Numero("Pis", -5).Numero("Categoria", 999); }, "Pis"},
    };
    for (const Caso& c : casos) {
        TLinhaLayout l(TTipoRegistro::Trabalhador);
        c.escrever(l);
        EXPECT_FALSE(l.Aceita()) << c.descricao;
        EXPECT_EQ(l.Recusa(), S(c.recusado)) << c.descricao;
        EXPECT_TRUE(l.Linha().isEmpty()) << c.descricao;
    }
}

TEST(LayoutRecolhimento, LeituraRecusaLinhaDeOutraLarguraOuTipo)
{
    // Setting Sequencia to 7 on a trailer gives a valid line with "000007".
    const QString valida = TLinhaLayout(TTipoRegistro::Trailer).Sequencia(7).Linha();
    ASSERT_TRUE(TLinhaLida::Ler(valida));
    EXPECT_EQ(TLinhaLida::Ler(valida)->Texto("Sequencia"), S("000007"));
    // Lines one character short or one character long are refused.
    EXPECT_FALSE(TLinhaLida::Ler(valida.left(499)));
    EXPECT_FALSE(TLinhaLida::Ler(valida + QLatin1Char(' ')));
    // Replacing the first two characters with any of these values makes the line unreadable.
    for (const char* tipo : {"55", "  ", "4a", "01"}) {
        QString outra = valida;
        outra.replace(0, 2, S(tipo));
        EXPECT_FALSE(TLinhaLida::Ler(outra)) << tipo;
    }
    // RegistroDoTipo maps a numeric type code to its record, or to null for an unknown code such
    // as 50.
    EXPECT_EQ(RegistroDoTipo(46)->Tipo, TTipoRegistro::Complemento3);
    EXPECT_EQ(RegistroDoTipo(50), nullptr);
}
