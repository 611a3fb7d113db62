#pragma once
// The closed bracket over the bars of a repeat ending: the ending's number at its start, a
// line above, a stroke down at its end and, when the preference asks for it, one at its
// start. What it shares with the open bracket comes first.

#include <memory>
#include <optional>

#include "core/modelservices.h"

#include "notation/regionimpl.h"
#include "platform/wintypes.h"

// The Repeat Region dialog on an ending number (0 none, 1 to 4); empty unless OK.
std::optional<int> AskRepeatEnding(zt::IContext* context, int number);

// A repeat bracket: its ending asked for before adding (1 to begin with; Cancel adds
// nothing), and a bracket of its class already at the tick on the stave taking the new
// values in place of a second one.
template <typename Derived>
class RepeatBracket : public NumberedRegion<Derived> {
public:
    using NumberedRegion<Derived>::NumberedRegion;

    static std::optional<int> AskNumber(zt::IContext* context, int number) { return AskRepeatEnding(context, number); }
    // Over the music: the line a spacing above the anchor, the number and the strokes down to
    // a spacing under it.
    std::optional<typename RegionImpl::Reach> MarkReach() const override { return typename RegionImpl::Reach{false, 9, 8}; }

protected:
    std::optional<int> AskNumberForAdding() override {
        return AskNumber(this->m_services->context, Derived::kEndingOffered);
    }
    int AddMode() const override { return 2; }
};

class RepeatRegion : public RepeatBracket<RepeatRegion> {
public:
    static constexpr int kKind = zt::kRepeatRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kRepeatRegionKind);
    static constexpr const char* kSourceName = "repeatregion.cpp";
    // The ending a new bracket offers: a closed bracket is most often the first ending.
    static constexpr int kEndingOffered = 1;

    using RepeatBracket::RepeatBracket;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
};

// The bracket of a part: the ending's number (1 to 4) inside it at its start, the start
// stroke where asked, the line and the end stroke where asked; strokes and line only when the
// part runs forward.
struct RepeatBracketShape {
    int number;
    int width;
    bool holdsStart;
    bool startStroke;
    bool endStroke;
};
void DrawRepeatBracket(owl::TDC& dc, int x0, int x1, int y, int s, COLORREF colour, const RepeatBracketShape& bracket);

std::shared_ptr<RepeatRegion> CreateRepeatRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                                 const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone,
                                                 int number);
