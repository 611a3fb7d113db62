#pragma once
// A custom space: overrides the horizontal spacing from its tick to the end of the bar (0),
// the line (1) or the song (2). Its stave only places its mark on the page.

#include <cstdint>
#include <memory>

#include "notation/notationobject.h"
#include "song/iscaleregion.h"
#include "song/listtype.h"

class ScaleRegion : public NotationObject<ScaleRegion, zt::GlobalsListType>, public zt::IScaleRegion {
public:
    static constexpr int Kind = 322;
    static constexpr int ObjectType = 60;

    ScaleRegion(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick, int factor,
                bool relativeToGlobalWidth, int extent, int objectType = ObjectType);

    int GetFactor() const override { return m_factor; }
    bool IsRelativeToGlobalWidth() const override { return m_relative != 0; }
    int GetExtent() const override { return m_extent; }
    // Compared as given; a value below 1 is stored as 0.
    void SetFactor(int factor);
    void SetRelativeToGlobalWidth(bool relative) { Change(m_relative, relative ? 1 : 0); }
    void SetExtent(int extent) { Change(m_extent, extent); }

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "ScaleRegion"; }
    void Dump(std::ostream&) const override {}
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

private:
    int m_factor;
    std::uint8_t m_relative;
    int m_extent;
};

std::shared_ptr<ScaleRegion> CreateScaleRegion(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                               zt::INotifier* notifier, zt::IUndoManager* undoManager,
                                               const std::weak_ptr<Stave>& stave, int tick, int factor,
                                               bool relativeToGlobalWidth, int extent);
