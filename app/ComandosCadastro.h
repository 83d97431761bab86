#pragma once

#include "model/CadastrosLidos.h"
#include "model/TChaveVinculo.h"
#include "util/Datas.h"
#include "util/Decimal.h"

#include <QString>

class TEmpresa;
class TIbxUtils;
class TResponsavel;
class TTrabalhador;

// The registration commands, as the forms and drav-cli run them. Each takes
// the form's fields as plain data, runs the record's checks in the form's
// order and stores it in one unit of work. A refusal raises ENegocio with the
// screen's message (prefix and number: "00" responsible party, "10" company,
// "40" worker, "43" to "45" the complement of number 1 to 3); nothing is
// stored then. An alteration carries the record as its form loaded it (the
// Ler* functions give it, a window keeps it from its load): when another
// workstation saved the record since, the save is refused with prefix +
// "0600" naming it, and it returns the record as now stored for the form's
// next save. An empty one is not checked.
namespace ComandosCadastro {

// What the responsible party and a company share.
struct TDadosEstabelecimento {
    int TipoInscricao = 0; // 1 CNPJ, 2 CEI
    QString Inscricao;     // digits
    QString RazaoSocial;
    QString Logradouro, Bairro, CEP, Cidade, UF;
    QString DDD, Telefone;
    TEstabelecimentoLido Lido;
};

struct TDadosResponsavel : TDadosEstabelecimento {
    QString Contato, Email;
};

struct TDadosEmpresa : TDadosEstabelecimento {
    QString CNAE, FPAS;
    int OpcaoSimples = 0; // 0: none chosen
};

// A worker with one bond and its rescission data. Dates hold DataInvalida
// for a text that is not a date.
struct TDadosTrabalhador {
    int TipoInscricao = 0; // the bond's company
    qint64 Inscricao = 0;
    QString PIS, CPF, Nome;
    int Sexo = 0; // 1 or 2
    QString GrauInstrucao, CBO, CTPS, SerieCTPS;
    TDateTime DataNascimento = DataNula;
    int Categoria = -1;
    TDateTime DataAdmissao = DataNula, DataOpcao = DataNula, DataMovimentacao = DataNula;
    QString CodigoMovimentacao;
    int AvisoPrevio = 0; // 1 worked, 2 paid in lieu, 3 absence
    TDateTime DataInicioAviso = DataNula;
    int HorasSemanais = 0;
    QString CodigoSaque;
    int TipoInscricaoTomador = 0;
    qint64 InscricaoTomador = 0;
    QString Banco, Agencia, Conta;
    TDateTime DataDissidio = DataNula;
    Decimal ValorDissidio, RemuneracaoAnterior, RemuneracaoRescisao, ValorAvisoPrevio;
    QString TipoPensao; // "N", "P", "V"
    Decimal ValorPensao;
    // Blank origin: worked out from the bond's accounts and SaldoRescisorio
    // as the employer's informed balance.
    QString OrigemSaldo;
    Decimal SaldoRescisorio;
    TVinculoLido Lido;

    TChaveVinculo Chave() const;
};

struct TDadosComplemento {
    TChaveVinculo Chave;
    int Numero = 0; // 1 not collected, 2 not processed, 3 not individualised
    QString Mes, Ano;
    Decimal Remuneracao;
    TCompetenciaLida Lida;
};

// The stored records as data (for an alteration of some fields only);
// ENegocio prefix + "0092" (establishments) or "400144" when there is none.
TDadosResponsavel LerResponsavel(TIbxUtils& banco);
TDadosEmpresa LerEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao);
TDadosTrabalhador LerTrabalhador(TIbxUtils& banco, const TChaveVinculo& chave);

// Copies the fields into the objects the checks run on; the worker's also
// takes the bond's rules (TTrabalhador::AplicarRegrasVinculo).
void Preencher(const TDadosResponsavel& dados, TResponsavel& responsavel);
void Preencher(const TDadosEmpresa& dados, TEmpresa& empresa);
void Preencher(const TDadosTrabalhador& dados, TTrabalhador& trabalhador);

// The first registration, as the first-run wizard does it; a responsible
// party already registered is refused (the alteration moves the role).
void IncluirResponsavel(TIbxUtils& banco, const TDadosResponsavel& dados);
// Stores the responsible party, which may move to another establishment.
TEstabelecimentoLido AlterarResponsavel(TIbxUtils& banco, const TDadosResponsavel& dados);

// "100207" for an inscription already registered as a company.
void IncluirEmpresa(TIbxUtils& banco, const TDadosEmpresa& dados);
TEstabelecimentoLido AlterarEmpresa(TIbxUtils& banco, const TDadosEmpresa& dados);
// The company with every record of its workers.
void ExcluirEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao);

// "400208" when the bond exists.
void IncluirTrabalhador(TIbxUtils& banco, const TDadosTrabalhador& dados);
// A dissídio date on a bond with balance complements deletes them when
// `excluirComplementos` (the answer Sim to "0371"); otherwise the
// alteration is refused with "400371". The bond keeps its movement state; a
// closed or processed one is not altered (TParticipacao::ItemFechado).
TVinculoLido AlterarTrabalhador(TIbxUtils& banco, const TDadosTrabalhador& dados, bool excluirComplementos);
// This bond with its records.
void ExcluirTrabalhador(TIbxUtils& banco, const TChaveVinculo& chave);
// Whether altering the bond to these data deletes its complements ("0371").
bool ExcluiComplementos(TIbxUtils& banco, const TDadosTrabalhador& dados);

// The complement's message prefix: "43", "44" or "45".
QString PrefixoComplemento(int numero);
// A new competence with its deposit, the bond's complement total updated.
// Refusals: "0062" no movement open, the permission check (0489), the
// competence checks, "0372" (deposit not computable, with the competence and
// the edital date), "0144" any other failure.
void IncluirComplemento(TIbxUtils& banco, TDateTime dataPagamento, TDateTime dataEditalProrata,
                        const TDadosComplemento& dados);
// A stored competence takes a new remuneration and deposit; `dados.Lida`
// is the competence as loaded (TComplementoSaldo::CompetenciaLida).
TCompetenciaLida AlterarComplemento(TIbxUtils& banco, TDateTime dataPagamento, TDateTime dataEditalProrata,
                                    const TDadosComplemento& dados);
void ExcluirComplemento(TIbxUtils& banco, const TDadosComplemento& dados);

} // namespace ComandosCadastro
