// Every record of a received file is judged on its own values: a record that
// differs from the one before it in a field its rules read is accepted when
// it is right, and one that breaks a rule is refused with that rule's code at
// its own line although the record before it was fine.
#include "backup/TBackup.h"
#include "db/ExtracaoDados.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "exchange/TArqReenvioRejeitado.h"
#include "exchange/TArqRetornoGuia.h"
#include "exchange/TImportacaoIndices.h"
#include "layout/LayoutRecolhimento.h"
#include "model/TChaveVinculo.h"
#include "support/ArquivoIndicesTeste.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GeradorChave.h"
#include "support/GeradorFolha.h"
#include "support/GuiasTeste.h"
#include "util/ENegocio.h"
#include "util/LiteraisSql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using GeradorFolha::Trocar;
using GuiasTeste::TPerfilEmpresa;
using GuiasTeste::TPerfilVinculo;

namespace {

struct TAchado {
    int Mensagem = 0;
    int Linha = 0;
    QString Conteudo;
};

// What a reader made of a file: accepted or not, and its findings.
struct TExecucao {
    bool Carregado = false;
    QList<TAchado> Achados;
};

QList<TAchado> Achados(const BancoTeste& b, int arquivo)
{
    QList<TAchado> achados;
    auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM "
                                                 "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ? "
                                                 "ORDER BY NU_INCONSISTENCIA"),
                                  {Sql::Numero(arquivo)});
    for (ds->First(); !ds->Eof(); ds->Next())
        achados.append({ds->Fields(0).AsInteger(), ds->Fields(1).AsInteger(), ds->Fields(2).AsString().trimmed()});
    return achados;
}

// ------------------------------------------------------------ processed guides

// Bonds as an office has them.
const TPerfilVinculo Empregado{};
const TPerfilVinculo Domestico{6, QStringLiteral("I4"), QStringLiteral("01"), QStringLiteral("005121")};
const TPerfilVinculo FimDoContrato{1, QStringLiteral("I3"), QStringLiteral("04"), QStringLiteral("002521")};
const TPerfilVinculo Aprendiz{7, QStringLiteral("I3"), QStringLiteral("04"), QStringLiteral("002521")};
const TPerfilVinculo Diretor{5, QStringLiteral("L"), QStringLiteral("03"), QStringLiteral("002521")};
const TPerfilVinculo AcordoPrazoDeterminado{4, QStringLiteral("I6"), QStringLiteral("07"), QStringLiteral("002521")};
const TPerfilVinculo Culpa{1, QStringLiteral("I2"), QStringLiteral("02"), QStringLiteral("002521")};

TPerfilEmpresa Empresa(int tipo, int fpas, int simples, std::vector<TPerfilVinculo> vinculos = {Empregado})
{
    return {tipo, fpas, simples, std::move(vinculos)};
}

using TAntesDoArquivo = std::function<void(TIbxUtils&, const GuiasTeste::TCenarioGuias&)>;

// The office's movement sent, the operator's processed file of it loaded as
// the receive job loads it.
TExecucao Guias(BancoTeste& b, const std::vector<TPerfilEmpresa>& empresas, const TAntesDoArquivo& antes = {})
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), empresas);
    if (antes)
        antes(b.Banco(), cenario);
    const QByteArray bytes = GuiasTeste::Bytes(GuiasTeste::ArquivoProcessado(cenario));
    TOrigemCarga origem{QStringLiteral("GUIAS.TXT"), bytes, QStringLiteral("23/04/2024"), false};
    TTarefa tarefa(b.Banco(), TModoTarefa::Guias, std::make_unique<TCarregadorGuias>(b.Banco(), origem));
    return {tarefa.Executar().Sucesso(), Achados(b, 5)};
}

// A registered bond of category 6 that the movement does not carry: it counts
// for the FPAS rule of its company.
void DomesticoCadastrado(TIbxUtils& banco, const GuiasTeste::TCenarioGuias& c, int empresa)
{
    const GuiasTeste::TEmpresaGuia& e = c.Empresas.at(empresa);
    const TChaveVinculo chave{e.TipoInscricao, e.Inscricao, GuiasTeste::PIS(900), 6, EncodeDate(2016, 1, 4)};
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (?, ?)"),
                     {Sql::Numero(chave.PIS), Sql::Texto(QStringLiteral("MARIA DOMESTICA"))});
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (") + TChaveVinculo::Colunas()
                         + QStringLiteral(") VALUES (") + TChaveVinculo::Marcas() + u')',
                     chave.Parametros());
}

