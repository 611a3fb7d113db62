// Writing the song as a Standard MIDI File of format 1: a conductor track with the song's texts,
// tempos, time signatures and the first stave's key signatures, then one track per visible song
// track. The file follows the song in tick order, as playback does: ties lengthen the note they
// start, tuplet notes sound two thirds of their written length, and note-offs and after-touch
// wait in a pending list, ordered by time and key, until the track reaches them.

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "core/appsettings.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/midifilter.h"
#include "core/filereplace.h"
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "notation/keysig.h"
#include "notation/keysigfinder.h"
#include "notation/lyric.h"
#include "notation/tempo.h"
#include "platform/kit/textcodec.h"
#include "notation/timesig.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/eventimpl.h"
#include "notes/note.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "notes/tieimpl.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/octavelines.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::io {

namespace midiexport {

constexpr std::uint8_t kMetaCopyright = 0x02;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaInstrumentName = 0x04;
constexpr std::uint8_t kMetaLyric = 0x05;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;
constexpr std::uint8_t kMetaKeySignature = 0x59;
constexpr std::size_t kNameLimit = 254;
// Bit 15 of the division marks a time-code division, so the ticks per quarter note stay below.
constexpr int kLargestDivision = 0x7FFF;
constexpr int kProgramVolume = 7;

bool Bit(const MidiFilter* filter, MidiFilterFlag flag) {
    return !filter || filter->Test(flag);
}
bool TrackChoice(const MidiFilter* filter) {
    return !filter || filter->HasTrackChoice();
}
bool StaveChoice(const MidiFilter* filter) {
    return !filter || filter->HasStaveChoice();
}
bool StaveChoiceAnd(const MidiFilter* filter, MidiFilterFlag flag) {
    return StaveChoice(filter) && Bit(filter, flag);
}
bool TrackChoiceAnd(const MidiFilter* filter, MidiFilterFlag flag) {
    return TrackChoice(filter) && Bit(filter, flag);
}
bool PassesController(const MidiFilter* filter, int controller) {
    return !filter || filter->PassesControlChange(controller);
}

// Where an object sounds: its tick moved by its play start offset, never before the start.
int SoundingTime(const MusicObjectImpl& object) {
    return static_cast<int>(std::max<std::int64_t>(0, std::int64_t{object.GetTick()} + object.GetPlayStartOffset()));
}

std::int64_t UnclampedTime(const MusicObjectImpl& object) {
    return std::int64_t{object.GetTick()} + object.GetPlayStartOffset();
}

// The note's own channel, or its track's; four bits, as a status byte holds.
std::uint8_t ChannelOf(const BaseNoteImpl& object, const Track& track) {
    int channel = object.GetChannel() == BaseNoteImpl::kTrackChannel ? track.GetChannel() : object.GetChannel();
    return static_cast<std::uint8_t>(channel & 0x0F);
}

// What a note sounds of its written length: a tuplet note two thirds of it.
int SoundingLength(const Note& note) {
    std::int64_t length = std::int64_t{note.GetDuration()} + note.GetDurationOffset();
    if (note.SoundsAsTripletNote()) length = length * 2 / 3;
    return ClampToInt(length);
}

bool IsTieContinuation(const MusicObjectImpl& object) {
    return (object.GetMarkWord() & 1) != 0;
}
void MarkTieContinuation(MusicObjectImpl& object) {
    object.SetMarkWord(static_cast<std::uint16_t>(object.GetMarkWord() | 1));
}

// Two texts in one: when they are not both UTF-8 both become UTF-8, so that a title kept in
// code page 1252 does not turn a UTF-8 composer's letters into 1252 when read back.
std::string JoinedText(const std::string& first, const std::string& between, const std::string& second) {
    if (owl::IsUtf8(first) && owl::IsUtf8(second)) return first + between + second;
    return owl::Utf8FromBytes(first) + between + owl::Utf8FromBytes(second);
}

std::vector<std::uint8_t> TextBytes(const std::string& text, bool terminated) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (terminated) bytes.push_back(0);
    return bytes;
}

