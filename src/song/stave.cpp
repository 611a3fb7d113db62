/*
 * Draws a stave's parts, carries out its edits and ties it to the undo records and the song's
 * stave list. Draw receives one display item at a time and picks a helper by the item's kind. The
 * song, page view and editor are looked up on use, and where one is absent the method does nothing
 * or falls back on a default. Methods that pass the stave on need it to be owned by a shared_ptr.
 * The setters go through Change, while a drag writes the screen offset directly. A clef offset
 * found during a print job is kept for later ticks of the same job.
 */
#include "song/stave.h"

#include <array>
#include <cmath>
#include <optional>
#include <ostream>

#include <boost/log/trivial.hpp>

#include "core/cleftype.h"
#include "core/displaysettings.h"
#include "core/font.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "core/songlayoutsettings.h"
#include "core/steadysong.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "song/displayobjecttype.h"
#include "song/globallist.h"
#include "song/istaveeditor.h"
#include "song/keysiglist.h"
#include "song/stavelist.h"

namespace {

// Characters of the music font.
constexpr char kClefGlyphs[] = {'G', 'F', 'C', 'D', 'B'};
constexpr char kBracketTopGlyph = static_cast<char>(0xB6);
constexpr char kBracketBottomGlyph = static_cast<char>(0xB7);

// Uses whatever font the device context holds, so the music font must already be selected; the
// glyph codes mean something else in a text font.
void DrawMusicChar(owl::TDC& dc, int x, int y, char glyph) {
    dc.TextOut(x, y, &glyph, 1);
}

// The stave-title font of the context at a character height in page units.
std::optional<LOGFONTA> StaveTitleFont(const zt::IContext& context) {
    const auto* font = dynamic_cast<const zt::Font*>(context.GetStaveTitleFont());
    // Without a usable font the callers draw no text at all rather than text in a wrong font.
    if (!font) return std::nullopt;
    LOGFONTA description = font->GetLogFont();
    // Scaling keeps the sign, which matters: GDI reads a negative lfHeight as character height and
    // a positive one as cell height.
    description.lfHeight = static_cast<LONG>(std::lround(description.lfHeight * zt::kPointsToPageUnits));
    return description;
}

}  // namespace

Stave::Stave(const zt::ModelServices& services, const Layout& layout, const std::string& title, int number,
             bool visible, bool printable)
    : MusicObjectImpl(services, {}, {}, -1, -1, ObjectType, NoteFlags{1, visible, printable, true}, false, 0, 0, 0, 0,
                      0, {}, false),
      m_number(number),
      m_layout(layout),
      m_title(title) {}

// The mark and the kept clef are left out of the list, so they start from their defaults. A new
// field that undo must bring back belongs here and in RestoreBaseUndoData.
Stave::Stave(const Stave& other)
    : MusicObjectImpl(other),
      m_number(other.m_number),
      m_layout(other.m_layout),
      m_screenOffset(other.m_screenOffset),
      m_title(other.m_title) {}

// Staves should be made this way or by another shared_ptr: undo, listing, dropping and clef lookup
// take the owner from weak_from_this, which is empty for a stave on the stack.
std::shared_ptr<Stave> MakeStave(const zt::ModelServices& services, const Stave::Layout& layout,
                                 const std::string& title, int number, bool visible, bool printable) {
    return std::make_shared<Stave>(services, layout, title, number, visible, printable);
}

// The result may be empty and has to be tested by the caller. While held it keeps the song alive;
// the line argument serves only the log message.
std::shared_ptr<ISong> Stave::LockStaveSong(int line) const {
    auto song = m_services->song.lock();
    if (!song) BOOST_LOG_TRIVIAL(error) << zt::LogAt("stave.cpp", line) << " attempting to lock song";
    return song;
}

// Setters

