#pragma once

#include "exchange/TArquivoLido.h"
#include "exchange/TTarefa.h"

#include <array>
#include <memory>
#include <vector>

// The operator's identification key occurrence file: for one responsible
// party whether its request was accepted and, per company and worker, the
// operator's message and (when accepted) the worker's identification key.
// Fixed 500-character lines of records 00, 10 and 40. Checked whole in three
// passes (structure, inscriptions, content), each recording its findings
// under kind 4; a file that fails any pass stores nothing. A clean file is
// stored as a new load with its own key (OcorrenciasChave). Each record is
// judged on its own fields: the model objects the rules run on are made anew
// for every line.
class TArqChaveIdentificacao : public TArquivoLido {
public:
    static constexpr int Tipo = 4;
    static constexpr int Largura = 500;

    explicit TArqChaveIdentificacao(TIbxUtils& banco);
    ~TArqChaveIdentificacao() override;

    // The job the file runs in (cancel checks, progress); may be absent.
    TTarefa* Tarefa = nullptr;
    // The received file's generation date, stored with the load.
    TDateTime DataRetorno = DataNula;
    // GRAVA_ARQUIVO is "S": the lines are kept in KVTA/TESTE_OCORRENCIA_CHAVE.txt.
    bool GuardarCopia = false;

    // Runs on the lines already opened (AbrirConteudo or AbrirLeitura); a
    // file that could not be opened is recorded as such. False, with
    // CodigoErro the last finding's number, when the file was refused.
    bool Executar();
    bool Importar() override { return Executar(); }

    bool ValidarEstrutura();
    bool ValidarInscricoes();
    bool ValidarConteudo();
    void VerificarNumeracao();
    // The load; a storage failure raises (the job rolls everything back).
    bool GravarOcorrencias();

    // The key of the stored load; empty until it is stored.
    const QString& ArquivoGravado() const { return FArquivoGravado; }

private:
    // What each line says about whom it concerns, for the context of any
    // finding: 0 type, 1 inscription type, 2 inscription, 3 name (the
    // responsible party's on the header, the company's otherwise), 4 PIS,
    // 5 category, 6 admission date, 7 worker name, 9 movement code.
    std::vector<std::array<QString, 10>> FRegistros;
    QString FArquivoGravado;
    bool FPassoOk = true;
    int FProgresso = 0;

    void Avancar();
    bool VerificarOrdem();
    void ValidarChaveInscricao(int i);
    void ConteudoCabecalho(int i);
    void ConteudoEmpresa(int i);
    void ConteudoTrabalhador(int i);

    // Findings, with the header, company or worker context of line `i` (0-based).
    TDadosInconsistencia ContextoCabecalho(const QString& registro) const;
    TDadosInconsistencia ContextoEmpresa(int i) const;
    TDadosInconsistencia ContextoTrabalhador(int i) const;
    TDadosInconsistencia Contexto(int i) const;
    void Registrar(TDadosInconsistencia dados, const QString& conteudo, int mensagem, int i);
    bool Digitos(const TDadosInconsistencia& dados, const QString& campo, const QString& rotulo, int i);
    // A "yyyymmdd" date: "0212" when it is not one, "0043" before 1900.
    bool Data(const TDadosInconsistencia& dados, const QString& campo, const QString& rotulo, int i, bool rotuloAntigo);
};

// The loader of key occurrence files for the background job (mode 3).
class TCarregadorChave : public TCarregador {
public:
    TCarregadorChave(TIbxUtils& banco, TOrigemCarga origem, bool guardarCopia);
    ~TCarregadorChave() override;

    bool Executar(TTarefa& tarefa) override;
    QString CodigoResultado() const override;
    const TArqChaveIdentificacao& Arquivo() const { return *FArquivo; }

    // Installs the loader of mode 3.
    static void Registrar(bool guardarCopia);

private:
    std::unique_ptr<TArqChaveIdentificacao> FArquivo;
    TOrigemCarga FOrigem;
};
