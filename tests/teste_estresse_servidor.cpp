// Ten workstations on one Firebird server at once, for a while: registration
// changes of shared records (some forms loaded long before they are saved),
// marking and unmarking, simulations, a payroll import and one closing, each
// seat on a connection of its own. Afterwards the office must still hold
// together, and every change a seat was refused must have been refused as a
// record in use. DRAV_ESTRESSE_SEG sets the seconds (60 by default),
// DRAV_ESTRESSE_SEMENTE the seed (printed).
#include "app/ComandosCadastro.h"
#include "app/ComandosMovimento.h"
#include "app/TContexto.h"
#include "calc/TCalculo.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqFolha.h"
#include "exchange/TArqRescisorio.h"
#include "exchange/TSimulacao.h"
#include "exchange/TTarefa.h"
#include "model/TEmpresa.h"
#include "model/TParticipacao.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/GeradorEscritorio.h"
#include "support/ServidorFirebird.h"
#include "util/Credenciais.h"
#include "util/ENegocio.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace G = GeradorEscritorio;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

constexpr int Estacoes = 10;

int Ambiente(const char* nome, int padrao)
{
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(nome, &ok);
    return ok && valor > 0 ? valor : padrao;
}

// What one seat did and saw.
struct TRelatoEstacao {
    std::map<QString, int> Operacoes; // by kind
    int Sucessos = 0;
    int Conflitos = 0;                // the engine's lock conflict, told as the record in use
    std::map<QString, int> ConflitosPor; // "kind: record in use"
    std::map<QString, int> Recusas;   // refusals by message code (0600 and the rules')
    QStringList Falhas;               // anything else: each one fails the test
    bool Importou = false, Fechou = false;

    int Total() const
    {
        int n = 0;
        for (const auto& [tipo, quantidade] : Operacoes)
            n += quantidade;
        return n;
    }
};

// The rule refusals an operation may meet: nobody in the scope takes part
// when others unmarked it (simulation), a closed bond cannot be marked or
// unmarked, no movement is open once the closing ended it (marking), and the
// worker form forces notice type 3 on a director (category 5), which then
// refuses the paid notice the payroll brought.
bool RecusaDeRegra(const QString& codigo)
{
    static const QStringList aceitas{S("FE0108"), TParticipacao::ItemFechado, S("FE0062"), S("400392")};
    return aceitas.contains(codigo);
}

// What the office is made of, read once before the seats start.
struct TCadastro {
    std::vector<std::pair<int, qint64>> Empresas;
    std::vector<TChaveVinculo> Vinculos;
    TDateTime Pagamento = DataNula, Edital = DataNula;
};

class Estacao {
public:
    Estacao(int numero, const QString& nomeBanco, const TCadastro& cadastro, quint64 semente,
            std::chrono::steady_clock::time_point fim)
        : FNumero(numero), FNomeBanco(nomeBanco), FCadastro(cadastro), FSorteio(semente + numero), FFim(fim)
    {
    }

    // The import seat's file, the closing seat's turn.
    QString ArquivoFolha;
    bool Fecha = false;
    std::atomic<bool>* ImportacaoConcluida = nullptr;
    std::chrono::steady_clock::time_point InicioImportacao, InicioFechamento;

    TRelatoEstacao Relato;

    void Executar()
    {
        FBanco.DatabaseName = FNomeBanco;
        FBanco.UserName = Credenciais::Usuario;
        FBanco.Password = Credenciais::Senha;
        FBanco.EsperaBloqueio = 2;
        try {
            FBanco.Connect();
        } catch (const std::exception& e) {
            Relato.Falhas << S("conexão: ") + QString::fromUtf8(e.what());
            return;
        }
        while (std::chrono::steady_clock::now() < FFim) {
            const auto agora = std::chrono::steady_clock::now();
            if (!ArquivoFolha.isEmpty() && !Relato.Importou && agora >= InicioImportacao)
                Relato.Importou = Tentar(S("importar-folha"), [&] { ImportarFolha(); });
            else if (Fecha && !Relato.Fechou && agora >= InicioFechamento && ImportacaoConcluida->load())
                Relato.Fechou = Tentar(S("fechar"), [&] { Fechar(); });
            else
                Sortear();
            QThread::msleep(Entre(20, 200)); // a person's pace between two commands
        }
        FBanco.Disconnect();
    }

private:
    int FNumero;
    QString FNomeBanco;
    const TCadastro& FCadastro;
    std::mt19937_64 FSorteio;
    std::chrono::steady_clock::time_point FFim;
    TIbxUtils FBanco;
    int FNomes = 0;
    QString FAlvo; // the bond of the operation running, for its failure

