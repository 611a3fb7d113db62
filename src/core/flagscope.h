#pragma once
// Sets a flag for a scope and clears it on every path out: the guard of a handler or a step
// that must not run again from inside itself (a message loop, a callback).

namespace zt {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace zt
