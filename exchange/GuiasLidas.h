#pragma once

#include "layout/LayoutRecolhimento.h"

#include <QString>
#include <memory>
#include <string_view>
#include <vector>

class TEndereco;
class TGuiaEmpresa;
class TGuiaTrabalhador;
class TIbxUtils;
class TResponsavel;
class TTrabalhador;
class TVinculo;

// The fields the guide readers name, each looked up in the layout once.
namespace CampoGuia {
inline const Layout::TCampoNomeado Agencia{"Agencia"};
inline const Layout::TCampoNomeado AvisoPrevio{"AvisoPrevio"};
inline const Layout::TCampoNomeado Bairro{"Bairro"};
inline const Layout::TCampoNomeado Banco{"Banco"};
inline const Layout::TCampoNomeado BaseMulta{"BaseMulta"};
inline const Layout::TCampoNomeado Brancos{"Brancos"};
inline const Layout::TCampoNomeado Brancos1{"Brancos1"};
inline const Layout::TCampoNomeado Categoria{"Categoria"};
inline const Layout::TCampoNomeado Cbo{"Cbo"};
inline const Layout::TCampoNomeado Cep{"Cep"};
inline const Layout::TCampoNomeado Cnae{"Cnae"};
inline const Layout::TCampoNomeado CodigoBarras{"CodigoBarras"};
inline const Layout::TCampoNomeado CodigoMovimentacao{"CodigoMovimentacao"};
inline const Layout::TCampoNomeado CodigoSaque{"CodigoSaque"};
inline const Layout::TCampoNomeado CodigoServico{"CodigoServico"};
inline const Layout::TCampoNomeado Conta{"Conta"};
inline const Layout::TCampoNomeado Contato{"Contato"};
inline const Layout::TCampoNomeado Cpf{"Cpf"};
inline const Layout::TCampoNomeado DataAdmissao{"DataAdmissao"};
inline const Layout::TCampoNomeado DataDevidaAnterior{"DataDevidaAnterior"};
inline const Layout::TCampoNomeado DataDevidaAviso{"DataDevidaAviso"};
inline const Layout::TCampoNomeado DataDevidaMulta{"DataDevidaMulta"};
inline const Layout::TCampoNomeado DataDevidaRescisao{"DataDevidaRescisao"};
inline const Layout::TCampoNomeado DataDissidio{"DataDissidio"};
inline const Layout::TCampoNomeado DataInicioAviso{"DataInicioAviso"};
inline const Layout::TCampoNomeado DataMovimentacao{"DataMovimentacao"};
inline const Layout::TCampoNomeado DataNascimento{"DataNascimento"};
inline const Layout::TCampoNomeado DataOpcao{"DataOpcao"};
inline const Layout::TCampoNomeado DataProcessamento{"DataProcessamento"};
inline const Layout::TCampoNomeado DataQuitacao{"DataQuitacao"};
inline const Layout::TCampoNomeado DataRecolhimento{"DataRecolhimento"};
inline const Layout::TCampoNomeado Ddd{"Ddd"};
inline const Layout::TCampoNomeado DigitosLinhaDigitavel{"DigitosLinhaDigitavel"};
inline const Layout::TCampoNomeado Email{"Email"};
inline const Layout::TCampoNomeado Fgts{"Fgts"};
inline const Layout::TCampoNomeado Fpas{"Fpas"};
inline const Layout::TCampoNomeado GrauInstrucao{"GrauInstrucao"};
inline const Layout::TCampoNomeado HorasSemanais{"HorasSemanais"};
inline const Layout::TCampoNomeado IdentificadorArquivo{"IdentificadorArquivo"};
inline const Layout::TCampoNomeado Inscricao{"Inscricao"};
inline const Layout::TCampoNomeado InscricaoTomador{"InscricaoTomador"};
inline const Layout::TCampoNomeado Localidade{"Localidade"};
inline const Layout::TCampoNomeado Logradouro{"Logradouro"};
inline const Layout::TCampoNomeado Nome{"Nome"};
inline const Layout::TCampoNomeado Noves{"Noves"};
inline const Layout::TCampoNomeado NumeroCtps{"NumeroCtps"};
inline const Layout::TCampoNomeado PercentualPensao{"PercentualPensao"};
inline const Layout::TCampoNomeado Pis{"Pis"};
inline const Layout::TCampoNomeado RazaoSocial{"RazaoSocial"};
inline const Layout::TCampoNomeado RemuneracaoAnterior{"RemuneracaoAnterior"};
inline const Layout::TCampoNomeado RemuneracaoRescisao{"RemuneracaoRescisao"};
inline const Layout::TCampoNomeado ReposicaoVagas{"ReposicaoVagas"};
inline const Layout::TCampoNomeado Sequencia{"Sequencia"};
inline const Layout::TCampoNomeado SerieCtps{"SerieCtps"};
inline const Layout::TCampoNomeado Sexo{"Sexo"};
inline const Layout::TCampoNomeado Simples{"Simples"};
inline const Layout::TCampoNomeado Telefone{"Telefone"};
inline const Layout::TCampoNomeado TipoInscricao{"TipoInscricao"};
inline const Layout::TCampoNomeado TipoInscricaoTomador{"TipoInscricaoTomador"};
inline const Layout::TCampoNomeado TipoPensao{"TipoPensao"};
inline const Layout::TCampoNomeado TipoRemessa{"TipoRemessa"};
inline const Layout::TCampoNomeado Uf{"Uf"};
inline const Layout::TCampoNomeado ValorAvisoPrevio{"ValorAvisoPrevio"};
inline const Layout::TCampoNomeado ValorDissidio{"ValorDissidio"};
inline const Layout::TCampoNomeado ValorPensao{"ValorPensao"};
inline const Layout::TCampoNomeado Zeros{"Zeros"};
// The twenty amounts of a 42 line, in column order.
const std::vector<Layout::TCampoNomeado>& Valores();
// The competence and deposit of each complement item of a 44/45/46 line, in order.
const std::vector<Layout::TCampoNomeado>& Competencias();
const std::vector<Layout::TCampoNomeado>& Depositos();
} // namespace CampoGuia

