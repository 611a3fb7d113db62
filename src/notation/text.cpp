/*
 * Puts free text on the page: decides which pages show it, fills in its field codes, and draws,
 * moves and adds it. The text is stored with its codes and expanded afresh both for measuring and
 * for drawing, so that the box fits what is drawn. The stored position is the user's; Placements
 * takes its x but works out y from the page. The object also serves as a template, from which
 * Incorporate makes the text that joins the song.
 */
#include "notation/text.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/songlayoutsettings.h"
#include "notation/inotationeditor.h"
#include "notation/verticalclearance.h"
#include "platform/gdi/dc.h"

namespace {

// Replaces every occurrence, going on after each inserted text, so that a replacement is
// never searched again for the same code.
void ReplaceAll(std::string& text, const std::string& code, const std::string& replacement) {
    for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, at)) {
        text.replace(at, code.size(), replacement);
        // With an empty replacement the position stays put, but the loop still ends because each
        // pass shortens the text.
        at += replacement.size();
    }
}

}  // namespace

Text::Text(const zt::ModelServices& services, const std::weak_ptr<Track>& track, std::pair<int, int> position,
           int placement, std::string text, const SharedFont& font, int alignment)
    : LyricImpl(services, track, {}, -1, -1, 0, std::move(text), font, alignment, ObjectType),
      m_position(position),
      m_placement(placement) {}

// The page is counted from 1 through the song and is not the printed number that ExpandFields
// computes. A placement that names no class shows only on the page equal to it, so CurrentPage
// (-4) shows on none.
bool Text::ShownOnPage(int placement, int page) {
    switch (placement) {
    case AllPages:
        return true;
    case AllButFirst:
        return page > 1;
    case OddPages:
        return page % 2 != 0;
    case EvenPages:
        return page % 2 == 0;
    default:
        return placement == page;
    }
}

std::string Text::ExpandFields(const std::string& text) const {
    std::string result = text;
    if (m_services->context) {
        const int current = m_services->context->GetCurrentPage();
        int page = current;
        if (const auto song = m_services->song.lock(); song && song->GetLayoutSettings()) {
            // With a start number of 5, the third page prints as 7.
            page = song->GetLayoutSettings()->startPageNumber + current - 1;
        }
        const std::pair<const char*, std::string> fields[] = {
            {"&1", m_services->context->GetUserString1()},
            {"&2", m_services->context->GetUserString2()},
            {"&3", m_services->context->GetUserString3()},
            {"&t", m_services->context->GetSongTitle()},
            {"&T", m_services->context->GetSongTitle()},
            {"&c", m_services->context->GetComposer()},
            {"&C", m_services->context->GetComposer()},
            {"&f", m_services->context->GetSongFilePath().string()},
            {"&F", m_services->context->GetSongFilePath().string()},
            {"&p", std::to_string(page)},
            {"&P", std::to_string(page)},
            {"&y", m_services->context->GetCopyright()},
            {"&Y", m_services->context->GetCopyright()},
        };
        // Codes are replaced in table order over the whole result, so a later code inside an
        // earlier replacement is expanded too: a user string 1 of "&t" ends up as the song title,
        // while a title holding "&1" keeps it.
        for (const auto& [code, replacement] : fields) ReplaceAll(result, code, replacement);
    }
    // The cut comes after the expansion, since a two-character code can grow into a long path. It
    // counts bytes and applies without a context too.
    if (result.size() > kMaxShown) result.resize(kMaxShown);
    return result;
}

void Text::Dump(std::ostream& out) const {
    const std::string text = GetText();
    out << std::setw(6) << m_tick << '\t' << "Text" << '\t' << "len" << '\t' << text.size() << '\t' << text << '\n';
}

void Text::Activate(int, int, int) {
    auto* editor = Editor();
    if (editor && editor->EditText(Self())) FireAction(2);
}

