#pragma once
// A run of empty bars in a part printed for one player: a thick bar with strokes at its ends
// and the number of bars written above it. It prints only when its stave is the one stave
// printed; the screen and metafiles always show it. The bars it stands for stay in the score.

#include <memory>
#include <optional>

#include "core/modelservices.h"

#include "notation/regionimpl.h"

class MultiBarRestRegion : public NumberedRegion<MultiBarRestRegion> {
public:
    static constexpr int kKind = zt::kMultiBarRestRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kMultiBarRestRegionKind);
    static constexpr const char* kSourceName = "multibarrestregion.cpp";
    // The pen of the bar, in page units; not a setting.
    static constexpr int kPenWidth = 20;

    using NumberedRegion::NumberedRegion;

    // The number of bars shown; nothing relates it to the region's length.
    [[nodiscard]] int GetCount() const { return GetNumber(); }
    void SetCount(int count) { SetNumber(count); }
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // The Multi-bar Rest dialog on the count; empty unless OK.
    static std::optional<int> AskNumber(zt::IContext* context, int count);

protected:
    // Cancel still adds the rest, showing 0.
    std::optional<int> AskNumberForAdding() override { return AskNumber(m_services->context, 0).value_or(0); }
    // The warning that the rest prints only on its own stave, unless switched off.
    void AfterAdding() override;

private:
    // The number over the start, the bar and its end strokes, with the bar's pen.
    void DrawBar(owl::TDC& dc, const Stroke& stroke) const;
};

std::shared_ptr<MultiBarRestRegion> CreateMultiBarRestRegion(const zt::ModelServices& services,
                                                             const std::weak_ptr<Track>& track,
                                                             const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                             int tone, int count);
