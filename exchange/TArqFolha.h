#pragma once

#include "exchange/TArquivoLido.h"
#include "exchange/TTarefa.h"
#include "layout/LayoutFolha.h"
#include "util/Datas.h"

#include <QHash>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TAlteracaoCadastral;
class TComplementoSaldo;
struct TDatasCadastro;
class TContaSaldoTrabalhador;
class TDiaUtil;
class TEmpresa;
class TEstabelecimento;
class TIndices;
class TResponsavel;
class TTrabalhador;
struct TRegistroAdmissao;

// The keys of one record: its type and keys, with the company and worker it
// belongs to (strings 0 to 9, as the file gave them).
struct TRegRegistro {
    std::array<QString, 10> Campos;
    const QString& operator[](int i) const { return Campos[i]; }
    QString& operator[](int i) { return Campos[i]; }
};
using TArrRegRegistro = std::vector<TRegRegistro>;

// A line of the payroll file cut by its record's table; a line shorter than a
// field gives that field short or empty.
struct TRegistroFolha : Layout::TLinhaCortada {
    using TLinhaCortada::TLinhaCortada;
    int Tipo = -1; // -1 when the line's type is none of the file's
};

// The payroll file ("DRAV.re"): the responsible party, the companies, their
// workers and the workers' balance complements, checked whole in three
// phases and stored in one go only when no phase found anything. Each phase
// reads the file again line by line: memory holds one line, not the file.
class TArqFolha : public TArquivoLido {
public:
    static constexpr int TamanhoRegistro = Layout::LarguraFolha;

    explicit TArqFolha(TIbxUtils& banco);
    ~TArqFolha() override;

    // The job whose progress and cancel flag the run follows; none for a bare run.
    void DefinirTarefa(TTarefa* tarefa) { FTarefa = tarefa; }
    // Records of the navigation tree, for the progress maximum (read on the window's thread).
    int RegistrosArvore = 0;

    // The whole run; on failure CodigoErro holds the last finding's number
    // ("0151") or "0396".
    bool Importar() override;
    // The keys of the workers (records 40) a successful run stored, in file
    // order, for the balance request; kept only when asked before the run.
    bool GuardarChaves = false;
    const TArrRegRegistro& Chaves() const { return FChaves; }

    static bool LerLinha(const QString& linha, TRegistroFolha& registro);

    bool ValidarEstrutura();
    bool ValidarInscricoes();
    bool ValidarConteudo();
    bool GravarRegistros();
    bool ValidarSequencia(const TRegistroFolha& registro, int indice);

private:
    enum class TNivel { Arquivo, ArquivoResponsavel, Cabecalho, Empresa, Trabalhador };

    TTarefa* FTarefa = nullptr;
    TArrRegRegistro FChaves;
    // The records: the lines before the trailing ones without the end mark.
    int FQuantidade = 0;
    // What the first read saw, for the checks that need it before a pass
    // and to tell a file changed between passes.
    QString FPrimeiraLinha;
    std::array<QString, 3> FTiposIniciais;
    QString FTipoFinal;
    size_t FImpressao = 0;
    // The keys of the line at hand, those of line 1 (the responsible party),
    // and what a line takes from the nearest record 10 and 40 above it.
    TRegRegistro FChave;
    TRegRegistro FCabecalho;
    QString FNomeEmpresa;
    std::array<QString, 3> FDadosTrabalhador;
    std::unique_ptr<TResponsavel> FResponsavel;
    std::unique_ptr<TEmpresa> FEmpresa;
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TComplementoSaldo> FComplemento;
    std::unique_ptr<TAlteracaoCadastral> FAlteracao;
    std::unique_ptr<TContaSaldoTrabalhador> FConta;
    std::unique_ptr<TDiaUtil> FDiasUteis;
    std::unique_ptr<TIndices> FIndices;
    // The stored bonds' answers to the date checks, read once for the file.
    std::unique_ptr<TDatasCadastro> FDatas;
    QSet<QString> FCompetencias;
    // Admissions of the file's workers by PIS, for the birth-date rule.
    QHash<qint64, QList<TRegistroAdmissao>> FAdmissoes;