// One line of the collection layout, its fields cut on demand by their names
// in the layout table.
struct TRegistroGuia {
    int Tipo = -1;
    QString Linha;  // 500 characters
    int Indice = 0; // 0-based line number
    const Layout::TRegistro* Layout = nullptr;
    QString Campo(std::string_view nome) const;
    // The field in place, for a check or a conversion that needs no copy.
    QStringView Vista(std::string_view nome) const;
    QStringView Vista(const Layout::TCampoNomeado& campo) const
    {
        const Layout::TCampo& c = campo.Em(*Layout);
        return QStringView(Linha).mid(c.Inicio - 1, c.Largura);
    }
    QString Campo(const Layout::TCampoNomeado& campo) const { return Vista(campo).toString(); }
    // The field's number as toLongLong (Inteiro: toInt) reads it; digits alone are read in place.
    qint64 Numero(const Layout::TCampoNomeado& campo) const;
    int Inteiro(const Layout::TCampoNomeado& campo) const;
};

// A field's number as toLongLong reads it; digits alone are read in place.
qint64 NumeroDoCampo(QStringView campo);

// The guides a file of the collection layout holds, read record by record:
// the responsible party of its header, the company guide of each 10, the
// worker guide of each 40 and 42, and the model objects a 40's rules run on.
// Shared by the processed guide file and the file sent again.
class TGuiasLidas {
    TIbxUtils& FBanco;

public:
    explicit TGuiasLidas(TIbxUtils& banco);
    ~TGuiasLidas();

    void LerResponsavel(const TRegistroGuia& r);
    void LerEmpresa(const TRegistroGuia& r);
    // The model (PreencherModelo) and the worker guide of a record 40.
    void LerTrabalhador(const TRegistroGuia& r);
    // The worker guide of a record 40 alone.
    void LerGuiaTrabalhador(const TRegistroGuia& r);
    void LerValores(const TRegistroGuia& r);
    // A new worker, bond and rescission from a record 40.
    void PreencherModelo(const TRegistroGuia& r);
    TVinculo& Vinculo() const;

    std::unique_ptr<TResponsavel> Responsavel;
    std::unique_ptr<TGuiaEmpresa> GuiaEmpresa;
    std::unique_ptr<TGuiaTrabalhador> GuiaTrabalhador;
    // Made anew for every record 40 so that no rule reads an earlier worker.
    std::unique_ptr<TTrabalhador> Modelo;
};

// Street to UF of a header or company record.
void LerEndereco(const TRegistroGuia& r, TEndereco& end);
