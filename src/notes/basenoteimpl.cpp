/*
 * Applies edits to a note: typed channels and pitches, transpositions, shifts by bars and ticks,
 * and the values of the note dialogs. Pitch edits turn the stave step and accidental into a
 * sounding pitch under the key in force and spell the result again, while position edits go
 * through the song's global list. The song is held weakly, so it is locked anew for each use, and
 * an edit that needs it stops or skips that part when it is gone. The dialog entry points set the
 * shared fields first and then hand over to a hook for the rest.
 */
#include "notes/basenoteimpl.h"

#include <algorithm>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/editnoteargs.h"
#include "core/editselectedargs.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "core/positiontext.h"
#include "core/undorecordingpause.h"
#include "song/globallist.h"
#include "song/notelist.h"

BaseNoteImpl::BaseNoteImpl(const zt::ModelServices& services, std::weak_ptr<Track> track,
                           std::weak_ptr<Stave> stave, std::int32_t tick, int tone, std::int32_t objectType,
                           NoteFlags flags, bool selected, std::int32_t tripletNote, std::int32_t graceNote,
                           std::int32_t playStartOffset, std::int32_t durationOffset, std::int32_t horizontalOffset,
                           const Links& links, bool hideTail, std::uint8_t channel, std::uint8_t status)
    : MusicObjectImpl(services, std::move(track), std::move(stave), tick, tone, objectType, flags, selected, tripletNote, graceNote,
                      playStartOffset, durationOffset, horizontalOffset, links, hideTail),
      m_status(status),
      m_channel(channel) {}

// The line is the caller's, so the log entry tells which use found the song gone. The result may
// be null, and callers must test it.
std::shared_ptr<ISong> BaseNoteImpl::LockNoteSong(int line) const {
    auto song = m_services->song.lock();
    if (!song) BOOST_LOG_TRIVIAL(error) << zt::LogAt("basenoteimpl", line) << " attempting to lock song";
    return song;
}

// A note without a song, or whose song has no note list, counts as not listed. The cast is needed
// because GetSelf gives a pointer to const in a const method.
bool BaseNoteImpl::IsInSongList() const {
    auto song = LockNoteSong(zt::ThisLine());
    const NoteList* list = song ? song->GetNoteList() : nullptr;
    return list && list->Contains(std::const_pointer_cast<MusicObjectImpl>(GetSelf()));
}

void BaseNoteImpl::AddToSongList(int mode) {
    auto song = LockNoteSong(zt::ThisLine());
    if (NoteList* list = song ? song->GetNoteList() : nullptr) list->Add(GetSelf(), mode);
}

void BaseNoteImpl::RemoveFromSongList(int mode) {
    auto song = LockNoteSong(zt::ThisLine());
    if (NoteList* list = song ? song->GetNoteList() : nullptr) list->Detach(GetSelf(), mode);
}

void BaseNoteImpl::SetChannel(std::uint8_t channel) {
    Change(m_channel, channel);
}

// Text with a sign is relative to the present channel: "+2" on channel 3 gives 5, and "+1" on 255
// wraps to 0. It takes no one-based correction, since a difference is the same in either
// numbering; a plain "3" is stored as 2 when channels count from one.
void BaseNoteImpl::SetChannelFromText(const std::string& text) {
    int value = SafeStringToInt(text);
    if (zt::StartsWithSign(text)) {
        value += m_channel;
    } else if (const auto* settings = m_services->context ? m_services->context->GetAppSettings() : nullptr;
               settings && settings->oneBasedChannels) {
        --value;
    }
    // Modulo 256 with a non-negative result: channel 0 less one is 255, the track's channel.
    SetChannel(static_cast<std::uint8_t>(zt::FloorMod(value, 256)));
}

