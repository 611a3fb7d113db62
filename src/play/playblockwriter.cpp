#include "play/playblockwriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_set>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "notation/tempomap.h"
#include "notes/aftertouch.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/eventimpl.h"
#include "notes/note.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kPolyPressure = 0xA0;
constexpr int kEndOfTime = std::numeric_limits<int>::max();

bool IsChannel(int channel) {
    return channel >= 0 && channel <= 15;
}

// The place at one time: note offs, then everything else, then note ons.
int SortRank(const PlayMessage& message) {
    switch (message.StatusKind()) {
    case kNoteOff:
        return 0;
    case kNoteOn:
        return 2;
    default:
        return 1;
    }
}

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A tuplet note of the triplet kind sounds two thirds of its written length.
int TupletLength(int length) {
    return static_cast<int>(std::lround(2.0 * length / 3.0));
}

// Where an object starts to sound: its tick moved by its play-start offset, but never before
// the song's start, so that a grace note pulled ahead of the first beat still sounds.
int StartTickOf(const MusicObjectImpl& object) {
    return std::max(object.GetTick() + object.GetPlayStartOffset(), 0);
}

int SoundingLengthOf(const MusicObjectImpl& note) {
    const int length = note.GetDurationOffset() + note.GetDuration();
    return note.SoundsAsTripletNote() ? TupletLength(length) : length;
}

}  // namespace

PlayBlockWriter::PlayBlockWriter(zt::IContext* context, std::shared_ptr<ISong> song, int fromTick, int toTick)
    : m_context(context), m_song(std::move(song)), m_fromTick(fromTick), m_toTick(toTick == 0 ? kEndOfTime : toTick) {}

void PlayBlockWriter::SetFilter(const MidiFilter* filter) {
    if (filter)
        m_filter = *filter;
    else
        m_filter.reset();
}

bool PlayBlockWriter::Passes(bool (MidiFilter::*test)() const) const {
    return !m_filter || ((*m_filter).*test)();
}

namespace {

// Which of the tracks hold a note or an event of any kind the song counts as played, found in
// one pass over the note list that ends once every track has shown one (asking per track would
// walk the whole list once per track and kind).
std::unordered_set<const Track*> TracksWithNotesOrEvents(const ISong& song, std::size_t trackCount) {
    std::unordered_set<const Track*> tracks;
    for (const auto& [key, entry] : *song.GetNoteList()) {
        if (tracks.size() >= trackCount) break;
        if (!entry) continue;
        switch (entry->GetObjectType()) {
        case SysEx::ObjectType:
        case AfterTouch::ObjectType:
        case PitchWheel::ObjectType:
        case ChannelPressure::ObjectType:
        case Note::ObjectType:
        case Event::ObjectType:
            break;
        default:
            continue;
        }
        if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get())) {
            if (const auto track = object->GetTrack()) tracks.insert(track.get());
        }
    }
    return tracks;
}

}  // namespace

PlayBlockWriter::Messages PlayBlockWriter::WriteTrackSetup(const MidiFilter* filter) {
    Messages out;
    if (!m_song) return out;
    const AppSettings* settings = m_context ? m_context->GetAppSettings() : nullptr;
    const bool playEmpty = settings && settings->playEmptyTracks;
    const auto sounding = playEmpty ? std::unordered_set<const Track*>{}
                                    : TracksWithNotesOrEvents(*m_song, m_song->GetTrackList()->GetTracks().size());
    for (const auto& track : *m_song->GetTrackList()) {
        if (!track) continue;
        // Every track, set up or not: a note of any track then plays at its track's volume.
        track->ResetCurrentVolume();
        if (!track->IsVisible()) continue;
        if (!playEmpty && !sounding.contains(track.get())) continue;
        const int channel = IsChannel(track->GetChannel()) ? track->GetChannel() : 0;
        if (!filter || filter->PassesPatch()) out.push_back(PlayMessage::ProgramChange(0, 0, channel, 0));
        if (!filter || filter->PassesControlChange(7))
            out.push_back(PlayMessage::Volume(0, 0, channel, track->GetVolume()));
    }
    return out;
}

