#pragma once
// A syllable or word under (or over) the notes of a stave: at a tick, at a display pitch
// (35 on the stave's reference line, a step per half spacing, independent of clef and key),
// with its own font and alignment. Lives in the note list.

#include <memory>
#include <string>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/lyricimpl.h"
#include "song/listtype.h"

class Lyric : public LyricImpl<Lyric, zt::kNoteListType> {
public:
    static constexpr int kKind = zt::kLyricKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kLyricKind);
    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kLyricKind);
    static constexpr zt::SongLockLines kSongLockLines{214, 387, 398, 409, 232, 257};

    Lyric(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
          int tick, int tone, int xOffset, std::string text, const SharedFont& font, int alignment);

    int GetKind() const override { return kKind; }
    void Dump(std::ostream& out) const override;
    // Edit Lyric; on OK the lyric announces its change.
    void Activate(int x, int y, int partKind) override;
    // Takes the tick, the stave and the display pitch under the drop; keeps its offset.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // A new lyric at the tick and display pitch (unconverted) with this one's offset, text,
    // font and alignment.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    // The bar mark at the tick, else the x between the marks (the line's end at its last tick).
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override;
    // The text as it is at (x, y); the keyboard marker is hidden meanwhile.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // The x of the tick on the stave's line and the y of the display pitch; -1 when not on
    // the page.
    int GetX() const override;
    int GetY() const override;
    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // One piece at (x + offset, y); none only when both are negative.
    std::vector<zt::DisplayPlacement> Placements() const;
};

std::shared_ptr<Lyric> CreateLyric(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                   const std::weak_ptr<Stave>& stave, int tick, int tone, int xOffset,
                                   const std::string& text, const SharedFont& font, int alignment);

namespace zt::text {
// The y of a display pitch counted from the stave's reference y: half a spacing a step,
// rounded half away from zero.
[[nodiscard]] int DisplayPitchY(int referenceY, int tone, int spacing);
}  // namespace zt::text
