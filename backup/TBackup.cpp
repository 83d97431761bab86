#include "backup/TBackup.h"

#include "backup/ArquivoTabela.h"
#include "db/EBancoDados.h"
#include "db/ExtracaoDados.h"
#include "db/InsercaoLiterais.h"
#include "db/TAtualizacaoBanco.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TInconsistencia.h"
#include "model/TVinculo.h"
#include "util/ArquivosSeguros.h"
#include "util/ENegocio.h"
#include "util/LiteraisSql.h"
#include "util/TControleTarefa.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString TabelaInconsistencia = QStringLiteral("VTQTBG18_INCONSISTENCIA_ARQUIVO");
constexpr int InconsistenciasCadastro = 3;
constexpr qint64 PassoProgresso = 1000;

const char* const TodasTabelas[] = {
    "VTQTBG02_EMPRESA",
    "VTQTBG01_ABERTURA_RECOLHIMENTO",
    "VTQTBG03_EMPREGADO",
    "VTQTBG04_VINCULO_EMPREGATICIO",
    "VTQTBG06_INFORMACAO_RESCISAO",
    "VTQTBG05_ALTERACAO_CADASTRAL",
    "VTQTBG07_COMPLEMENTO_SALDO",
    "VTQTBG10_CONTA_EMPREGADO_FGTS",
    "VTQTBG08_GUIA_TOTALIZADORA",
    "VTQTBG09_GUIA_INDIVIDUAL",
    "VTQTBG13_PROTOCOLO",
    "VTQTBG15_ENVIO_EMPRESA",
    "VTQTBG16_ENVIO_EMPREGADO",
    "VTQTBG14_OCORRENCIA_GUIA",
    "VTQTBG18_INCONSISTENCIA_ARQUIVO",
    "VTQTBT15_DIA_UTIL",
    "VTQTBT16_INDICE_GUIA_RESCISORIA",
    "VTQTBT17_INDICE_SIMPLIFICADO",
    "VTQTBT18_INDICE_PRORATA",
    "VTQTBG19_RESPONSAVEL_HMLGO",
    "VTQTBG20_EMPRESA_HMLGO",
    "VTQTBG21_EMPREGADO_HMLGO",
};
constexpr int TabelasVersao133 = 19;

struct TRenomeacao {
    const char* Tabela;
    const char* Antigo;
    const char* Novo;
};

const TRenomeacao Renomeacoes[] = {
    {"VTQTBG04_VINCULO_EMPREGATICIO", "DT_INCO_AVISO_PRVO", "DT_INICIO_AVISO_PRVO"},
    {"VTQTBG06_INFORMACAO_RESCISAO", "VR_REMUNERACAO_ANTERIOR_RESCISAO", "VR_REMUNERACAO_ANTERIOR_RSCSO"},
    {"VTQTBG09_GUIA_INDIVIDUAL", "VR_REMUNERACAO_ANTERIOR_RESCISAO", "VR_REMUNERACAO_ANTERIOR_RSCSO"},
    {"VTQTBG06_INFORMACAO_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO"},
    {"VTQTBG09_GUIA_INDIVIDUAL", "VR_MULTA_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO"},
    {"VTQTBG18_INCONSISTENCIA_ARQUIVO", "CO_TIPO_INSCRICAO_RSPNL_INCONSISTENCIA", "NU_TIPO_INSCRICAO_RSPNL_INCNA"},
    {"VTQTBG18_INCONSISTENCIA_ARQUIVO", "CO_INSCRICAO_RSPNL_INCONSISTENCIA", "NU_INSCRICAO_RSPNL_INCNA"},
    {"VTQTBG18_INCONSISTENCIA_ARQUIVO", "NO_RAZAO_SOCIAL_RSPNL_INCONSISTENCIA", "NO_RAZAO_SOCIAL_RSPNL_INCNA"},
    {"VTQTBG18_INCONSISTENCIA_ARQUIVO", "CO_TIPO_INSCRICAO_EMPRESA_INCONSISTENCIA", "NU_TIPO_INSCRICAO_EMPRESA"},
    {"VTQTBG18_INCONSISTENCIA_ARQUIVO", "CO_INSCRICAO_INCONSISTENCIA", "NU_INSCRICAO_EMPRESA"},
    {"VTQTBT16_INDICE_GUIA_RESCISORIA", "DT_RECOLHIMENTO_INDICE_RESCISORIA", "DT_RCLTO_INDICE_RESCISORIA"},
    {"VTQTBT17_INDICE_SIMPLIFICADO", "IN_SIMPLIFICADO_1_OPCAO_ATE_0971", "IN_SMPLO_1_OPCAO_ATE_0971"},
    {"VTQTBT17_INDICE_SIMPLIFICADO", "IN_SIMPLIFICADO_2_OPCAO_ATE_0971", "IN_SMPLO_2_OPCAO_ATE_0971"},
    {"VTQTBT17_INDICE_SIMPLIFICADO", "IN_SIMPLIFICADO_1_OPCAO_MAIOR_0971", "IN_SMPLO_1_OPCAO_MAIOR_0971"},
    {"VTQTBT17_INDICE_SIMPLIFICADO", "IN_SIMPLIFICADO_2_OPCAO_MAIOR_0971", "IN_SMPLO_2_OPCAO_MAIOR_0971"},
};

