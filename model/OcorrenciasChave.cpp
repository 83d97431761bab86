/*
 * Stores and reads the rows kept for each returned homologation file in three tables: one
 * responsible row per file, company rows keyed by file and company line, and employee rows keyed
 * by file, company line and employee line. NovoArquivo draws a file identifier from a sequence,
 * and the Incluir overloads take it in their Arquivo field. The readers select by that identifier
 * and order by line number. Each delete statement touches a single table and passes its affected
 * row count to ExigirLinha.
 */
#include "model/OcorrenciasChave.h"

#include "db/LinhaExigida.h"
#include "db/TIbxUtils.h"

namespace OcorrenciasChave {

namespace {

// The operator's texts are stored as they came, an empty one included.
TParametro Texto(const QString& texto) { return Sql::TextoLiteral(texto); }

// With the alias "E" this yields "E.NU_IDENTIFICADOR_ARQUIVO = " followed by the Sql::MarcaTexto
// placeholder. Every call here passes no alias, so the column is unqualified.
QString DoArquivo(const QString& alias = QString())
{
    return (alias.isEmpty() ? QString() : alias + u'.') + QStringLiteral("NU_IDENTIFICADOR_ARQUIVO = ")
        + Sql::MarcaTexto();
}

// Maps one VTQTBG21 row onto the struct. The file identifier and the name are trimmed, while the
// codes, messages and base name are kept as read.
TEmpregadoHmlgo LerEmpregado(const TClientDataSet& ds)
{
    // Looks up a column by name in the row the dataset is currently on.
    const auto c = [&](const char* nome) { return ds.FieldByName(QLatin1String(nome)); };
    TEmpregadoHmlgo t;
    t.Arquivo = c("NU_IDENTIFICADOR_ARQUIVO").AsString().trimmed();
    t.LinhaEmpresa = c("NU_LINHA_ARQUIVO_EMPRESA").AsInteger();
    t.Linha = c("NU_LINHA_ARQUIVO_EMPREGADO").AsInteger();
    t.IdentificadorGuia = c("NU_IDENTIFICADOR_GUIA").AsInt64();
    t.Estabelecimento = c("NU_ESTABELECIMENTO").AsInt64();
    t.PIS = c("NU_PIS").AsInt64();
    t.DataAdmissao = c("DT_ADMISSAO").AsDateTime();
    t.Categoria = c("NU_CATEGORIA").AsInteger();
    t.Empregado = c("NU_EMPREGADO").AsInt64();
    t.Nome = c("NO_EMPREGADO").AsString().trimmed();
    t.CodigoSaque = c("CO_SAQUE").AsString();
    t.ValidadeGuia = c("DT_VALIDADE_GUIA").AsDateTime();
    t.ChaveIdentificacao = c("CO_HOMOLOGACAO_VORNA").AsString();
    t.BaseDados = c("SG_BASE_DADOS").AsString();
    t.CodigoMensagem = c("CO_MENSAGEM").AsString();
    t.Mensagem = c("DE_MENSAGEM").AsString();
    t.CodigoMovimentacao = c("CO_MOVIMENTACAO").AsString();
    t.DataMovimentacao = c("DT_MOVIMENTACAO").AsDateTime();
    return t;
}

// The condition is placed ahead of the ORDER BY, so its placeholders must match parametros in
// order. Rows come back in employee-line order.
QList<TEmpregadoHmlgo> ListarEmpregados(TIbxUtils& banco, const QString& condicao, const TParametros& parametros)
{
    auto ds = banco.OpenQuery(QStringLiteral("SELECT * FROM VTQTBG21_EMPREGADO_HMLGO WHERE ") + condicao
                                  + QStringLiteral(" ORDER BY NU_LINHA_ARQUIVO_EMPREGADO"),
                              parametros);
    QList<TEmpregadoHmlgo> lista;
    for (ds->First(); !ds->Eof(); ds->Next())
        lista << LerEmpregado(*ds);
    return lista;
}

} // namespace

// RDB$DATABASE has exactly one row, so the query returns exactly one sequence value, converted to
// decimal text. Each call advances the sequence whether or not a row is ever stored under that
// value.
QString NovoArquivo(TIbxUtils& banco)
{
    auto ds = banco.OpenQuery(QStringLiteral("SELECT NEXT VALUE FOR S_VTQTBG19_RESPONSAVEL_HMLGO FROM RDB$DATABASE"));
    return QString::number(ds->Fields(0).AsInt64());
}

void Incluir(TIbxUtils& banco, const TResponsavelHmlgo& r)
{
    // Eight columns and eight values in the same order; a new column must be added to both lists
    // at the same position.
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "NU_TIPO_INSCRICAO_RESPONSA, NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, "
                                    "IC_ESTADO_HMLGO, CO_MENSAGEM, DE_MENSAGEM, TS_RETORNO_ARQUIVO) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {Texto(r.Arquivo), Sql::Numero(r.TipoInscricao), Sql::Numero(r.Inscricao), Texto(r.RazaoSocial),
                      Texto(r.Estado), Texto(r.CodigoMensagem), Texto(r.Mensagem), Sql::Data(r.Retorno)});
}

