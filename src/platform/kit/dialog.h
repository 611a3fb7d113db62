#pragma once
// A dialog made from a dialog template: modal (Execute) or modeless (Create). OK closes it
// when every control's validator accepts its text, after moving the data out of the
// controls; Cancel closes it and moves nothing.

#include <memory>
#include <vector>

#include "platform/kit/control.h"
#include "platform/kit/resource.h"
#include "platform/kit/window.h"

namespace owl {

class TDialog : public TWindow {
public:
    // The template with this resource id; throws std::invalid_argument when there is none.
    TDialog(TWindow* parent, int resourceId);
    // A template the caller keeps alive as long as the dialog.
    TDialog(TWindow* parent, const TDialogTemplate& dialogTemplate);
    ~TDialog() override;

    // Runs the dialog modally and returns the id it ended with (IDOK, IDCANCEL, ...). An
    // installed dialog driver answers it in place of a person (platform/kit/dialogdriver.h).
    virtual int Execute();
    // Makes and shows the dialog without waiting (modeless).
    bool Create() override;
    // Closes the dialog: a modal one ends with IDCANCEL, a modeless one goes away.
    void Destroy() override { Destroy(IDCANCEL); }
    virtual void Destroy(int result);
    // Closes with result when CanClose agrees, moving the data out of the controls first.
    virtual void CloseWindow(int result);
    virtual void CmOk();
    virtual void CmCancel();
    bool CanClose() override;
    // Commands: registered handlers first, then OK and Cancel.
    bool EvCommand(int id, int notifyCode) override;

    bool IsModal() const { return m_modal; }
    // True once the dialog has ended; the result is the id it ended with.
    bool IsEnded() const { return m_ended; }
    int GetResult() const { return m_result; }

    const TDialogTemplate& GetDialogTemplate() const { return m_template; }
    int GetTemplateId() const { return m_template.id; }
    // The dialog font's base units and the dialog-unit rectangle as client pixels (a dialog
    // widened for its title keeps the template's controls in its middle).
    TSize GetBaseUnits() const;
    TRect MapDialogRect(const TRect& dialogUnits) const;

    // The control with this id (the first one when several share it), or null.
    TControl* GetControl(int id) const;
    template <class T>
    T* GetControl(int id) const {
        return dynamic_cast<T*>(GetControl(id));
    }
    // The controls in template order.
    const std::vector<TControl*>& GetControls() const { return m_ordered; }
    // The controls of the group that holds control: from the last control with WS_GROUP at
    // or before it up to the next control with WS_GROUP.
    std::vector<TControl*> GroupOf(const TControl& control) const;
    // From control up to the next control with WS_GROUP.
    std::vector<TControl*> RunFrom(const TControl& control) const;

protected:
    // A modeless dialog that, while it shows, takes the input of every other window of the
    // program (a job's progress window); call before Create.
    void BlockOtherWindows() { m_blocksOthers = true; }
    void MakeWidget() override;
    void CreateChildren() override;
    bool CreatesWithParent() const override { return false; }

private:
    // Widens the dialog until the window manager can show its whole title, moving the
    // controls to keep them in the middle; never narrows it.
    void FitTitle();

    TDialogTemplate m_template;
    std::vector<std::unique_ptr<TControl>> m_owned;
    std::vector<TControl*> m_ordered;
    bool m_modal = false;
    bool m_blocksOthers = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
    void* m_loop = nullptr;
    int m_titleWidening = 0;  // pixels added for the title
    int m_titleMargin = 0;    // pixels the controls stand right of their template place
};

}  // namespace owl
