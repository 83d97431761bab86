// Message catalogue lookup, the completion messages and the application-wide
// exception handler with its error log.
#include "util/TUtilitarios.h"

#include "util/ArquivosSeguros.h"
#include "util/Caminhos.h"
#include "util/CatalogoMensagens.h"
#include "util/ENegocio.h"
#include "util/ERegraTexto.h"

#include <QFile>
#include <QTextStream>

namespace {

// This pointer is null until DefinirCatalogoMensagens sets it, and it is not owned here. While it
// is null, every catalogue lookup gives the no-database text.
const ICatalogoMensagens* CatalogoAtual = nullptr;

const QString MensagemErroGeral = QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados.");
// Lines of 68 dashes open and close each log entry.
const QString Tracos = QString(68, u'-');

// Fills the "&" placeholders in order; a parameter's own "&" is never refilled.
QString PreencherParametros(QString texto, const QStringList& parametros)
{
    // The search resumes after the inserted text. For example, "& de &" with "a&b" and "2" gives
    // "a&b de 2". Extra parameters are ignored, and too few leave the remaining "&" as they are.
    qsizetype inicio = 0;
    for (const QString& p : parametros) {
        const qsizetype i = texto.indexOf(u'&', inicio);
        if (i < 0)
            break;
        texto.replace(i, 1, p);
        inicio = i + p.size();
    }
    return texto;
}

const QString TextoSemBanco = QStringLiteral("Não foi possível acessar a base de dados");

void EscreverLogErro(const QString& texto, const std::exception& excecao);

// The engine refuses a second process on the same file; say so plainly.
bool BancoEmUso(const std::exception& e)
{
    // The exception's message is matched by substring against three engine texts.
    const QString m = MensagemExcecao(e);
    return m.contains(QLatin1String("Database already opened with engine instance"))
        || m.contains(QLatin1String("lock time-out")) || m.contains(QLatin1String("database is in use"));
}

} // namespace

void DefinirCatalogoMensagens(const ICatalogoMensagens* catalogo) { CatalogoAtual = catalogo; }

const ICatalogoMensagens* CatalogoMensagens() { return CatalogoAtual; }

// An empty code throws. Literal text wins over the catalogue, and parameters are filled in either
// case. The catalogue number is the code's last four characters. When the catalogue is missing or
// throws, or the text is not found, tipo is overwritten with Erro.
QString TUtilitarios::TextoMensagem(const QString& codigo, const QStringList& parametros, const QString& textoLiteral,
                                    TTipoMensagem& tipo)
{
    if (codigo.trimmed().isEmpty())
        throw ENegocio(QStringLiteral("Código de mensagem inválida: ''"));
    QString texto;
    if (!textoLiteral.trimmed().isEmpty()) {
        texto = textoLiteral;
    } else {
        const QString numero = codigo.right(4);
        const ICatalogoMensagens* catalogo = CatalogoMensagens();
        std::optional<QString> de;
        // This is true whenever a catalogue is set, even when a non-numeric number keeps it from
        // being asked. That case then reads as "not found".
        bool lido = catalogo != nullptr;
        try {
            if (catalogo && SoNumeros(numero))
                de = catalogo->Texto(numero.toInt());
        } catch (const std::exception& e) {
            // The message is still told, in place of its text; the cause is kept.
            EscreverLogErro(TextoSemBanco, e);
            lido = false;
        }
        if (!lido) {
            texto = TextoSemBanco;
            tipo = TTipoMensagem::Erro;
        } else if (!de) {
            texto = QStringLiteral("Mensagem não encontrada - ") + codigo;
            tipo = TTipoMensagem::Erro;
        } else {
            // Only a six-character code is shown with its text. For example, "AB0212" gives
            // "AB0212 - " followed by the text.
            texto = codigo.size() == 6 ? codigo + QStringLiteral(" - ") + *de : *de;
        }
    }
    return PreencherParametros(texto, parametros);
}

