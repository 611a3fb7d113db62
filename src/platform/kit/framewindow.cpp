/*
 * Builds a top window from a menu bar and a client widget, and turns key presses, menu picks and
 * close events into calls on the frame. An event filter on the application matches keys against
 * the accelerator table; a match is checked with the enablers and then joins the menu picks in
 * EvCommand, which wraps DispatchCommand in its exception guard. Enablers write their answers into
 * the menu's own data, from which the bar and its pop-ups are filled. The close box and an
 * otherwise unhandled CM_EXIT both end in CloseWindow.
 */
#include "platform/kit/framewindow.h"

#include <exception>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QVBoxLayout>

#include <set>

#include "platform/dialogs/messagebox.h"
#include "platform/kit/application.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/keys_p.h"
#include "platform/kit/menu_p.h"
#include "platform/kit/resource.h"
#include "platform/kit/window_p.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {

// Returns the command of the first entry that fits, so table order matters, or 0 when none does. A
// virtual-key entry needs Shift, Ctrl and Alt exactly as its flags say: one for Ctrl+S does not
// take Ctrl+Shift+S. A character entry compares only Alt besides the character.
UINT MatchAccelerator(const TAcceleratorTemplate& table, const QKeyEvent& key) {
    const UINT vk = VirtualKeyOf(key);
    const UINT character = CharacterOf(key);
    const Qt::KeyboardModifiers mods = key.modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    for (const TAccelEntry& entry : table.entries) {
        const bool wantsAlt = (entry.flags & FALT) != 0;
        if (entry.flags & FVIRTKEY) {
            if (vk != 0 && entry.key == vk && shift == ((entry.flags & FSHIFT) != 0) &&
                ctrl == ((entry.flags & FCONTROL) != 0) && alt == wantsAlt)
                return entry.command;
        } else if (character != 0 && entry.key == character && alt == wantsAlt) {
            return entry.command;
        }
    }
    return 0;
}

// The frame a toolkit window belongs to, when its top window is the frame's.
bool InsideFrame(const TFrameWindow& frame, const QObject* object) {
    // The application's filter also sees events of objects that are not widgets; the cast gives
    // null for those and the answer is false.
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && widget->window() == TopOf(frame);
}

}  // namespace

// The toolkit side of the frame: the menu bar, the accelerators (seen before any window of
// the frame gets the key) and the close box.
struct TFrameWindow::Shell : QObject {
    explicit Shell(TFrameWindow& frame) : frame(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched == TopOf(frame)) return Close(static_cast<QCloseEvent*>(event));
        const TAcceleratorTemplate* table = frame.m_table;
        // Keys typed in another top window, such as a dialog, are left alone even while this frame
        // has a table.
        if (event->type() != QEvent::KeyPress || table == nullptr || !InsideFrame(frame, watched)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const UINT command = MatchAccelerator(*table, *key);
        // An unmatched key goes on to the widget it was meant for.
        if (command == 0) return false;
        key->accept();
        // The result is not looked at: a key that matches a disabled command is still used up and
        // does not reach the focus window as typing.
        frame.SendAcceleratorCommand(command);
        return true;
    }

    bool Close(QCloseEvent* event) {
        // Ignoring the event keeps the toolkit from hiding the window by itself; CloseWindow
        // decides, and CanClose may still refuse.
        event->ignore();
        frame.CloseWindow();
        return true;
    }

