#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace plx {

struct TParteRegistro {
    QString nome;
    QByteArray dados;
};

// One file of the mailbox: a header of "chave=valor" lines and one or more
// files carried whole. Each part is listed in the header with its size and
// SHA-256, so a file cut short or altered is recognised as damaged:
//
//   PLXKVTA 1
//   tipo=QRP
//   parte=<bytes> <sha256> <file name>
//   (empty line)
//   <the parts' bytes, one after the other>
class TRegistroCaixa {
public:
    // Raises Argumento for a key or value with a line break.
    void Definir(const QString& chave, const QString& valor);
    QString Valor(const QString& chave) const;
    void AdicionarParte(const QString& nome, const QByteArray& dados);
    const QList<TParteRegistro>& Partes() const { return partes_; }

    QByteArray Serializar() const;
    // Raises Danificado, naming what is wrong.
    static TRegistroCaixa Interpretar(const QByteArray& bytes);

    // Raises Inexistente, Leitura or Danificado.
    static TRegistroCaixa Ler(const QString& arquivo);
    // Atomic; raises Gravacao.
    void Gravar(const QString& arquivo) const;

private:
    QList<QPair<QString, QString>> campos_;
    QList<TParteRegistro> partes_;
};

} // namespace plx
