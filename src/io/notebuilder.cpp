#include "io/notebuilder.h"

#include <algorithm>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/undorecordingpause.h"
#include "display/displaylist.h"
#include "song/notelist.h"
#include "song/track.h"

namespace zt::io {

void CreateNoteBuilder(std::unique_ptr<INoteBuilder>& owner, NoteToneRange range) {
    owner = std::make_unique<NoteBuilder>(range);
}

void NoteBuilder::Init(IContext* context, std::span<const std::shared_ptr<Track>> tracks,
                       std::span<const std::shared_ptr<Stave>> staves, std::shared_ptr<ISong> song) {
    m_context = context;
    m_tracks = tracks;
    m_staves = staves;
    m_finished.assign(tracks.size(), 0);
    m_song = song ? std::move(song) : (context ? context->GetSong() : nullptr);
    const AppSettings& settings = PreferencesOf(context);
    m_usePresetChannel = settings.usePresetChannelWhileRecording;
    m_channelFix = settings.channelFixWhileRecording;
    m_showNotes = settings.showNotesWhileRecording;
    m_drumChannels = DrumChannels(&settings);
}

void NoteBuilder::Release() {
    m_pending.clear();
}

std::shared_ptr<Track> NoteBuilder::TrackAt(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_tracks.size()) return nullptr;
    return m_tracks[static_cast<std::size_t>(slot)];
}

std::shared_ptr<Stave> NoteBuilder::StaveAt(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_staves.size()) return nullptr;
    return m_staves[static_cast<std::size_t>(slot)];
}

bool NoteBuilder::AddNote(int tick, int key, int tone, int velocity, int patch, int channel, int status, int slot,
                          NoteSign sign, int& noteCounter, bool allowDoubleDotted, bool recording, bool import) {
    const auto tone16 = static_cast<std::int16_t>(tone);
    if (!m_toneRange.Holds(tone16)) return false;
    velocity &= 0xFFFF;
    m_stepRecording = recording;
    if (status == 0x80)
        return Ended(EndNote(tick, key, velocity, channel, noteCounter, allowDoubleDotted, import));
    // A note-on of velocity 0 is a note-off. With nothing to end it makes nothing: a note
    // opened there would be a note never played, ended by the key's next note-off (leaving
    // that note pending to the track's end) or by the end of the track.
    if (velocity == 0)
        return Ended(EndNote(tick, key, velocity, channel, noteCounter, allowDoubleDotted, import));
    StartNote(tick, key, tone16, velocity, patch, channel, slot, sign);
    return true;
}

void NoteBuilder::StartNote(int tick, int key, int tone, int velocity, int patch, int channel, int slot,
                            NoteSign sign) {
    // A key sounds once on its channel: a second strike at the same tick (two voices of a
    // one-channel file meeting on a unison) is the same note, which lasts until the later of
    // the two note-offs.
    auto same = std::find_if(m_pending.begin(), m_pending.end(), [&](const PendingNote& note) {
        return note.tick == tick && note.key == key && note.channel == channel && note.slot == slot;
    });
    if (same != m_pending.end()) {
        ++same->strikes;
        same->velocity = std::max(same->velocity, velocity);
        return;
    }
    PendingNote note;
    note.tick = tick;
    note.key = key;
    note.tone = tone;
    note.velocity = velocity;
    auto track = TrackAt(slot);
    // The track's own patch is not repeated on its notes.
    note.patch = track && track->GetPatch() == patch ? Note::kTrackPatch : patch;
    note.channel = channel;
    note.slot = slot;
    note.sign = sign;
    m_pending.push_back(std::move(note));
}

NoteBuilder::EndResult NoteBuilder::EndNote(int tick, int key, int velocity, int channel, int& noteCounter,
                                            bool allowDoubleDotted, bool import) {
    auto sameKey = [&](const PendingNote& note) { return note.key == key && note.channel == channel; };
    auto found = std::find_if(m_pending.begin(), m_pending.end(),
                              [&](const PendingNote& note) { return sameKey(note) && note.velocity == velocity; });
    if (found == m_pending.end()) found = std::find_if(m_pending.begin(), m_pending.end(), sameKey);
    if (found == m_pending.end()) return EndResult::NoMatch;
    if (found->strikes > 1) {
        --found->strikes;
        return EndResult::StillSounding;
    }
    const PendingNote note = std::move(*found);
    m_pending.erase(found);
    return Finish(note, tick, noteCounter, allowDoubleDotted, import) ? EndResult::Finished : EndResult::NotMade;
}

