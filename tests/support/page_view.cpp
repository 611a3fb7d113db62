#include "support/page_view.h"

#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace zt::test {

LOGFONTA MusicFontFor(int spacing) {
    LOGFONTA font{};
    font.lfHeight = -(spacing * 529) / 100;
    font.lfWeight = 100;
    font.lfCharSet = SYMBOL_CHARSET;
    std::strncpy(font.lfFaceName, "ZTW Symbols", LF_FACESIZE - 1);
    return font;
}

namespace {

std::string Call(const std::string& name, int a, int b) {
    return name + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
}

class Line : public IPageLine {
public:
    explicit Line(const TestPageView& view) : m_view(view) {}
    int TickToX(int tick, int mode) const override { return m_view.MarkOrTickX(tick, mode); }
    int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int pitch, int tick) const override {
        return 1000 - 50 * (pitch - ClefSteps(stave, tick));
    }
    int GetFirstTick() const override { return m_view.lineStart; }
    int YToDisplayPitch(const std::shared_ptr<Stave>& stave, int y, int tick) const override {
        return (1000 - y) / 50 + ClefSteps(stave, tick);
    }
    int GetTop() const override { return m_view.lineTop; }
    std::shared_ptr<Stave> GetFirstStave() const override { return m_view.FirstStave(); }
    std::shared_ptr<Stave> GetLastStave() const override { return m_view.LastStave(); }
    int GetStartTick() const override { return m_view.lineStart; }
    int GetEndTick() const override { return m_view.lineEnd; }

private:
    // As on the page, a clef moves every pitch by twice its offset, in steps; measured from
    // the lookup without a clef (tick -1), which stands where a treble clef does.
    int ClefSteps(const std::shared_ptr<Stave>& stave, int tick) const {
        if (!m_view.clefs || !stave) return 0;
        return 2 * (stave->GetClefOffsetAt(tick) - stave->GetClefOffsetAt(-1));
    }

    const TestPageView& m_view;
};

}  // namespace

std::unique_ptr<owl::TDC> TestPageView::MakeClientDC() {
    calls.push_back("MakeClientDC");
    if (!clientTarget) return nullptr;
    return std::make_unique<owl::TDC>(clientTarget->GetHDC());
}

void TestPageView::DrawHandle(owl::TDC& dc, int x, int y, bool highlight) {
    calls.push_back(Call(highlight ? "DrawHandle+" : "DrawHandle", x, y));
    owl::TDC scope(dc.GetHDC());
    scope.SelectStockObject(NULL_PEN);
    scope.SelectStockObject(BLACK_BRUSH);
    scope.Rectangle(x - 30, y - 30, x + 30, y + 30);
}

void TestPageView::InvalidateAround(owl::TDC&, int x, int y) {
    calls.push_back(Call("InvalidateAround", x, y));
}

void TestPageView::DrawXorRect(owl::TDC&, const owl::TPoint& from, const owl::TPoint& to) {
    calls.push_back(Call("XorRect", from.x, from.y) + Call("", to.x, to.y));
}

void TestPageView::DrawXorHorizontalGuide(int y) {
    calls.push_back("HGuide(" + std::to_string(y) + ")");
}

void TestPageView::DrawXorVerticalGuide(int x) {
    calls.push_back("VGuide(" + std::to_string(x) + ")");
}

void TestPageView::DrawBarLine(owl::TDC& dc, int x, int top, int bottom, int width) {
    calls.push_back(Call("BarLine", x, width));
    owl::TDC scope(dc.GetHDC());
    scope.SelectStockObject(NULL_PEN);
    scope.SelectStockObject(BLACK_BRUSH);
    scope.Rectangle(x - width / 2, top, x - width / 2 + width, bottom);
}

std::shared_ptr<IPageLine> TestPageView::FindLine(int tick) const {
    return Holds(tick) ? std::make_shared<Line>(*this) : nullptr;
}

int TestPageView::TickToX(int tick, int mode) const {
    return MarkOrTickX(tick, mode);
}

int TestPageView::MarkOrTickX(int tick, int mode) const {
    if (mode >= 10) {
        const auto mark = markX.find({mode, tick});
        return mark == markX.end() || !(Holds(tick) || tick == lineEnd) ? -1 : mark->second;
    }
    return Holds(tick) ? tick * xPerTick : -1;
}

std::shared_ptr<Stave> TestPageView::LastStave() const {
    if (!staves || staves->GetStaves().empty()) return nullptr;
    return staves->GetStaves().back();
}

void TestPageView::DrawXorDottedLine(owl::TDC&, const owl::TPoint& from, const owl::TPoint& to) {
    calls.push_back(Call("XorLine", from.x, from.y) + Call("", to.x, to.y));
}

void TestPageView::SelectMusicFont(owl::TDC& dc, int fontSpacing) {
    calls.push_back("MusicFont(" + std::to_string(fontSpacing) + ")");
    auto font = std::make_unique<owl::TFont>(MusicFontFor(fontSpacing));
    dc.SelectObject(*font);
    musicFont = std::move(font);
}

void TestPageView::RebuildLineOfObject(const IDisplayItem& item) {
    calls.push_back("RebuildLine(" + std::to_string(item.GetKind()) + ")");
}

int TestPageView::GetGapToPreviousStave(const Stave& stave) const {
    const auto above = GetPreviousVisibleStave(stave);
    if (!above) return 0;
    const auto middle = [&](const Stave& each) {
        return each.GetScreenOffset() + (each.GetSpaceAbove() + 2) * spacing;
    };
    return middle(stave) - middle(*above);
}

std::shared_ptr<Stave> TestPageView::FirstStave() const {
    if (!staves || staves->GetStaves().empty()) return nullptr;
    return staves->GetStaves().front();
}

PagePosition TestPageView::GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>& stave) const {
    if (!Holds(tick)) return {};
    if (tone < 0 && stave) {
        return {tick * xPerTick, lineTop + stave->GetScreenOffset() + (stave->GetSpaceAbove() + 2) * spacing, true};
    }
    return {tick * xPerTick, 1000 - 50 * tone, true};
}

std::shared_ptr<Stave> TestPageView::GetNextStaveOnLine(const Stave& stave) const {
    if (!staves) return nullptr;
    const auto& all = staves->GetStaves();
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].get() == &stave) return all[i + 1];
    }
    return nullptr;
}

std::shared_ptr<Stave> TestPageView::GetPreviousVisibleStave(const Stave& stave) const {
    if (!staves) return nullptr;
    std::shared_ptr<Stave> above;
    for (const auto& each : staves->GetStaves()) {
        if (each.get() == &stave) return above;
        if (each->IsVisible()) above = each;
    }
    return nullptr;
}

void TestPageView::MoveStaveToY(const std::shared_ptr<Stave>& stave, int y) {
    calls.push_back("MoveStaveToY(" + stave->GetName() + "," + std::to_string(y) + ")");
}

void TestPageView::ForEachDisplayItem(const std::function<void(const IDisplayItem&)>& visit) const {
    for (const auto& item : items) visit(item);
}

}  // namespace zt::test
