/*
 * Runs dialogs made from templates: it sizes the window in dialog units, gives each template entry
 * a control, and carries the result back to the caller. OK, Cancel, Escape and the close box
 * arrive at EvCommand, which leads to Destroy(int) with a result. In a modal run Destroy(int) only
 * records the result and stops the loop, and Execute takes the window down afterwards; otherwise
 * it removes the window at once. The template order, kept in m_ordered, decides creation, tab
 * order, groups and validation.
 */
#include "platform/kit/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <stdexcept>

#include "platform/kit/dialogdriver.h"
#include "platform/kit/fonts_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
// Throws on an unknown id because the delegating constructor needs a reference to a real template.
const TDialogTemplate& TemplateOrThrow(int id) {
    const TDialogTemplate* found = FindDialogTemplate(id);
    if (found == nullptr) throw std::invalid_argument("no dialog template with id " + std::to_string(id));
    return *found;
}

// Escape and the window's close box act as the Cancel button.
class DialogWidget : public QDialog {
public:
    using QDialog::QDialog;

    // QDialog's own reject is deliberately not called: it would hide the window without going
    // through the dialog's command handling.
    void reject() override {
        if (auto* dialog = dynamic_cast<TDialog*>(OwnerOf(this))) dialog->EvCommand(IDCANCEL, BN_CLICKED);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        auto* dialog = dynamic_cast<TDialog*>(OwnerOf(this));
        if (dialog == nullptr || dialog->IsEnded()) {
            event->accept();
            return;
        }
        // The toolkit must not close the window itself; the Cancel command decides, and a handler
        // may keep the dialog open.
        event->ignore();
        dialog->EvCommand(IDCANCEL, BN_CLICKED);
    }
};
// A dialog that its program did not place opens centred on the window it belongs to (the
// active window for one without a parent), within that window's screen.
void CentreOnOwner(QWidget& dialog, const QWidget* owner) {
    if (owner == nullptr) owner = QApplication::activeWindow();
    if (owner == nullptr || owner == &dialog) return;
    const QRect over = owner->frameGeometry();
    QRect placed(QPoint(0, 0), dialog.size());
    placed.moveCenter(over.center());
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // QRect's right edge is inclusive, hence the + 1: on a screen from 0 to 1919 a dialog 400
        // wide starts at 1520 at most. If the dialog is wider than the screen, the outer max keeps
        // its left edge visible.
        placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() + 1 - placed.width())));
        placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - placed.height())));
    }
    dialog.move(placed.topLeft());
}

}  // namespace

TDialogDriver SetDialogDriver(TDialogDriver driver) {
    return ReplaceDriver(std::move(driver));
}

const TDialogDriver& GetDialogDriver() {
    return InstalledDriver<TDialogDriver>();
}

TDialog::TDialog(TWindow* parent, int resourceId) : TDialog(parent, TemplateOrThrow(resourceId)) {}

TDialog::TDialog(TWindow* parent, const TDialogTemplate& dialogTemplate)
    : TWindow(parent, dialogTemplate.caption ? dialogTemplate.caption : ""), m_template(dialogTemplate) {}

TDialog::~TDialog() {
    // The controls go before the dialog's toolkit window, each taking its own with it.
    const FocusReportPause pause;
    // The pause keeps focus moves caused by the vanishing controls from being sent as
    // notifications to a dialog that is being destroyed.
    m_owned.clear();
}

TSize TDialog::GetBaseUnits() const {
    return GetDialogBaseUnits(m_template.fontName ? m_template.fontName : "", m_template.pointSize);
}

TRect TDialog::MapDialogRect(const TRect& dialogUnits) const {
    return owl::MapDialogRect(dialogUnits, GetBaseUnits()).OffsetBy(m_titleMargin, 0);
}

// Widens the dialog until its title fits and keeps the controls centred; it does not shrink it
// again. If 200 pixels must become 260, the widening is 60 and the controls move 30. If a later
// title needs 281, the total is 81, its half 40, and they move 10 more. Halving the total, not
// each step, keeps rounding errors from adding up.
void TDialog::FitTitle() {
    QWidget* dialog = WidgetOf(this);
    if (dialog == nullptr) return;
    const int extra = TitleBarWidth(dialog->windowTitle()) - dialog->width();
    if (extra <= 0) return;
    m_titleWidening += extra;
    const int shift = m_titleWidening / 2 - m_titleMargin;
    for (TControl* control : m_ordered) {
        if (QWidget* widget = WidgetOf(control)) widget->move(widget->pos() + QPoint(shift, 0));
    }
    // Controls bound after this get the same offset through MapDialogRect.
    m_titleMargin += shift;
    dialog->setFixedSize(dialog->width() + extra, dialog->height());
}