// ------------------------------------------------------------ key occurrences

TExecucao Chaves(BancoTeste& b, const QStringList& linhas)
{
    TOrigemCarga origem{QStringLiteral("OCORRENCIA.TXT"), GeradorChave::Bytes(linhas), QStringLiteral("10/04/2024"),
                        false};
    TTarefa tarefa(b.Banco(), TModoTarefa::Chave, std::make_unique<TCarregadorChave>(b.Banco(), origem, false));
    return {tarefa.Executar().Sucesso(), Achados(b, 4)};
}

QString Digitos(qint64 numero, int largura) { return QString::number(numero).rightJustified(largura, u'0'); }

// Two companies of one worker each: the second company, and its worker, under a CEI.
QStringList ChavesComCEI(qint64 cei)
{
    QStringList l = GeradorChave::Linhas({2, 1, '1'});
    for (int i : {3, 4})
        l[i] = Trocar(Trocar(l[i], 18, QStringLiteral("2")), 19, Digitos(cei, 14));
    return l;
}

qint64 CEIErrado()
{
    const qint64 cei = GuiasTeste::CEI(1);
    return cei - cei % 10 + (cei % 10 + 1) % 10;
}

// ------------------------------------------------------------ resend rejections

QString Rejeicao(const QString& inicio) { return inicio.leftJustified(TArqReenvioRejeitado::Largura, u' '); }

// The operator's answer to a request of two guides, none refused: the first of
// a CNPJ company, the second of a CEI one.
QStringList RejeicaoComCEI(qint64 cei)
{
    const QString codigo = QStringLiteral("12345678901234567890123456789012345678901234");
    const auto detalhe = [&](int tipo, qint64 inscricao, int sequencia) {
        return Rejeicao(QStringLiteral("1") + QString::number(tipo) + Digitos(inscricao, 14)
                        + QStringLiteral("22042024") + codigo + QString(16, u' ') + Digitos(sequencia, 6)
                        + QStringLiteral("00"));
    };
    return {Rejeicao(QStringLiteral("00605202402FGTS100000000000191ESCRITORIO MODELO       "
                                    "202405060915302500000000003265000001")),
            detalhe(1, GuiasTeste::CNPJ(1), 2), detalhe(2, cei, 3),
            QStringLiteral("900000002").leftJustified(84, u' ') + QStringLiteral("000004")
                + QString(TArqReenvioRejeitado::Largura - 90, u' ')};
}

TExecucao Rejeicoes(BancoTeste& b, const QStringList& linhas)
{
    TOrigemCarga origem{QStringLiteral("GUIAS.TXT"), GuiasTeste::Bytes(linhas), QStringLiteral("23/04/2024"), false};
    TTarefa tarefa(b.Banco(), TModoTarefa::Guias, std::make_unique<TCarregadorGuias>(b.Banco(), origem));
    return {tarefa.Executar().Sucesso(), Achados(b, 5)};
}

// ------------------------------------------------------------ restore

const QString TabelaEmpresas = QStringLiteral("VTQTBG02_EMPRESA");