// Microseconds per crotchet, the nearest whole number, as other programs write it (666,667 for
// 90), held to the three bytes the event has: a tempo of 0, or one too slow for 24 bits, writes
// the slowest the file can hold.
std::uint32_t MicrosecondsPerCrotchet(std::uint16_t tempo) {
    constexpr std::uint32_t Largest = 0xFFFFFF;
    return tempo == 0 ? Largest : std::min<std::uint32_t>((60000000u + tempo / 2u) / tempo, Largest);
}

std::uint8_t DenominatorPower(int denominator) {
    unsigned value = static_cast<unsigned>(denominator) & 0xFF;
    std::uint8_t power = 0;
    while (value > 1) {
        value >>= 1;
        ++power;
    }
    return power;
}

}  // namespace midiexport

using namespace midiexport;

// dynamic_cast walks the class graph and compares class names, for every object of a long
// song; a song holds objects of a handful of classes, so whether a class is a To is asked once
// and later objects of that class are cast statically. From must be a plain base of To, which
// static_cast checks.
template <typename To, typename From>
class ClassCast {
public:
    To* operator()(From* object) {
        if (!object) return nullptr;
        const std::type_info* type = &typeid(*object);
        for (const auto& [known, isTo] : m_classes)
            if (known == type) return isTo ? static_cast<To*>(object) : nullptr;
        To* cast = dynamic_cast<To*>(object);
        m_classes.emplace_back(type, cast != nullptr);
        return cast;
    }

private:
    std::vector<std::pair<const std::type_info*, bool>> m_classes;
};

// The working record of one export: the file being written, the current track's writer and
// running time, the key in force per stave and the pending note-offs and after-touch.
struct MidiExportState {
    // Pending ends by time, then key number; equal ones in the order they came.
    // A note-off (0x80) or polyphonic after-touch (0xA0) waiting for its time.
    struct PendingEnd {
        int time;
        int key;
        std::uint32_t order;
        std::uint8_t status;
        std::uint8_t channel;
        std::uint8_t value;  // velocity or pressure
    };
    // A heap, the earliest end on top: a plain record in a vector, not an object and a tree
    // node a note.
    struct EndsLater {
        bool operator()(const PendingEnd& a, const PendingEnd& b) const {
            if (a.time != b.time) return a.time > b.time;
            return a.key != b.key ? a.key > b.key : a.order > b.order;
        }
    };
    using PendingList = std::vector<PendingEnd>;

    IContext* context = nullptr;
    std::shared_ptr<ISong> song;
    SmfFile* file = nullptr;
    std::unique_ptr<SmfTrack> writer;
    std::string path;
    const MidiFilter* filter = nullptr;
    int crotchet = 240;
    // Song ticks per file tick.
    int factor = 1;
    int tieTolerance = 2;
    // The time of the last event written in the current track, in song ticks.
    int runningTime = 0;
    // Staves in stave-list order; an object's stave selects its finder and key by position.
    std::vector<std::shared_ptr<Stave>> staves;
    std::vector<std::unique_ptr<KeySigFinder>> finders;
    std::vector<KeyRecord> keys;
    // A note under an octave line sounds an octave from its written step.
    std::optional<zt::OctaveLines> octaves;
    PendingList pending;
    std::uint32_t pendingCount = 0;
    // The objects of the note list by track, in list order: one walk of the list for all tracks.
    std::unordered_map<const Track*, std::vector<std::shared_ptr<MusicObjectImpl>>> objectsByTrack;
    MidiBarCache bars;
    ClassCast<MusicObjectImpl, zt::IPersistable> asObject;
    ClassCast<Note, MusicObjectImpl> asNote;
    ClassCast<const EventImpl, const MusicObjectImpl> asEvent;
    std::shared_ptr<Track> track;
    int lastPatch = -1;
    // Cleared when a write fails: the file is then not whole.
    bool whole = true;

    std::size_t StaveIndex(const std::shared_ptr<Stave>& stave) const {
        auto found = std::find(staves.begin(), staves.end(), stave);
        return found == staves.end() ? 0 : static_cast<std::size_t>(found - staves.begin());
    }

    void LookUpKeys(int time) {
        for (std::size_t i = 0; i < finders.size(); ++i) keys[i] = finders[i]->FindKeySigForBeat(time);
    }

