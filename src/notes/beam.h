#pragma once
// A beam: the bar that joins the stems of several notes of one track and stave. It holds its
// notes weakly, in order of tick and then step, the stem direction they all take, and the
// stave steps of its line at the first and at the last note. Page positions are worked out
// from those two steps whenever they are needed, so the beam follows its notes through any
// change of layout.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/modelservices.h"

#include "platform/geometry.h"
#include "song/ibeam.h"
#include "song/iglyphobject.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"

// The notes at the edges of a beam: first and last in order, highest and lowest in step.
struct BeamExtremes {
    std::shared_ptr<zt::ITieable> first;
    std::shared_ptr<zt::ITieable> last;
    std::shared_ptr<zt::ITieable> highest;
    std::shared_ptr<zt::ITieable> lowest;
};

// The beam line's two ends on the page.
struct BeamEndPoints {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

class Beam : public MusicObjectImpl, public zt::IBeam {
public:
    static constexpr int kKind = zt::kBeamKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kBeamKind);

    Beam(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
         int leftEnd, int rightEnd, int stemDirection);
    Beam(const Beam& other) = default;

    zt::IBeam* AsBeamInterface() override { return this; }

    // zt::IPersistable
    int GetListType() const override;
    int GetKind() const override { return kKind; }
    std::string GetClassName() const override { return "Beam"; }
    // "Beam Beat " and the tick, in dump mode 2 only.
    void Dump(std::ostream& out) const override;

    // Every note leaves the beam.
    void DetachAttachments() override;
    // Notes on another track (stave) leave the beam; 8 (4) when fewer than two remain.
    int RestrictToTrack(const std::shared_ptr<Track>& track, bool flag) override;
    int RestrictToStave(const std::shared_ptr<Stave>& stave, bool flag) override;
    // A double click flips the stems, as the undo operation "Flip Beam".
    void Activate(int x, int y, int partKind) override;
    // Start of a drag of the whole beam (30) or of one end (1020, 1021).
    void MoveTo(const owl::TPoint& point, int partKind) override;
    // The drag: the ends move by the steps dragged, then rise until every stem keeps the
    // shortest length allowed.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    owl::TRect GetBoundingRect() const override;
    int GetDisplayObjectType() const override;
    // Joins the selection when any of its notes is selected; the criteria are not looked at.
    void SelectIfMatching(const SongObjectFilter& criteria) override;
    // Every live note on the stave (track) of the first note; true without a first note.
    bool IsOnOneStave() const override;
    bool IsOnOneTrack() const override;
    // The note of the first entry; empty when that note is gone.
    std::shared_ptr<zt::ITieable> GetFirstNote() const override;
    // Whether every live note is selected.
    bool ReleaseAttachments(bool includeConnectors) override;
    int GetTailFlag() const override;
    void SetTrack(const std::shared_ptr<Track>& track) override;
    void SetStave(const std::shared_ptr<Stave>& stave) override;

    // zt::ISelectable: the song's extras list.
    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;

    // zt::ITieable
    // The beam, anchored at the middle of its line, and a handle at each end when
    // "Modes.SelectBeamEnds" is on and the ends lie apart. None unless the output shows the
    // first note's stave. A beam that a line break parts, as a bar too long for one line may,
    // goes on as a beam on each line: one object for each line of the page that holds its
    // notes, its index the tick of the part's first note (-1 for a beam on one line).
    zt::DisplayObjectList CreateDisplayObjects() override;
    // The beam's own display object draws the stems, beam lines and stubs of its notes (of its
    // line's part of them); a beam of one chord is drawn as that chord's stem and tail.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // zt::IUndoable
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // A load's way in: AppendNote adds the note at the end, and FinishAppending puts the notes
    // in order once they are all read, rather than once for each as AddNote does.
    void AppendNote(const std::shared_ptr<zt::ITieable>& note);
    void FinishAppending() { SortNotes(); }

    // zt::IBeam
    void AddNote(const std::shared_ptr<zt::ITieable>& note) override;
    void TransferNotesTo(const std::shared_ptr<zt::ITieable>& other) override;
    void ComputeGeometry() override;
    std::vector<std::shared_ptr<zt::ITieable>> GetLiveNotes() const override;
    int CountLiveNotes() const override;
    int GetLeftEnd() const override { return m_leftEnd; }
    int GetRightEnd() const override { return m_rightEnd; }

    void RemoveNote(const std::shared_ptr<zt::ITieable>& note);
    // Files a note that moved in time at its new place.
    void ResortNote(const std::shared_ptr<zt::ITieable>& note);
    // 1 stems up, anything else down; every note takes the same direction.
    void SetStemDirection(int direction);
    int GetStemDirection() const { return m_stemDirection; }
    // The ends ComputeGeometry gives the line for stems up or down, the beam left as it is:
    // a choice between the two sides costs no change and no undo record. None where it
    // would keep the ends it has.
    std::optional<std::pair<int, int>> EndsFor(bool up) const;
    // What setting the beam's own direction anew would do: the line's ends for it, and every
    // note's stem its way; what already agrees is left alone.
    void ReapplyStemDirection();
    // Clamped to 0..127; true when the end changed.
    bool SetLeftEnd(int step);
    bool SetRightEnd(int step);
    // Announces every note and the ties, slurs and tuplets attached to them.
    void NotifyNotesChanged();
    void SelectNotes();
    // The first note tied on either side; empty when none is.
    std::shared_ptr<zt::ITieable> FindNote() const;
    BeamExtremes GetExtremeNotes() const;
    // All its notes are struck together at one place: it is drawn as that chord's stem and tail.
    bool IsOneChord() const;
    // Written by Auto Layout by beat over the notes it wrote, whose offsets are the sound it
    // keeps rather than a performance's: laid out again, the beam is right as it stands. Not
    // saved: the beams of a song loaded are read as a score's.
    bool IsLaidOut() const { return m_laidOut; }
    void MarkLaidOut();