// An INSERT of the same row naming its columns in another order (or without
// one of them): every value written as a quoted literal, NULL as NULL.
QString Reescrever(const QString& linha, bool inverter, const QString& semColuna)
{
    const auto comando = LerComandoInsercao(linha);
    if (!comando)
        return linha;
    QStringList colunas, valores;
    for (qsizetype i = 0; i < comando->Colunas.size(); ++i) {
        if (comando->Colunas[i] == semColuna)
            continue;
        const TLiteral& v = comando->Valores[size_t(i)];
        colunas << comando->Colunas[i];
        valores << (v ? u'\'' + QString(*v).replace(u'\'', QStringLiteral("''")) + u'\'' : QStringLiteral("NULL"));
    }
    if (inverter) {
        std::reverse(colunas.begin(), colunas.end());
        std::reverse(valores.begin(), valores.end());
    }
    return QStringLiteral("INSERT INTO ") + comando->Tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// A backup of three companies whose file has its third row changed, restored.
// A refusal is the finding of its code at line 0.
TExecucao Restauracao(BancoTeste& b, bool inverter, const QString& semColuna)
{
    const int fpas[] = {507, 515, 523};
    for (int n = 1; n <= 3; ++n)
        Cenario::InserirEstabelecimento(b.Banco(), 1, GuiasTeste::CNPJ(n), QStringLiteral("EMPRESA %1").arg(n),
                                        QStringLiteral("E"), fpas[n - 1]);
    QTemporaryDir pasta;
    TBackup backup(b.Banco());
    EXPECT_TRUE(backup.ExportarTabelas(pasta.path()));
    const QString caminho = QDir(pasta.path()).filePath(TabelaEmpresas + QStringLiteral(".txt"));
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    arquivo.close();
    EXPECT_EQ(linhas.size(), 3);
    linhas[2] = Reescrever(linhas[2], inverter, semColuna);
    EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    arquivo.close();

    backup.MesmaVersao = true;
    try {
        backup.Restaurar(pasta.path());
    } catch (const ENegocio& e) {
        return {false, {{e.Codigo().toInt(), 0, {}}}};
    }
    // The changed row kept every value in its own column.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT TRIM(NO_RAZAO_SOCIAL) || '|' || NU_INSS FROM VTQTBG02_EMPRESA "
                                     "WHERE NU_INSCRICAO = ")
                      + QString::number(GuiasTeste::CNPJ(3))),
              QStringLiteral("EMPRESA 3|523"));
    return {true, {}};
}

// ------------------------------------------------------------ index import

const char* const TabelasIndices[] = {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA",
                                      "VTQTBT17_INDICE_SIMPLIFICADO", "VTQTBT18_INDICE_PRORATA"};

QString RetratoIndices(TIbxUtils& banco)
{
    QString texto;
    for (const char* t : TabelasIndices)
        ExtracaoDados::ExtrairInsercoes(banco, QLatin1String(t), [&](const QString& l) { texto += l + u'\n'; });
    return texto;
}

// The delivered index rows sent back in an archive whose last row of every
// table names its columns in the opposite order; the tables must come out
// the same.
TExecucao Indices(BancoTeste& b)
{
    const QDateTime momento(QDate(2026, 3, 17), QTime(10, 42, 30));
    const QString trabalho = b.Pasta() + QStringLiteral("/KVTA/TEMP");
    const QString arquivo = b.Pasta() + QStringLiteral("/IND_DRAV.ZIP");
    EXPECT_TRUE(QDir().mkpath(trabalho));
    // Two prorata rows, so that the last one names its five columns in another order.
    for (const char* linha : {"('2024-03-10', '2024-04-10', 1.000123456, 1.000234567, 1.000345678)",
                              "('2024-04-10', '2024-05-10', 1.000456789, 1.000567891, 1.000678912)"})
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                            "DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, IN_ATRASO_1_MES, "
                                            "IN_ATRASO_2_MESES) VALUES ")
                             + QLatin1String(linha));
    GravarArquivoIndices(b.Banco(), arquivo, momento, [](int, QStringList& linhas) {
        if (linhas.size() > 1)
            linhas.last() = Reescrever(linhas.last(), true, {});
    });
    const QString antes = RetratoIndices(b.Banco());
    try {
        TImportacaoIndices(b.Banco(), trabalho).Importar(arquivo);
    } catch (const ENegocio& e) {
        return {false, {{e.Codigo().right(4).toInt(), 0, {}}}};
    }
    EXPECT_EQ(RetratoIndices(b.Banco()), antes);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT IN_ATRASO_2_MESES FROM VTQTBT18_INDICE_PRORATA "
                                     "WHERE DT_EDITAL_PRORATA = '2024-04-10'")),
              QStringLiteral("1,000678912"));
    return {true, {}};
}

struct Caso {
    const char* leitor;
    const char* diferenca;
    std::function<TExecucao(BancoTeste&)> ler;
    int mensagem = 0; // 0: the file is accepted
    int linha = 0;    // where the refusal is told; nothing is told before it
};

std::string Descrever(const QList<TAchado>& achados)
{
    std::string texto;
    for (const TAchado& a : achados)
        texto += std::to_string(a.Mensagem) + " linha " + std::to_string(a.Linha) + " [" + a.Conteudo.toStdString()
            + "]; ";
    return texto;
}

} // namespace

