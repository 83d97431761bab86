#include "model/TTrabalhador.h"

#include "app/Globais.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/RegrasTexto.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

// Tables that hang from a bond, in the order they are emptied.
const char* const TabelasDoVinculo[] = {"VTQTBG10_CONTA_EMPREGADO_FGTS", "VTQTBG07_COMPLEMENTO_SALDO",
                                        "VTQTBG06_INFORMACAO_RESCISAO", "VTQTBG05_ALTERACAO_CADASTRAL",
                                        "VTQTBG04_VINCULO_EMPREGATICIO"};

void ExcluirDosVinculos(TIbxUtils& banco, const QString& condicao)
{
    for (const char* tabela : TabelasDoVinculo)
        banco.ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(tabela), condicao));
}

bool TodosIguaisDigitos(const QString& s) { return U::SoNumeros(s) && U::TodosIguais(s); }

} // namespace

TTrabalhador::TTrabalhador(TIbxUtils& banco) : TNegocio(banco) { TTrabalhador::Inicializar(); }

TTrabalhador::~TTrabalhador() = default;

void TTrabalhador::Inicializar()
{
    ClausulaSelect = QStringLiteral(
        "SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO, EMPREGADO.NU_GRAU_INSTRUCAO AS GRAU_INSTRUCAO_EMPREGADO, "
        "EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_CTPS AS NU_CTPS_EMPREGADO, EMPREGADO.NU_SERIE_CTPS AS "
        "NU_SERIE_CTPS_EMPREGADO, EMPREGADO.IC_SEXO AS IC_SEXO_EMPREGADO, EMPREGADO.DT_NASCIMENTO AS "
        "DT_NASCIMENTO_EMPREGADO, EMPREGADO.NU_INSCRICAO_CPF AS NU_INSCRICAO_CPF_EMPREGADO, "
        "VINCULO.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, VINCULO.NU_INSCRICAO, VINCULO.NU_CATEGORIA AS CATEGORIA, "
        "VINCULO.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, VINCULO.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, "
        "VINCULO.CO_CBO AS CO_CBO_VINCULO, VINCULO.CO_SAQUE AS CO_SAQUE_VINCULO, VINCULO.DT_OPCAO AS "
        "DT_OPCAO_VINCULO, VINCULO.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, VINCULO.NU_INSCRICAO_TMDR AS "
        "NU_INSCRICAO_TMDR_VINCULO, VINCULO.IC_AVISO_PREVIO AS IC_AVISO_PREVIO_VINCULO, "
        "VINCULO.DT_INICIO_AVISO_PRVO AS DT_INCO_AVISO_PRVO_VINCULO, VINCULO.IC_REPOSICAO_VAGAS AS "
        "IC_REPOSICAO_VAGAS_VINCULO, VINCULO.QT_HORAS_TRBS_SMNA AS QT_HORAS_TRBS_SMNA_VINCULO, "
        "VINCULO.IC_ESTADO_MOVIMENTO AS IC_ESTADO_MOVIMENTO_VINCULO, VINCULO.DT_MOVIMENTACAO_VINCULO, "
        "VINCULO.IC_VALIDACAO_VINCULO, VINCULO.NU_BANCO_CONTA AS NU_BANCO_CONTA_EMPREGADO, "
        "VINCULO.NU_AGENCIA_CONTA AS NU_AGENCIA_CONTA_EMPREGADO, VINCULO.NU_CONTA_BANCARIA AS "
        "NU_CONTA_BANCARIA_EMPREGADO ");
    ClausulaFrom = QStringLiteral("FROM VTQTBG03_EMPREGADO EMPREGADO INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO VINCULO "
                                  "ON VINCULO.NU_PIS = EMPREGADO.NU_PIS ");
}

void TTrabalhador::Limpar() { FVinculo.reset(); }

TVinculo* TTrabalhador::GetVinculo()
{
    if (!FVinculo) {
        FVinculo = std::make_unique<TVinculo>(*Utils);
        FVinculo->DefinirTrabalhadorDono(this);
        FVinculo->CarregaRelacionados = CarregaRelacionados;
    }
    return FVinculo.get();
}

