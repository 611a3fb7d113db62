#include "app/statuswindow.h"

#include <algorithm>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/cursorlocation.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/ipersistable.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/midipitch.h"
#include "core/positiontext.h"
#include "core/settingkeys.h"
#include "core/tones.h"
#include "display/buttonpictures.h"
#include "display/qrbbitbutton.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"
#include "platform/kit/framewindow.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/octavelines.h"
#include "song/stave.h"

namespace {

constexpr int kStatusButtonWidth = 30;
constexpr int kStatusButtonHeight = 22;
constexpr int kPositionLabel = 38;
constexpr int kLabel = 44;
constexpr COLORREF kFrameEdge = 0x00AA9682;
constexpr COLORREF kFrameFill = 0x00F0EBE6;
constexpr COLORREF kTextColour = 0x00826446;

struct ButtonSpec {
    int id;
    int x;
    std::uint16_t up;
    std::uint16_t down;
    int command;
};

// Previous and next page are placed by the layout; the four mode buttons stay at the left.
constexpr ButtonSpec kStatusButtons[] = {
    {3074, 0, 2189, 0, zt::cmd::kPreviousPage},
    {3075, 30, 2105, 0, zt::cmd::kNextPage},
    {3084, 0, 2025, 2026, zt::cmd::kTogglePlayNoteWhenDragging},
    {3085, 30, 2248, 2249, zt::cmd::kToggleSnap},
    {3090, 60, 2093, 2094, zt::cmd::kToggleDivisionsMatchNote},
    {3089, 90, 2055, 2056, zt::cmd::kToggleShowHandles},
};

// The pictures inside a 30 by 22 button with a border of 3.
void AddStatusPictures() {
    namespace p = zt::pictures;
    constexpr int w = 24;
    constexpr int h = 16;
    p::Add(2189, w, h, p::kFace, [](owl::TDC& dc) {
        const owl::TPoint left[] = {{8, 8}, {15, 3}, {15, 13}};
        dc.Polygon(left, 3);
    });
    p::Add(2105, w, h, p::kFace, [](owl::TDC& dc) {
        const owl::TPoint right[] = {{16, 8}, {9, 3}, {9, 13}};
        dc.Polygon(right, 3);
    });
    p::AddPair(2025, 2026, w, h, [](owl::TDC& dc) {
        p::Crotchet(dc, 3, 12, 3);
        for (int r : {3, 6}) {
            dc.MoveTo(12 + r / 2, 7 - r);
            dc.LineTo(13 + r, 7);
            dc.LineTo(12 + r / 2, 7 + r);
        }
    });
    p::AddPair(2248, 2249, w, h, [](owl::TDC& dc) {
        dc.MoveTo(2, 14);
        dc.LineTo(22, 14);
        for (int x = 2; x <= 22; x += 5) {
            dc.MoveTo(x, 10);
            dc.LineTo(x, 14);
        }
        dc.MoveTo(12, 1);
        dc.LineTo(12, 7);
        const owl::TPoint head[] = {{12, 9}, {9, 5}, {15, 5}};
        dc.Polygon(head, 3);
    });
    p::AddPair(2093, 2094, w, h, [](owl::TDC& dc) {
        p::Crotchet(dc, 1, 12, 3);
        p::Text(dc, 8, 1, 11, "=", true);
        dc.MoveTo(15, 14);
        dc.LineTo(23, 14);
        for (int x = 15; x <= 23; x += 4) {
            dc.MoveTo(x, 9);
            dc.LineTo(x, 14);
        }
    });
    p::AddPair(2055, 2056, w, h, [](owl::TDC& dc) {
        const owl::TBrush none{owl::TColor(0x00FFFFFF)};
        {
            const owl::TSelectGuard<HBRUSH> keep(dc, static_cast<HBRUSH>(none));
            dc.Rectangle(6, 3, 18, 13);
        }
        for (const auto& [x, y] : {std::pair{6, 3}, {18, 3}, {6, 13}, {18, 13}})
            dc.Rectangle(x - 2, y - 2, x + 3, y + 3);
    });
}

owl::TFrameWindow* MainFrame(zt::IContext* context) {
    return dynamic_cast<owl::TFrameWindow*>(context->GetMainWindowHandle());
}

LOGFONTA ReadoutFont() {
    LOGFONTA font{};
    font.lfHeight = 15;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    return font;
}

// The pitch section is as wide as the widest name of the drum list needs (a clipped name may
// name another drum), though never so wide that it pushes the stave title off a usual window.
constexpr int kWidestPitchSection = 260;

int DrumNameWidth(const zt::IContext& context) {
    const auto names = context.GetDrumNames();
    if (names.empty()) return 0;
    owl::TMemoryDC dc;
    const owl::TFont font(ReadoutFont());
    const owl::TSelectGuard<HFONT> keepFont(dc, static_cast<HFONT>(font));
    int widest = 0;
    for (const auto& name : names) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(name).cx));
    return widest;
}

