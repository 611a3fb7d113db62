#pragma once
// Edit Selected Notes: the values of the selected notes gathered into the dialog's lists,
// the dialog run, and its texts applied to every selected object as one undo operation.

#include <string>
#include <vector>

#include "core/editselectedargs.h"
#include "core/icontext.h"
#include "core/selectionvalues.h"
#include "dlg/editselecteddlg.h"

class DurationNameTable;

namespace owl {
class TWindow;
}

namespace zt {

// The dialog's record for the selection's values: each list with the common value selected,
// or with "[multiple]" added and selected where the notes differ.
[[nodiscard]] dlg::EditSelectedDlgArgs BuildEditSelectedArgs(const SelectionValues& values,
                                                             const DurationNameTable* durations, const NameList& drums,
                                                             const NameList& patches,
                                                             const std::vector<std::string>& tracks,
                                                             const std::vector<std::string>& staves);

// Takes the chosen or typed text of each combo box into the record's texts, and notes whether
// the track and the stave differ from those shown at opening.
void TakeEditSelectedTexts(dlg::EditSelectedDlgArgs& args);

// What the song applies: an empty field, like "[multiple]", leaves its value alone, and the
// track and stave change only when the user chose another one.
[[nodiscard]] dlg::EditSelectedArgs MakeSongEditArgs(const NoteFieldTexts& texts);

// The whole command over the context's song: false, changing nothing, without a song or
// when the dialog is cancelled.
bool EditSelectedNotes(IContext& context, owl::TWindow* parent);

}  // namespace zt
