#include "notation/verticalclearance.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "notation/lyric.h"
#include "notation/ornament.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/track.h"

namespace notation {

namespace {

constexpr int kFirstDynamicGlyph = 161;
constexpr int kLastDynamicGlyph = 171;

// The objects of the stave on the line, of every track shown, in order. The line's end tick
// is the first tick of the next line.
template <typename Visit>
void ForEachOnStave(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave, Visit visit) {
    const auto* list = song.GetNoteList();
    if (!list || !stave) return;
    const int first = line.GetStartTick();
    const int end = line.GetEndTick();
    list->ForEachNearTicks(first, end - 1, [&](const NoteList::Entry& entry) {
        auto* object = dynamic_cast<MusicObjectImpl*>(entry.get());
        if (!object || object->GetTick() < first || object->GetTick() >= end) return;
        if (object->GetStave() != stave) return;
        if (const auto track = object->GetTrack(); track && !track->IsShownInOutput()) return;
        visit(*object);
    });
}

InkBox Unite(const InkBox& a, const InkBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The head with its ledger lines, and the stem to its end, where a beam may lie.
void AddNoteInk(const MusicObjectImpl& note, int s, std::vector<InkBox>& ink) {
    const int x = note.GetX();
    const int y = note.GetY();
    if (x < 0 || y < 0) return;
    InkBox box{x - s / 3, y - s / 2, x + 5 * s / 3, y + s / 2};
    const int stemEnd = note.GetStemEndY(false);
    if (stemEnd > y) box.bottom = std::max(box.bottom, stemEnd + s / 2);
    if (stemEnd >= 0 && stemEnd < y) box.top = std::min(box.top, stemEnd - s / 2);
    ink.push_back(box);
}

// A slur from the note: the rectangle of its ends and its crown on this line.
void AddSlurInk(const std::shared_ptr<zt::ITieable>& slur, const zt::IPageLine& line, int s, std::vector<InkBox>& ink) {
    if (!slur) return;
    std::optional<InkBox> box;
    for (const auto& piece : slur->CreateDisplayObjects()) {
        const int kind = piece ? piece->GetKind() : 0;
        if (kind != zt::DisplayObjectType::Tie && kind != zt::DisplayObjectType::TieLeft &&
            kind != zt::DisplayObjectType::TieRight)
            continue;
        if (piece->GetLineRuler().get() != &line) continue;
        const auto at = piece->GetPosition();
        const InkBox point{at.x, at.y - s / 4, at.x, at.y + s / 4};
        box = box ? Unite(*box, point) : point;
    }
    if (box) ink.push_back(*box);
}

SignExtent DynamicExtent(const Ornament& dynamic, int s) {
    const int x = dynamic.GetX() + dynamic.GetXOffset();
    const auto rect = dynamic.GetBoundingRect();
    // The letters reach about one and a half spacings above the baseline, a p half one below.
    return {x + rect.left + s / 2, x + rect.right - s / 2, 3 * s / 2, s / 2, dynamic.GetY()};
}

SignExtent LyricExtent(const Lyric& lyric, int s) {
    const int x = lyric.GetX() + lyric.GetXOffset();
    const auto rect = lyric.GetBoundingRect();
    // The rectangle holds a spacing of room each side and the font's whole cell above the
    // baseline; capitals and ascenders reach three fifths of the cell up, descenders a quarter down.
    const int cell = -rect.top;
    return {x + rect.left + s, x + rect.right - s, 3 * cell / 5, cell / 4, lyric.GetY()};
}

InkBox BoxAt(const SignExtent& sign, int y) {
    return {sign.left, y - sign.ascent, sign.right, y + sign.descent};
}

// The room kept between a sign and the music, and between rows of signs.
int GapOf(int s) {
    return s / 3;
}

}  // namespace

std::vector<InkBox> MusicInk(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave,
                             int spacing) {
    std::vector<InkBox> ink;
    ForEachOnStave(song, line, stave, [&](MusicObjectImpl& object) {
        if (!object.IsNoteLike()) return;
        AddNoteInk(object, spacing, ink);
        AddSlurInk(object.GetSlurRight(), line, spacing, ink);
    });
    return ink;
}

int ClearedBaseline(std::span<const InkBox> ink, const SignExtent& sign, bool below, int gap) {
    int y = sign.y;
    for (const auto& box : ink) {
        if (box.right <= sign.left || box.left >= sign.right) continue;
        y = below ? std::max(y, box.bottom + gap + sign.ascent) : std::min(y, box.top - gap - sign.descent);
    }
    return y;
}

bool IsDynamicGlyph(int glyph) {
    return glyph >= kFirstDynamicGlyph && glyph <= kLastDynamicGlyph;
}

int DynamicBaseline(const Ornament& dynamic, int spacing) {
    const int y = dynamic.GetY();
    const auto song = dynamic.Services().song.lock();
    auto* view = dynamic.Services().context ? dynamic.Services().context->GetPageView() : nullptr;
    const auto line = view ? view->FindLine(dynamic.GetTick()) : nullptr;
    if (y < 0 || !song || !line) return y;
    const auto ink = MusicInk(*song, *line, dynamic.GetStave(), spacing);
    return ClearedBaseline(ink, DynamicExtent(dynamic, spacing), StandsBelow(dynamic.GetTone()), GapOf(spacing));
}

int LyricBaseline(const Lyric& lyric, int spacing) {
    const int y = lyric.GetY();
    const auto song = lyric.Services().song.lock();
    auto* view = lyric.Services().context ? lyric.Services().context->GetPageView() : nullptr;
    const auto line = view ? view->FindLine(lyric.GetTick()) : nullptr;
    if (y < 0 || !song || !line) return y;
    const auto stave = lyric.GetStave();
    const bool below = StandsBelow(lyric.GetTone());
    const int gap = GapOf(spacing);
    auto ink = MusicInk(*song, *line, stave, spacing);

    // The dynamics on the lyric's side first, then the rows of lyrics from the stave outwards.
    std::vector<InkBox> dynamics;
    std::map<int, std::vector<SignExtent>> rows;
    ForEachOnStave(*song, *line, stave, [&](MusicObjectImpl& object) {
        if (StandsBelow(object.GetTone()) != below) return;
        if (const auto* dynamic = dynamic_cast<const Ornament*>(&object); dynamic && IsDynamicGlyph(dynamic->GetGlyph())) {
            const auto sign = DynamicExtent(*dynamic, spacing);
            if (sign.y >= 0) dynamics.push_back(BoxAt(sign, ClearedBaseline(ink, sign, below, gap)));
            return;
        }
        const auto* other = dynamic_cast<const Lyric*>(&object);
        // Only the rows between the lyric's and the stave push it away.
        const bool fartherOut = below ? other && other->GetTone() < lyric.GetTone() : other && other->GetTone() > lyric.GetTone();
        if (!other || fartherOut) return;
        if (const auto sign = LyricExtent(*other, spacing); sign.y >= 0) rows[other->GetTone()].push_back(sign);
    });
    ink.insert(ink.end(), dynamics.begin(), dynamics.end());

    const auto place = [&](const std::vector<SignExtent>& row) {
        int rowY = row.front().y;
        for (const auto& sign : row) {
            const int cleared = ClearedBaseline(ink, sign, below, gap);
            rowY = below ? std::max(rowY, cleared) : std::min(rowY, cleared);
        }
        for (const auto& sign : row) ink.push_back(BoxAt(sign, rowY));
        return rowY;
    };
    // Below the stave the rows nearer it have the higher display pitches; above it the lower.
    if (below) {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            const int rowY = place(row->second);
            if (row->first == lyric.GetTone()) return rowY;
        }
    } else {
        for (const auto& [tone, row] : rows) {
            const int rowY = place(row);
            if (tone == lyric.GetTone()) return rowY;
        }
    }
    return y;
}

bool MovesClearedSigns(const MusicObjectImpl& object) {
    const auto isClearedSign = [](const MusicObjectImpl& sign) {
        if (dynamic_cast<const Lyric*>(&sign)) return true;
        const auto* ornament = dynamic_cast<const Ornament*>(&sign);
        return ornament && IsDynamicGlyph(ornament->GetGlyph());
    };
    if (isClearedSign(object)) return true;
    if (!object.IsNoteLike()) return false;
    const auto song = object.Services().song.lock();
    auto* view = object.Services().context ? object.Services().context->GetPageView() : nullptr;
    const auto line = view ? view->FindLine(object.GetTick()) : nullptr;
    if (!song || !line) return false;
    bool found = false;
    ForEachOnStave(*song, *line, object.GetStave(), [&](MusicObjectImpl& other) { found = found || isClearedSign(other); });
    return found;
}

}  // namespace notation
