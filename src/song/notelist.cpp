#include "song/notelist.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <boost/log/trivial.hpp>

#include "core/actiontype.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipersistable.h"
#include "core/iundo.h"
#include "core/iundoable.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/objecttypes.h"
#include "core/userdialogs.h"
#include "platform/kit/windefs.h"
#include "song/ibeam.h"
#include "song/iglyphobject.h"
#include "song/inote.h"
#include "song/ioctaveline.h"
#include "song/musicobjectimpl.h"
#include "song/objectids.h"
#include "song/objectkinds.h"

NoteList::NoteList(const zt::ModelServices& services)
    : m_context(services.context), m_notifier(services.notifier), m_undoManager(services.undoManager) {}

NoteList::~NoteList() {
    // A long song's list is mostly dropped with nothing selected: the walk would only cost.
    if (!MusicObjectImpl::AnySelected()) return;
    // A plain cast: a shared one costs two atomic counts for each of a long song's objects.
    for (const auto& [key, entry] : m_entries) {
        auto* object = dynamic_cast<MusicObjectImpl*>(entry.get());
        if (object && object->IsSelected()) object->MarkDeselected();
    }
}

namespace {

// An 8va or 8vb line, by its kind.
bool IsOctaveLine(const NoteList::Entry& entry) {
    return entry && (entry->GetKind() == zt::kHighOctaveRegionKind || entry->GetKind() == zt::kLowOctaveRegionKind);
}

// The entry as an undoable: the kind names a notation class, so only other entries are cast
// across the hierarchy.
std::shared_ptr<zt::IUndoable> AsUndoable(const NoteList::Entry& entry) {
    if (auto* object = AsNotationObject(entry.get())) return {entry, object};
    return std::dynamic_pointer_cast<zt::IUndoable>(entry);
}

// Runs shorter than this are walked: keeping them would cost every filing more than their walk.
constexpr int kLongRun = 32;

}  // namespace

void NoteList::FireAction(int actionType, const Entry& object) const {
    if (m_notifier) m_notifier->FireAction(static_cast<zt::ActionType>(actionType), object);
}

void NoteList::ShowMessage(int stringId) const {
    zt::UserDialogs().ShowMessage(stringId, MB_OK);
}

int NoteList::Attach(const Entry& object) {
    if (!object) return 0;
    const int assigned = GiveId(object);
    const zt::SortKey key = object->GetSortKey();
    m_lastAttached = EmplaceEntry(AttachPosition(key), key, object);
    FireAction(static_cast<int>(zt::ActionType::Added), object);
    RecordAttached(object);
    return assigned;
}

void NoteList::RecordAttached(const Entry& object) {
    // Loads run with recording off: ask that before the costly cast.
    if (!m_undoFlag || !m_undoManager || !m_undoManager->IsEnabled()) return;
    auto undoable = AsUndoable(object);
    const int operation = m_undoManager->GetOperationNumber();
    if (undoable && !undoable->IsInUndoOperation(operation)) {
        m_undoManager->GetUndo().AddAdded(undoable);
        if (auto* notation = AsNotationObject(object.get())) notation->RecordedAddedIn(operation);
    }
}

namespace {

// An object of one of the runs, by its key, then by the order of attaching.
struct RunEntry {
    zt::SortKey key;
    std::size_t run;
    std::size_t index;
    bool operator<(const RunEntry& other) const {
        if (key != other.key) return key < other.key;
        return run != other.run ? run < other.run : index < other.index;
    }
};

using RunEntries = std::vector<RunEntry>;

// A track's objects come nearly in order (a note is attached at its note-off, after the
// events within it), so each moves back a few places at most; a run far out of order is
// sorted in full rather than moved step by step.
void SortRun(RunEntries::iterator first, RunEntries::iterator last) {
    const auto size = static_cast<std::size_t>(last - first);
    const std::size_t budget = 8 * size + 64;
    std::size_t moves = 0;
    for (auto it = first; it != last; ++it) {
        const RunEntry entry = *it;
        auto at = it;
        for (; at != first && entry < *(at - 1); --at) *at = *(at - 1);
        *at = entry;
        moves += static_cast<std::size_t>(it - at);
        if (moves > budget) {
            std::sort(first, last);
            return;
        }
    }
}

// Sorts each run, then merges them in pairs: the tracks of a file each start again at the
// beginning of the song.
void SortRuns(RunEntries& entries, const std::vector<std::size_t>& bounds) {
    const std::size_t runs = bounds.size() - 1;
    for (std::size_t r = 0; r < runs; ++r) SortRun(entries.begin() + bounds[r], entries.begin() + bounds[r + 1]);
    for (std::size_t width = 1; width < runs; width *= 2) {
        for (std::size_t r = 0; r + width < runs; r += 2 * width) {
            const auto at = [&](std::size_t bound) { return entries.begin() + bounds[std::min(bound, runs)]; };
            std::inplace_merge(at(r), at(r + width), at(r + 2 * width));
        }
    }
}

}  // namespace

