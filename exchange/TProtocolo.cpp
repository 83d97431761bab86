/*
 * Reads and writes protocol rows, each named by its code and send date, together with the rows
 * kept under the same pair: file lines, companies sent and workers sent. Loading goes through
 * TNegocio's Abrir with this class's select and from clauses, and CarregarCampos copies the
 * columns into the fields. IncluirProvisorio inserts a row under a fixed provisional key, and
 * ConfirmarProvisorio later moves that row and its dependents to the real key. RegistrarRetorno
 * and RegistrarRetornoCodigoBarras locate a protocol, then Marcar records validity and return date
 * through Alterar. Excluir and ConfirmarProvisorio open their own unit of work; the other writes
 * run in whatever unit the caller holds.
 */
#include "exchange/TProtocolo.h"

#include "db/ConsultasBanco.h"
#include "db/LinhaExigida.h"
#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "util/ENegocio.h"

namespace {

// Every send date in a key is bound through this one helper, so the key's date is always bound the
// same way.
TParametro DataEnvioSql(TDateTime data) { return Sql::Data(data, false, false); }

// The columns that name one protocol in every table of the register.
const QString CondicaoChave = QStringLiteral("CO_PROTOCOLO = ") + Sql::MarcaTexto()
    + QStringLiteral(" AND DT_ENVIO_PROTOCOLO = ?");

} // namespace

const QString TProtocolo::CodigoProvisorio = QStringLiteral("XX");

TDateTime TProtocolo::DataProvisoria() { return EncodeDate(2004, 1, 1); }

// The constructor sets the clauses before Limpar, so each loaded or new object starts from the
// same empty fields.
TProtocolo::TProtocolo(TIbxUtils& banco) : TNegocio(banco) { Inicializar(); }

void TProtocolo::Inicializar()
{
    ClausulaSelect = QStringLiteral(
        "SELECT PRT.CO_PROTOCOLO, PRT.DT_ENVIO_PROTOCOLO, TPA.DE_ARQUIVO, PRT.NU_ARQUIVO, "
        "PRT.NU_IDENTIFICADOR_ARQUIVO, PRT.CO_CERTIFICADO_DIGITAL, PRT.DT_RETORNO_PROTOCOLO, PRT.IC_ARQUIVO_VALIDO ");
    ClausulaFrom = QStringLiteral(
        "FROM VTQTBG13_PROTOCOLO PRT JOIN VTQTBT12_TIPO_ARQUIVO TPA ON TPA.NU_ARQUIVO = PRT.NU_ARQUIVO ");
    Limpar();
}

void TProtocolo::Limpar()
{
    CodigoProtocolo.clear();
    DataEnvio = DataNula;
    DescricaoArquivo.clear();
    NumeroArquivo = 0;
    // After Limpar the identifier holds "1", not an empty string, and Incluir stores whatever the
    // identifier holds.
    IdentificadorArquivo = QStringLiteral("1");
    Certificado.clear();
    DataRetorno = DataNula;
    ArquivoValido.clear();
}

void TProtocolo::CarregarCampos()
{
    TNegocio::CarregarCampos();
    CodigoProtocolo = Campo(QStringLiteral("CO_PROTOCOLO")).AsString();
    DataEnvio = Campo(QStringLiteral("DT_ENVIO_PROTOCOLO")).AsDateTime();
    DescricaoArquivo = Campo(QStringLiteral("DE_ARQUIVO")).AsString();
    NumeroArquivo = Campo(QStringLiteral("NU_ARQUIVO")).AsInteger();
    // The identifier is trimmed when loaded, so the value held has no surrounding blanks even if
    // the column keeps them.
    IdentificadorArquivo = Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsString().trimmed();
    Certificado = Campo(QStringLiteral("CO_CERTIFICADO_DIGITAL")).AsString();
    DataRetorno = Campo(QStringLiteral("DT_RETORNO_PROTOCOLO")).AsDateTime();
    ArquivoValido = Campo(QStringLiteral("IC_ARQUIVO_VALIDO")).AsString();
}

// The values come in the same order as CondicaoChave's markers: code, then send date.
TParametros TProtocolo::Chave() const { return {Sql::Texto(CodigoProtocolo), DataEnvioSql(DataEnvio)}; }

void TProtocolo::Excluir()
{
    // The dependent tables are cleared before the protocol row, and the whole delete is confirmed
    // once, after all four statements.
    TUnidadeTrabalho unidade(*Utils);
    // The lines, companies and workers have no reference to cascade from.
    for (const char* tabela :
         {"VTQTBG14_OCORRENCIA_GUIA", "VTQTBG16_ENVIO_EMPREGADO", "VTQTBG15_ENVIO_EMPRESA", "VTQTBG13_PROTOCOLO"})
        Utils->ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE ")
                              + CondicaoChave,
                          Chave());
    unidade.Confirmar();
}

