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

// Base of every exchange file: its lines read in bounded memory, the
// findings recorded against it and the prefix of the messages it reports.
// Made for one run and opened at most once.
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
    // Limits past which a file is rejected whole.
    TLimitesLeitura Limites;

    void Inicializar() override;
    void Limpar() override;

    bool Aberto() const { return FAberto; }
    // 'L' while open for reading.
    QChar Modo() const { return FModo; }

    // False when there is no name, its folder does not exist, or (when asked)
    // the file is already open.
    bool ValidarArquivo(bool verificarAberto) const;
    // Reads the whole file into Linhas and marks it open. False when it cannot
    // be read or breaks the limits; Linhas is then empty and the caller records
    // that the file could not be opened.
    bool AbrirLeitura();
    // The same for a received file's bytes; NomeArquivo only names it.
    bool AbrirConteudo(const QByteArray& bytes);
    // Reloads Linhas from NomeArquivo; false when the file is rejected.
    bool CarregarLinhas();
    void Fechar();

    // Deletes the stored findings of this file kind: a report shows the last run only.
    virtual void LimparInconsistencias();
    // Stores a finding of this file kind; CodigoErro becomes its number
    // ("0151"). A number missing from the catalogue stores nothing, leaves
    // "0396" and raises ENegocio with it, which ends the run.
    virtual void GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha);

    // The format error of a date field of a file ("ddmmyyyy"): "0212" for a
    // text that is not a number, empty otherwise. A number that names no day
    // (31/02) is no format error: the field's own rule tells it with its code.
    static QString ErroFormatoData(const QString& texto);

    // The run of a file kind: loaders import, the generator and the key
    // occurrence file execute. The success of the run.
    virtual bool Importar() = 0;
    virtual bool Executar() = 0;

    // What the last run left for the caller to tell, in order.
    const TAvisos& Avisos() const { return FAvisos; }

protected:
    int ContadorLinhas = 0;
    int ContadorRegistros = 0;
    TAvisos FAvisos;

private:
    bool Abrir(const std::optional<QStringList>& linhas);
    std::unique_ptr<TInconsistencia> FInconsistencia;
    bool FAberto = false;
    QChar FModo;
};
