#pragma once
// The program's own song file (".ztw", ".zto", ".zt"): a little-endian binary file of a name
// field, a revision byte, the song texts and layout, the staves with their key signatures and
// clefs, the global objects, and per track its objects. Written at revision 74, read from
// revision 24 on. Also the form of the clipboard's data.
//
// Loading builds into a song of its own and makes it current only when the whole file was
// read; a merge is first read into a scratch song, so a damaged file changes nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/modelservices.h"
#include "core/settingkeys.h"
#include "io/connectobject.h"
#include "io/ifileloader.h"
#include "io/ifilesaver.h"
#include "io/loadcounts.h"
#include "platform/wintypes.h"
#include "song/linkset.h"

class ISong;
class Stave;
class Track;
class MusicObjectImpl;
class NoteList;
struct MidiFilter;
enum class MidiFilterFlag : std::size_t;

namespace zt {
class IContext;
class INotifier;
class IPersistable;
class ITieable;
}  // namespace zt

namespace zt::io {

class ByteReader;
class ByteWriter;
class RecordBody;

// A file that cannot be read as a song; the text names what is wrong.
class LoadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when the user stops a load: nothing was loaded.
class LoadStopped : public std::runtime_error {
public:
    LoadStopped() : std::runtime_error("Nothing was opened.") {}
};

class ZT2File : public IFileLoader, public IFileSaver {
public:
    static constexpr int kSaveRevision = 74;
    static constexpr int kOldestRevision = 24;
    static constexpr std::size_t kMagicSize = 20;
    static constexpr const char* kMagicText = "zentavo";
    static constexpr std::uint16_t kEndCode = 0xFFFF;
    // The word that opens every record with its kind.
    static constexpr std::size_t kCodeSize = 2;
    static constexpr std::uint16_t kStaveCode = 0xFFFE;
    static constexpr std::size_t kStaveTableSize = 256;
    static constexpr std::size_t kFontLength = 90;
    static constexpr std::uint16_t kHeaderLength = 296;
    // The codes of a stave's sub-records.
    static constexpr std::uint16_t kKeySigRecordCode = 1;
    static constexpr std::uint16_t kClefRecordCode = 5;

    ZT2File(IContext* context, std::string productName);

    LoadResult Load(const std::filesystem::path& path, int bar, int tickOffset, bool atBar, bool merge,
                    const MidiFilter* filter) override;
    // Writes a new file beside the old one and puts it in the old one's place only when every
    // byte was written; otherwise the old file stays as it was and the answer is false.
    bool Save(const std::filesystem::path& path, int tickOffset, int revision, bool wholeSong,
              const MidiFilter* filter) override;

    // The same on memory: the file's bytes in, the file's bytes out (none below revision 24).
    void SetProgress(ILoadProgress* progress) override { m_progress = progress; }
    LoadResult LoadBytes(std::span<const std::uint8_t> bytes, int bar, int tickOffset, bool atBar, bool merge,
                         const MidiFilter* filter);
    std::optional<std::vector<std::uint8_t>> SaveBytes(int tickOffset, int revision, bool wholeSong,
                                                       const MidiFilter* filter);

    // The file objects' error report (ReportFileError), as a load's.
    int ReportError(const std::string& text1, const std::string& text2);

    // Body sizes by revision (bytes after the code).
    [[nodiscard]] static std::size_t FixedBodySize(int revision);
    [[nodiscard]] static std::size_t StaveSubRecordBodySize(int revision);
    [[nodiscard]] static std::size_t GlobalRecordBodySize(int revision);
    // Whether the object records of the type carry a length word of their own.
    [[nodiscard]] static bool HasOwnLength(int objectType);

    // The 45-word stored form of a font description.
    static void PackFontWords(ByteWriter& out, const LOGFONTA& font);
    [[nodiscard]] static LOGFONTA UnpackFontWords(const RecordBody& words);

private:
    using StaveTable = std::array<std::shared_ptr<Stave>, kStaveTableSize>;

    // One object record of a track's list as its reader gets it.
    struct ObjectRecord {
        ByteReader& in;  // the stream, for data that follows the record
        const RecordBody& body;
        int objectType;
        int leadTick;  // the record's tick in files before revision 28
        const std::shared_ptr<Track>& track;
    };
    // How the object records of one type are read and written. A type without one is stepped
    // over when read and never written.
    struct ObjectRecordCodec {
        int objectType;
        bool ownLength;
        void (*read)(ZT2File& file, const ObjectRecord& record);
        void (*write)(ZT2File& file, ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    };
    [[nodiscard]] static const ObjectRecordCodec* FindObjectRecordCodec(int objectType);

