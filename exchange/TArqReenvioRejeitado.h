#pragma once

#include "exchange/TArquivoLido.h"
#include "layout/LayoutReenvio.h"

#include <vector>

class TTarefa;

// The operator's refusal of a resend request: 500-character lines of a
// header ("0"), one detail ("1") per requested guide with the reason of its
// refusal in columns 91-92 ("00": not refused) and a trailer ("9"). Checked
// whole; each refused guide becomes a finding of the processed guide kind
// with the reason's message. Nothing else is stored.
class TArqReenvioRejeitado : public TArquivoLido {
public:
    static constexpr int Largura = Layout::LarguraRejeicaoReenvio;

    // `numeroArquivo`: the kind its findings are stored under (5).
    TArqReenvioRejeitado(TIbxUtils& banco, int numeroArquivo);
    ~TArqReenvioRejeitado() override;

    // Progress and cancel of the job the file runs in; may be absent.
    TTarefa* Tarefa = nullptr;

    // Checks the lines and records the refusals. A refused request is not a
    // successful load: false whenever a check failed or a guide was refused,
    // CodigoErro then the last finding's message.
    bool Importar() override;

    // Guides refused by the last run.
    int Rejeicoes() const { return FRejeicoes; }

    // The catalogue message of a refusal reason (01-16), empty for another.
    static QString MensagemMotivo(int motivo);

private:
    // What each line says about whom it concerns: record type, inscription
    // type, inscription and name (the responsible party's in the header).
    struct TChave {
        QString Tipo, TipoInscricao, Inscricao, Nome;
    };
    std::vector<TChave> FChaves;
    int FDetalhes = 0;
    int FRejeicoes = 0;
    bool FPassoOk = true;
    int FProgresso = 0;

    bool ValidarEstrutura();
    bool ValidarInscricoes();
    bool ValidarConteudo();
    bool GravarRejeicoes();
    void ConteudoCabecalho(const QString& linha, int indice);
    void ConteudoDetalhe(const QString& linha, int indice);
    void Avancar();
    // Records `mensagem` for the 0-based line `indice` with the header's context.
    void RegistrarInconsistencia(const QString& tipo, int mensagem, int indice, const QString& conteudo = {});
};
