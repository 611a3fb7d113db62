#pragma once
// Which kinds of music objects and MIDI messages pass when music moves between the song and
// the outside (play, record, file in and out, merge, paste). The context keeps one per kind.

#include <bitset>
#include <cstddef>

#include <boost/logic/tribool.hpp>

enum class MidiFilterKind : int {
    FileIn = 0,
    FileOut = 1,
    Merge = 2,
    Paste = 3,
    PasteSpecial = 4,
    Play = 5,
    Record = 6,
    Default = 7,
};

struct MidiFilter {
    // true: every control change passes; false: none; indeterminate: ControlChanges decides.
    boost::logic::tribool OverrideControlChange{boost::logic::indeterminate};
    std::bitset<30> Flags;
    std::bitset<128> ControlChanges;

    // The "Patches from Text" choice: MIDI import takes patches from the tracks' text events.
    static constexpr std::size_t PatchesFromTextFlag = 17;
    bool GetPatchesFromText() const { return Flags.test(PatchesFromTextFlag); }
    void SetPatchesFromText(bool value) { Flags.set(PatchesFromTextFlag, value); }
};
