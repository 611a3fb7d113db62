/*
 * Places, draws, drags and copies lyrics, whose height is a display pitch and not a note. A drop
 * turns the mouse's y into such a pitch, GetY turns the stored pitch back into a y, and Placements
 * uses a separate baseline clear of the music for the page. Bounds are computed relative to the
 * anchor point and shifted to where they are needed.
 */
#include "notation/lyric.h"

#include <cmath>
#include <iomanip>
#include <ostream>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "notation/inotationeditor.h"
#include "notation/verticalclearance.h"
#include "platform/gdi/dc.h"

namespace zt::text {
int DisplayPitchY(int referenceY, int tone, int spacing) {
    // Pitch grows upward while y grows downward, hence the subtraction. With a spacing of 7, tone
    // 38 gives 10.5, rounded to 11 above the reference, and tone 32 gives 11 below it; std::lround
    // keeps the two sides symmetric.
    return referenceY - static_cast<int>(std::lround((tone - 35) * spacing * 0.5));
}
}  // namespace zt::text

namespace {

// The log knows the drag image's song-lock record by a fixed line, whatever this file holds.
constexpr int kLyricDragImageLockLine = 178;

}  // namespace

Lyric::Lyric(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
             int tick, int tone, int xOffset, std::string text, const SharedFont& font, int alignment)
    : LyricImpl(services, track, stave, tick, tone, xOffset, std::move(text), font, alignment, ObjectType) {}

void Lyric::Dump(std::ostream& out) const {
    const std::string text = GetText();
    // The width of 6 applies to the tick alone, and the length counts bytes, not characters.
    out << std::setw(6) << m_tick << '\t' << "Lyric" << '\t' << "len" << '\t' << text.size() << '\t' << text << '\n';
}

void Lyric::Activate(int, int, int) {
    auto* editor = Editor();
    if (editor && editor->EditLyric(Self())) FireAction(2);
}

void Lyric::DropAt(const owl::TPoint&, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick, int, int) {
    if (IsSongPlaying()) return;
    // The lock is just a test that a song is there; it is not held for the drop itself.
    if (!LockSongAt(SongLockLine(&zt::SongLockLines::dropAt, zt::ThisLine()))) return;
    // The pitch is worked out from the drop point on the target stave, and the display pitch
    // passed in is ignored.
    DropOnStave(tick, DisplayPitchAt(tick, stave, to.y), stave);
}

void Lyric::DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int, const std::shared_ptr<Stave>& stave,
                          bool) {
    if (!LockSongAt(kLyricDragImageLockLine)) return;
    const auto line = FindLine(tick);
    auto* view = PageView();
    if (!line || !view) return;
    // Going from y to pitch and back snaps the outline to whole pitch steps, so it jumps between
    // the heights a lyric can take instead of following the mouse exactly.
    const int y = line->DisplayPitchToY(stave, line->YToDisplayPitch(stave, point.y, -1), -1);
    // An XOR outline vanishes when it is drawn a second time in the same place, so the erase flag
    // is not needed.
    zt::text::DrawXorOutline(*view, dc, GetBoundingRect().OffsetBy(GetXPosition(tick), y));
}

void Lyric::Incorporate(int, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                        int displayPitch) {
    if (IsSongPlaying()) return;
    const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::incorporate, zt::ThisLine()));
    if (!song) return;
    // This lyric serves as the pattern and stays unchanged; the new one gets its own tick, stave
    // and track.
    auto lyric = CreateLyric(Services(), track, stave, tick, displayPitch, m_horizontalOffset, GetText(), GetFont(),
                             GetAlignment());
    // Must precede AddToSongList, so that the addition falls into the new operation.
    song->StartNewOperation(OperationName(zt::NotationOperation::Add));
    lyric->AddToSongList(0);
}

int Lyric::GetXPosition(int tick) const {
    return BarOrTickX(tick);
}

owl::TRect Lyric::GetBoundingRect() const {
    return zt::text::AnchoredTextBounds(PageView(), StoredFont(), GetAlignment(), GetText(), Spacing(), 0);
}

void Lyric::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    zt::text::MarkerHidden marker(m_services->context, dc);
    zt::text::DrawAnchoredText(dc, StoredFont(), GetAlignment(), x, y, GetText());
    marker.ShowAgain();
    DrawSelectionHandle(dc, x, y);
}

int Lyric::GetX() const {
    return TickXOnStave();
}

int Lyric::GetY() const {
    const auto y = StaveReferenceY();
    // Uses the stored tone, so the result can differ from the y in Placements, which avoids the
    // music.
    return y ? zt::text::DisplayPitchY(*y, m_tone, Spacing()) : -1;
}

std::vector<zt::DisplayPlacement> Lyric::Placements() const {
    // Without a line holding the tick on a shown stave there is nothing to offset from.
    const int lineX = GetX();
    // Tested before the offset is added: -1 with an offset of 30 would become 29 and pass for a
    // real position.
    if (lineX < 0) return {};
    // Drawn clear of the stave's music, dynamics and nearer lyrics; the stored tone stays.
    const int y = notation::LyricBaseline(*this, Spacing());
    const int x = lineX + m_horizontalOffset;
    // One negative coordinate is allowed, because an offset may push the text left of the edge: 10
    // - 25 gives x = -15, which is still placed when y is 200.
    if (x < 0 && y < 0) return {};
    return {{{x, y}, GetBoundingRect().OffsetBy(x, y), kDisplayKind, -1}};
}

std::shared_ptr<Lyric> CreateLyric(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                   const std::weak_ptr<Stave>& stave, int tick, int tone, int xOffset,
                                   const std::string& text, const SharedFont& font, int alignment) {
    return std::make_shared<Lyric>(services, track, stave, tick, tone, xOffset, text, font, alignment);
}
