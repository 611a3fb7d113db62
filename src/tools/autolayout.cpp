#include "tools/autolayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/fetchahead.h"
#include "core/icontext.h"
#include "core/iselectable.h"
#include "core/iselectlist.h"
#include "core/ledgerlines.h"
#include "core/logsource.h"
#include "core/notelengths.h"
#include "core/quantiserequest.h"
#include "core/tones.h"
#include "dlg/autolayoutdlg.h"
#include "notation/clef.h"
#include "notation/ornament.h"
#include "notation/tempomap.h"
#include "notes/accidentalrule.h"
#include "notes/beam.h"
#include "notes/note.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/tieimpl.h"
#include "notes/triplet.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/iendofsong.h"
#include "song/keysiglist.h"
#include "song/listtype.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt {

namespace {

constexpr int kStepCount = 256;

// The lists whose chosen objects the layout gathers and lays out.
bool IsLaidOutList(int listType) {
    return listType == kNoteListType || listType == kExtrasListType;
}

struct RestChoice {
    int glyph;
    std::int16_t displayPitch;
};

// The rest that writes a gap of that many ticks; glyph 0 for one too short to write.
RestChoice RestForSize(int size, int c) {
    if (size >= 4 * c) return {kSemibreveRestGlyph, 37};
    if (size >= 2 * c) return {114, 35};
    if (size >= c) return {116, 31};
    if (size >= c / 2) return {117, 31};
    if (size >= c / 4) return {118, 31};
    if (size >= c / 8) return {119, 31};
    if (size >= c / 16) return {120, 31};
    return {0, 0};
}

// The dotted rest that writes a gap of that many ticks, a dotted value: a silent dotted beat of
// compound time (a dotted crotchet of 6/8), or the half of a bar of 12/8 (a dotted minim).
RestChoice DottedRestForSize(int size, int c) {
    const RestChoice plain = RestForSize(2 * size / 3, c);
    if (plain.glyph == 0) return plain;
    for (int glyph = kFirstRestGlyph; glyph <= kLastRestGlyph; ++glyph)
        if (RestGlyphLength(glyph, c) == size) return {glyph, plain.displayPitch};
    return {0, 0};
}

// The nearest multiple of the grid, halves rounding up.
int ToGrid(int value, int grid) {
    const int shifted = value + grid / 2;
    return shifted - shifted % grid;
}

bool InStepTable(int tone) {
    return tone >= 0 && tone < kStepCount;
}

std::shared_ptr<MusicObjectImpl> AsObject(const std::shared_ptr<ITieable>& link) {
    return std::dynamic_pointer_cast<MusicObjectImpl>(link);
}

// The run's tuplets while a run lasts on this thread. A tuplet that opens with rests links
// none of the notes before its last: a walk of notes learns of it only here.
thread_local const AutoLayout::TupletSpans* t_runTuplets = nullptr;

class RunTupletsInForce {
public:
    explicit RunTupletsInForce(const AutoLayout::TupletSpans& spans) : m_before(t_runTuplets) { t_runTuplets = &spans; }
    ~RunTupletsInForce() { t_runTuplets = m_before; }
    RunTupletsInForce(const RunTupletsInForce&) = delete;
    RunTupletsInForce& operator=(const RunTupletsInForce&) = delete;

private:
    const AutoLayout::TupletSpans* m_before;
};

// The beams a run before wrote, held while a run lasts on this thread: their notes are read as
// the notes of no beam until the beaming.
thread_local const AutoLayout::HeldBeams* t_heldBeams = nullptr;

class RunHeldBeamsInForce {
public:
    explicit RunHeldBeamsInForce(const AutoLayout::HeldBeams& beams) : m_before(t_heldBeams) { t_heldBeams = &beams; }
    ~RunHeldBeamsInForce() { t_heldBeams = m_before; }
    RunHeldBeamsInForce(const RunHeldBeamsInForce&) = delete;
    RunHeldBeamsInForce& operator=(const RunHeldBeamsInForce&) = delete;

private:
    const AutoLayout::HeldBeams* m_before;
};

// Whether the note stands in a beam that writes it: one that is not held for the beaming.
bool BeamedAsWritten(const MusicObjectImpl& note) {
    // The link itself, asked for every note of a walk: no count taken.
    const auto& beam = note.LinkAt(LinkSet::BeamLink);
    return beam && !(t_heldBeams && t_heldBeams->contains(beam.get()));
}

// The beam that writes the note, or none: a held beam's notes read as the notes of no beam.
std::shared_ptr<ITieable> WrittenBeamOf(const Note& note) {
    return BeamedAsWritten(note) ? note.GetBeam() : nullptr;
}

// Whether the note's stem goes up as it stands: a held beam's notes by their own stems, as
// the notes of no beam.
bool StemUpAsWritten(const Note& note) {
    const auto& beam = note.LinkAt(LinkSet::BeamLink);
    if (beam && t_heldBeams && t_heldBeams->contains(beam.get())) return note.GetStemDirection() == Note::kStemUp;
    return note.IsStemUp();
}

// The tick of the last object of the tuplet that the note starts, or of the run's tuplet that
// holds it; -1 when neither.
int TupletEndTick(const MusicObjectImpl& note) {
    const auto* tuplet = dynamic_cast<const IConnector*>(note.GetTripletRight().get());
    if (!tuplet && t_runTuplets) return AutoLayout::LastTickOfTupletHolding(*t_runTuplets, note);
    const auto last = tuplet ? tuplet->GetToNote() : nullptr;
    return last ? last->GetTick() : -1;
}

// Of the kind asked, the working set's object as its class; null for any other.
template <typename Class>
Class* OfKind(const AutoLayout::WorkingEntry& entry) {
    return entry.kind == Class::kKind ? static_cast<Class*>(entry.object) : nullptr;
}

// The addresses of a long song's laid-out objects, asked once for each entry of the selection:
// one block of slots, where a node for each would take and hand back as many small blocks and
// lie scattered beyond the caches.
class AddressSet {
public:
    explicit AddressSet(std::size_t count) {
        // At most three quarters full, so that a search stops within a few slots.
        while ((std::size_t{1} << m_bits) * 3 < count * 4) ++m_bits;
        m_slots.assign(std::size_t{1} << m_bits, nullptr);
    }
    void Insert(const void* address) {
        std::size_t at = Slot(address);
        while (m_slots[at] && m_slots[at] != address) at = (at + 1) & (m_slots.size() - 1);
        m_slots[at] = address;
    }
    [[nodiscard]] bool Contains(const void* address) const {
        for (std::size_t at = Slot(address); m_slots[at]; at = (at + 1) & (m_slots.size() - 1)) {
            if (m_slots[at] == address) return true;
        }
        return false;
    }

private:
    [[nodiscard]] std::size_t Slot(const void* address) const {
        constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(address) * kSpread) >> (64 - m_bits));
    }

    unsigned m_bits = 4;
    std::vector<const void*> m_slots;
};

// A walk's notes in order, each fetched whole a few notes ahead: a track's notes lie between
// the other tracks' notes of the same bars.
auto FetchingNotes(AutoLayout::Walk notes) {
    // Kept by value: the span is this call's own.
    return FetchingAhead(std::move(notes), sizeof(Note), [](const Note* note) { return note; });
}

// A list's entries in order, the fields of each object that the layout asks of every one of
// them (its kind, flags, marks, tick, track and stave) fetched a few entries ahead.
auto FetchingEntries(const NoteList& list) {
    return FetchingAhead(list, sizeof(MusicObjectImpl), [](const auto& entry) { return entry.second.get(); });
}

// The same for the working set's objects, or only those of one kind where a step reads no other.
auto FetchingWorking(const std::vector<AutoLayout::WorkingEntry>& working, std::optional<int> kind = std::nullopt) {
    return FetchingAhead(working, sizeof(MusicObjectImpl), [kind](const AutoLayout::WorkingEntry& entry) {
        return !kind || entry.kind == *kind ? entry.object : nullptr;
    });
}

// The walks' notes, taken in list order with the stave and track of each, then placed walk by
// walk in one block: where a vector for each walk grows in steps, copying its notes each time.
class WalkGatherer {
public:
    explicit WalkGatherer(std::size_t expected) { m_found.reserve(expected); }

    void Add(Note* note, const Stave* stave, const Track* track) {
        const auto [at, added] = m_keys.try_emplace({stave, track}, static_cast<std::uint32_t>(m_keys.size()));
        m_found.push_back({note, at->second});
    }

    // The walks in stave-list then track-list order; notes of a stave or track that is not
    // listed belong to none.
    AutoLayout::Walks Finish(ISong& song) {
        AutoLayout::Walks result;
        if (!song.GetStaveList() || !song.GetTrackList()) return result;
        constexpr std::uint32_t kUnplaced = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> rank(m_keys.size(), kUnplaced);
        std::uint32_t ranked = 0;
        for (const auto& stave : *song.GetStaveList()) {
            for (const auto& track : *song.GetTrackList()) {
                const auto found = m_keys.find({stave.get(), track.get()});
                if (found != m_keys.end() && rank[found->second] == kUnplaced) rank[found->second] = ranked++;
            }
        }
        std::vector<std::size_t> starts(ranked + 1, 0);
        for (const auto& [note, walk] : m_found) {
            if (rank[walk] != kUnplaced) ++starts[rank[walk] + 1];
        }
        for (std::size_t walk = 1; walk < starts.size(); ++walk) starts[walk] += starts[walk - 1];
        result.notes.resize(starts.back());
        std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
        for (const auto& [note, walk] : m_found) {
            if (rank[walk] != kUnplaced) result.notes[next[rank[walk]]++] = note;
        }
        m_found = {};
        result.walks.reserve(ranked);
        const std::span<Note* const> all(result.notes);
        for (std::size_t walk = 0; walk < ranked; ++walk)
            result.walks.push_back(all.subspan(starts[walk], starts[walk + 1] - starts[walk]));
        return result;
    }

private:
    struct Found {
        Note* note;
        std::uint32_t walk;
    };
    std::map<std::pair<const Stave*, const Track*>, std::uint32_t> m_keys;
    std::vector<Found> m_found;
};

}  // namespace

// The song's bar and beat answers, each asked of the global list once per tick or bar: the
// staves of a score share their ticks, and the run changes no time signature.
class BarsAndBeats {
public:
    BarsAndBeats(const GlobalList& globals, int crotchet) : m_globals(globals), m_crotchet(crotchet) {}

    int TimeToBar(int tick) {
        return Remember(m_bars, tick, [this](int at) { return m_globals.TimeToBar(at, m_crotchet); });
    }
    int BarToTime(int bar) {
        return Remember(m_barStarts, bar, [this](int at) { return m_globals.BarToTime(at, m_crotchet); });
    }
    int GetBarLengthAt(int tick) {
        return Remember(m_barLengths, tick, [this](int at) { return m_globals.GetBarLengthAt(at, m_crotchet); });
    }
    int GetBeatLengthAt(int tick) {
        return Remember(m_beatLengths, tick, [this](int at) { return m_globals.GetBeatLengthAt(at, m_crotchet); });
    }
    // The span one beam joins: the beat, but a dotted crotchet where the bar is counted in threes
    // of quavers (3/8, 6/8, 9/8, 12/8) or smaller values, and a crotchet in other bars of them.
    int GetBeamGroupLengthAt(int tick) {
        const int beat = GetBeatLengthAt(tick);
        if (beat <= 0 || beat >= m_crotchet) return beat;
        const int bar = GetBarLengthAt(tick);
        if (bar % (3 * beat) == 0) return 3 * beat;
        return bar % m_crotchet == 0 ? m_crotchet : beat;
    }
    // Where the beam group holding the tick ends. A bar of an odd number of quavers (or smaller
    // values) that threes do not fill is beamed as dancers count it: 5/8 as 3+2, 7/8 as 2+2+3,
    // and longer ones in twos closed by a three.
    int GetBeamGroupEndAt(int tick) {
        const int length = GetBeamGroupLengthAt(tick);
        if (length <= 0) return tick + 1;
        const int barStart = BarToTime(TimeToBar(tick));
        const int bar = GetBarLengthAt(tick);
        int end = barStart;
        if (length < m_crotchet && bar % length == 0 && bar / length >= 5 && bar % (3 * length) != 0) {
            const int count = bar / length;
            for (int left = count; end <= tick && left > 0;) {
                const int size = (count == 5 && left == count) || left == 3 ? 3 : 2;
                end += size * length;
                left -= size;
            }
            if (end > tick) return end;
        }
        while (end <= tick) end += length;
        return end;
    }

private:
    template <typename Ask>
    static int Remember(std::unordered_map<int, int>& answers, int key, Ask ask) {
        const auto found = answers.find(key);
        if (found != answers.end()) return found->second;
        return answers.emplace(key, ask(key)).first->second;
    }

    const GlobalList& m_globals;
    int m_crotchet;
    std::unordered_map<int, int> m_bars, m_barStarts, m_barLengths, m_beatLengths;
};

int AutoLayout::BarAt(int tick) const {
    return m_meter->TimeToBar(tick);
}

int AutoLayout::BarStartTime(int bar) const {
    return m_meter->BarToTime(bar);
}

int AutoLayout::BeamGroupAt(int tick) const {
    return m_meter->GetBeamGroupLengthAt(tick);
}

int AutoLayout::BeamGroupEndAt(int tick) const {
    return m_meter->GetBeamGroupEndAt(tick);
}

AutoLayout::AutoLayout(const std::shared_ptr<ISong>& song, int crotchet, const DurationNameTable& durationNames,
                       const dlg::AutoLayoutArgs* options, bool allowDoubleDots, RestCreator restCreator)
    : m_song(song),
      m_durationNames(durationNames),
      m_options(options),
      m_allowDoubleDots(allowDoubleDots),
      m_restCreator(std::move(restCreator)),
      m_crotchet(crotchet) {}

AutoLayout::~AutoLayout() = default;

std::shared_ptr<IAutoLayout> CreateAutoLayout(const std::shared_ptr<ISong>& song, int crotchet,
                                              const DurationNameTable& durationNames,
                                              const dlg::AutoLayoutArgs* options, bool allowDoubleDots,
                                              RestCreator restCreator) {
    return std::make_shared<AutoLayout>(song, crotchet, durationNames, options, allowDoubleDots,
                                        std::move(restCreator));
}

RestCreator MakeSongRestCreator(IContext& context) {
    return [&context](const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int tick,
                      std::int16_t displayPitch, int glyph) {
        const auto song = context.GetSong();
        if (!song) return;
        // An ornament keeps its display pitch where a note keeps its step.
        auto rest = CreateOrnament(zt::ModelServices{&context, song, context.GetNotifier(), context.GetUndoManager()},
                                   track, stave, tick, displayPitch, glyph, 0);
        rest->AddToSongList(0);
        rest->SetFlagBits();
    };
}

void AutoLayout::ConnectProgress(ProgressSlot slot) {
    if (slot) m_progress.push_back(std::move(slot));
}

void AutoLayout::Announce(const std::string& text) const {
    for (const auto& slot : m_progress) slot(text);
}

std::shared_ptr<ISong> AutoLayout::LockSong(int line) const {
    auto song = m_song.lock();
    if (!song) BOOST_LOG_TRIVIAL(error) << zt::LogAt("autolayout", line) << " attempting to lock song";
    return song;
}

int AutoLayout::Run() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !m_options) return 0;
    const dlg::AutoLayoutArgs& options = *m_options;
    // The run changes no time signature, and asks bars and beats for every note it writes.
    std::optional<GlobalList::MeterHold> meterHold;
    if (const GlobalList* globals = song->GetGlobalList()) {
        meterHold.emplace(*globals, m_crotchet);
        m_meter = std::make_unique<BarsAndBeats>(*globals, m_crotchet);
    }
    const int endBefore = EndOfLastBar(*song);
    const RunTupletsInForce tuplets(m_tupletSpans);
    const RunHeldBeamsInForce held(m_heldBeams);
    // Signs an earlier run wrote without orienting stems are not this run's to raise.
    m_signs.clear();
    ClearMarks();
    MarkSelection();
    RememberPitches();
    if (options.AutoBeam) ReleaseBeams();
    if (options.ConcatenateNotes) {
        Announce("Concatenating tied notes...");
        // The merging only takes objects out, of the song and the selection at once: the
        // marks still are the selection, with nothing to gather again.
        ConcatenateTiedNotes();
    }
    // Two strokes of one key at once are one head before any grid moves them: a repeated
    // note that the quantising brings onto its neighbour's place is not one of them.
    if (options.AutoSplit) MergeUnisonStrokes(true);
    FindTupletSpans();
    RememberWrittenNotes(options.DotsOrTiesIndex == 0);
    RememberHeldValues();
    SmartQuantiseRequest request;
    request.automatic = options.AutoResolution;
    request.grid = m_durationNames.FindDuration(options.Resolution);
    request.dotsOrTies = options.DotsOrTiesIndex;
    request.staccato = options.StaccatoIndex;
    if (options.AudioQuantise) {
        Announce("Audio quantising...");
        song->AudioQuantiseSelection(request, m_crotchet);
    }
    if (options.VisualQuantise) {
        Announce("Visual quantising...");
        WriteTrills(request);
        FindGraceNotes();
        WriteTuplets(request);
        song->VisualQuantiseSelection(request, m_crotchet);
        GatherWorkingSet(false);
        WriteGraceNotes();
        TieOverFromTuplets();
    }
    if (options.AutoSplit) {
        Announce("Splitting overlapping notes...");
        // A piece the quantising carried past the sound into the next note's place is dropped
        // before it is read as part of a chord with that note, which would be cut at its end.
        if (options.VisualQuantise && DropSilentTails()) GatherWorkingSet(false);
        // Drum strokes first: cut at the next stroke, they leave no overlap to split or voice.
        if (WriteDrumStrokes()) GatherWorkingSet(false);
        if (WriteRolledChords()) GatherWorkingSet(false);
        CutNotesHeldIntoTheNext();
        if (SeparateVoices()) GatherWorkingSet(false);
        if (MergeUnisonStrokes(false)) GatherWorkingSet(false);
        if (WriteRingingNotes()) GatherWorkingSet(false);
        if (WriteLetRingNotes()) GatherWorkingSet(false);
        if (WriteNotesPlayedShort()) GatherWorkingSet(false);
        WriteSweepEnds();
        if (SplitOverlappingNotes()) GatherWorkingSet(false);
    }
    // Quantising alone can carry a note's tie past where it is heard to end, as the splitting can.
    if ((options.VisualQuantise || options.AutoSplit) && DropSilentTails()) GatherWorkingSet(false);
    if ((options.VisualQuantise || options.AutoSplit) && WriteNotesAtTheBeats()) GatherWorkingSet(false);
    // Once the voices are decided, each of them one line: a beat halved in one voice is halved
    // in its line, not in the notes of two lines.
    if (options.VisualQuantise && WriteDuplets()) GatherWorkingSet(false);
    // Once every cut is made, before the octave lines, which write notes an octave from their
    // pitch and keep their sound.
    KeepPitches();
    if (options.AutoRest) {
        Announce("Clearing old rests...");
        ClearOldRests();
        Announce("Generating new rests...");
        GenerateRests();
    }
    if (options.AutoOrient) {
        Announce("Setting stem orientations...");
        // Where the notes stand on the stave decides their stems: the clefs come first.
        ChangeClefsForPassages();
        ChangeClefsForShortPassages();
        WriteOctaveLines();
        SetStemOrientations();
    }
    if (options.AutoFlip) {
        Announce("Flipping note heads...");
        FlipNoteHeads();
    }
    if (options.AutoAccident) {
        Announce("Setting note accidentals...");
        SetAccidentals();
    }
    if (options.AutoBeam) {
        Announce("Beaming notes...");
        BeamNotes();
    }
    // The passage laid out stays selected, new rests and beams included, and the marks go:
    // other operations use the same bit. Setting the beams' stems reads no mark and adds,
    // takes out or selects nothing.
    GatherWorkingSet(true);
    // Without a selection to make anew, the objects that left are taken out of it here.
    DropLeavingFromSelection();
    if (options.AutoBeam && options.AutoOrient) {
        Announce("Setting beam orientations...");
        SetBeamOrientations();
    }
    if (options.AutoOrient) {
        RaiseSignsOverUpwardStems();
        SetTupletSides();
        SetSlurSides();
        SetChordTieSides();
    }
    EndWithTheLastBar(*song, endBefore);
    m_meter.reset();
    m_written.clear();
    m_voiceTracks.clear();
    m_voiceStems.clear();
    m_walks.reset();
    m_working.reset();
    m_tupletSpans.clear();
    m_pitches.clear();
    m_heldBeams.clear();
    return 0;
}

// The song's end

int AutoLayout::EndOfLastBar(const ISong& song) const {
    const NoteList* notes = song.GetNoteList();
    if (!notes || !m_meter) return -1;
    int lastEnd = 0;
    for (const auto& [key, entry] : *notes) {
        if (entry->GetObjectType() != Note::ObjectType) continue;
        if (const auto* note = dynamic_cast<const Note*>(entry.get())) lastEnd = std::max(lastEnd, note->GetEndTick());
    }
    return lastEnd > 0 ? m_meter->BarToTime(m_meter->TimeToBar(lastEnd - 1) + 1) : -1;
}

void AutoLayout::EndWithTheLastBar(ISong& song, int endBefore) {
    GlobalList* globals = song.GetGlobalList();
    if (!globals || endBefore < 0 || globals->GetEndOfSongTime() != endBefore) return;
    const int endAfter = EndOfLastBar(song);
    if (endAfter <= 0 || endAfter >= endBefore) return;
    // The mark that ended the song with the bar of its last note follows that bar: a note
    // played a little past the bar line and written up to it leaves no empty bar behind.
    MusicObjectImpl* mark = nullptr;
    for (const auto& [key, entry] : *globals) {
        auto* object = dynamic_cast<MusicObjectImpl*>(entry.get());
        const auto* fields = dynamic_cast<const IEndOfSong*>(entry.get());
        if (object && fields && fields->IsEndOfSong() && object->GetTick() == endBefore) mark = object;
    }
    if (mark) mark->SetTick(endAfter);
}

// The working set

void AutoLayout::ClearMarks() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const NoteList* list : {song->GetNoteList(), song->GetExtrasList()}) {
        if (!list) continue;
        for (const auto& [key, entry] : FetchingEntries(*list)) {
            auto* object = ::AsNotationObject(entry.get());
            if (object && object->GetMarkWord() != 0) object->SetMarkWord(0);
        }
    }
}

void AutoLayout::MarkSelection() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !song->GetSelectList()) return;
    const auto address = [](const ISelectList::Entry& entry) { return entry.get(); };
    for (const auto& entry : FetchingAhead(*song->GetSelectList(), sizeof(MusicObjectImpl), address)) {
        if (auto* object = ::AsNotationObject(entry.get())) object->SetFlagBits();
    }
}