int NoteList::GiveId(const Entry& object) {
    if (!object || object->GetId() != 0) return 0;
    const int assigned = zt::NextObjectId();
    object->SetId(assigned);
    return assigned;
}

NoteList::Waiting NoteList::Prepare(Entry object) {
    GiveId(object);
    const zt::SortKey key = object->GetSortKey();
    FireAction(static_cast<int>(zt::ActionType::Added), object);
    RecordAttached(object);
    return {key, std::move(object)};
}

void NoteList::AttachRuns(std::span<Run> runs) {
    RunEntries entries;
    std::vector<std::size_t> bounds{0};
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (std::size_t i = 0; i < runs[r].size(); ++i)
            if (runs[r][i].object) entries.push_back({runs[r][i].key, r, i});
        bounds.push_back(entries.size());
    }
    if (entries.empty()) return;
    // The index grows once, not by doubling as the entries come.
    m_ids.Reserve(m_ids.Size() + entries.size());
    SortRuns(entries, bounds);
    auto place = m_entries.upper_bound(entries.front().key);
    for (const auto& entry : entries) {
        place = AttachPositionFrom(place, entry.key);
        m_lastAttached = EmplaceEntry(place, entry.key, std::move(runs[entry.run][entry.index].object));
    }
}

NoteList::Entries::iterator NoteList::AttachPositionFrom(Entries::iterator from, zt::SortKey key) {
    // Past a few steps the entries in between are better skipped by a search from the root.
    constexpr int MaxSteps = 16;
    auto it = from;
    for (int step = 0; step < MaxSteps; ++step, ++it) {
        if (it == m_entries.end() || it->first > key) return it;
    }
    return m_entries.upper_bound(key);
}

NoteList::Entries::iterator NoteList::AttachPosition(zt::SortKey key) {
    // A load's next object mostly lies a step or two on from the last attach; where the
    // tracks' objects interleave, a search from the root is cheaper than a longer walk.
    constexpr int MaxSteps = 4;
    auto it = m_lastAttached;
    if (it == m_entries.end() || it->first > key) return m_entries.upper_bound(key);
    for (int step = 0; step < MaxSteps; ++step) {
        if (++it == m_entries.end() || it->first > key) return it;
    }
    return m_entries.upper_bound(key);
}

NoteList::Entries::iterator NoteList::EmplaceEntry(Entries::const_iterator hint, zt::SortKey key, Entry object) {
    const int id = object ? object->GetId() : 0;
    const auto it = m_entries.emplace_hint(hint, key, std::move(object));
    m_ids.Insert(id, it);
    IndexNote(it);
    ++m_filings;
    if (IsOctaveLine(it->second)) ++m_octaveLineFilings;
    if (const auto found = m_runs.empty() ? m_runs.end() : m_runs.find(key); found != m_runs.end()) {
        auto& run = found->second;
        if (it != m_entries.begin() && std::prev(it)->first == key)
            run.InsertAfter(std::prev(it), it);
        else
            run.PushFront(it);
    }
    return it;
}

namespace {

// The kind first: it names a notation class, so no cast across the hierarchy.
const MusicObjectImpl* AsNote(const NoteList::Entry& entry) {
    return entry && entry->GetKind() == zt::kNoteKind ? AsNotationObject(entry.get()) : nullptr;
}

const MusicObjectImpl* AsOrnament(const NoteList::Entry& entry) {
    return entry && entry->GetKind() == zt::kOrnamentKind ? AsNotationObject(entry.get()) : nullptr;
}

}  // namespace

