/*
 * Turns the shared bar line mark template into a repeat start by giving it the constants for kind,
 * object type and bar style; the base's own constructors are reused.
 */
#pragma once
// The repeat bar line that opens a repeated passage.

#include <memory>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"

class RepeatStart : public BarLineMark<RepeatStart> {
public:
    static constexpr int kKind = zt::kRepeatStartKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kRepeatStartKind);
    static constexpr jump::Style kBarStyle = jump::Style::RepeatStart;

    using BarLineMark::BarLineMark;
};

std::shared_ptr<RepeatStart> CreateRepeatStart(const zt::ModelServices& services, int tick);
