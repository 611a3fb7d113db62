#pragma once
// The repeat bar line that opens a repeated passage.

#include <memory>
#include <string>

#include "notation/jumpimpl.h"

class RepeatStart : public JumpImpl<RepeatStart> {
public:
    static constexpr int Kind = zt::RepeatStartKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::RepeatStartKind);

    RepeatStart(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
       zt::IUndoManager* undoManager, int tick)
        : JumpImpl(context, song, notifier, undoManager, tick, ObjectType) {}

    static constexpr const char* SourceFile = "repeatstart.cpp";
    static constexpr const char* AddText = "Add Bar zt::IPersistable";
    static constexpr jump::Style BarStyle = jump::Style::RepeatStart;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "RepeatStart"; }
};

std::shared_ptr<RepeatStart> CreateRepeatStart(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                             zt::IUndoManager* undoManager, int tick);
