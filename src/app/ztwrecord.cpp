// The main window's recording: set up when the record input opens, MIDI input turned into
// notes, controller, pitch-wheel, channel-pressure and system-exclusive objects of the current
// track and stave, and everything closed down when the player reports its end. The input's
// messages arrive posted, in arrival order, from the input's own thread.
#include <boost/log/trivial.hpp>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/displaysettings.h"
#include "core/flagscope.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "core/midifilter.h"
#include "core/resourceids.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"
#include "play/playwindow.h"
#include "play/recordingstate.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/playrangemarkers.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "tools/toolproperties.h"

namespace {

const char* const kRecordCaption = "record";

// A recording ends with every buffer back; the next one's buffers carry a new tag.
DWORD_PTR g_nextBufferTag = 1;

// A null filter lets everything through, so callers need no null check of their own. The test is
// handed over as a member pointer, which works only for tests without arguments; the
// control-change test takes a controller number and is called directly.
bool Passes(const MidiFilter* filter, bool (MidiFilter::*test)() const) {
    return !filter || (filter->*test)();
}

// Double dots are allowed when there are no display settings to forbid them.
bool AllowDoubleDotted(const zt::Context& context) {
    const auto* display = context.GetDisplaySettings();
    return display == nullptr || display->AllowDoubleDottedNotes != 0;
}

}  // namespace

// The state is created here once and reused by each recording. Start fills it, position messages
// move its clock, short and long messages add objects at that clock, and the player's notification
// empties it through EndRecording. The handlers test m_recording for null before they use it.
void CZTBaseWnd::RegisterRecordingMessages() {
    using namespace zt::msg;
    m_recording = std::make_unique<RecordingState>();
    SetMessageHandler(kStartRecording, [this](WPARAM w, LPARAM l) { return WMStartRecording(w, l); });
    SetMessageHandler(kRecordPosition, [this](WPARAM w, LPARAM l) { return WMRecordPosition(w, l); });
    SetMessageHandler(kMidiInShortMsg, [this](WPARAM w, LPARAM l) { return WMMidiInShortMsg(w, l); });
    SetMessageHandler(kMidiInLongData, [this](WPARAM w, LPARAM l) { return WMMidiInLongData(w, l); });
    SetMessageHandler(kPlayerNotify, [this](WPARAM w, LPARAM l) { return WMPlayerNotify(w, l); });
}

// Called at the start of an ordinary recording, or from EndRecording when speed recording has
// saved its notes for later. currentTrack and currentStave must be set beforehand, since they are
// copied into slot 0 for Init.
void CZTBaseWnd::StartNoteBuilder(RecordingState& state) {
    zt::io::CreateNoteBuilder(state.noteBuilder, m_context->GetNoteToneRange());
    // Step-recorded notes are the note tool's current note.
    if (auto* builder = dynamic_cast<zt::io::NoteBuilder*>(state.noteBuilder.get()))
        builder->SetStepNoteStyle([context = m_context.get()] {
            // The tool is looked up each time the builder calls this, so a tool changed during
            // step recording affects the notes that follow. Without a tool the style keeps its
            // defaults.
            zt::io::StepNoteStyle style;
            if (const ToolProperties* tool = context->GetToolPropertiesConst()) {
                style.length = tool->GetNoteLength();
                style.stemDirection = tool->Orientation;
                style.articulation = tool->Accent;
                style.headKind = tool->HeadType;
            }
            return style;
        });
    state.trackSlots[0] = state.currentTrack;
    state.staveSlots[0] = state.currentStave;
    state.noteBuilder->Init(m_context.get(), state.trackSlots, state.staveSlots);
}

