#include "display/stavelayout.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>
#include <boost/log/trivial.hpp>

#include "core/cleftype.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipagesize.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "display/barnumberplace.h"
#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/verticalclearance.h"
#include "notes/beam.h"
#include "notes/note.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/tieimpl.h"
#include "notes/triplet.h"
#include "song/displayobjecttype.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/playrangemarkers.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

using Kind = zt::DisplayObjectType;

constexpr int kTitlesLeft = 2;
constexpr int kNoTitles = 3;
// Stave spacings a bracket stands further left when it takes in a brace group.
constexpr int kBracketOutsideBrace = 2;

// The clef at the line's start: a clef change in force gives its own kind, else the stave's.
int ClefKindAt(const KeySigList* keys, int tick, const std::shared_ptr<Stave>& stave) {
    const auto type = keys ? keys->GetClefTypeAt(tick, stave) : std::nullopt;
    if (!type) return Kind::StaveClef;
    return zt::kFirstLineClefKind + zt::ClefCode(zt::ClefTypeOf(*type));
}

// The widest title of the list, one stave spacing included, when the titles stand left of the
// staves.
int TitleColumnWidth(const zt::IContext& context, const StaveList& staves, const TextMeasurer& measurer) {
    if (context.GetStaveTitlePosition() != kTitlesLeft) return 0;
    int widest = 0;
    for (const auto& stave : staves) {
        if (stave) widest = std::max(widest, static_cast<int>(measurer(stave->GetName()).cx));
    }
    return widest;
}

struct StaveFrame {
    std::shared_ptr<Stave> stave;
    int x = 0;     // the stave's left end
    int c = 0;     // its middle line
    int endX = 0;  // the line's end
    bool first = false;
};

class LineLayout {
public:
    LineLayout(zt::IContext& context, ISong& song, const std::shared_ptr<Ruler>& line, zt::DisplayObjectList& out)
        : m_context(context), m_song(song), m_line(line), m_out(out), m_s(context.GetWidth()) {}

    void Brace(const StaveFrame& f, StaveList& staves) {
        if (!f.stave->GetBraceToLast() || !staves.HasPreviousVisibleStave(f.stave)) return;
        int g = staves.GetGapToPreviousStave(f.stave);
        if (g == 0) return;
        int x = f.x;
        if (f.stave->GetBraceType() != 0) {
            // A bracket up to a brace group takes the whole group in, left of its brace.
            const auto above = staves.GetPreviousVisibleStave(f.stave);
            const auto reach = BracketReach(above, [&staves](const std::shared_ptr<Stave>& stave) {
                return staves.GetPreviousVisibleStave(stave);
            });
            if (reach && reach != above) {
                g = TopLineOffset(*f.stave) - TopLineOffset(*reach);
                x -= kBracketOutsideBrace * m_s;
            }
        }
        Add(f, {x - 2 * m_s, f.c + 2 * m_s}, {x - 2 * m_s, f.c - 4 * m_s - g, x + m_s, f.c + 4 * m_s}, Kind::StaveBrace,
            -1);
    }

    void Lines(const StaveFrame& f) {
        Add(f, {f.x, f.c}, {f.x, f.c - (5 * m_s) / 2, f.endX, f.c + (5 * m_s) / 2}, Kind::Stave, -1);
    }

    void Clef(const StaveFrame& f) {
        const int kind = ClefKindAt(m_song.GetKeySigList(), m_line->GetStartTick(), f.stave);
        Add(f, {f.x + m_s, f.c + 2 * m_s}, {f.x, f.c - 4 * m_s, f.x + 4 * m_s, f.c + 4 * m_s}, kind, -1);
    }

    // A key signature set before the line shows again after the line's opening clef.
    void CarriedKeySig(const StaveFrame& f) {
        const auto* keys = m_song.GetKeySigList();
        const int start = m_line->GetStartTick();
        const auto key = keys ? keys->GetKeySigAt(start, f.stave) : nullptr;
        if (!key || key->GetTick() == start) return;
        const int kx = m_line->TickToX(start, static_cast<int>(MarkType::KeySig));
        const owl::TRect rect = key->GetBoundingRect().OffsetBy(kx, f.c);
        m_out.push_back(CreateDisplayObject({kx, f.c}, rect, key, Kind::SupRegion, m_line, start));
    }

