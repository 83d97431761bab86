/*
 * Runs the registration commands for the responsible party, a company, a worker and a worker's
 * complement. The first argument names the operation; the remaining ones are "--campo valor" pairs
 * or "--json ARQUIVO", gathered as raw text in TCampos. For an alteration or deletion the stored
 * record is first found by its key, so the given fields change only themselves. The fields are
 * then read by kind into the data structure and handed to the ComandosCadastro operation. The
 * printed conclusion joins the entity's message prefix with a code chosen by the operation's
 * index.
 */
#include "app/cli/TComandosCadastro.h"

#include "app/ComandosCadastro.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

using U = TUtilitarios;
using TEntidade = TComandoCadastro::TEntidade;
using namespace ComandosCadastro;

namespace {

constexpr int Sucesso = 0;
constexpr int Falha = 2;

// Shared by the responsible party and the company; the entity lists below add their own fields.
const QStringList CamposEstabelecimento{
    QStringLiteral("tipo-inscricao"), QStringLiteral("inscricao"), QStringLiteral("razao-social"),
    QStringLiteral("logradouro"),     QStringLiteral("bairro"),    QStringLiteral("cep"),
    QStringLiteral("cidade"),         QStringLiteral("uf"),        QStringLiteral("ddd"),
    QStringLiteral("telefone")};
// The five parts that identify a worker's bond; also the parts that LerChaveVinculo requires.
const QStringList CamposChave{QStringLiteral("tipo-inscricao"), QStringLiteral("inscricao"), QStringLiteral("pis"),
                              QStringLiteral("categoria"), QStringLiteral("admissao")};
const QStringList CamposTrabalhador{
    QStringLiteral("cpf"),           QStringLiteral("nome"),
    QStringLiteral("sexo"),          QStringLiteral("grau-instrucao"),
    QStringLiteral("cbo"),           QStringLiteral("ctps"),
    QStringLiteral("serie"),         QStringLiteral("nascimento"),
    QStringLiteral("opcao"),         QStringLiteral("data-movimentacao"),
    QStringLiteral("movimentacao"),  QStringLiteral("aviso"),
    QStringLiteral("inicio-aviso"),  QStringLiteral("horas"),
    QStringLiteral("saque"),         QStringLiteral("tipo-tomador"),
    QStringLiteral("inscricao-tomador"), QStringLiteral("banco"),
    QStringLiteral("agencia"),       QStringLiteral("conta"),
    QStringLiteral("data-dissidio"), QStringLiteral("valor-dissidio"),
    QStringLiteral("remuneracao-anterior"), QStringLiteral("remuneracao-rescisao"),
    QStringLiteral("valor-aviso"),   QStringLiteral("pensao"),
    QStringLiteral("valor-pensao"),  QStringLiteral("saldo")};

// The command name used in the usage and fault messages.
const char* Nome(TEntidade e)
{
    switch (e) {
    case TEntidade::Responsavel:
        return "responsavel";
    case TEntidade::Empresa:
        return "empresa";
    case TEntidade::Trabalhador:
        return "trabalhador";
    case TEntidade::Complemento:
        return "complemento";
    }
    return "";
}

// The option names each entity accepts, in the order shown in the usage text.
QStringList Campos(TEntidade e)
{
    switch (e) {
    case TEntidade::Responsavel:
        return CamposEstabelecimento + QStringList{QStringLiteral("contato"), QStringLiteral("email")};
    case TEntidade::Empresa:
        return CamposEstabelecimento
            + QStringList{QStringLiteral("cnae"), QStringLiteral("fpas"), QStringLiteral("simples")};
    case TEntidade::Trabalhador:
        return CamposChave + CamposTrabalhador;
    case TEntidade::Complemento:
        return CamposChave
            + QStringList{QStringLiteral("complemento"), QStringLiteral("mes"), QStringLiteral("ano"),
                          QStringLiteral("remuneracao")};
    }
    return {};
}

QStringList Operacoes(TEntidade e)
{
    // The order incluir, alterar, excluir is the index Executar uses to choose the conclusion
    // code.
    QStringList o{QStringLiteral("incluir"), QStringLiteral("alterar")};
    if (e != TEntidade::Responsavel) // the responsible party is never deleted, only replaced
        o << QStringLiteral("excluir");
    return o;
}

// The fields given, read by kind. A value that is not of its field's kind is
// a usage error (the first is kept); a field not given leaves the target as
// it is, so an alteration changes only what was given.
class TCampos {
public:
    // Option name without "--" mapped to the typed text. A name given again, on the line or in
    // JSON, keeps its later value.
    QMap<QString, QString> Valores;
    // Holds only the first fault, which Executar prints before the usage.
    QString Erro;