void DrawSection(owl::TDC& dc, int x, int width, const char* label) {
    const owl::TPen edge{owl::TColor(kFrameEdge)};
    const owl::TBrush fill{owl::TColor(kFrameFill)};
    const owl::TSelectGuard<HPEN> keepPen(dc, static_cast<HPEN>(edge));
    const owl::TSelectGuard<HBRUSH> keepBrush(dc, static_cast<HBRUSH>(fill));
    dc.RoundRect(x, 2, x + width, 20, 2, 2);
    if (label) dc.TextOut(x + 4, 3, label);
}

void DrawValue(owl::TDC& dc, const owl::TRect& rect, int textX, const std::string& text) {
    // Filled also for no text: the value shown before goes.
    dc.FillRect(owl::TRect(rect.left, 3, rect.right, 18), owl::TBrush(owl::TColor(kFrameFill)));
    if (text.empty()) return;
    const owl::TDCStateGuard keep(dc);
    dc.IntersectClipRect(owl::TRect(rect.left, 2, rect.right, 18));
    dc.TextOut(owl::TPoint(textX, 3), text);
}

}  // namespace

StatusWindow::Edit::Edit(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : owl::TEdit(parent, kId, 50), m_context(context), m_notifier(notifier) {
    SetPlacement(owl::TRect(119, -1, 219, 23));
    SetText("Default Text");
    SetCommandHandler(zt::cmd::kTabKey, [this] { PassKeyToTool(zt::cmd::kTabKey); });
    SetCommandHandler(zt::cmd::kShiftTabKey, [this] { PassKeyToTool(zt::cmd::kShiftTabKey); });
    SetCommandHandler(zt::cmd::kEnterKey, [this] { PassKeyToTool(zt::cmd::kEnterKey); });
    SetCommandHandler(zt::cmd::kEscapeKey, [this] { PassKeyToTool(zt::cmd::kEscapeKey); });
    // Undo while typing takes back the typing, never the syllable finished before it.
    SetCommandHandler(zt::cmd::kEditUndo, [this] { UndoTyping(); });
}

void StatusWindow::Edit::UndoTyping() {
    if (GetText().empty()) return;
    Clear();
    if (m_notifier) m_notifier->Notify("StatusEdit.Char", GetText());
}

void StatusWindow::Edit::EvChar(UINT, UINT, UINT) {
    DefaultProcessing();
    if (m_notifier) m_notifier->Notify("StatusEdit.Char", GetText());
}

void StatusWindow::Edit::ShowField(bool show) {
    Show(show ? SW_SHOW : SW_HIDE);
    auto* frame = MainFrame(m_context);
    if (show) {
        if (frame) frame->SetAcceleratorTable(zt::cmd::kTypingAccelerators);
        Clear();
    } else if (frame) {
        frame->SetAcceleratorTable(zt::cmd::kMainAccelerators);
    }
}

void StatusWindow::Edit::PassKeyToTool(int command) {
    if (const auto tool = m_context->GetMusicTool()) {
        switch (command) {
        case zt::cmd::kTabKey:
            tool->OnTabKey();
            break;
        case zt::cmd::kShiftTabKey:
            tool->OnShiftTabKey();
            break;
        case zt::cmd::kEnterKey:
            tool->OnEnterKey();
            break;
        case zt::cmd::kEscapeKey:
            tool->OnEscapeKey();
            break;
        default:
            break;
        }
    }
    Clear();
}

StatusWindow::StatusWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : owl::TWindow(parent, "StatusWindow"), m_context(context), m_notifier(notifier) {
    auto config = m_context->GetConfig();
    m_beatWidth = zt::setting::Get(*config, zt::setting::kStatusLineBeatWidth);
    m_pitchWidth = zt::setting::Get(*config, zt::setting::kStatusLinePitchOrDrumWidth);
    // The value stands after the label and 4 pixels inside the frame's right edge.
    m_pitchWidth = std::max(m_pitchWidth, std::min(kLabel + DrumNameWidth(*context) + 6, kWidestPitchSection));
    m_titleWidth = zt::setting::Get(*config, zt::setting::kStatusLineTitleWidth);
    m_pageNumWidth = zt::setting::Get(*config, zt::setting::kStatusLinePageNumWidth);
    Attr.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
    Attr.X = 0;
    Attr.Y = 150;
    Attr.W = 470;
    Attr.H = 24;
    AddStatusPictures();
    for (const ButtonSpec& spec : kStatusButtons) {
        m_buttons.push_back(std::make_unique<zt::QRBBitButton>(this, spec.id, spec.x, 0, kStatusButtonWidth,
                                                               kStatusButtonHeight, spec.up, spec.down, 0, 0));
        const int id = spec.id;
        SetCommandHandler(id, [this, id] { ButtonClicked(id); });
    }
    m_edit = std::make_unique<Edit>(this, context, notifier);
}

StatusWindow::~StatusWindow() {
    for (auto& connection : m_connections) connection.disconnect();
}

zt::QRBBitButton* StatusWindow::GetButton(int id) const {
    for (const auto& button : m_buttons)
        if (button->GetId() == id) return button.get();
    return nullptr;
}

void StatusWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    SetBkgndColor(kBackground);
    m_edit->Show(SW_HIDE);
    if (m_context->GetSnap() == 1) GetButton(3085)->SetPressed();
    if (m_context->GetDivisionsMatchNote()) GetButton(3090)->SetPressed();
    if (m_context->GetShowHandles()) GetButton(3089)->SetPressed();
    if (!m_notifier) return;
    m_connections.push_back(
        m_notifier->ConnectCursor(0, [this](const zt::CursorLocation& location) { UpdateReadouts(location); }));
    const std::pair<const char*, int> modes[] = {{"Context.Snap", 3085},
                                                 {"Context.DivisionsMatchNote", 3090},
                                                 {"Context.PlayNoteWhenDragging", 3084},
                                                 {"Context.ShowHandles", 3089}};
    for (const auto& [name, id] : modes) {
        const int buttonId = id;
        m_connections.push_back(m_notifier->Subscribe(
            name, true, [this, buttonId](const std::string& value) { FollowMode(buttonId, value); }));
    }
    m_connections.push_back(m_notifier->Subscribe("LyricTool.EditText", true,
                                                  [this](const std::string& value) { OnLyricEditText(value); }));
}

