#include "model/TChaveVinculo.h"

#include "db/TClientDataSet.h"
#include "util/ENegocio.h"

#include <cmath>

namespace {

QString Prefixo(const QString& alias) { return alias.isEmpty() ? QString() : alias + u'.'; }

} // namespace

QString TChaveVinculo::CondicaoEmpresa(const QString& alias)
{
    const QString p = Prefixo(alias);
    return p + QStringLiteral("NU_TIPO_INSO_EMPRA = ? AND ") + p + QStringLiteral("NU_INSCRICAO = ?");
}

QString TChaveVinculo::Condicao(const QString& alias)
{
    const QString p = Prefixo(alias);
    return CondicaoEmpresa(alias) + QStringLiteral(" AND ") + p + QStringLiteral("NU_PIS = ? AND ") + p
        + QStringLiteral("NU_CATEGORIA = ? AND ") + p + QStringLiteral("DT_ADMISSAO_VINCULO = ?");
}

QString TChaveVinculo::Colunas()
{
    return QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
}

QString TChaveVinculo::Marcas() { return QStringLiteral("?, ?, ?, ?, ?"); }

TParametros TChaveVinculo::ParametrosEmpresa() const { return {Sql::Numero(TipoInscricao), Sql::Numero(Inscricao)}; }

TParametros TChaveVinculo::Parametros() const
{
    return ParametrosEmpresa()
        + TParametros{Sql::Numero(PIS), Sql::Numero(Categoria), Sql::Data(DataAdmissao, true, false)};
}

TChaveVinculo TChaveVinculo::Ler(const TClientDataSet& linha)
{
    const auto c = [&](const char* nome) { return linha.FieldByName(QLatin1String(nome)); };
    return {c("NU_TIPO_INSO_EMPRA").AsInteger(), c("NU_INSCRICAO").AsInt64(), c("NU_PIS").AsInt64(),
            c("NU_CATEGORIA").AsInteger(), c("DT_ADMISSAO_VINCULO").AsDateTime()};
}

QString TChaveVinculo::Texto() const
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(TipoInscricao)
        .arg(Inscricao)
        .arg(PIS)
        .arg(Categoria)
        .arg(std::floor(DataAdmissao), 0, 'f', 0);
}
