#pragma once
// Standard MIDI Files (".mid") as songs: the import turns the tracks of a file into tracks,
// staves, notes, MIDI events and notation objects; the export writes the song as a format 1
// file. Both share the error report and the MIDI division and time factor.
//
// The import reads the whole file once before it changes anything, so a damaged file is
// reported and leaves the current song as it was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/keyrecord.h"
#include "core/settingkeys.h"
#include "core/tones.h"
#include "io/ifileloader.h"
#include "io/handsplit.h"
#include "io/ifilesaver.h"
#include "io/loadcounts.h"
#include "io/notebuilder.h"
#include "song/notelist.h"

class GlobalList;
class ISong;
class KeySigList;
class Note;
class SharedFont;
class Stave;
class Track;
class TrackNameSet;
struct MidiFilter;
enum class MidiFilterFlag : std::size_t;

namespace zt {
class IContext;
class IPersistable;
}  // namespace zt

namespace zt::io {

class SmfFile;
class SmfTrack;
struct SmfEvent;
struct MidiExportState;

// The bar a tick lies in, kept for every bar looked up: the import and the export go through
// each track in time order, so the global list is walked about once a bar of the song rather
// than once a note, or once a bar of every track. Clear it when a time signature is added.
class MidiBarCache {
public:
    // end, when given, gets the first tick after the tick's bar as far as it is known to hold
    // (the tick's next one at least), so that a caller in time order can skip the look-ups.
    int BarOf(const GlobalList& globals, int tick, int crotchet, int* end = nullptr);
    void Clear() {
        m_spans.clear();
        m_last = 0;
    }

private:
    struct Span {
        int start;
        int end;
        int bar;
    };
    // By start; bars do not overlap.
    std::vector<Span> m_spans;
    std::size_t m_last = 0;
};

class MidiFile : public IFileLoader, public IFileSaver {
public:
    // "MidiFile.FixStaves" bits.
    static constexpr int kMultipleStavesFlag = 1;
    static constexpr int kBassByNameFlag = 2;
    static constexpr int kBassByNotesFlag = 4;
    // Several staves, each bass or treble by the range of its own notes: a track's name says
    // little of its clef (a left hand, a cello, timpani), and notes drawn far below a treble
    // stave run into the system under it.
    static constexpr int kDefaultStaveFlags = kMultipleStavesFlag | kBassByNotesFlag;
    static_assert(kDefaultStaveFlags == setting::kMidiFileFixStaves.fallback);

    MidiFile(IContext* context, std::string productName);
    ~MidiFile();
    MidiFile(const MidiFile&) = delete;
    MidiFile& operator=(const MidiFile&) = delete;

    // Import. bar and atBar are not used: a MIDI file always starts at the tick offset.
    LoadResult Load(const std::filesystem::path& path, int bar, int tickOffset, bool atBar, bool merge,
                    const MidiFilter* filter) override;
    // The export into memory: the file's bytes, or nothing when they could not be made whole;
    // path names the file in messages.
    std::optional<std::vector<std::uint8_t>> SaveBytes(const MidiFilter* filter,
                                                       const std::filesystem::path& path = {});
    // The same on a whole file in memory; path names it in messages.
    LoadResult LoadBytes(std::span<const std::uint8_t> bytes, const std::filesystem::path& path, int tickOffset,
                         bool merge, const MidiFilter* filter);

    void SetProgress(ILoadProgress* progress) override { m_progress = progress; }

    // Export: writes the song as a format 1 file (midifileexport.cpp).
    bool Save(const std::filesystem::path& path, int tickOffset, int revision, bool wholeSong,
              const MidiFilter* filter) override;

    // The file objects' error report (ReportFileError) of the path and the message.
    int ReportError(bool saving, const std::string& path, const std::string& message);

    [[nodiscard]] const std::map<std::string, int>& GetCounts() const { return m_counts; }
    // The division of the file last imported or exported by this object, and the song ticks
    // per tick of that file.
    [[nodiscard]] int GetDivision() const { return m_division; }
    [[nodiscard]] double GetTimeFactor() const { return m_timeFactor; }

private:
    struct TrackImport;

