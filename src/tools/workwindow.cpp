#include "tools/workwindow.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/iconfig.h"
#include "display/pagewindow.h"
#include "platform/geometry.h"
#include "platform/kit/systemmetrics.h"

namespace {

// The palettes by layout name, in the order they are made and told of changes.
constexpr const char* kPaletteOrder[] = {"KeySignaturePalette",  "ClefPalette",   "NotePalette",     "MidiEventPalette",
                                         "TimeSignaturePalette", "StavePalette",  "OrnamentPalette", "RestPalette",
                                         "DynamicPalette",       "RegionPalette", "TrackPalette",    "SymbolPalette",
                                         "GuitarTabPalette",     "PlayerPalette"};

constexpr const char* kRestoreFirst[] = {"KeySignaturePalette", "ClefPalette",          "NotePalette",
                                         "MidiEventPalette",    "TimeSignaturePalette", "StavePalette"};
constexpr const char* kRestoreLists[] = {"SymbolPalette", "GuitarTabPalette"};
constexpr const char* kRestoreLast[] = {"OrnamentPalette", "RestPalette",   "DynamicPalette",
                                        "RegionPalette",   "PlayerPalette", "TrackPalette"};

constexpr const char* kSaveOrder[] = {
    "KeySignaturePalette", "ClefPalette",   "TimeSignaturePalette", "NotePalette",   "MidiEventPalette",
    "OrnamentPalette",     "RestPalette",   "DynamicPalette",       "RegionPalette", "PlayerPalette",
    "StavePalette",        "SymbolPalette", "GuitarTabPalette",     "TrackPalette"};

// The list palettes from (50, 0), the button palettes from the corner.
constexpr const char* kCascadeLists[] = {"GuitarTabPalette", "SymbolPalette", "StavePalette", "TrackPalette"};
constexpr const char* kCascadeButtons[] = {
    "OrnamentPalette", "DynamicPalette",   "NotePalette", "KeySignaturePalette",  "ClefPalette",
    "RegionPalette",   "MidiEventPalette", "RestPalette", "TimeSignaturePalette", "PlayerPalette"};

// Window classes whose layout name is longer than the class name.
constexpr std::pair<const char*, const char*> kLayoutNames[] = {{"KeySigPalette", "KeySignaturePalette"},
                                                                {"TimeSigPalette", "TimeSignaturePalette"}};

int OrderOf(const std::string& layoutName) {
    const auto found = std::find(std::begin(kPaletteOrder), std::end(kPaletteOrder), layoutName);
    return static_cast<int>(std::distance(std::begin(kPaletteOrder), found));
}

bool IsShown(const owl::TWindow& window) {
    return window.IsCreated() ? window.IsWindowVisible() : (window.Attr.Style & WS_VISIBLE) != 0;
}

const UINT kKeepPlace = SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE;

}  // namespace

WorkWindow::WorkWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : owl::TWindow(parent), m_context(context), m_notifier(notifier) {
    Attr.Style |= WS_CHILD | WS_CLIPSIBLINGS;
    Attr.X = 0;
    Attr.Y = 60;
    Attr.W = 470;
    Attr.H = 100;
    MakePalettes();
    m_pageWindow = std::make_unique<PageWindow>(this, context, notifier);
    if (!m_notifier) return;
    m_connections.push_back(m_notifier->Subscribe("ZTBaseWnd.CurrentPalette", true,
                                                  [this](const std::string& value) { HandOut(value, true); }));
    m_connections.push_back(
        m_notifier->Subscribe("Context.MusicTool", true, [this](const std::string& value) { HandOut(value, false); }));
}

WorkWindow::~WorkWindow() {
    for (auto& connection : m_connections) connection.disconnect();
}

void WorkWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    // Palettes float above the page and never fall behind it.
    for (auto& held : m_palettes) held.palette->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The page window and the palettes cover the whole area.
void WorkWindow::Paint(owl::TDC&, bool, owl::TRect&) {}

void WorkWindow::EvSize(UINT sizeType, const owl::TSize& size) {
    owl::TWindow::EvSize(sizeType, size);
    KeepPalettesInView();
}

void WorkWindow::KeepPalettesInView() {
    if (!IsCreated()) return;
    const owl::TRect area = GetClientRect();
    // Not laid out yet: there is nothing to fit into.
    if (area.Width() <= 0 || area.Height() <= 0) return;
    for (auto& held : m_palettes) {
        Palette& palette = *held.palette;
        if (!IsShown(palette)) continue;
        const owl::TRect rect = palette.GetWindowRect();
        const owl::TPoint at(rect.left, rect.top);
        // Found anywhere but where it was kept: someone put it there on purpose.
        if (!held.keptAt || *held.keptAt != at) held.wanted = at;
        // The top left stays in view before the rest: the caption is where it is grabbed.
        const owl::TPoint fit(std::max(0, std::min(held.wanted.x, area.Width() - rect.Width())),
                              std::max(0, std::min(held.wanted.y, area.Height() - rect.Height())));
        if (fit != at) palette.SetWindowPos(HWND_TOP, fit.x, fit.y, 0, 0, kKeepPlace);
        held.keptAt = fit;
    }
}

