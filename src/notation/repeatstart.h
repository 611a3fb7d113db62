#pragma once
// The repeat bar line that opens a repeated passage.

#include <memory>
#include <string>

#include "core/modelservices.h"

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

std::shared_ptr<RepeatStart> CreateRepeatStart(const zt::ModelServices& services, int tick);
