#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

#include <QList>
#include <QString>

class TIbxUtils;

// A file sent to the operator, as the sent-files register lists it.
struct TArquivoEnviado {
    QString Protocolo; // digits only
    TDateTime DataEnvio = DataNula;
    int Tipo = 0;
    QString Descricao; // the file type's
    QString Identificador;
    QString Certificado;
    TDateTime DataRetorno = DataNula;
    QString Valido; // "S", "N" or empty
    // The operator answered it: "S" served, "N" rejected, empty not yet.
    QString Situacao() const;
};

struct TEmpresaEnviadaListada {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString Nome;
    Decimal Total;
    QString LinhaDigitavel;
    TDateTime DataRecolhimento = DataNula;
    TDateTime DataProcessamento = DataNula;
};

struct TTrabalhadorEnviadoListado {
    qint64 PIS = 0;
    QString Nome;
    TDateTime DataAdmissao = DataNula;
    Decimal Total;
};

// What a sent-files search looks for across every file.
enum class TChaveEnviados { Protocolo, Inscricao, PIS };

// The queries of the sent-files register: files of the rescission (3), resend
// request (6), balance request (7) and new transmission (9) kinds.
namespace ConsultaEnviados {

// The protocol code in four groups of eight characters joined by ".".
QString ProtocoloExibido(const QString& protocolo);

// Ordered by send time.
QList<TArquivoEnviado> Arquivos(TIbxUtils& banco);
// The companies of a protocol, by inscription type and inscription.
QList<TEmpresaEnviadaListada> Empresas(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio);
// The workers of one company of a protocol, by PIS.
QList<TTrabalhadorEnviadoListado> Trabalhadores(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio,
                                                qint64 inscricao);
// The files that carried the value (a protocol's digits, an inscription or a
// PIS), ordered by file type, send time and protocol.
QList<TArquivoEnviado> Localizar(TIbxUtils& banco, TChaveEnviados chave, const QString& valor);
// The protocol with this code (dots allowed) and, when positive, send time.
// False when there is none.
bool Achar(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio, TArquivoEnviado& arquivo);

} // namespace ConsultaEnviados
