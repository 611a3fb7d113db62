#pragma once
// The curved connector that joins two notes: the shared body of ties, slurs and tuplet
// marks. It links its start and end note weakly, keeps a flip and five shape values in curve
// units (a tenth of the stave line spacing), works out the curve's points from the notes'
// page positions, and reshapes the curve when one of its handles is dragged.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/modelservices.h"
#include "core/steadysong.h"
#include "core/settingkeys.h"
#include "platform/geometry.h"
#include "song/iconnector.h"
#include "song/itieable.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"

// How round a tie's crescent is drawn (below 2: flatter than a half circle).
inline constexpr double kTieArc = 1.8;
// The shape the tie tool gives a tie: its bend in curve units, and how far its ends rise from
// the heads toward it.
inline constexpr int kToolTieCurvature = 4;
inline constexpr int kToolTieExtension = 2;

// The part of a curve one display object draws: the whole curve, or one line's half of it.
struct CurveStretch {
    owl::TPoint from;
    owl::TPoint to;
};

// A piece of curve as a line draws it: from one end (a control point) to the other, bent by
// the height (page units, negative upward).
struct CurvePiece {
    owl::TPoint from;
    owl::TPoint to;
    int height = 0;
};

// The points a handle drag gives: the end control point, the curve top and the start
// control point, in this order.
struct CurveShape {
    owl::TPoint endControl;
    owl::TPoint top;
    owl::TPoint startControl;
};

class TieImpl : public MusicObjectImpl, public zt::IConnector {
public:
    TieImpl(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
            const std::shared_ptr<zt::ITieable>& fromNote, const std::shared_ptr<zt::ITieable>& toNote, int flip,
            int startExtension, int endExtension, int curvature, int objectType);
    TieImpl(const TieImpl& other);
    ~TieImpl() override;

    // zt::IPersistable
    int GetListType() const override;
    // Class name, " Beat ", the own tick, then " from " and " to " with the notes' ticks;
    // written only in dump mode 2.
    void Dump(std::ostream& out) const override;

    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    owl::TRect GetBoundingRect() const override;
    // The class's display kind in the kinds table.
    int GetDisplayObjectType() const override;
    // Joins the selection when either note is selected; the criteria are not looked at.
    void SelectIfMatching(const SongObjectFilter& criteria) override;
    bool IsOnOneStave() const override;
    bool IsOnOneTrack() const override;
    std::shared_ptr<zt::ITieable> GetFirstNote() const override;
    int GetTailFlag() const override;

    // zt::ISelectable: the song's extras list.
    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;

    // zt::IUndoable
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // zt::ITieable
    // The curve with its two handles when both notes are on one line; across two lines one
    // piece of curve on each line the page holds, each with its own handle. None while a
    // note is gone, the start note's stave is not on the current line or not shown, or
    // neither note is on the page. An end note earlier than the start note swaps the links
    // first, silently.
    zt::DisplayObjectList CreateDisplayObjects() override;
    // The main display object draws the curve, or its half on the object's line.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // zt::IConnector
    std::shared_ptr<zt::ITieable> GetFromNote() const override;
    std::shared_ptr<zt::ITieable> GetToNote() const override;
    void SetFromNote(const std::shared_ptr<zt::ITieable>& note) override;
    void SetToNote(const std::shared_ptr<zt::ITieable>& note) override;

