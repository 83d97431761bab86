/*
 * Fixture helpers that write straight to a test database: companies, a worker that passes every
 * check, FGTS accounts, movement state, and readers for counts and single columns. Bond rows are
 * addressed by TChaveVinculo. Its Colunas, Marcas, Condicao and Parametros give the key's columns,
 * placeholders, WHERE clause and values in matching order. Each helper joins its own values to the
 * key's values in the same order as its placeholders appear in the SQL.
 */
#include "support/Cenario.h"

#include "db/TIbxUtils.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace Cenario {

void InserirEstabelecimento(TIbxUtils& banco, int tipo, qint64 inscricao, const QString& nome, const QString& estado,
                            int fpas)
{
    // Address and contact columns are fixed. The parameters follow the placeholders: type,
    // inscription, name, then the FPAS value into NU_INSS, then the state.
    banco.ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                       "NU_SIMPLES, NU_IBGE, NU_INSS, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF, "
                       "NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (?, ?, ?, 1, 6201501, ?, "
                       "'RUA A 100', 'CENTRO', 70040010, 'BRASILIA', 'DF', 61, 33334444, ?)"),
        {Sql::Numero(tipo), Sql::Numero(inscricao), Sql::Texto(nome), Sql::Numero(fpas), Sql::Texto(estado)});
}

// Only the inscription and PIS vary; the other key fields are always the same.
TChaveVinculo ChavePadrao(qint64 inscricao, qint64 pis) { return {1, inscricao, pis, 1, EncodeDate(2015, 3, 2)}; }

std::unique_ptr<TTrabalhador> TrabalhadorValido(TIbxUtils& banco, const TChaveVinculo& chave)
{
    auto t = std::make_unique<TTrabalhador>(banco);
    t->CarregaRelacionados = false;
    // The PIS is zero-padded to 11 digits.
    t->PIS = U::CompletarZeros(QString::number(chave.PIS), 11);
    t->Nome = QStringLiteral("JOSE DA SILVA");
    t->GrauInstrucao = QStringLiteral("7");
    t->CTPS = QStringLiteral("1234567");
    t->SerieCTPS = QStringLiteral("12345");
    t->Sexo = 1;
    t->DataNascimento = EncodeDate(1980, 5, 10);
    TVinculo* v = t->GetVinculo();
    v->DefinirChave(chave);
    v->CodigoMovimentacao = QStringLiteral("I1");
    v->CBO = QStringLiteral("002521");
    v->CodigoSaque = QStringLiteral("01");
    // The option date is the key's admission date.
    v->DataOpcao = chave.DataAdmissao;
    v->AvisoPrevio = 1;
    v->DataInicioAviso = EncodeDate(2024, 3, 16);
    v->DataMovimentacao = EncodeDate(2024, 4, 15);
    v->HorasSemanais = 44;
    v->ReposicaoVagas = QStringLiteral("N");
    TRescisao* r = v->GetRescisao();
    r->TipoPensao = QStringLiteral("N");
    r->OrigemSaldo = QStringLiteral("N");
    // The dereference relies on these literals being readable as decimals.
    r->RemuneracaoAnterior = *Decimal::Ler(QStringLiteral("3000.00"));
    r->RemuneracaoRescisao = *Decimal::Ler(QStringLiteral("1500.00"));
    return t;
}

TChaveVinculo InserirTrabalhador(TIbxUtils& banco, const TChaveVinculo& chave)
{
    // The worker object is discarded after Incluir; the key is returned so calls can be chained.
    TrabalhadorValido(banco, chave)->Incluir();
    return chave;
}

void InserirConta(TIbxUtils& banco, const TChaveVinculo& chave, qint64 conta, int situacaoPIS, const char* saldo,
                  const QString& nome)
{
    // Values follow the columns: the key's marks, then account, name, two zeros, PIS situation,
    // balance and a fixed date. The parameters are the key's followed by account, name, situation
    // and the parsed balance, e.g. "1500.00".
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG10_CONTA_EMPREGADO_FGTS (") + TChaveVinculo::Colunas()
                         + QStringLiteral(", NU_EMPREGADO_VORNA, NO_EMPREGADO, NU_SITUACAO_CONTA_EMPREGADO, "
                                          "NU_SITUACAO_CONTA_EMPRESA, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO, "
                                          "DT_CREDITO_JUROS) VALUES (")
                         + TChaveVinculo::Marcas() + QStringLiteral(", ?, ?, 0, 0, ?, ?, '2024-03-10')"),
                     chave.Parametros()
                         + TParametros{Sql::Numero(conta), Sql::Texto(nome), Sql::Numero(situacaoPIS),
                                       TParametro(*Decimal::Ler(QString::fromLatin1(saldo)))});
}

void DefinirEstado(TIbxUtils& banco, const TChaveVinculo& chave, int estado)
{
    // The SET placeholder comes before the WHERE, so the state value precedes the key's
    // parameters.
    banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ")
                         + TChaveVinculo::Condicao(),
                     TParametros{Sql::Numero(estado)} + chave.Parametros());
}

int Contar(TIbxUtils& banco, const QString& tabela)
{
    // The table name is concatenated into the SQL as given.
    return banco.OpenQuery(QStringLiteral("SELECT COUNT(*) FROM ") + tabela)->Fields(0).AsInteger();
}

int Contar(TIbxUtils& banco, const QString& tabela, const TChaveVinculo& chave)
{
    return banco
        .OpenQuery(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ")
                       + TChaveVinculo::Condicao(),
                   chave.Parametros())
        ->Fields(0)
        .AsInteger();
}

QString Coluna(TIbxUtils& banco, const QString& tabela, const QString& coluna, const TChaveVinculo& chave)
{
    auto ds = banco.OpenQuery(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela
                                  + QStringLiteral(" WHERE ") + TChaveVinculo::Condicao(),
                              chave.Parametros());
    // With several matching rows, only the first returned is read.
    return ds->IsEmpty() || ds->Fields(0).IsNull() ? QString() : ds->Fields(0).AsString();
}

} // namespace Cenario