void StatusWindow::FollowMode(int buttonId, const std::string& value) {
    auto* button = GetButton(buttonId);
    // Only exactly "true" lights the button.
    const int state = value == "true" ? zt::QRBBitButton::kPressed : zt::QRBBitButton::kUp;
    if (!button || button->state == state) return;
    button->state = state;
    button->Invalidate(false);
}

void StatusWindow::ButtonClicked(int id) {
    for (const ButtonSpec& spec : kStatusButtons) {
        if (spec.id != id) continue;
        if (auto* main = m_context->GetMainWindowHandle()) main->PostMessage(WM_COMMAND, spec.command, 0);
        return;
    }
}

void StatusWindow::EvSize(UINT, const owl::TSize&) {
    const int b = kPageButtonWidth;
    const int width = GetClientRect().Width();
    const int reserve = m_pageNumWidth + 2 * b + 5;
    m_showPosition = kPositionX + m_beatWidth + reserve < width;
    m_showPitch = PitchX() + m_pitchWidth + reserve < width;
    m_showStave = StaveX() + m_titleWidth + reserve < width;
    m_pageX = width - 2 * b - m_pageNumWidth;
    if (m_pageX <= 120) m_pageX = 120;
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (auto* previous = GetButton(3074)) previous->SetWindowPos(HWND_TOP, m_pageX, 0, 0, 0, flags);
    if (auto* next = GetButton(3075)) next->SetWindowPos(HWND_TOP, m_pageX + b + m_pageNumWidth, 0, 0, 0, flags);
    Invalidate(true);
}

void StatusWindow::EvLButtonUp(UINT, const owl::TPoint& point) {
    const int left = m_pageX + kPageButtonWidth;
    if (point.x <= left || point.x >= left + m_pageNumWidth) return;
    // Go To runs once the frame has it; until then the click does nothing.
    if (auto* main = m_context->GetMainWindowHandle()) main->EvCommand(zt::cmd::kGoto, 0);
}

owl::TRect StatusWindow::PageValueRect() const {
    const int left = m_pageX + kPageButtonWidth;
    return owl::TRect(left + 2, 3, left + m_pageNumWidth, 18);
}
owl::TRect StatusWindow::StaveValueRect() const {
    return owl::TRect(StaveX() + kLabel, 3, StaveX() + m_titleWidth - 4, 18);
}
owl::TRect StatusWindow::PositionValueRect() const {
    return owl::TRect(kPositionX + kPositionLabel, 3, kPositionX + m_beatWidth - 4, 18);
}
owl::TRect StatusWindow::PitchValueRect() const {
    return owl::TRect(PitchX() + kLabel, 3, PitchX() + m_pitchWidth - 4, 18);
}