    // Import (midifile.cpp).
    bool CheckWholeFile(SmfFile& file, const std::string& path, double factor);
    bool ImportTrack(SmfFile& file, std::size_t index, TrackImport& state);
    bool MakeStaves(TrackImport& state);
    // Whether the user chose other spaces for new staves than a new stave starts with.
    bool UserChoseStaveSpaces() const;
    // Each imported head: its stave, tick, place in half spacings from its stave's middle line,
    // and whether its stem goes up.
    struct PlacedHead {
        const Stave* stave = nullptr;
        int tick = 0;
        int step = 0;
        bool up = false;
    };
    [[nodiscard]] std::vector<PlacedHead> PlaceHeads() const;
    // How far each stretch of a stave's music, about a line's, reaches over its top and under
    // its bottom line, in half spacings, by stretch number: as each head's place on the stave
    // suggests its stem, which the typical stretch is judged by, or with the stems as drawn.
    struct StretchReach {
        int above = 0;
        int below = 0;
    };
    using StaveStretches = std::map<const Stave*, std::map<int, StretchReach>>;
    [[nodiscard]] StaveStretches TypicalStretches(const std::vector<PlacedHead>& heads) const;
    [[nodiscard]] StaveStretches DrawnStretches(const std::vector<PlacedHead>& heads) const;
    // Gives each stave the spaces its music needs on most lines.
    void FitStaveSpacesToMusic(const StaveStretches& stretches);
    // Sets a score of many staves smaller, so that its staves fit one page and its tallest
    // stretch of music fits a page with the ink of its staves apart, with its titles left of the
    // staves.
    void FitStavesToPage(const StaveStretches& stretches);
    // The height of the tallest stretch's line, in half spacings: each stave with its spaces or
    // the reach of its music, whichever is more, and clear paper between the ink of two staves.
    [[nodiscard]] int TallestStretchHalves(const StaveStretches& stretches) const;
    void MakeTracks(TrackImport& state);
    // A track whose two hands need a treble and a bass stave (handsplit.h).
    [[nodiscard]] std::vector<MadeNote*> MadeNotesOf(const Track& track);
    [[nodiscard]] static std::vector<HandNote> PlayedNotes(std::span<MadeNote* const> made);
    [[nodiscard]] bool NeedsTwoStaves(const Track& track);
    // A bass stave braced to the upper, with its key signatures.
    std::shared_ptr<Stave> MakeLowerHandStave(const Stave& upper);
    void CopyKeySigs(const Stave& upper, const std::shared_ptr<Stave>& lower);
    // Puts the track's lower hand on the stave.
    void MoveLowerHand(const Track& track, const std::shared_ptr<Stave>& lower);
    struct PendingHandSplit;
    // Splits the waiting tracks whose lower hand no other track plays; the others stay whole.
    void SplitPendingHands();
    [[nodiscard]] bool HasLowerHandTrack(const Track& track) const;
    void KeepWhole(const PendingHandSplit& pending);
    // The title of an unnamed track's stave: what the part plays, as a score names it.
    [[nodiscard]] std::string InstrumentTitle(const Track& track, const std::string& fallback);
    // The base, or the base numbered when a stave already has it; taken.
    std::string TakeStaveTitle(const std::string& base);
    // Puts all of the track's objects on the stave.
    void MoveTrackToStave(const Track& track, const std::shared_ptr<Stave>& stave);
    void HandleEvent(const SmfEvent& event, TrackImport& state);
    void HandleChannelMessage(const SmfEvent& event, TrackImport& state);
    void HandleNote(std::uint8_t status, std::uint8_t key, std::uint8_t value, TrackImport& state);
    [[nodiscard]] const KeyRecord& KeyInForce(TrackImport& state, std::size_t slot);
    [[nodiscard]] const std::array<ToneAndSharpOrFlat, 128>& SpellingIn(const KeyRecord& key);
    void HandleSysEx(const SmfEvent& event, TrackImport& state);
    void HandleMeta(const SmfEvent& event, TrackImport& state);
    void HandleTextEvent(const std::string& text, TrackImport& state);
    void SetSongTitleFrom(const std::string& text);
    void NameTrackFrom(const std::string& text, TrackImport& state);
    void HandleKeySignature(const SmfEvent& event, TrackImport& state);
    void AddLyric(const std::string& text, int tone, TrackImport& state);
    // An object made for the note list: given its id now, attached with the rest of the
    // file's objects at the end (AttachWaiting), or at once while notes are shown as made.
    void AttachMade(std::shared_ptr<IPersistable> object);
    // The objects made so far enter the note list, each file track's as a run.
    void AttachWaiting();
    void FinishTrack(TrackImport& state);
    // The staves of tracks without notes stay out of the song; their objects move onto the
    // staves that hold music (PlaceStavelessObjects).
    void PlaceStavelessObjects();
    // The signs the notes made so far draw, decided once every note stands on its stave: a file
    // track is read whole before the next, and a bass track moves to its stave only when it is
    // finished, so the notes of one stave and bar come from several tracks out of time order.
    // With songsOwn, the song's notes on those staves are weighed too (a merge). `madeNotes`:
    // the notes this import made, each weighed once.
    void DecideDrawnSigns(bool songsOwn, const std::vector<MadeNote>& madeNotes);
    // The keys that the key alone spelt off its scale, spelt again by the chords they sound in
    // and the lines they move in, and the keys of the scale whose chords clearly ask for their
    // other name, once every note of the file stands on its stave and every key signature is
    // known (SpellByHarmony); then the waiting notes are filed and the signs decided.
    void RespellByHarmony();
    void SpellAndDecideSigns();
    void WriteHeldValues();
    void WriteHeldValues(std::span<const MadeNote* const> part);
    void WriteStaccatoRuns(std::span<const MadeNote* const> part);
    // Runs of short notes of an export's part (rolls, tremolos, semiquavers and shorter) are
    // beamed by beat, once the notes are filed.
    void BeamShortRuns(const std::vector<MadeNote>& notes);
    void BeamShortRuns(std::span<const MadeNote* const> line);
    // A new song ends with the bar that holds its last note's end: the page stops there, with
    // no empty bars after the music.
    void MarkSongEnd();
    void CopyFirstTrackKeySigs(const std::shared_ptr<Stave>& stave);
    [[nodiscard]] int TickOf(std::int64_t fileTime) const;
    [[nodiscard]] bool Passes(MidiFilterFlag flag) const;
    [[nodiscard]] bool PassesTrackChoice(MidiFilterFlag flag) const;
    [[nodiscard]] bool PassesStaveChoice(MidiFilterFlag flag) const;
    [[nodiscard]] bool RestatesTimeSig(int tick, int numerator, int denominator) const;
    void Count(const std::string& kind) { ++m_counts[kind]; }
    // Whether the import goes on after the progress was told it reached that file track.
    bool GoesOn(std::size_t track);
    // A damaged event left out or read by a guess: logged, and told in the open's report.
    void LoseDamaged(const TrackImport& state, const std::string& what, LoadLoss loss);
    // The counts of every channel message, kept at hand rather than looked up by name.
    enum class Counted { Note, ControlChange, ChannelPressure, PitchWheel, AfterTouch, SysEx, Text, Kinds };
    int& Counter(Counted kind);

