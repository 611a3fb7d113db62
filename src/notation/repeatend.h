#pragma once
// The repeat bar line that closes a repeated passage.

#include <memory>
#include <string>

#include "notation/jumpimpl.h"

class RepeatEnd : public JumpImpl<RepeatEnd> {
public:
    static constexpr int Kind = zt::RepeatEndKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::RepeatEndKind);

    RepeatEnd(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
       zt::IUndoManager* undoManager, int tick)
        : JumpImpl(context, song, notifier, undoManager, tick, ObjectType) {}

    static constexpr const char* SourceFile = "repeatend.cpp";
    static constexpr const char* AddText = "Add Bar zt::IPersistable";
    static constexpr jump::Style BarStyle = jump::Style::RepeatEnd;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "RepeatEnd"; }
};

std::shared_ptr<RepeatEnd> CreateRepeatEnd(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                             zt::IUndoManager* undoManager, int tick);