// Acquires in order: buffers, tag, queue, song, then the musical state. Each early return leaves
// active false, so later messages record nothing.
LRESULT CZTBaseWnd::WMStartRecording(WPARAM, LPARAM) {
    // A message box runs its own message loop, so another start message could be dispatched while
    // one of the boxes below is open; inStart turns it away.
    if (!m_recording || m_recording->inStart) return 0;
    RecordingState& state = *m_recording;
    const zt::FlagScope guard(state.inStart);
    // The input now open is the new recording's: the one that ends leaves it alone.
    if (state.active) EndRecording(false);
    // Reset only after EndRecording, which still adds to both counters and logs the changes of the
    // recording that ends.
    state.noteCounter = 0;
    state.changes = 0;
    state.recordIn = m_playWindow ? m_playWindow->GetRecordInput() : nullptr;
    const zt::RecordBufferSettings& sizes = m_context->GetRecordBufferSettings();
    switch (state.buffers.Allocate(sizes.numberOfBuffers, sizes.sizeOfBuffers)) {
    case RecordBuffers::Allocation::Done:
        break;
    case RecordBuffers::Allocation::NoMemory:
        state.recordIn.reset();
        ::MessageBox(this, "insufficient memory to start recording", kRecordCaption, MB_OK);
        return 0;
    case RecordBuffers::Allocation::NoBufferMemory:
        state.recordIn.reset();
        ::MessageBox(this, "Insufficient memory for record buffers.\nEither reduce number of size of buffers.",
                     kRecordCaption, MB_OK);
        return 0;
    }
    // All buffers of one recording share a tag. If the last recording used 1 and this one takes 2,
    // a long-data message still posted from the last one arrives with 1 and can be told apart.
    state.bufferTag = g_nextBufferTag++;
    if (!state.buffers.Queue(state.recordIn ? state.recordIn->GetHandle() : nullptr, state.bufferTag)) {
        state.buffers.Release();
        state.recordIn.reset();
        return 0;
    }

    // The buffers are already queued at this point, so leaving must release them as well as drop
    // the input.
    const auto song = m_context->GetSong();
    if (!song) {
        state.buffers.Release();
        state.recordIn.reset();
        ::MessageBox(this, "Error attempting to start recording", kRecordCaption, MB_OK);
        return 0;
    }
    const PlayRangeMarkers* range = song->GetPlayRangeMarkers();
    // Times from the input count from the start of the recording; the map turns them into song
    // ticks from the record-from marker, or from tick 0 when the song has no markers.
    state.tempoMap =
        std::make_unique<TempoMap>(m_context.get(), song->GetGlobalList(), range ? range->GetRecordFrom() : 0);
    state.filter = m_context->GetMidiFilter(MidiFilterKind::Record);
    state.currentTrack = song->GetTrackList()->GetCurrentTrack();
    state.currentStave = song->GetStaveList()->GetCurrentStave();
    // Copied for the whole recording. EndRecording decides by this copy whether to enable undo
    // again, so a change of m_stepRecord midway cannot upset the pairing.
    state.stepRecording = m_stepRecord;
    // Step recording wins over speed recording. Exactly one of pendingEvents and noteBuilder is
    // set up below; speed recording defers only notes and aftertouch, while other objects are
    // attached as they arrive.
    m_speedRecord = m_context->GetAppSettings()->speedRecord && !m_stepRecord;
    if (m_speedRecord)
        state.pendingEvents.emplace();
    else
        StartNoteBuilder(state);
    state.keySigFinder = std::make_unique<KeySigFinder>(m_context.get(), state.currentStave, song->GetKeySigList());
    // Until the first message says otherwise, the key at the start of the recording.
    state.currentTick = state.tempoMap->TimeToTick(0);
    state.key = state.keySigFinder->FindKeySigForBeat(state.currentTick);
    state.key.octave = 0;

    // Must be read before the operation calls below, which start a new operation or a clean
    // history. EndRecording needs to know whether there were earlier changes.
    state.songWasChanged = m_context->GetUndoManager()->IsInGroup();
    if (state.stepRecording) {
        song->StartNewOperation("step record");
    } else {
        // A recording is not undone piece by piece: it starts a clean history and records
        // nothing into it.
        song->StartOperationWithoutUndo();
        m_context->GetUndoManager()->Enable(false);
    }
    // Set last, so that handlers testing it find the tempo map, key finder and note storage in
    // place.
    state.active = true;
    return 0;
}

// Moves the recording clock. The tick and key set here hold for the short and long messages that
// follow, until the next position message.
LRESULT CZTBaseWnd::WMRecordPosition(WPARAM, LPARAM milliseconds) {
    if (!m_recording || !m_recording->active || !m_recording->tempoMap) return 0;
    RecordingState& state = *m_recording;
    state.currentTick = state.tempoMap->TimeToTick(static_cast<int>(milliseconds));
    const KeyRecord key = state.keySigFinder->FindKeySigForBeat(state.currentTick);
    state.key = KeyRecord{key.key, key.companion, 0};
    return 0;
}