void Stave::SetNumber(int number) {
    // Like the setters below, this hands field and new value to Change instead of assigning.
    // SetNumberUnrecorded and SetScreenOffset are the ones that write straight to the field.
    Change(m_number, static_cast<std::int32_t>(number));
}
void Stave::SetStaveType(int type) {
    Change(m_layout.staveType, static_cast<std::int32_t>(type));
}
void Stave::SetSpaceAbove(int space) {
    Change(m_layout.spaceAbove, static_cast<std::int32_t>(space));
}
void Stave::SetSpaceBelow(int space) {
    Change(m_layout.spaceBelow, static_cast<std::int32_t>(space));
}
void Stave::SetTitle(const std::string& title) {
    Change(m_title, title);
}
void Stave::SetJoinToLast(bool join) {
    Change(m_layout.joinToLast, join);
}
void Stave::SetBraceToLast(bool brace) {
    Change(m_layout.braceToLast, brace);
}
void Stave::SetBraceType(int type) {
    Change(m_layout.braceType, static_cast<std::int32_t>(type));
}
void Stave::SetHideClef(bool hide) {
    Change(m_layout.hideClef, hide);
}
void Stave::SetHideBarLines(bool hide) {
    Change(m_layout.hideBarLines, hide);
}

zt::SortKey Stave::GetSortKey() const {
    return static_cast<zt::SortKey>(static_cast<std::int64_t>(m_number));
}

// Not a strict ordering: two staves numbered 2 each come before the other, so this can't serve as
// the comparison for std::sort. An object that is no stave gives false.
bool Stave::IsBefore(const zt::IPersistable& other) const {
    const auto* that = dynamic_cast<const Stave*>(&other);
    return that && m_number <= that->m_number;
}

// IsBefore already accepts equal numbers, so nothing needs adding here.
bool Stave::IsBeforeOrSame(const zt::IPersistable& other) const {
    return IsBefore(other);
}

void Stave::Dump(std::ostream& out) const {
    if (!m_services->context || m_services->context->GetDumpMode() != 2) return;
    const int type = zt::ClefCode(zt::ClefTypeOf(m_layout.staveType));
    out << GetClassName() << "\n{\n"
        << "Title : " << m_title << "\n"
        << "Number : " << m_number << ", "
        << " Stave type : " << type << ", "
        << " Space above : " << m_layout.spaceAbove << ", below : " << m_layout.spaceBelow << "\n"
        << "Join to last : " << (m_layout.joinToLast ? "yes" : "no") << ", "
        << " Brace to last : " << (m_layout.braceToLast ? "yes" : "no") << ", "
        << " Brace type : " << (m_layout.braceType == 1 ? 1 : 0) << ", Screen offset : " << m_screenOffset << "\n\n}\n";
}

// Clefs

int Stave::ClefTypeOffset(int clefType) {
    // The code is tested before it is converted, so ClefTypeOf sees only numbers that are clef
    // codes.
    return zt::IsClefCode(clefType) ? zt::ClefOffset(zt::ClefTypeOf(clefType)) : 0;
}

// Tries the kept span first, then the song's key signature list, and last the stave's own type.
// The method is const but may write m_kept, which is mutable.
int Stave::GetClefOffsetAt(int tick) const {
    constexpr int kTrebleOffset = zt::ClefOffset(zt::ClefType::Treble);
    if (tick == -1) return kTrebleOffset;
    // Within a print job the song stands still: the clef found last holds until the next one.
    if (const KeptClef& kept = m_kept.clef;
        kept.job != 0 && kept.job == zt::SteadySongJob() && tick >= kept.from && tick < kept.to) {
        // The span is half open: one kept from 480 to 960 answers for 480 and 959, while 960 leads
        // to a new lookup. Job 0 means no print job, so the empty slot a stave starts with never
        // matches.
        return kept.offset;
    }
    auto song = LockStaveSong(767);
    if (!song) return kTrebleOffset;
    const auto* keys = song->GetKeySigList();
    // An empty stave would match the clefs of every stave.
    const auto self =
        std::static_pointer_cast<Stave>(std::const_pointer_cast<MusicObjectImpl>(weak_from_this().lock()));
    // With no list to ask, or no owner to ask for, the stave's own type stands in for a clef
    // change.
    if (!keys || !self) return ClefTypeOffset(m_layout.staveType);
    const std::uint64_t job = zt::SteadySongJob();
    // Outside a print job clefs can change between two calls, so the answer is worked out afresh
    // and not kept.
    if (job == 0) return ClefTypeOffset(keys->GetClefTypeAt(tick, self).value_or(m_layout.staveType));
    const auto span = keys->GetClefSpanAt(tick, self);
    // An empty type means that no clef was found for the span, and the stave's own type holds
    // there. That fallback is kept along with the span.
    m_kept.clef = {job, span.from, span.to, ClefTypeOffset(span.type.value_or(m_layout.staveType))};
    return m_kept.clef.offset;
}

