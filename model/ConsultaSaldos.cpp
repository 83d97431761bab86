/*
 * Builds the plain value lists of the loaded-balance consultation. Each function loads a TEmpresa
 * or a TContaSaldoTrabalhador over the given connection and copies every fetched row into a list,
 * so the caller keeps values rather than a positioned business object.
 */
#include "model/ConsultaSaldos.h"

#include "model/TEmpresa.h"

namespace ConsultaSaldos {

namespace {

// Walks from the current row rather than calling Primeiro, so the caller's load must leave the
// object at its first row. Each row is copied through its TValoresConta base.
QList<TValoresConta> Valores(TContaSaldoTrabalhador& contas)
{
    QList<TValoresConta> lista;
    for (; !contas.Fim(); contas.Proximo())
        lista << static_cast<const TValoresConta&>(contas);
    return lista;
}

} // namespace

QList<TEmpresaSaldo> Empresas(TIbxUtils& banco, qint64 pis)
{
    TEmpresa empresa(banco);
    // A pis of 0 or below makes the second argument true, which is the every-company case. A
    // positive pis is passed on as the filter.
    empresa.CarregarComSaldo(0, pis <= 0, QString(), pis, 0);
    QList<TEmpresaSaldo> lista;
    for (empresa.Primeiro(); !empresa.Fim(); empresa.Proximo())
        lista << TEmpresaSaldo{empresa.TipoInscricao, empresa.InscricaoNumero(), empresa.RazaoSocial.toUpper(),
                               empresa.SaldoEmpresa};
    return lista;
}

QList<TValoresConta> Contas(TIbxUtils& banco, int tipo, qint64 inscricao)
{
    TContaSaldoTrabalhador contas(banco);
    contas.TipoInscricao = tipo;
    contas.Inscricao = inscricao;
    contas.CarregarDaEmpresa(QStringLiteral("CTAEPR.NO_EMPREGADO"));
    return Valores(contas);
}

QList<TValoresConta> ContasDoPIS(TIbxUtils& banco, qint64 pis)
{
    TContaSaldoTrabalhador contas(banco);
    contas.CarregarPorPIS(QStringLiteral("CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO"), pis);
    return Valores(contas);
}

QList<TValoresConta> ContasDoVinculo(TIbxUtils& banco, const TChaveVinculo& chave)
{
    TContaSaldoTrabalhador contas(banco);
    contas.DefinirChave(chave);
    contas.CarregarDoVinculo();
    return Valores(contas);
}

} // namespace ConsultaSaldos