void Text::DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>&, int, int, int) {
    if (IsSongPlaying()) return;
    // Adding the distance instead of taking the drop point keeps the anchor where it was relative
    // to the mouse: an anchor at (100, 200) dragged from (110, 190) to (150, 180) goes to (140,
    // 190).
    int x = m_position.first + (to.x - from.x);
    int y = m_position.second + (to.y - from.y);
    // Nothing past the paper's edge; a negative position stays and hides the text.
    if (auto* paper = m_services->context ? m_services->context->GetPageSize() : nullptr) {
        const auto size = paper->GetPaperSize();
        x = std::min(x, size.cx);
        y = std::min(y, size.cy);
    }
    SetPosition({x, y});
    FireAction(2);
}

void Text::DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int, int, const std::shared_ptr<Stave>&, bool) {
    if (auto* view = PageView()) zt::text::DrawXorOutline(*view, dc, GetBoundingRect().OffsetBy(point.x, point.y));
}

void Text::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>& track, int, int) {
    if (IsSongPlaying()) return;
    const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::incorporate, zt::ThisLine()));
    if (!song) return;
    // CurrentPage becomes a real page number here, because ShownOnPage would show a text that kept
    // it on no page.
    const int placement =
        m_placement == CurrentPage && m_services->context ? m_services->context->GetCurrentPage() : m_placement;
    // The tool hands the clicked point over as the new text's position.
    auto text = CreateText(Services(), track, m_position, placement, GetText(), GetFont(), zt::text::kAlignLeft);
    song->StartNewOperation(OperationName(zt::NotationOperation::Add));
    text->AddToSongList(0);
}

// The box is relative to the anchor, so DrawDragImage and Placements shift it to the point they
// need.
owl::TRect Text::GetBoundingRect() const {
    return zt::text::AnchoredTextBounds(PageView(), StoredFont(), GetAlignment(), ExpandFields(GetText()), Spacing(),
                                        m_horizontalOffset);
}

void Text::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    // This local lives to the end of the function, so it covers the selection handle as well as
    // the text.
    zt::text::MarkerHidden marker(m_services->context, dc);
    if (const std::string text = GetText(); !text.empty()) {
        zt::text::DrawAnchoredText(dc, StoredFont(), GetAlignment(), x + m_horizontalOffset, y, ExpandFields(text));
    }
    // Stands outside the test above, so an empty text gets this call too.
    DrawSelectionHandle(dc, x, y);
}

bool Text::IsInSongList() const {
    const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::isInSongList, zt::ThisLine()));
    // Without a song or a text list the answer is false.
    const auto* list = song ? song->GetTextList() : nullptr;
    return list && std::find(list->begin(), list->end(), GetSelf()) != list->end();
}

void Text::AddToSongList(int mode) {
    const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::addToSongList, zt::ThisLine()));
    if (song) song->AddToList(GetSelf(), mode);
}

void Text::RemoveFromSongList(int mode) {
    const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::removeFromSongList, zt::ThisLine()));
    if (song) song->DetachFromList(GetSelf(), mode);
}

void Text::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    // A snapshot of another type changes neither field, yet the base restore still runs.
    if (const auto* other = dynamic_cast<const Text*>(&snapshot)) {
        m_position = other->m_position;
        m_placement = other->m_placement;
    }
    LyricImpl::RestoreBaseUndoData(snapshot);
}

std::vector<zt::DisplayPlacement> Text::Placements() const {
    if (!m_services->context || !ShownOnPage(m_placement, m_services->context->GetCurrentPage())) return {};
    const auto [x, stored] = m_position;
    if (x < 0 || stored < 0) return {};
    // Drawn off the notes of the page; the stored point stays the user's.
    const int y = notation::PageTextBaseline(*this, Spacing());
    // GetY goes on returning the stored height, so it can differ from the y placed here.
    return {{{x, y}, GetBoundingRect().OffsetBy(x, y), kDisplayKind, -1}};
}

std::shared_ptr<Text> CreateText(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 std::pair<int, int> position, int placement, const std::string& text,
                                 const SharedFont& font, int alignment) {
    return std::make_shared<Text>(services, track, position, placement, text, font, alignment);
}