// Lines of a processed guide file of one bond per company: 1 header; company
// k (from 0) 10 at 2 + 4k, its 40 at 3 + 4k, 42 at 4 + 4k, 80 at 5 + 4k.
TEST(RegistroProprio, CadaRegistroJulgadoPelosSeusValores)
{
    const Caso casos[] = {
        // Processed guides: companies.
        {"guias processadas", "868/CEI/opção 1 com domésticos, depois 507/CEI/opção 3",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(2, 868, 1, {Domestico, Domestico}), Empresa(2, 507, 3)});
         }},
        {"guias processadas", "507/CNPJ/opção 3, depois 868/CEI/opção 1",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 507, 3), Empresa(2, 868, 1, {Domestico})});
         }},
        {"guias processadas", "582/opção 5, depois 604/opção 3",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 582, 5), Empresa(1, 604, 3)});
         }},
        {"guias processadas", "639/opção 1, depois 604/CEI/opção 4",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 639, 1), Empresa(2, 604, 4)});
         }},
        {"guias processadas", "domésticos cadastrados só na primeira empresa",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(2, 868, 1, {Domestico}), Empresa(2, 515, 1)},
                          [](TIbxUtils& banco, const auto& c) { DomesticoCadastrado(banco, c, 0); });
         }},
        // Processed guides: workers of one company.
        {"guias processadas", "categoria, CBO, movimentação e saque mudam de um trabalhador para o outro",
         [](BancoTeste& b) {
             return Guias(
                 b, {Empresa(1, 515, 2, {Empregado, FimDoContrato, Aprendiz, Diretor, AcordoPrazoDeterminado, Culpa})});
         }},
        // Processed guides: the record that breaks a rule, after one that does not.
        {"guias processadas", "868/CEI com opção 3 depois de 507/CNPJ/opção 3",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 507, 3), Empresa(2, 868, 3, {Domestico})});
         },
         123, 6},
        {"guias processadas", "868 com CNPJ depois de 507/CNPJ",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 507, 3), Empresa(1, 868, 1, {Domestico})});
         },
         226, 6},
        {"guias processadas", "639 com opção 3 depois de 582/opção 5",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 582, 5), Empresa(1, 639, 3)});
         },
         124, 6},
        {"guias processadas", "opção 4 com CNPJ depois de 639/opção 1",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 639, 1), Empresa(1, 604, 4)});
         },
         126, 6},
        {"guias processadas", "515 com doméstico cadastrado depois de 515 sem",
         [](BancoTeste& b) {
             return Guias(b, {Empresa(1, 515, 1), Empresa(1, 515, 1)},
                          [](TIbxUtils& banco, const auto& c) { DomesticoCadastrado(banco, c, 1); });
         },
         429, 6},
        {"guias processadas", "CBO de doméstico num empregado depois de um empregado",
         [](BancoTeste& b) {
             const TPerfilVinculo cboDomestico{1, QStringLiteral("I1"), QStringLiteral("01"), QStringLiteral("005121")};
             return Guias(b, {Empresa(1, 515, 1, {Empregado, cboDomestico})});
         },
         390, 5},
        {"guias processadas", "doméstico com movimentação I1 depois de um com I4",
         [](BancoTeste& b) {
             const TPerfilVinculo domesticoI1{6, QStringLiteral("I1"), QStringLiteral("01"), QStringLiteral("005121")};
             return Guias(b, {Empresa(2, 868, 1, {Domestico, domesticoI1})});
         },
         433, 5},
        // Key occurrences.
        {"ocorrência de chave", "segunda empresa e seu trabalhador com CEI",
         [](BancoTeste& b) { return Chaves(b, ChavesComCEI(GuiasTeste::CEI(1))); }},
        {"ocorrência de chave", "CEI com dígito errado depois de um CNPJ válido",
         [](BancoTeste& b) { return Chaves(b, ChavesComCEI(CEIErrado())); }, 18, 4},
        // Resend rejections.
        {"reenvio rejeitado", "guia de empresa CEI depois de uma de CNPJ",
         [](BancoTeste& b) { return Rejeicoes(b, RejeicaoComCEI(GuiasTeste::CEI(1))); }},
        {"reenvio rejeitado", "CEI com dígito errado depois de um CNPJ válido",
         [](BancoTeste& b) { return Rejeicoes(b, RejeicaoComCEI(CEIErrado())); }, 385, 3},
        // Restore.
        {"restauração", "linha com as colunas em outra ordem que a anterior",
         [](BancoTeste& b) { return Restauracao(b, true, {}); }},
        {"restauração", "linha sem uma coluna que as anteriores traziam",
         [](BancoTeste& b) { return Restauracao(b, false, QStringLiteral("NU_INSS")); }, 990479, 0},
        // Index import.
        {"importação de índices", "última linha de cada tabela com as colunas em outra ordem", Indices},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.leitor) + ": " + c.diferenca);
        BancoTeste b;
        const TExecucao e = c.ler(b);
        if (c.mensagem == 0) {
            EXPECT_TRUE(e.Carregado);
            EXPECT_TRUE(e.Achados.isEmpty()) << Descrever(e.Achados);
            continue;
        }
        EXPECT_FALSE(e.Carregado);
        const bool achou = std::any_of(e.Achados.begin(), e.Achados.end(), [&](const TAchado& a) {
            return a.Mensagem == c.mensagem && a.Linha == c.linha;
        });
        EXPECT_TRUE(achou) << Descrever(e.Achados);
        const bool antes = std::any_of(e.Achados.begin(), e.Achados.end(),
                                       [&](const TAchado& a) { return a.Linha < c.linha; });
        EXPECT_FALSE(antes) << "a record before the wrong one was refused: " << Descrever(e.Achados);
    }
}

