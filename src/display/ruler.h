#pragma once
// One line (system) of the page: the tick range it shows, the staves from its first to its
// last, its top and bottom on the page, and its marks sorted by x. Every horizontal placement
// asks a line for the x of a tick, every hit test for the tick of an x. "None" answers are -1.

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ipageview.h"
#include "core/steadysong.h"
#include "display/rulermark.h"
#include "display/stavelayout.h"

class Stave;

namespace zt {
class IContext;
}

class Ruler : public std::enable_shared_from_this<Ruler>, public zt::IPageLine {
public:
    Ruler(zt::IContext* context, std::shared_ptr<Stave> first, std::shared_ptr<Stave> last);

    // After every mark whose x is not greater.
    void AddMark(const RulerMark& mark);
    void ClearMarks() {
        m_marks.clear();
        Relaid();
    }
    // Drops every mark after the first Bar mark at or after the tick.
    void ClipAfterBar(int tick);
    // Drops every mark at or after the tick.
    void ClipFrom(int tick);
    // Rescales the marks so that the first stays and the last lands on the target x; squeezed,
    // the line keeps the room after each sign within it.
    void StretchTo(int target);

    // Kind 0 or 1 interpolates between the marks (not beyond the last one); any other kind
    // answers the x of a mark of that kind exactly at the tick.
    [[nodiscard]] int TickToX(int tick, int kind) const override;
    // Mode 1 snaps to the nearer mark; never answers the line's end tick.
    [[nodiscard]] int XToTick(int x, int mode) const;

    [[nodiscard]] std::shared_ptr<Stave> GetFirstStave() const override { return m_first; }
    [[nodiscard]] std::shared_ptr<Stave> GetLastStave() const override { return m_last; }
    [[nodiscard]] bool ContainsStave(const Stave& stave) const;
    // Relative to the line's top; tick -1 places the pitch without the clef in force.
    [[nodiscard]] int PitchToLineOffset(const Stave& stave, int displayPitch, int tick) const;
    [[nodiscard]] int DisplayPitchToY(const Stave& stave, int displayPitch, int tick) const;
    [[nodiscard]] int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int displayPitch, int tick) const override;
    // Never below 5.
    [[nodiscard]] int YToDisplayPitch(const Stave& stave, int y, int clefTick) const;
    [[nodiscard]] int YToDisplayPitch(const std::shared_ptr<Stave>& stave, int y, int clefTick) const override;

    // Lays the line's staves out again, puts their display objects and those of the line's
    // objects on the page, and has the line's band repainted. Answers the objects added.
    zt::DisplayObjectList CreateDisplayObjects(const TextMeasurer& measurer);

    [[nodiscard]] const std::vector<RulerMark>& GetMarks() const { return m_marks; }
    [[nodiscard]] int GetStartTick() const override { return m_startTick; }
    [[nodiscard]] int GetEndTick() const override { return m_endTick; }
    [[nodiscard]] int GetFirstTick() const override { return m_startTick; }
    void SetStartTick(int tick) {
        m_startTick = tick;
        Relaid();
        m_restated.reset();
        m_insideBar.reset();
    }
    void SetEndTick(int tick) {
        m_endTick = tick;
        Relaid();
        m_restated.reset();
        m_insideBar.reset();
    }
    [[nodiscard]] bool EndsInsideBar() const override { return InsideBar().end; }
    [[nodiscard]] bool StartsInsideBar() const override { return InsideBar().start; }
    [[nodiscard]] bool HoldsTick(int tick) const { return m_startTick <= tick && tick < m_endTick; }
    [[nodiscard]] int GetTop() const override { return m_top; }
    [[nodiscard]] int GetBottom() const { return m_bottom; }
    void SetTop(int top) { m_top = top; }
    void SetBottom(int bottom) { m_bottom = bottom; }

    // Where the page's layout put each shown stave below the line's top, after the room its
    // music needs; a stave it does not name stands where its stored spaces put it.
    struct StaveOffset {
        StaveOffset(const std::shared_ptr<Stave>& stave, int offset)
            : stave(stave), address(stave.get()), offset(offset) {}
        std::weak_ptr<Stave> stave;
        // Found by its address, asked for at every head's height; the link tells a stave
        // gone since from a new one at its address.
        const Stave* address;
        int offset;
    };
    using StaveOffsets = std::vector<StaveOffset>;
    void SetStaveOffsets(StaveOffsets offsets) { m_staveOffsets = std::move(offsets); }
    [[nodiscard]] std::optional<int> GetStaveOffset(const Stave& stave) const override;
    [[nodiscard]] int RestatedSharpOrFlat(const MusicObjectImpl& note) const override;
    [[nodiscard]] std::uint64_t LayoutStamp() const override { return m_stamp; }

private:
    [[nodiscard]] int Spacing() const;
    // A new layout stamp: the range or the marks changed.
    void Relaid() { m_stamp = zt::NewSteadyStamp(); }
    struct InsideBarEnds {
        bool start = false;
        bool end = false;
    };
    [[nodiscard]] const InsideBarEnds& InsideBar() const;

    std::vector<RulerMark> m_marks;
    zt::IContext* m_context;
    std::shared_ptr<Stave> m_first;
    std::shared_ptr<Stave> m_last;
    int m_startTick = 0;
    int m_endTick = 0;
    int m_top = 0;
    int m_bottom = 0;
    StaveOffsets m_staveOffsets;
    std::uint64_t m_stamp = zt::NewSteadyStamp();
    // The signs the line restates, found at the first question after its range was set.
    mutable std::optional<std::unordered_map<const MusicObjectImpl*, int>> m_restated;
    // Whether the line starts and ends inside a bar, found at the first question after its
    // range was set.
    mutable std::optional<InsideBarEnds> m_insideBar;
};
