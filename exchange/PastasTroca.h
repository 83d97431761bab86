#pragma once

#include "util/Caminhos.h"
#include "util/Datas.h"

#include <QString>

// Folders and names of the exchange files, below the installation folder
// unless a folder is given. Names keep the case the operator's tools expect.
namespace PastasTroca {

inline const QString ExtensaoDados = QStringLiteral(".KVT");
inline const QString ExtensaoControle = QStringLiteral(".KV1");

// Base name (no extension) of a collection file made at `momento`:
// `pasta`/KVTA`yyyymmddhhnnss`. The generation uses the scratch folder and
// the local clock; a new transmission the component's folder and the server's.
QString BaseArquivoRescisorio(const QString& pasta, TDateTime momento);
// Base name of the balance request in the component's scratch folder.
QString BaseSolicitacaoSaldo(const QString& pasta);
// Base name of a resend request made at `momento` (local clock): `pasta`/KVTARE`yyyymmddhhnnss`.
QString BaseSolicitacaoReenvio(const QString& pasta, TDateTime momento);

// Copies of received files, kept only with GRAVA_ARQUIVO=S.
QString CopiaSaldo(TDateTime momento);            // KVTA/SALDO`…`.txt
QString CopiaGuiaProcessada(TDateTime momento);   // KVTA/GUIA_PROCESSADO`…`.txt
QString CopiaReenvioRejeitado(TDateTime momento); // KVTA/GUIA_PROCESSADO_REJEITADO`…`.txt
QString CopiaOcorrenciaChave();                   // KVTA/TESTE_OCORRENCIA_CHAVE.txt (overwritten)

// Local files read instead of the operator's mailbox when
// SELECIONA_ARQUIVO_NEXILO=N.
QString TesteSaldo();           // KVTA/Teste_Saldo.txt
QString TesteOcorrenciaChave(); // KVTA/OCORRENCIA_CHAVE_IDENTIFICACAO.txt
QString TesteGuiaProcessada();  // KVTA/KVTA20040604100403.kvt

} // namespace PastasTroca