void TTrabalhador::CarregarCampos()
{
    TNegocio::CarregarCampos();
    const auto c = [&](const char* nome) { return Campo(QLatin1String(nome)); };
    PIS = U::CompletarZeros(c("PIS_EMPREGADO").AsString(), 11);
    GrauInstrucao = c("GRAU_INSTRUCAO_EMPREGADO").AsString();
    Nome = c("NO_EMPREGADO").AsString();
    CTPS = c("NU_CTPS_EMPREGADO").AsString();
    SerieCTPS = c("NU_SERIE_CTPS_EMPREGADO").AsString();
    Sexo = c("IC_SEXO_EMPREGADO").AsInteger();
    DataNascimento = c("DT_NASCIMENTO_EMPREGADO").AsDateTime();
    CPF = c("NU_INSCRICAO_CPF_EMPREGADO").IsNull() ? QString()
                                                   : U::CompletarZeros(c("NU_INSCRICAO_CPF_EMPREGADO").AsString(), 11);
    if (CPF == QLatin1String("00000000000"))
        CPF.clear();

    TVinculo* v = GetVinculo();
    v->TipoInscricao = c("TP_INSCRICAO").AsInteger();
    v->Inscricao = c("NU_INSCRICAO").AsInt64();
    v->PIS = PISNumero();
    v->Categoria = c("CATEGORIA").AsInteger();
    v->DataAdmissao = c("DT_ADMISSAO").AsDateTime();
    v->CodigoMovimentacao = c("CO_MOVIMENTACAO_VINCULO").AsString().trimmed();
    v->CBO = c("CO_CBO_VINCULO").AsString();
    v->CodigoSaque = c("CO_SAQUE_VINCULO").AsString().trimmed();
    v->DataOpcao = c("DT_OPCAO_VINCULO").AsDateTime();
    v->TipoInscricaoTomador = c("NU_TIPO_INSO_TMDR_VINCULO").AsInteger();
    v->InscricaoTomador = c("NU_INSCRICAO_TMDR_VINCULO").AsInt64();
    v->AvisoPrevio = c("IC_AVISO_PREVIO_VINCULO").AsInteger();
    v->DataInicioAviso = c("DT_INCO_AVISO_PRVO_VINCULO").AsDateTime();
    v->ReposicaoVagas = c("IC_REPOSICAO_VAGAS_VINCULO").AsString().trimmed();
    v->HorasSemanais = c("QT_HORAS_TRBS_SMNA_VINCULO").AsInteger();
    v->EstadoMovimento = c("IC_ESTADO_MOVIMENTO_VINCULO").AsInteger();
    v->DataMovimentacao = c("DT_MOVIMENTACAO_VINCULO").AsDateTime();
    v->InconsistenteCadastro = c("IC_VALIDACAO_VINCULO").AsString().trimmed() == QLatin1String("S");
    const int banco = c("NU_BANCO_CONTA_EMPREGADO").AsInteger();
    v->Banco = banco == 0 ? QString() : U::CompletarZeros(QString::number(banco), 3);
    v->Agencia = c("NU_AGENCIA_CONTA_EMPREGADO").AsString();
    v->Conta = c("NU_CONTA_BANCARIA_EMPREGADO").AsString();

    // A company list already loaded for the screen follows the bond.
    TEmpresa* empresa = v->GetEmpresa();
    if (empresa->GetDataSet() && !empresa->GetDataSet()->IsEmpty())
        empresa->LocalizarInscricao(U::CompletarZeros(QString::number(v->Inscricao), 14));
    AplicarRegraCTPS();
}

bool TTrabalhador::CarregarPorVinculo(int tipo, const QString& inscricao, TDateTime admissao, int categoria,
                                      const QString& pis)
{
    ComBancoRelancando([&] {
        Abrir(ConsultaBase()
              + QStringLiteral("WHERE VINCULO.NU_INSCRICAO = %1 AND VINCULO.NU_TIPO_INSO_EMPRA = %2 AND "
                               "VINCULO.NU_CATEGORIA = %3 AND VINCULO.DT_ADMISSAO_VINCULO = %4 AND EMPREGADO.NU_PIS = %5 "
                               "ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS")
                    .arg(U::NumeroSQL(U::TextoParaInt64(inscricao)), U::NumeroSQL(tipo), U::NumeroSQL(categoria),
                         U::DataSQL(true, false, admissao), U::NumeroSQL(U::TextoParaInt64(pis))));
    });
    return QuantidadeRegistros() > 0;
}

bool TTrabalhador::CarregarPorPIS(qint64 pis)
{
    bool achou = false;
    ComBanco([&] {
        Abrir(ConsultaBase() + QStringLiteral("WHERE EMPREGADO.NU_PIS = ") + U::NumeroSQL(pis));
        achou = QuantidadeRegistros() > 0;
    });
    return achou;
}

