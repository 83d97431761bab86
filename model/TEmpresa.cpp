#include "model/TEmpresa.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TTrabalhador.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

const QString TEmpresa::CondicaoEmpresas = QStringLiteral("EMP.IC_ESTADO_EMPRESA IN ('E', 'A')");
const QString TEmpresa::OrdemEmpresas =
    QStringLiteral(" ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO");

TEmpresa::TEmpresa(TIbxUtils& banco) : TEstabelecimento(banco) { TEmpresa::Inicializar(); }

void TEmpresa::Inicializar()
{
    TEstabelecimento::Inicializar();
    CNAE.clear();
    FPAS.clear();
    OpcaoSimples = 0;
    SaldoEmpresa = Decimal();
}

void TEmpresa::CarregarCampos()
{
    TEstabelecimento::CarregarCampos();
    CNAE = Campo(QStringLiteral("NU_IBGE")).AsString();
    FPAS = Campo(QStringLiteral("FPAS")).AsString();
    OpcaoSimples = Campo(QStringLiteral("SIMPLES")).AsInteger();
    SaldoEmpresa = ExisteCampo(QStringLiteral("SALDO_EMPRESA")) ? Campo(QStringLiteral("SALDO_EMPRESA")).AsDecimal()
                                                                : Decimal();
}

bool TEmpresa::CarregarEmpresa(int tipo, qint64 inscricao)
{
    return ComBanco([&] {
        Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas
              + QStringLiteral(" AND EMP.NU_TIPO_INSO_EMPRA = %1 AND EMP.NU_INSCRICAO = %2")
                    .arg(U::NumeroSQL(tipo), U::NumeroSQL(inscricao)));
    });
}

void TEmpresa::CarregarTodas() { Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas + OrdemEmpresas); }

void TEmpresa::CarregarComVinculos()
{
    Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas
          + QStringLiteral(" AND EXISTS (SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO VINC WHERE "
                           "VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO)")
          + OrdemEmpresas);
}

void TEmpresa::PesquisarPorNome(const QString& parte)
{
    Abrir(ConsultaBase() + QStringLiteral("WHERE ") + CondicaoEmpresas + QStringLiteral(" AND EMP.NO_RAZAO_SOCIAL LIKE ")
          + U::TextoLiteralSQL(u'%' + parte + u'%') + OrdemEmpresas);
}

bool TEmpresa::CarregarComSaldo(int tipo, bool todas, const QString& ordem, qint64 pis, qint64 inscricao)
{
    QString sql = ClausulaSelect + QStringLiteral(", SUM(TRAB.VR_SALDO_RESCISORIO) AS SALDO_EMPRESA ") + ClausulaFrom
                  + QStringLiteral("LEFT JOIN VTQTBG10_CONTA_EMPREGADO_FGTS TRAB ON TRAB.NU_TIPO_INSO_EMPRA = "
                                   "EMP.NU_TIPO_INSO_EMPRA AND TRAB.NU_INSCRICAO = EMP.NU_INSCRICAO WHERE ")
                  + CondicaoEmpresas + QStringLiteral(" AND COALESCE(TRAB.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3");
    if (!todas) {
        if (tipo > 0)
            sql += QStringLiteral(" AND EMP.NU_TIPO_INSO_EMPRA = ") + U::NumeroSQL(tipo);
        if (inscricao > 0)
            sql += QStringLiteral(" AND EMP.NU_INSCRICAO = ") + U::NumeroSQL(inscricao);
        if (pis > 0)
            sql += QStringLiteral(" AND TRAB.NU_PIS = ") + U::NumeroSQL(pis);
    }
    sql += QStringLiteral(" GROUP BY EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NU_SIMPLES, EMP.SG_UF, EMP.NU_IBGE, "
                          "EMP.NU_INSS, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.NU_DDD, "
                          "EMP.NU_TELEFONE, EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO, "
                          "EMP.NO_RAZAO_SOCIAL HAVING SUM(TRAB.VR_SALDO_RESCISORIO) >= 0 ");
    if (!ordem.isEmpty())
        sql += QStringLiteral("ORDER BY ") + ordem;
    return ComBanco([&] { Abrir(sql); });
}

bool TEmpresa::LocalizarInscricao(const QString& inscricao)
{
    TClientDataSet* ds = GetDataSet();
    if (!ds)
        Campo(QStringLiteral("NU_INSCRICAO")); // raises "DataSet não inicializado"
    if (U::Vazio(inscricao))
        return false;
    const qint64 procurada = U::TextoParaInt64(inscricao);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64() == procurada) {
            CarregarCampos();
            return true;
        }
    }
    return false;
}

int TEmpresa::ContarVinculos(int tipo, int categoria, bool igual, qint64 inscricao)
{
    auto ds = Utils->OpenQuery(
        QStringLiteral("SELECT COUNT(NU_TIPO_INSO_EMPRA) AS CONTA FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE "
                       "NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2 AND NU_CATEGORIA %3 %4")
            .arg(U::NumeroSQL(tipo), U::NumeroSQL(inscricao), igual ? QStringLiteral("=") : QStringLiteral("<>"),
                 U::NumeroSQL(categoria)));
    return ds->FieldByName(QStringLiteral("CONTA")).AsInteger();
}

bool TEmpresa::ValidarCNAE()
{
    const QString cnae = CNAE.trimmed();
    if (cnae.isEmpty())
        return Reprovar("0019");
    if (!U::SoNumeros(cnae))
        return Reprovar("0140");
    const auto existe = ExisteLinha(QStringLiteral("SELECT NU_IBGE FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = ") + U::NumeroSQL(cnae.toLongLong()));
    if (!existe)
        return false;
    return *existe ? Aprovar() : Reprovar("0140");
}

