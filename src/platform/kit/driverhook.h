#pragma once
// What the dialogs that wait for a person (modal dialogs, message boxes, the common dialogs)
// share: one installed driver of each kind, which tests set to answer in the person's place,
// and a scope that installs one for its lifetime.

#include <utility>

namespace owl {

// The driver of one kind that is installed now (empty: none).
template <class Driver>
Driver& InstalledDriver() {
    static Driver driver;
    return driver;
}

// Installs driver (an empty one removes it) and returns the one it replaces.
template <class Driver>
Driver ReplaceDriver(Driver driver) {
    return std::exchange(InstalledDriver<Driver>(), std::move(driver));
}

// Installs a driver for the scope's lifetime; the one it replaced comes back after.
template <class Driver>
class TDriverScope {
public:
    explicit TDriverScope(Driver driver) : m_previous(ReplaceDriver(std::move(driver))) {}
    ~TDriverScope() { ReplaceDriver(std::move(m_previous)); }
    TDriverScope(const TDriverScope&) = delete;
    TDriverScope& operator=(const TDriverScope&) = delete;

private:
    Driver m_previous;
};

}  // namespace owl
