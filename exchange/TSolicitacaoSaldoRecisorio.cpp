#include "exchange/TSolicitacaoSaldoRecisorio.h"

#include "db/ConsultasBanco.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/ArquivoControle.h"
#include "exchange/EnvioSolicitacao.h"
#include "exchange/PastasTroca.h"
#include "exchange/TComponentePLX.h"
#include "exchange/TProtocolo.h"
#include "layout/LayoutSaldo.h"
#include "model/TEmpresa.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <algorithm>

namespace {

QString Numero(const QString& texto, int n)
{
    // Strips all but digits, reads the rest as a number and zero-pads it on the left, so
    // "12.345.678/0001-90" with n 14 becomes "12345678000190" and "123-4" with n 11 becomes
    // "00000001234"; leading zeros are dropped and put back, and a value longer than n is not cut.
    return QString::number(TUtilitarios::TextoParaInt64(TUtilitarios::SomenteDigitos(texto))).rightJustified(n, u'0');
}

Layout::TLinhaLayout Registro(const char* tipo)
{
    // Builds a fresh TLinhaLayout from the record template of the given type, so each line is
    // filled on its own object.
    return Layout::TLinhaLayout(*Layout::SolicitacaoSaldo().Registro(QString::fromLatin1(tipo)));
}

// Every value comes already in its field's form: a refusal is a fault of this writer.
QString Linha(const Layout::TLinhaLayout& l)
{
    Q_ASSERT(l.Aceita());
    return l.Linha();
}

QString LinhaEmpresa(const TTrabalhadorSolicitado& t, int linha)
{
    Layout::TLinhaLayout l = Registro("1");
    l.Bruto("TipoInscricao", t.TipoInscricao.left(1)).Bruto("Inscricao", Numero(t.Inscricao, 14)).Sequencia(linha);
    return Linha(l);
}

QString LinhaTrabalhador(const TTrabalhadorSolicitado& t, int linha)
{
    Layout::TLinhaLayout l = Registro("2");
    l.Bruto("TipoInscricao", t.TipoInscricao.left(1))
        .Bruto("Inscricao", Numero(t.Inscricao, 14))
        .Bruto("Pis", Numero(t.PIS, 11))
        .Bruto("Categoria", Numero(t.Categoria, 2))
        .Bruto("DataAdmissao", t.Admissao.left(8).leftJustified(8, u'0'))
        .Sequencia(linha);
    return Linha(l);
}

} // namespace

TSolicitacaoSaldoRecisorio::TSolicitacaoSaldoRecisorio(TIbxUtils& banco, TComponentePLX& componente, bool envioLocal)
    : TArquivo(banco, 0, QStringLiteral("SS")), FComponente(componente), FEnvioLocal(envioLocal),
      FResponsavel(std::make_unique<TResponsavel>(banco))
{
    // The responsible party is read once, here; every Solicitar on this object uses the type and
    // inscription read now.
    FResponsavel->CarregarResponsavel();
}

TSolicitacaoSaldoRecisorio::~TSolicitacaoSaldoRecisorio() = default;

TConteudoSolicitacao TSolicitacaoSaldoRecisorio::Montar(int tipoResponsavel, const QString& inscricaoResponsavel,
                                                        const QList<TTrabalhadorSolicitado>& lista, TDateTime momento)
{
    TConteudoSolicitacao c;
    Layout::TLinhaLayout cabecalho = Registro("0");
    cabecalho.Numero("TipoInscricao", tipoResponsavel)
        .Bruto("Inscricao", TUtilitarios::SomenteDigitos(inscricaoResponsavel).right(14).rightJustified(14, u'0'))
        .Bruto("DataGeracao", FormatDateTime(QStringLiteral("ddmmyyyy"), momento))
        .Sequencia(1);
    // The identifier is computed over the columns before it.
    const int antes = Layout::SolicitacaoSaldo().Registro(0).Campo("IdentificadorArquivo").Inicio - 1;
    // Inicio is 1-based, so antes counts the characters before the identifier; with Inicio 40 the
    // identifier comes from the first 39 header characters, which must already hold every earlier
    // field.
    c.Identificador = TUtilitarios::IdentificadorArquivo(momento, cabecalho.Parcial().left(antes));
    c.Linhas << Linha(cabecalho.Bruto("IdentificadorArquivo", c.Identificador));
    QString anterior;
    for (const TTrabalhadorSolicitado& t : lista) {
        // A company record opens before the first worker and whenever the inscription changes:
        // workers A1, A2, B1 give header 1, company A 2, A1 3, A2 4, company B 5, B1 6, trailer 7
        // with two companies.
        if (c.Linhas.size() == 1 || t.Inscricao != anterior) {
            c.Linhas << LinhaEmpresa(t, c.Linhas.size() + 1);
            ++c.Empresas;
        }
        anterior = t.Inscricao;
        c.Linhas << LinhaTrabalhador(t, c.Linhas.size() + 1);
    }
    Layout::TLinhaLayout trailer = Registro("9");
    // Each sequence number is the line's 1-based position; an empty list yields only the header
    // and a trailer at 2 with zero companies.
    c.Linhas << Linha(trailer.Numero("QuantidadeEmpresas", c.Empresas).Sequencia(c.Linhas.size() + 1));
    return c;
}

