/*
 * Stores and lists the inconsistencies found while reading files or movements, together with the
 * text of each one's message. Limpar empties the fields. Incluir checks that the message number
 * exists and inserts one row whose number comes from a generator. IncluirMovimento fills the
 * fields of a movement inconsistency and then calls Incluir. Listar opens the rows of one file
 * type or of all types, ExcluirInconsistencias deletes one type's rows, and PreencherMensagem
 * fills the "&" marks of a message text.
 */
#include "model/TInconsistencia.h"

#include "db/TIbxUtils.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

TInconsistencia::TInconsistencia(TIbxUtils& banco) : TNegocio(banco) { Inicializar(); }

void TInconsistencia::Inicializar()
{
    ClausulaSelect = QStringLiteral("SELECT INC.*, MSG.DE_MENSAGEM ");
    // The left join keeps an inconsistency listed even when its message is missing, with
    // DE_MENSAGEM null.
    ClausulaFrom = QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO INC LEFT JOIN VTQTBT13_MENSAGEM_SISTEMA MSG "
                                  "ON MSG.NU_MENSAGEM = INC.NU_MENSAGEM ");
    Limpar();
}

void TInconsistencia::Limpar()
{
    NumeroInconsistencia = NumeroMensagem = NumeroArquivo = LinhaErro = 0;
    for (QString* s :
         {&Registro, &ConteudoCampo, &TipoInscricaoResponsavel, &InscricaoResponsavel, &NomeResponsavel,
          &TipoInscricaoEmpresa, &InscricaoEmpresa, &NomeEmpresa, &PIS, &DataAdmissao, &Categoria, &NomeEmpregado})
        s->clear();
}

void TInconsistencia::CarregarCampos()
{
    TNegocio::CarregarCampos();
    NumeroInconsistencia = Campo(QStringLiteral("NU_INCONSISTENCIA")).AsInteger();
    NumeroMensagem = Campo(QStringLiteral("NU_MENSAGEM")).AsInteger();
    NumeroArquivo = Campo(QStringLiteral("NU_ARQUIVO")).AsInteger();
    Registro = Campo(QStringLiteral("CO_REGISTRO")).AsString();
    LinhaErro = Campo(QStringLiteral("NU_LINHA_ERRO")).AsInteger();
    ConteudoCampo = Campo(QStringLiteral("DE_CONTEUDO_CAMPO")).AsString();
    TipoInscricaoResponsavel = Campo(QStringLiteral("NU_TIPO_INSCRICAO_RSPNL_INCNA")).AsString();
    InscricaoResponsavel = Campo(QStringLiteral("NU_INSCRICAO_RSPNL_INCNA")).AsString();
    NomeResponsavel = Campo(QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA")).AsString();
    TipoInscricaoEmpresa = Campo(QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")).AsString();
    InscricaoEmpresa = Campo(QStringLiteral("NU_INSCRICAO_EMPRESA")).AsString();
    NomeEmpresa = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
    PIS = Campo(QStringLiteral("CO_PIS_INCONSISTENCIA")).AsString();
    const TField admissao = Campo(QStringLiteral("DT_ADMISSAO_INCONSISTENCIA"));
    // A null admission gives an empty text; otherwise the date takes the same "ddmmyyyy" shape
    // that Incluir reads back.
    DataAdmissao = admissao.IsNull() ? QString() : FormatDateTime(QStringLiteral("ddmmyyyy"), admissao.AsDateTime());
    Categoria = Campo(QStringLiteral("CO_CATEGORIA_INCONSISTENCIA")).AsString();
    NomeEmpregado = Campo(QStringLiteral("NO_EMPREGADO")).AsString();
}

QString TInconsistencia::ConteudoAjustado(const QString& conteudo)
{
    // The content is fitted to TamanhoConteudo before it is stored in DE_CONTEUDO_CAMPO.
    return U::AjustarTamanho(conteudo, TamanhoConteudo, false);
}

// Nothing is written when the message number is not in the message table, and MensagemInexistente
// is returned instead of Gravada. The row number is taken from GEN_VTQTBG18_ARQUIVO_ID, which
// rises by one per row. The remaining values follow the column list in order.
int TInconsistencia::Incluir()
{
    if (Utils
            ->OpenQuery(QStringLiteral("SELECT NU_MENSAGEM FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ?"),
                        {Sql::Numero(NumeroMensagem)})
            ->IsEmpty())
        return MensagemInexistente;
    // The admission comes as "ddmmyyyy"; a text that is not a date is not stored.
    const TDateTime admissao = U::TextoParaData(DataAdmissao, 0);
    Utils->ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, "
                       "CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
                       "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
                       "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, "
                       "DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES ("
                       "GEN_ID(GEN_VTQTBG18_ARQUIVO_ID, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Sql::Numero(NumeroMensagem), Sql::Numero(NumeroArquivo), Sql::TextoLiteral(Registro), Sql::Inteiro(LinhaErro),
         Sql::TextoLiteral(ConteudoAjustado(ConteudoCampo)), Sql::TextoLiteral(TipoInscricaoResponsavel),
         Sql::TextoLiteral(InscricaoResponsavel), Sql::TextoLiteral(NomeResponsavel),
         Sql::TextoLiteral(TipoInscricaoEmpresa), Sql::Texto(InscricaoEmpresa), Sql::TextoLiteral(NomeEmpresa),
         Sql::TextoLiteral(PIS), admissao == DataInvalida ? Sql::Nulo() : Sql::Data(admissao, true, false),
         Sql::TextoLiteral(Categoria), Sql::TextoLiteral(NomeEmpregado)});
    return Gravada;
}

