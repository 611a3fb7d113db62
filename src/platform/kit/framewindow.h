#pragma once
// owl::TFrameWindow: a top window with a menu bar above its client area and an accelerator
// table. Its children sit in the client area and are placed by the program. Menu and
// accelerator commands, and WM_COMMAND messages, go first to the window with the keyboard
// focus and its parents up to the frame, then to the frame: the first one with a handler
// for the id takes it. Enablers are asked the same way before a menu opens and before an
// accelerator's command is sent; a command whose enabler disables it is not sent.

#include <memory>
#include <string>

#include "platform/kit/menu.h"
#include "platform/kit/window.h"

namespace owl {

class TFrameWindow : public TWindow {
public:
    explicit TFrameWindow(TWindow* parent = nullptr, const std::string& title = {});
    ~TFrameWindow() override;

    // Installs a menu (an empty handle removes the menu bar); the menu's items stay
    // changeable through the handle that GetMenu returns.
    bool SetMenu(const TMenu& menu);
    // Loads the menu resource and installs it; false (and no menu) when there is none.
    bool AssignMenu(int menuId);
    bool AssignMenu(const std::string& menuName);
    TMenu GetMenu() const { return m_menu; }
    // Shows the menu bar's items as they are now.
    void DrawMenuBar();

    // The accelerator table resource in use (0: none); it may change at any time.
    void SetAcceleratorTable(int acceleratorId);
    // The same with a table that is not among the resources.
    void SetAcceleratorTable(const TAcceleratorTemplate* table);
    int GetAcceleratorTable() const { return m_table ? m_table->id : 0; }

    bool EvCommand(int id, int notifyCode) override;
    bool EvCommandEnable(TCommandEnabler& enabler) override;

    // Asks the enablers about every item of the menu (not its pop-ups) and shows what they
    // say, as when the menu opens.
    void UpdateMenuItems(TMenu& menu);
    // Sends an accelerator's command when its enabler allows it; true when one was sent.
    bool SendAcceleratorCommand(UINT id);
    // Closes the frame when CanClose agrees (the close box and CM_EXIT come here). Closing the
    // application's main window ends its message loop with exit code 0.
    void CloseWindow();

protected:
    void MakeWidget() override;

    // Every command and notification the frame dispatches is the frame's to guard: a handler
    // that lets an exception out ends at the frame, once, rather than in the event loop.
    // CommandStarting comes before each and CommandEnded after each, however it ended; between
    // them, CommandFailed when the handler threw, with what it threw ("" when it was no
    // standard exception). By default the user is told. Commands may nest.
    virtual void CommandStarting(int id, int notifyCode);
    virtual void CommandFailed(int id, int notifyCode, const std::string& what);
    virtual void CommandEnded(int id, int notifyCode);

private:
    bool DispatchCommand(int id, int notifyCode);

    struct Shell;
    TMenu m_menu = TMenu::None();
    const TAcceleratorTemplate* m_table = nullptr;
    std::unique_ptr<Shell> m_shell;
};

}  // namespace owl
