#pragma once
// A tempo change in crotchets per minute, holding for the whole song from its tick on. It
// belongs to no track and no stave; on the page it shows only as a screen mark.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/modelservices.h"
#include "core/settingkeys.h"
#include "notation/notationobject.h"
#include "song/listtype.h"

class Tempo : public NotationObject<Tempo, zt::kGlobalsListType> {
public:
    static constexpr int kKind = zt::kTempoKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kTempoKind);
    // Used where no tempo setting is usable.
    static constexpr int kDefaultTempo = zt::setting::kDefaultsTempo.fallback;

    Tempo(const zt::ModelServices& services, int tick, std::uint16_t tempo);

    std::uint16_t GetTempo() const { return m_tempo; }
    void SetTempo(std::uint16_t tempo) { Change(m_tempo, tempo); }

    int GetKind() const override { return kKind; }
    void Dump(std::ostream& out) const override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // Opens the Edit Tempo command on the mark.
    void Activate(int x, int y, int partKind) override;
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // Adds a mark with the "Defaults.Tempo" value at the tick and offers it to the Edit
    // Tempo command; the mark is added whatever the dialog's answer.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    owl::TRect GetBoundingRect() const override;
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // The tick's x on its line and one stave spacing below the line's top; -1 off the page.
    int GetX() const override;
    int GetY() const override;
    // One mark, on screen only, and only while "Display.MidiEvents" is above 127.
    zt::DisplayObjectList CreateDisplayObjects() override;

private:
    std::uint16_t m_tempo;
};

std::shared_ptr<Tempo> CreateTempo(const zt::ModelServices& services, int tick, std::uint16_t tempo);
