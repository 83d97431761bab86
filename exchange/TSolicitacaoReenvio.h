#pragma once

#include "exchange/TArquivo.h"
#include "util/Datas.h"

#include <QList>
#include <functional>
#include <memory>

class TComponentePLX;
class TResponsavel;

// One paid guide whose processed file the operator is asked to send again.
struct TGuiaReenvio {
    int TipoInscricao = 0; // 1 CNPJ, 2 CEI
    qint64 Inscricao = 0;
    TDateTime DataPagamento = DataNula;
    QString LinhaDigitavel; // the 48 digits of the typeable line

    // The four 11-digit blocks without their check digits.
    QString CodigoBarras() const;
};

// The resend request for processed guides: a 90-character file naming paid
// guides by company, payment date and bar code, sent as "QEP" and registered
// as a protocol of file type 6 with one sent-company row per guide, so that
// the processed file that comes back is matched to it by bar code.
class TSolicitacaoReenvio : public TArquivo {
public:
    static inline const QString TipoEnvio = QStringLiteral("QEP");
    static constexpr int TipoArquivo = 6;
    static inline const QString DescricaoTipo = QStringLiteral("Solicitação de Reenvio de Arquivo Processado na VORNA");

    // `envioLocal`: SELECIONA_ARQUIVO_NEXILO is "N"; the send is simulated.
    TSolicitacaoReenvio(TIbxUtils& banco, TComponentePLX& componente, bool envioLocal);
    ~TSolicitacaoReenvio() override;

    // The message number of the first check `guia` fails before it joins
    // `lista` (0239 type, 0240 inscription, the inscription's check digits,
    // 0063 date, 0242 typeable line, 0471 already listed); empty when it passes.
    static QString ConferirGuia(const TGuiaReenvio& guia, const QList<TGuiaReenvio>& lista);

    // The request's lines made at `momento` (the server's clock), and the
    // identifier its header carries.
    static QStringList Montar(int tipoResponsavel, qint64 inscricaoResponsavel, const QString& nomeResponsavel,
                              const QList<TGuiaReenvio>& lista, TDateTime momento, QString& identificador);

    // Builds, sends and registers one request; the outcome to tell is left in Avisos().
    // True only when the operator took it. A refused send is also recorded
    // among the findings of file type 6. What is told just before the file
    // is made and sent ("0243") goes to `antesDoEnvio` at that moment when
    // given, else to Avisos().
    bool Solicitar(const QList<TGuiaReenvio>& lista,
                   const std::function<void(const TAviso&)>& antesDoEnvio = {});
    // Stores the protocol and one sent company per guide, in one unit of work.
    static void RegistrarSolicitacao(TIbxUtils& banco, const QString& protocolo, const QList<TGuiaReenvio>& lista,
                                     const QString& identificador, TDateTime dataEnvio, const QString& certificado);

    QString Protocolo() const { return FProtocolo; }
    TDateTime DataEnvio() const { return FDataEnvio; }

private:
    void RegistrarRecusa(int mensagem, const QString& dataHora);

    TComponentePLX& FComponente;
    bool FEnvioLocal;
    std::unique_ptr<TResponsavel> FResponsavel;
    QString FProtocolo;
    TDateTime FDataEnvio = DataNula;
};
