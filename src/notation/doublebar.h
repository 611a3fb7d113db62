/*
 * Describes the double bar to the shared BarLineMark template through three constants; the class
 * adds no state or drawing code of its own.
 */
#pragma once
// Two thin bar lines.

#include <memory>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"

class DoubleBar : public BarLineMark<DoubleBar> {
public:
    static constexpr int kKind = zt::kDoubleBarKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kDoubleBarKind);
    static constexpr jump::Style kBarStyle = jump::Style::DoubleBar;

    using BarLineMark::BarLineMark;
};

std::shared_ptr<DoubleBar> CreateDoubleBar(const zt::ModelServices& services, int tick);
