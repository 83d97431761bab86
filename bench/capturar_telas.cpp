// Test-only program: the main window on the fixture of the tree tests, driven
// by the keyboard, with a screenshot of the whole screen at each step. Run it
// under an X server (scripts/capturar_telas.sh uses xvfb-run).
//
//   capturar_telas <output folder>           the screenshots
//   capturar_telas --instalacao <folder>     an installation folder for the host
//                                            `drav` with the fixture database
#include "app/TContexto.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "exchange/TProtocolo.h"
#include "exchange/TSimulacao.h"
#include "exchange/TTarefa.h"
#include "model/TArvore.h"
#include "model/TChaveVinculo.h"
#include "model/TInconsistencia.h"
#include "model/TModeloArvore.h"
#include "model/TModeloLocalizar.h"
#include "model/TTrabalhador.h"
#include "reports/FormatosRelatorio.h"
#include "reports/TRelCadastro.h"
#include "reports/TRelGuiaTotalizadora.h"
#include "support/BancoTeste.h"
#include "support/CarregadorFalso.h"
#include "support/Cenario.h"
#include "support/GeradorChave.h"
#include "support/GuiasImpressaoTeste.h"
#include "support/MovimentoTeste.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/DialogosArquivo.h"
#include "ui/JanelaAjuda.h"
#include "ui/ImagensArvore.h"
#include "ui/RecarregarArvore.h"
#include "ui/TComandosPrincipal.h"
#include "ui/TEditData.h"
#include "ui/TInterfaceQt.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmAbreMovimento.h"
#include "ui/TfrmArquivosDisponiveis.h"
#include "ui/TfrmConsultaArquivosEnviados.h"
#include "ui/TfrmConsultaGuiasTotal.h"
#include "ui/TfrmConsultaOcorrenciaChaveIdentificacao.h"
#include "ui/TfrmConsultaSaldoCarregadoIS.h"
#include "ui/TfrmDadosComplementares.h"
#include "ui/TfrmDetalhesRecolEmp.h"
#include "ui/TfrmEntrada.h"
#include "ui/TfrmEmpresas.h"
#include "ui/TfrmFuncionarios.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "ui/TfrmLocalizar.h"
#include "ui/TfrmPrincipal.h"
#include "ui/TfrmRelEmpregados.h"
#include "ui/TfrmSaldoRecisorio.h"
#include "ui/TfrmSelecaoEmpresa.h"
#include "ui/TfrmSimulaMovimento.h"
#include "ui/TraducoesQt.h"
#include "util/FormatosRegionais.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <functional>

namespace {

// Runs every SQL script in the tree fixture folder against the given database. The screenshot run
// and the installation both start from it, so the host program sees the same data that the
// screenshots show.
void PrepararFixture(TIbxUtils& banco)
{
    TConstrutorBanco::ExecutarScripts(banco, QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
}

// Corporate names of 40 characters that differ only at their end, and a
// company whose workers are all closed (the third company state).
void NomesLongos(TIbxUtils& banco)
{
    // The three names share a 36-character prefix and differ only in their last word, so at
    // 1366x768 the tree must fit the full 40 characters for them to be told apart.
    const char* const nomes[] = {"COMERCIO DE MATERIAIS DE CONSTRUCAO ALFA", "COMERCIO DE MATERIAIS DE CONSTRUCAO BETA",
                                 "COMERCIO DE MATERIAIS DE CONSTRUCAO GAMA"};
    // The post-increment hands out each value before advancing, so the three companies get
    // 111111111110, 111111111111 and 111111111112 in that order.
    qint64 inscricao = 111111111110;
    for (const char* nome : nomes)
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NO_RAZAO_SOCIAL, SG_UF, IC_ESTADO_EMPRESA) VALUES (2, ?, ?, 'SP', 'E')"),
                         {Sql::Numero(inscricao++), Sql::TextoLiteral(QString::fromLatin1(nome))});
    // The single worker row uses inscription 111111111112, which is the one the loop gave to the
    // third name. That makes the GAMA company the one whose only worker is closed, and the other
    // two have no workers.
    banco.ExecuteSQL(QStringLiteral(
        "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) "
        "VALUES (2, 111111111112, 12034567953, 1, '2017-01-02', 'I2', '2024-03-31', 2, 'N')"));
}

