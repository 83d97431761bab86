#pragma once

#include "reports/TListagem.h"

#include <QList>

class TIbxUtils;

// What the occurrence report covers: one loaded file whole, some of its
// companies, or some workers of one of its companies.
struct TSelecaoOcorrencia {
    QString Arquivo;
    QList<int> Empresas;      // company lines; empty: every company of the file
    QList<int> Trabalhadores; // worker lines of the one company in Empresas; empty: all
};

// The order of the report inside the file: a column of the company grid and
// one of the worker grid (-1: the order of the file).
struct TOrdemOcorrencia {
    enum TEmpresa { EmpInscricao, EmpRazao, EmpIdentificador };
    enum TTrabalhador { TrabPIS, TrabNome, TrabAdmissao, TrabCategoria };
    int Empresa = -1;
    bool EmpresaDecrescente = false;
    int Trabalhador = -1;
    bool TrabalhadorDecrescente = false;
};

// "RELATÓRIO DE MOVIMENTAÇÕES ACATADAS" (or "REJEITADAS"), landscape: the
// responsible party's answer, a heading per company with the operator's
// message, and one row per worker the operator said something about, with
// the identification key and the expected payment date when accepted.
class TRelOcorrenciaChaveIdentificacao {
public:
    explicit TRelOcorrenciaChaveIdentificacao(TIbxUtils& banco);

    // Raises ENegocio "RE0086" when the selection has no rows.
    TListagem Montar(const TSelecaoOcorrencia& selecao, const TOrdemOcorrencia& ordem = {});

    // A key of 22 digits in groups of 1, 11, 8 and 2; otherwise of 2, 11, 8 and 2.
    static QString ChaveFormatada(const QString& chave);
    // Each "MOTIVO:" (any case) starts a line of its own, as "MOTIVO".
    static QString QuebrarMotivos(const QString& mensagem);

private:
    TIbxUtils& FBanco;
};
