#pragma once
// Sets the context's edit mode while a dialog's result is applied and restores the previous
// mode however the edit ends.

#include "core/icontext.h"

namespace zt::dlg {

class EditModeScope {
public:
    EditModeScope(IContext& context, int mode) : m_context(context), m_previous(context.ExchangeEditMode(mode)) {}
    ~EditModeScope() { m_context.ExchangeEditMode(m_previous); }
    EditModeScope(const EditModeScope&) = delete;
    EditModeScope& operator=(const EditModeScope&) = delete;

private:
    IContext& m_context;
    int m_previous;
};

}  // namespace zt::dlg
