#include "notes/tie.h"

#include <algorithm>

#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "notes/note.h"

owl::TPoint CurveEndAtHead(const zt::ITieable& note, int flip, int width, int horizontalScale) {
    int x = note.GetX();
    // A voice set aside from another one's head takes its curves along.
    if (const auto* shifted = dynamic_cast<const Note*>(&note)) x += shifted->GetVoiceShift();
    if (note.IsHeadFlipped()) x += note.HasTail() ? horizontalScale : -horizontalScale;
    const int y = note.GetY();
    return {x, flip == 1 ? y - width / 2 : y + width / 2};
}

namespace {

// Whether a curve whose end stands at that height runs into the stem, its ink a fifth of a
// spacing thick there.
bool MeetsStem(const Note::StemInk& stem, int y, int spacing) {
    const int thickness = spacing / 5;
    return y + thickness >= stem.top && y - thickness <= stem.bottom;
}

// Whether a curve bending up from its end at that point runs into the flag: its ink a fifth of
// a spacing thick there, rising a tenth of a spacing more under the flag's tip.
bool MeetsFlag(const Note::FlagInk& flag, owl::TPoint end, int spacing) {
    return end.x < flag.right && end.y - spacing / 5 - spacing / 10 <= flag.bottom;
}

// The left side of the signs before the last note's chord that a curve ending at that height
// meets: its ink runs from the end a fifth of a spacing thick and bends away from it, by a
// spacing at the most beside the signs.
std::optional<int> SignsLeft(const std::vector<Note::SignInk>& signs, int y, int height, int spacing) {
    const int thickness = spacing / 5;
    const int bend = std::clamp(height, -spacing, spacing);
    const int top = std::min(y, y + bend) - thickness;
    const int bottom = std::max(y, y + bend) + thickness;
    std::optional<int> left;
    for (const auto& sign : signs) {
        if (sign.top > bottom || sign.bottom < top) continue;
        left = std::min(left.value_or(sign.left), sign.left);
    }
    return left;
}

}  // namespace

std::pair<owl::TPoint, owl::TPoint> CurveEndsClearOfInk(owl::TPoint start, const zt::ITieable& from, owl::TPoint end,
                                                        const zt::ITieable& to, int spacing, int height,
                                                        bool clearStems, bool oneLine) {
    const auto* first = dynamic_cast<const Note*>(&from);
    const auto* last = dynamic_cast<const Note*>(&to);
    if (!first || !last || (oneLine && end.x <= start.x)) return {start, end};
    const auto firstInk = first->GetSideInk();
    const auto lastInk = last->GetSideInk();
    owl::TPoint clearStart = start;
    owl::TPoint clearEnd = end;
    const int gap = spacing / 4;
    if (const auto dots = firstInk.dotsRight) clearStart.x = std::max(start.x, *dots + gap);
    if (const auto sign = SignsLeft(lastInk.signs, end.y, height, spacing)) clearEnd.x = std::min(end.x, *sign - gap);
    // A tie whose end would cross the stem of its chord (an up stem at the right of the first
    // heads, a down stem at the left of the last) runs between the chords instead, from past
    // the first chord's heads and stem to before the last's, as engravers tie chords.
    const auto firstStem = firstInk.stem;
    const auto lastStem = lastInk.stem;
    const bool pastFirstStem = clearStems && firstStem && firstStem->x > start.x && MeetsStem(*firstStem, start.y, spacing);
    const bool beforeLastStem = clearStems && lastStem && lastStem->x < end.x && MeetsStem(*lastStem, end.y, spacing);
    if (pastFirstStem) clearStart.x = std::max(clearStart.x, firstStem->x + gap);
    if (beforeLastStem) clearEnd.x = std::min(clearEnd.x, lastStem->x - gap);
    // A tie over a head right of an upward stem would start under the flag hanging from it,
    // which the shorter values bring down to their heads: it starts past the flag's tip.
    if (clearStems && firstStem && firstInk.flag && height < 0 && start.x > firstStem->x &&
        MeetsFlag(*firstInk.flag, start, spacing)) {
        clearStart.x = std::max(clearStart.x, firstInk.flag->right + gap);
    }
    // Across a line break each line's half keeps clear of its own note alone: where the other
    // half stands depends on which lines are laid out.
    const bool betweenChords = pastFirstStem || beforeLastStem;
    if (oneLine ? betweenChords : pastFirstStem) clearStart.x = std::max(clearStart.x, firstInk.headRight + gap);
    if (oneLine ? betweenChords : beforeLastStem) clearEnd.x = std::min(clearEnd.x, lastInk.headLeft - gap);
    if (!oneLine) return {clearStart, clearEnd};
    // A tie between two chords close together may be as short as half a spacing; a curve
    // shorter than that would read as a dash, and runs from head to head instead.
    if (clearEnd.x - clearStart.x < (betweenChords ? spacing / 2 : spacing)) return {start, end};
    return {clearStart, clearEnd};
}

std::string Tie::FlipName() {
    return LoadResString(zt::ids::kFlipTieString);
}

std::string Tie::EditName() {
    return LoadResString(zt::ids::kEditTieString);
}

owl::TPoint Tie::CurveEnd(const zt::ITieable& note, int flip, int width, int horizontalScale, bool) {
    return CurveEndAtHead(note, flip, width, horizontalScale);
}

std::shared_ptr<Tie> CreateTie(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                               const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                               const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                               int endExtension, int curvature) {
    return Tie::Create(services, track, stave, fromNote, toNote, flip, startExtension, endExtension, curvature);
}