void Incluir(TIbxUtils& banco, const TEmpresaHmlgo& e)
{
    // Nine columns and nine values, matched by position.
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "NU_LINHA_ARQUIVO_EMPRESA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, "
                                    "NO_RAZAO_SOCIAL, NU_ESTABELECIMENTO, NU_IDENTIFICADOR_GUIA, CO_MENSAGEM, "
                                    "DE_MENSAGEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {Texto(e.Arquivo), Sql::Numero(e.Linha), Sql::Numero(e.TipoInscricao), Sql::Numero(e.Inscricao),
                      Texto(e.RazaoSocial), Sql::Numero(e.Estabelecimento), Sql::Numero(e.IdentificadorGuia),
                      Texto(e.CodigoMensagem), Texto(e.Mensagem)});
}

void Incluir(TIbxUtils& banco, const TEmpregadoHmlgo& t)
{
    // Eighteen columns and eighteen values, matched by position, so a reordering in one list
    // silently shifts the data of the other.
    banco.ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
                       "NU_LINHA_ARQUIVO_EMPREGADO, NU_PIS, NO_EMPREGADO, NU_CATEGORIA, DT_ADMISSAO, CO_MOVIMENTACAO, "
                       "DT_MOVIMENTACAO, CO_SAQUE, NU_EMPREGADO, NU_ESTABELECIMENTO, NU_IDENTIFICADOR_GUIA, "
                       "CO_HOMOLOGACAO_VORNA, DT_VALIDADE_GUIA, SG_BASE_DADOS, CO_MENSAGEM, DE_MENSAGEM) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Texto(t.Arquivo), Sql::Numero(t.LinhaEmpresa), Sql::Numero(t.Linha), Sql::Numero(t.PIS), Texto(t.Nome),
         Sql::Numero(t.Categoria), Sql::Data(t.DataAdmissao), Texto(t.CodigoMovimentacao),
         Sql::Data(t.DataMovimentacao), Texto(t.CodigoSaque), Sql::Numero(t.Empregado), Sql::Numero(t.Estabelecimento),
         Sql::Numero(t.IdentificadorGuia), Texto(t.ChaveIdentificacao), Sql::Data(t.ValidadeGuia), Texto(t.BaseDados),
         Texto(t.CodigoMensagem), Texto(t.Mensagem)});
}

