#pragma once
// Keeps dynamics and lyrics clear of the music of their stave. Engravers put dynamics under
// the lowest notes of a stave and the lyrics under the dynamics; a sign the user placed
// above the stave goes above the highest notes instead. A sign moves only away from the
// stave, never towards it: where the user placed it is the closest it comes, so a place
// clear of the music is kept as it is.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class ISong;
class Lyric;
class MusicObjectImpl;
class Ornament;
class Stave;
class Text;

namespace zt {
class IPageLine;
class ITieable;
class IPageView;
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

// A slur's or tie's ink on the line: the rectangle of its ends and its crown there; none when
// no piece of it stands on the line.
[[nodiscard]] std::optional<InkBox> CurveInk(const std::shared_ptr<zt::ITieable>& curve, const zt::IPageLine& line,
                                             int spacing);

// The ink of the notes (heads, stems and the beams at their ends) and of the slurs, ties and
// tuplet marks of the stave on the line, of every track shown.
[[nodiscard]] std::vector<InkBox> MusicInk(const ISong& song, const zt::IPageLine& line,
                                           const std::shared_ptr<Stave>& stave, int spacing);

// The baseline that keeps the sign at least the gap from every box it lies across: below
// them when below, else above them; never closer to the stave than the sign's own y.
[[nodiscard]] int ClearedBaseline(std::span<const InkBox> ink, const SignExtent& sign, bool below, int gap);

// The baseline of a mark over a span of the stave (an octave line, a pedal mark, an ending's
// bracket) that keeps it clear of what the stave's music inks there: notes with their ledger
// lines, stems, beams and articulations, slurs, ties and tuplet marks, rests, ornaments and
// dynamics, and the stave's own lines. Below them when below, else above them; never closer to
// the stave than the mark's own y.
[[nodiscard]] int MarkBaseline(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave,
                               const SignExtent& mark, bool below, int spacing);

// Where a dynamic mark is drawn: its own y, moved clear of its stave's music.
[[nodiscard]] int DynamicBaseline(const Ornament& dynamic, int spacing);
// Whether the glyph is a dynamic mark (p to fp).
[[nodiscard]] bool IsDynamicGlyph(int glyph);

// Where a lyric is drawn. The lyrics of one stave, line and display pitch form a row that
// shares one baseline, clear of the music, of the dynamics on the same side and of the rows
// nearer the stave.
[[nodiscard]] int LyricBaseline(const Lyric& lyric, int spacing);

// The baseline nearest the sign's own that keeps it the gap from every box it lies across:
// its own when that is clear, else just above or below one of the boxes.
[[nodiscard]] int NearestFreeBaseline(std::span<const InkBox> ink, const SignExtent& sign, int gap);

// The ink of the notes of the page laid out now, and for each stave of each line the band
// from its top to its bottom line as far as its notes reach, so that a text set free of the
// notes does not land between the lines among them.
[[nodiscard]] std::vector<InkBox> PageMusicInk(const ISong& song, const zt::IPageView& view, int spacing);

// How far the ink on a stave of a line reaches beyond its outer lines, in page units (0 when it
// stays within them): notes with their ledger lines, stems and beams, slurs, ties and tuplet marks
// with their numbers, the rests, dynamics
// and lyrics where they are drawn, and pedal marks, hairpins and octave lines.
struct StaveReach {
    int above = 0;
    int below = 0;
    // The reach of the octave lines that cross the line, neither starting nor ending on it,
    // over the stave and under it: the room they need is the neighbour's to give, a stave's
    // or a line's (see StaveRoom).
    int crossingAbove = 0;
    int crossingBelow = 0;
};

// The reach of every stave of the line that holds ink there, keyed by the stave, as the line
// and its staves stand now.
[[nodiscard]] std::map<const Stave*, StaveReach> LineReach(const ISong& song, const zt::IPageLine& line, int spacing);

// The regions drawn on every line they cross (octave lines) that start before the line and reach
// into it, of the tracks shown: the line's own range holds none of them.
void ForEachRegionCarriedInto(const ISong& song, const zt::IPageLine& line,
                              const std::function<void(MusicObjectImpl&)>& visit);

// The ink of the stave's objects on the line, each box as LineReach measures it, for a sign
// that is to stand clear of the music at some place along the stave.
[[nodiscard]] std::vector<InkBox> StaveInk(const ISong& song, const zt::IPageLine& line,
                                           const std::shared_ptr<Stave>& stave, int spacing);

// The ink of the signs placed over or under the stave's music on the line (trills, fermatas and
// other ornaments but rests and dynamics), where each is drawn: free of the music, a sign may
// stand far from it.
[[nodiscard]] std::vector<InkBox> SignInk(const ISong& song, const zt::IPageLine& line,
                                          const std::shared_ptr<Stave>& stave, int spacing);

// The highest top of the boxes that reach into left..right; none when none does.
[[nodiscard]] std::optional<int> InkTopAcross(std::span<const InkBox> ink, int left, int right);

// Where a text at a page point is drawn: at its point, or where that covers notes, at the
// nearest place above or below them that covers none. Its stored point stays.
[[nodiscard]] int PageTextBaseline(const Text& text, int spacing);

// Whether showing a change of the object alone could leave a sign kept clear of the music
// at its old place: the object is a lyric, a dynamic or a region mark kept clear of the music,
// or a note on a line where its stave carries one or a slur or tie of its stave spans it, or a
// note of a line that a text at a page point stands near. The page is then built again instead.
[[nodiscard]] bool MovesClearedSigns(const MusicObjectImpl& object);

}  // namespace notation
