/*
 * Upgrades an existing database in place. Aplicar calls six steps in a fixed order. Three of them
 * are gated by the version stored in VTQTBT22_PARAMETRO_SISTEMA; the other three check the schema
 * or the catalogue themselves and act only when something is missing. Each version step stores its
 * target version, which moves the database into the next step's range within the same call. Data
 * changes are grouped in TUnidadeTrabalho units of work, while structural statements run outside
 * them.
 */
#include "db/TAtualizacaoBanco.h"

#include "db/EBancoDados.h"
#include "db/ExtracaoDados.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QHash>
#include <utility>

namespace {

// These are recreated at the end of Passo1, after the key columns change type. The VTQTBG20
// primary key comes before the VTQTBG21 foreign key that references its two columns.
const QString ConstraintsHomologacao[] = {
    QStringLiteral("ALTER TABLE VTQTBG20_EMPRESA_HMLGO ADD CONSTRAINT PK_VTQTBG20_EMPRESA_HMLGO "
                   "PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA)"),
    QStringLiteral("ALTER TABLE VTQTBG20_EMPRESA_HMLGO ADD CONSTRAINT FK_VTQTBG20_FK_VTQTBG_VTQTBG19 "
                   "FOREIGN KEY (NU_IDENTIFICADOR_ARQUIVO) REFERENCES VTQTBG19_RESPONSAVEL_HMLGO "
                   "(NU_IDENTIFICADOR_ARQUIVO) ON UPDATE CASCADE ON DELETE CASCADE"),
    QStringLiteral("ALTER TABLE VTQTBG21_EMPREGADO_HMLGO ADD CONSTRAINT PK_VTQTBG21_EMPREGADO_HMLGO "
                   "PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, NU_LINHA_ARQUIVO_EMPREGADO)"),
    QStringLiteral("ALTER TABLE VTQTBG21_EMPREGADO_HMLGO ADD CONSTRAINT FK_VTQTBG21_FK_VTQTBG_VTQTBG20 "
                   "FOREIGN KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA) REFERENCES "
                   "VTQTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA) "
                   "ON UPDATE CASCADE ON DELETE CASCADE"),
};

// Shared by Passo1 and Passo2, so a database starting at either version gets the wider column.
const QString HomologacaoChar23 = QStringLiteral(
    "ALTER TABLE VTQTBG21_EMPREGADO_HMLGO ALTER COLUMN CO_HOMOLOGACAO_VORNA TYPE CHAR(23)");

struct Ocupacao {
    const char* codigo;
    const char* descricao;
};
constexpr Ocupacao OcupacoesNovas[] = {
    {"001115", "Gestores Publicos"},
    {"002212", "Biomedicos"},
    {"002239", "Terapeutas ocupacionais e afins"},
    {"005135", "Trabalhadores auxiliares nos servicos de alimentacao"},
    {"005136", "Churrasqueiros, pizzaiolos e sushimen"},
    {"005143", "Trabalhadores nos servicos de manutencao de edificacoes"},
    {"005153", "Trabalhadores de atencao, defesa e protecao a pessoas em situacao de risco"},
};

struct Mensagem {
    int numero;
    const char* texto;
};
// MensagensNovas checks each entry by number, so a new entry is inserted at the next start in any
// version. A number that is already stored keeps its stored text.
constexpr Mensagem MensagensAcrescentadas[] = {
    {600,
     "& está em uso em outra estação de trabalho. Nada foi gravado: aguarde a outra estação concluir a "
     "operação e tente novamente."},
};

const QString TabelaCNAE = QStringLiteral("VTQTBT03_ATIVIDADE_CNAE_NIVEL_5");
const QString IndiceCodigoBarras = QStringLiteral("IX_VTQTBG15_CODIGO_BARRAS");

// Code and name of each activity, from the reference rows shipped inside the
// program (the same file the delivered database is built from).
QHash<qint64, QString> NomesAtividades()
{
    QFile arquivo(QStringLiteral(":/dados/VTQTBT03_ATIVIDADE_CNAE_NIVEL_5.tsv"));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Lista de atividades (CNAE) ausente do programa"));
    QHash<qint64, QString> nomes;
    // The first line that is neither a comment nor blank holds the column names; std::exchange
    // yields true for that line only.
    bool cabecalho = true;
    for (const QString& linha : QString::fromUtf8(arquivo.readAll()).split(u'\n')) {
        if (linha.startsWith(u'#') || linha.trimmed().isEmpty())
            continue;
        if (std::exchange(cabecalho, false))
            continue; // the column names
        const QStringList campos = linha.split(u'\t');
        // Lines without a name are skipped. A non-numeric code becomes 0, and a repeated code
        // keeps the last name read.
        if (campos.size() >= 2 && !campos[1].trimmed().isEmpty())
            nomes.insert(campos[0].toLongLong(), campos[1].trimmed());
    }
    return nomes;
}

} // namespace

