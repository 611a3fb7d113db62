#pragma once
// The model's user dialogs for tests that run without the window toolkit: a recorder that a
// test installs for its scope, keeping what each request asked and answering as told.

#include <optional>
#include <string>
#include <vector>

#include "core/userdialogs.h"
#include "platform/kit/windefs.h"

namespace zt::test {

struct UserRequest {
    enum class Kind { Warning, Message, Question, Progress };
    Kind kind = Kind::Message;
    int stringId = -1;                   // -1 for literal texts and warnings
    std::string text;                    // the string-table text for ids
    std::optional<std::string> caption;  // warnings only; none: the main window's
    UINT style = 0;                      // message boxes only
};

class RecordingUserDialogs : public IUserDialogs {
public:
    // Installs itself until it goes, then puts back what was installed before.
    RecordingUserDialogs();
    ~RecordingUserDialogs() override;
    RecordingUserDialogs(const RecordingUserDialogs&) = delete;
    RecordingUserDialogs& operator=(const RecordingUserDialogs&) = delete;

    bool ShowWarning(const std::string& message, const std::optional<std::string>& caption,
                     bool& dontShowAgain) override;
    int ShowMessage(int stringId, UINT style) override;
    int ShowMessageText(const std::string& text, UINT style) override;
    bool AskYesNo(int stringId) override;
    std::unique_ptr<IProgressWindow> MakeProgressWindow() override;

    const std::vector<UserRequest>& Requests() const { return m_requests; }
    std::vector<std::string> Texts() const;

    // The answers: warnings OK (with the box ticked when asked), message boxes this button,
    // questions yes or no.
    bool warningOk = true;
    bool tickDontShowAgain = false;
    int messageAnswer = IDOK;
    bool yes = true;

private:
    std::vector<UserRequest> m_requests;
    IUserDialogs* m_previous;
};

}  // namespace zt::test
