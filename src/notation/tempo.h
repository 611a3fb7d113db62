#pragma once
// A tempo change in crotchets per minute, holding for the whole song from its tick on.

#include <cstdint>
#include <memory>

#include "notation/notationobject.h"
#include "song/listtype.h"

class Tempo : public NotationObject<Tempo, zt::GlobalsListType> {
public:
    static constexpr int Kind = 335;
    static constexpr int ObjectType = 5;

    Tempo(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
          zt::IUndoManager* undoManager, int tick, std::uint16_t tempo);

    std::uint16_t GetTempo() const { return m_tempo; }
    void SetTempo(std::uint16_t tempo) { Change(m_tempo, tempo); }

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "Tempo"; }
    void Dump(std::ostream& out) const override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

private:
    std::uint16_t m_tempo;
};

std::shared_ptr<Tempo> CreateTempo(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                   zt::IUndoManager* undoManager, int tick, std::uint16_t tempo);