// The sequence numbers of a key occurrence file key its rows within the file:
// their order is free, a repeat is refused; a byte Windows-1252 leaves
// undefined is told at its own line, in that file and in a processed guide file.
TEST(RegistroProprio, NumeracaoDasOcorrenciasECaractereIndefinido)
{
    {
        BancoTeste b;
        QStringList l = GeradorChave::Linhas({1, 2, '1'});
        l[2] = Trocar(l[2], 496, QStringLiteral("00004"));
        l[3] = Trocar(l[3], 496, QStringLiteral("00003"));
        const TExecucao e = Chaves(b, l);
        EXPECT_TRUE(e.Carregado) << Descrever(e.Achados);
        EXPECT_EQ(b.Valor(QStringLiteral("SELECT LIST(NU_LINHA_ARQUIVO_EMPREGADO) FROM (SELECT "
                                         "NU_LINHA_ARQUIVO_EMPREGADO FROM VTQTBG21_EMPREGADO_HMLGO ORDER BY NU_PIS)")),
                  QStringLiteral("4,3"));
    }
    {
        BancoTeste b;
        QStringList l = GeradorChave::Linhas({2, 2, '1'});
        l[5] = Trocar(l[5], 496, QStringLiteral("00003")); // the second company's first worker
        const TExecucao e = Chaves(b, l);
        EXPECT_FALSE(e.Carregado);
        ASSERT_EQ(e.Achados.size(), 1) << Descrever(e.Achados);
        EXPECT_EQ(e.Achados[0].Mensagem, 135);
        EXPECT_EQ(e.Achados[0].Linha, 6);
        EXPECT_EQ(e.Achados[0].Conteudo, QStringLiteral("Número Sequêncial: 00003"));
        EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG21_EMPREGADO_HMLGO")), 0);
    }
    {
        BancoTeste b;
        QStringList l = GeradorChave::Linhas({1, 2, '1'});
        l[3][60] = QChar(0x81);
        const TExecucao e = Chaves(b, l);
        EXPECT_FALSE(e.Carregado);
        ASSERT_EQ(e.Achados.size(), 1) << Descrever(e.Achados);
        EXPECT_EQ(e.Achados[0].Mensagem, 151);
        EXPECT_EQ(e.Achados[0].Linha, 4);
    }
    {
        BancoTeste b;
        const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 1);
        QByteArray bytes = GuiasTeste::Bytes(GuiasTeste::ArquivoProcessado(cenario));
        bytes[6 * (Layout::TamanhoLinha + 2) + 70] = '\x9D'; // line 7, inside the company's name
        TOrigemCarga origem{QStringLiteral("GUIAS.TXT"), bytes, QStringLiteral("23/04/2024"), false};
        TTarefa tarefa(b.Banco(), TModoTarefa::Guias, std::make_unique<TCarregadorGuias>(b.Banco(), origem));
        EXPECT_FALSE(tarefa.Executar().Sucesso());
        const QList<TAchado> achados = Achados(b, 5);
        ASSERT_EQ(achados.size(), 1) << Descrever(achados);
        EXPECT_EQ(achados[0].Mensagem, 151);
        EXPECT_EQ(achados[0].Linha, 7);
    }
}
