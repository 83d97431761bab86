/*
 * Loads, checks and guards the rows that companies and responsible parties share in
 * VTQTBG02_EMPRESA. Inicializar sets the select and from clauses, Carregar adds the key condition,
 * and CarregarCampos copies the row into the fields and the lazily created address. Several
 * validators rewrite their field before judging it. GuardarCadastro keeps a print of the row as
 * the form loaded it. Before a save, ConferirCadastro compares that print with the stored row, and
 * after the write CadastroGravou takes a new print.
 */
#include "model/TEstabelecimento.h"

#include "db/ConsultasBanco.h"
#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "model/RegrasTexto.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

// The qualified call runs this class's version; a derived override could not be reached from the
// base constructor anyway.
TEstabelecimento::TEstabelecimento(TIbxUtils& banco) : TNegocio(banco) { TEstabelecimento::Inicializar(); }

// Only the error, the key and the name are reset; contact, telephone, e-mail and address keep
// their values.
void TEstabelecimento::Inicializar()
{
    CodigoErro.clear();
    TipoInscricao = 0;
    Inscricao.clear();
    RazaoSocial.clear();
    ClausulaSelect = QStringLiteral(
        "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NU_SIMPLES AS SIMPLES, EMP.SG_UF, EMP.NU_IBGE, "
        "EMP.NU_INSS AS FPAS, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.NU_DDD, "
        "EMP.NU_TELEFONE, EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO, "
        "TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL ");
    ClausulaFrom = QStringLiteral("FROM VTQTBG02_EMPRESA EMP ");
}

// Dropping the address makes the next GetEndereco build a fresh, empty one.
void TEstabelecimento::Limpar() { FEndereco.reset(); }

TEndereco* TEstabelecimento::GetEndereco()
{
    if (!FEndereco)
        FEndereco = std::make_unique<TEndereco>(*Utils);
    return FEndereco.get();
}

// The inscription is padded to 14 characters whatever its type. InscricaoFormatada later reduces
// it to 12 for a CEI.
void TEstabelecimento::CarregarCampos()
{
    TNegocio::CarregarCampos();
    const auto texto = [&](const char* nome) { return Campo(QLatin1String(nome)).AsString(); };
    TipoInscricao = Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
    Inscricao = U::CompletarZeros(texto("NU_INSCRICAO"), 14);
    EstadoEmpresa = texto("IC_ESTADO_EMPRESA");
    RazaoSocial = texto("NO_RAZAO_SOCIAL");
    TEndereco* e = GetEndereco();
    e->Logradouro = texto("DE_LOGRADOURO");
    e->Bairro = texto("NO_BAIRRO");
    e->Localidade = texto("NO_LOCALIDADE");
    e->CEP = texto("NU_CEP");
    e->UF = texto("SG_UF");
    DDD = texto("NU_DDD");
    Telefone = texto("NU_TELEFONE");
}

bool TEstabelecimento::Carregar(int tipo, qint64 inscricao)
{
    CodigoErro.clear();
    return Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoChave(QStringLiteral("EMP")),
                 ParametrosChave(tipo, inscricao));
}

// With "EMP" the condition reads "EMP.NU_TIPO_INSO_EMPRA = ? AND EMP.NU_INSCRICAO = ?", and with
// no alias the columns are bare. The marks take the type first, in the same order as
// ParametrosChave.
QString TEstabelecimento::CondicaoChave(const QString& alias)
{
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    return p + QStringLiteral("NU_TIPO_INSO_EMPRA = ? AND ") + p + QStringLiteral("NU_INSCRICAO = ?");
}

TParametros TEstabelecimento::ParametrosChave(int tipo, qint64 inscricao)
{
    return {Sql::Numero(tipo), Sql::Numero(inscricao)};
}

