#pragma once

#include "db/TNegocio.h"
#include "model/TEndereco.h"
#include "util/Datas.h"

#include <memory>

// What a company and the responsible party share: the inscription, the name,
// the address and the telephone. Both live in VTQTBG02_EMPRESA; the row's
// IC_ESTADO_EMPRESA says which role it plays ("E", "R" or "A" for both).
class TEstabelecimento : public TNegocio {
public:
    explicit TEstabelecimento(TIbxUtils& banco);

    int TipoInscricao = 0;   // 1 CNPJ, 2 CEI
    QString Inscricao;       // digits; 14 with leading zeros when loaded
    QString RazaoSocial;
    QString Contato;
    QString Telefone;
    QString DDD;
    QString Email;
    TDateTime DataRecolhimento = DataNula;
    QString EstadoEmpresa;

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;
    // Loads the row with the key, whatever its role; true unless the database failed.
    virtual bool Carregar(int tipo, qint64 inscricao);

    TEndereco* GetEndereco();
    int GetTipoInscricao() const { return TipoInscricao; }
    void SetTipoInscricao(int tipo) { TipoInscricao = tipo; }
    qint64 InscricaoNumero() const { return Inscricao.trimmed().toLongLong(); }
    // "0" for an unknown type; 14 digits for a CNPJ, 12 for a CEI.
    QString InscricaoFormatada() const;

    bool ValidarTipoInscricao();
    bool ValidarInscricao();
    bool ValidarRazaoSocial(bool verificarEspacos);
    bool ValidarDDD();
    bool ValidarTelefone();
    bool ValidarEmail();

protected:
    QString ConsultaBase() const { return ClausulaSelect + ClausulaFrom; }
    // Column values shared by the inserts and updates of a row.
    QString ValorDDD() const;
    QString ValorTelefone() const;
    QString ValorCEP();

private:
    std::unique_ptr<TEndereco> FEndereco;
};