TResultadoMensagem TUtilitarios::MostrarMensagem(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes,
                                                 TBotaoMensagem botaoPadrao, const QString& parametro,
                                                 int contextoAjuda)
{
    // Even an empty parametro becomes one empty parameter, which removes the first "&" of the
    // text.
    return MostrarMensagem(codigo, tipo, botoes, botaoPadrao, QStringList{parametro}, QString(), contextoAjuda);
}

TResultadoMensagem TUtilitarios::MostrarMensagem(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes,
                                                 TBotaoMensagem botaoPadrao, const QStringList& parametros,
                                                 const QString& textoLiteral, int contextoAjuda)
{
    Q_UNUSED(contextoAjuda);
    TDialogoMensagem dialogo;
    // TextoMensagem may change tipo, so the dialog's type and title follow the changed value.
    // contextoAjuda is ignored.
    dialogo.Texto = TextoMensagem(codigo, parametros, textoLiteral, tipo);
    dialogo.Tipo = tipo;
    dialogo.Titulo = TituloDoTipo(tipo);
    dialogo.Botoes = botoes;
    dialogo.BotaoPadrao = botaoPadrao;
    return InterfaceUsuario().MostrarDialogo(dialogo);
}

// The text skips the catalogue and is shown under the application's fixed title.
TResultadoMensagem MostrarTexto(const QString& texto, TTipoMensagem tipo, TBotoesMensagem botoes,
                                TBotaoMensagem botaoPadrao)
{
    TDialogoMensagem dialogo;
    dialogo.Texto = texto;
    dialogo.Tipo = tipo;
    dialogo.Titulo = QStringLiteral("DRAV Eletrônica");
    dialogo.Botoes = botoes;
    dialogo.BotaoPadrao = botaoPadrao;
    return InterfaceUsuario().MostrarDialogo(dialogo);
}

void TUtilitarios::MensagemConclusao(const QString& prefixo, int operacao)
{
    static const char* const numeros[] = {"0078", "0001", "0068"};
    // Only operations 0, 1 and 2 have a message, and any other value shows nothing.
    if (operacao < 0 || operacao > 2)
        return;
    MostrarMensagem(prefixo + QLatin1String(numeros[operacao]), TTipoMensagem::Informacao, BotoesOK,
                    TBotaoMensagem::OK);
}

void TUtilitarios::MostrarAvisos(const TAvisos& avisos)
{
    for (const TAviso& a : avisos) {
        // A warning that carries text is shown with it as literal text, under its code.
        if (a.Texto.isEmpty())
            MostrarMensagem(a.Codigo, a.Tipo, BotoesOK, TBotaoMensagem::OK);
        else
            MostrarMensagem(a.Codigo, a.Tipo, BotoesOK, TBotaoMensagem::OK, {}, a.Texto);
    }
}

QString TUtilitarios::CaminhoLogErro() { return CaminhoTrabalho(QStringLiteral("LogErro.log")); }

namespace {

// A business exception raised with its message number.
const ENegocio* NegocioComCodigo(const std::exception& e)
{
    const auto* negocio = dynamic_cast<const ENegocio*>(&e);
    // A business exception without a message number is not treated as one here.
    return negocio && !negocio->Codigo().isEmpty() ? negocio : nullptr;
}

// A rule told by its own text, outside the catalogue.
QString TextoRegra(const std::exception& e)
{
    const auto* regra = dynamic_cast<const ERegraTexto*>(&e);
    return regra ? regra->Message() : QString();
}

// A change refused because another workstation holds the record: told as
// the catalogue's message naming that record, never as a database failure.
const QString CodigoEmUso = QStringLiteral("0600");

QString RecursoEmUso(const std::exception& e)
{
    // An empty name, or an exception of another type, counts as no record in use.
    const auto* excecao = dynamic_cast<const Exception*>(&e);
    return excecao ? excecao->RecursoEmUso() : QString();
}

void EscreverLogErro(const QString& texto, const std::exception& excecao)
{
    QFile arquivo(TUtilitarios::CaminhoLogErro());
    // The log names workers and files: the user's alone.
    if (!ArquivosSeguros::AbrirPrivado(arquivo))
        return;
    QTextStream log(&arquivo);
    log << '\n' << Tracos << '\n';
    log << "Data e Hora: " << FormatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), Agora()) << '\n';
    log << "Erro: " << texto << '\n';
    log << "Erro Técnico: " << MensagemExcecao(excecao) << '\n';
    log << "Tipo de Erro: " << ClasseExcecao(excecao) << '\n';
    // The Form and Controle lines are written only when the interface reports a name.
    const QString janela = InterfaceUsuario().NomeJanelaAtiva();
    if (!janela.isEmpty())
        log << "Form: " << janela << '\n';
    const QString controle = InterfaceUsuario().NomeControleFocado();
    if (!controle.isEmpty())
        log << "Controle: " << controle << '\n';
    log << Tracos << '\n' << '\n';
}

} // namespace

