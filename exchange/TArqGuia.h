#pragma once

#include "exchange/GuiasLidas.h"
#include "exchange/TArquivoLido.h"
#include "layout/LayoutRecolhimento.h"
#include "model/TChaveVinculo.h"
#include "model/TRescisao.h"
#include "util/Decimal.h"

#include <QHash>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TEmpresa;
class TEndereco;
class TEstabelecimento;
class TGuiaEmpresa;
class TGuiaTrabalhador;
class TResponsavel;
struct TDatasCadastro;
class TTarefa;
class TTrabalhador;
class TVinculo;

// What every line of a guide file says about whom it concerns, kept by the
// structure pass so that any later finding can name its company and worker:
// 0 type, 1 company inscription type, 2 inscription, 3 company name, 4 PIS,
// 5 category, 6 admission date, 7 worker name, 8 birth date, 9 movement code
// (for the header, 1-3 are the responsible party's).
struct TRegRegistroGuia {
    std::array<QString, 10> Campos;
};
using TArrRegRegistroGuia = std::vector<TRegRegistroGuia>;

// A file in the collection layout of 500-character lines, read back: the
// operator's processed guide file. Three passes (structure, inscriptions,
// content) each recording every finding under the file's kind, then the load
// of the company and worker guides. The passes store nothing but findings.
// Each record is read whole into objects of its own before its rules run;
// what passes from one record to the next is only what the checks compare
// (the current company and worker keys, bar codes, sums and counts).
class TArqGuia : public TArquivoLido {
public:
    TArqGuia(TIbxUtils& banco, int numeroArquivo);
    ~TArqGuia() override;

    // The job the file runs in: its cancel flag is checked before each line
    // and its progress advanced by one per line. May be absent.
    TTarefa* Tarefa = nullptr;

    bool LerLinha(const QString& linha, int indice, TRegistroGuia& registro);

    bool ValidarEstrutura();
    bool ValidarInscricoes();
    bool ValidarConteudo();

    const TArrRegRegistroGuia& Registros() const { return FRegistros; }

protected:
    // The header, company and worker contexts of line `indice`.
    TDadosInconsistencia ContextoCabecalho(const QString& tipo) const;
    TDadosInconsistencia ContextoEmpresa(int indice) const;
    TDadosInconsistencia ContextoTrabalhador(int indice) const;
    void Registrar(TDadosInconsistencia dados, const QString& conteudo, int mensagem, int indice);
    // The line's context by its type (header, company or worker level).
    TDadosInconsistencia Contexto(int indice) const;
    void Avancar();

    // The header and company guides of the lines read, and the model objects the
    // rules of a record 40 run on (its worker guide is read by the load).
    TGuiasLidas FGuias;
    TArrRegRegistroGuia FRegistros;
    bool FRegistroOk = true; // the current record has no finding
    bool FPassoOk = true;    // the current pass has no finding
    QChar FTipoLetra;        // 'P' for a processed guide file
    int FProgresso = 0;

private:
    struct TTotais {
        std::array<Decimal, 7> Valores;   // deposit, JAM, fine, contribution, its fine, remuneration, balance
        std::array<int, 5> Quantidades{}; // records 40, 42, 44, 45, 46
    };

