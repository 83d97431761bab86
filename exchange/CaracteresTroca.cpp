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

bool LinhasLegiveis(const QStringList& linhas)
{
    return std::none_of(linhas.begin(), linhas.end(),
                        [](const QString& l) { return std::any_of(l.begin(), l.end(), CaractereEstranho); });
}
