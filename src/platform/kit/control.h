#pragma once
// A control: a child window of a dialog, made from a control of the dialog's template with
// the same id. A dialog may declare the control object itself (to reach it, give it a
// validator, or supply a custom control class); the dialog makes one for every other control.

#include <functional>
#include <memory>
#include <string>

#include "platform/kit/resource.h"
#include "platform/kit/window.h"

namespace owl {

class TControl : public TWindow {
public:
    TControl(TWindow* parent, int id);
    ~TControl() override;

    // The template entry the control was made from, or null before that.
    const TControlTemplate* GetTemplate() const { return m_template; }
    DWORD GetStyle() const { return m_template ? m_template->style : m_style; }
    // A control made in code (with no template entry) takes its styles from these; set them
    // before the control is created.
    void SetStyle(DWORD style) { m_style = style; }
    DWORD GetExStyle() const { return m_exStyle; }
    void SetExStyle(DWORD exStyle) { m_exStyle = exStyle; }

    // Custom controls name the window class that the template's entry asks for.
    virtual std::string GetWindowClassName() const { return {}; }

    // Sends a notification with this control's id to the parent.
    void NotifyParent(int code);
    // The notifications sent when the control gains and loses the focus (-1: none).
    virtual int SetFocusCode() const { return -1; }
    virtual int KillFocusCode() const { return -1; }

    // Used by the dialog: the template entry and the pixel rectangle in the dialog's client.
    void BindTemplate(const TControlTemplate* entry, const TRect& pixels);
    // A control made in code: its rectangle in the parent's client pixels.
    void SetPlacement(const TRect& pixels) { m_rect = pixels; }
    const TRect& GetTemplateRect() const { return m_rect; }
    // Whether a click gives the control the keyboard focus (set before it is created). The
    // buttons of tool bars and palettes leave the focus where it was, so that the keys still
    // reach the window the user works in.
    void SetTakesFocus(bool takes) { m_takesFocus = takes; }

protected:
    // A custom control: a plain window that paints through Paint.
    void MakeWidget() override;
    // Places the toolkit window at the template rectangle and applies the common styles.
    void PlaceWidget();

private:
    const TControlTemplate* m_template = nullptr;
    TRect m_rect;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    bool m_takesFocus = true;
};

// The kind of control a template entry asks for when the dialog declares none; a custom
// control's kind is the one registered for its window class (a plain window when none is).
std::unique_ptr<TControl> MakeControlFor(TWindow* parent, const TControlTemplate& entry);

// Makes the control object for a custom control's window class.
using TControlFactory = std::function<std::unique_ptr<TControl>(TWindow* parent, int id)>;
void RegisterControlClass(const std::string& windowClass, TControlFactory factory);

}  // namespace owl
