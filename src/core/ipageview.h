#pragma once
// What the model asks of the page on which the score is drawn: the page window's feedback
// drawing (selection handles, inverting guides and rectangles, bar lines), its music font,
// the page lines' positions of ticks and pitches, the staves of the line laid out, and the
// display objects now on the page.
// The page window implements it and the application installs it in the context; the model
// code draws nothing of this kind while none is installed.

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/pagemarks.h"
#include "core/tones.h"
#include "platform/geometry.h"
#include "platform/wintypes.h"

class MusicObjectImpl;
class Stave;

namespace owl {
class TDC;
}

namespace zt {

// One display object as the model reads it: what it shows, where, and its place in its line.
class IDisplayItem {
public:
    virtual ~IDisplayItem() = default;

    virtual int GetKind() const = 0;
    virtual owl::TPoint GetPosition() const = 0;
    virtual owl::TRect GetRect() const = 0;
    virtual int GetTick() const = 0;
    // Index within the line, and the first and last index of that line.
    virtual int GetIndex() const = 0;
    virtual int GetFirstIndexOfLine() const = 0;
    virtual int GetLastIndexOfLine() const = 0;
    virtual std::shared_ptr<MusicObjectImpl> GetObject() const = 0;
};

// One line of the laid-out page.
class IPageLine {
public:
    virtual ~IPageLine() = default;

    // -1 outside the line. kInterpolatedMark (or 0) gives the x of a mark at the tick or else
    // the x between the marks around it; a mark kind (PageMarkKind) gives only a mark of that
    // kind at exactly the tick.
    virtual int TickToX(int tick, int mode) const = 0;
    // -1 when the stave is not on the line; clef tick -1 places the pitch without a clef.
    virtual int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int displayPitch, int clefTick) const = 0;
    // The start of the line's tick range; curves that cross into the line start there.
    virtual int GetFirstTick() const { return 0; }
    // The display pitch at a page y on the stave under the clef in force at the clef tick; -1
    // reads the pitch as DisplayPitchToY places it for clef tick -1.
    virtual int YToDisplayPitch(const std::shared_ptr<Stave>& stave, int y, int clefTick) const {
        (void)stave;
        (void)y;
        (void)clefTick;
        return 0;
    }
    // The sign the line restates for a note that has none of its own, after a break inside its
    // bar (1: none); see RestatedSigns.
    virtual int RestatedSharpOrFlat(const MusicObjectImpl& note) const {
        (void)note;
        return kNoAccidentalKind;
    }
    // Whether the line ends inside a bar too wide for it, which the next line goes on with, and
    // whether it is such a next line, starting inside its bar.
    virtual bool EndsInsideBar() const { return false; }
    virtual bool StartsInsideBar() const { return false; }
    // The line's top y, and its first stave (empty when none).
    virtual int GetTop() const { return -1; }
    virtual std::shared_ptr<Stave> GetFirstStave() const { return nullptr; }
    // The ticks the line covers (the end outside it) and its last stave (empty when none).
    virtual int GetStartTick() const { return 0; }
    virtual int GetEndTick() const { return 0; }
    virtual std::shared_ptr<Stave> GetLastStave() const { return nullptr; }
    // Where the line's layout put the stave below the line's top, when the line places its
    // staves itself: lines of one page may stand their staves apart differently.
    virtual std::optional<int> GetStaveOffset(const Stave& stave) const {
        (void)stave;
        return std::nullopt;
    }
    // A number that changes whenever the line's range or marks do (see NewSteadyStamp), so that
    // a place worked out on the line can be kept for a print job; 0 for a line that keeps none.
    virtual std::uint64_t LayoutStamp() const { return 0; }
};

struct PagePosition {
    int x = 0;
    int y = 0;
    bool valid = false;
};

// Beam lines of one length along a beam: `count` lines from x `from` to x `to`.
struct BeamLineRun {
    int count = 0;
    int from = 0;
    int to = 0;
};

// The ticks of the page laid out now: from start up to end.
struct PageTickRange {
    int start = 0;
    int end = 0;
};

class IPageView {
public:
    virtual ~IPageView() = default;

    // A device context that draws on the window outside a paint.
    virtual std::unique_ptr<owl::TDC> MakeClientDC() = 0;
    // The selection handle at a page point, in the handle colour or, with highlight, the
    // highlight colour; nothing on a printer.
    virtual void DrawHandle(owl::TDC& dc, int x, int y, bool highlight) = 0;
    // Has the square around a page point repainted.
    virtual void InvalidateAround(owl::TDC& dc, int x, int y) = 0;
    // Dotted inverting shapes: drawn twice, they are gone.
    virtual void DrawXorRect(owl::TDC& dc, const owl::TPoint& from, const owl::TPoint& to) = 0;
    virtual void DrawXorHorizontalGuide(int y) = 0;
    virtual void DrawXorVerticalGuide(int x) = 0;
    // A filled bar of the width centred on x, from top to bottom.
    virtual void DrawBarLine(owl::TDC& dc, int x, int top, int bottom, int width) = 0;
    // The music font the page draws its glyphs in.
    virtual LOGFONTA GetMusicFont() const = 0;