    int Entre(int menor, int maior) { return std::uniform_int_distribution<int>(menor, maior)(FSorteio); }
    const TChaveVinculo& Vinculo()
    {
        // Half the operations go to the first few bonds, so that seats meet.
        const int n = int(FCadastro.Vinculos.size());
        const TChaveVinculo& v = FCadastro.Vinculos[Entre(0, 1) ? Entre(0, std::min(n, 12) - 1) : Entre(0, n - 1)];
        FAlvo = QStringLiteral(" (PIS %1)").arg(v.PIS);
        return v;
    }
    TChaveVinculo Empresa()
    {
        const auto& [tipo, inscricao] = FCadastro.Empresas[Entre(0, int(FCadastro.Empresas.size()) - 1)];
        TChaveVinculo escopo;
        escopo.TipoInscricao = tipo;
        escopo.Inscricao = inscricao;
        return escopo;
    }
    // A valid name no other seat writes.
    QString NovoNome(const char* prefixo)
    {
        return QLatin1String(prefixo) + u' ' + GeradorFolha::Silabas(FNumero * 100000 + ++FNomes);
    }
    void Pausa() { QThread::msleep(Entre(20, 400)); }

    // Runs one operation and files its outcome; whether it went through.
    bool Tentar(const QString& tipo, const std::function<void()>& operacao)
    {
        ++Relato.Operacoes[tipo];
        FAlvo.clear();
        try {
            operacao();
            ++Relato.Sucessos;
            return true;
        } catch (const ENegocio& e) {
            // A rule told by its own text has no number: the text stands for it.
            const QString codigo = e.Codigo().isEmpty() ? e.Message() : e.Codigo();
            if (codigo.endsWith(QLatin1String("0600")) || RecusaDeRegra(codigo))
                ++Relato.Recusas[codigo];
            else
                Relato.Falhas << tipo + FAlvo + S(": ENegocio ") + codigo + u' ' + e.Parametros().join(u'|');
        } catch (const EBancoDados& e) {
            if (e.Conflito() && !e.RecursoEmUso().isEmpty()) {
                ++Relato.Conflitos;
                ++Relato.ConflitosPor[tipo + S(": ") + e.RecursoEmUso()];
            }
            else
                Relato.Falhas << tipo + FAlvo + S(": EBancoDados ") + e.Message();
        } catch (const std::exception& e) {
            Relato.Falhas << tipo + FAlvo + S(": ") + QString::fromUtf8(e.what());
        }
        return false;
    }

