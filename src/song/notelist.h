#pragma once
// A song's ordered object list: entries keyed by tick × 200 + stave step + 300, equal keys
// in the order of attaching. Attaching and detaching announce the object and write undo
// records.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/modelservices.h"
#include "core/nodepool.h"
#include "core/resourceids.h"
#include "core/sortkey.h"
#include "song/idindex.h"
#include "song/runorder.h"
#include "song/displayobject.h"

class MusicObjectImpl;
class Stave;
class Track;

namespace zt {
class IContext;
class IOctaveLine;
class INotifier;
class IPersistable;
class IUndoManager;
}  // namespace zt

class NoteList {
public:
    using Entry = std::shared_ptr<zt::IPersistable>;
    using Entries = std::pmr::multimap<zt::SortKey, Entry>;
    using Predicate = std::function<bool(const Entry&)>;

    static constexpr int kDetachNoDeleteMessage = zt::ids::kDetachNoDeleteString;

    NoteList(const zt::ModelServices& services);
    NoteList(const NoteList&) = delete;
    NoteList& operator=(const NoteList&) = delete;
    // Deselects every selected entry before releasing them.
    virtual ~NoteList();

    // Mode 2 merges into a listed object of the same tick, type and stave; every other mode
    // attaches. Answers the object now in the list, empty for an object that is not a
    // notation object.
    virtual Entry Add(const Entry& object, int mode);
    // Answers the id given, 0 when the object already had one.
    virtual int Attach(const Entry& object);
    // Attaching in two steps, for a load's many objects: Prepare does what Attach does but
    // the filing (the id, the notice, the undo record) while the new object is at hand, and
    // AttachRuns files the prepared objects together, as Attach would have one after the
    // other, run after run (equal keys in that order). A load gathers each track's objects
    // as a run: they come nearly in order, and the runs are filed in one walk along the list
    // instead of a search from the root for each. Until then the objects are announced but
    // not in the list: nothing may look for them there meanwhile.
    struct Waiting {
        zt::SortKey key;
        Entry object;
    };
    using Run = std::vector<Waiting>;
    [[nodiscard]] Waiting Prepare(Entry object);
    // Takes the objects out of the runs.
    void AttachRuns(std::span<Run> runs);
    // Room in the id index for count entries more, for a load that knows about how many it
    // brings: the index then grows once rather than step by step.
    void ReserveIds(std::size_t count) { m_ids.Reserve(m_ids.Size() + count); }

