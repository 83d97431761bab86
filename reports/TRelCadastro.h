#pragma once

#include "reports/TListagem.h"

#include <QList>
#include <QPair>

class TIbxUtils;

// Order of the workers' listing within each company.
enum class TOrdemTrabalhadores { PIS = 0, Nome = 1, Admissao = 2, Categoria = 3 };
// Order of the companies in the workers' listing.
enum class TOrdemEmpresas { Inscricao, Nome };

// The registration listings for checking: companies, workers and the
// registration changes confirmed by the operator. Each raises ENegocio
// "RE0086" when it has no rows.
class TRelCadastro {
public:
    explicit TRelCadastro(TIbxUtils& banco);

    TListagem Empresas();
    // The workers of the chosen companies (type, inscription); all companies
    // when the list is empty.
    TListagem Trabalhadores(const QList<QPair<int, qint64>>& empresas, TOrdemTrabalhadores ordem,
                            TOrdemEmpresas ordemEmpresas = TOrdemEmpresas::Inscricao);
    TListagem AlteracaoCadastral();

private:
    TIbxUtils& FBanco;
    TListagem Base(const QString& titulo, const QString& subtitulo) const;
};

// "RESPONSÁVEL: " and the registered responsible party's inscription and name;
// the listings that name the responsible party share it.
QString LinhaResponsavel(TIbxUtils& banco);