std::size_t NoteList::TickAndStaveHash::operator()(const TickAndStave& at) const noexcept {
    return std::hash<const void*>()(at.stave) * 31 + std::hash<int>()(at.tick);
}

const NoteList::NoteIndex& NoteList::Notes() const {
    const std::uint64_t changes = MusicObjectImpl::NoteStaveChanges();
    if (m_notes.built && m_notes.staveChanges == changes) return m_notes;
    m_notes.chords.clear();
    m_notes.ticks.clear();
    m_notes.ornaments.clear();
    m_notes.staveChanges = changes;
    // Room for a chord per entry at most, so that the table is never built again as it fills.
    m_notes.chords.reserve(m_entries.size());
    // In list order, each chord's entries after one another; a stave's ticks come rising, so
    // each goes in at the end of its set.
    auto& entries = const_cast<NoteList*>(this)->m_entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (const auto* ornament = AsOrnament(it->second)) {
            auto& ticks = m_notes.ornaments[ornament->GetStaveLink().lock().get()];
            ticks.emplace_hint(ticks.end(), ornament->GetTick(), it);
            continue;
        }
        const auto* note = AsNote(it->second);
        if (!note) continue;
        const TickAndStave at{note->GetTick(), note->GetStaveLink().lock().get()};
        auto& chord = m_notes.chords[at];
        if (chord.empty()) {
            auto& ticks = m_notes.ticks[at.stave];
            ticks.insert(ticks.end(), at.tick);
        }
        chord.push_back(it);
    }
    m_notes.built = true;
    return m_notes;
}

void NoteList::IndexNote(Entries::iterator it) {
    if (!m_notes.built) return;
    if (const auto* ornament = AsOrnament(it->second)) {
        m_notes.ornaments[ornament->GetStaveLink().lock().get()].emplace(ornament->GetTick(), it);
        return;
    }
    const auto* note = AsNote(it->second);
    if (!note) return;
    const TickAndStave place{note->GetTick(), note->GetStaveLink().lock().get()};
    auto& chord = m_notes.chords[place];
    if (chord.empty()) m_notes.ticks[place.stave].insert(place.tick);
    const zt::SortKey key = it->first;
    auto at = std::upper_bound(chord.begin(), chord.end(), key,
                               [](zt::SortKey k, Entries::iterator each) { return k < each->first; });
    // Among entries of its key it stands before the first of them that follows it in the list.
    const auto same = std::lower_bound(chord.begin(), at, key,
                                       [](Entries::iterator each, zt::SortKey k) { return each->first < k; });
    if (same != at) {
        for (auto next = std::next(it); next != m_entries.end() && next->first == key; ++next) {
            const auto found = std::find(same, at, next);
            if (found != at) {
                at = found;
                break;
            }
        }
    }
    chord.insert(at, it);
}

void NoteList::UnindexNote(Entries::iterator it) {
    if (!m_notes.built) return;
    if (const auto* ornament = AsOrnament(it->second)) {
        if (const auto at = m_notes.ornaments.find(ornament->GetStaveLink().lock().get());
            at != m_notes.ornaments.end()) {
            auto& ticks = at->second;
            const auto [from, to] = ticks.equal_range(ornament->GetTick());
            if (const auto found = std::find_if(from, to, [&it](const auto& each) { return each.second == it; });
                found != to) {
                ticks.erase(found);
                return;
            }
        }
        ForgetNotes();
        return;
    }
    const auto* note = AsNote(it->second);
    if (!note) return;
    const TickAndStave place{note->GetTick(), note->GetStaveLink().lock().get()};
    const auto at = m_notes.chords.find(place);
    if (at != m_notes.chords.end()) {
        auto& chord = at->second;
        if (const auto found = std::find(chord.begin(), chord.end(), it); found != chord.end()) {
            chord.erase(found);
            if (chord.empty()) {
                m_notes.chords.erase(at);
                m_notes.ticks[place.stave].erase(place.tick);
            }
            return;
        }
    }
    // Filed under another tick or stave (a tick and a step changed together so that the key
    // stayed, or the stave changed since): built again at the next look-up.
    ForgetNotes();
}