    // Geometry: stave steps to page positions.
    int StepToY(const std::shared_ptr<Stave>& stave, int tick, int step) const;
    BeamEndPoints GetEndPoints(const std::shared_ptr<zt::ITieable>& first,
                               const std::shared_ptr<zt::ITieable>& last) const;
    int GetYAtTick(int tick) const;
    // Which ends a change at the tick moves: 0 the left, 1 both, 2 the right.
    int EndsForTick(int tick) const;

    // The notes that decide the line: the top (bottom) of the first and last chord, and the
    // note farthest above (below) the straight line between them.
    std::shared_ptr<zt::ITieable> FirstChordTop() const;
    std::shared_ptr<zt::ITieable> LastChordTop() const;
    std::shared_ptr<zt::ITieable> FarthestAboveLine() const;
    std::shared_ptr<zt::ITieable> FirstChordBottom() const;
    std::shared_ptr<zt::ITieable> LastChordBottom() const;
    std::shared_ptr<zt::ITieable> FarthestBelowLine() const;

private:
    void DrawChordForm(owl::TDC& dc, const BeamExtremes& extremes, int yHigh, int yLow) const;
    void SortNotes();
    bool SetEnd(int& field, int step);
    static int ClampedEnd(int step);
    using Notes = std::vector<std::shared_ptr<zt::ITieable>>;
    std::optional<std::pair<int, int>> EndsFor(const Notes& notes, bool up) const;
    // Default and shortest stem extension, halved for a beam of grace notes.
    int Extension(bool shortest) const;
    int Extension(const Notes& notes, bool shortest) const;
    // The page x of the tick clamped to the range of the notes from first to last and to the
    // ends' x.
    int ClampedX(int tick, const std::shared_ptr<zt::ITieable>& first, const std::shared_ptr<zt::ITieable>& last,
                 const BeamEndPoints& ends) const;
    // The notes, in runs of those laid out on one line: one run unless a line break parts them.
    std::vector<Notes> LineParts(Notes notes) const;
    // The ends of one part's line; a part of one chord of a parted beam reaches a stub's length
    // towards the break.
    BeamEndPoints PartEndPoints(const Notes& part, bool parted) const;
    // The first and last live notes on the line that shows the tick: the beam's own ends unless
    // a line break parts it.
    std::pair<std::shared_ptr<zt::ITieable>, std::shared_ptr<zt::ITieable>> PartEndsAt(int tick) const;
    // The first and last live notes (none when no note lives), without taking hold of the
    // notes between: asked at every tick a page lays out or draws under the beam.
    std::pair<std::shared_ptr<zt::ITieable>, std::shared_ptr<zt::ITieable>> LiveEnds() const;
    // Whether the drag may act: the first and last entries exist and differ in place.
    bool HasDraggableEnds() const;
    // The notes, each followed by the notes of its chord that the beam leaves out but whose
    // stem it draws.
    Notes WithChordStems(const Notes& notes) const;
    // The ticks, in order, at which a note of the stave that is in no beam stands with the
    // notes, its stem going their way: where the beam may leave out a chord's note.
    std::vector<int> TicksWithLeftOutNotes(const Notes& notes) const;
    // These take the live notes, gathered once by whoever asks several of them.
    static std::shared_ptr<zt::ITieable> ChordEdge(const Notes& notes, bool top, bool last);
    static std::shared_ptr<zt::ITieable> FarthestFromLine(const Notes& notes, bool above);
    // A rest of the beam's own track and stave between its first and last note, its step and
    // the stave's middle line there counted as the notes' steps are.
    struct RestUnder {
        int tick;
        int step;
        int middle;
        zt::RestGlyphInk ink;
    };
    std::vector<RestUnder> RestsUnder(const Notes& notes) const;
    // How many steps the line with these ends moves away from the heads so that it passes
    // over the rests under it with room to spare: a rest in a beamed group stays in the stave,
    // moving towards the heads by whole spacings at most as far as the stave's lines, and the
    // stems grow for the rest of the way. Positive up.
    int RestClearingLift(const Notes& notes, bool up, int left, int right) const;
    // How many steps the line with these ends moves away from the heads so that its lines
    // pass clear of the signs before the heads under it. Positive up.
    int SignClearingLift(const Notes& notes, bool up, int left, int right) const;
    // Moves the ends the tick names one step away from the notes; false when none moved.
    bool RaiseEndsAt(int tick);

    std::vector<std::weak_ptr<zt::ITieable>> m_notes;
    int m_stemDirection;
    int m_leftEnd;
    int m_rightEnd;
    bool m_laidOut = false;
};

// Made with object type 9, without notes and in no list.
std::shared_ptr<Beam> CreateBeam(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 const std::weak_ptr<Stave>& stave, int leftEnd, int rightEnd, int stemDirection);