    // Export (midifileexport.cpp).
    bool WriteConductorTrack(const std::shared_ptr<Stave>& firstStave, MidiExportState& state);
    void WriteTrack(const std::shared_ptr<Track>& track, MidiExportState& state);
    void WriteTrackObjects(MidiExportState& state);
    void WriteNote(Note& note, MidiExportState& state);
    // The key number of the note in the key in force, with an accidental written earlier in
    // the bar on its stave step carried over, an octave away under an octave line; accidental
    // is the one used.
    int SpellKeyNumber(const Note& note, MidiExportState& state, int& accidental);

    IContext* m_context;
    std::string m_productName;
    // Why the import was refused, for the caller's message.
    std::string m_error;
    std::unique_ptr<SharedFont> m_fileFont;
    std::array<std::int64_t, 16> m_bassCounters{};
    int m_bassBreak = setting::kMidiFileChangeToBassBreak.fallback;
    int m_staveFlags = kDefaultStaveFlags;
    std::unique_ptr<KeySigList> m_firstTrackKeySigs;
    std::map<std::string, int> m_counts;
    // What the import left out of a damaged file or read by a guess, for the open's report.
    LoadLosses m_losses;
    PlacedObjects m_placed;
    // Entries of m_counts, made on their first count as a count by name would.
    std::array<int*, static_cast<std::size_t>(Counted::Kinds)> m_counters{};

