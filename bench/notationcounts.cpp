/*
 * Counts faults in how a song is written out, such as bars that do not add up or ties and
 * accidentals that could go, working from the song's note list, extras list and meter. The Find
 * functions gather places, the int functions of matching name return how many there are, and the
 * Format and List functions turn them into text. Nothing is kept between calls, so each check
 * walks the song afresh. Notes and rests are mostly grouped by voice, meaning one track on one
 * stave, and found through the raw pointers of objects the song owns, so results must not outlive
 * the song. Only the check for empty bars touches the context, laying out pages for the printer
 * and then for the screen again.
 */
#include "notationcounts.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/ledgerlines.h"
#include "core/quantiserequest.h"
#include "core/tones.h"
#include "display/pagetable.h"
#include "display/printout.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "notation/keysigfinder.h"
#include "notation/ornament.h"
#include "notes/note.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/iglyphobject.h"
#include "song/notelist.h"
#include "song/octavelines.h"
#include "song/stave.h"
#include "song/track.h"

namespace zt::notationcounts {

// Adds field by field so that the totals of several songs can be summed. A field left out here
// would silently stay at the first song's value.
Counts& Counts::operator+=(const Counts& other) {
    barsNotAddingUp += other.barsNotAddingUp;
    passagesBeyondThreeLedgerLines += other.passagesBeyondThreeLedgerLines;
    emptyBarsAfterTheEnd += other.emptyBarsAfterTheEnd;
    needlessAccidentals += other.needlessAccidentals;
    needlessTies += other.needlessTies;
    notesWithoutANoteOn += other.notesWithoutANoteOn;
    unisonStrokes += other.unisonStrokes;
    return *this;
}

namespace {

using Voice = std::pair<const Stave*, const Track*>;

// One note or rest of a voice: where it starts and the time its written value takes.
struct Event {
    int tick = 0;
    // The first tick after the event, so a crotchet of 480 at tick 960 ends at 1440, where the
    // next event of the voice should begin.
    int end = 0;
    bool note = false;
    // A semibreve rest at the bar's start: alone in its bar it is the whole-bar rest, beside
    // other signs of its voice a semibreve (half a bar of 4/2, two thirds of one of 3/2).
    bool wholeBarRest = false;
};

// A hidden note is heard only: the page writes none of it.
const Note* AsNote(const NoteList::Entry& entry) {
    const auto* note = dynamic_cast<const Note*>(entry.get());
    return note && note->IsVisible() ? note : nullptr;
}

// Gives null for an empty link and for a link to something other than a note. Unlike AsNote it
// does not ask whether the note is visible.
const Note* NoteOf(const std::shared_ptr<ITieable>& link) {
    return dynamic_cast<const Note*>(link.get());
}

// Used for the ends of a tuplet, which may be rests, so it must not narrow the link to a note as
// NoteOf does.
const MusicObjectImpl* ObjectOf(const std::shared_ptr<ITieable>& link) {
    return dynamic_cast<const MusicObjectImpl*>(link.get());
}

const Ornament* AsRest(const NoteList::Entry& entry) {
    const auto* rest = dynamic_cast<const Ornament*>(entry.get());
    return rest && IsRestGlyph(rest->GetGlyph()) ? rest : nullptr;
}

// The time each note and rest of a tuplet takes: its written length scaled by the tuplet's
// ratio, judged from the tuplet's first note (a tuplet may open with rests).
std::map<const MusicObjectImpl*, std::pair<int, int>> TupletRatios(const ISong& song) {
    // Works in two passes: the first sorts visible notes and rests by voice, the second looks up
    // each tuplet's voice and marks the objects inside it. An object outside every tuplet gets no
    // entry, which VoiceEvents reads as leaving its length unscaled.
    std::map<const MusicObjectImpl*, std::pair<int, int>> ratios;
    std::map<Voice, std::vector<const MusicObjectImpl*>> byVoice;
    for (const auto& [key, entry] : *song.GetNoteList()) {
        const MusicObjectImpl* object = AsNote(entry);
        if (!object) object = AsRest(entry);
        if (object) byVoice[{object->GetStave().get(), object->GetTrack().get()}].push_back(object);
    }
    for (const auto& [key, entry] : *song.GetExtrasList()) {
        const auto* tuplet = dynamic_cast<const Triplet*>(entry.get());
        if (!tuplet) continue;
        const MusicObjectImpl* from = ObjectOf(tuplet->GetFromNote());
        const MusicObjectImpl* to = ObjectOf(tuplet->GetToNote());
        // The count becomes a divisor in VoiceEvents, so a tuplet with a count of zero or less
        // must not reach the map.
        if (!from || !to || tuplet->GetCount() <= 0) continue;
        const auto found = byVoice.find({from->GetStave().get(), from->GetTrack().get()});
        if (found == byVoice.end()) continue;
        std::vector<const MusicObjectImpl*> members;
        for (const MusicObjectImpl* object : found->second) {
            // Both ends are inclusive and compared by tick, so all the notes of a chord on the
            // first or last tick belong to the tuplet, not just the one its link names.
            if (object->GetTick() >= from->GetTick() && object->GetTick() <= to->GetTick()) members.push_back(object);
        }
        const auto firstNote = std::ranges::find_if(members, [](const MusicObjectImpl* object) { return object->IsNote(); });
        if (firstNote == members.end()) continue;
        // A span stored on the tuplet wins. Without one it is worked out from the count and the
        // first note, which is why a group holding only rests was skipped above.
        const int span = tuplet->GetSpan().value_or(
            Triplet::ScaleTupletLength(tuplet->GetCount(), std::const_pointer_cast<MusicObjectImpl>((*firstNote)->GetSelf())));
        // Stored as span over count: a span of 2 and a count of 3 make each member take two thirds
        // of its written length. If two tuplets cover one object, the later in the extras list
        // overwrites the earlier.
        for (const MusicObjectImpl* object : members) ratios[object] = {span, tuplet->GetCount()};
    }
    return ratios;
}

bool IsGrace(const Note& note) {
    return note.IsGraceNote() != 0;
}

// Turns the note list into timed events by voice, in list order; the caller sorts them. Grace
// notes are left out because they take no time of the bar and would look like overlaps to
// FillsBar.
std::map<Voice, std::vector<Event>> VoiceEvents(const ISong& song) {
    const GlobalList& globals = *song.GetGlobalList();
    const int crotchet = song.GetCrotchetDuration();
    const auto ratios = TupletRatios(song);
    std::map<Voice, std::vector<Event>> voices;
    for (const auto& [key, entry] : *song.GetNoteList()) {
        if (const Note* note = AsNote(entry)) {
            if (IsGrace(*note)) continue;
            int length = note->GetDuration();
            // Adding half the divisor rounds to the nearest tick instead of down: a length of 100
            // at 2 over 3 gives (200 + 1) / 3 = 67, where plain division would give 66.
            if (const auto ratio = ratios.find(note); ratio != ratios.end())
                length = (length * ratio->second.first + ratio->second.second / 2) / ratio->second.second;
            voices[{note->GetStave().get(), note->GetTrack().get()}].push_back(
                {note->GetTick(), note->GetTick() + length, true});
            continue;
        }
        const Ornament* rest = AsRest(entry);
        if (!rest) continue;
        const int tick = rest->GetTick();
        const int bar = globals.TimeToBar(tick, crotchet);
        // True only when the rest's tick is the very start of its bar, since turning the bar
        // number back into time loses any offset within it.
        const bool atBarStart = globals.BarToTime(bar, crotchet) == tick;
        int length = RestGlyphLength(rest->GetGlyph(), crotchet);
        if (const auto ratio = ratios.find(rest); ratio != ratios.end())
            length = (length * ratio->second.first + ratio->second.second / 2) / ratio->second.second;
        voices[{rest->GetStave().get(), rest->GetTrack().get()}].push_back(
            {tick, tick + length, false, atBarStart && rest->GetGlyph() == kSemibreveRestGlyph});
    }
    return voices;
}

// Whether one voice's events of one bar, in tick order, fill it exactly. A tuplet's rounded
// lengths may miss by a tick.
bool FillsBar(std::span<const Event> events, int barStart, int barEnd) {
    // Follows a cursor from the bar's start through each onset to its end. In a bar from 0 to
    // 1920, a note from 0 to 480 and one from 480 to 1920 leave the cursor on 1920 and the bar is
    // full. Moving the second note to 960 fails at once, as the cursor still stands on 480.
    constexpr int kSlack = 1;
    if (events.size() == 1 && events.front().wholeBarRest) return true;
    int cursor = barStart;
    for (std::size_t i = 0; i < events.size();) {
        const int tick = events[i].tick;
        // The absolute difference catches a gap and an overlap alike.
        if (std::abs(tick - cursor) > kSlack) return false;
        // A chord's notes share one stem and one value; a rest stands alone.
        const int end = events[i].end;
        // Groups the events of one tick as a chord. They must share the same end exactly, without
        // slack, and all be notes, so a rest beside a note or two values struck together in one
        // voice make the bar fail.
        std::size_t next = i + 1;
        for (; next < events.size() && events[next].tick == tick; ++next) {
            if (events[next].end != end || !events[next].note || !events[i].note) return false;
        }
        // The cursor takes the event's own end, worked out from its real tick, so rounding errors
        // of a tuplet do not pile up from note to note.
        cursor = end;
        i = next;
    }
    return std::abs(cursor - barEnd) <= kSlack;
}

}  // namespace

std::vector<Place> FindBarsNotAddingUp(const ISong& song) {
    const GlobalList& globals = *song.GetGlobalList();
    const int crotchet = song.GetCrotchetDuration();
    const GlobalList::MeterHold hold(globals, crotchet);
    std::vector<Place> places;
    for (auto& [voice, events] : VoiceEvents(song)) {
        // FillsBar and the bar grouping below both need tick order. A stable sort keeps events of
        // the same tick in the order of the note list.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
        // Each turn takes the bar of the first event not yet handled and runs to that bar's end,
        // so bars in which the voice has no event are never looked at.
        for (std::size_t first = 0; first < events.size();) {
            const int bar = globals.TimeToBar(events[first].tick, crotchet);
            const int barStart = globals.BarToTime(bar, crotchet);
            const int barEnd = globals.BarToTime(bar + 1, crotchet);
            std::size_t last = first;
            bool hasNote = false;
            for (; last < events.size() && events[last].tick < barEnd; ++last) hasNote = hasNote || events[last].note;
            const std::span<const Event> inBar(events.data() + first, last - first);
            // A bar holding only rests is passed over however its rests add up; only a bar with at
            // least one note can be reported.
            if (hasNote && !FillsBar(inBar, barStart, barEnd)) places.push_back({voice.first, voice.second, bar, barStart});
            first = last;
        }
    }
    return places;
}

int BarsNotAddingUp(const ISong& song) {
    return static_cast<int>(FindBarsNotAddingUp(song).size());
}

std::vector<Place> FindPassagesBeyondThreeLedgerLines(const ISong& song) {
    const GlobalList& globals = *song.GetGlobalList();
    const int crotchet = song.GetCrotchetDuration();
    // By voice, what the heads of each tick beyond three ledger lines weigh: a chord is as many
    // heads to read off the lines as it holds there, each weighed by how far out it stands
    // (FarHeadWeight), so three dyads far below the stave weigh more than three single notes,
    // octaves as their nearer heads (FarChordWeight); and a sweep's far heads weigh more the
    // quicker it goes (WeighSweeps), as Auto Layout weighs them.
    std::map<Voice, std::map<int, std::pair<FarOnset, std::vector<int>>>> beyond;
    for (const auto& [key, entry] : *song.GetNoteList()) {
        const Note* note = AsNote(entry);
        const auto stave = note ? note->GetStave() : nullptr;
        if (!stave || IsGrace(*note)) continue;
        const int middle = 2 * stave->GetClefOffsetAt(note->GetTick()) + 35;
        // The flag tells whether this tick is new to the voice. The first note sets both highest
        // and lowest outright, as widening from a default value could leave a bound no note has.
        auto [at, first] = beyond[{stave.get(), note->GetTrack().get()}].try_emplace(note->GetTick());
        FarOnset& onset = at->second.first;
        const int tone = note->GetTone();
        onset.tick = note->GetTick();
        onset.highest = first ? tone : std::max(onset.highest, tone);
        onset.lowest = first ? tone : std::min(onset.lowest, tone);
        // A signed distance from the stave's middle: positive for heads above it, negative for
        // those below.
        at->second.second.push_back(tone - middle);
    }
    std::vector<Place> places;
    for (const auto& [voice, chords] : beyond) {
        std::vector<FarOnset> onsets;
        onsets.reserve(chords.size());
        // The map is ordered by tick, so the onsets come out in playing order, which both the
        // sweep weighing and the running total below depend on.
        for (const auto& [tick, chord] : chords) {
            onsets.push_back(chord.first);
            onsets.back().weight = FarChordWeight(chord.second);
        }
        // Runs after every onset has its chord weight, because it adjusts those weights in place
        // using the neighbouring onsets and the crotchet.
        WeighSweeps(onsets, crotchet);
        int weight = 0;
        int first = 0;
        // Keeps a running weight that any onset without far heads resets to zero. A place is added
        // only when the total crosses the threshold, so one passage counts once. Were the
        // threshold 6, weights 2, 3, 2, 4, 0 would total 2, 5, 7, 11, 0 and give one place at the
        // third onset, carrying the tick of the first.
        for (const FarOnset& onset : onsets) {
            const int far = onset.weight;
            if (far > 0 && weight == 0) first = onset.tick;
            const int before = weight;
            weight = far > 0 ? weight + far : 0;
            if (before < kFarWeightOfAPassage && weight >= kFarWeightOfAPassage)
                places.push_back({voice.first, voice.second, globals.TimeToBar(first, crotchet), first});
        }
    }
    return places;
}

int PassagesBeyondThreeLedgerLines(const ISong& song) {
    return static_cast<int>(FindPassagesBeyondThreeLedgerLines(song).size());
}

std::vector<Place> FindUnisonStrokes(const ISong& song) {
    const GlobalList& globals = *song.GetGlobalList();
    const int crotchet = song.GetCrotchetDuration();
    const GlobalList::MeterHold hold(globals, crotchet);
    // The keys each voice strikes at each tick: a second press of one of them is the unison.
    std::map<std::pair<Voice, int>, std::vector<int>> struck;
    std::vector<Place> places;
    for (const auto& [key, entry] : *song.GetNoteList()) {
        const Note* note = AsNote(entry);
        const auto stave = note ? note->GetStave() : nullptr;
        if (!stave || IsGrace(*note)) continue;
        const Voice voice{stave.get(), note->GetTrack().get()};
        auto& keys = struck[{voice, note->GetTick()}];
        // Compares sounding pitch, not written step, so two spellings of one key match. Each press
        // after the first adds a place: pitch 60 three times on one tick gives two.
        if (std::ranges::find(keys, note->GetPitch()) != keys.end())
            places.push_back({voice.first, voice.second, globals.TimeToBar(note->GetTick(), crotchet), note->GetTick()});
        else
            keys.push_back(note->GetPitch());
    }
    return places;
}

int UnisonStrokes(const ISong& song) {
    return static_cast<int>(FindUnisonStrokes(song).size());
}

std::string FormatPlace(const char* what, const Place& place) {
    std::ostringstream out;
    // Bars are numbered from zero inside and from one in the text.
    out << "  " << what << ": bar " << place.bar + 1 << " tick " << place.tick << " stave "
        << (place.stave ? place.stave->GetName() : std::string("?")) << " track "
        << (place.track ? place.track->GetName() : std::string("?"));
    return out.str();
}

int EmptyBarsAfterTheEnd(IContext& context) {
    const auto song = context.GetSong();
    PageTable* table = context.GetBarLayoutTable();
    if (!song || !table) return 0;
    int lastEnd = -1;
    for (const auto& [key, entry] : *song->GetNoteList()) {
        // Takes the latest end over all visible notes, since the last note to begin need not be
        // the last to end.
        if (const Note* note = AsNote(entry)) lastEnd = std::max(lastEnd, note->GetEndTick());
    }
    // Without a visible note the function leaves before it has touched the draw target or the
    // layout.
    if (lastEnd <= 0) return 0;
    // Must be read before the printer layout, as it is what the screen layout is rebuilt with
    // below.
    const int saved = context.GetPageCount();
    // The target is switched before pages are counted and laid out, so that the last page's end
    // tick is that of the printed page and not of the screen.
    context.SetDrawTarget(kPrinterTarget);
    const int pages = Printout("notation counts", &context).LastPage();
    int printedEnd = 0;
    if (pages > 0) {
        table->LayoutPages(pages);
        printedEnd = table->GetPageRange(pages).endTick;
    }
    // The target goes back first, so that the relayout with the saved page count is made for the
    // screen. The context always leaves here on the screen target.
    context.SetDrawTarget(kScreenTarget);
    table->LayoutPages(saved);
    context.SetPageCount(saved);
    const GlobalList& globals = *song->GetGlobalList();
    const int crotchet = song->GetCrotchetDuration();
    // Steps back one tick because a note ending on a barline belongs to the bar it fills. With
    // bars of 1920 and a last end of 1920, tick 1919 lies in bar 0 and counting starts at bar 1;
    // tick 1920 itself would make it start at bar 2.
    const int endBar = globals.TimeToBar(lastEnd - 1, crotchet) + 1;
    // Bars that begin at or after the end of the last note's bar and end by the page's end.
    int bars = 0;
    // With bars of 1920 and a page ending at 7680, bars 1, 2 and 3 end at 3840, 5760 and 7680, so
    // three are counted. When no page was laid out the end is 0 and the loop never runs.
    for (int bar = endBar; globals.BarToTime(bar + 1, crotchet) <= printedEnd; ++bar) ++bars;
    return bars;
}

int NeedlessAccidentals(IContext& context) {
    const auto song = context.GetSong();
    if (!song) return 0;
    const GlobalList& globals = *song->GetGlobalList();
    const int crotchet = song->GetCrotchetDuration();
    const GlobalList::MeterHold hold(globals, crotchet);
    // The notes of each stave in tick order: a sign holds for its step on its stave, whoever
    // plays it.
    std::map<const Stave*, std::vector<const Note*>> byStave;
    for (const auto& [key, entry] : *song->GetNoteList()) {
        if (const Note* note = AsNote(entry)) byStave[note->GetStave().get()].push_back(note);
    }
    int count = 0;
    for (const auto& [stave, notes] : byStave) {
        if (notes.empty()) continue;
        // One finder serves a whole stave, so voices sharing the stave are judged against the same
        // key.
        KeySigFinder finder(&context, notes.front()->GetStave(), song->GetKeySigList());
        std::map<int, int> signed_;  // step -> pitch its sign gave, within the bar
        int barEnd = -1;
        int keyTick = -1;
        KeyRecord key{};
        for (const Note* note : notes) {
            const int tick = note->GetTick();
            // Starting at -1 makes the first note open a bar. Signs are forgotten at each barline,
            // which works only because the notes arrive in tick order.
            if (tick >= barEnd) {
                signed_.clear();
                barEnd = globals.BarToTime(globals.TimeToBar(tick, crotchet) + 1, crotchet);
            }
            if (tick != keyTick) {
                key = finder.FindKeySigForBeat(tick);
                keyTick = tick;
            }
            const int kind = note->GetSharpOrFlat();
            // Only a drawn sign is judged or remembered. The range test relies on the kind
            // constants being numbered in sequence from flat to double sharp.
            if (!note->DrawsAccidental() || kind < kFlatKind || kind > kDoubleSharpKind) continue;
            // A note tied from the left carries on a pitch already given, so a sign drawn on it is
            // counted without comparison and does not enter the bar's memory.
            if (note->GetTieLeft()) {
                ++count;
                continue;
            }
            const int step = note->GetTone();
            const int pitch = KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(step, kind));
            const auto earlier = signed_.find(step);
            // What the step would sound without a sign: the pitch of the last sign on it in this
            // bar, or else what the key gives. In G major a sharp on the first F is needless, as
            // the key already gives it; after a natural on that F, a later sharp is needed again.
            const int given = earlier != signed_.end()
                                  ? earlier->second
                                  : KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(step, kNoAccidentalKind));
            if (pitch == given) ++count;
            // Stored even when the sign was needless, and replaces any earlier one, so the most
            // recent sign on the step rules.
            signed_[step] = pitch;
        }
    }
    return count;
}

