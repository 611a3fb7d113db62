/*
 * Turns clicks on the rest and dot buttons into changes of the shared tool properties, and the
 * announcements of those properties back into button states. A click runs through EvCommand to
 * Command, which writes the properties and lights nothing itself. OnNoteType and OnDot set the
 * buttons and call RebuildPrototype; they are subscribed when this palette becomes the current
 * one. The prototype is built from the properties, not from the announced text, and handed to the
 * current music tool.
 */
#include "tools/restpalette.h"

#include <utility>

#include "core/enumnames.h"
#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
#include "core/notelengths.h"
#include "display/qrbbitbutton.h"
#include "notation/ornament.h"
#include "tools/notepalettepictures.h"
#include "tools/paletteframe.h"
#include "tools/toolproperties.h"

namespace {

constexpr int kDefaultRestGlyph = 116;

struct RestButtonRow {
    int id;
    int column;
    double row;
    std::uint16_t up;
    std::uint16_t down;
    int noteValue;
};

// Column 0 holds the values 6 to 4 with the dot below them, column 1 the values 3 to 0. The dot's
// row carries kInvalidNoteValue, so a search by value has to skip it by id.
constexpr RestButtonRow kRestButtonRows[] = {
    {2800, 0, 0, 2225, 2226, 6}, {2801, 0, 1, 2227, 2228, 5},
    {2802, 0, 2, 2229, 2230, 4}, {2803, 1, 0, 2231, 2232, 3},
    {2804, 1, 1, 2233, 2234, 2}, {2805, 1, 2, 2235, 2236, 1},
    {2806, 1, 3, 2237, 2238, 0}, {RestPalette::kDotId, 0, 3, 2123, 2124, kInvalidNoteValue},
};

struct RestGlyphs {
    int noteValue;
    int plain;
    int dotted;
};

// No single offset leads from plain to dotted: values 4 to 0 add 5 (116 to 121), but 5 goes from
// 114 to 126 and 6 from 115 to 113.
constexpr RestGlyphs kGlyphs[] = {{6, 115, 113}, {5, 114, 126}, {4, 116, 121}, {3, 117, 122},
                                  {2, 118, 123}, {1, 119, 124}, {0, 120, 125}};

}  // namespace

RestPalette::RestPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : Palette(parent, "Rests", context, notifier) {
    const owl::TSize size = GridSize(2, 4);
    Attr.W = size.cx;
    Attr.H = size.cy;
    zt::pictures::AddRestPalettePictures();
    for (const RestButtonRow& row : kRestButtonRows) {
        Record record;
        // Assigns the base part alone; noteValue keeps its default of 8 until the next statement.
        static_cast<PaletteButtonRecord&>(record) = {row.id, row.column, row.row, row.up, row.down, 0, {}};
        record.noteValue = row.noteValue;
        record.MakeButton(this);
        m_records.push_back(std::move(record));
    }
}

// The subscribed handlers capture this and use m_records, which is destroyed before the base
// class, so the connections must go here.
RestPalette::~RestPalette() {
    DropConnections();
}

// Two dots match no return in the loop and fall through to the default: value 3 gives 117 plain,
// 122 with one dot and 116 with two.
int RestPalette::RestGlyph(int noteValue, int dots) {
    for (const RestGlyphs& entry : kGlyphs) {
        if (entry.noteValue != noteValue) continue;
        if (dots == 0) return entry.plain;
        if (dots == 1) return entry.dotted;
    }
    return kDefaultRestGlyph;
}

zt::QRBBitButton* RestPalette::GetButton(int id) const {
    const Record* record = FindButtonRecord(m_records, id);
    return record ? record->button.get() : nullptr;
}

void RestPalette::ResetButtons() {
    ReleaseButtons(m_records);
}

void RestPalette::ReleaseValues() {
    for (const Record& record : m_records)
        if (record.id != kDotId) record.SetState(zt::QRBBitButton::kUp);
}

void RestPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleRestPalette();
    Palette::OnClose();
}

bool RestPalette::EvCommand(int id, int) {
    Command(id);
    return true;
}

// The palette becomes current before the id is looked at, so an unknown id does that much too.
void RestPalette::Command(int id) {
    MakeCurrent(true);
    ToolProperties* properties = m_context->GetToolProperties();
    if (!properties) return;
    if (id == kDotId) {
        const Record* dot = FindButtonRecord(m_records, kDotId);
        // A double dot only where the button can show one; the rest dot has no such picture.
        const bool doubleDot = dot && dot->alternate != 0;
        // The count goes 0, 1, 0 without an alternate picture and 0, 1, 2, 0 with one. A 2 set
        // elsewhere returns to 0 either way.
        if (properties->Dot == 0)
            properties->SetDot(1);
        else if (properties->Dot == 1)
            properties->SetDot(doubleDot ? 2 : 0);
        else if (properties->Dot == 2)
            properties->SetDot(0);
        return;
    }
    const Record* record = FindButtonRecord(m_records, id);
    if (!record) return;
    properties->SetNoteType(record->noteValue);
    // A newly chosen value starts undotted, whatever the dot count was before.
    properties->SetDot(0);
}

void RestPalette::OnCurrentPaletteChanged(const std::string& caption) {
    Palette::OnCurrentPaletteChanged(caption);
    if (caption != GetText()) return;
    m_context->SetMusicTool(kNoteToolType);
    m_connections.push_back(m_notifier->Subscribe("CurrentToolProperties.NoteType", true,
                                                  [this](const std::string& text) { OnNoteType(text); }));
    m_connections.push_back(
        m_notifier->Subscribe("CurrentToolProperties.Dot", true, [this](const std::string& text) { OnDot(text); }));
    RebuildPrototype();
}

void RestPalette::OnNoteType(const std::string& text) {
    const int value = ParseNoteValueName(text);
    const Record* found = nullptr;
    // The first match wins, and the dot is left out so that its placeholder value can never be
    // taken for a rest.
    for (const Record& record : m_records)
        if (record.id != kDotId && record.noteValue == value) {
            found = &record;
            break;
        }
    // A breve has no rest here: the buttons and the prototype stay.
    if (!found) return;
    for (const Record& record : m_records)
        if (record.id != kDotId && &record != found) record.SetState(zt::QRBBitButton::kUp);
    found->SetState(zt::QRBBitButton::kPressed);
    RebuildPrototype();
}

void RestPalette::OnDot(const std::string& text) {
    const Record* dot = FindButtonRecord(m_records, kDotId);
    if (!dot) return;
    // The dot count itself serves as the button state, with no mapping between them.
    dot->SetState(ParseDotCount(text));
    RebuildPrototype();
}

// Without tool properties the previous prototype stays in place.
void RestPalette::RebuildPrototype() {
    const ToolProperties* properties = m_context->GetToolProperties();
    if (!properties) return;
    m_prototype = CreatePaletteOrnament(
        zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()},
        RestGlyph(properties->NoteType, properties->Dot));
    if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(m_prototype);
}