int TInconsistencia::IncluirMovimento(const QString& codigo, const QString& tipoResponsavel,
                                      const QString& nomeEmpregado, const QString& dataAdmissao,
                                      const QString& categoria, const QString& pis, const QString& nomeEmpresa,
                                      const QString& inscricaoEmpresa, const QString& tipoEmpresa,
                                      const QString& nomeResponsavel, const QString& inscricaoResponsavel)
{
    // Limpar runs first, so no value from an earlier record reaches this one; the record, line and
    // content fields stay empty or zero.
    Limpar();
    NumeroMensagem = U::TextoParaInteiro(codigo);
    NumeroArquivo = InconsistenciaMovimento;
    TipoInscricaoResponsavel = tipoResponsavel;
    NomeEmpregado = nomeEmpregado;
    DataAdmissao = dataAdmissao;
    Categoria = categoria;
    PIS = pis;
    NomeEmpresa = nomeEmpresa;
    InscricaoEmpresa = inscricaoEmpresa;
    TipoInscricaoEmpresa = tipoEmpresa;
    NomeResponsavel = nomeResponsavel;
    InscricaoResponsavel = inscricaoResponsavel;
    return Incluir();
}

// Every row of this object's file type is deleted, not only the current inconsistency.
void TInconsistencia::Excluir() { ExcluirInconsistencias(*Utils, NumeroArquivo); }

// An empty type lists all rows and a given type filters by its number. The filter is kept in
// FiltroArquivo, the set is left on its first row, and the result says whether any row was found.
bool TInconsistencia::Listar(const QString& tipo)
{
    FiltroArquivo = tipo;
    QString sql = ClausulaSelect + ClausulaFrom;
    TParametros parametros;
    if (!U::Vazio(tipo)) {
        sql += QStringLiteral("WHERE INC.NU_ARQUIVO = ? ");
        parametros.push_back(Sql::Numero(U::TextoParaInt64(tipo)));
    }
    sql += QStringLiteral("ORDER BY INC.NU_INCONSISTENCIA, INC.NU_INSCRICAO_EMPRESA, INC.NO_EMPREGADO, INC.NU_ARQUIVO, "
                          "INC.CO_REGISTRO, INC.NU_LINHA_ERRO");
    SetDataSet(Utils->OpenQuery(sql, parametros));
    Primeiro();
    return QuantidadeRegistros() > 0;
}

void ExcluirInconsistencias(TIbxUtils& banco, int tipoArquivo)
{
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ?"),
                     {Sql::Numero(tipoArquivo)});
}

// Message 201 replaces every "&" with the prorata period. Message 372 fills the first "&" with the
// content split after two characters, so "ABCDEF" gives "AB/CDEF", and the next "&" with the date.
// Other numbers return the text unchanged, and a missing mark leaves its value out.
QString TInconsistencia::PreencherMensagem(int numero, QString texto, const QString& conteudo,
                                           TDateTime dataEditalProrata)
{
    const auto primeiro = [&texto](const QString& valor) {
        if (const qsizetype i = texto.indexOf(u'&'); i >= 0)
            texto.replace(i, 1, valor);
    };
    if (numero == 201) {
        texto.replace(u'&', TUtilitarios::PeriodoProrata(dataEditalProrata, true));
    } else if (numero == 372) {
        primeiro(conteudo.mid(0, 2) + u'/' + conteudo.mid(2, 4));
        primeiro(TUtilitarios::DataParaTexto(dataEditalProrata));
    }
    return texto;
}
