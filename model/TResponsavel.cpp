#include "model/TResponsavel.h"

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

void TResponsavel::CarregarResponsavel()
{
    Abrir(ConsultaBase() + QStringLiteral("WHERE EMP.IC_ESTADO_EMPRESA IN ('R', 'A')"));
}

bool TResponsavel::ValidarContato()
{
    return (U::NomeValido(Contato) && U::SoLetras(Contato)) ? Aprovar() : Reprovar("0097");
}

QString TResponsavel::ColunasDados() const
{
    return QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, "
                          "NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO");
}

QString TResponsavel::ValoresDados()
{
    TEndereco* e = GetEndereco();
    return QStringList{U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero()), U::TextoSQL(e->UF),
                       U::TextoSQL(RazaoSocial), U::TextoSQL(e->Logradouro), U::TextoSQL(e->Bairro), ValorCEP(),
                       U::TextoSQL(e->Localidade), ValorDDD(), ValorTelefone(), U::TextoSQL(Contato),
                       U::TextoSQL(Email)}
        .join(QStringLiteral(", "));
}

bool TResponsavel::Incluir()
{
    CodigoErro.clear();
    return ComBanco([&] {
        Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (%1, IC_ESTADO_EMPRESA) VALUES (%2, 'R')")
                              .arg(ColunasDados(), ValoresDados()));
    });
}

bool TResponsavel::Gravar()
{
    CodigoErro.clear();
    return ComBanco([&] {
        TUnidadeTrabalho unidade(*Utils);
        // The current responsible party, as stored.
        auto anterior = Utils->OpenQuery(QStringLiteral(
            "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM VTQTBG02_EMPRESA "
            "WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
        const bool haAnterior = !anterior->IsEmpty();
        const int tipoAnterior = haAnterior ? anterior->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger() : 0;
        const qint64 inscricaoAnterior = haAnterior ? anterior->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64() : 0;
        const QString estadoAnterior =
            haAnterior ? anterior->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed() : QString();
        const QString chaveNova = QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                                      .arg(U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero()));

        const auto liberarAnterior = [&] {
            Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = %1, "
                                             "NU_INSCRICAO = %2")
                                  .arg(U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero())));
            if (!haAnterior)
                return;
            const QString chaveAnterior = QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                                              .arg(U::NumeroSQL(tipoAnterior), U::NumeroSQL(inscricaoAnterior));
            if (estadoAnterior == QLatin1String("R"))
                Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND ")
                                  + chaveAnterior);
            else
                Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE "
                                                 "IC_ESTADO_EMPRESA = 'A' AND ")
                                  + chaveAnterior);
        };

        const bool existe = !Utils->OpenQuery(QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG02_EMPRESA WHERE ") + chaveNova)
                                 ->IsEmpty();
        if (!existe) {
            Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (%1, IC_ESTADO_EMPRESA) VALUES (%2, 'R')")
                                  .arg(ColunasDados(), ValoresDados()));
            liberarAnterior();
        } else {
            if (!haAnterior || inscricaoAnterior != InscricaoNumero() || tipoAnterior != TipoInscricao) {
                liberarAnterior();
                Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE "
                                                 "IC_ESTADO_EMPRESA = 'E' AND ")
                                  + chaveNova);
            }
            TEndereco* e = GetEndereco();
            Utils->ExecuteSQL(
                QStringLiteral("UPDATE VTQTBG02_EMPRESA SET SG_UF = %1, NO_RAZAO_SOCIAL = %2, DE_LOGRADOURO = %3, "
                               "NO_BAIRRO = %4, NU_CEP = %5, NO_LOCALIDADE = %6, NU_DDD = %7, NU_TELEFONE = %8, "
                               "NO_CONTATO = %9, CO_ENDERECO_VIRTUAL_CONTATO = %10 WHERE ")
                    .arg(U::TextoSQL(e->UF), U::TextoSQL(RazaoSocial), U::TextoSQL(e->Logradouro),
                         U::TextoSQL(e->Bairro), ValorCEP(), U::TextoSQL(e->Localidade), ValorDDD(), ValorTelefone(),
                         U::TextoSQL(Contato))
                    .arg(U::TextoSQL(Email))
                + chaveNova);
        }
        unidade.Confirmar();
    });
}

bool TResponsavel::GravarDataPagamento()
{
    CodigoErro.clear();
    return ComBanco([&] {
        TUnidadeTrabalho unidade(*Utils);
        const bool vazia =
            Utils->OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"))->IsEmpty();
        if (vazia)
            Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                             "DT_PAGAMENTO) VALUES (%1, %2, %3)")
                                  .arg(U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero()),
                                       U::DataSQL(true, false, DataRecolhimento)));
        else
            Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = %1, "
                                             "NU_TIPO_INSO_EMPRA = %2, NU_INSCRICAO = %3")
                                  .arg(U::DataSQL(true, false, DataRecolhimento), U::NumeroSQL(TipoInscricao),
                                       U::NumeroSQL(InscricaoNumero())));
        unidade.Confirmar();
    });
}