    int FTipoEmpresaAnterior = 0;
    QString FInscricaoEmpresaAnterior;
    QString FFpasEmpresa;
    struct TTrabalhadorAnterior {
        QString Tipo, Inscricao, PIS, Categoria, Admissao;
        bool Existe = false;
    } FTrabalhadorAnterior;
    // The last record 40's values its complement records take.
    TDateTime FNascimento = DataNula, FOpcao = DataNula, FDissidio = DataNula, FMovimentacao = DataNula;
    QString FCodigoMovimentacao;
    bool FRegistroValido = true;
    bool FArquivoValido = true;
    int FPosicao = 0;
    int FMaximo = 0;

    void Preparar();
    void Liberar();
    void Avancar();
    void Etapa(int etapa);
    void VerificarCancelamento() const;

    void GravarInconsistencia(const TDadosInconsistencia& dados, int mensagem, int linha) override;
    TDadosInconsistencia Contexto(TNivel nivel, const QString& conteudo,
                                  const QString& registro = {}) const;
    void Registrar(TNivel nivel, int indice, int mensagem, const QString& conteudo = {}, const QString& registro = {});
    void RegistrarCodigo(TNivel nivel, int indice, const QString& codigo, const QString& conteudo,
                         const QString& registro = {});

    // Field checks: digits, date and the object check behind them.
    bool Digitos(TNivel nivel, int indice, const QString& texto, const QString& rotulo, bool inteiro = true);
    bool Data(TNivel nivel, int indice, const QString& texto, const QString& rotulo);
    bool Regra(TNivel nivel, int indice, bool aprovada, const QString& codigo, const QString& conteudo);
    void Brancos(TNivel nivel, int indice, const QString& campo, const QString& registro = {});
    void Fim(TNivel nivel, int indice, const TRegistroFolha& r, const QString& registro = {});

    bool Medir();
    enum class TPercurso { Completo, Interrompido, Ilegivel };
    TPercurso Percorrer(const std::function<bool(int, const QString&)>& porLinha);
    void PreencherKey(int indice, const TRegistroFolha& r);

    void ValidarInscricoesLinha(int indice, int tipo);
    bool ValidarRegistro(const TRegistroFolha& r, int indice);

    void PreencherResponsavel(const TRegistroFolha& r);
    void PreencherEmpresa(const TRegistroFolha& r);
    void PreencherTrabalhador(const TRegistroFolha& r);
    void PreencherComplemento(const TRegistroFolha& r);
    bool ItemComplemento(const TRegistroFolha& r, int item);

    void ValidarEndereco(TNivel nivel, int indice, TEstabelecimento& e, const TRegistroFolha& r);
    void ValidarCabecalho(const TRegistroFolha& r, int indice);
    void ValidarDataPagamento(const TRegistroFolha& r, int indice);
    void ValidarEmpresa(const TRegistroFolha& r, int indice);
    void ValidarTrabalhador(const TRegistroFolha& r, int indice);
    void ValidarDadosPessoais(const TRegistroFolha& r, int indice);
    void ValidarContaBancaria(const TRegistroFolha& r, int indice);
    void ValidarDatasVinculo(const TRegistroFolha& r, int indice);
    void ValidarValores(const TRegistroFolha& r, int indice);
    void ValidarPensao(const TRegistroFolha& r, int indice);
    void ValidarComplemento(const TRegistroFolha& r, int indice);
    void ValidarItensComplemento(const TRegistroFolha& r, int indice);
    void ValidarTrailer(const TRegistroFolha& r, int indice);

public:
    // Storing (phase 4).
    struct TCadastroExistente;

private:
    bool GravarRegistro(const TRegistroFolha& r, int indice, TCadastroExistente& existente);
    bool GravarLinha(const TRegistroFolha& r, int indice, TCadastroExistente& existente);
    void GravarEmpresa(const TRegistroFolha& r, TCadastroExistente& existente);
    void GravarTrabalhador(const TRegistroFolha& r, TCadastroExistente& existente);
    bool GravarComplemento(const TRegistroFolha& r, QString& competencia);
};

// The payroll import as a background job (mode 1) on a file on disk.
class TCarregadorFolha : public TCarregador {
public:
    // `guardarChaves`: keep the stored workers' keys for a balance request.
    TCarregadorFolha(TIbxUtils& banco, QString arquivo, int registrosArvore = 0, bool guardarChaves = true);
    ~TCarregadorFolha() override;
    bool Executar(TTarefa& tarefa) override;
    QString CodigoResultado() const override;
    // The workers the last run stored (the balance request takes them).
    const TArrRegRegistro& Chaves() const;

private:
    std::unique_ptr<TArqFolha> FArquivo;
};
