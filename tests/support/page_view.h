#pragma once
// The page as the model tests see it: a page view that draws bar lines and handles on the
// device context it is given, records the feedback calls, answers positions from one line
// laid out by a simple rule, and lists display items the test puts on it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ipageview.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"

class StaveList;

namespace zt::test {

// The music font at the stave spacing's size (an em of 5.29 spacings).
LOGFONTA MusicFontFor(int spacing);

// The values of a display item, every one set by the test.
struct Item {
    int kind = 0;
    owl::TPoint position{};
    owl::TRect rect{};
    int tick = 0;
    int index = 0;
    int firstIndex = 0;
    int lastIndex = 0;
    std::shared_ptr<MusicObjectImpl> object{};
};

struct DisplayItem : IDisplayItem {
    DisplayItem(const Item& values) : v(values) {}  // NOLINT: made from the values in place

    int GetKind() const override { return v.kind; }
    owl::TPoint GetPosition() const override { return v.position; }
    owl::TRect GetRect() const override { return v.rect; }
    int GetTick() const override { return v.tick; }
    int GetIndex() const override { return v.index; }
    int GetFirstIndexOfLine() const override { return v.firstIndex; }
    int GetLastIndexOfLine() const override { return v.lastIndex; }
    std::shared_ptr<MusicObjectImpl> GetObject() const override { return v.object; }

    Item v;
};

class TestPageView : public IPageView {
public:
    // Ticks from lineStart to lineEnd map to x = xPerTick × tick; a display pitch p to
    // y = 1000 - 50 × p on a line, moved as the stave's clef at the tick moves it from
    // treble (1000 - 50 × (p + 12) under a bass clef) where clefs is set (stand-in staves
    // without a song cannot be asked for one); nothing else is on the page. The
    // line's top is lineTop; a stave's reference y (a negative pitch) is lineTop + its
    // screen offset + (space above + 2) × spacing. Marks of a kind (10 and up) stand only
    // where markX puts them: {kind, tick} → x, also at the line's end tick.
    int lineStart = 0;
    int lineEnd = 0;
    int xPerTick = 1;
    int spacing = 100;
    int lineTop = 0;
    bool clefs = false;
    std::map<std::pair<int, int>, int> markX;
    std::vector<std::string> calls;
    std::vector<DisplayItem> items;
    // The device context that MakeClientDC draws on; none when empty.
    owl::TDC* clientTarget = nullptr;
    // The staves of the one line, in list order; visible ones are shown.
    const StaveList* staves = nullptr;

    std::unique_ptr<owl::TDC> MakeClientDC() override;
    void DrawHandle(owl::TDC& dc, int x, int y, bool highlight) override;
    void InvalidateAround(owl::TDC& dc, int x, int y) override;
    void DrawXorRect(owl::TDC& dc, const owl::TPoint& from, const owl::TPoint& to) override;
    void DrawXorHorizontalGuide(int y) override;
    void DrawXorVerticalGuide(int x) override;
    void DrawBarLine(owl::TDC& dc, int x, int top, int bottom, int width) override;
    LOGFONTA GetMusicFont() const override { return MusicFontFor(spacing); }
    std::shared_ptr<IPageLine> FindLine(int tick) const override;
    int TickToX(int tick, int mode) const override;
    PagePosition GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>& stave) const override;
    std::shared_ptr<Stave> GetNextStaveOnLine(const Stave& stave) const override;
    std::shared_ptr<Stave> GetPreviousVisibleStave(const Stave& stave) const override;
    // Records the move only; the order is the page layout's business.
    void MoveStaveToY(const std::shared_ptr<Stave>& stave, int y) override;
    void ForEachDisplayItem(const std::function<void(const IDisplayItem&)>& visit) const override;
    void RebuildPage() override { calls.push_back("RebuildPage"); }
    void ShowObject(const std::shared_ptr<MusicObjectImpl>&) override { calls.push_back("ShowObject"); }
    void DrawXorDottedLine(owl::TDC& dc, const owl::TPoint& from, const owl::TPoint& to) override;
    // Makes and keeps musicFont for the spacing and selects it.
    void SelectMusicFont(owl::TDC& dc, int spacing) override;
    void InvalidatePage(bool erase) override { calls.push_back(erase ? "Invalidate+" : "Invalidate"); }
    void RebuildLineOfObject(const IDisplayItem& item) override;
    // The distance between the middle lines of the stave and the visible one above it.
    int GetGapToPreviousStave(const Stave& stave) const override;
    // The keyboard marker: shown or not, and each inverting draw recorded.
    bool markerShown = false;
    bool IsMarkerShown() const override { return markerShown; }
    void SetMarkerShown(bool shown) override { markerShown = shown; }
    void DrawMarker(owl::TDC&) override { calls.push_back("DrawMarker"); }
    // The music font last selected through SelectMusicFont, kept as the page keeps it.
    std::unique_ptr<owl::TFont> musicFont;

    bool Holds(int tick) const { return tick >= lineStart && tick < lineEnd; }
    int MarkOrTickX(int tick, int mode) const;
    std::shared_ptr<Stave> FirstStave() const;
    std::shared_ptr<Stave> LastStave() const;
};

}  // namespace zt::test
