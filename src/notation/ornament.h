#pragma once
// One character of the music font at a tick and a display pitch on a stave: ornaments and
// other signs, rests (glyph codes 113 to 126) and dynamic marks. The glyph code is fixed when
// the ornament is made.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/displayplacement.h"
#include "core/steadysong.h"
#include "core/modelservices.h"
#include "notation/stavesign.h"
#include "song/iglyphobject.h"
#include "song/listtype.h"

class Ornament : public StaveSign<Ornament>, public zt::IGlyphObject {
public:
    static constexpr int kKind = zt::kOrnamentKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kOrnamentKind);
    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kOrnamentKind);
    static constexpr zt::SongLockLines kSongLockLines{262, 411, 422, 433, 277, 300};

    Ornament(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
             int tick, int tone, int glyph, int horizontalOffset, const Links& links = {});

    [[nodiscard]] int GetGlyph() const { return m_glyph; }
    int GetGlyphCode() const override { return m_glyph; }
    // The glyphs whose edit dialog is captioned "Edit Rest": the rests and the double sharp
    // just below them (112), which no palette places and which songs have always edited so.
    [[nodiscard]] static bool IsEditedAsRest(int glyph) {
        return glyph >= zt::kFirstRestGlyph - 1 && glyph <= zt::kLastRestGlyph;
    }
    // The rest glyph of a note value (0 hemidemisemiquaver .. 6 semibreve) and dot count; 116
    // for any other combination.
    [[nodiscard]] static int RestGlyphFor(int noteValue, int dots);
    static constexpr int kFermataGlyph = 148;
    static constexpr int kTurnedFermataGlyph = 157;

    // A fermata faces away from the stave: turned over when it stands below the stave's middle
    // line.
    [[nodiscard]] bool CanTurn() const { return m_glyph == kFermataGlyph; }
    [[nodiscard]] bool IsTurned() const { return IsTurnedAt(m_tone); }
    // What is drawn: the glyph, or the fermata turned over.
    [[nodiscard]] int DrawnGlyph() const { return GlyphAt(m_tone); }

    // Only in dump mode 2, without a final line end: the glyph code follows the tone.
    void Dump(std::ostream& out) const override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // Edit Ornament (or Edit Rest).
    void Activate(int x, int y, int partKind) override;
    // The ornament itself at the candidate place.
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // The carried glyph's origin: its line's point, left of it by the centring of the glyph
    // drawn there.
    owl::TPoint DragImageOrigin(const owl::TPoint& point, int tick, const std::shared_ptr<Stave>& stave) const override;
    // The quick feedback: a dotted box a horizontal scale wide and a spacing high.
    void DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                     bool erase) override;
    owl::TRect GetBoundingRect() const override;
    // An ornament is taken anywhere on its glyph, not only at its handle.
    [[nodiscard]] bool InkHolds(const owl::TPoint& anchor, const owl::TPoint& point) const override;
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    int GetY() const override;
    // One piece at (x + offset, y); none when either is negative.
    std::vector<zt::DisplayPlacement> Placements() const;
    // A new ornament at the place with this one's glyph and offset.
    std::shared_ptr<Ornament> PlacedCopy(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                         int tick, int tone) const;
    // The log record of a drop: where it ended and the display pitch found there.
    void LogDrop(const owl::TPoint& to, int pitch) const;

private:
    // How far a rest at (x, y) moves down (up when negative) to clear the notes, beams and
    // earlier rests of its stave. `steady` turns false when something off the rest's stave or
    // line took part, which where the page puts its staves could move.
    [[nodiscard]] int RestClearance(int x, int y, bool& steady) const;
    // Whether the glyph faces down at a tone, and what is drawn there: the glyph as it will be
    // drawn when the ornament stands at that tone, also while a tool carries it.
    [[nodiscard]] bool IsTurnedAt(int tone) const;
    [[nodiscard]] int GlyphAt(int tone) const { return IsTurnedAt(tone) ? kTurnedFermataGlyph : m_glyph; }
    // How far left of the tick's x the glyph drawn starts: half its width for the signs
    // written over or under a note's head, which centre on it; none for the rest.
    [[nodiscard]] int CentringShift(int glyph) const;
    // Where a semibreve rest alone in its bar on its stave is drawn: it stands for the whole
    // bar, whatever the bar's length, and is centred in it. The x given otherwise.
    [[nodiscard]] int WholeBarRestX(int x) const;

    int m_glyph;
    // A rest's place as the print job in force worked it out on its line (by the line's layout
    // stamp): its x, and how far it gave way when that moves with its stave alone.
    struct KeptPlace {
        std::uint64_t job = 0;
        std::uint64_t line = 0;
        int x = -1;
        std::optional<int> shift;
    };
    mutable zt::KeptForJob<KeptPlace> m_kept;
};

std::shared_ptr<Ornament> CreateOrnament(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                         const std::weak_ptr<Stave>& stave, int tick, int tone, int glyph,
                                         int horizontalOffset, const MusicObjectImpl::Links& links = {});
// A free prototype for a palette: no track or stave, tick, tone and offset 0.
std::shared_ptr<Ornament> CreatePaletteOrnament(const zt::ModelServices& services, int glyph);