    // The current company and worker of the content pass.
    QString FTipoEmpresa, FInscricaoEmpresa, FCodigoBarras;
    qint64 FOrdemEmpresa = 0;
    TChaveVinculo FTrabalhador;
    bool FTemTrabalhador = false;
    QSet<QString> FVinculosEmpresa; // bond keys seen in the current company
    QSet<QString> FCodigosArquivo;  // bar codes seen in the file
    // A sent bond's key as numbers; the admission as yyyymmdd of the day,
    // month and year the file writes, so that equal keys are equal texts.
    struct TVinculoEnviado {
        int TipoInscricao = 0;
        qint64 Inscricao = 0;
        qint64 PIS = 0;
        int Admissao = 0;
        int Categoria = 0;
        friend bool operator==(const TVinculoEnviado&, const TVinculoEnviado&) = default;
        friend size_t qHash(const TVinculoEnviado& v, size_t semente)
        {
            return qHashMulti(semente, v.TipoInscricao, v.Inscricao, v.PIS, v.Admissao, v.Categoria);
        }
    };
    // The bonds sent by each protocol ("code|send time"), read once per file,
    // and the protocols that sent the current company.
    QHash<QString, QSet<TVinculoEnviado>> FVinculosEnviados;
    QStringList FProtocolosEmpresa;
    bool FEmpresaEnviada = false;
    QHash<QString, QString> FTabeladas; // the reference-table rules' codes by their inputs
    QString FChaveTabelada;             // the key being looked up, its buffer kept across records
    TAliquotasVigentes FAliquotas;      // the minimum-pay rules' rate rows, read once per file
    // The stored bonds' answers to the date checks, read once for the file.
    std::unique_ptr<TDatasCadastro> FDatas;
    // The record 10 of the current company as read whole before its rules:
    // each bond's company is a copy of it (the company rules read it).
    std::unique_ptr<TEmpresa> FEmpresaRegistro;
    TTotais FEmpresa, FArquivo;

    void MontarRegistro(const TRegistroGuia& r, int indice, const TRegRegistroGuia* empresa,
                        const TRegRegistroGuia* trabalhador);
    bool VerificarSequencia();
    void ValidarChaveInscricao(int indice);

    bool ChavesConteudo(const TRegistroGuia& r);
    bool ChaveEmpresa(const TRegistroGuia& r);
    bool ChaveTrabalhador(const TRegistroGuia& r);
    bool ChaveComplemento(const TRegistroGuia& r);
    bool OrdemTrabalhador(const TRegistroGuia& r);
    void CampoTelefone(const TRegistroGuia& r, TEstabelecimento& e);
    void CampoDDD(const TRegistroGuia& r, TEstabelecimento& e);
    void CamposEndereco(const TRegistroGuia& r, TEndereco& end);
    void CamposCabecalho(const TRegistroGuia& r);
    void CamposEmpresa(const TRegistroGuia& r);
    void CamposTrabalhador(const TRegistroGuia& r);
    void CamposValores(const TRegistroGuia& r);
    void CamposComplemento(const TRegistroGuia& r);
    void CamposTotalEmpresa(const TRegistroGuia& r);
    void CamposTotalArquivo(const TRegistroGuia& r);
    // The totals and counts of a record 80 (company) or 90 (file) against the sums.
    void CompararTotais(const TRegistroGuia& r, const TTotais& esperado, bool arquivo);
    void CamposPensao(const TRegistroGuia& r);

    // Field checks: each records its finding and says whether the field passed.
    // A field is a name (std::string_view) or a name looked up once (Layout::TCampoNomeado).
    template <typename N> bool Digitos(const TRegistroGuia& r, const N& campo, const QString& rotulo);
    template <typename N> bool Digitos(const TRegistroGuia& r, const N& campo, const char* rotulo);
    template <typename N> bool Data(const TRegistroGuia& r, const N& campo, const QString& rotulo, int ordem = 0);
    template <typename N> bool Data(const TRegistroGuia& r, const N& campo, const char* rotulo, int ordem = 0);
    template <typename N> bool Branco(const TRegistroGuia& r, const N& campo);
    bool Regra(const TRegistroGuia& r, bool aprovado, const QString& codigo, const QString& conteudo);
    // The same with a field's text as the content, made only for a finding.
    bool Regra(const TRegistroGuia& r, bool aprovado, const QString& codigo, const Layout::TCampoNomeado& campo);
    void Sequencia(const TRegistroGuia& r, int indiceContexto);
    // A rule that only looks its inputs up in reference tables answers the
    // same for the same inputs (`partes`, its key): it runs once per file.
    template <typename F, typename... P> bool Tabelada(F&& regra, TNegocio& dono, const P&... partes);
    bool CarregarVinculosEnviados();
    bool VinculoEnviado(const TRegistroGuia& r) const;
};