void AutoLayout::GatherWorkingSet(bool last) {
    m_walks.reset();
    m_working.reset();
    const auto song = LockSong(zt::ThisLine());
    if (!song || !song->GetSelectList() || !song->GetTrackList()) return;
    m_working.emplace();
    std::unordered_map<const Track*, std::size_t> trackIndex;
    for (const auto& track : *song->GetTrackList()) trackIndex.emplace(track.get(), trackIndex.size());
    // The members in list order with their slot in the working set's order (track, then
    // list), put in that order afterwards in the same vector: one vector of the lists' length
    // at most, where a vector for each track and list would grow in steps and hold up to
    // twice its members, and a second vector to place them in would take as much again of
    // fresh memory at the run's largest.
    std::vector<WorkingEntry>& working = *m_working;
    std::size_t listed = 0;
    for (const NoteList* list : {song->GetNoteList(), song->GetExtrasList()})
        listed += list ? static_cast<std::size_t>(list->size()) : 0;
    working.reserve(listed);
    WalkGatherer walks(last ? 0 : listed);
    const std::uint16_t kept = last ? 0u : 1u;
    // One pass over each list does all that is asked of an object while it is at hand,
    // selecting it too, as Select All does in its walk.
    std::size_t listIndex = 0;
    for (const NoteList* list : {song->GetNoteList(), song->GetExtrasList()}) {
        if (list) {
            for (const auto& [key, entry] : FetchingEntries(*list)) {
                auto* object = ::AsNotationObject(entry.get());
                if (!object) continue;
                const int kind = object->GetKind();
                const bool walked = !last && listIndex == 0 && kind == Note::kKind;
                const bool selected = object->IsSelected();
                const std::uint16_t word = object->GetMarkWord();
                const bool isMarked = (word & 1u) != 0;
                const Track* track = isMarked || (walked && selected) ? object->GetTrackLink().lock().get() : nullptr;
                const auto found = isMarked ? trackIndex.find(track) : trackIndex.end();
                const bool member = found != trackIndex.end();
                if (member) {
                    if (word != kept) object->SetMarkWord(kept);
                    if (!selected) object->MarkSelected();
                    working.push_back({object, kind, static_cast<std::uint32_t>(2 * found->second + listIndex)});
                } else if (word != 0) {
                    object->SetMarkWord(0);
                }
                if (walked && (selected || member)) {
                    auto* note = static_cast<Note*>(object);
                    walks.Add(note, note->GetStave().get(), track);
                }
            }
        }
        ++listIndex;
    }
    // Placed by slot, in list order within each: each entry's place from the count of each
    // slot, then every entry moved along the cycles of places, each move settling one.
    std::vector<std::uint32_t> starts(2 * trackIndex.size() + 1, 0);
    for (const auto& member : working) ++starts[member.place + 1];
    for (std::size_t slot = 1; slot < starts.size(); ++slot) starts[slot] += starts[slot - 1];
    for (auto& member : working) member.place = starts[member.place]++;
    for (std::size_t at = 0; at < working.size(); ++at) {
        while (working[at].place != at) std::swap(working[at], working[working[at].place]);
    }
    if (last) {
        ISelectList& selection = *song->GetSelectList();
        // Chosen objects of the other lists (time and key signatures, tempi) are not laid out:
        // they stay chosen, in the list as by their flag, and lose the mark the start gave them.
        // A note or extra that is not laid out left the song on the way (a note the quantising
        // replaced by its pieces keeps its flag): it goes with the rest.
        std::vector<std::shared_ptr<ISelectable>> kept;
        for (const auto& entry : selection) {
            if (!entry->IsSelected()) continue;
            const auto* object = ::AsNotationObject(entry.get());
            if (object && IsLaidOutList(object->GetListType())) continue;
            kept.push_back(entry);
        }
        // Those few are looked for among the members, not the members among the selection: a
        // set of a long song's members would take megabytes of fresh memory at the run's
        // largest, for an answer that is nearly always no.
        if (!kept.empty()) {
            AddressSet candidates(kept.size());
            for (const auto& entry : kept) candidates.Insert(entry.get());
            AddressSet members(kept.size());
            for (const auto& member : *m_working) {
                const auto* address = static_cast<const ISelectable*>(member.object);
                if (candidates.Contains(address)) members.Insert(address);
            }
            std::erase_if(kept, [&members](const auto& entry) { return members.Contains(entry.get()); });
        }
        for (const auto& entry : kept) {
            auto* object = ::AsNotationObject(entry.get());
            if (object && object->GetMarkWord() != 0) object->SetMarkWord(0);
        }
        selection.Discard();
        selection.Reserve(m_working->size() + kept.size());
        for (const auto& member : *m_working)
            selection.Append(std::static_pointer_cast<ISelectable>(member.object->GetSelf()));
        for (auto& entry : kept) selection.Append(entry);
        // The objects that left are in neither.
        m_leavingSelection.clear();
    } else {
        m_walks = walks.Finish(*song);
    }
}

void AutoLayout::RemoveObject(MusicObjectImpl& object) {
    object.MarkDeselected();
    // Held until the step ends, when the selection and the working set let it go.
    m_leavingSelection.push_back(object.GetSelf());
    object.RemoveFromSongList(2);
}

void AutoLayout::DropLeavingFromSelection() {
    if (m_leavingSelection.empty()) return;
    // Asked for each entry of a long selection: one block of slots, not a node for each.
    AddressSet leaving(m_leavingSelection.size());
    for (const auto& object : m_leavingSelection) leaving.Insert(static_cast<const ISelectable*>(object.get()));
    if (m_working) {
        std::erase_if(*m_working, [&leaving](const WorkingEntry& entry) {
            return leaving.Contains(static_cast<const ISelectable*>(entry.object));
        });
    }
    if (const auto song = LockSong(zt::ThisLine()); song && song->GetSelectList()) {
        song->GetSelectList()->DiscardIf(
            [&leaving](const ISelectList::Entry& entry) { return leaving.Contains(entry.get()); });
    }
    m_leavingSelection.clear();
}

const std::vector<AutoLayout::WorkingEntry>& AutoLayout::Working(ISong& song) {
    if (!m_working) {
        m_working.emplace();
        if (const auto* selection = song.GetSelectList()) {
            m_working->reserve(static_cast<std::size_t>(selection->size()));
            for (const auto& entry : *selection) {
                if (auto* object = ::AsNotationObject(entry.get())) m_working->push_back({object, object->GetKind()});
            }
        }
    }
    return *m_working;
}

// Walks

void AutoLayout::ForEachWalk(ISong& song, const std::function<void(Walk notes)>& walk) {
    if (!m_walks) m_walks = CollectWalks(song);
    for (const Walk notes : m_walks->walks) walk(notes);
}

AutoLayout::Walks AutoLayout::CollectWalks(ISong& song) const {
    if (!song.GetNoteList()) return {};
    WalkGatherer walks(static_cast<std::size_t>(song.GetNoteList()->size()));
    for (const auto& [key, entry] : *song.GetNoteList()) {
        // The kind names the class: no cast across the hierarchy for each of the song's notes.
        if (entry->GetKind() != Note::kKind) continue;
        auto* note = static_cast<Note*>(entry.get());
        if (!note->IsSelected()) continue;
        walks.Add(note, note->GetStave().get(), note->GetTrackLink().lock().get());
    }
    return walks.Finish(song);
}

// The step on the stave's middle line under the clef in force at the tick. The clef in force
// can change only at the tick of an object of the key signature list, which the run leaves
// alone, so each stave's answer is asked once for each stretch between two such ticks.
int AutoLayout::MiddleLine(const Stave& stave, int tick) const {
    const auto ask = [&stave](int at) { return 2 * stave.GetClefOffsetAt(at) + 35; };
    if (tick == -1) return ask(tick);
    if (m_clefChanges.empty()) {
        m_clefChanges.push_back(std::numeric_limits<int>::min());
        const auto song = m_song.lock();
        if (const NoteList* keys = song ? song->GetKeySigList() : nullptr) {
            for (const auto& [key, entry] : *keys) {
                if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get())) {
                    m_clefChanges.push_back(object->GetTick());
                }
            }
        }
        std::sort(m_clefChanges.begin(), m_clefChanges.end());
        m_clefChanges.erase(std::unique(m_clefChanges.begin(), m_clefChanges.end()), m_clefChanges.end());
    }
    auto& lines = m_middleLines[&stave];
    if (lines.empty()) lines.resize(m_clefChanges.size());
    const auto stretch = static_cast<std::size_t>(std::upper_bound(m_clefChanges.begin(), m_clefChanges.end(), tick) -
                                                  m_clefChanges.begin() - 1);
    auto& line = lines[stretch];
    if (!line) line = ask(tick);
    return *line;
}

// Concatenating tied notes

void AutoLayout::ConcatenateTiedNotes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& [object, kind, place] : FetchingWorking(Working(*song), Note::kKind)) {
        // A note tied on to none has nothing to merge: only the others are looked up in the list.
        if (kind != Note::kKind || !object->GetTieRight() || !object->IsInSongList()) continue;
        const auto first = std::static_pointer_cast<Note>(object->GetSelf());
        for (;;) {
            const auto tie = AsObject(first->GetTieRight());
            auto* join = dynamic_cast<IConnector*>(tie.get());
            if (!join) break;
            const auto next = std::dynamic_pointer_cast<Note>(join->GetToNote());
            if (!next) break;
            const int firstEnd = HeardEndOf(*first);
            if (firstEnd != next->GetTick() + next->GetPlayStartOffset() || first->GetTone() != next->GetTone()) break;
            if (IsWrittenTie(*first, *next)) break;
            first->SetDuration(first->GetDuration() + next->GetDuration() + next->GetDurationOffset(),
                               m_allowDoubleDots ? 1 : 0);
            AbsorbTiedNote(*first, *tie, *next);
        }
    }
    DropLeavingFromSelection();
}

void AutoLayout::AbsorbTiedNote(Note& first, MusicObjectImpl& tie, Note& next) {
    const auto onward = next.GetTieRight();
    // The absorbed note and the tie that led to it leave the song; the note would otherwise
    // sound and show twice.
    first.SetTieRight(nullptr);
    next.SetTieLeft(nullptr);
    if (auto* join = dynamic_cast<IConnector*>(&tie)) {
        join->SetFromNote(nullptr);
        join->SetToNote(nullptr);
    }
    RemoveObject(tie);
    next.SetTieRight(nullptr);
    if (auto* onwardJoin = dynamic_cast<IConnector*>(onward.get())) {
        onwardJoin->SetFromNote(first.GetSelf());
        first.SetTieRight(onward);
    }
    RemoveObject(next);
}

// Notes written on the grid

bool AutoLayout::IsWrittenTie(const Note& first, const Note& next) const {
    // Out of a tuplet's end or into its start, the tie joins two rhythms that no one value
    // writes.
    if (first.GetTripletLeft() || first.GetTripletRight() || next.GetTripletLeft() || next.GetTripletRight())
        return true;
    if (!m_options || !m_meter) return false;
    const bool dotted = m_options->DotsOrTiesIndex == 0;
    if (!IsWrittenOnTheGrid(first, dotted) || !IsWrittenOnTheGrid(next, dotted)) return false;
    if (m_meter->TimeToBar(first.GetTick()) != m_meter->TimeToBar(next.GetTick())) return true;
    return !IsOneNoteValue(first.GetDuration() + next.GetDuration(), m_crotchet, dotted);
}

void AutoLayout::RememberWrittenNotes(bool dotted) {
    m_written.clear();
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& entry : Working(*song)) {
        // Held by share: a note the quantising replaces must not lend its address to a piece.
        if (const auto* note = OfKind<Note>(entry); note && IsWrittenOnTheGrid(*note, dotted))
            m_written.emplace(note, std::static_pointer_cast<Note>(entry.object->GetSelf()));
    }
}

void AutoLayout::RememberHeldValues() {
    m_heldValues.clear();
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& entry : Working(*song)) {
        const auto* note = OfKind<Note>(entry);
        if (!note || note->IsGraceNote() != 0 || note->GetPlayStartOffset() != 0 || note->GetDurationOffset() >= 0 ||
            note->GetTieLeft() || note->GetTieRight())
            continue;
        const int written = note->GetDuration();
        const int heard = written + note->GetDurationOffset();
        if (heard > 0 && 4 * heard >= 3 * written && IsOneNoteValue(written, m_crotchet, true))
            m_heldValues.emplace(PitchPlace{note->GetStave().get(), note->GetTick(), note->GetPitch()}, written);
    }
}

bool AutoLayout::IsWrittenOnTheGrid(const Note& note, bool dotted) const {
    return IsWrittenOnGrid(note.GetTick() + note.GetPlayStartOffset(), note.GetDuration() + note.GetDurationOffset(),
                           m_crotchet, dotted);
}

// Trills

namespace {

// A trill alternates its two pitches four times at least, each note following the last
// within a sextuplet semiquaver and no longer: faster than any written run of semiquavers.
constexpr int kTrillChanges = 4;
constexpr int kTrillStepsPerCrotchet = 6;
// The trill sign's display pitch: three steps over the top line at least, three over a head
// with a downward stem, eight over one whose stem goes up.
constexpr int kTrillAboveStave = 42;
constexpr int kTrillOverHead = 3;
constexpr int kTrillOverStem = 8;
constexpr int kOverBeam = 5;
// The signs of a mordent (with its stroke) and of a short trill, whose quick notes follow each
// other within a tenth of a crotchet: faster than written 32nds, as played.
constexpr int kOrnamentStepsPerCrotchet = 9;
constexpr int kMordentGlyph = 139;
constexpr int kShortTrillGlyph = 135;

int HeardLength(const Note& note) {
    return note.GetDuration() + note.GetDurationOffset();
}

// A played note that a trill may be made of: not written already as part of something.
bool MayTrill(const Note& note) {
    const auto track = note.GetTrack();
    return note.IsVisible() && note.IsGraceNote() == 0 && !note.GetTieLeft() && !note.GetTieRight() &&
           !note.GetTripletLeft() && !note.GetTripletRight() && note.GetTripletNote() == 0 && !BeamedAsWritten(note) &&
           (!track || track->IsEditable());
}

}  // namespace

std::vector<AutoLayout::Trill> AutoLayout::FindTrills(Walk notes) const {
    std::vector<Trill> trills;
    const int step = m_crotchet / kTrillStepsPerCrotchet;
    std::vector<bool> taken(notes.size(), false);
    std::vector<std::size_t> chain;
    for (std::size_t first = 0; first < notes.size(); ++first) {
        if (taken[first] || !MayTrill(*notes[first]) || HeardLength(*notes[first]) > step) continue;
        chain.assign(1, first);
        // The next note of the chain starts within a step of the last, where the last ends or
        // after, on the other pitch: a neighbour a semitone or a tone away, then the first again.
        for (std::size_t last = first;;) {
            const Note& at = *notes[last];
            const int expected = chain.size() >= 2 ? notes[chain[chain.size() - 2]]->GetPitch() : -1;
            std::optional<std::size_t> next;
            for (std::size_t k = last + 1; k < notes.size(); ++k) {
                const Note& candidate = *notes[k];
                const int gap = HeardStartOf(candidate) - HeardStartOf(at);
                if (gap > step) break;
                if (gap <= 0 || taken[k] || HeardLength(candidate) > step || !MayTrill(candidate)) continue;
                const int interval = std::abs(candidate.GetPitch() - at.GetPitch());
                const bool partner = expected >= 0 ? candidate.GetPitch() == expected : interval == 1 || interval == 2;
                if (partner && HeardStartOf(candidate) >= HeardStartOf(at) + HeardLength(at) - step / 2) {
                    next = k;
                    break;
                }
            }
            if (!next) break;
            chain.push_back(*next);
            last = *next;
        }
        if (chain.size() < kTrillChanges + 1) {
            if (auto ornament = ShortOrnamentAt(notes, chain, taken)) {
                for (const Note* note : ornament->run)
                    taken[static_cast<std::size_t>(std::find(notes.begin(), notes.end(), note) - notes.begin())] = true;
                trills.push_back(std::move(*ornament));
            }
            continue;
        }
        Trill trill{nullptr, {}};
        for (const std::size_t k : chain) {
            taken[k] = true;
            trill.run.push_back(notes[k]);
        }
        // The main note is the lower: a trill goes to the note above.
        const int main = std::min(trill.run[0]->GetPitch(), trill.run[1]->GetPitch());
        trill.written = *std::find_if(trill.run.begin(), trill.run.end(),
                                      [main](const Note* note) { return note->GetPitch() == main; });
        trills.push_back(std::move(trill));
    }
    return trills;
}

std::optional<AutoLayout::Trill> AutoLayout::ShortOrnamentAt(Walk notes, const std::vector<std::size_t>& chain,
                                                              const std::vector<bool>& taken) const {
    // The main note, the one below and the main note held (a mordent), or the note above, the
    // main note, the note above and the main note held (a short trill); each quick note a 32nd
    // triplet or shorter, faster than a written figure of 32nds.
    const int quick = (m_crotchet + kOrnamentStepsPerCrotchet - 1) / kOrnamentStepsPerCrotchet;
    const std::size_t count = chain.size();
    if (count != 2 && count != 3) return std::nullopt;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = chain[k];
        const int start = HeardStartOf(*notes[at]);
        const bool alone = (at == 0 || HeardStartOf(*notes[at - 1]) != start) &&
                           (at + 1 >= notes.size() || HeardStartOf(*notes[at + 1]) != start);
        if (!alone || HeardLength(*notes[at]) > quick) return std::nullopt;
        if (k > 0 && start - HeardStartOf(*notes[chain[k - 1]]) > quick) return std::nullopt;
    }
    // A quick note just before the run makes it part of a longer figure: the note above, the
    // main note, the one below, then the main note held is a turn played as grace notes.
    if (const std::size_t first = chain.front(); first > 0) {
        const Note& lead = *notes[first - 1];
        const int gap = HeardStartOf(*notes[first]) - HeardStartOf(lead);
        if (gap > 0 && gap <= quick && HeardLength(lead) <= quick) return std::nullopt;
    }
    // The sounding pitch reads the bar's signs before the note: asked once the lengths pass.
    if (notes[chain[0]]->GetPitch() <= notes[chain[1]]->GetPitch()) return std::nullopt;
    const std::size_t last = chain.back();
    if (last + 1 >= notes.size()) return std::nullopt;
    const std::size_t at = last + 1;
    Note& held = *notes[at];
    const int gap = HeardStartOf(held) - HeardStartOf(*notes[last]);
    if (taken[at] || !MayTrill(held) || gap <= 0 || gap > quick || HeardLength(held) <= quick ||
        (at + 1 < notes.size() && HeardStartOf(*notes[at + 1]) == HeardStartOf(held)) ||
        held.GetPitch() != notes[chain[count - 2]]->GetPitch())
        return std::nullopt;
    Trill ornament{&held, {}, count == 2 ? kMordentGlyph : kShortTrillGlyph};
    for (const std::size_t k : chain) ornament.run.push_back(notes[k]);
    ornament.run.push_back(&held);
    return ornament;
}

void AutoLayout::WriteTrills(const SmartQuantiseRequest& request) {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !m_meter || !request.automatic) return;
    std::vector<Trill> trills;
    ForEachWalk(*song, [&](Walk notes) {
        auto found = FindTrills(notes);
        std::move(found.begin(), found.end(), std::back_inserter(trills));
    });
    bool wrote = false;
    for (const Trill& trill : trills) wrote = WriteTrill(trill, request) || wrote;
    if (!wrote) return;
    DropLeavingFromSelection();
    m_walks.reset();
    m_working.reset();
}

bool AutoLayout::WriteTrill(const Trill& trill, const SmartQuantiseRequest& request) {
    const Note& last = *trill.run.back();
    const int start = HeardStartOf(*trill.run.front());
    const int end = HeardStartOf(last) + HeardLength(last);
    // On the grid the quantising gives a played onset: a semiquaver's at most.
    const int grid = m_crotchet / 4;
    const int tick = SnapToGrid(start, grid);
    const int length = std::max(grid, SnapToGrid(end, grid) - tick);
    const bool dotted = request.dotsOrTies == 0;
    // A run that one value in its bar cannot write stays as it was played.
    if (!IsOneNoteValue(length, m_crotchet, dotted) || tick + length > m_meter->BarToTime(m_meter->TimeToBar(tick) + 1))
        return false;
    Note& written = *trill.written;
    const int heardStart = HeardStartOf(written);
    const int heard = HeardLength(written);
    written.MoveToTick(tick);
    written.SetDuration(length, m_allowDoubleDots ? 1 : 0);
    written.SetPlayStartOffset(heardStart - tick);
    written.SetDurationOffset(heard - length);
    // Written as it stands: out of the quantising, back in the layout after it by its mark.
    written.MarkDeselected();
    m_leavingSelection.push_back(written.GetSelf());
    for (Note* note : trill.run) {
        if (note == &written) continue;
        note->SetHidden(true);
        note->MarkDeselected();
        note->SetMarkWord(0);
        m_leavingSelection.push_back(note->GetSelf());
    }
    if (m_restCreator) {
        const auto stave = written.GetStave();
        // Over the stave, and over the note where it stands higher: clear of an upward stem, and
        // of the beam a note shorter than a crotchet may rise to from it.
        const int step = 35 + written.GetTone() - (stave ? MiddleLine(*stave, tick) : 35);
        const int overStem = kTrillOverStem + (length < m_crotchet ? kOverBeam : 0);
        const int above = std::max(kTrillAboveStave, step + (step > 35 ? kTrillOverHead : overStem));
        m_restCreator(written.GetTrack(), stave, tick, static_cast<std::int16_t>(above), trill.glyph);
        m_signs.push_back({std::static_pointer_cast<Note>(written.GetSelf()), stave, tick, trill.glyph, length});
    }
    return true;
}

void AutoLayout::RaiseSignsOverUpwardStems() {
    const auto signs = std::move(m_signs);
    m_signs.clear();
    const auto song = LockSong(zt::ThisLine());
    if (!song || !song->GetNoteList()) return;
    for (const auto& [note, stave, tick, glyph, length] : signs) {
        if (!note || !stave || !note->IsInSongList() || !note->IsStemUp()) continue;
        const int step = 35 + note->GetTone() - MiddleLine(*stave, tick);
        const int clear = step + kTrillOverStem + (length < m_crotchet ? kOverBeam : 0);
        for (auto it = song->GetNoteList()->FromTick(tick); it != song->GetNoteList()->end(); ++it) {
            const auto* object = dynamic_cast<const MusicObjectImpl*>(it->second.get());
            if (!object) continue;
            if (object->GetTick() > tick) break;
            auto* sign = dynamic_cast<Ornament*>(it->second.get());
            if (!sign || sign->GetGlyph() != glyph || sign->GetStave() != stave) continue;
            if (sign->GetTone() < clear) sign->SetTone(static_cast<std::int16_t>(clear));
            break;
        }
    }
}

// Grace notes

