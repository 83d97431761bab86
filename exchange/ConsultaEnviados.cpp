#include "exchange/ConsultaEnviados.h"

#include "db/TIbxUtils.h"
#include "db/TParametro.h"
#include "util/TUtilitarios.h"

namespace ConsultaEnviados {

namespace {

const QString Colunas = QStringLiteral(
    "SELECT DISTINCT PRT.CO_PROTOCOLO, PRT.DT_ENVIO_PROTOCOLO, PRT.NU_ARQUIVO, TPA.DE_ARQUIVO, "
    "PRT.NU_IDENTIFICADOR_ARQUIVO, PRT.CO_CERTIFICADO_DIGITAL, PRT.DT_RETORNO_PROTOCOLO, PRT.IC_ARQUIVO_VALIDO "
    "FROM VTQTBG13_PROTOCOLO PRT JOIN VTQTBT12_TIPO_ARQUIVO TPA ON TPA.NU_ARQUIVO = PRT.NU_ARQUIVO ");
const QString Tipos = QStringLiteral("PRT.NU_ARQUIVO IN (3, 6, 7, 9)");
const QString ChaveEmpresa = QStringLiteral(
    "EMP.CO_PROTOCOLO = PRT.CO_PROTOCOLO AND EMP.DT_ENVIO_PROTOCOLO = PRT.DT_ENVIO_PROTOCOLO");

TParametro Envio(TDateTime data) { return Sql::Data(data, false, false); }

QList<TArquivoEnviado> Ler(TClientDataSet& ds)
{
    QList<TArquivoEnviado> arquivos;
    const auto c = [&](const char* nome) { return ds.FieldByName(QLatin1String(nome)); };
    for (ds.First(); !ds.Eof(); ds.Next())
        arquivos << TArquivoEnviado{c("CO_PROTOCOLO").AsString().trimmed(),
                                    c("DT_ENVIO_PROTOCOLO").AsDateTime(),
                                    c("NU_ARQUIVO").AsInteger(),
                                    c("DE_ARQUIVO").AsString().trimmed(),
                                    c("NU_IDENTIFICADOR_ARQUIVO").AsString().trimmed(),
                                    c("CO_CERTIFICADO_DIGITAL").AsString().trimmed(),
                                    c("DT_RETORNO_PROTOCOLO").AsDateTime(),
                                    c("IC_ARQUIVO_VALIDO").AsString().trimmed()};
    return arquivos;
}

} // namespace

} // namespace ConsultaEnviados

// Only a file with its own identifier is answered, and only a dated return counts.
QString TArquivoEnviado::Situacao() const
{
    const bool identificado = !Identificador.isEmpty() && Identificador != QLatin1String("1");
    return identificado && DataRetorno > 0 ? Valido : QString();
}

namespace ConsultaEnviados {

QString ProtocoloExibido(const QString& protocolo)
{
    QStringList grupos;
    for (qsizetype i = 0; i < protocolo.size(); i += 8)
        grupos << protocolo.mid(i, 8);
    return grupos.join(u'.');
}

QList<TArquivoEnviado> Arquivos(TIbxUtils& banco)
{
    return Ler(*banco.OpenQuery(Colunas + QStringLiteral("WHERE ") + Tipos
                                + QStringLiteral(" ORDER BY PRT.DT_ENVIO_PROTOCOLO, TPA.DE_ARQUIVO")));
}

QList<TEmpresaEnviadaListada> Empresas(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio)
{
    auto ds = banco.OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
                       "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA, DT_PROCESSAMENTO "
                       "FROM VTQTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = ")
            + Sql::MarcaTexto()
            + QStringLiteral(" AND DT_ENVIO_PROTOCOLO = ? ORDER BY NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
                             "NU_ENVIO_EMPRESA"),
        {Sql::Texto(protocolo), Envio(dataEnvio)});
    QList<TEmpresaEnviadaListada> empresas;
    const auto c = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
    for (ds->First(); !ds->Eof(); ds->Next())
        empresas << TEmpresaEnviadaListada{c("NU_TIPO_INSCRICAO_ENVIO").AsInteger(),
                                           c("NU_INSCRICAO_ENVIO").AsInt64(),
                                           c("NO_RAZAO_SOCIAL").AsString().trimmed(),
                                           c("VR_TOTAL_RECOLHIDO").AsDecimal(),
                                           c("CO_BARRAS_ENVIO_EMPRESA").AsString().trimmed(),
                                           c("DT_RECOLHIMENTO_ENVIO_EMPRESA").AsDateTime(),
                                           c("DT_PROCESSAMENTO").AsDateTime()};
    return empresas;
}