std::vector<NeedlessTie> FindNeedlessTies(const ISong& song, bool allowDoubleDots) {
    const GlobalList& globals = *song.GetGlobalList();
    const int crotchet = song.GetCrotchetDuration();
    const GlobalList::MeterHold hold(globals, crotchet);
    // One value writes the length: plain, dotted, or double-dotted where the song allows it.
    const auto undotted = [crotchet, allowDoubleDots](int length) {
        // Runs from eight crotchets down by halves to a sixteenth of one. The test for a positive
        // value ends the loop when the crotchet is under 16 ticks, where the lower bound becomes
        // 0.
        for (int value = 8 * crotchet; value >= crotchet / 16 && value > 0; value /= 2) {
            if (length == value || length == 3 * value / 2 || (allowDoubleDots && length == 7 * value / 4)) return value;
        }
        return 0;
    };
    std::vector<NeedlessTie> ties;
    for (const auto& [key, entry] : *song.GetExtrasList()) {
        const auto* tie = dynamic_cast<const Tie*>(entry.get());
        const Note* from = tie ? NoteOf(tie->GetFromNote()) : nullptr;
        const Note* to = tie ? NoteOf(tie->GetToNote()) : nullptr;
        if (!from || !to || from->GetStave() != to->GetStave() || from->GetTrack() != to->GetTrack()) continue;
        // Notes of a tuplet are left to the tuplet's own values.
        if (from->GetTripletLeft() || from->GetTripletRight() || to->GetTripletLeft() || to->GetTripletRight()) continue;
        // The second note must begin exactly where the first one's written length ends; otherwise
        // the two lengths do not add up to one value.
        if (to->GetTick() != from->GetTick() + from->GetDuration()) continue;
        const int bar = globals.TimeToBar(from->GetTick(), crotchet);
        const int barStart = globals.BarToTime(bar, crotchet);
        // A tie over a barline is needed, as no single value may cross it.
        if (globals.TimeToBar(to->GetTick(), crotchet) != bar) continue;
        const int length = from->GetDuration() + to->GetDuration();
        const int value = undotted(length);
        if (value == 0) continue;
        const int offset = from->GetTick() - barStart;
        const int timeBeat = globals.GetBeatLengthAt(from->GetTick(), crotchet);
        const int barLength = globals.GetBarLengthAt(from->GetTick(), crotchet);
        // In compound time the beat a reader counts is the dotted one.
        const int beat = IsCompound(barLength, timeBeat, crotchet) ? 3 * timeBeat : timeBeat;
        // Falls back on the value itself when the beat is not positive, so the remainder below
        // never divides by zero.
        const int grid = beat > 0 ? std::min(value, beat) : value;
        // Passes only a start that lies on a multiple of the whole length or of the grid. In 4/4
        // with a crotchet of 480, two tied quavers starting at 240 make 480 but sit off the grid
        // and are left alone; starting at 480 they go on to the last test.
        if (offset % length != 0 && offset % grid != 0) continue;
        // The tie shows a beat that the one value would hide.
        if (!ShowsTheBeats(offset, length, barLength, timeBeat, crotchet)) continue;
        ties.push_back({from, to, bar, offset});
    }
    return ties;
}