    // The delta to an event at the time, in file ticks. An object visited after a later one
    // (play start offsets can reorder them) goes out at the running time: time never runs back.
    std::int64_t DeltaTo(int time) {
        time = std::max(time, runningTime);
        std::int64_t delta = std::int64_t{time} / factor - std::int64_t{runningTime} / factor;
        runningTime = time;
        return delta;
    }

    void Check(int written) {
        if (written < 0) whole = false;
    }

    void Meta(std::uint8_t type, int time, const std::vector<std::uint8_t>& data) {
        Check(writer->WriteMetaEvent(type, DeltaTo(time), data));
    }

    void Channel(int time, std::initializer_list<std::uint8_t> message) {
        Check(writer->WriteChannelEvent(DeltaTo(time), std::span<const std::uint8_t>(message.begin(), message.size())));
    }

    void AddPending(int time, std::uint8_t key, std::uint8_t status, std::uint8_t channel, std::uint8_t value) {
        pending.push_back({time, key, pendingCount++, status, channel, value});
        std::push_heap(pending.begin(), pending.end(), EndsLater{});
    }

    bool BeginTrack() {
        runningTime = 0;
        writer = std::make_unique<SmfTrack>();
        if (writer->Begin(*file) > 0) return true;
        writer.reset();
        whole = false;
        return false;
    }

    void EndTrack() {
        Meta(kMetaEndOfTrack, runningTime, {});
        writer->Finish();
        writer.reset();
    }
};

namespace midiexport {

void WriteKeySignatureEvent(const KeySig& keySig, MidiExportState& state) {
    if (!StaveChoiceAnd(state.filter, MidiFilterFlag::KeySignatures)) return;
    const KeyRecord& key = keySig.GetKeyRecord();
    auto sharps = static_cast<std::int8_t>(std::clamp(key.key, -7, 7));
    state.Meta(kMetaKeySignature, SoundingTime(keySig),
               {static_cast<std::uint8_t>(sharps), static_cast<std::uint8_t>(key.companion != 0 ? 1 : 0)});
}

void WriteGlobalEvent(const MusicObjectImpl& object, MidiExportState& state) {
    if (object.GetObjectType() == TimeSig::ObjectType) {
        const auto* timeSig = dynamic_cast<const TimeSig*>(&object);
        if (!timeSig || !StaveChoiceAnd(state.filter, MidiFilterFlag::TimeSignatures)) return;
        const AppSettings& settings = PreferencesOf(state.context);
        state.Meta(kMetaTimeSignature, SoundingTime(object),
                   {static_cast<std::uint8_t>(timeSig->GetNumerator()), DenominatorPower(timeSig->GetDenominator()),
                    static_cast<std::uint8_t>(settings.midiFileWriteTime1),
                    static_cast<std::uint8_t>(settings.midiFileWriteTime2)});
    } else if (object.GetObjectType() == Tempo::ObjectType) {
        const auto* tempo = dynamic_cast<const Tempo*>(&object);
        if (!tempo || !StaveChoiceAnd(state.filter, MidiFilterFlag::Tempo)) return;
        std::uint32_t micros = MicrosecondsPerCrotchet(tempo->GetTempo());
        state.Meta(kMetaTempo, SoundingTime(object),
                   {static_cast<std::uint8_t>(micros >> 16), static_cast<std::uint8_t>(micros >> 8),
                    static_cast<std::uint8_t>(micros)});
    }
}

void FlushPendingEnds(int time, MidiExportState& state) {
    auto& pending = state.pending;
    while (!pending.empty() && pending.front().time <= time) {
        std::pop_heap(pending.begin(), pending.end(), MidiExportState::EndsLater{});
        const auto end = pending.back();
        pending.pop_back();
        state.Channel(end.time, {static_cast<std::uint8_t>(end.status | end.channel),
                                 static_cast<std::uint8_t>(end.key), end.value});
    }
}

void WriteChannelEvent(const EventImpl& event, MidiExportState& state) {
    const auto& data = event.GetData();
    auto byte = [&data](std::size_t i) { return SmfTrack::DataByte(i < data.size() ? data[i] : 0); };
    const int first = data.empty() ? 0 : data[0];
    const std::uint8_t channel = ChannelOf(event, *state.track);
    const int time = SoundingTime(event);
    switch (event.GetStatus() & 0xF0) {
    case 0xB0:
        if (PassesController(state.filter, first))
            state.Channel(time, {static_cast<std::uint8_t>(0xB0 | channel), byte(0), byte(1)});
        break;
    case 0xD0:
        if (!state.filter || state.filter->PassesChannelPressure())
            state.Channel(time, {static_cast<std::uint8_t>(0xD0 | channel), byte(0)});
        break;
    case 0xE0:
        if (!state.filter || state.filter->PassesPitchBend())
            state.Channel(time, {static_cast<std::uint8_t>(0xE0 | channel), byte(0), byte(1)});
        break;
    default:
        break;
    }
}

void WriteLyricEvent(const Lyric& lyric, MidiExportState& state) {
    if (!Bit(state.filter, MidiFilterFlag::Lyrics)) return;
    state.Meta(kMetaLyric, SoundingTime(lyric), TextBytes(lyric.GetText(), true));
}

void WriteSysExEvent(const EventImpl& event, MidiExportState& state) {
    auto data = SysExBody(event.GetData());
    if (!Bit(state.filter, MidiFilterFlag::SystemExclusive) || data.empty()) return;
    if (data.back() != 0xF7) data.push_back(0xF7);
    state.Check(state.writer->WriteSysExEvent(state.DeltaTo(SoundingTime(event)), data));
}

}  // namespace midiexport