[[noreturn]] void LinhaInvalida(const QString& tabela)
{
    throw Exception(QStringLiteral("Linha inválida no arquivo da tabela ") + tabela);
}

QString Arquivo(const QString& pasta, const QString& tabela)
{
    return QDir(pasta).filePath(tabela + QStringLiteral(".txt"));
}

QString PrimeiraLinha(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine(4096)).trimmed();
}

using InsercaoLiterais::Comando;
using InsercaoLiterais::ExigirColunas;
using InsercaoLiterais::Parametro;

// Positions of the date columns of a version 1.3.3 table file.
std::vector<int> PosicoesDatas(const QString& tabela, const QStringList& colunasAntigas, bool& somenteData)
{
    somenteData = tabela.startsWith(QLatin1String("VTQTBT"));
    int fixas = 0;
    if (tabela == QLatin1String("VTQTBT15_DIA_UTIL"))
        fixas = 1;
    else if (tabela == QLatin1String("VTQTBT16_INDICE_GUIA_RESCISORIA"))
        fixas = 3;
    else if (tabela == QLatin1String("VTQTBT17_INDICE_SIMPLIFICADO")
             || tabela == QLatin1String("VTQTBT18_INDICE_PRORATA"))
        fixas = 2;
    std::vector<int> posicoes;
    for (int i = 0; i < colunasAntigas.size(); ++i) {
        const bool data = somenteData
            ? i < fixas
            : tabela != TabelaInconsistencia && colunasAntigas[i].contains(QLatin1String("DT_"));
        if (data)
            posicoes.push_back(i);
    }
    return posicoes;
}

// A version 1.3.3 date: days since 1 January 1900, the fraction the time of day.
TParametro DataVersao133(const TLiteral& valor, bool somenteData)
{
    if (!valor)
        return Sql::Nulo();
    bool ok = false;
    const double dias = QString(*valor).replace(u',', u'.').toDouble(&ok);
    if (!ok || dias < 0 || dias > 200000)
        throw Exception(QStringLiteral("Data inválida: ") + *valor);
    const TDateTime data = EncodeDate(1900, 1, 1) + dias;
    if (somenteData || valor->size() < 6)
        return Sql::Data(DateOf(data), true);
    return Sql::Data(data, false);
}

} // namespace

TBackup::TBackup(TIbxUtils& banco) : FBanco(banco) { ListarTabelas(false); }

void TBackup::ListarTabelas(bool versao133)
{
    Tabelas.clear();
    const int quantas = versao133 ? TabelasVersao133 : int(std::size(TodasTabelas));
    for (int i = 0; i < quantas; ++i)
        Tabelas << QLatin1String(TodasTabelas[i]);
}

bool TBackup::GravarVersao(const QString& pasta)
{
    TGravadorTabela arquivo(QDir(pasta).filePath(ArquivoVersao));
    arquivo.Escrever(TAtualizacaoBanco::VersaoSistema(FBanco, true));
    return arquivo.Fechar();
}

bool TBackup::ConferirVersao(const QString& pasta, int modo)
{
    const QString caminho = QDir(pasta).filePath(ArquivoVersao);
    if (!QFileInfo::exists(caminho))
        return false;
    const QString linha = PrimeiraLinha(caminho);
    VersaoBackup = linha.left(5).trimmed();
    if (modo == 1)
        return VersaoBackup == QLatin1String("1.3.3");
    MesmaVersao = VersaoBackup == TAtualizacaoBanco::VersaoSistema(FBanco, false).trimmed()
        && linha == TAtualizacaoBanco::VersaoSistema(FBanco, true).trimmed();
    return MesmaVersao;
}

QStringList TBackup::NomesArquivos() const
{
    QStringList nomes;
    for (const QString& t : Tabelas)
        nomes << t + QStringLiteral(".txt");
    return nomes << ArquivoVersao;
}

void TBackup::ApagarArquivos(const QString& pasta) const
{
    for (const QString& nome : NomesArquivos())
        ArquivosSeguros::RemoverArquivo(QDir(pasta).filePath(nome));
}

void TBackup::VerificarPasta(const QString& pasta) const
{
    if (!QFileInfo(pasta).isDir())
        throw Exception(QStringLiteral("Diretório não exite."));
}

