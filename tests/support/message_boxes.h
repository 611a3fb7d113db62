#pragma once
// Answers every message box shown while it lives with one button, and keeps what each box
// showed, so that a test can check the text, caption and style a person would have seen.

#include <vector>

#include "platform/dialogs/messagebox.h"

namespace zt::test {

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK)
        : m_scope([this, answer](const owl::TMessageBoxRequest& box) {
              m_shown.push_back(box);
              return answer;
          }) {}

    const std::vector<owl::TMessageBoxRequest>& Shown() const { return m_shown; }
    std::size_t Count() const { return m_shown.size(); }

private:
    std::vector<owl::TMessageBoxRequest> m_shown;
    owl::TMessageBoxDriverScope m_scope;
};

}  // namespace zt::test
