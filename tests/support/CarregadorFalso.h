#pragma once

#include "db/TIbxUtils.h"
#include "db/TParametro.h"
#include "exchange/TTarefa.h"
#include "util/ENegocio.h"

#include <QThread>
#include <atomic>
#include <functional>

// A loader for job tests: writes one opening row per line in two steps,
// checking the cancel flag before each line. AntesDaLinha runs on the job's
// thread before line n is checked; RaisarNaLinha raises a business error there.
class CarregadorFalso : public TCarregador {
public:
    explicit CarregadorFalso(TIbxUtils& banco, int linhas = 4) : FBanco(banco), FLinhas(linhas) {}

    std::function<void(TTarefa&, int)> AntesDaLinha;
    int RaisarNaLinha = -1;
    bool Retorno = true;
    QString Codigo;
    std::atomic<int> LinhasGravadas{0};

    bool Executar(TTarefa& tarefa) override
    {
        for (int n = 0; n < FLinhas; ++n) {
            tarefa.Etapa(n < FLinhas / 2 ? QStringLiteral("Validando Informações")
                                         : QStringLiteral("Incluindo informações na base"));
            if (AntesDaLinha)
                AntesDaLinha(tarefa, n);
            tarefa.VerificarCancelamento();
            if (n == RaisarNaLinha)
                throw ENegocio::ComCodigo(QStringLiteral("0209"));
            FBanco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO "
                                             "(NU_TIPO_INSO_EMPRA, NU_INSCRICAO) VALUES (?, ?)"),
                              {Sql::Numero(1), Sql::Numero(n + 1)});
            ++LinhasGravadas;
            tarefa.Progredir(n + 1, FLinhas);
        }
        return Retorno;
    }
    QString CodigoResultado() const override { return Codigo; }

    static constexpr const char* Contagem = "FROM VTQTBG01_ABERTURA_RECOLHIMENTO";

private:
    TIbxUtils& FBanco;
    int FLinhas;
};