    void Sortear()
    {
        switch (Entre(0, 9)) {
        case 0: // the company form as a command: read, change, save at once
            Tentar(S("empresa"), [&] {
                const TChaveVinculo e = Empresa();
                ComandosCadastro::TDadosEmpresa dados = ComandosCadastro::LerEmpresa(FBanco, e.TipoInscricao,
                                                                                     e.Inscricao);
                dados.RazaoSocial = NovoNome("EMPRESA");
                ComandosCadastro::AlterarEmpresa(FBanco, dados);
            });
            break;
        case 1: // the company form left open a while before the save
            Tentar(S("empresa-formulario"), [&] {
                const TChaveVinculo e = Empresa();
                TEmpresa empresa(FBanco);
                if (!empresa.CarregarEmpresa(e.TipoInscricao, e.Inscricao))
                    throw std::runtime_error("empresa não encontrada");
                Pausa();
                empresa.RazaoSocial = NovoNome("EMPRESA");
                empresa.Alterar();
            });
            break;
        case 2:
            Tentar(S("trabalhador"), [&] {
                ComandosCadastro::TDadosTrabalhador dados = ComandosCadastro::LerTrabalhador(FBanco, Vinculo());
                dados.Nome = NovoNome("TRABALHADOR");
                ComandosCadastro::AlterarTrabalhador(FBanco, dados, false);
            });
            break;
        case 3:
            Tentar(S("trabalhador-formulario"), [&] {
                TTrabalhador trabalhador(FBanco);
                if (!trabalhador.CarregarPorVinculo(Vinculo()))
                    throw std::runtime_error("vínculo não encontrado");
                // The form offers no save for a closed bond.
                if (trabalhador.GetVinculo()->EstadoMovimento >= 2)
                    return;
                Pausa();
                trabalhador.Nome = NovoNome("TRABALHADOR");
                trabalhador.Alterar(false);
            });
            break;
        case 4:
            Tentar(S("marcar-empresa"), [&] {
                const TResultadoMarcacao r = ComandosMovimento::Marcar(FBanco, FCadastro.Pagamento, Empresa(), true);
                if (r.Recusados > 0)
                    throw std::runtime_error(qPrintable(QStringLiteral("%1 vínculos recusados").arg(r.Recusados)));
            });
            break;
        case 5:
            Tentar(S("marcar-vinculo"),
                   [&] { ComandosMovimento::MarcarVinculo(FBanco, FCadastro.Pagamento, Vinculo(), true); });
            break;
        case 6:
            Tentar(S("desmarcar-empresa"),
                   [&] { ComandosMovimento::Desmarcar(FBanco, FCadastro.Pagamento, Empresa()); });
            break;
        case 7:
            Tentar(S("desmarcar-vinculo"),
                   [&] { ComandosMovimento::Desmarcar(FBanco, FCadastro.Pagamento, Vinculo()); });
            break;
        case 8:
            Tentar(S("simular"), [&] {
                const TSimulacao s = TSimulacao::Simular(FBanco, FCadastro.Pagamento, FCadastro.Edital,
                                                         Entre(0, 1) ? Empresa() : TChaveVinculo{});
                if (s.Falhas > 0)
                    throw std::runtime_error(qPrintable(QStringLiteral("%1 vínculos falharam").arg(s.Falhas)));
            });
            break;
        default: // the responsible party, which the import also writes
            Tentar(S("responsavel-formulario"), [&] {
                TResponsavel responsavel(FBanco);
                responsavel.CarregarResponsavel();
                Pausa();
                responsavel.Contato = NovoNome("CONTATO").left(20);
                responsavel.Gravar();
            });
            break;
        }
    }

    static void Concluir(const TResultadoTarefa& r, const char* trabalho)
    {
        if (r.Excecao)
            std::rethrow_exception(r.Excecao);
        if (!r.Sucesso())
            throw std::runtime_error(qPrintable(QStringLiteral("%1 terminou com o código %2").arg(
                QLatin1String(trabalho), r.Codigo)));
    }

    void ImportarFolha()
    {
        TTarefa tarefa(FBanco, TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(FBanco, ArquivoFolha));
        Concluir(tarefa.Executar(), "a importação");
        ImportacaoConcluida->store(true);
    }

    // Every open bond marked, then the collection file generated from them
    // (the send simulated), as the closing window does.
    void Fechar()
    {
        ComandosMovimento::Marcar(FBanco, FCadastro.Pagamento, TChaveVinculo{}, true);
        TTarefa tarefa(FBanco, TModoTarefa::Rescisorio,
                       std::make_unique<TCarregadorRescisorio>(FBanco, TAmbienteGeracao{}));
        Concluir(tarefa.Executar(), "o fechamento");
    }
};

class EstresseServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!ServidorFirebird::Binario().isEmpty())
            servidor = std::make_unique<ServidorFirebird>();
    }
    static void TearDownTestSuite() { servidor.reset(); }

    void SetUp() override
    {
        if (!servidor)
            GTEST_SKIP() << "servidor Firebird não instalado: /usr/sbin/firebird vem do pacote firebird3.0-server";
        ASSERT_TRUE(servidor->Ativo());
        // The office's way: the script copies the delivered database to the server.
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(S("ISC_PASSWORD"), servidor->SenhaSysdba());
        p.setProcessEnvironment(ambiente);
        const QString endereco = QStringLiteral("127.0.0.1/%1").arg(servidor->Porta());
        p.start(S(DRAV_PASTA_FONTES "/scripts/preparar_servidor.sh"),
                {S("--banco"), BancoTeste::BancoEntregue(), S("--destino"), b.Pasta() + S("/KVTA/BD/SERVIDOR.FDB"),
                 S("--servidor"), endereco, S("--nome-rede"), endereco});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString linha = QString::fromUtf8(p.readAllStandardOutput()).trimmed().section(u'\n', -1);
        ASSERT_TRUE(linha.startsWith(S("BANCO_DADOS="))) << linha.toStdString();
        b.DefinirNome(linha.mid(12));
        b.Conectar();
    }

    static std::unique_ptr<ServidorFirebird> servidor;
    BancoTeste b{false};
};

