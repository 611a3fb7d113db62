#pragma once
// The base of the signs placed on one stave at a tick and a display pitch: ornaments, symbols
// and guitar chord diagrams. It holds their place, moves them between tracks on undo, finds
// their x on the page, places them through the class's Placements(), drops them on the
// display pitch under the mouse, adds the class's copy of a palette prototype
// (Derived::PlacedCopy) where the user clicks, and lets a tool carry them drawn as they are.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "core/logsource.h"
#include "core/modelservices.h"
#include "notation/notationobject.h"
#include "song/listtype.h"
#include "song/pitchutils.h"

template <typename Derived>
class StaveSign : public NotationObject<Derived, zt::kNoteListType> {
    using Base = NotationObject<Derived, zt::kNoteListType>;

public:
    StaveSign(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
              int tick, int tone, int objectType, int horizontalOffset, const MusicObjectImpl::Links& links = {})
        : Base(services, track, stave, tick, tone, objectType, NoteFlags{}, false, 0, 0, 0, 0, horizontalOffset, links,
               false) {}

    int GetKind() const override { return Derived::kKind; }
    // Only in dump mode 2, without a final line end: the class, " Beat " and the tick, then
    // "Pitch " and the tone.
    void Dump(std::ostream& out) const override {
        if (!this->m_services->context || this->m_services->context->GetDumpMode() != 2) return;
        out << this->GetClassName() << " Beat " << this->m_tick << "\nPitch " << this->m_tone;
    }
    void RestoreUndoData(const zt::IUndoable& snapshot) override { this->RestoreUndoDataAcrossTracks(snapshot); }
    // Takes the tick, the stave and the display pitch under the drop; keeps the rest.
    void DropAt(const owl::TPoint&, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick, int,
                int) override {
        const int line = this->SongLockLine(&zt::SongLockLines::dropAt, zt::ThisLine());
        if (this->IsSongPlaying() || !this->LockSongAt(line)) return;
        const int pitch = this->DisplayPitchAt(tick, stave, to.y);
        if constexpr (requires(const Derived& sign) { sign.LogDrop(to, pitch); }) {
            static_cast<const Derived&>(*this).LogDrop(to, pitch);
        }
        this->DropOnStave(tick, pitch, stave);
    }
    // The prototype's copy at the tick and the stave, its tone the display pitch clicked read
    // as a display pitch, added under the class's Add operation; nothing while the song plays.
    void Incorporate(int, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override {
        if (this->IsSongPlaying()) return;
        const auto song = this->LockSongAt(this->SongLockLine(&zt::SongLockLines::incorporate, zt::ThisLine()));
        if (!song) return;
        const int tone = DisplayPitchToPitch(stave, kDisplayPitchPlacement, displayPitch);
        auto copy = static_cast<const Derived&>(*this).PlacedCopy(track, stave, tick, tone);
        song->StartNewOperation(this->OperationName(zt::NotationOperation::Add));
        copy->AddToSongList(0);
    }
    // The x of the tick on the sign's stave; -1 off the page.
    int GetX() const override { return this->TickXOnStave(); }
    zt::DisplayObjectList CreateDisplayObjects() override {
        return this->Place(static_cast<const Derived&>(*this).Placements());
    }
    bool HasOpaqueCursor() const override { return true; }

protected:
    // Where a tool carrying the sign draws it: the tick's x on its line, and the y of the
    // display pitch given (or of the one under a page y) read without a clef; empty where no
    // line holds the tick.
    std::optional<owl::TPoint> CarriedAt(int tick, const std::shared_ptr<Stave>& stave, int displayPitch) const {
        const auto line = this->FindLine(tick);
        if (!line) return std::nullopt;
        return owl::TPoint{line->TickToX(tick, zt::kInterpolatedMark), line->DisplayPitchToY(stave, displayPitch, -1)};
    }
    std::optional<owl::TPoint> CarriedUnder(int tick, const std::shared_ptr<Stave>& stave, int y) const {
        const auto line = this->FindLine(tick);
        return line ? CarriedAt(tick, stave, line->YToDisplayPitch(stave, y, -1)) : std::nullopt;
    }
};
