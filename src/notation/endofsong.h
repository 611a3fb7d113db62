#pragma once
// An end mark: ignored, ending a part (the line ends there) or ending the song (the song
// ends and the line ends there), with the justify-system flag handed to the line layout.
// A new mark ends the song and justifies its system; a stored one may hold any combination.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/modelservices.h"

#include "notation/jumpimpl.h"
#include "song/iendofsong.h"

class EndOfSong : public JumpImpl<EndOfSong>, public zt::IEndOfSong {
public:
    static constexpr int kKind = zt::kEndOfSongKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kEndOfSongKind);
    static constexpr jump::Style kBarStyle = jump::Style::EndOfSong;

    EndOfSong(const zt::ModelServices& services, int tick);

    bool IsIgnore() const override { return m_ignore != 0; }
    bool IsEndOfPart() const override { return m_endOfPart != 0; }
    bool IsEndOfSong() const override { return m_endOfSong != 0; }
    bool IsJustifySystem() const override { return m_justifySystem != 0; }
    void SetIgnore(bool on) { Change(m_ignore, on ? 1 : 0); }
    void SetEndOfPart(bool on) { Change(m_endOfPart, on ? 1 : 0); }
    void SetEndOfSong(bool on) { Change(m_endOfSong, on ? 1 : 0); }
    void SetJustifySystem(bool on) { Change(m_justifySystem, on ? 1 : 0); }

    int GetKind() const override { return kKind; }
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;
    // Any object restores the base fields; only another end mark brings its flags.
    void RestoreUndoData(const zt::IUndoable& snapshot) override;

    // Runs the "End of Song Marker" dialog and repaints the page when it was accepted.
    void Activate(int x, int y, int partKind) override;

    // As the other marks, but on the line holding the tick before the mark, at the bar mark of
    // its tick and two spacings wide. A mark on a line's last tick first moves to the line's
    // end tick.
    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // Where the page draws the object: anchor, rectangle, display kind and index of each piece.
    std::vector<zt::DisplayPlacement> Placements() const;

    // A mark already at the tick takes the new mark's values; the page is laid out again.
    static void AddNew(EndOfSong& mark, zt::IContext* context);

private:
    std::uint8_t m_ignore = 0;
    std::uint8_t m_endOfPart = 0;
    std::uint8_t m_endOfSong = 1;
    std::uint8_t m_justifySystem = 1;
};

std::shared_ptr<EndOfSong> CreateEndOfSong(const zt::ModelServices& services, int tick);
