#pragma once
// The note the musician writes: a spelled pitch on a stave at a tick, with a length, that
// sounds on its own or its track's channel and patch and is drawn as head, stem, tail, dots,
// accidental and articulation.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/modelservices.h"
#include "core/noteflags.h"
#include "core/notelengths.h"
#include "notes/aftertouch.h"
#include "notes/basenoteimpl.h"
#include "song/inote.h"
#include "song/objectkinds.h"

class Beam;
struct CurveStretch;

class Note final : public BaseNoteImpl, public zt::INote {
public:
    static constexpr int kKind = zt::kNoteKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kNoteKind);
    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kNoteKind);
    static constexpr std::uint8_t kNoteOn = 0x90;
    // Play with the track's patch.
    static constexpr std::uint16_t kTrackPatch = 0xFFFF;
    // In the Select command's criteria: a note of any patch.
    static constexpr int kAnyPatch = 0xFFFE;
    // m_stemDirection
    static constexpr int kStemDown = 0;
    static constexpr int kStemUp = 1;
    // m_headKind
    static constexpr int kNormalHead = 1;
    static constexpr int kDrumHead = 2;
    // m_articulation
    enum Articulation { kNone = 1, kStaccato, kStaccatissimo, kMartelato, kMarcato, kTenuto };

    using AfterTouches = std::vector<AfterTouch>;

    // Moving selected notes together: ticks, stave steps and the stave they go to.
    struct MoveOffset {
        std::int32_t ticks = 0;
        std::int16_t tones = 0;
        std::shared_ptr<Stave> stave;
    };

    // Where a note stands and what it plays on: what every note has beside its own Fields.
    struct Placement {
        std::int32_t tick = 0;
        int tone = 0;
        NoteFlags flags{};
        // Kept in 8 bits.
        int channel = kTrackChannel;
        std::int32_t graceNote = 0;
        std::int32_t tripletNote = 0;
        std::int32_t playStartOffset = 0;
        std::int32_t durationOffset = 0;
        std::int32_t horizontalOffset = 0;
    };

    // What a note adds to the notation object; the factories fill it.
    struct Fields {
        std::int32_t duration = 0;
        // Velocity and patch are kept in 16 bits.
        int velocity = 0;
        int patch = kTrackPatch;
        std::int32_t stemDirection = kStemUp;
        bool headFlipped = false;
        std::int32_t headKind = kNormalHead;
        std::int32_t articulation = kNone;
        bool showAccidental = true;
        AfterTouches afterTouches{};
        std::int32_t accidentalOffset = 0;
    };

    // A new note is unselected and shows its tail: the selection and the note dialog change those.
    Note(const zt::ModelServices& services, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
         const Placement& placement, Fields fields, const Links& links);
    // Snapshots and clones: every field, the after-touch list element by element.
    Note(const Note& other) = default;

    // zt::IPersistable
    int GetKind() const override { return kKind; }
    std::string GetClassName() const override { return "Note"; }
    // "<tick, 6 wide>\tnoteon\t\tchan\t<channel>\tpitch\t<pitch>\tvel\t<velocity>\n"; the
    // line stops after the channel when the song is gone.
    void Dump(std::ostream& out) const override;

    // MusicObjectImpl
    // Gives the tick back: the clef in force there places the note.
    int GetClefTick(int tick) const override { return tick; }
    int GetDisplayObjectType() const override { return kDisplayKind; }
    int GetEndTick() const override { return GetTick() + m_duration; }
    int GetTailFlag() const override { return m_stemDirection; }
    // The handle and hit rectangle around the note's point, in page units.
    owl::TRect GetBoundingRect() const override;
    bool IsPitched() const override { return true; }
    bool IsNote() const override { return true; }
    // A tool carries a note drawn as it is, over a saved copy of the page beneath.
    bool HasOpaqueCursor() const override { return true; }
    bool IsMidiNoteOrEvent() const override { return true; }

    // zt::IUndoable
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    // Re-files the note when the snapshot's track differs; the next edit takes a new snapshot.
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    // The note's own fields and channel, then the shared ones; announces nothing itself.
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // zt::ITieable
    int GetDuration() const override { return m_duration; }
    // Stem up; a beamed note follows its beam.
    bool HasTail() const override;
    bool IsStemUp() const { return HasTail(); }
    // How far right of its x the note's head and stem stand, to clear a down-stem voice struck
    // with it a second away (page units; 0 for a stem down).
    [[nodiscard]] int GetVoiceShift() const;
    // A note left out of the beam that joins others of its chord stands on the chord's stem,
    // which that beam draws to it: no stem or flag of its own, which would stand at the beam's
    // end. The beam of a note struck with it at its place whose stem goes the way this note's
    // does; none for a beamed note, or when no such beam joins the chord to other chords.
    [[nodiscard]] std::shared_ptr<Beam> GetChordBeam() const;
    // Where the note's dots end and its drawn sign begins, in page units, as the page draws
    // them: ties and slurs keep clear of both. Absent when it has none, or no line holds it.
    // With them the sides of its head's ink and its chord's stem (its x and the heights it
    // spans, none for a semibreve or breve), which a tie of a chord keeps clear of.
    struct StemInk {
        int x = 0;
        int top = 0;
        int bottom = 0;
    };
    // A drawn sign's ink: its left side and the heights it spans.
    struct SignInk {
        int left = 0;
        int top = 0;
        int bottom = 0;
    };
    // The flag that hangs from an upward stem: the right side and the foot of its ink.
    struct FlagInk {
        int right = 0;
        int bottom = 0;
    };
    struct SideInk {
        std::optional<int> dotsRight;
        // The signs of the note and of its chord: a curve ending at the head passes those its
        // own ink meets in height.
        std::vector<SignInk> signs;
        int headLeft = 0;
        int headRight = 0;
        std::optional<StemInk> stem;
        std::optional<FlagInk> flag;
    };
    [[nodiscard]] SideInk GetSideInk() const;
    [[nodiscard]] std::optional<owl::TRect> GetDotsInk() const override;
    std::optional<owl::TRect> GetArticulationInk() const override;
    // This beamed note with the notes of its chord that stand on its stem (see GetChordBeam).
    [[nodiscard]] std::vector<std::shared_ptr<Note>> NotesOnStem() const;
    bool IsHeadFlipped() const override { return m_headFlipped; }
    bool UsesPitchPosition() const override { return true; }
    bool IsNoteLike() const override { return true; }
    // Flags of a free note, beam lines of a beamed one: 4 for the shortest value .. 1 for a
    // quaver, 0 from the crotchet on.
    int GetBeamCount(int allowDoubleDots) const override;
    // Ledger lines, head, accidental, dots, stem, tail and articulation, in that order; none
    // when no page line holds the note.
    zt::DisplayObjectList CreateDisplayObjects() override;
    // The piece of the note the display item stands for: head, accidental, stem, tail, dot,
    // articulation or ledger lines.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // The length the line draws of the note. A note held past the end of a line that goes on
    // inside its bar is drawn there up to that end, and on each next line it is held into from
    // that line's start, the parts tied over the breaks as engravers write it; the note itself
    // keeps its length, and sounds as it did.
    [[nodiscard]] int DrawnDurationOn(const zt::IPageLine& line) const;
    // The same on the line holding the note's tick; its length when no line does.
    [[nodiscard]] int DrawnDuration() const;
    // The parts the note draws on the lines it is held into, from the line starting at the tick
    // on, as long as each next line goes on with it: head, dots, stem, flag, ledger lines and the
    // halves of the ties between the parts. None for a line that does not start inside a bar.
    zt::DisplayObjectList CreateHeldPartObjects(int from);
    // Where a curve meets the head of the part the note draws on the line: a tie from the
    // note to the next one comes in there. None when it draws no part there.
    [[nodiscard]] std::optional<owl::TPoint> HeldPartCurveEnd(const zt::IPageLine& line, int flip) const;
    bool DrawsHeldPartOn(const zt::IPageLine& line) const override {
        return line.StartsInsideBar() && DrawnInPartsAcross(line.GetStartTick());
    }
    [[nodiscard]] std::vector<owl::TRect> HeldTieInk(const zt::IPageLine& line) const override;

    // The written form of a length in the song's ticks per crotchet; a hemidemisemiquaver
    // without dots when the song is gone.
    NoteLengthEntry GetNoteValue(int duration, int allowDoubleDots) const;
    // Signed, positive for a stem going up; 0 for a semibreve or breve.
    int GetStemLength(int allowDoubleDots) const;
    // How much further up an up stem's flag hangs for its head set right of the stem (the
    // upper head of a second): a spacing, else 0.
    [[nodiscard]] int FlagLift(int value) const;
    using MusicObjectImpl::GetStemEndY;
    // A beamed note's stem ends at the beam line.
    int GetStemEndY(bool allowDoubleDots) const override;
    // The display setting "Display.AllowDoubleDottedNotes".
    int AllowDoubleDots() const;

    // Fires a change for the beam and each connector the note has, so they are redrawn.
    void NotifyAttachmentsChanged();

    // Double click: the accidental toggles its display; otherwise a beamed note flips its
    // head and a free note its stem. Each is an undo operation of its own.
    void Activate(int x, int y, int partKind) override;
    // The Edit Accidental or Edit Note dialog; a change notice when it was accepted.
    void EditPart(int x, int y, int partKind) override;
    // The note tool places a copy of this palette note as its own "Add Note" operation.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    // The end of a drag: the step under the drop, the stave and the tick.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void ApplyMoveOffset(const MoveOffset& offset);
    // Re-times the note; a tie, slur or tuplet the move puts out of order is broken unless its
    // other note moves with it; the beam re-sorts.
    void MoveToTick(int tick) override;
    // The note leaves the song: its connectors leave too, and its beam loses it.
    void DetachAttachments() override;
    void ApplyEditNoteArgs(const zt::dlg::EditNoteArgs& args, bool allowDoubleDots) override;
    void ApplyEditSelectedNote(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots) override;
    void ApplyEditSelectedPitch(const zt::dlg::EditSelectedArgs& args) override;
    // Adds the note to the selection when it meets every criterion, duration and patch too.
    void SelectIfMatching(const SongObjectFilter& criteria) override;
    // Selects the chain of ties the note is in, with the beams along it and their notes.
    void SelectAttached();
    void AddToSelectionSummary(zt::SelectionValues& summary) const override;
    // Cuts the note at a tick strictly inside it and ties the halves; the second half takes
    // over the old tie to the right. Empty when nothing was split.
    std::shared_ptr<Note> SplitAt(int tick, bool allowDoubleDots);
    // A note just written that lasts past a bar line is cut at each bar line it crosses and
    // the pieces tied, so that every bar shows what it holds. Grace notes and notes of a
    // tuplet stay whole. The pieces, this note first.
    std::vector<std::shared_ptr<Note>> TieOverBarLines();
    // Gives the note the sign of the pitch where the signs before it in its bar now say another.
    void KeepSounding(const ISong& song, int pitch, bool showSign);
    // After this note's end moved from oldEnd, the notes tied after it start where it now
    // ends, each moved by as much and tied over the bar lines it then crosses: one pitch
    // never sounds twice at once, and a tie never spans a gap.
    void MoveTiedPartnersAfter(int oldEnd);
    // After this note's start moved from oldTick, the notes tied before it move by as much, so
    // that the chain stays whole; when that would take its first note before the song's start,
    // the chain starts at 0 and this note follows it.
    void MoveTiedPartnersBefore(int oldTick);
    // Where the chain of notes tied up to this one starts: the first of them, or this note.
    [[nodiscard]] int TiedChainStart() const;
    void TieOverBarLinesAfterEdit() override { TieOverBarLines(); }
    // Snaps start and length to the grid, or the length to the nearest note value.
    void Quantise(const QuantiseRequest& request, bool allowDoubleDots) override;
    // Moves what is heard onto a grid chosen from the note's length.
    void AudioQuantise(const SmartQuantiseRequest& request, int crotchet) override;
    // Leaves what is heard in place and rewrites the note as tied notes of writable lengths
    // that cross no bar line; the note itself leaves the song.
    void VisualQuantise(const SmartQuantiseRequest& request, int crotchet) override;

    // Setters: refused on a locked track; an equal value changes nothing; otherwise one
    // snapshot per operation, store, change notice.
    void SetVelocity(int velocity);
    void SetPatch(int patch) override;
    void SetStemDirection(int direction);
    void SetHeadFlipped(bool flipped);
    void SetHeadKind(int kind);
    void SetArticulation(int articulation);
    void SetShowAccidental(bool show);
    void SetAccidentalOffset(int offset);
    // A note that becomes a crotchet or longer leaves its beam; a beam left empty leaves the
    // song. The flag is "Display.AllowDoubleDottedNotes".
    void SetDuration(int duration, int allowDoubleDots);
    void SetDuration(int duration) { SetDuration(duration, AllowDoubleDots()); }
    // "+n"/"-n" adds to the length; otherwise a note-length name, else a whole number.
    // Raises boost::bad_lexical_cast for a number that does not read.
    void SetDurationFromText(const std::string& text, int allowDoubleDots);
    // Empty: no change. With variable velocity: a value, "+n"/"-n", or a range ramped over
    // the selection's ticks; without: "+n", "-n" or a value. Kept within 0..127.
    void SetVelocityFromText(const std::string& text);
    // Equal lists (same points, offsets and values in the same order) change nothing.
    void SetAfterTouches(const AfterTouches& points);

    std::uint16_t GetVelocity() const { return m_velocity; }
    std::uint16_t GetPatch() const { return m_patch; }
    int GetStemDirection() const { return m_stemDirection; }
    int GetHeadKind() const { return m_headKind; }
    int GetArticulation() const { return m_articulation; }
    bool GetShowAccidental() const { return m_showAccidental; }
    // A drum head names a sound, not a pitch: it draws no sign and takes no room for one,
    // whatever the stored flag says, so the note still sounds its key.
    bool DrawsAccidental() const { return m_showAccidental && m_headKind != kDrumHead; }
    // The sign drawn before the head: its own, or the one its line restates after a break
    // inside the bar.
    int ShownSharpOrFlat() const;
    int GetAccidentalOffset() const { return m_accidentalOffset; }
    const AfterTouches& GetAfterTouches() const;
    int GetAfterTouchCount() const override { return m_afterTouches ? static_cast<int>(m_afterTouches->size()) : 0; }
    int GetPatchNumber() const override { return m_patch; }

