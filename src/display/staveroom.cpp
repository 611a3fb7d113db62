#include "display/staveroom.h"

#include <algorithm>
#include <numeric>

#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "display/barnumberplace.h"
#include "notation/verticalclearance.h"
#include "song/stave.h"

namespace {

constexpr int kTitlesAbove = 0;
constexpr int kTitlesBelow = 1;
// How far a clef reaches out of its stave, over it and under it, in stave spacings: the tail
// and the top of a treble clef.
constexpr int kClefReachSpacings = 2;

}  // namespace

StaveRoom::StaveRoom(const zt::IContext& context, std::vector<std::shared_ptr<Stave>> staves, int textHeight)
    : m_staves(std::move(staves)), m_s(context.GetWidth()), m_textHeight(textHeight), m_context(context) {
    m_titles = context.GetStaveTitlePosition();
    int offset = 0;
    for (const auto& stave : m_staves) {
        m_savedOffsets.push_back(stave->GetScreenOffset());
        m_storedOffsets.push_back(offset);
        offset += m_s * (stave->GetSpaceAbove() + stave->GetSpaceBelow() + 4);
    }
    m_storedHeight = offset;
}

StaveRoom::~StaveRoom() {
    for (std::size_t i = 0; i < m_staves.size(); ++i) m_staves[i]->SetScreenOffset(m_savedOffsets[i]);
}

void StaveRoom::PlaceStored() const {
    for (std::size_t i = 0; i < m_staves.size(); ++i) m_staves[i]->SetScreenOffset(m_storedOffsets[i]);
}

StaveRoom::Needs StaveRoom::Measure(const ISong& song, const Ruler& line) const {
    Needs needs;
    needs.above.assign(m_staves.size(), 0);
    needs.below.assign(m_staves.size(), 0);
    if (m_staves.empty()) return needs;
    const auto reach = notation::LineReach(song, line, m_s);
    for (std::size_t i = 0; i < m_staves.size(); ++i) {
        const auto found = reach.find(m_staves[i].get());
        if (found == reach.end()) continue;
        const auto& stave = found->second;
        needs.above[i] = std::max(needs.above[i], stave.above);
        needs.below[i] = std::max(needs.below[i], stave.below);
        // An octave line crossing the line between two of its staves takes room in their gap;
        // over the first or under the last it stands in the gap between two lines.
        if (i > 0) needs.above[i] = std::max(needs.above[i], stave.crossingAbove);
        else needs.crossingAbove = stave.crossingAbove;
        if (i + 1 < m_staves.size()) needs.below[i] = std::max(needs.below[i], stave.crossingBelow);
        else needs.crossingBelow = stave.crossingBelow;
    }
    needs.above.front() = std::max(needs.above.front(), BarNumberReach(song, line));
    if (line.GetStartTick() == 0 && (m_titles == kTitlesAbove || m_titles == kTitlesBelow))
        needs.titles = TitleReach(song, line);
    return needs;
}

std::vector<int> StaveRoom::TitleReach(const ISong& song, const Ruler& line) const {
    // Titles over or under a stave three spacings from it, centred; as the page draws them.
    const int own = std::max(3 * m_s + m_textHeight / 2, 2 * m_s + m_textHeight);
    std::vector<int> reach(m_staves.size(), own);
    const auto* pageSize = m_context.GetPageSize();
    if (m_titles != kTitlesAbove || !pageSize) return reach;
    // A title over its stave rises over the ink under it. Its width is guessed wide here, as a
    // bar number's is, so that the room holds the title wherever the page's font puts its end.
    const int left = pageSize->GetMargins().left + 3 * m_s;
    for (std::size_t i = 0; i < m_staves.size(); ++i) {
        const auto& stave = m_staves[i];
        const int width = static_cast<int>(stave->GetName().size()) * m_textHeight * 3 / 5;
        if (width == 0) continue;
        const int topLine = line.GetTop() + StaveOffsetOn(line, *stave) + m_s * stave->GetSpaceAbove();
        const int centre = TitleCentreAbove(song, line, stave, left, left + width, topLine - own + m_textHeight / 2,
                                            m_textHeight, m_s);
        reach[i] = topLine - centre + m_textHeight / 2;
    }
    return reach;
}

