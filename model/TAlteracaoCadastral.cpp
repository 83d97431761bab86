#include "model/TAlteracaoCadastral.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TChaveVinculo.h"
#include "model/TTrabalhador.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

TAlteracaoCadastral::TAlteracaoCadastral(TIbxUtils& banco) : TNegocio(banco) { TAlteracaoCadastral::Inicializar(); }

TAlteracaoCadastral::~TAlteracaoCadastral() = default;

void TAlteracaoCadastral::Inicializar()
{
    ClausulaSelect = QStringLiteral("SELECT * ");
    ClausulaFrom = QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL ");
    TipoAlteracao = 0;
    NumeroEmpresaVorna = NumeroEmpregadoVorna = 0;
}

void TAlteracaoCadastral::Limpar() { FTrabalhador.reset(); }

void TAlteracaoCadastral::CarregarCampos()
{
    TNegocio::CarregarCampos();
    const auto c = [&](const char* nome) { return Campo(QLatin1String(nome)); };
    TipoInscricao = c("NU_TIPO_INSO_EMPRA").AsString();
    Inscricao = c("NU_INSCRICAO").AsString();
    PIS = c("NU_PIS").AsString();
    Categoria = c("NU_CATEGORIA").AsString();
    DataAdmissao = c("DT_ADMISSAO_VINCULO").AsDateTime();
    TipoAlteracao = c("NU_TIPO_ALTERACAO").AsInteger();
    ConteudoAnterior = c("DE_CONTEUDO_ANTERIOR").AsString();
    Confirmacao = c("IC_CONFIRMACAO").AsString();
    NumeroEmpresaVorna = c("NU_EMPRESA_VORNA_ALT_CADASTRAL").AsInt64();
    NumeroEmpregadoVorna = c("NU_EMPREGADO_VORNA_ALT_CDSTL").AsInt64();
}

TTrabalhador* TAlteracaoCadastral::GetTrabalhador()
{
    if (!FTrabalhador) {
        FTrabalhador = std::make_unique<TTrabalhador>(*Utils);
        if (CarregaRelacionados)
            FTrabalhador->CarregarPorPIS(U::TextoParaInt64(PIS));
    }
    return FTrabalhador.get();
}

QString TAlteracaoCadastral::CondicaoChave() const
{
    return TChaveVinculo{static_cast<int>(U::TextoParaInt64(TipoInscricao)), U::TextoParaInt64(Inscricao),
                         U::TextoParaInt64(PIS), static_cast<int>(U::TextoParaInt64(Categoria)), DataAdmissao}
        .CondicaoLiteral();
}

bool TAlteracaoCadastral::Incluir()
{
    return ComBanco([&] {
        Utils->ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (%1, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                           "IC_CONFIRMACAO, NU_EMPRESA_VORNA_ALT_CADASTRAL, NU_EMPREGADO_VORNA_ALT_CDSTL) VALUES "
                           "(%2, %3, %4, %5, %6, %7)")
                .arg(TChaveVinculo::Colunas(),
                     TChaveVinculo{static_cast<int>(U::TextoParaInt64(TipoInscricao)), U::TextoParaInt64(Inscricao),
                                   U::TextoParaInt64(PIS), static_cast<int>(U::TextoParaInt64(Categoria)), DataAdmissao}
                         .ValoresLiteral(),
                     U::NumeroSQL(TipoAlteracao), U::TextoSQL(ConteudoAnterior), U::TextoSQL(Confirmacao),
                     U::NumeroSQL(NumeroEmpresaVorna), U::NumeroSQL(NumeroEmpregadoVorna)));
    });
}

