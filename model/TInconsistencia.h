#pragma once

#include "db/TNegocio.h"
#include "util/Datas.h"

// Kinds of file an inconsistency belongs to.
enum TTipoArquivoInconsistencia {
    InconsistenciaFolha = 1,         // payroll import file
    InconsistenciaSaldo = 2,         // balance load file
    InconsistenciaMovimento = 3,     // participation, closing, calculation, collection file
    InconsistenciaChave = 4,         // identification key occurrence file
    InconsistenciaGuiaProcessada = 5 // processed guide file
};

// One finding of a check, stored in the inconsistency register. The texts
// come from imported files as they were read and are stored as they are.
class TInconsistencia : public TNegocio {
public:
    // Results of Incluir; a database failure raises EBancoDados.
    static constexpr int Gravada = 1;
    static constexpr int MensagemInexistente = 396;
    static constexpr int TamanhoConteudo = 70;

    explicit TInconsistencia(TIbxUtils& banco);

    int NumeroInconsistencia = 0;
    int NumeroMensagem = 0;
    int NumeroArquivo = 0;
    QString Registro;
    int LinhaErro = 0;
    QString ConteudoCampo;
    QString TipoInscricaoResponsavel, InscricaoResponsavel, NomeResponsavel;
    QString TipoInscricaoEmpresa, InscricaoEmpresa, NomeEmpresa;
    QString PIS;
    QString DataAdmissao; // "ddmmyyyy"
    QString Categoria;
    QString NomeEmpregado;
    QString FiltroArquivo;

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    int Incluir();
    // Records a finding of the collection movement; the result of Incluir.
    int IncluirMovimento(const QString& codigo, const QString& tipoResponsavel, const QString& nomeEmpregado,
                         const QString& dataAdmissao, const QString& categoria, const QString& pis,
                         const QString& nomeEmpresa, const QString& inscricaoEmpresa, const QString& tipoEmpresa,
                         const QString& nomeResponsavel, const QString& inscricaoResponsavel);
    // Deletes every finding of the file type NumeroArquivo.
    void Excluir();
    // Loads the findings of a file type ("" for all); whether there is any.
    bool Listar(const QString& tipo);

    // The content as stored: cut or padded with blanks to 70 characters.
    static QString ConteudoAjustado(const QString& conteudo);
    // A finding's message text with its "&" filled: 201 takes the short
    // prorata window of the edital in each, 372 the competence of the
    // content ("MMYYYY") and then the edital's date.
    static QString PreencherMensagem(int numero, QString texto, const QString& conteudo,
                                     TDateTime dataEditalProrata);
};

// Deletes every stored finding of a file type (none stored is no failure).
void ExcluirInconsistencias(TIbxUtils& banco, int tipoArquivo);
