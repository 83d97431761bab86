/*
 * Keeps the responsible party as a row of VTQTBG02_EMPRESA in state "R", or "A" when it is also a
 * company, while other companies are "E". Loading remembers the row read (GuardarCadastro) or
 * forgets it, and Gravar checks that record before writing. Gravar, in one unit of work, points
 * the open movement at the new key, retires the previous responsible party and then inserts or
 * updates the new one. Incluir is a plain insert, and GravarDataPagamento writes the payment date
 * of the open movement.
 */
#include "model/TResponsavel.h"

#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

TResponsavel::TResponsavel(TIbxUtils& banco) : TEstabelecimento(banco) { TResponsavel::Inicializar(); }

void TResponsavel::Inicializar()
{
    TEstabelecimento::Inicializar();
    CodigoErro.clear();
}

void TResponsavel::CarregarCampos()
{
    TEstabelecimento::CarregarCampos();
    Contato = Campo(QStringLiteral("NO_CONTATO")).AsString();
    Email = Campo(QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO")).AsString();
}

// Only states "R" and "A" count; without such a row the remembered record is forgotten.
void TResponsavel::CarregarResponsavel()
{
    if (Abrir(ConsultaBase() + QStringLiteral("WHERE EMP.IC_ESTADO_EMPRESA IN ('R', 'A')")))
        GuardarCadastro();
    else
        EsquecerCadastro();
}

// A failed load forgets the remembered record, so a later Gravar does not compare against a stale
// row.
bool TResponsavel::Carregar(int tipo, qint64 inscricao)
{
    const bool achou = TEstabelecimento::Carregar(tipo, inscricao);
    if (achou)
        GuardarCadastro();
    else
        EsquecerCadastro();
    return achou;
}

bool TResponsavel::ValidarContato()
{
    return (U::NomeValido(Contato) && U::SoLetras(Contato)) ? Aprovar() : Reprovar("0097");
}

void TResponsavel::InserirDados()
{
    // Texts are checked before the INSERT, so a rejected text writes nothing; the new row always
    // starts in state "R".
    ExigirTextosGravaveis();
    TEndereco* e = GetEndereco();
    Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, "
                                     "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, "
                                     "NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'R')"),
                      {Sql::Numero(TipoInscricao), Sql::Numero(InscricaoNumero()), Sql::Texto(e->UF),
                       Sql::Texto(RazaoSocial), Sql::Texto(e->Logradouro), Sql::Texto(e->Bairro), ValorCEP(),
                       Sql::Texto(e->Localidade), ValorDDD(), ValorTelefone(), Sql::Texto(Contato), Sql::Texto(Email)});
}

// No unit of work, no record check and no retiring of a previous party, unlike Gravar.
void TResponsavel::Incluir()
{
    CodigoErro.clear();
    InserirDados();
}

void TResponsavel::Gravar()
{
    CodigoErro.clear();
    // Confirmar runs only at the very end, so any throw before it leaves the unit unconfirmed.
    TUnidadeTrabalho unidade(*Utils);
    ConferirCadastro();
    // The current responsible party, as stored.
    auto anterior = Utils->OpenQuery(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA "
                                                    "FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
    const bool haAnterior = !anterior->IsEmpty();
    const int tipoAnterior = haAnterior ? anterior->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger() : 0;
    const qint64 inscricaoAnterior = haAnterior ? anterior->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64() : 0;
    const QString estadoAnterior = haAnterior
        ? anterior->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed()
        : QString();

    // The movement UPDATE has no WHERE and moves every row to the new key. A previous "R" row
    // existed only as responsible party and is deleted, while an "A" row goes back to being a
    // plain company ("E").
    const auto liberarAnterior = [&] {
        Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = ?, "
                                         "NU_INSCRICAO = ?"),
                          ParametrosChave());
        if (!haAnterior)
            return;
        const TParametros chaveAnterior = ParametrosChave(tipoAnterior, inscricaoAnterior);
        if (estadoAnterior == QLatin1String("R"))
            Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND ")
                                  + CondicaoChave(),
                              chaveAnterior);
        else
            Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE "
                                             "IC_ESTADO_EMPRESA = 'A' AND ")
                                  + CondicaoChave(),
                              chaveAnterior);
    };

    // Any state counts, so an existing "E" company is updated instead of inserted again.
    const bool existe = !Utils
                             ->OpenQuery(QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG02_EMPRESA WHERE ")
                                             + CondicaoChave(),
                                         ParametrosChave())
                             ->IsEmpty();
    // The new key has no row, so it cannot be the previous party, and retiring the previous one
    // after the insert cannot touch it.
    if (!existe) {
        InserirDados();
        liberarAnterior();
    } else {
        // When the key changes, a company in "E" becomes "A"; a row already "R" or "A" is
        // untouched by that UPDATE.
        if (!haAnterior || inscricaoAnterior != InscricaoNumero() || tipoAnterior != TipoInscricao) {
            liberarAnterior();
            Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE "
                                             "IC_ESTADO_EMPRESA = 'E' AND ")
                                  + CondicaoChave(),
                              ParametrosChave());
        }
        ExigirTextosGravaveis();
        TEndereco* e = GetEndereco();
        // The ten values go first, in SET order, ahead of the key's placeholders in the WHERE.
        ExigirLinha(Utils->ExecuteSQL(
            QStringLiteral("UPDATE VTQTBG02_EMPRESA SET SG_UF = ?, NO_RAZAO_SOCIAL = ?, DE_LOGRADOURO = ?, "
                           "NO_BAIRRO = ?, NU_CEP = ?, NO_LOCALIDADE = ?, NU_DDD = ?, NU_TELEFONE = ?, "
                           "NO_CONTATO = ?, CO_ENDERECO_VIRTUAL_CONTATO = ? WHERE ")
                + CondicaoChave(),
            ComChave({Sql::Texto(e->UF), Sql::Texto(RazaoSocial), Sql::Texto(e->Logradouro), Sql::Texto(e->Bairro),
                      ValorCEP(), Sql::Texto(e->Localidade), ValorDDD(), ValorTelefone(), Sql::Texto(Contato),
                      Sql::Texto(Email)})));
    }
    CadastroGravou();
    unidade.Confirmar();
}

void TResponsavel::GravarDataPagamento()
{
    CodigoErro.clear();
    TUnidadeTrabalho unidade(*Utils);
    const bool vazia = Utils->OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"))
                           ->IsEmpty();
    // The movement table is treated as one row: inserted when empty, otherwise every row gets the
    // date and key.
    if (vazia)
        Utils->ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                           "DT_PAGAMENTO) VALUES (?, ?, ?)"),
            {Sql::Numero(TipoInscricao), Sql::Numero(InscricaoNumero()), Sql::Data(DataRecolhimento, true, false)});
    else
        Utils->ExecuteSQL(
            QStringLiteral("UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = ?, "
                           "NU_TIPO_INSO_EMPRA = ?, NU_INSCRICAO = ?"),
            {Sql::Data(DataRecolhimento, true, false), Sql::Numero(TipoInscricao), Sql::Numero(InscricaoNumero())});
    unidade.Confirmar();
}
