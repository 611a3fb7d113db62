/*
 * Turns a typed length and a stave choice into one insert or delete on the song.
 * AcceptRegionLength tests the text while the dialog is open. InsertRegion and DeleteRegion go
 * through RunOnStaves, which reads the text again with the same ReadLength, so both agree on what
 * a length is. The song is handed the operation only after the checks for song, length and stave
 * have passed.
 */
#include "dlg/regioneditor.h"

#include <optional>
#include <stdexcept>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/positiontext.h"
#include "core/resmessagebox.h"
#include "platform/kit/dialog.h"
#include "platform/kit/windefs.h"
#include "song/stavelist.h"

namespace zt::dlg {

namespace {

// A stretch of the song: no sign, no negative count (which would run the operation backwards).
std::optional<BarBeatTick> ReadLength(const std::string& text) {
    // A sign in any part is refused, so "1:-2" fails as "-1" does.
    if (text.find_first_of("+-") != std::string::npos) return std::nullopt;
    try {
        return ParseBarBeatTick(text, kBarBeatTickLength);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::string Formatted(const char* pattern, const std::string& value) {
    std::string text = pattern;
    const auto at = text.find("%s");
    // Only the first %s is replaced, and the typed text goes in as it is, so a percent sign in it
    // has no effect.
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

bool AcceptRegionLength(owl::TDialog& dialog, int lengthId) {
    owl::TControl* edit = dialog.GetControl(lengthId);
    // A dialog without that control has nothing to test and may close.
    if (edit == nullptr) return true;
    const std::string text = edit->GetText();
    if (ReadLength(text)) return true;
    ResMessageBoxText(&dialog, Formatted(RegionEditor::kBadLengthText, text), MB_OK | MB_ICONEXCLAMATION);
    edit->SetFocus();
    return false;
}

template <class Operation>
bool RegionEditor::RunOnStaves(const std::string& lengthText, int staves, owl::TWindow* owner, Operation&& operation) {
    const auto song = m_context.GetSong();
    if (!song) return false;
    const auto length = ReadLength(lengthText);
    if (!length) {
        ResMessageBoxText(owner, Formatted(kBadLengthText, lengthText), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const auto stave = staves == 0 ? song->GetStaveList()->GetCurrentStave() : nullptr;
    // No stave means every stave to the song: without a current stave there is nothing to do.
    if (staves == 0 && !stave) {
        ResMessageBoxText(owner, kNoCurrentStaveText, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The stave is null here only when staves is not 0.
    operation(*song, *length, stave);
    return true;
}

bool RegionEditor::InsertRegion(const InsertArgs& args, owl::TWindow* owner) {
    return RunOnStaves(args.length, args.staves, owner, [](ISong& song, const BarBeatTick& length, const auto& stave) {
        song.InsertRegion(length, stave);
    });
}

bool RegionEditor::DeleteRegion(const DeleteArgs& args, owl::TWindow* owner) {
    return RunOnStaves(args.length, args.staves, owner, [](ISong& song, const BarBeatTick& length, const auto& stave) {
        song.DeleteRegion(length, stave);
    });
}

}  // namespace zt::dlg
