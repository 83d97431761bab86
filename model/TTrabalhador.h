#pragma once

#include "db/TNegocio.h"
#include "util/Datas.h"

#include <memory>

class TVinculo;

// A worker, identified by the PIS; loaded together with one of its bonds.
class TTrabalhador : public TNegocio {
public:
    explicit TTrabalhador(TIbxUtils& banco);
    ~TTrabalhador() override;

    QString PIS;          // 11 digits
    QString GrauInstrucao;
    QString Nome;
    QString CTPS;
    QString SerieCTPS;
    int Sexo = 0;         // 1 or 2
    TDateTime DataNascimento = DataNula;
    QString CPF;          // 11 digits or empty

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    TVinculo* GetVinculo();
    int GetSexo() const { return Sexo; }
    void SetSexo(int sexo) { Sexo = sexo; }

    bool CarregarPorVinculo(int tipo, const QString& inscricao, TDateTime admissao, int categoria, const QString& pis);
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

    bool ExisteVinculo();
    void AplicarRegraCTPS();

    // Worker, bond and rescission row in one unit of work (raises after 0144).
    bool Incluir();
    bool Alterar(bool somenteDadosPessoais);
    bool Excluir(bool empresaToda);
    // Every record of a company's workers (accounts, complements, rescission,
    // changes, bonds) and the workers left without a bond.
    static void ExcluirRegistros(int tipo, qint64 inscricao);

    // Copy balances from the loaded accounts into the rescission rows.
    bool AtualizarSaldoRescisorio(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);
    bool AtualizarSaldosRescisorios();

    qint64 PISNumero() const { return PIS.trimmed().toLongLong(); }

private:
    QString ConsultaBase() const { return ClausulaSelect + ClausulaFrom; }
    void AtualizarDadosPessoais();
    int CategoriaDoVinculo();
    std::unique_ptr<TVinculo> FVinculo;
};
