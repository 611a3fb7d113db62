#pragma once
// The "Opening" window of an open that takes more than a moment: the file's name, how much of
// it is read, and a Cancel that stops the open and leaves the song in use as it was. An open
// that ends sooner shows nothing.

#include <chrono>
#include <memory>
#include <string>

#include "io/ifileloader.h"

namespace owl {
class TProgressDlg;
class TWindow;
}  // namespace owl

namespace zt {

class OpenProgress : public io::ILoadProgress {
public:
    using Clock = std::chrono::steady_clock;
    // How long an open runs before its window shows.
    static constexpr std::chrono::milliseconds kShownAfter{400};

    OpenProgress(owl::TWindow* parent, std::string fileName, std::chrono::milliseconds shownAfter = kShownAfter);
    ~OpenProgress();
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    bool Continue(std::size_t done, std::size_t total) override;
    [[nodiscard]] bool WasShown() const { return m_dialog != nullptr; }

private:
    owl::TWindow* m_parent;
    std::string m_fileName;
    Clock::time_point m_start = Clock::now();
    std::chrono::milliseconds m_shownAfter;
    Clock::time_point m_lastAnswer{};
    std::unique_ptr<owl::TProgressDlg> m_dialog;
    bool m_cancelled = false;
};

// "45% read".
[[nodiscard]] std::string OpenedShareText(std::size_t done, std::size_t total);

}  // namespace zt