// With the length sorted first, "9" comes before "10", which a plain text sort would reverse.
QList<TResponsavelHmlgo> Responsaveis(TIbxUtils& banco)
{
    // The keys are sequence values: as numbers they sort in the order of loading.
    auto ds = banco.OpenQuery(QStringLiteral("SELECT * FROM VTQTBG19_RESPONSAVEL_HMLGO "
                                             "ORDER BY CHAR_LENGTH(NU_IDENTIFICADOR_ARQUIVO), "
                                             "NU_IDENTIFICADOR_ARQUIVO"));
    QList<TResponsavelHmlgo> lista;
    const auto c = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
    for (ds->First(); !ds->Eof(); ds->Next())
        lista << TResponsavelHmlgo{c("NU_IDENTIFICADOR_ARQUIVO").AsString().trimmed(),
                                   c("NU_TIPO_INSCRICAO_RESPONSA").AsInteger(),
                                   c("NU_INSCRICAO_RESPONSAVEL").AsInt64(),
                                   c("NO_RAZAO_SOCIAL").AsString().trimmed(),
                                   c("TS_RETORNO_ARQUIVO").AsDateTime(),
                                   c("CO_MENSAGEM").AsString(),
                                   c("DE_MENSAGEM").AsString(),
                                   c("IC_ESTADO_HMLGO").AsString()};
    return lista;
}

// Each row's Arquivo is the argument passed in, not the column read back; the other fields follow
// the struct's order.
QList<TEmpresaHmlgo> Empresas(TIbxUtils& banco, const QString& arquivo)
{
    auto ds = banco.OpenQuery(QStringLiteral("SELECT * FROM VTQTBG20_EMPRESA_HMLGO WHERE ") + DoArquivo()
                                  + QStringLiteral(" ORDER BY NU_LINHA_ARQUIVO_EMPRESA"),
                              {Texto(arquivo)});
    QList<TEmpresaHmlgo> lista;
    const auto c = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
    for (ds->First(); !ds->Eof(); ds->Next())
        lista << TEmpresaHmlgo{arquivo,
                               c("NU_LINHA_ARQUIVO_EMPRESA").AsInteger(),
                               c("NU_IDENTIFICADOR_GUIA").AsInt64(),
                               c("NU_ESTABELECIMENTO").AsInt64(),
                               c("NU_TIPO_INSCRICAO_EMPRESA").AsInteger(),
                               c("NU_INSCRICAO_EMPRESA").AsInt64(),
                               c("NO_RAZAO_SOCIAL").AsString().trimmed(),
                               c("CO_MENSAGEM").AsString(),
                               c("DE_MENSAGEM").AsString()};
    return lista;
}

// The employees of one company line of the file.
QList<TEmpregadoHmlgo> Trabalhadores(TIbxUtils& banco, const QString& arquivo, int linhaEmpresa)
{
    return ListarEmpregados(banco, DoArquivo() + QStringLiteral(" AND NU_LINHA_ARQUIVO_EMPRESA = ?"),
                            {Texto(arquivo), Sql::Numero(linhaEmpresa)});
}

// The employees of the file that carry the given PIS, across all its company lines.
QList<TEmpregadoHmlgo> TrabalhadoresDoPIS(TIbxUtils& banco, const QString& arquivo, qint64 pis)
{
    return ListarEmpregados(banco, DoArquivo() + QStringLiteral(" AND NU_PIS = ?"), {Texto(arquivo), Sql::Numero(pis)});
}

// Removes the file's responsible row; the company and employee rows of the same file are not part
// of this statement.
void Excluir(TIbxUtils& banco, const QString& arquivo)
{
    ExigirLinha(banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG19_RESPONSAVEL_HMLGO WHERE ") + DoArquivo(),
                                 {Texto(arquivo)}));
}

// Removes one company line of the file; that line's employee rows in VTQTBG21 are not part of this
// statement.
void ExcluirEmpresa(TIbxUtils& banco, const QString& arquivo, int linha)
{
    ExigirLinha(banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG20_EMPRESA_HMLGO WHERE ") + DoArquivo()
                                     + QStringLiteral(" AND NU_LINHA_ARQUIVO_EMPRESA = ?"),
                                 {Texto(arquivo), Sql::Numero(linha)}));
}

} // namespace OcorrenciasChave
