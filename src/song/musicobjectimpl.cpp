/*
 * Holds the state and default behaviour that notation objects share: position, connectors,
 * selection, undo, drawing handles and moves. A typical setter checks that the track may be
 * edited, saves an undo copy, stores the value and then announces the change. Tick and tone form
 * the sort key of the song's lists, so they are stored while the object is out of its list. Song,
 * track and stave are weak references locked at each use, so code here has to cope with their
 * absence. Atomic counters for the whole process follow selected objects and stave changes.
 */
#include "song/musicobjectimpl.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <map>
#include <ostream>
#include <stdexcept>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/editselectedargs.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipageview.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "core/positiontext.h"
#include "core/tones.h"
#include "core/undorecordingpause.h"
#include "platform/gdi/dc.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/listtype.h"
#include "song/notelist.h"
#include "song/objectkinds.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

// How many objects carry the selected flag, snapshots included. Objects may be made and
// dropped away from the window thread.
std::atomic<long> g_selectedObjects{0};

// Relaxed order is enough because the counter guards no other data; only its own total has to come
// out right. An unselected object costs no atomic write.
void CountSelected(bool selected, long change) {
    if (selected) g_selectedObjects.fetch_add(change, std::memory_order_relaxed);
}

// Objects may change their stave away from the window thread.
std::atomic<std::uint64_t> g_keySigListStaveChanges{0};
// Both counters only grow, so a reader can keep the number it last saw and compare it later to
// learn whether a stave was stored in between.
std::atomic<std::uint64_t> g_noteStaveChanges{0};

}  // namespace

// The id starts at 0 and the undo operation at -1. While the id is 0, BuildUndoObject records
// nothing, so a new object can still be filled in without leaving undo entries. The tone is
// narrowed to 16 bits.
MusicObjectImpl::MusicObjectImpl(const zt::ModelServices& services, std::weak_ptr<Track> track,
                                 std::weak_ptr<Stave> stave, std::int32_t tick, int tone,
                                 std::int32_t objectType, NoteFlags flags, bool selected, std::int32_t tripletNote,
                                 std::int32_t graceNote, std::int32_t playStartOffset, std::int32_t durationOffset,
                                 std::int32_t horizontalOffset, const Links& links, bool hideTail)
    : m_services(zt::ShareServices(services)),
      m_track(std::move(track)),
      m_stave(std::move(stave)),
      m_links(links),
      m_id(0),
      m_undoOperation(-1),
      m_tick(tick),
      m_playStartOffset(playStartOffset),
      m_durationOffset(durationOffset),
      m_graceNote(graceNote),
      m_horizontalOffset(horizontalOffset),
      m_objectType(objectType),
      m_tripletNote(tripletNote),
      m_flags(flags),
      m_markWord(0),
      m_tone(static_cast<std::int16_t>(tone)),
      m_selected(selected),
      m_drawn(0),
      m_handleShown(0),
      m_hideTail(hideTail) {
    // An object can be born selected, and the destructor counts by the same flag, so it has to be
    // added here to keep the total balanced.
    CountSelected(m_selected, 1);
}

// A copy keeps the id, the undo operation and the selected flag, so it counts as one more selected
// object until it is deselected or destroyed. Ownership is not copied with
// enable_shared_from_this: weak_from_this stays empty until a shared_ptr owns the copy.
MusicObjectImpl::MusicObjectImpl(const MusicObjectImpl& other)
    : zt::IPersistable(other),
      zt::ISelectable(other),
      zt::IUndoable(other),
      zt::ITieable(other),
      std::enable_shared_from_this<MusicObjectImpl>(other),
      m_services(other.m_services),
      m_track(other.m_track),
      m_stave(other.m_stave),
      m_links(other.m_links),
      m_id(other.m_id),
      m_undoOperation(other.m_undoOperation),
      m_tick(other.m_tick),
      m_playStartOffset(other.m_playStartOffset),
      m_durationOffset(other.m_durationOffset),
      m_graceNote(other.m_graceNote),
      m_horizontalOffset(other.m_horizontalOffset),
      m_objectType(other.m_objectType),
      m_tripletNote(other.m_tripletNote),
      m_flags(other.m_flags),
      m_markWord(other.m_markWord),
      m_tone(other.m_tone),
      m_noteOption(other.m_noteOption),
      m_selected(other.m_selected),
      m_drawn(other.m_drawn),
      m_handleShown(other.m_handleShown),
      m_hideTail(other.m_hideTail) {
    CountSelected(m_selected, 1);
}

MusicObjectImpl::~MusicObjectImpl() {
    // Leaving the song's selection deselects, which counts the mark off already: counted
    // twice, the mark would hide a selected object from AnySelected. Only a selected object
    // looks for its song: a song let go frees tens of thousands of others.
    if (m_selected) {
        // No shared_ptr owns the object any more, so shared_from_this would throw; the selection
        // list is therefore handed a plain reference.
        if (auto song = LockSong(160, LockSeverity::Debug); song && song->GetSelectList())
            song->GetSelectList()->Remove(static_cast<zt::ISelectable&>(*this));
    }
    // The flag is read afresh. If the list has deselected the object, StoreSelected already took
    // it off the count and nothing happens here; if no song was found, the flag is still set and
    // comes off now.
    CountSelected(m_selected, -1);
}

// The line argument is just a number for the log. Debug severity serves callers for whom a missing
// song is ordinary, such as the destructor and GetPitch; the setters by name and the moves use
// Error. Callers must test the result for null.
std::shared_ptr<ISong> MusicObjectImpl::LockSong(int line, LockSeverity severity) const {
    auto song = m_services->song.lock();
    if (song) return song;
    if (severity == LockSeverity::Debug) {
        BOOST_LOG_TRIVIAL(debug) << zt::LogAt("musicobjectimpl", line) << " attempting to lock song";
    } else {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("musicobjectimpl", line) << " attempting to lock song";
    }
    return nullptr;
}