void NoteList::ForgetNotes() {
    m_notes.built = false;
    m_notes.chords.clear();
    m_notes.ticks.clear();
    m_notes.ornaments.clear();
}

const std::vector<NoteList::OctaveLineEntry>& NoteList::OctaveLineEntries() const {
    if (m_octaveLinesGathered == m_octaveLineFilings) return m_octaveLines;
    m_octaveLines.clear();
    for (const auto& [key, entry] : m_entries) {
        if (!IsOctaveLine(entry)) continue;
        const MusicObjectImpl* object = AsNotationObject(entry.get());
        const auto* line = dynamic_cast<const zt::IOctaveLine*>(object);
        if (object && line) m_octaveLines.push_back({object, line});
    }
    m_octaveLinesGathered = m_octaveLineFilings;
    return m_octaveLines;
}

void NoteList::ForEachOrnamentNear(const Stave& stave, int first, int last,
                                   const std::function<void(const Entry&)>& visit) const {
    if (first > last) return;
    const auto& staves = Notes().ornaments;
    const auto found = staves.find(&stave);
    if (found == staves.end()) return;
    const auto& ticks = found->second;
    for (auto it = ticks.lower_bound(first); it != ticks.end() && it->first <= last; ++it) visit(it->second->second);
}

void NoteList::ForEachNoteAt(int tick, const Stave& stave, const std::function<bool(const Entry&)>& visit) const {
    const auto& chords = Notes().chords;
    const auto found = chords.find({tick, &stave});
    if (found == chords.end()) return;
    for (const auto& it : found->second) {
        if (!visit(it->second)) return;
    }
}

void NoteList::ForEachNoteTick(const Stave& stave, int first, int last, bool backward,
                               const std::function<bool(int)>& visit) const {
    if (first > last) return;
    const auto& staves = Notes().ticks;
    const auto found = staves.find(&stave);
    if (found == staves.end()) return;
    const auto& ticks = found->second;
    if (backward) {
        for (auto it = ticks.upper_bound(last); it != ticks.begin();) {
            if (*--it < first || !visit(*it)) return;
        }
        return;
    }
    for (auto it = ticks.lower_bound(first); it != ticks.end() && *it <= last; ++it) {
        if (!visit(*it)) return;
    }
}

NoteList::Entries::iterator NoteList::EraseEntry(Entries::iterator it) {
    if (it == m_lastAttached) m_lastAttached = m_entries.end();
    const auto filed = [&it](Entries::iterator indexed) { return indexed == it; };
    // Only an id changed while listed files the entry elsewhere.
    if (!m_ids.EraseIf(it->second ? it->second->GetId() : 0, filed)) m_ids.EraseAnyIf(filed);
    UnindexNote(it);
    ++m_filings;
    if (IsOctaveLine(it->second)) ++m_octaveLineFilings;
    if (const auto found = m_runs.empty() ? m_runs.end() : m_runs.find(it->first); found != m_runs.end()) {
        auto& run = found->second;
        run.Erase(it);
        if (run.empty()) m_runs.erase(found);
    }
    return m_entries.erase(it);
}

NoteList::Entry NoteList::FindById(int id) const {
    int matches = 0;
    Entries::const_iterator found = m_entries.end();
    m_ids.ForEachOf(id, [&](Entries::const_iterator it) {
        if (!it->second || it->second->GetId() != id) return;
        if (matches++ == 0 || it->first < found->first) found = it;
    });
    if (matches <= 1) return matches == 1 ? found->second : nullptr;
    // Several share the id: the first in list order.
    const zt::SortKey key = found->first;
    for (auto it = m_entries.lower_bound(key); it != m_entries.end() && it->first == key; ++it) {
        if (it->second && it->second->GetId() == id) return it->second;
    }
    return found->second;
}

void NoteList::ForEachNearTicks(int first, int last, const std::function<void(const Entry&)>& visit) const {
    if (last < first) return;
    VisitKeysNearTicks(first, last, [&visit](const Entry& entry) {
        visit(entry);
        return true;
    });
}

