/*
 * Builds a message box from the bits of a Windows style and turns the button pressed back into its
 * id. The global MessageBox does the work and TWindow::MessageBox forwards to it. The style is
 * split into a button list, an icon and a default button; an installed driver then answers in
 * place of the window, else a QMessageBox runs modally. The button list made at the start also
 * decides what closing the box without a button means.
 */
#include "platform/dialogs/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <vector>

#include "platform/kit/application.h"
#include "platform/kit/fonts_p.h"
#include "platform/kit/window.h"
#include "platform/kit/window_p.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {
QString ButtonText(int id) {
    switch (id) {
    case IDOK:
        return QStringLiteral("OK");
    case IDCANCEL:
        return QStringLiteral("Cancel");
    case IDABORT:
        return QStringLiteral("&Abort");
    case IDRETRY:
        return QStringLiteral("&Retry");
    case IDIGNORE:
        return QStringLiteral("&Ignore");
    case IDYES:
        return QStringLiteral("&Yes");
    case IDNO:
        return QStringLiteral("&No");
    default:
        return QString::number(id);
    }
}

QMessageBox::Icon IconOf(UINT style) {
    // The style also holds the button set and the default button, so the icon bits are masked out
    // before they are compared.
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The window a box without an owner stands over: the modal window in front, else the program's
// main window, so that the box can neither fall behind it nor be left unanswered under it.
QWidget* DefaultOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    const TApplication* application = TApplication::Current();
    QWidget* main = application ? WidgetOf(application->GetMainWindow()) : nullptr;
    // A main window not yet shown, or hidden, cannot carry the box, which then stands without an
    // owner.
    return main != nullptr && main->isVisible() ? main->window() : nullptr;
}

// The box sizes itself to its text and buttons when it shows; a row as wide as the title bar
// needs keeps a short text's box from cutting its caption.
void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    // The row lies inside the layout's margins, so they come off the width: a title bar of 300
    // with margins of 10 on both sides needs a row of 280.
    const int width = TitleBarWidth(box.windowTitle()) - margins.left() - margins.right();
    if (width <= 0) return;
    // The item goes in a new row below the last and spans all columns, so it widens the box as a
    // whole and not one column. It has no height of its own, and the grid takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// What closing the box without a button means.
int EscapeResult(const std::vector<int>& buttons) {
    // Without a Cancel the last button counts: Yes/No closes as No, Abort/Retry/Ignore as Ignore.
    // The list must not be empty, which MessageBoxButtons ensures by falling back to OK.
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) return IDCANCEL;
    return buttons.size() == 1 ? buttons.front() : buttons.back();
}
}  // namespace

TMessageBoxDriver SetMessageBoxDriver(TMessageBoxDriver driver) {
    return ReplaceDriver(std::move(driver));
}

std::vector<int> MessageBoxButtons(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int TWindow::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    // The leading :: is needed, since the plain name would find this member instead of the global
    // function.
    return ::MessageBox(this, text, caption, type);
}

}  // namespace owl

int MessageBox(owl::TWindow* owner, const std::string& text, const std::string& caption, UINT style) {
    // The caption is settled before the driver is asked, so that a driver too sees "Error" for an
    // empty one.
    const owl::TMessageBoxRequest request{owner, text, caption.empty() ? std::string("Error") : caption, style};
    const std::vector<int> buttons = owl::MessageBoxButtons(style);
    if (const owl::TMessageBoxDriver driver = owl::InstalledDriver<owl::TMessageBoxDriver>()) return driver(request);

    QMessageBox box(owl::IconOf(style), owl::TextFromBytes(request.caption), owl::TextFromBytes(text),
                    QMessageBox::NoButton, owl::WidgetOf(owner) ? owl::WidgetOf(owner)->window() : owl::DefaultOwner());
    owl::UseDialogFace(&box);
    std::vector<std::pair<QPushButton*, int>> made;
    for (int id : buttons) {
        // Qt places the buttons by role, in the order usual on the platform, so their place on
        // screen may differ from the style's order. The made list keeps the style's order, and
        // each button's id with it.
        auto role = id == IDCANCEL ? QMessageBox::RejectRole
                    : id == IDNO   ? QMessageBox::NoRole
                    : id == IDYES  ? QMessageBox::YesRole
                                   : QMessageBox::AcceptRole;
        made.emplace_back(box.addButton(owl::ButtonText(id), role), id);
    }
    // The default button is a zero-based number in the bits from 8 up: 0x100 gives 1, which in a
    // Yes/No box is No. A number past the last button leaves the default to Qt.
    const std::size_t defaultIndex = (style & MB_DEFMASK) >> 8;
    if (defaultIndex < made.size()) box.setDefaultButton(made[defaultIndex].first);
    owl::FitTitle(box);
    box.exec();
    for (const auto& [button, id] : made) {
        if (box.clickedButton() == button) return id;
    }
    return owl::EscapeResult(buttons);
}