// Undo

void Stave::BuildUndoObject() {
    // Has to run before the change, since the copy takes the values as they stand. A stave with id
    // 0 is not recorded.
    if (!m_services->undoManager || !m_services->undoManager->IsEnabled() || GetId() == 0) return;
    const int operation = m_services->undoManager->GetOperationNumber();
    // One snapshot per operation is enough: a second would hold a state from halfway through it.
    if (IsInUndoOperation(operation)) return;
    auto self = weak_from_this().lock();
    if (!self) return;
    auto copy = std::make_shared<Stave>(*this);
    // The snapshot is stored unselected, whatever the stave's selection is now.
    copy->StoreSelected(false);
    m_services->undoManager->GetUndo().AddChanged(std::static_pointer_cast<zt::IUndoable>(self), SavedCopy{copy});
    m_undoOperation = operation;
}

std::shared_ptr<zt::IUndoable> Stave::CreateUndoCopy() const {
    return std::make_shared<Stave>(*this);
}

// Takes back the same four fields the copy constructor copies, after the base class has restored
// its own. The mark and the kept clef stay as they are.
void Stave::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    const auto* that = dynamic_cast<const Stave*>(&snapshot);
    if (!that) return;
    m_number = that->m_number;
    m_layout = that->m_layout;
    m_screenOffset = that->m_screenOffset;
    m_title = that->m_title;
}

void Stave::RestoreUndoData(const zt::IUndoable& snapshot) {
    // Only the stave's own snapshots come here; anything else is left alone.
    const auto* that = dynamic_cast<const Stave*>(&snapshot);
    if (!that) return;
    // Compared before the restore, which overwrites m_number and would make the two always equal.
    const bool moved = that->m_number != m_number;
    RestoreBaseUndoData(*that);
    // The list takes the restored order; renumbering here would undo the other staves' undo.
    if (moved) {
        auto song = LockStaveSong(153);
        if (song && song->GetStaveList()) song->GetStaveList()->SortStaves();
    }
    // The stamp is set one behind the current operation, for example 6 during operation 7, so that
    // the restored stave does not pass as already recorded in it.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
    // Comes last, so that listeners find the fields restored and the list sorted.
    if (m_services->notifier) m_services->notifier->FireEvent(zt::StaveListChanged);
}

// The stave list

bool Stave::IsInSongList() const {
    // The list is asked by title and not by object, so a stave that shares its title with a listed
    // one also counts as listed.
    auto song = LockStaveSong(827);
    if (!song || !song->GetStaveList()) return false;
    return song->GetStaveList()->FindStaveByName(m_title) != nullptr;
}

void Stave::AddToSongList(int) {
    auto song = LockStaveSong(838);
    auto self = std::static_pointer_cast<Stave>(weak_from_this().lock());
    if (!song || !self || !song->GetStaveList()) return;
    // Recorded before the list renumbers, so that undo puts the numbers back before it takes
    // the stave out, and redo adds it before renumbering again.
    if (m_services->undoManager && m_services->undoManager->IsEnabled()) {
        // A stave already recorded in this operation gets no second entry, but it is still added
        // to the list below.
        if (!IsInUndoOperation(m_services->undoManager->GetOperationNumber())) {
            m_services->undoManager->GetUndo().AddAdded(self);
        }
    }
    song->GetStaveList()->AddStave(self);
}

