// Auto Layout's notes played short: a player (or a program that plays a score) lets each note go
// a little before its written value ends, so that notes played one after another are heard
// apart. Written as heard, a minim played at 7/8 came out as a crotchet tied to a dotted quaver
// and a semiquaver rest. Here such a note is written at its value, and heard as played. A
// staccato or marcato note, let go at a third to two thirds of its value (as a program that
// plays a score lets it go, a swung off-beat the shortest), is written as the beat around it is
// read: up to the next crotchet of a beat of crotchets, the next quaver of a beat of quavers,
// with a staccato dot and the rest from that point, not as a dotted semiquaver and a
// demisemiquaver rest. A line played by hand, let go at about three quarters (a waltz's
// accompaniment), is read as its values, not as dotted values with rests after them.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/isong.h"
#include "core/quantiserequest.h"
#include "dlg/autolayoutdlg.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/track.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note of a tuplet stands in a rhythm of its own, and a grace note takes no time of the bar.
bool HasPlainValue(const Note& note) {
    return note.IsGraceNote() == 0 && note.GetTripletNote() == 0 && !note.GetTripletLeft() && !note.GetTripletRight();
}

// The longest one note value shorter than the length.
int ValueBelow(int length, int crotchet, bool dotted) {
    int below = 0;
    for (int plain = crotchet / 16; plain > 0 && plain < length; plain *= 2) {
        below = plain;
        if (dotted && plain >= crotchet / 8 && 3 * plain / 2 < length) below = 3 * plain / 2;
    }
    return below;
}

}  // namespace

int WrittenValueOfNotePlayedShort(int tiedBefore, int written, int heard, int room, int crotchet, bool dotted,
                                  BeatReading beat, bool played, bool amongStaccatos) {
    const int smallest = crotchet / 16;
    if (smallest <= 0 || written <= 0 || heard <= 0) return 0;
    // Up to the next point of the beat's reading, within the beat: a rest shorter than the
    // points' spacing is no rest of this beat, and one from that point on is. A sound that ends
    // within an eighth of the spacing past a point ends there, as legato playing holds on; a
    // note heard to its written end exactly is written music, its rest a written one, unless
    // the line is played: there a sound ends on a written value by chance. Among a line's
    // staccatos, one heard to its end at half the value or less is one more (a staccato chord
    // before a rest, played at half its quaver as the chords around it are).
    if (const int division = beat.division; division > 0 && tiedBefore == 0) {
        const int value = std::max(division, (heard - division / 8 + division - 1) / division * division);
        const bool exact = heard == written && !played;
        if ((!exact || (amongStaccatos && 2 * heard <= value)) && value > written && value <= room &&
            value <= beat.toBeatEnd && 3 * heard >= value && IsOneNoteValue(value, crotchet, dotted))
            return value;
    }
    // Written to its beat's end and heard to within a 64th of it (a dotted crotchet of 12/8 held
    // for its value, then a dotted beat's rest), the note was held, not let go early: a longer
    // value would run over the beat.
    if (beat.division > 0 && tiedBefore == 0 && written == beat.toBeatEnd && 16 * (written - heard) <= crotchet)
        return 0;
    // The smallest value past the written length decides: a longer one leaves more silence. Tied
    // on over a bar line, the whole note must be one value too (a minim from the fourth beat is
    // two crotchets, never a crotchet and a dotted quaver).
    const auto fits = [&](int candidate) {
        return candidate > written && (tiedBefore == 0 || IsOneNoteValue(tiedBefore + candidate, crotchet, dotted));
    };
    int value = 0;
    for (int plain = smallest; plain <= 8 * crotchet && value == 0; plain *= 2) {
        if (dotted && plain >= 4 * smallest && fits(3 * plain / 4))
            value = 3 * plain / 4;
        else if (fits(plain))
            value = plain;
    }
    const int silence = value - heard;
    if (value == 0 || value > room || silence < 0) return 0;
    // The silence is weighed against the whole held note, over the bar line too.
    const int whole = tiedBefore + value;
    // Let go within about its last fifth: a dotted value written whole leaves a quarter of the
    // next plain value silent, and stays as it is with the rest after it.
    if (9 * silence <= 2 * whole) return value;
    // A played line's notes let go at about three quarters (a waltz's minims, between the
    // staccato reading and the legato one) are read as their values, as a pianist reads them,
    // up to a quaver's silence: a longer one (a dotted minim's crotchet rest) is counted.
    if (played && 7 * silence <= 2 * whole && 8 * silence <= 5 * crotchet) return value;
    // A longer played note let go at 70 % or more, held clearly past the value below (a dotted
    // minim let go at three quarters, a minim tied to a quaver as quantised), is that value: its
    // crotchet of silence is the player's lift. One held just to the value below, a dotted minim
    // held to its end, keeps the rest after it.
    if (played && tiedBefore == 0 && 10 * heard >= 7 * value &&
        heard >= ValueBelow(value, crotchet, dotted) + crotchet / 8)
        return value;
    // A silence shorter than a demisemiquaver, a quarter of the note at most (a staccato
    // semiquaver played at 3/4), is no rest a reader would count.
    if (8 * silence < crotchet && 4 * silence <= whole) return value;
    return 0;
}

