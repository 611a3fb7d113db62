#include "display/rulerbuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "display/contentspacing.h"
#include "display/divisionspacing.h"
#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "display/rulerwindow.h"
#include "display/staveroom.h"
#include "notation/jumpimpl.h"
#include "song/globallist.h"
#include "song/ibeam.h"
#include "song/iconnector.h"
#include "song/itieable.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

constexpr int kTitlesLeftOfStaves = 2;
constexpr int kExtentToEndOfLine = 1;
constexpr int kExtentToEndOfSong = 2;
// Stave spacings a start repeat takes after a line's opening signatures.
constexpr int kRepeatStartSpacings = 2;
// The share of their air that the bars of a line keep when the line squeezes them so that one
// more bar fits it.
constexpr double kAirKeptOnFullLine = 0.3;
// The share the bars of a page's last line keep when they squeeze to take the song's last bar,
// which would otherwise stand alone on a page of its own.
constexpr double kAirKeptForSongsLastBar = 0.1;
// How far a bar squeezed to its line's room may come out wider than the room and still fit it
// (page units): squeezing to the room exactly sums its stretches with a rounding error, which
// must not part the bar over two lines.
constexpr double kSqueezeSlack = 0.5;
// A line that ends inside a bar too wide for it prefers a place where no note is held across
// while it leaves no more than this share of the line to justification.
constexpr double kMostLeftOfASplitLine = 0.25;
// Or up to this share at a place between two beams, where a nearly full place would part one.
constexpr double kMostLeftBetweenBeams = 0.5;
// The song's last line holding no more bars than this is not stretched to the page's width.
constexpr int kMostBarsOfARaggedLastLine = 2;

// A system too tall for a page is split into blocks of staves, one line a page: each block's
// staves spread over the whole page, as engravers fill a page, where they would otherwise
// stand at the top of a page left a third or more blank.
int BlockFill(const StaveRoom& room, const StaveRoom::Needs& needs, const StaveRoom::TitleRoom& titles,
              const StaveBlocks& blocks, int available) {
    if (blocks.blockCount <= 1) return 0;
    return std::max(0, available - room.HeightWith(needs, available) - titles.Total());
}

// A page that does not end the song and leaves more than this share of its room (per cent)
// blank under its music, because its next line would not fit, spreads its lines over the page.
// A little less than the third that a reader sees as a page left blank: the room measured under
// a line's music differs from its ink by a little either way, and a page of two systems each a
// little over a third of it stood a third blank.
constexpr int kMostBlankPercent = 30;

// Shares of the spread that the gap between two lines takes, one share being what a gap
// between two staves of a line takes: systems part further than the staves within them.
constexpr int kSharesBetweenLines = 2;

// The most, in stave spacings, that the spread widens a gap between two staves of one line:
// three stave heights. Engravers keep a system's staves together; a piano's two hands alone on
// a page are not pulled to its top and bottom margins.
constexpr int kMostSpreadBetweenStaves = 12;

// The page's spare room shared among its lines: the gaps between each line's staves, and those
// between the lines, take even shares of it, a gap within a line no more than
// kMostSpreadBetweenStaves, the gaps between the lines what it leaves. Engravers spread such a
// page's systems so that they fill it; a page that fills better, and the song's last page, keep
// their lines as laid.
struct PageSpread {
    int fill = 0;
    int gapsPerLine = 0;
    int lines = 0;
    // The most a gap between two staves of a line takes, in page units.
    int mostWithinGap = 0;

    // What each gap between two staves of a line takes.
    [[nodiscard]] long long WithinShare() const {
        const long long shares = static_cast<long long>(lines) * gapsPerLine +
                                 static_cast<long long>(std::max(0, lines - 1)) * kSharesBetweenLines;
        if (shares <= 0 || fill <= 0) return 0;
        return std::min(fill / shares, static_cast<long long>(mostWithinGap));
    }
    // What the gaps within one line take together: the same for every line.
    [[nodiscard]] int Within() const { return static_cast<int>(WithinShare() * gapsPerLine); }
    // The spread under the line: what the gaps within the lines leave, shared by the gaps
    // between them; none under the page's last line.
    [[nodiscard]] int Under(int line) const {
        if (line + 1 >= lines || fill <= 0) return 0;
        const long long left = fill - WithinShare() * gapsPerLine * lines;
        return static_cast<int>(std::max(0LL, left) / (lines - 1));
    }
};

int PixelsPerDivision(double beatWidth, double divisionsPerBeat) {
    return std::max(1, static_cast<int>(beatWidth / divisionsPerBeat));
}

// The walk of one line through the song: the pending things are each fetched once as the
// next one after a tick and fetched again only once placed.
class LineWalk {
public:
    LineWalk(const zt::IContext& context, const ISong& song, const GlobalList& global, const StaveList& staves,
             Ruler& line, double airKept)
        : m_context(context),
          m_song(song),
          m_global(global),
          m_staves(staves),
          m_line(line),
          m_spacing(context),
          m_content(context, song) {
        m_content.SetAirKept(airKept);
    }

