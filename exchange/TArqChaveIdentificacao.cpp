/*
 * Checks an identification key occurrence file held in memory, in three passes, and stores it only
 * when every pass is clean. ValidarEstrutura copies each line's key fields into FRegistros, and
 * every finding later reads its header, company or worker context from there. ValidarInscricoes
 * and ValidarConteudo then check the fields line by line, and any finding clears FPassoOk. The
 * structure pass, the inscription pass, the content pass and the load each call Avancar once per
 * line, so progress runs to four times the line count. Executar fixes the order of the steps, and
 * the load relies on the checked record order because a worker row takes its company data from the
 * last company row stored.
 */
#include "exchange/TArqChaveIdentificacao.h"

#include "db/TIbxUtils.h"
#include "exchange/CaracteresTroca.h"
#include "exchange/PastasTroca.h"
#include "layout/LayoutChave.h"
#include "model/OcorrenciasChave.h"
#include "model/TEmpresa.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

#include <QSet>

using U = TUtilitarios;

namespace {

using K = Layout::CampoChave;

// A field of a line, by the table of the line's record.
QString CampoDe(const QString& linha, K campo)
{
    // The record type in the line picks the field table. An unknown type has no table, so every
    // field of that line reads as an empty string.
    const Layout::TArquivoLayout& layout = Layout::OcorrenciaChave();
    const Layout::TFormato* registro = layout.Registro(layout.TipoDe(linha));
    return registro ? Layout::TLinhaCortada(registro, linha).Texto(campo) : QString();
}

// Columns 1-2 as a record type; -1 when they are not two digits.
int TipoDaLinha(const QString& linha)
{
    const QString tipo = Layout::OcorrenciaChave().TipoDe(linha);
    return tipo.size() == 2 && U::SoNumeros(tipo) ? tipo.toInt() : -1;
}

// An empty field fails here, even though it holds no character other than a digit.
bool SoDigitos(const QString& campo) { return !campo.isEmpty() && U::SoNumeros(campo); }

// Only trailing spaces are dropped and leading ones stay, so "  AB  " becomes "  AB". The width
// check and the name rules both see text cut this way.
QString SemBrancosFinais(QString texto)
{
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    return texto;
}

// A "yyyymmdd" field as a date; DataInvalida for anything else, zeros included.
TDateTime DataAAAAMMDD(const QString& campo)
{
    // Anything other than exactly eight digits is refused before conversion. A conversion that
    // yields the null date is also turned into DataInvalida, so the caller only has to test one
    // value.
    if (campo.size() != 8 || !U::SoNumeros(campo))
        return DataInvalida;
    const TDateTime data = U::TextoParaData(campo, 1);
    return data == DataNula ? DataInvalida : data;
}

// Stored rows take a null date where the field is not a usable date. The checks have already
// reported such fields, so the load does not fail over them.
TDateTime DataOuNula(const QString& campo)
{
    const TDateTime data = DataAAAAMMDD(campo);
    return data == DataInvalida ? DataNula : data;
}

// The findings keep the admission date as "ddmmyyyy".
QString AdmissaoDDMMAAAA(const QString& campo)
{
    // "20230115" becomes "15012023": characters 6–7 give the day, 4–5 the month and 0–3 the year.
    // A field of any other length is passed on unchanged.
    return campo.size() == 8 ? campo.mid(6, 2) + campo.mid(4, 2) + campo.left(4) : campo;
}

// The operator's message comes in two parts; stored joined and trimmed.
QString Mensagem(const QString& linha) { return (CampoDe(linha, K::Mensagem1) + CampoDe(linha, K::Mensagem2)).trimmed(); }

// Surrounding blanks are dropped before conversion. Text that toLongLong refuses, an empty field
// included, gives 0.
qint64 Numero(const QString& campo)
{
    bool ok = false;
    const qint64 n = campo.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

// Findings from this file are stored under kind Tipo.
TArqChaveIdentificacao::TArqChaveIdentificacao(TIbxUtils& banco) : TArquivoLido(banco, Tipo) {}

TArqChaveIdentificacao::~TArqChaveIdentificacao() = default;

void TArqChaveIdentificacao::Avancar()
{
    // With no job attached, there are no cancel checks and no progress reports.
    if (!Tarefa)
        return;
    Tarefa->VerificarCancelamento();
    // For example, a 10-line file reports positions 1 to 40, because each of the four per-line
    // loops advances once per line.
    Tarefa->Progredir(++FProgresso, 4 * static_cast<int>(Linhas.size()));
}

bool TArqChaveIdentificacao::Executar()
{
    // The step flag, the progress count and the stored key are reset, so the same object can run a
    // second file.
    FPassoOk = true;
    FProgresso = 0;
    FArquivoGravado.clear();
    LimparInconsistencias();
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Validando arquivo"));
    // A character the code page does not give is told at its own line.
    const int ilegivel = Aberto() ? PrimeiraLinhaIlegivel(Linhas) : -1;
    if (!Aberto() || ilegivel >= 0) {
        FRegistros.clear();
        Registrar({}, NomeArquivo, 151, ilegivel);
        return false;
    }
    // The copy is written before any check runs, so a refused file is kept as well.
    if (GuardarCopia)
        GravarLinhasTroca(PastasTroca::CopiaOcorrenciaChave(), Linhas);
    // The short-circuit keeps the order: ValidarInscricoes runs the structure pass first, and the
    // content pass and the load run only after a clean previous step. CodigoErro keeps the code of
    // the step that stopped.
    const bool carregado = ValidarInscricoes() && ValidarConteudo() && GravarOcorrencias();
    Fechar();
    if (carregado)
        CodigoErro.clear();
    return carregado;
}

// ---------------------------------------------------------------- findings

TDadosInconsistencia TArqChaveIdentificacao::ContextoCabecalho(const QString& registro) const
{
    TDadosInconsistencia d;
    d.Registro = registro;
    if (!FRegistros.empty() && FRegistros[0][0] == QLatin1String("00")) {
        d.TipoInscricaoResponsavel = FRegistros[0][1];
        d.InscricaoResponsavel = FRegistros[0][2];
        d.NomeResponsavel = FRegistros[0][3].trimmed();
    }
    return d;
}

TDadosInconsistencia TArqChaveIdentificacao::ContextoEmpresa(int i) const
{
    const auto& k = FRegistros.at(i);
    // Each level builds on the one above it, so a worker finding also carries the company and
    // header data.
    TDadosInconsistencia d = ContextoCabecalho(k[0]);
    d.TipoInscricaoEmpresa = k[1];
    d.InscricaoEmpresa = k[2];
    d.NomeEmpresa = k[3].trimmed();
    return d;
}

TDadosInconsistencia TArqChaveIdentificacao::ContextoTrabalhador(int i) const
{
    const auto& k = FRegistros.at(i);
    TDadosInconsistencia d = ContextoEmpresa(i);
    d.PIS = k[4];
    d.DataAdmissao = AdmissaoDDMMAAAA(k[6]);
    d.Categoria = k[5];
    d.NomeEmpregado = k[7].trimmed();
    return d;
}

// The context of the line's own level.
TDadosInconsistencia TArqChaveIdentificacao::Contexto(int i) const
{
    // Record types other than "10" and "40" get the header context.
    const QString& tipo = FRegistros.at(i)[0];
    if (tipo == QLatin1String("10"))
        return ContextoEmpresa(i);
    if (tipo == QLatin1String("40"))
        return ContextoTrabalhador(i);
    return ContextoCabecalho(tipo);
}

void TArqChaveIdentificacao::Registrar(TDadosInconsistencia dados, const QString& conteudo, int mensagem, int i)
{
    dados.Conteudo = conteudo;
    // The finding stores a 1-based line number, so index i is stored as i + 1. Every finding ends
    // the step as failed.
    GravarInconsistencia(dados, mensagem, i + 1);
    FPassoOk = false;
}

bool TArqChaveIdentificacao::Digitos(const TDadosInconsistencia& dados, const QString& campo, const QString& rotulo,
                                     int i)
{
    if (SoDigitos(campo))
        return true;
    // Finding 11 is recorded with the field's label in front of its text, for example "Inscrição:
    // 12A4".
    Registrar(dados, rotulo + campo, 11, i);
    return false;
}

bool TArqChaveIdentificacao::Data(const TDadosInconsistencia& dados, const QString& campo, const QString& rotulo, int i,
                                  bool rotuloAntigo)
{
    const TDateTime data = DataAAAAMMDD(campo);
    if (data == DataInvalida) {
        Registrar(dados, rotulo + campo, 212, i);
        return false;
    }
    // The date format is checked before its situation, so a malformed date records only finding
    // 212.
    if (U::SituacaoData(data) == 2) {
        // The label goes in front of the content only when rotuloAntigo is set. The content pass
        // sets it and the inscription pass does not.
        Registrar(dados, rotuloAntigo ? rotulo + campo : campo, 43, i);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- structure

bool TArqChaveIdentificacao::ValidarEstrutura()
{
    FPassoOk = true;
    CodigoErro.clear();
    // Each line gets an array of ten empty fields. Slots the record type does not use stay empty,
    // and the context builders can read them without a check.
    FRegistros.assign(Linhas.size(), {});
    for (int i = 0; i < Linhas.size(); ++i) {
        Avancar();
        const QString& l = Linhas[i];
        const int tipo = TipoDaLinha(l);
        auto& k = FRegistros[i];
        // The first line whose type is not "00", "10" or "40" ends the pass with finding 113,
        // showing its two type characters. A non-digit type counts as -1 here.
        if (tipo != 0 && tipo != 10 && tipo != 40) {
            TDadosInconsistencia dados;
            const QString codigo = Layout::OcorrenciaChave().TipoDe(l);
            // The header context is taken only when the file starts with a header. Otherwise the
            // finding carries the offending type alone.
            if (Linhas[0].startsWith(QLatin1String("00")))
                dados = ContextoCabecalho(codigo);
            dados.Registro = codigo;
            Registrar(dados, codigo, 113, i);
            return false;
        }
        k[0] = Layout::OcorrenciaChave().TipoDe(l);
        if (tipo == 0) {
            k[1] = CampoDe(l, K::TipoInscricao);
            k[2] = CampoDe(l, K::Inscricao);
            k[3] = CampoDe(l, K::Nome);
            continue;
        }
        k[1] = CampoDe(l, K::TipoInscricao);
        k[2] = CampoDe(l, K::Inscricao);
        if (tipo == 10) {
            k[3] = CampoDe(l, K::RazaoSocial);
            continue;
        }
        k[4] = CampoDe(l, K::Pis);
        k[5] = CampoDe(l, K::Categoria);
        k[6] = CampoDe(l, K::DataAdmissao);
        k[7] = CampoDe(l, K::Nome);
        k[9] = CampoDe(l, K::CodigoMovimentacao);
    }
    // The order check runs only when every line's type was known.
    return VerificarOrdem();
}

// Every row hangs from the header and a worker from the company above it:
// a file whose first record is not the one header, or with a worker before
// any company, cannot be stored.
bool TArqChaveIdentificacao::VerificarOrdem()
{
    if (Linhas.isEmpty()) {
        Registrar({}, {}, 385, -1);
        return false;
    }
    bool empresa = false;
    for (int i = 0; i < int(FRegistros.size()); ++i) {
        const QString& tipo = FRegistros[i][0];
        empresa = empresa || tipo == QLatin1String("10");
        const bool cabecalho = tipo == QLatin1String("00");
        // For example, types "00,40,10" fail at index 1 because the worker comes before any
        // company, and "10,00" fails at index 0. A second "00" fails at its own line.
        if (cabecalho != (i == 0) || (tipo == QLatin1String("40") && !empresa)) {
            Registrar(ContextoCabecalho(tipo), tipo, 135, i);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- inscriptions

bool TArqChaveIdentificacao::ValidarInscricoes()
{
    if (!ValidarEstrutura())
        return false;
    for (int i = 0; i < Linhas.size(); ++i) {
        Avancar();
        // The line, with its trailing blanks dropped, must be exactly Largura characters long. The
        // first line that is not ends the pass, and no key rules run on it.
        if (SemBrancosFinais(Linhas[i]).size() != Largura) {
            Registrar(ContextoCabecalho(QStringLiteral("00")), {}, 410, i);
            return false;
        }
        ValidarChaveInscricao(i);
    }
    return FPassoOk;
}

void TArqChaveIdentificacao::ValidarChaveInscricao(int i)
{
    const auto& k = FRegistros[i];
    const TDadosInconsistencia contexto = Contexto(i);
    // The rules run on this line's key only, never on an earlier line's.
    TEstabelecimento e(*Utils);
    // The type is converted before the digit check. When the check fails, the rule that would read
    // the converted value is skipped.
    e.TipoInscricao = k[1].toInt();
    e.Inscricao = k[2];
    if (Digitos(contexto, k[1], QStringLiteral("Tipo de Inscrição: "), i) && !e.ValidarTipoInscricao())
        Registrar(contexto, k[1], e.CodigoErro.toInt(), i);
    if (Digitos(contexto, k[2], QStringLiteral("Inscrição: "), i) && !e.ValidarInscricao())
        Registrar(contexto, k[2], e.CodigoErro.toInt(), i);
    // Only worker lines carry a PIS, an admission date and a category to check.
    if (k[0] != QLatin1String("40"))
        return;
    TTrabalhador t(*Utils);
    t.PIS = k[4];
    if (Digitos(contexto, k[4], QStringLiteral("PIS/PASEP: "), i) && !t.ValidarPIS())
        Registrar(contexto, k[4], t.CodigoErro.toInt(), i);
    // The admission date is checked for its form and its situation. An error in it does not stop
    // the category check.
    Data(contexto, k[6], QStringLiteral("Data de Admissão: "), i, false);
    Digitos(contexto, k[5], QStringLiteral("Categoria: "), i);
}

// ---------------------------------------------------------------- content

bool TArqChaveIdentificacao::ValidarConteudo()
{
    FPassoOk = true;
    CodigoErro.clear();
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Validando Informações"));
    for (int i = 0; i < Linhas.size(); ++i) {
        Avancar();
        // The structure pass allowed only types 0, 10 and 40, so the default branch handles worker
        // lines.
        switch (TipoDaLinha(Linhas[i])) {
        case 0:
            ConteudoCabecalho(i);
            break;
        case 10:
            ConteudoEmpresa(i);
            break;
        default:
            ConteudoTrabalhador(i);
            break;
        }
    }
    // Line-by-line findings come first. The numbering check runs only when every sequence field
    // passed its digit check, so toInt can read each one.
    if (FPassoOk)
        VerificarNumeracao();
    return FPassoOk;
}

// The rows are keyed by their sequence numbers within the file, so a number
// may come once only; the order of the numbers is free.
void TArqChaveIdentificacao::VerificarNumeracao()
{
    QSet<int> vistos;
    for (int i = 0; i < Linhas.size(); ++i) {
        const QString campo = CampoDe(Linhas[i], K::Sequencia);
        // For example, sequences 3, 1, 2 pass, while 1, 2, 2 record finding 135 at the third line.
        // The check goes on after a repeat, so every repeat is reported.
        const int numero = campo.toInt();
        if (vistos.contains(numero))
            Registrar(Contexto(i), QStringLiteral("Número Sequêncial: ") + campo, 135, i);
        vistos.insert(numero);
    }
}

void TArqChaveIdentificacao::ConteudoCabecalho(int i)
{
    const QString& l = Linhas[i];
    const TDadosInconsistencia contexto = ContextoCabecalho(QStringLiteral("00"));
    TResponsavel r(*Utils);
    r.TipoInscricao = CampoDe(l, K::TipoInscricao).toInt();
    r.Inscricao = CampoDe(l, K::Inscricao);
    r.RazaoSocial = SemBrancosFinais(CampoDe(l, K::Nome));
    // This state value is set before the name rule runs, and the rule receives it with the name.
    r.EstadoEmpresa = QStringLiteral("R");
    if (!r.ValidarRazaoSocial(true))
        Registrar(contexto, CampoDe(l, K::Nome), r.CodigoErro.toInt(), i);
    Digitos(contexto, CampoDe(l, K::CodigoAplicativo), QStringLiteral("Código do Aplicativo: "), i);
    Digitos(contexto, CampoDe(l, K::CodigoMensagem), QStringLiteral("Código da Mensagem: "), i);
    Digitos(contexto, CampoDe(l, K::Sequencia), QStringLiteral("Número Sequêncial: "), i);
}

void TArqChaveIdentificacao::ConteudoEmpresa(int i)
{
    const QString& l = Linhas[i];
    const TDadosInconsistencia contexto = ContextoEmpresa(i);
    TEmpresa e(*Utils);
    e.TipoInscricao = CampoDe(l, K::TipoInscricao).toInt();
    e.Inscricao = CampoDe(l, K::Inscricao);
    e.RazaoSocial = SemBrancosFinais(CampoDe(l, K::RazaoSocial));
    if (!e.ValidarRazaoSocial(true))
        Registrar(contexto, CampoDe(l, K::RazaoSocial), e.CodigoErro.toInt(), i);
    Digitos(contexto, CampoDe(l, K::Estabelecimento), QStringLiteral("Código do Estabelecimento: "), i);
    Digitos(contexto, CampoDe(l, K::IdentificadorGuia), QStringLiteral("Identificador DRAV: "), i);
    Digitos(contexto, CampoDe(l, K::CodigoMensagem), QStringLiteral("Código da Mensagem: "), i);
    Digitos(contexto, CampoDe(l, K::Sequencia), QStringLiteral("Número Sequêncial: "), i);
}

void TArqChaveIdentificacao::ConteudoTrabalhador(int i)
{
    const QString& l = Linhas[i];
    const TDadosInconsistencia contexto = ContextoTrabalhador(i);
    // The worker and its bond as this record gives them.
    TTrabalhador t(*Utils);
    // Only the record's own values are checked; the object loads no related data.
    t.CarregaRelacionados = false;
    t.PIS = CampoDe(l, K::Pis);
    t.Nome = SemBrancosFinais(CampoDe(l, K::Nome));
    // The bond is filled from the record but only the name is checked here. The other fields were
    // converted with defaults (0 or a null date), so they cannot fail here.
    TVinculo& v = *t.GetVinculo();
    v.TipoInscricao = CampoDe(l, K::TipoInscricao).toInt();
    v.Inscricao = Numero(CampoDe(l, K::Inscricao));
    v.PIS = Numero(CampoDe(l, K::Pis));
    v.DataAdmissao = DataOuNula(CampoDe(l, K::DataAdmissao));
    v.Categoria = CampoDe(l, K::Categoria).toInt();
    v.CodigoMovimentacao = CampoDe(l, K::CodigoMovimentacao).trimmed();
    v.DataMovimentacao = DataOuNula(CampoDe(l, K::DataMovimentacao));
    v.CodigoSaque = CampoDe(l, K::CodigoSaque).trimmed();
    if (!t.ValidarNome())
        Registrar(contexto, CampoDe(l, K::Nome), t.CodigoErro.toInt(), i);
    Data(contexto, CampoDe(l, K::DataMovimentacao), QStringLiteral("Data de Movimentação: "), i, true);
    Digitos(ContextoCabecalho(QStringLiteral("40")), CampoDe(l, K::CodigoMensagem), QStringLiteral("Código da Mensagem: "), i);
    Digitos(contexto, CampoDe(l, K::Sequencia), QStringLiteral("Número Sequêncial: "), i);
}

// ---------------------------------------------------------------- the load

bool TArqChaveIdentificacao::GravarOcorrencias()
{
    if (Tarefa)
        Tarefa->Etapa(QStringLiteral("Incluindo informações na base"));
    // Told if a row cannot be stored; the raise rolls the whole file back.
    CodigoErro = QStringLiteral("0144");
    TIbxUtils& banco = *Utils;
    TEmpresaHmlgo empresa;
    for (int i = 0; i < Linhas.size(); ++i) {
        Avancar();
        const QString& l = Linhas[i];
        const int tipo = TipoDaLinha(l);
        if (tipo == 0) {
            FArquivoGravado = OcorrenciasChave::NovoArquivo(banco);
            OcorrenciasChave::Incluir(banco,
                                      TResponsavelHmlgo{FArquivoGravado, CampoDe(l, K::TipoInscricao).toInt(),
                                                        CampoDe(l, K::Inscricao).toLongLong(), CampoDe(l, K::Nome).trimmed(),
                                                        DataRetorno, CampoDe(l, K::CodigoMensagem), Mensagem(l),
                                                        CampoDe(l, K::Estado)});
        } else if (tipo == 10) {
            // The company is kept after it is stored. Each following worker row takes its sequence
            // line, guide identifier and establishment from it, and the order check guarantees a
            // company comes first.
            empresa = TEmpresaHmlgo{FArquivoGravado,
                                    CampoDe(l, K::Sequencia).toInt(),
                                    CampoDe(l, K::IdentificadorGuia).toLongLong(),
                                    CampoDe(l, K::Estabelecimento).toLongLong(),
                                    CampoDe(l, K::TipoInscricao).toInt(),
                                    CampoDe(l, K::Inscricao).toLongLong(),
                                    CampoDe(l, K::RazaoSocial).trimmed(),
                                    CampoDe(l, K::CodigoMensagem),
                                    Mensagem(l)};
            OcorrenciasChave::Incluir(banco, empresa);
        } else {
            TEmpregadoHmlgo t;
            t.Arquivo = FArquivoGravado;
            t.LinhaEmpresa = empresa.Linha;
            t.IdentificadorGuia = empresa.IdentificadorGuia;
            t.Estabelecimento = empresa.Estabelecimento;
            // The worker's row is keyed by its own sequence number, which the content pass found
            // to be unique in the file.
            t.Linha = CampoDe(l, K::Sequencia).toInt();
            t.PIS = CampoDe(l, K::Pis).toLongLong();
            t.DataAdmissao = DataOuNula(CampoDe(l, K::DataAdmissao));
            t.Categoria = CampoDe(l, K::Categoria).toInt();
            t.Nome = CampoDe(l, K::Nome).trimmed();
            t.Empregado = Numero(CampoDe(l, K::CodigoEmpregado));
            t.CodigoMovimentacao = CampoDe(l, K::CodigoMovimentacao);
            t.DataMovimentacao = DataOuNula(CampoDe(l, K::DataMovimentacao));
            t.CodigoSaque = CampoDe(l, K::CodigoSaque);
            t.ChaveIdentificacao = CampoDe(l, K::ChaveIdentificacao);
            t.ValidadeGuia = DataOuNula(CampoDe(l, K::ValidadeGuia));
            t.BaseDados = CampoDe(l, K::BaseDados);
            t.CodigoMensagem = CampoDe(l, K::CodigoMensagem);
            t.Mensagem = Mensagem(l);
            OcorrenciasChave::Incluir(banco, t);
        }
    }
    CodigoErro.clear();
    return true;
}

// ---------------------------------------------------------------- the job's loader

TCarregadorChave::TCarregadorChave(TIbxUtils& banco, TOrigemCarga origem, bool guardarCopia)
    : FArquivo(std::make_unique<TArqChaveIdentificacao>(banco)), FOrigem(std::move(origem))
{
    // The setting is fixed when the loader is made and applies to every run of it.
    FArquivo->GuardarCopia = guardarCopia;
}

TCarregadorChave::~TCarregadorChave() = default;

bool TCarregadorChave::Executar(TTarefa& tarefa)
{
    TArqChaveIdentificacao& arquivo = *FArquivo;
    // The job pointer is set before any step, so each step's progress and cancel checks reach it.
    arquivo.Tarefa = &tarefa;
    // An empty name with Local set reads the fixed test file from the exchange folder. Otherwise
    // the name given is used.
    arquivo.NomeArquivo = FOrigem.Nome.isEmpty() && FOrigem.Local ? PastasTroca::TesteOcorrenciaChave() : FOrigem.Nome;
    const TDateTime retorno = U::DataDigitada(FOrigem.DataGeracao);
    // An unreadable generation date is stored as a null date instead of failing the load.
    arquivo.DataRetorno = retorno == DataInvalida ? DataNula : retorno;
    // The local stand-in and a file on disk are read from disk; a received file comes as bytes.
    if (FOrigem.Conteudo.isEmpty())
        arquivo.AbrirLeitura();
    else
        arquivo.AbrirConteudo(FOrigem.Conteudo);
    // Executar reports an unopened file itself, so a failed open needs no check here.
    return arquivo.Executar();
}

// The text is empty after a clean load; otherwise it holds the code of the step that stopped.
QString TCarregadorChave::CodigoResultado() const { return FArquivo->CodigoErro; }

void TCarregadorChave::Registrar(bool guardarCopia)
{
    // Each job of this mode gets a new loader built with the guardarCopia value captured here.
    CarregadoresTarefa::Registrar(TModoTarefa::Chave, [guardarCopia](TIbxUtils& banco, const TOrigemCarga& origem) {
        return std::make_unique<TCarregadorChave>(banco, origem, guardarCopia);
    });
}
