#pragma once

#include "db/TNegocio.h"
#include "model/CadastrosLidos.h"
#include "model/TChaveVinculo.h"
#include "util/Datas.h"

#include <QStringList>

#include <memory>
#include <optional>

class TVinculo;

// A worker, identified by the PIS; loaded together with one of its bonds.
class TTrabalhador : public TNegocio {
public:
    explicit TTrabalhador(TIbxUtils& banco);
    ~TTrabalhador() override;

    QString PIS; // 11 digits
    QString GrauInstrucao;
    QString Nome;
    QString CTPS;
    QString SerieCTPS;
    int Sexo = 0; // 1 or 2
    TDateTime DataNascimento = DataNula;
    QString CPF; // 11 digits or empty

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    TVinculo* GetVinculo();
    int GetSexo() const { return Sexo; }
    void SetSexo(int sexo) { Sexo = sexo; }

    // Loads raise EBancoDados on a database failure; false when no row was found.
    bool CarregarPorVinculo(const TChaveVinculo& chave);
    bool CarregarPorPIS(qint64 pis);
    void CarregarTodos();
    void PesquisarPorNome(const QString& parte);
    void CarregarDaEmpresa(const QString& tipo, const QString& inscricao);
    QString NomePorPIS(const QString& pis);

    bool ValidarPIS();
    bool ValidarGrauInstrucao();
    bool ValidarNome();
    bool ValidarCTPS(bool exigirNaoZero);
    bool ValidarSerieCTPS(bool exigirNaoZero);
    bool ValidarSexo();
    bool ValidarDataNascimento();
    bool ValidarCPF();

    // Whether the bond of GetVinculo with this worker's PIS is stored (0208).
    bool ExisteVinculo();
    void AplicarRegraCTPS();
    // What the bond's own values impose before it is stored, whoever filled
    // it: a domestic worker (category 6) has occupation 005121; a director
    // (category 5) has no work card; categories 1, 3, 4
    // and 7 admitted since 05/10/1988 opted on admission; admitted and moved
    // in one month, there is no previous month's remuneration.
    void AplicarRegrasVinculo();

    // Worker, bond and rescission row in one unit of work: a failure rolls
    // back all of it and raises (EBancoDados; ENegocio 0208 when the bond
    // exists, 0144 when a row to change or delete is gone).
    // What a caller already knows of the stored rows (a file import reads
    // them once for the whole file); what it does not know is asked.
    struct TConhecido {
        std::optional<bool> VinculoExiste;
        std::optional<bool> TrabalhadorExiste;
    };
    void Incluir(const TConhecido& conhecido = {});
    void Alterar(bool somenteDadosPessoais);
    void Excluir(bool empresaToda);
    // Every record of a company's workers (accounts, complements, rescission,
    // changes, bonds) and the workers left without a bond.
    static void ExcluirRegistros(TIbxUtils& banco, int tipo, qint64 inscricao);

    // Copies the balance of the bond's accounts into its rescission row;
    // false (nothing changed) when a part of the key is not above 0.
    bool AtualizarSaldoRescisorio(const TChaveVinculo& chave);
    // The same for every rescission row.
    void AtualizarSaldosRescisorios();

    qint64 PISNumero() const { return PIS.trimmed().toLongLong(); }

    // The worker and bond as the form loaded them, and those of another
    // object (the form's) taken before a save, which checks them.
    TVinculoLido VinculoLido() const;
    void RetomarVinculo(const TVinculoLido& lido);

private:
    QString ConsultaBase() const { return ClausulaSelect + ClausulaFrom; }
    void AtualizarDadosPessoais();
    int CategoriaDoVinculo();
    // The key of GetVinculo with this worker's PIS.
    TChaveVinculo ChaveDoVinculo();
    // The worker and bond as loaded for the form (the current row), with the
    // bond's rescission row; a save checks them first (0600 naming the worker,
    // or the rescission when `comRescisao`, when another workstation changed
    // them since) and takes them again after writing.
    QStringList VinculoGravado() const;
    QStringList RescisaoGravada() const; // the informed columns the save writes
    void GuardarVinculo();
    void ConferirVinculo(bool comRescisao);
    std::unique_ptr<TVinculo> FVinculo;
    QStringList FVinculoCarregado;
    QStringList FRescisaoCarregada;
    TChaveVinculo FChaveCarregada;
};
