#include "app/ComandosMovimento.h"
#include "db/EBancoDados.h"
#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqFolha.h"
#include "exchange/TSimulacao.h"
#include "exchange/TTarefa.h"
#include "model/TParticipacao.h"
#include "model/TResponsavel.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/CertificadoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/GeradorEscritorio.h"
#include "support/MovimentoTeste.h"
#include "util/ENegocio.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One company of three bonds in state 0 under an open movement (payment
// 05/04/2024, rescission 15/04/2024, admission 02/03/2015, balance from the employer).
struct Movimento {
    Movimento()
    {
        MovimentoTeste::Inserir(b.Banco(), {1, 3, 0});
        Executar("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
        for (int i = 0; i < 3; ++i)
            chaves[i] = {1, MovimentoTeste::CNPJ(1), MovimentoTeste::PIS(i + 1), 1, EncodeDate(2015, 3, 2)};
    }

    void Executar(const QString& sql, const TParametros& p = {}) { b.Banco().ExecuteSQL(sql, p); }
    void Executar(const char* sql, const TParametros& p = {}) { Executar(S(sql), p); }
    // The same statement restricted to one bond.
    void NoVinculo(const char* sql, int i)
    {
        Executar(S(sql) + S(" WHERE ") + TChaveVinculo::Condicao(), chaves[i].Parametros());
    }
    TParticipacao Participacao_(TDateTime pagamento = MovimentoTeste::DataPagamento())
    {
        return TParticipacao(b.Banco(), pagamento);
    }
    QString Estados() const
    {
        return b.Valor(S("SELECT LIST(IC_ESTADO_MOVIMENTO, '') FROM (SELECT IC_ESTADO_MOVIMENTO FROM "
                         "VTQTBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS)"));
    }
    QString Achados() const
    {
        return b.Valor(S("SELECT LIST(NU_MENSAGEM, ',') FROM (SELECT NU_MENSAGEM FROM VTQTBG18_INCONSISTENCIA_ARQUIVO "
                         "WHERE NU_ARQUIVO = 3 ORDER BY CO_PIS_INCONSISTENCIA, NU_MENSAGEM)"));
    }
    // The code a single marking refuses with; empty when it marked.
    QString MarcarUm(int i, TDateTime pagamento = MovimentoTeste::DataPagamento())
    {
        try {
            const QString recusa = Participacao_(pagamento).MarcarVinculo(chaves[i], true);
            return recusa.isEmpty() ? recusa : S("FE") + recusa;
        } catch (const ENegocio& e) {
            return e.Codigo().isEmpty() ? e.Message() : e.Codigo();
        }
    }

    BancoTeste b;
    TChaveVinculo chaves[3];
};

} // namespace

