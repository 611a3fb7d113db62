#pragma once
// Two thin bar lines.

#include <memory>
#include <string>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"

class DoubleBar : public BarLineMark<DoubleBar> {
public:
    static constexpr int Kind = zt::DoubleBarKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::DoubleBarKind);
    static constexpr const char* SourceFile = "doublebar.cpp";
    static constexpr jump::Style BarStyle = jump::Style::DoubleBar;

    using BarLineMark::BarLineMark;

    std::string GetClassName() const override { return "DoubleBar"; }
};

std::shared_ptr<DoubleBar> CreateDoubleBar(const zt::ModelServices& services, int tick);
