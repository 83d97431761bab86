#pragma once

#include "calc/TCalculoRescisorio.h"
#include "model/TChaveVinculo.h"
#include "model/TParticipacao.h"
#include "util/Decimal.h"

#include <QHash>
#include <QList>
#include <deque>
#include <optional>
#include <vector>

class TIbxUtils;

// A company of the movement, as its 10 record and its guide need it.
struct TEmpresaGeracao {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString Nome, Logradouro, Bairro, Localidade, Uf;
    qint64 Cep = 0, Ddd = 0, Telefone = 0;
    int Simples = 0, Fpas = 0, Cnae = 0;
};

// One balance complement of a bond.
struct TComplementoGeracao {
    int Numero = 0; // 1, 2 or 3: records 44, 45, 46
    int Ano = 0, Mes = 0;
    Decimal Deposito;
};

// A bond taking part in the movement with its worker, rescission row,
// complements and what the calculation reads of its first balance account.
struct TVinculoGeracao {
    TChaveVinculo Chave;
    const TEmpresaGeracao* Empresa = nullptr;
    // The bond.
    QString CodigoMovimentacao, Cbo, CodigoSaque, ReposicaoVagas;
    TDateTime DataMovimentacao = DataNula, DataOpcao = DataNula, DataInicioAviso = DataNula;
    int AvisoPrevio = 0, HorasSemanais = 0, TipoInscricaoTomador = 0;
    qint64 InscricaoTomador = 0, Banco = 0, Agencia = 0, Conta = 0;
    // The worker.
    QString Nome;
    int GrauInstrucao = 0, Sexo = 0;
    qint64 Ctps = 0, SerieCtps = 0, Cpf = 0;
    TDateTime DataNascimento = DataNula;
    // The rescission row (absent: the bond cannot be computed).
    bool TemRescisao = false;
    TDateTime DataDissidio = DataNula;
    Decimal ValorDissidio, RemuneracaoAnterior, RemuneracaoRescisao, ValorAvisoPrevio, SaldoRescisorio,
        DepositoComplemento, ValorPensao;
    QString OrigemSaldo, TipoPensao;
    // Others.
    bool ValidacaoPendente = false; // the registration re-check is due
    bool AlteracaoCadastral = false;
    TDateTime DataCreditoJuros = DataNula;
    // Recording dates of the accounts in situations 0 to 3: earliest, latest.
    TDateTime PrimeiraGravacaoConta = DataNula, UltimaGravacaoConta = DataNula;
    std::vector<TComplementoGeracao> Complementos; // by number, year and month

    // What the calculation reads of the bond, as TCalculo gathers it.
    TEntradaCalculo Entrada(TDateTime dataPagamento) const;
    // What the participants' check would look at.
    TSinaisFalha Sinais() const;
};

// Everything the generation reads, each table in one query over all the bonds
// of the movement (IC_ESTADO_MOVIMENTO 1), in the file's order.
struct TLeituraRescisorio {
    TDateTime DataPagamento = DataNula;
    QString VersaoSistema; // digits, at most 5
    std::deque<TEmpresaGeracao> Empresas;
    std::vector<TVinculoGeracao> Vinculos;

    void Ler(TIbxUtils& banco);
    // VR_SALDO_RESCISORIO_MINIMO of the category at the latest competence not
    // after the date's month; none when the category has no such row.
    std::optional<Decimal> SaldoMinimo(int categoria, TDateTime data) const;

private:
    struct TMinimo {
        int AnoMes;
        Decimal Valor;
    };
    QHash<int, QList<TMinimo>> FMinimos; // by category, ascending competence
};
