#pragma once
// Sets an environment variable for the scope (HOME, XDG_CONFIG_HOME, ...) and puts the old
// value back afterwards.

#include <cstdlib>
#include <optional>
#include <string>

namespace zt::test {

class EnvScope {
public:
    EnvScope(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvScope() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace zt::test