bool TBackup::ExportarTabelas(const QString& pasta)
{
    VerificarPasta(pasta);
    if (!GravarVersao(pasta))
        throw Exception(QStringLiteral("Erro ao criar arquivo de versão"));
    // One transaction: every table as it stood at one moment.
    TUnidadeTrabalho unidade(FBanco);
    bool todas = true;
    for (const QString& tabela : std::as_const(Tabelas)) {
        if (Controle)
            Controle->VerificarCancelamento();
        TGravadorTabela arquivo(Arquivo(pasta, tabela));
        qint64 linhas = 0;
        ExtracaoDados::ExtrairInsercoes(FBanco, tabela, [&](const QString& linha) {
            arquivo.Escrever(linha);
            if (++linhas % PassoProgresso == 0)
                Progredir(tabela, linhas);
        });
        todas = arquivo.Fechar() && todas;
    }
    unidade.Confirmar();
    return todas;
}

bool TBackup::ArquivosCompletos(const QString& pasta) const
{
    for (const QString& tabela : Tabelas)
        if (!QFileInfo::exists(Arquivo(pasta, tabela)))
            return false;
    return true;
}

void TBackup::EsvaziarTabelas()
{
    for (auto t = Tabelas.crbegin(); t != Tabelas.crend(); ++t)
        FBanco.ExecuteSQL(QStringLiteral("DELETE FROM ") + *t);
}

bool TBackup::EstruturaAlterada(const QString& tabela, const QStringList& colunas)
{
    for (const QString& atual : ExtracaoDados::ColunasTabela(FBanco, tabela))
        if (!colunas.contains(atual.trimmed()))
            return true;
    return false;
}

void TBackup::Progredir(const QString& tabela, qint64 linhas) const
{
    if (AoProgredir)
        AoProgredir(tabela, linhas);
}

void TBackup::RestaurarTabela(const QString& pasta, const QString& tabela)
{
    const QStringList atuais = ExtracaoDados::ColunasTabela(FBanco, tabela);
    QStringList colunas;
    QString sql;
    qint64 linhas = 0;
    Progredir(tabela, 0);
    LerEntradasTabela(Arquivo(pasta, tabela), [&](const QString& entrada) {
        const auto comando = LerComandoInsercao(entrada);
        // Only rows of this very table are accepted: a line is data, never a
        // statement of its own.
        if (!comando || comando->Tabela != tabela)
            LinhaInvalida(tabela);
        // Each row names its own columns: a row that leaves out a current
        // column is judged so even when the rows before it named them all.
        if (comando->Colunas != colunas) {
            if (EstruturaAlterada(tabela, comando->Colunas)) {
                TabelaAlterada = true;
                throw Exception(QStringLiteral("Estrutura da tabela alterada."));
            }
            ExigirColunas(tabela, comando->Colunas, atuais);
            colunas = comando->Colunas;
            sql = Comando(tabela, colunas);
        }
        TParametros valores;
        for (const TLiteral& v : comando->Valores)
            valores.push_back(Parametro(v));
        FBanco.ExecuteSQL(sql, valores);
        if (++linhas % PassoProgresso == 0)
            Progredir(tabela, linhas);
    });
}

QStringList TBackup::RenomearColunas(const QString& tabela, QStringList colunas)
{
    for (const TRenomeacao& r : Renomeacoes)
        if (tabela == QLatin1String(r.Tabela))
            for (QString& c : colunas)
                if (c == QLatin1String(r.Antigo))
                    c = QLatin1String(r.Novo);
    return colunas;
}

void TBackup::RestaurarTabela133(const QString& pasta, const QString& tabela)
{
    const QStringList atuais = ExtracaoDados::ColunasTabela(FBanco, tabela);
    const bool inconsistencias = tabela == TabelaInconsistencia;
    QStringList colunas;
    std::vector<int> datas;
    bool somenteData = false;
    QString sql;
    qint64 linhas = 0;
    Progredir(tabela, 0);
    LerEntradasTabela(Arquivo(pasta, tabela), [&](const QString& entrada) {
        const auto lista = LerListaLiterais(entrada);
        if (!lista)
            LinhaInvalida(tabela);
        if (sql.isEmpty()) {
            QStringList antigas;
            for (const TLiteral& nome : lista->Valores) {
                if (!nome)
                    LinhaInvalida(tabela);
                antigas << nome->trimmed().toUpper();
            }
            datas = PosicoesDatas(tabela, antigas, somenteData);
            colunas = RenomearColunas(tabela, antigas);
            ExigirColunas(tabela, colunas, atuais);
            // The inconsistency key comes from its generator, as every finding's does.
            sql = inconsistencias ? Comando(tabela, colunas, QStringLiteral("NU_INCONSISTENCIA, "),
                                            QStringLiteral("GEN_ID(GEN_VTQTBG18_ARQUIVO_ID, 1), "))
                                  : Comando(tabela, colunas);
            return;
        }
        if (lista->Valores.size() != size_t(colunas.size()))
            LinhaInvalida(tabela);
        TParametros valores;
        for (int i = 0; i < colunas.size(); ++i) {
            const bool data = std::find(datas.cbegin(), datas.cend(), i) != datas.cend();
            valores.push_back(data ? DataVersao133(lista->Valores[i], somenteData) : Parametro(lista->Valores[i]));
        }
        FBanco.ExecuteSQL(sql, valores);
        if (++linhas % PassoProgresso == 0)
            Progredir(tabela, linhas);
    });
}

