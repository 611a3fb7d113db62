#pragma once
// Turns the played range of a song into timed MIDI messages: the track set-up (program and
// volume of every played track at time 0) and the messages of every object an object source
// delivers, with the channel, program, volume, pitch and length decisions the score implies
// (accidentals in force within a bar, tie chains sounding as one note, tuplet lengths).
// One writer serves one play pass; what it remembers (last program and volume per channel,
// key per stave, accidentals, notes already sounded) starts empty.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/keyrecord.h"
#include "core/midifilter.h"
#include "play/playmessage.h"
#include "song/octavelines.h"

class BaseNoteImpl;
class EventImpl;
class ISong;
class MusicObjectImpl;
class Note;
class TempoMap;

namespace zt {
class IContext;
}

class PlayBlockWriter {
public:
    using Messages = std::vector<PlayMessage>;
    // Given the previous object (empty at first), the next object to play; empty at the end.
    using ObjectSource = std::function<std::shared_ptr<MusicObjectImpl>(const std::shared_ptr<MusicObjectImpl>&)>;

    // A toTick of 0 means the end of time.
    PlayBlockWriter(zt::IContext* context, std::shared_ptr<ISong> song, int fromTick, int toTick);

    // Program 0 and the track's volume at time 0 for every visible track that holds notes or
    // events (or every visible track with "Play.PlayEmptyTracks"). No filter passes everything.
    // Nothing of the song changes.
    [[nodiscard]] Messages WriteTrackSetup(const MidiFilter* filter);
    // The filter of the message tests of WriteBlock and WriteObject; none passes everything.
    void SetFilter(const MidiFilter* filter);
    // Every object of the source, sorted by time; at one time note offs first, note ons last.
    // offset (ms) is added to every tempo-map time: minus the start time, so that times count
    // from the play start.
    [[nodiscard]] Messages WriteBlock(TempoMap& tempoMap, int offset, const ObjectSource& source);
    // The messages of one object by its stored type: notes, control changes, channel
    // pressure, pitch wheel and system exclusive; nothing for anything else.
    [[nodiscard]] Messages WriteObject(TempoMap& tempoMap, int offset, const MusicObjectImpl* object);

private:
    void WriteNote(TempoMap& tempoMap, int offset, const Note& note, Messages& out);
    void WriteEvent(TempoMap& tempoMap, int offset, const EventImpl& event, Messages& out);
    void WriteSysEx(TempoMap& tempoMap, int offset, const EventImpl& event, Messages& out);
    // The MIDI pitch of a note: spelled in the key in force with the sign it sounds with
    // (SoundingSharpOrFlat), moved by the track's pitch offset and by the octave line it
    // starts under.
    int PitchOf(const Note& note);
    // The note's own sounding length plus those of the notes tied on after it.
    int SoundingLength(const Note& note, int start);
    // 0-15: "Play.SingleChannelPatch" when it names a channel, else the object's channel,
    // where 255 (or anything that is no channel) means the track's channel.
    int ChannelOf(const BaseNoteImpl& object) const;
    bool Passes(bool (MidiFilter::*test)() const) const;

    zt::IContext* m_context;
    std::shared_ptr<ISong> m_song;
    int m_fromTick;
    int m_toTick;
    std::array<int, 16> m_lastProgram{};
    std::array<int, 16> m_lastVolume{};
    // Keyed by stave number: numbers need not be dense once a stave was removed.
    std::map<int, KeyRecord> m_keyByStave;
    // Read at the pass's first note.
    std::optional<zt::OctaveLines> m_octaves;
    std::optional<MidiFilter> m_filter;
    std::set<int> m_soundedNoteIds;
};
