#pragma once
// Two thin bar lines.

#include <memory>
#include <string>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"

class DoubleBar : public JumpImpl<DoubleBar> {
public:
    static constexpr int Kind = 276;
    static constexpr int ObjectType = 34;

    DoubleBar(const zt::ModelServices& services, int tick) : JumpImpl(services, tick, ObjectType) {}

    static constexpr const char* SourceFile = "doublebar.cpp";
    static constexpr const char* AddText = "Add Bar zt::IPersistable";
    static constexpr jump::Style BarStyle = jump::Style::DoubleBar;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "DoubleBar"; }
};

std::shared_ptr<DoubleBar> CreateDoubleBar(const zt::ModelServices& services, int tick);
