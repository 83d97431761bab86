// Writes the seed corpus of the fuzz targets (corpus/<target>/) with the
// tests' own generators: a few small valid files per reader.
#include "backup/OperacoesBackup.h"
#include "backup/TBackup.h"
#include "db/ExtracaoDados.h"
#include "db/TIbxUtils.h"
#include "plx/caixa/TRegistroCaixa.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GeradorChave.h"
#include "support/GeradorFolha.h"
#include "support/GuiasTeste.h"
#include "util/ArquivoZip.h"
#include "util/Credenciais.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// The corpus root taken from argv[1], set in main before any generator runs. Each target writes
// into its own subfolder under it.
QString Pasta;

// Creates the target's folder on demand and truncates any earlier seed of the same name. A failed
// open or a short write throws runtime_error, which main reports before returning 1.
void Escrever(const QString& alvo, const QString& nome, const QByteArray& bytes)
{
    QDir().mkpath(Pasta + u'/' + alvo);
    QFile f(Pasta + u'/' + alvo + u'/' + nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("não gravou " + nome.toStdString());
}

QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Every line, the last included, ends in CRLF, and the text is encoded as Latin-1; for example
// {"A","B"} gives "A\r\nB\r\n".
QByteArray Crlf(const QStringList& linhas) { return linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }

// Each of the three option sets is written to the same temporary DRAV.re and copied into the
// corpus as valido1.re to valido3.re. Reusing the path works because the file is read back before
// the next pass overwrites it.
void Folha(const QString& temp)
{
    GeradorFolha::TOpcoes simples;
    GeradorFolha::TOpcoes complementos{.Trabalhadores = 3, .Empresas = 2, .ComplementoACada = 2};
    GeradorFolha::TOpcoes responsavel{.ResponsavelEmpresa = true};
    int n = 0;
    for (const auto& opcoes : {simples, complementos, responsavel}) {
        const QString caminho = temp + QStringLiteral("/DRAV.re");
        GeradorFolha::Gravar(caminho, GeradorFolha::Linhas(opcoes));
        Escrever(QStringLiteral("folha"), QStringLiteral("valido%1.re").arg(++n), Ler(caminho));
    }
}

// Pads on the left with zeros but never truncates: N(191, 14) gives "00000000000191", while
// N(1234567, 3) stays "1234567".
QString N(qint64 n, int largura) { return QString::number(n).rightJustified(largura, u'0'); }
// Pads with spaces and cuts to exactly largura characters, so a long name cannot shift the fields
// that follow it.
QString T(const QString& texto, int largura) { return texto.leftJustified(largura, u' ', true); }
QString Fechar(const QString& registro, int sequencia)
{
    // Pads or cuts the record to 154 characters with '0' and appends a six-digit sequence, so
    // every line is 160 wide; sequence 2 appends "000002".
    return registro.leftJustified(154, u'0', true) + N(sequencia, 6);
}

// A balance answer of one company and its accounts, consistent in every field.
void Saldo()
{
    // The records appear in this order: header, company, two accounts, then the two totals
    // records. Each sequence is int(l.size()) + 1, taken before the append, so it equals the
    // line's 1-based position. The totals carry 2 accounts and 155000, which is 150000 + 5000.
    QStringList l;
    l << Fechar(QStringLiteral("0302FGTS1") + N(191, 14) + T(QStringLiteral("RESPONSAVEL"), 30)
                    + QStringLiteral("05032024202403051430101230000000001421") + QString(35, u' '),
                1);
    l << Fechar(QStringLiteral("1") + N(70001, 14) + T(QStringLiteral("EMPRESA"), 40)
                    + QStringLiteral("10022024050320241") + N(Cenario::CNPJEmpresa, 14) + QStringLiteral("00"),
                2);
    const qint64 contas[][2] = {{Cenario::PISValido, 150000}, {Cenario::OutroPISValido, 5000}};
    // The 11-digit field comes from the PIS: a PIS ending in 123 gives 123 + 500 = 623, written as
    // "00000000623".
    for (const auto& [pis, centavos] : contas)
        l << Fechar(QStringLiteral("2") + N(70001, 14) + N(pis % 1000 + 500, 11)
                        + T(QStringLiteral("JOSE DA SILVA"), 40) + QStringLiteral("02032015") + N(centavos, 13)
                        + QStringLiteral("011") + N(Cenario::CNPJEmpresa, 14) + N(pis, 11)
                        + QStringLiteral("0100202402"),
                    int(l.size()) + 1);
    l << Fechar(QStringLiteral("8") + N(0, 14) + N(2, 7) + N(155000, 16), int(l.size()) + 1);
    l << Fechar(QStringLiteral("9") + N(1, 7) + N(2, 7) + N(1, 7) + N(155000, 16), int(l.size()) + 1);
    Escrever(QStringLiteral("saldo"), QStringLiteral("valido.qrs"), Crlf(l));
}

// The processed guides of the movement the fuzz database holds.
void Guias()
{
    // Uses a fresh test database of its own, separate from the one main keeps for Indices and
    // Backups.
    BancoTeste b;
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 2, 2);
    Escrever(QStringLiteral("guias"), QStringLiteral("processado.qrp"),
             GuiasTeste::Bytes(GuiasTeste::ArquivoProcessado(cenario)));
    Escrever(QStringLiteral("guias"), QStringLiteral("recolhimento.qrp"),
             GuiasTeste::Bytes(GuiasTeste::ArquivoRecolhimento(cenario)));
}

