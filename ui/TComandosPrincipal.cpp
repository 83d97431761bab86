#include "ui/TComandosPrincipal.h"

#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/TComponentePLX.h"
#include "model/TArvore.h"
#include "model/TInconsistencia.h"
#include "reports/FormatosRelatorio.h"
#include "reports/TRelCadastro.h"
#include "reports/TRelInconsistencia.h"
#include "reports/TRelPadraoRecolhimento.h"
#include "reports/TRelSaldos.h"
#include "ui/ComandosParticipacao.h"
#include "ui/ImportacaoFolha.h"
#include "ui/JanelaAjuda.h"
#include "ui/RecarregarArvore.h"
#include "ui/TDialogoImportacao.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmAbreMovimento.h"
#include "ui/TfrmArquivosDisponiveis.h"
#include "ui/TfrmBackup.h"
#include "ui/TfrmConsultaArquivosEnviados.h"
#include "ui/TfrmConsultaGuiasTotal.h"
#include "ui/TfrmConsultaOcorrenciaChaveIdentificacao.h"
#include "ui/TfrmConsultaSaldoCarregadoIS.h"
#include "ui/TfrmImportacaoIndice.h"
#include "ui/TfrmPrincipal.h"
#include "ui/TfrmReenvioArqProcessado.h"
#include "ui/TfrmSelecaoEmpresa.h"
#include "ui/TfrmSobre.h"
#include "ui/TfrmSolicitacaoIS.h"
#include "util/TUtilitarios.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

const QString SiteVorna = QStringLiteral("https://www.vorna.gov.br");

void AplicarItem(QAction* acao, const TItemComando& item)
{
    acao->setVisible(item.Visivel);
    acao->setEnabled(item.Habilitado);
}

// A disabled command must look disabled at a glance: its picture turns to a
// pale grey instead of the style's slight fading.
QIcon Icone(QStyle::StandardPixmap padrao)
{
    QIcon icone = QApplication::style()->standardIcon(padrao);
    for (const int lado : {16, 24, 32}) {
        QImage imagem = icone.pixmap(lado).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < imagem.height(); ++y) {
            auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
            for (int x = 0; x < imagem.width(); ++x) {
                const int cinza = 170 + qGray(linha[x]) / 4;
                linha[x] = qRgba(cinza, cinza, cinza, qAlpha(linha[x]) * 2 / 5);
            }
        }
        icone.addPixmap(QPixmap::fromImage(imagem), QIcon::Disabled);
    }
    return icone;
}

} // namespace

TComandosPrincipal::TComandosPrincipal(TfrmPrincipal& janela) : QObject(&janela), FJanela(janela)
{
    GanchosFolha = GanchosFolhaPrograma(janela.Contexto(), &janela);
    actIncluirEmpresa = Acao(QStringLiteral("actIncluirEmpresa"), QStringLiteral("&Empresa"),
                             [this] { Executar([this] { FJanela.IncluirEmpresa(); }); });
    actIncluirTrabalhador = Acao(QStringLiteral("actIncluirTrabalhador"), QStringLiteral("&Trabalhador"),
                                 [this] { Executar([this] { FJanela.IncluirTrabalhador(); }); });
    actAlterar = Acao(QStringLiteral("actAlterar"), QStringLiteral("Al&terar"), [this] { FJanela.Alterar(); });
    actAlterar->setToolTip(QStringLiteral("Alterar"));
    actAlterar->setShortcut(QKeySequence(Qt::Key_F8));
    actAlterar->setIcon(Icone(QStyle::SP_FileDialogDetailedView));
    actExcluir = Acao(QStringLiteral("actExcluir"), QStringLiteral("Excl&uir"), [this] {
        Executar([this] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            struct Restaurar {
                ~Restaurar() { QApplication::restoreOverrideCursor(); }
            } restaurar;
            FJanela.Excluir();
        });
    });
    actExcluir->setToolTip(QStringLiteral("Excluir"));
    actExcluir->setShortcut(QKeySequence(Qt::Key_F9));
    actExcluir->setIcon(Icone(QStyle::SP_TrashIcon));
    actLocalizar = Acao(QStringLiteral("actLocalizar"), QStringLiteral("&Localizar"),
                        [this] { Executar([this] { FJanela.Localizar(); }); });
    actLocalizar->setToolTip(QStringLiteral("Localizar"));
    actLocalizar->setIcon(Icone(QStyle::SP_FileDialogContentsView));
    actRetirarParticipaodeMovimento = AcaoParticipacao(
        QStringLiteral("actRetirarParticipaodeMovimento"), QStringLiteral("Retirar Fechamento"),
        [this] { ComandosParticipacao::RetirarFechamento(FJanela.Contexto(), FJanela.NoSelecionado()); });
    actRetirarParticipaodeMovimento->setToolTip(QStringLiteral("Retirar Participação de Movimento"));
    actRetirarParticipaodeMovimento->setEnabled(false);
    for (QAction* a : {actIncluirEmpresa, actIncluirTrabalhador, actAlterar, actExcluir, actLocalizar,
                       actRetirarParticipaodeMovimento})
        FJanela.addAction(a);
    CriarPopups();
}