void NoteList::ForEachOnStaveNearTicks(int first, int last, const std::function<void(const Entry&)>& visit) const {
    if (last < first) return;
    if (first < 0) {
        ForEachNearTicks(first, last, visit);
        return;
    }
    // From the first tick's lowest step to the last tick's highest: one window of keys.
    const auto to = zt::MakeSortKey(last, 127);
    for (auto it = m_entries.lower_bound(zt::MakeSortKey(first, 0)); it != m_entries.end() && it->first <= to; ++it) {
        visit(it->second);
    }
}

NoteList::Entry NoteList::FindAtTick(int tick, const Predicate& predicate) const {
    Entry found;
    VisitKeysNearTicks(tick, tick, [&](const Entry& entry) {
        if (!predicate(entry)) return true;
        found = entry;
        return false;
    });
    return found;
}

std::vector<NoteList::Entry> NoteList::EntriesInTickRange(int first, int last) const {
    std::vector<Entry> entries;
    if (last < first) return entries;
    VisitKeysNearTicks(first, last, [&](const Entry& entry) {
        const auto* object = AsNotationObject(entry.get());
        if (object && object->GetTick() >= first && object->GetTick() <= last) entries.push_back(entry);
        return true;
    });
    return entries;
}

void NoteList::VisitKeysNearTicks(int first, int last, const std::function<bool(const Entry&)>& visit) const {
    // Keys are tick × 200 + stave step + 300 modulo 2^64, and a stave step is a 16-bit number:
    // the keys of the ticks lie in one window, split in two where it wraps past zero.
    const std::int64_t low = std::int64_t{first} * 200 + std::numeric_limits<std::int16_t>::min() + 300;
    const std::int64_t high = std::int64_t{last} * 200 + std::numeric_limits<std::int16_t>::max() + 300;
    const auto walk = [&](zt::SortKey from, zt::SortKey to) {
        for (auto it = m_entries.lower_bound(from); it != m_entries.end() && it->first <= to; ++it) {
            if (!visit(it->second)) return false;
        }
        return true;
    };
    const auto key = [](std::int64_t value) { return static_cast<zt::SortKey>(value); };
    if (low >= 0 || high < 0) {
        walk(key(low), key(high));
        return;
    }
    if (walk(0, key(high))) walk(key(low), std::numeric_limits<zt::SortKey>::max());
}

NoteList::Entry NoteList::Add(const Entry& object, int mode) {
    // A plain pointer: the caller holds the object, and a load adds tens of thousands.
    auto* incoming = AsNotationObject(object.get());
    if (!incoming) return nullptr;
    if (mode != 2) {
        Attach(object);
        return object;
    }
    const auto found = FindAtTick(incoming->GetTick(),
                                  [&incoming](const Entry& entry) { return incoming->IsSameTickTypeAndStave(entry); });
    if (!found) {
        Attach(object);
        return object;
    }
    auto existing = std::dynamic_pointer_cast<MusicObjectImpl>(found);
    if (!existing) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("notelist", 124) << " converting IPersistable to MusicObjectImpl";
        return nullptr;
    }
    existing->BuildUndoObject();
    incoming->SetId(existing->GetId());
    existing->RestoreBaseUndoData(*incoming);
    return existing;
}

NoteList::Entries::iterator NoteList::Find(const Entry& object) {
    auto same = [&object](const auto& item) { return item.second == object; };
    // By its id: many entries may share a key (the beams do), and an object's key may have
    // changed since it was filed (a connector's follows its notes).
    Entries::iterator filed = m_entries.end();
    int count = 0;
    m_ids.ForEachOf(object->GetId(), [&](Entries::iterator indexed) {
        if (!same(*indexed)) return;
        filed = indexed;
        ++count;
    });
    if (count == 1) return filed;
    // Not filed under its id, or filed twice: the first by its key, else by a walk.
    auto [first, last] = m_entries.equal_range(object->GetSortKey());
    auto it = std::find_if(first, last, same);
    if (it != last) return it;
    return std::find_if(m_entries.begin(), m_entries.end(), same);
}

NoteList::Entries::const_iterator NoteList::Find(const Entry& object) const {
    return const_cast<NoteList*>(this)->Find(object);
}