// Thru comes before the check for an active recording and before the Record filter, so playing is
// echoed even when nothing is being recorded or the filter would drop the message.
LRESULT CZTBaseWnd::WMMidiInShortMsg(WPARAM, LPARAM message) {
    if (!m_recording || m_recording->inShortMessage) return 0;
    RecordingState& state = *m_recording;
    const zt::FlagScope guard(state.inShortMessage);
    const auto packed = static_cast<DWORD>(message);
    if (m_context->GetAppSettings()->midiThruOn && m_playWindow) {
        if (const auto thru = m_playWindow->GetPassThroughOutput()) midiOutShortMsg(thru->GetHandle(), packed);
    }
    if (!state.active || (!state.noteBuilder && !state.pendingEvents)) return 0;
    RecordChannelMessage(state, packed);
    return 0;
}

// The status is in the lowest byte: 0x00403C90 gives b0 = 0x90, b1 = 60 and b2 = 64, a note-on for
// pitch 60 with velocity 64. Messages with a single data byte leave b2 at 0.
void CZTBaseWnd::RecordChannelMessage(RecordingState& state, DWORD message) {
    const std::size_t length = zt::midi::ShortMessageLength(message);
    const BYTE b0 = zt::midi::StatusByte(message);
    const BYTE b1 = length >= 2 ? zt::midi::DataByte1(message) : 0;
    const BYTE b2 = length >= 3 ? zt::midi::DataByte2(message) : 0;
    // System messages are no part of the music.
    if (b0 < 0x80 || b0 >= 0xF0) return;
    // The status byte splits into channel and kind: 0x93 is kind 0x90 on channel 3, counted from
    // 0.
    const int channel = b0 & 0x0F;
    const int kind = b0 & 0xF0;
    const auto song = m_context->GetSong();
    if (!song) return;
    // Objects other than notes go at the marker while step recording.
    const int marker = m_context->GetMarkerTick();
    // A negative marker counts as the start of the song, tick 0.
    const int tick = state.stepRecording ? (marker < 0 ? 0 : marker) : state.currentTick;
    // Step-recorded notes are spelled in the key where they go, not where the clock stands.
    KeyRecord key = state.key;
    if (state.stepRecording && state.keySigFinder) {
        const KeyRecord atMarker = state.keySigFinder->FindKeySigForBeat(tick);
        key = KeyRecord{atMarker.key, atMarker.companion, 0};
    }
    zt::IContext* context = m_context.get();
    zt::IUndoManager* undo = m_context->GetUndoManager();

    switch (kind) {
    case 0x80:
    case 0x90: {
        // Note-on and note-off share this path. A note-on with velocity 0, which MIDI treats as a
        // note-off, is not converted here but passed on with its kind and velocity.
        if (!Passes(state.filter, &MidiFilter::PassesNoteOnOff)) return;
        const ToneAndSharpOrFlat spelled = KeySpelling::PitchToTone(key, b1);
        if (state.pendingEvents) {
            // The whole status byte is kept so that EndRecording can split off channel and kind
            // again. The patch is stored with the event because a later program change would
            // otherwise alter notes already played.
            state.pendingEvents->push_back(PendingMidiEvent{b0, b2, state.currentTick, static_cast<std::int16_t>(b1),
                                                            static_cast<std::int16_t>(spelled.tone), state.currentPatch,
                                                            spelled.sharpOrFlat, state.noteCounter});
            return;
        }
        // The growth of the counter across the call tells whether the message completed anything.
        // If it stays the same, nothing is counted as a change and the marker is not redrawn.
        const int before = state.noteCounter;
        (void)state.noteBuilder->AddNote(state.currentTick, b1, spelled.tone, b2, state.currentPatch, channel, kind, 0,
                                         spelled.sharpOrFlat, state.noteCounter, AllowDoubleDotted(*m_context),
                                         state.stepRecording, /*import=*/false);
        state.changes += state.noteCounter - before;
        if (state.stepRecording && state.noteCounter != before && m_pageWindow && m_pageWindow->IsCreated())
            m_pageWindow->RedrawMarker();
        return;
    }
    case 0xA0: {
        // Aftertouch belongs to a note, so it is dropped when notes are filtered out, even if
        // aftertouch itself passes.
        if (!Passes(state.filter, &MidiFilter::PassesNoteOnOff) || !Passes(state.filter, &MidiFilter::PassesAfterTouch))
            return;
        const ToneAndSharpOrFlat spelled = KeySpelling::PitchToTone(key, b1);
        if (state.pendingEvents) {
            // Patch, extra and counter get fixed values because the aftertouch branch in
            // EndRecording does not read them.
            state.pendingEvents->push_back(PendingMidiEvent{b0, b2, tick, static_cast<std::int16_t>(b1),
                                                            static_cast<std::int16_t>(spelled.tone), 0, 1, 0});
            return;
        }
        state.noteBuilder->AddAfterTouch(m_context.get(), tick, b1, spelled.tone, channel, b2);
        return;
    }
    case 0xB0:
        // Tested before the volume case, so a filtered controller 7 leaves the track's volume
        // alone. When it passes, B0 07 64 sets the volume to 100.
        if (state.filter && !state.filter->PassesControlChange(b1)) return;
        // The volume controller sets the track's volume rather than becoming an event.
        if (b1 == 7) {
            if (state.currentTrack) state.currentTrack->SetVolume(b2);
            ++state.changes;
            return;
        }
        AttachRecorded(state, CreateEvent(zt::ModelServices{context, song, m_notifier, undo}, state.currentTrack,
                                          state.currentStave, tick, channel, kind, {b1, b2}));
        return;
    case 0xC0:
        if (!Passes(state.filter, &MidiFilter::PassesPatch)) return;
        // A program change creates no object. The table maps its number to a patch, cut to 16
        // bits, which the notes after it carry.
        state.currentPatch = static_cast<std::int16_t>(m_context->GetRecordPatchTable()[b1] & 0xFFFF);
        return;
    case 0xD0:
        if (!Passes(state.filter, &MidiFilter::PassesChannelPressure)) return;
        AttachRecorded(state, CreateChannelPressure(zt::ModelServices{context, song, m_notifier, undo},
                                                    state.currentTrack, state.currentStave, tick, channel, kind, {b1}));
        return;
    case 0xE0:
        if (!Passes(state.filter, &MidiFilter::PassesPitchBend)) return;
        AttachRecorded(state, CreatePitchWheel(zt::ModelServices{context, song, m_notifier, undo}, state.currentTrack,
                                               state.currentStave, tick, channel, kind, {b1, b2}));
        return;
    default:
        return;
    }
}

