#pragma once

#include "calc/TCalculoRescisorio.h"
#include "exchange/TArquivo.h"
#include "exchange/TComponentePLX.h"
#include "exchange/TProtocolo.h"
#include "exchange/TTarefa.h"
#include "layout/LayoutRecolhimento.h"
#include "util/Decimal.h"

#include <functional>
#include <memory>
#include <vector>

class TIdentificadoresGuia;
class TRelogio;
class TResponsavel;
class TFonteCalculoBanco;
struct TLeituraRescisorio;
struct TVinculoGeracao;
struct TEmpresaGeracao;

// What the generation takes from the program around it: how the file is sent,
// whether the sent copy stays on disk, the certificate text of the header and
// the clock of the file names and guide identifiers.
struct TAmbienteGeracao {
    // Sends the saved .KVT; none simulates the send (SELECIONA_ARQUIVO_NEXILO
    // other than "S"). Called on the job's thread; a window hands in a call
    // that runs the component on its own thread.
    std::function<TComponentePLX::TEnvio(const QString& caminhoKVT)> Enviar;
    bool GuardarCopia = false;   // GRAVA_ARQUIVO "S": the .KVT stays after the run
    QString Certificado;         // the component's certificate text
    TRelogio* Relogio = nullptr; // the system's clock when null
};

// Totals of record 80 (one company) and 90 (the file).
struct TTotaisRescisorio {
    Decimal Deposito, Jam, Multa, Contribuicao, MultaContribuicao, Remuneracao, BaseMulta;
    int Registros40 = 0, Registros42 = 0, Registros44 = 0, Registros45 = 0, Registros46 = 0;
    void Somar(const TTotaisRescisorio& outro);
    Decimal TotalGuia() const { return Deposito + Jam + Multa + Contribuicao + MultaContribuicao; }
};

// The rescission collection file: every bond taking part in the movement,
// computed, written in the 500-column layout, stored as sent lines and guides,
// sent to the operator and registered under its protocol. All or nothing: a
// run that fails leaves the database as before except for its findings (kind
// 3), which it stores after undoing its work.
class TArqRescisorio : public TArquivo {
public:
    TArqRescisorio(TIbxUtils& banco, TAmbienteGeracao ambiente);
    ~TArqRescisorio() override;

    // The job that reports the progress and may cancel; without one the run
    // reports nothing and cannot be cancelled.
    void DefinirTarefa(TTarefa* tarefa) { FTarefa = tarefa; }

    // The whole run; true when the file was sent and registered.
    bool Executar();

    // Findings are kept until the run knows its outcome: a failed run undoes
    // its work first and then stores them.
    void GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha) override;

    // After the run: the send's outputs, the file written and the totals.
    const TComponentePLX::TEnvio& Envio() const { return FEnvio; }
    QString Protocolo() const;
    QString CaminhoArquivo() const { return FBase + QStringLiteral(".KVT"); }
    const TTotaisRescisorio& TotaisArquivo() const { return FArquivo; }
    int QuantidadeEmpresas() const { return FEmpresas; }

private:
    bool Gerar();
    bool Registrar();
    bool Salvar();
    bool EnviarArquivo();
    bool Confirmar();
    void Desfazer();
    // A send the component refused leaves its message for the caller.
    void AvisarResultadoEnvio();

    bool AdicionarLinha(const Layout::TLinhaLayout& linha);
    void FecharEmpresa();
    void GravarGuias();
    TRelogio& Relogio() const;
    void GravarCabecalho();
    void GravarEmpresa(const TEmpresaGeracao& empresa);
    void CompletarEmpresa();
    bool GravarTrabalhador(const TVinculoGeracao& vinculo);
    void GravarValores(const TVinculoGeracao& vinculo);
    void GravarComplementos(const TVinculoGeracao& vinculo);
    void GravarTotaisEmpresa();
    void GravarTrailer();

    void Inconsistencia(int mensagem, const TVinculoGeracao* vinculo);
    void Progredir();
    void VerificarCancelamento() const;

    TAmbienteGeracao FAmbiente;
    TTarefa* FTarefa = nullptr;
    std::unique_ptr<TProtocolo> FProtocolo;
    std::unique_ptr<TFonteCalculoBanco> FFonte;
    std::unique_ptr<TLeituraRescisorio> FLeitura;
    std::unique_ptr<TIdentificadoresGuia> FIdentificadores;
    std::vector<std::pair<TDadosInconsistencia, std::pair<int, int>>> FPendentes;

    std::unique_ptr<TResponsavel> FResponsavel;
    TCalculoRescisorio FNucleo;
    struct {
        TResultadoCalculo Resultado;
        std::array<Decimal, Layout::QuantidadeValores> Valores;
        Decimal Total;
    } FCalculado; // the bond being written
    QList<TDateTime> FIndicesAusentes;
    QString FIdentificador;

    TComponentePLX::TEnvio FEnvio;
    bool FEnviado = false;
    QString FBase;
    int FPosicao = 0;
    int FEmpresas = 0;
    TTotaisRescisorio FEmpresa, FArquivo;
    const TEmpresaGeracao* FEmpresaAtual = nullptr;
    int FLinhaEmpresa = -1;  // index in Linhas of the current company's 10 record
    QString FLinhaDigitavel; // the current company guide's key
    // The current company's workers, stored as guides once its bar code is known.
    struct TGuiaPendente {
        const TVinculoGeracao* Vinculo;
        std::array<Decimal, Layout::QuantidadeValores> Valores;
        Decimal BaseMulta;
    };
    std::vector<TGuiaPendente> FGuiasPendentes;
    Decimal FTotalEnviado; // what the current company's workers sent add up to
    // Registered under the operator's protocol once the send is confirmed.
    std::vector<TEmpresaEnviada> FEmpresasEnviadas;
    std::vector<TTrabalhadorEnviado> FTrabalhadoresEnviados;
};

// The generation as a background job (mode 6).
class TCarregadorRescisorio : public TCarregador {
public:
    TCarregadorRescisorio(TIbxUtils& banco, TAmbienteGeracao ambiente);
    bool Executar(TTarefa& tarefa) override;
    QString CodigoResultado() const override { return FArquivo.CodigoErro; }
    const TArqRescisorio& Arquivo() const { return FArquivo; }

private:
    TArqRescisorio FArquivo;
};
