#include "tools/notepalette.h"

#include <utility>

#include "core/articulationnames.h"
#include "core/enumnames.h"
#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
#include "core/notelengths.h"
#include "display/qrbbitbutton.h"
#include "notes/note.h"
#include "tools/notepalettepictures.h"
#include "tools/paletteframe.h"
#include "tools/toolproperties.h"

namespace {

constexpr int kNoChoice = 1;  // no articulation, no accidental; a normal head; stem up

struct NoteButtonRow {
    int id;
    int column;
    double row;
    std::uint16_t up;
    std::uint16_t down;
    std::uint16_t alternate;
    NotePalette::Kind kind;
    int value;  // note value or articulation
    int first;  // accidentals
    int second;
};

constexpr NoteButtonRow kNoteButtonRows[] = {
    {2104, 0, 0, 2106, 2107, 0, NotePalette::kNoteValueKind, 7, 1, 1},
    {2105, 0, 1, 2110, 2111, 0, NotePalette::kNoteValueKind, 6, 1, 1},
    {2106, 0, 2, 2112, 2113, 0, NotePalette::kNoteValueKind, 5, 1, 1},
    {2107, 0, 3, 2116, 2117, 0, NotePalette::kNoteValueKind, 4, 1, 1},
    {2108, 0, 4, 2120, 2121, 0, NotePalette::kNoteValueKind, 3, 1, 1},
    {2109, 0, 5, 3000, 3001, 0, NotePalette::kNoteValueKind, 2, 1, 1},
    {2110, 0, 6, 2114, 2115, 0, NotePalette::kNoteValueKind, 1, 1, 1},
    {2111, 0, 7, 2118, 2119, 0, NotePalette::kNoteValueKind, 0, 1, 1},
    {NotePalette::kDotId, 0, 8, 2123, 2124, 2122, NotePalette::kDotKind, 0, 1, 1},
    {NotePalette::kHeadId, 0, 9, 2029, 2030, 0, NotePalette::kHeadKind, 0, 1, 1},
    {2100, 1, 0, 2241, 2242, 2020, NotePalette::kAccidentalKind, 0, 3, 6},
    {2101, 1, 1, 2053, 2054, 2019, NotePalette::kAccidentalKind, 0, 2, 5},
    {2102, 1, 2, 2103, 2104, 0, NotePalette::kAccidentalKind, 0, 4, 1},
    {2113, 1, 3.5, 2000, 2001, 0, NotePalette::kArticulationKind, 2, 1, 1},
    {2114, 1, 4.5, 2002, 2003, 0, NotePalette::kArticulationKind, 3, 1, 1},
    {2115, 1, 5.5, 2004, 2005, 0, NotePalette::kArticulationKind, 4, 1, 1},
    {2118, 1, 6.5, 2008, 2009, 0, NotePalette::kArticulationKind, 5, 1, 1},
    {2116, 1, 7.5, 2006, 2007, 0, NotePalette::kArticulationKind, 6, 1, 1},
    {NotePalette::kStemId, 1, 9, 2127, 2128, 0, NotePalette::kStemKind, 0, 1, 1},
};

// The length in ticks of a note value with dots, scaled from the crotchet's.
int PrototypeLength(int noteValue, int dots, int crotchet) {
    int length = GetNoteTypeLength(noteValue) * crotchet / GetNoteTypeLength(4);
    if (dots == 1) length = length * 3 / 2;
    if (dots == 2) length = length * 7 / 4;
    return length;
}

}  // namespace

NotePalette::NotePalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : Palette(parent, "Notes", context, notifier) {
    const owl::TSize size = GridSize(2, 10);
    Attr.W = size.cx;
    Attr.H = size.cy;
    zt::pictures::AddNotePalettePictures();
    for (const NoteButtonRow& row : kNoteButtonRows) {
        Record record;
        static_cast<PaletteButtonRecord&>(record) = {row.id, row.column, row.row, row.up, row.down, row.alternate, {}};
        record.kind = row.kind;
        if (row.kind == kNoteValueKind) record.noteValue = row.value;
        if (row.kind == kArticulationKind) record.articulation = row.value;
        record.firstAccidental = row.first;
        record.secondAccidental = row.second;
        record.MakeButton(this);
        m_records.push_back(std::move(record));
    }
}

NotePalette::~NotePalette() {
    DropConnections();
}

zt::QRBBitButton* NotePalette::GetButton(int id) const {
    const Record* record = FindButtonRecord(m_records, id);
    return record ? record->button.get() : nullptr;
}

void NotePalette::ResetButtons() {
    ReleaseButtons(m_records);
}

void NotePalette::Release(Kind kind) {
    for (const Record& record : m_records)
        if (record.kind == kind) record.SetState(zt::QRBBitButton::kUp);
}

void NotePalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleNotePalette();
    Palette::OnClose();
}

bool NotePalette::EvCommand(int id, int) {
    Command(id);
    return true;
}