int NeedlessTies(const ISong& song, bool allowDoubleDots) {
    return static_cast<int>(FindNeedlessTies(song, allowDoubleDots).size());
}

std::string FormatNeedlessTie(const NeedlessTie& tie) {
    // Writes the notated length, and adds the offsets of start and duration only if one of them is
    // not zero.
    const auto heard = [](const Note& note) {
        std::ostringstream out;
        out << note.GetDuration();
        if (note.GetPlayStartOffset() != 0 || note.GetDurationOffset() != 0)
            out << " (heard " << note.GetPlayStartOffset() << "/" << note.GetDurationOffset() << ")";
        return out.str();
    };
    const auto track = tie.from->GetTrack();
    const auto stave = tie.from->GetStave();
    std::ostringstream out;
    out << "  needless tie: bar " << tie.bar + 1 << " at " << tie.offset << " tick " << tie.from->GetTick() << " pitch "
        << tie.from->GetPitch() << " stave " << (stave ? stave->GetName() : std::string("?")) << " track "
        << (track ? track->GetName() : std::string("?")) << ": " << heard(*tie.from) << " + " << heard(*tie.to);
    return out.str();
}

PitchCounts NoteOnsByPitch(std::span<const std::uint8_t> bytes) {
    PitchCounts counts{};
    io::SmfFile file;
    // Bytes that cannot be opened give a count of zero for every pitch, so NotesBeyond would then
    // count every note it takes in.
    if (!file.OpenBytes(bytes)) return counts;
    const std::size_t tracks = file.CountChunks();
    for (std::size_t n = 0; n < tracks; ++n) {
        io::SmfTrack track;
        if (track.Open(file, n) != 1) continue;
        // The event is examined even when its read reports the end of the track; each continue
        // then goes through the loop's condition, which stops it.
        for (bool end = false; !end;) {
            io::SmfEvent event;
            end = track.ReadEvent(event) != 0;
            // The mask drops the channel, so note-ons of all sixteen channels count together:
            // status 0x93 is taken like 0x90.
            if (event.kind != io::SmfEvent::kChannel || (event.status & 0xF0) != 0x90 || event.data.size() < 2) continue;
            // A note-on with velocity 0 is a note-off in MIDI. The mask keeps the index within 0
            // to 127.
            if (event.data[1] > 0) ++counts[event.data[0] & 0x7F];
        }
    }
    return counts;
}

