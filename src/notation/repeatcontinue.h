#pragma once
// The open bracket over the bars of a repeat ending: the ending's number and a stroke down at
// its start, a line above, and no stroke at its end.

#include <memory>

#include "core/modelservices.h"

#include "notation/repeatregion.h"

class RepeatContinue : public RepeatBracket<RepeatContinue> {
public:
    static constexpr int kKind = zt::kRepeatContinueKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kRepeatContinueKind);
    static constexpr const char* kSourceName = "repeatcontinue.cpp";
    // The open bracket closes a repeat: it is most often the second ending.
    static constexpr int kEndingOffered = 2;

    using RepeatBracket::RepeatBracket;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
};

std::shared_ptr<RepeatContinue> CreateRepeatContinue(const zt::ModelServices& services,
                                                     const std::weak_ptr<Track>& track,
                                                     const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone,
                                                     int number);