// The removal is recorded while the stave is still listed. The local shared_ptr keeps the stave
// alive until the method ends, even if the list held the last other reference.
void Stave::RemoveFromSongList(int) {
    auto song = LockStaveSong(855);
    auto self = std::static_pointer_cast<Stave>(weak_from_this().lock());
    if (!song || !self || !song->GetStaveList()) return;
    if (m_services->undoManager && m_services->undoManager->IsEnabled())
        m_services->undoManager->GetUndo().AddRemoved(self);
    song->GetStaveList()->RemoveStave(self);
}

void Stave::SelectAllObjects() {
    auto song = LockStaveSong(816);
    auto self = std::static_pointer_cast<Stave>(weak_from_this().lock());
    if (song && self) song->SelectObjectsOnStave(self);
}

// Page editing

void Stave::Activate(int, int, int partKind) {
    auto* context = GetContext();
    auto* editor = context ? context->GetStaveEditor() : nullptr;
    auto self = std::static_pointer_cast<Stave>(weak_from_this().lock());
    if (!editor || !self) return;
    if (partKind == zt::DisplayObjectType::Stave) {
        (void)editor->EditStave(self);
    } else if (partKind == zt::DisplayObjectType::StaveTitle) {
        (void)editor->EditStaveTitles(self);
    }
}

void Stave::EditPart(int x, int y, int partKind) {
    Activate(x, y, partKind);
}

// Showing the handle also makes this the song's current stave.
void Stave::DrawHandleAt(int x, int y, int displayKind) {
    MusicObjectImpl::DrawHandleAt(x, y, displayKind);
    auto song = LockStaveSong(415);
    auto self = std::static_pointer_cast<Stave>(weak_from_this().lock());
    if (song && self && song->GetStaveList()) song->GetStaveList()->SetCurrentStave(self);
}

// Only opens the undo operation; the stave itself is shifted in DropAt.
void Stave::MoveTo(const owl::TPoint&, int) {
    auto song = LockStaveSong(460);
    if (song) song->StartNewOperation(LoadResString(zt::ids::kMoveStaveString));
}

void Stave::DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>&, int, int,
                   int partKind) {
    // A drop during playback is ignored, as is one of any part but the stave itself, such as its
    // title.
    if (m_services->context && m_services->context->IsPlayBusy()) return;
    if (partKind != zt::DisplayObjectType::Stave) return;
    auto song = LockStaveSong(483);
    auto self = std::static_pointer_cast<Stave>(weak_from_this().lock());
    auto* view = PageView();
    if (!song || !self || !view) return;
    const int moved = to.y - from.y;
    // The target is the offset before the drag plus the distance: at 1200, a drag from y 3000 to
    // 3150 asks for 1350. Adding to m_screenOffset first would count the 150 twice.
    view->MoveStaveToY(self, m_screenOffset + moved);
    m_screenOffset += moved;
    if (m_services->notifier) m_services->notifier->FireEvent(zt::StaveListChanged);
}

void Stave::DrawDragImage(owl::TDC&, const owl::TPoint& point, int, int, const std::shared_ptr<Stave>&, bool erase) {
    if (erase) return;
    if (auto* view = PageView()) view->DrawXorHorizontalGuide(point.y);
}

void Stave::DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                        bool erase) {
    DrawDragImage(dc, point, tick, tone, stave, erase);
}

// Draws handles, despite its name. Kinds from 1000 up are passed over, among them the title with
// its 1050.
void Stave::InvalidateAt(owl::TDC& dc) {
    if (auto* view = PageView()) {
        view->ForEachDisplayItem([&](const zt::IDisplayItem& item) {
            if (item.GetKind() >= 1000 || item.GetObject().get() != this) return;
            view->DrawHandle(dc, item.GetPosition().x, item.GetPosition().y, true);
        });
    }
    m_handleShown = 1;
}

