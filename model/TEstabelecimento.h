#pragma once

#include "db/TNegocio.h"
#include "db/TParametro.h"
#include "model/CadastrosLidos.h"
#include "model/TEndereco.h"
#include "util/Datas.h"

#include <memory>

// What a company and the responsible party share: the inscription, the name,
// the address and the telephone. Both live in VTQTBG02_EMPRESA; the row's
// IC_ESTADO_EMPRESA says which role it plays ("E", "R" or "A" for both).
class TEstabelecimento : public TNegocio {
public:
    explicit TEstabelecimento(TIbxUtils& banco);

    int TipoInscricao = 0; // 1 CNPJ, 2 CEI
    QString Inscricao;     // digits; 14 with leading zeros when loaded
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
    // Loads the row with the key, whatever its role; false when there is none.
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

    // "NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ?" (columns of `alias` when
    // given) and the values of its marks.
    static QString CondicaoChave(const QString& alias = QString());
    static TParametros ParametrosChave(int tipo, qint64 inscricao);
    TParametros ParametrosChave() const { return ParametrosChave(TipoInscricao, InscricaoNumero()); }

    // The registration as the form loaded it, and that of another object
    // (the form's) taken before a save, which checks it.
    TEstabelecimentoLido CadastroLido() const;
    void RetomarCadastro(const TEstabelecimentoLido& lido);

protected:
    QString ConsultaBase() const { return ClausulaSelect + ClausulaFrom; }
    // The values followed by those of this row's key (for "... WHERE " + CondicaoChave()).
    TParametros ComChave(TParametros valores) const;
    // Column values shared by the inserts and updates of a row.
    TParametro ValorDDD() const;
    TParametro ValorTelefone() const;
    TParametro ValorCEP();
    // Refuses a text the database cannot store, naming its field, before a
    // row is written.
    void ExigirTextosGravaveis();
    // The registration of this row as a form loaded it (the current row).
    // A save checks it against the stored one first (0600 naming the record
    // when another workstation changed it since) and takes it again after
    // writing; a row not loaded this way is not checked.
    void GuardarCadastro();
    void EsquecerCadastro();
    void ConferirCadastro();
    void CadastroGravou();

private:
    bool CadastroCarregado() const;
    QStringList CadastroGravado() const;
    QStringList FCadastroCarregado;
    int FTipoCarregado = 0;
    qint64 FInscricaoCarregada = 0;
    std::unique_ptr<TEndereco> FEndereco;
};