void TBackup::ConferirRegistros()
{
    TVinculo vinculos(FBanco);
    if (!ConferirCadastro) {
        // Nothing unchecked stays in the movement.
        vinculos.GravarValidacao(true, true);
        return;
    }
    ExcluirInconsistencias(FBanco, InconsistenciasCadastro);
    vinculos.CarregarTodosVinculos();
    TRetValidaCadastro retorno;
    vinculos.ValidarCadastro(true, nullptr, retorno);
    HaInconsistencias = retorno.Inconsistente;
}

// Keys issued after a restore must not collide with restored ones; the
// generators only ever move forward.
void TBackup::AvancarGeradores()
{
    auto avancar = [this](const QString& gerador, qint64 maior) {
        auto ds = FBanco.OpenQuery(QStringLiteral("SELECT GEN_ID(") + gerador
                                   + QStringLiteral(", 0) FROM RDB$DATABASE"));
        const qint64 atual = ds->Fields(0).AsInt64();
        if (maior > atual)
            FBanco.OpenQuery(QStringLiteral("SELECT GEN_ID(") + gerador
                                 + QStringLiteral(", CAST(? AS BIGINT)) FROM RDB$DATABASE"),
                             {Sql::Numero(maior - atual)});
    };
    auto maximo = FBanco.OpenQuery(QStringLiteral("SELECT MAX(NU_INCONSISTENCIA) FROM ") + TabelaInconsistencia);
    avancar(QStringLiteral("GEN_VTQTBG18_ARQUIVO_ID"), maximo->Fields(0).AsInt64());
    qint64 maiorIdentificador = 0;
    auto ids = FBanco.OpenQuery(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM VTQTBG19_RESPONSAVEL_HMLGO"));
    for (ids->First(); !ids->Eof(); ids->Next()) {
        bool ok = false;
        const qint64 n = ids->Fields(0).AsString().trimmed().toLongLong(&ok);
        if (ok)
            maiorIdentificador = std::max(maiorIdentificador, n);
    }
    avancar(QStringLiteral("S_VTQTBG19_RESPONSAVEL_HMLGO"), maiorIdentificador);
}

void TBackup::Restaurar(const QString& pasta)
{
    try {
        TUnidadeTrabalho unidade(FBanco);
        VerificarPasta(pasta);
        if (!ArquivosCompletos(pasta))
            throw Exception(QStringLiteral("Arquivo de Backup inválido."));
        EsvaziarTabelas();
        for (const QString& tabela : std::as_const(Tabelas))
            RestaurarTabela(pasta, tabela);
        if (!MesmaVersao)
            ConferirRegistros();
        AvancarGeradores();
        unidade.Confirmar();
    } catch (const EBancoDados& e) {
        // A row another workstation holds is no fault of the backup.
        if (e.Conflito())
            throw;
        TUtilitarios::RegistrarErro(e);
        throw ENegocio::ComCodigo(TabelaAlterada ? QStringLiteral("990479") : QStringLiteral("990104"));
    } catch (const std::exception& e) {
        TUtilitarios::RegistrarErro(e);
        throw ENegocio::ComCodigo(TabelaAlterada ? QStringLiteral("990479") : QStringLiteral("990104"));
    }
}

void TBackup::RestaurarVersao133(const QString& pasta)
{
    try {
        ListarTabelas(true);
        TUnidadeTrabalho unidade(FBanco);
        VerificarPasta(pasta);
        if (!ArquivosCompletos(pasta))
            throw Exception(QStringLiteral("Arquivo de Backup inválido."));
        EsvaziarTabelas();
        for (const QString& tabela : std::as_const(Tabelas))
            RestaurarTabela133(pasta, tabela);
        AvancarGeradores();
        unidade.Confirmar();
    } catch (const EBancoDados& e) {
        // A row another workstation holds is no fault of the backup.
        if (e.Conflito())
            throw;
        TUtilitarios::RegistrarErro(e);
        throw ENegocio::ComCodigo(QStringLiteral("990104"));
    } catch (const std::exception& e) {
        TUtilitarios::RegistrarErro(e);
        throw ENegocio::ComCodigo(QStringLiteral("990104"));
    }
}
