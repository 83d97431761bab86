#pragma once

#include "exchange/TArqGuia.h"
#include "exchange/TTarefa.h"

#include <vector>

class TProtocolo;

// The processed guide file the operator returns: validated whole, then its
// guides stored, the sent companies and their protocol marked as processed and
// the bonds moved from closed (2) to processed (3). A file that fails any
// check loads nothing; its findings are kept under kind 5.
class TArqRetornoGuia : public TArqGuia {
public:
    static constexpr int GuiaProcessada = 5;

    explicit TArqRetornoGuia(TIbxUtils& banco, int tipoGuia = GuiaProcessada);
    ~TArqRetornoGuia() override;

    // Runs on the lines already opened (AbrirConteudo or AbrirLeitura); a file
    // that could not be opened is recorded as such. False, with CodigoErro the
    // last finding's number, when the file was refused.
    bool Importar() override;
    bool GravarGuias();

    // The bonds that the load moved to processed, for the navigation tree.
    const std::vector<TChaveVinculo>& VinculosProcessados() const { return FProcessados; }

    // A returned file whose header has nothing from column 91 on: the
    // operator's refusal of a resend request, not a guide file; Importar
    // loads it as such (TArqReenvioRejeitado).
    static bool EhRejeicao(const QStringList& linhas);

private:
    std::unique_ptr<TProtocolo> FProtocolo;
    std::vector<TChaveVinculo> FProcessados;
    // The bonds of the current company's 42 lines, marked when the company ends.
    std::vector<TChaveVinculo> FVinculosEmpresa;

    bool ImportarRejeicao();
    bool GravarEmpresa(const TRegistroGuia& r);
    void GravarTrabalhador(const TRegistroGuia& r);
    // Stores state 3 for the closed bonds of FVinculosEmpresa and keeps their keys for the tree.
    void MarcarProcessados();
};

// The loader of processed guide files for the background job (mode 4).
class TCarregadorGuias : public TCarregador {
public:
    TCarregadorGuias(TIbxUtils& banco, TOrigemCarga origem);
    ~TCarregadorGuias() override;

    bool Executar(TTarefa& tarefa) override;
    QString CodigoResultado() const override;
    // Moves the processed bonds' nodes; run on the thread that owns the tree.
    std::function<void(TArvore&)> AtualizacaoArvore() const override;

private:
    std::unique_ptr<TArqRetornoGuia> FArquivo;
    TOrigemCarga FOrigem;
};
