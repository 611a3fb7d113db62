#pragma once
// The automatic layout: tidies the selected, played-in notes into readable notation. Tied
// notes are merged, starts and lengths quantised, overlapping notes split into tied chords,
// rests written into the gaps, and stems, heads, accidentals and beams set. Every change goes
// through the objects' undoable setters, inside the operation its caller opened.
//
// The working set is the selection at the start plus what the steps make (split pieces, new
// rests and beams), tracked with mark bit 0 of the objects; no mark is left behind.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "song/iglyphobject.h"

class DurationNameTable;
class GlobalList;
class MusicObjectImpl;
class ISong;
class Note;
class Stave;
class Track;
struct SmartQuantiseRequest;

namespace zt {

class IContext;
class ISelectable;
class ITieable;
class BarsAndBeats;

namespace dlg {
struct AutoLayoutArgs;
}

// Makes one rest, or another sign of one glyph: track, stave, tick, display pitch and glyph code.
using RestCreator = std::function<void(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                       int tick, std::int16_t displayPitch, int glyph)>;

// How the beat a note starts in is read: `division`, the spacing of its points (half a plain
// beat, a third of a dotted one, halved down to a quaver until every onset of the line in the
// beat lies on one, a tuplet's and a grace note's aside; 0 where one lies off the quavers), and
// `toBeatEnd`, the ticks from the note's start to the beat's end.
struct BeatReading {
    int division = 0;
    int toBeatEnd = 0;
};

class IAutoLayout {
public:
    using ProgressSlot = std::function<void(const std::string& text)>;

    virtual ~IAutoLayout() = default;
    // Runs the steps the options switch on, in their fixed order; answers 0.
    virtual int Run() = 0;
    // The slots hear each step's text on the thread that runs the engine.
    virtual void ConnectProgress(ProgressSlot slot) = 0;
};

class AutoLayout : public IAutoLayout {
public:
    // Notes of the song's list, which holds each of them for as long as a step reads them: a
    // step's walks and groups take no share, which saves two counts on each note's block for
    // every note a step reads.
    using NoteGroup = std::vector<Note*>;
    using Walk = std::span<Note* const>;
    // Every walk's notes one after another in one block, each walk a stretch of it.
    struct Walks {
        std::vector<Note*> notes;
        std::vector<Walk> walks;
    };
    // A note given a new length: the written one and where it is heard to end.
    struct Repaired {
        Note* note;
        int duration;
        int heardEnd;
    };
    // A note of a chord rolled or let go apart: the chord's written place and value.
    struct Rolled {
        Note* note;
        int tick;
        int duration;
    };
    // Presses of one key written anew where one of them is held while the others are struck
    // again: the new lengths, and the notes whose tied pieces join them.
    struct StruckAgain {
        std::vector<Repaired> rewritten;
        std::vector<Note*> joined;
    };
    // Presses of one key written anew as struck in repeated chords: the new lengths, the notes
    // whose tied pieces after them leave, and each press struck at once with another of its key
    // (kept, gone), one head.
    struct StruckInChords {
        std::vector<Repaired> rewritten;
        std::vector<Note*> cut;
        std::vector<std::pair<Note*, Note*>> doubled;
    };
    // An object of the working set, with its kind read when it was gathered. The working set
    // holds no share of its objects, which saves two counts for each of them at every
    // gathering: it is read only while the song's lists or the selection hold each of them,
    // before anything but RemoveObject has taken one out since it was gathered.
    // While the set is gathered, `place` holds the entry's index in the set's order, so that
    // the entries are put in that order where they were listed: no second block of them.
    struct WorkingEntry {
        MusicObjectImpl* object;
        int kind;
        std::uint32_t place = 0;
    };
    // A tuplet of one voice (stave and track): the tick of its last object, rest or note, and
    // where it ends in time. By voice, keyed by the tick of its first object.
    struct TupletSpan {
        int last;
        int end;
    };
    using TupletSpans = std::map<std::pair<const Stave*, const Track*>, std::map<int, TupletSpan>>;
    // Beams by the address their notes link to.
    using HeldBeams = std::unordered_map<const ITieable*, std::shared_ptr<ITieable>>;
    // The tick of the last object of the tuplet of the spans that holds the object; -1 in none.
    [[nodiscard]] static int LastTickOfTupletHolding(const TupletSpans& spans, const MusicObjectImpl& object);