    bool Tem(const QString& campo) const { return Valores.contains(campo); }
    void Texto(const char* campo, QString& destino) const
    {
        if (Tem(QLatin1String(campo)))
            destino = Valores.value(QLatin1String(campo)).trimmed();
    }
    // Identifiers: the digits, punctuation of the masks ignored.
    void Digitos(const char* campo, QString& destino)
    {
        if (!Tem(QLatin1String(campo)))
            return;
        QString texto = Valores.value(QLatin1String(campo)).trimmed();
        // Removes dots, slashes, spaces and hyphens: "12.345.678/0001-99" gives "12345678000199".
        // A text that ends up empty is accepted and stored empty. A refused value is still stored,
        // but Erro then stops the operation.
        texto.remove(QRegularExpression(QStringLiteral("[./ -]")));
        if (!texto.isEmpty() && !U::SoNumeros(texto))
            Recusar(campo);
        destino = texto;
    }
    void Numero(const char* campo, qint64& destino)
    {
        // Starts from the current value, so an absent field keeps it. An empty text converts to 0.
        QString texto = QString::number(destino);
        Digitos(campo, texto);
        destino = texto.toLongLong();
    }
    void Inteiro(const char* campo, int& destino)
    {
        if (!Tem(QLatin1String(campo)))
            return;
        bool ok = false;
        const int v = Valores.value(QLatin1String(campo)).trimmed().toInt(&ok);
        // A refused value still stores the 0 that toInt returns; Erro stops the operation anyway.
        if (!ok)
            Recusar(campo);
        destino = v;
    }
    // A text that is not a date goes to the checks, which refuse it by their code.
    void Data(const char* campo, TDateTime& destino) const
    {
        if (Tem(QLatin1String(campo)))
            destino = U::DataDigitada(Valores.value(QLatin1String(campo)));
    }
    // Amounts: "1500,00" or "1500.00".
    void Valor(const char* campo, Decimal& destino)
    {
        if (!Tem(QLatin1String(campo)))
            return;
        QString texto = Valores.value(QLatin1String(campo)).trimmed();
        // With a comma, dots are taken as thousands separators: "1.500,00" gives "1500.00".
        // Without a comma the text is read as it is.
        if (texto.contains(u','))
            texto = texto.remove(u'.').replace(u',', u'.');
        // An empty text stores a default Decimal instead of being refused.
        const std::optional<Decimal> v = texto.isEmpty() ? Decimal() : Decimal::Ler(texto);
        if (!v)
            Recusar(campo);
        destino = v.value_or(Decimal());
    }

private:
    void Recusar(const char* campo)
    {
        // Only the first refused field is described.
        if (Erro.isEmpty())
            Erro = QStringLiteral("valor inválido para --%1: %2")
                       .arg(QLatin1String(campo), Valores.value(QLatin1String(campo)));
    }
};

// A JSON value as the text typed after its option.
bool TextoJson(const QJsonValue& v, QString& texto)
{
    if (v.isString()) {
        texto = v.toString();
        return true;
    }
    if (!v.isDouble())
        return false;
    // A whole number is written without decimals (12 gives "12"), any other number with two
    // (1500.5 gives "1500.50"). Booleans, null, arrays and objects are refused.
    const double d = v.toDouble();
    texto = d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(static_cast<qint64>(d))
                                                              : QString::number(d, 'f', 2);
    return true;
}

bool LerJson(const QString& caminho, const QStringList& permitidos, TCampos& campos)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        campos.Erro = QStringLiteral("não foi possível ler ") + caminho;
        return false;
    }
    const QJsonDocument documento = QJsonDocument::fromJson(arquivo.readAll());
    if (!documento.isObject()) {
        campos.Erro = caminho + QStringLiteral(" não é um objeto JSON");
        return false;
    }
    const QJsonObject objeto = documento.object();
    for (auto i = objeto.begin(); i != objeto.end(); ++i) {
        QString texto;
        // Every key must be one of the entity's fields; "json" is not one, so a file cannot name
        // another file.
        if (!permitidos.contains(i.key()) || !TextoJson(i.value(), texto)) {
            campos.Erro = QStringLiteral("campo desconhecido ou de valor inválido: ") + i.key();
            return false;
        }
        // Arguments are read left to right, so an option after --json replaces the file's value
        // and one before it is replaced.
        campos.Valores.insert(i.key(), texto);
    }
    return true;
}

