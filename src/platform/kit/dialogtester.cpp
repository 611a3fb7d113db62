/*
 * Works a dialog through its controls' ids, partly by sending key events and clicks to the toolkit
 * widgets and partly by calling the controls' own user-selection methods. Nearly every method
 * finds its control through one checked lookup, so an unknown id ends in an exception and not in a
 * null pointer. Typing, clicking and choosing move the focus first, so that focus notifications
 * come before the action's own. Nothing is cached besides the dialog reference, so each query
 * reads the controls as they are at that moment.
 */
#include "platform/kit/dialogtester.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <stdexcept>

#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/dialog.h"
#include "platform/kit/edit.h"
#include "platform/kit/listbox.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
// Climbs from the widget to the nearest ancestor that has an owner, since the focus may sit on an
// inner part of a control. The climb stops at that owner even when it is no control, and the cast
// then gives null, as it does for the dialog itself.
TControl* TesterControlAt(QWidget* widget) {
    for (QObject* object = widget; object != nullptr; object = object->parent()) {
        if (TWindow* owner = OwnerOf(object)) return dynamic_cast<TControl*>(owner);
    }
    return nullptr;
}
}  // namespace

// Throws for a control that exists but is not created yet as well as for an unknown id.
TControl& TDialogTester::Control(int id) const {
    TControl* control = m_dialog.GetControl(id);
    if (control == nullptr || !control->IsCreated())
        throw std::invalid_argument("the dialog has no control with id " + std::to_string(id));
    return *control;
}

std::string TDialogTester::Caption() const {
    return m_dialog.GetText();
}

std::string TDialogTester::Text(int id) const {
    return Control(id).GetText();
}

std::string TDialogTester::Type(int id, const std::string& text) {
    TControl& control = Control(id);
    TEdit* edit = dynamic_cast<TEdit*>(&control);
    // For a combo box the typing goes to its edit field; a null one ends in the exception below.
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) edit = combo->GetEdit();
    if (edit == nullptr) throw std::invalid_argument("control " + std::to_string(id) + " takes no typing");
    Focus(id);
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit));
    // With everything selected, the first accepted key replaces the old text.
    line->selectAll();
    // Empty text sends no character that could replace the selection, so a Delete key clears it.
    if (text.empty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(line, &press);
    }
    // Each character is its own key event and passes the edit's validator alone, so a refused one
    // does not stop the rest: "1a2" typed into a digits-only edit leaves "12".
    for (QChar c : QString::fromStdString(text)) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(line, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(line, &release);
    }
    return line->text().toStdString();
}

UINT TDialogTester::Check(int id) const {
    auto* box = dynamic_cast<TCheckBox*>(&Control(id));
    if (box == nullptr)
        throw std::invalid_argument("control " + std::to_string(id) + " is no check box or radio button");
    return box->GetCheck();
}

void TDialogTester::Click(int id) {
    TControl& control = Control(id);
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(&control));
    if (button == nullptr) throw std::invalid_argument("control " + std::to_string(id) + " is no button");
    // A disabled or hidden button ignores the click without an exception, and the focus stays
    // where it was.
    if (!button->isEnabled() || !button->isVisible()) return;
    Focus(id);
    button->click();
}

// Looks the control up directly because a missing id is no error here. A control that is not a
// button also falls through to the plain command.
void TDialogTester::Press(int id) {
    TControl* control = m_dialog.GetControl(id);
    if (control != nullptr && control->IsCreated() && qobject_cast<QAbstractButton*>(WidgetOf(control))) {
        Click(id);
        return;
    }
    m_dialog.EvCommand(id, BN_CLICKED);
}

namespace {
void SendKey(QWidget* top, int key) {
    // An unaccepted key travels on from the focused widget to its parents, which is how the dialog
    // gets Enter or Escape pressed in a field.
    QWidget* target = top->focusWidget() ? top->focusWidget() : top;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}
}  // namespace

void TDialogTester::PressEnter() {
    if (QWidget* top = WidgetOf(&m_dialog)) SendKey(top, Qt::Key_Return);
}

