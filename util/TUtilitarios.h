#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"
#include "util/Avisos.h"
#include "util/InterfaceUsuario.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

class QDateTime;
class TIdentificadoresGuia;

// Result of the last conversion that sets the error: a message number ("0011"
// for a number, "0212" for a date) and the offending text. The file readers
// test it after each field; each thread has its own.
extern thread_local QString ErroConversao;
extern thread_local QString ValorErroConversao;

// The shared routines of the system. Stateless except for the two conversion
// values above; the single instance is the process-wide Utilitarios.
class TUtilitarios {
public:
    // Identifiers
    static bool ValidarCNPJ(qint64 numero);
    static bool ValidarCEI(qint64 numero);
    static bool ValidarPIS(const QString& pis);
    static bool ValidarCPF(const QString& cpf);
    static QString FormatarCNPJ(const QString& texto);
    static QString FormatarPIS(const QString& texto);
    static QString AplicarMascara(const QString& texto, const QString& tipo);
    static QString FormatarBlocos8(const QString& texto);

    // Text tests
    static bool SoNumeros(const QString& texto);
    static bool SoLetras(const QString& texto);
    static bool TodosZeros(const QString& texto, int n);
    static bool TodosNoves(const QString& texto, int n);
    static bool TodosIguais(const QString& texto);
    static bool SemEspacosDuplos(const QString& texto);
    static bool SemRepeticoes(const QString& texto, int n);
    static bool NomeValido(const QString& texto);
    static bool Vazio(const QString& texto);

    // Conversions (Portuguese texts: decimal comma, thousands point)
    static Decimal TextoParaNumero(const QString& texto);
    static int TextoParaInteiro(const QString& texto);
    static qint64 TextoParaInt64(const QString& texto);
    static int TextoParaInteiroValidado(const QString& texto);
    static Decimal TextoParaValorValidado(const QString& texto);
    static Decimal TextoParaValorDecimal(const QString& texto);
    static QString ZeroParaVazio(const QString& texto);
    static QString SomenteDigitos(const QString& texto);
    static void AcrescentarDigitos(const QString& texto, QString& saida);
    static QString RemoverPontos(const QString& texto);
    static QString CompletarZeros(const QString& texto, int n);
    static QString AjustarTamanho(const QString& texto, int n, bool esquerda);
    static QString Preencher(const QString& texto, QChar caractere, bool esquerda, int n);
    static int SomaCodigos(const QString& texto);
    static Decimal Truncar(int casas, const Decimal& valor);
    static QString FormatarMoeda(const Decimal& valor);

    // Dates
    // Fields of the file layouts: only the digits count (ordem 1: "yyyymmdd").
    static TDateTime TextoParaData(const QString& texto, int ordem);
    // The same of a field in place: eight digits need no copy.
    static TDateTime TextoParaData(QStringView texto, int ordem);
    static QString DataParaTexto(TDateTime data);
    static QString FormatarData(const QString& formato, bool vazio, TDateTime data);
    static int SituacaoData(TDateTime data);
    // A field read as a number of at most eight digits; sets the error.
    static QString ValidarDataTexto(const QString& texto, int ordem);
    // The same check without writing the date out: true where ValidarDataTexto
    // answers "1" (more than eight digits, or a day that does not exist).
    static bool DataTextoInexistente(const QString& texto, int ordem);
    // A typed date (fields, command line): exactly "dd/mm/yyyy" or "ddmmyyyy",
    // blanks only around it. DataNula when nothing or all zeros was typed,
    // DataInvalida for any other text.
    static TDateTime DataDigitada(const QString& texto);
    // Checks a typed date as DataDigitada does; sets the error ("0212").
    // The refusal to tell (prefixo + one of the codes), none when accepted.
    static std::optional<TAviso> RecusaDataDigitada(const QString& texto, const QString& prefixo,
                                                   const QString& codigoObrigatorio, const QString& codigoInvalido);
    static int DiferencaMeses(TDateTime a, TDateTime b);
    // The prorata window of an edict: the 10th of its month to the 9th of the
    // next, "DD/MM/YYYY à DD/MM/YYYY" (curto) or "(entre DD/MM/YYYY e DD/MM/YYYY)".
    static QString PeriodoProrata(TDateTime dataEdital, bool curto);

    // SQL literal builders
    static QString TextoLiteralSQL(const QString& texto); // quotes doubled, blank kept as ''
    static QString NumeroSQL(qint64 numero); // digits always, 0 included
    static QString DataSQL(bool somenteData, bool comMilissegundos, TDateTime data);

    // Collection bar code and typeable line
    static int DigitoModulo11(const QString& digitos);
    // The free field of an instant; TIdentificadoresGuia keeps them unique.
    static QString CampoLivreCodigoBarras(const QString& inscricao, const QDateTime& instante);
    static QString CodigoBarras(int tipo, const QString& inscricao, TDateTime data, const Decimal& valor,
                                TIdentificadoresGuia& identificadores);
    static QString LinhaDigitavel(const QString& codigo);
    static QString DigitosLinhaDigitavel(const QString& codigo);
    static bool ValidarLinhaDigitavel(const QString& linha);
    static QString LinhaParaCodigoBarras(const QString& linha);

    // Files and settings
    // The moment (the server's clock) as "yyyymmddhhnnsszzz" followed by
    // SomaCodigos of the text in 13 digits.
    static QString IdentificadorArquivo(TDateTime momento, const QString& texto);
    static bool ValidarArquivoIndice(const QString& arquivoDados, const QString& arquivoControle);
    static void LimparPasta(const QString& pasta);
    static QStringList LerRegistro(const QString& subChave, const QStringList& nomes);
    // The component's scratch folder, made private; empty, with prefix +
    // "0227" added to `avisos`, when it cannot be made.
    static QString PastaTemporariaPLX(const QString& prefixoMensagem, TAvisos& avisos);

    // Message catalogue and error handler
    static TResultadoMensagem MostrarMensagem(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes,
                                              TBotaoMensagem botaoPadrao, const QString& parametro = QString(),
                                              int contextoAjuda = 0);
    static TResultadoMensagem MostrarMensagem(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes,
                                              TBotaoMensagem botaoPadrao, const QStringList& parametros,
                                              const QString& textoLiteral, int contextoAjuda = 0);
    // Text and kind a code resolves to (the lookup of MostrarMensagem).
    static QString TextoMensagem(const QString& codigo, const QStringList& parametros, const QString& textoLiteral,
                                 TTipoMensagem& tipo);
    static void MensagemConclusao(const QString& prefixo, int operacao);
    // Shows each message an operation left, in order, with an OK button.
    static void MostrarAvisos(const TAvisos& avisos);
    // The application's handler: writes the error log and shows the exception
    // (a business exception's own message, anything else as the general failure).
    // `comDetalhe`: the outermost top level (a failed start) follows the general
    // failure with the engine's own words, "Detalhe: …".
    static void TratarExcecao(const QString& remetente, const std::exception& excecao, bool comDetalhe = false);
    // Writes the error log entry of an exception without showing anything.
    static void RegistrarErro(const std::exception& excecao);
    // What the handler shows for an exception.
    static QString TextoExcecao(const std::exception& excecao);
    static QString CaminhoLogErro();
};