struct TPedido {
    QString Operacao;
    bool Sim = false; // the answer Sim to the form's question
    TCampos Campos;
};

bool LerArgumentos(TEntidade entidade, const QStringList& a, TPedido& p)
{
    // The first argument must be one of the entity's operations; otherwise the usage text is
    // printed with no specific fault.
    if (a.isEmpty() || !Operacoes(entidade).contains(a[0]))
        return false;
    p.Operacao = a[0];
    const QStringList permitidos = Campos(entidade);
    for (qsizetype i = 1; i < a.size(); ++i) {
        // Only the worker takes --sim. For other entities "sim" is not a field, so it is refused
        // as an unexpected argument.
        if (a[i] == QLatin1String("--sim") && entidade == TEntidade::Trabalhador) {
            p.Sim = true;
            continue;
        }
        const QString nome = a[i].startsWith(QLatin1String("--")) ? a[i].mid(2) : QString();
        // An option must have a value after it; an option that is the last argument is refused
        // even when its name is valid.
        if (i + 1 >= a.size() || (nome != QLatin1String("json") && !permitidos.contains(nome))) {
            p.Campos.Erro = QStringLiteral("argumento inesperado: ") + a[i];
            return false;
        }
        // The value is consumed here, so the loop moves on to the next option.
        const QString valor = a[++i];
        if (nome == QLatin1String("json")) {
            if (!LerJson(valor, permitidos, p.Campos))
                return false;
        } else {
            p.Campos.Valores.insert(nome, valor);
        }
    }
    return true;
}

void LerEstabelecimento(TCampos& c, TDadosEstabelecimento& d)
{
    c.Inteiro("tipo-inscricao", d.TipoInscricao);
    c.Digitos("inscricao", d.Inscricao);
    c.Texto("razao-social", d.RazaoSocial);
    c.Texto("logradouro", d.Logradouro);
    c.Texto("bairro", d.Bairro);
    c.Digitos("cep", d.CEP);
    c.Texto("cidade", d.Cidade);
    c.Texto("uf", d.UF);
    c.Digitos("ddd", d.DDD);
    c.Digitos("telefone", d.Telefone);
}

// The key of a stored record: every part given and well formed.
bool LerChaveEmpresa(TCampos& c, int& tipo, qint64& inscricao)
{
    // Both parts must be given, because the stored company is looked up by them.
    if (!c.Tem(QStringLiteral("tipo-inscricao")) || !c.Tem(QStringLiteral("inscricao"))) {
        c.Erro = QStringLiteral("faltam --tipo-inscricao e --inscricao da empresa");
        return false;
    }
    c.Inteiro("tipo-inscricao", tipo);
    c.Numero("inscricao", inscricao);
    return c.Erro.isEmpty();
}

bool LerChaveVinculo(TCampos& c, TChaveVinculo& chave)
{
    for (const QString& campo : CamposChave)
        if (!c.Tem(campo)) {
            c.Erro = QStringLiteral("falta --") + campo + QStringLiteral(" da chave do vínculo");
            return false;
        }
    c.Inteiro("tipo-inscricao", chave.TipoInscricao);
    c.Numero("inscricao", chave.Inscricao);
    c.Numero("pis", chave.PIS);
    c.Inteiro("categoria", chave.Categoria);
    c.Data("admissao", chave.DataAdmissao);
    // A null or invalid admission date is refused here instead of going to the checks, since the
    // key has to find the stored bond.
    if (c.Erro.isEmpty() && (chave.DataAdmissao == DataNula || chave.DataAdmissao == DataInvalida))
        c.Erro = QStringLiteral("valor inválido para --admissao");
    return c.Erro.isEmpty();
}

