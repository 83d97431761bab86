#pragma once

#include "util/Avisos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Certificate data as the transmission component reports it; everything zero
// or empty when the certificate could not be read.
struct TRetInfoCert {
    int Retorno = 0;
    int TipoInscricao = 0; // 1 CNPJ, 2 CEI
    qint64 Inscricao = 0;
    QString Texto; // the component's 26 characters, as given
    QString Arquivo; // on a failure, the certificate file the component looked for
};

// One file waiting in the mailbox, from a listing.
struct TArquivoDisponivel {
    qint64 Identificador = 0;
    QString Nome;
    QString Data; // dd/mm/aaaa
};

// The message a component result is told with: its four digits (the caller
// puts its screen's prefix before them) and the dialog kind.
struct TMensagemResultado {
    QString Numero;
    TTipoMensagem Tipo = TTipoMensagem::Erro;
};

// The transmission component libplxkvta.so, loaded at run time. A library or a
// call that is missing does not stop the program: only the commands that need
// it are unavailable, and the component says which in plain Portuguese.
class TComponentePLX {
public:
    enum class TFuncao { Enviar, Receber, Consultar, ObterArquivo, Excluir, InfoCertificado };

    struct TEnvio {
        int Resultado = 0;
        QString DataHoraEnvio; // dd/mm/aaaa hh:mm:ss
        QString Protocolo;     // four groups of eight digits joined by "."
    };

    // Loads the library at `caminhoBiblioteca` (a relative path counts from the working folder).
    explicit TComponentePLX(const QString& caminhoBiblioteca);
    ~TComponentePLX();
    TComponentePLX(const TComponentePLX&) = delete;
    TComponentePLX& operator=(const TComponentePLX&) = delete;

    // The library of the installation folder.
    static QString CaminhoPadrao();

    bool Disponivel(TFuncao funcao) const;
    // Why the command that needs `funcao` is unavailable; empty when it is available.
    QString Indisponibilidade(TFuncao funcao) const;

    // The six calls. Each returns the component's result; calling one that is
    // unavailable raises ENegocio with Indisponibilidade's text.
    TEnvio Enviar(const QString& caminhoKVT, const QString& tipoArquivo, const QString& sistema = Sistema);
    int Receber(const QString& sistema = Sistema);
    // lista: three lines per file (identifier, name, date); empty unless 0.
    int Consultar(QStringList& lista, const QString& tipoArquivo, qint16 versao = 2, const QString& caixa = Caixa);
    // dados: the file's bytes, untouched; empty unless 0.
    int ObterArquivo(qint64 identificador, QByteArray& dados, const QString& caixa = Caixa);
    int Excluir(qint64 identificador, const QString& caixa = Caixa);
    TRetInfoCert ObterInfoCert();

    // Guards receiving, sending, closing and requests: the refusal to tell,
    // prefixo + "0261" (no readable certificate: its text is the catalogue's
    // followed by the file looked for and why) or prefixo + "0380" (not the
    // responsible party's), or the component's unavailability under prefixo;
    // none when the certificate is of that inscription. The certificate read
    // goes to `certificado` when given.
    std::optional<TAviso> ConferirCertificado(const QString& prefixo, int tipoInscricao, qint64 inscricao,
                                              TRetInfoCert* certificado = nullptr);

    // The message a result is told with; none when the caller shows nothing.
    static std::optional<TMensagemResultado> MensagemResultado(TFuncao funcao, int resultado);
    // prefixo + the result's message, when it has one.
    static std::optional<TAviso> AvisoResultado(TFuncao funcao, int resultado, const QString& prefixo);
    // The certificate record of a result and its text.
    static TRetInfoCert LerInfoCert(int retorno, const QString& texto);
    // The number of the refusal of a certificate for an inscription; empty when it is accepted.
    static QString RecusaCertificado(const TRetInfoCert& certificado, int tipoInscricao, qint64 inscricao);
    // The files of a listing, a triple of lines each (an incomplete triple is left out).
    static QList<TArquivoDisponivel> ArquivosDaLista(const QStringList& lista);

    static inline const QString Sistema = QStringLiteral("KVTA");
    static inline const QString Caixa = QStringLiteral("INBOX");

private:
    template <typename F> F Funcao(TFuncao funcao) const;

    QString FCaminho;
    void* FBiblioteca = nullptr;
    QString FFalhaCarga; // the loader's reason when the library did not load
    void* FFuncoes[6] = {};
};