std::optional<std::vector<std::uint8_t>> MidiFile::SaveBytes(const MidiFilter* filter,
                                                             const std::filesystem::path& path) {
    MidiExportState state;
    state.context = m_context;
    state.song = m_context->GetSong();
    state.path = path.string();
    state.filter = filter;
    if (!state.song) {
        ReportError(true, state.path, "Unable to create midi file");
        return std::nullopt;
    }
    state.tieTolerance = PreferencesOf(m_context).tieTolerance;
    state.crotchet = std::max(1, m_context->GetCrotchetDuration());
    // A crotchet too fine for the division is written at a whole fraction of its ticks.
    state.factor = (state.crotchet + kLargestDivision - 1) / kLargestDivision;
    const int division = std::max(1, state.crotchet / state.factor);
    m_division = division;
    m_timeFactor = state.factor;

    for (const auto& stave : *state.song->GetStaveList()) state.staves.push_back(stave);
    const auto* keySigs = state.song->GetKeySigList();
    for (std::size_t i = 0; i < std::max<std::size_t>(1, state.staves.size()); ++i) {
        state.finders.push_back(
            std::make_unique<KeySigFinder>(m_context, i < state.staves.size() ? state.staves[i] : nullptr, keySigs));
        state.keys.push_back({});
    }
    state.LookUpKeys(0);
    if (const auto* notes = state.song->GetNoteList()) state.octaves.emplace(*notes);

    for (const auto& [sortKey, entry] : *state.song->GetNoteList()) {
        auto* cast = state.asObject(entry.get());
        if (!cast) continue;
        std::shared_ptr<MusicObjectImpl> object(entry, cast);
        if (auto track = object->GetTrack()) state.objectsByTrack[track.get()].push_back(std::move(object));
    }
    int visible = 0;
    for (const auto& track : *state.song->GetTrackList()) visible += track->IsVisible() ? 1 : 0;
    SmfFile file;
    if (!file.CreateInMemory(static_cast<std::uint16_t>(std::min(visible + 1, 0xFFFF)),
                             static_cast<std::uint16_t>(division))) {
        ReportError(true, state.path, "Unable to create midi file");
        return std::nullopt;
    }
    state.file = &file;
    if (!WriteConductorTrack(state.staves.empty() ? nullptr : state.staves.front(), state)) return std::nullopt;
    for (const auto& track : *state.song->GetTrackList()) WriteTrack(track, state);
    auto bytes = file.Bytes();
    file.Close();
    if (!state.whole) return std::nullopt;
    return bytes;
}

bool MidiFile::Save(const std::filesystem::path& path, int, int, bool, const MidiFilter* filter) {
    auto bytes = SaveBytes(filter, path);
    if (!bytes) return false;
    // The old file stays until the new one is whole.
    if (!ReplaceFileContents(path, *bytes)) {
        ReportError(true, path.string(), "Unable to create midi file");
        return false;
    }
    return true;
}

