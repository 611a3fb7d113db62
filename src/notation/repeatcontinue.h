#pragma once
// The open bracket over the bars of a repeat ending: the ending's number and a stroke down at
// its start, a line above, and no stroke at its end.

#include <memory>
#include <optional>

#include "notation/regionimpl.h"

class RepeatContinue : public NumberedRegion<RepeatContinue> {
public:
    static constexpr int Kind = zt::RepeatContinueKind;
    static constexpr int ObjectType = 47;
    static constexpr const char* SourceName = "repeatcontinue.cpp";

    using NumberedRegion::NumberedRegion;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // The Repeat Region dialog, as for the closed bracket.
    static std::optional<int> AskNumber(zt::IContext* context, int number);

protected:
    std::optional<int> AskNumberForAdding() override { return AskNumber(m_context, 1); }
    int AddMode() const override { return 2; }
};

std::shared_ptr<RepeatContinue> CreateRepeatContinue(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                                     zt::INotifier* notifier, zt::IUndoManager* undoManager,
                                                     const std::weak_ptr<Track>& track,
                                                     const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                     int tone, int number);
