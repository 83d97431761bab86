/*
 * PlxKVTA: the transmission component, libplxkvta.so in the installation folder.
 *
 * The program loads it at run time (dlopen) and looks the six calls up by name.
 * Every call reads PLX.ini beside the library (groups [Ambiente] and
 * [Certificado]) and works on the mailbox PLX/ below the working folder
 * (Ambiente/Caminho, else the installation folder).
 *
 * Text in and out is UTF-8. Every string or buffer handed out through an out
 * argument is allocated with malloc and belongs to the caller, who releases it
 * with free. On a non-zero result the out arguments are set to NULL.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(PLXKVTA_INTERNO)
#define PLXKVTA_API __attribute__((visibility("default")))
#else
#define PLXKVTA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Sends a .KVT file; its control file (.KV1, same base name) lies beside it.
 * Both are stored in the outgoing box with their type, protocol and send time.
 *   caminhoKVT    path of the .KVT file
 *   dataHoraEnvio out: the send time, "dd/mm/aaaa hh:mm:ss"
 *   protocolo     out: "dddddddd.dddddddd.dddddddd.dddddddd" (32 digits once the dots go)
 *   tipoArquivo   "QER" rescission file, "QES" balance request, "QEP" resend request
 *   sistema       "KVTA"
 * Result: 0 sent; 1 unknown system; 2 unknown file type; 3 .KVT missing or
 * unreadable; 4 .KV1 missing or unreadable; 5 .KVT empty; 6 working folder
 * missing or mailbox unusable; 7 .KV1 is not one line of ten digits;
 * 10 the outgoing box could not be written (disk full, no permission), nothing
 * kept; 11 identifier counter damaged; 18 any other failure.
 */
PLXKVTA_API int EnviarKVTA(const char* caminhoKVT, char** dataHoraEnvio, char** protocolo, const char* tipoArquivo,
                           const char* sistema);

/*
 * Moves the messages the operator has deposited (PLX/DEPOSITO) into the INBOX,
 * each under a new identifier. A damaged deposit is set aside in PLX/REJEITADOS.
 * Result: 0 messages received; 1 nothing waiting; 2 unknown system; 3 working
 * folder missing or mailbox unusable; 4 drop folder unreadable; 5 the INBOX
 * could not take a message (it stays waiting); 6 identifier counter damaged;
 * 8 some deposit was damaged and set aside (the good ones were received);
 * 10 any other failure.
 */
PLXKVTA_API int ReceberKVTA(const char* sistema);

/*
 * Lists the intact INBOX messages of one file type, oldest identifier first.
 *   lista       out: three lines per message, each ending in "\n": identifier
 *               (decimal), file name, generation date "dd/mm/aaaa"
 *   tipoArquivo "QRS" balance, "QRR" key occurrence, "QRP" processed guides
 *   versao      2
 *   caixa       "INBOX"
 * Result: 0 listed; 999 nothing available; 1 bad argument or mailbox
 * unreadable. Damaged messages are left out.
 */
PLXKVTA_API int ConsultarKVTA(char** lista, const char* tipoArquivo, int16_t versao, const char* caixa);

/*
 * Fetches the bytes of one INBOX message's file (exchange files are
 * Windows-1252 bytes, passed through untouched).
 *   dados   out: the bytes, followed by a NUL that the length does not count
 *   tamanho out: the number of bytes
 * Result: 0 fetched; 1 the message is damaged, the mailbox unreadable or the
 * mailbox name is not "INBOX"; 999 no such message.
 */
PLXKVTA_API int ObterArqMsgKVTA(int64_t identificador, char** dados, size_t* tamanho, const char* caixa);

/*
 * Removes one INBOX message, damaged or not. Its identifier is never issued again.
 * Result: 0 removed; 999 no such message; 1 bad mailbox name or removal failed.
 */
PLXKVTA_API int ExcluirKVTA(int64_t identificador, const char* caixa);

/*
 * Reads the A1 certificate named in PLX.ini ([Certificado] Arquivo, Senha).
 *   texto out: 26 characters: "01" and the 14-digit CNPJ, or "0200" and the
 *         12-digit CEI; then the last ten decimal digits of the serial number.
 *         On results 2 to 8: the certificate file's path as resolved (a
 *         relative name made absolute), for the caller's error log.
 * Result: 0 read; 1 not configured; 2 file missing or unreadable; 3 not a
 * PKCS#12 file; 4 wrong password; 5 no certificate in the file; 6 expired or
 * not yet valid; 7 no CNPJ or CEI field; 8 the field is not digits; 99 any
 * other failure.
 */
PLXKVTA_API int ObterInfoCertKVTA(char** texto);

/* Pointer types for the program's dlsym look-ups. */
typedef int (*PlxEnviarKVTA)(const char*, char**, char**, const char*, const char*);
typedef int (*PlxReceberKVTA)(const char*);
typedef int (*PlxConsultarKVTA)(char**, const char*, int16_t, const char*);
typedef int (*PlxObterArqMsgKVTA)(int64_t, char**, size_t*, const char*);
typedef int (*PlxExcluirKVTA)(int64_t, const char*);
typedef int (*PlxObterInfoCertKVTA)(char**);

#ifdef __cplusplus
}
#endif