bool MidiFile::WriteConductorTrack(const std::shared_ptr<Stave>& firstStave, MidiExportState& state) {
    if (!state.BeginTrack()) {
        ReportError(true, state.path, "Unable to open track block");
        return false;
    }
    if (Bit(state.filter, MidiFilterFlag::Copyright)) state.Meta(kMetaCopyright, 0, TextBytes(m_context->GetCopyright(), true));
    if (TrackChoiceAnd(state.filter, MidiFilterFlag::TrackName))
        state.Meta(kMetaTrackName, 0, TextBytes(JoinedText(m_context->GetSongTitle(), " ; ", m_context->GetComposer()), true));

    // Global objects and the first stave's key signatures merged by tick; at equal ticks the key
    // signature goes first.
    const auto* keySigs = state.song->GetKeySigList();
    auto key = keySigs->begin();
    auto nextKeySig = [&]() -> const KeySig* {
        for (; key != keySigs->end(); ++key) {
            const auto* keySig = dynamic_cast<const KeySig*>(key->second.get());
            if (keySig && keySig->GetObjectType() == KeySig::ObjectType && firstStave &&
                keySig->GetStave() == firstStave)
                return keySig;
        }
        return nullptr;
    };
    for (const auto& [sortKey, entry] : *state.song->GetGlobalList()) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        if (!object) continue;
        for (const KeySig* keySig = nextKeySig(); keySig && keySig->GetTick() <= object->GetTick();
             keySig = nextKeySig()) {
            WriteKeySignatureEvent(*keySig, state);
            ++key;
        }
        WriteGlobalEvent(*object, state);
    }
    for (const KeySig* keySig = nextKeySig(); keySig; keySig = nextKeySig()) {
        WriteKeySignatureEvent(*keySig, state);
        ++key;
    }
    state.EndTrack();
    return true;
}

void MidiFile::WriteTrack(const std::shared_ptr<Track>& track, MidiExportState& state) {
    if (!track || !track->IsVisible()) return;
    if (!state.BeginTrack()) {
        ReportError(true, state.path, "Unable to create track block");
        return;
    }
    const auto* filter = state.filter;
    if (TrackChoiceAnd(filter, MidiFilterFlag::TrackName))
        state.Meta(kMetaTrackName, 0, TextBytes(owl::CutText(track->GetName(), kNameLimit), false));
    if (TrackChoiceAnd(filter, MidiFilterFlag::InstrumentName))
        state.Meta(kMetaInstrumentName, 0, TextBytes(owl::CutText(track->GetInstrumentName(), kNameLimit), false));
    state.LookUpKeys(0);
    state.pending.clear();
    state.track = track;
    state.lastPatch = -1;

    const auto& objects = state.objectsByTrack[track.get()];
    const bool soundsOrEvents = std::any_of(objects.begin(), objects.end(), [](const auto& object) {
        const int type = object->GetObjectType();
        return type == Note::ObjectType || type == Event::ObjectType || type == ChannelPressure::ObjectType ||
               type == PitchWheel::ObjectType || type == SysEx::ObjectType;
    });
    if (soundsOrEvents) {
        auto channel = static_cast<std::uint8_t>(track->GetChannel() & 0x0F);
        if (!filter || filter->PassesPatch())
            state.Channel(0, {static_cast<std::uint8_t>(0xC0 | channel), SmfTrack::DataByte(track->GetPatch())});
        if (PassesController(filter, kProgramVolume))
            state.Channel(
                0, {static_cast<std::uint8_t>(0xB0 | channel), kProgramVolume, SmfTrack::DataByte(track->GetVolume())});
    }
    // A track of lyrics alone keeps them: the markers and cue points of a conductor track become
    // such a track on import.
    const bool written = soundsOrEvents || std::any_of(objects.begin(), objects.end(), [](const auto& object) {
                           return object->GetObjectType() == Lyric::ObjectType;
                       });
    if (written && (!filter || filter->PassesNoteOnOff())) WriteTrackObjects(state);
    state.EndTrack();
    state.track.reset();
}

