#include "notation/scaleregion.h"

ScaleRegion::ScaleRegion(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                         zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick, int factor,
                         bool relativeToGlobalWidth, int extent, int objectType)
    : NotationObject(context, song, notifier, undoManager, {}, stave, tick, -1, objectType, NoteFlags{}, false, 0, 0, 0,
                     0, 0, {}, false),
      m_factor(factor),
      m_relative(relativeToGlobalWidth ? 1 : 0),
      m_extent(extent) {}

void ScaleRegion::SetFactor(int factor) { ChangeStoring(m_factor, factor, factor < 1 ? 0 : factor); }

void ScaleRegion::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    if (const auto* other = dynamic_cast<const ScaleRegion*>(&snapshot)) {
        m_factor = other->m_factor;
        m_relative = other->m_relative;
        m_extent = other->m_extent;
    }
}

std::shared_ptr<ScaleRegion> CreateScaleRegion(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                               zt::INotifier* notifier, zt::IUndoManager* undoManager,
                                               const std::weak_ptr<Stave>& stave, int tick, int factor,
                                               bool relativeToGlobalWidth, int extent) {
    return std::make_shared<ScaleRegion>(context, song, notifier, undoManager, stave, tick, factor,
                                         relativeToGlobalWidth, extent);
}
