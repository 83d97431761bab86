/*
 * Defines the 500-column record table of the collection file. Each record type has a builder that
 * lists its fields as name, 1-based start column, width and content kind. Montar turns each list
 * into a TRegistro, Numerados records each one's index, and Registros keeps the result in a
 * function-local static. Lookups read that table through three routes: RegistroDoTipo by type
 * number, TCampoNomeado by a name resolved once for every record, and TLinhaLida, which checks a
 * raw line's length and type and then slices its fields.
 */
#include "layout/LayoutRecolhimento.h"

#include <stdexcept>

namespace Layout {
namespace {

using enum TConteudo;

// The twenty amount names of a 42 line, in column order. ValoresTrabalhador places the i-th one at
// column 54 + 13·i, and ColunasValores returns this same array, so reordering it changes both the
// layout and those column names.
const char* const Valores20[QuantidadeValores] = {
    "VR_DEPOSITO_ANTERIOR_RESCISAO",
    "VR_JAM_ANTERIOR_RESCISAO",
    "VR_MULTA_ANTERIOR_RESCISAO",
    "VR_CNTRO_ANTERIOR_RESCISAO",
    "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
    "VR_DEPOSITO_RESCISAO",
    "VR_JAM_RESCISAO",
    "VR_MULTA_RESCISAO",
    "VR_CNTRO_RESCISAO",
    "VR_MULTA_CNTRO_RESCISAO",
    "VR_DEPOSITO_AVISO_PREVIO",
    "VR_JAM_AVISO_PREVIO",
    "VR_MULTA_AVISO_PREVIO",
    "VR_CNTRO_AVISO_PREVIO",
    "VR_MULTA_CNTRO_AVISO_PREVIO",
    "VR_DEPOSITO_MULTA_RESCISORIA",
    "VR_JAM_MULTA_RESCISORIA",
    "VR_MULTA_MULTA_RESCISORIA",
    "VR_CNTRO_MULTA_RESCISORIA",
    "VR_MULTA_CNTRO_MULTA_RESCISORIA",
};

// The operadora flag defaults to false, so only the fields that pass true carry it.
TCampo C(std::string nome, int inicio, int largura, TConteudo conteudo, bool operadora = false)
{
    return Campo(std::move(nome), inicio, largura, conteudo, operadora);
}

TCampo F(std::string nome, int inicio, const QString& constante) { return Constante(std::move(nome), inicio, constante); }

QString Repetido(char c, int n) { return QString(n, QLatin1Char(c)); }

// Zero-pads the type to two digits, so 0 gives "00" and 44 gives "44", and stores it as the
// constant in columns 1–2 of every record.
TCampo Tipo(int tipo) { return F("TipoRegistro", 1, QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0'))); }
// Every record ends with a six-digit sequence in columns 495–500, so each builder fills its fields
// only up to column 494.
TCampo Sequencia() { return C("Sequencia", 495, 6, Digitos); }

// Columns 3 to 53 of the worker's records: the company, the service taker and the bond.
void ChaveTrabalhador(std::vector<TCampo>& c)
{
    c.push_back(C("TipoInscricao", 3, 1, Digitos));
    c.push_back(C("Inscricao", 4, 14, Digitos));
    c.push_back(C("TipoInscricaoTomador", 18, 1, Digitos));
    c.push_back(C("InscricaoTomador", 19, 14, Digitos));
    c.push_back(C("Pis", 33, 11, Digitos));
    c.push_back(C("DataAdmissao", 44, 8, Data));
    c.push_back(C("Categoria", 52, 2, Digitos));
}

std::vector<TCampo> Cabecalho()
{
    return {
        Tipo(0),
        C("Brancos1", 3, 51, Texto),
        F("TipoRemessa", 54, QStringLiteral("1")),
        F("CodigoServico", 55, QStringLiteral("02")),
        F("Fgts", 57, QStringLiteral("FGTS")),
        C("TipoInscricao", 61, 1, Digitos),
        C("Inscricao", 62, 14, Digitos),
        C("Nome", 76, 30, Texto),
        C("Contato", 106, 20, Texto),
        C("Logradouro", 126, 50, Texto),
        C("Bairro", 176, 20, Texto),
        C("Cep", 196, 8, Digitos),
        C("Localidade", 204, 20, Texto),
        C("Uf", 224, 2, TextoExato),
        C("Ddd", 226, 4, Digitos),
        C("Telefone", 230, 8, Digitos),
        C("Email", 238, 60, Texto),
        C("VersaoSistema", 298, 5, Digitos),
        F("Produto", 303, QStringLiteral("0T")),
        C("DataRecolhimento", 305, 8, Data, true),
        F("Aplicativo", 313, QStringLiteral("KVTA01")),
        C("DataGeracao", 319, 14, TextoExato),
        C("DataValidacao", 333, 8, Data, true),
        C("IdentificadorArquivo", 341, 30, TextoExato, true),
        C("Brancos2", 371, 98, Texto),
        C("Certificado", 469, 26, Texto),
        Sequencia(),
    };
}

std::vector<TCampo> Empresa()
{
    return {
        Tipo(10),
        C("TipoInscricao", 3, 1, Digitos),
        C("Inscricao", 4, 14, Digitos),
        C("Zeros", 18, 36, Digitos),
        C("RazaoSocial", 54, 40, Texto),
        C("Logradouro", 94, 50, Texto),
        C("Bairro", 144, 20, Texto),
        C("Cep", 164, 8, Digitos),
        C("Localidade", 172, 20, Texto),
        C("Uf", 192, 2, TextoExato),
        C("Ddd", 194, 4, Digitos),
        C("Telefone", 198, 8, Digitos),
        C("Simples", 206, 1, Digitos),
        C("Fpas", 207, 3, Digitos),
        C("Cnae", 210, 7, Digitos),
        C("CodigoBarras", 217, 44, Digitos, true),
        C("Banco", 261, 3, Digitos, true),
        C("Agencia", 264, 5, Digitos, true),
        C("DataQuitacao", 269, 8, DataInvertida, true),
        C("DataProcessamento", 277, 8, DataInvertida, true),
        C("DigitosLinhaDigitavel", 285, 4, Digitos, true),
        C("Brancos", 289, 206, Texto),
        Sequencia(),
    };
}

std::vector<TCampo> Trabalhador()
{
    // The type comes first and the shared key fills columns 3–53, so the record-specific fields
    // added below begin at column 54 and stay in column order.
    std::vector<TCampo> c{Tipo(40)};
    ChaveTrabalhador(c);
    c.insert(c.end(),
             {
                 C("Nome", 54, 70, Texto),
                 C("AlteracaoCadastral", 124, 1, TextoExato),
                 C("NumeroCtps", 125, 7, Digitos),
                 C("SerieCtps", 132, 5, Digitos),
                 C("DataOpcao", 137, 8, Data),
                 C("DataNascimento", 145, 8, Data),
                 C("DataMovimentacao", 153, 8, Data),
                 C("CodigoMovimentacao", 161, 2, Texto),
                 C("DataDissidio", 163, 8, Data),
                 C("AvisoPrevio", 171, 1, Digitos),
                 C("Cbo", 172, 6, Texto),
                 C("Sexo", 178, 1, Digitos),
                 C("GrauInstrucao", 179, 2, Digitos),
                 C("HorasSemanais", 181, 2, Digitos),
                 C("CodigoSaque", 183, 3, Texto),
                 C("DataInicioAviso", 186, 8, Data),
                 C("ReposicaoVagas", 194, 1, Texto),
                 C("ValorDissidio", 195, 15, Valor),
                 C("TipoPensao", 210, 1, TextoExato),
                 C("PercentualPensao", 211, 5, Valor),
                 C("ValorPensao", 216, 15, Valor),
                 C("Cpf", 231, 11, Digitos),
                 C("Banco", 242, 3, Digitos),
                 C("Agencia", 245, 4, Digitos),
                 C("Conta", 249, 13, Digitos),
                 C("DataDevidaAnterior", 262, 8, Data),
                 C("RemuneracaoAnterior", 270, 15, Valor),
                 C("DataDevidaRescisao", 285, 8, Data),
                 C("RemuneracaoRescisao", 293, 15, Valor),
                 C("DataDevidaAviso", 308, 8, Data),
                 C("ValorAvisoPrevio", 316, 15, Valor),
                 C("DataDevidaMulta", 331, 8, Data),
                 C("BaseMulta", 339, 15, Valor),
                 C("Brancos", 354, 141, Texto),
                 Sequencia(),
             });
    return c;
}

std::vector<TCampo> ValoresTrabalhador()
{
    std::vector<TCampo> c{Tipo(42)};
    ChaveTrabalhador(c);
    // Twenty amounts, each 13 columns wide, start at column 54. For i = 19 the amount starts at 54
    // + 247 = 301 and ends at 313, so the blanks begin at 314.
    for (int i = 0; i < QuantidadeValores; ++i)
        c.push_back(C(Valores20[i], 54 + 13 * i, 13, Valor));
    c.push_back(C("Brancos", 314, 181, Texto));
    c.push_back(Sequencia());
    return c;
}

std::vector<TCampo> Complementos(int tipo)
{
    std::vector<TCampo> c{Tipo(tipo)};
    ChaveTrabalhador(c);
    for (int i = 1; i <= ItensComplemento; ++i) {
        // Item i starts at column 54 + 21·(i−1), with six competence digits followed by a
        // 15-column deposit. Item 21 starts at 474 and its deposit ends at 494, just before the
        // sequence, so these lines have no blanks field.
        const int inicio = 54 + 21 * (i - 1);
        c.push_back(C(CampoCompetencia(i), inicio, 6, Digitos));
        c.push_back(C(CampoDeposito(i), inicio + 6, 15, Valor));
    }
    c.push_back(Sequencia());
    return c;
}

void Quantidades(std::vector<TCampo>& c, int inicio)
{
    // Seven six-column counts, one for each listed record type, take 42 columns. Starting at 159
    // they end at 200 in the 80 line, and starting at 147 they end at 188 in the 90 line.
    for (const char* tipo : {"40", "42", "44", "45", "46", "50", "51"}) {
        c.push_back(C(std::string("Quantidade") + tipo, inicio, 6, Digitos));
        inicio += 6;
    }
}

std::vector<TCampo> TotaisEmpresa()
{
    std::vector<TCampo> c{
        Tipo(80),
        C("TipoInscricao", 3, 1, Digitos),
        C("Inscricao", 4, 14, Digitos),
        F("Noves", 18, Repetido('9', 36)),
        C("Deposito", 54, 15, Valor),
        C("Jam", 69, 15, Valor),
        C("Multa", 84, 15, Valor),
        C("Contribuicao", 99, 15, Valor),
        C("MultaContribuicao", 114, 15, Valor),
        C("Remuneracao", 129, 15, Valor),
        C("BaseMulta", 144, 15, Valor),
    };
    Quantidades(c, 159);
    c.push_back(C("Brancos", 201, 294, Texto));
    c.push_back(Sequencia());
    return c;
}

std::vector<TCampo> Trailer()
{
    std::vector<TCampo> c{
        Tipo(90),
        F("Noves", 3, Repetido('9', 51)),
        C("Remuneracao", 54, 17, Valor),
        C("Deposito", 71, 16, Valor),
        C("Jam", 87, 15, Valor),
        C("Multa", 102, 15, Valor),
        C("Contribuicao", 117, 15, Valor),
        C("MultaContribuicao", 132, 15, Valor),
    };
    Quantidades(c, 147);
    c.push_back(C("Brancos", 189, 306, Texto));
    c.push_back(Sequencia());
    return c;
}

// Each record knows its place: a field named once finds itself in it by index.
std::vector<TRegistro> Numerados(std::vector<TRegistro> registros)
{
    // TCampoNomeado indexes its per-record pointers by Posicao, so Posicao must equal the record's
    // index in Registros().
    for (size_t i = 0; i < registros.size(); ++i)
        registros[i].Posicao = static_cast<int>(i);
    return registros;
}

TRegistro Montar(TTipoRegistro tipo, std::vector<TCampo> campos)
{
    TRegistro r;
    // Assigns only the TFormato base of r and then sets Tipo. The format's identifier is the type
    // zero-padded to two digits, the same text as the line's first two columns.
    static_cast<TFormato&>(r) =
        Formato(QStringLiteral("%1").arg(static_cast<int>(tipo), 2, 10, QLatin1Char('0')), TamanhoLinha, std::move(campos));
    r.Tipo = tipo;
    return r;
}

bool EhDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

const std::vector<TRegistro>& Registros()
{
    // Built on first use, in file order. The vector is const, so references and field pointers
    // taken into it stay valid for the rest of the run.
    static const std::vector<TRegistro> registros = Numerados({
        Montar(TTipoRegistro::Cabecalho, Cabecalho()),
        Montar(TTipoRegistro::Empresa, Empresa()),
        Montar(TTipoRegistro::Trabalhador, Trabalhador()),
        Montar(TTipoRegistro::Valores, ValoresTrabalhador()),
        Montar(TTipoRegistro::Complemento1, Complementos(44)),
        Montar(TTipoRegistro::Complemento2, Complementos(45)),
        Montar(TTipoRegistro::Complemento3, Complementos(46)),
        Montar(TTipoRegistro::TotaisEmpresa, TotaisEmpresa()),
        Montar(TTipoRegistro::Trailer, Trailer()),
    });
    return registros;
}

const TRegistro* RegistroDoTipo(int tipo)
{
    // A linear scan over the nine records that returns a pointer into the static vector, or null
    // when no record has that number.
    for (const TRegistro& r : Registros())
        if (static_cast<int>(r.Tipo) == tipo)
            return &r;
    return nullptr;
}

// Dereferences without a check. Every TTipoRegistro enumerator has a record in Registros(), but a
// cast from any other number would dereference null.
const TRegistro& Registro(TTipoRegistro tipo) { return *RegistroDoTipo(static_cast<int>(tipo)); }

TCampoNomeado::TCampoNomeado(std::string_view nome) : FNome(nome)
{
    // Resolves the name against every record up front, storing null where Indice reports a
    // negative index. FPorRegistro therefore holds one entry per record, in Registros() order,
    // which is what Em indexes by Posicao.
    for (const TRegistro& r : Registros()) {
        const int i = r.Indice(nome);
        FPorRegistro.push_back(i < 0 ? nullptr : &r.Campos[i]);
    }
}

void TCampoNomeado::Ausente() const { throw std::out_of_range("campo " + FNome + " fora do registro"); }

std::span<const char* const> ColunasValores() { return Valores20; }

std::string CampoCompetencia(int item) { return "Competencia" + std::to_string(item); }
std::string CampoDeposito(int item) { return "Deposito" + std::to_string(item); }

// Forty-four nines, the full width of the CodigoBarras field of the 10 line.
QString CodigoBarrasProvisorio() { return Repetido('9', 44); }

TLinhaLayout::TLinhaLayout(TTipoRegistro tipo) : TLinhaLayout(static_cast<const TFormato&>(Registro(tipo))) {}

std::optional<TLinhaLida> TLinhaLida::Ler(const QString& linha)
{
    if (linha.size() != TamanhoLinha)
        return std::nullopt;
    const QStringView tipo = QStringView(linha).left(2);
    // toInt returns 0 on failure, and 0 is the header's type. Without this digit check a line
    // starting with "AB" would be read as a header.
    if (!EhDigitos(tipo.toString()))
        return std::nullopt;
    const TRegistro* registro = RegistroDoTipo(tipo.toInt());
    if (!registro)
        return std::nullopt;
    return TLinhaLida(*registro, linha);
}

QStringView TLinhaLida::Campo(std::string_view nome) const
{
    const TCampo& c = FRegistro->Campo(nome);
    // Field starts are 1-based columns, so Inicio − 1 is the offset into the string. The returned
    // view points into FLinha and is valid only while this object lives.
    return QStringView(FLinha).mid(c.Inicio - 1, c.Largura);
}

} // namespace Layout