QList<TTrabalhadorEnviadoListado> Trabalhadores(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio,
                                                qint64 inscricao)
{
    auto ds = banco.OpenQuery(QStringLiteral("SELECT NU_PIS_ENVIO, NO_EMPREGADO, DT_ADMISSAO_ENVIO, VR_TOTAL_RECOLHIDO "
                                             "FROM VTQTBG16_ENVIO_EMPREGADO WHERE CO_PROTOCOLO = ")
                                  + Sql::MarcaTexto()
                                  + QStringLiteral(" AND DT_ENVIO_PROTOCOLO = ? AND NU_INSCRICAO_ENVIO = ? "
                                                   "ORDER BY NU_PIS_ENVIO, DT_ADMISSAO_ENVIO"),
                              {Sql::Texto(protocolo), Envio(dataEnvio), Sql::Numero(inscricao)});
    QList<TTrabalhadorEnviadoListado> trabalhadores;
    const auto c = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
    for (ds->First(); !ds->Eof(); ds->Next())
        trabalhadores << TTrabalhadorEnviadoListado{c("NU_PIS_ENVIO").AsInt64(), c("NO_EMPREGADO").AsString().trimmed(),
                                                    c("DT_ADMISSAO_ENVIO").AsDateTime(),
                                                    c("VR_TOTAL_RECOLHIDO").AsDecimal()};
    return trabalhadores;
}

QList<TArquivoEnviado> Localizar(TIbxUtils& banco, TChaveEnviados chave, const QString& valor)
{
    const QString digitos = chave == TChaveEnviados::Protocolo ? QString(valor).remove(u'.').remove(u' ')
                                                               : TUtilitarios::SomenteDigitos(valor);
    QString juncao = QStringLiteral("JOIN VTQTBG15_ENVIO_EMPRESA EMP ON ") + ChaveEmpresa;
    QString condicao;
    TParametro parametro = Sql::Texto(digitos);
    switch (chave) {
    case TChaveEnviados::Protocolo:
        condicao = QStringLiteral("EMP.CO_PROTOCOLO = ") + Sql::MarcaTexto();
        break;
    case TChaveEnviados::Inscricao:
        condicao = QStringLiteral("EMP.NU_INSCRICAO_ENVIO = ?");
        parametro = Sql::Numero(TUtilitarios::TextoParaInt64(digitos));
        break;
    case TChaveEnviados::PIS:
        juncao = QStringLiteral("JOIN VTQTBG16_ENVIO_EMPREGADO EMP ON ") + ChaveEmpresa;
        condicao = QStringLiteral("EMP.NU_PIS_ENVIO = ?");
        parametro = Sql::Numero(TUtilitarios::TextoParaInt64(digitos));
        break;
    }
    if (digitos.isEmpty())
        return {};
    return Ler(*banco.OpenQuery(Colunas + juncao + QStringLiteral(" WHERE ") + Tipos + QStringLiteral(" AND ")
                                    + condicao + QStringLiteral(" ORDER BY 4, 2, 1"),
                                {parametro}));
}

bool Achar(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio, TArquivoEnviado& arquivo)
{
    TParametros parametros{Sql::Texto(QString(protocolo).remove(u'.').trimmed())};
    QString condicao = QStringLiteral("PRT.CO_PROTOCOLO = ") + Sql::MarcaTexto();
    if (dataEnvio > 0) {
        condicao += QStringLiteral(" AND PRT.DT_ENVIO_PROTOCOLO = ?");
        parametros.push_back(Envio(dataEnvio));
    }
    const QList<TArquivoEnviado> achados = Ler(
        *banco.OpenQuery(Colunas + QStringLiteral("WHERE ") + condicao + QStringLiteral(" ORDER BY 2"), parametros));
    if (achados.isEmpty())
        return false;
    arquivo = achados[0];
    return true;
}

} // namespace ConsultaEnviados
