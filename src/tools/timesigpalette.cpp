/*
 * Offers time signatures as buttons and keeps them in step with the shared tool properties.
 * Command stores the clicked signature there; the announcements come back through OnTimeSig or
 * OnAlternateDisplay, and both lead to Follow, which lights the matching button and rebuilds the
 * prototype. The handlers are subscribed when this palette becomes current.
 */
#include "tools/timesigpalette.h"

#include "notation/timesig.h"
#include "tools/keysigpalettepictures.h"
#include "tools/paletteframe.h"
#include "tools/toolproperties.h"

namespace {

struct TimeSigButtonRow {
    int id;
    int column;
    int row;
    std::uint16_t up;
    std::uint16_t down;
    int numerator;
    int denominator;
    bool alternateDisplay;  // common and cut time
};

// Numbers alone do not identify a button: 4/4 is both 2307 and 2310, and 2/2 both 2300 and 2311.
// Only the last field tells them apart, so every lookup by signature has to compare it too.
constexpr TimeSigButtonRow kTimeSigButtonRows[] = {
    {2300, 0, 0, 2271, 2272, 2, 2, false}, {2301, 1, 0, 2273, 2274, 2, 4, false}, {2302, 2, 0, 2275, 2276, 2, 8, false},
    {2303, 0, 1, 2277, 2278, 3, 2, false}, {2304, 1, 1, 2279, 2280, 3, 4, false}, {2305, 2, 1, 2281, 2282, 3, 8, false},
    {2306, 0, 2, 2283, 2284, 4, 2, false}, {2307, 1, 2, 2285, 2286, 4, 4, false}, {2308, 2, 2, 2287, 2288, 4, 8, false},
    {2309, 0, 3, 2296, 2299, 0, 0, false}, {2310, 1, 3, 2297, 2300, 4, 4, true},  {2311, 2, 3, 2298, 2301, 2, 2, true},
};

}  // namespace

TimeSigPalette::TimeSigPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : ButtonPalette(parent, "Time Signatures", context, notifier, 3, 4) {
    zt::pictures::AddTimeSigPalettePictures();
    for (const TimeSigButtonRow& row : kTimeSigButtonRows)
        AddButton({{row.id, row.column, static_cast<double>(row.row), row.up, row.down, 0, {}},
                   row.numerator,
                   row.denominator,
                   row.alternateDisplay});
}

// The handlers capture this, so they are dropped while the palette is still whole.
TimeSigPalette::~TimeSigPalette() {
    DropConnections();
}

void TimeSigPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleTimeSignaturePalette();
    Palette::OnClose();
}

// The palette becomes current even if the id has no button. The three parts of the signature are
// then set in one call.
void TimeSigPalette::Command(int id) {
    MakeCurrent(true);
    const TimeSigButtonRecord* record = Find(id);
    if (!record) return;
    if (ToolProperties* properties = m_context->GetToolProperties())
        properties->SetTimeSig(record->numerator, record->denominator, record->alternateDisplay);
}

void TimeSigPalette::OnCurrentPaletteChanged(const std::string& caption) {
    Palette::OnCurrentPaletteChanged(caption);
    // Past this point the palette is the current one; for another palette's caption only the base
    // class has acted.
    if (caption != GetText()) return;
    m_context->SetMusicTool(kNoteToolType);
    m_connections.push_back(m_notifier->Subscribe("CurrentToolProperties.TimeSig.TimeSig", true,
                                                  [this](const std::string& text) { OnTimeSig(text); }));
    m_connections.push_back(m_notifier->Subscribe("CurrentToolProperties.TimeSig.AlternateDisplay", true,
                                                  [this](const std::string&) { OnAlternateDisplay(); }));
    RebuildPrototype();
}

// Text that does not parse as a signature is ignored.
void TimeSigPalette::OnTimeSig(const std::string& text) {
    if (const auto timeSig = ToolProperties::ParseTimeSig(text)) Follow(*timeSig);
}

void TimeSigPalette::OnAlternateDisplay() {
    // The flag alone may have changed: the whole signature is the tool properties'.
    if (const ToolProperties* properties = m_context->GetToolProperties()) Follow(properties->TimeSig);
}

// All three fields must match. 3/4 without the alternate display finds 2304, while 6/8 finds
// nothing and leaves the lit button and the prototype alone.
void TimeSigPalette::Follow(const ToolTimeSig& timeSig) {
    const TimeSigButtonRecord* found = nullptr;
    for (const TimeSigButtonRecord& record : m_records)
        if (record.numerator == timeSig.numerator && record.denominator == timeSig.denominator &&
            record.alternateDisplay == timeSig.AlternateDisplay) {
            found = &record;
            break;
        }
    if (!found) return;
    // Releasing comes before pressing; the other way round the new button would be released as
    // well.
    ResetButtons();
    found->SetState(zt::QRBBitButton::kPressed);
    RebuildPrototype();
}

// Built from the stored signature rather than from a button, so on becoming current the palette
// can hand over a signature that no button shows.
void TimeSigPalette::RebuildPrototype() {
    const ToolProperties* properties = m_context->GetToolProperties();
    if (!properties) return;
    const ToolTimeSig& chosen = properties->TimeSig;
    m_prototype =
        CreateTimeSig(zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, 0,
                      chosen.numerator, chosen.denominator, chosen.AlternateDisplay);
    HandToTool(m_prototype);
}