void TProtocolo::Incluir()
{
    // When no file number is set, as after Limpar, the number is looked up by DescricaoArquivo; a
    // description with no row raises business error 0144. A caller that sets NumeroArquivo, such
    // as a caller using type 9, skips the lookup.
    if (NumeroArquivo <= 0) {
        auto tipo = Utils->OpenQuery(QStringLiteral("SELECT NU_ARQUIVO FROM VTQTBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = ")
                                         + Sql::MarcaTexto(),
                                     {Sql::Texto(DescricaoArquivo)});
        if (tipo->IsEmpty())
            throw ENegocio::ComCodigo(QStringLiteral("0144"));
        NumeroArquivo = tipo->FieldByName(QStringLiteral("NU_ARQUIVO")).AsInteger();
    }
    // A new protocol is always stored as valid ('S') and with no return date; Marcar changes both
    // later.
    Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG13_PROTOCOLO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, "
                                     "DT_ENVIO_PROTOCOLO, IC_ARQUIVO_VALIDO, CO_CERTIFICADO_DIGITAL, NU_ARQUIVO) "
                                     "VALUES (?, ?, ?, 'S', ?, ?)"),
                      {Sql::Texto(IdentificadorArquivo), Sql::Texto(CodigoProtocolo), DataEnvioSql(DataEnvio),
                       Sql::Texto(Certificado), Sql::Inteiro(NumeroArquivo)});
}

void TProtocolo::Alterar()
{
    // The five SET values are followed by the key for the WHERE clause. The return date is bound
    // the same way as a send date, and the affected row count goes to ExigirLinha.
    ExigirLinha(Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG13_PROTOCOLO SET NU_IDENTIFICADOR_ARQUIVO = ?, NU_ARQUIVO = ?, "
                       "DT_RETORNO_PROTOCOLO = ?, IC_ARQUIVO_VALIDO = ?, CO_CERTIFICADO_DIGITAL = ? WHERE ")
            + CondicaoChave,
        TParametros{Sql::Texto(IdentificadorArquivo), Sql::Inteiro(NumeroArquivo), DataEnvioSql(DataRetorno),
                    Sql::Texto(ArquivoValido), Sql::Texto(Certificado)}
            + Chave()));
}

// Only the code, identifier and date are replaced. NumeroArquivo and DescricaoArquivo stay as set,
// so Incluir may still look the number up.
void TProtocolo::IncluirProvisorio()
{
    CodigoProtocolo = CodigoProvisorio;
    IdentificadorArquivo = CodigoProvisorio;
    DataEnvio = DataProvisoria();
    Incluir();
}

bool TProtocolo::ConfirmarProvisorio()
{
    // Each UPDATE binds the new key for SET first and the provisional key for WHERE second, in
    // that order.
    const TParametros provisoria{Sql::Texto(CodigoProvisorio), DataEnvioSql(DataProvisoria())};
    const TParametros nova{Sql::Texto(CodigoProtocolo), DataEnvioSql(DataEnvio)};
    TUnidadeTrabalho unidade(*Utils);
    // The dependent rows follow the key: nothing in the schema carries them.
    for (const char* tabela : {"VTQTBG14_OCORRENCIA_GUIA", "VTQTBG15_ENVIO_EMPRESA", "VTQTBG16_ENVIO_EMPREGADO"})
        Utils->ExecuteSQL(QStringLiteral("UPDATE ") + QLatin1String(tabela)
                              + QStringLiteral(" SET CO_PROTOCOLO = ?, DT_ENVIO_PROTOCOLO = ? WHERE ") + CondicaoChave,
                          nova + provisoria);
    // The protocol row moves last and also takes the identifier now held, which replaces the
    // provisional one written by IncluirProvisorio.
    const qint64 movidas = Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG13_PROTOCOLO SET CO_PROTOCOLO = ?, DT_ENVIO_PROTOCOLO = ?, "
                       "NU_IDENTIFICADOR_ARQUIVO = ? WHERE ")
            + CondicaoChave,
        nova + TParametros{Sql::Texto(IdentificadorArquivo)} + provisoria);
    // The result is true only when the protocol row moved and no row remains under the provisional
    // key. If there was no provisional row, movidas is 0 and the result is false, yet the
    // dependent updates are still confirmed.
    const bool restam = ExisteLinha(QStringLiteral("SELECT 1 FROM VTQTBG13_PROTOCOLO WHERE ") + CondicaoChave,
                                    provisoria);
    unidade.Confirmar();
    return movidas > 0 && !restam;
}