// The length is given to the new note whole: it has no beam whose lines the length could
// change, so allowDoubleDotted has nothing to decide.
bool NoteBuilder::Finish(const PendingNote& pending, int tick, int& noteCounter, bool /*allowDoubleDotted*/,
                         bool import) {
    if (m_stepRecording) return FinishStepRecorded(pending, noteCounter);
    auto track = TrackAt(pending.slot);
    if (!track || !m_song || !m_context) return false;
    UndoRecordingPause pause(m_context->GetUndoManager());
    // A track with channel 0 plays its notes on their own channel only when asked.
    const bool ownChannel = !m_usePresetChannel && import && track->GetChannel() != 0;
    // A drum channel's keys name sounds, not pitches: a drum head, and no accidental a drummer
    // would read as a pitch.
    const bool drum = import && pending.channel >= 0 && pending.channel < 16 && (m_drumChannels >> pending.channel & 1) != 0;
    auto note = CreateNote(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                           track, StaveAt(pending.slot),
                           {.tick = pending.tick,
                            .tone = pending.tone,
                            .flags = {.m_sharpOrFlat = pending.sign.accidental},
                            .channel = ownChannel ? pending.channel : BaseNoteImpl::kTrackChannel},
                           {.duration = tick - pending.tick,
                            .velocity = pending.velocity,
                            .patch = pending.patch,
                            .headKind = drum ? Note::kDrumHead : Note::kNormalHead,
                            .showAccidental = pending.sign.shown && !drum,
                            .afterTouches = pending.afterTouches});
    if (!note) return false;
    if (m_madeNotes)
        m_madeNotes->push_back({note.get(), StaveAt(pending.slot).get(), track.get(), pending.tick, pending.tone,
                                pending.sign.accidental, pending.sign.shown, pending.key});
    if (m_attachRun) {
        m_attachRun->push_back(m_song->GetNoteList()->Prepare(note));
    } else {
        m_song->GetNoteList()->Attach(note);
    }
    if (static_cast<std::size_t>(pending.slot) < m_finished.size())
        ++m_finished[static_cast<std::size_t>(pending.slot)];
    if ((m_channelFix || import) && !m_tracks.empty()) track->SetChannel(pending.channel);
    ++noteCounter;
    if (m_showNotes) {
        if (auto* display = m_context->GetDisplayList()) display->AddObjects(note->CreateDisplayObjects());
    }
    return true;
}

bool NoteBuilder::AddAfterTouch(IContext* /*context*/, int tick, int key, int tone, int channel, int value) {
    const auto tone16 = static_cast<std::int16_t>(tone);
    if (!m_toneRange.Holds(tone16)) return true;
    auto found = std::find_if(m_pending.begin(), m_pending.end(),
                              [&](const PendingNote& note) { return note.key == key && note.channel == channel; });
    if (found != m_pending.end()) found->afterTouches.emplace_back(tick - found->tick, value & 0xFF);
    return true;
}

void NoteBuilder::RespellPendingAt(int tick, const std::array<ToneAndSharpOrFlat, 128>& spelling) {
    for (PendingNote& note : m_pending) {
        if (note.tick != tick || note.key < 0 || note.key >= 128) continue;
        const ToneAndSharpOrFlat& spelt = spelling[static_cast<std::size_t>(note.key)];
        if (!m_toneRange.Holds(static_cast<std::int16_t>(spelt.tone))) continue;
        note.tone = spelt.tone;
        note.sign = NoteSign{spelt.sharpOrFlat};
    }
}

int NoteBuilder::GetFinishedCount(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < m_finished.size() ? m_finished[static_cast<std::size_t>(slot)]
                                                                           : 0;
}

int NoteBuilder::EndAllPending(int tick, int& noteCounter, bool allowDoubleDotted, bool import) {
    int finished = 0;
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& note : pending)
        if (Finish(note, std::max(tick, note.tick), noteCounter, allowDoubleDotted, import)) ++finished;
    return finished;
}

}  // namespace zt::io