    void Title(const StaveFrame& f, const TextMeasurer& measurer, int titleColumn, int leftMargin) {
        const int position = m_context.GetStaveTitlePosition();
        if (position == kNoTitles || m_line->GetStartTick() != 0) return;
        const zt::geom::Size size = measurer(f.stave->GetName());
        int tx = f.x + m_s;
        int ty = f.c;
        if (position == kTitlesLeft) {
            tx = leftMargin + titleColumn - size.cx;
        } else if (position == 0) {
            // High notes or a sign over the first bar would stand in the title: it rises over them.
            ty = TitleCentreAbove(m_song, *m_line, f.stave, tx, tx + size.cx, TitleAbove(f, size.cy), size.cy, m_s);
        } else {
            ty = TitleBelow(f, size.cy);
        }
        const owl::TRect rect(tx, ty - size.cy / 2, tx + size.cx, ty + size.cy / 2);
        m_out.push_back(CreateDisplayObject({tx, ty}, rect, f.stave, Kind::StaveTitle, m_line, -1));
    }

    // Five spacings from the middle line; a title taller than two spacings moves out just far
    // enough to keep clear of the clef's box, which reaches four spacings from the middle line.
    [[nodiscard]] int TitleAbove(const StaveFrame& f, int cy) const {
        return std::min(f.c - 5 * m_s, f.c - 4 * m_s - cy / 2);
    }
    [[nodiscard]] int TitleBelow(const StaveFrame& f, int cy) const {
        return std::max(f.c + 5 * m_s, f.c + 4 * m_s + cy / 2);
    }

    // The opening bar line reaches up to the shown stave above; the others only when the
    // stave is joined to it.
    void Bars(const StaveFrame& f, StaveList& staves, int textHeight) {
        const auto* globals = m_song.GetGlobalList();
        if (!globals) return;
        const auto numbered = f.first ? NumberedBars(m_context, m_song, *m_line) : std::vector<NumberedBar>{};
        const auto ink = numbered.empty() ? std::vector<notation::InkBox>{}
                                          : notation::StaveInk(m_song, *m_line, f.stave, m_s);
        const auto signs = numbered.empty() ? std::vector<notation::InkBox>{}
                                            : notation::SignInk(m_song, *m_line, f.stave, m_s);
        const int crotchet = m_context.GetCrotchetDuration();
        const int start = m_line->GetStartTick();
        const int end = m_line->GetEndTick();
        const bool hasAbove = staves.HasPreviousVisibleStave(f.stave);
        const int gap = hasAbove ? staves.GetGapToPreviousStave(f.stave) : 0;
        const int joinGap = f.stave->GetJoinToLast() ? gap : 0;
        auto number = numbered.begin();
        // The line's opening line, then its bar lines: a line that continues a bar too wide for
        // the line before reaches its first bar line at that bar's end.
        for (int tick = start;;) {
            const int barLine = tick == start ? globals->BarLineFrom(start, crotchet) : tick;
            const int length = barLine > tick ? barLine - tick : globals->GetBarLengthAt(tick, crotchet);
            const int bx = m_line->TickToX(tick, static_cast<int>(MarkType::Bar));
            if (bx < 0) break;
            const int g = tick == start ? gap : joinGap;
            Add(f, {bx, f.c + 2 * m_s}, {bx - m_s / 2, f.c - 2 * m_s - g, bx + m_s / 2, f.c + 2 * m_s}, Kind::StaveBar,
                tick);
            while (number != numbered.end() && number->tick < tick) ++number;
            if (number != numbered.end() && number->tick == tick && tick != end) {
                const int ny = BarNumberBaseline(ink, bx, number->number, textHeight, f.c - 2 * m_s, m_s, signs);
                Add(f, {bx, ny}, {bx - 4 * m_s, ny - 4 * m_s, bx + 4 * m_s, ny}, Kind::BarNumber, tick);
            }
            // A bar without length would never reach the next bar line.
            if (length <= 0) break;
            tick += length;
        }
    }

private:
    // A stave's top line below the line's top, as laid out on this line.
    [[nodiscard]] int TopLineOffset(const Stave& stave) const {
        return StaveOffsetOn(*m_line, stave) + stave.GetSpaceAbove() * m_s;
    }