int StaveRoom::BarNumberReach(const ISong& song, const Ruler& line) const {
    const auto bars = NumberedBars(m_context, song, line);
    if (bars.empty()) return 0;
    const auto& stave = m_staves.front();
    const int topLine = line.GetTop() + StaveOffsetOn(line, *stave) + m_s * stave->GetSpaceAbove();
    const auto ink = notation::StaveInk(song, line, stave, m_s);
    const auto signs = notation::SignInk(song, line, stave, m_s);
    int reach = 0;
    for (const auto& bar : bars) {
        const int x = line.TickToX(bar.tick, static_cast<int>(MarkType::Bar));
        if (x < 0) continue;
        const int baseline = BarNumberBaseline(ink, x, bar.number, m_textHeight, topLine, m_s, signs);
        // The number is clipped four spacings high.
        reach = std::max(reach, topLine - baseline + std::min(m_textHeight, 4 * m_s));
    }
    return reach;
}

std::vector<int> StaveRoom::Extras(const Needs& needs, int most, bool titled) const {
    auto extras = Grown(needs, Gap::kClear, Floor::kStored, titled);
    const auto sum = [](const std::vector<int>& room) { return std::accumulate(room.begin(), room.end(), 0LL); };
    const long long total = sum(extras);
    const long long spare = std::max(0, most - m_storedHeight);
    if (total <= spare) return extras;
    // A line that would not fit the page with all the room it asks first closes the gaps that
    // hold more paper than their ink needs, as an engraver sets a crowded system's quiet staves
    // closer; then it gives up the clear paper between its staves, so that their ink does not
    // meet; then the ink of two staves shares their gap, yet neither stave's ink runs into the
    // other's lines; only then it shares out what the page has.
    const auto close = Grown(needs, Gap::kClear, Floor::kLeast, titled);
    const long long closeSum = sum(close);
    const auto touching = Grown(needs, Gap::kTouching, Floor::kLeast, titled);
    const long long least = sum(touching);
    const auto offLines = Grown(needs, Gap::kOffLines, Floor::kLeast, titled);
    const long long floor = sum(offLines);
    const auto between = [&](const std::vector<int>& low, long long lowSum, const std::vector<int>& high,
                             long long highSum) {
        for (std::size_t i = 0; i < extras.size(); ++i)
            extras[i] = low[i] + static_cast<int>((high[i] - low[i]) * (spare - lowSum) / (highSum - lowSum));
    };
    if (closeSum <= spare) {
        between(close, closeSum, extras, total);
    } else if (least <= spare) {
        between(touching, least, close, closeSum);
    } else if (floor <= spare) {
        between(offLines, floor, touching, least);
    } else {
        // Every gap at its stored spaces or its ink, whichever is more, shrunk alike.
        const auto stored = Grown(needs, Gap::kOffLines, Floor::kStored, titled);
        const long long storedSum = sum(stored);
        for (std::size_t i = 0; i < extras.size(); ++i) extras[i] = static_cast<int>(stored[i] * spare / storedSum);
    }
    return extras;
}