void TProtocolo::IncluirLinhaArquivo(int numeroLinha, const QString& texto)
{
    // The line is keyed by the protocol currently held, so the code and send date must already be
    // set.
    Utils->ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG14_OCORRENCIA_GUIA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                     "NU_LINHA, DE_LINHA_ARQUIVO) VALUES (?, ?, ?, ?)"),
                      Chave() + TParametros{Sql::Numero(numeroLinha), Sql::Texto(texto)});
}

bool TProtocolo::ListarPorTipos(const QList<int>& tipos)
{
    TParametros parametros;
    // An empty list becomes "1 = 0", which opens an empty result instead of building an invalid
    // "IN ()". MarcasNumeros adds one parameter for each type and returns their markers.
    const QString condicao = tipos.isEmpty()
        ? QStringLiteral("1 = 0")
        : QStringLiteral("PRT.NU_ARQUIVO IN (") + MarcasNumeros(tipos, parametros) + u')';
    return Abrir(ClausulaSelect + ClausulaFrom + QStringLiteral("WHERE ") + condicao
                     + QStringLiteral(" ORDER BY TPA.DE_ARQUIVO, PRT.DT_ENVIO_PROTOCOLO"),
                 parametros);
}

bool TProtocolo::LocalizarPorIdentificador()
{
    // Matches the held identifier exactly; the result is what Abrir reports.
    return Abrir(ClausulaSelect + ClausulaFrom + QStringLiteral("WHERE PRT.NU_IDENTIFICADOR_ARQUIVO = ")
                     + Sql::MarcaTexto(),
                 {Sql::Texto(IdentificadorArquivo)});
}

bool TProtocolo::LocalizarPorProtocolo()
{
    // Matches by code alone, so protocols that share a code but were sent on different dates are
    // all selected.
    return Abrir(ClausulaSelect + ClausulaFrom + QStringLiteral("WHERE PRT.CO_PROTOCOLO = ") + Sql::MarcaTexto(),
                 {Sql::Texto(CodigoProtocolo)});
}

std::unique_ptr<TClientDataSet> TProtocolo::ConsultarEmpresasEnviadas(const QString& protocolo)
{
    // Filters by code only, across every send date of that code.
    return Utils->OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
                       "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA, DT_PROCESSAMENTO "
                       "FROM VTQTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = ")
            + Sql::MarcaTexto(),
        {Sql::Texto(protocolo)});
}

std::unique_ptr<TClientDataSet> TProtocolo::ConsultarTrabalhadoresEnviados(const QString& protocolo, qint64 inscricao)
{
    // The filter uses the code and inscription number only, not the inscription type or send date;
    // DISTINCT folds repeated worker rows.
    return Utils->OpenQuery(
        QStringLiteral("SELECT DISTINCT NU_PIS_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, "
                       "CO_PROTOCOLO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO FROM VTQTBG16_ENVIO_EMPREGADO "
                       "WHERE CO_PROTOCOLO = ")
            + Sql::MarcaTexto() + QStringLiteral(" AND NU_INSCRICAO_ENVIO = ?"),
        {Sql::Texto(protocolo), Sql::Numero(inscricao)});
}

void TProtocolo::IncluirEmpresaEnviada(const TEmpresaEnviada& e)
{
    // The total inserted here is replaced by AtualizarTotaisEmpresas whenever the company has
    // workers under the same key.
    Utils->ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_TIPO_INSCRICAO_ENVIO, "
                       "NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
                       "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Sql::Texto(e.Protocolo), DataEnvioSql(e.DataEnvio), Sql::Numero(e.TipoInscricao), Sql::Numero(e.Inscricao),
         Sql::Numero(e.Numero), Sql::Texto(e.Nome), Sql::Valor(e.Total), Sql::Texto(e.CodigoBarras),
         Sql::Data(e.DataRecolhimento)});
}

void TProtocolo::AlterarEmpresaEnviada(const TEmpresaEnviada& e)
{
    QStringList atribuicoes;
    TParametros parametros;
    // A column is set only when its value is not null. With only Nome and Total given, the
    // statement is "SET NO_RAZAO_SOCIAL = ?, VR_TOTAL_RECOLHIDO = ?", and parameters start with
    // those two values.
    auto definir = [&](const char* coluna, const TParametro& valor) {
        if (valor.EhNulo())
            return;
        atribuicoes << QLatin1String(coluna) + QStringLiteral(" = ?");
        parametros.push_back(valor);
    };
    definir("NO_RAZAO_SOCIAL", Sql::Texto(e.Nome));
    definir("VR_TOTAL_RECOLHIDO", Sql::Valor(e.Total));
    definir("CO_BARRAS_ENVIO_EMPRESA", Sql::Texto(e.CodigoBarras));
    definir("DT_RECOLHIMENTO_ENVIO_EMPRESA", Sql::Data(e.DataRecolhimento));
    if (atribuicoes.isEmpty())
        throw ENegocio(QStringLiteral("Nenhum dado da empresa enviada a alterar."));
    // The SET values come first, then the protocol key, the inscription type and the inscription
    // number for the WHERE clause.
    ExigirLinha(Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG15_ENVIO_EMPRESA SET ")
                                      + atribuicoes.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                                      + CondicaoChave
                                      + QStringLiteral(" AND NU_TIPO_INSCRICAO_ENVIO = ? AND NU_INSCRICAO_ENVIO = ?"),
                                  parametros
                                      + TParametros{Sql::Texto(e.Protocolo), DataEnvioSql(e.DataEnvio),
                                                    Sql::Numero(e.TipoInscricao), Sql::Numero(e.Inscricao)}));
}

