#include "exchange/TImportacaoIndices.h"

#include "db/EBancoDados.h"
#include "db/ExtracaoDados.h"
#include "db/InsercaoLiterais.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/LinhasTroca.h"
#include "model/TComplementoSaldo.h"
#include "util/ArquivoZip.h"
#include "util/ArquivosSeguros.h"
#include "util/ENegocio.h"
#include "util/LiteraisSql.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct TArquivoIndice {
    const char* Membro;
    const char* Tabela;
};

// In load order; each control file is the data file's name plus ".001".
const TArquivoIndice Arquivos[] = {
    {"DIAUTIL", "VTQTBT15_DIA_UTIL"},
    {"GUIARESCISORIA", "VTQTBT16_INDICE_GUIA_RESCISORIA"},
    {"SIMPLIFICADO", "VTQTBT17_INDICE_SIMPLIFICADO"},
    {"PRORATA", "VTQTBT18_INDICE_PRORATA"},
};

const QString ExtensaoControle = QStringLiteral(".001");
constexpr qsizetype QuantidadeMembros = 8;

// Every fault of the archive tells the same message: which file or line
// failed is not shown, but the cause goes to the error log with it.
[[noreturn]] void Falhar(const QString& causa) { throw ENegocio::ComCausa(QStringLiteral("TI0192"), causa); }

// A row of a data file is data: anything but a row of its own table fails.
[[noreturn]] void LinhaInvalida(const QString& tabela, const QString& detalhe = {})
{
    QString causa = QStringLiteral("Linha inválida no arquivo da tabela ") + tabela;
    if (!detalhe.isEmpty())
        causa += QStringLiteral(" (") + detalhe + u')';
    Falhar(causa);
}

} // namespace

TImportacaoIndices::TImportacaoIndices(TIbxUtils& banco, QString pastaTrabalho)
    : FBanco(banco), FPasta(std::move(pastaTrabalho))
{
}

QStringList TImportacaoIndices::Membros()
{
    QStringList nomes;
    for (const TArquivoIndice& a : Arquivos)
        nomes << QLatin1String(a.Membro);
    for (const TArquivoIndice& a : Arquivos)
        nomes << QLatin1String(a.Membro) + ExtensaoControle;
    return nomes;
}

bool TImportacaoIndices::NomeAceito(const QString& caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    return nome == QLatin1String("IndicesDRAV.zip") || nome.toUpper() == QLatin1String("IND_DRAV.ZIP");
}

void TImportacaoIndices::Importar(const QString& arquivo, const TProgresso& progresso)
{
    struct TLimpeza {
        const TImportacaoIndices& Importacao;
        ~TLimpeza() { Importacao.RemoverExtraidos(); }
    } limpeza{*this};
    // Copies left by an interrupted run would stand in the way of extraction.
    RemoverExtraidos();
    ConferirMembros(arquivo);
    Extrair(arquivo);
    ConferirControles();
    CarregarTabelas(progresso);
}

void TImportacaoIndices::ConferirMembros(const QString& arquivo) const
{
    QStringList nomes;
    try {
        nomes = ArquivoZip::Membros(arquivo);
    } catch (const Exception& e) {
        Falhar(e.Message());
    }
    if (nomes.size() != QuantidadeMembros)
        Falhar(QStringLiteral("%1 membros no arquivo").arg(nomes.size()));
    const QStringList esperados = Membros();
    for (const QString& nome : nomes)
        if (!esperados.contains(nome.toUpper()))
            Falhar(QStringLiteral("Membro inesperado: ") + nome);
}

void TImportacaoIndices::Extrair(const QString& arquivo) const
{
    try {
        // A member past what its reader takes is refused before it is written.
        const qint64 maximo = TLimitesLeitura().TamanhoArquivo;
        ArquivoZip::Extrair(arquivo, FPasta, QString(), Membros(), {maximo, maximo * QuantidadeMembros});
    } catch (const Exception& e) {
        Falhar(e.Message());
    }
}

void TImportacaoIndices::ConferirControles() const
{
    const QDir pasta(FPasta);
    for (const TArquivoIndice& a : Arquivos) {
        const QString dados = pasta.filePath(QLatin1String(a.Membro));
        if (!TUtilitarios::ValidarArquivoIndice(dados, dados + ExtensaoControle))
            Falhar(QStringLiteral("Controle não confere: ") + QLatin1String(a.Membro));
    }
}

// Only a fault of the file's rows is told as TI0192; the database's own
// failures and those of the recalculation go up as they are. The unit rolls
// back on every way out: the tables keep their rows.
void TImportacaoIndices::CarregarTabelas(const TProgresso& progresso)
{
    TUnidadeTrabalho unidade(FBanco);
    for (auto t = std::crbegin(Arquivos); t != std::crend(Arquivos); ++t)
        FBanco.ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t->Tabela));
    for (const TArquivoIndice& a : Arquivos) {
        if (progresso)
            progresso(QLatin1String(a.Tabela));
        CarregarTabela(QLatin1String(a.Membro), QLatin1String(a.Tabela));
    }
    if (progresso)
        progresso(QStringLiteral("Recalculando os complementos de saldo"));
    RefazerMovimento();
    unidade.Confirmar();
}

void TImportacaoIndices::CarregarTabela(const QString& membro, const QString& tabela)
{
    const auto linhas = LerLinhasTroca(QDir(FPasta).filePath(membro));
    if (!linhas)
        LinhaInvalida(tabela);
    const QStringList atuais = ExtracaoDados::ColunasTabela(FBanco, tabela);
    QStringList colunas;
    QString sql;
    for (const QString& linha : *linhas) {
        if (linha.trimmed().isEmpty())
            continue;
        const auto comando = LerComandoInsercao(linha);
        if (!comando || comando->Tabela.toUpper() != tabela)
            LinhaInvalida(tabela);
        if (comando->Colunas != colunas) {
            try {
                InsercaoLiterais::ExigirColunas(tabela, comando->Colunas, atuais);
            } catch (const Exception& e) {
                LinhaInvalida(tabela, e.Message());
            }
            colunas = comando->Colunas;
            sql = InsercaoLiterais::Comando(tabela, colunas);
        }
        try {
            FBanco.ExecuteSQL(sql, InsercaoLiterais::Parametros(comando->Valores));
        } catch (const EBancoDados& e) {
            // A row the engine refuses (a value its column cannot take, a key
            // twice) is the file's fault; a row held elsewhere is not.
            if (e.Conflito())
                throw;
            LinhaInvalida(tabela, e.Message());
        }
    }
}

void TImportacaoIndices::RefazerMovimento()
{
    FBanco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    TComplementoSaldo complemento(FBanco);
    complemento.Recalcular(-1, -1, -1, -1, DataNula);
    complemento.AtualizarTotais(-1, -1, -1, -1, DataNula);
}

void TImportacaoIndices::RemoverExtraidos() const
{
    const QDir pasta(FPasta);
    for (const QString& nome : Membros()) {
        // A read-only copy left by an earlier run goes too (removing needs no
        // write permission on the file); a link goes as a link, its target untouched.
        ArquivosSeguros::RemoverArquivo(pasta.filePath(nome));
    }
}
