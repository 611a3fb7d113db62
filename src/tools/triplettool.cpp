/*
 * Makes tuplets, either from two notes joined with the mouse or from the selection. Connect
 * gathers the notes between the two ends, ApplyToSelection finds the earliest and latest selected
 * note, and both hand over to RunTuplet. That creates the tuplet, suggests a count and perhaps a
 * span, lets the user edit them and then has the song shift the notes to fit.
 */
#include "tools/triplettool.h"

#include <vector>

#include "core/icontext.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/musictooltype.h"
#include "core/resourceids.h"
#include "core/tupletgrid.h"
#include "dlg/tupletdlg.h"
#include "notes/triplet.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/simpleselectlist.h"
#include "song/stavelist.h"
#include "song/tracklist.h"

namespace {

constexpr int kTupletToolCursor = 1004;
// What the tools hand the tuplet factory for its curve.
constexpr int kTupletStartExtension = 15;
constexpr int kTupletEndExtension = 15;
constexpr int kTupletCurvature = 20;

// Notes placed on a tuplet's grid are counted by its steps, not by their written length:
// three crotchets on the triplet marks stand two triplet steps apart, which the written
// length would count as two notes in the span of one.
void SuggestGridTuplet(Triplet& tuplet, const std::shared_ptr<zt::ITieable>& first, const zt::ISelectList& notes) {
    const auto* start = dynamic_cast<const MusicObjectImpl*>(first.get());
    if (!start) return;
    std::vector<int> distances;
    for (const auto& entry : notes) {
        const auto* note = dynamic_cast<const MusicObjectImpl*>(entry.get());
        // Distances are measured from the first note, which itself counts as 0 when it is in the
        // list. With a crotchet of 480 ticks, three crotchets two triplet steps apart give 0, 320
        // and 640.
        if (note && note->IsNoteLike()) distances.push_back(note->GetTick() - start->GetTick());
    }
    const auto grid = zt::FindTupletGrid(distances, start->GetDuration());
    // Without a matching grid the count set by the caller stays.
    if (!grid) return;
    tuplet.SetCount(grid->count);
    // The span is stored only when it differs from the one the count implies; RunTuplet works out
    // an unset span by the same function.
    if (grid->span != Triplet::ScaleTupletLength(grid->count, first)) tuplet.SetSpan(grid->span);
}

}  // namespace

TripletTool::TripletTool(zt::IContext* context, zt::INotifier* notifier)
    : ConnectingTool(context, notifier, {zt::ids::kTupletFromRefusedString, zt::ids::kTupletToRefusedString, 0, 0}) {}

int TripletTool::GetType() const {
    return kTupletToolType;
}

void TripletTool::LoadCursor() {
    LoadCursorById(kTupletToolCursor);
}

// A tuplet on one side alone is not enough.
bool TripletTool::IsFullyJoined(const MusicObjectImpl& object) const {
    return object.GetTripletLeft() && object.GetTripletRight();
}

void TripletTool::Connect() {
    // The notes may have been joined from right to left. The ends are read after this call because
    // the range test below needs the earlier one first; the other way round it would match no
    // note.
    OrderByTick();
    const auto first = std::dynamic_pointer_cast<MusicObjectImpl>(m_fromObject);
    const auto last = std::dynamic_pointer_cast<MusicObjectImpl>(m_toObject);
    const auto song = GetSong();
    const auto* list = song ? song->GetNoteList() : nullptr;
    if (!first || !last || !list) return;
    // The notes between sound in the tuplet too: fitting only its ends would leave the
    // middle ones where they were, out of time with the ends.
    std::vector<zt::ISelectList::Entry> run;
    for (const auto& [key, entry] : *list) {
        auto note = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        // The first note's stave and track decide which notes belong; the last note's are not
        // compared.
        if (!note || !note->IsNoteLike() || note->GetStave() != first->GetStave() ||
            note->GetTrack() != first->GetTrack()) {
            continue;
        }
        // Both ends are included, and with them other notes of a chord at the same tick.
        if (note->GetTick() >= first->GetTick() && note->GetTick() <= last->GetTick()) run.push_back(note);
    }
    const zt::SimpleSelectList notes(m_context, std::move(run));
    RunTuplet(first, last, notes);
}

bool TripletTool::ApplyToSelection() {
    const auto song = GetSong();
    const auto* selection = song ? song->GetSelectList() : nullptr;
    if (!selection) return true;
    std::shared_ptr<MusicObjectImpl> first;
    std::shared_ptr<MusicObjectImpl> last;
    for (const auto& entry : *selection) {
        auto note = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (!note || !note->IsNoteLike()) continue;
        // Strict comparisons keep the note listed first among those at the same tick. With a
        // single selected note, first and last are the same object.
        if (!first || note->GetTick() < first->GetTick()) first = note;
        if (!last || note->GetTick() > last->GetTick()) last = note;
    }
    // The selection goes on whole, including entries that are not notes; SuggestGridTuplet skips
    // those itself.
    if (first && last) RunTuplet(first, last, *selection);
    return true;
}

void TripletTool::RunTuplet(const std::shared_ptr<zt::ITieable>& first, const std::shared_ptr<zt::ITieable>& last,
                            const zt::ISelectList& notes) {
    const auto song = GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    auto* tracks = song ? song->GetTrackList() : nullptr;
    if (!staves || !tracks) return;
    const auto stave = staves->GetCurrentStave();
    const auto track = tracks->GetCurrentTrack();
    auto tuplet = CreateTriplet(zt::ModelServices{m_context, song, m_notifier, m_context->GetUndoManager()}, track,
                                stave, first, last, 0, kTupletStartExtension, kTupletEndExtension, kTupletCurvature);
    if (!tuplet) return;
    // The order matters: the count of the notes is the starting value, the grid may replace it,
    // and the dialog then opens on the result.
    tuplet->SetCount(Triplet::CountTupletNotes(first, last));
    SuggestGridTuplet(*tuplet, first, notes);
    // The notes are shifted only after the dialog is accepted.
    if (!zt::dlg::EditTuplet(*m_context, tuplet)) return;
    // The count is read again because the dialog may have changed it, and an unset span is derived
    // from that new count.
    const int span = tuplet->GetSpan().value_or(Triplet::ScaleTupletLength(tuplet->GetCount(), first));
    song->ApplyTupletOffsets(tuplet->GetCount(), span, notes);
}
