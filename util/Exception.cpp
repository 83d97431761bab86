#include "util/Exception.h"

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

QString MensagemExcecao(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

QString ClasseExcecao(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->ClassName();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromUtf8(status == 0 && nome ? nome.get() : typeid(e).name());
}