namespace {

// A grace note stands two spacings before its main note.
constexpr int kGraceLeadSpacings = 2;

// The note that writes a played note after the quantising: the note itself, or the first of the
// tied pieces that took its place, on its step at its snapped onset.
const Note* WrittenNoteOf(const ISong& song, const Note& played, int onset, int crotchet) {
    if (played.IsInSongList()) return &played;
    const NoteList* list = song.GetNoteList();
    if (!list) return nullptr;
    const Note* nearest = nullptr;
    // Before the song's start a tick would sort after every note: the search starts at 0.
    for (auto it = list->FromTick(std::max(0, onset - crotchet / 4)); it != list->end(); ++it) {
        const auto* note = dynamic_cast<const Note*>(it->second.get());
        if (!note) continue;
        if (note->GetTick() > onset + crotchet / 4) break;
        if (note->GetTone() != played.GetTone() || note->GetStave() != played.GetStave() ||
            note->GetTrack() != played.GetTrack() || note->GetTieLeft() || !note->IsVisible())
            continue;
        if (!nearest || std::abs(note->GetTick() - onset) < std::abs(nearest->GetTick() - onset)) nearest = note;
    }
    return nearest;
}

// A grace note a step from its main note; a leap of up to an octave only where it is played
// nearer its main note than three quarters of a demisemiquaver: a short note a leap away at
// about a demisemiquaver's spacing is a written demisemiquaver.
bool LeadsAsAGrace(int interval, int gap, int crotchet) {
    if (interval >= 1 && interval <= 2) return true;
    return interval > 2 && interval <= 12 && 4 * gap <= 3 * (crotchet / 8);
}

// A group of grace notes is two or three; more is a run of the rhythm, or a trill's.
constexpr std::size_t kLongestGraceGroup = 3;
// Its notes follow each other within a twelfth of a crotchet, and within a sixth of the values
// around them (the main note's length, the time the note before holds): 64ths after a dotted
// semiquaver are a written figure.
constexpr int kGraceStepsPerCrotchet = 12;
constexpr int kGraceStepsPerValue = 6;

// A note struck less than this many milliseconds before the next is quicker than a player
// counts a written value: a 32nd at 136 crotchets a minute lasts 55. Played so in the place of
// a dotted figure's last note, it is a grace note, its time taken from the note before.
constexpr int kQuickestCountedNote = 55;

// Whether a played onset stands on a place of the semiquaver or the triplet quaver grid.
bool OnAGridPlace(int tick, int crotchet) {
    const int near = crotchet / 24;
    for (const int grid : {crotchet / 4, crotchet / 6}) {
        const int off = ((tick % grid) + grid) % grid;
        if (off <= near || grid - off <= near) return true;
    }
    return false;
}

// Whether a short note is the last of a dotted figure with the note before it, as a double-dotted
// quaver and a 32nd, or a dotted semiquaver and a 32nd (or a double-dotted one and a 64th) are
// written: the note before struck on the grid of the figure's halves and held up to the short
// note (three quarters of the way at least: a staccato lets go sooner), the short note a 32nd
// (or 64th) before the next note, and the next note struck where the figure's plain value (a
// crotchet, a quaver) ends. An acciaccatura comes after a rest or a note let go, or off these
// places.
bool EndsADottedFigure(int beforeStart, int beforeHeard, int shortStart, int nextStart, int crotchet) {
    const int near = crotchet / 24;
    const int exact = crotchet / 48;
    const int lead = shortStart - beforeStart;
    if (lead <= 0 || 4 * beforeHeard < 3 * lead) return false;
    struct Figure {
        int value;
        int last;
    };
    for (const auto [value, last] : {Figure{crotchet, crotchet / 8}, Figure{crotchet / 2, crotchet / 8},
                                     Figure{crotchet / 2, crotchet / 16}}) {
        const int half = value / 2;
        const int off = ((beforeStart % half) + half) % half;
        if (std::min(off, half - off) > near || std::abs(nextStart - beforeStart - value) > near) continue;
        if (std::abs(nextStart - shortStart - last) <= exact) return true;
    }
    return false;
}

}  // namespace

// The number of notes, from the walk's note at first, that are a group of grace notes before
// the note after them, or 0. Each is alone at its onset, a step or a leap of up to an octave
// from the next, no longer than a 32nd, struck just after the one before; the main note is
// alone on a place of the grid and a semiquaver long at least, and the note before the group no
// quick one: a fast run's or a tremolo's notes come after others as quick.
std::size_t AutoLayout::GraceGroupAt(Walk notes, std::size_t first) const {
    const int shortest = m_crotchet / 8;
    if (HeardLength(*notes[first]) > shortest) return 0;
    for (std::size_t count = 2; count <= kLongestGraceGroup; ++count) {
        const std::size_t at = first + count;
        if (at >= notes.size()) return 0;
        const Note& main = *notes[at];
        if (HeardLength(main) < m_crotchet / 4 ||
            (at + 1 < notes.size() && HeardStartOf(*notes[at + 1]) == HeardStartOf(main)))
            continue;
        // The values around the group: the main note's length, and the time from the note
        // before to the group, which the group takes from that note's written value.
        int around = HeardLength(main);
        if (first > 0) {
            const Note& before = *notes[first - 1];
            const int lead = HeardStartOf(*notes[first]) - HeardStartOf(before);
            if (lead <= shortest || HeardLength(before) <= shortest) return 0;
            around = std::min(around, lead);
        }
        const int quick = std::min(m_crotchet / kGraceStepsPerCrotchet, (around - 1) / kGraceStepsPerValue);
        bool group = true;
        for (std::size_t k = first; k < at && group; ++k) {
            const Note& grace = *notes[k];
            const Note& next = *notes[k + 1];
            const int gap = HeardStartOf(next) - HeardStartOf(grace);
            const int interval = std::abs(next.GetPitch() - grace.GetPitch());
            group = gap > 0 && gap <= quick && HeardLength(grace) > 0 && HeardLength(grace) <= shortest &&
                    interval >= 1 && interval <= 12 && MayTrill(grace);
        }
        if (group && OnAGridPlace(HeardStartOf(main), m_crotchet) && MayTrill(main)) return count;
    }
    return 0;
}

void AutoLayout::FindGraceNotes() {
    m_graces.clear();
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    const int shortest = m_crotchet / 8;
    const int step = m_crotchet / kTrillStepsPerCrotchet;
    ForEachWalk(*song, [&](Walk notes) {
        // Asked in tick order along the walk: each question goes on from the last.
        std::optional<TempoMap> tempo;
        if (!notes.empty() && song->GetGlobalList())
            tempo.emplace(notes.front()->GetContext(), song->GetGlobalList(), 0);
        for (std::size_t k = 0; k + 1 < notes.size(); ++k) {
            if (const std::size_t count = GraceGroupAt(notes, k); count > 0) {
                const auto main = std::static_pointer_cast<Note>(notes[k + count]->GetSelf());
                for (std::size_t i = 0; i < count; ++i) {
                    Note& grace = *notes[k + i];
                    m_graces.push_back({std::static_pointer_cast<Note>(grace.GetSelf()), main,
                                        static_cast<int>(count - i), static_cast<int>(count)});
                    grace.MarkDeselected();
                    grace.SetMarkWord(0);
                    m_leavingSelection.push_back(grace.GetSelf());
                }
                k += count;
                continue;
            }
            Note& grace = *notes[k];
            Note& main = *notes[k + 1];
            // Each alone at its onset: a chord's note is no grace note, nor a chord its main note.
            // A short note after another as short is part of a written figure (a pair of 32nds).
            const bool alone = (k == 0 || (HeardStartOf(*notes[k - 1]) != HeardStartOf(grace) &&
                                           HeardLength(*notes[k - 1]) > shortest)) &&
                               (k + 2 >= notes.size() || HeardStartOf(*notes[k + 2]) != HeardStartOf(main));
            const int gap = HeardStartOf(main) - HeardStartOf(grace);
            // The main note a semiquaver long at least, up to the next onset where it is let go
            // early (a staccato quaver played at less than half): a quick note of a run is none.
            int span = HeardLength(main);
            for (std::size_t next = k + 2; next < notes.size(); ++next) {
                if (const int start = HeardStartOf(*notes[next]); start > HeardStartOf(main)) {
                    span = std::max(span, start - HeardStartOf(main));
                    break;
                }
            }
            if (!alone || gap <= 0 || gap > step || HeardLength(grace) > shortest || HeardLength(main) <= shortest ||
                span < m_crotchet / 4)
                continue;
            if (k > 0 &&
                EndsADottedFigure(HeardStartOf(*notes[k - 1]), HeardLength(*notes[k - 1]), HeardStartOf(grace),
                                  HeardStartOf(main), m_crotchet) &&
                (!tempo || tempo->TickToTime(HeardStartOf(main)) - tempo->TickToTime(HeardStartOf(grace)) >=
                               kQuickestCountedNote))
                continue;
            // The sounding pitch reads the bar's signs before the note: asked last, of the few
            // pairs that pass the rest.
            const int interval = std::abs(main.GetPitch() - grace.GetPitch());
            if (!LeadsAsAGrace(interval, gap, m_crotchet) || !MayTrill(grace) || !MayTrill(main)) continue;
            m_graces.push_back({std::static_pointer_cast<Note>(grace.GetSelf()), std::static_pointer_cast<Note>(main.GetSelf())});
            grace.MarkDeselected();
            grace.SetMarkWord(0);
            m_leavingSelection.push_back(grace.GetSelf());
            ++k;
        }
    });
    if (m_graces.empty()) return;
    DropLeavingFromSelection();
    m_walks.reset();
    m_working.reset();
}

void AutoLayout::WriteGraceNotes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    std::shared_ptr<Note> previous;
    for (const auto& [grace, main, place, group] : m_graces) {
        const int onset = HeardStartOf(*grace);
        const int heard = HeardLength(*grace);
        // Where the main note is no longer found, its grace note stays as played.
        const Note* written = WrittenNoteOf(*song, *main, HeardStartOf(*main), m_crotchet);
        if (!written) {
            previous.reset();
            continue;
        }
        const int tick = written->GetTick();
        // One grace note is a crossed quaver; a group, semiquavers beamed together.
        const int value = group > 1 ? m_crotchet / 4 : m_crotchet / 2;
        grace->MoveToTick(tick);
        grace->SetDuration(value, m_allowDoubleDots ? 1 : 0);
        grace->SetPlayStartOffset(onset - tick);
        grace->SetDurationOffset(heard - value);
        grace->SetGraceNote(1);
        if (const IContext* context = grace->GetContext())
            grace->SetHorizontalOffset(-kGraceLeadSpacings * place * context->GetWidth());
        if (group > 1 && place < group && previous && previous->GetTick() == tick) {
            grace->BeamTo(previous->GetSelf(), false);
            if (const auto beam = grace->GetBeam(); place == 1 && beam) {
                // A grace note's stem goes up, a group's beam over it.
                if (auto* line = dynamic_cast<Beam*>(beam.get())) {
                    line->SetStemDirection(Note::kStemUp);
                    line->ComputeGeometry();
                }
                if (auto object = AsObject(beam)) object->SetFlagBits();
            }
        }
        previous = place > 1 ? grace : nullptr;
    }
    m_graces.clear();
}

void AutoLayout::TieOverFromTuplets() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& [note, piece] : m_tiedOver) {
        // The quantising wrote the piece anew where it moved it: the tie goes on to what took
        // its place.
        if (piece->IsInSongList() || note->GetTieRight() || !note->IsInSongList()) continue;
        const Note* written = WrittenNoteOf(*song, *piece, piece->GetTick(), m_crotchet);
        if (!written || written->GetTick() != piece->GetTick()) continue;
        auto to = std::const_pointer_cast<Note>(std::static_pointer_cast<const Note>(written->GetSelf()));
        auto tie = CreateTie(ModelServices{note->GetContext(), m_song, note->GetNotifier(), note->GetUndoManager()},
                             note->GetTrack(), note->GetStave(), note, to, 0, kToolTieExtension, kToolTieExtension,
                             kToolTieCurvature);
        if (!tie) continue;
        tie->AddToSongList(0);
        tie->SetFlagBits();
        note->SetTieRight(tie);
        to->SetTieLeft(tie);
    }
    m_tiedOver.clear();
}

// Tuplets

namespace {

// How far the onset lies from the nearest line of the grid.
int DistanceToGrid(int position, int grid) {
    const int rest = ((position % grid) + grid) % grid;
    return std::min(rest, grid - rest);
}

}  // namespace

void AutoLayout::WriteTuplets(const SmartQuantiseRequest& request) {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !m_meter) return;
    std::vector<const ISelectable*> untouched;
    std::vector<BeatNotes> beats;
    m_linesOverTuplets.clear();
    m_offBeatsSwung = request.automatic && PlaysOffBeatsSwung(*song);
    ForEachWalk(*song, [&](Walk notes) {
        int tupletEnd = -1;
        // Where the voice falls silent: after the notes before the beat, as heard.
        int heardEnd = std::numeric_limits<int>::min();
        beats.clear();
        for (Note* note : notes) {
            tupletEnd = std::max(tupletEnd, TupletEndTick(*note));
            const int noteEnd = HeardEndOf(*note);
            // A tuplet already written stays as it is: its notes stand where it puts them.
            if (note->GetTick() <= tupletEnd) {
                untouched.push_back(note);
                heardEnd = std::max(heardEnd, noteEnd);
                continue;
            }
            if (!request.automatic) continue;
            const int start = CrotchetStartOf(note->GetTick() + note->GetPlayStartOffset());
            if (beats.empty() || start != beats.back().start) beats.push_back({start, heardEnd, {}});
            heardEnd = std::max(heardEnd, noteEnd);
            if (start != std::numeric_limits<int>::min()) beats.back().notes.push_back(note);
        }
        for (std::size_t i = 0; i < beats.size(); ++i) {
            const BeatNotes& beat = beats[i];
            if (beat.notes.empty()) continue;
            // Three minims in the time of two, then three crotchets, are looked for before a
            // triplet in any of their beats. Three minims that open with a rest have their first
            // note in their second beat: a beat before, the voice struck nothing.
            const auto following = std::span<const BeatNotes>(beats).subspan(i);
            const int opening = beat.start - m_crotchet;
            if (opening >= 0 && (i == 0 || beats[i - 1].start < opening)) {
                if (const std::size_t wrote = WriteTripletOverBeats(following, opening, 4, request, untouched);
                    wrote > 0) {
                    i += wrote - 1;
                    continue;
                }
            }
            if (const std::size_t wrote = WriteTripletOverBeats(following, beat.start, 4, request, untouched);
                wrote > 0) {
                i += wrote - 1;
                continue;
            }
            if (const std::size_t wrote = WriteTripletOverBeats(following, beat.start, 2, request, untouched);
                wrote > 0) {
                i += wrote - 1;
                continue;
            }
            // Three crotchets that open with two rests have their note in their second beat.
            if (opening >= 0 && (i == 0 || beats[i - 1].start < opening)) {
                if (const std::size_t wrote = WriteTripletOverBeats(following, opening, 2, request, untouched);
                    wrote > 0) {
                    i += wrote - 1;
                    continue;
                }
            }
            if (NoteGroup tuplet = beat.notes; WriteTripletsInBeat(tuplet, beat.start, beat.silentFrom, request)) {
                untouched.insert(untouched.end(), tuplet.begin(), tuplet.end());
                continue;
            }
            if (NoteGroup half = beat.notes; WriteHalfBeatTriplet(half, beat.start, request)) {
                untouched.insert(untouched.end(), half.begin(), half.end());
                continue;
            }
            // A roll's last stroke of the beat falls a twelfth before the next beat, among the
            // notes that anticipate it.
            NoteGroup strokes = beat.notes;
            NoteGroup* next = i + 1 < beats.size() && beats[i + 1].start == beat.start + m_crotchet ? &beats[i + 1].notes
                                                                                                  : nullptr;
            const auto early = [&](const Note* note) {
                return note->GetTick() + note->GetPlayStartOffset() < beat.start + m_crotchet;
            };
            if (next) std::ranges::copy_if(*next, std::back_inserter(strokes), early);
            // The last stroke of a roll in straight 32nds that ends on the beat is that roll's,
            // struck before this beat's first place: left to the straight grid, not in the way
            // of a roll in sextuplets that starts on the beat.
            std::erase_if(strokes, [&](const Note* note) {
                return note->GetTick() + note->GetPlayStartOffset() < beat.start - m_crotchet / 24;
            });
            if (WriteDemisemiquaverSextuplets(strokes, beat.start, request)) {
                untouched.insert(untouched.end(), strokes.begin(), strokes.end());
                if (next) std::erase_if(*next, early);
            }
        }
    });
    if (untouched.empty()) return;
    // Out of the selection for the visual quantising; their marks bring them back after it.
    std::unordered_set<const ISelectable*> leaving(untouched.begin(), untouched.end());
    ISelectList* selection = song->GetSelectList();
    if (!selection) return;
    std::vector<ISelectList::Entry> staying;
    staying.reserve(static_cast<std::size_t>(selection->size()));
    for (const auto& entry : *selection) {
        if (!leaving.contains(entry.get())) staying.push_back(entry);
    }
    selection->Discard();
    for (const auto& entry : staying) selection->Append(entry);
    for (const auto& [note, piece] : m_tiedOver) selection->Append(piece);
    m_walks.reset();
    m_working.reset();
}

int AutoLayout::CrotchetStartOf(int onset) {
    // A note played a little early belongs to the beat it anticipates.
    const int probe = onset + m_crotchet / 8;
    const int barStart = m_meter->BarToTime(m_meter->TimeToBar(probe));
    const int beat = m_meter->GetBeatLengthAt(probe);
    // Triplets are looked for in crotchets of simple time only: a compound beat is in threes
    // already.
    if (beat <= 0 || beat % m_crotchet != 0 || m_meter->GetBarLengthAt(probe) % m_crotchet != 0)
        return std::numeric_limits<int>::min();
    return barStart + (probe - barStart) / m_crotchet * m_crotchet;
}

bool AutoLayout::WriteTripletsInBeat(NoteGroup& beat, int beatStart, int silentFrom,
                                     const SmartQuantiseRequest& request) {
    const int c = m_crotchet;
    if (c % 12 != 0) return false;
    // A note held while the beat's others are struck at two places or more is a line of its own
    // over or under the tuplet (a melody's quaver over triplet semiquavers): it is written whole
    // on the straight grid, and the beat's voices are told apart after, never cut to a place.
    // So is a note struck with one of the tuplet's and let go apart from it, past the next
    // place, on the straight grid between the tuplet's places (a staccato quaver played as a
    // semiquaver over them).
    const int closeness = c / 24;
    const auto onStraightGrid = [&](int tick) {
        return DistanceToGrid(tick - beatStart, c / 4) <= closeness &&
               DistanceToGrid(tick - beatStart, c / 6) > closeness;
    };
    NoteGroup lines;
    for (Note* note : beat) {
        const int start = HeardStartOf(*note);
        const int end = HeardEndOf(*note);
        int first = std::numeric_limits<int>::max();
        int last = std::numeric_limits<int>::min();
        bool partedFrom = false;
        for (const Note* other : beat) {
            const int onset = HeardStartOf(*other);
            if (onset > start + closeness && onset < end - closeness) {
                first = std::min(first, onset);
                last = std::max(last, onset);
            }
            partedFrom = partedFrom || (other != note && std::abs(onset - start) <= closeness &&
                                        HeardEndOf(*other) < end - closeness);
        }
        const bool heldOver = first <= last && last - first > closeness;
        const bool struckApart =
            first <= last && partedFrom && DistanceToGrid(start - beatStart, c / 4) <= closeness && onStraightGrid(end);
        if (heldOver || struckApart) lines.push_back(note);
    }
    NoteGroup tuplet;
    std::ranges::copy_if(beat, std::back_inserter(tuplet),
                         [&lines](const Note* note) { return std::ranges::find(lines, note) == lines.end(); });
    if (tuplet.empty() || !WriteTripletsOf(tuplet, beatStart, silentFrom, request)) return false;
    for (Note* note : lines) m_linesOverTuplets.push_back(std::static_pointer_cast<Note>(note->GetSelf()));
    beat = std::move(tuplet);
    return true;
}

bool AutoLayout::WriteTripletsOf(const NoteGroup& beat, int beatStart, int silentFrom,
                                 const SmartQuantiseRequest& request) {
    const int c = m_crotchet;
    const int slack = VisualQuantiseSlack(request.staccato, c);
    // Each onset's distance to the straight grid that the quantising would give the note, and
    // to the triplet grid of the same fineness (thirds of the crotchet for notes of a
    // semiquaver's grid, sixths for shorter ones); every note pays a margin for the triplet,
    // so that the straight grid wins all but a clear case.
    const int margin = c / 48;
    int straight = 0;
    int triplet = 0;
    bool sixths = false;
    for (const Note* note : beat) {
        const int position = note->GetTick() + note->GetPlayStartOffset() - beatStart;
        const int grid = std::min(WrittenGrid(note->GetDuration() + note->GetDurationOffset() + slack, c), c / 4);
        straight += DistanceToGrid(position, grid);
        const int unit = grid < c / 4 ? c / 6 : c / 3;
        triplet += DistanceToGrid(position, unit) + margin;
        sixths = sixths || (unit == c / 6 && DistanceToGrid(position, c / 3) > DistanceToGrid(position, c / 6));
    }
    if (triplet >= straight) return false;
    const int unit = sixths ? c / 6 : c / 3;
    const int units = c / unit;
    // The written value of one unit: a quaver of a triplet, a semiquaver of a sextuplet.
    const int value = unit * 3 / 2;
    std::vector<TupletPlace> placed;
    for (Note* note : beat) {
        // A part the user locked is not rewritten in part.
        if (const auto track = note->GetTrack(); track && !track->IsEditable()) return false;
        const int position = note->GetTick() + note->GetPlayStartOffset() - beatStart;
        placed.push_back({note, std::clamp((position + unit / 2) / unit, 0, units), 0});
    }
    // A tuplet starts on its beat with a note and holds two places at least, or opens with
    // rests where the voice is silent (a note held into the beat would need a tie into it);
    // anything else stays straight.
    const auto [first, last] = std::minmax_element(placed.begin(), placed.end(),
                                                   [](const TupletPlace& a, const TupletPlace& b) { return a.at < b.at; });
    if (last->at >= units) return false;
    // Opening with rests, the triplet's last place may hold an anticipation of the next beat,
    // tied over to it, where the piece plays its off-beats straight: swung, that is the
    // off-beat quaver held on.
    std::vector<Note*> heldOver;
    const int beatEnd = beatStart + units * unit;
    if (first->at > 0 && units == 3 && !m_offBeatsSwung) {
        for (const TupletPlace& place : placed) {
            const Note& note = *place.note;
            if (place.at == units - 1 &&
                note.GetTick() + note.GetPlayStartOffset() + note.GetDuration() + note.GetDurationOffset() >
                    beatEnd + unit / 2)
                heldOver.push_back(place.note);
        }
        // Each is cut at the beat as written and as heard.
        for (const Note* note : heldOver) {
            if (note->GetTick() + note->GetDuration() <= beatEnd || HeardEndOf(*note) <= beatEnd) return false;
        }
    }
    if (first->at == 0 ? last->at == first->at
                       : !OpensWithRests(placed, beatStart, silentFrom, unit, units, heldOver.size()))
        return false;
    for (Note* note : heldOver) {
        if (auto piece = note->SplitAt(beatEnd, m_allowDoubleDots)) {
            // The piece after the beat is written on the straight grid with the run's notes.
            piece->MarkSelected();
            piece->SetMarkWord(1);
            m_tiedOver.emplace_back(std::static_pointer_cast<Note>(note->GetSelf()), std::move(piece));
        }
    }
    WriteTupletPlaces(placed, {beatStart, unit, units, value}, request);
    // Heard up to the beat, where its piece goes on sounding: the two play as one note.
    for (const auto& [note, piece] : m_tiedOver) {
        if (note->GetTick() >= beatStart && note->GetTick() < beatEnd)
            note->SetDurationOffset(beatEnd - HeardStartOf(*note) - note->GetDuration());
    }
    const RestChoice rest = RestForSize(value, c);
    LinkTupletWithRests(placed, beatStart, unit, units, rest.glyph, rest.displayPitch);
    return true;
}