PitchCounts NoteOnsByPitch(const std::filesystem::path& file) {
    // A file that cannot be read yields no bytes and takes the same path as bytes that do not
    // open.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return NoteOnsByPitch(bytes);
}

int NotesBeyond(const ISong& song, const PitchCounts& noteOns) {
    PitchCounts made{};
    // A note under an octave line sounds an octave from its written step.
    const OctaveLines octaves(*song.GetNoteList());
    for (const auto& [key, entry] : *song.GetNoteList()) {
        const Note* note = AsNote(entry);
        const auto stave = note ? note->GetStave() : nullptr;
        if (!note) continue;
        const int pitch = note->GetPitch() + (stave ? octaves.ShiftAt(*stave, note->GetTick()) : 0);
        if (pitch >= 0 && pitch < 128) ++made[static_cast<std::size_t>(pitch)];
    }
    int beyond = 0;
    // Surplus is taken pitch by pitch, so spare note-ons on one pitch cannot hide extra notes on
    // another. Three written against two note-ons on 60, and one against four on 62, give 1 + 0 =
    // 1.
    for (std::size_t pitch = 0; pitch < made.size(); ++pitch) beyond += std::max(0, made[pitch] - noteOns[pitch]);
    return beyond;
}

int NotesWithoutANoteOn(IContext& context, const std::filesystem::path& midiFile) {
    const auto song = context.GetSong();
    return song ? NotesBeyond(*song, NoteOnsByPitch(midiFile)) : 0;
}