    // The song's end (-1 for none) is the caller's: one page asks it once for all its lines.
    // No bar ending after the last tick goes on the line.
    int Run(int a, int xs, int xe, int songEnd, int last = std::numeric_limits<int>::max());
    // Whether the line, stopped because its next bar did not fit, might take that bar with its
    // bars keeping only `airKept` of their air: what the walk measured, with a little room for
    // the signs and accidentals a squeezed walk places otherwise.
    [[nodiscard]] bool MightTakeOneMoreBar(double airKept) const;
    // The least x of the bar line that closes the line's first bar (0: none), so that the
    // stave titles over or under its staves end before that bar line and its number.
    void SetLeastFirstBarEnd(int x) { m_leastFirstBarEnd = x; }

private:
    void Setup(int a);
    [[nodiscard]] int NextTick() const;
    // How far the walk moves right from the last tick to the tick within one bar.
    [[nodiscard]] int Advance(int t) const;
    [[nodiscard]] int RepeatStartRoom(int t) const;
    // How far the marks drawn as bar lines at the tick (an end of song, a repeat or a double bar)
    // reach left of the bar line's x.
    [[nodiscard]] int ClosingBarInk(int t) const;
    // Spaces the line's first bar, starting at the tick with `before` of room ahead of its
    // notes, out to the least end that the titles ask for.
    void WidenFirstBar(int t, int before);
    void PlaceBar(int t);
    void PlaceSigns(int t);
    void Add(MarkType kind, int t) { m_line.AddMark({m_x, t, kind}); }
    // Whether the first bar of the line, squeezed to the least that keeps its ink apart, is
    // still too wide for the room: it is then continued on the next line at its natural
    // spacing rather than squeezed until its heads fall onto each other.
    [[nodiscard]] bool TooWideForLine(int t, int room);
    // Whether a later bar of the line, which the rest of the line does not hold, is too wide
    // for a whole line too: it then starts on this line and goes on on the next, so that a run
    // of such bars fills its lines rather than leaving the end of each half empty.
    [[nodiscard]] bool StartsTooWideBar() const;
    // Keeps the tick of a bar too wide for its line as a place the line may end at.
    void KeepBreak(int t);
    // Ends the line inside its bar too wide for it, before the tick whose note no longer fits.
    void EndInsideBar(int t);
    // For each kept place, whether a note is held across it, whether a beam joins notes either
    // side of it, and whether a tuplet's mark does.
    struct Crossing {
        bool held = false;
        bool beamed = false;
        bool grouped = false;
    };
    [[nodiscard]] std::vector<Crossing> CrossingsOfBreaks() const;

    const zt::IContext& m_context;
    const ISong& m_song;
    const GlobalList& m_global;
    const StaveList& m_staves;
    Ruler& m_line;
    DivisionSpacing m_spacing;
    // The room of the bar being placed after what it holds.
    ContentSpacing m_content;

    int m_crotchet = 0;
    int m_s = 0;
    int m_xe = 0;
    int m_songEnd = -1;
    int m_last = std::numeric_limits<int>::max();
    int m_barTicks = 0;
    int m_beatTicks = 0;
    double m_beatWidth = 0;
    int m_spaceAfterBar = 0;
    int m_spaceBeforeBar = 0;
    bool m_justify = true;
    bool m_endedAtEnd = false;
    // Ended by the song's end, not by an end mark that breaks the line with a justification
    // of its own.
    bool m_endedAtSongEnd = false;
    bool m_stop = false;
    int m_lastTick = 0;
    int m_nextBarTick = 0;
    int m_barTick = 0;
    // Where the bar being placed starts: a line may start inside it, after a bar too wide for
    // the line before.
    int m_barStart = 0;
    // The bar being placed is too wide for its line, which ends inside it; the places it may
    // end at, with their x, in tick order.
    bool m_splitting = false;
    // The room the line's first bar had after its opening signs: a whole line's.
    int m_lineRoom = 0;
    struct Break {
        int tick = 0;
        int x = 0;
        bool beat = false;
        bool division = false;
    };
    std::vector<Break> m_breaks;
    int m_nextDivisionTick = 0;
    // The next note or rest start of the bar that content spacing places (INT_MAX: none).
    int m_nextStartTick = std::numeric_limits<int>::max();
    int m_endTick = 0;
    int m_barsOnLine = -1;
    // The air of the line's bars, the one that did not fit among them, and where that bar
    // ended (-1: the line stopped for another reason).
    double m_airOnLine = 0;
    int m_overfullX = -1;
    int m_factor = 1;
    int m_extent = 0;
    int m_divLen = 1;
    double m_divsPerBeat = 1;
    int m_pxPerDiv = 1;
    int m_x = 0;
    ScaleRegionInfo m_scale;
    PadInfo m_pad;
    TimeSigInfo m_timeSig;
    SignSpace m_clef;
    EndMarkInfo m_endMark;
    SignSpace m_key;
    int m_keyTick = 0;
    int m_leastFirstBarEnd = 0;

    struct Needs {
        bool bar = false;
        bool division = false;
        bool endMark = false;
        bool clef = false;
        bool scale = false;
        bool pad = false;
        bool timeSig = false;
        bool keySig = false;
    } m_need;
};