int NoteList::Detach(const Entry& object, int deleteMode) {
    if (!object) return 0;
    const bool recording = m_undoFlag && m_undoManager && m_undoManager->IsEnabled();
    if (recording) {
        if (auto* notation = AsNotationObject(object.get())) notation->DetachAttachments();
        if (deleteMode == 0) ShowMessage(kDetachNoDeleteMessage);
    }
    auto it = Find(object);
    if (it == m_entries.end()) return 0;
    // Keep the object alive through the notice and the record even when the list held the
    // last reference.
    const Entry keep = it->second;
    FireAction(static_cast<int>(zt::ActionType::Removed), keep);
    // Recorded while the object still stands among its key's entries: undo puts it back there.
    if (recording) {
        if (auto undoable = AsUndoable(keep)) m_undoManager->GetUndo().AddRemoved(undoable);
    }
    EraseEntry(it);
    return 1;
}

const NoteList::LongRunOrder& NoteList::LongRun(zt::SortKey key) const {
    if (const auto found = m_runs.find(key); found != m_runs.end()) return found->second;
    auto& entries = const_cast<NoteList*>(this)->m_entries;
    auto& run = m_runs[key];
    for (auto it = entries.lower_bound(key); it != entries.end() && it->first == key; ++it) run.PushBack(it);
    return run;
}

int NoteList::RankOf(const Entry& object) const {
    if (!object) return -1;
    const auto it = const_cast<NoteList*>(this)->Find(object);
    if (it == m_entries.end()) return -1;
    const zt::SortKey key = it->first;
    if (m_runs.empty() || !m_runs.contains(key)) {
        // Counted back from the entry to the first of its key: mostly one step to an entry of
        // another key, where a search for the key's first entry from the root would cross a
        // long list's levels (each undo record of a change asks this of the changed object).
        int rank = 0;
        for (auto at = it; at != m_entries.begin() && rank < kLongRun && std::prev(at)->first == key; --at) ++rank;
        if (rank < kLongRun) return rank;
    }
    return static_cast<int>(LongRun(key).RankOf(it));
}

void NoteList::MoveToRank(const Entry& object, int rank) {
    const auto it = Find(object);
    if (it == m_entries.end() || rank < 0) return;
    const zt::SortKey key = it->first;
    if (RankOf(it->second) == rank) return;
    Entry keep = it->second;
    EraseEntry(it);
    auto place = m_entries.lower_bound(key);
    if (rank >= kLongRun || (!m_runs.empty() && m_runs.contains(key))) {
        const auto& run = LongRun(key);
        const auto at = static_cast<std::size_t>(rank);
        if (!run.empty()) place = at < run.size() ? run.At(at) : std::next(run.Back());
    } else {
        for (int step = 0; step < rank && place != m_entries.end() && place->first == key; ++step) ++place;
    }
    EmplaceEntry(place, key, std::move(keep));
}

bool NoteList::Contains(const Entry& object) const {
    return object && Find(object) != m_entries.end();
}

NoteList::Entry NoteList::FindIf(const Predicate& predicate) const {
    for (const auto& [key, entry] : m_entries) {
        if (predicate(entry)) return entry;
    }
    return nullptr;
}

NoteList::Entry NoteList::FindLastIf(const Predicate& predicate) const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (predicate(it->second)) return it->second;
    }
    return nullptr;
}

namespace {

constexpr int kAfterTouchType = 20;
constexpr int kOrnamentType = 14;
constexpr int kRestCountType = 74;
constexpr int kOrnamentCountType = 75;

// Types 74 and 75 split the ornaments by glyph: rests, and everything else. An ornament that
// cannot tell its glyph counts with the other ornaments.
bool CountsAsOrnamentOfType(const zt::IPersistable& entry, int objectType) {
    if (entry.GetObjectType() != kOrnamentType) return false;
    const auto* ornament = dynamic_cast<const zt::IGlyphObject*>(&entry);
    const bool rest = ornament && zt::IsRestGlyph(ornament->GetGlyphCode());
    return objectType == kRestCountType ? rest : !rest;
}

bool PassesFilters(const NoteList::Entry& entry, const std::shared_ptr<Stave>& stave,
                   const std::shared_ptr<Track>& track) {
    if (!stave && !track) return true;
    auto notation = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
    if (!notation) return false;
    if (stave && notation->GetStave() != stave) return false;
    return !track || notation->GetTrack() == track;
}

}  // namespace