bool TEmpresa::ValidarFPAS()
{
    const QString fpas = FPAS.trimmed();
    if (fpas.isEmpty())
        return Reprovar("0070");
    CodigoErro.clear();
    // Later rules run even after the table lookup failed; the last failure wins.
    if (!U::SoNumeros(fpas))
        return Reprovar("0244");
    return ComBanco([&] {
               if (Utils->OpenQuery(QStringLiteral("SELECT NU_INSS FROM VTQTBT01_FPAS WHERE NU_INSS = ")
                                    + U::TextoSQL(fpas))
                       ->IsEmpty())
                   CodigoErro = QStringLiteral("0244");
               if (fpas == QLatin1String("868") && TipoInscricao != 2)
                   CodigoErro = QStringLiteral("0226");
               if (fpas != QLatin1String("868")) {
                   if (ContarVinculos(TipoInscricao, 6, true, InscricaoNumero()) != 0)
                       CodigoErro = QStringLiteral("0429");
               } else if (ContarVinculos(TipoInscricao, 6, false, InscricaoNumero()) != 0) {
                   CodigoErro = QStringLiteral("0432");
               }
           })
           && CodigoErro.isEmpty();
}

bool TEmpresa::ValidarSimples()
{
    CodigoErro.clear();
    const QString fpas = FPAS.trimmed();
    if (fpas == QLatin1String("868") && OpcaoSimples != 1)
        CodigoErro = QStringLiteral("0123");
    if ((fpas == QLatin1String("582") || fpas == QLatin1String("639")) && OpcaoSimples != 1 && OpcaoSimples != 5)
        CodigoErro = QStringLiteral("0124");
    const auto existe = ExisteLinha(QStringLiteral("SELECT NU_SIMPLES FROM VTQTBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = ") + U::NumeroSQL(OpcaoSimples));
    if (!existe)
        return false;
    if (!*existe)
        CodigoErro = QStringLiteral("0213");
    if (OpcaoSimples == 4 && (fpas != QLatin1String("604") || TipoInscricao != 2))
        CodigoErro = QStringLiteral("0126");
    return CodigoErro.isEmpty();
}

void TEmpresa::Atualizar()
{
    TEndereco* e = GetEndereco();
    Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NU_SIMPLES = %1, SG_UF = %2, NU_IBGE = %3, NU_INSS = %4, "
                       "NO_RAZAO_SOCIAL = %5, DE_LOGRADOURO = %6, NO_BAIRRO = %7, NU_CEP = %8, NO_LOCALIDADE = %9, "
                       "NU_DDD = %10, NU_TELEFONE = %11 WHERE NU_TIPO_INSO_EMPRA = %12 AND NU_INSCRICAO = %13")
            .arg(U::InteiroSQL(OpcaoSimples), U::TextoSQL(e->UF), U::InteiroSQL(U::TextoParaInt64(CNAE)),
                 U::InteiroSQL(U::TextoParaInt64(FPAS)), U::TextoSQL(RazaoSocial), U::TextoSQL(e->Logradouro),
                 U::TextoSQL(e->Bairro), ValorCEP(), U::TextoSQL(e->Localidade))
            .arg(ValorDDD(), ValorTelefone(), U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero())));
}

bool TEmpresa::Alterar()
{
    CodigoErro.clear();
    return ComBanco([&] {
        TUnidadeTrabalho unidade(*Utils);
        Atualizar();
        unidade.Confirmar();
    });
}

bool TEmpresa::Incluir()
{
    CodigoErro.clear();
    const bool ok = ComBanco([&] {
        TUnidadeTrabalho unidade(*Utils);
        auto atual = Utils->OpenQuery(
            QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM VTQTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                .arg(U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero())));
        const QString estado = atual->IsEmpty() ? QString()
                                                : atual->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
        if (estado == QLatin1String("E") || estado == QLatin1String("A")) {
            CodigoErro = QStringLiteral("0207");
            return;
        }
        if (estado == QLatin1String("R")) {
            // The responsible party becomes a company too: one row serves both.
            Atualizar();
            Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R'"));
        } else {
            TEndereco* e = GetEndereco();
            Utils->ExecuteSQL(
                QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, "
                               "NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, "
                               "NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES "
                               "(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, Null, %14, 'E')")
                    .arg(U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero()), U::InteiroSQL(OpcaoSimples),
                         U::TextoSQL(e->UF), U::InteiroSQL(U::TextoParaInt64(CNAE)),
                         U::InteiroSQL(U::TextoParaInt64(FPAS)), U::TextoSQL(RazaoSocial), U::TextoSQL(e->Logradouro),
                         U::TextoSQL(e->Bairro))
                    .arg(ValorCEP(), U::TextoSQL(e->Localidade), ValorDDD(), ValorTelefone(), U::TextoSQL(Email)));
        }
        unidade.Confirmar();
    });
    return ok && CodigoErro.isEmpty();
}

bool TEmpresa::Excluir()
{
    ComBancoRelancando([&] {
        TUnidadeTrabalho unidade(*Utils);
        TTrabalhador::ExcluirRegistros(TipoInscricao, InscricaoNumero());
        Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2 "
                                         "AND IC_ESTADO_EMPRESA = 'E'")
                              .arg(U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero())));
        // A row that is also the responsible party goes back to responsible only.
        Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R', NU_SIMPLES = NULL, "
                                         "NU_IBGE = NULL, NU_INSS = NULL WHERE IC_ESTADO_EMPRESA = 'A' AND "
                                         "NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                              .arg(U::NumeroSQL(TipoInscricao), U::NumeroSQL(InscricaoNumero())));
        unidade.Confirmar();
    });
    return true;
}