void TTrabalhador::CarregarTodos()
{
    Abrir(ConsultaBase() + QStringLiteral("ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS"));
}

void TTrabalhador::PesquisarPorNome(const QString& parte)
{
    Abrir(ConsultaBase() + QStringLiteral("WHERE EMPREGADO.NO_EMPREGADO LIKE ") + U::TextoLiteralSQL(u'%' + parte + u'%')
          + QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, "
                           "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"));
}

void TTrabalhador::CarregarDaEmpresa(const QString& tipo, const QString& inscricao)
{
    Abrir(ClausulaSelect + QStringLiteral(", EMP.NO_RAZAO_SOCIAL ") + ClausulaFrom
          + QStringLiteral("LEFT JOIN VTQTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA AND "
                           "EMP.NU_INSCRICAO = VINCULO.NU_INSCRICAO INNER JOIN VTQTBG06_INFORMACAO_RESCISAO RESC ON "
                           "RESC.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA AND RESC.NU_INSCRICAO = "
                           "VINCULO.NU_INSCRICAO AND RESC.NU_PIS = VINCULO.NU_PIS AND RESC.NU_CATEGORIA = "
                           "VINCULO.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO "
                           "WHERE VINCULO.NU_TIPO_INSO_EMPRA = %1 AND VINCULO.NU_INSCRICAO = %2 "
                           "ORDER BY EMPREGADO.NO_EMPREGADO")
                .arg(U::NumeroSQL(U::TextoParaInt64(tipo)), U::NumeroSQL(U::TextoParaInt64(inscricao))));
}

QString TTrabalhador::NomePorPIS(const QString& pis)
{
    TClientDataSet* ds = GetDataSet();
    if (!ds)
        return {};
    const qint64 procurado = U::TextoParaInt64(pis);
    for (ds->First(); !ds->Eof(); ds->Next())
        if (ds->FieldByName(QStringLiteral("PIS_EMPREGADO")).AsInt64() == procurado)
            return ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString();
    return {};
}

int TTrabalhador::CategoriaDoVinculo() { return GetVinculo()->Categoria; }

bool TTrabalhador::ValidarPIS() { return U::ValidarPIS(PIS) ? Aprovar() : Reprovar("0109"); }

bool TTrabalhador::ValidarGrauInstrucao()
{
    const QString grau = GrauInstrucao.trimmed();
    if (grau.isEmpty())
        return Reprovar("0071");
    if (!U::SoNumeros(grau))
        return Reprovar("0072");
    const auto existe = ExisteLinha(QStringLiteral("SELECT NU_GRAU_INSTRUCAO FROM VTQTBT09_TIPO_GRAU_INSTRUCAO "
                                                   "WHERE NU_GRAU_INSTRUCAO = ") + U::NumeroSQL(grau.toInt()));
    if (!existe)
        return false;
    return *existe ? Aprovar() : Reprovar("0072");
}

bool TTrabalhador::ValidarNome()
{
    if (!U::NomeValido(Nome))
        return Reprovar("0093");
    Nome = Nome.trimmed();
    for (const QChar c : Nome)
        if (c.isDigit())
            return Reprovar("0093");
    return Aprovar();
}

bool TTrabalhador::ValidarCTPS(bool exigirNaoZero)
{
    const QString numero = CTPS.trimmed();
    const int categoria = CategoriaDoVinculo();
    if (numero.isEmpty())
        return categoria == 5 ? Aprovar() : Reprovar("0098");
    if (!U::SoNumeros(numero) || TodosIguaisDigitos(numero))
        return Reprovar("0099");
    if (categoria == 5)
        return Reprovar("0100");
    if (exigirNaoZero && numero.toLongLong() == 0)
        return Reprovar("0098");
    return Aprovar();
}

bool TTrabalhador::ValidarSerieCTPS(bool exigirNaoZero)
{
    const QString serie = SerieCTPS.trimmed();
    if (CategoriaDoVinculo() == 5)
        return serie.isEmpty() ? Aprovar() : Reprovar("0120");
    if (serie.isEmpty())
        return Reprovar("0118");
    if (exigirNaoZero && U::SoNumeros(serie) && serie.toLongLong() == 0)
        return Reprovar("0118");
    if (!U::SoNumeros(serie) || TodosIguaisDigitos(serie))
        return Reprovar("0119");
    return Aprovar();
}