void LineWalk::Setup(int a) {
    m_crotchet = m_context.GetCrotchetDuration();
    m_s = m_context.GetWidth();
    m_barTicks = m_global.GetBarLengthAt(a, m_crotchet);
    m_beatTicks = m_global.GetBeatLengthAt(a, m_crotchet);
    m_beatWidth = m_context.GetStaveSize() * (m_context.GetHorizontalScale() * 3) / 100.0;
    const DisplaySettings& display = DisplaySettingsOf(&m_context);
    const int afterPercent = display.SpaceAfterBarLine;
    const int beforePercent = display.SpaceBeforeBarLine;
    m_spaceAfterBar = static_cast<int>(std::round(afterPercent / 100.0 * m_beatWidth));
    m_spaceBeforeBar = static_cast<int>(std::round(beforePercent / 100.0 * m_beatWidth));
    m_content.SetBarLineRoom(m_spaceBeforeBar, m_spaceAfterBar);
    m_justify = PreferencesOf(&m_context).justifyLastSystem;
    m_lastTick = m_nextBarTick = m_nextDivisionTick = m_endTick = a;
    // A line that continues a bar too wide for the line before starts inside it: the bar's
    // end is its first bar line.
    m_barTick = m_barStart = std::min(a, m_global.BarStartAt(a, m_crotchet));

    const auto inForce = m_global.GetScaleRegionAt(a);
    m_factor = inForce.found ? inForce.value : 1;
    m_extent = inForce.found && inForce.extent == kExtentToEndOfSong ? kExtentToEndOfSong : 0;
    m_scale = m_global.GetNextScaleRegion(a - 1);
    m_pad = m_global.GetNextPad(a - 1);
    m_timeSig = m_global.GetNextTimeSigInfo(a - 1);
    m_divLen = std::max(1, m_spacing.DivisionLength(m_barTicks, m_context.GetTicksPerDivision()));
    m_divsPerBeat = static_cast<double>(m_beatTicks) / m_divLen;
    m_pxPerDiv = PixelsPerDivision(m_beatWidth, m_divsPerBeat);
    m_clef = m_staves.GetNextClefSpace(a);
    m_endMark = m_global.GetNextEndOfSong(a - 1);
    // A key in force on a shown stave opens every line with its signature.
    m_key = m_staves.GetKeySigSpaceAt(a);
    if (m_key.found) {
        m_keyTick = a;
    } else {
        m_key = m_staves.GetNextKeySigSpace(a);
        m_keyTick = m_key.tick;
    }
}

// A start repeat at the line's start stands after its key or time signature, before the first
// note: it needs room of its own there.
int LineWalk::RepeatStartRoom(int t) const {
    if (!m_need.keySig && !m_need.timeSig) return 0;
    const auto repeat = m_global.FindAtTick(t, [t](const NoteList::Entry& entry) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        return object && object->GetKind() == zt::kRepeatStartKind && object->GetTick() == t;
    });
    return repeat ? kRepeatStartSpacings * m_s : 0;
}

int LineWalk::ClosingBarInk(int t) const {
    int left = 0;
    // An end mark on the tick before a line's end stands at the line's end.
    m_global.ForEachNearTicks(t - 1, t, [&](const NoteList::Entry& entry) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        if (!object) return;
        const int kind = object->GetKind();
        const int tick = object->GetTick();
        if (tick != t && !(kind == zt::kEndOfSongKind && tick == t - 1)) return;
        if (const auto style = jump::StyleOfKind(kind)) left = std::max(left, jump::InkLeftOf(*style, m_s));
    });
    return left;
}

int LineWalk::Advance(int t) const {
    if (m_content.HasContent()) {
        // Each end rounded on its own, so that the steps of a bar add up to its width.
        return static_cast<int>(std::lround(m_content.OffsetOf(t))) -
               static_cast<int>(std::lround(m_content.OffsetOf(m_lastTick)));
    }
    return static_cast<int>(m_pxPerDiv * (static_cast<double>(t - m_lastTick) / m_divLen));
}

int LineWalk::NextTick() const {
    return std::min({m_nextBarTick, m_nextDivisionTick, m_nextStartTick});
}

void LineWalk::PlaceBar(int t) {
    if (m_extent == kExtentToEndOfLine || m_extent == kExtentToEndOfSong) {
        m_beatWidth = m_context.GetHorizontalScale() * m_factor * 3 / 100.0;
    } else {
        m_beatWidth = m_context.GetStaveSize() * (m_context.GetHorizontalScale() * 3) / 100.0;
    }
    m_pxPerDiv = std::max(1, static_cast<int>(std::round(m_divLen * m_beatWidth / m_beatTicks)));

    if (m_barsOnLine < 0) {
        Add(MarkType::Bar, t);
        // Room for the clef that every line shows at its start.
        if (m_need.clef) {
            m_x += m_s / 2;
        } else if (m_need.timeSig || m_need.keySig) {
            m_x += 4 * m_s;
        } else {
            m_x += 8 * m_s;
        }
        if (m_need.pad) Add(MarkType::Pad, t);
    } else {
        // A bar spaced after what it holds gives its last note the room up to the bar line, as
        // its other notes have theirs up to the next: the ticks within that note (where another
        // voice's notes go) spread over it, not crowded before where the room before the bar line
        // starts. An even bar ends its divisions' room there.
        const bool spaced = m_content.HasContent();
        if (!spaced) Add(MarkType::Pad, t);
        m_x += m_spaceBeforeBar;
        const int barX = m_x;
        if (spaced) Add(MarkType::Pad, t);
        Add(MarkType::Bar, t);
        m_x = barX;
        const bool signAtBar = m_need.scale || m_need.pad || m_need.timeSig || m_need.keySig || m_need.clef;
        if (!signAtBar || !m_scale.found || m_scale.value > 0) m_x += m_spaceAfterBar;
    }

    if (m_barsOnLine >= 0) m_airOnLine += m_content.Air();
    const bool full = m_x > m_xe + 0.5 * m_beatWidth || t > m_last;
    if (full) {
        m_stop = true;
        if (t <= m_last) m_overfullX = m_x;
        // The line would otherwise hold no complete bar.
        if (m_barsOnLine == 0) m_endTick = t;
    } else {
        if (m_need.endMark) {
            if (m_endMark.endsLine && m_barsOnLine >= 0) {
                m_stop = true;
                m_endedAtEnd = true;
                m_justify = m_endMark.justifySystem;
                m_endedAtSongEnd = false;
            }
            m_endMark = m_global.GetNextEndOfSong(m_endMark.tick);
        }
        if (m_songEnd != -1 && t >= m_songEnd) {
            m_stop = true;
            if (!m_endedAtEnd) m_endedAtSongEnd = true;
            m_endedAtEnd = true;
        }
        m_endTick = t;
    }
    if (m_need.timeSig) m_barTicks = m_global.GetBarLengthAt(t, m_crotchet);
    if (m_barsOnLine >= 0) m_barStart = t;
    m_splitting = false;
    m_breaks.clear();
    m_barTick += m_barTicks;
    m_nextBarTick = m_barTick;
    ++m_barsOnLine;
}