    // Loading.
    void ReadFile(ByteReader& in, bool merge);
    void ReadMagic(ByteReader& in);
    void ReadSongTexts(ByteReader& in, bool merge);
    void ReadHeaderRecord(ByteReader& in, bool merge);
    void ReadFonts(ByteReader& in);
    void ReadStaveSection(ByteReader& in);
    // One past the highest stave number of the song (0 for none).
    [[nodiscard]] static int NextStaveNumber(const ISong& song);
    std::uint16_t ReadStaveRecord(ByteReader& in, std::shared_ptr<Stave>& stave);
    void ReadGlobalSection(ByteReader& in);
    void ReadOldGlobalSection(ByteReader& in);
    void MakeDefaultStaves();
    void ReadTrackSections(ByteReader& in);
    // A note record's last word counts the after-touch points after it, and no length says where
    // the record ends: a wrong count sends the rest of the file astray. The rest of the file,
    // from an object list (listFirst) or a track record, is walked by the records' sizes alone;
    // when the walk does not end exactly at the file's end, one note's count that makes it do
    // so is looked for among the last notes before the walk went wrong, and kept in m_countFix.
    void PlanAfterTouchCounts(const ByteReader& in, bool listFirst);
    // Whether the walk from the start of bytes ends exactly at their end (strict: through
    // records of known kinds only); the last notes it passed, as where their points start (from
    // the start of bytes) and their count.
    struct NotePoints {
        std::size_t at = 0;
        std::size_t count = 0;
    };
    [[nodiscard]] bool WalksToTheEnd(std::span<const std::uint8_t> bytes, bool listFirst, bool strict,
                                     std::vector<NotePoints>* lastNotes) const;
    std::shared_ptr<Track> ReadTrackRecord(const RecordBody& record);
    void ReadObjectList(ByteReader& in, const std::shared_ptr<Track>& track);
    void ReadObjectRecord(ByteReader& in, const std::shared_ptr<Track>& track, std::uint16_t code);
    std::uint16_t ReadKeySigRecord(ByteReader& in, const std::shared_ptr<Stave>& stave);
    std::uint16_t ReadClefRecord(ByteReader& in, const std::shared_ptr<Stave>& stave);
    std::uint16_t ReadGlobalRecord(ByteReader& in, std::uint16_t code);
    void ReadOldGlobalRecord(const RecordBody& body, std::uint16_t code, int tick);
    void ReadBarLineRecord(const RecordBody& body, int code, int tick);
    void ReadObjectListBarLine(const RecordBody& body, int kind);
    // Notes and the connectors that join them.
    // Indexed by the link slots (LinkSet::Slot), as the song file stores them.
    using NoteLinks = LinkSet::Links;
    using NoteLinkIds = std::array<std::uint16_t, LinkSet::kCount>;
    void ReadConnectorRecord(const RecordBody& body, int kind, const std::shared_ptr<Track>& track);
    void ReadBeamRecord(const RecordBody& body, const std::shared_ptr<Track>& track);
    void ReadNoteRecord(ByteReader& in, const RecordBody& body, int leadTick, const std::shared_ptr<Track>& track);
    // The beam's entry, when the note joins one, comes back in beamEntry.
    NoteLinks ReadNoteLinks(const NoteLinkIds& ids, const std::shared_ptr<Track>& track,
                            CConnectObject*& beamEntry);
    std::shared_ptr<ITieable> AttachConnectorEnd(int kind, std::uint16_t fileId, int end,
                                                 const std::shared_ptr<Track>& track);
    void AttachLoadedNote(const std::shared_ptr<ITieable>& note, const NoteLinks& links, CConnectObject* beamEntry);
    // MIDI events: control change, channel pressure, pitch wheel and system exclusive, whose
    // data bytes follow the record in the stream.
    void ReadEventRecord(ByteReader& in, const RecordBody& body, int kind, const std::shared_ptr<Track>& track);
    // Notation objects of the track lists.
    void ReadOrnamentRecord(const RecordBody& body, const std::shared_ptr<Track>& track);
    void ReadRegionRecord(const RecordBody& body, int kind, const std::shared_ptr<Track>& track);
    void ReadTextRecord(const RecordBody& body, const std::shared_ptr<Track>& track);
    void ReadLyricRecord(const RecordBody& body, const std::shared_ptr<Track>& track);
    void ReadGuitarTabRecord(const RecordBody& body, const std::shared_ptr<Track>& track);
    void ReadSymbolRecord(const RecordBody& body, const std::shared_ptr<Track>& track);
    // The tick field at the offset, which then moves past it (a u16 before revision 30).
    [[nodiscard]] int ReadTickField(const RecordBody& body, std::size_t& offset);
    [[nodiscard]] std::size_t TickFieldSize() const { return m_revision >= 30 ? 4 : 2; }
    // A stored tone: the file's older revisions add 65.
    [[nodiscard]] int StoredTone(std::uint16_t stored) const;
    // Files before revision 71 store display pitches relative to the clef in force.
    [[nodiscard]] int ClefCorrected(int tone, const Stave& stave, int tick, int shift) const;
    void UnhookPendingConnector(const CConnectObject& entry);
    // Unhooks a connector that did not get both its notes and takes it out of the song.
    void ReleasePendingEntry(const CConnectObject& entry);
    void ResolvePendingLinks();
    // Drops a pending entry of the id; reports it as a duplicate beam or tie when it lies on the
    // same track.
    void DropPendingEntry(std::uint16_t fileId, const std::shared_ptr<Track>& track, bool beam);
    // A time stored before the start is mended to the start.
    [[nodiscard]] int ReadObjectTick(const RecordBody& body, std::size_t offset);
    [[nodiscard]] int ScaleTick(std::int64_t stored) const;
    // False, with a report, for a tempo no time could be counted in.
    bool TakesTempo(int tempo);
    [[nodiscard]] static int CheckedTick(double tick);
    [[nodiscard]] int BarStartTick() const;
    [[nodiscard]] std::shared_ptr<Stave> StaveAt(int index) const;
    // The same by reference: the table's own entry where it answers, else `other` holding
    // what StaveAt answers.
    [[nodiscard]] const std::shared_ptr<Stave>& StaveOf(int index, std::shared_ptr<Stave>& other) const;
    // No filter, or one with the flag set.
    [[nodiscard]] bool Passes(MidiFilterFlag flag) const;
    [[nodiscard]] bool PassesWithStave(MidiFilterFlag flag) const;
    // What the objects of this load are made with: made once, as a load makes tens of thousands.
    const zt::ModelServices& LoadServices();
    // The records come in a few kinds by turns (a note, its beam, the next note): their
    // counters are kept at hand, found by the address of the kind's name, a literal (the same
    // name at another address takes a slot of its own for the same counter).
    void Count(const char* kind) {
        for (auto& slot : m_countSlots) {
            if (slot.counter && slot.named == kind) {
                ++*slot.counter;
                return;
            }
        }
        int* counter = &m_counts[kind];
        m_countSlots[m_nextCountSlot] = {kind, counter};
        m_nextCountSlot = (m_nextCountSlot + 1) % m_countSlots.size();
        ++*counter;
    }
    void ForgetCountSlots() {
        for (auto& slot : m_countSlots) slot.counter = nullptr;
    }
    // An object of the kind (a string-table id) that the file held but the song does not get.
    void Lose(int kind, int reason) { ++m_losses[{kind, reason, false}]; }
    // An object taken with a value put right.
    void Mend(int kind, int reason) { ++m_losses[{kind, reason, true}]; }
    // The same for an object whose stave or track is missing, unless the filter chose to leave
    // that stave or track out.
    void LoseUnplaced(int kind, bool staveMissing, bool trackMissing);
    // A connector or beam id that notes name but no record gave, counted once for all its notes.
    void LoseMissingLink(int kind, std::uint16_t fileId);
    // Adds an object that replaces one of its kind at its tick, counting it only when it is new.
    void AddCounted(NoteList* list, const std::shared_ptr<MusicObjectImpl>& object, const char* kind);
    // Takes back counts of objects dropped after they were read, such as half-joined connectors.
    void Uncount(const std::string& kind, int dropped);
    // Work that changes the context, done once the whole file was read.
    void Defer(std::function<void()> action) { m_deferred.push_back(std::move(action)); }

