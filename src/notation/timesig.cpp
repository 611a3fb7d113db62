/*
 * Draws a time signature on the staves and handles its editing, moving, adding and deleting. A
 * signature decides where bar lines fall, so moving, adding or deleting one in a song goes through
 * ChangeBarLinesFrom, which gathers the affected notes first and has them tied over the new bar
 * lines afterwards.
 */
#include "notation/timesig.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>

#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "notation/inotationeditor.h"
#include "platform/gdi/dc.h"

namespace {

constexpr char kCommonTimeGlyph = 47;
constexpr char kCutTimeGlyph = 45;

// The digits of a number drawn one by one, d apart, the group centred on x.
void DrawCentredNumber(owl::TDC& dc, int number, int x, int y, int d) {
    const std::string text = std::to_string(number);
    // For 12 with x = 100 and d = 12 the digits go to 88 and 100; a single digit goes to 94.
    int left = x - (static_cast<int>(text.size()) * d) / 2;
    for (const char digit : text) {
        dc.TextOut(left, y, &digit, 1);
        left += d;
    }
}

}  // namespace

TimeSig::TimeSig(const zt::ModelServices& services, int tick, int numerator, int denominator, bool alternateDisplay)
    : NotationObject(services, {}, {}, tick, -1, ObjectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false),
      m_numerator(numerator),
      m_denominator(denominator),
      m_alternateDisplay(alternateDisplay ? 1 : 0) {}

void TimeSig::Dump(std::ostream& out) const {
    out << std::setw(6) << m_tick << "\t"
        << "timesig\t"
        << "\t"
        << "Numerator\t" << m_numerator << "\t"
        << "Denominator\t" << m_denominator << "\n";
}

void TimeSig::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const TimeSig*>(&snapshot)) {
        m_numerator = other->m_numerator;
        m_denominator = other->m_denominator;
        m_alternateDisplay = other->m_alternateDisplay;
    }
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

void TimeSig::Activate(int, int, int) {
    auto* editor = Editor();
    if (editor && editor->EditTimeSig(Self())) RefreshPage();
}

void TimeSig::DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>&, int tick, int, int) {
    if (IsSongPlaying()) return;
    if (const auto song = LockSongAt(zt::ThisLine())) {
        // Bars change from the earlier of the old and the new tick. The minimum is taken before
        // SetTick runs, while m_tick is still the old one, so a move between 960 and 1920 starts
        // at 960 in either direction.
        ChangeBarLinesFrom(*song, std::min(tick, m_tick), [&] { SetTick(tick); });
    } else {
        SetTick(tick);
    }
    RefreshPage();
}

void TimeSig::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>& stave,
                            bool) {
    const auto line = FindLine(tick);
    auto* view = PageView();
    if (!line || !view || !stave) return;
    const int s = Spacing();
    const int x = GetXPosition(tick);
    // Unlike a tempo mark, the outline follows the stave under the pointer: it is centred on that
    // stave's height and starts at the x of the tick.
    const int y = StaveYOnLine(*line, *stave);
    view->DrawXorRect(dc, {x, y - 2 * s}, {x + 2 * s, y + 2 * s});
}

void TimeSig::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>&, int tick, int) {
    if (IsSongPlaying()) return;
    const auto song = LockSongAt(zt::ThisLine());
    if (!song) return;
    auto timeSig = CreateTimeSig(Services(), tick, m_numerator, m_denominator, IsAlternateDisplay());
    // 0/0 asks for its values; so does a signature of no meaning (the palette's before any
    // choice is -1/-1), which would break every bar count after it.
    if (m_numerator <= 0 || m_denominator <= 0) {
        auto* editor = Editor();
        // The dialog edits the new signature, not this one. With no editor, or when the edit is
        // refused, the method leaves before an operation is started and the song stays as it was.
        if (!editor || !editor->EditTimeSig(timeSig)) return;
    }
    song->StartNewOperation(OperationName(zt::NotationOperation::Add));
    ChangeBarLinesFrom(*song, tick, [&] { timeSig->AddToSongList(2); });
    RefreshPage();
}

int TimeSig::GetXPosition(int tick) const {
    return BarOrTickX(tick);
}

owl::TRect TimeSig::GetBoundingRect() const {
    const int s = Spacing();
    // One number above 9 widens the box for both: with a spacing of 10, 12/8 gets 40 units and 3/4
    // gets 20, half on each side of x because the numbers are centred there.
    const int w = std::max(m_numerator, m_denominator) > 9 ? s * 4 : s * 2;
    return {-(w / 2), -2 * s, w - w / 2, 2 * s};
}

void TimeSig::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const int s = Spacing();
    const bool common = m_numerator == 4 && m_denominator == 4;
    const bool cut = m_numerator == 2 && m_denominator == 2;
    // The single glyph serves 4/4 and 2/2 only; other signatures draw their figures even with
    // alternate display on.
    if (IsAlternateDisplay() && (common || cut)) {
        const char glyph = common ? kCommonTimeGlyph : kCutTimeGlyph;
        dc.TextOut(x, y + 2 * s, &glyph, 1);
    } else {
        const int d = (s * 6) / 5;
        DrawCentredNumber(dc, m_numerator, x, y, d);
        DrawCentredNumber(dc, m_denominator, x, y + 2 * s, d);
    }
    // Display items of another kind get the signature without a handle.
    if (item.GetKind() == GetDisplayObjectType()) DrawSelectionHandle(dc, x, y);
}

zt::DisplayObjectList TimeSig::CreateDisplayObjects() {
    const auto line = FindLine(m_tick);
    // The lock serves only as a test that the song is still there; its result is not kept.
    if (!line || !LockSongAt(zt::ThisLine())) return {};
    int x = line->TickToX(m_tick, zt::kTimeSigMark);
    // A negative x means the line has no place for a signature at this tick, so an interpolated
    // one is tried.
    if (x < 0) x = line->TickToX(m_tick, zt::kInterpolatedMark);
    return PlaceOnEveryStave(line, x);
}

void ChangeBarLinesFrom(ISong& song, int tick, const std::function<void()>& change) {
    // Must come before change(): the notes are picked by the bars as they stand, and those same
    // notes are tied once the bar lines have moved.
    const auto notes = song.NotesWithinBarsFrom(tick);
    change();
    song.TieOverBarLinesOf(notes);
}

void DeleteSelectedObjects(ISong& song, zt::ISelectList& selection) {
    // The earliest selected signature sets where bars begin to change: with signatures at 3840 and
    // 960 it is 960. It is found before the deletion, while the selection still holds them. With
    // none selected, the objects are deleted without touching any ties.
    std::optional<int> first;
    for (const auto& entry : selection) {
        const auto* timeSig = dynamic_cast<const TimeSig*>(entry.get());
        if (timeSig && (!first || timeSig->GetTick() < *first)) first = timeSig->GetTick();
    }
    if (!first) {
        selection.DeleteObjects();
        return;
    }
    ChangeBarLinesFrom(song, *first, [&] { selection.DeleteObjects(); });
}

std::shared_ptr<TimeSig> CreateTimeSig(const zt::ModelServices& services, int tick, int numerator, int denominator,
                                       bool alternateDisplay) {
    return std::make_shared<TimeSig>(services, tick, numerator, denominator, alternateDisplay);
}