// The filter must stay the same as in InvalidateAt, or some handles would be left on the page.
void Stave::EraseAt(owl::TDC& dc) {
    if (auto* view = PageView()) {
        view->ForEachDisplayItem([&](const zt::IDisplayItem& item) {
            if (item.GetKind() >= 1000 || item.GetObject().get() != this) return;
            view->InvalidateAround(dc, item.GetPosition().x, item.GetPosition().y);
        });
    }
    m_handleShown = 0;
}

// Drawing

void Stave::Draw(owl::TDC& dc, int, int, const zt::IDisplayItem& item) {
    // The helpers below use the context without testing it again, so this test covers them all.
    if (!m_services->context) return;
    // A metafile starts without the page's music font.
    std::optional<owl::TFont> musicFont;
    // Declared after the font so that it is destroyed first: the old font is selected again before
    // this one is deleted. For other targets both stay empty and the font already in the device
    // context is used.
    std::optional<owl::TSelectGuard<HFONT>> musicFontGuard;
    auto* view = PageView();
    if (m_services->context->GetDrawTarget() == zt::kMetafileTarget && view) {
        musicFont.emplace(view->GetMusicFont());
        musicFontGuard.emplace(dc, static_cast<HFONT>(*musicFont));
    }
    const int kind = item.GetKind();
    if (kind == zt::DisplayObjectType::Stave) {
        DrawLines(dc, item);
    } else if (kind == zt::DisplayObjectType::StaveTitle) {
        DrawTitle(dc, item);
    } else if (kind == zt::DisplayObjectType::StaveClef ||
               (kind >= zt::kFirstLineClefKind && kind <= zt::kLastLineClefKind)) {
        DrawClef(dc, item);
    } else if (kind == zt::DisplayObjectType::StaveBrace) {
        // The layout makes one kind of item for both signs; the brace type decides which is drawn.
        if (m_layout.braceType == 0) {
            DrawBrace(dc, item);
        } else {
            DrawBracket(dc, item);
        }
    } else if (kind == zt::DisplayObjectType::StaveBar) {
        DrawBarLine(dc, item);
    } else if (kind == zt::DisplayObjectType::BarNumber) {
        DrawBarNumber(dc, item);
    }
}

void Stave::DrawLines(owl::TDC& dc, const zt::IDisplayItem& item) {
    const int s = m_services->context->GetWidth();
    const int thickness = DisplaySettingsOf(m_services->context).StaveLineThickness * 5;
    const auto rect = item.GetRect();
    const int py = item.GetPosition().y;
    {
        // The block ends the pen's selection before the handles are drawn further down. Within it
        // the guard goes before the pen, so the pen is no longer selected when deleted.
        owl::TPen pen(owl::TColor::Black, thickness);
        owl::TSelectGuard<HPEN> penGuard(dc, static_cast<HPEN>(pen));
        // The five lines in one call: a printed page writes them as one path with one pen,
        // not five (each a path and a stroke of its own); elsewhere each is drawn as LineTo
        // draws it.
        std::array<owl::TPoint, 10> ends;
        std::size_t end = 0;
        // The item's y is the middle line and s the distance between lines: with y 1000 and s 50
        // the lines lie at 1000, 950, 1050, 900 and 1100.
        for (int y : {py, py - s, py + s, py - 2 * s, py + 2 * s}) {
            ends[end++] = owl::TPoint(rect.left, y);
            ends[end++] = owl::TPoint(rect.right, y);
        }
        const std::array<int, 5> counts{2, 2, 2, 2, 2};
        dc.PolyPolyline(ends.data(), counts.data(), static_cast<int>(counts.size()));
        // PolyPolyline leaves the current position alone, while LineTo would have moved it. This
        // puts it at the right end of the last line, where five separate lines would have left it.
        dc.MoveTo(ends.back().x, ends.back().y);
    }
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("stave.cpp", 549) << " drawing stave " << m_title << " id " << GetId() << " x1 " << rect.left
                            << " x2 " << rect.right << " y " << py;
    // Drawn after the lines so that the handles lie on top of them.
    if (IsSelected()) InvalidateAt(dc);
}