    // Saving.
    void WriteFile(ByteWriter& out);
    void WriteMagic(ByteWriter& out) const;
    void WriteHeaderRecord(ByteWriter& out) const;
    void WriteStaveSection(ByteWriter& out, const std::shared_ptr<Stave>& stave);
    void WriteStaveRecord(ByteWriter& out, const Stave& stave) const;
    void WriteStaveSubRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) const;
    void WriteGlobalRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) const;
    void WriteTrackLinks(ByteWriter& out, const std::shared_ptr<Track>& track);
    void WriteTrackSection(ByteWriter& out, const std::shared_ptr<Track>& track);
    void WriteTrackRecord(ByteWriter& out, const Track& track) const;
    void WriteObjectRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteConnectorRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteBeamRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteNoteRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteEventRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteOrnamentRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteBarLineRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteRegionRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteTextRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteLyricRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteGuitarTabRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    void WriteSymbolRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object);
    // The seven connector ids of a note or ornament: each link's id in this save, 255 for none.
    static void WriteNoteFileIds(ByteWriter& out, const MusicObjectImpl& object);
    static NoteLinkIds NoteFileIds(const MusicObjectImpl& object);
    // Every fixed record is 60 bytes with its code: the fields, then zeros.
    static constexpr std::size_t kFixedRecordSize = 60;
    static void PadFixedRecord(ByteWriter& out, std::size_t start);
    // No filter or the flag set, and the whole song or the object selected.
    [[nodiscard]] bool IsWritten(const MusicObjectImpl& object, MidiFilterFlag flag) const;
    [[nodiscard]] int StaveNumberOf(const MusicObjectImpl& object) const;
    // The next connector id; 255 means "none" in a note, so it is never given.
    std::uint16_t TakeFileId();
    void WriteTick(ByteWriter& out, int tick) const;
    // A tick as the file stores it: from the save's offset, in its time scale, never below 0.
    [[nodiscard]] std::int32_t StoredTick(int tick) const;
    [[nodiscard]] bool IsWritten(const MusicObjectImpl& object) const;

    IContext* m_context;
    std::string m_productName;

    // The state of one load or save.
    bool m_wholeSong = true;
    int m_tickOffset = 0;
    // What a merge adds to the stave numbers it reads: one past the song's highest; 0 for a
    // song read whole.
    int m_staveNumberBase = 0;
    std::uint16_t m_nextFileId = 1;
    // The extras and notes of each track for one save, in list order: one walk over each list
    // instead of one per track.
    using ObjectsOfTrack = std::unordered_map<const Track*, std::vector<std::shared_ptr<MusicObjectImpl>>>;
    ObjectsOfTrack m_extrasOfTrack;
    ObjectsOfTrack m_notesOfTrack;
    // The stave the last object asked for lay on, while a save runs: the objects of a row
    // mostly share one, which their references then tell without a lock.
    mutable std::shared_ptr<Stave> m_lastStave;
    const MidiFilter* m_filter = nullptr;
    int m_revision = 0;
    std::optional<zt::ModelServices> m_loadServices;
    std::map<std::string, int> m_counts;
    // The counters Count used last and their kinds; none after the counts were cleared or cut.
    struct CountSlot {
        const char* named = nullptr;
        int* counter = nullptr;
    };
    std::array<CountSlot, 4> m_countSlots;
    std::size_t m_nextCountSlot = 0;
    LoadLosses m_losses;
    PlacedObjects m_placed;
    int m_division = 48;
    double m_timeScale = 1.0;
    int m_bar = 0;
    bool m_atBar = false;
    std::shared_ptr<ISong> m_song;
    // The context's notifier, or during the trial read of a merge one that nobody hears, so
    // that the windows never see the scratch song's objects.
    INotifier* m_notifier = nullptr;
    // True during that trial read: what it does to the scratch song is not the user's to hear.
    bool m_trialRead = false;
    // "Debug.ShowError", read once per load: a damaged file reports many records.
    std::optional<bool> m_errorsShown;
    StaveTable m_staveTable;
    std::vector<std::function<void()>> m_deferred;
    PendingLinks m_pendingLinks;
    // Beams of the song that joined fewer than two notes, taken out at the end of the load.
    std::vector<std::shared_ptr<IPersistable>> m_shortBeams;
    // The one note whose after-touch count was found wrong: where its points start in the file
    // and the count that reads the rest of the file whole.
    std::optional<NotePoints> m_countFix;
    // Told how far a load has come, every few thousand records; it may stop the load.
    ILoadProgress* m_progress = nullptr;
    std::size_t m_recordsRead = 0;
    std::size_t m_bytesToRead = 0;
    // Whether the extras list held nothing before the load, so that every beam in it came
    // through a pending entry of this load.
    bool m_extrasFromFileOnly = false;
    std::set<std::pair<int, std::uint16_t>> m_missingLinks;
    int m_lowestPitch = setting::kLimitsLowestPitch.fallback;
    int m_highestPitch = setting::kLimitsHighestPitch.fallback;
};

}  // namespace zt::io
