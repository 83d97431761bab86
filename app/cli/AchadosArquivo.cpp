#include "app/cli/AchadosArquivo.h"

#include "util/TUtilitarios.h"

void ListarAchados(TIbxUtils& banco, TDateTime dataEditalProrata, TTipoArquivoInconsistencia tipo,
                   QTextStream& erros)
{
    TInconsistencia achados(banco);
    if (!achados.Listar(QString::number(tipo)))
        return;
    for (achados.Primeiro(); !achados.Fim(); achados.Proximo()) {
        const QString codigo = QString::number(achados.NumeroMensagem).rightJustified(4, u'0');
        TTipoMensagem tipoMensagem = TTipoMensagem::Erro;
        const QString texto = TInconsistencia::PreencherMensagem(
            achados.NumeroMensagem, TUtilitarios::TextoMensagem(QStringLiteral("99") + codigo, {}, {}, tipoMensagem),
            achados.ConteudoCampo, dataEditalProrata);
        if (achados.LinhaErro > 0)
            erros << "linha " << achados.LinhaErro;
        else
            erros << "arquivo:";
        if (!achados.Registro.trimmed().isEmpty())
            erros << " [" << achados.Registro.trimmed() << ']';
        erros << ' ' << texto;
        if (!achados.ConteudoCampo.trimmed().isEmpty())
            erros << " (" << achados.ConteudoCampo.trimmed() << ')';
        erros << '\n';
    }
}