// Every picture of the tree, enlarged, with the state it stands for.
void SalvarLegenda(const QString& arquivo)
{
    // The captions are in the same order as the indices passed to ImagemArvore(i). The loop runs
    // up to TArvore::QuantidadeImagens, so that count must stay at nine or below for each index to
    // have a caption.
    const char* const legendas[] = {"Responsável",
                                    "Empresa: nenhum participando",
                                    "Empresa: com participantes",
                                    "Empresa: todos fechados",
                                    "Trabalhador: não participa",
                                    "Trabalhador: participa",
                                    "Trabalhador: fechado",
                                    "Trabalhador: guia processada",
                                    "Divergência de nome"};
    // There is one 72-pixel row per picture, plus 16 pixels of margin: 9 * 72 + 16 = 664. The
    // first row starts at y = 8, which leaves 8 pixels free below the last one.
    QImage imagem(560, 9 * 72 + 16, QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    QFont fonte = p.font();
    fonte.setPixelSize(18);
    p.setFont(fonte);
    for (int i = 0; i < TArvore::QuantidadeImagens; ++i) {
        const int y = 8 + i * 72;
        // The 16-pixel pixmap is scaled up with QPixmap::scaled's default fast transformation, so
        // the large copy shows the real pixels of the small icon rather than a smoother rendering
        // made at 64 pixels.
        p.drawPixmap(QRect(12, y, 64, 64), ImagemArvore(i).pixmap(16).scaled(64, 64));
        // The same picture at its true size, placed at y + 24 so that its 16 pixels sit centred in
        // the 64-pixel band of the row.
        p.drawPixmap(QRect(92, y + 24, 16, 16), ImagemArvore(i).pixmap(16));
        p.drawText(QRect(124, y, 430, 64), Qt::AlignVCenter, QString::fromUtf8(legendas[i]));
    }
    // The painter is ended before the image is saved, so the image file gets all the drawing.
    p.end();
    imagem.save(arquivo);
    // The path goes to stdout just as Capturar prints its files, so whoever runs the program gets
    // one line for each image produced.
    std::printf("%s\n", qPrintable(arquivo));
}

// Builds the fixture in a temporary test database and copies that database, together with its
// KVTA.ini, into the layout <pasta>/KVTA/BD/DRAV.FDB and <pasta>/KVTA/KVTA.ini. It returns 0 on
// success and 1 if either copy fails.
int CriarInstalacao(const QString& pasta)
{
    BancoTeste banco;
    PrepararFixture(banco.Banco());
    // The database is disconnected before its file is copied, so the copy is not taken from a file
    // the test connection still holds open.
    banco.Desconectar();
    QDir().mkpath(pasta + QStringLiteral("/KVTA/BD"));
    // QFile::copy refuses to overwrite an existing target, so any database left by an earlier run
    // is removed first.
    QFile::remove(pasta + QStringLiteral("/KVTA/BD/DRAV.FDB"));
    if (!QFile::copy(banco.Arquivo(), pasta + QStringLiteral("/KVTA/BD/DRAV.FDB"))
        || !QFile::copy(banco.Pasta() + QStringLiteral("/KVTA/KVTA.ini"), pasta + QStringLiteral("/KVTA/KVTA.ini"))) {
        std::fprintf(stderr, "não foi possível criar a instalação em %s\n", qPrintable(pasta));
        return 1;
    }
    return 0;
}

// Drives the main window the way an operator would and saves full-screen shots into the output
// folder. The window is held by reference, so it must outlive the script object.
class TRoteiro {
public:
    TRoteiro(TfrmPrincipal& janela, const QString& saida) : FJanela(janela), FSaida(saida) {}

    // Only builds the path; for example, "13_imagens_arvore" becomes
    // "<saida>/13_imagens_arvore.png".
    QString Arquivo(const char* nome) const
    {
        return FSaida + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png");
    }
    // A modal window: `abrir` shows it; the shot is taken while it is up, then `fechar` closes it.
    void CapturarModal(const char* nome, const std::function<void()>& abrir, const std::function<void()>& fechar)
    {
        // The timer is armed before `abrir` because `abrir` runs the dialog's modal loop and does
        // not return until the dialog closes. The timer fires inside that loop at 600 ms, Capturar
        // waits another 400 ms, and `fechar` must then close the dialog, otherwise `abrir` never
        // returns.
        QTimer::singleShot(600, [this, nome, fechar] {
            Capturar(nome);
            fechar();
        });
        abrir();
    }

    void Capturar(const char* nome)
    {
        // QTest::qWait keeps processing events, so pending layouts, repaints and timers are done
        // before the screen is grabbed.
        Esperar(400);
        const QString arquivo = FSaida + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png");
        // Window id 0 grabs the whole screen rather than this window, so menus, popups and
        // separate dialogs appear in the shot.
        FJanela.screen()->grabWindow(0).save(arquivo);
        std::printf("%s\n", qPrintable(arquivo));
    }
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // An open popup (a menu or a combo list) gets the key first, then the widget with focus,
        // and the main window only when there is neither. Escape therefore closes a menu rather
        // than the form under it.
        QWidget* alvo = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
            : QApplication::focusWidget()                 ? QApplication::focusWidget()
                                                          : &FJanela;
        QTest::keyClick(alvo, tecla, mod);
        Esperar(150);
    }
    void Selecionar(const TNoArvore* no)
    {
        // The node is selected in code, and focus is then moved to the tree so that later F8 and
        // Alt shortcuts start from the tree, just as after a click there.
        FJanela.SelecionarNo(no);
        FJanela.VistaArvore()->setFocus();
        Esperar(150);
    }
    static void Esperar(int ms) { QTest::qWait(ms); }
    void Digitar(QWidget* campo, const QString& texto)
    {
        campo->setFocus();
        // keyClicks sends one key event per character, so validators, input masks and completers
        // react as they would to real typing.
        QTest::keyClicks(campo, texto);
        Esperar(50);
    }
    // A command that shows a modal message: the shot is taken with the message
    // on screen, which is then closed.
    void CapturarMensagem(const char* nome, const std::function<void()>& comando)
    {
        // This follows the same pattern as CapturarModal, but it closes whatever modal widget is
        // active. If the command showed no message, the shot is still taken and nothing is closed.
        QTimer::singleShot(900, [this, nome] {
            Capturar(nome);
            if (QWidget* caixa = QApplication::activeModalWidget())
                caixa->close();
        });
        comando();
        // Without a window manager the closed message leaves no active window.
        QApplication::setActiveWindow(&FJanela);
        Esperar(150);
    }

private:
    // A reference only; the script neither owns nor deletes the window.
    TfrmPrincipal& FJanela;
    QString FSaida;
};

// A company's workers are read for it first, as opening it in the tree does.
const TNoArvore* Filho(TArvore& arvore, const TNoArvore* pai, const char* texto)
{
    // CarregarEmpresa takes a non-const node, hence the const_cast. If no child's text matches
    // exactly, the parent itself is returned, so a missing name selects the company instead of
    // failing.
    arvore.CarregarEmpresa(const_cast<TNoArvore*>(pai));
    for (const auto& f : pai->Filhos)
        if (f->Texto == QString::fromUtf8(texto))
            return f.get();
    return pai;
}

