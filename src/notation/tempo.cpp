/*
 * Creates, moves, draws and restores a tempo mark, whose own data is a tick and a tempo value. Its
 * place on the page is worked out from the tick each time, through the line that holds it, and a
 * tick with no line has no place. Moving and adding are refused while the song plays or when it
 * can't be locked.
 */
#include "notation/tempo.h"

#include <iomanip>
#include <ostream>

#include "core/displaysettings.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/logsource.h"
#include "core/settingkeys.h"
#include "notation/inotationeditor.h"
#include "platform/gdi/dc.h"

namespace {

constexpr char kTempoGlyph = '>';
// "Display.MidiEvents" above this shows tempo marks.
constexpr int kShowMarksAbove = 127;

}  // namespace

Tempo::Tempo(const zt::ModelServices& services, int tick, std::uint16_t tempo)
    : NotationObject(services, {}, {}, tick, -1, ObjectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false),
      m_tempo(tempo) {}

void Tempo::Dump(std::ostream& out) const {
    out << std::setw(6) << m_tick << "\t"
        << "tempo\t"
        << "\t" << m_tempo << "\n";
}

void Tempo::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    if (const auto* other = dynamic_cast<const Tempo*>(&snapshot)) m_tempo = other->m_tempo;
}

void Tempo::Activate(int, int, int) {
    if (auto* editor = Editor()) editor->EditTempo(Self());
}

void Tempo::DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>&, int tick, int, int) {
    // Only the target tick counts in a drop; the points and the stave are ignored, as the mark's
    // height follows from its line.
    if (IsSongPlaying()) return;
    if (!LockSongAt(zt::ThisLine())) return;
    SetTick(tick);
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void Tempo::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>&, bool) {
    const auto line = FindLine(tick);
    auto* view = PageView();
    if (!line || !view) return;
    // The outline is a square two spacings wide, centred on the height GetY gives: with a line top
    // of 100 and a spacing of 10 it runs from 100 to 120. The erase flag is ignored, as a second
    // XOR of the same rectangle removes it.
    const int s = Spacing();
    const int x = GetXPosition(tick);
    const int y = line->GetTop() + s;
    view->DrawXorRect(dc, {x - s, y - s}, {x + s, y + s});
}

void Tempo::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>&, int tick, int) {
    if (IsSongPlaying()) return;
    const auto song = LockSongAt(zt::ThisLine());
    if (!song) return;
    // A tempo of 0 would stall every conversion to time; such a setting gives the default.
    int value = zt::setting::Get(*m_services->context->GetConfig(), zt::setting::kDefaultsTempo);
    // The upper bound matters because the value is cast to 16 bits, where 65537 would become 1.
    if (value < 1 || value > 0xFFFF) value = kDefaultTempo;
    auto tempo = CreateTempo(Services(), tick, static_cast<std::uint16_t>(value));
    song->StartNewOperation(OperationName(zt::NotationOperation::Add));
    // The editor gets the mark before it joins the song list, so a tempo set there is in place
    // when the mark is added.
    if (auto* editor = Editor()) editor->EditTempo(tempo);
    tempo->AddToSongList(0);
}

owl::TRect Tempo::GetBoundingRect() const {
    const int s = Spacing();
    return {-2 * s, -2 * s, 2 * s, 2 * s};
}

void Tempo::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    dc.TextOut(x - Spacing(), y, &kTempoGlyph, 1);
    DrawSelectionHandle(dc, x, y);
}

int Tempo::GetX() const {
    const auto line = FindLine(m_tick);
    return line ? line->TickToX(m_tick, zt::kInterpolatedMark) : -1;
}

int Tempo::GetY() const {
    const auto line = FindLine(m_tick);
    return line ? line->GetTop() + Spacing() : -1;
}

zt::DisplayObjectList Tempo::CreateDisplayObjects() {
    if (DisplaySettingsOf(m_services->context).MidiEvents <= kShowMarksAbove ||
        m_services->context->GetDrawTarget() != zt::kScreenTarget)
        return {};
    const int x = GetX();
    // GetX is -1 when the tick has no line, so passing this test also means that FindLine below
    // has one to return.
    if (x < 0) return {};
    return {PlaceAt(FindLine(m_tick), x, GetY(), GetDisplayObjectType())};
}

std::shared_ptr<Tempo> CreateTempo(const zt::ModelServices& services, int tick, std::uint16_t tempo) {
    return std::make_shared<Tempo>(services, tick, tempo);
}
