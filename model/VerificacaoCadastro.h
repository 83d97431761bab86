#pragma once

#include "util/Datas.h"

#include <QList>
#include <QString>
#include <functional>

class TArvore;
class TEmpresa;
class TEstabelecimento;
class TIbxUtils;
class TResponsavel;
class TTrabalhador;
struct TNoArvore;

// The registration checks of a whole record in the order the clerk meets its
// fields: the first failure names its message code and the field to correct.
// The screens show the message and put the cursor there; a command line or an
// import can run the same sequence without a window.

enum class TCampoEstabelecimento {
    Nenhum,
    Tipo,
    Inscricao,
    Razao,
    Contato,
    DDD,
    Telefone,
    Email,
    Logradouro,
    Bairro,
    CEP,
    Cidade,
    UF,
    CNAE,
    FPAS,
    Simples
};

enum class TCampoTrabalhador {
    Nenhum,
    PIS,
    CPF,
    Categoria,
    Nome,
    Sexo,
    GrauInstrucao,
    CBO,
    CTPS,
    Serie,
    DataNascimento,
    DataAdmissao,
    DataOpcao,
    DataMovimentacao,
    Movimentacao,
    Aviso,
    DataAviso,
    Horas,
    Vagas,
    Saque,
    TipoTomador,
    InscricaoTomador,
    Banco,
    Agencia,
    Conta,
    DataDissidio,
    ValorDissidio,
    ValoresTermino, // the first of the three remunerations that is 0
    RemuneracaoAnterior,
    RemuneracaoRescisao,
    ValorAviso,
    TipoPensao,
    ValorPensao
};

template <typename Campo> struct TFalhaVerificacao {
    QString Codigo; // empty: every check passed
    Campo Local = Campo::Nenhum;
    bool Falhou() const { return !Codigo.isEmpty(); }
};

using TFalhaEstabelecimento = TFalhaVerificacao<TCampoEstabelecimento>;
using TFalhaTrabalhador = TFalhaVerificacao<TCampoTrabalhador>;

// The company's fields as stored; the lists' texts are checked for emptiness first.
TFalhaEstabelecimento VerificarEmpresa(TEmpresa& empresa);
TFalhaEstabelecimento VerificarResponsavel(TResponsavel& responsavel);

// A typed date field (the form's text) is checked where the sequence meets it;
// the check shows its own message and says whether the text is a date.
using TConferirDataTexto = std::function<bool(TCampoTrabalhador)>;
// The worker, its bond and rescission as filled from the form. A failed date
// text is reported with an empty code (its message was already shown).
TFalhaTrabalhador VerificarTrabalhador(TTrabalhador& trabalhador, bool tomadorInformado,
                                       const TConferirDataTexto& conferirData);

// What a typed inscription of a new company finds among the stored rows.
enum class TConferenciaInscricao {
    Livre,       // no row with the key (or nothing typed)
    Responsavel, // the responsible party's row: the company takes its data
    Existente    // an existing company: "0207"
};
TConferenciaInscricao ConferirInscricaoEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao,
                                               TEstabelecimento* destino = nullptr);

// The question asked before deleting a company node: "0446" when some of its
// workers are closed or processed, "0036" when it has none, else "0002".
QString PerguntaExclusaoEmpresa(const TArvore& arvore, const TNoArvore* empresa);
// Before deleting a worker node: "0445" for a closed or processed bond, else "0036".
QString PerguntaExclusaoTrabalhador(int estado);