// A sign on either text makes the whole edit relative, and both parts add up in semitones: octave
// "+1" with note "-2" raises the pitch by 10. The accidental passed in is then ignored, because
// the spelling follows from the new pitch and the key.
void BaseNoteImpl::SetPitchFromText(const std::string& octaveText, const std::string& noteText, int sharpOrFlat) {
    // A refused edit must not leave the accidental changed without the step.
    if (!IsEditAllowed()) return;
    BuildUndoObject();
    if (zt::StartsWithSign(octaveText) || zt::StartsWithSign(noteText)) {
        // The sounding pitch depends on the key in force, which only the song knows.
        auto song = LockNoteSong(zt::ThisLine());
        if (!song) return;
        const KeyRecord key = KeyInForce(*song);
        const int shift = SafeStringToInt(noteText) + 12 * SafeStringToInt(octaveText);
        const int pitch = KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(GetTone(), m_flags.m_sharpOrFlat));
        SetToneAndSharpOrFlat(KeySpelling::PitchToTone(key, pitch + shift));
        return;
    }
    // Calling front() on an empty string is undefined, so an empty note text passes a null letter
    // instead.
    const char letter = noteText.empty() ? '\0' : noteText.front();
    const WholeTone step(SafeStringToInt(octaveText), letter);
    SetToneAndSharpOrFlat(ToneAndSharpOrFlat(step.tone, sharpOrFlat));
}

// The amount counts stave steps when the move is not chromatic, and that case wins over
// transposing key signatures. The key is returned with the spelling because the same step and
// accidental can sound differently under another key.
std::optional<BaseNoteImpl::TransposedSpelling> BaseNoteImpl::SpellTransposed(const TransposeRequest& request,
                                                                              bool transposeKeySignatures,
                                                                              bool chromatic) const {
    auto song = LockNoteSong(zt::ThisLine());
    if (!song) return std::nullopt;
    const KeyRecord from = KeyInForce(*song);
    ToneAndSharpOrFlat tone(GetTone(), m_flags.m_sharpOrFlat);
    if (!chromatic) {
        // Stave steps within the key: an F sharp of G major a step up is G, not G sharp.
        return TransposedSpelling{KeySpelling::MoveBySteps(from, tone, request.amount), from};
    }
    // The key is copied before it moves, since respelling the tone needs both the old key and the
    // new one.
    if (transposeKeySignatures) {
        KeyRecord to = from;
        KeySpelling::TransposeKey(to, request);
        KeySpelling::TransposeTone(from, to, tone);
        return TransposedSpelling{tone, to};
    }
    // The key stays, so the shift is made on the sounding pitch in semitones: 60 with an amount of
    // 3 becomes 63, spelled for the old key.
    return TransposedSpelling{KeySpelling::PitchToTone(from, KeySpelling::ToneToPitch(from, tone) + request.amount),
                              from};
}

// An amount of 0 must stop here: going through the pitch loses the written spelling, so C sharp
// could come back as D flat.
void BaseNoteImpl::Transpose(const TransposeRequest& request, bool transposeKeySignatures, bool chromatic) {
    if (!IsEditAllowed() || request.amount == 0) return;
    if (const auto spelled = SpellTransposed(request, transposeKeySignatures, chromatic)) {
        SetToneAndSharpOrFlat(spelled->tone);
    }
}

// Tells the pitch Transpose would lead to, without changing the note or asking whether edits are
// allowed. The pitch is read under the key returned with the spelling, which is the moved key when
// signatures are transposed too. An amount of 0 and a lost song both give none.
std::optional<int> BaseNoteImpl::TransposedPitch(const TransposeRequest& request, bool transposeKeySignatures,
                                                 bool chromatic) const {
    if (request.amount == 0) return std::nullopt;
    const auto spelled = SpellTransposed(request, transposeKeySignatures, chromatic);
    if (!spelled) return std::nullopt;
    return KeySpelling::ToneToPitch(spelled->key, spelled->tone);
}