    void Rebuild() {
        // There is no bar before MakeWidget has run or after the toolkit has destroyed it. A menu
        // set early is shown by the Rebuild call in MakeWidget.
        if (!bar) return;
        // Clearing the bar removes its actions but does not delete the menus that are its
        // children. They are deleted later, from the event loop, because a command from one of
        // them may have led here.
        for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
        bar->clear();
        TMenu::Data* data = frame.m_menu.GetData();
        bar->setVisible(data != nullptr);
        if (data == nullptr) return;
        auto command = [this](UINT id) { frame.EvCommand(static_cast<int>(id), 0); };
        auto opening = [this](TMenu::Data& items) { UpdateItems(items); };
        for (const TMenu::Data::Item& item : data->items) {
            if (item.flags & MF_SEPARATOR) continue;
            const QString text = TextFromBytes(item.text);
            const bool enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
            if (item.popup) {
                QMenu* menu = bar->addMenu(text);
                menu->setEnabled(enabled);
                // The lambda's copy of the shared pointer keeps the pop-up's data alive as long as
                // the toolkit menu, even if the frame is given another menu meanwhile.
                std::shared_ptr<TMenu::Data> sub = item.popup;
                QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, sub, command, opening] {
                    // The enablers come first, since filling the menu reads the flags and texts
                    // they change.
                    opening(*sub);
                    FillQtMenu(*menu, *sub, command, opening);
                });
                continue;
            }
            QAction* action = bar->addAction(text);
            action->setEnabled(enabled);
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, action, [command, id] { command(id); });
        }
    }

    // Queued, so a menu changed from inside a command is rebuilt only after control is back in the
    // event loop. With the bar as context, the call is dropped if the bar goes first.
    void RebuildLater() {
        if (bar)
            QMetaObject::invokeMethod(
                bar.data(), [this] { Rebuild(); }, Qt::QueuedConnection);
    }

    void UpdateItems(TMenu::Data& data) {
        for (TMenu::Data::Item& item : data.items) {
            if ((item.flags & MF_SEPARATOR) || item.popup) continue;
            TCommandEnabler enabler(item.id);
            // When no window answers for the command, the item keeps the state the program gave
            // it.
            if (!frame.EvCommandEnable(enabler)) continue;
            // Enabling clears both bits, because either one alone makes an item count as disabled;
            // disabling needs only one. An enabler that said nothing leaves them as they are.
            if (const auto& enabled = enabler.Enabled())
                item.flags = *enabled ? item.flags & ~(MF_GRAYED | MF_DISABLED) : item.flags | MF_GRAYED;
            // A check state other than BF_UNCHECKED, the undetermined one included, shows as a
            // check mark.
            if (const auto& check = enabler.Check())
                item.flags = *check == BF_UNCHECKED ? item.flags & ~MF_CHECKED : item.flags | MF_CHECKED;
            if (const auto& text = enabler.Text()) item.text = *text;
        }
    }

    TFrameWindow& frame;
    QPointer<QMenuBar> bar;
};

TFrameWindow::TFrameWindow(TWindow* parent, const std::string& title)
    : TWindow(parent, title), m_shell(std::make_unique<Shell>(*this)) {
    Attr.Style = WS_OVERLAPPEDWINDOW;
}

TFrameWindow::~TFrameWindow() {
    // The handler captures this frame, and handles given out by GetMenu can outlive it, so it is
    // taken off first.
    m_menu.SetChangeHandler(nullptr);
    if (qApp != nullptr) qApp->removeEventFilter(m_shell.get());
}

