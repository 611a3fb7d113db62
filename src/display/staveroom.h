#pragma once
// The vertical room of the staves of a page's lines. Each stave keeps at least the spaces above
// and below that it stores; where the ink of a line's music reaches further (low notes with
// their ledger lines and stems, dynamics and lyrics under a stave, high notes over it), the gap
// to the next stave grows until a spacing of clear paper is left between the two, as engravers
// set them; a line too tall for its page first closes the gaps its ink leaves empty. Each line
// takes the room its own music needs, and the line that shows the stave titles the room they
// take besides, so that a page holds as many lines as their music lets it.

#include <memory>
#include <vector>

#include "display/ruler.h"

class ISong;
class Stave;

namespace zt {
class IContext;
}

class StaveRoom {
public:
    // Clear paper kept between the ink of one stave and that of the next, in stave spacings.
    static constexpr int kClearSpacings = 1;

    // The shown staves of the page's lines, top to bottom, and the height of the stave-title
    // font's text (titles and bar numbers).
    StaveRoom(const zt::IContext& context, std::vector<std::shared_ptr<Stave>> staves, int textHeight);
    // Puts back the screen offsets the staves had.
    ~StaveRoom();
    StaveRoom(const StaveRoom&) = delete;
    StaveRoom& operator=(const StaveRoom&) = delete;

    // A line's height with the stored spaces alone.
    [[nodiscard]] int StoredHeight() const { return m_storedHeight; }
    // Sets the staves' screen offsets after their stored spaces, so that a line's music can be
    // measured where that puts it.
    void PlaceStored() const;
    // What the line's music needs. The stave titles of the song's first line stand over or
    // under its staves: that room is the titled line's alone.
    struct Needs {
        std::vector<int> above;
        std::vector<int> below;
        // How far each stave's title reaches from it, over it or under it; none on a line
        // without titles.
        std::vector<int> titles;
        // How far the octave lines crossing the line reach over its first stave and under its
        // last: the room they take lies between this line and the one before or after it on
        // the page (see RoomBetween); between two staves of the line it is in above and below.
        int crossingAbove = 0;
        int crossingBelow = 0;
    };
    [[nodiscard]] Needs Measure(const ISong& song, const Ruler& line) const;
    // The height of a line without titles with these needs, no more than the most the page
    // can give.
    [[nodiscard]] int HeightWith(const Needs& needs, int most) const;
    // What the titled line adds to that height, with the page's most as in HeightWith: over its
    // first stave, in the gaps between its staves, and under its last; nothing without titles.
    struct TitleRoom {
        int above = 0;
        int between = 0;
        int below = 0;
        [[nodiscard]] int Total() const { return above + between + below; }
    };
    [[nodiscard]] TitleRoom TitleRoomWith(const Needs& needs, int most) const;
    // Where each stave stands below the top of a line with these needs, with the page's most
    // as in HeightWith; `fill` more room shared evenly among the gaps between the staves.
    [[nodiscard]] Ruler::StaveOffsets Offsets(const Needs& needs, int most, int fill = 0) const;
    // The paper under the line's last stave, within the line's height, that its ink leaves
    // blank: the stored space below the stave and any room grown there, less the ink's reach.
    [[nodiscard]] int ClearUnder(const Needs& needs, int most) const;
    // Raises what the line under `before` on a page needs over its first stave, so that an
    // octave line crossing either of them keeps a spacing of clear paper from the other's ink.
    // The room comes first from the paper the two lines leave blank between their ink: only a
    // line whose octave line would reach the other's music grows.
    void RoomBetween(const Needs& before, Needs& after, int most) const;
    // The gaps between the staves, among which Offsets shares `fill`.
    [[nodiscard]] int GapCount() const { return m_staves.size() > 1 ? static_cast<int>(m_staves.size()) - 1 : 0; }

private:
    // How far the bar numbers of the line reach over its first stave's top line; 0 without any.
    [[nodiscard]] int BarNumberReach(const ISong& song, const Ruler& line) const;
    // How far each stave's title reaches from the stave on the song's first line.
    [[nodiscard]] std::vector<int> TitleReach(const ISong& song, const Ruler& line) const;
    // The room each stave gains above its stored room: before each stave, and after the last;
    // with titles, they widen the gaps between the staves.
    [[nodiscard]] std::vector<int> Extras(const Needs& needs, int most, bool titled) const;
    // How close the ink of two staves may come: a spacing of clear paper between them, ink
    // touching ink, or the ink of each reaching no further than the other stave's outer line.
    enum class Gap { kClear, kTouching, kOffLines };
    // The least a gap between two staves takes: its stored spaces, or, on a line too tall for
    // its page, the closest an imported score sets two staves (or its stored spaces, if less).
    enum class Floor { kStored, kLeast };
    static constexpr int kLeastGapSpacings = 4;
    // The room each gap takes beyond its stored spaces (less than none where `floor` lets a gap
    // close) to hold the needs (and with titles, the titles) as close as `gap` lets them come.
    [[nodiscard]] std::vector<int> Grown(const Needs& needs, Gap gap, Floor floor, bool titled) const;

    std::vector<std::shared_ptr<Stave>> m_staves;
    std::vector<int> m_savedOffsets;
    std::vector<int> m_storedOffsets;
    int m_storedHeight = 0;
    int m_s = 0;
    int m_titles = 0;
    int m_textHeight = 0;
    const zt::IContext& m_context;
};
