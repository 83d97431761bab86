#pragma once

#include <QString>
#include <QStringList>

class TIbxUtils;

// Brings an older database up to the current version, once per start. Each
// step runs when the version, read afresh, lies in its range (text comparison,
// lower bound included); a step whose statement fails is abandoned by Aplicar
// without a message, written to the error log, and the next one still runs.
// Steps 1 and 2 commit the version row before their structural statements, so
// a failure there is not retried at the next start.
class TAtualizacaoBanco {
public:
    explicit TAtualizacaoBanco(TIbxUtils& banco) : FBanco(banco) {}

    // Every step in order; the technical texts of the steps that failed.
    QStringList Aplicar();
    // Trimmed version of the row with the latest date; empty without rows.
    QString VersaoAtual() const;
    // The system's version as shown: the trimmed version and a blank; with
    // the date also " - " and its "dd/mm/yyyy". Empty without rows.
    static QString VersaoSistema(TIbxUtils& banco, bool comData);

    // Each step: false when the version is outside its range; a failing
    // statement raises EBancoDados, its unit of work rolled back.
    bool Passo1(); // "2.0.0" up to below "2.0.2"
    bool Passo2(); // "2.0.2" up to below "2.0.3"
    bool Passo3(); // "2.0.3" up to below "2.0.5"
    // Catalogue messages added after the version was delivered, inserted when
    // missing in any version; false when none was missing.
    bool MensagensNovas();
    // The official name of every activity code, for a database delivered
    // with the bare codes: the column when missing, then the name of each
    // code that has none and is in the shipped list; in any version. False
    // when nothing was missing.
    bool DescricoesCNAE();
    // The index by which a returned guide finds the companies sent with its
    // typeable line, for a database delivered without it; in any version.
    // False when it was there.
    bool IndiceCodigoBarrasEnvio();

private:
    bool NaFaixa(const QString& de, const QString& ate) const;
    void GravarVersao(const QString& versao, const QString& data);
    // Commits the new version row first, then runs the statements each
    // committing by itself; a failure leaves the rest of the step undone.
    bool VersaoDepoisEstrutura(const QString& versao, const QString& data, const QStringList& comandos);
    TIbxUtils& FBanco;
};