    // Answers 1 when removed, 0 when not found. Delete mode 2 is the undoable detach.
    int Detach(const Entry& object, int deleteMode);
    bool Contains(const Entry& object) const;
    Entry FindIf(const Predicate& predicate) const;
    // The first entry, in list order, that may lie at the tick (its key is the tick's for some
    // stave step) and meets the predicate: a look at the entries near the tick's key, not a
    // walk of the list.
    Entry FindAtTick(int tick, const Predicate& predicate) const;
    // Visits the notes of the stave at the tick (kind Note), in list order, until visit answers
    // false (it must not change the list): a look-up of the chord's own keys, where the keys of
    // one tick for every stave step reach over 163 ticks of keys either side.
    void ForEachNoteAt(int tick, const Stave& stave, const std::function<bool(const Entry&)>& visit) const;
    // Visits the ticks from first to last (both included) at which the stave holds notes,
    // rising (falling when backward), until visit answers false: the stave's own chords in
    // time order, where a walk of the list passes every stave's objects between them.
    void ForEachNoteTick(const Stave& stave, int first, int last, bool backward,
                         const std::function<bool(int)>& visit) const;
    // Visits the ornaments of the stave (rests, dynamics, fermatas, kind Ornament) whose tick
    // lies from first to last, both included, in tick order (those of one tick in no set
    // order): a look-up of the stave's own, where a walk of the keys near the ticks passes
    // every stave's objects.
    void ForEachOrnamentNear(const Stave& stave, int first, int last,
                             const std::function<void(const Entry&)>& visit) const;
    // Visits at least every entry from the first tick to the last without going through the
    // whole list; it may visit entries of nearby ticks too, which the caller skips.
    void ForEachNearTicks(int first, int last, const std::function<void(const Entry&)>& visit) const;
    // The same for the entries whose stave step lies from 0 to 127, where the music of a stave
    // stands: a narrower walk, for a caller that looks for the signs near a stave's lines.
    void ForEachOnStaveNearTicks(int first, int last, const std::function<void(const Entry&)>& visit) const;
    // The notation objects whose tick lies from first to last, both included, in list order:
    // a walk of the keys of those ticks only.
    std::vector<Entry> EntriesInTickRange(int first, int last) const;
    // The entry of this id (the first in list order when several share it); empty for none.
    Entry FindById(int id) const;
    Entry FindLastIf(const Predicate& predicate) const;
    // Stave and track, when given, filter by that very object. Type 20 counts the after-touch
    // points of the notes, 74 the rests among the ornaments and 75 the other ornaments (by
    // their glyph, zt::IGlyphObject).
    int CountOfType(int objectType, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track) const;
    // Gives every note the patch the record patch table maps its patch to; a note playing
    // with its track's patch, or with a patch outside the table, keeps it.
    void TranslateNotePatches();
    int GetLastEndTime() const;
    // Erases the beams that join fewer than two notes, silently and without undo records, as
    // a loaded song may hold them; answers how many went.
    int FixBeams();
    // The same for the beams given, which the caller knows to join fewer than two notes: no
    // walk of the list. Answers how many of them were in it.
    int EraseBeams(std::span<const Entry> beams);
    // 0 for an empty list.
    int GetFirstTime() const;
    // The start of the list's last entry, the latest; 0 for an empty list.
    int GetLastTime() const;
    // The display objects of the entries up to the end of the page in view (of one track when
    // given), in list order: entries without a stave, and those whose stave is shown and
    // lies on the page's current line. None without a current line.
    zt::DisplayObjectList GetPageDisplayObjects(const std::shared_ptr<Track>& track) const;
    // The same for the entries from tick first to last, both included.
    zt::DisplayObjectList GetDisplayObjectsInRange(const std::shared_ptr<Track>& track, int first, int last) const;
    // The entries GetDisplayObjectsInRange makes objects of, of every track given, in one walk:
    // for each track (by its place in the span) its own in list order. A walk for each track
    // would pass every entry of the page once per track.
    using ObjectsOfTracks = std::vector<std::vector<std::shared_ptr<MusicObjectImpl>>>;
    ObjectsOfTracks EntriesInRangeByTrack(std::span<const std::shared_ptr<Track>> tracks, int first, int last) const;

    // The object's place among the entries that share its key (0 the first), -1 when not
    // listed; and a move to such a place, which announces nothing: only the order changes.
    [[nodiscard]] int RankOf(const Entry& object) const;
    void MoveToRank(const Entry& object, int rank);
    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }
    // Where a walk of the entries from the tick on starts: no entry of the tick lies before it,
    // though entries of the ticks just before may follow it (keys of near ticks interleave).
    Entries::const_iterator FromTick(int tick) const { return m_entries.lower_bound(zt::MakeSortKey(tick, -300)); }
    int size() const { return static_cast<int>(m_entries.size()); }
    bool empty() const { return m_entries.empty(); }

    // Grows with every entry filed or erased, so that what is derived from the entries knows
    // when to derive it again.
    [[nodiscard]] std::uint64_t GetFilings() const { return m_filings; }

    // The octave lines of the list (8va and 8vb), in list order: gathered at the first ask and
    // kept while no octave line is filed or erased (a line's new tick files it again), so that
    // the octave over one note is no walk of the list, nor are the asks of an edit that files
    // notes anew. The caller reads each line's stave, end and shift from the line itself.
    struct OctaveLineEntry {
        const MusicObjectImpl* object;
        const zt::IOctaveLine* line;
    };
    [[nodiscard]] const std::vector<OctaveLineEntry>& OctaveLineEntries() const;

    bool GetUndoFlag() const { return m_undoFlag; }
    void SetUndoFlag(bool flag) { m_undoFlag = flag; }

