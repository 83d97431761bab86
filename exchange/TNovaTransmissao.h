#pragma once

#include "exchange/GuiasLidas.h"
#include "exchange/TArquivo.h"
#include "util/Datas.h"

class TComponentePLX;
class TRelogio;
struct TArquivoRetransmitido;

// A rescission collection file sent again from its stored lines: rebuilt
// with new guide codes, written to the component's scratch folder, sent and,
// once the operator took it, registered as a protocol of type 9 with its
// guides, companies and workers in one unit of work. The written files never
// stay behind. Every outcome is left in Avisos() ("AE") for the caller to tell.
class TNovaTransmissao : public TArquivo {
public:
    static constexpr int TipoOrigem = 3;
    static constexpr int TipoArquivo = 9;

    // `envioLocal`: SELECIONA_ARQUIVO_NEXILO is "N"; the send is simulated.
    // The clock makes the guide identifiers; the system's when null.
    TNovaTransmissao(TIbxUtils& banco, TComponentePLX& componente, bool envioLocal, TRelogio* relogio = nullptr);
    ~TNovaTransmissao() override;

    // Sends again the file of the protocol (digits, dots allowed) sent at
    // `dataEnvio` (DataNula: the first protocol with that code). True when the
    // operator took it; Registrado() then says whether it was stored.
    bool Transmitir(const QString& protocolo, TDateTime dataEnvio = DataNula);

    QString ProtocoloNovo() const { return FProtocoloNovo; }
    TDateTime DataEnvioNova() const { return FDataEnvioNova; }
    bool Registrado() const { return FRegistrado; }

private:
    // The stored lines of the rescission protocol; empty (with the reason in Avisos) when it cannot be sent again.
    QStringList LinhasEnviadas(const QString& protocolo, TDateTime dataEnvio);
    void Registrar(const TArquivoRetransmitido& arquivo, const QString& certificado);

    TComponentePLX& FComponente;
    bool FEnvioLocal;
    TRelogio* FRelogio;
    QString FProtocoloNovo;
    TDateTime FDataEnvioNova = DataNula;
    bool FRegistrado = false;
    // The stored lines read back as guides, company and workers to register.
    TGuiasLidas FGuias;
};
