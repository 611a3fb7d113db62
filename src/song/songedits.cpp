// The song's edits over the selection. Each opens one undo operation (when it has anything to
// do) and lets every object do its own part through its virtual operations; the objects take
// their snapshots and announce their changes themselves, so one Undo gives all of it back.
//
// Threads: the model takes no lock. The automatic layout runs the audio and visual quantising
// and the splitting of notes on its worker thread, and for that time the worker owns the song:
// the interface thread only pumps messages and shows progress, and the progress notices that
// VisualQuantiseSelection fires reach the interface by posted messages, never by touching the
// model. Anything else that edits the song runs on the interface thread.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/editselectedargs.h"
#include "core/fetchahead.h"
#include "core/icompressor.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/midipitch.h"
#include "core/iselectlist.h"
#include "core/keyspelling.h"
#include "core/positiontext.h"
#include "core/quantiserequest.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "core/tupletgrid.h"
#include "core/userdialogs.h"
#include "platform/kit/windefs.h"
#include "song/globallist.h"
#include "song/ibeam.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/objectkinds.h"
#include "song/selectlist.h"
#include "song/song.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

using ObjectPtr = std::shared_ptr<MusicObjectImpl>;
using Objects = std::vector<ObjectPtr>;

bool IsNoteKind(const MusicObjectImpl& object) {
    return object.GetKind() == zt::kNoteKind;
}

int TupletDurationOffset(int count, int span, int duration) {
    if (count == 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(span) * duration / count - duration));
}

int TupletStartOffset(int count, int span, int start, int tick) {
    if (count == 0) return 0;
    const int distance = tick - start;
    return static_cast<int>(std::lround(static_cast<double>(distance) * span / count - distance));
}

BarBeatTick Negated(const BarBeatTick& length) {
    return {-length.bar, -length.beat, -length.tick, length.relative};
}

// The selected notes and every note tied to one of them, each once: a tie joins notes of one
// pitch into one sounding note, so a change of pitch holds for the whole chain.
Objects NotesWithTheirTies(const Objects& selected) {
    Objects notes;
    std::unordered_set<const MusicObjectImpl*> seen;
    const auto take = [&](const ObjectPtr& note) {
        if (IsNoteKind(*note) && seen.insert(note.get()).second) notes.push_back(note);
    };
    for (const auto& object : selected) {
        if (!IsNoteKind(*object) || seen.contains(object.get())) continue;
        take(object);
        for (const auto& tied : object->GetTiedObjects()) take(tied);
    }
    return notes;
}

const char* kMoveToStaveQuestion =
    "Some notes have attachments. Do you wish to remove the notes from the attachments so that they can be changed "
    "to different staves?";

}  // namespace

Objects Song::SelectedObjects() const {
    Objects objects;
    objects.reserve(static_cast<std::size_t>(m_selection->size()));
    for (const auto& entry : *m_selection) {
        if (auto* object = AsNotationObject(entry.get())) objects.emplace_back(entry, object);
    }
    return objects;
}

// Quantising

void Song::QuantiseSelection(int length, bool adjustPosition, int durationMode, bool allowDoubleDots) {
    const bool acts = durationMode == kQuantiseToNearestNote || (length != 0 && (adjustPosition || durationMode != 0));
    if (!acts) return;
    StartNewOperation(LoadResString(zt::ids::kQuantiseString));
    const QuantiseRequest request{length, adjustPosition, durationMode};
    for (const auto& object : SelectedObjects()) {
        if (IsNoteKind(*object)) object->Quantise(request, allowDoubleDots);
    }
}

void Song::AudioQuantiseSelection(const SmartQuantiseRequest& request, int crotchet) {
    for (const auto& object : SelectedObjects()) object->AudioQuantise(request, crotchet);
}

void Song::VisualQuantiseSelection(const SmartQuantiseRequest& request, int crotchet) {
    // A long selection's objects lie far apart: each is fetched while those before it are
    // quantised, with the line beyond the common fields, where a note keeps its own.
    constexpr std::size_t kFetched = sizeof(MusicObjectImpl) + 64;
    const auto address = [](const ObjectPtr& object) { return object.get(); };
    for (const auto& object : zt::FetchingAhead(SelectedObjects(), kFetched, address)) {
        if (m_notifier) m_notifier->FireProgress(zt::ProgressType::Advanced);
        object->VisualQuantise(request, crotchet);
    }
}

// Edit Selected

