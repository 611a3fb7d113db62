#pragma once
// A time signature holding for the whole song from its tick on; bar and beat arithmetic
// reads its numerator and denominator.

#include <cstdint>
#include <memory>

#include "notation/notationobject.h"
#include "song/itimesig.h"
#include "song/listtype.h"

class TimeSig : public NotationObject<TimeSig, zt::GlobalsListType>, public zt::ITimeSig {
public:
    static constexpr int Kind = 340;
    static constexpr int ObjectType = 2;

    TimeSig(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
            zt::IUndoManager* undoManager, int tick, int numerator, int denominator, bool alternateDisplay);

    int GetNumerator() const override { return m_numerator; }
    int GetDenominator() const override { return m_denominator; }
    bool IsAlternateDisplay() const { return m_alternateDisplay != 0; }
    // Numerator divisible by 3 over a quaver.
    bool IsCompound() const { return m_numerator % 3 == 0 && m_denominator == 8; }
    void SetNumerator(int numerator) { Change(m_numerator, numerator); }
    void SetDenominator(int denominator) { Change(m_denominator, denominator); }

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "TimeSig"; }
    void Dump(std::ostream& out) const override;
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

private:
    std::int32_t m_numerator;
    std::int32_t m_denominator;
    std::uint8_t m_alternateDisplay;
};

std::shared_ptr<TimeSig> CreateTimeSig(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                       zt::INotifier* notifier, zt::IUndoManager* undoManager, int tick,
                                       int numerator, int denominator, bool alternateDisplay);
