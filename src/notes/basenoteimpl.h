#pragma once
// The common base of everything that sounds as a MIDI message at a tick (notes and MIDI
// events): the status byte and channel, membership of the song's note list, the channel and
// pitch texts of the note dialogs, transposition and moving by bars.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/keyrecord.h"
#include "core/modelservices.h"
#include "core/tones.h"

#include "song/musicobjectimpl.h"

class BaseNoteImpl : public MusicObjectImpl {
public:
    // 255: play on the track's channel.
    static constexpr std::uint8_t kTrackChannel = 255;

    BaseNoteImpl(const zt::ModelServices& services, std::weak_ptr<Track> track,
                 std::weak_ptr<Stave> stave, std::int32_t tick, int tone, std::int32_t objectType,
                 NoteFlags flags, bool selected, std::int32_t tripletNote, std::int32_t graceNote,
                 std::int32_t playStartOffset, std::int32_t durationOffset, std::int32_t horizontalOffset,
                 const Links& links, bool hideTail, std::uint8_t channel, std::uint8_t status);
    BaseNoteImpl(const BaseNoteImpl& other) = default;

    // Chromatic with key signatures keeps the degree in the moved key; chromatic alone
    // respells in the unchanged key; diatonic moves by stave steps and keeps the accidental.
    void Transpose(const TransposeRequest& request, bool transposeKeySignatures, bool chromatic) override;
    std::optional<int> TransposedPitch(const TransposeRequest& request, bool transposeKeySignatures,
                                       bool chromatic) const override;
    // Keeps the offset within the bar; the move goes through MoveToTick.
    void ShiftBy(const PositionDelta& delta) override;
    virtual void MoveToTick(int tick);
    // Edit Note: position, offsets, channel ("[Use Channel from Layer]" or the number as
    // typed), track and stave, then what the subclass adds.
    void ApplyEditNote(const zt::dlg::EditNoteArgs& args, bool allowDoubleDots) override;
    // The tick that Edit Note's position text ("bar:beat:tick") names; none without a song.
    std::optional<int> TickOfPosition(const std::string& positionText) const;
    // Edit Selected: the object base's part, the channel text, then what the subclass adds.
    void ApplyEditSelected(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots) override;
    // Hooks for what only the subclass knows of the two edit records.
    virtual void ApplyEditSelectedNote(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots);
    virtual void ApplyEditNoteArgs(const zt::dlg::EditNoteArgs& args, bool allowDoubleDots);

    // zt::ISelectable: the song's note list.
    bool IsInSongList() const override;
    void AddToSongList(int mode) override;
    void RemoveFromSongList(int mode) override;

    std::uint8_t GetStatus() const { return m_status; }
    std::uint8_t GetChannel() const { return m_channel; }
    int GetSharpOrFlat() const { return m_flags.m_sharpOrFlat; }
    void SetChannel(std::uint8_t channel);
    // "+n" and "-n" add to the channel, modulo 256; any other text is the channel itself,
    // counted from 1 when the preferences say so. Unreadable numbers count as 0.
    void SetChannelFromText(const std::string& text);
    // Relative ("+n"/"-n" in either text): n semitones plus octaves, respelled in the key in
    // force. Absolute: the octave number and the letter, with the accidental kind given.
    // Where Transpose puts the note: its stave step and sign, and the key it is then read in.
    struct TransposedSpelling {
        ToneAndSharpOrFlat tone;
        KeyRecord key;
    };
    std::optional<TransposedSpelling> SpellTransposed(const TransposeRequest& request, bool transposeKeySignatures,
                                                      bool chromatic) const;
    void SetPitchFromText(const std::string& octaveText, const std::string& noteText, int sharpOrFlat);

protected:
    // The song for one operation; logs under this class's name when it is gone.
    std::shared_ptr<ISong> LockNoteSong(int line) const;
    // Restores the snapshot's fields; when it names another track, the list files the object
    // again under its restored track and position, writing no records of its own.
    void RestoreRefiled(const BaseNoteImpl& snapshot);
    // Undo gives back the message bytes the snapshot holds.
    void RestoreChannel(const BaseNoteImpl& snapshot) {
        m_channel = snapshot.m_channel;
        m_status = snapshot.m_status;
    }

    std::uint8_t m_status;
    std::uint8_t m_channel;
};
