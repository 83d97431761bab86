#pragma once

#include "db/TNegocio.h"
#include "model/TChaveVinculo.h"
#include "util/Datas.h"

#include <memory>

class TTrabalhador;

// A registration change found by the balance load and waiting for the user:
// for type 406 the operator holds the worker under another name.
class TAlteracaoCadastral : public TNegocio {
public:
    static constexpr int AlteracaoNome = 406;

    explicit TAlteracaoCadastral(TIbxUtils& banco);
    ~TAlteracaoCadastral() override;

    QString TipoInscricao, Inscricao, PIS, Categoria;
    TDateTime DataAdmissao = DataNula;
    int TipoAlteracao = 0;
    QString ConteudoAnterior;
    QString Confirmacao; // "N" pending, "S" confirmed
    qint64 NumeroEmpresaVorna = 0;
    qint64 NumeroEmpregadoVorna = 0;

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    TTrabalhador* GetTrabalhador();

    void Incluir();
    // Stores the content and confirmation of the change row; "0092" when it is gone.
    void Alterar();
    // Deletes every change row, or those of the key fields that are filled.
    void Excluir(bool todas);
    bool NomeConfere(const QString& nome, qint64 pis);
    bool ExisteDivergenciaNome();
    // Settles the divergences of a bond in one unit of work. "N": the worker
    // takes the given name and the bond's change rows go ("0092" when the worker
    // is gone); otherwise the change of the account that carries the given name
    // is confirmed and the bond's other pending ones go.
    void Confirmar(int tipo, int categoria, const QString& escolha, const QString& nome, TDateTime admissao, qint64 pis,
                   qint64 inscricao);

private:
    TChaveVinculo Chave() const;
    std::unique_ptr<TTrabalhador> FTrabalhador;
};
