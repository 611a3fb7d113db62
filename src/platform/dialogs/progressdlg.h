#pragma once
// owl::TProgressDlg: the window a long job on the user's thread shows while it works: what the
// job works on, how far it is, a line of detail, and a Cancel that asks the job to stop at its
// next step. The job shows it over its parent and lets it answer between steps
// (AnswerBetweenSteps); while it shows, no other window of the program takes input. The
// "Printing" window (TPrinterAbortDlg) and the "Opening" window of a long open are its kinds.

#include <functional>
#include <string>

#include "platform/kit/dialog.h"
#include "platform/kit/driverhook.h"

namespace owl {

enum class TProgressKind { Printing, Opening };

class TProgressDlg : public TDialog {
public:
    static constexpr int IdTitle = 101;
    static constexpr int IdStep = 102;
    static constexpr int IdDetail = 103;

    // The window's caption is the kind's ("Printing", "Opening"); the title is shown in quotes.
    // onCancel: what Cancel (the button, or Escape) asks of the job.
    TProgressDlg(TWindow* parent, TProgressKind kind, const std::string& title, const std::string& detail,
                 std::function<void()> onCancel);

    void SetupWindow() override;
    // Shows how far the job is, at once.
    void SetStep(const std::string& text);
    // Asks the job to stop; the window stays until the job ends.
    void CmCancel() override;
    bool IsCancelled() const { return m_cancelled; }

private:
    std::string m_title;
    std::string m_detail;
    std::function<void()> m_onCancel;
    bool m_cancelled = false;
};

// Tests act in the person's place through a driver: an Opening window calls it each time it
// answers between steps, with the step the job gave.
using TProgressDriver = std::function<void(TProgressDlg& dialog, int step)>;
using TProgressDriverScope = TDriverScope<TProgressDriver>;

// Lets the window (and the rest of the program) handle what happened during the last step: a
// Cancel then reaches the job before its next step.
void AnswerBetweenSteps(TProgressDlg& dialog, int step);

}  // namespace owl
