#pragma once
// The repeat bar line that opens a repeated passage.

#include <memory>
#include <string>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"

class RepeatStart : public JumpImpl<RepeatStart> {
public:
    static constexpr int Kind = 313;
    static constexpr int ObjectType = 32;

    RepeatStart(const zt::ModelServices& services, int tick) : JumpImpl(services, tick, ObjectType) {}

    static constexpr const char* SourceFile = "repeatstart.cpp";
    static constexpr const char* AddText = "Add Bar zt::IPersistable";
    static constexpr jump::Style BarStyle = jump::Style::RepeatStart;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "RepeatStart"; }
};

std::shared_ptr<RepeatStart> CreateRepeatStart(const zt::ModelServices& services, int tick);
