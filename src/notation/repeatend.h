#pragma once
// The repeat bar line that closes a repeated passage.

#include <memory>
#include <string>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"

class RepeatEnd : public JumpImpl<RepeatEnd> {
public:
    static constexpr int Kind = 316;
    static constexpr int ObjectType = 33;

    RepeatEnd(const zt::ModelServices& services, int tick) : JumpImpl(services, tick, ObjectType) {}

    static constexpr const char* SourceFile = "repeatend.cpp";
    static constexpr const char* AddText = "Add Bar zt::IPersistable";
    static constexpr jump::Style BarStyle = jump::Style::RepeatEnd;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "RepeatEnd"; }
};

std::shared_ptr<RepeatEnd> CreateRepeatEnd(const zt::ModelServices& services, int tick);
