/*
 * Supplies only compile-time constants and inherited constructors; the behaviour comes from
 * BarLineMark, which takes this class as its template argument to reach them.
 */
#pragma once
// The repeat bar line that closes a repeated passage.

#include <memory>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"

class RepeatEnd : public BarLineMark<RepeatEnd> {
public:
    static constexpr int kKind = zt::kRepeatEndKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kRepeatEndKind);
    static constexpr jump::Style kBarStyle = jump::Style::RepeatEnd;

    using BarLineMark::BarLineMark;
};

std::shared_ptr<RepeatEnd> CreateRepeatEnd(const zt::ModelServices& services, int tick);