bool AutoLayout::WriteHalfBeatTriplet(NoteGroup& beat, int beatStart, const SmartQuantiseRequest& request) {
    const int c = m_crotchet;
    if (c % 12 != 0 || beat.size() < 3) return false;
    const int slack = VisualQuantiseSlack(request.staccato, c);
    const int closeness = c / 24;
    const int unit = c / 6;
    const auto position = [&](const Note* note) { return note->GetTick() + note->GetPlayStartOffset() - beatStart; };
    for (const int half : {0, 1}) {
        const int from = half * c / 2;
        const auto inHalf = [&](const Note* note) {
            return position(note) >= from - closeness && position(note) < from + c / 2 - closeness;
        };
        NoteGroup triplet;
        NoteGroup others;
        for (Note* note : beat) (inHalf(note) ? triplet : others).push_back(note);
        if (triplet.size() < 2 || others.empty()) continue;
        // The triplet's notes: short, each close to its place, the first place struck, heard
        // no further than the half; they stand off the straight grid, twice as far from it as
        // from the triplet's places (a demisemiquaver's grid lies near any place).
        int straight = 0;
        int cost = 0;
        bool opens = false;
        bool fits = true;
        for (const Note* note : triplet) {
            const int into = position(note) - from;
            const int heard = note->GetDuration() + note->GetDurationOffset();
            const int grid = WrittenGrid(heard + slack, c);
            fits = fits && heard < c / 3 && DistanceToGrid(into, unit) <= closeness && into < 3 * unit - closeness &&
                   HeardEndOf(*note) <= beatStart + from + c / 2 + closeness;
            opens = opens || std::abs(into) <= closeness;
            straight += DistanceToGrid(into, std::min(grid, c / 4));
            cost += DistanceToGrid(into, unit);
        }
        if (!fits || !opens || 2 * cost >= straight) continue;
        // The other half plain: its notes on the semiquavers, a note struck where it starts
        // after the triplet, and nothing of it heard into the triplet before it.
        const bool plain = std::ranges::all_of(others, [&](const Note* note) {
            return DistanceToGrid(position(note), c / 4) <= closeness &&
                   (half == 0 || HeardEndOf(*note) <= beatStart + c / 2 + closeness);
        });
        const bool joined = half == 1 || std::ranges::any_of(others, [&](const Note* note) {
                                return std::abs(position(note) - c / 2) <= closeness;
                            });
        if (!plain || !joined) continue;
        std::vector<TupletPlace> placed;
        for (Note* note : triplet) {
            if (const auto track = note->GetTrack(); track && !track->IsEditable()) return false;
            placed.push_back({note, std::clamp((position(note) - from + unit / 2) / unit, 0, 2), 0});
        }
        WriteTupletPlaces(placed, {beatStart + from, unit, 3, c / 4}, request);
        const RestChoice rest = RestForSize(c / 4, c);
        LinkTupletWithRests(placed, beatStart + from, unit, 3, rest.glyph, rest.displayPitch);
        beat = std::move(triplet);
        return true;
    }
    return false;
}

bool AutoLayout::WriteDemisemiquaverSextuplets(NoteGroup& beat, int beatStart, const SmartQuantiseRequest& request) {
    if (m_crotchet % 12 != 0 || beat.empty()) return false;
    const int c = m_crotchet;
    const int slack = VisualQuantiseSlack(request.staccato, c);
    const int unit = c / 12;
    constexpr int kPlaces = 6;
    const auto isLong = [&](const Note* note) {
        return WrittenGrid(note->GetDuration() + note->GetDurationOffset() + slack, c) > c / 8;
    };
    const auto place = [&](const Note* note) {
        const int position = note->GetTick() + note->GetPlayStartOffset() - beatStart;
        return position < -unit / 2 ? -1 : (position + unit / 2) / unit;
    };
    // A roll through the first half of the beat that ends on a longer note struck at the half
    // (a roll of half a bar of three crotchets into the note after it): the sextuplet holds the
    // roll, and the note keeps its straight place and value.
    if (std::ranges::any_of(beat, isLong)) {
        for (const Note* note : beat) {
            if (place(note) >= kPlaces && !(isLong(note) && place(note) == kPlaces)) return false;
        }
        std::erase_if(beat, isLong);
        if (beat.empty()) return false;
    }
    // Each stroke pays the same margin as a triplet's note; one stroke at least stands between
    // the sextuplet semiquavers' places, or those are what the beat holds.
    const int margin = c / 48;
    int cost = 0;
    int straightCost = 0;
    bool between = false;
    for (const Note* note : beat) {
        const int heard = note->GetDuration() + note->GetDurationOffset();
        const int grid = WrittenGrid(heard + slack, c);
        if (grid > c / 8) return false;
        const int position = note->GetTick() + note->GetPlayStartOffset() - beatStart;
        straightCost += DistanceToGrid(position, grid);
        cost += DistanceToGrid(position, unit) + margin;
        between = between || DistanceToGrid(position, unit) < DistanceToGrid(position, c / 6);
    }
    if (!between || cost >= straightCost) return false;
    // Each half of the beat that holds strokes opens with one: the places of a half before
    // its first stroke would be rests in the middle of the roll.
    std::array<std::vector<TupletPlace>, 2> halves;
    for (Note* note : beat) {
        if (const auto track = note->GetTrack(); track && !track->IsEditable()) return false;
        const int at = place(note);
        if (at < 0 || at >= 2 * kPlaces) return false;
        halves[static_cast<std::size_t>(at / kPlaces)].push_back({note, at % kPlaces, 0});
    }
    for (const auto& half : halves) {
        if (!half.empty() && std::ranges::none_of(half, [](const TupletPlace& place) { return place.at == 0; }))
            return false;
    }
    const int value = c / 8;
    const RestChoice rest = RestForSize(value, c);
    for (int start = beatStart; auto& half : halves) {
        if (!half.empty()) {
            WriteTupletPlaces(half, {start, unit, kPlaces, value}, request);
            LinkTupletWithRests(half, start, unit, kPlaces, rest.glyph, rest.displayPitch);
        }
        start += kPlaces * unit;
    }
    return true;
}

void AutoLayout::WriteTupletPlaces(std::vector<TupletPlace>& placed, const TupletGrid& grid,
                                   const SmartQuantiseRequest& request) {
    const int c = m_crotchet;
    for (auto& [note, at, length] : placed) {
        // Written up to the next place taken, or the end of the tuplet, as one value: the part
        // reads as one rhythm, and what is held longer is heard so through the offsets.
        int next = grid.units;
        for (const TupletPlace& other : placed) {
            if (other.at > at) next = std::min(next, other.at);
        }
        const int heard = note->GetDuration() + note->GetDurationOffset();
        length = std::clamp((heard + grid.unit / 2) / grid.unit, 1, next - at);
        while (length > 1 && !IsOneNoteValue(length * grid.value, c, request.dotsOrTies == 0)) --length;
    }
    for (const auto& [note, at, length] : placed) {
        const int tick = grid.start + at * grid.unit;
        const int onset = note->GetTick() + note->GetPlayStartOffset();
        const int heard = note->GetDuration() + note->GetDurationOffset();
        note->MoveToTick(tick);
        note->SetDuration(length * grid.value, m_allowDoubleDots ? 1 : 0);
        // Heard from where it was played and as long, at least for the time the tuplet gives
        // its written value.
        note->SetPlayStartOffset(onset - tick);
        note->SetDurationOffset(std::max(heard, length * grid.unit) - length * grid.value);
    }
}

std::size_t AutoLayout::WriteTripletOverBeats(std::span<const BeatNotes> beats, int start, int crotchets,
                                              const SmartQuantiseRequest& request,
                                              std::vector<const ISelectable*>& written) {
    const int c = m_crotchet;
    if (beats.empty() || c % 12 != 0) return 0;
    const BeatNotes& first = beats.front();
    const int end = start + crotchets * c;
    if (m_meter->TimeToBar(start) != m_meter->TimeToBar(end - 1)) return 0;
    // Three minims fill a bar of four crotchets, or its half of eight, and start with it; in a
    // bar of minim beats (3/2) they start on any of its minims.
    if (crotchets == 4) {
        const int into = start - m_meter->BarToTime(m_meter->TimeToBar(start));
        if (into % (4 * c) != 0 && (into % (2 * c) != 0 || m_meter->GetBeatLengthAt(start) != 2 * c)) return 0;
    }
    std::size_t count = 0;
    while (count < beats.size() && beats[count].start < end) ++count;
    // Two beats hold notes, or one after a silent beat: the triplet's places stand in different
    // beats but for the first two of three crotchets. Those two alone are a quicker triplet's
    // unless each sounds for half a beat at least, as no quicker triplet's note with a rest
    // after it does: then the third place is a rest, or the second note is held through it.
    if (count < 2 && crotchets != 2 && first.start == start) return 0;
    // Nothing played before the beats may still sound in them.
    const int unit = crotchets * c / 3;
    const int value = crotchets * c / 2;
    if (first.silentFrom > start + unit / 4) return 0;
    // A played note stands this close to its place: the straight grid's nearest lines, a
    // semiquaver's at the coarsest, lie more than twice as far from the second and third places.
    const int closeness = c / 32;
    const int margin = c / 48;
    const int slack = VisualQuantiseSlack(request.staccato, c);
    int straight = 0;
    int triplet = 0;
    std::vector<TupletPlace> placed;
    std::vector<Note*> held;
    std::array<bool, 3> taken{};
    // Where each place's sound ends, as heard: a place left empty is silent.
    std::array<int, 3> heardTo{};
    heardTo.fill(std::numeric_limits<int>::min());
    for (const BeatNotes& beat : beats.first(count)) {
        for (Note* note : beat.notes) {
            // A part the user locked is not rewritten in part.
            if (const auto track = note->GetTrack(); track && !track->IsEditable()) return 0;
            const int onset = note->GetTick() + note->GetPlayStartOffset();
            const int heard = note->GetDuration() + note->GetDurationOffset();
            const int at = (onset - start + unit / 2) / unit;
            if (onset < start - closeness || at > 2 || std::abs(onset - (start + at * unit)) > closeness) return 0;
            // Struck on the first place and held over the others, the note is a line of its
            // own under or over the triplet, written whole.
            if (at == 0 && onset + heard >= end - unit / 4) {
                held.push_back(note);
                continue;
            }
            // Each note sounds about as long as its place at least, and within the beats: a
            // quicker triplet's notes, or an off-beat held on as swing plays it, are not these.
            if (heard < value / 2 || onset + heard > end + unit / 2) return 0;
            const int grid = std::min(WrittenGrid(heard + slack, c), c / 4);
            straight += DistanceToGrid(onset - start, grid);
            triplet += DistanceToGrid(onset - start, unit) + margin;
            taken[static_cast<std::size_t>(at)] = true;
            heardTo[static_cast<std::size_t>(at)] = std::max(heardTo[static_cast<std::size_t>(at)], onset + heard);
            placed.push_back({note, at, 0});
        }
    }
    // Two places sound, or one after rests: a lone note struck on the beat is read straight,
    // and so is one at the third place of three minims (the second beat of three crotchets
    // from the bar's half), or of three crotchets that start off the bar and its half (a
    // crotchet rest and a quicker triplet's rest and crotchet read better). The last place of
    // three minims, and the second of three crotchets, stand where swing plays an off-beat: in
    // a swung piece a note there is a straight off-beat held on, and three minims sound their
    // middle place.
    const auto sounding = std::ranges::count(taken, true);
    const int fromBar = start - m_meter->BarToTime(m_meter->TimeToBar(start));
    const bool lone =
        sounding == 1 && !taken[0] && held.empty() && (taken[1] || (crotchets == 2 && fromBar % (2 * c) == 0));
    if ((sounding < 2 && !lone) || triplet >= straight) return 0;
    if (m_offBeatsSwung && ((crotchets == 4 && !taken[1]) || (lone && taken[1] && crotchets == 2))) return 0;
    if (std::ranges::find(taken, false) != taken.end() && !m_restCreator) return 0;
    // A place left empty is a rest where the note before it was let go by the place's start;
    // a note heard over half the place or more is written through it. One let go in between
    // is a straight value, not a triplet's.
    for (int place = 1; place < 3; ++place) {
        const auto before = static_cast<std::size_t>(place - 1);
        const int held = heardTo[before] - (start + (place - 1) * unit);
        if (!taken[static_cast<std::size_t>(place)] && taken[before] && held > unit + unit / 8 &&
            held < unit + unit / 2)
            return 0;
    }
    // The held notes take a voice of their own and stay with the straight quantising; the
    // triplet's voice rests under their first place where it has no note there.
    std::shared_ptr<Track> voice;
    if (!held.empty()) {
        const auto song = LockSong(zt::ThisLine());
        voice = song ? VoiceTrackFor(*song, *held.front()) : nullptr;
        if (!voice) return 0;
    }
    for (Note* note : held) {
        note->SetTrack(voice);
        if (const auto tie = AsObject(note->GetTieRight())) tie->SetTrack(voice);
    }
    WriteTupletPlaces(placed, {start, unit, 3, value}, request);
    for (const TupletPlace& place : placed) written.push_back(place.note);
    const RestChoice rest = RestForSize(value, c);
    LinkTupletWithRests(placed, start, unit, 3, rest.glyph, rest.displayPitch);
    return count;
}

// Voices

namespace {

int WrittenEnd(const Note& note) {
    return note.GetTick() + note.GetDuration();
}

// Where the note's chain of tied pieces ends as written.
int ChainEnd(const Note& note) {
    const Note* last = &note;
    // A chain is a few pieces; the bound guards against a tie that leads back.
    for (int pieces = 0; pieces < 64; ++pieces) {
        const Note* next = TiedPieceAfter(*last);
        if (!next || next->GetTick() <= last->GetTick()) break;
        last = next;
    }
    return WrittenEnd(*last);
}

// The first piece of the note's chain of tied pieces at or after `from`.
const Note& FirstTiedPiece(const Note& note, int from) {
    const Note* first = &note;
    // A chain is a few pieces; the bound guards against a tie that leads back.
    for (int pieces = 0; pieces < 64 && first->GetTieLeft(); ++pieces) {
        const auto* tie = dynamic_cast<const IConnector*>(first->GetTieLeft().get());
        const auto* before = tie ? dynamic_cast<const Note*>(tie->GetFromNote().get()) : nullptr;
        if (!before || before->GetTick() >= first->GetTick() || before->GetTick() < from) break;
        first = before;
    }
    return *first;
}

// Where the note's chain of tied pieces was struck: its first piece's tick.
int StruckTick(const Note& note) {
    return FirstTiedPiece(note, std::numeric_limits<int>::min()).GetTick();
}

// Notes a voice may not take away from their walk: those of a tuplet or a beam, which join
// notes of one track, and grace notes, which belong to the note they lead to.
std::unordered_set<const Note*> FixedNotes(AutoLayout::Walk notes, bool beamsMove = false) {
    std::unordered_set<const Note*> fixed;
    int tupletEnd = -1;
    for (const Note* note : notes) {
        tupletEnd = std::max(tupletEnd, TupletEndTick(*note));
        if (note->GetTick() <= tupletEnd || (BeamedAsWritten(*note) && !beamsMove) || note->GetSlurLeft() ||
            note->GetSlurRight() || note->IsGraceNote())
            fixed.insert(note);
    }
    return fixed;
}

// Every note of the walk tied to one of the set, one after another: a held note is one
// sound, written in one voice.
void AddTiedNotes(std::unordered_set<const Note*>& lower, AutoLayout::Walk notes) {
    const auto tiedTo = [](const Note& note, bool right) -> const Note* {
        const auto* tie = dynamic_cast<const IConnector*>((right ? note.GetTieRight() : note.GetTieLeft()).get());
        const auto other = tie ? (right ? tie->GetToNote() : tie->GetFromNote()) : nullptr;
        return dynamic_cast<const Note*>(other.get());
    };
    std::unordered_set<const Note*> walk(notes.begin(), notes.end());
    std::vector<const Note*> open(lower.begin(), lower.end());
    while (!open.empty()) {
        const Note* note = open.back();
        open.pop_back();
        for (const bool right : {false, true}) {
            const Note* other = tiedTo(*note, right);
            if (other && walk.contains(other) && lower.insert(other).second) open.push_back(other);
        }
    }
}

// Notes struck together just as a held note and the line moving beside it both end, as many
// as each line struck last, go on with them, the lower line taking the lowest: a melody's
// next note and the chord under it are the two lines again, not one chord. So do the notes
// struck after those, as long as both lines end together each time (two voices of a hymn
// moving in step), and, the other way, the notes before a held note and its line that end just
// where both begin. `sides` says of each note of the lines whether it is of the lower.
void ContinueBothLines(AutoLayout::Walk notes, const std::unordered_set<const Note*>& fixed,
                       std::unordered_map<const Note*, bool>& sides, BarsAndBeats* meter) {
    // The notes struck at each tick, in order.
    std::vector<std::span<const Note* const>> groups;
    for (std::size_t i = 0, next = 0; i < notes.size(); i = next) {
        for (next = i; next < notes.size() && notes[next]->GetTick() == notes[i]->GetTick();) ++next;
        groups.push_back(notes.subspan(i, next - i));
    }
    const auto open = [&](std::span<const Note* const> group) {
        return std::ranges::none_of(group, [&](const Note* note) { return fixed.contains(note) || sides.contains(note); });
    };
    // A unison across the two lines' share of the group leaves it where it is: two presses of
    // one key struck together are no two voices, unless they are as long, the two lines meeting
    // on the key for a stroke (the unison step left those apart).
    const auto split = [&sides](std::span<const Note* const> group, std::size_t lowerCount) {
        std::vector<const Note*> sorted(group.begin(), group.end());
        std::ranges::stable_sort(sorted, {}, [](const Note* note) { return note->GetTone(); });
        if (lowerCount == 0 || lowerCount >= sorted.size()) return;
        const Note& below = *sorted[lowerCount - 1];
        const Note& above = *sorted[lowerCount];
        if (below.GetTone() == above.GetTone() && below.GetDuration() != above.GetDuration()) return;
        for (std::size_t k = 0; k < sorted.size(); ++k) sides[sorted[k]] = k < lowerCount;
    };
    // Of one group, the notes of each line (upper, lower) and where the line ends or begins.
    struct Line {
        int at = -1;
        std::size_t struck = 0;
        int length = 0;
        int low = std::numeric_limits<int>::max();
    };
    const auto linesOf = [&sides](std::span<const Note* const> group, bool ends) {
        std::array<Line, 2> lines{};
        for (const Note* note : group) {
            const auto side = sides.find(note);
            if (side == sides.end()) continue;
            Line& line = lines[side->second ? 1 : 0];
            line.at = ends ? std::max(line.at, WrittenEnd(*note)) : note->GetTick();
            line.length = std::max(line.length, WrittenEnd(*note) - note->GetTick());
            line.low = std::min<int>(line.low, note->GetTone());
            ++line.struck;
        }
        return lines;
    };
    // A note of a run below may be beamed, as typeset, where its beam holds notes of the run
    // alone: the beam goes with them.
    const auto free = [&](const Note* note) {
        return !sides.contains(note) &&
               (!fixed.contains(note) ||
                (WrittenBeamOf(*note) && !note->GetSlurLeft() && !note->GetSlurRight() && note->IsGraceNote() == 0 &&
                 note->GetTripletNote() == 0 && !note->GetTripletLeft() && !note->GetTripletRight()));
    };
    // Single notes struck one after another from where both lines end, each as long as the
    // lower line's last note and under the upper line's last notes, up to where both lines
    // strike again (under the upper line's notes there) or to the bar line: the lower line goes
    // on in its rhythm while the upper one rests (inner semiquavers under a melody's quaver
    // rest). The number of such groups from g on, or 0.
    const auto goesOnBelow = [&](std::size_t g, int length, int upperLow) {
        std::size_t h = g;
        int at = groups[g].front()->GetTick();
        for (; h < groups.size() && groups[h].front()->GetTick() == at && groups[h].size() == 1 &&
               free(groups[h].front()) && WrittenEnd(*groups[h].front()) - at == length &&
               groups[h].front()->GetTone() < upperLow;
             ++h)
            at = WrittenEnd(*groups[h].front());
        if (h == g) return std::size_t{0};
        std::unordered_set<const ITieable*> run;
        for (std::size_t k = g; k < h; ++k) run.insert(groups[k].front());
        for (std::size_t k = g; k < h; ++k) {
            const auto link = WrittenBeamOf(*groups[k].front());
            if (!link) continue;
            const auto* beam = dynamic_cast<const Beam*>(link.get());
            if (!beam) return std::size_t{0};
            for (const auto& member : beam->GetLiveNotes())
                if (!run.contains(member.get())) return std::size_t{0};
        }
        const int bar = meter->TimeToBar(groups[g].front()->GetTick());
        if (meter->TimeToBar(at - 1) != bar) return std::size_t{0};
        if (meter->BarToTime(bar + 1) == at) return h - g;
        if (h >= groups.size() || groups[h].front()->GetTick() != at) return std::size_t{0};
        int upperLowest = std::numeric_limits<int>::max();
        bool lowerStrikes = false;
        for (const Note* note : groups[h]) {
            const auto side = sides.find(note);
            if (side == sides.end()) return std::size_t{0};
            if (side->second)
                lowerStrikes = true;
            else
                upperLowest = std::min<int>(upperLowest, note->GetTone());
        }
        if (!lowerStrikes || upperLowest == std::numeric_limits<int>::max()) return std::size_t{0};
        for (std::size_t k = g; k < h; ++k)
            if (groups[k].front()->GetTone() >= upperLowest) return std::size_t{0};
        return h - g;
    };
    std::array<Line, 2> last;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto group = groups[g];
        const int tick = group.front()->GetTick();
        const bool carried = open(group) && last[0].at == tick && last[1].at == tick;
        if (carried && group.size() == last[0].struck + last[1].struck) split(group, last[1].struck);
        // Two single lines that meet on one key, struck once, and part again as they came: the
        // upper line writes the note, and the lower goes on after it. A figure of shorter values
        // touching a key (a harp's arpeggio in demisemiquavers) is no two lines meeting.
        const Note& lone = *group.front();
        const int end = WrittenEnd(lone);
        const bool meet = carried && group.size() == 1 && last[0].struck == 1 && last[1].struck == 1 &&
                          g + 1 < groups.size() && groups[g + 1].size() == 2 && groups[g + 1].front()->GetTick() == end &&
                          lone.GetNoteValue(end - tick, 0).value >= kQuaverValue;
        if (meet) sides[&lone] = false;
        // Only within a bar, where the lower line moved quicker than the upper: at a bar line a
        // single note may as well be the upper line's going on.
        if (last[0].at == tick && last[1].at == tick && !meet && group.size() == 1 && last[1].length > 0 &&
            last[1].length < last[0].length && meter && meter->BarToTime(meter->TimeToBar(tick)) != tick) {
            const std::size_t run = goesOnBelow(g, last[1].length, last[0].low);
            for (std::size_t k = g; k < g + run; ++k) sides[groups[k].front()] = true;
        }
        const auto struck = linesOf(group, true);
        for (std::size_t k = 0; k < 2; ++k)
            if (struck[k].struck > 0) last[k] = struck[k];
        if (meet) last[1].at = end;
    }
    std::array<Line, 2> following;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        const int end = WrittenEnd(*group->front());
        const bool together = std::ranges::all_of(*group, [end](const Note* note) { return WrittenEnd(*note) == end; });
        if (open(*group) && together && following[0].at == end && following[1].at == end &&
            group->size() == following[0].struck + following[1].struck)
            split(*group, following[1].struck);
        const auto struck = linesOf(*group, false);
        for (std::size_t k = 0; k < 2; ++k)
            if (struck[k].struck > 0) following[k] = struck[k];
    }
}