bool TAlteracaoCadastral::Alterar()
{
    return ComBanco([&] {
        Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG05_ALTERACAO_CADASTRAL SET DE_CONTEUDO_ANTERIOR = %1, "
                                         "IC_CONFIRMACAO = %2, NU_EMPRESA_VORNA_ALT_CADASTRAL = %3, "
                                         "NU_EMPREGADO_VORNA_ALT_CDSTL = %4 WHERE %5 AND NU_TIPO_ALTERACAO = %6 AND "
                                         "NU_EMPREGADO_VORNA_ALT_CDSTL = %4")
                              .arg(U::TextoSQL(ConteudoAnterior), U::TextoSQL(Confirmacao),
                                   U::NumeroSQL(NumeroEmpresaVorna), U::NumeroSQL(NumeroEmpregadoVorna), CondicaoChave(),
                                   U::NumeroSQL(TipoAlteracao)));
    });
}

bool TAlteracaoCadastral::Excluir(bool todas)
{
    QString sql = QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL");
    if (!todas) {
        sql += QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                   .arg(U::NumeroSQL(U::TextoParaInt64(TipoInscricao)), U::NumeroSQL(U::TextoParaInt64(Inscricao)));
        if (U::TextoParaInt64(PIS) > 0)
            sql += QStringLiteral(" AND NU_PIS = ") + U::NumeroSQL(U::TextoParaInt64(PIS));
        if (!Categoria.trimmed().isEmpty())
            sql += QStringLiteral(" AND NU_CATEGORIA = ") + U::NumeroSQL(U::TextoParaInt64(Categoria));
        if (DataAdmissao > 0)
            sql += QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + U::DataSQL(true, false, DataAdmissao);
        if (TipoAlteracao > 0)
            sql += QStringLiteral(" AND NU_TIPO_ALTERACAO = ") + U::NumeroSQL(TipoAlteracao);
    }
    return ComBanco([&] { Utils->ExecuteSQL(sql); });
}

bool TAlteracaoCadastral::NomeConfere(const QString& nome, qint64 pis)
{
    bool confere = false;
    ComBanco([&] {
        auto ds = Utils->OpenQuery(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ")
                                   + U::NumeroSQL(pis));
        confere = !ds->IsEmpty()
                  && ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().toUpper() == nome.toUpper();
    });
    return confere;
}

bool TAlteracaoCadastral::ExisteDivergenciaNome()
{
    QString sql = QStringLiteral("SELECT NU_PIS FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE %1 AND NU_TIPO_ALTERACAO = %2")
                      .arg(CondicaoChave(), U::NumeroSQL(AlteracaoNome));
    if (NumeroEmpregadoVorna > 0)
        sql += QStringLiteral(" AND NU_EMPREGADO_VORNA_ALT_CDSTL = ") + U::NumeroSQL(NumeroEmpregadoVorna);
    return ExisteLinha(sql).value_or(false);
}

bool TAlteracaoCadastral::Confirmar(int tipo, int categoria, const QString& escolha, const QString& nome,
                                    TDateTime admissao, qint64 pis, qint64 inscricao)
{
    const TChaveVinculo chave{tipo, inscricao, pis, categoria, admissao};
    return ComBanco([&] {
        TUnidadeTrabalho unidade(*Utils);
        if (escolha == QLatin1String("N")) {
            Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG03_EMPREGADO SET NO_EMPREGADO = %1 WHERE NU_PIS = %2")
                                  .arg(U::TextoSQL(nome), U::NumeroSQL(pis)));
            Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE ") + chave.CondicaoLiteral());
        } else {
            auto conta = Utils->OpenQuery(QStringLiteral("SELECT NU_EMPREGADO_VORNA FROM VTQTBG10_CONTA_EMPREGADO_FGTS "
                                                         "WHERE %1 AND NO_EMPREGADO = %2")
                                              .arg(chave.CondicaoLiteral(), U::TextoSQL(nome)));
            if (!conta->IsEmpty())
                Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S' WHERE %1 "
                                                 "AND NU_EMPREGADO_VORNA_ALT_CDSTL = %2")
                                      .arg(chave.CondicaoLiteral(),
                                           U::NumeroSQL(conta->FieldByName(QStringLiteral("NU_EMPREGADO_VORNA")).AsInt64())));
            Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE %1 AND IC_CONFIRMACAO = 'N'")
                                  .arg(chave.CondicaoLiteral()));
        }
        unidade.Confirmar();
    });
}