    void Add(const StaveFrame& f, const owl::TPoint& position, const owl::TRect& rect, int kind, int index) {
        m_out.push_back(CreateDisplayObject(position, rect, f.stave, kind, m_line, index));
    }

    zt::IContext& m_context;
    ISong& m_song;
    const std::shared_ptr<Ruler>& m_line;
    zt::DisplayObjectList& m_out;
    int m_s;
};

}  // namespace

zt::DisplayObjectList ComputeStavesInRuler(zt::IContext& context, const std::shared_ptr<Ruler>& line,
                                           const TextMeasurer& measurer) {
    zt::DisplayObjectList result;
    const auto song = context.GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    const auto* pageSize = context.GetPageSize();
    if (!line || !staves || !pageSize) return result;
    const int s = context.GetWidth();
    const int titleColumn = TitleColumnWidth(context, *staves, measurer);
    const int leftMargin = pageSize->GetMargins().left;
    const int left = leftMargin + 2 * s;
    const int endX = line->TickToX(line->GetEndTick(), zt::kInterpolatedMark);
    const int first = line->GetFirstStave() ? line->GetFirstStave()->GetNumber() : 0;
    const int last = line->GetLastStave() ? line->GetLastStave()->GetNumber() : 0;

    LineLayout layout(context, *song, line, result);
    const int numberHeight = static_cast<int>(measurer("0").cy);
    int offset = 0;
    bool firstStave = true;
    for (const auto& stave : *staves) {
        if (!stave || stave->GetNumber() < first || stave->GetNumber() > last || !staves->IsShown(*stave)) continue;
        stave->SetScreenOffset(line->GetStaveOffset(*stave).value_or(offset));
        StaveFrame frame;
        frame.stave = stave;
        frame.x = line->GetStartTick() != 0 ? left : left + titleColumn;
        frame.c = s * (stave->GetSpaceAbove() + 2) + stave->GetScreenOffset() + line->GetTop();
        frame.endX = endX;
        frame.first = firstStave;
        layout.Brace(frame, *staves);
        layout.Lines(frame);
        layout.Clef(frame);
        layout.CarriedKeySig(frame);
        layout.Title(frame, measurer, titleColumn, leftMargin);
        layout.Bars(frame, *staves, numberHeight);
        firstStave = false;
        offset += s * (stave->GetSpaceAbove() + stave->GetSpaceBelow() + 4);
    }
    return result;
}

zt::DisplayObjectList ComputeStaves(zt::IContext& context, const TextMeasurer& measurer) {
    zt::DisplayObjectList result;
    const auto* lines = context.GetPageLayout();
    const auto song = context.GetSong();
    if (!lines || !song) return result;
    bool firstLine = true;
    for (const auto& line : lines->GetLines()) {
        const auto furniture = ComputeStavesInRuler(context, line, measurer);
        result.insert(result.end(), furniture.begin(), furniture.end());
        if (!firstLine) continue;
        firstLine = false;
        // The clefs and key signatures of the page are drawn over the first line's furniture.
        const auto* staves = song->GetStaveList();
        const auto* keys = song->GetKeySigList();
        if (!staves || !keys) continue;
        // The page's key signatures and clefs by stave, found in one pass: a page of many staves
        // would otherwise go through the list once for each. Only those of the page's ticks: one
        // is drawn on a line that holds its tick, and a walk of the song's whole list for each
        // page would grow with the song.
        int pageStart = std::numeric_limits<int>::max();
        int pageEnd = std::numeric_limits<int>::min();
        for (const auto& each : lines->GetLines()) {
            pageStart = std::min(pageStart, each->GetStartTick());
            pageEnd = std::max(pageEnd, each->GetEndTick());
        }
        std::unordered_map<const void*, std::vector<std::shared_ptr<MusicObjectImpl>>> keysOf;
        keys->ForEachNearTicks(pageStart, pageEnd - 1, [&](const NoteList::Entry& entry) {
            auto* object = AsNotationObject(entry.get());
            if (!object) {
                BOOST_LOG_TRIVIAL(error) << zt::LogAt("stavelayout.cpp") << " converting to MusicObjectImpl";
                return;
            }
            if (object->GetTick() < pageStart || object->GetTick() >= pageEnd) return;
            keysOf[object->GetStave().get()].push_back(std::shared_ptr<MusicObjectImpl>(entry, object));
        });
        for (const auto& stave : *staves) {
            if (!stave || !line->ContainsStave(*stave) || !staves->IsShown(*stave)) continue;
            const auto found = keysOf.find(stave.get());
            if (found == keysOf.end()) continue;
            for (const auto& object : found->second) {
                const auto objects = object->CreateDisplayObjects();
                result.insert(result.end(), objects.begin(), objects.end());
            }
        }
    }
    return result;
}

