#include "platform/print/printerabortdlg.h"

#include <QWidget>

#include <utility>

#include "platform/kit/resource.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {

constexpr TControlTemplate kPrintingControls[] = {
    LText("", TPrinterAbortDlg::IdTitle, 8, 8, 184, 8, SS_CENTER),
    LText("", TPrinterAbortDlg::IdPage, 8, 20, 184, 8, SS_CENTER),
    LText("", TPrinterAbortDlg::IdDevice, 8, 32, 184, 8, SS_CENTER),
    DefPushButton("Cancel", IDCANCEL, 75, 48, 50, 14),
};

// No system menu: Cancel (or a close box the desktop adds, which cancels too) is the one way to
// stop; the printer closes the window when the job ends.
constexpr DWORD kPrintingStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;
constexpr TDialogTemplate kPrintingDialog{
    0, "Printing", 40, 40, 200, 70, "MS Shell Dlg", 8, kPrintingStyle, kPrintingControls};

}  // namespace

std::string PrintingPageText(int page, int lastPage) {
    return "Page " + std::to_string(page) + " of " + std::to_string(lastPage);
}

TPrinterAbortDlg::TPrinterAbortDlg(TWindow* parent, const std::string& title, const std::string& device,
                                   std::function<void()> onCancel)
    : TDialog(parent, kPrintingDialog), m_title(title), m_device(device), m_onCancel(std::move(onCancel)) {
    BlockOtherWindows();
}

void TPrinterAbortDlg::SetupWindow() {
    TDialog::SetupWindow();
    if (TControl* title = GetControl(IdTitle)) title->SetText("\"" + m_title + "\"");
    if (TControl* device = GetControl(IdDevice)) device->SetText(m_device);
}

void TPrinterAbortDlg::SetPage(int page, int lastPage) {
    TControl* text = GetControl(IdPage);
    if (!text) return;
    text->SetText(PrintingPageText(page, lastPage));
    // The job holds the thread until the page is done: show the text before it starts.
    if (QWidget* widget = WidgetOf(text)) widget->repaint();
}

void TPrinterAbortDlg::CmCancel() {
    if (m_cancelled) return;
    m_cancelled = true;
    if (TControl* button = GetControl(IDCANCEL)) button->EnableWindow(false);
    if (m_onCancel) m_onCancel();
}

}  // namespace owl