QAction* TComandosPrincipal::Acao(const QString& nome, const QString& legenda, std::function<void()> comando)
{
    auto* acao = new QAction(legenda, &FJanela);
    acao->setObjectName(nome);
    connect(acao, &QAction::triggered, this, [comando = std::move(comando)] { comando(); });
    return acao;
}

QAction* TComandosPrincipal::AcaoParticipacao(const QString& nome, const QString& legenda,
                                              std::function<void()> comando)
{
    return Acao(nome, legenda, [this, nome, comando = std::move(comando)] {
        Executar([&] {
            try {
                comando();
            } catch (const std::exception& e) {
                TUtilitarios::TratarExcecao(nome, e);
            }
        });
    });
}

QAction* TComandosPrincipal::Espelho(QMenu* menu, const QString& legenda, QAction* alvo)
{
    QAction* item = menu->addAction(legenda);
    item->setObjectName(alvo->objectName() + QStringLiteral("_") + menu->objectName());
    connect(item, &QAction::triggered, alvo, &QAction::trigger);
    auto seguir = [item, alvo] {
        item->setEnabled(alvo->isEnabled());
        item->setVisible(alvo->isVisible());
    };
    connect(alvo, &QAction::changed, item, seguir);
    seguir();
    return item;
}

QMenu* TComandosPrincipal::Submenu(QMenu* pai, const QString& nome, const QString& legenda)
{
    QMenu* menu = pai->addMenu(legenda);
    menu->setObjectName(nome);
    return menu;
}

// Shortcuts still reach the window while a form is edited; commands then wait.
void TComandosPrincipal::Executar(const std::function<void()>& comando)
{
    if (FJanela.EmEdicao())
        return;
    FJanela.Habilitar(false, false);
    struct Reabilitar {
        TfrmPrincipal& janela;
        // A command that started an edit leaves the window to the edit.
        ~Reabilitar()
        {
            if (!janela.EmEdicao())
                janela.Habilitar(true, true);
        }
    } reabilitar{FJanela};
    comando();
}

void TComandosPrincipal::RestaurarBackup(OperacoesBackup::TModoRestauracao modo)
{
    Executar([this, modo] {
        TfrmBackup janela(FJanela.Contexto(), modo, &FJanela);
        janela.AoRestaurar = [this] {
            RecarregarArvore(FJanela.Contexto(), 0);
            FJanela.SelecionarPrimeiroNo();
        };
        janela.exec();
    });
}

void TComandosPrincipal::ConsultarSaldos() { TfrmConsultaSaldoCarregadoIS::Abrir(FJanela.Contexto(), &FJanela); }