// The note keeps its distance from the bar line. With bars of 1920 ticks counted from 0, a note at
// 4000 lies 160 into bar 2; one bar back and 10 ticks on puts it at 1920 + 160 + 10 = 2090. The
// distance is not cut to the new bar's length, so in a shorter bar the note may land past its end.
void BaseNoteImpl::ShiftBy(const PositionDelta& delta) {
    auto song = LockNoteSong(zt::ThisLine());
    if (!song || !song->GetGlobalList()) return;
    const int crotchet = song->GetCrotchetDuration();
    const auto* globals = song->GetGlobalList();
    const int tick = GetTick();
    const int bar = globals->TimeToBar(tick, crotchet);
    const int offset = tick - globals->BarToTime(bar, crotchet);
    const int newBar = std::max(0, bar + delta.bars);
    MoveToTick(globals->BarToTime(newBar, crotchet) + offset + delta.ticks);
    // Holding the bar at 0 does not bound the tick part: a note at 0 shifted by -30 ticks would
    // otherwise end before the song starts.
    if (GetTick() < 0) SetTick(0);
}

// When the snapshot belongs to another track, the note leaves the song list before its data is
// restored and is added again afterwards, so it is never listed while its track changes. The pause
// lasts to the end of the method and so covers both list changes; without a change of track it is
// given no undo manager.
void BaseNoteImpl::RestoreRefiled(const BaseNoteImpl& snapshot) {
    const auto track = GetTrack();
    const auto snapshotTrack = snapshot.GetTrack();
    const bool refile = track && snapshotTrack && track != snapshotTrack;
    const zt::UndoRecordingPause pause(refile ? m_services->undoManager : nullptr);
    if (refile) RemoveFromSongList(0);
    RestoreBaseUndoData(snapshot);
    if (refile) AddToSongList(0);
}

void BaseNoteImpl::MoveToTick(int tick) {
    SetTick(tick);
}

// None means there is no song or global list to convert with, and the caller then leaves the tick
// as it was.
std::optional<int> BaseNoteImpl::TickOfPosition(const std::string& positionText) const {
    const auto song = LockNoteSong(zt::ThisLine());
    const auto* globals = song ? song->GetGlobalList() : nullptr;
    if (!globals) return std::nullopt;
    return globals->PositionToTime(ParseBarBeatTick(positionText, kBarBeatTickPosition), song->GetCrotchetDuration());
}

void BaseNoteImpl::ApplyEditNote(const zt::dlg::EditNoteArgs& args, bool allowDoubleDots) {
    auto song = LockNoteSong(zt::ThisLine());
    if (!song) return;
    BuildUndoObject();
    if (const auto tick = TickOfPosition(args.beatText)) SetTick(*tick);
    SetPlayStartOffset(args.playStartOffset);
    SetDurationOffset(args.durationOffset);
    // The dialog's offset is scaled to stored units; without a context the factor is 1 and the
    // value is taken as typed.
    const double unitsFactor = m_services->context ? m_services->context->GetUnitsFactor() : 1.0;
    SetHorizontalOffset(args.horizontalOffset * unitsFactor);
    // The dialog's list already holds the stored channel number, so no one-based correction.
    SetChannel(args.channelText == kUseChannelFromLayerText
                   ? kTrackChannel
                   : static_cast<std::uint8_t>(SafeStringToInt(args.channelText)));
    SetTrackByName(args.trackName);
    SetStaveByName(args.staveName);
    ApplyEditNoteArgs(args, allowDoubleDots);
}

// The channel has three cases: the layer's text selects the track's channel, the text for
// differing values leaves the note's channel alone, and other text is parsed. Unlike in
// ApplyEditNote, a number here may be relative, so "+1" raises the channel of each note it is
// applied to, and a plain one gets the one-based correction.
void BaseNoteImpl::ApplyEditSelected(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots) {
    MusicObjectImpl::ApplyEditSelected(args, allowDoubleDots);
    BuildUndoObject();
    if (args.channelText == kUseChannelFromLayerText) {
        SetChannel(kTrackChannel);
    } else if (!zt::dlg::IsMultiple(args.channelText)) {
        SetChannelFromText(args.channelText);
    }
    ApplyEditSelectedNote(args, allowDoubleDots);
}

// This hook and the next are empty because the callers above have already set the shared fields.
void BaseNoteImpl::ApplyEditSelectedNote(const zt::dlg::EditSelectedArgs&, bool) {}

void BaseNoteImpl::ApplyEditNoteArgs(const zt::dlg::EditNoteArgs&, bool) {}