// Counts only what was really attached; without a song or an object nothing happens.
void CZTBaseWnd::AttachRecorded(RecordingState& state, const std::shared_ptr<zt::IPersistable>& object) {
    const auto song = m_context->GetSong();
    if (!song || !object) return;
    song->GetNoteList()->Attach(object);
    ++state.changes;
}

LRESULT CZTBaseWnd::WMMidiInLongData(WPARAM tag, LPARAM address) {
    if (!m_recording || !m_recording->active) return 0;
    RecordingState& state = *m_recording;
    // Only a buffer of this recording that the input has handed back is read.
    MIDIHDR* header = state.buffers.FindReturned(address, tag);
    if (!header) return 0;
    // Limits the copy below to the buffer's own length, whatever count the header reports.
    const DWORD recorded = std::min(header->dwBytesRecorded, header->dwBufferLength);
    EventImpl::Data data(header->lpData, header->lpData + recorded);
    // Requeued only after the bytes are copied, since the input may refill the buffer at once, and
    // before the returns below, so that the buffer goes back on each of those paths.
    state.buffers.Requeue(header);
    // A dump is kept whole whatever the Record filter says: the filter sorts channel messages.
    if (data.empty()) return 0;
    const bool starts = data.front() == 0xF0;
    // The status byte is the object's own (played before its data), not part of the data.
    if (starts) data.erase(data.begin());
    if (!starts) {
        ContinueSysEx(state, data);
        return 0;
    }
    const auto song = m_context->GetSong();
    // A buffer holding F0 alone is empty by now, and data.back() below needs at least one byte.
    if (!song || data.empty()) return 0;
    auto dump = CreateSysEx(zt::ModelServices{m_context.get(), song, m_notifier, m_context->GetUndoManager()},
                            state.currentTrack, state.currentStave, state.currentTick, 0, 0xF0, data);
    AttachRecorded(state, dump);
    // A dump without a closing F7 continues in later buffers. F0 7D 01 stores 7D 01 and stays
    // open; a following 02 F7 makes it 7D 01 02 F7 and closes it.
    state.openSysEx = data.back() == 0xF7 ? nullptr : dump;
    return 0;
}