void LerTrabalhador(TCampos& c, TDadosTrabalhador& d)
{
    c.Digitos("cpf", d.CPF);
    c.Texto("nome", d.Nome);
    c.Inteiro("sexo", d.Sexo);
    c.Texto("grau-instrucao", d.GrauInstrucao);
    c.Digitos("cbo", d.CBO);
    c.Digitos("ctps", d.CTPS);
    c.Digitos("serie", d.SerieCTPS);
    c.Data("nascimento", d.DataNascimento);
    c.Data("opcao", d.DataOpcao);
    c.Data("data-movimentacao", d.DataMovimentacao);
    c.Texto("movimentacao", d.CodigoMovimentacao);
    // The movement code is stored in capitals whether it was given or came from the stored record.
    d.CodigoMovimentacao = d.CodigoMovimentacao.toUpper();
    c.Inteiro("aviso", d.AvisoPrevio);
    c.Data("inicio-aviso", d.DataInicioAviso);
    c.Inteiro("horas", d.HorasSemanais);
    c.Texto("saque", d.CodigoSaque);
    c.Inteiro("tipo-tomador", d.TipoInscricaoTomador);
    c.Numero("inscricao-tomador", d.InscricaoTomador);
    c.Digitos("banco", d.Banco);
    c.Digitos("agencia", d.Agencia);
    c.Digitos("conta", d.Conta);
    c.Data("data-dissidio", d.DataDissidio);
    c.Valor("valor-dissidio", d.ValorDissidio);
    c.Valor("remuneracao-anterior", d.RemuneracaoAnterior);
    c.Valor("remuneracao-rescisao", d.RemuneracaoRescisao);
    c.Valor("valor-aviso", d.ValorAvisoPrevio);
    c.Texto("pensao", d.TipoPensao);
    // Only the first letter is kept, in capitals: "sim" gives "S".
    d.TipoPensao = d.TipoPensao.left(1).toUpper();
    c.Valor("valor-pensao", d.ValorPensao);
    // Clearing the origin is limited to an explicitly given balance, so an alteration without
    // --saldo keeps the stored origin.
    if (c.Tem(QStringLiteral("saldo"))) {
        c.Valor("saldo", d.SaldoRescisorio);
        d.OrigemSaldo.clear(); // worked out again from the accounts
    }
}

// Each runs one operation and gives the message prefix of its conclusion;
// an empty prefix is a usage error (told in the fields' Erro).
QString Responsavel(TIbxUtils& banco, TPedido& p)
{
    TCampos& c = p.Campos;
    // An alteration starts from the stored responsible party; an inclusion starts empty.
    TDadosResponsavel d = p.Operacao == QLatin1String("alterar") ? LerResponsavel(banco) : TDadosResponsavel();
    LerEstabelecimento(c, d);
    c.Texto("contato", d.Contato);
    c.Texto("email", d.Email);
    if (!c.Erro.isEmpty())
        return {};
    if (p.Operacao == QLatin1String("alterar"))
        AlterarResponsavel(banco, d);
    else
        IncluirResponsavel(banco, d);
    return QStringLiteral("00");
}

QString Empresa(TIbxUtils& banco, TPedido& p)
{
    TCampos& c = p.Campos;
    TDadosEmpresa d;
    // An inclusion starts empty and takes its key from the establishment fields. A deletion needs
    // only the key and ignores every other field.
    if (p.Operacao != QLatin1String("incluir")) {
        int tipo = 0;
        qint64 inscricao = 0;
        if (!LerChaveEmpresa(c, tipo, inscricao))
            return {};
        if (p.Operacao == QLatin1String("excluir")) {
            ExcluirEmpresa(banco, tipo, inscricao);
            return QStringLiteral("10");
        }
        d = LerEmpresa(banco, tipo, inscricao);
    }
    LerEstabelecimento(c, d);
    c.Digitos("cnae", d.CNAE);
    c.Digitos("fpas", d.FPAS);
    c.Inteiro("simples", d.OpcaoSimples);
    if (!c.Erro.isEmpty())
        return {};
    if (p.Operacao == QLatin1String("alterar"))
        AlterarEmpresa(banco, d);
    else
        IncluirEmpresa(banco, d);
    return QStringLiteral("10");
}

QString Trabalhador(TIbxUtils& banco, TPedido& p)
{
    TCampos& c = p.Campos;
    TDadosTrabalhador d;
    if (p.Operacao == QLatin1String("incluir")) {
        // On inclusion the key parts are optional here and are read like any other field; missing
        // or wrong ones are left to the inclusion's checks.
        c.Inteiro("tipo-inscricao", d.TipoInscricao);
        c.Numero("inscricao", d.Inscricao);
        c.Digitos("pis", d.PIS);
        c.Inteiro("categoria", d.Categoria);
        c.Data("admissao", d.DataAdmissao);
    } else {
        TChaveVinculo chave;
        if (!LerChaveVinculo(c, chave))
            return {};
        if (p.Operacao == QLatin1String("excluir")) {
            ExcluirTrabalhador(banco, chave);
            return QStringLiteral("40");
        }
        // Qualified to name the reader of the stored record rather than the field reader of the
        // same name in this file.
        d = ComandosCadastro::LerTrabalhador(banco, chave);
    }
    LerTrabalhador(c, d);
    if (!c.Erro.isEmpty())
        return {};
    if (p.Operacao == QLatin1String("alterar"))
        AlterarTrabalhador(banco, d, p.Sim);
    else
        IncluirTrabalhador(banco, d);
    return QStringLiteral("40");
}

