#include "app/cli/AchadosArquivo.h"

#include "util/TUtilitarios.h"

void ListarAchados(TIbxUtils& banco, TTipoArquivoInconsistencia tipo, QTextStream& erros)
{
    TInconsistencia achados(banco);
    if (!achados.Listar(QString::number(tipo)))
        return;
    for (achados.Primeiro(); !achados.Fim(); achados.Proximo()) {
        const QString codigo = QString::number(achados.NumeroMensagem).rightJustified(4, u'0');
        TTipoMensagem tipoMensagem = TTipoMensagem::Erro;
        const QString texto = TUtilitarios::TextoMensagem(QStringLiteral("99") + codigo, {}, {}, tipoMensagem);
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