void Song::EditSelected(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots) {
    const Objects selected = SelectedObjects();
    if (args.moveToStave) {
        const bool joined = std::any_of(selected.begin(), selected.end(), [](const ObjectPtr& object) {
            return IsNoteKind(*object) && !object->ReleaseAttachments(false);
        });
        if (joined && zt::UserDialogs().ShowMessageText(kMoveToStaveQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;
        }
    }
    StartNewOperation(LoadResString(zt::ids::kEditSelectedString));
    for (const auto& object : selected) {
        if (!zt::IsConnectorObjectType(object->GetObjectType())) object->ApplyEditSelected(args, allowDoubleDots);
    }
    if (!zt::dlg::IsMultiple(args.octaveText) && !zt::dlg::IsMultiple(args.noteText))
        EditSelectedPitches(selected, args);
    FixSelectionAttachments();
    // Only a new length or position can carry a note over a bar line here.
    if (!zt::dlg::IsMultiple(args.durationText) || !zt::dlg::IsMultiple(args.positionText)) TieOverBarLinesWith();
}

void Song::EditSelectedPitches(const Objects& selected, const zt::dlg::EditSelectedArgs& args) {
    std::vector<std::pair<ObjectPtr, int>> given;
    for (const auto& object : selected) {
        if (!IsNoteKind(*object)) continue;
        const int pitch = object->GetPitch();
        object->ApplyEditSelectedPitch(args);
        given.emplace_back(object, object->GetPitch());
        if (given.back().second != pitch) CarryPitchAlongTies(*object);
    }
    for (const auto& object : selected) {
        if (object->GetKind() == zt::kKeySigKind) object->ApplyEditSelectedKey(args);
    }
    // A key signature moved with the notes changes what their plain letters sound: they keep
    // the pitch just given them, spelled in their new key.
    for (const auto& [note, pitch] : given) {
        if (note->GetPitch() == pitch) continue;
        note->SetToneAndSharpOrFlat(
            KeySpelling::PitchToTone(m_keySigList->GetKeyAt(note->GetTick(), note->GetStave()), pitch));
        CarryPitchAlongTies(*note);
    }
}

void Song::FixSelectionAttachments() {
    FixAttachments(SelectedObjects());
}

void Song::FixAttachmentsWith(const ObjectPtr& note) {
    Objects objects = SelectedObjects();
    if (note && !note->IsSelected()) objects.push_back(note);
    FixAttachments(objects);
}

void Song::TieOverBarLinesWith(const ObjectPtr& note) {
    // Taken before any cut: the pieces a cut adds are written within their bars already.
    Objects objects = SelectedObjects();
    if (note && !note->IsSelected()) objects.push_back(note);
    TieOverBarLinesOf(objects);
}

Objects Song::NotesWithinBarsFrom(int tick) const {
    Objects notes;
    if (!m_noteList || !m_globalList) return notes;
    const int crotchet = GetCrotchetDuration();
    for (const auto& [key, entry] : *m_noteList) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (!object || !IsNoteKind(*object)) continue;
        const int start = object->GetTick();
        const int end = start + object->GetDuration();
        if (end <= tick || end <= start) continue;
        if (m_globalList->TimeToBar(start, crotchet) == m_globalList->TimeToBar(end - 1, crotchet)) {
            notes.push_back(std::move(object));
        }
    }
    return notes;
}

void Song::TieOverBarLinesOf(const Objects& notes) {
    for (const auto& object : notes) {
        // A note deleted by the same change stays deleted.
        if (IsNoteKind(*object) && object->IsInSongList()) object->TieOverBarLinesAfterEdit();
    }
}

void Song::FixAttachments(const Objects& objects) {
    // Connectors taken apart stay alive here until the walk is over: other notes of the list may
    // still refer to them.
    std::vector<std::shared_ptr<zt::ITieable>> held;
    for (const auto& object : objects) {
        if (!IsNoteKind(*object)) continue;
        const std::shared_ptr<zt::ITieable> links[] = {
            object->GetSlurLeft(),    object->GetSlurRight(),    object->GetTieLeft(), object->GetTieRight(),
            object->GetTripletLeft(), object->GetTripletRight(), object->GetBeam()};
        for (const auto& link : links) {
            auto* connector = dynamic_cast<MusicObjectImpl*>(link.get());
            if (!connector) continue;
            const int result = connector->FixConnectorStave();
            if ((result & (4 | 8 | 16)) != 0) {
                held.push_back(link);
            } else if (auto* beam = dynamic_cast<zt::IBeam*>(link.get())) {
                beam->ComputeGeometry();
            }
        }
    }
}