std::vector<int> StaveRoom::Grown(const Needs& needs, Gap gap, Floor floor, bool titled) const {
    const std::size_t n = m_staves.size();
    std::vector<int> extras(n + 1, 0);
    if (n == 0) return extras;
    const int clear = gap == Gap::kClear ? kClearSpacings * m_s : 0;
    const auto titleOf = [&](std::size_t i) { return titled && i < needs.titles.size() ? needs.titles[i] : 0; };
    extras[0] = std::max(0, needs.above[0] - m_s * m_staves[0]->GetSpaceAbove());
    for (std::size_t i = 1; i < n; ++i) {
        const int stored = m_s * (m_staves[i - 1]->GetSpaceBelow() + m_staves[i]->GetSpaceAbove());
        // A title between two staves stands in their gap, at the line's start, where the clef
        // of the stave on its other side reaches out of that stave.
        const bool above = m_titles == kTitlesAbove;
        const int title = above ? titleOf(i) : titleOf(i - 1);
        const int clef = title > 0 ? kClefReachSpacings * m_s : 0;
        const int over = above ? std::max(needs.above[i], title) : std::max(needs.above[i], clef);
        const int under = above ? std::max(needs.below[i - 1], clef) : std::max(needs.below[i - 1], title);
        const int reach = gap == Gap::kOffLines ? std::max(over, under) : over + under;
        const int ink = reach > 0 ? reach + clear : 0;
        const int least = floor == Floor::kStored ? stored : std::min(stored, kLeastGapSpacings * m_s);
        // The clefs at the line's start reach out of their staves too: a line with the room
        // keeps two of them apart however close the stored spaces set the staves.
        const int clefs = gap == Gap::kClear && floor == Floor::kStored ? 2 * kClefReachSpacings * m_s : 0;
        extras[i] = std::max({ink, least, clefs}) - stored;
    }
    const int last = needs.below[n - 1];
    extras[n] = last > 0 ? std::max(0, last + clear - m_s * m_staves[n - 1]->GetSpaceBelow()) : 0;
    return extras;
}

void StaveRoom::RoomBetween(const Needs& before, Needs& after, int most) const {
    if (m_staves.empty() || before.below.empty() || after.above.empty()) return;
    const int inkUnder = std::max(0, before.below.back());
    const int inkOver = std::max(0, after.above.front());
    if (before.crossingBelow <= inkUnder && after.crossingAbove <= inkOver) return;
    const int under = m_s * m_staves.back()->GetSpaceBelow() + Extras(before, most, false).back();
    const int over = m_s * m_staves.front()->GetSpaceAbove() + Extras(after, most, false).front();
    // Each octave line against the other line's ink and octave line; the lines' own ink keeps
    // to its line's room as before.
    const int clear = kClearSpacings * m_s;
    const int reach = std::max({before.crossingBelow + std::max(inkOver, after.crossingAbove),
                                after.crossingAbove + std::max(inkUnder, before.crossingBelow)});
    const int lacking = reach + clear - (under + over);
    if (lacking > 0) after.above.front() = over + lacking;
}

StaveRoom::TitleRoom StaveRoom::TitleRoomWith(const Needs& needs, int most) const {
    if (m_staves.empty() || needs.titles.empty()) return {};
    const auto plain = Extras(needs, most, false);
    const auto titled = Extras(needs, most, true);
    TitleRoom room;
    const auto sum = [](const std::vector<int>& extras) { return std::accumulate(extras.begin(), extras.end(), 0); };
    room.between = std::max(0, sum(titled) - sum(plain));
    // The outer titles reach past the line's first or last stave.
    if (m_titles == kTitlesAbove) {
        room.above = std::max(0, needs.titles.front() - titled.front() - m_s * m_staves.front()->GetSpaceAbove());
    } else {
        room.below = std::max(0, needs.titles.back() - titled.back() - m_s * m_staves.back()->GetSpaceBelow());
    }
    return room;
}

int StaveRoom::HeightWith(const Needs& needs, int most) const {
    const auto extras = Extras(needs, most, false);
    return m_storedHeight + std::accumulate(extras.begin(), extras.end(), 0);
}

Ruler::StaveOffsets StaveRoom::Offsets(const Needs& needs, int most, int fill) const {
    const auto extras = Extras(needs, most, true);
    const long long gaps = m_staves.size() > 1 ? static_cast<long long>(m_staves.size()) - 1 : 1;
    Ruler::StaveOffsets offsets;
    int grown = 0;
    for (std::size_t i = 0; i < m_staves.size(); ++i) {
        grown += extras[i];
        const int spread = static_cast<int>(std::max(0, fill) * static_cast<long long>(i) / gaps);
        offsets.emplace_back(m_staves[i], m_storedOffsets[i] + grown + spread);
    }
    return offsets;
}

int StaveRoom::ClearUnder(const Needs& needs, int most) const {
    if (m_staves.empty() || needs.below.empty()) return 0;
    const auto extras = Extras(needs, most, false);
    return std::max(0, m_s * m_staves.back()->GetSpaceBelow() + extras.back() - std::max(0, needs.below.back()));
}
