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
    explicit TCommandEnabler(UINT id) : id_(id) {}

    UINT GetId() const { return id_; }
    void Enable(bool enable = true) {
        enabled_ = enable;
        handled_ = true;
    }
    // BF_UNCHECKED, BF_CHECKED or BF_INDETERMINATE.
    void SetCheck(int state) {
        check_ = state;
        handled_ = true;
    }
    void SetText(const std::string& text) {
        text_ = text;
        handled_ = true;
    }

    // What the handler asked for.
    bool GetHandled() const { return handled_; }
    void SetHandled() { handled_ = true; }
    const std::optional<bool>& Enabled() const { return enabled_; }
    const std::optional<int>& Check() const { return check_; }
    const std::optional<std::string>& Text() const { return text_; }

private:
    UINT id_;
    bool handled_ = false;
    std::optional<bool> enabled_;
    std::optional<int> check_;
    std::optional<std::string> text_;
};

}  // namespace owl