// Key occurrence files: accepted, rejected and without power of attorney.
void Chave()
{
    // Fields not named in these initializers keep the TOpcoes defaults.
    const GeradorChave::TOpcoes aceito{.Empresas = 2, .Trabalhadores = 2};
    const GeradorChave::TOpcoes rejeitado{.Estado = '2'};
    const GeradorChave::TOpcoes semProcuracao{.Trabalhadores = 1, .Estado = '0'};
    Escrever(QStringLiteral("chave"), QStringLiteral("aceito.qrr"), GeradorChave::Bytes(GeradorChave::Linhas(aceito)));
    Escrever(QStringLiteral("chave"), QStringLiteral("rejeitado.qrr"),
             GeradorChave::Bytes(GeradorChave::Linhas(rejeitado)));
    Escrever(QStringLiteral("chave"), QStringLiteral("sem-procuracao.qrr"),
             GeradorChave::Bytes(GeradorChave::Linhas(semProcuracao)));
}

// Pads to 500 characters without cutting, so a longer start is kept whole.
QString Linha500(const QString& inicio) { return inicio.leftJustified(500, u' '); }

void Rejeicao()
{
    // Both detail lines share this text and differ only in the eight characters appended to it.
    // The trailer is padded to 84 characters before its last six-character field.
    const QString detalhe = QStringLiteral("1111222333000181220420241234567890123456789012345678901234567890123") + u'4'
        + QString(16, u' ');
    Escrever(QStringLiteral("rejeicao"), QStringLiteral("duas_guias.qrp"),
             Crlf({Linha500(QStringLiteral("00605202402FGTS100000000000191ESCRITORIO MODELO       "
                                           "202405060915302500000000003265000001")),
                   Linha500(detalhe + QStringLiteral("00000201")), Linha500(detalhe + QStringLiteral("00000300")),
                   Linha500(QStringLiteral("900000002").leftJustified(84, u' ') + QStringLiteral("000004"))}));
}