std::unique_ptr<ServidorFirebird> EstresseServidor::servidor;

TResultadoTarefa Importar(TIbxUtils& banco, const QString& arquivo)
{
    TTarefa tarefa(banco, TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(banco, arquivo));
    return tarefa.Executar();
}

// The amounts of the four lines stored in a bond's rescission row.
Decimal TotalGravado(TIbxUtils& banco, const TChaveVinculo& chave)
{
    QStringList parcelas;
    for (int i = 0; i < 4; ++i)
        parcelas << TRescisao::ColunasLinha(static_cast<TLinhaRescisao>(i)).split(S(", ")).mid(1);
    for (QString& p : parcelas)
        p = S("COALESCE(%1, 0)").arg(p);
    return banco
        .OpenQuery(S("SELECT %1 FROM VTQTBG06_INFORMACAO_RESCISAO WHERE %2")
                       .arg(parcelas.join(S(" + ")), TChaveVinculo::Condicao()),
                   chave.Parametros())
        ->Fields(0)
        .AsDecimal();
}

QString Relatorio(const std::vector<std::unique_ptr<Estacao>>& estacoes, quint64 semente, int segundos)
{
    QString texto;
    QTextStream t(&texto);
    t << "Estresse do servidor: " << estacoes.size() << " estações, " << segundos << " s, semente " << semente
      << '\n';
    t << "Estação  Operações  Sucessos  Conflitos  Recusas  Falhas  Por tipo\n";
    TRelatoEstacao soma;
    for (size_t i = 0; i < estacoes.size(); ++i) {
        const TRelatoEstacao& r = estacoes[i]->Relato;
        int recusas = 0;
        for (const auto& [codigo, n] : r.Recusas) {
            recusas += n;
            soma.Recusas[codigo] += n;
        }
        QStringList tipos;
        for (const auto& [tipo, n] : r.Operacoes) {
            tipos << QStringLiteral("%1=%2").arg(tipo).arg(n);
            soma.Operacoes[tipo] += n;
        }
        soma.Sucessos += r.Sucessos;
        soma.Conflitos += r.Conflitos;
        for (const auto& [onde, n] : r.ConflitosPor)
            soma.ConflitosPor[onde] += n;
        soma.Falhas << r.Falhas;
        t << QStringLiteral("%1  %2  %3  %4  %5  %6  ")
                 .arg(int(i) + 1, 7)
                 .arg(r.Total(), 9)
                 .arg(r.Sucessos, 8)
                 .arg(r.Conflitos, 9)
                 .arg(recusas, 7)
                 .arg(r.Falhas.size(), 6)
          << tipos.join(u' ') << '\n';
    }
    QStringList recusas;
    for (const auto& [codigo, n] : soma.Recusas)
        recusas << QStringLiteral("%1=%2").arg(codigo).arg(n);
    t << "Total: " << soma.Total() << " operações, " << soma.Sucessos << " sucessos, " << soma.Conflitos
      << " conflitos, recusas " << (recusas.isEmpty() ? S("nenhuma") : recusas.join(u' ')) << ", "
      << soma.Falhas.size() << " falhas\n";
    for (const auto& [onde, n] : soma.ConflitosPor)
        t << "  conflito " << onde << ": " << n << '\n';
    for (const QString& f : soma.Falhas)
        t << "  falha: " << f << '\n';
    return texto;
}

} // namespace

