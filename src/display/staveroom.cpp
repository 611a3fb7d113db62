#include "display/staveroom.h"

#include <algorithm>
#include <numeric>

#include "core/icontext.h"
#include "core/isong.h"
#include "display/barnumberplace.h"
#include "notation/verticalclearance.h"
#include "song/stave.h"

namespace {

// Clear paper kept between the ink of one stave and that of the next, in stave spacings.
constexpr int kClearSpacings = 1;
constexpr int kTitlesAbove = 0;
constexpr int kTitlesBelow = 1;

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
    m_needs.above.assign(m_staves.size(), 0);
    m_needs.below.assign(m_staves.size(), 0);
}

StaveRoom::~StaveRoom() {
    for (std::size_t i = 0; i < m_staves.size(); ++i) m_staves[i]->SetScreenOffset(m_savedOffsets[i]);
}

void StaveRoom::PlaceStored() const {
    for (std::size_t i = 0; i < m_staves.size(); ++i) m_staves[i]->SetScreenOffset(m_storedOffsets[i]);
}

StaveRoom::Needs StaveRoom::Measure(const ISong& song, const Ruler& line) const {
    Needs needs = m_needs;
    if (m_staves.empty()) return needs;
    const auto reach = notation::LineReach(song, line, m_s);
    for (std::size_t i = 0; i < m_staves.size(); ++i) {
        const auto found = reach.find(m_staves[i].get());
        if (found == reach.end()) continue;
        needs.above[i] = std::max(needs.above[i], found->second.above);
        needs.below[i] = std::max(needs.below[i], found->second.below);
    }
    needs.above.front() = std::max(needs.above.front(), BarNumberReach(song, line));
    // Titles over or under a stave three spacings from it, centred.
    if (line.GetStartTick() == 0 && (m_titles == kTitlesAbove || m_titles == kTitlesBelow)) {
        needs.titles = std::max(3 * m_s + m_textHeight / 2, 2 * m_s + m_textHeight);
    }
    return needs;
}

int StaveRoom::BarNumberReach(const ISong& song, const Ruler& line) const {
    const auto bars = NumberedBars(m_context, song, line);
    if (bars.empty()) return 0;
    const auto& stave = m_staves.front();
    const int topLine = line.GetTop() + stave->GetScreenOffset() + m_s * stave->GetSpaceAbove();
    const auto ink = notation::StaveInk(song, line, stave, m_s);
    int reach = 0;
    for (const auto& bar : bars) {
        const int x = line.TickToX(bar.tick, static_cast<int>(MarkType::Bar));
        if (x < 0) continue;
        const int baseline = BarNumberBaseline(ink, x, bar.number, m_textHeight, topLine, m_s);
        // The number is clipped four spacings high.
        reach = std::max(reach, topLine - baseline + std::min(m_textHeight, 4 * m_s));
    }
    return reach;
}

std::vector<int> StaveRoom::Extras(const Needs& needs, int most) const {
    auto extras = Grown(needs, kClearSpacings * m_s);
    const long long total = std::accumulate(extras.begin(), extras.end(), 0LL);
    const long long spare = std::max(0, most - m_storedHeight);
    if (total <= spare) return extras;
    // A line that would not fit the page with all the room it asks gives up the clear paper
    // between its staves first, so that their ink does not meet; then it shares out what the
    // page has.
    const auto touching = Grown(needs, 0);
    const long long least = std::accumulate(touching.begin(), touching.end(), 0LL);
    for (std::size_t i = 0; i < extras.size(); ++i) {
        extras[i] = least <= spare
                        ? touching[i] + static_cast<int>((extras[i] - touching[i]) * (spare - least) / (total - least))
                        : static_cast<int>(touching[i] * spare / least);
    }
    return extras;
}

std::vector<int> StaveRoom::Grown(const Needs& needs, int clear) const {
    const std::size_t n = m_staves.size();
    std::vector<int> extras(n + 1, 0);
    if (n == 0) return extras;
    extras[0] = std::max(0, needs.above[0] - m_s * m_staves[0]->GetSpaceAbove());
    for (std::size_t i = 1; i < n; ++i) {
        const int stored = m_s * (m_staves[i - 1]->GetSpaceBelow() + m_staves[i]->GetSpaceAbove());
        // A title between two staves stands in their gap on the titled line, and every line
        // of the page shares its offsets.
        const bool above = m_titles == kTitlesAbove;
        const int over = above ? std::max(needs.above[i], needs.titles) : needs.above[i];
        const int under = above ? needs.below[i - 1] : std::max(needs.below[i - 1], needs.titles);
        const int reach = over + under;
        extras[i] = reach > 0 ? std::max(0, reach + clear - stored) : 0;
    }
    const int last = needs.below[n - 1];
    extras[n] = last > 0 ? std::max(0, last + clear - m_s * m_staves[n - 1]->GetSpaceBelow()) : 0;
    return extras;
}

StaveRoom::TitleRoom StaveRoom::TitleRoomWith(const Needs& needs, int most) const {
    if (m_staves.empty() || needs.titles == 0) return {};
    const auto extras = Extras(needs, most);
    if (m_titles == kTitlesAbove) {
        return {std::max(0, needs.titles - extras.front() - m_s * m_staves.front()->GetSpaceAbove()), 0};
    }
    return {0, std::max(0, needs.titles - extras.back() - m_s * m_staves.back()->GetSpaceBelow())};
}

int StaveRoom::HeightWith(const Needs& needs, int most) const {
    const auto extras = Extras(needs, most);
    return m_storedHeight + std::accumulate(extras.begin(), extras.end(), 0);
}

Ruler::StaveOffsets StaveRoom::Offsets(int most) const {
    const auto extras = Extras(m_needs, most);
    Ruler::StaveOffsets offsets;
    int grown = 0;
    for (std::size_t i = 0; i < m_staves.size(); ++i) {
        grown += extras[i];
        offsets.emplace_back(m_staves[i], m_storedOffsets[i] + grown);
    }
    return offsets;
}