PlayBlockWriter::Messages PlayBlockWriter::WriteBlock(TempoMap& tempoMap, int offset, const ObjectSource& source) {
    const auto gathering = Clock::now();
    Messages out;
    for (auto object = source(nullptr); object; object = source(object)) {
        Messages messages = WriteObject(tempoMap, offset, object.get());
        out.insert(out.end(), std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
    }
    BOOST_LOG_TRIVIAL(info) << "WriteBlock"
                            << " get data elapsed time " << MillisecondsSince(gathering) << "ms";
    const auto sorting = Clock::now();
    std::sort(out.begin(), out.end(), [](const PlayMessage& a, const PlayMessage& b) {
        return a.time != b.time ? a.time < b.time : SortRank(a) < SortRank(b);
    });
    BOOST_LOG_TRIVIAL(info) << "WriteBlock"
                            << " sort elapsed time " << MillisecondsSince(sorting) << "ms";
    return out;
}

PlayBlockWriter::Messages PlayBlockWriter::WriteObject(TempoMap& tempoMap, int offset, const MusicObjectImpl* object) {
    Messages out;
    if (!object) return out;
    switch (object->GetObjectType()) {
    case Note::ObjectType:
        if (const auto* note = dynamic_cast<const Note*>(object)) WriteNote(tempoMap, offset, *note, out);
        break;
    case Event::ObjectType:
    case ChannelPressure::ObjectType:
    case PitchWheel::ObjectType:
        if (const auto* event = dynamic_cast<const EventImpl*>(object)) WriteEvent(tempoMap, offset, *event, out);
        break;
    case SysEx::ObjectType:
        if (const auto* event = dynamic_cast<const EventImpl*>(object)) WriteSysEx(tempoMap, offset, *event, out);
        break;
    default:
        break;
    }
    return out;
}

int PlayBlockWriter::ChannelOf(const BaseNoteImpl& object) const {
    const AppSettings* settings = m_context ? m_context->GetAppSettings() : nullptr;
    if (settings && IsChannel(settings->singleChannelPatch)) return settings->singleChannelPatch;
    const auto track = object.GetTrack();
    const int trackChannel = track && IsChannel(track->GetChannel()) ? track->GetChannel() : 0;
    const int channel = object.GetChannel();
    return IsChannel(channel) ? channel : trackChannel;
}

namespace {

// Milliseconds after the play start of a tick; never negative.
int TimeOf(TempoMap& tempoMap, int offset, long long tick) {
    const int inRange = static_cast<int>(std::clamp<long long>(tick, 0, kEndOfTime - 1));
    return std::max(offset + tempoMap.TickToTime(inRange), 0);
}

}  // namespace

void PlayBlockWriter::WriteNote(TempoMap& tempoMap, int offset, const Note& note, Messages& out) {
    const int start = StartTickOf(note);
    if (start < m_fromTick || start > m_toTick) return;
    const auto track = note.GetTrack();
    const int metronome = track ? 0 : 1;
    const int channel = ChannelOf(note);
    const int startTime = TimeOf(tempoMap, offset, start);

    const int program = note.GetPatch() == Note::kTrackPatch ? (track ? track->GetPatch() : 0) : note.GetPatch();
    const bool writeVolumes = PreferencesOf(m_context).writeVelocityChanges;
    if (writeVolumes && track && track->GetCurrentVolume() != m_lastVolume[channel]) {
        m_lastVolume[channel] = track->GetCurrentVolume();
        out.push_back(PlayMessage::Volume(startTime, metronome, channel, m_lastVolume[channel]));
    }
    const bool noteOn = (note.GetStatus() & 0xF0) == kNoteOn;
    if (program != m_lastProgram[channel] && noteOn) {
        m_lastProgram[channel] = program;
        if (Passes(&MidiFilter::PassesPatch))
            out.push_back(PlayMessage::ProgramChange(startTime, metronome, channel, program));
    }
    const auto stave = note.GetStave();
    const int staveNumber = stave ? stave->GetNumber() : 0;
    m_keyByStave[staveNumber] = m_song ? m_song->GetKeySigList()->GetKeyAt(start, stave) : KeyRecord{};

    if (!noteOn || !Passes(&MidiFilter::PassesNoteOnOff)) return;
    if (note.GetId() != 0 && m_soundedNoteIds.contains(note.GetId())) return;

    const int pitch = PitchOf(note);
    out.push_back(PlayMessage::ChannelMessage(startTime, metronome, channel, kNoteOn, pitch, note.GetVelocity()));
    if (Passes(&MidiFilter::PassesAfterTouch)) {
        for (const AfterTouch& point : note.GetAfterTouches()) {
            const long long tick =
                static_cast<long long>(note.GetTick()) + note.GetPlayStartOffset() + point.GetOffset();
            out.push_back(PlayMessage::ChannelMessage(TimeOf(tempoMap, offset, tick), metronome, channel, kPolyPressure,
                                                      pitch, point.GetValue()));
        }
    }
    const int length = SoundingLength(note, start);
    out.push_back(PlayMessage::ChannelMessage(TimeOf(tempoMap, offset, static_cast<long long>(start) + length),
                                              metronome, channel, kNoteOff, pitch, 0));
}

int PlayBlockWriter::PitchOf(const Note& note) {
    const auto track = note.GetTrack();
    if (!track) return note.GetTone();
    const auto stave = note.GetStave();
    const int staveNumber = stave ? stave->GetNumber() : 0;
    const int accidental = m_song ? SoundingSharpOrFlat(*m_song, note) : note.GetSharpOrFlat();
    const int spelled =
        KeySpelling::ToneToPitch(m_keyByStave[staveNumber], ToneAndSharpOrFlat(note.GetTone(), accidental));
    if (!m_octaves && m_song && m_song->GetNoteList()) m_octaves.emplace(*m_song->GetNoteList());
    const int sounding = m_octaves ? m_octaves->SoundingPitch(note, spelled) : spelled;
    // 16-bit arithmetic as the song file stores pitches; the message then clamps to 0-127.
    return static_cast<std::int16_t>(sounding + track->GetPitchOffset());
}

int PlayBlockWriter::SoundingLength(const Note& note, int start) {
    const int tolerance = m_context && m_context->GetAppSettings() ? m_context->GetAppSettings()->tieTolerance : 2;
    if (note.GetId() != 0) m_soundedNoteIds.insert(note.GetId());
    long long total = SoundingLengthOf(note);
    const MusicObjectImpl* current = &note;
    long long currentStart = start;
    long long currentLength = total;
    while (true) {
        if (currentStart + currentLength >= m_toTick) break;
        const auto* tie = dynamic_cast<const zt::IConnector*>(current->GetTieRight().get());
        if (!tie) break;
        const auto next = std::dynamic_pointer_cast<Note>(tie->GetToNote());
        if (!next) break;
        const long long nextStart = StartTickOf(*next);
        if (std::llabs(nextStart - (currentStart + currentLength)) > tolerance) break;
        if (next->GetTone() != current->GetTone()) break;
        if (next->GetId() != 0 && m_soundedNoteIds.contains(next->GetId())) break;
        const int nextLength = SoundingLengthOf(*next);
        total += nextLength;
        if (next->GetId() != 0) m_soundedNoteIds.insert(next->GetId());
        current = next.get();
        currentStart = nextStart;
        currentLength = nextLength;
    }
    return static_cast<int>(std::min<long long>(total, kEndOfTime));
}

void PlayBlockWriter::WriteEvent(TempoMap& tempoMap, int offset, const EventImpl& event, Messages& out) {
    const int start = StartTickOf(event);
    if (start < m_fromTick || start > m_toTick) return;
    const int metronome = event.GetTrack() ? 0 : 1;
    const int channel = ChannelOf(event);
    const int time = TimeOf(tempoMap, offset, start);
    const auto& data = event.GetData();
    const int data1 = data.size() > 0 ? data[0] : 0;
    const int data2 = data.size() > 1 ? data[1] : 0;
    switch (event.GetStatus() & 0xF0) {
    case 0xB0:
        if (!m_filter || m_filter->PassesControlChange(data1))
            out.push_back(PlayMessage::ControlChange(time, metronome, channel, data1, data2));
        break;
    case 0xD0:
        if (Passes(&MidiFilter::PassesChannelPressure))
            out.push_back(PlayMessage::ChannelPressure(time, metronome, channel, data1));
        break;
    case 0xE0:
        if (Passes(&MidiFilter::PassesPitchBend))
            out.push_back(PlayMessage::StatusAndData(
                time, metronome, channel, 0xE0, {static_cast<std::uint8_t>(data1), static_cast<std::uint8_t>(data2)}));
        break;
    default:
        break;
    }
}

void PlayBlockWriter::WriteSysEx(TempoMap& tempoMap, int offset, const EventImpl& event, Messages& out) {
    const int start = StartTickOf(event);
    if (start < m_fromTick || start > m_toTick) return;
    if (m_filter && !m_filter->Test(MidiFilterFlag::SystemExclusive)) return;
    const auto body = SysExBody(event.GetData());
    if (body.empty()) return;
    const int metronome = event.GetTrack() ? 0 : 1;
    out.push_back(PlayMessage::StatusAndData(TimeOf(tempoMap, offset, start), metronome, 0, 0xF0, body));
}
