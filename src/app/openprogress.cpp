#include "app/openprogress.h"

#include <utility>

#include "platform/dialogs/progressdlg.h"

namespace zt {

namespace {

// The window answers the person this often while the open goes on: often enough that Cancel
// is felt at once, seldom enough that answering costs the open nothing.
constexpr std::chrono::milliseconds kAnswerEvery{50};

}  // namespace

std::string OpenedShareText(std::size_t done, std::size_t total) {
    const std::size_t percent = total == 0 ? 0 : done * 100 / total;
    return std::to_string(percent) + "% read";
}

OpenProgress::OpenProgress(owl::TWindow* parent, std::string fileName, std::chrono::milliseconds shownAfter)
    : m_parent(parent), m_fileName(std::move(fileName)), m_shownAfter(shownAfter) {}

OpenProgress::~OpenProgress() {
    if (m_dialog && m_dialog->IsCreated()) m_dialog->Destroy(IDCANCEL);
}

bool OpenProgress::Continue(std::size_t done, std::size_t total) {
    if (m_cancelled) return false;
    const auto now = Clock::now();
    if (now - m_start < m_shownAfter || now - m_lastAnswer < kAnswerEvery) return true;
    m_lastAnswer = now;
    if (!m_dialog) {
        m_dialog = std::make_unique<owl::TProgressDlg>(m_parent, owl::TProgressKind::Opening, m_fileName,
                                                       "Cancel leaves the song as it is",
                                                       [this] { m_cancelled = true; });
        m_dialog->Create();
    }
    m_dialog->SetStep(OpenedShareText(done, total));
    owl::AnswerBetweenSteps(*m_dialog, static_cast<int>(done));
    return !m_cancelled;
}

}  // namespace zt
