#pragma once
// A clef change at a tick on one stave, in force until the next one on that stave.

#include <memory>

#include "notation/notationobject.h"
#include "song/listtype.h"

class CClef : public NotationObject<CClef, zt::KeySigListType> {
public:
    static constexpr int Kind = 271;
    static constexpr const char* SourceFile = "clef.cpp";
    static constexpr int ObjectType = 71;

    // The display size comes from "Display.InLineClefSize" (default 80).
    CClef(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
          zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick, int clefType);

    // 0 treble, 1 bass, 2 alto, 3 tenor.
    int GetClefType() const { return m_clefType; }
    // Percent of the normal size at which an in-line clef change is drawn.
    int GetScalePercent() const { return m_displaySize; }
    void SetScalePercent(int percent) { Change(m_displaySize, percent); }

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "CClef"; }
    // Only in dump mode 2, without a line end.
    void Dump(std::ostream& out) const override;
    bool AffectsLayout() const override { return true; }
    void RestoreUndoData(const zt::IUndoable& snapshot) override;

private:
    int m_clefType;
    int m_displaySize;
};

std::shared_ptr<CClef> CreateClef(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                  zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick,
                                  int clefType);