    // The options are the caller's and must live for the whole run.
    AutoLayout(const std::shared_ptr<ISong>& song, int crotchet, const DurationNameTable& durationNames,
               const dlg::AutoLayoutArgs* options, bool allowDoubleDots, RestCreator restCreator);
    ~AutoLayout() override;

    int Run() override;
    void ConnectProgress(ProgressSlot slot) override;

private:
    std::shared_ptr<ISong> LockSong(int line) const;
    void Announce(const std::string& text) const;
    // The selected notes of each stave and track, stave-list then track-list order, each in
    // list order (tick, then step). Gathered with the working set for the steps up to its
    // next change: clearing rests and setting rests, stems, heads, accidentals and beams adds
    // or takes away no note.
    void ForEachWalk(ISong& song, const std::function<void(Walk notes)>& walk);
    [[nodiscard]] Walks CollectWalks(ISong& song) const;
    [[nodiscard]] int MiddleLine(const Stave& stave, int tick) const;

    // Where the bar that holds the end of the song's last note ends; -1 without notes.
    [[nodiscard]] int EndOfLastBar(const ISong& song) const;
    // The song's end mark, where it stood at the end of that bar before the run, moves to the
    // end of that bar after it.
    void EndWithTheLastBar(ISong& song, int endBefore);
    void ClearMarks();
    void MarkSelection();
    // The working set is the marked objects, track by track in track-list order, each
    // track's objects of the note list and then of the extras list in list order: the order
    // in which the steps take them. Gathering it selects every marked object; a marked object
    // of no listed track leaves it and loses its mark, as do the other bits of an unmarked
    // object's mark word. Between steps the selection list is left as it is: no step after the
    // visual quantising reads it. The last gathering makes it the working set and leaves no
    // mark.
    void GatherWorkingSet(bool last);
    // The working set as last gathered; before that, the selection.
    const std::vector<WorkingEntry>& Working(ISong& song);
    // Takes an object out of the selection and then out of the song. The selection itself is
    // tidied once (DropLeavingFromSelection), not searched for each: at the end of the step
    // where a later step reads it or the working set, else by the last gathering, which
    // makes the selection anew. Until then the objects are held, and their entries of the
    // working set stay with their kind.
    void RemoveObject(MusicObjectImpl& object);
    void DropLeavingFromSelection();
    // The notes of the working set already written on the grid as one value each, which the
    // layout keeps as they are.
    void RememberWrittenNotes(bool dotted);
    [[nodiscard]] bool IsWrittenOnTheGrid(const Note& note, bool dotted) const;
    // The notes of the working set written on the grid at a value that they sound three
    // quarters of or more (as the import writes a quantized part's notes, played short of the
    // next, to that note), by stave, tick and pitch: their values, which the quantising writes
    // as heard and the notes played short take back (autolayoutshort.cpp).
    void RememberHeldValues();
    // Notes of a tuplet leave the selection before the visual quantising, and so do notes
    // played in triplets, which are written as tuplets here (with an automatic grid only).
    void WriteTuplets(const SmartQuantiseRequest& request);
    // The start of the crotchet of simple time that the onset belongs to; the lowest int in
    // compound time.
    [[nodiscard]] int CrotchetStartOf(int onset);
    // Writes the beat's notes as a tuplet when they fit one better than the straight grid. The
    // voice is silent from silentFrom on: a tuplet may open with rests only there. A note held
    // as a line of its own while the tuplet's notes are struck is taken out of `beat`, left
    // straight.
    bool WriteTripletsInBeat(NoteGroup& beat, int beatStart, int silentFrom, const SmartQuantiseRequest& request);
    // Writes the notes as one tuplet of the beat when they fit one better than the straight grid.
    bool WriteTripletsOf(const NoteGroup& beat, int beatStart, int silentFrom, const SmartQuantiseRequest& request);
    // A tuplet's note tied over into the next beat is tied on to the piece the quantising wrote
    // after the beat.
    void TieOverFromTuplets();
    // Writes a beat of strokes shorter than a demisemiquaver, struck at twelfths of the beat that
    // the straight grid would gather two to a place, as two sextuplets of demisemiquavers: a
    // roll or tremolo in sextuplets, each stroke at its own place. A longer note struck at the
    // half of a beat whose first half holds the roll is taken out of `beat`, left straight.
    bool WriteDemisemiquaverSextuplets(NoteGroup& beat, int beatStart, const SmartQuantiseRequest& request);
    // Writes three semiquavers in the time of two, struck at sixths of the beat through one half
    // of it, as a triplet of that half (a mazurka's turn figure before a quaver), the other
    // half's notes left to the straight grid and taken out of `beat`.
    bool WriteHalfBeatTriplet(NoteGroup& beat, int beatStart, const SmartQuantiseRequest& request);
    // The notes of one crotchet beat of a walk, as the tuplets are looked for: where the beat
    // starts and where the voice fell silent before it.
    struct BeatNotes {
        int start;
        int silentFrom;
        NoteGroup notes;
    };
    // Writes the notes of the beats from `start`, `crotchets` of them (two, or four for three
    // minims in the time of two), as a triplet when they stand at its places, each about as
    // long as its value, two places at least, and fit it clearly better than the straight grid.
    // An empty place is a rest where the voice is silent. `beats` are the beats from `start` on
    // that hold notes; the first of them may be the second beat, when the triplet opens with a
    // rest. A note struck on the first place and held over the others goes to a voice of its
    // own; the triplet rests there. The notes written go to `written`. Answers how many of
    // `beats` it wrote; 0 where it wrote none.
    std::size_t WriteTripletOverBeats(std::span<const BeatNotes> beats, int start, int crotchets,
                                      const SmartQuantiseRequest& request, std::vector<const ISelectable*>& written);
    // A note of a tuplet: its place and how many places its written value takes.
    struct TupletPlace {
        Note* note;
        int at;
        int length;
    };
    // Where a tuplet's places stand: its first tick, the ticks of a place, how many places it
    // has, and the written value of one place.
    struct TupletGrid {
        int start;
        int unit;
        int units;
        int value;
    };
    // Moves each placed note to its place and writes it up to the next place taken (or the
    // tuplet's end) as one value, heard from where it was played and as long.
    void WriteTupletPlaces(std::vector<TupletPlace>& placed, const TupletGrid& grid, const SmartQuantiseRequest& request);
    // Whether the beat's notes make a tuplet that opens with rests: the voice is silent there
    // (a note held into the beat would need a tie into the tuplet), the notes stand close to
    // their places (not swung off-beats) and none of them is held past the beat but the
    // `heldOver` that are tied over into the next beat.
    [[nodiscard]] bool OpensWithRests(const std::vector<TupletPlace>& placed, int beatStart, int silentFrom, int unit,
                                      int units, std::size_t heldOver) const;
    // Whether the song plays its off-beat quavers swung, at two thirds of the beat throughout:
    // then a note struck there is a straight off-beat, not a triplet's place.
    [[nodiscard]] bool PlaysOffBeatsSwung(ISong& song);
    // The tuplets of the song as the run starts (autolayouttuplets.cpp).
    void FindTupletSpans();
    // Rests at the tuplet's empty places (units of the given length from the beat's start) and
    // the tuplet itself, from its first object to its last, rest or note.
    void LinkTupletWithRests(const std::vector<TupletPlace>& placed, int beatStart, int unit, int units,
                             int restGlyph, std::int16_t restPitch);
    // The rest just made at the tick, of the voice and glyph; null when none was made.
    [[nodiscard]] MusicObjectImpl* MadeRestAt(const ISong& song, const Track* track, const Stave* stave, int tick,
                                              int glyph) const;
    // A rest of the tuplet's voice inside a tuplet belongs to it: rests are written around it.
    [[nodiscard]] bool IsInTuplet(const MusicObjectImpl& object) const;
    // Fills the gap with rests but for the time the voice's tuplets take.
    void FillVoiceGapAroundTuplets(int start, int end, const Note& next);
    // Where the run's tuplet that holds the object ends in time; -1 in none.
    [[nodiscard]] int EndOfTupletHolding(const MusicObjectImpl& object) const;
    // The first note of a tuplet, which may open with rests.
    [[nodiscard]] const ITieable* FirstNoteOfTuplet(const ISong& song, const MusicObjectImpl& tuplet) const;
    void ConcatenateTiedNotes();
    // A trill played as a fast alternation of two neighbouring pitches is written as its main
    // note, the lower, over the run's length with a trill sign; the run's other notes are
    // hidden and sound as played, out of the layout (with an automatic grid only).
    void WriteTrills(const SmartQuantiseRequest& request);
    // A trill, or a mordent or short trill played as its few quick notes and the held main
    // note: the note written under the sign, and the notes played.
    struct Trill {
        Note* written;
        std::vector<Note*> run;
        int glyph = kTrillGlyph;
    };
    [[nodiscard]] std::vector<Trill> FindTrills(Walk notes) const;
    // A mordent or short trill whose quick notes are the walk's notes at `chain`, with the held
    // main note after them; none where they are no such ornament.
    [[nodiscard]] std::optional<Trill> ShortOrnamentAt(Walk notes, const std::vector<std::size_t>& chain,
                                                       const std::vector<bool>& taken) const;
    bool WriteTrill(const Trill& trill, const SmartQuantiseRequest& request);
    // A sign written over its note before the note's stem was decided: set as for a stem down
    // where the note stands high on the stave, and raised clear of the stem once the voices
    // give the note a stem up (the upper of two voices).
    struct SignOverNote {
        std::shared_ptr<Note> note;
        std::shared_ptr<Stave> stave;
        int tick;
        int glyph;
        int length;
    };
    std::vector<SignOverNote> m_signs;
    void RaiseSignsOverUpwardStems();
    // A note played just before a longer one a step away, shorter than a 32nd, is its grace
    // note: it leaves the layout before the quantising, and after it stands at its main note's
    // written place as a crossed quaver, heard where it was played. Two or three notes struck
    // in quick succession just before a note, each far shorter than the values around them, are
    // its group of grace notes: semiquavers, beamed, before the main note.
    void FindGraceNotes();
    void WriteGraceNotes();
    [[nodiscard]] std::size_t GraceGroupAt(Walk notes, std::size_t first) const;
    struct Grace {
        std::shared_ptr<Note> grace;
        std::shared_ptr<Note> main;
        int place = 1;  // of the grace notes before the main note, counted back from it
        int group = 1;  // grace notes before the main note
    };
    std::vector<Grace> m_graces;
    // Whether a tie joins two notes written on the grid as a musician writes a held note: over
    // a bar line, or where no one value writes the two, or out of or into a tuplet. Such a tie
    // stays.
    [[nodiscard]] bool IsWrittenTie(const Note& first, const Note& next) const;
    // Where a note of a walk is held while others of it start and end (a bass minim under
    // semiquavers, a melody note over repeated chords), the two are independent lines: the
    // lower goes to a track of its own on the same stave, so that each line is written whole.
    // This and the other steps of the splitting answer whether they changed what the working
    // set holds (its objects, their tracks and order; a new length is none of these): after
    // one that did not (nearly always on a song laid out before), it stays as it was
    // gathered, with no walk of the lists to gather it again.
    bool SeparateVoices();
    // The notes that write the lines held over tuplets (m_linesOverTuplets) after the quantising.
    [[nodiscard]] std::unordered_set<const Note*> WrittenLinesOverTuplets(const ISong& song) const;
    // The walk's notes of `held`, with the notes tied to them, but for those in a bar where the
    // lower line of `taken` has the second voice.
    [[nodiscard]] std::unordered_set<const Note*> LinesOverTuplets(Walk notes,
                                                                   const std::unordered_set<const Note*>& taken,
                                                                   const std::unordered_set<const Note*>& held) const;
    // Where a walk's presses of one key overlap, which of them is held and which struck again
    // within it is decided before the voices are: the notes end where they are heard to end
    // in the file, not where they read. Answers whether pieces of a note left the song.
    bool PairPressesOfOneKey();
    // Gives each note its new written length, heard to where it says.
    void Rewrite(const std::vector<Repaired>& notes);
    void KeepVoicesWhereLinesAreClear(std::unordered_set<const Note*>& lower, Walk notes);
    // In a bar where the lower line is a row of chords under the upper line's notes, the like
    // chords struck alone before or after those notes go on in the lower voice, which an
    // engraver keeps through the bar: the upper voice rests there.
    void CarryChordsThroughTheirBars(std::unordered_set<const Note*>& lower, Walk notes) const;
    // Whether the rests the line needs in the bar start where a note of its walk starts, or on
    // a beat: a rest elsewhere in a bar is a column of its own, which widens the bar.
    bool RestsOnTheBeat(const std::vector<const Note*>& line, const std::unordered_map<const Note*, int>& ends,
                        const std::unordered_set<int>& onsets, int bar);
    // The track of a lower voice of the note's stave and track: the first (`depth` 1) or the one
    // under it (2), made when first asked for.
    std::shared_ptr<Track> VoiceTrackFor(ISong& song, const Note& note, int depth = 1);
    // Of the lower line's notes, those of a held note with a line moving inside it there, kept
    // only where the three lines are each one line: a third voice. Takes them out of `lower`.
    [[nodiscard]] std::unordered_set<const Note*> FindThirdVoice(std::unordered_set<const Note*>& lower, Walk notes);
    // A note left to ring (a harp's or a pedalled arpeggio's notes: each held on while the next
    // ones start and sound at least as long, so that no line moves against it) is written up
    // to the next onset and heard as played, not drawn as a growing chord of tied pieces.
    struct Ringing {
        Note* note;
        int written;
    };
    [[nodiscard]] std::vector<Ringing> FindRingingNotes(Walk notes) const;
    bool WriteRingingNotes();
    // Each walk of a track the user may edit: a part the user locked keeps its notes.
    void ForEachEditableWalk(ISong& song, const std::function<void(Walk notes)>& walk);
    // The pieces tied on from the note leave the song, each giving its tie on to it; answers
    // where the note, with them, was heard to end.
    int AbsorbTiedPieces(Note& note);
    // The meter's answers for the steps that live in files of their own; only while a run
    // holds the meter.
    [[nodiscard]] int BarAt(int tick) const;
    [[nodiscard]] int BarStartTime(int bar) const;
    [[nodiscard]] int BeamGroupAt(int tick) const;
    [[nodiscard]] int BeamGroupEndAt(int tick) const;
    // Notes of an arpeggio left to ring, each outlasted by every later note it is held over as
    // heard, though not as quantised, are written up to the next onset (autolayoutrings.cpp).
    [[nodiscard]] std::vector<Ringing> FindLetRingNotes(Walk notes) const;
    bool WriteLetRingNotes();
    // The last note of a sweep (a run of one note a string, a 32nd or shorter each, one way up or
    // down) is written up to the note it leads to where one value does so within the beat, else
    // at the run's value; heard as played (autolayoutsweeps.cpp). It changes lengths only.
    [[nodiscard]] std::vector<Repaired> FindSweepEnds(Walk notes) const;
    void WriteSweepEnds();
    // In a bar counted in dotted crotchets, a voice's beat of two notes struck on its halves,
    // each a dotted quaver, is a duplet: two quavers in the time of three, heard as before
    // (autolayoutduplets.cpp). Answers whether it wrote one.
    bool WriteDuplets();
    // A chord rolled from its lowest note up, or let go a little apart, is one chord of one
    // value at its first note's place, each note heard as played (autolayoutrolls.cpp).
    bool WriteRolledChords();
    // A key struck twice at once in one voice and let go together is one note, as loud as the
    // louder stroke and heard as long as the longer (autolayoutunisons.cpp). Before the voices
    // are found (`beforeVoices`), two lines that meet on the key for a stroke keep theirs: the
    // voices step may give each line its own; after it, those left in one voice are merged.
    struct Unison {
        Note* kept;
        Note* gone;
    };
    [[nodiscard]] std::vector<Unison> FindUnisonStrokes(Walk notes, bool beforeVoices) const;
    bool MergeUnisonStrokes(bool beforeVoices);
    // A drum stroke is written as one value up to the next stroke of its walk, or to the end of
    // its beat, never tied, and heard as played (autolayoutdrums.cpp).
    struct Stroke {
        Note* note;
        int written;
    };
    [[nodiscard]] std::vector<Stroke> FindDrumStrokes(Walk notes);
    bool WriteDrumStrokes();
    // A note heard to end by the next onset of its walk (or held over it as legato playing
    // does) that the grid wrote past it is written up to that onset and heard as played, not
    // split with the next into a tied chord (autolayoutheldinto.cpp). It changes lengths only.
    [[nodiscard]] std::vector<Repaired> FindNotesHeldIntoTheNext(Walk notes) const;
    void CutNotesHeldIntoTheNext();
    // A tied piece past a bar line that starts after its note is heard to end sounds nothing:
    // it goes, and the note ends at the bar line (autolayoutbarlines.cpp).
    struct SilentTail {
        Note* last;
        int heardEnd;
    };
    [[nodiscard]] std::vector<SilentTail> FindSilentTails(Walk notes) const;
    bool DropSilentTails();
    // Every note sounds after the run the pitch it sounded before, whatever the cuts, moves and
    // joins did to the signs before it in its bar (autolayoutpitches.cpp).
    using PitchPlace = std::tuple<const Stave*, int, int>;
    void RememberPitches();
    // A beam over played notes (an import's, over notes that sound shorter or later than
    // written) whose notes are all laid out leaves before any step reads them: the passage is
    // beamed anew by beat, and a note of the old beam would pass for a written one. One that a
    // run before wrote is held instead: the steps read its notes as unbeamed, and the beaming
    // keeps it where it beams the same notes, taking it off where it does not.
    void ReleaseBeams();
    void ReleaseHeldBeam(const std::shared_ptr<ITieable>& beam);
    // The held beams of the group's notes: kept where the group is one held beam's notes, all
    // of them, taken off otherwise.
    void KeepOrReleaseHeldBeams(const NoteGroup& group);
    void KeepPitches();
    void KeepPitch(Note& note, const Stave* stave, int sounding, const ISong& song);
    // A note of one value that hides a beat it crosses (a quaver from the last semiquaver of a
    // beat, a minim from the start of 6/8) is written tied at that beat, once the voices are
    // decided on whole values (autolayoutbeats.cpp).
    bool WriteNotesAtTheBeats();
    // A note let go a little before its value ends (a minim played at 7/8, a staccato
    // semiquaver at 3/4) is written at that value and heard as played, not as a shorter value
    // tied on with a rest too small to count; a real rest after it stays. A staccato or marcato
    // note let go at a third to two thirds of its value is written up to the next point its
    // beat is read in, with a staccato dot, the rest from there (autolayoutshort.cpp).
    struct PlayedShort {
        Note* note;
        int written;
        bool staccato;
    };
    [[nodiscard]] std::vector<PlayedShort> FindNotesPlayedShort(Walk notes, const GlobalList& globals,
                                                                bool amongStaccatos = false) const;
    // How the beat of the walk's note `at` is read, from the onsets of the walk within it.
    [[nodiscard]] BeatReading ReadBeat(Walk notes, std::size_t at, const GlobalList& globals) const;
    // A line of three notes or chords or more, evenly spaced a crotchet apart or less, each let
    // go at about half the spacing, is a line of staccatos: each is written at the spacing with
    // a staccato dot, not as half of it with a rest of a semiquaver or less after it. Let go at
    // about a quarter of the spacing, each is written at half of it, the rest of that half after
    // it (staccato quavers a crotchet apart). Grace notes between them take no time of the line.
    [[nodiscard]] std::vector<PlayedShort> FindStaccatoRuns(Walk notes, const GlobalList& globals) const;
    bool WriteNotesPlayedShort();
    // Takes the note tied on from first out of the song, with the tie; first takes its tie on.
    void AbsorbTiedNote(Note& first, MusicObjectImpl& tie, Note& next);
    bool SplitOverlappingNotes();
    // Answers whether it split a note.
    bool SplitGroupAt(NoteGroup& group, int limit);
    void ClearOldRests();
    void GenerateRests();
    // Where the group's longest note ends.
    [[nodiscard]] static int GroupEnd(const NoteGroup& group, bool inTuplet);
    // Where the walk's last chord ends; the group is the caller's, reused.
    [[nodiscard]] static int WalkEnd(Walk notes, NoteGroup& group);
    void FillGapWithRests(int start, int end, const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave);
    // A further voice of a stave is silent in the bars where it has no note: rests fill only
    // its own bars.
    void FillVoiceGap(int start, int end, const Note& next);
    // The notes each walk strikes together, tick by tick, in order.
    void ForEachChord(ISong& song, const std::function<void(const NoteGroup& chord)>& visit);
    // A passage of a bar or more whose notes stand beyond three ledger lines of a treble or
    // bass stave takes the other of the two clefs, and the stave's own clef again after it.
    void ChangeClefsForPassages();
    // A run of a few notes within bars (a harp's sweep from its lowest strings) beyond three
    // ledger lines, which the other clef writes, takes that clef from its first note to the next
    // note that reads better under the stave's own.
    void ChangeClefsForShortPassages();
    // Where a short passage's clef gives way to the clef before it again, given the stave's
    // onsets (tick: steps), those a beam may join, the onset that reads better under the clef
    // before and the passage's clef: at that onset; but where that note is left alone past the
    // clef in the passage's beam group (a sweep's last string) and the passage's clef writes it
    // within three ledger lines, at the first onset after the group, so that the beam runs
    // under one clef and the clef stands between two beams. Two notes or more past the clef
    // take a beam of their own.
    [[nodiscard]] int ClefBackAfter(const std::map<int, std::vector<int>>& onsets, const std::set<int>& beamable,
                                    int next, int runClef) const;
    // A run of notes beyond three ledger lines over a treble stave or under a bass stave, where
    // no other clef helps, is written an octave nearer the stave under an octave line, sounding
    // as before (autolayoutoctaves.cpp).
    void WriteOctaveLines();
    void SetStemOrientations();
    // Where several tracks have notes in one bar of a stave, the stem direction of each
    // track's notes there: up for the highest line, down for the others.
    void DecideVoiceStems(ISong& song);
    // Every note of one track's chord takes one stem direction.
    void OrientChord(const NoteGroup& chord);
    void FlipNoteHeads();
    void FlipHeadsInChord(const NoteGroup& chord);
    void SetAccidentals();
    void BeamNotes();
    [[nodiscard]] bool ClefChangesBetween(const Note& before, const Note& after) const;
    [[nodiscard]] bool CrotchetParts(BarsAndBeats& meter, const Note& before, const Note& after) const;
    void BeamGroup(const NoteGroup& group);
    // Where a beamed group is beamed in two at a clef change: the index of the first note after
    // it, 0 where it is beamed whole. Unless a part would be a lone flagged note of the run's value.
    [[nodiscard]] std::size_t ClefSplitOf(const NoteGroup& group) const;
    // Whether the group's beams, split where ClefSplitOf says, still run over a clef change.
    [[nodiscard]] bool BeamsOverAClef(const NoteGroup& group) const;
    void SetBeamOrientations();
    // Each tuplet's mark goes to the side its notes' stems point to, once the stems are set.
    void SetTupletSides();
    // Each slur goes under the heads when both its notes' stems go up, else over them.
    void SetSlurSides();
    // The ties of a chord with its stem down bow away from the chord's middle.
    void SetChordTieSides();

