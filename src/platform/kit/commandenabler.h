#pragma once
// owl::TCommandEnabler: asks the windows whether a command can run now, before a menu shows
// it and before an accelerator sends it. An enabler handler may enable or disable the
// command, set its check mark and change its text; what it does not touch stays as it was.

#include <optional>
#include <string>

#include "platform/wintypes.h"

namespace owl {

class TCommandEnabler {
public:
    explicit TCommandEnabler(UINT id) : m_id(id) {}

    UINT GetId() const { return m_id; }
    void Enable(bool enable = true) {
        m_enabled = enable;
        m_handled = true;
    }
    // BF_UNCHECKED, BF_CHECKED or BF_INDETERMINATE.
    void SetCheck(int state) {
        m_check = state;
        m_handled = true;
    }
    void SetText(const std::string& text) {
        m_text = text;
        m_handled = true;
    }

    // What the handler asked for.
    bool GetHandled() const { return m_handled; }
    void SetHandled() { m_handled = true; }
    const std::optional<bool>& Enabled() const { return m_enabled; }
    const std::optional<int>& Check() const { return m_check; }
    const std::optional<std::string>& Text() const { return m_text; }

private:
    UINT m_id;
    bool m_handled = false;
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    std::optional<std::string> m_text;
};

}  // namespace owl