void LineWalk::PlaceSigns(int t) {
    if (m_need.clef) {
        // A change within the line is drawn as a glyph of its own: the notes after it clear
        // it by its width (the line's opening clef has its room before the bar's first mark).
        const bool opening = m_barsOnLine == 0 && t == m_line.GetStartTick();
        const int room = m_clef.width;
        m_x += m_s / 2;
        Add(MarkType::Clef, t);
        m_clef = m_staves.GetNextClefSpace(m_clef.tick);
        if (!opening) {
            m_x += room;
        } else if (!m_need.keySig && !m_need.timeSig) {
            m_x += (3 * m_s) / 2;
        }
    }
    if (m_need.keySig) {
        m_x += m_s / 2;
        Add(MarkType::KeySig, t);
        m_x += m_key.width;
        m_key = m_staves.GetNextKeySigSpace(m_keyTick);
        m_keyTick = m_key.tick;
        if (!m_need.timeSig) m_x += (3 * m_s) / 2;
    }
    if (m_need.timeSig) {
        m_barTicks = m_global.GetBarLengthAt(t, m_crotchet);
        m_beatTicks = m_global.GetBeatLengthAt(t, m_crotchet);
        m_divLen = std::max(1, m_spacing.DivisionLength(m_barTicks, m_context.GetTicksPerDivision()));
        m_divsPerBeat = static_cast<double>(m_beatTicks) / m_divLen;
        m_pxPerDiv = PixelsPerDivision(m_beatWidth, m_divsPerBeat);
        m_x += m_timeSig.width / 2;
        Add(MarkType::TimeSig, t);
        m_x += m_timeSig.width / 2 + 4 * m_s;
        m_timeSig = m_global.GetNextTimeSigInfo(m_timeSig.tick);
    }
}

void LineWalk::WidenFirstBar(int t, int before) {
    if (m_leastFirstBarEnd <= 0 || !m_content.HasContent()) return;
    const double least = m_leastFirstBarEnd - m_x - before;
    // Wider beats give the bar's notes the room evenly, as a wider bar spaces them; the width
    // grows less than the beat where ink sets a stretch, so a few rounds close in on it.
    double beatWidth = m_beatWidth;
    for (int round = 0; round < 6 && m_content.Width() < least; ++round) {
        beatWidth *= least / std::max(1.0, m_content.Width());
        m_content.StartBar(t, m_nextBarTick, beatWidth);
    }
}

bool LineWalk::StartsTooWideBar() const {
    if (!m_content.HasContent()) return false;
    const double natural = m_x + m_content.Lead() + m_content.Width() + m_spaceBeforeBar;
    if (natural <= m_xe + 0.5 * m_beatWidth) return false;
    ContentSpacing squeezed = m_content;
    const int room = m_lineRoom - m_content.Lead();
    squeezed.FitWidth(room);
    return squeezed.Width() > room + kSqueezeSlack;
}

bool LineWalk::TooWideForLine(int t, int room) {
    m_content.FitWidth(room);
    if (!m_content.HasContent() || m_content.Width() <= room + kSqueezeSlack) return false;
    m_content.StartBar(t, m_nextBarTick, m_beatWidth);
    return true;
}

void LineWalk::KeepBreak(int t) {
    const int fromBar = t - m_barStart;
    m_breaks.push_back({t, m_x, m_beatTicks > 0 && fromBar % m_beatTicks == 0, fromBar % m_divLen == 0});
}