// True only for an object whose song was set and has since been destroyed. One that never had a
// song answers false, although its reference counts as expired too.
bool MusicObjectImpl::IsOrphaned() const {
    // An expired reference still shares its song's control block; one never set shares none.
    // Checked without a lock, so that announcing costs no atomic count.
    static const std::weak_ptr<ISong> none;
    return m_services->song.expired() && (m_services->song.owner_before(none) || none.owner_before(m_services->song));
}

void MusicObjectImpl::FireAction(int actionType) {
    auto* notifier = GetNotifier();
    if (!notifier) return;
    // A dying or stack-held object has no owner to announce.
    auto self = weak_from_this().lock();
    if (!self) return;
    // The local reference keeps the object alive until the call returns, even if a listener drops
    // the last other one.
    notifier->FireAction(static_cast<zt::ActionType>(actionType),
                         std::static_pointer_cast<const zt::IPersistable>(self));
}

// Only a live track can refuse an edit: an object without a track, or whose track is gone, may be
// changed.
bool MusicObjectImpl::IsEditAllowed() const {
    auto track = GetTrack();
    return !track || track->IsEditable();
}

zt::IPageView* MusicObjectImpl::PageView() const {
    return m_services->context ? m_services->context->GetPageView() : nullptr;
}

// Throws std::bad_weak_ptr when no shared_ptr owns the object. Code that may run on an unowned
// one, such as FireAction and BuildUndoObject, locks weak_from_this instead and gives up quietly.
std::shared_ptr<MusicObjectImpl> MusicObjectImpl::GetSelf() {
    return shared_from_this();
}

std::shared_ptr<const MusicObjectImpl> MusicObjectImpl::GetSelf() const {
    return shared_from_this();
}

// zt::IPersistable

int MusicObjectImpl::GetListType() const {
    // This is kNoteListType. OrderedListOf turns the answer into the actual list, so a class kept
    // in another list has to override it, or its rank would be sought among the notes.
    return 1;
}

namespace {

// The ordered list of the song that holds objects of a list type; none for the texts' list.
NoteList* OrderedListOf(ISong& song, int listType) {
    switch (listType) {
    case zt::kNoteListType:
        return song.GetNoteList();
    case zt::kExtrasListType:
        return song.GetExtrasList();
    case zt::kKeySigListType:
        return song.GetKeySigList();
    case zt::kGlobalsListType:
        return song.GetGlobalList();
    // Stave and track lists end here as well as texts, so for their objects GetRankInSongList
    // gives -1 and MoveToRankInSongList does nothing.
    default:
        return nullptr;
    }
}

}  // namespace

int MusicObjectImpl::GetRankInSongList() const {
    const auto song = m_services->song.lock();
    const NoteList* list = song ? OrderedListOf(*song, GetListType()) : nullptr;
    // -1 stands for a song that is gone or a list type without an ordered list.
    return list ? list->RankOf(std::const_pointer_cast<MusicObjectImpl>(GetSelf())) : -1;
}

void MusicObjectImpl::MoveToRankInSongList(int rank) {
    const auto song = m_services->song.lock();
    if (NoteList* list = song ? OrderedListOf(*song, GetListType()) : nullptr) list->MoveToRank(GetSelf(), rank);
}

int MusicObjectImpl::GetObjectType() const {
    return m_objectType;
}

zt::SortKey MusicObjectImpl::GetSortKey() const {
    // Changing either part while the object is listed would leave it filed under a stale key;
    // StoreRekeyed and RestoreBaseUndoData take it out first for that reason.
    return zt::MakeSortKey(m_tick, GetTone());
}

bool MusicObjectImpl::IsSameObject(const zt::IPersistable& other) const {
    // Identity goes by id, not by address, so an undo copy counts as the same object as its
    // original. Two objects still at id 0 also compare as the same.
    return m_id == other.GetId();
}

int MusicObjectImpl::GetId() const {
    return m_id;
}

void MusicObjectImpl::SetId(int id) {
    m_id = id;
}

int MusicObjectImpl::GetUndoOperation() const {
    return m_undoOperation;
}

void MusicObjectImpl::NotifyRemoved() {
    FireAction(static_cast<int>(zt::ActionType::Removed));
}

bool MusicObjectImpl::IsInUndoOperation(int operation) const {
    return m_undoOperation == operation;
}

// Own operations

bool MusicObjectImpl::IsAnnotation() const {
    return false;
}

// Must run before the field changes. The first call in an undo operation saves the state before
// the edit; later calls in the same operation return early, so an edit made of several setters
// still goes back to its very start.
void MusicObjectImpl::BuildUndoObject() {
    auto* manager = GetUndoManager();
    if (!manager || !manager->IsEnabled()) return;
    if (GetId() == 0) return;
    const int operation = manager->GetOperationNumber();
    if (IsInUndoOperation(operation)) return;
    auto self = weak_from_this().lock();
    if (!self) return;
    auto copy = CreateUndoCopy();
    if (!copy) return;
    // A copy takes over the selected flag and adds to the count. Clearing it keeps a stored
    // snapshot from making AnySelected answer true, and it also means that restoring the snapshot
    // leaves the object deselected.
    copy->MarkDeselected();
    manager->GetUndo().AddChanged(std::static_pointer_cast<zt::IUndoable>(self), SavedCopy{copy});
    // Stored after the copy is made, so the snapshot keeps the earlier operation number, and
    // RestoreBaseUndoData brings that number back with the rest.
    m_undoOperation = operation;
}

void MusicObjectImpl::DetachAttachments() {}

int MusicObjectImpl::RestrictToTrack(const std::shared_ptr<Track>&, bool) {
    // Attachments go first, so whoever hears of the removal finds them already detached. The track
    // given plays no part in the base's answer.
    DetachAttachments();
    FireAction(static_cast<int>(zt::ActionType::Removed));
    return 8;
}

int MusicObjectImpl::RestrictToStave(const std::shared_ptr<Stave>&, bool) {
    DetachAttachments();
    FireAction(static_cast<int>(zt::ActionType::Removed));
    return 4;
}

void MusicObjectImpl::ClearDrawnFlag() {
    m_drawn = 0;
}

