#pragma once
// Answers every message box shown while it lives with one button, and keeps what each box
// showed, so that a test can check the text, caption and style a person would have seen.

#include <vector>

#include "platform/dialogs/messagebox.h"

namespace zt::test {

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK)
        : scope_([this, answer](const owl::TMessageBoxRequest& box) {
              shown_.push_back(box);
              return answer;
          }) {}

    const std::vector<owl::TMessageBoxRequest>& Shown() const { return shown_; }
    std::size_t Count() const { return shown_.size(); }

private:
    std::vector<owl::TMessageBoxRequest> shown_;
    owl::TMessageBoxDriverScope scope_;
};

}  // namespace zt::test