void NotePalette::Command(int id) {
    MakeCurrent(true);
    ToolProperties* properties = m_context->GetToolProperties();
    if (!properties) return;
    const Record* record = FindButtonRecord(m_records, id);
    if (!record) return;
    switch (record->kind) {
    case kNoteValueKind:
        properties->SetNoteType(record->noteValue);
        properties->SetDot(0);
        break;
    case kAccidentalKind: {
        const int current = properties->SharpOrFlat;
        if (current == record->firstAccidental)
            properties->SetSharpOrFlat(record->secondAccidental);
        else if (record->secondAccidental != kNoChoice && current == record->secondAccidental)
            properties->SetSharpOrFlat(kNoChoice);
        else
            properties->SetSharpOrFlat(record->firstAccidental);
        break;
    }
    case kArticulationKind:
        properties->SetAccent(properties->Accent == record->articulation ? kNoChoice : record->articulation);
        break;
    case kStemKind:
        properties->SetOrientation(properties->Orientation != 1 ? 1 : 0);
        break;
    case kHeadKind:
        properties->SetHeadType(properties->HeadType == 2 ? 1 : 2);
        break;
    case kDotKind:
        properties->SetDot(NextDotCount(properties->Dot));
        break;
    }
}

void NotePalette::OnCurrentPaletteChanged(const std::string& caption) {
    Palette::OnCurrentPaletteChanged(caption);
    if (caption != GetText()) return;
    m_context->SetMusicTool(kNoteToolType);
    const std::pair<const char*, void (NotePalette::*)(const std::string&)> names[] = {
        {"CurrentToolProperties.NoteType", &NotePalette::OnNoteType},
        {"CurrentToolProperties.Dot", &NotePalette::OnDot},
        {"CurrentToolProperties.Orientation", &NotePalette::OnOrientation},
        {"CurrentToolProperties.Accent", &NotePalette::OnAccent},
        {"CurrentToolProperties.SharpOrFlat", &NotePalette::OnSharpOrFlat},
        {"CurrentToolProperties.HeadType", &NotePalette::OnHeadType},
    };
    for (const auto& entry : names) {
        const auto handler = entry.second;
        m_connections.push_back(m_notifier->Subscribe(
            entry.first, true, [this, handler](const std::string& text) { (this->*handler)(text); }));
    }
    RebuildPrototype();
}

void NotePalette::OnNoteType(const std::string& text) {
    const int value = ParseNoteValueName(text);
    const Record* found = nullptr;
    for (const Record& record : m_records)
        if (record.kind == kNoteValueKind && record.noteValue == value) {
            found = &record;
            break;
        }
    if (!found) return;
    for (const Record& record : m_records)
        if (record.kind == kNoteValueKind && &record != found) record.SetState(zt::QRBBitButton::kUp);
    found->SetState(zt::QRBBitButton::kPressed);
    RebuildPrototype();
}

void NotePalette::OnDot(const std::string& text) {
    const Record* dot = FindButtonRecord(m_records, kDotId);
    if (!dot) return;
    dot->SetState(ParseDotCount(text));
    RebuildPrototype();
}

void NotePalette::OnOrientation(const std::string& text) {
    if (const Record* stem = FindButtonRecord(m_records, kStemId))
        stem->SetState(ParseOrientation(text) == 1 ? zt::QRBBitButton::kUp : zt::QRBBitButton::kPressed);
    RebuildPrototype();
}

void NotePalette::OnHeadType(const std::string& text) {
    if (const Record* head = FindButtonRecord(m_records, kHeadId))
        head->SetState(ParseHeadType(text) == 1 ? zt::QRBBitButton::kUp : zt::QRBBitButton::kPressed);
    RebuildPrototype();
}

void NotePalette::OnAccent(const std::string& text) {
    const int articulation = zt::ArticulationFromName(text);
    if (articulation == kNoChoice) {
        Release(kArticulationKind);
        RebuildPrototype();
        return;
    }
    const Record* found = nullptr;
    for (const Record& record : m_records)
        if (record.kind == kArticulationKind && record.articulation == articulation) {
            found = &record;
            break;
        }
    if (!found) return;
    Release(kArticulationKind);
    found->SetState(zt::QRBBitButton::kPressed);
    RebuildPrototype();
}

void NotePalette::OnSharpOrFlat(const std::string& text) {
    const int accidental = ParseAccidental(text);
    if (accidental == kNoChoice) {
        Release(kAccidentalKind);
        RebuildPrototype();
        return;
    }
    const Record* found = nullptr;
    int state = zt::QRBBitButton::kPressed;
    for (const Record& record : m_records)
        if (!found && record.kind == kAccidentalKind && record.firstAccidental == accidental) found = &record;
    for (const Record& record : m_records)
        if (!found && record.kind == kAccidentalKind && record.secondAccidental == accidental) {
            found = &record;
            state = zt::QRBBitButton::kAlternate;
        }
    if (!found) return;
    Release(kAccidentalKind);
    found->SetState(state);
    RebuildPrototype();
}

void NotePalette::RebuildPrototype() {
    ToolProperties* properties = m_context->GetToolProperties();
    if (!properties) return;
    if (properties->NoteType == kInvalidNoteValue) {
        // The announcement comes back through OnNoteType, which rebuilds.
        properties->SetNoteType(4);
        return;
    }
    const int length = PrototypeLength(properties->NoteType, properties->Dot, m_context->GetCrotchetDuration());
    m_prototype = CreatePaletteNote(
        zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, length,
        properties->Orientation, properties->HeadType, properties->Accent, properties->SharpOrFlat);
    if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(m_prototype);
}