protected:
    // A list belongs to a song, which holds shares of the notifier and the undo manager past
    // the lists it owns, so neither pointer outlives its service.
    zt::ContextLink m_context;
    zt::INotifier* m_notifier;
    zt::IUndoManager* m_undoManager;
    bool m_undoFlag = true;
    // The entries' tree nodes: a long song has tens of thousands of them, which this keeps
    // close together and hands back in one go when the list goes.
    zt::NodePool m_nodes;
    // Erasing from m_entries must go through EraseEntry, which keeps the attach cursor valid.
    Entries m_entries{&m_nodes};

    Entries::iterator EraseEntry(Entries::iterator it);
    // Files the object under its key in m_entries and in the id index: the only way in.
    Entries::iterator EmplaceEntry(Entries::const_iterator hint, zt::SortKey key, Entry object);

private:
    // Visits, in list order, the notation objects from tick first to last on the current line
    // whose stave is shown there (or who have none); nothing without a current line.
    void ForEachOnCurrentLine(int first, int last, const std::function<void(const Entry&, MusicObjectImpl&)>& visit) const;
    // Where an entry of this key goes: after every entry of an equal or lower key.
    Entries::iterator AttachPosition(zt::SortKey key);
    // The same for a key not below the one last filed before `from`, walking on from there.
    Entries::iterator AttachPositionFrom(Entries::iterator from, zt::SortKey key);
    void RecordAttached(const Entry& object);
    // The next object id for an object without one; 0 when it has one.
    static int GiveId(const Entry& object);
    Entries::iterator Find(const Entry& object);
    // Visits, in key order, the entries whose keys may belong to a tick from first to last,
    // until visit answers false.
    void VisitKeysNearTicks(int first, int last, const std::function<bool(const Entry&)>& visit) const;
    Entries::const_iterator Find(const Entry& object) const;
    // The entries of a run of one key in list order, kept from the first ask on as the run
    // changes, so that a rank is no walk of a long run (Auto Layout files every beam under one
    // key).
    struct EntryHash {
        std::size_t operator()(Entries::iterator it) const noexcept { return std::hash<const void*>()(&*it); }
    };
    using LongRunOrder = RunOrder<Entries::iterator, EntryHash>;
    const LongRunOrder& LongRun(zt::SortKey key) const;
    void FireAction(int actionType, const Entry& object) const;
    void ShowMessage(int stringId) const;

    // The entry attached last, end() for none: loads attach in rising order within each
    // track, so the next position is usually a few steps on from here.
    Entries::iterator m_lastAttached = m_entries.end();
    // Each entry by its id, so that a lookup by id is no walk: the id an entry had when filed
    // (an object keeps its id while listed).
    IdIndex<Entries::iterator> m_ids;
    std::uint64_t m_filings = 0;
    // The long runs asked for a rank, by key (see LongRun).
    mutable std::unordered_map<zt::SortKey, LongRunOrder> m_runs;
    // The listed notes by their tick and stave, in list order: a chord's few entries, where a
    // score's staves share their ticks and steps; and the ornaments of each stave by tick.
    // Kept as entries are filed and erased; built again after a listed note or ornament
    // changed its stave.
    struct TickAndStave {
        int tick;
        const void* stave;
        friend bool operator==(const TickAndStave&, const TickAndStave&) = default;
    };
    struct TickAndStaveHash {
        std::size_t operator()(const TickAndStave& at) const noexcept;
    };
    struct NoteIndex {
        std::unordered_map<TickAndStave, std::vector<Entries::iterator>, TickAndStaveHash> chords;
        // The ticks of each stave's chords, in time order.
        std::unordered_map<const void*, std::set<int>> ticks;
        std::unordered_map<const void*, std::multimap<int, Entries::iterator>> ornaments;
        std::uint64_t staveChanges = 0;
        bool built = false;
    };
    mutable NoteIndex m_notes;
    mutable std::vector<OctaveLineEntry> m_octaveLines;
    // The octave lines filed or erased so far, and their count when the lines were gathered
    // (none before the first ask).
    std::uint64_t m_octaveLineFilings = 0;
    mutable std::uint64_t m_octaveLinesGathered = ~std::uint64_t{0};
    const NoteIndex& Notes() const;
    void IndexNote(Entries::iterator it);
    void UnindexNote(Entries::iterator it);
    // Drops the index, to be built again at the next look-up.
    void ForgetNotes();
};

std::unique_ptr<NoteList> CreateNoteList(const zt::ModelServices& services);