    // The state of one import.
    std::shared_ptr<ISong> m_song;
    // The song as the objects take it, so that making one does not make a weak pointer too.
    std::weak_ptr<ISong> m_songRef;
    std::vector<std::uint8_t> m_eventData;
    // A track of this import that holds events or texts but no note, and the stave it was made
    // with, which does not enter the song: a tempo, marker or pedal track would otherwise give
    // every system an empty stave.
    struct StavelessTrack {
        std::shared_ptr<Stave> stave;
        std::shared_ptr<Track> track;
    };
    std::vector<StavelessTrack> m_staveless;
    // The staves of this import that hold notes, top down, with their track's channel.
    std::vector<std::pair<std::shared_ptr<Stave>, int>> m_noteStaves;
    // Objects of the note list waiting to be attached together, one run a file track.
    std::vector<NoteList::Run> m_waiting;
    bool m_attachInRuns = true;
    const MidiFilter* m_filter = nullptr;
    ILoadProgress* m_progress = nullptr;
    // Whether this import may be stopped (an open, not a merge), and whether the user did.
    bool m_mayStop = false;
    bool m_cancelled = false;
    std::size_t m_trackCount = 0;
    // Shared by the file's tracks, which all lie in the same bars.
    MidiBarCache m_bars;
    // The tracks and notes this import made: a merge may put its notes on staves that hold the
    // song's own, whose signs stay as they are.
    std::unordered_set<const Track*> m_madeTracks;
    // The names of the song's tracks, this import's included, to keep new names apart.
    std::unique_ptr<TrackNameSet> m_trackNames;
    // The song's stave titles, this import's included: a title finds its stave.
    std::unique_ptr<TrackNameSet> m_staveTitles;
    std::vector<MadeNote> m_madeNotes;
    // The notes of file tracks already finished, their held values written, waiting for the
    // other hand's track and the spelling of the whole file.
    std::vector<MadeNote> m_finishedNotes;
    // The sustain pedal of each channel as the file presses and lifts it: the notes it holds
    // sound with the chords after them.
    struct PedalChange {
        int channel;
        int tick;
        bool down;
    };
    std::vector<PedalChange> m_pedalChanges;
    [[nodiscard]] int SoundingEnd(const MadeNote& made) const;
    // Each track's played notes, and the tracks that would be split between two hands, decided
    // once every track is read: a hand's partner may be a track of its own, read after it.
    struct PlayedPart {
        const Track* track;
        std::vector<HandNote> notes;
    };
    std::vector<PlayedPart> m_playedParts;
    struct PendingHandSplit {
        std::shared_ptr<Track> track;
        // The upper hand's stave, and the lower's: made for this track, or the shared bass stave.
        std::shared_ptr<Stave> upper;
        std::shared_ptr<Stave> lower;
        bool ownLower;
        // Whether the track, kept whole, is a bass part.
        bool bass;
        // Its notes, whose signs are decided on the staves they end on.
        std::vector<MadeNote> held;
    };
    std::vector<PendingHandSplit> m_pendingSplits;
    // The stave each track of this file was given, by the file's name for the track: a voice
    // that a song wrote out as a track of its own, named as that song numbers a stave's
    // voices ("up", "up 0"), goes back on its stave.
    struct NamedStave {
        std::shared_ptr<Stave> stave;
        int channel;
    };
    std::unordered_map<std::string, NamedStave> m_staveOfName;
    [[nodiscard]] std::shared_ptr<Stave> VoiceStaveOf(const std::string& givenName, const Track& track) const;
    bool m_merging = false;
    // The spelling of every key number in the key last used: the key rarely changes.
    struct Spelling {
        std::optional<KeyRecord> key;
        std::array<ToneAndSharpOrFlat, 128> tones;
    };
    Spelling m_spelling;
    std::string m_path;
    int m_division = 96;
    double m_timeFactor = 1.0;
    // The tone range of this import's notes.
    NoteToneRange m_toneRange;
    int m_tickOffset = 0;
    int m_crotchet = setting::kLimitsCrotchetDuration.fallback;
    int m_format = 1;
    bool m_continue = true;
    bool m_deleteEmptyTracks = setting::kMidiFileDeleteEmptyTracks.fallback;
    std::string m_trebleTitle;
    std::string m_bassTitle;
    int m_lyricTone = setting::kMidiFileDefaultLyricPitch.fallback;
    int m_markerTone = setting::kMidiFileDefaultMarkerPitch.fallback;
    int m_cuePointTone = setting::kMidiFileDefaultCuePointPitch.fallback;
    bool m_allowDoubleDots = false;
};

}  // namespace zt::io