void Stave::DrawTitle(owl::TDC& dc, const zt::IDisplayItem& item) const {
    // A leading '#' keeps a title off the page: "#Bass" names the stave but is not drawn.
    if (m_title.empty() || m_title.front() == '#') return;
    const auto description = StaveTitleFont(*m_services->context);
    if (!description) return;
    owl::TFont font(*description);
    owl::TSelectGuard<HFONT> fontGuard(dc, static_cast<HFONT>(font));
    owl::TTextAlignGuard alignGuard(dc, TA_LEFT | TA_TOP);
    const auto rect = item.GetRect();
    dc.ExtTextOut(rect.left, rect.top, ETO_CLIPPED, &rect, m_title.c_str(), static_cast<int>(m_title.size()));
}

void Stave::DrawClef(owl::TDC& dc, const zt::IDisplayItem& item) const {
    if (m_layout.hideClef) return;
    const int kind = item.GetKind();
    // A kind in the line clef range carries its clef code as the distance from the first: first
    // kind plus 1 gives code 1, the glyph 'F'. Any other kind takes the stave's own type.
    const int clef = (kind >= zt::kFirstLineClefKind && kind <= zt::kLastLineClefKind) ? kind - zt::kFirstLineClefKind
                                                                                       : m_layout.staveType;
    // The code is the index into kClefGlyphs, so this test guards the array, and a new clef code
    // needs a glyph there too.
    if (!zt::IsClefCode(clef)) return;
    DrawMusicChar(dc, item.GetPosition().x, item.GetPosition().y, kClefGlyphs[clef]);
}

void Stave::DrawBrace(owl::TDC& dc, const zt::IDisplayItem& item) const {
    auto song = LockStaveSong(570);
    auto* view = PageView();
    if (!song || !view) return;
    const int s = m_services->context->GetWidth();
    // The height below is divided by s.
    if (s <= 0) return;
    const auto rect = item.GetRect();
    LOGFONTA description = view->GetMusicFont();
    // The 4 * s taken off matches the 2 * s that DrawBracket leaves free at each end. With s 50
    // and a rectangle 1010 high, 810 / 400 is 2.025, times 50 is 101.25, times -5.29 is -535.6,
    // cut to -535. The minus sign asks GDI for character height.
    description.lfHeight = static_cast<LONG>(((rect.bottom - rect.top) - 4 * s) / (8.0 * s) * s * -5.29);
    owl::TFont font(description);
    owl::TSelectGuard<HFONT> fontGuard(dc, static_cast<HFONT>(font));
    // Keeps the tall character's cell from painting a background over what is already drawn there.
    owl::TBkModeGuard modeGuard(dc, TRANSPARENT);
    owl::TTextAlignGuard alignGuard(dc, TA_BASELINE);
    owl::TJustificationGuard justification(dc);
    DrawMusicChar(dc, item.GetPosition().x, item.GetPosition().y, kBraceGlyph);
}