// A note left to neither line that sounds only while notes of the upper line sound, below them
// all and struck apart from them, and beside no note of the lower line, is the lower line's: a
// bass quaver struck under the melody's held note, the bass before and after it held under
// notes of their own. Left in the walk, it would make the upper line two lines at once.
void JoinNotesUnderTheUpperLine(AutoLayout::Walk notes, const std::unordered_set<const Note*>& fixed,
                                std::unordered_map<const Note*, bool>& sides) {
    if (sides.empty()) return;
    std::vector<const Note*> sided;
    int longest = 0;
    for (const Note* note : notes) {
        if (!sides.contains(note)) continue;
        sided.push_back(note);
        longest = std::max(longest, WrittenEnd(*note) - note->GetTick());
    }
    std::vector<const Note*> joining;
    for (const Note* note : notes) {
        if (fixed.contains(note) || sides.contains(note)) continue;
        const int start = note->GetTick();
        const int end = WrittenEnd(*note);
        auto it =
            std::ranges::lower_bound(sided, start - longest, {}, [](const Note* other) { return other->GetTick(); });
        bool beside = false;
        bool under = true;
        for (; it != sided.end() && (*it)->GetTick() < end && under; ++it) {
            const Note* other = *it;
            if (WrittenEnd(*other) <= start) continue;
            under = !sides.at(other) && other->GetTick() != start && other->GetTone() > note->GetTone();
            beside = true;
        }
        if (beside && under) joining.push_back(note);
    }
    for (const Note* note : joining) sides[note] = true;
}

// Where each note of the walk ends in time: a tuplet's notes at the time their offsets fit
// them to, not at their written lengths.
std::unordered_map<const Note*, int> SoundedEnds(AutoLayout::Walk notes) {
    std::unordered_map<const Note*, int> ends;
    int tupletEnd = -1;
    for (const Note* note : notes) {
        tupletEnd = std::max(tupletEnd, TupletEndTick(*note));
        const bool inTuplet = note->GetTick() <= tupletEnd;
        ends.emplace(note, WrittenEnd(*note) + (inTuplet ? note->GetDurationOffset() : 0));
    }
    return ends;
}

// Whether the notes, in tick order, are one line: notes that sound together start and end
// together, as a chord's do. Grace notes belong to the note they lead to.
bool IsOneLine(const std::vector<const Note*>& notes, const std::unordered_map<const Note*, int>& ends) {
    int lineEnd = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < notes.size();) {
        const int start = notes[i]->GetTick();
        const int end = ends.at(notes[i]);
        if (start < lineEnd) return false;
        for (; i < notes.size() && notes[i]->GetTick() == start; ++i) {
            if (ends.at(notes[i]) != end) return false;
        }
        lineEnd = end;
    }
    return true;
}

std::unordered_map<const Note*, int> WrittenEnds(const std::vector<const Note*>& notes) {
    std::unordered_map<const Note*, int> ends;
    for (const Note* note : notes) ends.emplace(note, WrittenEnd(*note));
    return ends;
}

// A key struck twice at once, held in one line and let go sooner in the other.
bool IsHeldUnison(const Note& one, const Note& other) {
    return one.GetTone() == other.GetTone() && one.GetTick() == other.GetTick() &&
           one.GetDuration() != other.GetDuration();
}

// The notes of a walk that form the lower of two independent lines. A note is held while
// others start and end within it: those are the other line, and the held note is its walk's
// upper or lower line as its step lies above or below all of theirs. A chord held together
// (struck and let go together) is judged as one: its lowest and highest notes stand for it,
// so that a melody dipping between them does not leave half of it behind. A note struck with
// the held one counts only when it lasts two thirds as long at most, as a crotchet beside a
// dotted crotchet (a chord's notes let go a little apart stay a chord); one that ends with it
// is of its chord, and one that runs on past its end is played legato, not a line of its own.
std::unordered_set<const Note*> FindLowerVoice(AutoLayout::Walk notes, BarsAndBeats* meter) {
    const auto fixed = FixedNotes(notes);
    std::unordered_map<const Note*, bool> heldLower;
    std::unordered_map<const Note*, bool> companionLower;
    // Where each held chord judged ends, and whether it is of the lower line.
    std::unordered_map<int, bool> heldEnds;
    std::vector<const Note*> held;
    std::vector<const Note*> within;
    for (std::size_t chordStart = 0, next = 0; chordStart < notes.size(); chordStart = next) {
        const int start = notes[chordStart]->GetTick();
        for (next = chordStart; next < notes.size() && notes[next]->GetTick() == start;) ++next;
        // Each length struck at this tick is one held chord.
        std::map<int, std::vector<const Note*>> chords;
        for (std::size_t i = chordStart; i < next; ++i) {
            if (!fixed.contains(notes[i])) chords[WrittenEnd(*notes[i])].push_back(notes[i]);
        }
        for (const auto& [end, chord] : chords) {
            held = chord;
            const int length = end - start;
            within.clear();
            int lowest = std::numeric_limits<int>::max();
            int highest = std::numeric_limits<int>::min();
            for (std::size_t j = chordStart; j < notes.size() && notes[j]->GetTick() < end; ++j) {
                const Note* other = notes[j];
                // A piece tied on from a note struck with the held one is no note struck within
                // it: a chord's note written in tied pieces beside its neighbours' one value
                // still sounds with them. Nor is a piece tied on that is not heard at all (a
                // note let go before the bar line it was written over).
                if (fixed.contains(other) || (other->GetTick() > start && StruckTick(*other) == start) ||
                    (other->GetTieLeft() && HeardEndOf(*other) <= other->GetTick()))
                    continue;
                const int otherEnd = WrittenEnd(*other);
                if (otherEnd > end || (other->GetTick() == start && 3 * other->GetDuration() > 2 * length)) continue;
                within.push_back(other);
                // The key struck with the held one and let go sooner marks no side.
                if (std::ranges::any_of(held, [other](const Note* note) { return IsHeldUnison(*note, *other); }))
                    continue;
                lowest = std::min<int>(lowest, other->GetTone());
                highest = std::max<int>(highest, other->GetTone());
            }
            if (within.empty()) continue;
            const auto [bottom, top] = std::ranges::minmax(held, {}, [](const Note* note) { return note->GetTone(); });
            // Held between what moves above and below it, the chord is a third line. A held
            // bass under a sweep that climbs far above it (the pedal holding it while one hand
            // runs up the keyboard) is still two lines, however far apart: one line would cut
            // the held note into tied pieces under the run.
            // A held note in unison with the other line's outer note (the bass line touching
            // the held bass) is still that line's outside.
            const int low = bottom->GetTone();
            const int high = top->GetTone();
            bool below = low <= lowest && high < highest;
            const bool outside = below || (high >= highest && low > lowest);
            // Held between the notes of one other line, which crosses it, the chord stands
            // away from the line's note struck with it, or else goes on as the held chord that
            // ends where it starts.
            if (!outside) {
                if (!IsOneLine(within, WrittenEnds(within))) continue;
                const auto with = std::ranges::find_if(within, [start, low, high](const Note* other) {
                    return other->GetTick() == start && (other->GetTone() < low || other->GetTone() > high);
                });
                const auto before = heldEnds.find(start);
                // A line struck with the chord and moving inside it: the chord is held under it.
                const bool inside = std::ranges::any_of(within, [start, low, high](const Note* other) {
                    return other->GetTick() == start && other->GetTone() > low && other->GetTone() < high;
                }) && std::ranges::all_of(within, [low, high](const Note* other) {
                    return other->GetTone() > low && other->GetTone() < high;
                });
                if (with != within.end())
                    below = (*with)->GetTone() > high;
                else if (before != heldEnds.end())
                    below = before->second;
                else if (inside)
                    below = true;
                else
                    continue;
            }
            heldEnds[end] = below;
            for (const Note* note : held) heldLower[note] = below;
            for (const Note* other : within) companionLower.try_emplace(other, !below);
        }
    }
    std::unordered_map<const Note*, bool> sides = heldLower;
    sides.insert(companionLower.begin(), companionLower.end());
    ContinueBothLines(notes, fixed, sides, meter);
    JoinNotesUnderTheUpperLine(notes, fixed, sides);
    std::unordered_set<const Note*> lower;
    for (const auto& [note, isLower] : sides) {
        if (isLower) lower.insert(note);
    }
    if (lower.empty()) return lower;
    // A lower note struck with an upper one at or below it crosses the other line there: the
    // two voices' heads would meet. Such a note stays with its walk. A second apart, or in a
    // unison held longer in one line (one head with a stem each way where the heads look
    // alike, else side by side), two voices' heads are set as engravers set them; struck
    // apart, the heads stand in columns of their own, and a line passing through or across
    // the other's held note reads as it sounds.
    std::vector<const Note*> crossing;
    for (std::size_t i = 0, next = 0; i < notes.size(); i = next) {
        const int tick = notes[i]->GetTick();
        for (next = i; next < notes.size() && notes[next]->GetTick() == tick;) ++next;
        const auto struck = notes.subspan(i, next - i);
        for (const Note* note : struck) {
            if (!lower.contains(note)) continue;
            // A held chord of the lower voice around the upper line's note, a third from it at
            // least on either side, holds its harmony under the line: its heads stand apart.
            const auto around = [&](const Note* other) {
                return heldLower.contains(note) && note->GetTone() > other->GetTone() + 1 &&
                       std::ranges::any_of(struck, [&](const Note* under) {
                           return lower.contains(under) && heldLower.contains(under) &&
                                  under->GetTone() + 1 < other->GetTone();
                       });
            };
            // The upper line's note held inside the lower voice's chords, which strike on around
            // it (a sung melody's long note inside the repeated chords under it): the chord's
            // heads stand around the held one, not in its line as tied pieces.
            const auto heldInside = [&](const Note* other) {
                const auto side = heldLower.find(other);
                return side != heldLower.end() && !side->second &&
                       std::ranges::any_of(struck, [&](const Note* under) {
                           return lower.contains(under) && !heldLower.contains(under) && under->GetTone() < other->GetTone();
                       });
            };
            const bool rubs = std::ranges::any_of(struck, [&](const Note* other) {
                return !lower.contains(other) && other->GetTone() <= note->GetTone() &&
                       other->GetTone() != note->GetTone() && !around(other) && !heldInside(other);
            });
            if (rubs) crossing.push_back(note);
        }
    }
    for (const Note* note : crossing) lower.erase(note);
    if (!lower.empty()) AddTiedNotes(lower, notes);
    return lower;
}

// Two notes of one key that overlap are two presses of it, and a file's note-offs do not say
// which press each of them ends: the import ends the earlier press first. Where the earlier
// press is struck in a chord and a later note-off comes where the chord's other notes end, the
// key was held with its chord and struck again within it: the held note ends with its chord
// and the later presses take the other note-offs, in order. The key sounds as before.
std::vector<AutoLayout::Repaired> FindPressesHeldInChords(AutoLayout::Walk notes, int crotchet) {
    std::vector<AutoLayout::Repaired> repaired;
    const int semiquaver = crotchet / 4;
    if (semiquaver <= 0) return repaired;
    const auto fixed = FixedNotes(notes);
    const auto free = [&fixed](const Note* note) {
        return !fixed.contains(note) && !note->GetTieLeft() && !note->GetTieRight();
    };
    std::map<int, std::vector<Note*>> byTone;
    for (Note* note : notes) {
        if (free(note)) byTone[note->GetTone()].push_back(note);
    }
    // The walk's notes by tick, in walk order, gathered at the first cluster: a walk of the
    // whole walk for each cluster's chord grows with the square of a long part.
    std::unordered_map<int, std::vector<const Note*>> byTick;
    const auto struckAt = [&](int tick) -> const std::vector<const Note*>& {
        if (byTick.empty()) {
            for (const Note* note : notes) byTick[note->GetTick()].push_back(note);
        }
        return byTick[tick];
    };
    for (const auto& [tone, presses] : byTone) {
        for (std::size_t first = 0, next = 0; first < presses.size(); first = next) {
            int reach = WrittenEnd(*presses[first]);
            for (next = first + 1; next < presses.size() && presses[next]->GetTick() < reach; ++next)
                reach = std::max(reach, WrittenEnd(*presses[next]));
            if (next - first < 2) continue;
            Note* held = presses[first];
            // Where the notes struck with it end, each once.
            std::vector<int> chordEnds;
            for (const Note* other : struckAt(held->GetTick())) {
                if (other->GetTone() != tone && free(other)) chordEnds.push_back(WrittenEnd(*other));
            }
            std::vector<Note*> cluster(presses.begin() + static_cast<std::ptrdiff_t>(first),
                                       presses.begin() + static_cast<std::ptrdiff_t>(next));
            // The later press whose note-off comes nearest where the chord ends, within a
            // semiquaver: their lengths were written on grids of their own.
            const Note* carrier = nullptr;
            int chordEnd = 0;
            int nearest = semiquaver + 1;
            for (const Note* press : cluster) {
                if (press == held || WrittenEnd(*press) < WrittenEnd(*held)) continue;
                for (const int end : chordEnds) {
                    const int distance = std::abs(WrittenEnd(*press) - end);
                    if (end < WrittenEnd(*held) || distance >= nearest) continue;
                    nearest = distance;
                    carrier = press;
                    chordEnd = end;
                }
            }
            if (!carrier) continue;
            // The written and heard ends, the held note's first, the others in order of time.
            // The held press's own note-off written where the chord ends (the two presses'
            // written ends met) is written again from where it is heard, to the semiquaver.
            std::vector<std::pair<int, int>> ends;
            for (const Note* press : cluster) {
                if (press == carrier) continue;
                int written = WrittenEnd(*press);
                if (press == held && written >= chordEnd)
                    written = (HeardEndOf(*press) + semiquaver / 2) / semiquaver * semiquaver;
                ends.emplace_back(written, HeardEndOf(*press));
            }
            std::ranges::sort(ends);
            ends.insert(ends.begin(), {chordEnd, HeardEndOf(*carrier)});
            bool fits = true;
            for (std::size_t k = 1; k < cluster.size(); ++k) {
                const int end = ends[k].first;
                fits = fits && end > cluster[k]->GetTick() && end <= chordEnd &&
                       (k + 1 == cluster.size() || end <= cluster[k + 1]->GetTick());
            }
            if (!fits) continue;
            for (std::size_t k = 0; k < cluster.size(); ++k)
                repaired.push_back({cluster[k], ends[k].first - cluster[k]->GetTick(), ends[k].second});
        }
    }
    return repaired;
}

// A key struck, with the pieces tied on from it.
struct Press {
    Note* head;
    Note* last;
    int end;
};

// The walk's notes struck (not tied on to), in order, and its presses of each key that a voice
// may take.
struct Presses {
    std::vector<const Note*> struck;
    std::map<int, std::vector<Press>> byTone;

    explicit Presses(AutoLayout::Walk notes) {
        const auto fixed = FixedNotes(notes);
        for (Note* note : notes) {
            if (note->IsGraceNote() || note->GetTieLeft()) continue;
            struck.push_back(note);
            Note* last = note;
            bool free = !fixed.contains(note);
            for (Note* next = TiedPieceAfter(*last); free && next; next = TiedPieceAfter(*last)) {
                free = next->GetTick() > last->GetTick() && next->GetTone() == note->GetTone() && !fixed.contains(next);
                last = next;
            }
            if (free) byTone[note->GetTone()].push_back({note, last, WrittenEnd(*last)});
        }
    }
    // The notes struck after `from` and before `to`.
    [[nodiscard]] std::span<const Note* const> Within(int from, int to) const {
        const auto tick = [](const Note* note) { return note->GetTick(); };
        const auto begin = std::ranges::upper_bound(struck, from, {}, tick);
        const auto end = std::ranges::lower_bound(begin, struck.end(), to, {}, tick);
        return {begin, end};
    }
    [[nodiscard]] int NextOnset(int tick) const {
        const auto after = Within(tick, std::numeric_limits<int>::max());
        return after.empty() ? -1 : after.front()->GetTick();
    }
    [[nodiscard]] std::size_t StruckAt(int tick) const { return Within(tick - 1, tick + 1).size(); }
};

bool MovesWithNothing(const Presses& presses, const Press& held) {
    const auto others = presses.Within(held.head->GetTick(), held.end);
    return std::ranges::all_of(others, [&held](const Note* note) { return note->GetTone() == held.head->GetTone(); });
}

// The presses from `first` on that overlap it: the first of them may follow it at once (the
// file let the held key go as it was struck again) when it is the longer and the held press
// moved with nothing before. Answers the end of the last and where the run stops.
std::pair<int, std::size_t> PressesOverlapping(const Presses& all, const std::vector<Press>& presses, std::size_t first) {
    const Press& held = presses[first];
    int reach = held.end;
    std::size_t next = first + 1;
    if (next < presses.size() && presses[next].head->GetTick() == reach &&
        2 * (reach - held.head->GetTick()) <= presses[next].end - reach && MovesWithNothing(all, held))
        reach = presses[next++].end;
    for (; next < presses.size() && presses[next].head->GetTick() < reach; ++next)
        reach = std::max(reach, presses[next].end);
    return {reach, next};
}

// Whether the other line starts and ends within the held note, from its second press on: a
// note of another key struck then, or, where the line moved over other keys before, its
// striking the held key once more (a line that ends on the held key). One key struck again
// and again with nothing else is no line beside a held note.
bool LineMovesWithin(const Presses& presses, int tone, int from, int second, int reach) {
    bool moves = false;
    bool otherKeys = false;
    bool struckOnceMore = false;
    for (const Note* note : presses.Within(from, reach)) {
        if (note->GetTone() == tone) {
            struckOnceMore = struckOnceMore || note->GetTick() > second;
            continue;
        }
        if (WrittenEnd(*note) > reach) return false;
        otherKeys = true;
        moves = moves || note->GetTick() >= second;
    }
    return moves || (otherKeys && struckOnceMore);
}

// A key struck again while it is held (the line beside a held note passing through its
// pitch): the file's note-offs do not say which press each of them ends, and the import ends
// the earlier press first, or the file itself let the held key go as it was struck again. One
// key cannot sound twice: of presses that overlap, the first is held to the last end. With no
// chord to tell where the line's presses end, the line does: where the other line starts and
// ends within the held note and each later press is the only note struck at its place (or,
// the two lines starting in unison, struck with the held press alone), each later one is the
// line's note, written up to the walk's next onset, its tied pieces joined into it, as long as
// the held note is then one written value (its own tied pieces within a bar joined into that
// value too). Every press is heard as before.
AutoLayout::StruckAgain FindHeldNotesStruckAgain(AutoLayout::Walk notes, int crotchet, bool dotted,
                                                 BarsAndBeats* meter) {
    AutoLayout::StruckAgain found;
    const int shortest = crotchet / 8;
    if (shortest <= 0) return found;
    const Presses all(notes);
    for (const auto& [tone, presses] : all.byTone) {
        for (std::size_t first = 0, next = 0; first < presses.size(); first = next) {
            const Press& held = presses[first];
            const auto [reach, stop] = PressesOverlapping(all, presses, first);
            next = stop;
            const int start = held.head->GetTick();
            if (next - first < 2 || held.end >= reach || !IsOneNoteValue(reach - start, crotchet, dotted) ||
                !LineMovesWithin(all, tone, start, presses[first + 1].head->GetTick(), reach)) {
                // A press let go as the key is struck again, taken for the file's release of a
                // held key, may be a note of its own before the held one (a line's quaver ending
                // where a melody's note on its key starts): the held note is then judged from
                // that next press.
                if (next - first > 2 && presses[first + 1].head->GetTick() == held.end) next = first + 1;
                continue;
            }
            // The held press's tied pieces within one bar are joined into its one value too.
            const bool whole =
                meter && held.last != held.head && meter->TimeToBar(start) == meter->TimeToBar(reach - 1);
            Note* const writing = whole ? held.head : held.last;
            std::vector<AutoLayout::Repaired> run{{writing, reach - writing->GetTick(), HeardEndOf(*held.last)}};
            std::vector<Note*> joined;
            if (whole) joined.push_back(held.head);
            for (std::size_t k = first + 1; k < next && run.size() == k - first; ++k) {
                const Press& press = presses[k];
                const int tick = press.head->GetTick();
                const int end = all.NextOnset(tick);
                const bool unison = tick == start;
                if ((unison && k != first + 1) || all.StruckAt(tick) != (unison ? 2U : 1U) || end < 0 ||
                    end - tick < shortest || end > reach)
                    break;
                run.push_back({press.head, end - tick, HeardEndOf(*press.last)});
                if (press.last != press.head) joined.push_back(press.head);
            }
            if (run.size() != next - first) continue;
            found.rewritten.insert(found.rewritten.end(), run.begin(), run.end());
            found.joined.insert(found.joined.end(), joined.begin(), joined.end());
        }
    }
    return found;
}

