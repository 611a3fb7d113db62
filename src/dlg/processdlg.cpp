#include "dlg/processdlg.h"

#include <deque>
#include <mutex>
#include <utility>

namespace zt::dlg {

namespace {

// At most the control's limit, without cutting a multi-byte character in two.
std::string Limited(const std::string& text) {
    if (text.size() <= static_cast<std::size_t>(ProcessDlg::kTextLimit)) return text;
    std::size_t end = ProcessDlg::kTextLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

// Texts posted and not yet shown. Posters reach the dialog only through here, under the
// lock, so a poster on another thread never meets a dialog that is being deleted.
struct ProcessDlg::Mailbox {
    std::mutex mutex;
    ProcessDlg* dialog = nullptr;
    std::deque<std::string> texts;
};

ProcessDlg::ProcessDlg(owl::TWindow* parent)
    : owl::TDialog(parent, kResourceId), m_text(this, kTextId, kTextLimit), m_mailbox(std::make_shared<Mailbox>()) {
    m_mailbox->dialog = this;
    SetMessageHandler(kSetTextMessage, [this](WPARAM w, LPARAM l) { return WMSetText(w, l); });
}

ProcessDlg::~ProcessDlg() {
    std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->dialog = nullptr;
    m_mailbox->texts.clear();
}

void ProcessDlg::SetProgressText(const std::string& text) {
    m_text.SetText(Limited(text));
}

bool ProcessDlg::PostText(const std::string& text) {
    return GetTextPoster()(text);
}

ProcessDlg::TextPoster ProcessDlg::GetTextPoster() const {
    return [weak = std::weak_ptr<Mailbox>(m_mailbox)](const std::string& text) {
        const std::shared_ptr<Mailbox> box = weak.lock();
        if (!box) return false;
        std::lock_guard lock(box->mutex);
        if (!box->dialog) return false;
        box->texts.push_back(Limited(text));
        if (box->dialog->PostMessage(kSetTextMessage)) return true;
        box->texts.pop_back();
        return false;
    };
}

void ProcessDlg::Destroy(int result) {
    owl::TDialog::Destroy(result);
    // After the window has gone no post can succeed, so what is left here can never be shown.
    std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->texts.clear();
}

LRESULT ProcessDlg::WMSetText(WPARAM, LPARAM) {
    std::string text;
    {
        std::lock_guard lock(m_mailbox->mutex);
        if (m_mailbox->texts.empty()) return 0;
        text = std::move(m_mailbox->texts.front());
        m_mailbox->texts.pop_front();
    }
    m_text.SetText(text);
    return 0;
}

}  // namespace zt::dlg
