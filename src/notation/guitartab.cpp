/*
 * Shows a guitar chord as two pieces, a title and a fingering diagram, that share one anchor. The
 * object stores the chord's name and two show flags; the shape itself is looked up by name in the
 * context's definitions whenever it is measured or drawn. Placements hands the page one piece of
 * each kind, and Draw uses the item's kind to choose which one to paint. Title measuring and title
 * drawing both take their font from TitleFont, so the rectangle fits the text.
 */
#include "notation/guitartab.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "core/displaysettings.h"
#include "core/font.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/settingkeys.h"
#include "notation/guitartabdefinition.h"
#include "notation/inotationeditor.h"
#include "notation/notationdrawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/memorydc.h"
#include "song/pitchutils.h"

GuitarTab::GuitarTab(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                     const std::weak_ptr<Stave>& stave, int tick, int tone, std::string name, bool showName,
                     bool showMatrix)
    : StaveSign(services, track, stave, tick, tone, ObjectType, 0),
      m_name(std::move(name)),
      m_showName(showName ? 1 : 0),
      m_showMatrix(showMatrix ? 1 : 0) {}

std::shared_ptr<GuitarTab> CreateGuitarTab(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                           const std::weak_ptr<Stave>& stave, int tick, int tone,
                                           const std::string& name, bool showName, bool showMatrix) {
    return std::make_shared<GuitarTab>(services, track, stave, tick, tone, name, showName, showMatrix);
}

// A palette chord has no track or stave and stands at tick 0; PlacedCopy makes the chord that goes
// into a song.
std::shared_ptr<GuitarTab> CreatePaletteGuitarTab(const zt::ModelServices& services, const std::string& name) {
    return CreateGuitarTab(services, {}, {}, 0, 0, name, true, true);
}

// Callers must expect null, which is the result without a context; the title then measures a
// sample text and Draw paints nothing.
std::shared_ptr<zt::GuitarTabDefinition> GuitarTab::FindDefinition() const {
    if (!m_services->context) return nullptr;
    return zt::FindGuitarTabDefinition(m_services->context->GetGuitarTabDefinitions(), m_name);
}

void GuitarTab::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    // The base fields are restored from whatever snapshot is given; the name and flags follow just
    // when it is a GuitarTab.
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    if (const auto* other = dynamic_cast<const GuitarTab*>(&snapshot)) {
        m_name = other->m_name;
        m_showName = other->m_showName;
        m_showMatrix = other->m_showMatrix;
    }
}

void GuitarTab::Activate(int, int, int) {
    if (auto* editor = Editor()) editor->EditGuitarTab(Self());
}

std::shared_ptr<GuitarTab> GuitarTab::PlacedCopy(const std::shared_ptr<Track>& track,
                                                 const std::shared_ptr<Stave>& stave, int tick, int tone) const {
    // Both parts are switched on in the copy, whatever this chord's own flags are.
    return CreateGuitarTab(Services(), track, stave, tick, tone, m_name, true, true);
}

// Three spacings wide and five high around the anchor: a spacing of 8 gives {-12, -10, 12, 30}.
// The right and bottom edges are computed from left and top, so rounding cannot change the size.
owl::TRect GuitarTab::GetBoundingRect() const {
    const int s = Spacing();
    const int left = (-3 * s) / 2;
    const int top = (-5 * s) / 4;
    return {left, top, left + 3 * s, top + 5 * s};
}

int GuitarTab::GetY() const {
    const auto y = StaveReferenceY();
    // Each step above the reference raises the chord by half a spacing, so 2 steps at a spacing of
    // 8 move it up 8 units. The half is rounded down first: a spacing of 9 gives 4 a step.
    return y ? *y - (m_tone - kReferenceStep) * (Spacing() / 2) : -1;
}

LOGFONTA GuitarTab::TitleFont() const {
    LOGFONTA font = m_services->context ? m_services->context->GetGuitarTabFont() : LOGFONTA{};
    // The stored height is in points and is converted to page units, rounded to the nearest whole
    // unit.
    font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * zt::kPointsToPageUnits));
    return font;
}

owl::TRect GuitarTab::GetTitleRect() const {
    auto* view = PageView();
    std::unique_ptr<owl::TDC> client = view ? view->MakeClientDC() : nullptr;
    // Measured without a window on a context of the screen's capabilities.
    owl::TMemoryDC screen;
    owl::TDC& dc = client ? *client : screen;
    owl::TFont font(TitleFont());
    // The guard is declared after the font and so is destroyed first, which takes the font out of
    // the context before the font is deleted.
    owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
    owl::TTextAlignGuard align(dc, TA_BASELINE | TA_CENTER);
    const auto definition = FindDefinition();
    const auto extent = dc.GetTextExtent(definition ? definition->GetGlyphText() : std::string("abc"));
    const int s = Spacing();
    // One spacing of margin is added around the text: an extent of 40 by 16 with a spacing of 8
    // and no offset gives {-28, -24, 28, 8}. The bottom lies below 0 because the anchor is on the
    // text's baseline.
    const int left = m_horizontalOffset - (extent.cx + 2 * s) / 2;
    return {left, -(extent.cy + s), left + extent.cx + 2 * s, s};
}

