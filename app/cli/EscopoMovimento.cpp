#include "app/cli/EscopoMovimento.h"

#include "app/cli/TComandoCalcular.h"
#include "db/TIbxUtils.h"
#include "util/TUtilitarios.h"

std::optional<TChaveVinculo> LerEscopoMovimento(TIbxUtils& banco, const QStringList& a, QTextStream& erros)
{
    const QString escopo = a.value(0);
    if (escopo == QLatin1String("todos") && a.size() == 1)
        return TChaveVinculo{};
    if (escopo == QLatin1String("empresa") && a.size() == 2) {
        const QString inscricao = TUtilitarios::SomenteDigitos(a[1]);
        if (inscricao.isEmpty() || inscricao.size() > 14) {
            erros << "Inscrição inválida: " << a[1] << ".\n";
            return std::nullopt;
        }
        auto ds = banco.OpenQuery(
            QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = ? "
                           "AND IC_ESTADO_EMPRESA IN ('E', 'A')"),
            {Sql::Numero(inscricao.toLongLong())});
        if (ds->IsEmpty()) {
            erros << "Empresa não encontrada: " << a[1] << ".\n";
            return std::nullopt;
        }
        return TChaveVinculo{static_cast<int>(ds->Fields(0).AsInt64()), inscricao.toLongLong(), 0, 0, DataNula};
    }
    if (escopo == QLatin1String("vinculo") && a.size() == 6) {
        const auto chave = LerChaveVinculo(a.mid(1), erros);
        if (!chave)
            return std::nullopt;
        if (banco
                .OpenQuery(QStringLiteral("SELECT 1 FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ")
                               + TChaveVinculo::Condicao(),
                           chave->Parametros())
                ->IsEmpty()) {
            erros << "Vínculo não encontrado.\n";
            return std::nullopt;
        }
        return chave;
    }
    erros << "Escopo inválido: use " << UsoEscopoMovimento << ".\n";
    return std::nullopt;
}