bool TTrabalhador::ValidarSexo()
{
    if (Sexo == 0)
        return Reprovar("0121");
    return (Sexo == 1 || Sexo == 2) ? Aprovar() : Reprovar("0122");
}

bool TTrabalhador::ValidarDataNascimento()
{
    if (DataNascimento == DataNula)
        return Reprovar("0329");
    const int situacao = U::SituacaoData(DataNascimento);
    if (situacao == 1)
        return Reprovar("0055");
    if (situacao == 2)
        return Reprovar("0053");
    return Aprovar();
}

bool TTrabalhador::ValidarCPF() { return U::ValidarCPF(CPF) ? Aprovar() : Reprovar("0038"); }

bool TTrabalhador::ExisteVinculo()
{
    TVinculo* v = GetVinculo();
    TChaveVinculo chave = v->Chave();
    chave.PIS = PISNumero();
    bool existe = false;
    ComBancoRelancando([&] {
        existe = !Utils->OpenQuery(QStringLiteral("SELECT NU_PIS FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ") + chave.Condicao())
                      ->IsEmpty();
    });
    if (existe)
        return !Reprovar("0208");
    return false;
}

void TTrabalhador::AplicarRegraCTPS()
{
    const int categoria = CategoriaDoVinculo();
    if (categoria <= 0)
        return;
    try {
        auto ds = Utils->OpenQuery(QStringLiteral("SELECT IC_CTPS FROM VTQTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = ")
                                   + U::NumeroSQL(categoria));
        if (!ds->IsEmpty() && ds->FieldByName(QStringLiteral("IC_CTPS")).AsString().trimmed() == QLatin1String("N")) {
            CTPS.clear();
            SerieCTPS.clear();
        }
    } catch (const std::exception&) {
        // Without the category table the card stays as loaded.
    }
}

void TTrabalhador::AtualizarDadosPessoais()
{
    QString sql = QStringLiteral("UPDATE VTQTBG03_EMPREGADO SET NU_GRAU_INSTRUCAO = %1, NO_EMPREGADO = %2, IC_SEXO = %3, "
                                 "DT_NASCIMENTO = %4, NU_INSCRICAO_CPF = %5")
                      .arg(U::InteiroSQL(U::TextoParaInt64(GrauInstrucao)), U::TextoSQL(Nome), U::InteiroSQL(Sexo),
                           U::DataSQL(true, false, DataNascimento), U::Int64SQL(U::TextoParaInt64(CPF)));
    if (CategoriaDoVinculo() != 5)
        sql += QStringLiteral(", NU_CTPS = %1, NU_SERIE_CTPS = %2")
                   .arg(U::InteiroSQL(U::TextoParaInt64(CTPS)), U::InteiroSQL(U::TextoParaInt64(SerieCTPS)));
    Utils->ExecuteSQL(sql + QStringLiteral(" WHERE NU_PIS = ") + U::NumeroSQL(PISNumero()));
}

