/*
 * Ties a control to its parent window: place, style and text come from a template entry or from
 * code, and what happens in the toolkit window goes to the parent's EvCommand as a notification
 * code. BindTemplate or SetPlacement has to come before creation, because PlaceWidget reads the
 * rectangle and the style when the window is made. Focus notifications come from one
 * application-wide connection that the controls share.
 */
#include "platform/kit/control.h"

#include <QApplication>
#include <map>

#include "platform/kit/button.h"
#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/controls_p.h"
#include "platform/kit/edit.h"
#include "platform/kit/groupbox.h"
#include "platform/kit/listbox.h"
#include "platform/kit/radiobutton.h"
#include "platform/kit/scrollbar.h"
#include "platform/kit/static.h"
#include "platform/kit/urllink.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
// The map is made on the first call, so a control class can be registered even while other files'
// static objects are still being constructed.
std::map<std::string, TControlFactory>& ControlClasses() {
    static std::map<std::string, TControlFactory> classes;
    return classes;
}

// The focus may sit in an inner toolkit widget, so this climbs to the nearest widget that has an
// owner. The search ends there: when that owner is a dialog and not a control, the result is null.
TControl* ControlAt(QWidget* widget) {
    for (QObject* object = widget; object != nullptr; object = object->parent()) {
        TWindow* owner = OwnerOf(object);
        if (owner == nullptr) continue;
        return dynamic_cast<TControl*>(owner);
    }
    return nullptr;
}

// Focus moves are reported to the dialog as the controls' focus notifications.
void TrackFocus() {
    static bool connected = false;
    // Without an application object there is nothing to connect to; the flag stays false, so the
    // next control constructed tries again.
    if (connected || qApp == nullptr) return;
    connected = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (FocusReportPause::Paused()) return;
        TControl* lost = ControlAt(old);
        TControl* gained = ControlAt(now);
        // A move between two inner widgets of one control is no focus change for the parent.
        if (lost == gained) return;
        if (lost != nullptr && lost->KillFocusCode() >= 0) lost->NotifyParent(lost->KillFocusCode());
        if (gained != nullptr && gained->SetFocusCode() >= 0) gained->NotifyParent(gained->SetFocusCode());
    });
}
}  // namespace

TControl::TControl(TWindow* parent, int id) : TWindow(parent) {
    SetId(id);
    TrackFocus();
}

TControl::~TControl() = default;

void TControl::NotifyParent(int code) {
    if (GetParent() != nullptr) GetParent()->EvCommand(GetId(), code);
}

void AttachButton(TControl& control, QAbstractButton* button) {
    control.GetImpl().widget = button;
    control.GetImpl().setText = [button](const QString& text) { button->setText(text); };
    control.GetImpl().getText = [button] { return button->text(); };
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        // The owner is looked up at the click, not captured, so a button without an owner sends
        // nothing.
        if (auto* owner = dynamic_cast<TControl*>(OwnerOf(button))) owner->NotifyParent(BN_CLICKED);
    });
}

void TControl::BindTemplate(const TControlTemplate* entry, const TRect& pixels) {
    // Only the pointer is kept, so the entry must outlive the control's use of it. Text the
    // control already has wins over the template's.
    m_template = entry;
    m_rect = pixels;
    if (entry != nullptr && entry->text != nullptr && GetText().empty()) SetText(entry->text);
}

void TControl::MakeWidget() {
    GetImpl().widget = new WindowWidget(WidgetOf(GetParent()));
    PlaceWidget();
}

void TControl::PlaceWidget() {
    QWidget* widget = GetImpl().widget;
    if (widget == nullptr) return;
    widget->setGeometry(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    const DWORD style = GetStyle();
    widget->setEnabled((style & WS_DISABLED) == 0);
    // Without WS_TABSTOP a control still takes the focus by a click, but the Tab key passes it by.
    if (!m_takesFocus)
        widget->setFocusPolicy(Qt::NoFocus);
    else if ((style & WS_TABSTOP) == 0 && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy(Qt::ClickFocus);
    widget->show();
}

std::unique_ptr<TControl> MakeControlFor(TWindow* parent, const TControlTemplate& entry) {
    switch (entry.cls) {
    case TControlClass::Static:
        return std::make_unique<TStatic>(parent, entry.id);
    case TControlClass::Edit:
        return std::make_unique<TEdit>(parent, entry.id);
    case TControlClass::Button:
        // The button kind is one number within the style, not a set of flags, so it is masked out
        // and compared whole.
        switch (entry.style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return std::make_unique<TCheckBox>(parent, entry.id);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return std::make_unique<TRadioButton>(parent, entry.id);
        case BS_GROUPBOX:
            return std::make_unique<TGroupBox>(parent, entry.id);
        default:
            return std::make_unique<TButton>(parent, entry.id);
        }
    case TControlClass::ComboBox:
        return std::make_unique<TComboBox>(parent, entry.id);
    case TControlClass::ListBox:
        return std::make_unique<TListBox>(parent, entry.id);
    case TControlClass::ScrollBar:
        return std::make_unique<TScrollBar>(parent, entry.id);
    case TControlClass::UrlLink:
        return std::make_unique<TUrlLink>(parent, entry.id);
    case TControlClass::Custom:
        if (auto it = ControlClasses().find(entry.windowClass ? entry.windowClass : ""); it != ControlClasses().end())
            return it->second(parent, entry.id);
        // A window class that is not registered ends up as the plain TControl below.
        break;
    }
    return std::make_unique<TControl>(parent, entry.id);
}

void RegisterControlClass(const std::string& windowClass, TControlFactory factory) {
    // A second registration of the same name replaces the first, for controls made from then on.
    ControlClasses()[windowClass] = std::move(factory);
}

}  // namespace owl
