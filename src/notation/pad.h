#pragma once
// Extra horizontal room at a tick across the whole line, in half stave spacings.

#include <memory>

#include "notation/notationobject.h"
#include "song/ipad.h"
#include "song/listtype.h"

class Pad : public NotationObject<Pad, zt::GlobalsListType>, public zt::IPad {
public:
    static constexpr int Kind = 306;
    static constexpr int ObjectType = 50;

    Pad(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
        zt::IUndoManager* undoManager, int tick, int width);

    int GetWidth() const override { return m_width; }
    // Compared as given; stored as 1 when below 2.
    void SetWidth(int width);

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "Pad"; }
    void Dump(std::ostream&) const override {}
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

private:
    int m_width;
};

std::shared_ptr<Pad> CreatePad(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                               zt::IUndoManager* undoManager, int tick, int width);