std::vector<LineWalk::Crossing> LineWalk::CrossingsOfBreaks() const {
    std::vector<int> held(m_breaks.size() + 1, 0);
    std::vector<int> beamed(m_breaks.size() + 1, 0);
    std::vector<int> grouped(m_breaks.size() + 1, 0);
    const auto* notes = m_song.GetNoteList();
    if (!notes || m_breaks.empty()) return std::vector<Crossing>(m_breaks.size());
    const auto after = [this](int tick) {
        return std::upper_bound(m_breaks.begin(), m_breaks.end(), tick,
                                [](int value, const Break& b) { return value < b.tick; }) -
               m_breaks.begin();
    };
    // The places from the first index to before the last are crossed: counted up at the first
    // and down at the last.
    const auto cross = [](std::vector<int>& across, std::ptrdiff_t first, std::ptrdiff_t last) {
        if (first >= last) return;
        ++across[static_cast<std::size_t>(first)];
        --across[static_cast<std::size_t>(last)];
    };
    std::unordered_set<const zt::IBeam*> beams;
    const int lastBreak = m_breaks.back().tick;
    notes->ForEachNearTicks(m_barStart, lastBreak - 1, [&](const NoteList::Entry& entry) {
        const auto* object = AsNotationObject(entry.get());
        if (!object || !object->IsNote() || object->GetTick() < m_barStart || object->GetTick() >= lastBreak) return;
        const int start = object->GetTick();
        cross(held, after(start), after(start + object->GetDuration() - 1));
        const auto* tuplet = dynamic_cast<const zt::IConnector*>(object->GetTripletRight().get());
        if (const auto last = tuplet ? tuplet->GetToNote() : nullptr)
            cross(grouped, after(start), after(last->GetTick()));
        const auto link = object->GetBeam();
        const auto* beam = dynamic_cast<const zt::IBeam*>(link.get());
        if (!beam || !beams.insert(beam).second) return;
        const auto joined = beam->GetLiveNotes();
        if (!joined.empty() && joined.back()) cross(beamed, after(start), after(joined.back()->GetTick()));
    });
    std::vector<Crossing> crossings(m_breaks.size());
    int heldOpen = 0;
    int beamedOpen = 0;
    int groupedOpen = 0;
    for (std::size_t i = 0; i < m_breaks.size(); ++i) {
        heldOpen += held[i];
        beamedOpen += beamed[i];
        groupedOpen += grouped[i];
        crossings[i] = {heldOpen > 0, beamedOpen > 0, groupedOpen > 0};
    }
    return crossings;
}

void LineWalk::EndInsideBar(int t) {
    // As engravers break a bar: between its beams, at its latest beat that fits, else at a
    // division, where no note is held across and the line is still nearly full; else where
    // held notes cross (drawn in tied parts either side of the break), the line still nearly
    // full, or with no more than half of it left. A line that would stand emptier parts a
    // beam instead, at a division where it can and between two tuplets' groups: the beam goes
    // on on the next line, and the line is as full as the others.
    const std::vector<Crossing> crossings = CrossingsOfBreaks();
    const double fullEnough = m_xe - m_lineRoom * kMostLeftOfASplitLine;
    const double filledBetweenBeams = m_xe - m_lineRoom * kMostLeftBetweenBeams;
    const auto latest = [&](auto fits) -> const Break* {
        for (std::size_t i = m_breaks.size(); i-- > 0;) {
            if (fits(m_breaks[i], crossings[i])) return &m_breaks[i];
        }
        return nullptr;
    };
    const auto full = [fullEnough](const Break& b) { return b.x >= fullEnough; };
    // At the latest beat, else division, that the test passes.
    const auto latestBeatOrDivision = [&](auto fits) -> const Break* {
        if (const Break* beat = latest([&](const Break& b, const Crossing& c) { return b.beat && fits(b, c); }))
            return beat;
        return latest([&](const Break& b, const Crossing& c) { return b.division && fits(b, c); });
    };
    const Break* at =
        latestBeatOrDivision([&](const Break& b, const Crossing& c) { return !c.held && !c.beamed && full(b); });
    for (const double least : {fullEnough, filledBetweenBeams}) {
        if (!at)
            at = latestBeatOrDivision([least](const Break& b, const Crossing& c) { return !c.beamed && b.x >= least; });
    }
    // A bar that started later on the line goes whole to the next line rather than leave
    // only a note or two here.
    if (!at && m_barsOnLine > 0) {
        m_line.ClipAfterBar(m_barStart);
        m_endTick = m_barStart;
        m_stop = true;
        return;
    }
    if (!at) at = latest([&](const Break& b, const Crossing& c) { return b.division && !c.grouped && full(b); });
    if (!at) at = latest([&](const Break& b, const Crossing& c) { return !c.grouped && full(b); });
    if (!at) at = latest([&](const Break& b, const Crossing& c) { return b.beat && !c.beamed; });
    if (!at) at = latest([&](const Break& b, const Crossing& c) { return b.division && !c.beamed; });
    if (!at) at = latest([&](const Break& b, const Crossing&) { return full(b); });
    if (!at) at = latest([](const Break&, const Crossing& c) { return !c.beamed; });
    if (!at) at = latest([](const Break&, const Crossing&) { return true; });
    // Not even one note fits: the line holds it all the same.
    const Break end = at ? *at : Break{t, m_x};
    m_line.ClipFrom(end.tick);
    // No bar line closes the line; its staves end as far after the last note as before one.
    m_x = end.x + m_spaceBeforeBar;
    Add(MarkType::Division, end.tick);
    m_endTick = end.tick;
    m_stop = true;
}

bool LineWalk::MightTakeOneMoreBar(double airKept) const {
    if (m_overfullX < 0) return false;
    const double squeezed = m_overfullX - (1 - airKept) * m_airOnLine;
    return squeezed <= m_xe + 0.5 * m_beatWidth + 2 * m_s;
}