// Once the held notes have left a walk for a voice of their own, the line they covered shows
// its own gaps. One shorter than a demisemiquaver before the line's next note is the player's
// release, not a rest a reader would count: the note is written up to that next note and heard
// as played.
std::vector<AutoLayout::Repaired> CloseReleaseGaps(AutoLayout::Walk notes, const std::unordered_set<const Note*>& lower,
                                                   int crotchet, bool dotted) {
    std::vector<AutoLayout::Repaired> closed;
    const auto fixed = FixedNotes(notes);
    std::vector<Note*> line;
    for (Note* note : notes) {
        if (!lower.contains(note) && !note->IsGraceNote()) line.push_back(note);
    }
    for (std::size_t i = 0, next = 0; i < line.size(); i = next) {
        const int tick = line[i]->GetTick();
        for (next = i; next < line.size() && line[next]->GetTick() == tick;) ++next;
        if (next == line.size()) break;
        const int following = line[next]->GetTick();
        for (std::size_t k = i; k < next; ++k) {
            Note* note = line[k];
            const int gap = following - WrittenEnd(*note);
            if (gap <= 0 || gap >= crotchet / 8 || fixed.contains(note) || note->GetTieRight() ||
                !IsOneNoteValue(following - tick, crotchet, dotted))
                continue;
            closed.push_back({note, following - tick, HeardEndOf(*note)});
        }
    }
    return closed;
}

}  // namespace

// Two voices write a bar more clearly than one only where each of them is one line there:
// elsewhere (a texture of many overlapping lengths) each voice's bar would still not add up,
// and two such voices are twice the fault. The lower line keeps only such bars; a held note
// leaves it whole, with the notes tied to it.
void AutoLayout::KeepVoicesWhereLinesAreClear(std::unordered_set<const Note*>& lower, Walk notes) {
    if (!m_meter) {
        lower.clear();
        return;
    }
    const auto ends = SoundedEnds(notes);
    std::unordered_set<int> onsets;
    for (const Note* note : notes) onsets.insert(note->GetTick());
    for (bool changed = true; changed && !lower.empty();) {
        // Each bar's notes that sound in it, of the lower line and of the rest.
        std::map<int, std::pair<std::vector<const Note*>, std::vector<const Note*>>> bars;
        for (const Note* note : notes) {
            if (note->IsGraceNote()) continue;
            const int last = m_meter->TimeToBar(std::max(note->GetTick(), ends.at(note) - 1));
            for (int bar = m_meter->TimeToBar(note->GetTick()); bar <= last; ++bar) {
                auto& [low, rest] = bars[bar];
                (lower.contains(note) ? low : rest).push_back(note);
            }
        }
        std::unordered_set<const Note*> unclear;
        for (const auto& [bar, lines] : bars) {
            if (lines.first.empty()) continue;
            if (IsOneLine(lines.first, ends) && IsOneLine(lines.second, ends) &&
                RestsOnTheBeat(lines.first, ends, onsets, bar))
                continue;
            unclear.insert(lines.first.begin(), lines.first.end());
        }
        changed = !unclear.empty();
        if (!changed) break;
        AddTiedNotes(unclear, notes);
        for (const Note* note : unclear) lower.erase(note);
    }
}

void AutoLayout::CarryChordsThroughTheirBars(std::unordered_set<const Note*>& lower, Walk notes) const {
    if (lower.empty() || !m_meter) return;
    // A beam of the import over such chords goes with them when all of its notes do.
    const auto fixed = FixedNotes(notes, true);
    const auto before = lower;
    // The notes struck at each tick, in order, where they end, and where the notes struck
    // before still sound up to.
    struct Group {
        std::span<Note* const> notes;
        int tick = 0;
        int end = 0;
        int soundingUpTo = 0;
    };
    std::vector<Group> groups;
    int reach = std::numeric_limits<int>::min();
    for (std::size_t i = 0, next = 0; i < notes.size(); i = next) {
        const int tick = notes[i]->GetTick();
        for (next = i; next < notes.size() && notes[next]->GetTick() == tick;) ++next;
        Group group{notes.subspan(i, next - i), tick, tick, reach};
        for (const Note* note : group.notes) group.end = std::max(group.end, WrittenEnd(*note));
        reach = std::max(reach, group.end);
        groups.push_back(group);
    }
    const auto lowerTones = [&lower](const Group& group) {
        std::vector<int> tones;
        for (const Note* note : group.notes) {
            if (lower.contains(note)) tones.push_back(note->GetTone());
        }
        std::ranges::sort(tones);
        return tones;
    };
    // A chord of the upper walk struck alone: nothing else sounds from its stroke to its end.
    const auto alone = [&](std::size_t g) {
        const Group& group = groups[g];
        if (group.notes.size() < 2 || group.soundingUpTo > group.tick) return false;
        if (g + 1 < groups.size() && groups[g + 1].tick < group.end) return false;
        if (m_meter->TimeToBar(group.end - 1) != m_meter->TimeToBar(group.tick)) return false;
        return std::ranges::all_of(group.notes, [&](const Note* note) {
            return !lower.contains(note) && !fixed.contains(note) && WrittenEnd(*note) == group.end &&
                   !note->GetTieLeft() && !note->GetTieRight();
        });
    };
    // Outward from the lower line's chords, each carried chord the nearest to the next.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (!alone(g)) continue;
            const Group& group = groups[g];
            const int bar = m_meter->TimeToBar(group.tick);
            // The nearest chord of the lower line in the bar, which strikes chords again and
            // again there: a chord held under the upper line is no row of them.
            const Group* nearest = nullptr;
            std::vector<int> chord;
            int chords = 0;
            std::size_t from = g;
            while (from > 0 && m_meter->TimeToBar(groups[from - 1].tick) == bar) --from;
            for (std::size_t o = from; o < groups.size() && m_meter->TimeToBar(groups[o].tick) == bar; ++o) {
                const Group& other = groups[o];
                auto tones = lowerTones(other);
                if (tones.size() < 2) continue;
                ++chords;
                if (!nearest || std::abs(other.tick - group.tick) < std::abs(nearest->tick - group.tick)) {
                    nearest = &other;
                    chord = std::move(tones);
                }
            }
            if (chords < 2) continue;
            std::vector<const Note*> carried;
            if (group.notes.size() == chord.size()) {
                // As many notes, on steps that meet those of the chord: the chord goes on.
                const auto [low, high] =
                    std::ranges::minmax(group.notes, {}, [](const Note* note) { return note->GetTone(); });
                if (low->GetTone() <= chord.back() && high->GetTone() >= chord.front())
                    carried.assign(group.notes.begin(), group.notes.end());
            } else if (group.notes.size() > chord.size()) {
                // The chord itself with a note of the upper line among it: the note stays.
                for (const Note* note : group.notes) {
                    if (std::ranges::binary_search(chord, note->GetTone()) &&
                        std::ranges::none_of(carried,
                                             [note](const Note* other) { return other->GetTone() == note->GetTone(); }))
                        carried.push_back(note);
                }
                if (carried.size() != chord.size()) carried.clear();
            }
            if (carried.empty()) continue;
            lower.insert(carried.begin(), carried.end());
            changed = true;
        }
    }
    // A beam left in part to the upper line keeps its notes there.
    std::unordered_set<const ITieable*> torn;
    for (const Note* note : notes) {
        const auto beam = WrittenBeamOf(*note);
        if (beam && lower.contains(note) != before.contains(note) && !torn.contains(beam.get())) {
            const auto* joined = dynamic_cast<const IBeam*>(beam.get());
            if (!joined || std::ranges::any_of(joined->GetLiveNotes(), [&](const auto& other) {
                    return !lower.contains(dynamic_cast<const Note*>(other.get()));
                }))
                torn.insert(beam.get());
        }
    }
    for (const Note* note : notes) {
        const auto beam = WrittenBeamOf(*note);
        if (beam && torn.contains(beam.get()) && !before.contains(note)) lower.erase(note);
    }
}

bool AutoLayout::RestsOnTheBeat(const std::vector<const Note*>& line, const std::unordered_map<const Note*, int>& ends,
                                const std::unordered_set<int>& onsets, int bar) {
    const int barStart = m_meter->BarToTime(bar);
    const int barEnd = m_meter->BarToTime(bar + 1);
    const int beat = m_meter->GetBeatLengthAt(barStart);
    std::unordered_set<int> starts;
    for (const Note* note : line) starts.insert(note->GetTick());
    const auto clear = [&](int end) {
        return end >= barEnd || starts.contains(end) || onsets.contains(end) ||
               (beat > 0 && (end - barStart) % beat == 0);
    };
    const bool dotted = m_options && m_options->DotsOrTiesIndex == 0;
    return std::ranges::all_of(line, [&](const Note* note) {
        if (clear(ends.at(note))) return true;
        // A note let go a little early is written at its value once it has a voice of its own
        // (a held note under a melody lifted before the melody's last note ends): its rest
        // starts where that value ends.
        if (note->GetTieRight() || note->GetTripletNote() != 0) return false;
        // Judged from the chain's first piece in the bar, as that step writes it.
        const Note& first = FirstTiedPiece(*note, barStart);
        if (first.GetTieLeft()) return false;
        const int start = first.GetTick();
        int room = barEnd - start;
        for (const Note* other : line) {
            if (other->GetTick() > note->GetTick() && !other->GetTieLeft())
                room = std::min(room, other->GetTick() - start);
        }
        const int value = WrittenValueOfNotePlayedShort(0, WrittenEnd(*note) - start, HeardEndOf(*note) - start, room,
                                                        m_crotchet, dotted);
        return value > 0 && clear(start + value);
    });
}

void AutoLayout::Rewrite(const std::vector<Repaired>& notes) {
    for (const auto& [note, duration, heardEnd] : notes) {
        note->SetDuration(duration, m_allowDoubleDots ? 1 : 0);
        note->SetDurationOffset(heardEnd - (WrittenEnd(*note) + note->GetPlayStartOffset()));
    }
}

bool AutoLayout::PairPressesOfOneKey() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    std::vector<Note*> joined;
    std::vector<Note*> cut;
    std::vector<std::pair<Note*, Note*>> doubled;
    ForEachEditableWalk(*song, [this, &joined, &cut, &doubled](Walk notes) {
        Rewrite(FindPressesNestedInHeldChords(notes, FixedNotes(notes), m_crotchet));
        Rewrite(FindPressesHeldInChords(notes, m_crotchet));
        auto struckAgain = FindHeldNotesStruckAgain(notes, m_crotchet, m_options->DotsOrTiesIndex == 0, m_meter.get());
        Rewrite(struckAgain.rewritten);
        joined.insert(joined.end(), struckAgain.joined.begin(), struckAgain.joined.end());
        const auto inChords = FindKeysStruckAgainInChords(notes, FixedNotes(notes), m_crotchet);
        Rewrite(inChords.rewritten);
        cut.insert(cut.end(), inChords.cut.begin(), inChords.cut.end());
        doubled.insert(doubled.end(), inChords.doubled.begin(), inChords.doubled.end());
    });
    for (Note* note : cut) AbsorbTiedPieces(*note);
    // A key struck twice at once is one head, as loud as the louder press.
    for (const auto& [kept, gone] : doubled) {
        kept->SetVelocity(std::max(kept->GetVelocity(), gone->GetVelocity()));
        AbsorbTiedPieces(*gone);
        RemoveObject(*gone);
    }
    // The pieces leave the song once every walk is decided: the walks hold them until then.
    for (Note* note : joined) {
        while (const auto tie = AsObject(note->GetTieRight())) {
            const auto* join = dynamic_cast<IConnector*>(tie.get());
            auto* next = join ? dynamic_cast<Note*>(join->GetToNote().get()) : nullptr;
            if (!next) break;
            AbsorbTiedNote(*note, *tie, *next);
        }
    }
    if (joined.empty() && cut.empty() && doubled.empty()) return false;
    DropLeavingFromSelection();
    return true;
}

bool AutoLayout::SeparateVoices() {
    if (PairPressesOfOneKey()) GatherWorkingSet(false);
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    // Decided walk by walk first: moving a note to another track changes no walk gathered.
    std::vector<std::pair<Note*, std::shared_ptr<Track>>> moves;
    const auto held = WrittenLinesOverTuplets(*song);
    m_linesOverTuplets.clear();
    ForEachWalk(*song, [this, &song, &moves, &held](Walk notes) {
        if (notes.empty()) return;
        const auto track = notes.front()->GetTrack();
        if (!track || !track->IsEditable()) return;
        auto lower = FindLowerVoice(notes, m_meter.get());
        const auto lowest = FindThirdVoice(lower, notes);
        if (lowest.empty()) {
            KeepVoicesWhereLinesAreClear(lower, notes);
            CarryChordsThroughTheirBars(lower, notes);
        }
        auto both = lower;
        both.insert(lowest.begin(), lowest.end());
        const auto over = LinesOverTuplets(notes, both, held);
        if (lower.empty() && over.empty()) return;
        const bool dotted = m_options->DotsOrTiesIndex == 0;
        // The upper line's gaps, with both lower voices gone from it.
        if (!lower.empty()) Rewrite(CloseReleaseGaps(notes, both, m_crotchet, dotted));
        const auto voice = VoiceTrackFor(*song, *notes.front());
        if (!voice) return;
        std::shared_ptr<Track> under;
        if (!lowest.empty()) {
            std::vector<Note*> lowerLine;
            for (Note* note : notes) {
                if (lower.contains(note) || lowest.contains(note)) lowerLine.push_back(note);
            }
            Rewrite(CloseReleaseGaps(lowerLine, lowest, m_crotchet, dotted));
            under = VoiceTrackFor(*song, *notes.front(), 2);
            if (!under) return;
        }
        for (Note* note : notes) {
            if (lower.contains(note) || over.contains(note)) moves.emplace_back(note, voice);
            if (lowest.contains(note)) moves.emplace_back(note, under);
        }
    });
    for (const auto& [note, voice] : moves) {
        note->SetTrack(voice);
        // A tie belongs to the track of its notes; both of its notes move together. So does a
        // beam, which joins notes of one line: a voice takes it only whole.
        if (const auto tie = AsObject(note->GetTieRight())) tie->SetTrack(voice);
        if (const auto beam = AsObject(note->GetBeam())) beam->SetTrack(voice);
    }
    return !moves.empty();
}

std::unordered_set<const Note*> AutoLayout::WrittenLinesOverTuplets(const ISong& song) const {
    std::unordered_set<const Note*> written;
    for (const auto& played : m_linesOverTuplets) {
        // The quantising may have written the note anew where it moved it.
        if (const Note* note = WrittenNoteOf(song, *played, HeardStartOf(*played), m_crotchet)) written.insert(note);
    }
    return written;
}

std::unordered_set<const Note*> AutoLayout::LinesOverTuplets(Walk notes, const std::unordered_set<const Note*>& taken,
                                                             const std::unordered_set<const Note*>& held) const {
    std::unordered_set<const Note*> over;
    if (held.empty() || !m_meter) return over;
    for (const Note* note : notes) {
        if (held.contains(note)) over.insert(note);
    }
    if (over.empty()) return over;
    AddTiedNotes(over, notes);
    // The bars each set of notes sounds in.
    const auto bars = [this](const Note& note, std::unordered_set<int>& into) {
        const int last = m_meter->TimeToBar(std::max(note.GetTick(), WrittenEnd(note) - 1));
        for (int bar = m_meter->TimeToBar(note.GetTick()); bar <= last; ++bar) into.insert(bar);
    };
    std::unordered_set<int> lowerBars;
    for (const Note* note : taken) bars(*note, lowerBars);
    std::unordered_set<const Note*> clash;
    for (const Note* note : over) {
        std::unordered_set<int> own;
        bars(*note, own);
        if (std::ranges::any_of(own, [&lowerBars](int bar) { return lowerBars.contains(bar); })) clash.insert(note);
    }
    // A held note stays in one voice with the notes tied to it.
    AddTiedNotes(clash, notes);
    for (const Note* note : clash) over.erase(note);
    return over;
}

std::unordered_set<const Note*> AutoLayout::FindThirdVoice(std::unordered_set<const Note*>& lower, Walk notes) {
    if (lower.empty()) return {};
    std::vector<Note*> lowerLine;
    for (Note* note : notes) {
        if (lower.contains(note)) lowerLine.push_back(note);
    }
    auto lowest = FindLowerVoice(lowerLine, m_meter.get());
    if (lowest.empty() || !m_meter) return {};
    // Only in the bars where the lower line is not one line: elsewhere two voices write it.
    const auto ends = SoundedEnds(lowerLine);
    std::map<int, std::vector<const Note*>> bars;
    for (const Note* note : lowerLine) {
        if (note->IsGraceNote()) continue;
        const int last = m_meter->TimeToBar(std::max(note->GetTick(), ends.at(note) - 1));
        for (int bar = m_meter->TimeToBar(note->GetTick()); bar <= last; ++bar) bars[bar].push_back(note);
    }
    std::unordered_set<const Note*> needed;
    for (const auto& [bar, line] : bars) {
        if (IsOneLine(line, ends)) continue;
        for (const Note* note : line) {
            if (lowest.contains(note)) needed.insert(note);
        }
    }
    if (needed.empty()) return {};
    AddTiedNotes(needed, lowerLine);
    lowest = std::move(needed);
    KeepVoicesWhereLinesAreClear(lowest, lowerLine);
    if (lowest.empty()) return lowest;
    // The middle line must still stand clear of the upper one, in the bars of the lowest too.
    std::unordered_set<const Note*> middle = lower;
    for (const Note* note : lowest) middle.erase(note);
    std::vector<Note*> above;
    for (Note* note : notes) {
        if (!lowest.contains(note)) above.push_back(note);
    }
    const std::size_t before = middle.size();
    KeepVoicesWhereLinesAreClear(middle, above);
    if (middle.size() != before) return {};
    lower = std::move(middle);
    return lowest;
}

std::shared_ptr<Track> AutoLayout::VoiceTrackFor(ISong& song, const Note& note, int depth) {
    const auto original = note.GetTrack();
    TrackList* tracks = song.GetTrackList();
    if (!original || !tracks) return nullptr;
    auto& voice = m_voiceTracks[{note.GetStave().get(), original.get(), depth}];
    if (voice) return voice;
    // Played as the line it came from: the same channel, sound and volume. Named as a score names
    // a second part of a line: "lh: 2" beside "lh:".
    voice = MakeTrack(ModelServices{note.GetContext(), m_song, note.GetNotifier(), note.GetUndoManager()},
                      TrackNameSet(*tracks).MakeNumbered(original->GetName()), original->GetChannel(), original->GetPatch(),
                      original->GetInstrumentName(), original->GetColor(), original->GetReserved(),
                      original->GetVolume(), original->GetPitchOffset(), original->GetFlags());
    tracks->AddTrack(voice);
    return voice;
}

// Splitting overlapping notes

std::vector<AutoLayout::Ringing> AutoLayout::FindRingingNotes(Walk notes) const {
    std::vector<Ringing> ringing;
    if (!m_meter) return ringing;
    const bool dotted = m_options && m_options->DotsOrTiesIndex == 0;
    std::unordered_map<const Note*, int> ends;
    for (const Note* note : notes) ends.emplace(note, ChainEnd(*note));
    // A key struck again and again while it rings, nothing else struck between, sounds on to
    // the end of its last press: the file's note-offs do not say which press each of them ends,
    // and the import ends the earlier first.
    std::vector<const Note*> presses;
    const auto ringToTheLastEnd = [&ends, &presses] {
        if (presses.size() > 1) {
            const int last = ends.at(presses.back());
            for (const Note* press : presses) {
                // The chain's pieces ring with their press.
                int pieces = 0;
                for (const Note* piece = press; piece && pieces < 64; piece = TiedPieceAfter(*piece), ++pieces)
                    if (const auto at = ends.find(piece); at != ends.end()) at->second = std::max(at->second, last);
            }
        }
        presses.clear();
    };
    for (const Note* note : notes) {
        if (note->GetTieLeft() || note->IsGraceNote()) continue;
        if (!presses.empty() &&
            (note->GetTone() != presses.back()->GetTone() || note->GetTick() >= ends.at(presses.back())))
            ringToTheLastEnd();
        if (!presses.empty()) ends[note] = std::max(ends.at(note), ends.at(presses.back()));
        presses.push_back(note);
    }
    ringToTheLastEnd();
    int tupletEnd = -1;
    // The onsets that notes found ringing so far are written up to, and the pieces they lose.
    std::unordered_set<int> rungInto;
    std::unordered_set<const Note*> gone;
    for (std::size_t i = 0, chordStart = 0; i < notes.size(); ++i) {
        if (notes[i]->GetTick() != notes[chordStart]->GetTick()) chordStart = i;
        Note* note = notes[i];
        tupletEnd = std::max(tupletEnd, TupletEndTick(*note));
        const int tick = note->GetTick();
        if (tick <= tupletEnd || note->GetTieLeft() || note->IsGraceNote()) continue;
        const int end = ends.at(note);
        std::unordered_set<const Note*> own;
        for (const Note* piece = TiedPieceAfter(*note); piece && own.insert(piece).second;) piece = TiedPieceAfter(*piece);
        int onset = end;
        std::unordered_set<int> onsets;
        bool ringsOn = true;
        for (std::size_t j = chordStart; ringsOn && j < notes.size() && notes[j]->GetTick() < end; ++j) {
            const Note* other = notes[j];
            if (other == note || own.contains(other) || gone.contains(other)) continue;
            if (other->GetTick() == tick) {
                ringsOn = ends.at(other) == end;
                continue;
            }
            ringsOn = ends.at(other) >= end && !other->IsGraceNote();
            // A piece tied on from an earlier note is no onset.
            if (other->GetTieLeft()) continue;
            onset = std::min(onset, other->GetTick());
            onsets.insert(other->GetTick());
        }
        const int written = onset - tick;
        // Held over one onset only, a note rings as the last but one of an arpeggio: the note
        // before it rang into it. Otherwise it is played legato and the splitting writes it.
        const bool inArpeggio = rungInto.contains(tick);
        if (!ringsOn || onsets.empty() || (onsets.size() < 2 && !inArpeggio)) continue;
        // One value inside the note's bar, or the splitting writes it.
        if (!IsOneNoteValue(written, m_crotchet, dotted) || m_meter->TimeToBar(onset - 1) != m_meter->TimeToBar(tick))
            continue;
        ringing.push_back({note, written});
        rungInto.insert(onset);
        gone.insert(own.begin(), own.end());
    }
    return ringing;
}

bool AutoLayout::WriteRingingNotes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    // Decided walk by walk first: the pieces that leave the song are notes of the walks.
    std::vector<Ringing> ringing;
    ForEachEditableWalk(*song, [this, &ringing](Walk notes) {
        std::ranges::move(FindRingingNotes(notes), std::back_inserter(ringing));
    });
    // Heard as played: the offset keeps what the written value gives up.
    for (const auto& [note, written] : ringing) Rewrite({{note, written, AbsorbTiedPieces(*note)}});
    // The pieces that left go from the working set as it is gathered again, and from the
    // selection with the last gathering.
    return !ringing.empty();
}

bool AutoLayout::SplitOverlappingNotes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    NoteGroup group;
    bool split = false;
    ForEachWalk(*song, [this, &group, &split](Walk notes) {
        group.clear();
        int tupletEnd = -1;
        for (Note* note : FetchingNotes(notes)) {
            if (!group.empty() && note->GetTick() > group.back()->GetTick())
                split = SplitGroupAt(group, note->GetTick()) || split;
            tupletEnd = std::max(tupletEnd, TupletEndTick(*note));
            // A tuplet's notes stand closer than their written lengths, which its offsets fit:
            // cut at each other's starts they would fall apart into tied pieces.
            if (note->GetTick() > tupletEnd) group.push_back(note);
        }
    });
    return split;
}

