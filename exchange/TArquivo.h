#pragma once

#include "db/TNegocio.h"
#include "exchange/LinhasTroca.h"
#include "util/Avisos.h"

#include <QStringList>
#include <memory>

class TInconsistencia;

// The context of a finding in an exchange file, as the file gave it: the
// field's content, the record type and the worker, company and responsible
// party of the line. Texts are stored as they are; the admission date comes
// as "ddmmyyyy".
struct TDadosInconsistencia {
    QString Conteudo;
    QString Registro;
    QString NomeEmpregado;
    QString DataAdmissao;
    QString Categoria;
    QString PIS;
    QString NomeEmpresa;
    QString InscricaoEmpresa;
    QString TipoInscricaoEmpresa;
    QString NomeResponsavel;
    QString InscricaoResponsavel;
    QString TipoInscricaoResponsavel;
};

// Base of every exchange file, read or written: its name, its lines and the
// findings recorded against it under its kind, with the prefix of the
// messages it reports. The reading side is TArquivoLido; a writer fills
// Linhas and runs by its own command.
class TArquivo : public TNegocio {
public:
    // `numeroArquivo`: the kind under which its findings are stored.
    TArquivo(TIbxUtils& banco, int numeroArquivo, QString prefixoMensagem = {});
    ~TArquivo() override;

    // Full path of the file.
    QString NomeArquivo;
    // Two letters put before the message numbers the file reports ("FE", "SS"), or empty.
    QString PrefixoMensagem;
    int NumeroArquivo;
    QStringList Linhas;

    void Inicializar() override;
    void Limpar() override;

    // Deletes the stored findings of this file kind: a report shows the last run only.
    virtual void LimparInconsistencias();
    // Stores a finding of this file kind; CodigoErro becomes its number
    // ("0151"). A number missing from the catalogue stores nothing, leaves
    // "0396" and raises ENegocio with it, which ends the run.
    virtual void GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha);

    // What the last run left for the caller to tell, in order.
    const TAvisos& Avisos() const { return FAvisos; }

protected:
    int ContadorLinhas = 0;
    int ContadorRegistros = 0;
    TAvisos FAvisos;

private:
    std::unique_ptr<TInconsistencia> FInconsistencia;
};
