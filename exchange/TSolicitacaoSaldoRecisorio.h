#pragma once

#include "exchange/TArqFolha.h"
#include "exchange/TArquivo.h"
#include "util/Datas.h"

#include <QList>
#include <memory>

class TComponentePLX;
class TResponsavel;

// One worker bond named by a balance request, with its company. Texts as the
// lists give them: numbers are read as numbers, the admission ("ddmmyyyy")
// and the inscription type are copied.
struct TTrabalhadorSolicitado {
    QString TipoInscricao;
    QString Inscricao;
    QString NomeEmpresa;
    QString PIS;
    QString Categoria;
    QString Admissao; // ddmmyyyy
    QString Nome;
    int Estado = 0; // movement state of the bond, for the lists that show it
};

// The lines of a request and the identifier its header carries.
struct TConteudoSolicitacao {
    QStringList Linhas;
    QString Identificador;
    int Empresas = 0;
};

// The balance request: a 67-character file naming the workers whose FGTS
// balances the operator is asked for, sent as "QES" and registered as a
// protocol of file type 7 with the companies and workers it named.
class TSolicitacaoSaldoRecisorio : public TArquivo {
public:
    static inline const QString TipoEnvio = QStringLiteral("QES");
    static inline const QString DescricaoTipo = QStringLiteral("Solicitação de Saldo Rescisório");

    // `envioLocal`: SELECIONA_ARQUIVO_NEXILO is "N"; the send is simulated and
    // no file leaves the machine.
    TSolicitacaoSaldoRecisorio(TIbxUtils& banco, TComponentePLX& componente, bool envioLocal);
    ~TSolicitacaoSaldoRecisorio() override;

    // The file for the responsible party's type and inscription made at
    // `momento` (the server's clock). Workers of one company must be adjacent.
    static TConteudoSolicitacao Montar(int tipoResponsavel, const QString& inscricaoResponsavel,
                                       const QList<TTrabalhadorSolicitado>& lista, TDateTime momento);

    // The bonds of a company, by worker name, and of every company with bonds.
    static QList<TTrabalhadorSolicitado> TrabalhadoresDaEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao);
    static QList<TTrabalhadorSolicitado> TodosComVinculos(TIbxUtils& banco);
    // The order a request names them in: companies by type and inscription,
    // each company's workers by PIS.
    static void Ordenar(QList<TTrabalhadorSolicitado>& lista);
    // The workers of an imported payroll file: the "40" elements of the keys
    // the import kept, in their order (it keeps each company's workers together).
    static QList<TTrabalhadorSolicitado> DaTabelaChaves(const TArrRegRegistro& chaves);

    // Builds, sends and registers one request; the outcome to tell is left in Avisos().
    // True only when the operator took it.
    bool Solicitar(const QList<TTrabalhadorSolicitado>& lista);
    // Stores the protocol with the companies and workers sent, in one unit of work.
    static void RegistrarSolicitacao(TIbxUtils& banco, const QString& protocolo,
                                     const QList<TTrabalhadorSolicitado>& lista, const QString& identificador,
                                     TDateTime dataEnvio, const QString& certificado);

    // The protocol of the last request taken (digits), and its send time.
    QString Protocolo() const { return FProtocolo; }
    TDateTime DataEnvio() const { return FDataEnvio; }

private:
    TComponentePLX& FComponente;
    bool FEnvioLocal;
    std::unique_ptr<TResponsavel> FResponsavel;
    QString FProtocolo;
    TDateTime FDataEnvio = DataNula;
};
