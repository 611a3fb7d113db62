#pragma once
// Sets one int value of the context for a scope and puts the previous value back when the
// scope ends, on every path out. Drawing and layout use it to work at another size (grace
// notes at half the stave spacing and head width) without leaving the shared values changed.

#include "core/icontext.h"

namespace zt {

class ContextValueGuard {
public:
    using Getter = int (IContext::*)() const;
    using Setter = void (IContext::*)(int);

    ContextValueGuard(IContext& context, Getter get, Setter set, int value)
        : m_context(context), m_set(set), m_previous((context.*get)()) {
        (m_context.*m_set)(value);
    }
    ~ContextValueGuard() { (m_context.*m_set)(m_previous); }
    ContextValueGuard(const ContextValueGuard&) = delete;
    ContextValueGuard& operator=(const ContextValueGuard&) = delete;

private:
    IContext& m_context;
    Setter m_set;
    int m_previous;
};

}  // namespace zt