void TDialog::MakeWidget() {
    auto* dialog = new DialogWidget(WidgetOf(GetParent()));
    GetImpl().widget = dialog;
    dialog->setFont(DialogFont(m_template.fontName ? m_template.fontName : "", m_template.pointSize));
    const TRect client = owl::MapDialogRect(TRect(0, 0, m_template.cx, m_template.cy), GetBaseUnits());
    dialog->setFixedSize(client.Width(), client.Height());
    dialog->setSizeGripEnabled(false);
    // The new window has the template's width again, so a widening left from an earlier creation
    // would misplace its controls.
    m_titleMargin = 0;
    m_titleWidening = 0;
    GetImpl().setText = [this, dialog](const QString& text) {
        dialog->setWindowTitle(text);
        FitTitle();
    };
    GetImpl().getText = [dialog] { return dialog->windowTitle(); };
}

void TDialog::CreateChildren() {
    // A dialog made again after Destroy makes its own controls afresh and binds the declared
    // ones again, so each template entry has exactly one control.
    m_ordered.clear();
    // Has to come before the child list is read, or controls made for the last creation would be
    // taken for declared ones.
    m_owned.clear();
    std::vector<TControl*> declared;
    for (TWindow* child : GetChildren()) {
        if (auto* control = dynamic_cast<TControl*>(child)) declared.push_back(control);
    }
    for (const TControlTemplate& entry : m_template.controls) {
        auto it = std::find_if(declared.begin(), declared.end(), [&](TControl* c) { return c->GetId() == entry.id; });
        TControl* control = nullptr;
        if (it != declared.end()) {
            control = *it;
            // Each declared control serves one entry. When two entries share an id and one control
            // is declared, the first entry gets it and the second gets a new one.
            declared.erase(it);
            const std::string windowClass = control->GetWindowClassName();
            if (entry.cls == TControlClass::Custom && !windowClass.empty() && windowClass != entry.windowClass)
                throw std::logic_error("control " + std::to_string(entry.id) + " is a " + windowClass +
                                       ", the template asks for a " + entry.windowClass);
        } else {
            m_owned.push_back(MakeControlFor(this, entry));
            control = m_owned.back().get();
        }
        control->BindTemplate(&entry, MapDialogRect(TRect(entry.x, entry.y, entry.x + entry.cx, entry.y + entry.cy)));
        m_ordered.push_back(control);
    }
    // What is left matches no entry and would have neither place nor style, so a wrong id shows up
    // at once.
    if (!declared.empty())
        throw std::logic_error("control " + std::to_string(declared.front()->GetId()) + " is not in dialog template " +
                               std::to_string(m_template.id));
    // Creation waits until every control is bound, so that a control being created can already
    // find the others through GetControl or GroupOf.
    for (TControl* control : m_ordered) control->Create();
    // Tab order follows the template.
    QWidget* previous = nullptr;
    for (TControl* control : m_ordered) {
        QWidget* widget = WidgetOf(control);
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool TDialog::Create() {
    // Resets what an earlier run left behind, so the same object can be shown again.
    m_ended = false;
    m_result = IDCANCEL;
    if (!TWindow::Create()) return false;
    QWidget* widget = WidgetOf(this);
    // Modality only takes effect when set before the window shows: a modal run blocks the
    // other windows from its first moment.
    if (m_modal || m_blocksOthers) widget->setWindowModality(Qt::ApplicationModal);
    // Qt sets this attribute when a widget is moved explicitly, which tells a dialog placed by the
    // program from one that was not.
    if (!widget->testAttribute(Qt::WA_Moved)) {
        const QWidget* owner = WidgetOf(GetParent());
        // The top-level window is used because a child widget's geometry is relative to its
        // parent, not to the screen.
        CentreOnOwner(*widget, owner ? owner->window() : nullptr);
    }
    widget->show();
    ActivateNow(widget);
    // The first control that takes the focus has it, as when the dialog opens.
    QWidget* focus = widget->focusWidget();
    if (focus == nullptr) {
        for (TControl* control : m_ordered) {
            QWidget* w = WidgetOf(control);
            // The TabFocus bit leaves out controls without WS_TABSTOP, which take the focus only
            // by a click.
            if (w != nullptr && w->isEnabled() && w->focusPolicy() & Qt::TabFocus) {
                w->setFocus(Qt::TabFocusReason);
                focus = w;
                break;
            }
        }
    }
    // An edit that opens with the focus shows its text selected, so that typing replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) line->selectAll();
    return true;
}

// Returns -1 when the window cannot be created, otherwise the result given to Destroy(int),
// IDCANCEL if there was none.
int TDialog::Execute() {
    // Modal for the run only, however it ends.
    struct ModalScope {
        bool& modal;
        explicit ModalScope(bool& m) : modal(m) { modal = true; }
        ~ModalScope() { modal = false; }
    } scope(m_modal);
    if (!Create()) return -1;
    if (const TDialogDriver& driver = GetDialogDriver()) {
        // The driver may install another one while it runs; the copy keeps the function being
        // called alive.
        const TDialogDriver copy = driver;
        copy(*this);
        // A driver that leaves the dialog open closes it as the window's close box would.
        if (!m_ended) Destroy(IDCANCEL);
    } else {
        WidgetOf(this)->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        m_loop = &loop;
        // A handler may have ended the dialog while it was being created. Its quit came before the
        // loop existed, so entering the loop now would wait for an end that has already passed.
        if (!m_ended) loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    // The base version is named because Destroy(int) leaves the window standing during a modal
    // run.
    TWindow::Destroy();
    if (QWidget* owner = WidgetOf(GetParent())) ActivateNow(owner->window());
    return m_result;
}

void TDialog::Destroy(int result) {
    m_ended = true;
    m_result = result;
    // The caller is often a handler of one of the dialog's own controls, so the window stays until
    // control is back in Execute. With a driver there is no loop to quit, and m_ended alone marks
    // the end.
    if (m_modal) {
        if (m_loop != nullptr) static_cast<QEventLoop*>(m_loop)->quit();
        return;
    }
    TWindow::Destroy();
}

// The order matters: a refusal leaves the dialog open with nothing transferred, and the data is
// read while the controls still exist.
void TDialog::CloseWindow(int result) {
    if (!CanClose()) return;
    TransferData(tdGetData);
    Destroy(result);
}

void TDialog::CmOk() {
    CloseWindow(IDOK);
}

// Cancelling neither validates nor transfers, so invalid input cannot hold the dialog open.
void TDialog::CmCancel() {
    Destroy(IDCANCEL);
}

bool TDialog::CanClose() {
    // Stops at the first control that refuses, so later ones are not asked.
    return std::all_of(m_ordered.begin(), m_ordered.end(), [](TControl* control) { return control->CanClose(); });
}

bool TDialog::EvCommand(int id, int notifyCode) {
    // The base class goes first, so a handler that takes IDOK or IDCANCEL there replaces the
    // default closing.
    if (TWindow::EvCommand(id, notifyCode)) return true;
    // Other notifications from the same button, such as focus changes, must not close the dialog.
    if (notifyCode != BN_CLICKED || !IsCreated()) return false;
    if (id == IDOK) {
        CmOk();
        return true;
    }
    if (id == IDCANCEL) {
        CmCancel();
        return true;
    }
    return false;
}

TControl* TDialog::GetControl(int id) const {
    auto it = std::find_if(m_ordered.begin(), m_ordered.end(), [id](TControl* c) { return c->GetId() == id; });
    if (it != m_ordered.end()) return *it;
    // Before creation m_ordered is empty, and a declared control is found among the children
    // instead.
    return dynamic_cast<TControl*>(ChildWithId(id));
}

// Walks back to the nearest WS_GROUP control, or to the first control if there is none, and
// collects from there. With A and D carrying WS_GROUP in the order A B C D, the group of C is A B
// C.
std::vector<TControl*> TDialog::GroupOf(const TControl& control) const {
    auto it = std::find(m_ordered.begin(), m_ordered.end(), &control);
    if (it == m_ordered.end()) return {};
    while (it != m_ordered.begin() && ((*it)->GetStyle() & WS_GROUP) == 0) --it;
    return RunFrom(**it);
}

std::vector<TControl*> TDialog::RunFrom(const TControl& control) const {
    auto it = std::find(m_ordered.begin(), m_ordered.end(), &control);
    if (it == m_ordered.end()) return {};
    // The starting control belongs to the run even if it has WS_GROUP itself; only the ones after
    // it are tested. In the same example the run from B is B C.
    std::vector<TControl*> run{*it};
    for (++it; it != m_ordered.end() && ((*it)->GetStyle() & WS_GROUP) == 0; ++it) run.push_back(*it);
    return run;
}

}  // namespace owl
