#pragma once
// The closed bracket over the bars of a repeat ending: the ending's number at its start, a
// line above, a stroke down at its end and, when the preference asks for it, one at its
// start.

#include <memory>
#include <optional>

#include "notation/regionimpl.h"
#include "platform/wintypes.h"

class RepeatRegion : public NumberedRegion<RepeatRegion> {
public:
    static constexpr int Kind = zt::RepeatRegionKind;
    static constexpr int ObjectType = 46;
    static constexpr const char* SourceName = "repeatregion.cpp";

    using NumberedRegion::NumberedRegion;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // The Repeat Region dialog on the ending number (0 none, 1 to 4); empty unless OK.
    static std::optional<int> AskNumber(zt::IContext* context, int number);

protected:
    // Cancel adds nothing; a bracket where one of the class stands on the stave updates it.
    std::optional<int> AskNumberForAdding() override { return AskNumber(m_context, 1); }
    int AddMode() const override { return 2; }
};

// The bracket of a part: the ending's number (1 to 4) inside it at its start, the start
// stroke where asked, the line and the end stroke where asked; strokes and line only when the
// part runs forward.
struct RepeatBracket {
    int number;
    int width;
    bool holdsStart;
    bool startStroke;
    bool endStroke;
};
void DrawRepeatBracket(owl::TDC& dc, int x0, int x1, int y, int s, COLORREF colour, const RepeatBracket& bracket);

std::shared_ptr<RepeatRegion> CreateRepeatRegion(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                                 zt::INotifier* notifier, zt::IUndoManager* undoManager,
                                                 const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
                                                 int tick, int endTick, int tone, int number);