bool TTrabalhador::Incluir()
{
    if (ExisteVinculo())
        return false;
    ComBancoRelancando([&] {
        TUnidadeTrabalho unidade(*Utils);
        TVinculo* v = GetVinculo();
        TChaveVinculo chave = v->Chave();
        chave.PIS = PISNumero();
        const bool existeTrabalhador =
            !Utils->OpenQuery(QStringLiteral("SELECT NU_PIS FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ") + U::NumeroSQL(chave.PIS))
                 ->IsEmpty();
        if (existeTrabalhador)
            AtualizarDadosPessoais();
        else
            Utils->ExecuteSQL(
                QStringLiteral("INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, "
                               "NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                    .arg(U::NumeroSQL(chave.PIS), U::InteiroSQL(U::TextoParaInt64(GrauInstrucao)), U::TextoSQL(Nome),
                         U::InteiroSQL(U::TextoParaInt64(CTPS)), U::InteiroSQL(U::TextoParaInt64(SerieCTPS)),
                         U::InteiroSQL(Sexo), U::DataSQL(true, false, DataNascimento),
                         U::Int64SQL(U::TextoParaInt64(CPF))));
        Utils->ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (%1, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                           "NU_TIPO_INSO_TMDR, NU_INSCRICAO_TMDR, IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, "
                           "IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, "
                           "NU_BANCO_CONTA, NU_AGENCIA_CONTA, NU_CONTA_BANCARIA) VALUES (%2, %3, %4, %5, %6, %7, %8, "
                           "%9, %10, %11, %12, 0, %13, %14, %15, %16)")
                .arg(TChaveVinculo::Colunas(), chave.Valores(), U::TextoSQL(v->CodigoMovimentacao), U::TextoSQL(v->CBO),
                     U::TextoSQL(v->CodigoSaque), U::DataSQL(true, false, v->DataOpcao),
                     U::InteiroSQL(v->TipoInscricaoTomador), U::Int64SQL(v->InscricaoTomador),
                     U::InteiroSQL(v->AvisoPrevio))
                .arg(U::DataSQL(true, false, v->DataInicioAviso), U::TextoSQL(v->ReposicaoVagas.toUpper()),
                     U::InteiroSQL(v->HorasSemanais), U::DataSQL(true, false, v->DataMovimentacao),
                     U::InteiroSQL(U::TextoParaInt64(v->Banco)), U::InteiroSQL(U::TextoParaInt64(v->Agencia)),
                     U::Int64SQL(U::TextoParaInt64(v->Conta))));
        TRescisao* r = v->GetRescisao();
        Utils->ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (%1, DT_DISSIDIO, VR_DISSIDIO, "
                           "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, "
                           "VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (%2, %3, %4, %5, "
                           "%6, %7, %8, %9, %10, %11)")
                .arg(TChaveVinculo::Colunas(), chave.Valores(), U::DataSQL(true, false, r->DataDissidio),
                     U::ValorSQL(r->ValorDissidio), U::ValorSQL(r->RemuneracaoAnterior),
                     U::ValorSQL(r->RemuneracaoRescisao), U::ValorSQL(r->ValorAvisoPrevio), U::TextoSQL(r->TipoPensao),
                     U::ValorSQL(r->ValorPensao))
                .arg(U::TextoSQL(r->OrigemSaldo), U::ValorSQL(r->SaldoRescisorio)));
        unidade.Confirmar();
    });
    return true;
}

bool TTrabalhador::Alterar(bool somenteDadosPessoais)
{
    ComBancoRelancando([&] {
        TUnidadeTrabalho unidade(*Utils);
        AtualizarDadosPessoais();
        if (!somenteDadosPessoais) {
            TVinculo* v = GetVinculo();
            TChaveVinculo chave = v->Chave();
            chave.PIS = PISNumero();
            Utils->ExecuteSQL(
                QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = %1, CO_CBO = %2, CO_SAQUE = %3, "
                               "DT_OPCAO = %4, NU_TIPO_INSO_TMDR = %5, NU_INSCRICAO_TMDR = %6, IC_AVISO_PREVIO = %7, "
                               "DT_INICIO_AVISO_PRVO = %8, IC_REPOSICAO_VAGAS = %9, QT_HORAS_TRBS_SMNA = %10, "
                               "IC_ESTADO_MOVIMENTO = %11, DT_MOVIMENTACAO_VINCULO = %12, NU_BANCO_CONTA = %13, "
                               "NU_AGENCIA_CONTA = %14, NU_CONTA_BANCARIA = %15, IC_VALIDACAO_VINCULO = 'N' WHERE %16")
                    .arg(U::TextoSQL(v->CodigoMovimentacao), U::TextoSQL(v->CBO), U::TextoSQL(v->CodigoSaque),
                         U::DataSQL(true, false, v->DataOpcao), U::InteiroSQL(v->TipoInscricaoTomador),
                         U::Int64SQL(v->InscricaoTomador), U::InteiroSQL(v->AvisoPrevio),
                         U::DataSQL(true, false, v->DataInicioAviso), U::TextoSQL(v->ReposicaoVagas.toUpper()))
                    .arg(U::InteiroSQL(v->HorasSemanais), U::NumeroSQL(v->EstadoMovimento),
                         U::DataSQL(true, false, v->DataMovimentacao), U::InteiroSQL(U::TextoParaInt64(v->Banco)),
                         U::InteiroSQL(U::TextoParaInt64(v->Agencia)), U::Int64SQL(U::TextoParaInt64(v->Conta)),
                         chave.Condicao()));
            TRescisao* r = v->GetRescisao();
            Utils->ExecuteSQL(
                QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = %1, VR_DISSIDIO = %2, "
                               "VR_REMUNERACAO_ANTERIOR_RSCSO = %3, VR_REMUNERACAO_RESCISAO = %4, VR_AVISO_PREVIO = %5, "
                               "VR_SALDO_RESCISORIO = %6, IC_ORIGEM_SALDO_RESCISORIO = %7, IC_TIPO_PNSO_ALMNA = %8, "
                               "VR_PENSAO_ALMNA = %9 WHERE %10")
                    .arg(U::DataSQL(true, false, r->DataDissidio), U::ValorSQL(r->ValorDissidio),
                         U::ValorSQL(r->RemuneracaoAnterior), U::ValorSQL(r->RemuneracaoRescisao),
                         U::ValorSQL(r->ValorAvisoPrevio), U::ValorSQL(r->SaldoRescisorio), U::TextoSQL(r->OrigemSaldo),
                         U::TextoSQL(r->TipoPensao), U::ValorSQL(r->ValorPensao))
                    .arg(chave.Condicao()));
        }
        unidade.Confirmar();
    });
    return true;
}

