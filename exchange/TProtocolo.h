#pragma once

#include "db/TNegocio.h"
#include "util/Decimal.h"

#include <QList>
#include <memory>

// A company carried by a sent file (a row of VTQTBG15_ENVIO_EMPRESA). Empty
// texts, a zero total and an empty date are "not given".
struct TEmpresaEnviada {
    QString Protocolo{};
    TDateTime DataEnvio = DataNula;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString Nome{};
    Decimal Total{};
    QString CodigoBarras{}; // the typeable line of the company's guide
    TDateTime DataRecolhimento = DataNula;
    int Numero = 1; // the guide's place in a resend request; 1 elsewhere
};

// A worker carried by a sent file (a row of VTQTBG16_ENVIO_EMPREGADO).
struct TTrabalhadorEnviado {
    QString Protocolo;
    TDateTime DataEnvio = DataNula;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataNula;
    QString Nome;
    Decimal Total;
    QString Movimentacao;
    TDateTime DataMovimentacao = DataNula;
};

// One file sent to the operator: its protocol row (VTQTBG13_PROTOCOLO, keyed
// by protocol code and send time) with the lines, companies and workers it
// carried. Statements raise EBancoDados when they fail.
class TProtocolo : public TNegocio {
public:
    // The key of a file whose protocol the operator has not given yet.
    static const QString CodigoProvisorio;
    static TDateTime DataProvisoria();

    explicit TProtocolo(TIbxUtils& banco);

    QString CodigoProtocolo;        // digits only
    TDateTime DataEnvio = DataNula; // stored to the second
    QString DescricaoArquivo;       // DE_ARQUIVO of the file type
    int NumeroArquivo = 0;          // the file type
    QString IdentificadorArquivo;
    QString Certificado; // as the transmission component returned it
    TDateTime DataRetorno = DataNula;
    QString ArquivoValido; // "S", "N" or empty

    void Inicializar() override;
    void Limpar() override;
    void CarregarCampos() override;

    // Deletes the protocol with its lines, companies and workers.
    void Excluir();
    // Inserts the protocol, valid; a type of 0 is first looked up by its
    // description (ENegocio "0144" when no type has it).
    void Incluir();
    // Stores identifier, type, return date, validity and certificate of the
    // row with this key (ENegocio "0144" when the row is gone).
    void Alterar();
    // Inserts the protocol under the provisional key.
    void IncluirProvisorio();
    // Moves the protocol under the provisional key, with its lines, companies
    // and workers, to this object's code, send time and identifier. True when
    // a provisional protocol was moved and none is left.
    bool ConfirmarProvisorio();
    // One line of the sent file under this key, numbered from 1.
    void IncluirLinhaArquivo(int numeroLinha, const QString& texto);

    // Loads the protocols of the file types, by type description and send
    // time; whether there is any.
    bool ListarPorTipos(const QList<int>& tipos);
    // Load the protocols with this identifier, respectively code; whether any was found.
    bool LocalizarPorIdentificador();
    bool LocalizarPorProtocolo();

    // The companies of a protocol code, and its workers of one company.
    std::unique_ptr<TClientDataSet> ConsultarEmpresasEnviadas(const QString& protocolo);
    std::unique_ptr<TClientDataSet> ConsultarTrabalhadoresEnviados(const QString& protocolo, qint64 inscricao);

    void IncluirEmpresaEnviada(const TEmpresaEnviada& empresa);
    // Stores name, total, typeable line and payment date where given, on the
    // company keyed by protocol, send time and inscription. Raises ENegocio
    // when nothing is given, "0144" when the row is gone.
    void AlterarEmpresaEnviada(const TEmpresaEnviada& empresa);
    void IncluirTrabalhadorEnviado(const TTrabalhadorEnviado& trabalhador);
    // Each company of this protocol that carried workers gets their total.
    void AtualizarTotaisEmpresas();

    // Marks the protocol with this identifier as returned, valid or not, on
    // `data` (the server's day when not positive). False when there is none.
    bool RegistrarRetorno(bool valido, TDateTime data);
    // Marks the protocol that sent this typeable line as returned valid on
    // the server's day; an unknown line changes nothing.
    void RegistrarRetornoCodigoBarras(const QString& codigoBarras);
    // The processing day of the companies sent with this typeable line.
    void RegistrarProcessamento(const QString& codigoBarras, TDateTime data);

private:
    TParametros Chave() const;
    void Marcar(bool valido, TDateTime data);
};