// For type 2 and Inscricao "00000000000123", the number is 123 and it is padded to "000000000123".
QString TEstabelecimento::InscricaoFormatada() const
{
    if (TipoInscricao == 1)
        return U::CompletarZeros(QString::number(InscricaoNumero()), 14);
    if (TipoInscricao == 2)
        return U::CompletarZeros(QString::number(InscricaoNumero()), 12);
    return QStringLiteral("0");
}

bool TEstabelecimento::ValidarTipoInscricao()
{
    return (TipoInscricao == 1 || TipoInscricao == 2) ? Aprovar() : Reprovar("0129");
}

// An inscription with non-digits is checked as 0. An unknown type is approved here and left to
// ValidarTipoInscricao.
bool TEstabelecimento::ValidarInscricao()
{
    const qint64 numero = U::SoNumeros(Inscricao.trimmed()) ? InscricaoNumero() : 0;
    if (TipoInscricao == 1)
        return U::ValidarCNPJ(numero) ? Aprovar() : Reprovar("0021");
    if (TipoInscricao == 2)
        return U::ValidarCEI(numero) ? Aprovar() : Reprovar("0018");
    return Aprovar();
}

// A leading blank is refused before trimming, so " ACME" fails. Trailing blanks are trimmed and
// the name stays trimmed even when later checks refuse it.
bool TEstabelecimento::ValidarRazaoSocial(bool verificarEspacos)
{
    if (RazaoSocial.isEmpty() || RazaoSocial[0] == u' ')
        return Reprovar("0177");
    RazaoSocial = RazaoSocial.trimmed();
    if (!RegrasTexto::SoAlfanumerico(RazaoSocial) || RegrasTexto::RepeteLetraOuBranco(RazaoSocial))
        return Reprovar("0177");
    if (verificarEspacos && !U::SemEspacosDuplos(RazaoSocial))
        return Reprovar("0177");
    return Aprovar();
}

// The DDD is stored back as four digits: "11" becomes "0011", which has two zeros and passes. An
// empty or non-numeric text becomes "0000", and "100" becomes "0100"; both are refused for having
// three zeros.
bool TEstabelecimento::ValidarDDD()
{
    bool numero = false;
    const int valor = DDD.trimmed().toInt(&numero);
    DDD = QString::number(numero ? valor : 0).rightJustified(4, u'0');
    return (U::SoNumeros(DDD) && DDD.count(u'0') < 3) ? Aprovar() : Reprovar("0024");
}

// After trimming, "1100000000" is refused because everything after its first two digits is zero.
// "00123456" is refused because, without its leading zeros, it is only six digits. A number beyond
// int range, such as eleven digits above 2147483647, fails the conversion and is refused.
bool TEstabelecimento::ValidarTelefone()
{
    Telefone = Telefone.trimmed();
    const QString& t = Telefone;
    if (t.isEmpty() || !U::SoNumeros(t) || t.size() < 7)
        return Reprovar("0128");
    if (t.size() == 7 && t[0] == u'0')
        return Reprovar("0128");
    if (t.size() >= 8 && t.mid(2).toLongLong() == 0)
        return Reprovar("0128");
    bool cabe = false;
    const int valor = t.toInt(&cabe);
    if (!cabe || QString::number(valor).size() < 7)
        return Reprovar("0128");
    return Aprovar();
}

// An empty e-mail is accepted. Otherwise the text needs exactly one "@", a dot and no blanks.
// After RegrasTexto::Maiusculas, only A to Z, digits and "@ . - _" may remain.
bool TEstabelecimento::ValidarEmail()
{
    Email = Email.trimmed();
    if (Email.isEmpty())
        return Aprovar();
    if (Email.count(u'@') != 1 || !Email.contains(u'.') || Email.contains(u' '))
        return Reprovar("0065");
    for (const QChar c : RegrasTexto::Maiusculas(Email)) {
        const char16_t u = c.unicode();
        const bool permitido = u == u'@' || u == u'.' || u == u'-' || u == u'_' || (u >= u'0' && u <= u'9')
            || (u >= u'A' && u <= u'Z');
        if (!permitido)
            return Reprovar("0065");
    }
    return Aprovar();
}