void TProtocolo::IncluirTrabalhadorEnviado(const TTrabalhadorEnviado& t)
{
    // NU_ENVIO_EMPRESA is always written as 1 for a worker, whatever the company's number is.
    Utils->ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                       "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, "
                       "DT_ADMISSAO_ENVIO, NU_ENVIO_EMPRESA, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, CO_MOVIMENTACAO, "
                       "DT_MOVIMENTACAO) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
        {Sql::Texto(t.Protocolo), DataEnvioSql(t.DataEnvio), Sql::Numero(t.TipoInscricao), Sql::Numero(t.Inscricao),
         Sql::Numero(t.PIS), Sql::Numero(t.Categoria), Sql::Data(t.DataAdmissao), Sql::Texto(t.Nome),
         Sql::Valor(t.Total), Sql::Texto(t.Movimentacao), Sql::Data(t.DataMovimentacao)});
}

void TProtocolo::AtualizarTotaisEmpresas()
{
    // The sum of the company's workers under the same protocol and inscription.
    const QString empregados = QStringLiteral(
        "FROM VTQTBG16_ENVIO_EMPREGADO EPG WHERE EPG.CO_PROTOCOLO = EMP.CO_PROTOCOLO "
        "AND EPG.DT_ENVIO_PROTOCOLO = EMP.DT_ENVIO_PROTOCOLO AND EPG.NU_TIPO_INSCRICAO_ENVIO = "
        "EMP.NU_TIPO_INSCRICAO_ENVIO AND EPG.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO");
    // In SQL, SUM over no rows is NULL. The EXISTS clause therefore leaves a company with no
    // workers at the total it was inserted with, instead of setting it to NULL.
    Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG15_ENVIO_EMPRESA EMP SET VR_TOTAL_RECOLHIDO = "
                                     "(SELECT SUM(EPG.VR_TOTAL_RECOLHIDO) ")
                          + empregados + QStringLiteral(") WHERE EMP.") + CondicaoChave
                          + QStringLiteral(" AND EXISTS (SELECT 1 ") + empregados + u')',
                      Chave());
}

void TProtocolo::Marcar(bool valido, TDateTime data)
{
    ArquivoValido = valido ? QStringLiteral("S") : QStringLiteral("N");
    // A date above zero is kept as the return date; any other date takes the server's time.
    DataRetorno = data > 0 ? data : ConsultasBanco::DataHoraServidor(*Utils, false);
    Alterar();
}

bool TProtocolo::RegistrarRetorno(bool valido, TDateTime data)
{
    // The identifier must be set beforehand. When no protocol has it, nothing is written and the
    // result is false; otherwise Marcar updates the row under the code and date that were loaded.
    if (!LocalizarPorIdentificador())
        return false;
    Marcar(valido, data);
    return true;
}

void TProtocolo::RegistrarRetornoCodigoBarras(const QString& codigoBarras)
{
    // Only the protocol code of a company with that barcode is used, and a barcode with no company
    // is ignored without an error.
    auto empresa = Utils->OpenQuery(QStringLiteral("SELECT CO_PROTOCOLO FROM VTQTBG15_ENVIO_EMPRESA WHERE "
                                                   "CO_BARRAS_ENVIO_EMPRESA = ")
                                        + Sql::MarcaTexto(),
                                    {Sql::Texto(codigoBarras)});
    if (empresa->IsEmpty())
        return;
    CodigoProtocolo = empresa->FieldByName(QStringLiteral("CO_PROTOCOLO")).AsString();
    // The search is by code alone, so the row that gets marked is the one Abrir loads among the
    // sends sharing that code.
    if (LocalizarPorProtocolo())
        Marcar(true, DataNula);
}

void TProtocolo::RegistrarProcessamento(const QString& codigoBarras, TDateTime data)
{
    // Every company row with this barcode gets the date; when none matches, nothing changes and
    // nothing is raised.
    Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG15_ENVIO_EMPRESA SET DT_PROCESSAMENTO = ? WHERE "
                                     "CO_BARRAS_ENVIO_EMPRESA = ")
                          + Sql::MarcaTexto(),
                      {Sql::Data(data), Sql::Texto(codigoBarras)});
}
