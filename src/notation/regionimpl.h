#pragma once
// The shared base of the notation objects that span time on one stave of one track (pedal,
// hairpins, octave lines, multi-bar rests, repeat brackets): the end tick that moves with the
// start, dragging the whole region or its end, the display parts on the line of the start
// and the line of the end, the note list as their song list, and undo.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/displayplacement.h"
#include "core/logsource.h"
#include "core/modelservices.h"
#include "platform/wintypes.h"
#include "song/displayobject.h"
#include "song/listtype.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"

struct DisplaySettings;

namespace zt {
class IPageLine;
class IPageView;
}

class RegionImpl : public MusicObjectImpl {
public:
    // Display kinds of a region's parts: the whole region on one line, the part on the line
    // of its start and the part on the line of its end when it crosses lines, and the point
    // at the end of a one-line region that serves as the handle of its end.
    static constexpr int kWholeKind = 110;
    static constexpr int kStartKind = 115;
    static constexpr int kEndKind = 1060;
    static constexpr int kEndPointKind = 1080;
    // The part on a line that the region crosses from its start to its right edge, for marks
    // that tell how every note under them reads (SpansMiddleLines).
    static constexpr int kMiddleKind = 1070;

    // A part of the region on a page line, with the line it lies on.
    struct Part {
        zt::DisplayPlacement placement;
        std::shared_ptr<zt::IPageLine> line;
    };

    // Checks nothing: the end may lie before the start.
    RegionImpl(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
               int tick, int endTick, int tone, int objectType);

    [[nodiscard]] int GetEnd() const { return m_endTick; }
    // Refused on a locked track; an equal tick changes nothing.
    void SetEndTick(int tick);

    int GetListType() const override { return zt::kNoteListType; }
    int GetDisplayObjectType() const override { return kWholeKind; }
    bool AffectsLayout() const override { return false; }
    // Regions write no dump line.
    void Dump(std::ostream&) const override {}
    void Activate(int, int, int) override {}
    void EditPart(int x, int y, int partKind) override { Activate(x, y, partKind); }
    void MoveTo(const owl::TPoint& point, int partKind) override;
    // Dropping the whole region moves it keeping its length (at least the minimum span) and
    // puts it on the stave and position dropped on; dropping its end sets the end, no nearer
    // the start than the minimum span.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    void DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                     bool erase) override {
        DrawDragImage(dc, point, tick, tone, stave, erase);
    }
    // The x of the region's own tick when the tick given lies after the start of its line,
    // else the x of that line's start.
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override { return {}; }
    void MoveToPositionText(const std::string&, const std::string&) override {}
    // Moves the whole region: the end keeps its distance from the start.
    void SetTick(int tick) override;

    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;
    // A change of track leaves and rejoins the song list, so the region sits under its key.
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    zt::DisplayObjectList CreateDisplayObjects() override;
    void ReDisplay() override;
    // The parts the page draws: one part and its end point on one line, or a start part and an
    // end part when the region crosses lines; none when neither end lies on the page.
    std::vector<Part> Parts() const;
    // Where a region starting at the tick starts on the line that holds the tick.
    [[nodiscard]] static int StartX(const zt::IPageLine& line, int tick);

    // How a mark that keeps clear of the music reaches from its anchor, in eighths of a stave
    // spacing: whether it stands below the music (else above it), and how far its ink reaches
    // over and under the anchor.
    struct Reach {
        bool below;
        int ascent;
        int descent;
    };
    // None for a region drawn where it was placed (hairpins, multi-bar rests, scales).
    [[nodiscard]] virtual std::optional<Reach> MarkReach() const { return std::nullopt; }
    // Whether the region is drawn on every line it crosses, not only on the lines of its start
    // and end: an octave line left off a line in between would have its notes read an octave
    // away from their sound.
    [[nodiscard]] virtual bool SpansMiddleLines() const { return false; }
    // The anchor's y of a part on the line spanning left to right: the y given, or where that
    // would put the mark on the notes, stems, beams, ledger lines, articulations or lines of
    // its stave, just beyond them, on the mark's side. The stored height stays.
    // The xs of the bar lines on the line of the part of this kind whose anchor is at y.
    [[nodiscard]] std::vector<int> BarLinesOfPart(int kind, int y) const;
    // The page's lines between the region's start line and its end line (either or both may
    // be off the page), in order.
    [[nodiscard]] std::vector<std::shared_ptr<zt::IPageLine>> MiddleLines(
        const zt::IPageView& view, const std::shared_ptr<zt::IPageLine>& startLine,
        const std::shared_ptr<zt::IPageLine>& endLine) const;
    [[nodiscard]] int ClearOfMusicY(const zt::IPageLine& line, int left, int right, int y) const;

    // Adds a one-crotchet region of this class at the tick, at the display pitch clicked, on
    // the stave and track given, under the class's Add operation. Classes with a number ask
    // for it first.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;

