#pragma once
// The main window's Edit Stave and Stave Titles commands: each fills its dialog's record
// from the stave and the context, runs the dialog and, on OK, applies the record. Both do
// nothing while the song plays or records, and answer whether the dialog was accepted.

#include <memory>

#include "song/istaveeditor.h"

class Stave;

namespace owl {
class TWindow;
}

namespace zt {
class IContext;
}

namespace zt::dlg {

// Dialog 4001, applied in the undo operation "Edit Stave". The dialog's parent is the main
// window unless one is given.
bool EditStave(IContext& context, const std::shared_ptr<Stave>& stave, owl::TWindow* parent = nullptr);
// Dialog 4067, the title applied in the undo operation "Stave Titles"; the position and font
// are settings of every stave, outside the undo history.
bool EditStaveTitles(IContext& context, const std::shared_ptr<Stave>& stave, owl::TWindow* parent = nullptr);

class StaveEditor : public IStaveEditor {
public:
    explicit StaveEditor(IContext& context) : m_context(context) {}

    bool EditStave(const std::shared_ptr<Stave>& stave) override { return dlg::EditStave(m_context, stave); }
    bool EditStaveTitles(const std::shared_ptr<Stave>& stave) override {
        return dlg::EditStaveTitles(m_context, stave);
    }

private:
    IContext& m_context;
};

}  // namespace zt::dlg