namespace {

struct Caso {
    const char* nome;
    std::function<void(Movimento&)> preparar;
    TDateTime pagamento;
    const char* codigo;
};

// One bond made to fail each eligibility check (or to pass at its limit).
std::vector<Caso> CasosVerificacao()
{
    const TDateTime pagamento = MovimentoTeste::DataPagamento();
    return {
        {"elegível", [](Movimento&) {}, pagamento, ""},
        {"sem movimento aberto", [](Movimento&) {}, DataNula, "FE0062"},
        // A seat that read its date before another seat's closing ended the movement.
        {"movimento encerrado em outra estação",
         [](Movimento& t) { t.Executar("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"); }, pagamento, "FE0062"},
        {"divergência de nome pendente",
         [](Movimento& t) {
             t.NoVinculo("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                         "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                         "NU_EMPREGADO_VORNA_ALT_CDSTL) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                         "DT_ADMISSAO_VINCULO, 406, 'OUTRO', 'N', 1 FROM VTQTBG04_VINCULO_EMPREGATICIO",
                         0);
         },
         pagamento, "FE0139"},
        {"sem valores da rescisão",
         [](Movimento& t) {
             t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = NULL, "
                         "VR_REMUNERACAO_RESCISAO = NULL, VR_AVISO_PREVIO = NULL, VR_SALDO_RESCISORIO = NULL",
                         0);
         },
         pagamento, "FE0225"},
        {"pagamento antes da admissão", [](Movimento&) {}, EncodeDate(2015, 3, 1), "FE0141"},
        {"rescisão 31 dias após o pagamento",
         [](Movimento& t) {
             t.NoVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-05-06'", 0);
         },
         pagamento, "FE0223"},
        {"rescisão 30 dias após o pagamento",
         [](Movimento& t) {
             t.NoVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-05-05'", 0);
         },
         pagamento, ""},
        {"dissídio após o pagamento",
         [](Movimento& t) { t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2024-04-06'", 0); },
         pagamento, "FE0420"},
        {"saldo do arquivo gravado 16 dias antes",
         [](Movimento& t) {
             t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C'", 0);
             Cenario::InserirConta(t.b.Banco(), t.chaves[0], 1, 1, "20000.00");
             t.Executar("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = '2024-03-20'");
         },
         pagamento, "FE0142"},
        {"saldo do arquivo gravado 15 dias depois",
         [](Movimento& t) {
             t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C'", 0);
             Cenario::InserirConta(t.b.Banco(), t.chaves[0], 1, 1, "20000.00");
             t.Executar("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = '2024-04-20'");
         },
         pagamento, ""},
        {"duas contas, a primeira gravada no prazo",
         [](Movimento& t) {
             // Stored first, though numbered after the other: the first met is the one judged.
             t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C'", 0);
             Cenario::InserirConta(t.b.Banco(), t.chaves[0], 2, 1, "20000.00");
             Cenario::InserirConta(t.b.Banco(), t.chaves[0], 1, 1, "10.00");
             t.Executar("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = CASE NU_EMPREGADO_VORNA "
                        "WHEN 2 THEN DATE '2024-04-01' ELSE DATE '2024-01-02' END");
         },
         pagamento, ""},
        {"saldo antigo, mas com valor de dissídio",
         [](Movimento& t) {
             t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C', "
                         "VR_DISSIDIO = 10",
                         0);
             Cenario::InserirConta(t.b.Banco(), t.chaves[0], 1, 1, "20000.00");
             t.Executar("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = '2024-01-01'");
         },
         pagamento, ""},
        {"fechado", [](Movimento& t) { Cenario::DefinirEstado(t.b.Banco(), t.chaves[0], 2); }, pagamento,
         "O item selecionado não pode ser modificado."},
        {"guia processada", [](Movimento& t) { Cenario::DefinirEstado(t.b.Banco(), t.chaves[0], 3); }, pagamento,
         "O item selecionado não pode ser modificado."},
    };
}

} // namespace