QString TAtualizacaoBanco::VersaoSistema(TIbxUtils& banco, bool comData)
{
    // Only the first row is read, which is the one with the latest DT_VERSAO_SISTEMA.
    auto ds = banco.OpenQuery(QStringLiteral(
        "SELECT CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM VTQTBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC"));
    if (ds->IsEmpty())
        return {};
    // The trailing blank is kept: "2.0.5" becomes "2.0.5 ", so with the date appended there are
    // two blanks before the dash.
    QString versao = ds->FieldByName(QStringLiteral("CO_VERSAO_SISTEMA")).AsString().trimmed() + u' ';
    if (comData) {
        const QString data = TUtilitarios::DataParaTexto(
            ds->FieldByName(QStringLiteral("DT_VERSAO_SISTEMA")).AsDateTime());
        if (!data.isEmpty())
            versao += QStringLiteral(" - ") + data;
    }
    return versao;
}

// Trims off the blank that VersaoSistema appends, so NaFaixa compares the bare version.
QString TAtualizacaoBanco::VersaoAtual() const { return VersaoSistema(FBanco, false).trimmed(); }

bool TAtualizacaoBanco::NaFaixa(const QString& de, const QString& ate) const
{
    const QString v = VersaoAtual();
    // This is a plain text comparison. "2.0.1" lies in the range from "2.0.0" up to below "2.0.2".
    // An empty version, from a table without rows, sorts below every bound, so no version step
    // runs. A two-digit part such as "2.0.10" sorts below "2.0.2".
    return QString::compare(v, de) >= 0 && QString::compare(v, ate) < 0;
}

void TAtualizacaoBanco::GravarVersao(const QString& versao, const QString& data)
{
    // With no WHERE clause, every row of the parameter table takes the new version and date; the
    // date is bound as text.
    FBanco.ExecuteSQL(
        QStringLiteral("UPDATE  VTQTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = ? ,DT_VERSAO_SISTEMA = ?"),
        {Sql::Texto(versao), Sql::Texto(data)});
}

bool TAtualizacaoBanco::VersaoDepoisEstrutura(const QString& versao, const QString& data, const QStringList& comandos)
{
    {
        // The braces close the unit of work before the loop, so no structural statement runs
        // inside it.
        TUnidadeTrabalho unidade(FBanco);
        GravarVersao(versao, data);
        unidade.Confirmar();
    }
    for (const QString& c : comandos)
        FBanco.ExecuteSQL(c);
    return true;
}

QStringList TAtualizacaoBanco::Aplicar()
{
    // The upgrade is the top level of its steps: a step whose statement fails
    // is abandoned without a message (its unit of work rolled back) but goes
    // to the error log, and the next one still runs, as does the start-up.
    QStringList falhas;
    // Order matters here. Passo2 and Passo3 read the version afresh, so a database at "2.0.0"
    // passes through all three steps in one call and ends at "2.0.5". The steps' boolean results
    // are ignored.
    for (auto passo : {&TAtualizacaoBanco::Passo1, &TAtualizacaoBanco::Passo2, &TAtualizacaoBanco::Passo3,
                       &TAtualizacaoBanco::MensagensNovas, &TAtualizacaoBanco::DescricoesCNAE,
                       &TAtualizacaoBanco::IndiceCodigoBarrasEnvio}) {
        try {
            (this->*passo)();
        } catch (const EBancoDados& e) {
            TUtilitarios::RegistrarErro(e);
            falhas << MensagemExcecao(e);
        }
    }
    return falhas;
}

bool TAtualizacaoBanco::Passo1()
{
    // The four constraints over the NU_LINHA_ARQUIVO_* columns are dropped before those columns
    // become NUMERIC(5, 0), and recreated afterwards from ConstraintsHomologacao.
    if (!NaFaixa(QStringLiteral("2.0.0"), QStringLiteral("2.0.2")))
        return false;
    QStringList comandos{
        QStringLiteral("ALTER TABLE VTQTBG21_EMPREGADO_HMLGO DROP CONSTRAINT PK_VTQTBG21_EMPREGADO_HMLGO"),
        QStringLiteral("ALTER TABLE VTQTBG21_EMPREGADO_HMLGO DROP CONSTRAINT FK_VTQTBG21_FK_VTQTBG_VTQTBG20"),
        QStringLiteral("ALTER TABLE VTQTBG20_EMPRESA_HMLGO DROP CONSTRAINT PK_VTQTBG20_EMPRESA_HMLGO"),
        QStringLiteral("ALTER TABLE VTQTBG20_EMPRESA_HMLGO DROP CONSTRAINT FK_VTQTBG20_FK_VTQTBG_VTQTBG19"),
        QStringLiteral(
            "ALTER TABLE VTQTBG21_EMPREGADO_HMLGO ALTER COLUMN NU_LINHA_ARQUIVO_EMPREGADO TYPE NUMERIC(5, 0)"),
        QStringLiteral("ALTER TABLE VTQTBG21_EMPREGADO_HMLGO ALTER COLUMN NU_LINHA_ARQUIVO_EMPRESA TYPE NUMERIC(5, 0)"),
        QStringLiteral("ALTER TABLE VTQTBG20_EMPRESA_HMLGO ALTER COLUMN NU_LINHA_ARQUIVO_EMPRESA TYPE NUMERIC(5, 0)"),
        HomologacaoChar23,
    };
    for (const QString& c : ConstraintsHomologacao)
        comandos << c;
    return VersaoDepoisEstrutura(QStringLiteral("2.0.2"), QStringLiteral("2007-08-13"), comandos);
}