int LineWalk::Run(int a, int xs, int xe, int songEnd, int last) {
    Setup(a);
    m_xe = xe;
    m_songEnd = songEnd;
    m_last = last;
    m_x = xs;
    const bool triplets = m_context.GetUseTriplets();
    int candidate = a;
    for (;;) {
        if (m_scale.found && m_scale.tick < candidate) candidate = m_scale.tick;
        if (m_pad.found && m_pad.tick < candidate) candidate = m_pad.tick;
        if (m_timeSig.valid && m_timeSig.tick < candidate) candidate = m_timeSig.tick;
        if (m_key.found && m_keyTick < candidate) candidate = m_keyTick;
        if (m_clef.found && m_clef.tick < candidate) candidate = m_clef.tick;
        const int t = std::min(candidate, NextTick());

        m_need = {};
        m_need.division = t == m_nextDivisionTick;
        m_need.bar = t == m_nextBarTick;
        const bool atStart = t == m_nextStartTick;
        if (m_need.bar) {
            m_need.division = true;
            m_nextDivisionTick = t;
        }
        m_need.endMark = m_endMark.found && t >= m_endMark.tick;
        m_need.clef = m_clef.found && m_clef.tick == t;
        m_need.scale = m_scale.found && m_scale.tick == t;
        m_need.pad = m_pad.found && m_pad.tick == t;
        m_need.timeSig = m_timeSig.valid && m_timeSig.tick == t;
        m_need.keySig = m_key.found && m_keyTick == t;

        m_x += Advance(t);

        if (m_splitting && !m_need.bar && t > m_line.GetStartTick() && (m_need.division || atStart)) {
            if (m_x + m_spaceBeforeBar > m_xe) {
                EndInsideBar(t);
                break;
            }
            KeepBreak(t);
        }
        if (m_need.bar) {
            PlaceBar(t);
            if (!m_stop) {
                m_content.SetClosingBarInk(ClosingBarInk(m_nextBarTick));
                m_content.StartBar(t, m_nextBarTick, m_beatWidth);
            }
            m_nextStartTick = m_content.HasContent() ? m_content.NextStartAfter(t) : std::numeric_limits<int>::max();
        }
        if (m_need.scale) {
            m_factor = m_scale.value;
            m_beatWidth = m_context.GetHorizontalScale() * m_factor * 3 / 100.0;
            m_pxPerDiv = PixelsPerDivision(m_beatWidth, m_divsPerBeat);
            m_extent = m_scale.extent;
            m_scale = m_global.GetNextScaleRegion(m_scale.tick);
        }
        PlaceSigns(t);
        if (!m_stop && m_need.division) {
            const int repeatRoom = m_barsOnLine == 0 && t == m_line.GetStartTick() ? RepeatStartRoom(t) : 0;
            // A bar too wide for its line stands alone on it: it gives up its air before the line
            // squeezes it whole, and goes on on the next line when that is not enough.
            if (m_need.bar && m_barsOnLine == 0) {
                WidenFirstBar(t, m_content.Lead() + repeatRoom + m_spaceBeforeBar);
                m_lineRoom = m_xe - m_x - repeatRoom - m_spaceBeforeBar;
                m_splitting = TooWideForLine(t, m_xe - m_x - m_content.Lead() - repeatRoom - m_spaceBeforeBar);
            } else if (m_need.bar) {
                m_splitting = StartsTooWideBar();
            }
            // The accidentals of the bar's first notes stand after the bar line and its signs.
            if (m_need.bar) m_x += m_content.Lead();
            m_x += repeatRoom;
            const bool between = triplets && t % m_divLen != 0;
            Add(between ? MarkType::Triplet : MarkType::Division, t);
            m_nextDivisionTick = m_spacing.NextDivisionTick(t, m_barTicks, m_divLen);
        } else if (!m_stop && atStart && !m_need.bar) {
            Add(MarkType::Start, t);
        }
        if (atStart && !m_need.bar) m_nextStartTick = m_content.NextStartAfter(t);
        if (m_need.pad) {
            if (!m_need.division) Add(MarkType::Pad, t);
            m_x += m_pad.width;
            Add(MarkType::Pad, t);
            m_pad = m_global.GetNextPad(m_pad.tick);
        }
        m_lastTick = t;
        const int step = triplets ? std::min(m_barTicks, (2 * m_divLen) / 3) : std::min(m_barTicks, m_divLen);
        candidate = t + std::max(1, step);
        if (m_stop) break;
    }

    const AppSettings& settings = PreferencesOf(&m_context);
    const bool clip = settings.clipRulers;
    const bool resize = settings.resizeRulers;
    // The marks of a bar that did not fit, and any signs after the last bar line, go.
    if (m_barsOnLine > 1 && clip) m_line.ClipAfterBar(m_endTick);
    // The song's last line of one or two bars keeps its own width: stretched across the page,
    // a closing bar or two would stand far wider than the bars above them.
    const bool shortLastLine = m_endedAtSongEnd && m_barsOnLine <= kMostBarsOfARaggedLastLine;
    if (resize && (!m_endedAtEnd || m_justify) && !shortLastLine) m_line.StretchTo(xe);
    m_line.SetEndTick(m_endTick);
    return m_endTick;
}

}  // namespace

RulerBuilder::RulerBuilder(zt::IContext* context, TitleWidth titleWidth, TitleHeight titleHeight)
    : m_context(context), m_titleWidth(std::move(titleWidth)), m_titleHeight(std::move(titleHeight)) {}

int RulerBuilder::ConstructRuler(const std::shared_ptr<Ruler>& line, int startTick, int staveStart,
                                 int staveEnd) const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto* global = song ? song->GetGlobalList() : nullptr;
    if (!global) return -1;
    return FillRuler(line, startTick, staveStart, staveEnd, song->GetLayoutEndTime());
}