void Song::CarryPitchAlongTies(const MusicObjectImpl& note) {
    const auto keyAt = [this](const MusicObjectImpl& object) {
        return m_keySigList->GetKeyAt(object.GetTick(), object.GetStave());
    };
    const KeyRecord key = keyAt(note);
    const ToneAndSharpOrFlat spelled(note.GetTone(), note.GetFlags().m_sharpOrFlat);
    for (const auto& tied : note.GetTiedObjects()) {
        if (tied->IsSelected() || !IsNoteKind(*tied)) continue;
        // Spelled as the note is, unless the key changes between them.
        const KeyRecord tiedKey = keyAt(*tied);
        tied->SetToneAndSharpOrFlat(tiedKey.key == key.key ? spelled
                                                           : KeySpelling::PitchToTone(tiedKey, note.GetPitch()));
    }
}

// Transposing and moving

void Song::TransposeSelection(const TransposeRequest& notes, const TransposeRequest& keys, bool transposeKeySignatures,
                              bool chromatic) {
    if (notes.amount == 0) return;
    const Objects selected = SelectedObjects();
    const Objects moving = NotesWithTheirTies(selected);
    const auto keyMovesFor = [&](const MusicObjectImpl& note) {
        const auto keySig = m_keySigList->GetKeySigAt(note.GetTick(), note.GetStave());
        return transposeKeySignatures && keySig && keySig->IsSelected();
    };
    // A note past either end of the MIDI range would leave the page and could only sound
    // clamped: the whole command is refused, so that no chord is taken apart.
    const bool outOfRange = std::any_of(moving.begin(), moving.end(), [&](const ObjectPtr& note) {
        const auto pitch = note->TransposedPitch(notes, keyMovesFor(*note), chromatic);
        return pitch && (!zt::IsMidiPitch(*pitch));
    });
    if (outOfRange) {
        zt::UserDialogs().ShowMessage(zt::ids::kTransposeOutOfRangeString, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    StartNewOperation(LoadResString(zt::ids::kTransposeString));
    for (const auto& note : moving) {
        // A note keeps its degree in the key only where its key signature moves along; under
        // one that stays, or none, it is spelled anew in the key that stays.
        note->BuildUndoObject();
        note->Transpose(notes, keyMovesFor(*note), chromatic);
    }
    if (transposeKeySignatures) {
        for (const auto& object : selected) {
            if (object->GetKind() != zt::kKeySigKind) continue;
            object->BuildUndoObject();
            object->TransposeKeySignature(keys, transposeKeySignatures, chromatic);
        }
    }
    FixSelectionAttachments();
}

void Song::ShiftSelection(int bars, int ticks) {
    if (bars == 0 && ticks == 0) return;
    StartNewOperation(LoadResString(zt::ids::kShiftString));
    for (const auto& object : SelectedObjects()) {
        if (object->GetTick() >= 0) object->ShiftBy({bars, ticks});
    }
    TieOverBarLinesWith();
}

std::unique_ptr<zt::ISelectList> Song::CollectForRegion(const std::shared_ptr<Stave>& stave,
                                                        const std::function<bool(int tick)>& inRegion) const {
    auto working = zt::CreateSelectList(true, m_context, m_undoManager);
    for (const NoteList* list :
         {static_cast<const NoteList*>(m_noteList.get()), static_cast<const NoteList*>(m_keySigList.get()),
          static_cast<const NoteList*>(m_globalList.get())}) {
        for (const auto& [key, entry] : *list) {
            auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
            if (!object || !inRegion(object->GetTick())) continue;
            if (stave && object->GetStave() != stave) continue;
            working->Append(object);
        }
    }
    return working;
}

void Song::DeleteRegion(const BarBeatTick& length, const std::shared_ptr<Stave>& stave) {
    if (length.IsZero()) return;
    StartNewOperation(LoadResString(zt::ids::kDeleteRegionString));
    const int start = m_context ? m_context->GetMarkerTick() : 0;
    BarBeatTick position = m_globalList->TimeToPosition(start, m_ticksPerCrotchet);
    position.bar += length.bar;
    position.beat += length.beat;
    position.tick += length.tick;
    const int end = m_globalList->PositionToTime(position, m_ticksPerCrotchet);

    auto inside = CollectForRegion(stave, [start, end](int tick) { return start <= tick && tick < end; });
    inside->DeleteObjects();
    inside->Discard();
    auto after = CollectForRegion(stave, [end](int tick) { return tick >= end; });
    const BarBeatTick back = Negated(length);
    for (const auto& entry : *after) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (object && object->GetTick() >= 0) object->MoveByPosition(back);
    }
}

void Song::InsertRegion(const BarBeatTick& length, const std::shared_ptr<Stave>& stave) {
    if (length.IsZero()) return;
    StartNewOperation(LoadResString(zt::ids::kInsertRegionString));
    const int start = m_context ? m_context->GetMarkerTick() : 0;
    auto after = CollectForRegion(stave, [start](int tick) { return tick >= start; });
    for (const auto& entry : *after) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (object && object->GetTick() >= 0) object->MoveByPosition(length);
    }
}