zt::DisplayObjectList GetKeySigObjectsOfLine(zt::IContext& context, const Ruler& line) {
    zt::DisplayObjectList result;
    const auto song = context.GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    const auto* keys = song ? song->GetKeySigList() : nullptr;
    if (!staves || !keys) return result;
    for (const auto& [key, entry] : *keys) {
        const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        const auto stave = object ? object->GetStave() : nullptr;
        if (!stave || !line.ContainsStave(*stave) || !staves->IsShown(*stave)) continue;
        if (object->GetTick() < line.GetStartTick() || object->GetTick() > line.GetEndTick()) continue;
        const auto objects = object->CreateDisplayObjects();
        result.insert(result.end(), objects.begin(), objects.end());
    }
    return result;
}

namespace {

// The ticks of a beam's, tie's, slur's or tuplet's notes, first and last; none for another
// kind of object or a connector missing a note, which every page then asks itself.
std::optional<std::pair<int, int>> NoteTicks(const MusicObjectImpl& object) {
    const int kind = object.GetKind();
    if (kind == Beam::kKind) {
        const auto notes = static_cast<const Beam&>(object).GetLiveNotes();
        if (notes.empty()) return std::nullopt;
        const auto [low, high] = std::minmax_element(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
            return a->GetTick() < b->GetTick();
        });
        return std::pair{(*low)->GetTick(), (*high)->GetTick()};
    }
    if (kind == Tie::kKind || kind == Slur::kKind || kind == Triplet::kKind) {
        const auto& curve = static_cast<const TieImpl&>(object);
        const auto from = curve.GetFromNote();
        const auto to = curve.GetToNote();
        if (!from || !to) return std::nullopt;
        return std::minmax({from->GetTick(), to->GetTick()});
    }
    return std::nullopt;
}

// The extras list's connectors by the first tick of their notes, gathered once for a print job,
// or for the screen's pages until the song changes.
struct ConnectorIndex {
    struct Entry {
        int first, last;
        std::size_t order;
        std::shared_ptr<MusicObjectImpl> object;
    };
    const NoteList* list = nullptr;
    std::size_t size = 0;
    std::vector<Entry> byFirst;
    int longest = 0;
    // Objects of other kinds, and connectors that miss a note: every page asks them.
    std::vector<Entry> others;

    // What the index was gathered from: the lists' filings (a note moved to another tick is
    // filed again) and, where the song announces its changes, whether any came since (a beam
    // takes another note without a filing).
    std::uint64_t extrasFilings = 0;
    std::uint64_t noteFilings = 0;
    std::shared_ptr<std::atomic<bool>> changed;
    boost::signals2::scoped_connection watch;
    // Without announcements it holds for the print job that gathered it only.
    std::uint64_t job = 0;

    [[nodiscard]] bool Holds(const NoteList& extras, const NoteList* notes, std::uint64_t currentJob) const {
        if (list != &extras || size != static_cast<std::size_t>(extras.size())) return false;
        if (extrasFilings != extras.GetFilings() || noteFilings != (notes ? notes->GetFilings() : 0)) return false;
        if (changed && watch.connected()) return !changed->load();
        return currentJob != 0 && job == currentJob;
    }