// Each eligibility check refuses a single bond with its message, the first
// that fails, and leaves the bond out of the movement.
TEST(Participacao, CadaVerificacaoRecusaComSuaMensagem)
{
    for (const Caso& c : CasosVerificacao()) {
        SCOPED_TRACE(c.nome);
        Movimento t; // a fresh database for each case
        c.preparar(t);
        const QString antes = t.Estados();
        const QString codigo = t.MarcarUm(0, c.pagamento);
        EXPECT_EQ(codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(t.Estados(), *c.codigo ? antes : S("100"));
        EXPECT_EQ(t.Achados(), QString()) << "a single marking shows, it does not record";
    }
}

// The closing's check of every participant finds the same failures as the
// single marking (it looks only at the bonds that might fail), stores them all and
// takes the bond out of the movement.
TEST(Participacao, VerificacaoDoFechamentoRecusaOsMesmos)
{
    for (const Caso& c : CasosVerificacao()) {
        SCOPED_TRACE(c.nome);
        Movimento t;
        c.preparar(t);
        if (t.Estados() != S("000"))
            continue; // closed bonds do not take part
        Cenario::DefinirEstado(t.b.Banco(), t.chaves[0], 1);
        const QString codigo = QString::fromUtf8(c.codigo).remove(QStringLiteral("FE"));
        EXPECT_EQ(t.Participacao_(c.pagamento).VerificarParticipantes({}, TOperacaoParticipacao::Fechamento),
                  codigo.isEmpty() ? 0 : 1);
        EXPECT_EQ(t.Estados(), codigo.isEmpty() ? S("100") : S("000"));
        // Every failure is stored; the first is the one the single marking shows.
        EXPECT_EQ(t.Achados().section(u',', 0, 0), codigo.isEmpty() ? QString() : QString::number(codigo.toInt()));
    }
}

// The simulation reads the movement once and asks the check to read again
// only when a bond might fail it: each failure is still found, stored and
// taken out, and a bond that passes is computed.
TEST(Participacao, SimulacaoRecusaOsMesmos)
{
    for (const Caso& c : CasosVerificacao()) {
        SCOPED_TRACE(c.nome);
        Movimento t;
        c.preparar(t);
        if (t.Estados() != S("000") || !(c.pagamento > 0))
            continue; // without a date the simulation refuses before any check
        Cenario::DefinirEstado(t.b.Banco(), t.chaves[0], 1);
        const QString codigo = QString::fromUtf8(c.codigo).remove(QStringLiteral("FE"));
        const TSimulacao s = TSimulacao::Simular(t.b.Banco(), c.pagamento, c.pagamento, {});
        EXPECT_EQ(s.Falhas, codigo.isEmpty() ? 0 : 1);
        EXPECT_EQ(s.QuantidadeVinculos(), codigo.isEmpty() ? 1 : 0);
        EXPECT_EQ(t.Estados(), codigo.isEmpty() ? S("100") : S("000"));
        EXPECT_EQ(t.Achados().section(u',', 0, 0), codigo.isEmpty() ? QString() : QString::number(codigo.toInt()));
    }
}

// Marking a company or everybody checks each bond, records every finding of
// the ones refused and marks the others; 0454 arises only there.
TEST(Participacao, MarcarVariosRegistraTodosOsAchadosDosRecusados)
{
    Movimento t;
    t.NoVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-06-01'", 0);
    t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2024-04-30'", 0);
    // A balance of PIS situation 2 that differs from the typed balance.
    t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'N'", 2);
    Cenario::InserirConta(t.b.Banco(), t.chaves[2], 1, 2, "100.00");
    t.Executar("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = '2024-04-01'");
    EXPECT_EQ(t.MarcarUm(2), QString()) << "0454 never refuses a single bond";
    Cenario::DefinirEstado(t.b.Banco(), t.chaves[2], 0);

    TChaveVinculo empresa{1, MovimentoTeste::CNPJ(1), 0, 0, DataNula};
    const TResultadoMarcacao r = t.Participacao_().Marcar(empresa, true);
    EXPECT_EQ(r.Marcados, 1);
    EXPECT_EQ(r.Recusados, 2);
    EXPECT_EQ(t.Estados(), S("010"));
    EXPECT_EQ(t.Achados(), S("223,420,454"));
    // Each finding carries the names of its own bond's worker and company.
    EXPECT_EQ(t.b.Valor(S("SELECT COUNT(*) FROM VTQTBG18_INCONSISTENCIA_ARQUIVO I WHERE I.NU_ARQUIVO = 3 AND "
                          "I.NO_EMPREGADO = (SELECT UPPER(TRIM(T.NO_EMPREGADO)) FROM VTQTBG03_EMPREGADO T WHERE "
                          "T.NU_PIS = CAST(I.CO_PIS_INCONSISTENCIA AS BIGINT)) AND I.NO_RAZAO_SOCIAL = (SELECT "
                          "E.NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA E WHERE E.NU_INSCRICAO = "
                          "CAST(I.NU_INSCRICAO_EMPRESA AS BIGINT))")),
              S("3"));

    // The next marking starts from a clean register; unmarking takes the marked out.
    t.NoVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-04-15'", 0);
    t.NoVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = NULL", 0);
    EXPECT_EQ(t.Participacao_().Marcar(TChaveVinculo{}, true).Recusados, 1);
    EXPECT_EQ(t.Achados(), S("454"));
    EXPECT_EQ(t.Estados(), S("110"));
    EXPECT_EQ(t.Participacao_().Desmarcar(TChaveVinculo{}), 2);
    EXPECT_EQ(t.Estados(), S("000"));
}

// The account question is answered No: the bonds whose account situation is 3
// are left alone.
TEST(Participacao, RespostaNaoDeixaContasDeSituacao3)
{
    Movimento t;
    Cenario::InserirConta(t.b.Banco(), t.chaves[1], 1, 1, "0.00");
    t.Executar("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_CONTA_EMPREGADO = 3");
    TParticipacao p = t.Participacao_();
    EXPECT_EQ(p.AvisoSituacaoConta(TChaveVinculo{}), S("0416"));
    EXPECT_EQ(p.AvisoSituacaoConta(t.chaves[1]), S("0418"));
    EXPECT_EQ(p.AvisoSituacaoConta(t.chaves[0]), QString());
    EXPECT_EQ(p.Marcar(TChaveVinculo{}, false).Marcados, 2);
    EXPECT_EQ(t.Estados(), S("101"));
}

// Marking every bond visits only those whose movement code is known; when all
// of them pass, the others must stay as they were.
TEST(Participacao, MarcarTodosDeixaOsDeMovimentacaoDesconhecida)
{
    Movimento t;
    t.NoVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = 'Z9'", 1);
    t.NoVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = NULL", 2);
    const TResultadoMarcacao r = t.Participacao_().Marcar(TChaveVinculo{}, true);
    EXPECT_EQ(r.Marcados, 1);
    EXPECT_EQ(r.Recusados, 0);
    EXPECT_EQ(t.Estados(), S("100"));
}

namespace {

// An imported office with registration faults of many kinds, every bond
// flagged inconsistent (as a restored copy is) and taking part.
struct EscritorioSinalizado {
    EscritorioSinalizado()
    {
        const GeradorEscritorio::TEscritorio o = GeradorEscritorio::Gerar({6, 12, 5});
        pagamento = EncodeDate(o.Pagamento.year(), o.Pagamento.month(), o.Pagamento.day());
        GeradorEscritorio::PrepararIndices(b.Banco(), o);
        const QString folha = b.Pasta() + S("/DRAV.re");
        GeradorFolha::Gravar(folha, o.Linhas());
        TTarefa tarefa(b.Banco(), TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(b.Banco(), folha));
        const TResultadoTarefa r = tarefa.Executar();
        EXPECT_TRUE(r.Sucesso()) << r.Codigo.toStdString();
        // Twelve bonds a company, in key order: the faults go to the first three
        // companies and the FPAS of the fourth.
        std::vector<TChaveVinculo> k;
        auto ds = b.Banco().OpenQuery(S("SELECT ") + TChaveVinculo::Colunas()
                                      + S(" FROM VTQTBG04_VINCULO_EMPREGATICIO ORDER BY NU_TIPO_INSO_EMPRA, "
                                          "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO"));
        for (ds->First(); !ds->Eof(); ds->Next())
            k.push_back(TChaveVinculo::Ler(*ds));
        const auto noVinculo = [&](const char* sql, const TChaveVinculo& c) {
            b.Banco().ExecuteSQL(S(sql) + S(" WHERE ") + TChaveVinculo::Condicao(), c.Parametros());
        };
        const auto doTrabalhador = [&](const char* sql, const TChaveVinculo& c) {
            b.Banco().ExecuteSQL(S(sql) + S(" WHERE NU_PIS = ?"), {Sql::Numero(c.PIS)});
        };
        noVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '999999'", k[2]);
        noVinculo("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET DT_OPCAO = DT_ADMISSAO_VINCULO - 1", k[4]);
        noVinculo("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_TIPO_PNSO_ALMNA = 'V', VR_PENSAO_ALMNA = 0", k[6]);
        doTrabalhador("UPDATE VTQTBG03_EMPREGADO SET NO_EMPREGADO = 'JOSE 2'", k[8]);
        noVinculo("DELETE FROM VTQTBG06_INFORMACAO_RESCISAO", k[10]);
        // Born between the admissions of a worker's two bonds.
        for (size_t i = 1; i < 24; ++i)
            if (k[i].PIS == k[i - 1].PIS && k[i].DataAdmissao != k[i - 1].DataAdmissao) {
                doTrabalhador("UPDATE VTQTBG03_EMPREGADO E SET DT_NASCIMENTO = (SELECT MAX(V.DT_ADMISSAO_VINCULO) - 1 "
                              "FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE V.NU_PIS = E.NU_PIS)",
                              k[i]);
                break;
            }
        // Complements after the rescission.
        b.Banco().ExecuteSQL(S("UPDATE VTQTBG07_COMPLEMENTO_SALDO SET AA_COMPETENCIA = AA_COMPETENCIA + 20 WHERE ")
                                 + TChaveVinculo::CondicaoEmpresa(),
                             k[30].ParametrosEmpresa());
        b.Banco().ExecuteSQL(S("UPDATE VTQTBG02_EMPRESA SET NU_INSS = '868' WHERE ") + TChaveVinculo::CondicaoEmpresa(),
                             k[40].ParametrosEmpresa());
        b.Banco().ExecuteSQL(S("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S', "
                               "IC_ESTADO_MOVIMENTO = 1"));
    }
    QString Vinculos() const
    {
        return b.Valor(S("SELECT LIST(NU_PIS || '/' || NU_CATEGORIA || ':' || IC_VALIDACAO_VINCULO || "
                         "IC_ESTADO_MOVIMENTO, ' ') FROM (SELECT * FROM VTQTBG04_VINCULO_EMPREGATICIO ORDER BY "
                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO)"));
    }
    QStringList Achados() const
    {
        QStringList a = b.Valor(S("SELECT LIST(CAST(CO_PIS_INCONSISTENCIA AS BIGINT) || ':' || NU_MENSAGEM, ' ') "
                                  "FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"))
                            .split(u' ', Qt::SkipEmptyParts);
        a.sort();
        return a;
    }

    BancoTeste b;
    TDateTime pagamento = DataNula;
};

} // namespace

// The registration re-check of the flagged participants, read for all of
// them at once, finds what checking each bond alone finds and leaves the same
// flags and states; the other checks then run on the bonds that passed.
TEST(Participacao, ReverificacaoDosSinalizadosEmConjuntoAchaOMesmoQueUmAUm)
{
    // One by one: each bond loaded and checked alone, then the other checks.
    EscritorioSinalizado umAUm;
    TResponsavel responsavel(umAUm.b.Banco());
    responsavel.CarregarResponsavel();
    QStringList esperados;
    QSet<QString> codigos;
    auto chaves = umAUm.b.Banco().OpenQuery(S("SELECT ") + TChaveVinculo::Colunas()
                                             + S(" FROM VTQTBG04_VINCULO_EMPREGATICIO"));
    for (chaves->First(); !chaves->Eof(); chaves->Next()) {
        const TChaveVinculo chave = TChaveVinculo::Ler(*chaves);
        TVinculo v(umAUm.b.Banco());
        if (!v.CarregarPorChave(chave))
            continue;
        TRetValidaCadastro r;
        v.ValidarCadastro(false, &responsavel, r);
        if (!r.Codigo.isEmpty()) {
            esperados << QStringLiteral("%1:%2").arg(chave.PIS).arg(r.Codigo.toInt());
            codigos.insert(r.Codigo);
        }
    }
    const int recusados = static_cast<int>(esperados.size());
    const int outrasFalhas =
        TParticipacao(umAUm.b.Banco(), umAUm.pagamento).VerificarParticipantes({}, TOperacaoParticipacao::Simulacao);
    esperados += umAUm.Achados();
    esperados.sort();
    // The fixture shows faults of many kinds, those of the two date lookups among them.
    const QStringList tipos(codigos.cbegin(), codigos.cend());
    EXPECT_GE(codigos.size(), 5) << tipos.join(u' ').toStdString();
    EXPECT_TRUE(codigos.contains(S("0443")) && codigos.contains(S("0441"))) << tipos.join(u' ').toStdString();

    EscritorioSinalizado emConjunto;
    EXPECT_EQ(TParticipacao(emConjunto.b.Banco(), emConjunto.pagamento)
                  .VerificarParticipantes({}, TOperacaoParticipacao::Simulacao),
              recusados + outrasFalhas);
    EXPECT_EQ(emConjunto.Achados(), esperados);
    EXPECT_EQ(emConjunto.Vinculos(), umAUm.Vinculos());
}

// The whole movement without a window: the refused dates, keys and bonds
// change nothing; a closing with a bad bond stores only its findings; the
// closing sends and ends the opening; a processed bond is never marked again;
// the withdrawal opens every bond again.
TEST(MovimentoPelaLinhaDeComando, AbrirMarcarFecharRetirar)
{
    Movimento t;
    BancoTeste& b = t.b;
    t.Executar("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO");
    t.Executar("DELETE FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ?", {Sql::Numero(t.chaves[2].PIS)});
    t.Executar("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES "
               "('2024-04-02', '2024-04-05')");
    ASSERT_TRUE(QFile::copy(S(DRAV_PASTA_BIN "/libplxkvta.so"), b.Pasta() + S("/libplxkvta.so")));
    QFile ini(b.Pasta() + S("/PLX.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Ambiente]\n[Certificado]\nArquivo=empresa.p12\nSenha=senha\n");
    ini.close();
    CriarCertificado(b.Pasta() + S("/empresa.p12"), "senha", {"00000000000191", {}});
    const QString cnpj = QString::number(MovimentoTeste::CNPJ(1));
    const auto abertura = [&] { return b.Contar(S("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")); };
    const auto dissidio = [&](const char* data) {
        t.Executar(S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = %1 WHERE NU_PIS = ?").arg(S(data)),
                   {Sql::Numero(t.chaves[1].PIS)});
    };

    struct Recusa {
        QStringList argumentos;
        const char* mensagem;
    };
    const Recusa semMovimento[] = {
        {{S("abrir"), S("14/04/2024")}, "0397"},
        {{S("abrir"), S("10/05/2024")}, "10/04/2024"},
        {{S("abrir"), S("31/02/2024")}, "0063"},
        {{S("marcar"), S("todos")}, "0062"},
        {{S("marcar"), S("empresa"), S("99999999000191")}, "Empresa não encontrada"},
        {{S("marcar"), S("vinculo"), S("1"), cnpj, S("12056412545"), S("1"), S("02/03/2015")},
         "Vínculo não encontrado"},
        {{S("marcar"), S("alguns")}, "Escopo inválido"},
    };
    for (const Recusa& r : semMovimento) {
        SCOPED_TRACE(r.argumentos.join(u' ').toStdString());
        const ExecucaoCli e = RodarCli(b, r.argumentos);
        EXPECT_NE(e.Codigo, 0);
        EXPECT_TRUE(e.Erros.contains(S(r.mensagem))) << e.Erros.toStdString();
        EXPECT_FALSE(e.Erros.contains(S("Detalhe"))) << "told once: " << e.Erros.toStdString();
        EXPECT_EQ(abertura(), 0);
        EXPECT_EQ(t.Estados(), S("00"));
    }

    ASSERT_EQ(RodarCli(b, {S("abrir"), S("05/04/2024")}).Codigo, 0);
    EXPECT_EQ(abertura(), 1);
    ASSERT_EQ(RodarCli(b, {S("marcar"), S("todos")}).Codigo, 0);
    EXPECT_EQ(t.Estados(), S("11"));

    // A bond that became ineligible after marking: the closing stores its findings only.
    dissidio("'2024-04-30'");
    ExecucaoCli e = RodarCli(b, {S("fechar")});
    EXPECT_EQ(e.Codigo, 1);
    EXPECT_TRUE(e.Erros.contains(S("0420"))) << e.Erros.toStdString();
    EXPECT_EQ(t.Estados(), S("10"));
    EXPECT_EQ(t.Achados(), S("420"));
    EXPECT_EQ(b.Contar(S("FROM VTQTBG13_PROTOCOLO")), 0);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG08_GUIA_TOTALIZADORA")), 0);
    EXPECT_EQ(abertura(), 1);

    dissidio("NULL");
    ASSERT_EQ(RodarCli(b, {S("marcar"), S("empresa"), cnpj}).Codigo, 0);
    e = RodarCli(b, {S("fechar")});
    ASSERT_EQ(e.Codigo, 0) << e.Erros.toStdString();
    EXPECT_TRUE(e.Saida.contains(S("Protocolo: "))) << e.Saida.toStdString();
    EXPECT_EQ(t.Estados(), S("22"));
    EXPECT_EQ(abertura(), 0);

    // The first guide processed: neither it nor the closed one can be marked.
    Cenario::DefinirEstado(b.Banco(), t.chaves[0], 3);
    ASSERT_EQ(RodarCli(b, {S("abrir"), S("05/04/2024")}).Codigo, 0);
    for (int i : {0, 1}) {
        const TChaveVinculo& c = t.chaves[i];
        e = RodarCli(b, {S("marcar"), S("vinculo"), S("1"), cnpj, QString::number(c.PIS), S("1"), S("02/03/2015")});
        EXPECT_NE(e.Codigo, 0);
        EXPECT_TRUE(e.Erros.contains(S("O item selecionado não pode ser modificado."))) << e.Erros.toStdString();
    }
    EXPECT_EQ(RodarCli(b, {S("marcar"), S("todos")}).Saida, S("Marcados: 0\nRecusados: 0\n"));
    EXPECT_EQ(t.Estados(), S("32"));

    EXPECT_EQ(RodarCli(b, {S("retirar")}).Codigo, 1);
    EXPECT_EQ(t.Estados(), S("32"));
    EXPECT_GT(b.Contar(S("FROM VTQTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL")), 0);
    e = RodarCli(b, {S("retirar"), S("--sim")});
    ASSERT_EQ(e.Codigo, 0) << e.Erros.toStdString();
    EXPECT_EQ(e.Saida, S("Retirados: 2\n"));
    EXPECT_EQ(t.Estados(), S("00"));
    EXPECT_EQ(b.Contar(S("FROM VTQTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL")), 0);
}

namespace {

// An office's movement with volume: `empresas` companies of `porEmpresa`
// bonds, every bond in `estado`, and one finding of an earlier check.
struct Volume {
    Volume(int empresas, int porEmpresa, int estado)
    {
        MovimentoTeste::Inserir(b.Banco(), {empresas, porEmpresa, 0});
        b.Banco().ExecuteSQL(S("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ?"),
                             {Sql::Numero(estado)});
        b.Banco().ExecuteSQL(S("INSERT INTO VTQTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_ARQUIVO, "
                               "NU_MENSAGEM) VALUES (GEN_ID(GEN_VTQTBG18_ARQUIVO_ID, 1), 3, 420)"));
    }
    // How many bonds are in each state, and the findings of kind 3.
    QString Retrato() const
    {
        return b.Valor(S("SELECT LIST(ESTADO || ':' || N, ' ') FROM (SELECT IC_ESTADO_MOVIMENTO AS ESTADO, "
                         "COUNT(*) AS N FROM VTQTBG04_VINCULO_EMPREGATICIO GROUP BY 1 ORDER BY 1)"))
            + u'/'
            + b.Valor(S("SELECT LIST(NU_MENSAGEM, ',') FROM (SELECT NU_MENSAGEM FROM VTQTBG18_INCONSISTENCIA_ARQUIVO "
                        "WHERE NU_ARQUIVO = 3 ORDER BY NU_MENSAGEM)"));
    }
    // The engine refuses the n-th change of a bond's movement state.
    void FalharNaMudanca(int n)
    {
        TIbxUtils& banco = b.Banco();
        banco.ExecuteSQL(S("CREATE OR ALTER EXCEPTION E_FALHA_TESTE 'falha provocada'"));
        banco.ExecuteSQL(S("CREATE SEQUENCE G_FALHA_TESTE"));
        banco.ExecuteSQL(S("CREATE TRIGGER T_FALHA_ESTADO FOR VTQTBG04_VINCULO_EMPREGATICIO BEFORE UPDATE AS BEGIN "
                           "IF (NEW.IC_ESTADO_MOVIMENTO IS DISTINCT FROM OLD.IC_ESTADO_MOVIMENTO AND "
                           "GEN_ID(G_FALHA_TESTE, 1) = %1) THEN EXCEPTION E_FALHA_TESTE; END")
                             .arg(n));
    }
    // Each marking of a bond costs the engine a while, so that a run of a
    // few thousand lasts long enough to be stopped in the middle.
    void Retardar(int voltas)
    {
        b.Banco().ExecuteSQL(S("CREATE TRIGGER T_LENTO FOR VTQTBG04_VINCULO_EMPREGATICIO BEFORE UPDATE AS "
                               "DECLARE I INTEGER = 0; BEGIN IF (NEW.IC_ESTADO_MOVIMENTO = 1) THEN "
                               "WHILE (I < %1) DO I = I + 1; END")
                                 .arg(voltas));
    }

    BancoTeste b;
};

} // namespace

// A change refused by the engine half-way through a command (the third state
// it changes): the failure reaches the caller and the command stores nothing,
// neither states nor findings, and the earlier findings stay.
TEST(ComandosMovimento, FalhaNoMeioNaoGuardaNada)
{
    const TDateTime pagamento = MovimentoTeste::DataPagamento();
    const TChaveVinculo empresa2{1, MovimentoTeste::CNPJ(2)};
    struct Caso {
        const char* nome;
        int estado; // of every bond before the command
        std::function<void(TIbxUtils&)> comando;
    };
    const Caso casos[] = {
        {"marcar todos", 0, [&](TIbxUtils& b) { ComandosMovimento::Marcar(b, pagamento, {}, true); }},
        {"marcar uma empresa", 0, [&](TIbxUtils& b) { ComandosMovimento::Marcar(b, pagamento, empresa2, true); }},
        {"desmarcar todos", 1, [&](TIbxUtils& b) { ComandosMovimento::Desmarcar(b, pagamento, {}); }},
        {"retirar o fechamento", 2, [&](TIbxUtils& b) { ComandosMovimento::RetirarFechamento(b, pagamento, {}); }},
        {"verificar os participantes", 1,
         [&](TIbxUtils& b) {
             TParticipacao(b, pagamento).VerificarParticipantes({}, TOperacaoParticipacao::Fechamento);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Volume v(3, 4, c.estado);
        // The first company's bonds fail their check: refusals and findings come first.
        v.b.Banco().ExecuteSQL(S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2024-04-30' WHERE "
                                 "NU_INSCRICAO = ?"),
                               {Sql::Numero(MovimentoTeste::CNPJ(1))});
        const QString antes = v.Retrato();
        v.FalharNaMudanca(3);
        EXPECT_THROW(c.comando(v.b.Banco()), EBancoDados);
        EXPECT_FALSE(v.b.Banco().InTransaction());
        EXPECT_EQ(v.Retrato(), antes);
    }
}

// drav-cli stopped at a random moment while it marks a few thousand bonds:
// by SIGINT or SIGTERM it says that nothing was stored, killed outright it
// says nothing; either way no bond is marked and no finding is lost.
TEST(MovimentoPelaLinhaDeComando, InterrompidoNoMeioNaoMarcaNada)
{
    std::mt19937 sorteio(std::random_device{}());
    struct Caso {
        int sinal;
        const char* mensagem; // empty: the process dies without a word
    };
    const Caso casos[] = {{SIGINT, "Interrompido pelo sinal SIGINT; nada foi gravado."},
                          {SIGTERM, "Interrompido pelo sinal SIGTERM; nada foi gravado."},
                          {SIGKILL, ""}};
    for (const Caso& c : casos) {
        Volume v(6, 500, 0);
        v.Retardar(20000);
        const QString antes = v.Retrato();
        const int espera = std::uniform_int_distribution<int>(400, 1500)(sorteio);
        SCOPED_TRACE(QStringLiteral("sinal %1 após %2 ms").arg(c.sinal).arg(espera).toStdString());

        v.b.Desconectar();
        QProcess p;
        p.start(S(DRAV_PASTA_BIN "/drav-cli"), {S("--pasta"), v.b.Pasta(), S("marcar"), S("todos")});
        ASSERT_TRUE(p.waitForStarted());
        std::this_thread::sleep_for(std::chrono::milliseconds(espera));
        ASSERT_EQ(p.state(), QProcess::Running) << "the marking ended before the signal: slow it down more";
        ::kill(static_cast<pid_t>(p.processId()), c.sinal);
        ASSERT_TRUE(p.waitForFinished(120000));
        v.b.Conectar();

        const QString erros = QString::fromUtf8(p.readAllStandardError());
        if (*c.mensagem) {
            EXPECT_EQ(p.exitCode(), 128 + c.sinal) << erros.toStdString();
            EXPECT_TRUE(erros.contains(S(c.mensagem))) << erros.toStdString();
        } else {
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        }
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QString());
        EXPECT_EQ(v.Retrato(), antes);
    }
}