void TTrabalhador::ExcluirRegistros(int tipo, qint64 inscricao)
{
    TIbxUtils& banco = *IbxUtils;
    ExcluirDosVinculos(banco, TChaveVinculo{tipo, inscricao}.CondicaoEmpresa());
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG03_EMPREGADO E WHERE NOT EXISTS (SELECT 1 FROM "
                                    "VTQTBG04_VINCULO_EMPREGATICIO V WHERE V.NU_PIS = E.NU_PIS)"));
}

bool TTrabalhador::Excluir(bool empresaToda)
{
    ComBancoRelancando([&] {
        TUnidadeTrabalho unidade(*Utils);
        TVinculo* v = GetVinculo();
        TChaveVinculo chave = v->Chave();
        if (empresaToda) {
            ExcluirRegistros(chave.TipoInscricao, chave.Inscricao);
        } else {
            chave.PIS = PISNumero() ? PISNumero() : chave.PIS;
            ExcluirDosVinculos(*Utils, chave.Condicao());
            auto restantes = Utils->OpenQuery(QStringLiteral("SELECT COUNT(*) AS TOT_TRABALHADOR FROM "
                                                             "VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ")
                                              + U::NumeroSQL(chave.PIS));
            if (restantes->FieldByName(QStringLiteral("TOT_TRABALHADOR")).AsInteger() == 0)
                Utils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ") + U::NumeroSQL(chave.PIS));
        }
        unidade.Confirmar();
    });
    return true;
}

bool TTrabalhador::AtualizarSaldoRescisorio(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao)
{
    if (tipo <= 0 || inscricao <= 0 || pis <= 0 || categoria <= 0 || !(admissao > 0))
        return false;
    const TChaveVinculo chave{tipo, inscricao, pis, categoria, admissao};
    ComBancoRelancando([&] {
        auto soma = Utils->OpenQuery(QStringLiteral("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM "
                                                    "VTQTBG10_CONTA_EMPREGADO_FGTS WHERE ") + chave.Condicao());
        const bool positivo = soma->FieldByName(QStringLiteral("SOMA")).AsDecimal().Sinal() > 0;
        // The origin follows every account; the balance only those of PIS situation 1.
        Utils->ExecuteSQL(
            QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO R SET IC_ORIGEM_SALDO_RESCISORIO = %1%2, "
                           "VR_SALDO_RESCISORIO = (SELECT SUM(C.VR_SALDO_RESCISORIO) FROM VTQTBG10_CONTA_EMPREGADO_FGTS C "
                           "WHERE %3 AND C.NU_SITUACAO_PIS = 1) WHERE %4")
                .arg(positivo ? QStringLiteral("'C'") : QStringLiteral("'N'"),
                     positivo ? QString() : QStringLiteral(", VR_JAM_SALDO_RESCISORIO = 0"),
                     chave.Condicao(QStringLiteral("C")), chave.Condicao(QStringLiteral("R"))));
    });
    return true;
}

bool TTrabalhador::AtualizarSaldosRescisorios()
{
    ComBancoRelancando([&] {
        const QString soma = QStringLiteral(
            "(SELECT SUM(C.VR_SALDO_RESCISORIO) FROM VTQTBG10_CONTA_EMPREGADO_FGTS C WHERE "
            "C.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND C.NU_INSCRICAO = R.NU_INSCRICAO AND C.NU_PIS = R.NU_PIS AND "
            "C.NU_CATEGORIA = R.NU_CATEGORIA AND C.DT_ADMISSAO_VINCULO = R.DT_ADMISSAO_VINCULO)");
        Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO R SET VR_SALDO_RESCISORIO = %1, "
                                         "IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN %1 > 0 THEN 'C' ELSE 'N' END")
                              .arg(soma));
    });
    return true;
}