    void Build(const NoteList& extras, const NoteList* notes, zt::INotifier* notifier, std::uint64_t currentJob) {
        list = &extras;
        size = static_cast<std::size_t>(extras.size());
        extrasFilings = extras.GetFilings();
        noteFilings = notes ? notes->GetFilings() : 0;
        job = currentJob;
        changed = std::make_shared<std::atomic<bool>>(false);
        watch = notifier ? notifier->ConnectAction([changed = changed](zt::ActionType, const auto&) { *changed = true; })
                         : boost::signals2::connection();
        byFirst.clear();
        others.clear();
        longest = 0;
        std::size_t order = 0;
        for (const auto& [key, entry] : extras) {
            auto* object = AsNotationObject(entry.get());
            if (!object) continue;
            auto shared = std::static_pointer_cast<MusicObjectImpl>(object->GetSelf());
            if (const auto ticks = NoteTicks(*object)) {
                byFirst.push_back({ticks->first, ticks->second, order++, std::move(shared)});
                longest = std::max(longest, ticks->second - ticks->first);
            } else {
                others.push_back({0, 0, order++, std::move(shared)});
            }
        }
        std::stable_sort(byFirst.begin(), byFirst.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }
    // In list order, so that the page's objects come in the order the list gives them.
    std::vector<std::shared_ptr<MusicObjectImpl>> Touching(const zt::PageTickRange& page) const {
        std::vector<const Entry*> found;
        for (const Entry& entry : others) found.push_back(&entry);
        const auto from = std::lower_bound(byFirst.begin(), byFirst.end(), page.start - longest,
                                           [](const Entry& entry, int tick) { return entry.first < tick; });
        for (auto it = from; it != byFirst.end() && it->first <= page.end; ++it) {
            if (it->last >= page.start) found.push_back(&*it);
        }
        std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
        std::vector<std::shared_ptr<MusicObjectImpl>> objects;
        objects.reserve(found.size());
        for (const Entry* entry : found) objects.push_back(entry->object);
        return objects;
    }
};

int g_connectorScopes = 0;
// Counts the print jobs: 0 outside one.
std::uint64_t g_connectorJob = 0;
std::uint64_t g_connectorJobs = 0;
ConnectorIndex g_connectorIndex;

// The connectors that may show on the page, as a copy: making display objects may touch the list.
std::vector<std::shared_ptr<MusicObjectImpl>> ExtrasForPage(zt::IContext& context, const NoteList& extras,
                                                            const NoteList* notes) {
    const auto* view = context.GetPageView();
    const zt::PageTickRange page = view ? view->GetPageTickRange() : zt::PageTickRange{};
    // A screen's page not laid out yet has no range to keep to.
    if (view && (g_connectorJob != 0 || page.end > page.start)) {
        if (!g_connectorIndex.Holds(extras, notes, g_connectorJob))
            g_connectorIndex.Build(extras, notes, context.GetNotifier(), g_connectorJob);
        return g_connectorIndex.Touching(page);
    }
    std::vector<std::shared_ptr<MusicObjectImpl>> entries;
    for (const auto& [key, entry] : extras) {
        if (auto* object = AsNotationObject(entry.get()))
            entries.push_back(std::static_pointer_cast<MusicObjectImpl>(object->GetSelf()));
    }
    return entries;
}

}  // namespace

zt::DisplayObjectList GetDisplayObjectsInRange(zt::IContext& context, int first, int last) {
    zt::DisplayObjectList result;
    const auto song = context.GetSong();
    if (!song) return result;
    const auto append = [&result](MusicObjectImpl& object) {
        const auto objects = object.CreateDisplayObjects();
        result.insert(result.end(), objects.begin(), objects.end());
    };
    if (const auto* globals = song->GetGlobalList()) {
        // A copy: making display objects may touch the list.
        std::vector<NoteList::Entry> entries;
        for (const auto& [key, entry] : *globals) entries.push_back(entry);
        for (const auto& entry : entries) {
            const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
            if (object && object->GetTick() >= first && object->GetTick() <= last) append(*object);
        }
    }
    // Track by track: the notes, then the track's texts.
    const auto* notes = song->GetNoteList();
    if (const auto* tracks = song->GetTrackList(); tracks && notes) {
        const auto* texts = song->GetTextList();
        std::vector<std::shared_ptr<Track>> shown;
        for (const auto& track : tracks->GetTracks()) {
            if (track && track->IsShownInOutput()) shown.push_back(track);
        }
        // A copy: making display objects may touch the list.
        const auto notesOf = notes->EntriesInRangeByTrack(shown, first, last);
        for (std::size_t place = 0; place < shown.size(); ++place) {
            const auto& track = shown[place];
            for (const auto& note : notesOf[place]) append(*note);
            if (!texts) continue;
            for (const auto& text : *texts) {
                // A text placed by page has no tick: its own pages decide.
                const bool inRange =
                    text && (text->GetTick() < 0 || (text->GetTick() >= first && text->GetTick() <= last));
                if (inRange && text->GetTrack() == track) {
                    append(*text);
                }
            }
        }
    }
    // Beams, ties, slurs and tuplets: each knows itself whether the page holds its notes; those
    // of a track not shown in this output go with its notes.
    const auto* lines = context.GetPageLayout();
    const auto current = lines ? lines->GetCurrentRuler() : nullptr;
    const auto* staves = song->GetStaveList();
    const auto* extras = song->GetExtrasList();
    if (current && extras && staves) {
        for (const auto& object : ExtrasForPage(context, *extras, song->GetNoteList())) {
            if (!object) continue;
            const auto stave = object->GetStave();
            if (stave && (!staves->IsShown(*stave) || !current->ContainsStave(*stave))) continue;
            const auto track = object->GetTrack();
            if (track && !track->IsShownInOutput()) continue;
            append(*object);
        }
    }
    if (const auto* markers = song->GetPlayRangeMarkers()) {
        for (const auto& marker : markers->GetSetMarkersInRange(first, last)) {
            if (marker) append(*marker);
        }
    }
    return result;
}