    // Display kinds of the whole curve (the class's own, unless it draws another), its two
    // handles and its extra piece.
    virtual int GetMainDisplayKind() const;
    virtual int GetLeftHandleKind() const;
    virtual int GetRightHandleKind() const;
    virtual int GetCurveKind() const;
    // Where the curve leaves the start note and reaches the end note, in page units.
    virtual owl::TPoint GetStartPoint(bool allowDoubleDots) const = 0;
    virtual owl::TPoint GetEndPoint(bool allowDoubleDots) const = 0;
    // Both at once, for a curve whose one end is found only by measuring both notes.
    virtual std::pair<owl::TPoint, owl::TPoint> GetEndPoints(bool allowDoubleDots) const {
        return {GetStartPoint(allowDoubleDots), GetEndPoint(allowDoubleDots)};
    }
    owl::TPoint GetStartControlPoint() const;
    owl::TPoint GetEndControlPoint() const;
    // The two control points at once: the notes measured once for both.
    std::pair<owl::TPoint, owl::TPoint> GetControlPoints() const;
    owl::TPoint GetCurveTop() const;
    // Distance of the top from the control points' midpoint; negative when bending upward.
    virtual int GetCurveHeight() const;
    int GetHandleRadius() const;
    owl::TPoint GetMidPoint() const;
    // The drag of a handle (1010/1140 start, 1011/1141 end, anything else the curve) to the
    // point; a preview changes nothing and only answers the points to draw.
    CurveShape ComputeCurve(int x, int y, int partKind, bool preview);

    // Shape setters: refused on a locked track; a value equal to the stored one (before
    // clamping) changes nothing; else snapshot, clamp to the display limits, store, notice.
    void SetFlip(int flip);
    void SetStartCurveExtension(int extension);
    void SetEndCurveExtension(int extension);
    void SetCurvature(int curvature);
    void SetStartCurveOffset(int offset);
    void SetEndCurveOffset(int offset);

    int GetFlip() const { return m_flip; }
    // Flip 1 bends the curve up, over its heads; 0 under them.
    bool CurvesOver() const { return m_flip == 1; }
    int GetStartCurveExtension() const { return m_startExtension; }
    int GetEndCurveExtension() const { return m_endExtension; }
    int GetCurvature() const { return m_curvature; }
    int GetStartCurveOffset() const { return m_startOffset; }
    int GetEndCurveOffset() const { return m_endOffset; }

protected:
    // The right side of the clef, key and time signatures that the line of the tick draws in
    // it at that tick (a change within the line); none where it draws none.
    std::optional<int> SignsEndAt(int tick) const;
    // The stretch the display item's curve runs over and the height it bends by; none while a
    // note is gone.
    std::optional<CurvePiece> StretchFor(const zt::IDisplayItem& item) const;
    // Whether the curve arches clear of the notes between its ends (ties and slurs; a tuplet
    // mark keeps its shape).
    virtual bool ArchesOverNotes() const { return false; }
    void DrawHandleIfSelected(owl::TDC& dc, int x, int y);
    // Page units per curve unit.
    double CurveUnit() const;
    int Width() const;
    int HorizontalScale() const;
    bool AllowDoubleDots() const;
    int ConfigInt(const zt::setting::IntKey& key) const;
    // Opens a new undo operation of the name on the context's song, when there is one.
    void StartOperation(const std::string& name) const;
    // Flips with a fresh undo operation of the name; the song must be there.
    void FlipAsOperation(const std::string& name, const char* source, int line);

    int m_flip;
    int m_startExtension;
    int m_curvature;
    int m_endExtension;
    int m_startOffset = 0;
    int m_endOffset = 0;
    std::weak_ptr<zt::ITieable> m_fromNote;
    std::weak_ptr<zt::ITieable> m_toNote;