void TComandosPrincipal::ConsultarOcorrenciasChave()
{
    TfrmConsultaOcorrenciaChaveIdentificacao janela(FJanela.Contexto(), &FJanela);
    if (!janela.Preencher()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("RE0087"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return;
    }
    janela.exec();
}

void TComandosPrincipal::CriarMenus(QMenuBar* barra)
{
    auto menu = [barra](const QString& nome, const QString& legenda) {
        QMenu* m = barra->addMenu(legenda);
        m->setObjectName(nome);
        return m;
    };

    QMenu* arquivo = menu(QStringLiteral("mnuArquivo"), QStringLiteral("&Arquivo"));
    FMenuNovo = Submenu(arquivo, QStringLiteral("mnuNovo"), QStringLiteral("&Novo"));
    FMenuNovo->addAction(actIncluirEmpresa);
    FMenuNovo->addAction(actIncluirTrabalhador);
    arquivo->addAction(actAlterar);
    arquivo->addAction(actExcluir);
    FImportarFolha = Acao(QStringLiteral("actImportarFolha"), QStringLiteral("&Importar Folha"),
                          [this] { Executar([this] { ImportarFolha(); }); });
    FImportarFolha->setIcon(Icone(QStyle::SP_DialogOpenButton));
    arquivo->addAction(FImportarFolha);
    FSair = Acao(QStringLiteral("actSair"), QStringLiteral("&Sair"), [this] { FJanela.Sair(); });
    FSair->setIcon(Icone(QStyle::SP_DialogCloseButton));
    arquivo->addAction(FSair);

    FMenuEditar = menu(QStringLiteral("mnuEditar"), QStringLiteral("&Editar"));
    FEditarMarcar = Acao(QStringLiteral("actMarcarParticipacao"), LegendaComando::MarcarParticipacao,
                         [this] { FMarcarNo->trigger(); });
    FEditarDesmarcar = Acao(QStringLiteral("actDesmarcarParticipacao"), LegendaComando::DesmarcarParticipacao,
                            [this] { FDesmarcarNo->trigger(); });
    FEditarRetirar = Acao(QStringLiteral("actRetirarFechamento"), QStringLiteral("&Retirar Fechamento"),
                          [this] { actRetirarParticipaodeMovimento->trigger(); });
    FMenuEditar->addActions({FEditarMarcar, FEditarDesmarcar, FEditarRetirar});
    FMenuEditar->addSeparator();
    FMenuEditar->addAction(actLocalizar);
    connect(FMenuEditar, &QMenu::aboutToShow, this, &TComandosPrincipal::AtualizarEditar);

    QMenu* exibir = menu(QStringLiteral("mnuExibir"), QStringLiteral("E&xibir"));
    FConsultaEnviados = Acao(QStringLiteral("actArquivosEnviados"), QStringLiteral("Arquivos &Enviados à VORNA"),
                             [this] { Executar([this] { AbrirConsultaEnviados(FJanela.Contexto(), &FJanela); }); });
    exibir->addAction(FConsultaEnviados);
    FConsultaSaldos = Acao(QStringLiteral("actSaldoRescisorio"), QStringLiteral("&Saldo Rescisório"),
                           [this] { Executar([this] { ConsultarSaldos(); }); });
    exibir->addAction(FConsultaSaldos);
    // A refused resend request comes back among the processed-guide files.
    exibir->addAction(AcaoCarga(QStringLiteral("actReenvioRejeitado"), QStringLiteral("Arquivo &Reenvio Rejeitado"),
                                TModoTarefa::Guias));

    FMenuRelatorios = menu(QStringLiteral("mnuRelatorios"), QStringLiteral("&Relatórios"));
    CriarRelatorios();
    FMenuRelatorios->addAction(Acao(QStringLiteral("actRelOcorrenciaChave"),
                                    QStringLiteral("Oco&rrência Chave Identificação"),
                                    [this] { Executar([this] { ConsultarOcorrenciasChave(); }); }));
    FMenuRelatorios->addAction(Acao(QStringLiteral("actRelGuias"), QStringLiteral("&Guias"), [this] {
        Executar([this] {
            if (AbrirConsultaGuias(FJanela.Contexto(), &FJanela))
                RecarregarArvore(FJanela.Contexto(), 0);
        });
    }));

    QMenu* ferramentas = menu(QStringLiteral("mnuFerramentas"), QStringLiteral("&Ferramentas"));
    QMenu* carga = Submenu(ferramentas, QStringLiteral("mnuCarga"), QStringLiteral("&Carga"));
    carga->addAction(
        AcaoCarga(QStringLiteral("actCargaGuias"), QStringLiteral("Guias &Processadas na VORNA"), TModoTarefa::Guias));
    carga->addAction(
        AcaoCarga(QStringLiteral("actCargaSaldo"), QStringLiteral("&Saldo Rescisório"), TModoTarefa::Saldo));
    carga->addAction(AcaoCarga(QStringLiteral("actCargaOcorrencia"), QStringLiteral("Ocorrência Chave Identificação"),
                               TModoTarefa::Chave));
    carga->addSeparator();
    carga->addAction(Acao(QStringLiteral("actImportarIndices"), QStringLiteral("&Índices do FGTS"),
                          [this] { Executar([this] { ImportarIndices(); }); }));
    QMenu* solicitar = Submenu(ferramentas, QStringLiteral("mnuSolicitar"), QStringLiteral("&Solicitar"));
    solicitar->addAction(Acao(QStringLiteral("actSolicitarSaldo"), QStringLiteral("&Arquivo de Saldo &Rescisório"),
                              [this] { Executar([this] { SolicitarSaldo(); }); }));
    solicitar->addAction(Acao(QStringLiteral("actSolicitarReenvio"),
                              QStringLiteral("&Reenvio de Guias &Processadas na VORNA"),
                              [this] { Executar([this] { SolicitarReenvio(); }); }));
    ferramentas->addAction(Acao(QStringLiteral("actFazerBackup"), QStringLiteral("&Fazer Backup"),
                                [this] { Executar([this] { TfrmBackup(FJanela.Contexto(), &FJanela).exec(); }); }));
    ferramentas->addAction(Acao(QStringLiteral("actRestaurarBackup"), QStringLiteral("&Restaurar Backup"),
                                [this] { RestaurarBackup(OperacoesBackup::TModoRestauracao::Atual); }));
    ferramentas->addAction(Acao(QStringLiteral("actRestaurarBackup133"),
                                QStringLiteral("Restaurar Backup versão 1.3.3"),
                                [this] { RestaurarBackup(OperacoesBackup::TModoRestauracao::Versao133); }));

    QAction* receber = Acao(QStringLiteral("mnuReceberArquivos"), QStringLiteral("Rece&ber Arquivos"),
                            [this] { Executar([this] { ReceberArquivos(); }); });
    barra->addAction(receber);

    QMenu* ajuda = menu(QStringLiteral("mnuAjuda"), QStringLiteral("A&juda"));
    FAjuda = Acao(QStringLiteral("actAjuda"), QStringLiteral("&Ajuda"), [this] { TJanelaAjuda::Mostrar(&FJanela); });
    TJanelaAjuda::AtenderF1();
    FAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    FAjuda->setIcon(Icone(QStyle::SP_DialogHelpButton));
    ajuda->addAction(FAjuda);
    ajuda->addAction(Acao(QStringLiteral("actSiteVorna"), QStringLiteral("Site da &VORNA"), [this] { AbrirSite(); }));
    ajuda->addSeparator();
    ajuda->addAction(Acao(QStringLiteral("actSobre"), QStringLiteral("&Sobre ..."), [this] {
        Executar([this] { TfrmSobre(FJanela.VersaoBanco(), FJanela.Contexto().DataEditalProrata, &FJanela).exec(); });
    }));
}

QAction* TComandosPrincipal::AcaoRelatorio(QMenu* menu, const QString& nome, const QString& legenda,
                                           std::function<TListagem(TContexto&)> montar)
{
    QAction* acao = Acao(nome, legenda, [this, nome, montar = std::move(montar)] {
        Executar([&] { TVisualizacaoRelatorio::Imprimir([&] { return montar(FJanela.Contexto()); }, &FJanela, nome); });
    });
    menu->addAction(acao);
    return acao;
}

// The reports of "&Relatórios"; the workers' listing starts at its company selection.
void TComandosPrincipal::CriarRelatorios()
{
    QMenu* cadastro = Submenu(FMenuRelatorios, QStringLiteral("mnuRelCadastro"), QStringLiteral("&Cadastro"));
    AcaoRelatorio(cadastro, QStringLiteral("actRelEmpresa"), QStringLiteral("&Empresa"),
                  [](TContexto& c) { return TRelCadastro(c.Banco()).Empresas(); });
    cadastro->addAction(Acao(QStringLiteral("actRelTrabalhador"), QStringLiteral("&Trabalhador"), [this] {
        Executar([this] {
            try {
                TfrmSelecaoEmpresa::Abrir(FJanela.Contexto(), &FJanela);
            } catch (const std::exception& e) {
                TUtilitarios::TratarExcecao(QStringLiteral("actRelTrabalhador"), e);
            }
        });
    }));
    AcaoRelatorio(cadastro, QStringLiteral("actRelAlteracaoCadastral"), QStringLiteral("&Alteração Cadastral"),
                  [](TContexto& c) { return TRelCadastro(c.Banco()).AlteracaoCadastral(); });
    QMenu* inconsistencias = Submenu(FMenuRelatorios, QStringLiteral("mnuRelInconsistencia"),
                                     QStringLiteral("&Inconsistência"));
    const struct {
        const char* Nome;
        const char* Legenda;
        int Tipo;
    } tipos[] = {{"actIncFolha", "&Folha de Pagamento", InconsistenciaFolha},
                 {"actIncFechamento", "Fe&chamento", InconsistenciaMovimento},
                 {"actIncSaldo", "&Arquivo de Saldo &Rescisório", InconsistenciaSaldo},
                 {"actIncGuias", "Arquivo Guias &Processadas na VORNA", InconsistenciaGuiaProcessada},
                 {"actIncChave", "Arquivo &Ocorrência Chave Identificação", InconsistenciaChave}};
    for (const auto& t : tipos)
        AcaoRelatorio(inconsistencias, QString::fromUtf8(t.Nome), QString::fromUtf8(t.Legenda),
                      [tipo = t.Tipo](TContexto& c) {
                          c.LerDataEditalProrata();
                          return TRelInconsistencia(c.Banco(), c.DataEditalProrata).Montar(tipo);
                      });
    AcaoRelatorio(FMenuRelatorios, QStringLiteral("actRelOcorrenciaSaldo"),
                  QStringLiteral("&Ocorrência Arquivo Saldo Rescisório"),
                  [](TContexto& c) { return TRelSaldos(c.Banco()).OcorrenciaSaldo(); });
}

QMenu* TComandosPrincipal::NovoMenu(const QString& nome)
{
    auto* menu = new QMenu(&FJanela);
    menu->setObjectName(nome);
    return menu;
}

QToolButton* TComandosPrincipal::BotaoComMenu(QToolBar* barra, const QString& nome, const QString& legenda,
                                              QStyle::StandardPixmap icone, QMenu* menu)
{
    auto* botao = new QToolButton(barra);
    botao->setObjectName(nome);
    botao->setText(legenda);
    botao->setIcon(Icone(icone));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setMenu(menu);
    botao->setPopupMode(QToolButton::InstantPopup);
    // Like the tool bar's other buttons, out of the Tab order: the keyboard
    // reaches these commands through the main menu.
    botao->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(botao);
    return botao;
}

void TComandosPrincipal::CriarBarra(QToolBar* barra)
{
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QMenu* menuNovo = NovoMenu(QStringLiteral("pmNovo"));
    menuNovo->addActions({actIncluirEmpresa, actIncluirTrabalhador});
    FBotaoNovo = BotaoComMenu(barra, QStringLiteral("tbNovo"), QStringLiteral("Novo"), QStyle::SP_FileIcon, menuNovo);
    barra->addActions({actAlterar, actExcluir});
    barra->addSeparator();

    QAction* importar = Acao(QStringLiteral("tbImportarFolha"), QStringLiteral("Importar Folha"),
                             [this] { FImportarFolha->trigger(); });
    importar->setIcon(FImportarFolha->icon());
    barra->addAction(importar);

    QMenu* menuRelatorios = NovoMenu(QStringLiteral("pmRelatorios"));
    menuRelatorios->addActions(FMenuRelatorios->actions());
    menuRelatorios->addSeparator();
    QAction* enviados = menuRelatorios->addAction(QStringLiteral("Arquivos Enviados à Vorna"));
    connect(enviados, &QAction::triggered, FConsultaEnviados, &QAction::trigger);
    QAction* saldos = menuRelatorios->addAction(QStringLiteral("Saldo Rescisório"));
    connect(saldos, &QAction::triggered, FConsultaSaldos, &QAction::trigger);
    BotaoComMenu(barra, QStringLiteral("tbRelatorios"), QStringLiteral("Relatórios"), QStyle::SP_FileDialogListView,
                 menuRelatorios);
    barra->addSeparator();
    barra->addAction(actLocalizar);
    barra->addSeparator();
    QAction* ajuda = Acao(QStringLiteral("tbAjuda"), QStringLiteral("Ajuda"), [this] { TJanelaAjuda::Mostrar(&FJanela); });
    ajuda->setIcon(FAjuda->icon());
    barra->addAction(ajuda);
    barra->addSeparator();
    QAction* sair = Acao(QStringLiteral("tbSair"), QStringLiteral("Sair"), [this] { FSair->trigger(); });
    sair->setIcon(FSair->icon());
    barra->addAction(sair);
}

void TComandosPrincipal::CriarPopups()
{
    const QString novo = QStringLiteral("Novo");
    FPopupResponsavel = NovoMenu(QStringLiteral("pmResponsavel"));
    Espelho(FPopupResponsavel, novo, actIncluirEmpresa);
    FPopupResponsavel->addActions({actAlterar, actExcluir, actLocalizar});

    FPopupEmpresa = NovoMenu(QStringLiteral("pmEmpresa"));
    Espelho(FPopupEmpresa, novo, actIncluirTrabalhador);
    FPopupEmpresa->addActions({actAlterar, actExcluir, actLocalizar});

    FPopupTrabalhador = NovoMenu(QStringLiteral("pmTrabalhador"));
    Espelho(FPopupTrabalhador, novo, actIncluirTrabalhador);
    FImprimirGuia = Acao(QStringLiteral("actImprimirGuia"), LegendaComando::ImprimirGuia,
                         [this] { Executar([this] { ImprimirGuiaProcessada(); }); });
    FPopupTrabalhador->addActions({actAlterar, actExcluir, FImprimirGuia, actLocalizar});

    const auto simular = [this] {
        FJanela.PainelAbertura()->Simular(ComandosParticipacao::Filtro(FJanela.NoSelecionado()));
    };
    const auto marcar = [this](const TNoArvore* no) {
        return [this, no] {
            ComandosParticipacao::Marcar(FJanela.Contexto(), no ? no : FJanela.NoSelecionado(), &FJanela);
        };
    };
    const auto desmarcar = [this](bool todos) {
        return [this, todos] {
            ComandosParticipacao::Desmarcar(FJanela.Contexto(),
                                            todos ? FJanela.Contexto().Arvore().Raiz() : FJanela.NoSelecionado());
        };
    };
    FPopupDesmarcar = NovoMenu(QStringLiteral("pmDesmarcar"));
    FDesmarcarNo = AcaoParticipacao(QStringLiteral("actDesmarcarNo"), LegendaComando::DesmarcarParticipacao,
                                    desmarcar(false));
    FDesmarcarTodosDesmarcar = AcaoParticipacao(QStringLiteral("actDesmarcarTodos_pmDesmarcar"),
                                                LegendaComando::DesmarcarParticipacao, desmarcar(true));
    FSimulacaoDesmarcar = AcaoParticipacao(QStringLiteral("actSimulacao_pmDesmarcar"), LegendaComando::Simulacao,
                                           simular);
    FPopupDesmarcar->addActions(
        {FDesmarcarNo, FDesmarcarTodosDesmarcar, actRetirarParticipaodeMovimento, FSimulacaoDesmarcar, actLocalizar});

    FPopupMarcar = NovoMenu(QStringLiteral("pmMarcar"));
    FMarcarNo = AcaoParticipacao(QStringLiteral("actMarcarNo"), LegendaComando::MarcarParticipacao, marcar(nullptr));
    FMarcarTodos = AcaoParticipacao(QStringLiteral("actMarcarTodos"), LegendaComando::MarcarParticipacao, [this] {
        ComandosParticipacao::Marcar(FJanela.Contexto(), FJanela.Contexto().Arvore().Raiz(), &FJanela);
    });
    FDesmarcarTodosMarcar = AcaoParticipacao(QStringLiteral("actDesmarcarTodos_pmMarcar"),
                                             LegendaComando::DesmarcarParticipacao, desmarcar(true));
    FSimulacaoMarcar = AcaoParticipacao(QStringLiteral("actSimulacao_pmMarcar"), LegendaComando::Simulacao, simular);
    FPopupMarcar->addActions({FMarcarNo, FMarcarTodos, FDesmarcarTodosMarcar, actRetirarParticipaodeMovimento,
                              FSimulacaoMarcar, actLocalizar});
}

void TComandosPrincipal::SimularSelecionado()
{
    Executar([this] {
        try {
            FJanela.PainelAbertura()->Simular(ComandosParticipacao::Filtro(FJanela.NoSelecionado()));
        } catch (const std::exception& e) {
            TUtilitarios::TratarExcecao(QStringLiteral("actSimulacao"), e);
        }
    });
}

QMenu* TComandosPrincipal::PopupAtual() const
{
    switch (FPopup) {
    case TPopup::Responsavel:
        return FPopupResponsavel;
    case TPopup::Empresa:
        return FPopupEmpresa;
    case TPopup::Trabalhador:
        return FPopupTrabalhador;
    case TPopup::Desmarcar:
        return FPopupDesmarcar;
    case TPopup::Marcar:
        return FPopupMarcar;
    case TPopup::Nenhum:
        break;
    }
    return nullptr;
}

void TComandosPrincipal::Aplicar(const TEstadoComandos& estado)
{
    FEstado = estado;
    FPopup = estado.Popup;
    actIncluirEmpresa->setEnabled(estado.IncluirEmpresa);
    actIncluirTrabalhador->setEnabled(estado.IncluirTrabalhador);
    actAlterar->setEnabled(estado.Alterar);
    actExcluir->setEnabled(estado.Excluir);
    actLocalizar->setEnabled(estado.Localizar);
    actRetirarParticipaodeMovimento->setEnabled(estado.RetirarFechamento);
    if (FMenuNovo)
        FMenuNovo->setEnabled(estado.Novo);
    if (FBotaoNovo)
        FBotaoNovo->setEnabled(estado.Novo);
    FImprimirGuia->setEnabled(estado.ImprimirGuia.Habilitado);
    AplicarItem(FMarcarNo, estado.MarcarNo);
    AplicarItem(FMarcarTodos, estado.MarcarTodos);
    AplicarItem(FDesmarcarNo, estado.DesmarcarNo);
    AplicarItem(FDesmarcarTodosMarcar, estado.DesmarcarTodos);
    AplicarItem(FDesmarcarTodosDesmarcar, estado.DesmarcarTodos);
    AplicarItem(FSimulacaoMarcar, estado.Simulacao);
    AplicarItem(FSimulacaoDesmarcar, estado.Simulacao);
    AtualizarEditar();
}

void TComandosPrincipal::AtualizarEditar()
{
    if (!FMenuEditar)
        return;
    AplicarItem(FEditarMarcar, FEstado.EditarMarcar);
    AplicarItem(FEditarDesmarcar, FEstado.EditarDesmarcar);
    AplicarItem(FEditarRetirar, FEstado.EditarRetirar);
}

void TComandosPrincipal::ImportarFolha()
{
    const QString arquivo = EscolherArquivoImportacao(&FJanela,
                                                      QStringLiteral("Selecione o arquivo de DRAV para importação"),
                                                      QStringLiteral("Arquivo de importação DRAV (DRAV.re)"));
    if (!arquivo.trimmed().isEmpty())
        ImportarFolhaPagamento(&FJanela, FJanela.Contexto(), arquivo, GanchosFolha);
}

QAction* TComandosPrincipal::AcaoCarga(const QString& nome, const QString& legenda, TModoTarefa modo)
{
    return Acao(nome, legenda, [this, nome, modo] {
        Executar([this, nome, modo] {
            try {
                TfrmArquivosDisponiveis::Abrir(FJanela.Contexto(), modo, &FJanela);
            } catch (const std::exception& e) {
                TUtilitarios::TratarExcecao(nome, e);
            }
        });
    });
}

// The indices change the movement's dates: the tree and the commands follow.
void TComandosPrincipal::ImportarIndices()
try {
    const TDateTime aberto = FJanela.Contexto().DataPagamento;
    if (!TfrmImportacaoIndice::Importar(FJanela.Contexto(), &FJanela))
        return;
    RecarregarArvore(FJanela.Contexto(), 0);
    FJanela.SelecionarPrimeiroNo();
    // The import ended the open movement: the clerk learns it here, not at the next closing.
    if (aberto > 0)
        TUtilitarios::MostrarMensagem(
            QStringLiteral("0000"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK, QStringList(),
            QStringLiteral("O movimento de recolhimento aberto com pagamento em %1 foi removido, porque os índices "
                           "mudaram. Abra um novo movimento com uma data de pagamento da nova tabela.")
                .arg(TUtilitarios::FormatarData(QStringLiteral("dd/MM/yyyy"), true, aberto)));
} catch (const std::exception& e) {
    TUtilitarios::TratarExcecao(QStringLiteral("actImportarIndices"), e);
}

// The window stays disabled while the component works; it is enabled again
// even when the call fails.
void TComandosPrincipal::ReceberArquivos()
try {
    TComponentePLX& componente = FJanela.Contexto().ComponentePLX();
    if (const auto recusa = componente.ConferirCertificado(QStringLiteral("FE"), FJanela.TipoInscricaoResponsavel(),
                                                           FJanela.InscricaoResponsavel().toLongLong())) {
        TUtilitarios::MostrarAvisos({*recusa});
        return;
    }
    int resultado;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restaurar {
            ~Restaurar() { QApplication::restoreOverrideCursor(); }
        } restaurar;
        resultado = componente.Receber();
    }
    if (const auto aviso = TComponentePLX::AvisoResultado(TComponentePLX::TFuncao::Receber, resultado,
                                                          QStringLiteral("RA")))
        TUtilitarios::MostrarAvisos({*aviso});
} catch (const std::exception& e) {
    TUtilitarios::TratarExcecao(QStringLiteral("mnuReceberArquivos"), e);
}

// The statements of the selected worker's paid and processed guides, one
// page per guide row.
void TComandosPrincipal::ImprimirGuiaProcessada()
try {
    const TNoArvore* no = FJanela.NoSelecionado();
    if (!no || !no->Registro || !no->Registro->EhTrabalhador())
        return;
    TIbxUtils& banco = FJanela.Contexto().Banco();
    TRelPadraoRecolhimento demonstrativo;
    demonstrativo.Versao = FormatoRelatorio::LinhaVersao(banco);
    demonstrativo.ImprimirLinhas(*TFonteGuias(banco).LocalizarQuitadas(*no->Registro));
    if (demonstrativo.Vazio()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("FE0434"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return;
    }
    TVisualizacaoRelatorio::Mostrar(demonstrativo, &FJanela);
} catch (const std::exception& e) {
    TUtilitarios::TratarExcecao(QStringLiteral("actImprimirGuia"), e);
}

void TComandosPrincipal::SolicitarSaldo()
try {
    AbrirSolicitacaoSaldo(FJanela.Contexto(), &FJanela);
} catch (const std::exception& e) {
    TUtilitarios::TratarExcecao(QStringLiteral("actSolicitarSaldo"), e);
}

void TComandosPrincipal::SolicitarReenvio()
try {
    AbrirSolicitacaoReenvio(FJanela.Contexto(), &FJanela);
} catch (const std::exception& e) {
    TUtilitarios::TratarExcecao(QStringLiteral("actSolicitarReenvio"), e);
}

void TComandosPrincipal::AbrirSite() { QDesktopServices::openUrl(QUrl(SiteVorna)); }
