/*
 * Lays out fourteen key signature buttons from a table and, on a click, lights one, stores its key
 * and hands the note tool a fresh key signature built from it.
 */
#include "tools/keysigpalette.h"

#include "notation/keysig.h"
#include "tools/keysigpalettepictures.h"
#include "tools/paletteframe.h"

namespace {

struct KeyButtonRow {
    int id;
    int column;
    int row;
    std::uint16_t up;
    std::uint16_t down;
    int key;
};

// The key follows from the place: row + 1 accidentals, negative in column 0, so column 0, row 2 is
// -3.
constexpr KeyButtonRow kKeyButtonRows[] = {
    {2200, 0, 0, 2082, 2083, -1}, {2201, 0, 1, 2064, 2065, -2}, {2202, 0, 2, 2076, 2077, -3},
    {2203, 0, 3, 2060, 2061, -4}, {2204, 0, 4, 2072, 2073, -5}, {2205, 0, 5, 2084, 2085, -6},
    {2206, 0, 6, 2068, 2069, -7}, {2207, 1, 0, 2086, 2087, 1},  {2208, 1, 1, 2074, 2075, 2},
    {2209, 1, 2, 2062, 2063, 3},  {2210, 1, 3, 2078, 2079, 4},  {2211, 1, 4, 2066, 2067, 5},
    {2212, 1, 5, 2080, 2081, 6},  {2213, 1, 6, 2070, 2071, 7},
};

}  // namespace

KeySigPalette::KeySigPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : ButtonPalette(parent, "Key Sigs", context, notifier, 2, 7) {
    zt::pictures::AddKeySigPalettePictures();
    for (const KeyButtonRow& row : kKeyButtonRows)
        AddButton({{row.id, row.column, static_cast<double>(row.row), row.up, row.down, 0, {}}, row.key});
}

int KeySigPalette::GetKey() const {
    // Undoes the 8-bit storage: -3 is kept as 253, and 253 - 256 gives -3 again, while 1 to 7 come
    // back unchanged.
    const int low = m_key & 0xFF;
    return low > 127 ? low - 256 : low;
}

void KeySigPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleKeySignaturePalette();
    Palette::OnClose();
}

void KeySigPalette::Command(int id) {
    BeginClick();
    const KeySigButtonRecord* record = Find(id);
    // An unknown id leaves the last key and prototype as they were.
    if (!record) return;
    record->button->SetPressed();
    // The key must be stored before the signature is created, since GetKey below reads it back.
    m_key = static_cast<std::uint8_t>(static_cast<std::int8_t>(record->key));
    m_prototype =
        CreateKeySig(zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, {}, 0,
                     KeyRecord{GetKey(), 0, 0});
    HandToTool(m_prototype);
}