int RulerBuilder::FillRuler(const std::shared_ptr<Ruler>& line, int startTick, int staveStart, int staveEnd,
                            int songEnd) const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto* global = song ? song->GetGlobalList() : nullptr;
    const auto* staves = song ? song->GetStaveList() : nullptr;
    if (!line || !global || !staves) return -1;
    line->SetStartTick(startTick);
    if (songEnd != -1 && songEnd < startTick) return -1;
    line->ClearMarks();
    const int leastFirstBarEnd = LeastFirstBarEnd(startTick, staveStart);
    LineWalk naturalWalk(*m_context, *song, *global, *staves, *line, 1);
    naturalWalk.SetLeastFirstBarEnd(leastFirstBarEnd);
    const int end = naturalWalk.Run(startTick, staveStart, staveEnd, songEnd);
    if (end < 0 || (songEnd != -1 && end >= songEnd)) return end;
    // A line takes one more bar when its bars, squeezed alike, give up part of their air for
    // it, as engravers fit a line: else a bar of semiquavers would stand alone on a line
    // twice as wide as it needs. Only one: sparse bars keep their air. The line is walked
    // again only where the air it measured might make that room.
    if (!naturalWalk.MightTakeOneMoreBar(kAirKeptOnFullLine)) return end;
    const std::vector<RulerMark> natural = line->GetMarks();
    line->ClearMarks();
    LineWalk squeezedWalk(*m_context, *song, *global, *staves, *line, kAirKeptOnFullLine);
    squeezedWalk.SetLeastFirstBarEnd(leastFirstBarEnd);
    const int squeezedEnd = squeezedWalk.Run(startTick, staveStart, staveEnd, songEnd,
                                             end + global->GetBarLengthAt(end, m_context->GetCrotchetDuration()));
    if (squeezedEnd > end) return squeezedEnd;
    line->ClearMarks();
    for (const auto& mark : natural) line->AddMark(mark);
    line->SetEndTick(end);
    return end;
}

bool RulerBuilder::TakeLastBar(const std::shared_ptr<Ruler>& line, int songEnd) const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto* global = song ? song->GetGlobalList() : nullptr;
    const auto* staves = song ? song->GetStaveList() : nullptr;
    if (!line || !global || !staves || songEnd == -1) return false;
    const int end = line->GetEndTick();
    const int lastBarEnd = end + global->GetBarLengthAt(end, m_context->GetCrotchetDuration());
    if (end >= songEnd || lastBarEnd < songEnd) return false;
    const std::vector<RulerMark> before = line->GetMarks();
    const auto span = SpanOfLineAt(line->GetStartTick());
    line->ClearMarks();
    LineWalk squeezedWalk(*m_context, *song, *global, *staves, *line, kAirKeptForSongsLastBar);
    squeezedWalk.SetLeastFirstBarEnd(LeastFirstBarEnd(line->GetStartTick(), span.start));
    if (squeezedWalk.Run(line->GetStartTick(), span.start, span.end, songEnd, lastBarEnd) >= songEnd) return true;
    line->ClearMarks();
    for (const auto& mark : before) line->AddMark(mark);
    line->SetEndTick(end);
    return false;
}

int RulerBuilder::LeastFirstBarEnd(int startTick, int staveStart) const {
    const bool titlesOverOrUnder = m_context->GetStaveTitlePosition() < kTitlesLeftOfStaves;
    if (startTick != 0 || !titlesOverOrUnder || !m_titleWidth) return 0;
    const int width = m_titleWidth();
    if (width <= 0) return 0;
    const int s = m_context->GetWidth();
    const int textHeight = m_titleHeight ? m_titleHeight() : 0;
    // A title stands a spacing into its stave. Between joined staves the bar line crosses its
    // row, and over the first stave the bar's number stands centred on it: the title ends a
    // spacing short of a one-figure number (about half as wide as the font is high).
    return staveStart + s + width + s + textHeight * 11 / 40 + s;
}

RulerBuilder::StaveSpan RulerBuilder::SpanOfLineAt(int startTick) const {
    const auto* pageSize = m_context ? m_context->GetPageSize() : nullptr;
    if (!pageSize) return {};
    const auto paper = pageSize->GetPaperSize();
    const auto margins = pageSize->GetMargins();
    const int s = m_context->GetWidth();
    // Titles left of the staves take a column on the song's first line only.
    const bool titleColumn = startTick == 0 && m_context->GetStaveTitlePosition() == kTitlesLeftOfStaves;
    const int titleWidth = titleColumn && m_titleWidth ? m_titleWidth() : 0;
    return {margins.left + 2 * s + titleWidth, paper.cx - margins.right - 1};
}

int RulerBuilder::ReconstructRuler(const std::shared_ptr<Ruler>& line, int startTick) const {
    const auto span = SpanOfLineAt(startTick);
    return ConstructRuler(line, startTick, span.start, span.end);
}