int NoteList::CountOfType(int objectType, const std::shared_ptr<Stave>& stave,
                          const std::shared_ptr<Track>& track) const {
    int count = 0;
    for (const auto& [key, entry] : m_entries) {
        if (!entry || !PassesFilters(entry, stave, track)) continue;
        if (objectType == kAfterTouchType) {
            if (const auto* note = dynamic_cast<const zt::INote*>(entry.get())) count += note->GetAfterTouchCount();
        } else if (objectType == kRestCountType || objectType == kOrnamentCountType) {
            if (CountsAsOrnamentOfType(*entry, objectType)) ++count;
        } else if (entry->GetObjectType() == objectType) {
            ++count;
        }
    }
    return count;
}

namespace {

zt::IBeam* AsBeamEntry(const NoteList::Entry& entry) {
    auto* notation = entry && entry->GetObjectType() == zt::BeamObjectType ? AsNotationObject(entry.get()) : nullptr;
    return notation ? notation->AsBeamInterface() : nullptr;
}

void LogShortBeam(const NoteList::Entry& entry, const zt::IBeam& beam, int notes) {
    const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
    BOOST_LOG_TRIVIAL(error) << zt::LogAt("notelist", notes == 1 ? 496 : 501) << " FixBeams beam id " << entry->GetId()
                             << (notes == 1 ? " attached to only one note " : " has no attachments ")
                             << " pitch left " << beam.GetLeftEnd() << " right " << beam.GetRightEnd() << " beat "
                             << (object ? object->GetTick() : -1);
}

}  // namespace

int NoteList::FixBeams() {
    int erased = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        auto* beam = AsBeamEntry(it->second);
        const int notes = beam ? beam->CountLiveNotes() : 2;
        if (notes >= 2) {
            ++it;
            continue;
        }
        LogShortBeam(it->second, *beam, notes);
        it = EraseEntry(it);
        ++erased;
    }
    return erased;
}

int NoteList::EraseBeams(std::span<const Entry> beams) {
    int erased = 0;
    for (const auto& entry : beams) {
        auto* beam = AsBeamEntry(entry);
        if (!beam) continue;
        const auto it = Find(entry);
        if (it == m_entries.end()) continue;
        LogShortBeam(entry, *beam, beam->CountLiveNotes());
        EraseEntry(it);
        ++erased;
    }
    return erased;
}

void NoteList::TranslateNotePatches() {
    if (!m_context) return;
    const auto table = m_context->GetRecordPatchTable();
    for (const auto& [key, entry] : m_entries) {
        auto* note = dynamic_cast<zt::INote*>(entry.get());
        if (!note) continue;
        const int patch = note->GetPatchNumber();
        // The track's patch (0xFFFF) and anything past the table have nothing to map to.
        if (patch < 0 || patch >= static_cast<int>(table.size())) continue;
        note->SetPatch(table[static_cast<std::size_t>(patch)] & 0xFFFF);
    }
}

int NoteList::GetLastEndTime() const {
    // Plain pointers: a shared one costs two atomic counts for each of a long song's objects.
    const MusicObjectImpl* last = nullptr;
    int lastEnd = 0;
    for (const auto& [key, entry] : m_entries) {
        const auto* notation = AsNotationObject(entry.get());
        if (!notation) continue;
        const int end = notation->GetEndTick();
        if (!last || end > lastEnd) {
            last = notation;
            lastEnd = end;
        }
    }
    return lastEnd;
}

int NoteList::GetFirstTime() const {
    if (m_entries.empty()) return 0;
    auto first = std::dynamic_pointer_cast<MusicObjectImpl>(m_entries.begin()->second);
    return first ? first->GetTick() : 0;
}

int NoteList::GetLastTime() const {
    if (m_entries.empty()) return 0;
    const auto* last = AsNotationObject(m_entries.rbegin()->second.get());
    return last ? last->GetTick() : 0;
}

std::unique_ptr<NoteList> CreateNoteList(const zt::ModelServices& services) {
    return std::make_unique<NoteList>(services);
}