private:
    // The notes of the stave on the note's step from first to before end, with the pitch each
    // sounds.
    [[nodiscard]] std::vector<std::pair<std::shared_ptr<Note>, int>> StepNotesSounding(const ISong& song, int first,
                                                                                       int end) const;
    // The stave's top line on the line: the page lays display pitch 45 there when no clef is
    // looked up.
    static constexpr int kTopLinePitch = 45;
    // A new note like this one at the tick, with no links, no after-touch and the offsets given.
    std::shared_ptr<Note> MakePiece(int tick, int duration, int playStartOffset, int durationOffset) const;
    struct Layout;
    std::shared_ptr<ISong> LockSongAt(int line) const;
    // The note leaves its beam; a beam with fewer than two notes left is dissolved.
    void LeaveBeam();
    // A stem direction chosen in a dialog holds for the note's whole beam.
    void SetStemDirectionWithBeam(int direction);
    // The notes of the stave struck at the note's tick and x, this one among them.
    std::vector<std::shared_ptr<Note>> ChordNotes() const;
    // Whether another note of the stave struck at the note's tick passes the test, wherever it
    // stands: a quick look before the chord's notes are placed to find it.
    [[nodiscard]] bool StruckWithAny(const std::function<bool(const Note&)>& test) const;
    // The head side, the accidental's column and the dots' place among the chord's notes.
    void PlaceInChord(Layout& layout) const;
    // The note's place on its line and among its chord, before its pieces are made; a grace
    // note's size holds while the layout lives. False when no line holds it.
    bool StartLayout(Layout& layout) const;
    // The top and bottom lines of the note's stave on the layout's line, at the full spacing
    // (u0); false when the line does not show the stave.
    bool FindStaveLines(Layout& layout) const;
    // The rest of either, from the x, y, stem side, spacings and stave's lines set: the head, the
    // value drawn on the line and the place among the chord.
    bool PlaceOnLine(Layout& layout) const;
    // The place of the part of the note held into the line, at its start; false when the line
    // does not show its stave.
    bool StartPartLayout(Layout& layout, const std::shared_ptr<zt::IPageLine>& line) const;
    // Whether the note may be drawn in parts over a break inside its bar: not a grace note nor
    // a tuplet's note, whose values are written otherwise.
    [[nodiscard]] bool DrawnInParts() const;
    // Whether the note is drawn in parts over the break at the tick: held at least a crotchet
    // either side of it, alone on its stave there, struck neither with another note nor beside
    // one struck at the break. Notes struck one after another and left to ring over it (a
    // harp's arpeggio) stay whole, as does a chord: their parts would stand on each other.
    [[nodiscard]] bool DrawnInPartsAcross(int breakTick) const;
    // The half of the tie between two parts of the note on the line: the one going out to the
    // line's end from the part there, or the one coming in from its start.
    [[nodiscard]] std::optional<CurveStretch> HeldTie(const zt::IPageLine& line, bool incoming) const;
    // The flip of that tie: away from the stem.
    [[nodiscard]] int HeldTieFlip() const { return HasTail() ? 0 : 1; }
    // Where the curve of that tie meets the part's head on the line.
    [[nodiscard]] std::optional<owl::TPoint> PartCurveEnd(const zt::IPageLine& line, int flip) const;
    void AddHeldTie(Layout& layout, bool incoming);
    void DrawHeldTie(owl::TDC& dc, const zt::IDisplayItem& item) const;
    [[nodiscard]] int FlagRightEdge(const std::vector<std::shared_ptr<Note>>& chord, int upX, const Layout& layout) const;
    // How far right of the chord's x its up-stem heads stand: a head's width `h` when they would
    // meet a down-stem head, else 0.
    [[nodiscard]] int VoiceShift(const std::vector<std::shared_ptr<Note>>& chord, int h) const;
    // How far right of the chord's x the note stands, with its stem, beside a longer or undotted
    // note of its key on its own stem whose head looks different (a minim and a quaver struck
    // together as one hand's two lines, read as one line): `h`, else 0. Heads that look alike
    // are one.
    [[nodiscard]] int UnisonShift(const std::vector<std::shared_ptr<Note>>& chord, int h) const;
    // The stem's length for the written value, before a flag's lift.
    [[nodiscard]] int StemLengthOf(int value) const;
    // Where the note's drawn sign begins; none when it shows none.
    [[nodiscard]] std::optional<SignInk> SignInkOf(const Layout& layout) const;
    // The flag of the chord's upward stem standing at stemX, if the chord draws one.
    [[nodiscard]] std::optional<FlagInk> UpFlagInk(const std::vector<std::shared_ptr<Note>>& chord, int stemX,
                                                   const Layout& layout) const;
    void AddPiece(Layout& layout, int kind, const owl::TPoint& anchor, const owl::TRect& rect);
    void AddLedgerLines(Layout& layout);
    // From where to where the ledger lines over (or under) the stave run: a spacing either side
    // of the head, short of the heads and ledger lines of the stave's starts before and after.
    [[nodiscard]] std::pair<int, int> LedgerSpan(const Layout& layout, bool over) const;
    void AddHead(Layout& layout);
    void AddAccidental(Layout& layout);
    void AddDots(Layout& layout);
    void AddStemAndTail(Layout& layout);
    void AddArticulation(Layout& layout);
    // The notes tied on from this one to its right (or its left), nearest first, as far as each
    // may be edited.
    [[nodiscard]] std::vector<std::shared_ptr<Note>> TiedPartners(bool right) const;
    // Moves the partners by the shift, each in an order that keeps every note on its own side
    // of its tied neighbours, then ties each over the bar lines it comes to cross.
    static void MovePartners(std::vector<std::shared_ptr<Note>> partners, int shift, bool farthestFirst);
    // The centre of the articulation's glyph; none without one.
    [[nodiscard]] std::optional<owl::TPoint> ArticulationCentre(const Layout& layout) const;

    // Packed by size: a long song holds tens of thousands of notes and their snapshots.
    std::int32_t m_duration;
    std::uint16_t m_velocity;
    std::uint16_t m_patch;
    std::int32_t m_stemDirection;
    std::int32_t m_headKind;
    std::int32_t m_articulation;
    std::int32_t m_accidentalOffset;
    bool m_headFlipped;
    bool m_showAccidental;
    // Most notes have no after-touch points: none is held for them. The points never change
    // in place, so a snapshot shares them with its note.
    std::shared_ptr<const AfterTouches> m_afterTouches;
};

// The after-touch text of the note dialogs: "offset:value" tokens in hexadecimal, separated
// by blanks, tabs, commas, semicolons or minus signs; the value keeps its low 8 bits. Tokens
// without ":" are skipped.
[[nodiscard]] Note::AfterTouches ParseAfterTouchList(const std::string& text);

// Every note is made here. Only the song file reader has links to give: the ones it has read.
std::shared_ptr<Note> CreateNote(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                 const std::shared_ptr<Stave>& stave, const Note::Placement& placement,
                                 Note::Fields fields, const MusicObjectImpl::Links& links = {});

// The note palette's prototype: no track, stave, tick or tone, the track's channel and
// patch, the preferred velocity.
std::shared_ptr<Note> CreatePaletteNote(const zt::ModelServices& services, int duration, int stemDirection,
                                        int headKind, int articulation, int sharpOrFlat);