bool AutoLayout::SplitGroupAt(NoteGroup& group, int limit) {
    // A chord is one value on one stem: a note written as one value is held on purpose under
    // the notes that follow it, but beside notes of another length struck with it, it is cut
    // with them and tied on.
    const bool oneValue = std::all_of(group.begin(), group.end(), [&group](const Note* note) {
        return note->GetDuration() == group.front()->GetDuration();
    });
    bool reachedLimit = false;
    bool anySplit = false;
    while (!group.empty() && !reachedLimit) {
        NoteGroup notes;
        notes.swap(group);
        int shortest = notes.front()->GetDuration();
        for (const Note* note : notes) shortest = std::min(shortest, note->GetDuration());
        for (Note* note : notes) {
            if (oneValue && m_written.contains(note)) continue;
            int split = note->GetTick() + shortest;
            if (limit <= split) {
                split = limit;
                reachedLimit = true;
            }
            // The song's list holds the new piece.
            if (const auto second = note->SplitAt(split, true)) group.push_back(second.get());
        }
        anySplit = anySplit || !group.empty();
    }
    return anySplit;
}

// Rests

void AutoLayout::ClearOldRests() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& entry : FetchingWorking(Working(*song), Ornament::kKind)) {
        const auto* ornament = OfKind<Ornament>(entry);
        if (!ornament || ornament->GetGlyph() < kFirstRestGlyph || ornament->GetGlyph() > kLastRestGlyph) continue;
        if (IsInTuplet(*ornament)) continue;
        RemoveObject(*entry.object);
    }
    // No later step reads a rest of the working set or the selection: the old rests go from
    // both with the last gathering.
}

void AutoLayout::GenerateRests() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    // Every part is filled from the bar where the passage starts to the bar where it ends: a
    // part that comes in later, or stops sooner, gets rests in its silent bars, as in the bars
    // between its notes.
    std::optional<int> firstTick;
    int lastEnd = 0;
    NoteGroup group;
    ForEachWalk(*song, [&firstTick, &lastEnd, &group](Walk notes) {
        if (notes.empty()) return;
        firstTick = std::min(firstTick.value_or(notes.front()->GetTick()), notes.front()->GetTick());
        lastEnd = std::max(lastEnd, WalkEnd(notes, group));
    });
    if (!firstTick || !m_meter) return;
    const int passageStart = m_meter->BarToTime(m_meter->TimeToBar(*firstTick));
    const int passageEnd = m_meter->BarToTime(m_meter->TimeToBar(lastEnd - 1) + 1);
    // A rest fills only the voice's silence: the part's notes that are not laid out sound
    // there too, and no rest may lie over them.
    std::map<std::pair<const Stave*, const Track*>, std::vector<Note*>> voices;
    ForEachWalk(*song, [&voices](Walk notes) {
        if (!notes.empty()) voices[{notes.front()->GetStave().get(), notes.front()->GetTrack().get()}];
    });
    for (const auto& [key, entry] : *song->GetNoteList()) {
        if (entry->GetObjectType() != Note::ObjectType) continue;
        auto* note = dynamic_cast<Note*>(entry.get());
        // A hidden note is heard only: what the page writes there is another note's. A grace
        // note takes no time of the bar.
        if (!note || !note->IsVisible() || note->IsGraceNote() != 0) continue;
        const auto voice = voices.find({note->GetStave().get(), note->GetTrack().get()});
        if (voice != voices.end()) voice->second.push_back(note);
    }
    // The first walk of each stave is its voice that fills every bar; a further voice keeps
    // silent, unwritten, in the bars where it has no note, as engravers leave it.
    std::unordered_set<const Stave*> filled;
    std::unordered_set<int> voiceBars;
    ForEachWalk(*song, [this, passageStart, passageEnd, &group, &voices, &filled, &voiceBars](Walk notes) {
        if (notes.empty()) return;
        const Note& first = *notes.front();
        const auto& part = voices[{first.GetStave().get(), first.GetTrack().get()}];
        voiceBars.clear();
        m_voiceBars = nullptr;
        // A further voice is filled up to its own last bar line; the stave's first voice on to
        // the passage's end.
        int windowEnd = passageEnd;
        if (!filled.insert(first.GetStave().get()).second) {
            for (const Note* note : part) voiceBars.insert(m_meter->TimeToBar(note->GetTick()));
            m_voiceBars = &voiceBars;
            windowEnd = m_meter->BarToTime(m_meter->TimeToBar(WalkEnd(notes, group) - 1) + 1);
        }
        int covered = passageStart;
        int tupletEnd = -1;
        for (const Note* note : part) {
            if (note->GetTick() >= windowEnd) break;
            tupletEnd = std::max(tupletEnd, TupletEndTick(*note));
            // A tuplet's notes take the time its offsets fit them to, not their written lengths,
            // and none beyond the tuplet's end, however long its last note is held.
            const bool inTuplet = note->GetTick() <= tupletEnd;
            int end = note->GetTick() + note->GetDuration() + (inTuplet ? note->GetDurationOffset() : 0);
            if (const int spanEnd = inTuplet ? EndOfTupletHolding(*note) : -1; spanEnd >= 0)
                end = std::min(end, spanEnd);
            if (end <= covered) continue;
            if (note->GetTick() > covered) FillVoiceGapAroundTuplets(covered, note->GetTick(), first);
            covered = end;
        }
        if (covered < windowEnd) FillVoiceGapAroundTuplets(covered, windowEnd, first);
    });
    m_voiceBars = nullptr;
}

int AutoLayout::WalkEnd(Walk notes, NoteGroup& group) {
    group.clear();
    int tupletEnd = -1;
    for (Note* note : notes) {
        if (!group.empty() && note->GetTick() > group.back()->GetTick()) group.clear();
        tupletEnd = std::max(tupletEnd, TupletEndTick(*note));
        group.push_back(note);
    }
    return GroupEnd(group, !group.empty() && group.back()->GetTick() <= tupletEnd);
}

int AutoLayout::GroupEnd(const NoteGroup& group, bool inTuplet) {
    int longest = 0;
    // A tuplet's notes take the time its offsets fit them to, not their written lengths.
    for (const Note* note : group)
        longest = std::max(longest, note->GetDuration() + (inTuplet ? note->GetDurationOffset() : 0));
    return group.empty() ? 0 : group.back()->GetTick() + longest;
}

void AutoLayout::FillVoiceGap(int start, int end, const Note& next) {
    if (!m_voiceBars || !m_meter) {
        FillGapWithRests(start, end, next.GetTrack(), next.GetStave());
        return;
    }
    // Bar by bar, the voice's own bars only.
    for (int at = start; at < end;) {
        const int bar = m_meter->TimeToBar(at);
        const int barEnd = std::min(end, m_meter->BarToTime(bar + 1));
        if (barEnd <= at) break;
        if (m_voiceBars->contains(bar)) FillGapWithRests(at, barEnd, next.GetTrack(), next.GetStave());
        at = barEnd;
    }
}

void AutoLayout::FillGapWithRests(int start, int end, const std::shared_ptr<Track>& track,
                                  const std::shared_ptr<Stave>& stave) {
    const auto song = LockSong(zt::ThisLine());
    const int unit = m_crotchet / 16;
    if (!song || !m_meter || unit <= 0) return;
    BarsAndBeats& meter = *m_meter;
    int pos = ToGrid(start, unit);
    int remaining = ToGrid(end - start, unit);
    while (remaining > 0) {
        const int bar = meter.TimeToBar(pos);
        const int barLength = meter.GetBarLengthAt(pos);
        const int offset = pos - meter.BarToTime(bar);
        // A rest never crosses the bar line: it fits in what is left of the bar. In compound time
        // it stands within a dotted beat, from that beat's start: a dotted crotchet rest for a
        // silent beat of 6/8, a crotchet rest for its first two quavers, two quaver rests for
        // its last two; a dotted minim rest for a silent half of 12/8.
        const int beat = meter.GetBeatLengthAt(pos);
        const bool compound = IsCompound(barLength, beat, m_crotchet);
        const int room = compound ? 3 * beat - offset % (3 * beat) : barLength - offset;
        const int place = compound ? offset % (3 * beat) : offset;
        int size = 4 * m_crotchet;
        while (size > unit && (place % size != 0 || size > room || size > remaining)) size /= 2;
        bool dotted = false;
        if (compound && place == 0 && remaining >= 3 * beat) {
            dotted = true;
            const bool half = barLength == 12 * beat && offset % (6 * beat) == 0 && remaining >= 6 * beat;
            size = half ? 6 * beat : 3 * beat;
        }
        // A bar with nothing in it is one whole-bar rest, whatever its length.
        const bool wholeBar = offset == 0 && remaining >= barLength && barLength > 0;
        if (wholeBar) size = barLength;
        const RestChoice rest = wholeBar ? RestForSize(4 * m_crotchet, m_crotchet)
                                : dotted ? DottedRestForSize(size, m_crotchet)
                                         : RestForSize(size, m_crotchet);
        if (rest.glyph != 0 && m_restCreator) m_restCreator(track, stave, pos, rest.displayPitch, rest.glyph);
        pos += size;
        remaining -= size;
    }
}

// Stems and heads

void AutoLayout::ForEachChord(ISong& song, const std::function<void(const NoteGroup& chord)>& visit) {
    NoteGroup chord;
    ForEachWalk(song, [&chord, &visit](Walk notes) {
        chord.clear();
        for (Note* note : FetchingNotes(notes)) {
            if (!chord.empty() && note->GetTick() > chord.back()->GetTick()) {
                visit(chord);
                chord.clear();
            }
            chord.push_back(note);
        }
        if (!chord.empty()) visit(chord);
    });
}

// Clefs

namespace {

constexpr int kTrebleClef = 0;
constexpr int kBassClef = 1;
constexpr int kAltoClef = 2;

// The treble, bass or alto clef of a clef offset; -1 for the tenor clef, whose passages are
// left as written. A passage far above the alto clef, as a viola's, takes the treble clef.
int ClefOfPassages(int offset) {
    for (const int clef : {kTrebleClef, kBassClef, kAltoClef})
        if (offset == Stave::ClefTypeOffset(clef)) return clef;
    return -1;
}

// What the notes beyond three ledger lines weigh toward a passage, each by how far out it
// stands. Notes that weigh less than a passage (kFarWeightOfAPassage) read better on their
// ledger lines than between two clef changes, which also take room in the line. A chord is as
// many notes to read off the lines as it has heads out there.
int FarWeight(const std::vector<int>& tones, int middle) {
    int weight = 0;
    for (const int tone : tones) weight += FarHeadWeight(tone - middle);
    return weight;
}

// Whether the other clef writes the notes with none beyond three ledger lines on the side of
// the stave's own clef: those beyond the treble's top or the bass's foot are an octave line's,
// which only that clef writes.
bool FitsUnder(const std::vector<int>& tones, int other, int otherMiddle) {
    return std::ranges::none_of(tones, [other, otherMiddle](int tone) {
        const int fromMiddle = tone - otherMiddle;
        return other == kTrebleClef ? fromMiddle <= -kStepsBeyondThreeLedgerLines
                                    : fromMiddle >= kStepsBeyondThreeLedgerLines;
    });
}

// The ledger lines the notes need together.
int LedgerLines(const std::vector<int>& tones, int middle) {
    int lines = 0;
    for (const int tone : tones) lines += LedgerLinesAt(tone - middle);
    return lines;
}

}  // namespace

void AutoLayout::ChangeClefsForPassages() {
    const auto song = LockSong(zt::ThisLine());
    const NoteList* keys = song ? song->GetKeySigList() : nullptr;
    if (!song || !keys || !m_meter) return;
    // The steps of each stave's notes, bar by bar, whatever their track; the staves in the
    // walks' order, so that the clefs come into the list in one order on every run.
    std::vector<std::pair<Stave*, std::map<int, std::vector<int>>>> staves;
    std::unordered_map<const Stave*, std::size_t> staveIndex;
    ForEachWalk(*song, [&](Walk notes) {
        for (const Note* note : notes) {
            if (note->IsGraceNote()) continue;
            Stave* stave = note->GetStave().get();
            const auto [at, added] = staveIndex.try_emplace(stave, staves.size());
            if (added) staves.emplace_back(stave, std::map<int, std::vector<int>>{});
            staves[at->second].second[m_meter->TimeToBar(note->GetTick())].push_back(note->GetTone());
        }
    });
    bool added = false;
    for (auto& [stave, bars] : staves) {
        if (bars.empty()) continue;
        const auto self = std::static_pointer_cast<Stave>(stave->GetSelf());
        const int firstTick = m_meter->BarToTime(bars.begin()->first);
        const int endTick = m_meter->BarToTime(bars.rbegin()->first + 1);
        // A stave whose passage already changes clef keeps the clefs it was given.
        bool changes = false;
        for (const auto& [key, entry] : *keys) {
            const auto* clef = dynamic_cast<const CClef*>(entry.get());
            changes = changes || (clef && clef->GetStave().get() == stave && clef->GetTick() > firstTick &&
                                  clef->GetTick() < endTick);
        }
        if (changes) continue;
        const int offset = stave->GetClefOffsetAt(firstTick);
        const int own = ClefOfPassages(offset);
        if (own < 0) continue;
        const int other = own == kTrebleClef ? kBassClef : kTrebleClef;
        const int ownMiddle = 2 * Stave::ClefTypeOffset(own) + 35;
        const int otherMiddle = 2 * Stave::ClefTypeOffset(other) + 35;
        // A passage starts in a bar whose notes beyond three ledger lines weigh two or more
        // (two notes on the fourth, one further out) and none lies so far under the other clef;
        // it goes on through the bars that the other clef writes with no more ledger lines than
        // their own. It takes the clef only when its far notes weigh a passage and the clef
        // spares its notes a ledger line each or more.
        const ModelServices services{stave->GetContext(), m_song, stave->GetNotifier(), stave->GetUndoManager()};
        std::optional<int> passageStart;
        int passageEnd = 0;
        // The passage's notes, what those beyond three ledger lines weigh, and the ledger lines
        // the other clef spares them in all.
        int passageNotes = 0;
        int passageBeyond = 0;
        int passageSpared = 0;
        const auto close = [&] {
            const int start = *std::exchange(passageStart, std::nullopt);
            if (passageBeyond < kFarWeightOfAPassage || passageSpared < passageNotes) return;
            CreateClef(services, self, m_meter->BarToTime(start), other)->AddToSongList(0);
            // Back to the stave's own clef where the music returns.
            if (bars.upper_bound(passageEnd) != bars.end())
                CreateClef(services, self, m_meter->BarToTime(passageEnd + 1), own)->AddToSongList(0);
            added = true;
        };
        for (const auto& [bar, tones] : bars) {
            const bool fits = FitsUnder(tones, other, otherMiddle);
            const int beyond = FarWeight(tones, ownMiddle);
            const bool over = fits && beyond >= 2;
            const bool goesOn = fits && LedgerLines(tones, otherMiddle) <= LedgerLines(tones, ownMiddle);
            const int spared = LedgerLines(tones, ownMiddle) - LedgerLines(tones, otherMiddle);
            if (passageStart && bar == passageEnd + 1 && (over || goesOn)) {
                passageEnd = bar;
                passageNotes += static_cast<int>(tones.size());
                passageBeyond += beyond;
                passageSpared += spared;
                continue;
            }
            if (passageStart) close();
            if (over) {
                passageStart = passageEnd = bar;
                passageNotes = static_cast<int>(tones.size());
                passageBeyond = beyond;
                passageSpared = spared;
            }
        }
        if (passageStart) close();
    }
    if (!added) return;
    // The middle lines asked so far knew none of the new clefs.
    m_clefChanges.clear();
    m_middleLines.clear();
}

void AutoLayout::ChangeClefsForShortPassages() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !song->GetKeySigList()) return;
    const KeySigList& keys = *song->GetKeySigList();
    // The steps each stave strikes at each tick, whatever their track; a drum stave's places name
    // its instruments, whatever the clef.
    std::vector<std::pair<Stave*, std::map<int, std::vector<int>>>> staves;
    // The onsets at which a note shorter than a crotchet starts: those a beam may join.
    std::vector<std::set<int>> beamable;
    std::unordered_map<const Stave*, std::size_t> staveIndex;
    ForEachWalk(*song, [&](Walk notes) {
        for (const Note* note : notes) {
            if (note->IsGraceNote() || note->GetHeadKind() == Note::kDrumHead) continue;
            Stave* stave = note->GetStave().get();
            const auto [at, added] = staveIndex.try_emplace(stave, staves.size());
            if (added) {
                staves.emplace_back(stave, std::map<int, std::vector<int>>{});
                beamable.emplace_back();
            }
            staves[at->second].second[note->GetTick()].push_back(note->GetTone());
            if (note->GetDuration() < m_crotchet) beamable[at->second].insert(note->GetTick());
        }
    });
    bool added = false;
    for (std::size_t staveAt = 0; staveAt < staves.size(); ++staveAt) {
        auto& [stave, onsets] = staves[staveAt];
        const auto self = std::static_pointer_cast<Stave>(stave->GetSelf());
        const ModelServices services{stave->GetContext(), m_song, stave->GetNotifier(), stave->GetUndoManager()};
        // The run: its first onset, the clef in force over it, and what its heads beyond three
        // ledger lines under that clef weigh.
        std::optional<int> runStart;
        int runOwn = kTrebleClef;
        int runBeyond = 0;
        // The onsets just before, in the bar and from one of its beats, that the other clef
        // writes as well as the stave's own: a run takes the other clef from the first of them,
        // as a line rises into the passage (a viola climbing from the top of its stave), not at
        // its first far head. From a beat, so that the clef stands before a beamed group, not
        // among its heads.
        std::optional<int> leadStart;
        // What each onset's heads beyond three ledger lines weigh under the clef in force, its
        // sweep's pace counted as the count of passages counts it.
        std::vector<FarOnset> weights;
        weights.reserve(onsets.size());
        for (const auto& [tick, tones] : onsets) {
            const int own = ClefOfPassages(stave->GetClefOffsetAt(tick));
            const int other = own == kTrebleClef ? kBassClef : kTrebleClef;
            const bool fits = own >= 0 && FitsUnder(tones, other, 2 * Stave::ClefTypeOffset(other) + 35);
            const auto [lowest, highest] = std::ranges::minmax(tones);
            weights.push_back({tick, highest, lowest, fits ? FarWeight(tones, 2 * Stave::ClefTypeOffset(own) + 35) : 0});
        }
        WeighSweeps(weights, m_crotchet);
        std::size_t index = 0;
        const auto onABeat = [&](int tick) {
            if (!m_meter) return false;
            const int barStart = m_meter->BarToTime(m_meter->TimeToBar(tick));
            const int beat = m_meter->GetBeatLengthAt(barStart);
            return beat > 0 && (tick - barStart) % beat == 0;
        };
        const auto close = [&](std::optional<int> next) {
            const int start = *std::exchange(runStart, std::nullopt);
            if (runBeyond < kFarWeightOfAPassage) return;
            const int other = runOwn == kTrebleClef ? kBassClef : kTrebleClef;
            // A clef already standing in the run or where it ends keeps its place, but for one
            // that brings the stave's own clef back where the run starts: the other clef then
            // holds on through the run.
            const ClefInfo given = keys.GetNextClef(start - 1, self);
            // A clef of the run's own other kind standing where the run ends (a passage in it
            // that the run leads into, as a sweep falls into the bass) comes forward to the run's
            // start: the passage's clef then takes the run too, and nothing comes back between.
            if (given.valid && next && given.tick == *next && keys.GetClefTypeAt(*next, self) == other) {
                if (const auto ahead = keys.GetClefAt(*next, self)) {
                    RemoveObject(*ahead);
                    CreateClef(services, self, start, other)->AddToSongList(0);
                    added = true;
                }
                return;
            }
            if (given.valid && (!next || given.tick <= *next)) {
                const auto back = given.tick == start ? keys.GetClefAt(start, self) : nullptr;
                const ClefInfo after = keys.GetNextClef(start, self);
                if (!back || keys.GetClefTypeAt(start - 1, self) != other || (after.valid && (!next || after.tick <= *next)))
                    return;
                RemoveObject(*back);
            } else {
                CreateClef(services, self, start, other)->AddToSongList(0);
            }
            // Back to the clef in force at the next onset, where the music returns (or past it,
            // ClefBackAfter), unless a clef stands before that.
            if (next) {
                const int back = ClefBackAfter(onsets, beamable[staveAt], *next, other);
                const ClefInfo standing = keys.GetNextClef(*next, self);
                CreateClef(services, self, standing.valid && standing.tick <= back ? *next : back, runOwn)
                    ->AddToSongList(0);
            }
            added = true;
        };
        for (const auto& [tick, tones] : onsets) {
            const int offset = stave->GetClefOffsetAt(tick);
            const int own = ClefOfPassages(offset);
            const int other = own == kTrebleClef ? kBassClef : kTrebleClef;
            const int ownMiddle = 2 * Stave::ClefTypeOffset(own) + 35;
            const int otherMiddle = 2 * Stave::ClefTypeOffset(other) + 35;
            const bool known = own >= 0;
            const bool fits = known && FitsUnder(tones, other, otherMiddle);
            const int far = fits ? FarWeight(tones, ownMiddle) : 0;
            const int beyond = far > 0 ? std::max(far, weights[index].weight) : 0;
            ++index;
            const bool goesOn = fits && LedgerLines(tones, otherMiddle) <= LedgerLines(tones, ownMiddle);
            if (runStart && own == runOwn && (beyond > 0 || goesOn)) {
                runBeyond += beyond;
                continue;
            }
            if (runStart) close(tick);
            const bool leads = leadStart && m_meter->TimeToBar(*leadStart) == m_meter->TimeToBar(tick) && own == runOwn;
            if (beyond > 0) {
                runStart = leads ? *leadStart : tick;
                runOwn = own;
                runBeyond = beyond;
                leadStart.reset();
                continue;
            }
            if (!goesOn || (!leads && !onABeat(tick))) {
                leadStart.reset();
            } else if (!leads) {
                leadStart = tick;
                runOwn = own;
            }
        }
        if (runStart) close(std::nullopt);
    }
    if (!added) return;
    m_clefChanges.clear();
    m_middleLines.clear();
}

int AutoLayout::ClefBackAfter(const std::map<int, std::vector<int>>& onsets, const std::set<int>& beamable, int next,
                              int runClef) const {
    const auto at = onsets.find(next);
    if (!m_meter || at == onsets.end() || at == onsets.begin()) return next;
    const auto before = std::prev(at);
    const auto after = std::next(at);
    const int groupEnd = m_meter->GetBeamGroupEndAt(next);
    // The clef stands at a group's edge already, or two notes or more follow it in the group
    // and take a beam of their own.
    if (m_meter->GetBeamGroupEndAt(before->first) != groupEnd || after == onsets.end() || after->first < groupEnd)
        return next;
    if (!beamable.contains(before->first) || !beamable.contains(next)) return next;
    const int middle = 2 * Stave::ClefTypeOffset(runClef) + 35;
    const bool readable =
        std::ranges::none_of(at->second, [middle](int tone) { return LedgerLinesAt(tone - middle) > 3; });
    return readable ? after->first : next;
}

