#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TControleTarefa;
class TIbxUtils;

// Saving the content of the system's tables to table files and restoring it
// from them, in one transaction. The archive around the files is the
// business of OperacoesBackup.
class TBackup {
public:
    explicit TBackup(TIbxUtils& banco);

    // The tables saved and restored, parents before children.
    QStringList Tabelas;
    // The first five characters of the archive's version line.
    QString VersaoBackup;
    // The archive's version line equals the current one.
    bool MesmaVersao = false;
    // A table's current columns are not all in its file.
    bool TabelaAlterada = false;
    // The user's choice when the archive comes from another version: check
    // the restored registrations (true) or flag every bond inconsistent.
    bool ConferirCadastro = false;
    // The registration check found inconsistencies.
    bool HaInconsistencias = false;

    // Reports the table being written or read and its row count so far.
    std::function<void(const QString& tabela, qint64 linhas)> AoProgredir;
    // When set, ExportarTabelas stops before a table once it is cancelled.
    const TControleTarefa* Controle = nullptr;

    static inline const QString ArquivoVersao = QStringLiteral("VERSAO.txt");

    // The 19 tables of a version 1.3.3 archive, or all 22.
    void ListarTabelas(bool versao133);
    bool GravarVersao(const QString& pasta);
    // Mode 0: the archive comes from this very version (kept in MesmaVersao);
    // mode 1: the archive is version 1.3.3.
    bool ConferirVersao(const QString& pasta, int modo);
    void ApagarArquivos(const QString& pasta) const;
    // The names of the files of the listed tables and of the version.
    QStringList NomesArquivos() const;
    // Writes the file of every listed table; false when one could not be
    // written (the others are still written). Raises when the folder does not
    // exist or the version cannot be written.
    bool ExportarTabelas(const QString& pasta);
    bool ArquivosCompletos(const QString& pasta) const;
    void EsvaziarTabelas();
    // Whether a current column of the table is missing from `colunas`.
    bool EstruturaAlterada(const QString& tabela, const QStringList& colunas);
    // Replace every listed table with the files' rows in one transaction. A
    // failure rolls everything back and raises ENegocio: 990479 when a table's
    // structure changed, 990104 otherwise.
    void Restaurar(const QString& pasta);
    void RestaurarVersao133(const QString& pasta);
    // Gives the column names of a version 1.3.3 table file their current names.
    static QStringList RenomearColunas(const QString& tabela, QStringList colunas);

private:
    TIbxUtils& FBanco;
    void VerificarPasta(const QString& pasta) const;
    void RestaurarTabela(const QString& pasta, const QString& tabela);
    void RestaurarTabela133(const QString& pasta, const QString& tabela);
    void ConferirRegistros();
    void AvancarGeradores();
    void Progredir(const QString& tabela, qint64 linhas) const;
};