void MidiFile::WriteTrackObjects(MidiExportState& state) {
    auto& objects = state.objectsByTrack[state.track.get()];
    // A track's times only grow: its objects go out in the order they sound, which a note
    // played ahead of its place (a grace note before the beat, a trill's first note before the
    // note written at its start) breaks in the list's order of written places.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const auto& a, const auto& b) { return SoundingTime(*a) < SoundingTime(*b); });
    for (const auto& object : objects) object->SetMarkWord(0);
    for (const auto& object : objects) {
        FlushPendingEnds(SoundingTime(*object), state);
        switch (object->GetObjectType()) {
        case Note::ObjectType:
            if (auto* note = state.asNote(object.get())) WriteNote(*note, state);
            break;
        case Event::ObjectType:
        case ChannelPressure::ObjectType:
        case PitchWheel::ObjectType:
            if (const auto* event = state.asEvent(object.get())) WriteChannelEvent(*event, state);
            break;
        case Lyric::ObjectType:
            if (const auto* lyric = dynamic_cast<const Lyric*>(object.get())) WriteLyricEvent(*lyric, state);
            break;
        case SysEx::ObjectType:
            if (const auto* event = state.asEvent(object.get())) WriteSysExEvent(*event, state);
            break;
        default:
            break;
        }
    }
    FlushPendingEnds(INT_MAX, state);
}

int MidiFile::SpellKeyNumber(const Note& note, MidiExportState& state, int& accidental) {
    accidental = SoundingSharpOrFlat(*state.song, note);
    const std::size_t staveIndex = state.StaveIndex(note.GetStave());
    const int written =
        KeySpelling::ToneToPitch(state.keys[staveIndex], ToneAndSharpOrFlat(note.GetTone(), accidental));
    return state.octaves ? state.octaves->SoundingPitch(note, written) : written;
}

void MidiFile::WriteNote(Note& note, MidiExportState& state) {
    const Track& track = *state.track;
    const int patch = note.GetPatch() == Note::kTrackPatch ? track.GetPatch() : note.GetPatch();
    const std::uint8_t channel = ChannelOf(note, track);
    const int time = SoundingTime(note);
    const bool noteOn = (note.GetStatus() & 0xF0) == Note::kNoteOn;
    if (patch != state.lastPatch && noteOn) {
        if (!state.filter || state.filter->PassesPatch())
            state.Channel(time, {static_cast<std::uint8_t>(0xC0 | channel), SmfTrack::DataByte(patch)});
        state.lastPatch = patch;
    }
    const std::size_t staveIndex = state.StaveIndex(note.GetStave());
    state.keys[staveIndex] = state.finders[staveIndex]->FindKeySigForBeat(time);
    if (!noteOn || (state.filter && !state.filter->PassesNoteOnOff()) || IsTieContinuation(note)) return;
    MarkTieContinuation(note);

    int accidental = 1;
    const int spelled = track.GetPitchOffset() + SpellKeyNumber(note, state, accidental);
    const std::uint8_t key = SmfTrack::DataByte(spelled);
    const std::uint16_t velocity = note.GetVelocity();
    state.Channel(time, {static_cast<std::uint8_t>(0x90 | channel), key, SmfTrack::DataByte(velocity)});

    const std::int64_t start = UnclampedTime(note);
    if (!state.filter || state.filter->PassesAfterTouch()) {
        for (const auto& point : note.GetAfterTouches()) {
            state.AddPending(ClampToInt(start + point.GetOffset()), key, 0xA0,
                             static_cast<std::uint8_t>(channel & 0x0F), SmfTrack::DataByte(point.GetValue()));
        }
    }

    // Tied notes of the same step that follow within the tolerance sound as one.
    std::int64_t total = SoundingLength(note);
    const Note* current = &note;
    for (;;) {
        auto tie = std::dynamic_pointer_cast<TieImpl>(current->GetTieRight());
        auto next = tie ? std::dynamic_pointer_cast<Note>(tie->GetToNote()) : nullptr;
        if (!next || IsTieContinuation(*next) || next->GetTone() != current->GetTone()) break;
        const std::int64_t gap = UnclampedTime(*next) - (UnclampedTime(*current) + SoundingLength(*current));
        if (std::abs(gap) > state.tieTolerance) break;
        total += SoundingLength(*next);
        MarkTieContinuation(*next);
        current = next.get();
    }
    state.AddPending(ClampToInt(start + total), key, 0x80, static_cast<std::uint8_t>(channel & 0x0F),
                     SmfTrack::DataByte(velocity));
}

}  // namespace zt::io
