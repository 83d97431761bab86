// The libFuzzer entry of one target, named at build time.
#include "fuzz/AlvosFuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Set once by LLVMFuzzerInitialize and read by every LLVMFuzzerTestOneInput call. The abort on an
// unknown name means it is never null once inputs arrive.
const AlvosFuzz::TAlvo* Alvo = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AlvosFuzz::Iniciar(*argc, *argv);
#ifdef DRAV_FUZZ_BANCO
    Alvo = AlvosFuzz::Procurar(AlvosFuzz::AlvosComBanco(), QStringLiteral(DRAV_ALVO_FUZZ));
#else
    Alvo = AlvosFuzz::Procurar(AlvosFuzz::AlvosSemBanco(), QStringLiteral(DRAV_ALVO_FUZZ));
#endif
    if (!Alvo) {
        std::fprintf(stderr, "alvo desconhecido: %s\n", DRAV_ALVO_FUZZ);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    // fromRawData wraps libFuzzer's buffer without copying it, so the QByteArray is valid only for
    // this call.
    AlvosFuzz::Executar(*Alvo, QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    return 0;
}