// The search dialogs with results, a standard file dialog and the calendar.
void CapturarNovas(TRoteiro& r, TfrmPrincipal& janela, BancoTeste& banco)
{
    SalvarLegenda(r.Arquivo("13_imagens_arvore"));
    // The registration tab with the root selected shows the long names added by NomesLongos at the
    // window's 1366x768 size.
    janela.Abas()->setCurrentIndex(0);
    janela.VistaArvore()->setFocus();
    r.Selecionar(janela.Contexto().Arvore().Raiz());
    r.Capturar("14_nomes_longos_1366x768");

    // Each search dialog is created on the heap with WA_DeleteOnClose, so close() frees it and the
    // returned pointer must not be used afterwards. The key and target are set before the text,
    // and the dialog is shown before Localizar so that its results fill a visible window.
    auto localizar = [&](TAlvoLocalizar alvo, TChaveLocalizar chave, const QString& conteudo) {
        auto* d = new TfrmLocalizar(banco.Banco(), &janela);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->EscolherChave(chave);
        d->EscolherAlvo(alvo);
        d->Conteudo()->setText(conteudo);
        d->show();
        d->Localizar();
        return d;
    };
    TfrmLocalizar* empresas = localizar(TAlvoLocalizar::Empresa, TChaveLocalizar::Nome, QStringLiteral("a"));
    r.Capturar("15_localizar_empresas");
    empresas->close();
    TfrmLocalizar* trabalhadores = localizar(TAlvoLocalizar::Trabalhador, TChaveLocalizar::Nome, QStringLiteral("o"));
    r.Capturar("16_localizar_trabalhadores");
    trabalhadores->close();
    TfrmLocalizar* pis = localizar(TAlvoLocalizar::Trabalhador, TChaveLocalizar::PIS, QStringLiteral("12034567899"));
    r.Capturar("17_localizar_pis");
    pis->close();

    // These three dialogs live on the stack and are only shown, not run modally, so the shot is
    // taken on the same thread and close() just hides them until the end of the scope.
    TfrmLocalizaEmpresa empresa(3, &janela);
    empresa.Nome()->setText(QStringLiteral("ZETA"));
    empresa.show();
    r.Capturar("18_localiza_empresa");
    empresa.close();
    TfrmLocalizaTrabalhador trabalhador(&janela);
    trabalhador.Inscricao()->setText(QStringLiteral("12034567937"));
    trabalhador.show();
    r.Capturar("19_localiza_trabalhador");
    trabalhador.close();
    TfrmLocalizaProtocolo protocolo(2, &janela);
    protocolo.Protocolo()->setText(QStringLiteral("AB12CD34EF56GH78"));
    protocolo.show();
    r.Capturar("20_localiza_protocolo");
    protocolo.close();

    QFileDialog arquivo(&janela, QStringLiteral("Selecione o arquivo de DRAV para importação"), QDir::tempPath(),
                        QStringLiteral("Arquivo de importação DRAV (DRAV.re)"));
    PrepararDialogoArquivo(arquivo);
    // selectFile fills the dialog's name field, so the shot shows a chosen file even though no
    // DRAV.re is looked up in the temp folder.
    arquivo.selectFile(QStringLiteral("DRAV.re"));
    arquivo.show();
    r.Capturar("21_dialogo_arquivo");
    arquivo.close();

    janela.Abas()->setCurrentIndex(1);
    r.Selecionar(janela.Contexto().Arvore().Raiz());
    TEditData* data = janela.PainelAbertura()->DataRecolhimento();
    // The date field's enabled and read-only states are saved so they can be forced on for the
    // calendar button and then put back once the shot is done.
    const bool ligado = data->isEnabled();
    const bool somenteLeitura = data->isReadOnly();
    data->setEnabled(true);
    data->setReadOnly(false);
    // EscolherNoCalendario opens the calendar modally, so the closer finds it through
    // activeModalWidget.
    r.CapturarModal(
        "22_calendario", [data] { data->EscolherNoCalendario(); },
        [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
    data->setEnabled(ligado);
    data->setReadOnly(somenteLeitura);
}

// Some findings of a payroll file, for the inconsistency report.
void GravarInconsistencias(TIbxUtils& banco)
{
    // Only the message number, the field content and the employee vary from one finding to the
    // next; every row gets the same responsible, company, worker and line data.
    const struct {
        int Mensagem;
        const char* Conteudo;
        const char* Empregado;
    } achados[] = {{11, "12A45678901", "ANA SOUZA"},
                   {372, "032024", "BRUNO COSTA"},
                   {201, "", "CARLOS LIMA"},
                   {11, "30/12/1899", "DANIELA ROCHA"}};
    for (const auto& a : achados) {
        // Each finding gets its own TInconsistencia, and Incluir writes it to the database before
        // the next one is built.
        TInconsistencia i(banco);
        i.NumeroMensagem = a.Mensagem;
        i.NumeroArquivo = InconsistenciaFolha;
        i.Registro = QStringLiteral("30");
        i.LinhaErro = 12;
        i.ConteudoCampo = QString::fromUtf8(a.Conteudo);
        i.TipoInscricaoResponsavel = QStringLiteral("1");
        i.InscricaoResponsavel = QStringLiteral("191");
        i.NomeResponsavel = QStringLiteral("ESCRITORIO CONTABIL");
        i.TipoInscricaoEmpresa = QStringLiteral("1");
        i.InscricaoEmpresa = QStringLiteral("11222333000181");
        i.NomeEmpresa = QStringLiteral("PADARIA BOM PAO LTDA");
        i.PIS = QStringLiteral("12056412545");
        i.DataAdmissao = QStringLiteral("02032015");
        i.Categoria = QStringLiteral("1");
        i.NomeEmpregado = QString::fromUtf8(a.Empregado);
        i.Incluir();
    }
}

void CapturarVisualizacoes(BancoTeste& banco, TfrmPrincipal& janela, TRoteiro& r)
{
    GravarInconsistencias(banco.Banco());
    // This only arms the timer. The call that follows it opens the modal preview, and the timer
    // fires inside that preview's loop. The 1500 ms give the report time to render before
    // Capturar's own 400 ms wait.
    const auto capturarEFechar = [&r](const char* nome) {
        QTimer::singleShot(1500, [&r, nome] {
            r.Capturar(nome);
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    };
    capturarEFechar("13_visualizacao_inconsistencias");
    // The inconsistency report is opened through the window's own action, looked up by its object
    // name, so it runs the same code as the menu item.
    janela.findChild<QAction*>(QStringLiteral("actIncFolha"))->trigger();

    GuiasImpressaoTeste::InserirGuia(banco.Banco(), GuiasImpressaoTeste::Codigo(4711), 11222333000181LL,
                                     QStringLiteral("PADARIA BOM PAO LTDA"), 3);
    TFonteGuias fonte(banco.Banco());
    TRelGuiaTotalizadora guias;
    // The version line is read from the database, and the report takes it before the guides are
    // printed into it.
    guias.Versao = FormatoRelatorio::LinhaVersao(banco.Banco());
    guias.ImprimirGuias(fonte, fonte.ListarDados());
    capturarEFechar("14_visualizacao_guia");
    // Mostrar blocks in the preview until the timer armed just above closes it.
    TVisualizacaoRelatorio::Mostrar(guias, &janela);
}

// Two sent files: a rescission file of two companies, the first with two
// workers, and a balance request the operator served.
void GravarEnvios(TIbxUtils& banco)
{
    // The rescission protocol is written first, and each company and worker row copies its code
    // and send date so that it is linked to that protocol.
    TProtocolo p(banco);
    p.CodigoProtocolo = QStringLiteral("20240405102030123456789012345678");
    p.DataEnvio = EncodeDate(2024, 4, 5) + EncodeTime(10, 20, 30, 0);
    p.NumeroArquivo = 3;
    p.Certificado = QStringLiteral("ESCRITORIO CONTABIL");
    p.Incluir();
    const struct {
        qint64 Inscricao;
        const char* Nome;
        const char* Linha;
    } empresas[] = {{11222333000181LL, "PADARIA BOM PAO LTDA", "858200000015123456789012345678901234567890123456"},
                    {11444777000161LL, "METALURGICA ZETA S A", "858400000023987654321098765432109876543210987654"}};
    for (const auto& e : empresas) {
        TEmpresaEnviada enviada;
        enviada.Protocolo = p.CodigoProtocolo;
        enviada.DataEnvio = p.DataEnvio;
        enviada.TipoInscricao = 1;
        enviada.Inscricao = e.Inscricao;
        enviada.Nome = QString::fromUtf8(e.Nome);
        // Both companies get 152347 cents, that is 1523.47.
        enviada.Total = Decimal::DeCentavos(152347);
        enviada.CodigoBarras = QString::fromLatin1(e.Linha);
        enviada.DataRecolhimento = EncodeDate(2024, 4, 20);
        p.IncluirEmpresaEnviada(enviada);
    }
    const struct {
        qint64 Pis;
        const char* Nome;
    } trabalhadores[] = {{12056412545LL, "ANA SOUZA"}, {12034567899LL, "BRUNO COSTA"}};
    for (const auto& t : trabalhadores) {
        TTrabalhadorEnviado enviado;
        enviado.Protocolo = p.CodigoProtocolo;
        enviado.DataEnvio = p.DataEnvio;
        enviado.TipoInscricao = 1;
        // Both workers are given the first company's inscription, which makes it the company with
        // two workers.
        enviado.Inscricao = empresas[0].Inscricao;
        enviado.PIS = t.Pis;
        enviado.Categoria = 1;
        enviado.DataAdmissao = EncodeDate(2015, 3, 2);
        enviado.Nome = QString::fromUtf8(t.Nome);
        // Each worker's total is 76173 cents, that is 761.73.
        enviado.Total = Decimal::DeCentavos(76173);
        p.IncluirTrabalhadorEnviado(enviado);
    }
    // The balance protocol is inserted first and then updated with its validity and return date,
    // so its row goes through both Incluir and Alterar.
    TProtocolo saldo(banco);
    saldo.CodigoProtocolo = QStringLiteral("20240402090000987654321098765432");
    saldo.DataEnvio = EncodeDate(2024, 4, 2) + EncodeTime(9, 0, 0, 0);
    saldo.NumeroArquivo = 7;
    saldo.IdentificadorArquivo = QStringLiteral("202404020900000000000000000077");
    saldo.Incluir();
    saldo.ArquivoValido = QStringLiteral("S");
    saldo.DataRetorno = EncodeDate(2024, 4, 3);
    saldo.Alterar();
}

// The consultation windows: guides, loaded balances and the sent files with
// their company and worker tabs.
void CapturarConsultas(BancoTeste& banco, TfrmPrincipal& janela, TRoteiro& r)
{
    TIbxUtils& b = banco.Banco();
    // The database carries over from earlier steps, so this second guide joins the one inserted by
    // CapturarVisualizacoes and the filter Todas lists both.
    GuiasImpressaoTeste::InserirGuia(b, GuiasImpressaoTeste::Codigo(4712), 11444777000161LL,
                                     QStringLiteral("METALURGICA ZETA S A"), 2, EncodeDate(2024, 4, 22));
    TfrmConsultaGuiasTotal guias(banco.Contexto(), TFiltroGuias::Todas, &janela);
    guias.Preencher();
    guias.show();
    r.Capturar("30_consulta_guias");
    guias.close();

    // The first three employment rows by PIS get one account each, numbered 1001, 1002 and 1003,
    // all with the same balance.
    auto vinculos = b.OpenQuery(QStringLiteral("SELECT FIRST 3 ") + TChaveVinculo::Colunas()
                                + QStringLiteral(" FROM VTQTBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS"));
    qint64 conta = 1001;
    for (vinculos->First(); !vinculos->Eof(); vinculos->Next())
        Cenario::InserirConta(b, TChaveVinculo::Ler(*vinculos), conta++, 1, "1834.56");
    TfrmConsultaSaldoCarregadoIS saldos(banco.Contexto(), &janela);
    saldos.Preencher();
    saldos.show();
    r.Capturar("31_consulta_saldo");
    saldos.close();

    GravarEnvios(b);
    TfrmConsultaArquivosEnviados enviados(banco.Contexto(), &janela);
    enviados.Preencher();
    enviados.show();
    QAbstractItemModel* lista = enviados.GradeArquivos()->model();
    // Looks for the row whose column 1 reads "3", the NumeroArquivo of the rescission protocol,
    // and makes column 2 of it current. If several rows match the last one wins, and if none does
    // the selection is left alone.
    for (int i = 0; i < lista->rowCount(); ++i)
        if (lista->index(i, 1).data().toString() == QLatin1String("3"))
            enviados.GradeArquivos()->setCurrentIndex(lista->index(i, 2));
    r.Capturar("32_enviados_lista");
    // The second main tab shows the companies of the selected file; the second detail tab then
    // switches to its workers.
    enviados.Abas()->setCurrentIndex(1);
    r.Capturar("33_enviados_empresa");
    enviados.AbasDetalhe()->setCurrentIndex(1);
    r.Capturar("34_enviados_trabalhador");
    enviados.close();
}

// The key occurrence consultation on two loaded files, its company tab and
// the occurrence report.
void CapturarOcorrenciasChave(BancoTeste& banco, TfrmPrincipal& janela, TRoteiro& r)
{
    // Two generator option sets give two separate key files, and each one is loaded through its
    // own key-mode task, so the consultation has two loaded files to list.
    for (const GeradorChave::TOpcoes& o : {GeradorChave::TOpcoes{3, 2, '1'}, GeradorChave::TOpcoes{1, 1, '2'}}) {
        TOrigemCarga origem{QStringLiteral("OCORRENCIA.TXT"), GeradorChave::Bytes(GeradorChave::Linhas(o)),
                            QStringLiteral("10/04/2024"), false};
        TTarefa(banco.Banco(), TModoTarefa::Chave, std::make_unique<TCarregadorChave>(banco.Banco(), origem, false))
            .Executar();
    }
    TfrmConsultaOcorrenciaChaveIdentificacao consulta(janela.Contexto(), &janela);
    consulta.Preencher();
    consulta.show();
    r.Capturar("35_consulta_ocorrencia_chave");
    consulta.Abas()->setCurrentIndex(TfrmConsultaOcorrenciaChaveIdentificacao::AbaEmpresa);
    r.Capturar("36_consulta_ocorrencia_chave_empresa");
    consulta.Abas()->setCurrentIndex(TfrmConsultaOcorrenciaChaveIdentificacao::AbaResponsavel);
    // The timer is armed before Imprimir because the occurrence report opens in a modal preview,
    // and only the timer can shoot and close it.
    QTimer::singleShot(1500, [&r] {
        r.Capturar("37_relatorio_ocorrencia_chave");
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    consulta.Imprimir();
    consulta.close();
}

// Presses Home and then Down until the current text starts with `inicio`. The loop checks before
// each press and stops after count + 1 presses, so when nothing matches the combo is left at
// whatever item the last Down reached.
void Escolher(QComboBox* lista, const QString& inicio)
{
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Home);
    // For example, with items "0 ...", "1 ..." and inicio "1": Home selects "0", the check fails,
    // one Down reaches "1", and the loop stops.
    for (int i = 0; i <= lista->count() && !lista->currentText().startsWith(inicio); ++i)
        QTest::keyClick(lista, Qt::Key_Down);
}

// Types a competence of 2020 into the dialog that "&Novo Complemento" is about
// to open; the message after "&Salvar" is captured, then closed, and a dialog
// still open (a refusal) is given up.
void DigitarCompetencia(TRoteiro& r, const char* mes, const char* remuneracao, const char* preenchido,
                        const char* mensagem)
{
    // This fires inside the modal loop that the following btnAdicionar click opens. If the active
    // modal widget is not a TdlgCompetencia, the timer does nothing at all.
    QTimer::singleShot(600, [&r, mes, remuneracao, preenchido, mensagem] {
        auto* dialogo = qobject_cast<TdlgCompetencia*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        r.Digitar(dialogo->cmbMes, QLatin1String(mes));
        r.Digitar(dialogo->cmbAno, QStringLiteral("2020"));
        // The remuneration text is selected first so the typed value replaces what the field
        // already held.
        dialogo->edtRemuneracao->selectAll();
        r.Digitar(dialogo->edtRemuneracao, QLatin1String(remuneracao));
        // A null `preenchido` skips the shot of the filled dialog, as the second call in
        // CapturarCadastros does.
        if (preenchido)
            r.Capturar(preenchido);
        // Armed before the Return key, which saves and may open a message box. The message is
        // closed only if it is not the competence dialog itself. Then, 200 ms later, a dialog
        // still left open by a refusal is rejected, so the btnAdicionar click can return.
        QTimer::singleShot(900, [&r, mensagem, dialogo] {
            r.Capturar(mensagem);
            if (QWidget* caixa = QApplication::activeModalWidget(); caixa && caixa != dialogo)
                caixa->close();
            QTimer::singleShot(200, [] {
                if (auto* aberto = qobject_cast<TdlgCompetencia*>(QApplication::activeModalWidget()))
                    aberto->reject();
            });
        });
        QTest::keyClick(dialogo->edtRemuneracao, Qt::Key_Return);
    });
}

// The registration screens empty, filled and with a refusal on screen.
// The worker's balance base: the operator's accounts and their selection.
void CapturarSaldoBase(TRoteiro& r, TfrmPrincipal& janela, BancoTeste& banco, const TChaveVinculo& chave)
{
    // Three accounts are inserted, and AtualizarSaldoRescisorio recomputes the worker's balance
    // from them before the form is opened.
    Cenario::InserirConta(banco.Banco(), chave, 4711, 1, "1250.00");
    Cenario::InserirConta(banco.Banco(), chave, 4712, 2, "380.45");
    Cenario::InserirConta(banco.Banco(), chave, 4713, 2, "96.10");
    TTrabalhador(banco.Banco()).AtualizarSaldoRescisorio(chave);
    r.Tecla(Qt::Key_C, Qt::AltModifier);
    TArvore& arvore = banco.Contexto().Arvore();
    const TNoArvore* padaria = Filho(arvore, arvore.Raiz(), "PADARIA BOM PAO LTDA");
    r.Selecionar(padaria);
    r.Selecionar(Filho(arvore, padaria, "JOSE DA SILVA"));
    // F8 on the selected worker opens it for editing; its form is then reached through
    // FormFuncionarios.
    r.Tecla(Qt::Key_F8);
    TfrmFuncionarios* f = janela.FormFuncionarios();
    f->pgcTrabalhador->setCurrentIndex(1);
    r.Capturar("26_trabalhador_saldo_base");
    // At 200 ms this selects the second account in the dialog the button opens. CapturarModal's
    // own timer then shoots at 600 ms and presses Selecionar, which takes that row.
    QTimer::singleShot(200, [] {
        if (auto* d = qobject_cast<TfrmSaldoRecisorio*>(QApplication::activeModalWidget()))
            d->grdContas->selectRow(1);
    });
    r.CapturarModal(
        "27_saldo_base_dialogo", [f] { f->btnFinsResc->click(); },
        [] {
            if (auto* d = qobject_cast<TfrmSaldoRecisorio*>(QApplication::activeModalWidget()))
                d->btnSelecionar->click();
        });
    // Closing the dialog without a window manager leaves no active window, so the main window is
    // activated again before the next shot.
    QApplication::setActiveWindow(&janela);
    r.Capturar("28_trabalhador_saldo_escolhido");
    // The edit is cancelled, so the chosen balance is not saved.
    f->BotaoCancelar()->click();
}

void CapturarCadastros(TRoteiro& r, TfrmPrincipal& janela, BancoTeste& banco)
{
    TArvore& arvore = banco.Contexto().Arvore();
    r.Tecla(Qt::Key_C, Qt::AltModifier);
    r.Selecionar(arvore.Raiz());
    r.Tecla(Qt::Key_F8);
    r.Capturar("13_responsavel_em_edicao");
    r.Tecla(Qt::Key_Escape);

    r.Selecionar(arvore.Raiz());
    // The action opens an empty company form on the root; FormEmpresas returns that form, whose
    // fields are filled below.
    janela.Comandos()->actIncluirEmpresa->trigger();
    TfrmEmpresas* e = janela.FormEmpresas();
    r.Capturar("14_empresa_vazia");
    TCamposEstabelecimento* c = e->Campos;
    // One Down moves the inscription type off its first item before the number is typed.
    QTest::keyClick(c->cmbTipo, Qt::Key_Down);
    r.Digitar(c->edtInscricao, QStringLiteral("11444777000161"));
    r.Digitar(c->edtRazao, QStringLiteral("MERCADO NOVO LTDA"));
    r.Digitar(c->edtLogradouro, QStringLiteral("RUA NOVA 10"));
    r.Digitar(c->edtBairro, QStringLiteral("CENTRO"));
    r.Digitar(c->edtCEP, QStringLiteral("01310100"));
    r.Digitar(c->edtCidade, QStringLiteral("SAO PAULO"));
    r.Digitar(c->cmbUF, QStringLiteral("SP"));
    r.Digitar(c->edtDDD, QStringLiteral("11"));
    r.Digitar(c->edtTelefone, QStringLiteral("32221111"));
    r.Digitar(e->cmbCNAE, QStringLiteral("1091101"));
    r.Digitar(e->cmbFPAS, QStringLiteral("999"));
    Escolher(e->cmbSimples, QStringLiteral("1"));
    r.Capturar("15_empresa_preenchida");
    // The CNAE suggestions of a description, the field near the screen's right edge.
    e->cmbCNAE->lineEdit()->clear();
    r.Digitar(e->cmbCNAE, QStringLiteral("fabrica"));
    r.Capturar("15_empresa_sugestoes_cnae");
    // Escape goes to the open suggestion popup, since Tecla prefers the active popup over the
    // focused field.
    r.Tecla(Qt::Key_Escape);
    // The code is typed again so the save attempt has a valid CNAE and stops only at the FPAS
    // value typed earlier.
    e->cmbCNAE->lineEdit()->clear();
    r.Digitar(e->cmbCNAE, QStringLiteral("1091101"));
    r.CapturarMensagem("16_empresa_recusa_fpas", [e] { e->BotaoSalvar()->click(); });
    r.Tecla(Qt::Key_Escape);

    const TNoArvore* padaria = Filho(arvore, arvore.Raiz(), "PADARIA BOM PAO LTDA");
    r.Selecionar(padaria);
    // The company form's worker button opens an empty worker form under the selected company.
    janela.FormEmpresas()->btnEmpregado->click();
    TfrmFuncionarios* f = janela.FormFuncionarios();
    r.Capturar("17_trabalhador_vazio");
    r.Digitar(f->edtPisPasep, QString::number(Cenario::PISValido));
    r.Digitar(f->edtCPF, QStringLiteral("52998224725"));
    Escolher(f->cmbCategoria, QStringLiteral("01"));
    r.Digitar(f->edtNome, QStringLiteral("JOSE DA SILVA"));
    Escolher(f->cmbSexo, QStringLiteral("1"));
    Escolher(f->cmbGrauIns, QStringLiteral("07"));
    r.Digitar(f->cmbCBO, QStringLiteral("002521"));
    r.Digitar(f->edtCTPS, QStringLiteral("1234567"));
    r.Digitar(f->edtSerie, QStringLiteral("12345"));
    r.Digitar(f->dtDataNasc, QStringLiteral("10051980"));
    r.Digitar(f->dtAdmissao, QStringLiteral("31022016"));
    r.Digitar(f->dtMovimentacao, QStringLiteral("15042024"));
    Escolher(f->cmbMovimentacao, QStringLiteral("I1"));
    Escolher(f->cmbAviso, QStringLiteral("1"));
    r.Digitar(f->dtAviso, QStringLiteral("16032024"));
    r.Digitar(f->edtHTrab, QStringLiteral("44"));
    Escolher(f->cmbSaque, QStringLiteral("01")); // brings the second page forward
    // Choosing the withdrawal brought the second page forward, so the first page is shown again
    // before the shot.
    f->pgcTrabalhador->setCurrentIndex(0);
    r.Capturar("18_trabalhador_preenchido");
    r.CapturarMensagem("19_trabalhador_recusa_data", [f] { f->BotaoSalvar()->click(); });
    f->pgcTrabalhador->setCurrentIndex(1);
    Escolher(f->CmbIndPensao, QStringLiteral("N"));
    r.Digitar(f->edtAntResc, QStringLiteral("3000,00"));
    r.Digitar(f->edtRescisao, QStringLiteral("1500,00"));
    r.Capturar("20_trabalhador_dados_financeiros");
    r.Tecla(Qt::Key_Escape);

    // A worker with a rescission row, taking part, for the complement screen.
    const TChaveVinculo chave = Cenario::InserirTrabalhador(banco.Banco(), Cenario::ChavePadrao(12345678000195LL));
    // The worker is put in state 1 and the tree is reloaded, so the new row appears in it.
    Cenario::DefinirEstado(banco.Banco(), chave, 1);
    RecarregarArvore(banco.Contexto(), 0);
    r.Tecla(Qt::Key_M, Qt::AltModifier);
    // After RecarregarArvore the earlier node pointers can no longer be trusted, so the company is
    // looked up again in the rebuilt tree.
    padaria = Filho(arvore, arvore.Raiz(), "PADARIA BOM PAO LTDA");
    r.Selecionar(Filho(arvore, padaria, "JOSE DA SILVA"));
    r.Capturar("21_complemento_vazio");
    TfrmDadosComplementares* d = janela.FormComplementos();
    // The typing is armed before btnAdicionar is clicked, because the click opens the competence
    // dialog modally and only returns once the timers have closed it.
    DigitarCompetencia(r, "01", "1000,00", "22_complemento_dialogo", "23_complemento_incluido_mensagem");
    d->btnAdicionar->click();
    // The message and the dialog closed from timers leave no active window, so the main window is
    // activated again before the next shot.
    QApplication::setActiveWindow(&janela);
    r.Esperar(300);
    r.Capturar("24_complemento_preenchido");
    DigitarCompetencia(r, "13", "10,00", nullptr, "25_complemento_recusa_competencia");
    d->btnAdicionar->click();
    QApplication::setActiveWindow(&janela);
    r.Esperar(300);
    // The balance base uses the same key as the worker inserted above, so it opens the JOSE DA
    // SILVA who takes part.
    CapturarSaldoBase(r, janela, banco, chave);
    // Ends with the root selected, so the steps that follow start from the same tree state.
    r.Selecionar(arvore.Raiz());
}

// The simulation of a movement of two companies, its worker tab sorted by
// value and the details of a worker, on a database of their own.
void CapturarSimulacao(TRoteiro& r, TfrmPrincipal& janela)
{
    // A separate test database keeps the inserted movement out of the fixture shared by the other
    // steps.
    BancoTeste banco;
    MovimentoTeste::Inserir(banco.Banco(), {2, 4, 2});
    // Adds MOD(NU_PIS, 7919), a value from 0 to 7918 that depends on each PIS, so workers end up
    // with different balances and sorting by value gives a visible order.
    banco.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = "
                                            "VR_SALDO_RESCISORIO + MOD(NU_PIS, 7919)"));
    // The payment date is read into the context before Simular uses it.
    banco.Contexto().LerDataPagamento();
    TfrmSimulaMovimento simulacao(
        banco.Contexto(),
        TSimulacao::Simular(banco.Banco(), banco.Contexto().DataPagamento, EncodeDate(2024, 4, 2), TChaveVinculo{}),
        &janela);
    simulacao.show();
    r.Capturar("38_simulacao_empresas");
    simulacao.Abas()->setCurrentIndex(1);
    // Column 3 is sorted in descending order, and TrabalhadoresNaOrdem below is read after this
    // sort, so the details follow the order on screen.
    simulacao.GradeTrabalhadores()->sortByColumn(3, Qt::DescendingOrder);
    r.Capturar("39_simulacao_trabalhadores");
    TfrmDetalhesRecolEmp detalhes(banco.Contexto(), simulacao.TrabalhadoresNaOrdem(), 1, &simulacao);
    detalhes.PreencherDetalhes();
    detalhes.show();
    r.Capturar("40_detalhes_recolhimento");
    detalhes.close();
    simulacao.close();
}

// The help window at the company form's section, the occupation list with its
// descriptions, and the companies' listing in the preview as it opens.
void CapturarTeclado(TRoteiro& r, TfrmPrincipal& janela, BancoTeste& banco)
{
    TArvore& arvore = banco.Contexto().Arvore();
    janela.Abas()->setCurrentIndex(0);
    r.Selecionar(Filho(arvore, arvore.Raiz(), "PADARIA BOM PAO LTDA"));
    // Mostrar returns the window and the code goes on, so the help is not modal and is closed
    // directly after the shot.
    TJanelaAjuda* ajuda = TJanelaAjuda::Mostrar(&janela);
    ajuda->move(560, 120);
    r.Capturar("50_ajuda_empresa");
    ajuda->close();
    QApplication::setActiveWindow(&janela);

    janela.FormEmpresas()->btnEmpregado->click();
    TfrmFuncionarios* f = janela.FormFuncionarios();
    // The accented name is typed through key events, so the field gets the characters as if typed
    // from the keyboard.
    r.Digitar(f->edtNome, QString::fromUtf8("JOSÉ DA CONCEIÇÃO"));
    f->cmbCBO->setFocus();
    // With the list open, the Escape that follows reaches the popup, since Tecla sends keys to the
    // active popup first.
    f->cmbCBO->showPopup();
    r.Capturar("51_cbo_com_descricao");
    r.Tecla(Qt::Key_Escape);
    r.Digitar(f->cmbCBO, QStringLiteral("pedreiro"));
    r.Capturar("52_cbo_procura_por_texto");
    r.Tecla(Qt::Key_Escape);
    f->BotaoCancelar()->click();

    // The listing is built before the preview opens. The lambda holds it by reference, which holds
    // up because CapturarModal returns only after the preview has been closed.
    TRelCadastro cadastro(banco.Banco());
    const TListagem empresas = cadastro.Empresas();
    r.CapturarModal("53_relatorio_empresas", [&] { TVisualizacaoRelatorio::Mostrar(empresas, &janela); },
                    [] {
                        if (QWidget* previa = QApplication::activeModalWidget())
                            previa->close();
                    });
    QApplication::setActiveWindow(&janela);
}

// The workers' listing: the company selection, then its order dialog over it;
// the first-run wizard's choices.
void CapturarSelecaoEntrada(TRoteiro& r, TfrmPrincipal& janela, BancoTeste& banco)
{
    // Armed before the modal selection dialog opens. Inside it, a second timer is armed before
    // Imprimir opens the order dialog over the selection; that timer shoots it and closes it, and
    // only then is the selection closed, which lets Abrir return.
    QTimer::singleShot(700, [&r] {
        r.Capturar("54_selecionar_empresas");
        auto* selecao = qobject_cast<TfrmSelecaoEmpresa*>(QApplication::activeModalWidget());
        // If the selection dialog is not the active modal widget, nothing is clicked, so the order
        // dialog is never opened.
        if (!selecao)
            return;
        QTimer::singleShot(700, [&r] {
            r.Capturar("55_ordem_trabalhadores");
            if (QWidget* ordem = QApplication::activeModalWidget())
                ordem->close();
        });
        selecao->SelecionarTodas()->setChecked(true);
        selecao->BotaoImprimir()->click();
        selecao->close();
    });
    TfrmSelecaoEmpresa::Abrir(banco.Contexto(), &janela);
    QApplication::setActiveWindow(&janela);

    // The first-run wizard is only shown, not run modally, so it is shot and closed directly.
    TfrmEntrada entrada(banco.Contexto(), &janela);
    entrada.show();
    r.Capturar("56_entrada_opcoes");
    entrada.close();
    QApplication::setActiveWindow(&janela);
}

// The order of calls matters here. The fixture and the long names are written before the window
// reads the tree, and the interface object is installed before any command can show a message. It
// is cleared again before this function's locals are destroyed.
int Capturar(const QString& saida)
{
    QDir().mkpath(saida);
    BancoTeste banco;
    PrepararFixture(banco.Banco());
    NomesLongos(banco.Banco());
    banco.Contexto().LerDataEditalProrata();
    TInterfaceQt interface;
    DefinirInterfaceUsuario(&interface);
    TArvore& arvore = banco.Contexto().Arvore();

    TfrmPrincipal janela(banco.Contexto());
    janela.Inicializar();
    janela.Mostrar();
    janela.setGeometry(0, 0, 1366, 768); // the smallest screen the offices use
    janela.show();
    QApplication::setActiveWindow(&janela);
    TRoteiro r(janela, saida);
    // Filho reads each company's workers first, so the expanded nodes have children to show.
    const TNoArvore* padaria = Filho(arvore, arvore.Raiz(), "PADARIA BOM PAO LTDA");
    const TNoArvore* metalurgica = Filho(arvore, arvore.Raiz(), "METALURGICA ZETA S A");
    janela.VistaArvore()->expand(janela.Modelo()->IndiceDoNo(padaria));
    janela.VistaArvore()->expand(janela.Modelo()->IndiceDoNo(metalurgica));
    janela.VistaArvore()->expand(janela.Modelo()->IndiceDoNo(Filho(arvore, metalurgica, "EDUARDO PIRES")));
    janela.VistaArvore()->setFocus();
    r.Capturar("01_cadastro_responsavel");

    r.Selecionar(Filho(arvore, padaria, "CARLOS LIMA"));
    r.Capturar("02_cadastro_trabalhador_fechado");

    r.Tecla(Qt::Key_M, Qt::AltModifier);
    r.Selecionar(arvore.Raiz());
    r.Capturar("03_movimento_abertura");

    r.Selecionar(Filho(arvore, padaria, "BRUNO COSTA"));
    r.Capturar("04_movimento_complemento");

    r.Tecla(Qt::Key_R, Qt::AltModifier); // "&Relatórios"
    r.Tecla(Qt::Key_I);                  // "&Inconsistência"
    r.Capturar("05_menu_relatorios");
    r.Tecla(Qt::Key_Escape);
    r.Tecla(Qt::Key_Escape);
    r.Tecla(Qt::Key_Escape);

    r.Selecionar(Filho(arvore, metalurgica, "GABRIEL MENDES"));
    const QTreeView* vista = janela.VistaArvore();
    const QRect linha = vista->visualRect(vista->currentIndex());
    // The current node's menu pops up at the centre of its row, mapped to global coordinates, as a
    // right-click there would place it.
    janela.Comandos()->PopupAtual()->popup(vista->viewport()->mapToGlobal(linha.center()));
    r.Capturar("06_popup_marcar");
    r.Tecla(Qt::Key_Escape);

    r.Tecla(Qt::Key_C, Qt::AltModifier);
    r.Selecionar(padaria);
    r.Tecla(Qt::Key_F8);
    r.Capturar("07_cadastro_empresa_em_edicao");
    r.Tecla(Qt::Key_Escape);

    r.Tecla(Qt::Key_E, Qt::AltModifier); // "&Editar" on the registration tab: no participation items
    r.Capturar("08_menu_editar_cadastro");
    r.Tecla(Qt::Key_Escape);
    r.Tecla(Qt::Key_Escape);

    r.Tecla(Qt::Key_M, Qt::AltModifier);
    r.Selecionar(padaria);
    r.Tecla(Qt::Key_E, Qt::AltModifier); // a participating company with closed workers
    r.Capturar("09_menu_editar_movimento");
    r.Tecla(Qt::Key_Escape);
    r.Tecla(Qt::Key_Escape);

    r.Selecionar(arvore.Raiz());
    r.Tecla(Qt::Key_N, Qt::AltModifier); // "&Nova Abertura": only the panel stays usable
    r.Capturar("10_nova_abertura");
    r.Tecla(Qt::Key_C, Qt::AltModifier); // "&Cancelar", not the disabled tab "&Cadastro"

    CapturarCadastros(r, janela, banco);

    // The available-files dialog in the local mode, then the progress window of
    // a load (a stand-in loader that takes its time), caught mid-job.
    banco.Contexto().Configuracao.SelecionaArquivo = QStringLiteral("N");
    TfrmArquivosDisponiveis dialogo(banco.Contexto(), TModoTarefa::Guias, &janela);
    dialogo.ListarArquivos();
    dialogo.show();
    r.Capturar("11_arquivos_disponiveis");
    // A loader that waits 300 ms before each line makes the import last long enough for the 1300
    // ms timer to catch the progress window mid-job.
    CarregadoresTarefa::Registrar(TModoTarefa::Guias, [](TIbxUtils& b, const TOrigemCarga&) {
        auto carregador = std::make_unique<CarregadorFalso>(b, 8);
        carregador->AntesDaLinha = [](TTarefa&, int) { QThread::msleep(300); };
        return carregador;
    });
    TInterfaceRoteirizada respostas; // the completion message answers itself
    DefinirInterfaceUsuario(&respostas);
    // Armed before Importar, which only returns after the job ends.
    QTimer::singleShot(1300, [&r] { r.Capturar("12_progresso_carga"); });
    dialogo.Importar();
    // The slow loader's registration is replaced with an empty one, so later Guias tasks do not
    // pick it up.
    CarregadoresTarefa::Registrar(TModoTarefa::Guias, {});
    dialogo.close();
    // The regular interface returns once the automatic answers are no longer needed.
    DefinirInterfaceUsuario(&interface);

    CapturarNovas(r, janela, banco);

    // The report preview: the payroll inconsistencies through their menu
    // command, then a company guide.
    CapturarVisualizacoes(banco, janela, r);
    CapturarConsultas(banco, janela, r);
    CapturarOcorrenciasChave(banco, janela, r);
    CapturarSimulacao(r, janela);
    CapturarTeclado(r, janela, banco);
    CapturarSelecaoEntrada(r, janela, banco);

    // The interface pointer is cleared before `interface`, a local, goes out of scope.
    DefinirInterfaceUsuario(nullptr);
    janela.close();
    return 0;
}

} // namespace

// The application and the regional formats and translations are set up before either mode runs.
// `--instalacao` is recognised only with exactly one folder after it; any other count except one
// output folder prints the usage and exits with 2.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AplicarFormatosRegionais();
    CarregarTraducoesQt();
    if (argc == 3 && QByteArray(argv[1]) == "--instalacao")
        return CriarInstalacao(QString::fromLocal8Bit(argv[2]));
    if (argc != 2) {
        std::fprintf(stderr, "uso: capturar_telas <pasta de saída> | --instalacao <pasta>\n");
        return 2;
    }
    return Capturar(QString::fromLocal8Bit(argv[1]));
}