    // The page line holding the tick; empty when none does.
    virtual std::shared_ptr<IPageLine> FindLine(int tick) const = 0;
    // -1 when no line holds the tick.
    virtual int TickToX(int tick, int mode) const = 0;
    // The page y of the top of the line holding the tick; -1 when no line of the page does.
    virtual int GetLineTop(int tick) const {
        (void)tick;
        return -1;
    }
    virtual PagePosition GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>& stave) const = 0;
    // The staves of the line now laid out: the next one below the stave (empty when it is the
    // last), the nearest one above it that the current output shows (empty when none), and
    // re-ordering the stave to stand before the first stave of the line lying below y.
    virtual std::shared_ptr<Stave> GetNextStaveOnLine(const Stave& stave) const = 0;
    virtual std::shared_ptr<Stave> GetPreviousVisibleStave(const Stave& stave) const = 0;
    virtual void MoveStaveToY(const std::shared_ptr<Stave>& stave, int y) = 0;
    // Every display object now on the page, in display-list order.
    virtual void ForEachDisplayItem(const std::function<void(const IDisplayItem&)>& visit) const = 0;
    // Marks the display list for a full rebuild and repaints the page without erasing it.
    virtual void RebuildPage() {}
    // Makes sure the object's display objects exist and repaints them.
    virtual void ShowObject(const std::shared_ptr<MusicObjectImpl>& /*object*/) {}
    // A dotted inverting line: drawn twice, it is gone.
    virtual void DrawXorDottedLine(owl::TDC&, const owl::TPoint&, const owl::TPoint&) {}
    // Makes the page's music font for the stave spacing, keeps it as the page's music font
    // and selects it into the device context.
    virtual void SelectMusicFont(owl::TDC&, int /*spacing*/) {}
    // Repaints the page, erasing it first when asked.
    virtual void InvalidatePage(bool /*erase*/) {}
    // A length in screen pixels as page units at the page's zoom.
    virtual int DeviceToLogicalLength(int pixels) const { return pixels; }
    // Half the side of a selection handle, in screen pixels, at the page's zoom.
    virtual int HandleHalfSize() const { return 3; }
    // The width of the text in the page's music font as a client device context measures
    // it, in page units, where the view keeps such widths; none when the caller measures it.
    virtual std::optional<int> MusicTextWidth(const std::string& /*text*/) const { return std::nullopt; }
    // Lays out again the line that holds the display object and repaints it.
    virtual void RebuildLineOfObject(const IDisplayItem&) {}
    // The distance between the middle lines of the previous visible stave of the line and
    // this one; 0 when none.
    virtual int GetGapToPreviousStave(const Stave&) const { return 0; }
    // The keyboard marker: whether it is shown now, and drawing it inverting (drawn twice, it
    // is gone). Texts hide it while they draw on the screen.
    virtual bool IsMarkerShown() const { return false; }
    virtual void SetMarkerShown(bool /*shown*/) {}
    virtual void DrawMarker(owl::TDC&) {}
    // The line the page layout is collecting display objects for; empty when there is none,
    // and then ties, slurs and tuplets show nothing.
    virtual std::shared_ptr<IPageLine> GetCurrentLine() const { return nullptr; }
    // The page table's range for the page being laid out; {0, 0} when it has none.
    virtual PageTickRange GetPageTickRange() const { return {}; }

    // Shapes of notes and connectors, in page units on the device context, each leaving pen,
    // brush and modes as it found them. A filled crescent between two points (height bends it,
    // arc below 2 rounds it); the same left open between two x for a tuplet's number; a
    // tuplet's hooked bracket open at gapX; count beam bands along the beam line from x from
    // to x to; a stem from the note to the beam line.
    virtual void DrawCurve(owl::TDC&, COLORREF /*colour*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/,
                           int /*height*/, int /*thickness*/, double /*arc*/) {}
    virtual void DrawTupletCurve(owl::TDC&, COLORREF /*colour*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/,
                                 int /*gapLeft*/, int /*gapRight*/, int /*height*/, int /*thickness*/, double /*arc*/) {
    }
    virtual void DrawTupletBracket(owl::TDC&, COLORREF /*colour*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/,
                                   int /*gapX*/, int /*unused*/, int /*hook*/, int /*thickness*/) {}
    virtual void DrawBeamLines(owl::TDC&, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, int /*count*/, int /*from*/,
                               int /*to*/, int /*stemsUp*/) {}
    // A beam's runs of lines, as DrawBeamLines draws each.
    virtual void DrawBeamLineRuns(owl::TDC& dc, int x1, int y1, int x2, int y2, std::span<const BeamLineRun> runs,
                                  int stemsUp) {
        for (const auto& run : runs) DrawBeamLines(dc, x1, y1, x2, y2, run.count, run.from, run.to, stemsUp);
    }
    virtual void DrawBeamStem(owl::TDC&, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, int /*noteX*/, int /*noteY*/,
                              int /*stemsUp*/, COLORREF /*colour*/) {}
    // The stems of a beam's notes (each note's x and the y its stem starts from), as
    // DrawBeamStem draws each.
    virtual void DrawBeamStems(owl::TDC& dc, int x1, int y1, int x2, int y2, std::span<const owl::TPoint> notes,
                               int stemsUp, COLORREF colour) {
        for (const auto& note : notes) DrawBeamStem(dc, x1, y1, x2, y2, note.x, note.y, stemsUp, colour);
    }
};

}  // namespace zt
