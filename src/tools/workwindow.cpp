/*
 * Holds the floating palettes in one vector sorted by kPaletteOrder; restoring, placing, saving
 * and the notifier's news all go through it. Each entry carries two kinds of state beside the
 * window: placement says who chose the place, while wanted and keptAt let a palette pushed inwards
 * find its way back. RestorePaletteLayout sets these from the configuration, then PlaceClear finds
 * room for palettes nobody placed, and KeepPalettesInView has the last word on what fits.
 * ShowPalette and later size changes rely on that same state, so code that moves a palette must
 * leave placement matching its reason for the move.
 */
#include "tools/workwindow.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/settingkeys.h"
#include "display/pagewindow.h"
#include "platform/geometry.h"

namespace {

// The palettes by layout name, in the order they are made and told of changes.
constexpr const char* kPaletteOrder[] = {"KeySignaturePalette",  "ClefPalette",   "NotePalette",     "MidiEventPalette",
                                         "TimeSignaturePalette", "StavePalette",  "OrnamentPalette", "RestPalette",
                                         "DynamicPalette",       "RegionPalette", "TrackPalette",    "SymbolPalette",
                                         "GuitarTabPalette",     "PlayerPalette"};

// Restored before StaveListChanged goes out, so StavePalette already has its place and visibility
// when the event is fired.
constexpr const char* kRestoreFirst[] = {"KeySignaturePalette", "ClefPalette",          "NotePalette",
                                         "MidiEventPalette",    "TimeSignaturePalette", "StavePalette"};
// Each is filled straight after its own restore, through the fillList given to AddPalette.
constexpr const char* kRestoreLists[] = {"SymbolPalette", "GuitarTabPalette"};
// Restored before TrackListChanged is fired, which is why TrackPalette belongs to this group or an
// earlier one.
constexpr const char* kRestoreLast[] = {"OrnamentPalette", "RestPalette",   "DynamicPalette",
                                        "RegionPalette",   "PlayerPalette", "TrackPalette"};

// Names the same fourteen palettes as kPaletteOrder. A palette left out here would lose its place
// and visibility at the next close.
constexpr const char* kSaveOrder[] = {
    "KeySignaturePalette", "ClefPalette",   "TimeSignaturePalette", "NotePalette",   "MidiEventPalette",
    "OrnamentPalette",     "RestPalette",   "DynamicPalette",       "RegionPalette", "PlayerPalette",
    "StavePalette",        "SymbolPalette", "GuitarTabPalette",     "TrackPalette"};

// The list palettes from (50, 0), the button palettes from the corner.
constexpr const char* kCascadeLists[] = {"GuitarTabPalette", "SymbolPalette", "StavePalette", "TrackPalette"};
// Order decides position: PlaceClear gives the first shown name the top left, and the later ones
// go around those before it.
constexpr const char* kCascadeButtons[] = {
    "OrnamentPalette", "DynamicPalette",   "NotePalette", "KeySignaturePalette",  "ClefPalette",
    "RegionPalette",   "MidiEventPalette", "RestPalette", "TimeSignaturePalette", "PlayerPalette"};

// Window classes whose layout name is longer than the class name.
constexpr std::pair<const char*, const char*> kLayoutNames[] = {{"KeySigPalette", "KeySignaturePalette"},
                                                                {"TimeSigPalette", "TimeSignaturePalette"}};

// Index of the name in kPaletteOrder, such as 2 for "NotePalette". An unknown name yields the
// array's length, 14, and so sorts behind the known ones.
int OrderOf(const std::string& layoutName) {
    const auto found = std::find(std::begin(kPaletteOrder), std::end(kPaletteOrder), layoutName);
    return static_cast<int>(std::distance(std::begin(kPaletteOrder), found));
}

// Before the window is created there is no visibility to ask for, so the style it will be created
// with answers instead.
bool IsShown(const owl::TWindow& window) {
    return window.IsCreated() ? window.IsWindowVisible() : (window.Attr.Style & WS_VISIBLE) != 0;
}

// With these flags SetWindowPos ignores its z-order and size arguments, so the HWND_TOP and zeros
// passed along with kKeepPlace have no effect; the call only moves.
const UINT kKeepPlace = SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE;

// Pixels left between palettes placed side by side, so that each shows its own border.
constexpr int kPaletteGap = 2;

// Common area in pixels. (0,0)-(100,50) and (80,20)-(180,70) share 20 by 30, so 600. Both sides
// are tested because two negative ones would multiply to a positive area; rectangles that merely
// touch give 0.
int OverlapArea(const owl::TRect& a, const owl::TRect& b) {
    const int width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Sums the overlaps one by one, so a spot covered by two taken rectangles counts twice. Zero still
// means clear of them all.
int OverlapArea(const owl::TRect& rect, const std::vector<owl::TRect>& taken) {
    int area = 0;
    for (const owl::TRect& other : taken) area += OverlapArea(rect, other);
    return area;
}

}  // namespace

// The initialiser list sets the context and notifier first because MakePalettes passes both on to
// each palette. Without a notifier the window still works, but no names are handed to the
// palettes.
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
    // The callback captures this; the connection is kept so that the destructor can cut it.
    m_connections.push_back(m_notifier->Subscribe("ZTBaseWnd.CurrentPalette", true,
                                                  [this](const std::string& value) { HandOut(value, true); }));
    m_connections.push_back(
        m_notifier->Subscribe("Context.MusicTool", true, [this](const std::string& value) { HandOut(value, false); }));
}