bool TAtualizacaoBanco::Passo2()
{
    if (!NaFaixa(QStringLiteral("2.0.2"), QStringLiteral("2.0.3")))
        return false;
    return VersaoDepoisEstrutura(QStringLiteral("2.0.3"), QStringLiteral("2008-03-01"), {HomologacaoChar23});
}

bool TAtualizacaoBanco::Passo3()
{
    if (!NaFaixa(QStringLiteral("2.0.3"), QStringLiteral("2.0.5")))
        return false;
    // Unlike Passo1 and Passo2, the version row and the occupation changes share one unit of work.
    // A failure therefore also rolls back the version, and the step runs again at the next start.
    TUnidadeTrabalho unidade(FBanco);
    GravarVersao(QStringLiteral("2.0.5"), QStringLiteral("2017-11-13"));
    FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBT05_OCUPACAO_NIVEL_4 SET  DE_OCUPACAO = ? WHERE CO_CBO = ?"),
                      {Sql::Texto(QStringLiteral("Fonoaudiologos")), Sql::Texto(QStringLiteral("002238"))});
    for (const auto& o : OcupacoesNovas)
        FBanco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT05_OCUPACAO_NIVEL_4 VALUES (?, ?)"),
                          {Sql::Texto(QLatin1String(o.codigo)), Sql::Texto(QString::fromUtf8(o.descricao))});
    unidade.Confirmar();
    return true;
}

bool TAtualizacaoBanco::MensagensNovas()
{
    // Each number is looked up first, so repeated runs insert nothing. The unit is confirmed even
    // when nothing was inserted.
    TUnidadeTrabalho unidade(FBanco);
    bool inseriu = false;
    for (const auto& m : MensagensAcrescentadas) {
        const auto existe = FBanco.OpenQuery(
            QStringLiteral("SELECT 1 FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ?"), {Sql::Numero(m.numero)});
        if (!existe->IsEmpty())
            continue;
        FBanco.ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (?, ?)"),
            {Sql::Numero(m.numero), Sql::Texto(QString::fromUtf8(m.texto))});
        inseriu = true;
    }
    unidade.Confirmar();
    return inseriu;
}

bool TAtualizacaoBanco::DescricoesCNAE()
{
    bool mudou = false;
    if (!ExtracaoDados::ColunasTabela(FBanco, TabelaCNAE).contains(QStringLiteral("DE_ATIVIDADE"))) {
        // A structural statement commits by itself, before the names use it.
        FBanco.ExecuteSQL(QStringLiteral("ALTER TABLE VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 ADD DE_ATIVIDADE VARCHAR(200)"));
        mudou = true;
    }
    QList<qint64> semNome;
    {
        // The codes are gathered in their own block, so this row set object is destroyed before
        // the unit of work opens.
        auto ds = FBanco.OpenQuery(
            QStringLiteral("SELECT NU_IBGE FROM VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE DE_ATIVIDADE IS NULL"));
        for (ds->First(); !ds->Eof(); ds->Next())
            semNome << ds->Fields(0).AsInt64();
    }
    // When every row already has a name, the shipped resource is never read.
    if (semNome.isEmpty())
        return mudou;
    const QHash<qint64, QString> nomes = NomesAtividades();
    TUnidadeTrabalho unidade(FBanco);
    // Only codes found in the resource are updated. mudou is true after the first update, or
    // already true if the column was just added.
    for (const qint64 codigo : std::as_const(semNome)) {
        const auto nome = nomes.constFind(codigo);
        if (nome == nomes.cend())
            continue; // a code of the user's own: left without a name
        FBanco.ExecuteSQL(
            QStringLiteral("UPDATE VTQTBT03_ATIVIDADE_CNAE_NIVEL_5 SET DE_ATIVIDADE = ? WHERE NU_IBGE = ?"),
            {Sql::Texto(*nome), Sql::Numero(codigo)});
        mudou = true;
    }
    unidade.Confirmar();
    return mudou;
}

bool TAtualizacaoBanco::IndiceCodigoBarrasEnvio()
{
    // RDB$INDICES is Firebird's catalogue of indices. The name is compared as stored, and the
    // constant is written in upper case to match.
    const auto existe = FBanco.OpenQuery(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                                         {Sql::TextoLiteral(IndiceCodigoBarras)});
    if (!existe->IsEmpty())
        return false;
    // A structural statement commits by itself.
    FBanco.ExecuteSQL(QStringLiteral("CREATE INDEX ") + IndiceCodigoBarras
                      + QStringLiteral(" ON VTQTBG15_ENVIO_EMPRESA (CO_BARRAS_ENVIO_EMPRESA)"));
    return true;
}
