#pragma once
// The faults of written music that a pianist sees on a page but no collision shows, counted on
// a song as it stands. A voice is one track on one stave; rests are the rest glyphs.
//   - bars not adding up: bars in which a voice has notes and its notes, rests and tuplets do
//     not fill the bar exactly (a gap, an overlap, a note across the bar line, or the notes of
//     one chord written with different values); a semibreve rest at a bar's start fills the
//     bar alone in it, and beside other signs holds a semibreve;
//   - passages beyond three ledger lines: runs of chords of one voice, with the clef in force,
//     each needing more than three ledger lines where it is written, whose heads that do weigh
//     four or more, a head weighing its ledger lines beyond the third (core/ledgerlines.h): four
//     heads on the fourth line, two on the fifth, one on the sixth beside one more, or one on
//     the seventh alone (a chord is as many heads to read off the lines as it holds there; a
//     note under an octave line stands on its written step, an octave nearer the stave than it
//     sounds);
//   - empty bars after the end: whole bars printed after the bar that holds the last note's end;
//   - needless accidentals: signs drawn where the key and the bar's earlier signs on that stave
//     step already give the pitch, and any sign on a note tied from an earlier one;
//   - needless ties: two tied notes of one voice within one bar that one written value (dotted
//     or not) at that place could write: its start a multiple of its own length, or of the
//     shorter of its undotted value and the beat, and the value showing the beats it crosses
//     (core/quantiserequest.h: a minim from the start of 6/8 is a dotted crotchet tied on);
//   - notes without a note-on: for a Standard MIDI File, the notes of the import beyond the
//     note-ons of their pitch in the file (the pitch a note sounds, under an octave line too);
//   - unison strokes: notes of one voice struck at the tick and on the key of another of its
//     notes, which print as one head for two strokes (a repeated note written onto the next).

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class ISong;
class Note;
class Stave;
class Track;

namespace zt {
class IContext;
}

namespace zt::notationcounts {

struct Counts {
    int barsNotAddingUp = 0;
    int passagesBeyondThreeLedgerLines = 0;
    int emptyBarsAfterTheEnd = 0;
    int needlessAccidentals = 0;
    int needlessTies = 0;
    int notesWithoutANoteOn = 0;
    int unisonStrokes = 0;

    Counts& operator+=(const Counts& other);
    friend bool operator==(const Counts&, const Counts&) = default;
};

int BarsNotAddingUp(const ISong& song);
int PassagesBeyondThreeLedgerLines(const ISong& song);
// Where a count found a fault, for a listing: a voice (its stave and track), the bar (from 0)
// and the tick where the fault starts (the bar's start for a bar, the first note of a passage).
struct Place {
    const Stave* stave;
    const Track* track;
    int bar;
    int tick;
};
std::vector<Place> FindBarsNotAddingUp(const ISong& song);
std::vector<Place> FindPassagesBeyondThreeLedgerLines(const ISong& song);
// Two notes of one key struck at one tick in one voice: a stroke of a run written onto the
// next, one head for two strokes.
std::vector<Place> FindUnisonStrokes(const ISong& song);
int UnisonStrokes(const ISong& song);
std::string FormatPlace(const char* what, const Place& place);
// The printed pages' last bar against the last note's end: the song's pages are laid out for
// print to find where they end.
int EmptyBarsAfterTheEnd(IContext& context);
int NeedlessAccidentals(IContext& context);
int NeedlessTies(const ISong& song, bool allowDoubleDots);
// Each needless tie, with its bar (from 0) and its first note's place in the bar.
struct NeedlessTie {
    const Note* from;
    const Note* to;
    int bar;
    int offset;
};
std::vector<NeedlessTie> FindNeedlessTies(const ISong& song, bool allowDoubleDots);
// One line for a listing: bar, place, pitch, stave, track and both written lengths (and play offsets).
std::string FormatNeedlessTie(const NeedlessTie& tie);
// The lines of the context's song's needless ties, at its own setting of double dots.
std::vector<std::string> ListNeedlessTies(IContext& context);
// The lines of its bars not adding up, its passages beyond three ledger lines, its unison
// strokes and its needless ties.
std::vector<std::string> ListFaults(IContext& context);

// The note-ons (velocity above 0) of each pitch in a Standard MIDI File's bytes; all 0 for
// bytes that are no such file.
using PitchCounts = std::array<int, 128>;
PitchCounts NoteOnsByPitch(std::span<const std::uint8_t> bytes);
PitchCounts NoteOnsByPitch(const std::filesystem::path& file);
// The notes of the song beyond the note-ons of their pitch.
int NotesBeyond(const ISong& song, const PitchCounts& noteOns);
// The same for the context's song, as imported from the file.
int NotesWithoutANoteOn(IContext& context, const std::filesystem::path& midiFile);

// Every count but the notes without a note-on, which only the import can be held to.
Counts CountSong(IContext& context);

// The report's lines, one for each count: "bars not adding up: N" and so on.
std::string FormatCounts(const Counts& counts);

}  // namespace zt::notationcounts