void AutoLayout::SetStemOrientations() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    DecideVoiceStems(*song);
    ForEachChord(*song, [this](const NoteGroup& chord) { OrientChord(chord); });
    for (const auto& entry : FetchingWorking(Working(*song))) {
        if (auto* tie = OfKind<Tie>(entry)) {
            const auto start = tie->GetFromNote();
            const auto stave = start ? start->GetStave() : nullptr;
            if (!stave) continue;
            // A voice's ties bow to its stems' side, away from the other voice.
            const auto voice = m_voiceStems.find(dynamic_cast<const Note*>(start.get()));
            if (voice != m_voiceStems.end()) {
                tie->SetFlip(voice->second == Note::kStemUp ? 1 : 0);
                continue;
            }
            tie->SetFlip(start->GetTone() > MiddleLine(*stave, start->GetTick()) ? 1 : 0);
        }
    }
}

void AutoLayout::DecideVoiceStems(ISong& song) {
    m_voiceStems.clear();
    if (!m_meter) return;
    using Place = std::pair<const Stave*, int>;
    // Each track's notes in each bar of each stave.
    std::map<Place, std::map<const Track*, std::vector<const Note*>>> places;
    ForEachWalk(song, [&](Walk notes) {
        for (const Note* note : notes) {
            places[{note->GetStave().get(), m_meter->TimeToBar(note->GetTick())}][note->GetTrackLink().lock().get()]
                .push_back(note);
        }
    });
    // Equal claims go to the track listed first, whatever the tracks' places in memory.
    std::unordered_map<const Track*, int> listed;
    if (const TrackList* list = song.GetTrackList()) {
        for (const auto& track : *list) listed.emplace(track.get(), static_cast<int>(listed.size()));
    }
    const auto order = [&listed](const Track* track) {
        const auto found = listed.find(track);
        return found == listed.end() ? std::numeric_limits<int>::max() : found->second;
    };
    for (const auto& [place, tracks] : places) {
        if (tracks.size() < 2) continue;
        // The upper voice is the track whose notes stand above the others' while both sound;
        // where they never sound together, the one higher on average. Where they sound
        // together and stand as often above as below (a chord held around the line that moves
        // inside it), the track the voices were taken from keeps the upper voice.
        const Track* upper = nullptr;
        long best = std::numeric_limits<long>::min();
        double bestAverage = 0;
        bool together = false;
        for (const auto& [track, notes] : tracks) {
            long above = 0;
            long steps = 0;
            for (const Note* note : notes) {
                steps += note->GetTone();
                for (const auto& [other, others] : tracks) {
                    if (other == track) continue;
                    for (const Note* against : others) {
                        if (against->GetTick() < WrittenEnd(*note) && note->GetTick() < WrittenEnd(*against)) {
                            above += (note->GetTone() > against->GetTone()) - (note->GetTone() < against->GetTone());
                            together = true;
                        }
                    }
                }
            }
            const double average = static_cast<double>(steps) / static_cast<double>(notes.size());
            const bool even = above == best && (together || average == bestAverage);
            if (!upper || above > best || (above == best && !together && average > bestAverage) ||
                (even && order(track) < order(upper))) {
                upper = track;
                best = above;
                bestAverage = average;
            }
        }
        for (const auto& [track, notes] : tracks) {
            for (const Note* note : notes) m_voiceStems.emplace(note, track == upper ? Note::kStemUp : Note::kStemDown);
        }
    }
}

// A note at or below the middle line has its stem up, one above it down. The notes a track
// strikes together on a stave share one stem, which goes the way the note farthest from the
// middle line wants: stems both ways would run through the chord's own heads.
void AutoLayout::OrientChord(const NoteGroup& chord) {
    if (const auto voice = m_voiceStems.find(chord.front()); voice != m_voiceStems.end()) {
        for (Note* note : chord) note->SetStemDirection(voice->second);
        return;
    }
    const auto stave = chord.front()->GetStave();
    if (!stave) return;
    const int middle = MiddleLine(*stave, chord.front()->GetTick());
    int above = std::numeric_limits<int>::min();
    int below = std::numeric_limits<int>::min();
    for (const Note* note : chord) {
        above = std::max(above, note->GetTone() - middle);
        below = std::max(below, middle - note->GetTone());
    }
    const int direction = above <= below ? Note::kStemUp : Note::kStemDown;
    for (Note* note : chord) note->SetStemDirection(direction);
}

void AutoLayout::FlipNoteHeads() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    ForEachChord(*song, [this](const NoteGroup& chord) { FlipHeadsInChord(chord); });
}

// Of each run of adjacent steps the head at the stem's foot stays (the lowest with the stem
// up, the highest with it down), the next flips, the next stays...: the lower head of a second
// stands left of the stem either way.
void AutoLayout::FlipHeadsInChord(const NoteGroup& chord) {
    for (const bool up : {true, false}) {
        // The steps of the heads of this stem direction in order, each once: a chord holds a
        // few of the table's steps.
        std::vector<int> steps;
        steps.reserve(chord.size());
        for (const Note* note : chord) {
            if (StemUpAsWritten(*note) == up && InStepTable(note->GetTone())) steps.push_back(note->GetTone());
        }
        std::sort(steps.begin(), steps.end());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
        if (!up) std::reverse(steps.begin(), steps.end());
        // A step flips when it lies an odd number of steps from the foot of its run.
        std::vector<bool> flipped(steps.size());
        for (std::size_t i = 1, foot = 0; i < steps.size(); ++i) {
            if (std::abs(steps[i] - steps[i - 1]) != 1) foot = i;
            flipped[i] = (i - foot) % 2 == 1;
        }
        for (Note* note : chord) {
            if (StemUpAsWritten(*note) != up || !InStepTable(note->GetTone())) continue;
            const auto at = std::find(steps.begin(), steps.end(), note->GetTone());
            note->SetHeadFlipped(flipped[static_cast<std::size_t>(at - steps.begin())]);
        }
    }
}

// Accidentals

void AutoLayout::SetAccidentals() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !m_meter) return;
    BarsAndBeats& meter = *m_meter;
    // A sign holds for its step on its stave whoever plays it: each stave that a walk lays out
    // is read whole, and only the walks' notes change.
    // Sorted and searched: a hash set of every note of a score takes longer to fill than the
    // searches take.
    std::vector<const Note*> laidOut;
    std::unordered_set<const Stave*> staves;
    ForEachWalk(*song, [&](Walk notes) {
        for (const Note* note : notes) {
            laidOut.push_back(note);
            staves.insert(note->GetStave().get());
        }
    });
    if (laidOut.empty()) return;
    std::sort(laidOut.begin(), laidOut.end());
    std::unordered_map<const Stave*, std::vector<Note*>> byStave;
    for (const auto& [key, entry] : *song->GetNoteList()) {
        if (entry->GetObjectType() != Note::ObjectType) continue;
        auto* note = dynamic_cast<Note*>(entry.get());
        // A drum head has no pitch to sign: it neither shows a sign nor cancels one.
        if (note && note->IsVisible() && note->GetHeadKind() != Note::kDrumHead &&
            staves.contains(note->GetStave().get()))
            byStave[note->GetStave().get()].push_back(note);
    }
    const KeySigList* keys = song->GetKeySigList();
    for (auto& [stave, notes] : byStave) {
        const auto shared = notes.front()->GetStave();
        notes::ShowNeededSigns(notes, {.keyAt = [keys, &shared](int tick) { return keys ? keys->GetKeyAt(tick, shared) : KeyRecord{}; },
                                       .barEnd = [&meter](int tick) { return meter.BarToTime(meter.TimeToBar(tick) + 1); },
                                       .mayChange = [&laidOut](const Note& note) {
                                           return std::binary_search(laidOut.begin(), laidOut.end(), &note);
                                       }});
    }
}

// Beams

void AutoLayout::ReleaseBeams() {
    const auto song = LockSong(zt::ThisLine());
    const NoteList* extras = song ? song->GetExtrasList() : nullptr;
    if (!extras) return;
    const auto selected = [](const auto& note) { return note->IsSelected(); };
    const auto played = [](const auto& note) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(note.get());
        return object && (object->GetDurationOffset() != 0 || object->GetPlayStartOffset() != 0);
    };
    // Each beam with the notes it holds, asked once: they leave it before it leaves the list,
    // whose removal then finds them gone.
    std::vector<std::pair<std::shared_ptr<ITieable>, std::vector<std::shared_ptr<ITieable>>>> released;
    m_heldBeams.clear();
    for (const auto& [key, entry] : *extras) {
        const auto* beam = entry->GetKind() == Beam::kKind ? dynamic_cast<const Beam*>(entry.get()) : nullptr;
        if (!beam) continue;
        auto notes = beam->GetLiveNotes();
        if (notes.empty() || !std::all_of(notes.begin(), notes.end(), selected) ||
            std::none_of(notes.begin(), notes.end(), played))
            continue;
        auto link = std::dynamic_pointer_cast<ITieable>(entry);
        if (!link) continue;
        // A run before beamed these notes by beat, and their sound is the one it kept: taken
        // off and made again, the beam would cost every note a record of its change.
        if (beam->IsLaidOut()) {
            m_heldBeams.emplace(link.get(), link);
            continue;
        }
        released.emplace_back(std::move(link), std::move(notes));
    }
    for (const auto& [beam, notes] : released) {
        for (const auto& note : notes) note->ClearBeam();
        if (auto object = AsObject(beam)) RemoveObject(*object);
    }
}

void AutoLayout::ReleaseHeldBeam(const std::shared_ptr<ITieable>& beam) {
    const auto* line = dynamic_cast<const IBeam*>(beam.get());
    if (!line) return;
    // A note of it may have joined another beam since.
    for (const auto& note : line->GetLiveNotes()) {
        if (note->GetBeam() == beam) note->ClearBeam();
    }
    const auto song = LockSong(zt::ThisLine());
    const NoteList* extras = song ? song->GetExtrasList() : nullptr;
    auto object = AsObject(beam);
    // A step may have taken it out already, with the last of its notes: asked by its id, as an
    // object no longer listed would be looked for through the whole list.
    if (object && extras && extras->FindById(object->GetId()) == object) RemoveObject(*object);
}

void AutoLayout::KeepOrReleaseHeldBeams(const NoteGroup& group) {
    if (group.empty()) return;
    const auto first = group.front()->GetBeam();
    const auto* held = first ? dynamic_cast<const Beam*>(first.get()) : nullptr;
    if (held && group.size() >= 2 && m_heldBeams.contains(first.get()) &&
        std::all_of(group.begin(), group.end(), [&first](const Note* note) { return note->GetBeam() == first; }) &&
        held->CountLiveNotes() == static_cast<int>(group.size())) {
        m_heldBeams.erase(first.get());
        return;
    }
    for (const Note* note : group) {
        const auto beam = note->GetBeam();
        const auto found = beam ? m_heldBeams.find(beam.get()) : m_heldBeams.end();
        if (found == m_heldBeams.end()) continue;
        const auto link = found->second;
        m_heldBeams.erase(found);
        ReleaseHeldBeam(link);
    }
}

void AutoLayout::BeamNotes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !m_meter) return;
    BarsAndBeats& meter = *m_meter;
    NoteGroup group;
    ForEachWalk(*song, [this, &meter, &group](Walk notes) {
        group.clear();
        const Note* lastAdded = nullptr;
        int beatEnd = 0;
        bool groupStarts = true;
        for (Note* note : FetchingNotes(notes)) {
            if (groupStarts) {
                const int tick = (lastAdded ? lastAdded : note)->GetTick();
                beatEnd = meter.GetBeamGroupEndAt(tick) - 1;
                groupStarts = false;
            }
            if (note->GetTick() > beatEnd || (lastAdded && CrotchetParts(meter, *lastAdded, *note))) {
                BeamGroup(group);
                group.clear();
                groupStarts = true;
            }
            group.push_back(note);
            lastAdded = note;
        }
        BeamGroup(group);
    });
    // A held beam whose notes no group took whole is taken off, as it would have been at the
    // start, in the order of their ids.
    std::vector<std::shared_ptr<ITieable>> unclaimed;
    unclaimed.reserve(m_heldBeams.size());
    for (const auto& [address, beam] : m_heldBeams) unclaimed.push_back(beam);
    m_heldBeams.clear();
    const auto id = [](const std::shared_ptr<ITieable>& beam) {
        const auto object = AsObject(beam);
        return object ? object->GetId() : 0;
    };
    std::ranges::sort(unclaimed, {}, id);
    for (const auto& beam : unclaimed) ReleaseHeldBeam(beam);
}

// Two notes a beam group holds are beamed apart at the crotchet between them where they are
// 32nds or shorter under a beat longer than a crotchet, or semiquavers under one longer than a
// minim: a roll of 32nd sextuplets beamed by the minim or semibreve came out as one block of 24
// or 48 strokes no reader counts. Quavers keep the beat's beam, and so do semiquavers under a
// minim beat (eight to a beam in 2/2, as engravers set them).
bool AutoLayout::CrotchetParts(BarsAndBeats& meter, const Note& before, const Note& after) const {
    const int tick = after.GetTick();
    if (tick == before.GetTick()) return false;
    const int span = meter.GetBeamGroupLengthAt(tick);
    const auto byCrotchet = [&](const Note& note) {
        const int value = note.GetDuration();
        return value > 0 && span > m_crotchet &&
               (value <= m_crotchet / 8 || (value <= m_crotchet / 4 && span > 2 * m_crotchet));
    };
    if (!byCrotchet(before) || !byCrotchet(after)) return false;
    const int barStart = meter.BarToTime(meter.TimeToBar(tick));
    return (tick - barStart) / m_crotchet != (before.GetTick() - barStart) / m_crotchet;
}

bool AutoLayout::ClefChangesBetween(const Note& before, const Note& after) const {
    const auto stave = after.GetStave();
    return stave && MiddleLine(*stave, before.GetTick()) != MiddleLine(*stave, after.GetTick());
}

std::size_t AutoLayout::ClefSplitOf(const NoteGroup& group) const {
    for (std::size_t i = 1; i < group.size(); ++i) {
        if (!ClefChangesBetween(*group[i - 1], *group[i])) continue;
        if (i >= 2 && i + 2 <= group.size()) return i;
        // A note alone on its side of the clef: of the run's value it would carry its flags
        // beside the beam; of a value of its own (a sweep's top note before the next sweep) it
        // takes its flag, where the rest is then beamed under one clef.
        const std::size_t lone = i == 1 ? 0 : i;
        const std::size_t neighbour = i == 1 ? 1 : i - 1;
        if (group[lone]->GetDuration() == group[neighbour]->GetDuration()) continue;
        const auto rest = i == 1 ? NoteGroup(group.begin() + 1, group.end())
                                 : NoteGroup(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(i));
        if (!BeamsOverAClef(rest)) return i;
    }
    return 0;
}

bool AutoLayout::BeamsOverAClef(const NoteGroup& group) const {
    if (const std::size_t at = ClefSplitOf(group); at > 0) {
        const auto split = group.begin() + static_cast<std::ptrdiff_t>(at);
        return BeamsOverAClef(NoteGroup(group.begin(), split)) || BeamsOverAClef(NoteGroup(split, group.end()));
    }
    for (std::size_t i = 1; i < group.size(); ++i) {
        if (ClefChangesBetween(*group[i - 1], *group[i])) return true;
    }
    return false;
}

void AutoLayout::BeamGroup(const NoteGroup& group) {
    // A beam's ends are steps of one clef: over a clef change it runs away from the heads drawn
    // in the other. The group is beamed in two there (ClefSplitOf).
    if (const std::size_t at = ClefSplitOf(group); at > 0) {
        const auto split = group.begin() + static_cast<std::ptrdiff_t>(at);
        BeamGroup(NoteGroup(group.begin(), split));
        BeamGroup(NoteGroup(split, group.end()));
        return;
    }
    if (!m_heldBeams.empty()) KeepOrReleaseHeldBeams(group);
    std::shared_ptr<ITieable> followed;
    const auto finish = [](const std::shared_ptr<ITieable>& beam) {
        if (auto* line = dynamic_cast<IBeam*>(beam.get())) line->ComputeGeometry();
        if (auto* written = dynamic_cast<Beam*>(beam.get())) written->MarkLaidOut();
        if (auto object = AsObject(beam)) object->SetFlagBits();
    };
    for (std::size_t i = 1; i < group.size(); ++i) {
        group[i]->BeamTo(group[i - 1]->GetSelf(), false);
        const auto beam = group[i]->GetBeam();
        if (beam == followed) continue;
        if (followed) finish(followed);
        followed = beam;
    }
    if (followed) finish(followed);
}

void AutoLayout::SetBeamOrientations() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& entry : FetchingWorking(Working(*song), Beam::kKind)) {
        auto* beam = OfKind<Beam>(entry);
        const auto stave = beam ? beam->GetStave() : nullptr;
        if (!stave) continue;
        auto reference = beam->FindNote();
        if (!reference) reference = beam->GetFirstNote();
        // A group of grace notes keeps its stems up, the beam over them.
        if (reference && reference->IsGraceNote() != 0) {
            if (beam->GetStemDirection() != Note::kStemUp) beam->SetStemDirection(Note::kStemUp);
            continue;
        }
        // A voice's beam stays on its stems' side.
        if (const auto voice = m_voiceStems.find(dynamic_cast<const Note*>(reference.get()));
            voice != m_voiceStems.end()) {
            if (beam->GetStemDirection() != voice->second) beam->SetStemDirection(voice->second);
            continue;
        }
        const int mid = MiddleLine(*stave, reference ? reference->GetTick() : 0);
        const int current = beam->GetStemDirection() == Note::kStemUp ? Note::kStemUp : Note::kStemDown;
        const std::pair<int, int> ends{beam->GetLeftEnd(), beam->GetRightEnd()};
        // The other side's ends are asked, not tried: a beam that stays (every beam of a
        // song laid out before) is not turned over and back, its notes' stems with it.
        const std::pair<int, int> otherEnds = beam->EndsFor(current != Note::kStemUp).value_or(ends);
        const auto& upEnds = current == Note::kStemUp ? ends : otherEnds;
        const auto& downEnds = current == Note::kStemUp ? otherEnds : ends;
        const int high = std::max(upEnds.first, upEnds.second);
        const int low = std::min(downEnds.first, downEnds.second);
        const int wanted = std::abs(high - mid) > std::abs(low - mid) ? Note::kStemDown : Note::kStemUp;
        if (wanted != beam->GetStemDirection())
            beam->SetStemDirection(wanted);
        else
            beam->ReapplyStemDirection();
    }
}

// A tuplet is made with the stem direction its first note had then, before the stems were
// set: left there, its number stands on the heads' side, where it runs into the next
// stave's notes. It goes beside the beam or stem ends, as engravers put it.
void AutoLayout::SetTupletSides() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& entry : FetchingWorking(Working(*song), Triplet::kKind)) {
        auto* tuplet = OfKind<Triplet>(entry);
        const ITieable* first = tuplet ? FirstNoteOfTuplet(*song, *tuplet) : nullptr;
        if (!first) continue;
        const int side = first->HasTail() ? 1 : 0;
        if (tuplet->GetFlip() != side) tuplet->SetFlip(side);
    }
}

// A slur made before the stems were set keeps the side it was drawn on: below a note whose
// stem then turned down, it ends at the stem's tip under the stave in a hook. Engravers put a
// slur under the heads only when both its ends' stems go up; with a stem down at either end
// it goes over the notes, at the head of a down-stem note and at the stem tip of an up-stem one.
void AutoLayout::SetChordTieSides() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    // The ties leaving one chord of one voice, by the notes' steps; a voice beside another keeps
    // its ties on its stems' side.
    std::map<std::tuple<const Stave*, const Track*, int>, std::vector<std::pair<int, Tie*>>> chords;
    for (const auto& entry : FetchingWorking(Working(*song), Tie::kKind)) {
        auto* tie = OfKind<Tie>(entry);
        const auto start = tie ? tie->GetFromNote() : nullptr;
        if (!start || !start->GetStave() || m_voiceStems.contains(dynamic_cast<const Note*>(start.get()))) continue;
        chords[{start->GetStave().get(), start->GetTrack().get(), start->GetTick()}].emplace_back(start->GetTone(), tie);
    }
    // A chord's ties bow away from its middle: the upper half over the heads, the lower half
    // under them, a middle one away from the stem. Bowed one way, the inner ties ran between
    // the heads. Over the heads of an upward stem, a tie starts past the stem; where a flag
    // hangs there, it would start past the flag's tip, which leaves no room before the next
    // chord: a flagged chord with its stem up keeps its ties under the heads.
    for (auto& [place, ties] : chords) {
        if (ties.size() < 2) continue;
        std::ranges::sort(ties, {}, [](const auto& tie) { return tie.first; });
        const auto* middle = dynamic_cast<const Note*>(ties[ties.size() / 2].second->GetFromNote().get());
        if (!middle) continue;
        const auto* beam = dynamic_cast<const Beam*>(middle->GetBeam().get());
        const bool flagged = !middle->GetBeam() || (beam && beam->IsOneChord());
        if (middle->IsStemUp() && flagged && !middle->IsTailHidden()) {
            const int value = middle->GetNoteValue(middle->GetDuration(), middle->AllowDoubleDots()).value;
            if (value >= 0 && value <= kQuaverValue) continue;
        }
        const std::size_t count = ties.size();
        const bool middleOver = !middle->IsStemUp();
        for (std::size_t i = 0; i < count; ++i) {
            const bool over = 2 * i + 1 == count ? middleOver : 2 * i + 1 > count;
            ties[i].second->SetFlip(over ? 1 : 0);
        }
    }
}

void AutoLayout::SetSlurSides() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    for (const auto& entry : FetchingWorking(Working(*song), Slur::kKind)) {
        auto* slur = OfKind<Slur>(entry);
        const auto from = slur ? slur->GetFromNote() : nullptr;
        const auto to = slur ? slur->GetToNote() : nullptr;
        if (!from || !to) continue;
        const int side = from->HasTail() && to->HasTail() ? 0 : 1;
        if (slur->GetFlip() != side) slur->SetFlip(side);
    }
}

std::unordered_set<const Note*> FixedNotesOf(AutoLayout::Walk notes) {
    return FixedNotes(notes);
}

Note* TiedPieceAfter(const Note& note) {
    const auto* tie = dynamic_cast<const IConnector*>(note.GetTieRight().get());
    return tie ? dynamic_cast<Note*>(tie->GetToNote().get()) : nullptr;
}

int HeardStartOf(const Note& note) {
    return note.GetTick() + note.GetPlayStartOffset();
}

int HeardEndOf(const Note& note) {
    return note.GetTick() + note.GetPlayStartOffset() + note.GetDuration() + note.GetDurationOffset();
}

}  // namespace zt
