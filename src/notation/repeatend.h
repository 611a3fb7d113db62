#pragma once
// The repeat bar line that closes a repeated passage.

#include <memory>
#include <string>

#include "notation/jumpimpl.h"

class RepeatEnd : public BarLineMark<RepeatEnd> {
public:
    static constexpr int Kind = zt::RepeatEndKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::RepeatEndKind);
    static constexpr const char* SourceFile = "repeatend.cpp";
    static constexpr jump::Style BarStyle = jump::Style::RepeatEnd;

    using BarLineMark::BarLineMark;

    std::string GetClassName() const override { return "RepeatEnd"; }
};

std::shared_ptr<RepeatEnd> CreateRepeatEnd(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                             zt::IUndoManager* undoManager, int tick);