void TFrameWindow::MakeWidget() {
    auto* top = new QWidget(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(top);
    layout->setMenuBar(bar);
    auto* client = new WindowWidget(top);
    client->setAttribute(Qt::WA_OpaquePaintEvent);
    // The frame takes the focus when it is activated, and hands it on (EvSetFocus).
    client->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(client, 1);
    // With neither a width nor a height given, size and place are left to the toolkit. With only
    // one given, the other becomes 1: W 300 and H 0 make 300 by 1.
    if (Attr.W > 0 || Attr.H > 0) {
        // A top window's place is its frame's, so that its title bar shows where asked.
        top->resize(std::max(Attr.W, 1), std::max(Attr.H, 1));
        top->move(Attr.X, Attr.Y);
    }
    Impl& impl = GetImpl();
    impl.top = top;
    impl.widget = client;
    impl.setText = [top](const QString& text) { top->setWindowTitle(text); };
    impl.getText = [top] { return top->windowTitle(); };
    // The bar must be stored before Rebuild, which does nothing without one.
    m_shell->bar = bar;
    m_shell->Rebuild();
    top->installEventFilter(m_shell.get());
    // Installed on the application, the filter sees a key before the child window that has the
    // focus does.
    qApp->installEventFilter(m_shell.get());
}

bool TFrameWindow::SetMenu(const TMenu& menu) {
    // The old menu is let go before it is replaced; otherwise later changes through another handle
    // to it would go on rebuilding this bar.
    m_menu.SetChangeHandler(nullptr);
    m_menu = menu;
    m_menu.SetChangeHandler([this] { m_shell->RebuildLater(); });
    m_shell->Rebuild();
    return true;
}

bool TFrameWindow::AssignMenu(int menuId) {
    TMenu menu = TMenu::Load(menuId);
    SetMenu(menu);
    return menu.IsOK();
}

bool TFrameWindow::AssignMenu(const std::string& menuName) {
    TMenu menu = TMenu::Load(menuName);
    SetMenu(menu);
    return menu.IsOK();
}

void TFrameWindow::DrawMenuBar() {
    m_shell->Rebuild();
}

void TFrameWindow::SetAcceleratorTable(int acceleratorId) {
    m_table = FindAcceleratorTemplate(acceleratorId);
}

// Only the pointer is kept, so the table must stay alive while it is in use.
void TFrameWindow::SetAcceleratorTable(const TAcceleratorTemplate* table) {
    m_table = table;
}

bool TFrameWindow::EvCommand(int id, int notifyCode) {
    CommandStarting(id, notifyCode);
    // Declared outside the try block, this object is destroyed after the catch blocks have run,
    // which puts CommandEnded after CommandFailed. It runs in a destructor, so an exception
    // leaving CommandEnded would end the program, and the frame object must still exist when the
    // command returns.
    struct Ended {
        TFrameWindow& frame;
        int id, notifyCode;
        ~Ended() { frame.CommandEnded(id, notifyCode); }
    } ended{*this, id, notifyCode};
    try {
        return DispatchCommand(id, notifyCode);
    } catch (const std::exception& failure) {
        CommandFailed(id, notifyCode, failure.what());
    } catch (...) {
        CommandFailed(id, notifyCode, "");
    }
    // A command that threw counts as handled, so the caller does not offer it elsewhere.
    return true;
}

void TFrameWindow::CommandStarting(int, int) {}

void TFrameWindow::CommandEnded(int, int) {}

void TFrameWindow::CommandFailed(int, int, const std::string& what) {
    ::MessageBox(this, "The command failed" + (what.empty() ? std::string(".") : ": " + what + "."), "",
                 MB_OK | MB_ICONERROR);
}

bool TFrameWindow::DispatchCommand(int id, int notifyCode) {
    // Commands (code 0) go to the focus window and its parents first.
    if (notifyCode == 0) {
        TWindow* focus = NearestOwner(QApplication::focusWidget());
        // The walk stops before the frame, which is asked once, below. A parent under a different
        // top window ends it early.
        for (TWindow* w = focus; w != nullptr && w != this; w = w->GetParent()) {
            if (!InsideFrame(*this, WidgetOf(w))) break;
            if (w->EvCommand(id, notifyCode)) return true;
        }
    }
    // The qualified call reaches the base class's handling; an unqualified one would come back
    // through EvCommand without end.
    if (TWindow::EvCommand(id, notifyCode)) return true;
    // CM_EXIT closes the frame only after the handlers have declined it, so a program can put its
    // own in front.
    if (id == CM_EXIT && notifyCode == 0) {
        CloseWindow();
        return true;
    }
    return false;
}

// Follows the same path as DispatchCommand, so that the window asked about a command is the one
// that would get it.
bool TFrameWindow::EvCommandEnable(TCommandEnabler& enabler) {
    TWindow* focus = NearestOwner(QApplication::focusWidget());
    for (TWindow* w = focus; w != nullptr && w != this; w = w->GetParent()) {
        if (!InsideFrame(*this, WidgetOf(w))) break;
        if (w->EvCommandEnable(enabler)) return true;
    }
    return TWindow::EvCommandEnable(enabler);
}

void TFrameWindow::UpdateMenuItems(TMenu& menu) {
    if (TMenu::Data* data = menu.GetData()) m_shell->UpdateItems(*data);
}

bool TFrameWindow::SendAcceleratorCommand(UINT id) {
    TCommandEnabler enabler(id);
    EvCommandEnable(enabler);
    // A command for which no enabler gave a state counts as enabled, unless its menu item below
    // says otherwise.
    bool enabled = enabler.Enabled().value_or(true);
    // An item of the menu shows the state the command is in.
    if (!enabler.Enabled() && m_menu.IsOK()) {
        const UINT state = m_menu.GetMenuState(id, MF_BYCOMMAND);
        // 0xFFFFFFFF means the menu has no such item. It is tested first because its bits would
        // otherwise read as grayed; an accelerator without a menu item is thus still sent.
        enabled = state == 0xFFFFFFFF || (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    if (!enabled) return false;
    EvCommand(static_cast<int>(id), 0);
    return true;
}

void TFrameWindow::CloseWindow() {
    // A close asked for while one is under way (a logout while CanClose waits for the player)
    // is the same close.
    static std::set<const TFrameWindow*> closing;
    if (!IsCreated() || closing.count(this)) return;
    // Takes the frame out of the set on each way out, an exception from CanClose included; a
    // leftover entry would block later closes.
    struct Closing {
        const TFrameWindow* frame;
        ~Closing() { closing.erase(frame); }
    } scope{*closing.insert(this).first};
    // After a refusal nothing has changed, and the next close asks again.
    if (!CanClose()) return;
    Destroy();
    // The program lives as long as its main window: the loop ends once control returns to it.
    TApplication* application = TApplication::Current();
    // A frame that is not the main window just goes away, and the message loop runs on.
    if (application != nullptr && application->GetMainWindow() == this) {
        application->SetMainWindow(nullptr);
        application->Quit(0);
    }
}

}  // namespace owl