BeatReading AutoLayout::ReadBeat(Walk notes, std::size_t at, const GlobalList& globals) const {
    const int tick = notes[at]->GetTick();
    const int quaver = m_crotchet / 2;
    const int barStart = globals.BarToTime(globals.TimeToBar(tick, m_crotchet), m_crotchet);
    const int barEnd = barStart + globals.GetBarLengthAt(tick, m_crotchet);
    int beat = globals.GetBeatLengthAt(tick, m_crotchet);
    if (beat <= 0 || quaver <= 0 || barEnd <= barStart) return {};
    // A bar counted in threes of quavers or smaller values has dotted beats, read in thirds.
    int division = beat / 2;
    if (beat < m_crotchet && (barEnd - barStart) % (3 * beat) == 0) {
        beat *= 3;
        division = beat / 3;
    }
    const int beatStart = barStart + (tick - barStart) / beat * beat;
    const int beatEnd = std::min(beatStart + beat, barEnd);
    std::size_t first = at;
    while (first > 0 && notes[first - 1]->GetTick() >= beatStart) --first;
    for (std::size_t k = first; k < notes.size() && notes[k]->GetTick() < beatEnd; ++k) {
        const Note& note = *notes[k];
        // A tuplet keeps a rhythm of its own (the note before it ends by its first onset), and
        // a grace note takes no time of the beat.
        if (!HasPlainValue(note) || IsInTuplet(note)) continue;
        const int offset = note.GetTick() - beatStart;
        // Onsets between the quavers: the beat's rests shorter than a quaver are written ones.
        if ((note.GetTick() - barStart) % quaver != 0) return {};
        while (division > quaver && offset % division != 0) division /= 2;
    }
    if (division < quaver || (tick - beatStart) % division != 0) return {};
    return {division, beatEnd - tick};
}

std::vector<AutoLayout::PlayedShort> AutoLayout::FindNotesPlayedShort(Walk notes, const GlobalList& globals,
                                                                      bool amongStaccatos) const {
    std::vector<PlayedShort> found;
    const bool dotted = m_options && m_options->DotsOrTiesIndex == 0;
    // A line whose onsets the quantising moved, a quarter of them or more, is played, not
    // written: its sounds end where the player let go.
    const auto moved =
        std::count_if(notes.begin(), notes.end(), [](const Note* note) { return note->GetPlayStartOffset() != 0; });
    const bool played = 4 * moved >= static_cast<std::ptrdiff_t>(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Note* head = notes[i];
        // A piece tied on from a tuplet's note (an anticipation tied over the beat) heads a
        // chain of plain values of its own.
        const auto* tie = dynamic_cast<const IConnector*>(head->GetTieLeft().get());
        const auto* before = tie ? dynamic_cast<const Note*>(tie->GetFromNote().get()) : nullptr;
        if ((head->GetTieLeft() && !(before && !HasPlainValue(*before))) || !head->IsVisible() || !HasPlainValue(*head))
            continue;
        // The chain's pieces from the bar where it ends: only they can be written as one value.
        std::vector<Note*> chain{head};
        for (Note* piece = TiedPieceAfter(*head); piece && piece->GetTick() > chain.back()->GetTick() && chain.size() < 64;
             piece = TiedPieceAfter(*piece))
            chain.push_back(piece);
        const int lastBar = globals.TimeToBar(chain.back()->GetTick(), m_crotchet);
        auto first = std::find_if(chain.begin(), chain.end(), [&](const Note* piece) {
            return globals.TimeToBar(piece->GetTick(), m_crotchet) == lastBar;
        });
        Note* from = *first;
        const int start = from->GetTick();
        const int writtenEnd = chain.back()->GetTick() + chain.back()->GetDuration();
        int room = globals.BarToTime(lastBar + 1, m_crotchet) - start;
        // The walk's next onset after it, of any other note: the value may not run into it. A
        // piece tied on (of a chord's other note) is no onset.
        for (std::size_t j = i + 1; j < notes.size() && notes[j]->GetTick() < start + room; ++j) {
            const Note* other = notes[j];
            if (other->GetTick() <= start || other->GetTieLeft() ||
                std::find(chain.begin(), chain.end(), other) != chain.end())
                continue;
            room = other->GetTick() - start;
        }
        const int heard = HeardEndOf(*chain.back()) - start;
        const BeatReading beat = from == head ? ReadBeat(notes, i, globals) : BeatReading{};
        int value = WrittenValueOfNotePlayedShort(start - head->GetTick(), writtenEnd - start, heard, room,
                                                  m_crotchet, dotted, beat, played, amongStaccatos);
        // A value the note had before the quantising wrote it as heard: the import's, held to
        // the next note where the file played each short of it.
        if (const auto held = m_heldValues.find({from->GetStave().get(), start, from->GetPitch()});
            !played && from == head && held != m_heldValues.end() && held->second > writtenEnd - start &&
            held->second <= room && 4 * heard >= 3 * held->second)
            value = held->second;
        // A syncopated note let go a little before the next onset or the bar line (a chord from
        // the last semiquaver of a beat held over the next) is written up to it in values tied
        // at the beat, which no one value writes.
        if (const int barStart = globals.BarToTime(lastBar, m_crotchet);
            value == 0 && from == head && room > writtenEnd - start && heard <= room && 9 * (room - heard) <= 2 * room &&
            !TiesAtTheBeats(start - barStart, room, globals.GetBarLengthAt(start, m_crotchet),
                            globals.GetBeatLengthAt(start, m_crotchet), m_crotchet, dotted)
                 .empty())
            value = room;
        // Heard for two thirds of its value or less, the note is staccato: the dot says so.
        if (value > 0) found.push_back({from, value, beat.division > 0 && 3 * heard <= 2 * value});
    }
    return found;
}

