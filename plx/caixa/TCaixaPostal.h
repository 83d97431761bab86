#pragma once

#include "plx/caixa/TRegistroCaixa.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace plx {

enum class TPastaCaixa {
    Deposito,   // what the operator has left, waiting to be received
    Entrada,    // INBOX: received messages, <identifier>.msg
    Saida,      // outgoing box: sent files, <identifier>.msg
    Rejeitados, // damaged deposits, set aside by the receipt
};

struct TMensagemCaixa {
    qint64 identificador = 0; // 0 in the drop folder and among the rejected
    QString arquivo;
    TRegistroCaixa registro;
    QString defeito; // why the file is damaged; empty when it is intact
};

struct TRecebimento {
    int recebidas = 0;
    int separadas = 0;
};

struct TEnvio {
    qint64 identificador = 0;
    QString protocolo;
    QString dataHora;
};

// The mailbox: the folder PLX below the component's working folder.
//
//   PLX/contador        the last identifier issued
//   PLX/.trava          lock taken while identifiers are issued
//   PLX/DEPOSITO/       messages left by the operator
//   PLX/INBOX/          received messages
//   PLX/SAIDA/          sent files
//   PLX/REJEITADOS/     damaged deposits
//
// Every file is a TRegistroCaixa written under a temporary name and renamed;
// a message changes box by one rename. Identifiers come from the counter and
// serve INBOX and SAIDA alike; none is issued twice.
class TCaixaPostal {
public:
    explicit TCaixaPostal(QString pastaTrabalho);
    // The working folder named by PLX.ini in the installation folder.
    static TCaixaPostal DaInstalacao(const QString& pastaInstalacao);

    const QString& PastaTrabalho() const { return pastaTrabalho_; }
    QString Raiz() const;
    QString Pasta(TPastaCaixa pasta) const;

    static bool TipoRecebido(const QString& tipo); // QRS, QRR, QRP
    static bool TipoEnviado(const QString& tipo);  // QER, QES, QEP

    // The operator's side: one message in the drop folder; returns its path.
    QString Depositar(const QString& tipo, const QString& nome, const QDate& geracao, const QByteArray& dados) const;

    // Moves every deposit into the INBOX under a new identifier, or into
    // REJEITADOS when it is damaged. Stops at the first failure; what moved stays moved.
    TRecebimento Receber() const;

    // Every entry of a box, damaged ones with their defect; identifiers in order.
    QList<TMensagemCaixa> Listar(TPastaCaixa pasta) const;

    // One intact INBOX message; raises Inexistente, Leitura or Danificado.
    TRegistroCaixa Obter(qint64 identificador) const;
    void Excluir(qint64 identificador) const;

    TEnvio Enviar(const QList<TParteRegistro>& arquivos, const QString& tipo, const QString& sistema,
                  const QDateTime& momento) const;

private:
    void ExigirPastaTrabalho() const;
    void GarantirPastas(std::initializer_list<TPastaCaixa> pastas) const;
    QString ArquivoMensagem(TPastaCaixa pasta, qint64 identificador) const;
    qint64 ProximoIdentificador() const;
    qint64 MaiorIdentificador(TPastaCaixa pasta) const;

    QString pastaTrabalho_;
};

} // namespace plx