// The caller passes at least one byte, so joined.back() is valid. The change count stays as it is,
// because the object was counted when it was attached.
void CZTBaseWnd::ContinueSysEx(RecordingState& state, const EventImpl::Data& data) {
    // The reference is weak: if the object has gone in the meantime, the rest of its data is
    // dropped like data without a start.
    const auto open = state.openSysEx.lock();
    if (!open) {
        // Without its start the data is no message a device could take.
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("ztwrecord.cpp") << " " << data.size()
                                   << " bytes of system exclusive data without a start dropped";
        return;
    }
    EventImpl::Data joined = open->GetData();
    joined.insert(joined.end(), data.begin(), data.end());
    open->SetData(joined);
    if (joined.back() == 0xF7) state.openSysEx.reset();
}

LRESULT CZTBaseWnd::WMPlayerNotify(WPARAM, LPARAM) {
    EndRecording(true);
    return 0;
}

// Runs once per recording: clearing active first makes a repeated call return and stops the
// position and long-data handlers from using state that is being taken down.
void CZTBaseWnd::EndRecording(bool closeDevices) {
    if (!m_recording || m_recording->inNotify) return;
    RecordingState& state = *m_recording;
    const zt::FlagScope guard(state.inNotify);
    if (!state.active) return;
    state.active = false;

    if (state.pendingEvents) {
        // Speed recording: the notes are built now, in the order they were played.
        StartNoteBuilder(state);
        const bool allowDoubleDotted = AllowDoubleDotted(*m_context);
        for (PendingMidiEvent& event : *state.pendingEvents) {
            const int channel = event.status & 0x0F;
            if ((event.status & 0xF0) == 0xA0) {
                state.noteBuilder->AddAfterTouch(m_context.get(), event.tick, event.pitch, event.tone, channel,
                                                 event.data);
                continue;
            }
            const int before = state.noteCounter;
            int counter = event.counter;
            (void)state.noteBuilder->AddNote(event.tick, event.pitch, event.tone, event.data, event.patch, channel,
                                             event.status & 0xF0, 0, event.extra, counter, allowDoubleDotted,
                                             state.stepRecording, /*import=*/false);
            state.changes += counter - event.counter;
            // Adds this event's growth to the running total. If the call raises counter from 0 to
            // 1 while noteCounter stands at 4, the total becomes 5.
            state.noteCounter = before + (counter - event.counter);
        }
    }
    // Notes still waiting for their note-off are dropped with the builder.
    if (state.noteBuilder) state.noteBuilder->Release();
    state.noteBuilder.reset();
    state.pendingEvents.reset();
    state.keySigFinder.reset();
    state.tempoMap.reset();
    // The buffers were queued on recordIn's handle, so they are released while the state still
    // holds the input.
    state.buffers.Release();
    state.recordIn.reset();
    state.trackSlots = {};
    state.staveSlots = {};
    state.openSysEx.reset();

    if (closeDevices && m_playWindow) {
        m_playWindow->StopMidiIn();
        m_playWindow->CloseRecordDevices();
    }
    // Marked before the page is invalidated, so that the repaint works from a rebuilt list that
    // includes the recorded objects.
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow && m_pageWindow->IsCreated()) m_pageWindow->Invalidate(false);
    if (!state.stepRecording) {
        // Pairs with Enable(false) in WMStartRecording and has to come before StartNewOperation,
        // because a disabled manager records nothing. Step recording never disabled it and opened
        // its operation at the start.
        m_context->GetUndoManager()->Enable(true);
        // What was recorded, and what was changed before the recording started its clean
        // history, is in no saved file: closing must ask about it, though the recording
        // itself cannot be undone.
        if (state.changes > 0 || state.songWasChanged) {
            if (const auto song = m_context->GetSong()) song->StartNewOperation("Record");
        }
    }
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("ztwrecord.cpp") << " recording ended with " << state.changes
                            << " objects and settings recorded";
    // Kept until the end because StartNoteBuilder above still reads them when a speed recording
    // builds its notes.
    state.currentTrack.reset();
    state.currentStave.reset();
}
