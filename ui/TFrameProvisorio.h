#pragma once

#include "ui/TFramePadrao.h"

#include <QStringList>
#include <memory>
#include <vector>

class TIbxUtils;

class QLineEdit;

// A registration form whose editing arrives in a later version: it shows the
// loaded record's key fields read-only and takes part in the edit cycle.
class TFrameProvisorio : public TFramePadrao {
    Q_OBJECT
public:
    TFrameProvisorio(TIbxUtils& banco, const QString& titulo, const QStringList& rotulos, const QString& cadastro,
                     QWidget* parent = nullptr);

    void Salvar() override;
    void Excluir() override;
    QString Valor(int campo) const;

protected:
    void MostrarValores(const QStringList& valores);
    QString Cadastro() const { return FCadastro; }
    TIbxUtils& Banco() const { return FBanco; }

private:
    TIbxUtils& FBanco;
    std::vector<QLineEdit*> FCampos;
    QString FCadastro;
};

// The business object a form holds, created on first use.
template <typename T> T* ObjetoDoForm(std::unique_ptr<T>& objeto, TIbxUtils& banco)
{
    if (!objeto)
        objeto = std::make_unique<T>(banco);
    return objeto.get();
}

// Texts the provisional forms share.
QString TextoInscricao(int tipo, qint64 inscricao);
QString TextoEstadoMovimento(int estado);
