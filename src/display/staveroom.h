#pragma once
// The vertical room of the staves of a page's lines. Each stave keeps at least the spaces above
// and below that it stores; where the ink of a line's music reaches further (low notes with
// their ledger lines and stems, dynamics and lyrics under a stave, high notes over it), the gap
// to the next stave grows until a spacing of clear paper is left between the two, as engravers
// set them. Every line of a page shares the room its staves need on any of them.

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
    // What the line's music needs, with what the lines taken so far need. The stave titles of
    // the song's first line reach past its outer staves: that room is the titled line's alone,
    // so that the other lines of its page stay as close as their own music lets them.
    struct Needs {
        std::vector<int> above;
        std::vector<int> below;
        // How far the titles reach from their stave, over it or under it; 0 on a line
        // without titles.
        int titles = 0;
    };
    [[nodiscard]] Needs Measure(const ISong& song, const Ruler& line) const;
    // A line's height with these needs, no more than the most the page can give.
    [[nodiscard]] int HeightWith(const Needs& needs, int most) const;
    // What the titled line adds over its first stave and under its last to the height all
    // lines of the page share, with the page's most as in HeightWith; nothing without titles.
    struct TitleRoom {
        int above = 0;
        int below = 0;
        [[nodiscard]] int Total() const { return above + below; }
    };
    [[nodiscard]] TitleRoom TitleRoomWith(const Needs& needs, int most) const;
    // The line is on the page: its needs are the page's.
    void Take(Needs needs) { m_needs = std::move(needs); }
    [[nodiscard]] const Needs& Taken() const { return m_needs; }
    // Where each stave stands below a line's top with the needs taken.
    [[nodiscard]] Ruler::StaveOffsets Offsets(int most) const;

private:
    // How far the bar numbers of the line reach over its first stave's top line; 0 without any.
    [[nodiscard]] int BarNumberReach(const ISong& song, const Ruler& line) const;
    // The room each stave gains above its stored room: before each stave, and after the last.
    [[nodiscard]] std::vector<int> Extras(const Needs& needs, int most) const;
    // The room each gap takes beyond its stored spaces to hold the needs with `clear` paper
    // between the ink of two staves.
    [[nodiscard]] std::vector<int> Grown(const Needs& needs, int clear) const;

    std::vector<std::shared_ptr<Stave>> m_staves;
    std::vector<int> m_savedOffsets;
    std::vector<int> m_storedOffsets;
    int m_storedHeight = 0;
    int m_s = 0;
    int m_titles = 0;
    int m_textHeight = 0;
    const zt::IContext& m_context;
    Needs m_needs;
};
