#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TIbxUtils;

// The index archive "IND_DRAV.ZIP": four data files of rows for the index
// tables, each with a control file made from its modification time. The
// import replaces the four tables whole, removes the open movement (its dates
// followed the old indices) and recomputes every balance complement, all in
// one transaction.
class TImportacaoIndices {
public:
    using TProgresso = std::function<void(const QString& etapa)>;

    // `pastaTrabalho` receives the extracted files while the import runs.
    TImportacaoIndices(TIbxUtils& banco, QString pastaTrabalho);

    // Raises ENegocio "TI0192", its cause in the technical text, for an
    // archive that cannot be read, a member outside the eight, a data file its
    // control file was not made for or a line that is not a row of its table;
    // a failure of the database or of the recomputation goes up as it is.
    // Nothing has changed then. The extracted files are removed in every case.
    void Importar(const QString& arquivo, const TProgresso& progresso = {});

    // The eight member names: the four data files, then their control files.
    static QStringList Membros();
    // Whether the file picker accepts a file by its name ("IND_DRAV.ZIP" in any
    // case, or "IndicesDRAV.zip" exactly).
    static bool NomeAceito(const QString& caminho);

private:
    void ConferirMembros(const QString& arquivo) const;
    void Extrair(const QString& arquivo) const;
    void ConferirControles() const;
    void CarregarTabelas(const TProgresso& progresso);
    void CarregarTabela(const QString& membro, const QString& tabela);
    void RefazerMovimento();
    void RemoverExtraidos() const;

    TIbxUtils& FBanco;
    QString FPasta;
};