// The index archive with the first rows of each delivered table.
void Indices(TIbxUtils& banco, const QString& temp)
{
    // Parallel arrays: index i pairs a database table with the name of its archive member.
    const char* const tabelas[] = {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA",
                                   "VTQTBT17_INDICE_SIMPLIFICADO", "VTQTBT18_INDICE_PRORATA"};
    const char* const dados[] = {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"};
    // One fixed moment stamps every member and feeds NumeroControleIndice, so the archive does not
    // depend on the clock at the time the generator runs.
    const QDateTime momento(QDate(2026, 3, 17), QTime(10, 42, 30));
    const QString arquivo = temp + QStringLiteral("/IND_DRAV.ZIP");
    QuaZip zip(arquivo);
    zip.open(QuaZip::mdCreate);
    // Writes one member into the archive opened in mdCreate mode, stamped with momento.
    auto membro = [&](const QString& nome, const QByteArray& bytes) {
        QuaZipNewInfo info(nome);
        info.dateTime = momento;
        QuaZipFile f(&zip);
        f.open(QIODevice::WriteOnly, info);
        f.write(bytes);
        f.close();
    };
    for (int i = 0; i < 4; ++i) {
        QByteArray linhas;
        int n = 0;
        // The callback sees every row of the table but keeps only the first three, each one
        // CRLF-terminated.
        ExtracaoDados::ExtrairInsercoes(banco, QLatin1String(tabelas[i]), [&](const QString& linha) {
            if (n++ < 3)
                linhas += linha.toLatin1() + "\r\n";
        });
        membro(QLatin1String(dados[i]), linhas);
        // Each data member is followed by a ".001" companion that holds the control number and a
        // CRLF.
        membro(QLatin1String(dados[i]) + QStringLiteral(".001"),
               QByteArray::number(NumeroControleIndice(momento)) + "\r\n");
    }
    // QuaZip writes the archive's central directory on close, so the archive must be closed before
    // Ler reads it.
    zip.close();
    Escrever(QStringLiteral("indices"), QStringLiteral("IND_DRAV.ZIP"), Ler(arquivo));
}

// Takes only the plain files of pasta and compresses them with Credenciais::Senha. It returns
// destino so the call can feed Ler directly.
QString Compactar(const QString& pasta, const QString& destino)
{
    QStringList arquivos;
    for (const QString& f : QDir(pasta).entryList(QDir::Files))
        arquivos << QDir(pasta).filePath(f);
    ArquivoZip::Compactar(arquivos, destino, Credenciais::Senha);
    return destino;
}

// A backup of a small movement, its index tables cut to a few rows to keep
// the seed small; and a version 1.3.3 archive of empty tables.
void Backups(TIbxUtils& banco, const QString& temp)
{
    // Keeps three rows per index table, chosen by the row key RDB$DB_KEY. This changes main's
    // shared database, so it must run after Indices has read those tables.
    for (const char* t : {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA", "VTQTBT17_INDICE_SIMPLIFICADO",
                          "VTQTBT18_INDICE_PRORATA"})
        banco.ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t)
                         + QStringLiteral(" WHERE RDB$DB_KEY NOT IN (SELECT FIRST 3 RDB$DB_KEY FROM ")
                         + QLatin1String(t) + u')');
    Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao());
    const QString atual = temp + QStringLiteral("/atual.zip");
    OperacoesBackup::FazerBackup(banco, atual);
    Escrever(QStringLiteral("backup"), QStringLiteral("copia.zip"), Ler(atual));

    const QString pasta = temp + QStringLiteral("/v133");
    QDir().mkpath(pasta);
    // ListarTabelas(true) fills Tabelas. Each table becomes a .txt file holding only a CRLF line
    // of its quoted column names and no rows.
    TBackup backup(banco);
    backup.ListarTabelas(true);
    for (const QString& tabela : backup.Tabelas) {
        QStringList colunas;
        for (const QString& c : ExtracaoDados::ColunasTabela(banco, tabela))
            colunas << u'\'' + c + u'\'';
        QFile f(pasta + u'/' + tabela + QStringLiteral(".txt"));
        f.open(QIODevice::WriteOnly);
        f.write(colunas.join(u',').toLatin1() + "\r\n");
    }
    // The version file marks the folder as the 1.3.3 archive named above.
    QFile versao(pasta + QStringLiteral("/VERSAO.txt"));
    versao.open(QIODevice::WriteOnly);
    versao.write("1.3.3 - 10/05/2004\r\n");
    versao.close();
    Escrever(QStringLiteral("backup133"), QStringLiteral("vazio.zip"),
             Ler(Compactar(pasta, temp + QStringLiteral("/v133.zip"))));
}

void Caixa()
{
    // The second part is added to the same record, so duas_partes also contains the first part.
    plx::TRegistroCaixa r;
    r.Definir(QStringLiteral("tipo"), QStringLiteral("QRP"));
    r.Definir(QStringLiteral("nome"), QStringLiteral("GUIAS.QRP"));
    r.AdicionarParte(QStringLiteral("GUIAS.QRP"), "linha 1\r\nlinha 2\r\n");
    Escrever(QStringLiteral("caixa"), QStringLiteral("uma_parte"), r.Serializar());
    r.AdicionarParte(QStringLiteral("OUTRA"), QByteArray());
    Escrever(QStringLiteral("caixa"), QStringLiteral("duas_partes"), r.Serializar());
}

void Textos()
{
    int n = 0;
    // The counter n is shared by both loops, so the number seeds are n1 to n5 and the date seeds
    // are d6 to d10.
    for (const char* t : {"1.234.567,89", "000000000012345", "-12,5", " 42 ", "99999999999999999999"})
        Escrever(QStringLiteral("numeros"), QStringLiteral("n%1").arg(++n), t);
    for (const char* t : {"29/02/2024", "20240229", "31122023", "00/00/0000", " 01/01/1900 "})
        Escrever(QStringLiteral("datas"), QStringLiteral("d%1").arg(++n), t);
}

} // namespace

int main(int argc, char** argv)
{
    // The application object and the regional formats are set up before any generator runs.
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    // Exits with 2 on wrong usage, 1 when a generator throws and 0 on success.
    if (argc != 2) {
        std::fprintf(stderr, "uso: gerar_corpus PASTA_CORPUS\n");
        return 2;
    }
    Pasta = QString::fromLocal8Bit(argv[1]);
    try {
        // b lives for the whole try, so Folha, Indices and Backups all work in its folder and
        // database.
        BancoTeste b;
        Folha(b.Pasta());
        Saldo();
        Guias();
        Chave();
        Rejeicao();
        Indices(b.Banco(), b.Pasta());
        Backups(b.Banco(), b.Pasta());
        Caixa();
        Textos();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gerar_corpus: %s\n", e.what());
        return 1;
    }
    return 0;
}
