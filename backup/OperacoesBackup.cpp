#include "backup/OperacoesBackup.h"

#include "backup/TBackup.h"
#include "db/ConsultasBanco.h"
#include "util/ArquivoZip.h"
#include "util/Caminhos.h"
#include "util/ArquivosSeguros.h"
#include "util/Credenciais.h"
#include "util/ENegocio.h"
#include "util/TControleTarefa.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFileInfo>

namespace {

void CriarPasta(const QString& pasta, const QString& codigo)
{
    if (!QDir().mkpath(pasta))
        throw ENegocio::ComCodigo(codigo);
}

// The scratch folder holds the tables in the clear: it must be ours.
void CriarPastaTemporaria(const QString& pasta)
{
    ArquivosSeguros::ConferirPastaTemporaria(pasta);
    if (!ArquivosSeguros::CriarPastaPrivada(pasta))
        throw ENegocio::ComCodigo(QStringLiteral("990227"));
}

// The scratch files of a run go in every case, success or failure.
struct TLimpezaTemporaria {
    const TBackup& Backup;
    ~TLimpezaTemporaria() { Backup.ApagarArquivos(PastaTemporaria()); }
};

QStringList Caminhos(const QString& pasta, const QStringList& nomes)
{
    QStringList caminhos;
    for (const QString& nome : nomes)
        caminhos << QDir(pasta).filePath(nome);
    return caminhos;
}

void Informar(const OperacoesBackup::TProgresso& progresso, const QString& texto)
{
    if (progresso)
        progresso(texto);
}

void LigarProgresso(TBackup& backup, const OperacoesBackup::TProgresso& progresso)
{
    if (progresso)
        backup.AoProgredir = [progresso](const QString& tabela, qint64 linhas) {
            progresso(tabela + QStringLiteral(": ") + QString::number(linhas) + QStringLiteral(" linhas"));
        };
}

} // namespace

QString OperacoesBackup::PastaBackup() { return PastaKVTA() + QStringLiteral("/Backup"); }

QString OperacoesBackup::ArquivoProposto(TIbxUtils& banco)
{
    return PastaBackup() + QStringLiteral("/DRAV_db_")
        + FormatDateTime(QStringLiteral("yyyymmddhhnn"), ConsultasBanco::DataHoraServidor(banco, true))
        + QStringLiteral(".zip");
}

void OperacoesBackup::CriarPastaBackup() { CriarPasta(PastaBackup(), QStringLiteral("990137")); }

void OperacoesBackup::FazerBackup(TIbxUtils& banco, const QString& arquivo, const TProgresso& progresso,
                                  const TControleTarefa* controle)
{
    // Told as it is, before a table is written: never relabelled as a failed backup.
    ArquivosSeguros::ConferirDestino(arquivo);
    const QString temporaria = PastaTemporaria();
    CriarPastaTemporaria(temporaria);
    TBackup backup(banco);
    backup.Controle = controle;
    LigarProgresso(backup, progresso);
    TLimpezaTemporaria limpeza{backup};
    try {
        Informar(progresso, QStringLiteral("Aguarde geração do Backup!"));
        backup.ApagarArquivos(temporaria);
        if (!backup.ExportarTabelas(temporaria))
            throw Exception(QStringLiteral("Uma tabela não pôde ser gravada"));
        Informar(progresso, QStringLiteral("Aguarde compactação do Backup!"));
        if (controle)
            controle->VerificarCancelamento();
        ArquivoZip::Compactar(Caminhos(temporaria, backup.NomesArquivos()), arquivo, Credenciais::Senha);
    } catch (const EArquivo&) {
        // A full disk or a read-only folder is told as it is: the database is fine.
        throw;
    } catch (const ETarefaCancelada&) {
        throw;
    } catch (const std::exception& e) {
        TUtilitarios::RegistrarErro(e);
        throw ENegocio::ComCodigo(QStringLiteral("990107"));
    }
}

OperacoesBackup::TResultadoRestauracao OperacoesBackup::RestaurarBackup(TIbxUtils& banco, const QString& arquivo,
                                                                        TModoRestauracao modo,
                                                                        const std::function<bool()>& conferirCadastro,
                                                                        const TProgresso& progresso)
{
    const bool versao133 = modo == TModoRestauracao::Versao133;
    TBackup backup(banco);
    backup.ListarTabelas(versao133);
    LigarProgresso(backup, progresso);
    Informar(progresso, QStringLiteral("Aguarde validação do Backup!"));
    if (!ArquivosSeguros::ArquivoComum(arquivo))
        throw ENegocio::ComCodigo(QStringLiteral("990251"));
    const QString temporaria = PastaTemporaria();
    CriarPastaTemporaria(temporaria);
    TLimpezaTemporaria limpeza{backup};
    backup.ApagarArquivos(temporaria);
    try {
        // Only the files a backup holds are taken, flat into the scratch folder.
        if (ArquivoZip::Extrair(arquivo, temporaria, Credenciais::Senha, backup.NomesArquivos()).isEmpty())
            throw Exception(QStringLiteral("Nada foi extraído do arquivo de backup"));
    } catch (const EArquivo& e) {
        // The scratch folder failed, not the backup: never call a good backup invalid.
        throw EArquivo(QStringLiteral("A pasta temporária %1 não pôde receber o backup. %2 O arquivo de backup "
                                      "não foi julgado e segue como estava.")
                           .arg(QDir::toNativeSeparators(temporaria), e.Message()));
    } catch (const std::exception& e) {
        TUtilitarios::RegistrarErro(e);
        throw ENegocio::ComCodigo(QStringLiteral("990104"));
    }
    Informar(progresso, QStringLiteral("Aguarde restauração do Backup!"));
    if (versao133) {
        if (!backup.ConferirVersao(temporaria, 1))
            throw ENegocio::ComCodigo(QStringLiteral("990104"));
        backup.RestaurarVersao133(temporaria);
        return {};
    }
    if (!backup.ConferirVersao(temporaria, 0))
        backup.ConferirCadastro = conferirCadastro && conferirCadastro();
    backup.Restaurar(temporaria);
    return {backup.HaInconsistencias};
}