WorkWindow::~WorkWindow() {
    // Cut before the members go, or a late notification would call HandOut on a palette list
    // already destroyed.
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

// Fits each shown palette into the area while remembering where it belongs. With a width of 500, a
// 100 wide palette at x 450 goes to 400, with wanted 450 and keptAt 400. At the next call it is
// found at keptAt, so wanted stays; once the width is 600 it returns to 450. Found at any other
// place, it has been moved, and that place becomes wanted.
void WorkWindow::KeepPalettesInView() {
    if (!IsCreated()) return;
    const owl::TRect area = GetClientRect();
    // Not laid out yet: there is nothing to fit into.
    if (area.Width() <= 0 || area.Height() <= 0) return;
    for (auto& held : m_palettes) {
        Palette& palette = *held.palette;
        // Hidden palettes keep their remembered places untouched until they show again.
        if (!IsShown(palette)) continue;
        const owl::TRect rect = palette.GetWindowRect();
        const owl::TPoint at(rect.left, rect.top);
        // Found anywhere but where it was kept: someone put it there on purpose.
        if (!held.keptAt || *held.keptAt != at) held.wanted = at;
        // The top left stays in view before the rest: the caption is where it is grabbed.
        const owl::TPoint fit(std::max(0, std::min(held.wanted.x, area.Width() - rect.Width())),
                              std::max(0, std::min(held.wanted.y, area.Height() - rect.Height())));
        // A palette larger than the area ends at 0: 100 wide in an area of 80 gives min(x, -20),
        // which max raises to 0.
        if (fit != at) palette.SetWindowPos(HWND_TOP, fit.x, fit.y, 0, 0, kKeepPlace);
        // Recorded even when nothing moved, otherwise the next call could not tell a kept palette
        // from one moved in between.
        held.keptAt = fit;
    }
}

std::string WorkWindow::LayoutNameOf(const std::string& className) {
    for (const auto& [name, layoutName] : kLayoutNames)
        if (className == name) return layoutName;
    return className;
}

// Takes ownership and keeps m_palettes sorted whatever the order of the calls. A null palette is
// ignored.
void WorkWindow::AddPalette(std::unique_ptr<Palette> palette, std::function<void()> fillList) {
    if (!palette) return;
    const std::string layoutName = LayoutNameOf(palette->GetClassName());
    // Destroys the earlier palette of that name, so pointers got from FindPalette for it end here.
    std::erase_if(m_palettes, [&](const Held& each) { return each.layoutName == layoutName; });
    const int order = OrderOf(layoutName);
    // First entry that sorts behind the new one: ClefPalette (1) goes between orders 0 and 2. Two
    // unknown names have the same order and stay as they were added.
    const auto place = std::find_if(m_palettes.begin(), m_palettes.end(),
                                    [order](const Held& each) { return OrderOf(each.layoutName) > order; });
    // An empty keptAt makes the first KeepPalettesInView take whatever place it finds as the
    // wanted one.
    m_palettes.insert(place, Held{std::move(palette), layoutName, std::move(fillList), {}, std::nullopt});
}

// The pointer leads into the vector, so it holds only until AddPalette next changes it. An unknown
// name gives null.
const WorkWindow::Held* WorkWindow::Find(const std::string& layoutName) const {
    const auto found = std::find_if(m_palettes.begin(), m_palettes.end(),
                                    [&](const Held& each) { return each.layoutName == layoutName; });
    return found == m_palettes.end() ? nullptr : &*found;
}

// Casting const away is sound here because this overload runs on a non-const object.
WorkWindow::Held* WorkWindow::Find(const std::string& layoutName) {
    return const_cast<Held*>(std::as_const(*this).Find(layoutName));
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

// Applies the stored place and visibility of one palette; a name not held is skipped, so the name
// lists may run ahead of MakePalettes.
void WorkWindow::RestorePalette(const std::string& layoutName) {
    Held* held = Find(layoutName);
    if (!held) return;
    Palette* palette = held->palette.get();
    auto config = m_context->GetConfig();
    const owl::TPoint place =
        config->GetPoint(zt::setting::NameOf(zt::setting::kPalettePlace, layoutName), owl::TPoint(0, 0));
    // The stored default is where every palette once opened, chosen by nobody: such a palette
    // is placed anew (RestorePaletteLayout) when it shows.
    held->placement = place == owl::TPoint(0, 0) ? Placement::None : Placement::User;
    palette->SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, kKeepPlace);
    // Shown after the move, so the palette does not appear at its former place first, and without
    // activation, so restoring many does not pass the focus around.
    palette->Show(zt::setting::Get(*config, zt::setting::kPaletteVisible, layoutName) ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Trims the right and bottom edges by the page's scroll bars. With the page at left 0 and a client
// width of 454 in an area 470 wide, the right edge becomes 454.
owl::TRect WorkWindow::FreeArea() const {
    owl::TRect area = IsCreated() ? GetClientRect() : owl::TRect(0, 0, Attr.W, Attr.H);
    if (!m_pageWindow || !m_pageWindow->IsCreated()) return area;
    // The page window's client area leaves its scroll bars out.
    const owl::TRect page = m_pageWindow->GetWindowRect();
    const owl::TRect client = m_pageWindow->GetClientRect();
    // The minimum keeps the result within this window even where the page reaches beyond it.
    area.right = std::min(area.right, page.left + client.Width());
    area.bottom = std::min(area.bottom, page.top + client.Height());
    return area;
}

std::vector<owl::TRect> WorkWindow::OtherShownPalettes(const Palette& palette) const {
    std::vector<owl::TRect> rects;
    for (const Held& held : m_palettes)
        if (held.palette.get() != &palette && IsShown(*held.palette)) rects.push_back(held.palette->GetWindowRect());
    return rects;
}

// Tries the candidate corners row by row. In an area of 470 by 300 with (0,0)-(100,50) taken, a 60
// by 40 palette tries (0,0), overlapping by 2400, then (102,0), which is clear and wins.
void WorkWindow::PlaceClear(Held& held, const std::vector<owl::TRect>& taken) {
    Palette& palette = *held.palette;
    const owl::TSize size = palette.GetWindowRect().Size();
    const owl::TRect area = FreeArea();
    // Candidates: the area's top left and the places just right of and below each palette.
    std::vector<int> xs{area.left}, ys{area.top};
    for (const owl::TRect& other : taken) {
        xs.push_back(other.right + kPaletteGap);
        ys.push_back(other.bottom + kPaletteGap);
    }
    // Sorted because taken comes in palette order, not screen order, and the scan must run from
    // the top left.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Filled by the first candidate at the latest, since xs and ys each start with one value; the
    // dereference after the loops depends on that.
    std::optional<owl::TPoint> best;
    int bestOverlap = 0;
    for (int y : ys) {
        for (int x : xs) {
            // Kept inside the area as far as the palette fits in it.
            const owl::TPoint at(std::max(area.left, std::min(x, area.right - size.cx)),
                                 std::max(area.top, std::min(y, area.bottom - size.cy)));
            const int overlap = OverlapArea(owl::TRect(at, size), taken);
            // Equal overlaps keep the earlier candidate, the one nearer the top and then the left.
            if (best && overlap >= bestOverlap) continue;
            best = at;
            bestOverlap = overlap;
            // Nothing beats zero. This leaves the row, and the test below leaves the remaining
            // rows.
            if (overlap == 0) break;
        }
        if (best && bestOverlap == 0) break;
    }
    palette.SetWindowPos(HWND_TOP, best->x, best->y, 0, 0, kKeepPlace);
    // Marks the place as free to change: ShowPalette may look for another one if this is later
    // covered.
    held.placement = Placement::Program;
}

// The place is settled while the palette is still hidden, so it does not jump after appearing.
void WorkWindow::ShowPalette(const std::string& layoutName) {
    Held* held = Find(layoutName);
    if (!held) return;
    Palette& palette = *held->palette;
    const std::vector<owl::TRect> taken = OtherShownPalettes(palette);
    const owl::TRect here = palette.GetWindowRect();
    const owl::TRect area = FreeArea();
    // Free means clear of the other shown palettes and wholly inside the page's free area;
    // touching an edge still counts as inside.
    const bool free = OverlapArea(here, taken) == 0 && here.left >= area.left && here.top >= area.top &&
                      here.right <= area.right && here.bottom <= area.bottom;
    if (held->placement == Placement::None || (held->placement == Placement::Program && !free))
        PlaceClear(*held, taken);
    palette.Show(SW_SHOWNOACTIVATE);
    palette.BringWindowToTop();
    // A place of the user's may lie beyond the window as it is now.
    KeepPalettesInView();
}

// Matched by address, so a palette this window does not hold changes nothing.
void WorkWindow::PaletteMovedByUser(const Palette& palette) {
    for (Held& held : m_palettes)
        if (held.palette.get() == &palette) held.placement = Placement::User;
}

// Room is sought only after all palettes are restored: the saved places must be known first, as
// the unplaced palettes have to go around them.
void WorkWindow::RestorePaletteLayout() {
    for (const char* name : kRestoreFirst) RestorePalette(name);
    // The stave list fills itself on this event.
    if (m_notifier) m_notifier->FireEvent(zt::StaveListChanged);
    for (const char* name : kRestoreLists) {
        RestorePalette(name);
        if (const Held* held = Find(name); held && held->fillList) held->fillList();
    }
    for (const char* name : kRestoreLast) RestorePalette(name);
    // Those shown without a place of their own go where they cover none of the others.
    for (Held& held : m_palettes)
        if (held.placement == Placement::None && IsShown(*held.palette))
            PlaceClear(held, OtherShownPalettes(*held.palette));
    if (m_notifier) m_notifier->FireEvent(zt::TrackListChanged);
    // Saved on a larger screen or in a larger window, a palette may stand beyond this one.
    KeepPalettesInView();
}

// Stores the place where the palette stands now, which after KeepPalettesInView may differ from
// the wanted one.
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

// taken starts empty and grows with each palette lined up, so those still waiting their turn are
// no obstacle. PlaceClear marks each as placed by the program, which also replaces a place the
// user chose.
void WorkWindow::CascadePalettes() {
    std::vector<owl::TRect> taken;
    // Generic because the two name arrays differ in length and therefore in type.
    const auto lineUp = [&](const auto& names) {
        for (const char* name : names) {
            Held* held = Find(name);
            if (!held || !IsShown(*held->palette)) continue;
            PlaceClear(*held, taken);
            held->palette->BringWindowToTop();
            // Read after the move, so the next palette goes around the new place.
            taken.push_back(held->palette->GetWindowRect());
        }
    };
    lineUp(kCascadeButtons);
    lineUp(kCascadeLists);
}