void RulerBuilder::ConstructRulers(int page, int startTick) {
    m_lastBuilt = {page, m_context->GetDrawTarget(), {}};
    // The ruler shows the screen's lines: a printed page's, put back before any paint, leave
    // it nothing new to draw (a repaint of it after each printed page cost the job its time).
    auto* rulerWindow = m_context->GetRulerWindow();
    if (rulerWindow && m_context->GetDrawTarget() != zt::kPrinterTarget) rulerWindow->Invalidate(true);
    const auto song = m_context->GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    const auto* global = song ? song->GetGlobalList() : nullptr;
    auto* lines = m_context->GetPageLayout();
    const auto* pageSize = m_context->GetPageSize();
    if (!staves || !global || !lines || !pageSize) return;

    const auto blocks = staves->ComputeStaveBlocks();
    const auto [first, last] = staves->GetStaveRangeForPage(page);
    const auto paper = pageSize->GetPaperSize();
    const auto margins = pageSize->GetMargins();
    if (blocks.blockCount <= 0 || blocks.totalHeight <= 0) return;
    const int available = paper.cy - margins.bottom - margins.top;

    std::vector<std::shared_ptr<Stave>> shown;
    for (const auto& stave : *staves) {
        const int number = stave->GetNumber();
        if (first && last && number >= first->GetNumber() && number <= last->GetNumber() && staves->IsShown(*stave))
            shown.push_back(stave);
    }
    StaveRoom room(*m_context, std::move(shown), m_titleHeight ? m_titleHeight() : 0);
    room.PlaceStored();
    // Pages of one cycle of stave blocks show the same ticks: each holds a single line.
    const auto lineHeight = [&](const StaveRoom::Needs& needs) {
        const int height = room.HeightWith(needs, available);
        return blocks.blockCount > 1 ? std::max(height, blocks.totalHeight) : height;
    };

    // Each line of the page with the room its own music and titles take.
    struct Placed {
        std::shared_ptr<Ruler> line;
        StaveRoom::Needs needs;
        int height = 0;
        StaveRoom::TitleRoom titles;
    };
    std::vector<Placed> placed;
    int used = 0;
    // No line is lower than its stored spaces make it.
    const int lowest = blocks.blockCount > 1 ? std::max(room.StoredHeight(), blocks.totalHeight) : room.StoredHeight();
    const int songEnd = song->GetLayoutEndTime();
    // While the page is built its range in the table is that of the lines built so far: the
    // ties, slurs and tuplet marks of a line show (and are measured) only on their page, and
    // the range kept from before (or none, for a page never laid out on this device) is not it.
    auto* table = m_context->GetBarLayoutTable();
    const auto holdUpTo = [&](int end) {
        if (table) table->Store(page, startTick, end);
    };
    int tick = startTick;
    while (songEnd == -1 || tick < songEnd) {
        auto line = std::make_shared<Ruler>(m_context, first, last);
        const auto span = SpanOfLineAt(tick);
        const int end = FillRuler(line, tick, span.start, span.end, songEnd);
        lines->RemoveLinesUnder(*line);
        lines->AddRuler(line);
        holdUpTo(end);
        // Measured where the stored spaces put it; the room the page gives comes after.
        line->SetTop(margins.top + static_cast<int>(placed.size()) * room.StoredHeight());
        line->SetBottom(line->GetTop() + room.StoredHeight());
        auto needs = room.Measure(*song, *line);
        if (!placed.empty()) room.RoomBetween(placed.back().needs, needs, available);
        const int height = lineHeight(needs);
        const auto titles = room.TitleRoomWith(needs, available);
        // The first line is always built, even when it does not fit.
        if (!placed.empty() && used + height + titles.Total() > available) {
            lines->RemoveRuler(line);
            break;
        }
        used += height + titles.Total();
        placed.push_back({line, std::move(needs), height, titles});
        tick = end;
        if (used + lowest > available) break;
        if (songEnd != -1 && tick >= songEnd) break;
    }
    // The song's last bar does not stand alone on a page of its own when the page's last line
    // takes it with its bars squeezed, and the line, taller for it, still fits.
    if (!placed.empty() && TakeLastBar(placed.back().line, songEnd)) {
        holdUpTo(songEnd);
        auto& last = placed.back();
        auto needs = room.Measure(*song, *last.line);
        if (placed.size() > 1) room.RoomBetween(placed[placed.size() - 2].needs, needs, available);
        const int height = lineHeight(needs);
        const auto titles = room.TitleRoomWith(needs, available);
        const int grown = used - last.height - last.titles.Total() + height + titles.Total();
        if (grown <= available) {
            used = grown;
            last.needs = std::move(needs);
            last.height = height;
            last.titles = titles;
            tick = songEnd;
        } else {
            tick = ReconstructRuler(last.line, last.line->GetStartTick());
        }
    }
    PageSpread spread{0, room.GapCount(), static_cast<int>(placed.size()),
                      kMostSpreadBetweenStaves * m_context->GetWidth()};
    if (blocks.blockCount <= 1 && !placed.empty()) {
        const auto& lowest = placed.back();
        const int spare = available - used;
        const int blank = spare + room.ClearUnder(lowest.needs, available) - lowest.titles.below;
        // A song without an end mark ends after its last sound, as its printed pages do.
        const auto endsSong = [&] { return tick >= (songEnd != -1 ? songEnd : song->GetSongEndTime()); };
        const bool blankEnough = blank * 100LL > available * static_cast<long long>(kMostBlankPercent);
        if (spare > 0 && blankEnough && !endsSong()) spread.fill = spare;
    }
    int y = margins.top;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        auto& [line, needs, height, titles] = placed[i];
        // A titled line alone on a page too short for it keeps its titles within the margins.
        const int spare = std::max(0, available - (used - titles.above - titles.below));
        titles.above = std::min(titles.above, spare);
        titles.below = std::min(titles.below, spare - titles.above);
        const int index = static_cast<int>(i);
        const int fill = blocks.blockCount > 1 ? BlockFill(room, needs, titles, blocks, available) : spread.Within();
        y += titles.above;
        line->SetTop(y);
        // The room spread under a line is its own, so that the lines' bands still meet.
        y += height + fill + titles.between + spread.Under(index);
        line->SetBottom(y);
        y += titles.below;
        line->SetStaveOffsets(room.Offsets(needs, available, fill));
        m_lastBuilt.lines.push_back(line);
    }
    holdUpTo(tick);
}