bool TSolicitacaoSaldoRecisorio::Solicitar(const QList<TTrabalhadorSolicitado>& lista)
{
    // An earlier call's state is cleared first, so Protocolo and DataEnvio stay empty and null on
    // every false return.
    FProtocolo.clear();
    FDataEnvio = DataNula;
    FAvisos.clear();
    if (const auto recusa = FComponente.ConferirCertificado(PrefixoMensagem, FResponsavel->TipoInscricao,
                                                            FResponsavel->InscricaoNumero())) {
        FAvisos.append(*recusa);
        return false;
    }
    const QString pasta = TUtilitarios::PastaTemporariaPLX(PrefixoMensagem, FAvisos);
    // An empty path means no scratch folder; nothing is built or sent.
    if (pasta.isEmpty())
        return false;
    const QString base = PastasTroca::BaseSolicitacaoSaldo(pasta);
    // The header date and identifier come from the database server's clock, not the local one.
    const TConteudoSolicitacao conteudo = Montar(FResponsavel->TipoInscricao, FResponsavel->Inscricao, lista,
                                                 ConsultasBanco::DataHoraServidor(*Utils, true));
    EnvioSolicitacao::TApagarArquivos apagar{base};
    GravarLinhasTroca(base + PastasTroca::ExtensaoDados, conteudo.Linhas);
    // The control number is taken while the pair is being made.
    GravarArquivoControle(base, [](const QString&) { return QDateTime::currentDateTime(); });
    EnvioSolicitacao::TResultado envio = EnvioSolicitacao::Enviar(FComponente, FEnvioLocal,
                                                                  base + PastasTroca::ExtensaoDados, TipoEnvio);
    if (const int mensagem = EnvioSolicitacao::Conferir(envio); mensagem != 0) {
        FAvisos.append(EnvioSolicitacao::Erro(PrefixoMensagem, mensagem));
        return false;
    }
    if (envio.Resultado != 0)
        return false;
    FProtocolo = envio.Protocolo;
    FDataEnvio = envio.Data;
    // The file reached the operator: a failed registration is told, and the
    // request still counts as sent.
    EnvioSolicitacao::Registrar(
        PrefixoMensagem,
        [&] {
            RegistrarSolicitacao(*Utils, envio.Protocolo, lista, conteudo.Identificador, envio.Data,
                                 FComponente.ObterInfoCert().Texto);
        },
        FAvisos);
    return true;
}

void TSolicitacaoSaldoRecisorio::RegistrarSolicitacao(TIbxUtils& banco, const QString& protocolo,
                                                      const QList<TTrabalhadorSolicitado>& lista,
                                                      const QString& identificador, TDateTime dataEnvio,
                                                      const QString& certificado)
{
    // Every insert below is in this unit and only Confirmar commits, so a raise part way stores
    // neither the protocol nor any of its companies or workers.
    TUnidadeTrabalho unidade(banco);
    TProtocolo p(banco);
    p.CodigoProtocolo = protocolo;
    p.DataEnvio = dataEnvio;
    p.IdentificadorArquivo = identificador;
    p.Certificado = certificado;
    p.DescricaoArquivo = DescricaoTipo;
    p.NumeroArquivo = 0; // looked up by its description
    p.Incluir();
    QString anterior;
    bool primeiro = true;
    for (const TTrabalhadorSolicitado& t : lista) {
        const int tipo = TUtilitarios::TextoParaInteiro(t.TipoInscricao);
        const qint64 inscricao = TUtilitarios::TextoParaInt64(TUtilitarios::SomenteDigitos(t.Inscricao));
        // Same grouping as Montar, with a flag in place of the line count, so the stored companies
        // match the file's company records.
        if (primeiro || t.Inscricao != anterior) {
            TEmpresaEnviada e;
            e.Protocolo = protocolo;
            e.DataEnvio = dataEnvio;
            e.TipoInscricao = tipo;
            e.Inscricao = inscricao;
            e.Nome = t.NomeEmpresa;
            p.IncluirEmpresaEnviada(e);
        }
        primeiro = false;
        anterior = t.Inscricao;
        TTrabalhadorEnviado w;
        w.Protocolo = protocolo;
        w.DataEnvio = dataEnvio;
        w.TipoInscricao = tipo;
        w.Inscricao = inscricao;
        w.PIS = TUtilitarios::TextoParaInt64(TUtilitarios::SomenteDigitos(t.PIS));
        w.Categoria = TUtilitarios::TextoParaInteiro(t.Categoria);
        w.DataAdmissao = TUtilitarios::TextoParaData(t.Admissao, 0);
        w.Nome = t.Nome;
        p.IncluirTrabalhadorEnviado(w);
    }
    unidade.Confirmar();
}

