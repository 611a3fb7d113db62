/*
 * Records each request in the order it comes and returns the answer set in the public fields,
 * without showing anything. The constructor swaps the recorder in and keeps the pointer it
 * replaced, which the destructor puts back. Nested recorders must therefore go in the reverse
 * order of their making.
 */
#include "support/user_dialogs.h"

#include "core/resourcestrings.h"

namespace zt::test {

RecordingUserDialogs::RecordingUserDialogs() : m_previous(SetUserDialogs(this)) {}

RecordingUserDialogs::~RecordingUserDialogs() {
    SetUserDialogs(m_previous);
}

bool RecordingUserDialogs::ShowWarning(const std::string& message, const std::optional<std::string>& caption,
                                       bool& dontShowAgain) {
    m_requests.push_back({UserRequest::Kind::Warning, -1, message, caption, 0});
    // The tick counts only with OK; otherwise the caller's flag stays as it was.
    if (warningOk && tickDontShowAgain) dontShowAgain = true;
    return warningOk;
}

int RecordingUserDialogs::ShowMessage(int stringId, UINT style) {
    // The text is looked up now, so that Texts can list string ids and literal texts alike.
    m_requests.push_back({UserRequest::Kind::Message, stringId, LoadResString(stringId), std::nullopt, style});
    return messageAnswer;
}

int RecordingUserDialogs::ShowMessageText(const std::string& text, UINT style) {
    m_requests.push_back({UserRequest::Kind::Message, -1, text, std::nullopt, style});
    return messageAnswer;
}

bool RecordingUserDialogs::AskYesNo(int stringId) {
    m_requests.push_back({UserRequest::Kind::Question, stringId, LoadResString(stringId), std::nullopt, 0});
    return yes;
}

std::unique_ptr<IProgressWindow> RecordingUserDialogs::MakeProgressWindow() {
    m_requests.push_back({UserRequest::Kind::Progress, -1, "", std::nullopt, 0});
    // The request is recorded, but the caller gets no window to report progress to.
    return nullptr;
}

std::vector<std::string> RecordingUserDialogs::Texts() const {
    std::vector<std::string> texts;
    for (const auto& request : m_requests) texts.push_back(request.text);
    return texts;
}

}  // namespace zt::test