std::vector<zt::DisplayPlacement> GuitarTab::Placements() const {
    const int x = GetX();
    const int y = GetY();
    if (x < 0 || y < 0) return {};
    return {{{x, y}, GetBoundingRect().OffsetBy(x, y), kDiagramKind, -1},
            {{x, y}, GetTitleRect().OffsetBy(x, y), kTitleKind, -1}};
}

// The setting has three states: true or false overrides all chords, and indeterminate leaves the
// choice to this chord's own flag.
bool GuitarTab::ShowsDiagram() const {
    const auto bodies = DisplaySettingsOf(m_services->context).ShowTabBodies;
    if (boost::logic::indeterminate(bodies)) return m_showMatrix != 0;
    return static_cast<bool>(bodies);
}

void GuitarTab::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    if (!m_services->context) return;
    const auto config = m_services->context->GetConfig();
    // Without a configuration the chord is drawn; with tabs switched off, this return also skips
    // the selection handle.
    if (config && !zt::setting::Get(*config, zt::setting::kTabsShowTabs)) return;
    const auto definition = FindDefinition();
    if (!definition) return;
    if (item.GetKind() == kTitleKind) {
        if (m_showName) DrawTitle(dc, x, y, *definition);
    } else if (ShowsDiagram()) {
        DrawDiagram(dc, x, y, *definition);
    }
    // Either part shows the handle of a selected chord.
    DrawSelectionHandle(dc, x, y);
}

void GuitarTab::DrawTitle(owl::TDC& dc, int x, int y, const zt::GuitarTabDefinition& definition) const {
    owl::TFont font(TitleFont());
    owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
    owl::TBkModeGuard background(dc, TRANSPARENT);
    owl::TTextAlignGuard align(dc, TA_BASELINE | TA_CENTER);
    // Under the alignment set above, x is the centre of the text and y its baseline.
    dc.TextOut({x, y}, definition.GetGlyphText());
}

void GuitarTab::DrawDiagram(owl::TDC& dc, int x, int y, const zt::GuitarTabDefinition& definition) const {
    const int s = Spacing();
    LOGFONTA description{};
    // A negative height asks GDI for a character height rather than a cell height; a spacing of 9
    // gives -5.
    description.lfHeight = s / -3 - 2;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SYMBOL_CHARSET;
    // The structure was zeroed and one byte is left out of the copy, so the face name stays
    // terminated even when it is cut.
    std::strncpy(description.lfFaceName, kFontFace, LF_FACESIZE - 1);
    owl::TFont font(description);
    owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
    owl::TBkModeGuard background(dc, TRANSPARENT);
    owl::TTextAlignGuard align(dc, TA_BASELINE | TA_LEFT);
    // Integer steps keep the grid even: a spacing of 18 gives rows of 6 and columns of 8, with the
    // first column at x - 24 and the sixth at x + 16.
    const int row = s / 3;
    const int column = (s / 3 * 4) / 3;
    const int left = x - 3 * column;
    // Characters are placed one by one so that the column step, not the font's own advance, sets
    // their distance. A short string fills just its own columns, and characters past the sixth are
    // dropped.
    const auto drawLine = [&](int lineY, const std::string& characters) {
        for (int c = 0; c < 6 && c < static_cast<int>(characters.size()); ++c) {
            dc.TextOut(left + c * column, lineY, &characters[static_cast<std::size_t>(c)], 1);
        }
    };
    drawLine(y, definition.GetStringMarks());
    drawLine(y + row, definition.GetNutRow());
    for (int w = 0; w < definition.GetRowCount(); ++w) {
        std::string cells(6, zt::GuitarTabDefinition::kPlainString);
        for (int c = 0; c < 6; ++c) {
            // The row goes in the high four bits and the column in the low four, so row 2, column
            // 3 is 0x23. One byte keeps rows 0 to 15 apart.
            const auto position = static_cast<std::uint8_t>((w << 4) | c);
            // The first cell listed at a position wins.
            for (const auto& cell : definition.GetCells()) {
                if (cell.position != position) continue;
                cells[static_cast<std::size_t>(c)] = cell.character;
                break;
            }
        }
        // The string marks and the nut row take the first two lines, so row 0 of the grid starts
        // at y + 2 * row.
        drawLine(y + (w + 2) * row, cells);
    }
}
