#pragma once
// The repeat bar line that opens a repeated passage.

#include <memory>
#include <string>

#include "notation/jumpimpl.h"

class RepeatStart : public BarLineMark<RepeatStart> {
public:
    static constexpr int Kind = zt::RepeatStartKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::RepeatStartKind);
    static constexpr const char* SourceFile = "repeatstart.cpp";
    static constexpr jump::Style BarStyle = jump::Style::RepeatStart;

    using BarLineMark::BarLineMark;

    std::string GetClassName() const override { return "RepeatStart"; }
};

std::shared_ptr<RepeatStart> CreateRepeatStart(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                             zt::IUndoManager* undoManager, int tick);