std::vector<std::string> ListNeedlessTies(IContext& context) {
    std::vector<std::string> lines;
    const auto song = context.GetSong();
    if (!song) return lines;
    for (const NeedlessTie& tie : FindNeedlessTies(*song, DisplaySettingsOf(&context).AllowDoubleDottedNotes != 0))
        lines.push_back(FormatNeedlessTie(tie));
    return lines;
}

// Lists the faults that have a place to point to. Empty bars, accidentals and notes without a
// note-on are only ever counted, so they have no lines here.
std::vector<std::string> ListFaults(IContext& context) {
    std::vector<std::string> lines;
    const auto song = context.GetSong();
    if (!song) return lines;
    for (const Place& place : FindBarsNotAddingUp(*song)) lines.push_back(FormatPlace("bar not adding up", place));
    for (const Place& place : FindPassagesBeyondThreeLedgerLines(*song))
        lines.push_back(FormatPlace("passage beyond three ledger lines", place));
    for (const Place& place : FindUnisonStrokes(*song)) lines.push_back(FormatPlace("unison strokes", place));
    const auto ties = ListNeedlessTies(context);
    lines.insert(lines.end(), ties.begin(), ties.end());
    return lines;
}

// Leaves notesWithoutANoteOn alone, since that count needs a MIDI file to compare with and comes
// from NotesWithoutANoteOn.
Counts CountSong(IContext& context) {
    Counts counts;
    const auto song = context.GetSong();
    if (!song) return counts;
    counts.barsNotAddingUp = BarsNotAddingUp(*song);
    counts.passagesBeyondThreeLedgerLines = PassagesBeyondThreeLedgerLines(*song);
    counts.emptyBarsAfterTheEnd = EmptyBarsAfterTheEnd(context);
    counts.needlessAccidentals = NeedlessAccidentals(context);
    counts.needlessTies = NeedlessTies(*song, DisplaySettingsOf(&context).AllowDoubleDottedNotes != 0);
    counts.unisonStrokes = UnisonStrokes(*song);
    return counts;
}

std::string FormatCounts(const Counts& counts) {
    std::ostringstream out;
    // The last line ends without a line break, so the caller adds one if more text follows.
    out << "bars not adding up: " << counts.barsNotAddingUp << "\n"
        << "passages beyond three ledger lines: " << counts.passagesBeyondThreeLedgerLines << "\n"
        << "empty bars after the end: " << counts.emptyBarsAfterTheEnd << "\n"
        << "needless accidentals: " << counts.needlessAccidentals << "\n"
        << "needless ties: " << counts.needlessTies << "\n"
        << "notes without a note-on: " << counts.notesWithoutANoteOn << "\n"
        << "unison strokes: " << counts.unisonStrokes;
    return out.str();
}

}  // namespace zt::notationcounts
