#include "app/cli/JsonCalculo.h"

#include "util/TUtilitarios.h"

#include <QStringList>

using U = TUtilitarios;

namespace {
QString Valor(const Decimal& v) { return TextoJson(v.Texto(2)); }
} // namespace

TVinculoCalculadoCli TVinculoCalculadoCli::De(const TChaveVinculo& chave, bool calculado,
                                              const TResultadoCalculo& resultado)
{
    TVinculoCalculadoCli v;
    v.Chave = chave;
    v.Calculado = calculado;
    v.CodigoErro = resultado.CodigoErro;
    v.LinhaComFalha = resultado.LinhaComFalha();
    for (int i = 0; i < 4; ++i)
        v.Linhas[i] = resultado.Linha(i);
    v.Total = resultado.Total();
    return v;
}

QString TextoJson(const QString& texto)
{
    QString s = texto;
    s.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + s + u'"';
}

QString DataCli(TDateTime d) { return d > DataMinimaFormatavel ? U::DataParaTexto(d) : QString(); }

QString VinculoJson(const TVinculoCalculadoCli& r)
{
    QString o = QStringLiteral("{\"tipoInscricao\":%1,\"inscricao\":%2,\"pis\":%3,\"categoria\":%4,\"admissao\":%5,"
                               "\"calculado\":%6,\"codigoErro\":%7")
                    .arg(r.Chave.TipoInscricao)
                    .arg(TextoJson(U::CompletarZeros(QString::number(r.Chave.Inscricao), 14)),
                         TextoJson(U::CompletarZeros(QString::number(r.Chave.PIS), 11)))
                    .arg(r.Chave.Categoria)
                    .arg(TextoJson(DataCli(r.Chave.DataAdmissao)),
                         r.Calculado ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(r.CodigoErro);
    if (!r.Calculado)
        return o + QStringLiteral(",\"linhaComFalha\":%1}").arg(r.LinhaComFalha);
    QStringList linhas;
    for (int i = 0; i < 4; ++i) {
        const LinhaCalculo& l = r.Linhas[i];
        linhas << QStringLiteral("\"%1\":{\"vencimento\":%2,\"deposito\":%3,\"jam\":%4,\"contribuicao\":%5,"
                                 "\"multaContribuicao\":%6,\"multa\":%7}")
                      .arg(TResultadoCalculo::CodigoLinha(i))
                      .arg(TextoJson(DataCli(l.DataDevida)), Valor(l.Deposito), Valor(l.JAM), Valor(l.Contribuicao),
                           Valor(l.MultaContribuicao), Valor(l.Multa));
    }
    return o
        + QStringLiteral(",\"linhas\":{%1},\"baseMulta\":%2,\"jamSaldo\":%3,\"total\":%4}")
              .arg(linhas.join(u','), Valor(r.Linhas[3].BaseMulta), Valor(r.Linhas[3].JAMSaldo), Valor(r.Total));
}
