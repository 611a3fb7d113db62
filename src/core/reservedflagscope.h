#pragma once
// Sets the context's reserved flag for one scope: while the selection is moved or edited as a
// whole, a note's display objects keep a beam that crosses a page line, since the line may
// change again before the command ends.

#include "core/icontext.h"

namespace zt {

class ReservedFlagScope {
public:
    explicit ReservedFlagScope(IContext& context) : m_context(context), m_previous(context.GetReservedFlag()) {
        m_context.SetReservedFlag(true);
    }
    ~ReservedFlagScope() { m_context.SetReservedFlag(m_previous); }
    ReservedFlagScope(const ReservedFlagScope&) = delete;
    ReservedFlagScope& operator=(const ReservedFlagScope&) = delete;

private:
    IContext& m_context;
    bool m_previous;
};

}  // namespace zt
