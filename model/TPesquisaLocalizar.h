#pragma once

#include "util/Datas.h"

#include <QString>
#include <QStringList>
#include <vector>

class TIbxUtils;

// What the general search looks for, and by which key.
enum class TAlvoLocalizar { Empresa, Trabalhador };
enum class TChaveLocalizar { Nome, CNPJ, CEI, PIS };

// One result of the general search: a company (kind 0) or a worker's bond (kind 1).
struct TRecInscricao {
    int Tipo = 0;          // 0 company, 1 worker bond
    int TipoInscricao = 0; // 1 CNPJ, 2 CEI (of the bond's company for a worker)
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataNula;

    bool Escolhido() const { return TipoInscricao > 0 && Inscricao > 0; }
};

struct TLinhaLocalizar {
    QStringList Colunas; // as the result grid shows them
    TRecInscricao Resultado;
};

// The general search's query, read a page at a time so that a search that
// matches tens of thousands of bonds never loads them all. Every value is a
// bound parameter; a name is matched as plain text (no wildcards).
class TPesquisaLocalizar {
public:
    // CNPJ and CEI always search companies; PIS/PASEP always workers.
    TPesquisaLocalizar(TIbxUtils& banco, TAlvoLocalizar alvo, TChaveLocalizar chave, const QString& conteudo);

    TAlvoLocalizar Alvo() const { return FAlvo; }
    static QStringList Cabecalhos(TAlvoLocalizar alvo);
    // At most `quantidade` rows from row `inicio` (0-based), in the search's order.
    std::vector<TLinhaLocalizar> Linhas(int inicio, int quantidade) const;

private:
    TIbxUtils& FBanco;
    TAlvoLocalizar FAlvo;
    TChaveLocalizar FChave;
    QString FConteudo;

    std::vector<TLinhaLocalizar> Empresas(int inicio, int quantidade) const;
    std::vector<TLinhaLocalizar> Trabalhadores(int inicio, int quantidade) const;
};
