/*
 * Builds a closed collection movement in the database, and the layout files that match it.
 * Preparar first stores the responsible party and the protocol (IniciarCenario), then companies,
 * employees, bonds and send records, inside one unit of work confirmed at the end. It returns a
 * TCenarioGuias that describes what was stored. Arquivo turns that scenario into layout lines in
 * this order: header; then, for each company, a company line, a worker line and a values line per
 * bond, and a totals line; then the trailer. Lines are numbered in the order they are added and
 * checked by the layout. Totals are computed in closed form from the fixed amounts of each bond,
 * so they agree with the values lines.
 */
#include "support/GuiasTeste.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "layout/LayoutRecolhimento.h"
#include "support/Cenario.h"
#include "util/TUtilitarios.h"

#include <QStringEncoder>
#include <iterator>

using U = TUtilitarios;
using Layout::TLinhaLayout;
using Layout::TTipoRegistro;

namespace GuiasTeste {

namespace {

// Modulo 11 check digit: each of the first pesos.size() characters of base is multiplied by its
// weight and the products summed. A remainder below 2 gives 0, any other remainder r gives 11 - r;
// for example, a sum of 25 leaves 3 and gives 8. base must have at least as many characters as
// there are weights.
int Digito(const QString& base, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (int peso : pesos)
        soma += (base[i++].unicode() - u'0') * peso;
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Amounts of each bond, in cents: the twenty of its 42 line are 100 + i.
constexpr qint64 RemuneracaoAnterior = 300000, RemuneracaoRescisao = 150000, BaseMulta = 500000;
// Column i of a values line holds 100 + i cents, so column 0 is 1,00 and column 4 is 1,04.
qint64 ValorLinha42(int i) { return 100 + i; }

// 3 + 1 + 11 + 4 + 8 + 16 + 1 = 44 characters. The check digit at position 4 is computed over the
// other 43, and n is zero-padded to 16 places, so distinct n give distinct codes.
QString CodigoBarras(int n)
{
    const QString resto = QStringLiteral("00000012345") + QStringLiteral("0239") + QStringLiteral("20240422")
        + QString::number(n).rightJustified(16, u'0') + u'1';
    return QStringLiteral("858") + QString::number(U::DigitoModulo11(QStringLiteral("858") + resto)) + resto;
}

// A field of a finished line set to text of its exact width.
void Sobrescrever(QString& linha, TTipoRegistro tipo, std::string_view campo, const QString& texto)
{
    // Inicio counts from 1, hence the - 1. The text is padded with spaces to the field's width but
    // not cut, so it must fit. Empty text blanks the field.
    const Layout::TCampo& c = Layout::Registro(tipo).Campo(campo);
    linha.replace(c.Inicio - 1, c.Largura, texto.leftJustified(c.Largura, u' '));
}

// The address and telephone of the header and of every company.
void Endereco(TLinhaLayout& l)
{
    // Header and company lines share these address values; each setter returns the line, which
    // allows the chain.
    l.Texto("Logradouro", QStringLiteral("RUA A 100"))
        .Texto("Bairro", QStringLiteral("CENTRO"))
        .Numero("Cep", 70040010)
        .Texto("Localidade", QStringLiteral("BRASILIA"))
        .Texto("Uf", QStringLiteral("DF"))
        .Numero("Ddd", 61)
        .Numero("Telefone", 33334444);
}

// DataValidacao is written only in the processed file. IdentificadorArquivo is the same text
// IniciarCenario stores with the protocol.
TLinhaLayout Cabecalho(const TCenarioGuias& c, bool processado)
{
    TLinhaLayout l(TTipoRegistro::Cabecalho);
    Endereco(l);
    l.Numero("TipoInscricao", 1)
        .Numero("Inscricao", Cenario::CNPJResponsavel)
        .Texto("Nome", QStringLiteral("ESCRITORIO MODELO"))
        .Texto("Contato", QStringLiteral("MARIA SOUZA"))
        .Texto("Email", QStringLiteral("contato@modelo.com.br"))
        .Numero("VersaoSistema", 100)
        .Data("DataRecolhimento", c.Pagamento)
        .Bruto("DataGeracao", QStringLiteral("22042024101500"))
        .Bruto("IdentificadorArquivo", QStringLiteral("202404221015000000000000012345"));
    if (processado)
        l.Data("DataValidacao", EncodeDate(2024, 4, 23));
    return l;
}

// n is used only in the corporate name. A processed company carries bank, agency, settlement and
// processing dates; a sent one carries instead the digits of its bar code's typeable line.
TLinhaLayout Empresa(const TEmpresaGuia& e, int n, bool processado)
{
    TLinhaLayout l(TTipoRegistro::Empresa);
    Endereco(l);
    l.Numero("TipoInscricao", e.TipoInscricao)
        .Numero("Inscricao", e.Inscricao)
        .Texto("RazaoSocial", QStringLiteral("EMPRESA MODELO %1 LTDA").arg(n))
        .Numero("Simples", e.Simples)
        .Numero("Fpas", e.Fpas)
        .Numero("Cnae", 6201501)
        .Bruto("CodigoBarras", e.CodigoBarras);
    if (processado)
        l.Numero("Banco", 104)
            .Numero("Agencia", 1234)
            .Bruto("DataQuitacao", QStringLiteral("20240422"))
            .Bruto("DataProcessamento", QStringLiteral("20240423"));
    else
        l.Bruto("DigitosLinhaDigitavel", U::DigitosLinhaDigitavel(e.CodigoBarras));
    return l;
}

// The worker line and the values line of a bond get the same key fields, so both name the same
// bond.
void Chave(TLinhaLayout& l, const TChaveVinculo& v)
{
    l.Numero("TipoInscricao", v.TipoInscricao)
        .Numero("Inscricao", v.Inscricao)
        .Numero("Pis", v.PIS)
        .Data("DataAdmissao", v.DataAdmissao)
        .Numero("Categoria", v.Categoria);
}

// A contract that ends at its term carries no balance for the fine.
qint64 BaseMultaDe(const TPerfilVinculo& p) { return p.Movimentacao == QLatin1String("I3") ? 0 : BaseMulta; }

// Dates, names and documents are fixed. The profile supplies category, movement code, CBO and
// withdrawal code, and its movement code decides BaseMulta.
TLinhaLayout Trabalhador(const TChaveVinculo& v, const TPerfilVinculo& p)
{
    TLinhaLayout l(TTipoRegistro::Trabalhador);
    Chave(l, v);
    // A director has no work card.
    const bool diretor = p.Categoria == 5;
    l.Texto("Nome", QStringLiteral("JOSE DA SILVA"))
        .Texto("AlteracaoCadastral", QStringLiteral("N"))
        .Numero("NumeroCtps", diretor ? 0 : 1234567)
        .Numero("SerieCtps", diretor ? 0 : 12345)
        .Data("DataOpcao", v.DataAdmissao)
        .Data("DataNascimento", EncodeDate(1980, 5, 10))
        .Data("DataMovimentacao", EncodeDate(2024, 4, 15))
        .Texto("CodigoMovimentacao", p.Movimentacao)
        .Numero("AvisoPrevio", 1)
        .Texto("Cbo", p.Cbo)
        .Numero("Sexo", 1)
        .Numero("GrauInstrucao", 7)
        .Numero("HorasSemanais", 44)
        .Texto("CodigoSaque", p.Saque)
        .Data("DataInicioAviso", EncodeDate(2024, 3, 16))
        .Texto("ReposicaoVagas", QStringLiteral("N"))
        .Texto("TipoPensao", QStringLiteral("N"))
        .Data("DataDevidaAnterior", EncodeDate(2024, 4, 7))
        .Valor("RemuneracaoAnterior", Decimal::DeCentavos(RemuneracaoAnterior))
        .Data("DataDevidaRescisao", EncodeDate(2024, 4, 25))
        .Valor("RemuneracaoRescisao", Decimal::DeCentavos(RemuneracaoRescisao))
        .Data("DataDevidaMulta", EncodeDate(2024, 4, 25))
        .Valor("BaseMulta", Decimal::DeCentavos(BaseMultaDe(p)));
    return l;
}

// Bonds past the end of Perfis, including every bond when Perfis is empty, get the default
// profile.
TPerfilVinculo PerfilDe(const TEmpresaGuia& e, size_t i)
{
    return i < e.Perfis.size() ? e.Perfis[i] : TPerfilVinculo();
}

// Sums the fine base bond by bond: three bonds with one I3 give 2 × 500000 = 1000000 cents.
qint64 BaseMultaEmpresa(const TEmpresaGuia& e)
{
    qint64 soma = 0;
    for (size_t i = 0; i < e.Vinculos.size(); ++i)
        soma += BaseMultaDe(PerfilDe(e, i));
    return soma;
}

// Each values column comes from Layout::ColunasValores in order and holds ValorLinha42 of its
// index.
TLinhaLayout Valores(const TChaveVinculo& v)
{
    TLinhaLayout l(TTipoRegistro::Valores);
    Chave(l, v);
    for (int i = 0; i < Layout::QuantidadeValores; ++i)
        l.Valor(Layout::ColunasValores()[i], Decimal::DeCentavos(ValorLinha42(i)));
    return l;
}

// The totals of n bonds, for a company's 80 line or the trailer.
void Totais(TLinhaLayout& l, qint64 n)
{
    // Each total sums the four amounts of its kind: i, i + 5, i + 10, i + 15.
    const auto soma = [&](int i) { return Decimal::DeCentavos(n * (4 * 100 + 4 * i + 30)); };
    // For n = 1 the deposit is 100 + 105 + 110 + 115 = 430 cents and the JAM is 101 + 106 + 111 +
    // 116 = 434. For n = 3 the deposit is 1290. Remuneration is 450000 cents per bond, and both
    // counts equal n because each bond has exactly one 40 line and one 42 line.
    l.Valor("Deposito", soma(0))
        .Valor("Jam", soma(1))
        .Valor("Multa", soma(2))
        .Valor("Contribuicao", soma(3))
        .Valor("MultaContribuicao", soma(4))
        .Valor("Remuneracao", Decimal::DeCentavos(n * (RemuneracaoAnterior + RemuneracaoRescisao)))
        .Numero("Quantidade40", n)
        .Numero("Quantidade42", n);
}

// BaseMulta is summed per bond instead of n × BaseMulta, because I3 bonds contribute 0.
TLinhaLayout TotaisEmpresa(const TEmpresaGuia& e)
{
    const qint64 n = qint64(e.Vinculos.size());
    TLinhaLayout l(TTipoRegistro::TotaisEmpresa);
    Totais(l, n);
    l.Numero("TipoInscricao", e.TipoInscricao)
        .Numero("Inscricao", e.Inscricao)
        .Valor("BaseMulta", Decimal::DeCentavos(BaseMultaEmpresa(e)));
    return l;
}

// n counts bonds across all companies. The trailer carries the shared totals but no BaseMulta.
TLinhaLayout Trailer(const TCenarioGuias& c)
{
    qint64 n = 0;
    for (const TEmpresaGuia& e : c.Empresas)
        n += qint64(e.Vinculos.size());
    TLinhaLayout l(TTipoRegistro::Trailer);
    Totais(l, n);
    return l;
}

// incluir numbers each line as one more than the lines already added, so the header is 1 and the
// call order fixes the numbering. A field the layout refuses throws runtime_error carrying the
// layout's reason, and no file is returned.
QStringList Arquivo(const TCenarioGuias& c, bool processado)
{
    QStringList linhas;
    const auto incluir = [&](TLinhaLayout& l) {
        l.Sequencia(linhas.size() + 1);
        if (!l.Aceita())
            throw std::runtime_error("campo recusado: " + l.Recusa().toStdString());
        linhas << l.Linha();
    };
    TLinhaLayout cabecalho = Cabecalho(c, processado);
    incluir(cabecalho);
    for (size_t e = 0; e < c.Empresas.size(); ++e) {
        TLinhaLayout empresa = Empresa(c.Empresas[e], int(e), processado);
        incluir(empresa);
        // In the processed file this field is forced to spaces in the finished text, whatever the
        // layout wrote there.
        if (processado)
            Sobrescrever(linhas.last(), TTipoRegistro::Empresa, "DigitosLinhaDigitavel", QString());
        const TEmpresaGuia& dados = c.Empresas[e];
        for (size_t i = 0; i < dados.Vinculos.size(); ++i) {
            const TChaveVinculo& v = dados.Vinculos[i];
            // Worker line first, then its values line, for each bond in the order of Vinculos.
            TLinhaLayout t = Trabalhador(v, PerfilDe(dados, i)), valores = Valores(v);
            incluir(t);
            incluir(valores);
        }
        TLinhaLayout totais = TotaisEmpresa(c.Empresas[e]);
        incluir(totais);
    }
    TLinhaLayout trailer = Trailer(c);
    incluir(trailer);
    return linhas;
}

} // namespace

// The root 11000000 + n is followed by branch 0001 and the two check digits, computed with 12 and
// then 13 weights. Distinct roots give distinct numbers, ascending with n.
qint64 CNPJ(int n)
{
    QString base = QString::number(11000000 + n).rightJustified(8, u'0') + QStringLiteral("0001");
    base += QString::number(Digito(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    base += QString::number(Digito(base, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return base.toLongLong();
}

// The base shifted one more place leaves a free last digit. The first digit from 0 to 9 that
// ValidarCEI accepts is returned; for n = 1 the candidates are 10000000100 to 10000000109. If none
// is accepted, it retries with n + 1000.
qint64 CEI(int n)
{
    const qint64 base = (100000000LL + n) * 10;
    for (int digito = 0; digito < 10; ++digito)
        if (U::ValidarCEI(base * 10 + digito))
            return base * 10 + digito;
    return CEI(n + 1000);
}

// Ten digits 1200000000 + n plus one check digit; n = 1 gives 1200000001 followed by its digit.
qint64 PIS(qint64 n)
{
    const QString base = QString::number(1200000000LL + n).rightJustified(10, u'0');
    return (base + QString::number(Digito(base, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

namespace {

// The send instant written into the protocol row and into every send record of companies and
// employees.
const TDateTime Envio = EncodeDate(2024, 4, 22) + EncodeTime(10, 15, 0, 0);

// The responsible party and the protocol every scenario's companies were sent under.
TCenarioGuias IniciarCenario(TIbxUtils& banco)
{
    TCenarioGuias c;
    c.Pagamento = EncodeDate(2024, 4, 22);
    // Every send record refers to this protocol code.
    c.Protocolo = QStringLiteral("202404221015000001");
    Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJResponsavel, QStringLiteral("ESCRITORIO MODELO"),
                                    QStringLiteral("R"));
    // The identifier stored here is the same text as the header's IdentificadorArquivo.
    banco.ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                       "NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, IC_ARQUIVO_VALIDO) VALUES (?, ?, ?, 1, 'S')"),
        {Sql::Texto(c.Protocolo), Sql::Data(Envio, false, false),
         Sql::Texto(QStringLiteral("202404221015000000000000012345"))});
    return c;
}

} // namespace

// Every insert runs inside this unit of work and is confirmed only at the end. The pis counter
// runs across companies, so no two companies share a worker.
TCenarioGuias Preparar(TIbxUtils& banco, int empresas, int vinculos, bool segundoVinculo)
{
    TUnidadeTrabalho unidade(banco);
    TCenarioGuias c = IniciarCenario(banco);
    qint64 pis = 0;
    for (int e = 0; e < empresas; ++e) {
        TEmpresaGuia empresa;
        empresa.Inscricao = CNPJ(e);
        empresa.CodigoBarras = CodigoBarras(e);
        Cenario::InserirEstabelecimento(banco, 1, empresa.Inscricao, QStringLiteral("EMPRESA MODELO %1 LTDA").arg(e),
                                        QStringLiteral("E"));
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                        "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, CO_BARRAS_ENVIO_EMPRESA) "
                                        "VALUES (?, ?, 1, ?, ?)"),
                         {Sql::Texto(c.Protocolo), Sql::Data(Envio, false, false), Sql::Numero(empresa.Inscricao),
                          Sql::Texto(U::LinhaDigitavel(empresa.CodigoBarras))});
        // With segundoVinculo the loop runs once more, and v = 1 is the second bond: it reuses the
        // last PIS without incrementing it and has a later admission. For vinculos = 2 the order
        // is PIS(1), PIS(1) again, then PIS(2). The employee row is skipped for it because that
        // PIS is already stored.
        for (int v = 0; v < vinculos + (segundoVinculo ? 1 : 0); ++v) {
            const bool segundo = segundoVinculo && v == 1;
            const qint64 numero = segundo ? PIS(pis) : PIS(++pis);
            const TChaveVinculo chave{1, empresa.Inscricao, numero, 1,
                                      segundo ? EncodeDate(2018, 1, 2) : EncodeDate(2015, 3, 2)};
            if (!segundo)
                banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (?, ?)"),
                                 {Sql::Numero(chave.PIS), Sql::Texto(QStringLiteral("JOSE DA SILVA"))});
            // The bond's key columns come from TChaveVinculo, and IC_ESTADO_MOVIMENTO 2 marks it
            // closed.
            banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (") + TChaveVinculo::Colunas()
                                 + QStringLiteral(", IC_ESTADO_MOVIMENTO) VALUES (") + TChaveVinculo::Marcas()
                                 + QStringLiteral(", 2)"),
                             chave.Parametros());
            banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                            "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, "
                                            "NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO) VALUES (?, ?, 1, ?, ?, ?, ?)"),
                             {Sql::Texto(c.Protocolo), Sql::Data(Envio, false, false), Sql::Numero(chave.Inscricao),
                              Sql::Numero(chave.PIS), Sql::Numero(chave.Categoria),
                              Sql::Data(chave.DataAdmissao, true, false)});
            // Bonds are kept in insertion order, which is the order Arquivo writes them in.
            empresa.Vinculos.push_back(chave);
        }
        c.Empresas.push_back(std::move(empresa));
    }
    unidade.Confirmar();
    return c;
}

// CNPJ and CEI companies are numbered separately, each from 1. The bar code follows the given
// position e, not the final order. Companies are first collected into two lists by type.
TCenarioGuias Preparar(TIbxUtils& banco, const std::vector<TPerfilEmpresa>& perfis)
{
    TUnidadeTrabalho unidade(banco);
    TCenarioGuias c = IniciarCenario(banco);
    qint64 pis = 0;
    int cnpjs = 0, ceis = 0;
    std::vector<TEmpresaGuia> cnpj, cei;
    for (size_t e = 0; e < perfis.size(); ++e) {
        const TPerfilEmpresa& p = perfis[e];
        TEmpresaGuia empresa;
        empresa.TipoInscricao = p.TipoInscricao;
        // Type 2 gets a CEI; every other type gets a CNPJ.
        empresa.Inscricao = p.TipoInscricao == 2 ? CEI(++ceis) : CNPJ(++cnpjs);
        empresa.CodigoBarras = CodigoBarras(int(e));
        empresa.Fpas = p.Fpas;
        empresa.Simples = p.Simples;
        empresa.Perfis = p.Vinculos;
        Cenario::InserirEstabelecimento(banco, p.TipoInscricao, empresa.Inscricao,
                                        QStringLiteral("EMPRESA MODELO %1 LTDA").arg(e), QStringLiteral("E"), p.Fpas);
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                        "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, CO_BARRAS_ENVIO_EMPRESA) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {Sql::Texto(c.Protocolo), Sql::Data(Envio, false, false), Sql::Numero(p.TipoInscricao),
                          Sql::Numero(empresa.Inscricao), Sql::Texto(U::LinhaDigitavel(empresa.CodigoBarras))});
        // One bond per profile, each with a new PIS and admission on 2015-03-02. Perfis is a copy
        // of these profiles, so PerfilDe pairs bond i with profile i.
        for (const TPerfilVinculo& v : p.Vinculos) {
            const TChaveVinculo chave{p.TipoInscricao, empresa.Inscricao, PIS(++pis), v.Categoria,
                                      EncodeDate(2015, 3, 2)};
            banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (?, ?)"),
                             {Sql::Numero(chave.PIS), Sql::Texto(QStringLiteral("JOSE DA SILVA"))});
            banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (") + TChaveVinculo::Colunas()
                                 + QStringLiteral(", IC_ESTADO_MOVIMENTO) VALUES (") + TChaveVinculo::Marcas()
                                 + QStringLiteral(", 2)"),
                             chave.Parametros());
            banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                            "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, "
                                            "NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {Sql::Texto(c.Protocolo), Sql::Data(Envio, false, false), Sql::Numero(chave.TipoInscricao),
                              Sql::Numero(chave.Inscricao), Sql::Numero(chave.PIS), Sql::Numero(chave.Categoria),
                              Sql::Data(chave.DataAdmissao, true, false)});
            empresa.Vinculos.push_back(chave);
        }
        (p.TipoInscricao == 2 ? cei : cnpj).push_back(std::move(empresa));
    }
    unidade.Confirmar();
    // CNPJ companies first, then CEI, each kind in the order given, matching the order the files
    // are written in.
    c.Empresas = std::move(cnpj);
    c.Empresas.insert(c.Empresas.end(), std::make_move_iterator(cei.begin()), std::make_move_iterator(cei.end()));
    return c;
}

QStringList ArquivoProcessado(const TCenarioGuias& cenario) { return Arquivo(cenario, true); }
QStringList ArquivoRecolhimento(const TCenarioGuias& cenario) { return Arquivo(cenario, false); }

// Every line, the last included, ends in CR LF; an empty list gives empty bytes.
QByteArray Bytes(const QStringList& linhas)
{
    QStringEncoder codificador("windows-1252");
    QByteArray dados;
    for (const QString& l : linhas)
        dados += codificador.encode(l) + "\r\n";
    return dados;
}

} // namespace GuiasTeste