TEST_F(EstresseServidor, DezEstacoesAoMesmoTempoNaoDesfazemOEscritorio)
{
    const int segundos = Ambiente("DRAV_ESTRESSE_SEG", 60);
    const quint64 semente = quint64(Ambiente("DRAV_ESTRESSE_SEMENTE", int(QDateTime::currentSecsSinceEpoch() % 100000)));
    std::cout << "DRAV_ESTRESSE_SEMENTE=" << semente << " DRAV_ESTRESSE_SEG=" << segundos << std::endl;

    // A few companies of every kind with a few hundred bonds, imported and in
    // an open movement.
    TIbxUtils& banco = b.Banco();
    const G::TEscritorio escritorio = G::Gerar({8, 30, 1});
    G::PrepararIndices(banco, escritorio);
    const QString folha = b.Pasta() + S("/DRAV.re");
    GeradorFolha::Gravar(folha, escritorio.Linhas());
    const TResultadoTarefa importada = Importar(banco, folha);
    ASSERT_TRUE(importada.Sucesso()) << importada.Codigo.toStdString();
    TResponsavel responsavel(banco);
    responsavel.CarregarResponsavel();
    responsavel.DataRecolhimento = DeQDate(escritorio.Pagamento);
    responsavel.GravarDataPagamento();
    b.Contexto().LerDataPagamento();
    b.Contexto().LerDataEditalProrata();

    TCadastro cadastro;
    cadastro.Pagamento = b.Contexto().DataPagamento;
    cadastro.Edital = b.Contexto().DataEditalProrata;
    auto empresas = banco.OpenQuery(S("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM VTQTBG02_EMPRESA WHERE "
                                      "IC_ESTADO_EMPRESA IN ('E', 'A') ORDER BY 1, 2"));
    for (empresas->First(); !empresas->Eof(); empresas->Next())
        cadastro.Empresas.emplace_back(empresas->Fields(0).AsInteger(), empresas->Fields(1).AsInt64());
    banco.PercorrerQuery(S("SELECT ") + TChaveVinculo::Colunas() + S(" FROM VTQTBG04_VINCULO_EMPREGATICIO ORDER BY 3"),
                         {}, [&](const TClientDataSet& l) { cadastro.Vinculos.push_back(TChaveVinculo::Ler(l)); });
    ASSERT_GE(cadastro.Empresas.size(), 8u);
    ASSERT_GE(cadastro.Vinculos.size(), 200u);

    // The import seat brings the first two companies' payroll again.
    G::TEscritorio parte = escritorio;
    parte.Empresas.resize(2);
    const QString folhaParcial = b.Pasta() + S("/DRAV_PARTE.re");
    GeradorFolha::Gravar(folhaParcial, parte.Linhas());

    const auto inicio = std::chrono::steady_clock::now();
    const auto fim = inicio + std::chrono::seconds(segundos);
    std::atomic<bool> importacaoConcluida{false};
    std::vector<std::unique_ptr<Estacao>> estacoes;
    for (int i = 0; i < Estacoes; ++i)
        estacoes.push_back(std::make_unique<Estacao>(i, b.Nome(), cadastro, semente, fim));
    estacoes[0]->ArquivoFolha = folhaParcial;
    estacoes[0]->ImportacaoConcluida = &importacaoConcluida;
    estacoes[0]->InicioImportacao = inicio + std::chrono::seconds(segundos) / 6;
    estacoes[1]->Fecha = true;
    estacoes[1]->ImportacaoConcluida = &importacaoConcluida;
    estacoes[1]->InicioFechamento = inicio + std::chrono::seconds(segundos) / 3;
    std::vector<std::thread> linhas;
    for (auto& e : estacoes)
        linhas.emplace_back([&e] { e->Executar(); });
    for (std::thread& l : linhas)
        l.join();

    const QString relatorio = Relatorio(estacoes, semente, segundos);
    std::cout << relatorio.toStdString() << std::flush;
    QFile arquivo(S(DRAV_PASTA_TESTES "/estresse_servidor.txt"));
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        arquivo.write(relatorio.toUtf8());

    // Each seat met only the record in use, or a rule it was right to meet.
    for (const auto& e : estacoes)
        EXPECT_TRUE(e->Relato.Falhas.isEmpty()) << e->Relato.Falhas.join(u'\n').toStdString();
    EXPECT_TRUE(estacoes[0]->Relato.Importou) << "a importação da folha nunca passou";
    EXPECT_TRUE(estacoes[1]->Relato.Fechou) << "o fechamento nunca passou";

    // One state per bond, within the legal set; the bonds the closing sent are
    // the closed ones, and only they.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO IS NULL OR "
                         "IC_ESTADO_MOVIMENTO NOT IN (0, 1, 2)")),
              0);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE (V.IC_ESTADO_MOVIMENTO = 2) <> EXISTS (SELECT 1 "
                         "FROM VTQTBG16_ENVIO_EMPREGADO E WHERE E.NU_TIPO_INSCRICAO_ENVIO = V.NU_TIPO_INSO_EMPRA AND "
                         "E.NU_INSCRICAO_ENVIO = V.NU_INSCRICAO AND E.NU_PIS_ENVIO = V.NU_PIS AND "
                         "E.NU_CATEGORIA_ENVIO = V.NU_CATEGORIA AND E.DT_ADMISSAO_ENVIO = V.DT_ADMISSAO_VINCULO)")),
              0)
        << "um vínculo enviado fora do estado fechado, ou um fechado sem envio";
    EXPECT_EQ(b.Contar(S("FROM VTQTBG15_ENVIO_EMPRESA C WHERE C.VR_TOTAL_RECOLHIDO <> (SELECT SUM(E.VR_TOTAL_RECOLHIDO) "
                         "FROM VTQTBG16_ENVIO_EMPREGADO E WHERE E.CO_PROTOCOLO = C.CO_PROTOCOLO AND "
                         "E.NU_TIPO_INSCRICAO_ENVIO = C.NU_TIPO_INSCRICAO_ENVIO AND "
                         "E.NU_INSCRICAO_ENVIO = C.NU_INSCRICAO_ENVIO)")),
              0);

    // What the closing stored is what the calculation gives for those bonds
    // now, on the movement's date (the closing ended the movement).
    responsavel.CarregarResponsavel();
    responsavel.DataRecolhimento = cadastro.Pagamento;
    responsavel.GravarDataPagamento();
    TCalculo calculo(banco);
    int fechados = 0;
    std::vector<std::pair<TChaveVinculo, Decimal>> enviados;
    banco.PercorrerQuery(S("SELECT NU_TIPO_INSCRICAO_ENVIO AS NU_TIPO_INSO_EMPRA, NU_INSCRICAO_ENVIO AS NU_INSCRICAO, "
                           "NU_PIS_ENVIO AS NU_PIS, NU_CATEGORIA_ENVIO AS NU_CATEGORIA, DT_ADMISSAO_ENVIO AS "
                           "DT_ADMISSAO_VINCULO, VR_TOTAL_RECOLHIDO FROM VTQTBG16_ENVIO_EMPREGADO"),
                         {}, [&](const TClientDataSet& l) {
                             enviados.emplace_back(TChaveVinculo::Ler(l), l.Fields(5).AsDecimal());
                         });
    for (const auto& [chave, enviado] : enviados) {
        TVinculo vinculo(banco);
        ASSERT_TRUE(vinculo.CarregarPorChave(chave)) << chave.PIS;
        ASSERT_TRUE(calculo.Calcular(&vinculo)) << chave.PIS;
        const Decimal total = calculo.Total().Arredondado(2);
        EXPECT_EQ(enviado.Texto(2), total.Texto(2)) << "PIS " << chave.PIS;
        EXPECT_EQ(TotalGravado(banco, chave).Texto(2), total.Texto(2)) << "PIS " << chave.PIS;
        ++fechados;
    }
    EXPECT_GT(fechados, 0);

    // The office's data is valid and every file was clean: a finding stored
    // could only be a conflict taken for a defect.
    EXPECT_EQ(b.Valor(S("SELECT LIST(NU_ARQUIVO || ':' || NU_MENSAGEM || ' ' || COALESCE(DE_CONTEUDO_CAMPO, ''), "
                        "'; ') FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")),
              QString());

    const QString desfecho = QStringLiteral("Invariantes %1: um estado por vínculo, %2 vínculos fechados iguais ao "
                                            "cálculo, nenhum achado gravado\n")
                                 .arg(HasFailure() ? S("violados") : S("mantidos"))
                                 .arg(fechados);
    std::cout << desfecho.toStdString() << std::flush;
    arquivo.write(desfecho.toUtf8());
}
