#pragma once
// The modeless "Processing..." window that shows what a long operation is doing in one line
// of text. The text can be set directly on the interface thread, or posted from any thread.

#include <functional>
#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/dialog.h"
#include "platform/kit/static.h"

namespace zt::dlg {

class ProcessDlg : public owl::TDialog {
public:
    static constexpr int kResourceId = zt::ids::kProcessingDialog;
    static constexpr int kTextId = zt::ids::kProcessingText;
    static constexpr int kTextLimit = 255;
    // Posted to the window for each text; the text itself waits in the dialog's mailbox, so a
    // message dropped with the window loses nothing that has to be freed.
    static constexpr UINT kSetTextMessage = WM_USER + 38;

    // Posts a text to the dialog from any thread, also after the dialog has gone; answers
    // whether the text was queued for the window.
    using TextPoster = std::function<bool(const std::string& text)>;

    explicit ProcessDlg(owl::TWindow* parent);
    ~ProcessDlg() override;

    // Shows the text at once (interface thread only).
    void SetProgressText(const std::string& text);
    // Queues the text for the window; it is shown when the interface thread handles the
    // message. False when the window does not exist.
    bool PostText(const std::string& text);
    // A poster that stays safe to call when the dialog is destroyed or deleted.
    TextPoster GetTextPoster() const;

    using owl::TDialog::Destroy;
    // Texts still waiting when the window goes are dropped with it.
    void Destroy(int result) override;

private:
    struct Mailbox;

    LRESULT WMSetText(WPARAM, LPARAM);

    owl::TStatic m_text;
    std::shared_ptr<Mailbox> m_mailbox;
};

}  // namespace zt::dlg