zt::DisplayObjectList GetHeldPartsFromBefore(zt::IContext& context, const zt::IPageLine& line, int before) {
    zt::DisplayObjectList result;
    const auto song = context.GetSong();
    const auto* global = song ? song->GetGlobalList() : nullptr;
    const auto* notes = song ? song->GetNoteList() : nullptr;
    const auto* staves = song ? song->GetStaveList() : nullptr;
    if (!global || !notes || !staves || !line.StartsInsideBar()) return result;
    const int start = line.GetStartTick();
    const int barStart = global->BarStartAt(start, song->GetCrotchetDuration());
    for (const auto& entry : notes->EntriesInTickRange(barStart, std::min(before, start) - 1)) {
        auto* note = dynamic_cast<Note*>(AsNotationObject(entry.get()));
        if (!note || note->GetEndTick() <= start) continue;
        const auto stave = note->GetStave();
        const auto track = note->GetTrack();
        if (!stave || !staves->IsShown(*stave) || (track && !track->IsShownInOutput())) continue;
        const auto parts = note->CreateHeldPartObjects(start);
        result.insert(result.end(), parts.begin(), parts.end());
    }
    return result;
}

zt::DisplayObjectList GetPageDisplayObjects(zt::IContext& context, const TextMeasurer& measurer) {
    auto result = ComputeStaves(context, measurer);
    const auto* table = context.GetBarLayoutTable();
    const auto range = table ? table->GetPageRange(context.GetPageCount()) : PageTableEntry{};
    const auto objects = GetDisplayObjectsInRange(context, range.startTick, range.endTick);
    result.insert(result.end(), objects.begin(), objects.end());
    // The notes of the page's lines draw their parts on the lines after their own; those held
    // into the page's first line from the page before draw theirs here.
    const auto* lines = context.GetPageLayout();
    if (lines && !lines->GetLines().empty()) {
        const auto& first = *lines->GetLines().front();
        const auto held = GetHeldPartsFromBefore(context, first, range.startTick);
        result.insert(result.end(), held.begin(), held.end());
        // So do the octave lines that began on a page before: their notes read an octave away.
        if (const auto song = context.GetSong()) {
            notation::ForEachRegionCarriedInto(*song, first, [&](MusicObjectImpl& region) {
                // A page of another block of staves leaves it to the pages of its stave.
                const auto stave = region.GetStave();
                if (!stave || !first.ContainsStave(*stave)) return;
                const auto parts = region.CreateDisplayObjects();
                result.insert(result.end(), parts.begin(), parts.end());
            });
        }
    }
    return result;
}

ConnectorIndexScope::ConnectorIndexScope() {
    if (g_connectorScopes++ == 0) g_connectorJob = ++g_connectorJobs;
}

ConnectorIndexScope::~ConnectorIndexScope() {
    if (--g_connectorScopes == 0) g_connectorJob = 0;
}
