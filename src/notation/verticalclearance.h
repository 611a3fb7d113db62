#pragma once
// Keeps dynamics and lyrics clear of the music of their stave. Engravers put dynamics under
// the lowest notes of a stave and the lyrics under the dynamics; a sign the user placed
// above the stave goes above the highest notes instead. A sign moves only away from the
// stave, never towards it: where the user placed it is the closest it comes, so a place
// clear of the music is kept as it is.

#include <memory>
#include <span>
#include <vector>

class ISong;
class Lyric;
class MusicObjectImpl;
class Ornament;
class Stave;

namespace zt {
class IPageLine;
}

namespace notation {

// A rectangle of ink on the page, in page units, y growing downwards.
struct InkBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A sign to keep clear: its x range, how far its ink reaches above and below its baseline,
// and the baseline that its own place gives.
struct SignExtent {
    int left = 0;
    int right = 0;
    int ascent = 0;
    int descent = 0;
    int y = 0;
};

// Whether a sign at this display pitch stands under the stave's music (on or below the
// middle line) rather than over it.
[[nodiscard]] constexpr bool StandsBelow(int displayPitch) {
    return displayPitch <= 35;
}

// The ink of the notes (heads, stems and the beams at their ends) and of the slurs of the
// stave on the line, of every track shown.
[[nodiscard]] std::vector<InkBox> MusicInk(const ISong& song, const zt::IPageLine& line,
                                           const std::shared_ptr<Stave>& stave, int spacing);

// The baseline that keeps the sign at least the gap from every box it lies across: below
// them when below, else above them; never closer to the stave than the sign's own y.
[[nodiscard]] int ClearedBaseline(std::span<const InkBox> ink, const SignExtent& sign, bool below, int gap);

// Where a dynamic mark is drawn: its own y, moved clear of its stave's music.
[[nodiscard]] int DynamicBaseline(const Ornament& dynamic, int spacing);
// Whether the glyph is a dynamic mark (p to fp).
[[nodiscard]] bool IsDynamicGlyph(int glyph);

// Where a lyric is drawn. The lyrics of one stave, line and display pitch form a row that
// shares one baseline, clear of the music, of the dynamics on the same side and of the rows
// nearer the stave.
[[nodiscard]] int LyricBaseline(const Lyric& lyric, int spacing);

// Whether showing a change of the object alone could leave a sign kept clear of the music
// at its old place: the object is a lyric or a dynamic, or a note on a line where its stave
// carries one. The page is then built again instead.
[[nodiscard]] bool MovesClearedSigns(const MusicObjectImpl& object);

}  // namespace notation
