#include "notation/clef.h"

#include <exception>
#include <ostream>

#include "core/iconfig.h"
#include "core/icontext.h"

namespace {

int InLineClefSize(zt::IContext* context) {
    if (!context) return 80;
    try {
        return context->GetConfig()->GetInt("Display.InLineClefSize", 80);
    } catch (const std::exception&) {
        return 80;  // no settings store yet
    }
}

}  // namespace

CClef::CClef(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
             zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick, int clefType)
    : NotationObject(context, song, notifier, undoManager, {}, stave, tick, -1, ObjectType, NoteFlags{}, false, 0, 0, 0,
                     0, 0, {}, false),
      m_clefType(clefType),
      m_displaySize(InLineClefSize(context)) {}

void CClef::Dump(std::ostream& out) const {
    if (!m_context || m_context->GetDumpMode() != 2) return;
    const int clef = m_clefType >= 0 && m_clefType <= 4 ? m_clefType : 0;
    out << GetClassName() << " zt::IPersistable type " << m_objectType << " Tick " << m_tick << " Clef " << clef
        << " ScalePercent " << m_displaySize;
}

void CClef::RestoreUndoData(const zt::IUndoable& snapshot) {
    const auto* other = dynamic_cast<const CClef*>(&snapshot);
    if (!other) return;
    m_clefType = other->m_clefType;
    m_displaySize = other->m_displaySize;
    NotationObject::RestoreUndoData(snapshot);
}

std::shared_ptr<CClef> CreateClef(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                  zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick,
                                  int clefType) {
    return std::make_shared<CClef>(context, song, notifier, undoManager, stave, tick, clefType);
}