// The checks run in this order: a coded business exception, rule text, a file exception, a record
// in use, and finally the general database text. The general text gains an extra line when the
// engine reports the file in use. The tipo that TextoMensagem fills is discarded.
QString TUtilitarios::TextoExcecao(const std::exception& excecao)
{
    if (const ENegocio* negocio = NegocioComCodigo(excecao)) {
        TTipoMensagem tipo = TTipoMensagem::Aviso;
        return TextoMensagem(negocio->Codigo(), negocio->Parametros(), QString(), tipo);
    }
    if (const QString regra = TextoRegra(excecao); !regra.isEmpty())
        return regra;
    if (const auto* arquivo = dynamic_cast<const EArquivo*>(&excecao))
        return arquivo->Message();
    if (const QString recurso = RecursoEmUso(excecao); !recurso.isEmpty()) {
        TTipoMensagem tipo = TTipoMensagem::Aviso;
        return TextoMensagem(CodigoEmUso, {recurso}, QString(), tipo);
    }
    QString texto = MensagemErroGeral;
    if (BancoEmUso(excecao))
        texto += QStringLiteral("\nO banco de dados está em uso por outro programa (o DRAV Eletrônica já está "
                                "aberto?). Feche-o e tente novamente.");
    return texto;
}

void TUtilitarios::RegistrarErro(const std::exception& excecao)
{
    // Only the first line is logged as the error, so the in-use hint stays out of it. The
    // technical message is still logged in full.
    EscreverLogErro(TextoExcecao(excecao).section(u'\n', 0, 0), excecao);
}

// The error is logged before anything is shown. A coded business exception shows its own catalogue
// message, and rule text and a record in use are each shown in their own way. Everything else goes
// to the error box, with the exception's message added only when comDetalhe is set and the
// exception is not a file exception. remetente is ignored.
void TUtilitarios::TratarExcecao(const QString& remetente, const std::exception& excecao, bool comDetalhe)
{
    Q_UNUSED(remetente);
    RegistrarErro(excecao);
    // A rule that stopped an operation is told as its own message; anything
    // else as the general failure.
    if (const ENegocio* negocio = NegocioComCodigo(excecao)) {
        MostrarMensagem(negocio->Codigo(), TTipoMensagem::Aviso, BotoesOK, TBotaoMensagem::OK, negocio->Parametros(),
                        QString());
        return;
    }
    if (const QString regra = TextoRegra(excecao); !regra.isEmpty()) {
        ::MostrarTexto(regra, TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    if (const QString recurso = RecursoEmUso(excecao); !recurso.isEmpty()) {
        MostrarMensagem(CodigoEmUso, TTipoMensagem::Aviso, BotoesOK, TBotaoMensagem::OK, {recurso}, QString());
        return;
    }
    QString texto = TextoExcecao(excecao);
    if (comDetalhe && !dynamic_cast<const EArquivo*>(&excecao))
        texto += QStringLiteral("\nDetalhe: ") + MensagemExcecao(excecao);
    InterfaceUsuario().CaixaErro(texto, QStringLiteral("DRAV Eletrônica"));
}
