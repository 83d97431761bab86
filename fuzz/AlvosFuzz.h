#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The fuzz targets: each feeds an input's bytes to one reader the way its job
// does. A reader that needs the database runs on one scratch copy per process,
// each input inside a unit of work that is rolled back. Adding a reader is one
// row of its table and one name in fuzz/CMakeLists.txt.
namespace AlvosFuzz {

using TEntrada = void (*)(const QByteArray& bytes);

struct TAlvo {
    const char* Nome;
    TEntrada Entrada;
};

// The mailbox message and the text conversions: no database (AlvosTexto.cpp).
const std::vector<TAlvo>& AlvosSemBanco();
// The file readers, on the scratch database (AlvosBanco.cpp).
const std::vector<TAlvo>& AlvosComBanco();
const TAlvo* Procurar(const std::vector<TAlvo>& alvos, const QString& nome);

// The Qt application object and the number formats of the program.
void Iniciar(int& argc, char** argv);

// Runs one input. A refusal the reader reports (a false result, a business
// message) is an ordinary outcome; any other exception is a finding and
// aborts, so that the fuzzer and the replay both see it.
void Executar(const TAlvo& alvo, const QByteArray& bytes);

} // namespace AlvosFuzz
