#include "ui/modulo/TAplicacao.h"

#include "util/Exception.h"
#include "util/TUtilitarios.h"

bool TAplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        TUtilitarios::TratarExcecao(receptor ? receptor->objectName() : QString(), e);
    } catch (...) {
        TUtilitarios::TratarExcecao(receptor ? receptor->objectName() : QString(),
                                    Exception(QStringLiteral("Exceção desconhecida")));
    }
    return false;
}
