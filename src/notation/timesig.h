#pragma once
// A time signature holding for the whole song from its tick on; bar and beat arithmetic
// reads its numerator and denominator. It is drawn on every stave of its line.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/iselectlist.h"
#include "core/modelservices.h"

#include "notation/notationobject.h"
#include "song/itimesig.h"
#include "song/listtype.h"

class TimeSig : public NotationObject<TimeSig, zt::kGlobalsListType>, public zt::ITimeSig {
public:
    static constexpr int kKind = zt::kTimeSigKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kTimeSigKind);

    TimeSig(const zt::ModelServices& services, int tick, int numerator, int denominator, bool alternateDisplay);

    int GetNumerator() const override { return m_numerator; }
    int GetDenominator() const override { return m_denominator; }
    bool IsAlternateDisplay() const { return m_alternateDisplay != 0; }
    // Numerator divisible by 3 over a quaver.
    bool IsCompound() const { return m_numerator % 3 == 0 && m_denominator == 8; }
    void SetNumerator(int numerator) { Change(m_numerator, numerator); }
    void SetDenominator(int denominator) { Change(m_denominator, denominator); }

    int GetKind() const override { return kKind; }
    void Dump(std::ostream& out) const override;
    bool AffectsLayout() const override { return true; }
    // Takes over the other's numerator, denominator and display form, then the base fields:
    // the merge of an equal signature at the same tick ends with the values added last.
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    void Activate(int x, int y, int partKind) override;
    // Moves to the tick; stave and point play no part. Also serves custom spaces.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // Adds the prototype's values at the tick, merging into a signature already there. A 0/0
    // prototype (or one with a value below 1) asks its values from the Edit Time Signature
    // command first.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override;
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // One per stave of the line: the first can be hit, the others are drawn only.
    zt::DisplayObjectList CreateDisplayObjects() override;
    void ReDisplay() override {}

private:
    std::int32_t m_numerator;
    std::int32_t m_denominator;
    std::uint8_t m_alternateDisplay;
};

// Runs a change of the bar lines from the tick on (a time signature added, moved or edited),
// then ties over the new bar lines the notes that it carried across one, in the change's undo
// step: a note is never drawn across a bar line.
void ChangeBarLinesFrom(ISong& song, int tick, const std::function<void()>& change);
// Clear and Cut: deletes the selected objects; a time signature among them moves the bar lines
// from its tick on, so the notes left there are tied over them as ChangeBarLinesFrom does.
void DeleteSelectedObjects(ISong& song, zt::ISelectList& selection);

std::shared_ptr<TimeSig> CreateTimeSig(const zt::ModelServices& services, int tick, int numerator, int denominator,
                                       bool alternateDisplay);