std::string WorkWindow::LayoutNameOf(const std::string& className) {
    for (const auto& [name, layoutName] : kLayoutNames)
        if (className == name) return layoutName;
    return className;
}

void WorkWindow::AddPalette(std::unique_ptr<Palette> palette, std::function<void()> fillList) {
    if (!palette) return;
    const std::string layoutName = LayoutNameOf(palette->GetClassName());
    std::erase_if(m_palettes, [&](const Held& each) { return each.layoutName == layoutName; });
    const int order = OrderOf(layoutName);
    const auto place = std::find_if(m_palettes.begin(), m_palettes.end(),
                                    [order](const Held& each) { return OrderOf(each.layoutName) > order; });
    m_palettes.insert(place, Held{std::move(palette), layoutName, std::move(fillList), {}, std::nullopt});
}

const WorkWindow::Held* WorkWindow::Find(const std::string& layoutName) const {
    const auto found = std::find_if(m_palettes.begin(), m_palettes.end(),
                                    [&](const Held& each) { return each.layoutName == layoutName; });
    return found == m_palettes.end() ? nullptr : &*found;
}

Palette* WorkWindow::FindPalette(const std::string& layoutName) const {
    const Held* held = Find(layoutName);
    return held ? held->palette.get() : nullptr;
}

void WorkWindow::HandOut(const std::string& value, bool currentPalette) {
    for (const auto& held : m_palettes) {
        if (currentPalette)
            held.palette->OnCurrentPaletteChanged(value);
        else
            held.palette->OnMusicToolSelected(value);
    }
}

void WorkWindow::RestorePalette(const std::string& layoutName) {
    Palette* palette = FindPalette(layoutName);
    if (!palette) return;
    auto config = m_context->GetConfig();
    if (!zt::setting::Get(*config, zt::setting::kPaletteVisible, layoutName)) {
        palette->Show(SW_HIDE);
        return;
    }
    const owl::TPoint place =
        config->GetPoint(zt::setting::NameOf(zt::setting::kPalettePlace, layoutName), owl::TPoint(0, 0));
    palette->Show(SW_SHOWNOACTIVATE);
    palette->SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, kKeepPlace);
}

void WorkWindow::RestorePaletteLayout() {
    for (const char* name : kRestoreFirst) RestorePalette(name);
    // The stave list fills itself on this event.
    if (m_notifier) m_notifier->FireEvent(zt::StaveListChanged);
    for (const char* name : kRestoreLists) {
        RestorePalette(name);
        if (const Held* held = Find(name); held && held->fillList) held->fillList();
    }
    for (const char* name : kRestoreLast) RestorePalette(name);
    if (m_notifier) m_notifier->FireEvent(zt::TrackListChanged);
    // Saved on a larger screen or in a larger window, a palette may stand beyond this one.
    KeepPalettesInView();
}

void WorkWindow::SavePalette(const std::string& layoutName) {
    const Palette* palette = FindPalette(layoutName);
    if (!palette) return;
    auto config = m_context->GetConfig();
    const std::string visible = zt::setting::NameOf(zt::setting::kPaletteVisible, layoutName);
    if (!IsShown(*palette)) {
        // The last place stays stored for when it shows again.
        config->SetBool(visible, false);
        return;
    }
    const owl::TRect rect = palette->GetWindowRect();
    config->SetBool(visible, true);
    config->SetPoint(zt::setting::NameOf(zt::setting::kPalettePlace, layoutName), owl::TPoint(rect.left, rect.top));
}

void WorkWindow::SavePaletteLayout() {
    for (const char* name : kSaveOrder) SavePalette(name);
}

void WorkWindow::CascadePalettes() {
    const int step = owl::GetSystemMetrics(owl::SM_CYCAPTION);
    const auto staircase = [&](owl::TPoint place, const auto& names) {
        for (const char* name : names) {
            Palette* palette = FindPalette(name);
            if (!palette || !IsShown(*palette)) continue;
            palette->SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, kKeepPlace);
            palette->BringWindowToTop();
            place.x += step;
            place.y += step;
        }
    };
    staircase(owl::TPoint(50, 0), kCascadeLists);
    staircase(owl::TPoint(0, 0), kCascadeButtons);
}