protected:
    // What a region's drawing needs of its part: the ends of the drawn span, the anchor's y,
    // the stave spacing, the part's kind and the track's colour.
    struct Stroke {
        int x0;
        int x1;
        int y;
        int s;
        int kind;
        COLORREF colour;
        bool HoldsStart() const { return kind == kWholeKind || kind == kStartKind; }
        bool HoldsEnd() const { return kind == kWholeKind || kind == kEndKind; }
    };
    // Nothing for the end point (an empty rectangle).
    std::optional<Stroke> StrokeOf(int y, const zt::IDisplayItem& item) const;
    // The handle of a selected region at the part's anchor, after the part is drawn.
    void FinishDraw(owl::TDC& dc, int x, int y);
    // A mark with a line after it: the music-font character at (x0, markY) on parts that hold
    // the start, the line from three spacings after it (from x0 on an end part) to x1 at
    // lineY, solid or dashed, and a solid hook at x1 to hookY; only the character when the
    // line would not run forward.
    struct MarkLine {
        int character;
        int markY;
        int lineY;
        int hookY;  // the line's own y: no hook
        int width;
        bool dashed;
        // Where a dashed line leaves out its dashes: the bar lines it would cross.
        std::vector<int> gaps = {};
    };
    static void DrawMarkLine(owl::TDC& dc, const Stroke& stroke, const MarkLine& shape);
    // The two strokes of a hairpin through the three points, drawn on every part.
    static void DrawHairpin(owl::TDC& dc, const Stroke& stroke, int width, const std::array<owl::TPoint, 3>& points);
    // A part of a hairpin region, each a whole hairpin about the anchor's y: closed at its
    // start and open by the gap at its end when it opens, the other way round when it closes.
    // Gap and pen width are settings, in fifths of a page unit.
    void DrawHairpinRegion(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item, bool opens, int gap, int penWidth);
    // A part of an octave region: the octave mark, then a dashed line a spacing above the
    // anchor with its hook pointing down, or a spacing below it with its hook pointing up.
    void DrawOctaveRegion(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item, bool above);
    // Music-font characters of the marks: pedal, and the octave mark, "8va" when the setting
    // asks for it.
    static constexpr int kPedalMark = 149;
    static int OctaveMark(const DisplaySettings& settings);
    // The display settings read at start-up, or their defaults.
    const DisplaySettings& Settings() const;

    // A new region of the class, in no list.
    virtual std::shared_ptr<RegionImpl> MakeRegion(const std::shared_ptr<ISong>& song,
                                                   const std::shared_ptr<Track>& track,
                                                   const std::shared_ptr<Stave>& stave, int tick, int endTick, int tone,
                                                   int number) const = 0;
    // The number a new region of the class carries, asked of the user where the class has
    // one; empty stops the adding.
    virtual std::optional<int> AskNumberForAdding() { return 0; }
    // Run after a region of the class was added.
    virtual void AfterAdding() {}
    virtual int AddMode() const { return 0; }
    // The source named by the class's log records.
    virtual const char* SourceFile() const = 0;

    std::shared_ptr<ISong> LockSongAt(const char* source, int line) const;
    // Opens the class's Edit operation; false, after the class's log record, when the song is gone.
    bool OpenEditOperation(int line);
    int Spacing() const;
    // The right edge of the printable page: paper width less the right margin.
    int PrintableRight() const;
    int MinimumSpan() const;

    std::int32_t m_endTick;
    // The part a drag started on, for its feedback.
    int m_draggedPart = kWholeKind;
};

// The thin per-class layer: kind and class name from the shared table, whole-object undo
// copies.
template <typename Derived>
class Region : public RegionImpl {
public:
    using RegionImpl::RegionImpl;

    int GetKind() const override { return Derived::kKind; }
    std::string GetClassName() const override { return zt::ClassNameOf<Derived::kKind>(); }
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    const char* SourceFile() const override { return Derived::kSourceName; }
    std::shared_ptr<RegionImpl> MakeRegion(const std::shared_ptr<ISong>& song, const std::shared_ptr<Track>& track,
                                           const std::shared_ptr<Stave>& stave, int tick, int endTick, int tone,
                                           int number) const override {
        if constexpr (requires { Derived::kHasNumber; }) {
            return std::make_shared<Derived>(
                zt::ModelServices{m_services->context, song, m_services->notifier, m_services->undoManager}, track,
                stave, tick, endTick, tone, Derived::ObjectType, number);
        } else {
            (void)number;
            return std::make_shared<Derived>(
                zt::ModelServices{m_services->context, song, m_services->notifier, m_services->undoManager}, track,
                stave, tick, endTick, tone, Derived::ObjectType);
        }
    }
};

// Makes a region of a class without a number of its own.
template <typename Derived>
std::shared_ptr<Derived> CreateRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                      const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone) {
    return std::make_shared<Derived>(services, track, stave, tick, endTick, tone, Derived::ObjectType);
}

// A region with one number of its own (the bars a multi-bar rest shows, a repeat's ending),
// asked for through the class's dialog and edited by double click.
template <typename Derived>
class NumberedRegion : public Region<Derived> {
public:
    static constexpr bool kHasNumber = true;

    NumberedRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                   const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone, int objectType, int number)
        : Region<Derived>(services, track, stave, tick, endTick, tone, objectType), m_number(number) {}

    [[nodiscard]] int GetNumber() const { return m_number; }
    // Refused on a locked track; an equal number changes nothing.
    void SetNumber(int number) {
        if (!this->IsEditAllowed() || number == m_number) return;
        this->BuildUndoObject();
        m_number = number;
        this->FireAction(static_cast<int>(zt::ActionType::Changed));
    }

    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override {
        if (const auto* other = dynamic_cast<const Derived*>(&snapshot)) m_number = other->m_number;
        RegionImpl::RestoreBaseUndoData(snapshot);
    }
    // The class's dialog on the number; on OK the number under the class's Edit operation,
    // announced also when it did not change.
    void Activate(int, int, int) override {
        const auto number = Derived::AskNumber(this->m_services->context, m_number);
        if (!number) return;
        if (!this->OpenEditOperation(zt::ThisLine())) return;
        SetNumber(*number);
        this->FireAction(static_cast<int>(zt::ActionType::Changed));
    }

private:
    std::int32_t m_number;
};

// Makes a region of a class with a number.
template <typename Derived>
std::shared_ptr<Derived> CreateNumberedRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                              const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone,
                                              int number) {
    return std::make_shared<Derived>(services, track, stave, tick, endTick, tone, Derived::ObjectType, number);
}