    // The x a tie's half on its last note's line comes in from when its first note is held
    // into that line and drawn there as a part of its own (see Note::DrawnDurationOn): that
    // part's head. None for a slur or a tuplet, or without such a part.
    std::optional<int> HeldPartStart(const zt::IPageLine& line) const;

private:
    // A piece of the curve as the page draws it: its main display object's anchor and
    // rectangle, its line, and its drawn stretch and height.
    struct PagePiece {
        owl::TPoint anchor;
        owl::TRect rect;
        std::shared_ptr<zt::IPageLine> line;
        CurvePiece drawn;
        bool startHandle = false;
        bool endHandle = false;
    };
    // The pieces of the curve the page holds: one when both notes are on one line, else one on
    // each line of a note; each arched clear of the notes between its ends on its line. The
    // control points the pieces were made from go to `controls` when given.
    std::vector<PagePiece> PagePieces(std::pair<owl::TPoint, owl::TPoint>* controls = nullptr) const;
    // PagePieces' work, for the notes on the view, with the control points it used.
    std::vector<PagePiece> WorkOutPagePieces(const zt::ITieable& from, const zt::ITieable& to, const zt::IPageView& view,
                                             std::pair<owl::TPoint, owl::TPoint>& controls) const;
    // Where the lines of the curve's two notes stand: their layout stamps and tops, and the y of
    // each note's stave on each of them (-1 where a line is none of the page's).
    struct LinesKey {
        std::array<std::uint64_t, 2> stamps{};
        std::array<int, 6> ys{};
        bool operator==(const LinesKey&) const = default;
    };
    // None when a line keeps no stamp.
    [[nodiscard]] std::optional<LinesKey> KeyOfLines(const zt::ITieable& from, const zt::ITieable& to) const;
    // The pieces worked out last in the print job in force, with their control points, for
    // its lines as they stood: the page's layout measures a line with its curves, then builds
    // and draws its display objects, asking for the same pieces each time.
    struct KeptPieces {
        std::uint64_t job = 0;
        LinesKey lines;
        std::pair<owl::TPoint, owl::TPoint> controls;
        std::vector<PagePiece> pieces;
    };
    mutable zt::KeptForJob<KeptPieces> m_kept;
    // The piece arched clear of the ink of the notes of the curve's stave that the line holds
    // strictly between the ticks; the piece as it is when nothing there is in its way.
    CurvePiece ArchedOnLine(const CurvePiece& piece, const zt::IPageLine& line, int after, int before) const;
    // The right edge of the paper's printable area.
    int RightEdge() const;
    // A control point: an end moved by its extension toward the bend and by its offset.
    owl::TPoint ControlPointAt(owl::TPoint end, int extension, int offset) const;
    owl::TPoint MidPointOf(owl::TPoint startControl, owl::TPoint endControl) const;
    owl::TPoint CurveTopOf(owl::TPoint startControl, owl::TPoint endControl) const;
    // The setters' limits: extensions 0..max, offsets within plus or minus the max.
    int ClampExtension(int value) const;
    int ClampOffset(int value) const;
    template <typename Clamp>
    void SetShape(int& field, int value, Clamp clamp);
};

// The ends of a curve from one note to another moved clear of the first note's dots and of
// the signs of the last note's chord that the curve meets in height (it bends `height` from its
// ends, down when positive), by a quarter of a spacing, and when asked (a tie) clear of the
// stems of its two chords; on one line, as they were when the moved ends would stand closer
// than a spacing (half a spacing for a tie between chords): no room between the notes. Across
// a line break each end is moved on its own.
std::pair<owl::TPoint, owl::TPoint> CurveEndsClearOfInk(owl::TPoint start, const zt::ITieable& from, owl::TPoint end,
                                                        const zt::ITieable& to, int spacing, int height,
                                                        bool clearStems, bool oneLine);

// The piece raised (bent down: lowered) until its inside keeps the clearance from every box of
// ink between its ends, as engravers shape a slur over the notes of its phrase: deeper by up to
// a quarter of its length (four spacings at most, never less than it was), and where that
// is not enough or an end's neighbour stands in the way, with that end moved toward the bend.
// It takes the cheapest of these, counting an end's move like the crown's; a piece that no box
// reaches stays as it is. The thickness is the crescent's at its crown, the steps the number of
// straight strokes it is drawn with.
[[nodiscard]] CurvePiece ArchClearOf(const CurvePiece& piece, std::span<const owl::TRect> ink, int thickness,
                                     int clearance, int spacing, int steps);