std::vector<AutoLayout::PlayedShort> AutoLayout::FindStaccatoRuns(Walk notes, const GlobalList& globals) const {
    std::vector<PlayedShort> found;
    // The walk's onsets in order, each with its notes, and whether they are all of a plain
    // value: a drum's stroke has no length to write. A grace note takes no time of the line.
    struct Onset {
        int tick;
        std::vector<Note*> notes;
        bool plain = true;
    };
    std::vector<Onset> onsets;
    for (Note* note : notes) {
        if (note->IsGraceNote() != 0) continue;
        if (onsets.empty() || onsets.back().tick != note->GetTick()) onsets.push_back({note->GetTick(), {}});
        onsets.back().notes.push_back(note);
        onsets.back().plain = onsets.back().plain && HasPlainValue(*note) && note->IsVisible() &&
                              note->GetHeadKind() == Note::kNormalHead && !note->GetTieLeft() && !note->GetTieRight();
    }
    // Every note of the onset let go at about half of the value (a quarter to two thirds of
    // it), so that the rest after it would be a semiquaver or shorter. A staccato written at the
    // value already (by a layout run before, which the quantising keeps) is one of the run.
    const auto detached = [&](const Onset& onset, int value) {
        if (!onset.plain) return false;
        return std::all_of(onset.notes.begin(), onset.notes.end(), [&](const Note* note) {
            const int heard = HeardEndOf(*note) - note->GetTick();
            const bool written = note->GetDuration() == value && note->GetArticulation() == Note::kStaccato;
            return (note->GetDuration() < value || written) && 4 * heard >= value && 3 * heard <= 2 * value &&
                   4 * (value - heard) <= m_crotchet;
        });
    };
    for (std::size_t first = 0; first + 1 < onsets.size();) {
        const int spacing = onsets[first + 1].tick - onsets[first].tick;
        // Written at the spacing, or at half of it with a rest of that half after each (a
        // march's staccato quavers a crotchet apart).
        int value = 0;
        for (const int candidate : {spacing, spacing / 2}) {
            if (spacing <= m_crotchet && candidate > 0 && IsOneNoteValue(candidate, m_crotchet, false) &&
                detached(onsets[first], candidate)) {
                value = candidate;
                break;
            }
        }
        std::size_t end = first;
        // The run: onsets a spacing apart, the last with room for its value before the next
        // onset and the bar line.
        while (value > 0 && end < onsets.size() && detached(onsets[end], value)) {
            const int tick = onsets[end].tick;
            const int next = end + 1 < onsets.size() ? onsets[end + 1].tick : tick + spacing;
            const int barEnd = globals.BarToTime(globals.TimeToBar(tick, m_crotchet) + 1, m_crotchet);
            if (next < tick + spacing || tick + value > barEnd) break;
            ++end;
            if (next != tick + spacing) break;
        }
        // Three onsets at least make a line of staccatos; fewer may be a written rhythm.
        if (end - first >= 3) {
            for (std::size_t k = first; k < end; ++k)
                for (Note* note : onsets[k].notes) found.push_back({note, value, true});
        }
        first = std::max(end, first + 1);
    }
    return found;
}

bool AutoLayout::WriteNotesPlayedShort() {
    const auto song = LockSong(zt::ThisLine());
    const GlobalList* globals = song ? song->GetGlobalList() : nullptr;
    if (!globals) return false;
    std::vector<PlayedShort> found;
    ForEachEditableWalk(*song, [&](Walk notes) {
        const auto runs = FindStaccatoRuns(notes, *globals);
        const auto more = FindNotesPlayedShort(notes, *globals, !runs.empty());
        found.insert(found.end(), more.begin(), more.end());
        found.insert(found.end(), runs.begin(), runs.end());
    });
    bool absorbed = false;
    for (const auto& [note, written, staccato] : found) {
        absorbed = absorbed || TiedPieceAfter(*note);
        // Heard as played: the offset keeps the silence the written value now holds.
        Rewrite({{note, written, AbsorbTiedPieces(*note)}});
        // The dot says what the written value no longer shows.
        if (staccato && note->GetArticulation() == Note::kNone) note->SetArticulation(Note::kStaccato);
    }
    // Only absorbed pieces change what the working set holds; a new length is no change of it.
    return absorbed;
}

}  // namespace zt
