#include "notes/accidentalrule.h"

#include <map>

#include "core/keyspelling.h"
#include "core/tones.h"
#include "notes/note.h"
#include "song/iconnector.h"

namespace notes {

namespace {

// Tied from a note of the same step: the tie carries its pitch.
bool IsTiedFromItsStep(const Note& note) {
    const auto* tie = dynamic_cast<const zt::IConnector*>(note.GetTieLeft().get());
    const auto from = tie ? tie->GetFromNote() : nullptr;
    return from && from->GetTone() == note.GetTone();
}

// The accidental kind that puts the step's natural on the pitch; none beyond a double sign.
int KindOfOffset(int offset) {
    switch (offset) {
    case 0: return kNaturalKind;
    case 1: return kSharpKind;
    case -1: return kFlatKind;
    case 2: return kDoubleSharpKind;
    case -2: return kDoubleFlatKind;
    default: return kNoAccidentalKind;
    }
}

}  // namespace

void ShowNeededSigns(std::span<Note* const> staveNotes, const StaveSigns& rule) {
    std::map<int, int> carried;  // step -> the kind written last in the bar (the pitch it sounds)
    std::map<int, int> read;     // step -> the pitch the signs shown in the bar give a reader
    int barEnd = -1;
    int keyTick = -1;
    KeyRecord key{};
    for (Note* note : staveNotes) {
        const int tick = note->GetTick();
        if (tick >= barEnd) {
            carried.clear();
            read.clear();
            barEnd = rule.barEnd(tick);
        }
        if (tick != keyTick) {
            key = rule.keyAt(tick);
            keyTick = tick;
        }
        const int step = note->GetTone();
        int kind = note->GetSharpOrFlat();
        const auto carry = carried.find(step);
        const int sounding = kind != kNoAccidentalKind ? kind : carry != carried.end() ? carry->second : kind;
        const int pitch = KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(step, sounding));
        const auto shown = read.find(step);
        const int given =
            shown != read.end() ? shown->second : KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(step, kNoAccidentalKind));
        const bool tied = IsTiedFromItsStep(*note);
        if (rule.mayChange(*note)) {
            const bool needed = !tied && pitch != given;
            if (needed && !IsWrittenAccidental(kind)) {
                const int natural = KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(step, kNaturalKind));
                const int own = KindOfOffset(pitch - natural);
                if (own != kNoAccidentalKind) {
                    note->SetToneAndSharpOrFlat(ToneAndSharpOrFlat(step, own));
                    kind = own;
                }
            }
            if (IsWrittenAccidental(kind)) note->SetShowAccidental(needed);
        }
        if (kind != kNoAccidentalKind) carried[step] = kind;
        if (IsWrittenAccidental(kind) && note->GetShowAccidental() && !tied) read[step] = pitch;
    }
}

}  // namespace notes