    std::weak_ptr<ISong> m_song;
    const DurationNameTable& m_durationNames;
    const dlg::AutoLayoutArgs* m_options;
    bool m_allowDoubleDots;
    RestCreator m_restCreator;
    std::vector<ProgressSlot> m_progress;
    int m_crotchet;
    // Which middle line each stave has between two ticks where the clef may change: the
    // sorted ticks of the key signature list (the first stands for every earlier tick), and
    // per stave the line of each stretch once asked.
    mutable std::vector<int> m_clefChanges;
    mutable std::map<const Stave*, std::vector<std::optional<int>>> m_middleLines;
    // Bars and beats of the song, remembered for the run.
    std::unique_ptr<BarsAndBeats> m_meter;
    std::optional<std::vector<WorkingEntry>> m_working;
    std::optional<Walks> m_walks;
    std::unordered_map<const Note*, std::shared_ptr<Note>> m_written;
    std::map<PitchPlace, int> m_heldValues;
    // The tracks made for the lower voices, by the stave and track they came from and depth.
    std::map<std::tuple<const Stave*, const Track*, int>, std::shared_ptr<Track>> m_voiceTracks;
    // The stem direction of the notes in bars that several voices share.
    std::unordered_map<const Note*, int> m_voiceStems;
    // The bars of the walk being filled with rests, when it is a further voice of its stave.
    const std::unordered_set<int>* m_voiceBars = nullptr;
    // Whether the song's off-beats are swung (PlaysOffBeatsSwung), as the tuplets are written.
    bool m_offBeatsSwung = false;
    // The tuplets' notes tied over into the next beat, each with its piece after the beat.
    std::vector<std::pair<std::shared_ptr<Note>, std::shared_ptr<Note>>> m_tiedOver;
    // The song's tuplets, those the run writes included.
    TupletSpans m_tupletSpans;
    // The notes held as a line of their own over or under a tuplet the run wrote in their beat,
    // written straight: the second voice of their stave takes them.
    std::vector<std::shared_ptr<Note>> m_linesOverTuplets;
    // The pitch of each note laid out, by its stave, step and the tick it is heard to start;
    // sorted by those.
    std::vector<std::pair<PitchPlace, int>> m_pitches;
    // Objects that left the selection during the step, held until it ends.
    std::vector<std::shared_ptr<MusicObjectImpl>> m_leavingSelection;
    // The beams a run before wrote over the passage, held from the release to the beaming.
    HeldBeams m_heldBeams;
};

// The piece a note's tie leads on to, none where it is not tied on.
[[nodiscard]] Note* TiedPieceAfter(const Note& note);
// Where a note is heard to start and to end: its written start and end moved by its play
// offsets.
[[nodiscard]] int HeardStartOf(const Note& note);
[[nodiscard]] int HeardEndOf(const Note& note);

// Notes a step may not move or give another length: of a tuplet, a beam or a slur, and grace notes.
[[nodiscard]] std::unordered_set<const Note*> FixedNotesOf(AutoLayout::Walk notes);
// The notes of the walk that make chords rolled or let go a little apart: three notes or more
// struck upwards, each within a semiquaver of the last and a quaver of the first, or notes struck
// together; all let go within a demisemiquaver of each other and held four times the roll's
// spread at least, with nothing else struck within the roll. Each with the chord's place and
// value: the longest written end of its notes.
[[nodiscard]] std::vector<AutoLayout::Rolled> FindRolledChords(AutoLayout::Walk notes,
                                                               const std::unordered_set<const Note*>& fixed,
                                                               int crotchet);

// Keys of a chord struck again by the line moving over it while the chord is held: the presses
// of each key that overlap paired anew, the one struck last let go first, where each press held
// over another then ends within a semiquaver of a key struck with it. The new written lengths
// and heard ends (autolayoutpresses.cpp); `fixed` notes keep theirs.
[[nodiscard]] std::vector<AutoLayout::Repaired> FindPressesNestedInHeldChords(
    AutoLayout::Walk notes, const std::unordered_set<const Note*>& fixed, int crotchet);

// A key doubled on one channel (a melody and the chords under it on one track, the melody's
// note among the chords' keys) and struck again with each chord: every note-off of a key ends
// each of its presses sounding, and a key struck again ends the press before. Each press of a
// cluster (presses of one key that overlap) ends at the key's next press or first note-off
// after it, where every press after the first is struck in a chord whose other keys end there
// (the first too, where two presses of the key were struck at once): the chords repeat as
// struck, and the melody's note struck with one of them is its chord's note.
// The new written lengths and heard ends, and the presses struck together, which are one
// (autolayoutpresses.cpp); `fixed` notes keep theirs.
[[nodiscard]] AutoLayout::StruckInChords FindKeysStruckAgainInChords(AutoLayout::Walk notes,
                                                                     const std::unordered_set<const Note*>& fixed,
                                                                     int crotchet);

// The value a note played short is written at, 0 for none. A note let go before the next point
// of its beat's reading, and heard for a third of the value up to that point or more (a
// staccato or marcato note), is written up to it, the silence after it a rest from that point.
// Otherwise the smallest one note value longer than its written length, where the note and the
// silence after its sound (`heard` ticks from its written start) fill no more than `room`, the
// ticks to its line's next onset or bar line, and that silence is no rest a reader would
// count. A note held over a bar line is written so in the bar where it ends, tied on from the
// `tiedBefore` ticks written before that bar. In a `played` line (onsets moved by the
// quantising) a sound ending on its written value does so by chance, and a note let go at
// about three quarters, a quaver's silence or less, is its value. In a line of staccatos
// (`amongStaccatos`), a note heard to its written end at half the value up to its beat's next
// point or less is a staccato note too.
[[nodiscard]] int WrittenValueOfNotePlayedShort(int tiedBefore, int written, int heard, int room, int crotchet,
                                                bool dotted, BeatReading beat = {}, bool played = false,
                                                bool amongStaccatos = false);

// The rest maker of the Auto Layout command: an ornament of the rest glyph on the context's
// song, listed and marked so that the run keeps it in its working set.
RestCreator MakeSongRestCreator(IContext& context);

std::shared_ptr<IAutoLayout> CreateAutoLayout(const std::shared_ptr<ISong>& song, int crotchet,
                                              const DurationNameTable& durationNames,
                                              const dlg::AutoLayoutArgs* options, bool allowDoubleDots,
                                              RestCreator restCreator);

}  // namespace zt