// Values {a, b} become {a, b, type, inscription}, matching "SET x = ?, y = ? WHERE " +
// CondicaoChave().
TParametros TEstabelecimento::ComChave(TParametros valores) const
{
    const TParametros chave = ParametrosChave();
    valores.insert(valores.end(), chave.begin(), chave.end());
    return valores;
}

TParametro TEstabelecimento::ValorDDD() const { return Sql::Inteiro(U::TextoParaInt64(DDD)); }

TParametro TEstabelecimento::ValorTelefone() const { return Sql::Inteiro(U::TextoParaInt64(Telefone)); }

TParametro TEstabelecimento::ValorCEP() { return Sql::Inteiro(U::TextoParaInt64(GetEndereco()->CEP)); }

// Each text is checked with its label, so a refusal names the field the user sees, such as
// "Município" for the locality.
void TEstabelecimento::ExigirTextosGravaveis()
{
    const TEndereco* e = GetEndereco();
    const std::pair<const QString*, const char*> campos[] = {
        {&RazaoSocial, "Razão social"}, {&Contato, "Contato"},       {&Email, "E-mail"},
        {&e->Logradouro, "Logradouro"}, {&e->Bairro, "Bairro"},       {&e->Localidade, "Município"}};
    for (const auto& [valor, campo] : campos)
        RegrasTexto::ExigirCodigoPagina(*valor, QString::fromUtf8(campo));
}

// The state column moves with the movement and the responsible-party role,
// not with the form.
const QStringList ForaDoCadastro{QStringLiteral("IC_ESTADO_EMPRESA")};

// The stored row is read with the key taken at load, not the current one, and the state column is
// left out.
QStringList TEstabelecimento::CadastroGravado() const
{
    auto ds = Utils->OpenQuery(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoChave(QStringLiteral("EMP")),
                               ParametrosChave(FTipoCarregado, FInscricaoCarregada));
    return ConsultasBanco::ImpressaoLinha(*ds, ForaDoCadastro);
}

// The data set must be on the loaded row, because its print becomes the reference for the next
// save.
void TEstabelecimento::GuardarCadastro()
{
    FTipoCarregado = TipoInscricao;
    FInscricaoCarregada = InscricaoNumero();
    FCadastroCarregado = ConsultasBanco::ImpressaoLinha(*GetDataSet(), ForaDoCadastro);
}

TEstabelecimentoLido TEstabelecimento::CadastroLido() const
{
    return {FTipoCarregado, FInscricaoCarregada, FCadastroCarregado};
}

// A copy of another object's snapshot, so this object's save is checked against what the form
// loaded.
void TEstabelecimento::RetomarCadastro(const TEstabelecimentoLido& lido)
{
    FTipoCarregado = lido.Tipo;
    FInscricaoCarregada = lido.Inscricao;
    FCadastroCarregado = lido.Linha;
}

void TEstabelecimento::EsquecerCadastro() { FCadastroCarregado.clear(); }

// The check applies only when a print exists and the key has not changed since it was taken. A new
// or rekeyed row is not compared.
bool TEstabelecimento::CadastroCarregado() const
{
    return !FCadastroCarregado.isEmpty() && FTipoCarregado == TipoInscricao
        && FInscricaoCarregada == InscricaoNumero();
}

void TEstabelecimento::ConferirCadastro()
{
    if (!CadastroCarregado())
        return;
    ExigirInalterada(FCadastroCarregado, CadastroGravado(),
                     QStringLiteral("O cadastro da inscrição %1 (alterado em outra estação desde que foi aberto)")
                         .arg(InscricaoFormatada()));
}

// Taking the print again lets a second save from the same form pass instead of finding its own
// change.
void TEstabelecimento::CadastroGravou()
{
    if (CadastroCarregado())
        FCadastroCarregado = CadastroGravado();
}