// What ties and slurs share beyond TieImpl: their kind, undo copies of their own class, where
// the curve meets its notes, the links the notes keep back to it, the flip as an undo
// operation of its own, the operation a handle drag opens, and their factory. The class names
// its Kind and ObjectType; the notes' setters of the links to it (StartNoteLink on the start
// note, EndNoteLink on the end note); SourceName and FlipLockLine, the record of a flip
// without a song; and static functions for the names of the flip and drag operations
// (FlipName, EditName) and for where the curve meets a note (CurveEnd).
template <typename Derived>
class NoteCurve : public TieImpl {
public:
    using TieImpl::TieImpl;

    int GetKind() const override { return Derived::kKind; }
    std::string GetClassName() const override { return zt::ClassNameOf<Derived::kKind>(); }
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    // Clears the notes' links to the curve; keeps its own links to them.
    void DetachAttachments() override {
        if (auto from = GetFromNote()) (from.get()->*Derived::kStartNoteLink)(nullptr);
        if (auto to = GetToNote()) (to.get()->*Derived::kEndNoteLink)(nullptr);
    }
    void Activate(int, int, int) override {
        FlipAsOperation(Derived::FlipName(), Derived::kSourceName, Derived::kFlipLockLine);
    }
    void MoveTo(const owl::TPoint&, int) override { StartOperation(Derived::EditName()); }
    // The curve starts after its first note's dots and ends before its last note's sign.
    owl::TPoint GetStartPoint(bool allowDoubleDots) const override {
        return ClearOfSideInks(GetFromNote(), GetToNote(), allowDoubleDots).first;
    }
    owl::TPoint GetEndPoint(bool allowDoubleDots) const override {
        return ClearOfSideInks(GetFromNote(), GetToNote(), allowDoubleDots).second;
    }
    std::pair<owl::TPoint, owl::TPoint> GetEndPoints(bool allowDoubleDots) const override {
        return ClearOfSideInks(GetFromNote(), GetToNote(), allowDoubleDots);
    }

    bool ArchesOverNotes() const override { return true; }

    // In no list and linked to by neither note.
    static std::shared_ptr<Derived> Create(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                           const std::weak_ptr<Stave>& stave,
                                           const std::shared_ptr<zt::ITieable>& fromNote,
                                           const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                                           int endExtension, int curvature) {
        return std::make_shared<Derived>(services, track, stave, fromNote, toNote, flip, startExtension, endExtension,
                                         curvature, Derived::ObjectType);
    }

private:
    owl::TPoint EndAt(const std::shared_ptr<zt::ITieable>& note, bool allowDoubleDots) const {
        return note ? Derived::CurveEnd(*note, m_flip, Width(), HorizontalScale(), allowDoubleDots) : owl::TPoint{};
    }
    std::pair<owl::TPoint, owl::TPoint> ClearOfSideInks(const std::shared_ptr<zt::ITieable>& from,
                                                        const std::shared_ptr<zt::ITieable>& to,
                                                        bool allowDoubleDots) const {
        const owl::TPoint start = EndAt(from, allowDoubleDots);
        const owl::TPoint end = EndAt(to, allowDoubleDots);
        if (!from || !to) return {start, end};
        const auto* view = PageView();
        const bool oneLine = !view || view->GetLineTop(from->GetTick()) == view->GetLineTop(to->GetTick());
        auto ends = CurveEndsClearOfInk(start, *from, end, *to, Width(), GetCurveHeight(), Derived::kClearsStems,
                                        oneLine);
        // A tie held across a change of clef, key or metre within the line starts after its
        // signs, as it would start a line after them.
        const auto signs = Derived::kClearsStems && oneLine ? SignsEndAt(to->GetTick()) : std::nullopt;
        if (signs && *signs > ends.first.x && *signs < ends.second.x) {
            ends.first.x = std::min(*signs + Width() / 2, ends.second.x - Width() / 2);
        }
        return ends;
    }
};