void Stave::DrawBracket(owl::TDC& dc, const zt::IDisplayItem& item) const {
    auto song = LockStaveSong(570);
    auto* staves = PageView();
    if (!song || !staves) return;
    const int s = m_services->context->GetWidth();
    const auto rect = item.GetRect();
    const int px = item.GetPosition().x;
    // A bracket goes on through the neighbour only where that neighbour is bracketed too: a
    // brace joins staves of its own group.
    const auto continuesBracket = [](const std::shared_ptr<Stave>& stave) {
        return stave && stave->GetBraceToLast() && stave->GetBraceType() != 0;
    };
    auto next = staves->GetNextStaveOnLine(*this);
    // If stave 2 closes a curly brace with stave 1 and this is stave 3, the reach is stave 1, not
    // 2.
    const auto above =
        BracketReach(staves->GetPreviousVisibleStave(*this),
                     [staves](const std::shared_ptr<Stave>& stave) { return staves->GetPreviousVisibleStave(*stave); });
    // Where the next stave is bracketed as well, its own item carries the bracket on and the
    // bottom end belongs there.
    if (!continuesBracket(next)) DrawMusicChar(dc, px + s, rect.bottom, kBracketBottomGlyph);
    // The top end is left out only if the stave reached is bracketed itself and has a shown stave
    // above it. An empty above fails the first test, so it is never dereferenced.
    if (!continuesBracket(above) || !staves->GetPreviousVisibleStave(*above)) {
        DrawMusicChar(dc, px + s, rect.top + 4 * s, kBracketTopGlyph);
    }
    // A second context on the same handle puts the pen and brush back when it goes.
    owl::TDC scope(dc.GetHDC());
    scope.SelectStockObject(NULL_PEN);
    scope.SelectStockObject(BLACK_BRUSH);
    const int left = rect.right - 2 * s;
    // Multiplying before dividing matters in whole numbers, as 28 / 50 alone would be 0. With s 50
    // the bar is 28 wide, with s 40 it is 22.
    scope.Rectangle(left, rect.top + 2 * s, left + (28 * s) / 50, rect.bottom - 2 * s);
}

void Stave::DrawBarLine(owl::TDC& dc, const zt::IDisplayItem& item) const {
    auto* view = PageView();
    if (!view) return;
    if (m_layout.hideBarLines) {
        auto song = m_services->song.lock();
        if (!song) return;
        const auto* layout = song->GetLayoutSettings();
        if (!layout) return;
        // Hidden bar lines may still show at the ends of a line. With indexes 12 to 20 on the
        // line, item 12 can pass here and item 20 in the next test, but item 15 passes neither.
        const bool first = layout->alwaysShowLeftBarLine && item.GetIndex() == item.GetFirstIndexOfLine();
        const bool last = layout->alwaysShowRightBarLine && item.GetIndex() == item.GetLastIndexOfLine();
        if (!first && !last) return;
    }
    const int width = DisplaySettingsOf(m_services->context).BarLineThickness * 5;
    const auto rect = item.GetRect();
    view->DrawBarLine(dc, item.GetPosition().x, rect.top, rect.bottom, width);
}

void Stave::DrawBarNumber(owl::TDC& dc, const zt::IDisplayItem& item) const {
    auto song = LockStaveSong(705);
    if (!song || !song->GetGlobalList() || !song->GetLayoutSettings()) return;
    const int bar = song->GetGlobalList()->TimeToBar(item.GetTick(), song->GetCrotchetDuration());
    const int number = song->GetLayoutSettings()->startBarNumber + bar;
    // Numbers start showing at 1. With startBarNumber at -1, bar values 0 and 1 give -1 and 0 and
    // stay blank, and 2 gives the first number, 1.
    if (number <= 0) return;
    const auto description = StaveTitleFont(*m_services->context);
    if (!description) return;
    owl::TFont font(*description);
    owl::TSelectGuard<HFONT> fontGuard(dc, static_cast<HFONT>(font));
    // Makes the item's position the middle of the text's bottom edge, so longer numbers grow
    // evenly to both sides.
    owl::TTextAlignGuard alignGuard(dc, TA_CENTER | TA_BOTTOM);
    const auto rect = item.GetRect();
    const std::string text = std::to_string(number);
    dc.ExtTextOut(item.GetPosition().x, item.GetPosition().y, ETO_CLIPPED, &rect, text.c_str(),
                  static_cast<int>(text.size()));
}

// An offset of 0 from the line counts as given; only an empty result falls back on the screen
// offset.
int StaveOffsetOn(const zt::IPageLine& line, const Stave& stave) {
    return line.GetStaveOffset(stave).value_or(stave.GetScreenOffset());
}
