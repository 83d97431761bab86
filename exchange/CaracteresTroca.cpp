#include "exchange/CaracteresTroca.h"

#include <algorithm>

namespace {

// Code points that no Windows-1252 byte of a text file gives: controls and
// the bytes the code page leaves undefined.
bool CaractereEstranho(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFD;
}

} // namespace

int PrimeiraLinhaIlegivel(const QStringList& linhas)
{
    const auto ilegivel = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) {
        return std::any_of(l.begin(), l.end(), CaractereEstranho);
    });
    return ilegivel == linhas.end() ? -1 : int(ilegivel - linhas.begin());
}

bool LinhasLegiveis(const QStringList& linhas) { return PrimeiraLinhaIlegivel(linhas) < 0; }