void Song::CompressSelection(const zt::data::CompressArgs& args, bool allowDoubleDots) {
    if (auto compressor = zt::MakeInstalledCompressor(shared_from_this(), m_notifier, args, allowDoubleDots)) {
        compressor->Compress();
    }
    if (args.beatPercent != 100 && (args.adjustStartBeat || args.adjustLength)) TieOverBarLinesWith();
}

// Joining

bool Song::ApplyTupletOffsets(int count, int span, const zt::ISelectList& notes) {
    const auto [latest, earliest] = notes.GetLatestAndEarliest();
    if (!latest || !earliest) return false;
    const int durationOffset = TupletDurationOffset(count, span, earliest->GetDuration());
    const int start = earliest->GetTick();
    std::vector<int> distances;
    for (const auto& entry : notes) {
        if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get())) {
            distances.push_back(object->GetTick() - start);
        }
    }
    // Notes placed on the tuplet's grid already stand where they sound: only their lengths
    // shrink, or they would be squeezed a second time.
    const bool onGrid = zt::StandsOnTupletGrid(distances, earliest->GetDuration(), {count, span});
    for (const auto& entry : notes) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (!object || object->GetDurationOffset() != 0) continue;
        const int tick = object->GetTick();
        if (!onGrid) object->SetTick(tick + TupletStartOffset(count, span, start, tick));
        object->SetDurationOffset(durationOffset);
    }
    earliest->TupletTo(latest, static_cast<std::int16_t>(count));
    return true;
}

void Song::BeamSelectedNotes() {
    const Objects selected = SelectedObjects();
    const auto isNote = [](const ObjectPtr& object) { return object->IsNoteLike(); };
    if (std::count_if(selected.begin(), selected.end(), isNote) <= 1) return;
    StartNewOperation(LoadResString(zt::ids::kBeamSelectedString));
    const auto first = *std::find_if(selected.begin(), selected.end(), isNote);
    for (const auto& object : selected) {
        // The first note meets itself too and refuses with its own code.
        if (isNote(object)) first->BeamTo(object, true);
    }
    DeselectAll();
}

void Song::TieSelectedNotes() {
    StartNewOperation(LoadResString(zt::ids::kTieSelectedString));
    Objects pitched;
    for (const auto& object : SelectedObjects()) {
        if (object->UsesPitchPosition()) pitched.push_back(object);
    }
    std::stable_sort(pitched.begin(), pitched.end(),
                     [](const ObjectPtr& a, const ObjectPtr& b) { return a->GetTick() < b->GetTick(); });
    if (!pitched.empty()) {
        ObjectPtr current = pitched.front();
        for (std::size_t next = 1; next < pitched.size(); ++next) {
            // A refused tie keeps the current note, to be tried with the one after.
            if (current->TieTo(pitched[next]) == 0) current = pitched[next];
        }
    }
    DeselectAll();
}

void Song::SlurSelectedNotes() {
    const auto [latest, earliest] = m_selection->GetLatestAndEarliest();
    if (!latest || !earliest) return;
    StartNewOperation(LoadResString(zt::ids::kSlurSelectedString));
    earliest->SlurTo(latest);
    DeselectAll();
}

void Song::TranslatePatches() {
    StartNewOperation(LoadResString(zt::ids::kTranslatePatchesString));
    if (!m_context) return;
    const auto table = m_context->GetRecordPatchTable();
    for (const auto& track : *m_trackList) {
        const int patch = track->GetPatch();
        // Only patches inside the table have a translation.
        if (patch < 0 || patch >= static_cast<int>(table.size())) continue;
        // Through the setter, so that undoing the operation gives the track's patch back too.
        track->SetPatch(table[static_cast<std::size_t>(patch)]);
    }
    m_noteList->TranslateNotePatches();
}
