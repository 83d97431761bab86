#include "model/TChaveVinculo.h"

#include "db/TClientDataSet.h"
#include "util/TUtilitarios.h"

namespace {
QString Prefixo(const QString& alias) { return alias.isEmpty() ? QString() : alias + u'.'; }
} // namespace

QString TChaveVinculo::CondicaoEmpresa(const QString& alias) const
{
    const QString p = Prefixo(alias);
    return QStringLiteral("%1NU_TIPO_INSO_EMPRA = %2 AND %1NU_INSCRICAO = %3")
        .arg(p, TUtilitarios::NumeroSQL(TipoInscricao), TUtilitarios::NumeroSQL(Inscricao));
}

QString TChaveVinculo::Condicao(const QString& alias) const
{
    const QString p = Prefixo(alias);
    return CondicaoEmpresa(alias)
           + QStringLiteral(" AND %1NU_PIS = %2 AND %1NU_CATEGORIA = %3 AND %1DT_ADMISSAO_VINCULO = %4")
                 .arg(p, TUtilitarios::NumeroSQL(PIS), TUtilitarios::NumeroSQL(Categoria),
                      TUtilitarios::DataSQL(true, false, DataAdmissao));
}

QString TChaveVinculo::CondicaoEmpresaMarcada(const QString& alias)
{
    return QStringLiteral("%1NU_TIPO_INSO_EMPRA = ? AND %1NU_INSCRICAO = ?").arg(Prefixo(alias));
}

QString TChaveVinculo::CondicaoMarcada(const QString& alias)
{
    return CondicaoEmpresaMarcada(alias)
           + QStringLiteral(" AND %1NU_PIS = ? AND %1NU_CATEGORIA = ? AND %1DT_ADMISSAO_VINCULO = ?")
                 .arg(Prefixo(alias));
}

TParametros TChaveVinculo::ParametrosEmpresa() const { return {Sql::Numero(TipoInscricao), Sql::Numero(Inscricao)}; }

TParametros TChaveVinculo::Parametros() const
{
    return {Sql::Numero(TipoInscricao), Sql::Numero(Inscricao), Sql::Numero(PIS), Sql::Numero(Categoria),
            Sql::Data(DataAdmissao, true, false)};
}

QString TChaveVinculo::Marcas() { return QStringLiteral("?, ?, ?, ?, ?"); }

QString TChaveVinculo::Valores() const
{
    return QStringList{TUtilitarios::NumeroSQL(TipoInscricao), TUtilitarios::NumeroSQL(Inscricao),
                       TUtilitarios::NumeroSQL(PIS), TUtilitarios::NumeroSQL(Categoria),
                       TUtilitarios::DataSQL(true, false, DataAdmissao)}
        .join(QStringLiteral(", "));
}

QString TChaveVinculo::Colunas()
{
    return QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
}

TChaveVinculo TChaveVinculo::Ler(const TClientDataSet& linha)
{
    const auto c = [&](const char* nome) { return linha.FieldByName(QLatin1String(nome)); };
    return {c("NU_TIPO_INSO_EMPRA").AsInteger(), c("NU_INSCRICAO").AsInt64(), c("NU_PIS").AsInt64(),
            c("NU_CATEGORIA").AsInteger(), c("DT_ADMISSAO_VINCULO").AsDateTime()};
}