void StatusWindow::Paint(owl::TDC& dc, bool, owl::TRect& rect) {
    const owl::TFont font(ReadoutFont());
    const owl::TSelectGuard<HFONT> keepFont(dc, static_cast<HFONT>(font));
    const owl::TTextColorGuard colour(dc, owl::TColor(kTextColour));
    const owl::TBkModeGuard transparent(dc, TRANSPARENT);
    const owl::TTextAlignGuard left(dc, TA_LEFT | TA_TOP);
    if (rect == GetClientRect()) {
        if (m_showPosition) DrawSection(dc, kPositionX, m_beatWidth, "Beat:");
        if (m_showPitch) DrawSection(dc, PitchX(), m_pitchWidth, "Pitch:");
        if (m_showStave) DrawSection(dc, StaveX(), m_titleWidth, "Stave:");
    }
    DrawSection(dc, m_pageX + kPageButtonWidth, m_pageNumWidth, nullptr);
    DrawValue(dc, PageValueRect(), m_pageX + kPageButtonWidth + 5, m_page);
    // The text field stands over the readouts while it is open.
    if (m_edit->IsCreated() && m_edit->IsWindowVisible()) return;
    if (m_showStave) DrawValue(dc, StaveValueRect(), StaveValueRect().left, m_stave);
    if (m_showPosition) DrawValue(dc, PositionValueRect(), PositionValueRect().left, m_position);
    if (m_showPitch) DrawValue(dc, PitchValueRect(), PitchValueRect().left, m_pitch);
}

std::string StatusWindow::PitchText(const zt::CursorLocation& location) const {
    const auto song = m_context->GetSong();
    const auto stave = std::dynamic_pointer_cast<Stave>(location.object.lock());
    const KeySigList* keys = song ? song->GetKeySigList() : nullptr;
    const KeyRecord key = keys ? keys->GetKeyAt(location.tick, stave) : KeyRecord{};
    // A note there sounds as playback plays it: an octave from its step under an octave line.
    const NoteList* notes = song ? song->GetNoteList() : nullptr;
    const int shift = notes && stave ? zt::OctaveShiftAt(*notes, *stave, location.tick) : 0;
    const int pitch = KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(location.pitch, kNoAccidentalKind)) + shift;
    // Far off the staves the step gives no pitch a note can sound: the readout stays empty.
    if (!zt::IsMidiPitch(pitch)) return {};
    if (location.flag) {
        const auto drums = m_context->GetDrumNames();
        if (pitch >= 1 && pitch <= 127 && static_cast<std::size_t>(pitch) < drums.size()) return drums[pitch];
        return std::to_string(pitch);
    }
    if (PreferencesOf(m_context).displayPitchAsMidi) return std::to_string(pitch);
    const int step = location.pitch + shift / 12 * kStepsPerOctave;
    // Truncation toward zero, and a remainder with the step's sign, as the table expects.
    return std::to_string(step / 7) + ":" + std::string(1, KeySpelling::WholeToneEntry(step % 7).letter);
}

void StatusWindow::SetText(std::string& stored, const std::string& text, const owl::TRect& rect) {
    if (stored == text) return;
    stored = text;
    if (IsCreated()) InvalidateRect(owl::TRect(rect.left, 3, rect.right, 18), false);
}

void StatusWindow::UpdateReadouts(const zt::CursorLocation& location) {
    const auto song = m_context->GetSong();
    const auto stave = std::dynamic_pointer_cast<Stave>(location.object.lock());
    const GlobalList* global = song ? song->GetGlobalList() : nullptr;
    SetText(m_page, std::to_string(location.page), PageValueRect());
    SetText(m_stave, stave ? stave->GetName() : std::string(), StaveValueRect());
    if (global)
        SetText(m_position, FormatBarBeatTick(global->TimeToPosition(location.tick, song->GetCrotchetDuration())),
                PositionValueRect());
    SetText(m_pitch, PitchText(location), PitchValueRect());
}

void StatusWindow::OnLyricEditText(const std::string& value) {
    if (value == "begin") {
        const owl::TRect place = m_edit->GetWindowRect();
        m_edit->SetWindowPos(HWND_TOP, place.left, place.top, GetClientRect().right - place.left - 90, place.Height(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_edit->SetText("");
        m_edit->ShowField(true);
        m_edit->SetFocus();
    } else if (value == "end") {
        if (!m_edit->IsWindowVisible()) return;
        m_edit->ShowField(false);
        Invalidate(true);
    }
}