int MusicObjectImpl::GetClefTick(int) const {
    return -1;
}

int MusicObjectImpl::GetDisplayObjectType() const {
    return 0;
}

int MusicObjectImpl::GetEndTick() const {
    return GetTick();
}

int MusicObjectImpl::GetEndTick2() const {
    return GetTick();
}

// Orders by the tick at which the object starts to play. Tick 480 with offset -20 gives 460 and so
// comes before tick 470 with offset 0; on equal sums the lower object type comes first. Anything
// that is not a MusicObjectImpl gives false.
bool MusicObjectImpl::IsBefore(const zt::IPersistable& other) const {
    const auto* that = dynamic_cast<const MusicObjectImpl*>(&other);
    if (!that) return false;
    // Widened so that offsets near the int range cannot overflow the comparison.
    const long long a = static_cast<long long>(GetTick()) + m_playStartOffset;
    const long long b = static_cast<long long>(that->GetTick()) + that->m_playStartOffset;
    if (a != b) return a < b;
    return m_objectType < that->m_objectType;
}

bool MusicObjectImpl::IsBeforeOrSame(const zt::IPersistable& other) const {
    // False does not mean that the other comes first: two objects with different ids but equal
    // start and type give false both ways round.
    return IsBefore(other) || IsSameObject(other);
}

bool MusicObjectImpl::AffectsLayout() const {
    return false;
}

bool MusicObjectImpl::IsOnOneStave() const {
    return true;
}