QList<TTrabalhadorSolicitado> TSolicitacaoSaldoRecisorio::TrabalhadoresDaEmpresa(TIbxUtils& banco, int tipo,
                                                                                 qint64 inscricao)
{
    TTrabalhador t(banco);
    t.CarregaRelacionados = false;
    t.CarregarDaEmpresa(QString::number(tipo), QString::number(inscricao));
    QList<TTrabalhadorSolicitado> lista;
    TClientDataSet* ds = t.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const auto campo = [ds](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
        TTrabalhadorSolicitado w;
        w.TipoInscricao = QString::number(tipo);
        // The padding gives the widths Montar writes: inscription 14, PIS 11, category 2,
        // admission as ddmmyyyy.
        w.Inscricao = QString::number(inscricao).rightJustified(14, u'0');
        w.NomeEmpresa = campo("NO_RAZAO_SOCIAL").AsString().trimmed();
        w.PIS = QString::number(campo("PIS_EMPREGADO").AsInt64()).rightJustified(11, u'0');
        w.Categoria = QString::number(campo("CATEGORIA").AsInteger()).rightJustified(2, u'0');
        w.Admissao = FormatDateTime(QStringLiteral("ddmmyyyy"), campo("DT_ADMISSAO").AsDateTime());
        w.Nome = campo("NO_EMPREGADO").AsString().trimmed();
        w.Estado = campo("IC_ESTADO_MOVIMENTO_VINCULO").AsInteger();
        lista << w;
    }
    return lista;
}

QList<TTrabalhadorSolicitado> TSolicitacaoSaldoRecisorio::TodosComVinculos(TIbxUtils& banco)
{
    TEmpresa empresas(banco);
    empresas.CarregarComVinculos();
    QList<std::pair<int, qint64>> chaves;
    for (empresas.Primeiro(); !empresas.Fim(); empresas.Proximo())
        chaves.append({empresas.TipoInscricao, empresas.InscricaoNumero()});
    QList<TTrabalhadorSolicitado> lista;
    for (const auto& [tipo, inscricao] : chaves)
        lista += TrabalhadoresDaEmpresa(banco, tipo, inscricao);
    Ordenar(lista);
    return lista;
}

void TSolicitacaoSaldoRecisorio::Ordenar(QList<TTrabalhadorSolicitado>& lista)
{
    const auto chave = [](const TTrabalhadorSolicitado& t) {
        // Keys compare as numbers, so "00123" equals "123" and 12 sorts before 123; stable_sort
        // keeps the incoming order of bonds whose type, inscription and PIS all match.
        return std::tuple(TUtilitarios::TextoParaInteiro(t.TipoInscricao), TUtilitarios::TextoParaInt64(t.Inscricao),
                          TUtilitarios::TextoParaInt64(t.PIS));
    };
    std::stable_sort(lista.begin(), lista.end(),
                     [&chave](const auto& a, const auto& b) { return chave(a) < chave(b); });
}

QList<TTrabalhadorSolicitado> TSolicitacaoSaldoRecisorio::DaTabelaChaves(const TArrRegRegistro& chaves)
{
    QList<TTrabalhadorSolicitado> lista;
    for (const TRegRegistro& r : chaves)
        if (r[0] == QLatin1String("40"))
            lista.append({r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
    return lista;
}