void TDialogTester::PressEscape() {
    if (QWidget* top = WidgetOf(&m_dialog)) SendKey(top, Qt::Key_Escape);
}

std::vector<std::string> TDialogTester::Items(int id) const {
    std::vector<std::string> items;
    TControl& control = Control(id);
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
        for (int i = 0; i < combo->GetCount(); ++i) items.push_back(combo->GetString(i));
    } else if (auto* list = dynamic_cast<TListBox*>(&control)) {
        for (int i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i));
    } else {
        throw std::invalid_argument("control " + std::to_string(id) + " has no list");
    }
    return items;
}

int TDialogTester::SelIndex(int id) const {
    TControl& control = Control(id);
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) return combo->GetSelIndex();
    if (auto* list = dynamic_cast<TListBox*>(&control)) return list->GetSelIndex();
    throw std::invalid_argument("control " + std::to_string(id) + " has no list");
}

// A combo box yields one element, which is -1 when nothing is selected; a control without a list
// throws in SelIndex.
std::vector<int> TDialogTester::SelIndexes(int id) const {
    auto* list = dynamic_cast<TListBox*>(&Control(id));
    if (list == nullptr) return {SelIndex(id)};
    return list->GetSelIndexes();
}

void TDialogTester::Select(int id, int index) {
    TControl& control = Control(id);
    Focus(id);
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
        combo->UserSelect(index);
        return;
    }
    // A control that is no list box throws in there, after the focus has already moved.
    SelectMany(id, {index});
}

void TDialogTester::SelectMany(int id, const std::vector<int>& indexes) {
    auto* list = dynamic_cast<TListBox*>(&Control(id));
    if (list == nullptr) throw std::invalid_argument("control " + std::to_string(id) + " is no list box");
    Focus(id);
    list->UserSelect(indexes);
}

void TDialogTester::Focus(int id) {
    QWidget* widget = WidgetOf(&Control(id));
    // The window is activated first because a widget in an inactive window gets its focus event
    // only once that window becomes active.
    ActivateNow(widget->window());
    // The mouse reason keeps a line edit from selecting all its text, as it does on focus by Tab.
    widget->setFocus(Qt::MouseFocusReason);
}

int TDialogTester::FocusedId() const {
    QWidget* top = WidgetOf(&m_dialog);
    TControl* control = top ? TesterControlAt(top->focusWidget()) : nullptr;
    return control ? control->GetId() : -1;
}

bool TDialogTester::IsEnabled(int id) const {
    return Control(id).IsWindowEnabled();
}

bool TDialogTester::IsVisible(int id) const {
    return Control(id).IsWindowVisible();
}

TRect TDialogTester::Rect(int id) const {
    return Control(id).GetWindowRect();
}

bool TDialogTester::ShowsWhole(int id, const std::string& text) const {
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(&Control(id)));
    if (combo == nullptr) throw std::invalid_argument("control " + std::to_string(id) + " is no combo box");
    const int advance = combo->fontMetrics().horizontalAdvance(QString::fromStdString(text));
    if (const QLineEdit* edit = combo->lineEdit()) {
        // A line edit keeps its text two pixels in from each side, and scrolls it once the
        // text and the one-pixel cursor no longer fit.
        const int room = edit->contentsRect().marginsRemoved(edit->textMargins()).width() - 2 * 2 - 1;
        // A contents rectangle 100 pixels wide without text margins leaves 95, so a text of 95
        // pixels fits and one of 96 does not.
        return advance <= room;
    }
    // Without an edit field, the style is asked for the label's rectangle, using the box's present
    // size, state and frame.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // The style draws the label one pixel in from each side of the field.
    const int room = field.width() - 2;
    return advance <= room;
}

void TDialogTester::Pump() {
    // Deferred deletes are sent explicitly because processEvents does not deliver them; pointers
    // to objects queued for deletion are dangling afterwards.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

bool TDialogTester::SaveImage(const std::string& path) const {
    QWidget* widget = WidgetOf(&m_dialog);
    if (widget == nullptr) return false;
    // grab renders the widget itself, so other windows covering the dialog do not appear in the
    // image.
    return widget->grab().save(QString::fromStdString(path));
}

}  // namespace owl
