#pragma once

#include "exchange/TArquivoLido.h"
#include "exchange/TTarefa.h"
#include "model/TContaSaldoTrabalhador.h"

#include <QList>
#include <QSet>
#include <memory>

// One account of a balance file, as read, with what the load learnt of its bond.
struct TContaCarregada : TValoresConta {
    QString NomeCadastrado;
    int Estado = 0;         // movement state of the bond
    bool MesmoNome = false; // the file's name is the registered one
    bool Confere = false;   // situation 0 and the names agree as the PIS situation says
    int Linha = 0;
};

// The operator's answer to a balance request: per company its account data,
// per bond one or more FGTS accounts. A file whose structure fails stores
// nothing but its finding (kind 2); a failing header passes no account, a
// failing company none of its own. Every other account is judged on its own:
// one that passes is stored (bonds outside the movement, with their
// rescission balance re-summed) or waits for the user's confirmation (bonds
// taking part or closed); one that fails is only recorded. The request's
// protocol is marked as returned. All in one transaction.
class TArqCargaSaldo : public TArquivoLido {
public:
    static constexpr int Largura = 160;
    static constexpr int Tipo = 2;

    // `guardarCopia`: GRAVA_ARQUIVO is "S".
    TArqCargaSaldo(TIbxUtils& banco, TOrigemCarga origem, bool guardarCopia);
    ~TArqCargaSaldo() override;

    // Progress and cancel checks go through the job when one runs the load.
    void DefinirTarefa(TTarefa* tarefa) { FTarefa = tarefa; }

    // The load. True when the file was clean and every stored account agreed;
    // CodigoErro is then empty, else "0253" (accounts stored, with findings or
    // reservations) or "0402" (nothing stored).
    bool Importar() override;

    const QList<TContaCarregada>& Pendentes() const { return FPendentes; }
    int ContasGravadas() const { return FGravadas; }
    bool DivergenciaNome() const { return FDivergencia; }
    QString IdentificadorArquivo() const { return FIdentificador; }

    // Stores the first waiting account of each chosen bond in place of its
    // accounts, clears the computed values of a closed bond, re-sums its
    // balance and complements and puts it back outside the movement, in one
    // unit of work. Whether every stored account agreed.
    static bool GravarConfirmadas(TIbxUtils& banco, const QList<TContaCarregada>& escolhidas);

private:
    struct TPasso {
        bool ExcluirEmpresa = false; // otherwise: an account
        TContaCarregada Conta;
    };

    bool LerLinhas();
    void Progredir();
    bool ValidarForma();
    bool ValidarEstrutura();
    void ConferirTotais();
    bool ValidarConteudo();
    bool ValidarCabecalho(int i);
    bool ValidarEmpresa(int i);
    void ValidarContaSaldo(int i);
    void Aplicar();
    void GravarConta(const TContaCarregada& conta);
    void RegistrarDivergencia(const TContaCarregada& conta);
    void Concluir();

    // Findings, with the context of the line's level.
    void Registrar(int mensagem, int i, const QString& conteudo);
    bool Digitos(const QString& campo, const QString& rotulo, int i);
    bool Data(const QString& campo, const QString& rotulo, int i);
    bool Zeros(const QString& campo, int i);
    QString Registro(int i) const;

    TOrigemCarga FOrigem;
    bool FGuardarCopia;
    TTarefa* FTarefa = nullptr;
    QList<TDadosInconsistencia> FContextos; // per line
    QList<TPasso> FPlano;
    QList<TContaCarregada> FPendentes;
    QSet<int> FCategorias;
    QString FIdentificador;
    TDateTime FDataGravacao = DataNula;
    int FProgresso = 0;
    int FLinhaSemCR = -1; // the first line ended by LF alone
    int FGravadas = 0;
    bool FRegistroValido = true;
    bool FLimpo = true;
    bool FDivergencia = false;
    QSet<QString> FVinculosSubstituidos; // bonds whose stored accounts this file replaced
};

// The loader of mode 2 for the background job.
class TCarregadorSaldo : public TCarregador {
public:
    TCarregadorSaldo(TIbxUtils& banco, const TOrigemCarga& origem, bool guardarCopia);
    bool Executar(TTarefa& tarefa) override;
    QString CodigoResultado() const override;
    TArqCargaSaldo& Arquivo() { return FArquivo; }

    // Installs the loader of mode 2.
    static void Registrar(bool guardarCopia);

private:
    TArqCargaSaldo FArquivo;
};
