#include "platform/dialogs/progressdlg.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>

#include "platform/kit/resource.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {

constexpr TControlTemplate kProgressControls[] = {
    LText("", TProgressDlg::IdTitle, 8, 8, 184, 8, SS_CENTER),
    LText("", TProgressDlg::IdStep, 8, 20, 184, 8, SS_CENTER),
    LText("", TProgressDlg::IdDetail, 8, 32, 184, 8, SS_CENTER),
    DefPushButton("Cancel", IDCANCEL, 75, 48, 50, 14),
};

// No system menu: Cancel (or a close box the desktop adds, which cancels too) is the one way to
// stop; the job closes the window when it ends.
constexpr DWORD kProgressStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;
constexpr TDialogTemplate kPrintingForm{0, "Printing", 40, 40, 200, 70, "MS Shell Dlg", 8, kProgressStyle,
                                        kProgressControls};
constexpr TDialogTemplate kOpeningForm{0, "Opening", 40, 40, 200, 70, "MS Shell Dlg", 8, kProgressStyle,
                                       kProgressControls};

const TDialogTemplate& FormOf(TProgressKind kind) {
    return kind == TProgressKind::Printing ? kPrintingForm : kOpeningForm;
}

}  // namespace

TProgressDlg::TProgressDlg(TWindow* parent, TProgressKind kind, const std::string& title, const std::string& detail,
                           std::function<void()> onCancel)
    : TDialog(parent, FormOf(kind)), m_title(title), m_detail(detail), m_onCancel(std::move(onCancel)) {
    BlockOtherWindows();
}

void TProgressDlg::SetupWindow() {
    TDialog::SetupWindow();
    if (TControl* title = GetControl(IdTitle)) title->SetText("\"" + m_title + "\"");
    if (TControl* detail = GetControl(IdDetail)) detail->SetText(m_detail);
}

void TProgressDlg::SetStep(const std::string& text) {
    TControl* step = GetControl(IdStep);
    if (!step) return;
    step->SetText(text);
    // The job holds the thread until its step is done: show the text before it starts.
    if (QWidget* widget = WidgetOf(step)) widget->repaint();
}

void TProgressDlg::CmCancel() {
    if (m_cancelled) return;
    m_cancelled = true;
    if (TControl* button = GetControl(IDCANCEL)) button->EnableWindow(false);
    if (m_onCancel) m_onCancel();
}

void AnswerBetweenSteps(TProgressDlg& dialog, int step) {
    QCoreApplication::processEvents();
    if (const TProgressDriver driver = InstalledDriver<TProgressDriver>()) driver(dialog, step);
}

}  // namespace owl