bool MusicObjectImpl::IsOnOneTrack() const {
    return true;
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetFirstNote() const {
    return nullptr;
}

void MusicObjectImpl::DumpTypeAndTick(std::ostream& out) const {
    out << "object type " << m_objectType << " Tick " << m_tick << "\n";
}

void MusicObjectImpl::SelectContents() {}

int MusicObjectImpl::GetTailFlag() const {
    return 0;
}

// The class constants answer: notes, ornaments and symbols are placed by pitch.
bool MusicObjectImpl::IsPitched() const {
    // A kind that the table does not know counts as unpitched.
    const auto info = zt::FindObjectKind(GetKind());
    return info && info->isPitched;
}

bool MusicObjectImpl::IsNote() const {
    return false;
}

bool MusicObjectImpl::IsMidiNoteOrEvent() const {
    return false;
}

bool MusicObjectImpl::IsSameTickAndType(const std::shared_ptr<const zt::IPersistable>& other) const {
    // The type first: most entries differ in it, and asking costs far less than the cast.
    if (!other || other->GetObjectType() != m_objectType) return false;
    const auto* that = dynamic_cast<const MusicObjectImpl*>(other.get());
    return that && that->GetTick() == GetTick();
}

bool MusicObjectImpl::IsSameTickTypeAndStave(const std::shared_ptr<const zt::IPersistable>& other) const {
    if (!IsSameTickAndType(other)) return false;
    // IsSameTickAndType has already proved the class by dynamic_cast, so this cast needs no check
    // of its own and must stay after that call. Two objects without a stave count as being on the
    // same one.
    return static_cast<const MusicObjectImpl*>(other.get())->GetStave() == GetStave();
}

// zt::ISelectable

bool MusicObjectImpl::IsSelected() const {
    return m_selected;
}

bool MusicObjectImpl::AnySelected() {
    // Costs one load and visits no song. It answers for the whole process, snapshots included, so
    // true does not prove that a given song has a selection, while false means there is nothing
    // selected to look for.
    return g_selectedObjects.load(std::memory_order_relaxed) > 0;
}

// Flag and counter move together, and only when the flag really differs, so a repeated call cannot
// count an object twice. Nothing is announced here; MarkSelected and MarkDeselected do that, and
// RestoreBaseUndoData announces once at its end.
bool MusicObjectImpl::StoreSelected(bool selected) {
    if (selected == m_selected) return false;
    CountSelected(true, selected ? 1 : -1);
    m_selected = selected;
    return true;
}

bool MusicObjectImpl::MarkSelected() {
    if (!StoreSelected(true)) return false;
    FireAction(static_cast<int>(zt::ActionType::Changed));
    return true;
}

bool MusicObjectImpl::MarkDeselected() {
    if (!StoreSelected(false)) return false;
    FireAction(static_cast<int>(zt::ActionType::Changed));
    return true;
}

void MusicObjectImpl::SetFlagBits() {
    m_markWord |= 1u;
}

void MusicObjectImpl::AddToSelectionSummary(zt::SelectionValues&) const {}

// zt::IUndoable

void MusicObjectImpl::RestoreUndoData(const zt::IUndoable&) {
    // Nothing is restored here. The shared fields come back through RestoreBaseUndoData, which a
    // class's own override can call before or after its own data.
    BOOST_LOG_TRIVIAL(warning)
        << zt::LogAt("musicobjectimpl", 191) << " warning: Undefined RestoreUndoData called for object type m_objectType.";
}

// Writes the snapshot's state into the living object instead of replacing it, so references held
// by lists and connectors keep pointing at the same object.
void MusicObjectImpl::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    // A restored tick, tone or id must be filed under its key again, or the list's order and
    // its index by id break.
    const bool rekey = (snapshot.GetSortKey() != GetSortKey() || snapshot.GetId() != m_id) && IsInSongList();
    // Taken once: the restore below may change the song the object answers to.
    auto* manager = GetUndoManager();
    if (rekey) {
        // Recording is off while the object leaves its list and returns, so that refiling it
        // during an undo does not become an undo entry itself.
        if (manager) manager->Enable(false);
        // Has to happen while tick, tone and id still hold their old values, because the object is
        // filed under them.
        RemoveFromSongList(0);
    }
    m_id = snapshot.GetId();
    m_undoOperation = snapshot.GetUndoOperation();
    // Id and undo operation come through the interface and are taken from any snapshot; the fields
    // below need one that is a MusicObjectImpl.
    if (const auto* that = dynamic_cast<const MusicObjectImpl*>(&snapshot)) {
        m_flags = that->m_flags;
        // Goes through StoreSelected so that the count of selected objects follows the restored
        // flag.
        StoreSelected(that->m_selected);
        m_services = that->m_services;
        m_track = that->m_track;
        // Goes through StoreStave so that an undo moves the stave change counters just as an edit
        // does.
        StoreStave(that->m_stave);
        m_tick = that->m_tick;
        m_tone = that->m_tone;
        m_objectType = that->m_objectType;
        m_drawn = that->m_drawn;
        m_handleShown = that->m_handleShown;
        m_tripletNote = that->m_tripletNote;
        m_graceNote = that->m_graceNote;
        m_playStartOffset = that->m_playStartOffset;
        m_durationOffset = that->m_durationOffset;
        m_horizontalOffset = that->m_horizontalOffset;
        m_links = that->m_links;
        m_hideTail = that->m_hideTail;
        m_noteOption = that->m_noteOption;
    }
    if (rekey) {
        // Filed again only now that the restored tick, tone and id are in place, so the list sorts
        // by the new key.
        AddToSongList(0);
        if (manager) manager->Enable(true);
    }
    // Announced last, when the object is complete and back in its list, so a listener does not see
    // it half restored.
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

// zt::ITieable

int MusicObjectImpl::GetTick() const {
    return m_tick;
}

std::int16_t MusicObjectImpl::GetTone() const {
    return m_tone;
}

KeyRecord MusicObjectImpl::KeyInForce(const ISong& song) const {
    const auto* keySigs = song.GetKeySigList();
    // The key can differ from stave to stave and change along the song, so both tick and stave are
    // asked for. Without a key signature list a default record stands in.
    return keySigs ? keySigs->GetKeyAt(GetTick(), GetStave()) : KeyRecord{};
}

// Works in two steps: SoundingSharpOrFlat finds the accidental that applies, the note's own or one
// carried through the bar, then KeySpelling turns tone and accidental into a pitch under the key
// in force. Without a song the answer is 0.
int MusicObjectImpl::GetPitch() const {
    auto song = LockSong(364, LockSeverity::Debug);
    if (!song) return 0;
    return KeySpelling::ToneToPitch(KeyInForce(*song), ToneAndSharpOrFlat(GetTone(), SoundingSharpOrFlat(*song, *this)));
}

// A note's own sign wins; otherwise the last sign written earlier in the bar on the same tone and
// stave carries over. With a bar from 1920 to 3840, a sharp at 1920 reaches an unsigned note at
// 2400, where 1920 to 2399 is searched. A note at 3840 searches from 3840 to 3839, which is empty,
// so nothing crosses the bar line.
int SoundingSharpOrFlat(const ISong& song, const MusicObjectImpl& note) {
    const int own = note.GetFlags().m_sharpOrFlat;
    // Only notes inherit a sign; other kinds answer with what is stored on them.
    if (own != kNoAccidentalKind || note.GetKind() != zt::kNoteKind) return own;
    const auto* globals = song.GetGlobalList();
    const auto* notes = song.GetNoteList();
    if (!globals || !notes || note.GetTick() <= 0) return own;
    const int crotchet = song.GetCrotchetDuration();
    // Going to the bar number and back rounds the tick down to the start of its bar.
    const int barStart = globals->BarToTime(globals->TimeToBar(note.GetTick(), crotchet), crotchet);
    const auto stave = note.GetStave();
    const auto tone = note.GetTone();
    int carried = kNoAccidentalKind;
    // Each match overwrites the one before, so the last sign visited stays. Returning true lets
    // the walk go on through the whole chord.
    const auto signOf = [&](const NoteList::Entry& entry) {
        const auto* earlier = AsNotationObject(entry.get());
        if (earlier && earlier->GetTone() == tone && earlier->GetFlags().m_sharpOrFlat != kNoAccidentalKind)
            carried = earlier->GetFlags().m_sharpOrFlat;
        return true;
    };
    if (!stave) {
        // In list order, so the sign written last before the note wins.
        for (const auto& entry : notes->EntriesInTickRange(barStart, note.GetTick() - 1)) {
            // A note without a stave takes signs only from other notes without one, so staves do
            // not influence it.
            const auto* earlier = AsNotationObject(entry.get());
            if (earlier && earlier->GetKind() == zt::kNoteKind && !earlier->GetStave()) signOf(entry);
        }
        return carried;
    }
    // The stave's own chords, latest first: the keys of one step rise with the tick, so the sign
    // written last before the note stands in the latest chord that has one, last in that chord.
    // (A walk of the list would pass every stave's objects of the bar, for each note asked.)
    notes->ForEachNoteTick(*stave, barStart, note.GetTick() - 1, true, [&](int tick) {
        notes->ForEachNoteAt(tick, *stave, signOf);
        // True asks for the next earlier chord. The first chord that yields a sign ends the walk,
        // since anything earlier in the bar has been overruled by it.
        return carried == kNoAccidentalKind;
    });
    return carried;
}

// Finds the notes that take up a carried sign again because a line begins inside a bar. Take a bar
// from 1920 to 3840 and a line starting at 2880: a sharp at 2000 is carried, so an unsigned note
// on that step at 2900 is returned with the sharp. A further one at 3000 is not, as the line has
// shown the step by then.
std::unordered_map<const MusicObjectImpl*, int> RestatedSigns(const ISong& song, int lineStart, int end) {
    std::unordered_map<const MusicObjectImpl*, int> restated;
    const auto* globals = song.GetGlobalList();
    const auto* notes = song.GetNoteList();
    if (!globals || !notes || end <= lineStart) return restated;
    const int crotchet = song.GetCrotchetDuration();
    const int barStart = globals->BarStartAt(lineStart, crotchet);
    // A line that begins on a bar line has no signs carried into it.
    if (barStart >= lineStart) return restated;
    // Signs lapse at the next bar line, so the scan stops there or at the end given, whichever
    // comes first. One is taken off because the range includes its last tick.
    const int last = std::min(end, globals->BarLineFrom(lineStart, crotchet)) - 1;
    // Per stave and step: the sign written last before the line, and whether the line shows the
    // step already.
    struct Step {
        int carried = kNoAccidentalKind;
        bool shown = false;
    };
    std::map<std::pair<const Stave*, int>, Step> steps;
    // In list order, so the sign written last before the line wins.
    for (const auto& entry : notes->EntriesInTickRange(barStart, last)) {
        const auto* note = AsNotationObject(entry.get());
        if (!note || note->GetKind() != zt::kNoteKind) continue;
        // The first visit to a step creates it with nothing carried and not yet shown. Notes
        // without a stave share the null pointer as their key.
        Step& step = steps[{note->GetStave().get(), note->GetTone()}];
        const int own = note->GetFlags().m_sharpOrFlat;
        // Notes before the line are only read for their signs; they are not candidates for
        // restating.
        if (note->GetTick() < lineStart) {
            if (own != kNoAccidentalKind) step.carried = own;
            continue;
        }
        if (step.shown) continue;
        // Set even when the note has a sign of its own, because that sign then governs the step
        // and the carried one must not appear after it.
        step.shown = true;
        if (own == kNoAccidentalKind && step.carried != kNoAccidentalKind) restated[note] = step.carried;
    }
    return restated;
}

int MusicObjectImpl::GetDuration() const {
    return 0;
}

int MusicObjectImpl::GetXOffset() const {
    return m_horizontalOffset;
}

bool MusicObjectImpl::HasTail() const {
    return true;
}

int MusicObjectImpl::IsGraceNote() const {
    return m_graceNote;
}

bool MusicObjectImpl::IsHeadFlipped() const {
    return false;
}

int MusicObjectImpl::GetBeamCount(int) const {
    return 0;
}

bool MusicObjectImpl::IsTailHidden() const {
    return m_hideTail;
}

std::shared_ptr<Stave> MusicObjectImpl::GetStave() const {
    // Null once the stave is destroyed or if none was set; the reference returned keeps it alive
    // for as long as the caller holds it.
    return m_stave.lock();
}

std::shared_ptr<Track> MusicObjectImpl::GetTrack() const {
    return m_track.lock();
}

zt::IContext* MusicObjectImpl::GetContext() const {
    return m_services->context;
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTieLeft() const {
    return m_links[TieLeft];
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTieRight() const {
    return m_links[TieRight];
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetSlurLeft() const {
    return m_links[SlurLeft];
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetSlurRight() const {
    return m_links[SlurRight];
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTripletLeft() const {
    return m_links[TripletLeft];
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetTripletRight() const {
    return m_links[TripletRight];
}

std::shared_ptr<zt::ITieable> MusicObjectImpl::GetBeam() const {
    return m_links[BeamLink];
}

bool MusicObjectImpl::UsesPitchPosition() const {
    return IsPitched();
}

bool MusicObjectImpl::IsNoteLike() const {
    return false;
}

bool MusicObjectImpl::IsText() const {
    const auto info = zt::FindObjectKind(GetKind());
    return info && info->isText;
}

void MusicObjectImpl::NotifyChanged() {
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

zt::DisplayObjectList MusicObjectImpl::CreateDisplayObjects() {
    BOOST_LOG_TRIVIAL(warning)
        << zt::LogAt("musicobjectimpl", 350) << " warning: Undefined CreateDisplayObjects called for object type m_objectType.";
    return {};
}

// Operations each class gives its own body; the base has nothing to do.

void MusicObjectImpl::Activate(int, int, int) {}

void MusicObjectImpl::EditPart(int, int, int) {}

void MusicObjectImpl::MoveTo(const owl::TPoint&, int) {}

void MusicObjectImpl::DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>&, int, int, int) {}

void MusicObjectImpl::TieOverBarLinesAfterEdit() {}

void MusicObjectImpl::Draw(owl::TDC&, int, int, const zt::IDisplayItem&) {}

void MusicObjectImpl::Quantise(const QuantiseRequest&, bool) {}

void MusicObjectImpl::AudioQuantise(const SmartQuantiseRequest&, int) {}

void MusicObjectImpl::VisualQuantise(const SmartQuantiseRequest&, int) {}

void MusicObjectImpl::ApplyEditNote(const zt::dlg::EditNoteArgs&, bool) {}

void MusicObjectImpl::Transpose(const TransposeRequest&, bool, bool) {}

// An empty answer keeps "no pitch to transpose" apart from a real pitch of 0.
std::optional<int> MusicObjectImpl::TransposedPitch(const TransposeRequest&, bool, bool) const {
    return std::nullopt;
}

// Applies only those fields that hold one value for the whole selection; a field marked as
// multiple leaves each object as it is, and an object with a negative tick keeps its position. The
// setters called below ask for an undo copy too, but within this operation the one taken here
// already serves.
void MusicObjectImpl::ApplyEditSelected(const zt::dlg::EditSelectedArgs& args, bool) {
    if (m_objectType == 0 || m_objectType == 13) return;  // staves and tracks
    BuildUndoObject();
    if (!zt::dlg::IsMultiple(args.positionText) && GetTick() >= 0) MoveToEditedPosition(args.positionText);
    if (!zt::dlg::IsMultiple(args.trackName)) SetTrackByName(args.trackName);
    if (!zt::dlg::IsMultiple(args.staveName)) SetStaveByName(args.staveName);
}

// An absolute text replaces the position; a relative one is added to it part by part. From bar 5,
// beat 2, tick 0, a parsed step of 1 bar, 0 beats and 10 ticks gives bar 6, beat 2, tick 10, which
// PositionToTime then converts.
void MusicObjectImpl::MoveToEditedPosition(const std::string& text) {
    const BarBeatTick parsed = ParseBarBeatTick(text, kBarBeatTickPosition);
    const auto song = m_services->context ? m_services->context->GetSong() : nullptr;
    if (!song || !song->GetGlobalList()) return;
    const int crotchet = song->GetCrotchetDuration();
    const auto* globals = song->GetGlobalList();
    if (!parsed.relative) {
        SetTick(globals->PositionToTime(parsed, crotchet));
        return;
    }
    BarBeatTick position = globals->TimeToPosition(GetTick(), crotchet);
    position.bar += parsed.bar;
    position.beat += parsed.beat;
    position.tick += parsed.tick;
    SetTick(globals->PositionToTime(position, crotchet));
}

void MusicObjectImpl::ApplyEditSelectedPitch(const zt::dlg::EditSelectedArgs&) {}

void MusicObjectImpl::TransposeKeySignature(const TransposeRequest&, bool, bool) {}

void MusicObjectImpl::ApplyEditSelectedKey(const zt::dlg::EditSelectedArgs&) {}

void MusicObjectImpl::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>&, int, int) {
    BOOST_LOG_TRIVIAL(warning)
        << zt::LogAt("musicobjectimpl", 331) << " warning: Undefined Incorporate called for object type m_objectType.";
}

// Setters

template <typename T>
static void StoreRekeyed(MusicObjectImpl& object, zt::IUndoManager* manager, T& field, const T& value) {
    // Takes a listed object out under its old key, stores the field and files it under the new
    // one; writing the field in place would break the list's order. Recording is paused around
    // both moves because the caller has already saved the object through BuildUndoObject. An
    // unlisted object just gets the value.
    const bool listed = object.IsInSongList();
    if (listed) {
        const zt::UndoRecordingPause pause(manager);
        object.RemoveFromSongList(0);
    }
    field = value;
    if (listed) {
        const zt::UndoRecordingPause pause(manager);
        object.AddToSongList(0);
    }
}

void MusicObjectImpl::SetTick(int tick) {
    // An unchanged tick returns before the undo copy, so setting the same value leaves neither an
    // undo entry nor an announcement.
    if (!IsEditAllowed() || m_tick == tick) return;
    BuildUndoObject();
    StoreRekeyed(*this, GetUndoManager(), m_tick, static_cast<std::int32_t>(tick));
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void MusicObjectImpl::SetTone(std::int16_t tone) {
    if (!IsEditAllowed() || m_tone == tone) return;
    BuildUndoObject();
    StoreRekeyed(*this, GetUndoManager(), m_tone, tone);
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void MusicObjectImpl::SetToneAndSharpOrFlat(const ToneAndSharpOrFlat& value) {
    if (!IsEditAllowed()) return;
    // Needed here although SetTone saves as well: by then the new accidental would already be
    // stored and the copy would hold it instead of the old one.
    BuildUndoObject();
    // The accidental is stored first: whoever hears of the change draws the note with it.
    const bool newAccidental = m_flags.m_sharpOrFlat != value.sharpOrFlat;
    m_flags.m_sharpOrFlat = value.sharpOrFlat;
    // Exactly one announcement follows a change: SetTone makes it when the tone differs, and
    // otherwise a new accidental alone is announced here. With neither changed, none is made.
    const auto tone = static_cast<std::int16_t>(value.tone);
    if (m_tone != tone)
        SetTone(tone);
    else if (newAccidental)
        FireAction(static_cast<int>(zt::ActionType::Changed));
}

void MusicObjectImpl::SetObjectType(int objectType) {
    Change(m_objectType, static_cast<std::int32_t>(objectType));
}

void MusicObjectImpl::SetTrack(const std::shared_ptr<Track>& track) {
    // Permission is judged by the track the object is on now, not by the one it is moving to.
    if (!IsEditAllowed() || m_track.lock() == track) return;
    BuildUndoObject();
    m_track = track;
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void MusicObjectImpl::SetStave(const std::shared_ptr<Stave>& stave) {
    if (!IsEditAllowed() || m_stave.lock() == stave) return;
    BuildUndoObject();
    StoreStave(stave);
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void MusicObjectImpl::StoreStave(const std::weak_ptr<Stave>& stave) {
    // Compares the owners behind the weak references, which takes no lock and still tells two
    // staves apart after they have expired.
    const bool changed = m_stave.owner_before(stave) || stave.owner_before(m_stave);
    m_stave = stave;
    // This counter rises on each store for the key signature list, even of the same stave. The one
    // below rises only when the owner differs and the object is a note or an ornament.
    if (GetListType() == zt::kKeySigListType) g_keySigListStaveChanges.fetch_add(1, std::memory_order_relaxed);
    if (changed && (GetKind() == zt::kNoteKind || GetKind() == zt::kOrnamentKind))
        g_noteStaveChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t MusicObjectImpl::NoteStaveChanges() {
    return g_noteStaveChanges.load(std::memory_order_relaxed);
}

std::uint64_t MusicObjectImpl::KeySigListStaveChanges() {
    return g_keySigListStaveChanges.load(std::memory_order_relaxed);
}

void MusicObjectImpl::SetPlayStartOffset(int offset) {
    Change(m_playStartOffset, static_cast<std::int32_t>(offset));
}

void MusicObjectImpl::SetDurationOffset(int offset) {
    Change(m_durationOffset, static_cast<std::int32_t>(offset));
}

void MusicObjectImpl::SetHorizontalOffset(double offset) {
    // A fraction is a change even though the stored whole number may stay the same.
    if (!IsEditAllowed() || offset == static_cast<double>(m_horizontalOffset)) return;
    BuildUndoObject();
    // Halves round away from zero: 2.5 is stored as 3 and -2.5 as -3.
    m_horizontalOffset = static_cast<std::int32_t>(std::lround(offset));
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void MusicObjectImpl::SetGraceNote(int graceNote) {
    Change(m_graceNote, static_cast<std::int32_t>(graceNote));
}

void MusicObjectImpl::SetTripletNote(int tripletNote) {
    Change(m_tripletNote, static_cast<std::int32_t>(tripletNote));
}

void MusicObjectImpl::SetHideTail(bool hideTail) {
    Change(m_hideTail, hideTail);
}

void MusicObjectImpl::SetHidden(bool hidden) {
    // The flag is kept the other way round, as visible, hence the negation.
    Change(m_flags.m_visible, !hidden, false);
}

void MusicObjectImpl::SetPrintable(bool printable) {
    Change(m_flags.m_printable, printable, false);
}

void MusicObjectImpl::SetTrackByName(const std::string& name) {
    auto song = LockSong(493, LockSeverity::Error);
    if (!song || !song->GetTrackList()) return;
    auto track = song->GetTrackList()->FindTrackByName(name);
    // A name that matches no track leaves the object where it is. SetTrack then makes the
    // permission check, the undo copy and the announcement.
    if (track && track->GetKind() == Track::kKind) SetTrack(track);
}

void MusicObjectImpl::SetStaveByName(const std::string& name) {
    auto song = LockSong(537, LockSeverity::Error);
    if (!song || !song->GetStaveList()) return;
    if (auto stave = song->GetStaveList()->FindStaveByName(name)) SetStave(stave);
}

// Selection

void MusicObjectImpl::Select() {
    // Only asks the song's selection list to take the object; the flag is not touched here.
    // Setting the flag alone through MarkSelected would leave the list without the object.
    auto song = LockSong(609, LockSeverity::Error);
    if (!song || !song->GetSelectList()) return;
    song->GetSelectList()->Add(std::static_pointer_cast<zt::ISelectable>(GetSelf()), true);
}

void MusicObjectImpl::Deselect() {
    auto song = LockSong(620, LockSeverity::Error);
    if (!song || !song->GetSelectList()) return;
    song->GetSelectList()->Remove(std::static_pointer_cast<zt::ISelectable>(GetSelf()));
}

// A null track or stave in the criteria matches any, and the limits for value and tick are
// inclusive. The lowest and highest values are compared with pitches or with tones, depending on
// the setting, so the criteria have to be given on the same scale.
void MusicObjectImpl::SelectIfMatching(const SongObjectFilter& criteria) {
    const auto* settings = m_services->context ? m_services->context->GetAppSettings() : nullptr;
    const bool byMidiPitch = settings && settings->compareNotesByMidiPitch;
    const auto value = static_cast<std::int16_t>(byMidiPitch ? GetPitch() : GetTone());
    auto song = LockSong(744, LockSeverity::Error);
    if (!song) return;
    const int tick = GetTick();
    // An object at tick -1 skips every test below and is selected whatever the criteria say.
    if (tick != -1) {
        if (criteria.track && criteria.track != GetTrack()) return;
        if (criteria.stave && criteria.stave != GetStave()) return;
        // A value of -1 is not held against the range, so such an object is judged by track, stave
        // and tick alone.
        if (value != -1 && (value < criteria.lowest || value > criteria.highest)) return;
        if (tick < criteria.firstTick || tick > criteria.lastTick) return;
    }
    if (auto* selection = song->GetSelectList()) {
        selection->Add(std::static_pointer_cast<zt::ISelectable>(GetSelf()), true);
    }
}

// Drawing defaults

void MusicObjectImpl::DrawHandleAt(int x, int y, int displayKind) {
    if (displayKind >= 1000) return;
    auto* view = PageView();
    if (!view) return;
    // Draws at once on a device context obtained for the purpose rather than waiting for a
    // repaint. If none is available, the handle does not count as shown.
    auto dc = view->MakeClientDC();
    if (dc) ShowHandleAt(*dc, x, y);
}

void MusicObjectImpl::ShowHandleAt(owl::TDC& dc, int x, int y) {
    if (auto* view = PageView()) view->DrawHandle(dc, x, y, true);
    m_handleShown = 1;
}

void MusicObjectImpl::ShowHandleAtPoint(owl::TDC& dc, const owl::TPoint& point) {
    ShowHandleAt(dc, point.x, point.y);
}

void MusicObjectImpl::HideHandleAt(owl::TDC& dc, int x, int y) {
    if (auto* view = PageView()) view->InvalidateAround(dc, x, y);
    m_handleShown = 0;
}

void MusicObjectImpl::HideHandleAtPoint(owl::TDC& dc, const owl::TPoint& point) {
    HideHandleAt(dc, point.x, point.y);
}

void MusicObjectImpl::DrawHandles(owl::TDC& dc, const owl::TPoint&, int tick, int tone,
                                  const std::shared_ptr<Stave>& stave, bool) {
    auto* view = PageView();
    if (!view) return;
    auto line = view->FindLine(tick);
    if (!line) return;
    const int x = line->TickToX(tick, zt::kInterpolatedMark);
    const int y = line->DisplayPitchToY(stave, tone, GetClefTick(tick));
    // PageView reaches the view through the context, so a view in hand means that the context is
    // there as well.
    const int w = m_services->context->GetHorizontalScale();
    const int h = m_services->context->GetWidth();
    // Drawn by XOR, so repeating the call with the same place removes the outline again. The
    // halves are whole numbers: a width of 9 reaches from x - 4 to x + 4.
    view->DrawXorRect(dc, {x - w / 2, y - h / 2}, {x + w / 2, y + h / 2});
}

void MusicObjectImpl::DrawDragImage(owl::TDC&, const owl::TPoint& point, int, int, const std::shared_ptr<Stave>&,
                                    bool) {
    auto* view = PageView();
    if (!view) return;
    view->DrawXorHorizontalGuide(point.y);
    view->DrawXorVerticalGuide(point.x);
}

owl::TRect MusicObjectImpl::GetBoundingRect() const {
    // The box is relative to the object's own point, not to the page. A width of 10 gives -10 to
    // 10 both ways, a square of 20; without a context it shrinks to nothing.
    const int w = m_services->context ? m_services->context->GetWidth() : 0;
    return {-w, -w, w, w};
}

int MusicObjectImpl::GetXPosition(int tick) const {
    auto* view = PageView();
    return view ? view->TickToX(tick, zt::kInterpolatedMark) : -1;
}

int MusicObjectImpl::GetX() const {
    auto* view = PageView();
    if (!view) return -1;
    const auto position = view->GetObjectPosition(GetTick(), GetTone(), GetStave());
    // -1 covers both a missing view and a position the view cannot give. The horizontal offset is
    // added after the lookup, so it shifts the drawing without altering the tick.
    return position.valid ? position.x + m_horizontalOffset : -1;
}

int MusicObjectImpl::GetY() const {
    auto* view = PageView();
    if (!view) return -1;
    const auto position = view->GetObjectPosition(GetTick(), GetTone(), GetStave());
    return position.valid ? position.y : -1;
}

void MusicObjectImpl::ReDisplay() {}

int MusicObjectImpl::GetStemEndY() const {
    const auto box = GetBoundingRect();
    // Top minus bottom is the box height taken negative: for a box from -10 to 10 the end lies at
    // Y - 20.
    return GetY() + box.top - box.bottom;
}

// Moving

void MusicObjectImpl::ShiftBy(const PositionDelta& delta) {
    auto song = LockSong(829, LockSeverity::Error);
    if (!song || !song->GetGlobalList()) return;
    const int crotchet = song->GetCrotchetDuration();
    const auto* globals = song->GetGlobalList();
    const int tick = GetTick();
    const int bar = globals->TimeToBar(tick, crotchet);
    const int barStart = globals->BarToTime(bar, crotchet);
    const int newBar = std::max(0, bar + delta.bars);
    // The distance from the bar start is kept, which matters where bars differ in length. If bar n
    // starts at n * 1920, tick 2400 lies 480 into bar 1; a shift of 1 bar and 10 ticks gives 10 +
    // 3840 + 480 = 4330.
    const int newTick = delta.ticks + globals->BarToTime(newBar, crotchet) + (tick - barStart);
    // Clamped a second time, since a negative tick shift can still pass the song's start after the
    // bar was held at 0.
    SetTick(std::max(0, newTick));
}

void MusicObjectImpl::MoveByPosition(const BarBeatTick& delta) {
    auto song = LockSong(844, LockSeverity::Error);
    if (!song || !song->GetGlobalList()) return;
    const int crotchet = song->GetCrotchetDuration();
    const auto* globals = song->GetGlobalList();
    // Unlike ShiftBy, beats are moved as a unit of their own, and the place within the bar is kept
    // as beat and tick rather than as a plain distance. The parts may go out of range here; only
    // the final tick is held at 0 or above.
    BarBeatTick position = globals->TimeToPosition(GetTick(), crotchet);
    position.bar += delta.bar;
    position.beat += delta.beat;
    position.tick += delta.tick;
    SetTick(std::max(0, globals->PositionToTime(position, crotchet)));
}

// The beat text is either beats and ticks around a colon, so "2:30" gives 2 and 30, or a bare tick
// count. A leading plus or minus in either text makes the whole move relative to the present
// position.
void MusicObjectImpl::MoveToPositionText(const std::string& barText, const std::string& beatText) {
    int bar = SafeStringToInt(barText);
    auto song = LockSong(450, LockSeverity::Error);
    if (!song || !song->GetGlobalList()) return;
    int beats = 0;
    int ticks = 0;
    if (const auto colon = beatText.find(':'); colon != std::string::npos) {
        beats = SafeStringToInt(beatText.substr(0, colon));
        ticks = SafeStringToInt(beatText.substr(colon + 1));
    } else if (!beatText.empty()) {
        // A bare tick count must be a whole number; anything else is the caller's error.
        std::size_t used = 0;
        const unsigned long value = std::stoul(beatText, &used);
        // std::stoul accepts a leading minus and wraps the value round, and it stops quietly at
        // the first character that is no digit, so "-5" and "12a" have to be refused here. "+12"
        // passes and makes the move relative. An exception leaves the object unchanged, as nothing
        // has been stored yet.
        if (used != beatText.size() || beatText.front() == '-' || value > static_cast<unsigned long>(INT32_MAX)) {
            throw std::invalid_argument("invalid tick count: " + beatText);
        }
        ticks = static_cast<int>(value);
    }
    const auto isRelative = [](const std::string& text) {
        return !text.empty() && (text.front() == '+' || text.front() == '-');
    };
    if (!isRelative(barText) && !isRelative(beatText)) {
        // Starting from tick 0 turns the shift below into an absolute position. Bars and beats are
        // typed counting from 1, so one is taken off each: bar "3" and beat "2:30" become 2 bars,
        // 1 beat and 30 ticks, which with a beat of 480 is a shift of 2 bars and 510 ticks. A 0
        // stays 0.
        SetTick(0);
        if (bar > 0) --bar;
        if (beats > 0) --beats;
    }
    const int beatLength = song->GetGlobalList()->GetBeatLengthAt(beats, song->GetCrotchetDuration());
    ShiftBy({bar, ticks + beats * beatLength});
}

// The kind test spares most callers a dynamic_cast. It relies on IsNotationKind being true only
// for classes derived from MusicObjectImpl, because static_cast checks nothing; keep that in mind
// when adding a kind. Null gives null, and so does an entry of an unrelated class.
MusicObjectImpl* AsNotationObject(zt::IPersistable* entry) {
    if (!entry) return nullptr;
    if (zt::IsNotationKind(entry->GetKind())) return static_cast<MusicObjectImpl*>(entry);
    return dynamic_cast<MusicObjectImpl*>(entry);
}

const MusicObjectImpl* AsNotationObject(const zt::IPersistable* entry) {
    if (!entry) return nullptr;
    if (zt::IsNotationKind(entry->GetKind())) return static_cast<const MusicObjectImpl*>(entry);
    return dynamic_cast<const MusicObjectImpl*>(entry);
}

// The object has several base classes, so a link's address may differ from that of the whole
// object; static_cast makes the adjustment, which a reinterpreted pointer would miss.
const MusicObjectImpl* AsNotationObject(const zt::ITieable* link) {
    if (!link) return nullptr;
    if (zt::IsNotationKind(link->GetKind())) return static_cast<const MusicObjectImpl*>(link);
    return dynamic_cast<const MusicObjectImpl*>(link);
}

// Serves entries of the selection, under the same rule for kinds as the other overloads.
MusicObjectImpl* AsNotationObject(zt::ISelectable* entry) {
    if (!entry) return nullptr;
    if (zt::IsNotationKind(entry->GetKind())) return static_cast<MusicObjectImpl*>(entry);
    return dynamic_cast<MusicObjectImpl*>(entry);
}