QString Complemento(TContexto& contexto, TPedido& p)
{
    TCampos& c = p.Campos;
    TDadosComplemento d;
    // The full bond key is required by every operation, inclusion included.
    if (!LerChaveVinculo(c, d.Chave))
        return {};
    c.Inteiro("complemento", d.Numero);
    c.Texto("mes", d.Mes);
    c.Texto("ano", d.Ano);
    c.Valor("remuneracao", d.Remuneracao);
    // Checked after the field is read, so a value that is not a number (stored as 0) fails here
    // too; Erro keeps whichever fault came first.
    if (d.Numero < 1 || d.Numero > 3)
        c.Erro = QStringLiteral("--complemento deve ser 1, 2 ou 3");
    if (!c.Erro.isEmpty())
        return {};
    TIbxUtils& banco = contexto.Banco();
    if (p.Operacao == QLatin1String("excluir")) {
        ExcluirComplemento(banco, d);
    } else {
        // The payment and prorata dates are loaded into the context only for an inclusion or
        // alteration, which pass them on.
        contexto.LerDataPagamento();
        contexto.LerDataEditalProrata();
        if (p.Operacao == QLatin1String("alterar"))
            AlterarComplemento(banco, contexto.DataPagamento, contexto.DataEditalProrata, d);
        else
            IncluirComplemento(banco, contexto.DataPagamento, contexto.DataEditalProrata, d);
    }
    // The prefix depends on the complement's number, so each complement has its own conclusion
    // messages.
    return PrefixoComplemento(d.Numero);
}

} // namespace

// Builds e.g. "incluir|alterar|excluir [--CAMPO VALOR]... [--json ARQUIVO]; campos:
// --tipo-inscricao --inscricao ..." for a company, with " [--sim]" added for the worker.
QString TComandoCadastro::Argumentos(TEntidade entidade)
{
    QString campos;
    for (const QString& c : Campos(entidade))
        campos += QStringLiteral(" --") + c;
    return Operacoes(entidade).join(u'|') + QStringLiteral(" [--CAMPO VALOR]... [--json ARQUIVO]")
        + (entidade == TEntidade::Trabalhador ? QStringLiteral(" [--sim]") : QString())
        + QStringLiteral("; campos:") + campos;
}

int TComandoCadastro::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                               QTextStream& erros)
{
    TPedido pedido;
    QString prefixo;
    // A refused argument list leaves the prefix empty, which leads to the usage text below.
    if (LerArgumentos(FEntidade, argumentos, pedido)) {
        switch (FEntidade) {
        case TEntidade::Responsavel:
            prefixo = Responsavel(contexto.Banco(), pedido);
            break;
        case TEntidade::Empresa:
            prefixo = Empresa(contexto.Banco(), pedido);
            break;
        case TEntidade::Trabalhador:
            prefixo = Trabalhador(contexto.Banco(), pedido);
            break;
        case TEntidade::Complemento:
            prefixo = Complemento(contexto, pedido);
            break;
        }
    }
    // An empty prefix is the single sign of failure.
    if (prefixo.isEmpty()) {
        if (!pedido.Campos.Erro.isEmpty())
            erros << "drav-cli " << Nome(FEntidade) << ": " << pedido.Campos.Erro << '\n';
        erros << "uso: drav-cli " << Nome(FEntidade) << ' ' << Argumentos(FEntidade) << '\n';
        return Falha;
    }
    // The form's conclusion: included, altered, deleted.
    static const char* const conclusoes[] = {"0078", "0001", "0068"};
    TTipoMensagem tipo = TTipoMensagem::Informacao;
    // The company's list is used because it holds all three operations; the responsible party's
    // two share the same indexes. Example: altering a company joins "10" and "0001" into "100001".
    const int operacao = static_cast<int>(Operacoes(TEntidade::Empresa).indexOf(pedido.Operacao));
    // The message's kind is passed by reference.
    saida << U::TextoMensagem(prefixo + QLatin1String(conclusoes[operacao]), {}, QString(), tipo) << '\n';
    return Sucesso;
}
