#include "exchange/CaracteresTroca.h"

#include <algorithm>

namespace {

// Code points that no Windows-1252 byte of a text file gives: controls and
// the bytes the code page leaves undefined. Branch-free, so that a block of
// them is checked with vector instructions.
inline unsigned Estranho(char16_t u)
{
    return unsigned(u < 0x20) | unsigned(char16_t(u - 0x7F) <= 0x20) | unsigned(u == 0xFFFD);
}

bool LinhaIlegivel(const QString& l)
{
    constexpr qsizetype Bloco = 64;
    const char16_t* p = reinterpret_cast<const char16_t*>(l.constData());
    const qsizetype n = l.size();
    qsizetype i = 0;
    for (; i + Bloco <= n; i += Bloco) {
        unsigned estranho = 0;
        for (qsizetype j = 0; j < Bloco; ++j)
            estranho |= Estranho(p[i + j]);
        if (estranho)
            return true;
    }
    unsigned estranho = 0;
    for (; i < n; ++i)
        estranho |= Estranho(p[i]);
    return estranho != 0;
}

} // namespace

int PrimeiraLinhaIlegivel(const QStringList& linhas)
{
    const auto ilegivel = std::find_if(linhas.begin(), linhas.end(), LinhaIlegivel);
    return ilegivel == linhas.end() ? -1 : int(ilegivel - linhas.begin());
}

bool LinhasLegiveis(const QStringList& linhas) { return PrimeiraLinhaIlegivel(linhas) < 0; }
