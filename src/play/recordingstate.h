#pragma once
// What the main window keeps while it records MIDI input into the song: the buffers lent to
// the record input, the note builder (or, when speed recording, the note messages kept for
// the end), the record filter, the key and tempo in force, and where recorded objects go.
// The main window's recording handlers fill and read it on the user-interface thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/keyrecord.h"
#include "io/notebuilder.h"
#include "notation/keysigfinder.h"
#include "notation/tempomap.h"
#include "play/playdevices.h"
#include "play/recordbuffers.h"

struct MidiFilter;
class Stave;
class SysEx;
class Track;

// A note or polyphonic-pressure message kept while speed recording, replayed at the end.
struct PendingMidiEvent {
    std::uint8_t status = 0;
    // The velocity of a note, the pressure of a polyphonic pressure.
    std::uint8_t data = 0;
    std::int32_t tick = 0;
    std::int16_t pitch = 0;
    // Stave step of the spelled pitch.
    std::int16_t tone = 0;
    std::int16_t patch = 0;
    // Notes: the spelled pitch's accidental kind; polyphonic pressure: 1.
    std::int32_t extra = 0;
    // Notes: the note counter when the message came; polyphonic pressure: 0.
    std::int32_t counter = 0;
};

struct RecordingState {
    RecordingState() = default;
    RecordingState(const RecordingState&) = delete;
    RecordingState& operator=(const RecordingState&) = delete;

    // A recording is capturing input.
    bool active = false;
    // Re-entry guards of the short-message, the end-of-recording and the set-up handlers (a
    // warning shown while setting up runs a message loop).
    bool inShortMessage = false;
    bool inNotify = false;
    bool inStart = false;
    // Whether this recording is a step recording, fixed at its start.
    bool stepRecording = false;
    // The play window's record input, kept open until the buffers are back; declared before
    // the buffers, which go first.
    zt::play::IPlayDevices::InHandle recordIn;
    RecordBuffers buffers;
    // Marks the buffers of one recording, so that a late buffer of an earlier one is known.
    DWORD_PTR bufferTag = 0;
    // The builder's slots: the one track and stave recorded into.
    std::array<std::shared_ptr<Track>, 1> trackSlots;
    std::array<std::shared_ptr<Stave>, 1> staveSlots;
    std::unique_ptr<zt::io::INoteBuilder> noteBuilder;
    std::optional<std::vector<PendingMidiEvent>> pendingEvents;
    const MidiFilter* filter = nullptr;
    std::unique_ptr<KeySigFinder> keySigFinder;
    std::unique_ptr<TempoMap> tempoMap;
    int noteCounter = 0;
    int currentTick = 0;
    KeyRecord key;
    std::shared_ptr<Track> currentTrack;
    std::shared_ptr<Stave> currentStave;
    // The patch of recorded notes, chosen by program changes; kept from one recording to the
    // next. -1: the track's patch.
    std::int16_t currentPatch = -1;
    // Objects recorded and track settings changed by this recording.
    int changes = 0;
    // Whether the song had changes not saved when the recording started.
    bool songWasChanged = false;
    // The last system-exclusive dump while its end has not arrived: a dump longer than a
    // buffer goes on in the next one.
    std::weak_ptr<SysEx> openSysEx;
};
