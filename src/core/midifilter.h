#pragma once
// Which kinds of music objects and MIDI messages pass when music moves between the song and
// the outside (play, record, file in and out, merge, paste). The context keeps one per kind.

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>

#include <boost/logic/tribool.hpp>

namespace zt {
class IConfig;
}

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

// Bit numbers of MidiFilter::Flags. A set bit lets that kind pass. The song-text bits (12, 18
// to 21) have no setter and no check box: the default filter has them set. Bits 16 and 22 to
// 24 are tested by nothing.
enum class MidiFilterFlag : std::size_t {
    UseCurrentTrack = 0,
    UseCurrentStave = 1,
    Tracks = 2,
    Staves = 3,
    MidiEvents = 4,
    TimeSignatures = 5,
    KeySignatures = 6,
    Tempo = 7,
    TrackName = 8,
    InstrumentName = 9,
    Lyrics = 10,
    ExtendedFlag = 11,
    SongTexts = 12,  // a song file's title, composer, user texts and copyright
    SystemExclusive = 13,
    GuitarTab = 14,
    Ornament = 15,
    PatchesFromText = 17,
    Text = 18,       // text objects of a song file, text events of a MIDI file
    Copyright = 19,  // a MIDI file's copyright
    Markers = 20,
    CuePoints = 21,
    NoteOnOff = 25,
    Patch = 26,
    PitchBend = 27,
    AfterTouch = 28,
    ChannelPressure = 29,
};

// The check-box text of a flag bit in the filter dialog; empty for bits the dialog does not show.
std::string MidiFilterFlagLabel(std::size_t bit);

// The name a filter kind is stored under ("FileIn", ..., "Default").
const char* MidiFilterKindName(MidiFilterKind kind);
// The eight kinds in the order they are loaded and saved.
inline constexpr MidiFilterKind kMidiFilterKinds[] = {
    MidiFilterKind::FileIn,       MidiFilterKind::FileOut, MidiFilterKind::Merge,  MidiFilterKind::Paste,
    MidiFilterKind::PasteSpecial, MidiFilterKind::Play,    MidiFilterKind::Record, MidiFilterKind::Default,
};

struct MidiFilter {
    static constexpr std::size_t kFlagCount = 30;
    static constexpr std::size_t kControlChangeCount = 128;
    // Every bit but the two "current" choices: all tracks, all staves, every kind.
    static constexpr const char* kDefaultFlagsText = "111111111111111111111111111100";
    // Controllers 0-63 pass, 64-127 do not (most significant first).
    static const std::string& DefaultControlChangesText();

    // A fresh filter is the stored default, so a filter that was never loaded passes everything.
    MidiFilter();

    // true: every control change passes; false: none; indeterminate: ControlChanges decides.
    boost::logic::tribool OverrideControlChange{true};
    std::bitset<kFlagCount> Flags;
    std::bitset<kControlChangeCount> ControlChanges;

    bool Test(MidiFilterFlag flag) const { return Flags.test(static_cast<std::size_t>(flag)); }
    void Set(MidiFilterFlag flag, bool on) { Flags.set(static_cast<std::size_t>(flag), on); }
    // Bit 0 or 2: the current track or the chosen tracks.
    bool HasTrackChoice() const;
    // Bit 1 or 3: the current stave or the chosen staves.
    bool HasStaveChoice() const;

    // Controller 0-127; numbers outside that range never pass.
    bool PassesControlChange(int controller) const;
    bool PassesNoteOnOff() const { return PassesChannelMessage(MidiFilterFlag::NoteOnOff); }
    bool PassesPatch() const { return PassesChannelMessage(MidiFilterFlag::Patch); }
    bool PassesPitchBend() const { return PassesChannelMessage(MidiFilterFlag::PitchBend); }
    bool PassesAfterTouch() const { return PassesChannelMessage(MidiFilterFlag::AfterTouch); }
    bool PassesChannelPressure() const { return PassesChannelMessage(MidiFilterFlag::ChannelPressure); }

    void SetUseCurrentTrack(bool on) { Set(MidiFilterFlag::UseCurrentTrack, on); }
    void SetUseCurrentStave(bool on) { Set(MidiFilterFlag::UseCurrentStave, on); }
    void SetTracks(bool on) { Set(MidiFilterFlag::Tracks, on); }
    void SetStaves(bool on) { Set(MidiFilterFlag::Staves, on); }
    void SetMidiEvents(bool on) { Set(MidiFilterFlag::MidiEvents, on); }
    void SetTimeSignatures(bool on) { Set(MidiFilterFlag::TimeSignatures, on); }
    void SetKeySignatures(bool on) { Set(MidiFilterFlag::KeySignatures, on); }
    void SetTempo(bool on) { Set(MidiFilterFlag::Tempo, on); }
    void SetTrackName(bool on) { Set(MidiFilterFlag::TrackName, on); }
    void SetInstrumentName(bool on) { Set(MidiFilterFlag::InstrumentName, on); }
    void SetLyrics(bool on) { Set(MidiFilterFlag::Lyrics, on); }
    void SetExtendedFlag(bool on) { Set(MidiFilterFlag::ExtendedFlag, on); }
    void SetSystemExclusive(bool on) { Set(MidiFilterFlag::SystemExclusive, on); }
    void SetGuitarTab(bool on) { Set(MidiFilterFlag::GuitarTab, on); }
    void SetOrnament(bool on) { Set(MidiFilterFlag::Ornament, on); }
    void SetNoteOnOff(bool on) { Set(MidiFilterFlag::NoteOnOff, on); }
    void SetPatch(bool on) { Set(MidiFilterFlag::Patch, on); }
    void SetPitchBend(bool on) { Set(MidiFilterFlag::PitchBend, on); }
    void SetAfterTouch(bool on) { Set(MidiFilterFlag::AfterTouch, on); }
    void SetChannelPressure(bool on) { Set(MidiFilterFlag::ChannelPressure, on); }

    // The "Patches from Text" choice: MIDI import takes patches from the tracks' text events.
    bool GetPatchesFromText() const { return Test(MidiFilterFlag::PatchesFromText); }
    void SetPatchesFromText(bool value) { Set(MidiFilterFlag::PatchesFromText, value); }

    // The filter stored under "Filters." + name; a missing or unreadable key gives its default.
    static MidiFilter Load(zt::IConfig& config, const std::string& name);
    // Writes the three keys in the order override, flags, control changes.
    void Save(zt::IConfig& config, const std::string& name) const;

    friend bool operator==(const MidiFilter& a, const MidiFilter& b);

private:
    bool PassesChannelMessage(MidiFilterFlag flag) const;
};

// Bit-set texts as the configuration holds them: most significant bit first; a shorter text
// fills the lowest bits, of a longer one only the first N characters count. Empty when a
// counted character is neither '0' nor '1'.
std::optional<std::bitset<MidiFilter::kFlagCount>> ParseMidiFilterFlags(const std::string& text);
std::optional<std::bitset<MidiFilter::kControlChangeCount>> ParseMidiFilterControlChanges(const std::string& text);
