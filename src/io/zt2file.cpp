/*
 * Reads and writes song files that open with a magic text and a revision byte, turning their
 * records into staves, global objects, tracks and notes and back. Loading goes through LoadBytes
 * to ReadFile, which takes the sections strictly in file order, with m_revision deciding which
 * fields exist. Staves fill m_staveTable, where later records find theirs by number; changes to
 * the context's texts, fonts and page are queued and run once the read has succeeded. Saving goes
 * through SaveBytes to WriteFile, which emits the sections in the order the newest revisions are
 * read. Both directions share one table of object record kinds.
 */
#include "io/zt2file.h"

#include "core/cleftype.h"
#include "core/filecontents.h"
#include "core/filereplace.h"

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "core/addstaveargs.h"
#include "core/enumnames.h"
#include "core/font.h"
#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipagesize.h"
#include "core/iselectlist.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/midifilter.h"
#include "core/notifier.h"
#include "core/objecttypes.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "core/settingkeys.h"
#include "core/songlayoutsettings.h"
#include "core/undorecordingpause.h"
#include "io/bytereader.h"
#include "io/filetype.h"
#include "io/notebuilder.h"
#include "notation/sharedfont.h"
#include "notation/tempo.h"
#include "platform/kit/textcodec.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::io {

namespace {

constexpr std::size_t kSongTextSize = 256;
// Revisions before 36 hold the title alone, in a field of this size, and none of the other song
// texts.
constexpr std::size_t kOldTitleSize = 41;
constexpr std::size_t kNameFieldSize = 80;
// Names of staves and tracks before revision 31; a track record that old is shorter still, so its
// reader takes the smaller of the two sizes.
constexpr std::size_t kOldNameFieldSize = 20;
// The longest track name or stave title the file holds: the writer keeps a zero in byte 79,
// and the reader cuts a longer one there, so that names that differ only beyond it are one
// name from the first reading on.
constexpr std::size_t kMaxNameLength = 78;
constexpr std::size_t kInstrumentFieldSize = 9;

// Used for revisions 37 to 65; from 66 on the file states the length itself. The 26 bytes of
// revision 44 end with the right margin, a word at offset 24.
std::size_t HeaderSize(int revision) {
    if (revision == 37) return 12;
    if (revision <= 43) return 16;
    return 26;
}

// The sizes follow from the fields ReadStaveRecord takes plus four trailing bytes it does not look
// at: at revision 64 a title of 80, eleven words and those four make 106; before 31 a title of 20,
// number and type make 24, and the four make 28.
std::size_t StaveRecordSize(int revision) {
    if (revision >= 64) return 106;
    if (revision >= 51) return 102;
    if (revision >= 31) return 88;
    return 28;
}

// From revision 53: name 80, channel 2, instrument 9, colour 4, then five words, 105 in all.
// Revisions 40 to 52 lack the pitch offset, 32 to 39 also have a shorter gap in place of the
// colour, 31 has no flags, and older records are a bare name of 10 bytes.
std::size_t TrackRecordSize(int revision) {
    if (revision >= 53) return 105;
    if (revision >= 40) return 103;
    if (revision >= 32) return 101;
    if (revision == 31) return 99;
    return 10;
}

// The notifier is a parameter because a merge's scratch song has to announce its objects to a
// silent one, while a song meant to stay uses the context's own.
std::shared_ptr<ISong> MakeEmptySong(IContext* context, INotifier* notifier) {
    auto config = context->GetConfig();
    return MakeSong(zt::ModelServices{context, {}, notifier, context->GetUndoManager()}, config.get(),
                    context->GetCrotchetDuration());
}

// Sorts a list's notation objects into one vector per track, in list order, so that a save walks
// the list once instead of once per track. Entries that are not notation objects, or whose track
// no longer lives, are left out.
template <class List>
std::unordered_map<const Track*, std::vector<std::shared_ptr<MusicObjectImpl>>> GroupObjectsByTrack(
    const List& list, const std::function<bool(const Track&)>& clearsMarks = {}) {
    using Group = std::vector<std::shared_ptr<MusicObjectImpl>>;
    struct Met {
        std::weak_ptr<Track> track;
        // Points into the map below; an unordered_map keeps its elements in place when it grows,
        // so the pointer stays good while further tracks are added.
        Group* group;
        bool clearsMarks;
    };
    std::unordered_map<const Track*, Group> groups;
    // The tracks met so far, told apart by the references the objects hold: comparing those
    // takes no lock, where locking each object's track would cost two atomic counts.
    std::vector<Met> met;
    for (const auto& [key, entry] : list) {
        auto* object = AsNotationObject(entry.get());
        if (!object) continue;
        const auto& link = object->GetTrackLink();
        auto same = [&link](const Met& item) {
            // Two references belong to the same track when neither orders before the other by
            // owner.
            return !item.track.owner_before(link) && !link.owner_before(item.track);
        };
        auto found = std::find_if(met.begin(), met.end(), same);
        if (found == met.end()) {
            const auto track = link.lock();
            if (!track) continue;
            // The predicate is asked once per track, when its first object turns up, and the
            // answer is kept for the rest.
            found = met.insert(met.end(), {link, &groups[track.get()], clearsMarks && clearsMarks(*track)});
        }
        // Done here, while the object is at hand, rather than in a walk of its own.
        if (found->clearsMarks) object->SetMarkWord(0);
        // The new pointer shares ownership with the list's entry but points at the notation
        // object, so the group keeps the object alive without another cast.
        found->group->emplace_back(entry, object);
    }
    return groups;
}

const std::vector<std::shared_ptr<MusicObjectImpl>>& ObjectsOf(
    const std::unordered_map<const Track*, std::vector<std::shared_ptr<MusicObjectImpl>>>& groups, const Track& track) {
    // A track without objects has no group; the static empty vector gives the returned reference
    // something that outlives the call.
    static const std::vector<std::shared_ptr<MusicObjectImpl>> none;
    const auto found = groups.find(&track);
    return found == groups.end() ? none : found->second;
}

}  // namespace

ZT2File::ZT2File(IContext* context, std::string productName)
    : m_context(context), m_productName(std::move(productName)) {}

// Length of a fixed object record without its leading code. WalksToTheEnd steps by this size and
// takes a note's after-touch count from the last word of it, so a wrong size here sends the whole
// rest of the file astray.
std::size_t ZT2File::FixedBodySize(int revision) {
    if (revision >= 72) return 58;
    if (revision >= 69) return 56;
    if (revision >= 56) return 54;
    if (revision == 55) return 46;
    if (revision == 54) return 42;
    if (revision >= 49) return 40;
    if (revision >= 45) return 38;
    if (revision >= 39) return 30;
    if (revision >= 34) return 28;
    if (revision >= 30) return 24;
    if (revision >= 28) return 22;
    if (revision >= 25) return 14;
    return 13;
}

std::size_t ZT2File::StaveSubRecordBodySize(int revision) {
    if (revision >= 65) return 12;
    if (revision >= 30) return 10;
    return 8;
}

// The sizes do not simply grow: revisions 46 to 49 hold 10 bytes where 30 to 45 hold 12. The tests
// must therefore stay in falling order, with the first match deciding.
std::size_t ZT2File::GlobalRecordBodySize(int revision) {
    if (revision >= 73) return 20;
    if (revision >= 63) return 14;
    if (revision >= 50) return 12;
    if (revision >= 46) return 10;
    if (revision >= 30) return 12;
    return 6;
}

// The stored form is the shared font's 45 words; a record shorter than that reads as zeros.
void ZT2File::PackFontWords(ByteWriter& out, const LOGFONTA& font) {
    std::array<std::uint8_t, SharedFont::kStoredSize> words{};
    (void)SharedFont(font).WriteLogFont(words, 0);
    for (std::uint8_t byte : words) out.U8(byte);
}

// The bytes are copied into a zeroed buffer first, so a font record of another length still yields
// all the stored words.
LOGFONTA ZT2File::UnpackFontWords(const RecordBody& words) {
    std::array<std::uint8_t, SharedFont::kStoredSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = words.U8(i);
    std::size_t position = 0;
    LOGFONTA font = SharedFont::ReadLogFont(bytes, position).GetLogFont();
    // The face name comes from the file and may fill its whole field; the forced last zero keeps
    // it a terminated string.
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    return font;
}

// Whether errors are shown is looked up once and kept; LoadBytes looks it up anew for each load,
// so a changed setting counts from the next load on.
int ZT2File::ReportError(const std::string& text1, const std::string& text2) {
    if (!m_errorsShown) m_errorsShown = FileErrorsShown(m_context);
    return ReportFileError(*m_errorsShown, "zt2file", FileOperation::Loading, text1, text2);
}

// ---- Loading ----

LoadResult ZT2File::Load(const std::filesystem::path& path, int bar, int tickOffset, bool atBar, bool merge,
                         const MidiFilter* filter) {
    // The whole file is read into memory before parsing, because a merge goes over the same bytes
    // twice and the after-touch check looks ahead to their end.
    std::vector<std::uint8_t> bytes;
    switch (ReadFileContents(path, bytes)) {
    case FileReadResult::CannotOpen:
        return {m_counts, false, "The file cannot be opened for reading.", {}};
    case FileReadResult::CannotRead:
        return {m_counts, false, "The file cannot be read.", {}};
    case FileReadResult::Read:
        break;
    }
    return LoadBytes(bytes, bar, tickOffset, atBar, merge, filter);
}

// The limits, the time placement and the filter are put into members first, since the record
// readers take them from there. The bytes must stay in place until the call returns. On failure
// the result carries an error text and empty losses, and none of the queued actions has run.
LoadResult ZT2File::LoadBytes(std::span<const std::uint8_t> bytes, int bar, int tickOffset, bool atBar, bool merge,
                              const MidiFilter* filter) {
    auto config = m_context->GetConfig();
    m_lowestPitch = zt::setting::Get(*config, zt::setting::kLimitsLowestPitch);
    m_highestPitch = zt::setting::Get(*config, zt::setting::kLimitsHighestPitch);
    m_errorsShown = FileErrorsShown(m_context);
    // The limits stay in force after the load: placed events take the lowest as their tone,
    // and the Select command's pitch range defaults to both.
    m_context->SetCurrentLowestPitch(m_lowestPitch);
    m_context->SetNoteToneRange({m_lowestPitch, m_highestPitch});
    m_tickOffset = tickOffset;
    m_bar = bar;
    m_atBar = atBar;
    m_filter = filter;
    if (auto current = m_context->GetSong()) current->GetSelectList()->Clear();

    std::string error;
    bool cancelled = false;
    m_recordsRead = 0;
    m_bytesToRead = bytes.size();
    // One complete read into the given song. It resets what an earlier read left behind, because a
    // merge calls it twice: without that the second pass would double the counts and resolve
    // staves to those of the scratch song. Returns false with error set when the read ends in one
    // of the three exceptions below.
    auto readInto = [&](const std::shared_ptr<ISong>& song, INotifier* notifier, bool trial) {
        m_song = song;
        m_notifier = notifier;
        m_trialRead = trial;
        m_staveTable = {};
        // Actions queued by a trial read are dropped here; otherwise the font changes, which are
        // queued in a merge too, would run twice.
        m_deferred.clear();
        // The cached services hold the song they were made for, so they must go whenever m_song
        // changes.
        m_loadServices.reset();
        m_counts.clear();
        ForgetCountSlots();
        m_losses.clear();
        m_placed.Clear();
        m_pendingLinks.clear();
        m_missingLinks.clear();
        m_shortBeams.clear();
        m_extrasFromFileOnly = song->GetExtrasList()->empty();
        // With staves 1 and 2 in the song the base is 3, and the file's stave 1 becomes number 4.
        // A base of 0, for a new song or one without staves, leaves the file's numbers as they
        // are.
        m_staveNumberBase = merge ? NextStaveNumber(*song) : 0;
        ByteReader in(bytes);
        try {
            ReadFile(in, merge);
            return true;
        } catch (const TruncatedInput&) {
            error = "The file ends too early.";
            ReportError(LoadResString(ids::kLoadFileString), error);
        } catch (const LoadStopped& stopped) {
            // A stopped load is told apart from a damaged file: it sets cancelled and shows no
            // error message.
            error = stopped.what();
            cancelled = true;
        } catch (const LoadFailure& failure) {
            error = failure.what();
            if (!error.empty()) ReportError(LoadResString(ids::kLoadFileString), error);
        }
        // A LoadFailure with an empty text, as ReadFile throws for a revision that is too old,
        // arrives here unreported and takes this general wording.
        if (error.empty()) error = "The file is not a song of this program.";
        return false;
    };

    // A new song's objects are announced once, when it has replaced the old one.
    std::optional<ActionHold> hold;
    // Constructed outside the branches below, so the hold lasts until the method returns, past
    // SetSong and the queued actions.
    if (!merge) hold.emplace(m_context->GetNotifier());
    bool ok = false;
    if (merge) {
        // A trial read into a scratch song first, so that a damaged file adds nothing.
        auto current = m_context->GetSong();
        // The pause ends with this branch, before the queued actions run.
        UndoRecordingPause pause(m_context->GetUndoManager());
        Notifier silent;
        // The order of the operands matters: the current song is touched only if the trial read of
        // the same bytes has come through.
        ok = current && readInto(MakeEmptySong(m_context, &silent), &silent, true) &&
             readInto(current, m_context->GetNotifier(), false);
    } else {
        UndoRecordingPause pause(m_context->GetUndoManager());
        auto song = MakeEmptySong(m_context, m_context->GetNotifier());
        ok = readInto(song, m_context->GetNotifier(), false);
        // The old song stays in place until the new one has been read to its end, so a failed load
        // leaves it as the context's song.
        if (ok) m_context->SetSong(song);
    }
    // The actions run while m_song still holds the song, since the header's action carries a bare
    // pointer to that song's layout settings. Resetting m_song must stay below this.
    if (ok)
        for (auto& action : m_deferred) action();
    m_deferred.clear();
    m_song.reset();
    m_loadServices.reset();
    m_notifier = nullptr;
    m_trialRead = false;
    m_staveTable = {};
    m_pendingLinks.clear();
    m_shortBeams.clear();
    LoadResult result{m_counts, ok, ok ? std::string() : error, ok ? m_losses : LoadLosses{}};
    result.cancelled = cancelled;
    return result;
}

// The magic is compared in lower case, so its capitals do not matter. A mismatch is not thrown
// here but turned into revision 0, which ReadFile refuses together with the revisions that are too
// old.
void ZT2File::ReadMagic(ByteReader& in) {
    std::string magic = ByteReader::TextOf(in.Take(kMagicSize));
    std::uint8_t revision = in.U8();
    m_revision = ToLowerCopy(magic) == kMagicText ? revision : 0;
}

// Each step leaves the reader exactly where the next begins, so even a section whose content is
// not wanted has to be consumed. Staves come before the global objects and the tracks because
// those refer to staves by number.
void ZT2File::ReadFile(ByteReader& in, bool merge) {
    ReadMagic(in);
    BOOST_LOG_TRIVIAL(info) << "zt2file loading file with revision " << m_revision;
    if (m_revision < kOldestRevision) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("zt2file") << " attempting to load file with invalid revision "
                                 << m_revision;
        throw LoadFailure("");
    }
    int crotchet = m_context->GetCrotchetDuration();
    // Revision 24 states no division and counts 48 ticks to the crotchet: at a crotchet of 240 its
    // times are multiplied by 5. Later revisions replace both values below.
    m_division = 48;
    m_timeScale = static_cast<double>(crotchet) / m_division;
    // A file this old has no stave section, so the slots its records refer to are filled
    // beforehand.
    if (m_revision == 24) MakeDefaultStaves();
    ReadSongTexts(in, merge);
    if (m_revision >= 37) ReadHeaderRecord(in, merge);
    if (m_revision >= 25) {
        m_division = in.U16();
        if (m_division == 0) throw LoadFailure("The file's division is 0.");
        // The exact ratio: a division that does not divide the crotchet (96 read at 240) keeps
        // every time and length in proportion, each rounded once.
        m_timeScale = static_cast<double>(crotchet) / m_division;
    }
    // The word is read whether or not it is used, to keep the position right. A merge keeps the
    // tempo of the song it adds to.
    if (m_revision <= 25) {
        std::uint16_t tempo = in.U16();
        if (!merge && TakesTempo(tempo)) {
            auto made =
                CreateTempo(zt::ModelServices{m_context, m_song, m_notifier, m_context->GetUndoManager()}, 0, tempo);
            AddCounted(m_song->GetGlobalList(), made, "Tempo");
        }
    }
    if (m_revision >= 25) {
        ReadFonts(in);
        ReadStaveSection(in);
        ReadGlobalSection(in);
    } else {
        ReadOldGlobalSection(in);
    }
    // Has to run at this very position, after the global section: its walk expects an object list
    // next from revision 68 on, and a track record before that.
    PlanAfterTouchCounts(in, m_revision >= 68);
    // This list stands ahead of the first track record, so there is no track yet to hand to its
    // readers.
    if (m_revision >= 68) ReadObjectList(in, nullptr);
    // Most of what is left are the notes' fixed records.
    m_song->GetNoteList()->ReserveIds(in.Remaining() / kFixedRecordSize);
    ReadTrackSections(in);
    // Must come last, when every track's records have been read and both ends of a link can be
    // there.
    ResolvePendingLinks();
}

// Makes a treble stave in slot 1 and a bass stave in slot 2, with their titles from the settings.
// A stave already bearing the title is used instead, so a merge does not double them.
void ZT2File::MakeDefaultStaves() {
    auto config = m_context->GetConfig();
    const auto* defaults = m_context->GetAddStaveArgs();
    std::string titles[] = {zt::setting::Get(*config, zt::setting::kStringTrebleClefTitle),
                            zt::setting::Get(*config, zt::setting::kStringBassClefTitle)};
    auto* staves = m_song->GetStaveList();
    for (int i = 0; i < 2; ++i) {
        auto stave = staves->FindStaveByName(titles[i]);
        if (!stave) {
            Stave::Layout layout;
            layout.staveType = i;
            layout.spaceAbove = defaults ? defaults->spaceAbove : 0;
            layout.spaceBelow = defaults ? defaults->spaceBelow : 0;
            stave = MakeStave(zt::ModelServices{m_context, m_song, m_notifier, m_context->GetUndoManager()}, layout,
                              titles[i], i + 1);
            staves->AddStave(stave);
        }
        if (!stave) throw LoadFailure(LoadResString(ids::kAllocatingClefsString));
        m_staveTable[static_cast<std::size_t>(i + 1)] = stave;
    }
    m_counts["Stave"] += 2;
}

void ZT2File::ReadSongTexts(ByteReader& in, bool merge) {
    std::array<std::string, 6> texts;
    if (m_revision < 36) {
        texts[0] = in.Text(kOldTitleSize);
    } else {
        for (int i = 0; i < 5; ++i) texts[static_cast<std::size_t>(i)] = in.Text(kSongTextSize);
        if (m_revision >= 67) texts[5] = in.Text(kSongTextSize);
    }
    if (merge) return;
    // Decided now rather than in the action. Texts the filter leaves out are not simply skipped:
    // the new song gets a default title and empty texts, so that those of the song before do not
    // linger.
    bool take = !m_filter || m_filter->Test(MidiFilterFlag::SongTexts);
    IContext* context = m_context;
    Defer([context, texts, take] {
        context->SetSongTitle(take ? texts[0] : std::string("Untitled Composition"));
        context->SetComposer(take ? texts[1] : std::string());
        context->SetUserString1(take ? texts[2] : std::string());
        context->SetUserString2(take ? texts[3] : std::string());
        context->SetUserString3(take ? texts[4] : std::string());
        context->SetCopyright(take ? texts[5] : std::string());
    });
}

// Like the texts, the record is consumed in a merge but changes nothing. The action gets its own
// copy of the bytes and of the revision and settings it needs, so it does not depend on the
// members when it runs.
void ZT2File::ReadHeaderRecord(ByteReader& in, bool merge) {
    std::size_t size = HeaderSize(m_revision);
    // The stated length may differ from what this reader knows: surplus bytes are stepped over,
    // and fields beyond a short block are not set.
    if (m_revision >= 66) size = in.U16();
    auto bytes = in.Take(size);
    std::vector<std::uint8_t> block(bytes.begin(), bytes.end());
    RecordBody header(block);
    if (merge) return;
    IContext* context = m_context;
    int revision = m_revision;
    int crotchet = context->GetCrotchetDuration();
    bool readDivision = zt::setting::Get(*context->GetConfig(), zt::setting::kFilesReadDivisionSetting) != 0;
    auto* layout = m_song->GetLayoutSettings();
    Defer([context, header = std::move(block), revision, crotchet, readDivision, layout] {
        // A block shorter than its revision's fields lacks the rest: those keep their values.
        RecordBody h(header);
        auto has = [&h](std::size_t offset) { return offset + 2 <= h.Size(); };
        // Before revision 43 the width was stored in units five times as large: a stored 30 means
        // 150.
        if (has(0)) context->SetWidth(revision < 43 ? h.S16(0) * 5 : h.S16(0));
        if (has(2)) context->SetStaveSize(h.S16(2));
        if (readDivision && has(4)) {
            int value = h.S16(4);
            // From revision 52 the word says how many divisions make a crotchet: 4 at a crotchet
            // of 240 gives 60 ticks. Earlier it was a length at 192 ticks to the crotchet: 48
            // gives 240 * 48 / 192, again 60. A result of 0 or less becomes a whole crotchet.
            int ticks = revision >= 52 ? crotchet / (value >= 2 ? value : 1) : crotchet * value / 192;
            context->SetTicksPerDivision(ticks > 0 ? ticks : crotchet);
        }
        if (revision < 38) return;
        if (has(6)) {
            int position = h.S16(6);
            // Positions run from 0 to 3, and a value outside them counts as 3; the writer does the
            // same.
            context->SetStaveTitlePosition(position >= 0 && position <= 3 ? position : 3);
        }
        if (revision < 44) return;
        // Offsets 8 to 11 are passed over; the writer fills them with zeros.
        if (has(12)) context->SetPageCount(h.S16(12));
        if (auto* page = context->GetPageSize()) {
            // The file puts the paper's height before its width, and the margins as top, bottom,
            // left, right, while the setters take width first and left, top, right, bottom.
            if (has(14) && has(16)) page->SetPaperSize({h.S16(16), h.S16(14)});
            if (has(24)) page->SetMargins({h.S16(22), h.S16(18), h.S16(24), h.S16(20)});
        }
        if (revision < 66) return;
        if (has(26)) layout->startBarNumber = h.S16(26);
        if (has(28)) layout->alwaysShowLeftBarLine = h.S16(28) != 0;
        if (has(30)) layout->alwaysShowRightBarLine = h.S16(30) != 0;
        if (h.Size() < 33) return;
        layout->numberFromBar = h.S16(32);
        if (has(34)) {
            int type = h.S16(34);
            layout->barNumberType = static_cast<BarNumberType>(type >= 1 && type <= 4 ? type : 0);
        }
        if (has(36)) layout->barNumberInterval = h.S16(36);
        if (has(38)) layout->startPageNumber = h.S16(38);
        if (h.Size() > 40) layout->customBarNumbers = h.Text(40, 255);
    });
}

// Fonts begin with revision 47, and the guitar tab's with 57. A single length word serves both
// records, so the second is taken with the length read for the first.
void ZT2File::ReadFonts(ByteReader& in) {
    if (m_revision < 47) return;
    std::size_t length = in.U16();
    LOGFONTA titleFont = UnpackFontWords(RecordBody(in.Take(length)));
    IContext* context = m_context;
    Defer([context, titleFont] {
        Font font(titleFont);
        context->SetStaveTitleFont(&font);
    });
    if (m_revision < 57) return;
    LOGFONTA tabFont = UnpackFontWords(RecordBody(in.Take(length)));
    Defer([context, tabFont] { context->SetGuitarTabFont(tabFont); });
}

// Nested lists, each closed by kEndCode: a code opens a stave record, which is followed by its key
// signatures and clefs. Each reader of a record also reads the code after it and returns that, so
// the loops here look only at codes.
void ZT2File::ReadStaveSection(ByteReader& in) {
    std::uint16_t code = in.U16();
    while (code != kEndCode) {
        std::shared_ptr<Stave> stave;
        std::uint16_t sub = ReadStaveRecord(in, stave);
        while (sub != kEndCode) {
            if (sub == kKeySigRecordCode) {
                sub = ReadKeySigRecord(in, stave);
            } else if (sub == kClefRecordCode) {
                sub = ReadClefRecord(in, stave);
            } else {
                // Without a known kind the length of the record is unknown too, so there is no way
                // to step over it and the load ends.
                throw LoadFailure("Unknown stave record " + std::to_string(sub) + ".");
            }
        }
        code = in.U16();
    }
}

// One above the highest number in use, or 0 for a song without staves. Gaps in the numbering are
// not filled.
int ZT2File::NextStaveNumber(const ISong& song) {
    int highest = -1;
    if (const auto* staves = song.GetStaveList()) {
        for (const auto& stave : *staves) highest = std::max(highest, stave->GetNumber());
    }
    return highest + 1;
}

// Finds or makes the stave and returns the first code of its sub-record list. stave stays null
// when the filter leaves staves out and none has the title. Two staves with one title become one,
// since the second finds the first by name.
std::uint16_t ZT2File::ReadStaveRecord(ByteReader& in, std::shared_ptr<Stave>& stave) {
    std::size_t size = StaveRecordSize(m_revision);
    RecordBody record(in.Take(size));
    // Read before anything can return, so the caller gets the code even when the record itself is
    // not used.
    std::uint16_t firstCode = in.U16();
    std::size_t titleSize = m_revision >= 31 ? kNameFieldSize : kOldNameFieldSize;
    std::string title = owl::CutText(record.Text(0, titleSize), kMaxNameLength);
    std::size_t at = titleSize;
    Stave::Layout layout;
    bool visible = true;
    bool printable = true;
    std::uint16_t flagWord = 0;
    const auto* defaults = m_context->GetAddStaveArgs();
    if (m_revision >= 51) {
        layout.spaceAbove = record.S16(80);
        layout.spaceBelow = record.S16(82);
        layout.joinToLast = record.S16(84) == 1;
        layout.braceToLast = record.S16(86) == 1;
        layout.braceType = record.S16(88) == 1 ? 1 : 0;
        flagWord = record.U16(90);
        // From revision 70 visibility is a bit of the flag word, set when the stave is hidden;
        // before that the same word is 1 for a visible stave.
        visible = m_revision >= 70 ? (flagWord & 0x1000) == 0 : record.S16(90) == 1;
        printable = record.S16(92) == 1;
        at = 94;
    } else {
        layout.spaceAbove = defaults ? defaults->spaceAbove : 0;
        layout.spaceBelow = defaults ? defaults->spaceBelow : 0;
        // Records this old say nothing of joins and braces, so the stave is tied to the one before
        // it in both ways.
        layout.joinToLast = layout.braceToLast = true;
    }
    int number = record.U16(at);
    int type = record.S16(at + 2);
    // The stored type is mapped to a clef type and back to its code, which replaces an unknown
    // type by a known one. The comparison further down tells from the difference that something
    // was changed.
    layout.staveType = zt::ClefCode(zt::ClefTypeOf(type));
    if (m_revision >= 64) {
        layout.hideClef = record.S16(98) == 1;
        layout.hideBarLines = record.S16(100) == 1;
    }

    auto* staves = m_song->GetStaveList();
    if (m_filter && m_filter->Test(MidiFilterFlag::UseCurrentStave)) {
        stave = staves->GetCurrentStave();
        return firstCode;
    }
    // A number beyond the table gets no slot: the stave is still added to the song, but records
    // that look it up by that number will not find it.
    auto* slot = number < static_cast<int>(kStaveTableSize) ? &m_staveTable[static_cast<std::size_t>(number)] : nullptr;
    stave = staves->FindStaveByName(title);
    if (!stave && (!m_filter || m_filter->Test(MidiFilterFlag::Staves))) {
        stave = MakeStave(zt::ModelServices{m_context, m_song, m_notifier, m_context->GetUndoManager()}, layout, title,
                          number, visible, printable);
        if (m_revision >= 70) {
            stave->SetFlagsUnrecorded(DecodeNoteFlags(flagWord));
            // Set after the flag word, so that the record's own word for printing has the last
            // say.
            stave->SetPrintable(printable);
        }
        if (m_staveNumberBase > 0) {
            // A merged song's staves follow the song's own in their order, so that the brace and
            // bracket groups of both stay whole.
            stave->SetNumberUnrecorded(m_staveNumberBase + number);
        } else if (number == 0) {
            // Number 0 is replaced by the next free one at the end: beside staves 1 and 2 it
            // becomes 3. The new stave is not in the list yet and does not count itself. Its slot
            // stays 0, because that is what the file's records refer to.
            int highest = -1;
            for (const auto& other : *staves) highest = std::max(highest, other->GetNumber());
            stave->SetNumberUnrecorded(highest + 1);
        }
        staves->AddStave(stave);
        Count("Stave");
        if (layout.staveType != type) Mend(ids::kLostStaveString, ids::kUnknownKindReasonString);
    }
    // Also written when stave is null, so that objects on a stave left out find none.
    if (slot) *slot = stave;
    return firstCode;
}

// ReadGlobalRecord gets the code already read and returns the next, down to kEndCode.
void ZT2File::ReadGlobalSection(ByteReader& in) {
    std::uint16_t code = in.U16();
    while (code != kEndCode) code = ReadGlobalRecord(in, code);
}

// Tracks are not counted in the file; they simply run to its last byte. A track left out comes
// back as null, yet its list must still be read to reach the next one.
void ZT2File::ReadTrackSections(ByteReader& in) {
    while (!in.AtEnd()) {
        RecordBody record(in.Take(TrackRecordSize(m_revision)));
        auto track = ReadTrackRecord(record);
        ReadObjectList(in, track);
    }
}

// Steps over object lists and track records without building anything, and returns true only if
// the bytes end exactly where a list ends. With strict set, a kind without a codec fails the walk
// at once. Positions put into lastNotes count from the start of the given bytes.
bool ZT2File::WalksToTheEnd(std::span<const std::uint8_t> bytes, bool listFirst, bool strict,
                            std::vector<NotePoints>* lastNotes) const {
    // Enough notes back to reach the damaged one: a walk gone astray crosses a few records
    // before it fails.
    constexpr std::size_t kNotesKept = 16;
    ByteReader in(bytes);
    const std::size_t fixedSize = FixedBodySize(m_revision);
    try {
        for (bool list = listFirst;; list = false) {
            if (!list) in.Take(TrackRecordSize(m_revision));
            for (std::uint16_t code = in.U16(); code != kEndCode; code = in.U16()) {
                const int kind = ObjectTypeFromFileCode(static_cast<std::int16_t>(code));
                if (strict && !FindObjectRecordCodec(kind)) return false;
                if (HasOwnLength(kind)) {
                    const std::uint16_t length = in.U16();
                    // The length includes its own two bytes: 10 means that 8 more follow. A value
                    // below 2 would make the subtraction wrap.
                    if (length < 2) return false;
                    in.Take(length - 2u);
                    continue;
                }
                // kCodeSize is given to the body so that its offsets count from the record's code,
                // which has already been read.
                const RecordBody body(in.Take(fixedSize), kCodeSize);
                // A system exclusive message's bytes follow its record, as many as its first
                // data word after the tick, the stave and the channel says.
                if (kind == SysExObjectType) {
                    in.Take(body.U16(kCodeSize + TickFieldSize() + 4));
                    continue;
                }
                if (kind != NoteObjectType) continue;
                // The position is taken after the fixed body, where the note's after-touch points
                // begin; their number is the body's last word.
                const NotePoints note{in.Position(), body.U16(kCodeSize + fixedSize - 2)};
                if (lastNotes) {
                    if (lastNotes->size() == kNotesKept) lastNotes->erase(lastNotes->begin());
                    lastNotes->push_back(note);
                }
                // A point takes 6 bytes.
                in.Take(note.count * 6);
            }
            if (in.AtEnd()) return true;
        }
    } catch (const TruncatedInput&) {
        return false;
    }
}

// Looks for a note whose wrong after-touch count makes the rest unreadable, and keeps in
// m_countFix a count with which the walk reaches the end. The reader is only looked at, not moved.
// If the stated counts work, or no other count does, m_countFix stays empty.
void ZT2File::PlanAfterTouchCounts(const ByteReader& in, bool listFirst) {
    m_countFix.reset();
    // Older files hold no after-touch count.
    if (m_revision < 39) return;
    // A walk gone astray steps over records of kinds no file holds, which the walks that try a
    // count refuse, so that most of them end early; and a note holds a few hundred points at most.
    constexpr std::size_t kMostPointsTried = 4096;
    const auto rest = in.Rest();
    std::vector<NotePoints> lastNotes;
    if (WalksToTheEnd(rest, listFirst, false, &lastNotes)) return;
    // The nearest note to where the walk failed first: a count made wrong sends the walk astray
    // at once.
    for (auto note = lastNotes.rbegin(); note != lastNotes.rend(); ++note) {
        // The bound leaves room for the points and for the code word after them, which is read
        // below. With points starting at 100 in 130 bytes, 4 still fits, as 100 + 24 + 2 is 126,
        // while 5 would need 132.
        for (std::size_t count = 0; note->at + count * 6 + 2 <= rest.size() && count <= kMostPointsTried; ++count) {
            // The stated count has just been shown to fail, so trying it again would be wasted.
            if (count == note->count) continue;
            const auto after = rest.subspan(note->at + count * 6);
            // Only where a record or the list's end could start is the whole walk tried.
            const std::uint16_t code = static_cast<std::uint16_t>(after[0] | (after[1] << 8));
            if (code != kEndCode && !FindObjectRecordCodec(ObjectTypeFromFileCode(static_cast<std::int16_t>(code))))
                continue;
            // The bytes after the points lie inside an object list, so this walk starts with one
            // and not with a track record.
            if (!WalksToTheEnd(after, true, true, nullptr)) continue;
            // The walk counted from the current position; adding it turns the place into one in
            // the whole input.
            m_countFix = NotePoints{in.Position() + note->at, count};
            return;
        }
    }
}

// Gives the track that the following objects go to: the current one, one already bearing the name,
// a new one, or null when the filter leaves tracks out. An existing track keeps its own channel,
// patch and flags; the record's values are not applied to it.
std::shared_ptr<Track> ZT2File::ReadTrackRecord(const RecordBody& record) {
    auto* tracks = m_song->GetTrackList();
    if (m_filter && m_filter->Test(MidiFilterFlag::UseCurrentTrack)) return tracks->GetCurrentTrack(m_trialRead);
    // Before revision 31 the whole record is 10 bytes, less than the old name field, hence the
    // smaller of the two.
    std::string name = owl::CutText(
        record.Text(0, m_revision >= 31 ? kNameFieldSize : std::min<std::size_t>(kOldNameFieldSize, record.Size())),
        kMaxNameLength);
    if (auto existing = tracks->FindTrackByName(name)) return existing;
    if (m_filter && !m_filter->Test(MidiFilterFlag::Tracks)) return nullptr;

    // These values stand for what older records do not hold: before revision 31 everything but the
    // name, at 31 the flags, and before 53 the pitch offset.
    int channel = 0;
    std::string instrument;
    COLORREF color = 0;
    std::uint8_t spare = 0;
    int volume = 100;
    int patch = 1;
    std::int16_t pitchOffset = 0;
    // 13 is 1 + 4 + 8: visible, editable and printable, the bits WriteTrackRecord writes.
    std::uint16_t flags = 13;
    if (m_revision >= 31) {
        channel = record.U8(80);
        instrument = record.Text(82, 8);
        // From here on the fields are placed relative to at, which moves from 93 to 95 when the
        // four-byte colour comes in at revision 40.
        std::size_t at = 93;
        if (m_revision >= 40) {
            color = static_cast<COLORREF>(record.U16(91)) | (static_cast<COLORREF>(record.U16(93)) << 16);
            at = 95;
        }
        spare = record.U8(at);
        volume = record.U16(at + 2);
        patch = record.U16(at + 4);
        if (m_revision >= 53) {
            pitchOffset = record.S16(101);
            flags = record.U16(103);
        } else if (m_revision >= 32) {
            flags = record.U16(at + 6);
        }
    }
    auto track = MakeTrack(zt::ModelServices{m_context, {}, m_notifier, m_context->GetUndoManager()}, name, channel,
                           patch, instrument, color, spare, volume, pitchOffset,
                           TrackFlags(1, (flags & 1) != 0, (flags & 8) != 0, (flags & 4) != 0));
    tracks->AddTrack(track);
    Count("Track");
    return track;
}

// Brings a stored tick to the song's ticks, rounding to the nearest: a division of 96 at a
// crotchet of 240 gives a scale of 2.5, and a stored 3 becomes 7.5 and then 8.
int ZT2File::ScaleTick(std::int64_t stored) const {
    // Unscaled, the stored whole number needs no rounding: a load scales tens of thousands.
    if (m_timeScale == 1.0) return CheckedTick(static_cast<double>(stored));
    return CheckedTick(std::round(static_cast<double>(stored) * m_timeScale));
}

// Every later conversion of ticks to time divides by the tempo; a damaged file's 0 is left out.
bool ZT2File::TakesTempo(int tempo) {
    if (tempo != 0) return true;
    ReportError(LoadResString(ids::kLoadFileString), "A tempo of 0 was left out.");
    Lose(ids::kLostTempoString, ids::kTempoZeroReasonString);
    return false;
}

// A time that the song's ticks cannot hold is a damaged file, not a wrapped time.
int ZT2File::CheckedTick(double tick) {
    // Written as a negated range test so that a value that is not a number fails it too;
    // converting such a value to int would be undefined.
    if (!(tick >= std::numeric_limits<int>::min() && tick <= std::numeric_limits<int>::max()))
        throw LoadFailure("A time in the file lies out of range.");
    return static_cast<int>(tick);
}

// The tick where the chosen bar begins, which is added to every object's time, or 0 when the load
// is not placed at a bar.
int ZT2File::BarStartTick() const {
    if (!m_atBar) return 0;
    return m_song->GetGlobalList()->BarToTime(m_bar, m_context->GetCrotchetDuration());
}

// Gives an object's place in the song: the scaled stored tick, plus the load's offset, plus the
// start of the chosen bar. Stored 100 at a scale of 2.5 with an offset of 480 gives 730.
int ZT2File::ReadObjectTick(const RecordBody& body, std::size_t offset) {
    // The field is a signed 32-bit number from revision 30 on, and an unsigned 16-bit one before,
    // which cannot be negative.
    std::int64_t stored = m_revision >= 30 ? body.S32(offset) : body.U16(offset);
    // The writer puts nothing before the start: a damaged time is read where it would write it,
    // so that objects at one place merge now rather than when the saved song is read back.
    if (stored < 0) {
        Mend(ids::kLostTimeString, ids::kBeforeStartReasonString);
        stored = 0;
    }
    // The sum is formed in double, where it cannot overflow as int would, and then checked against
    // the range.
    return CheckedTick(static_cast<double>(ScaleTick(stored)) + m_tickOffset + BarStartTick());
}

// Moves offset past the field, whose width depends on the revision, so that callers need not know
// where the next one starts.
int ZT2File::ReadTickField(const RecordBody& body, std::size_t& offset) {
    int tick = ReadObjectTick(body, offset);
    offset += TickFieldSize();
    return tick;
}

// Before revision 61 tones were stored 65 higher, so a stored 60 is -5; later the word is the
// signed tone itself, and 65531 is -5.
int ZT2File::StoredTone(std::uint16_t stored) const {
    return static_cast<std::int16_t>(m_revision < 61 ? stored - 65 : stored);
}

// Tones from before revision 71 are moved by twice the stave's clef offset at that tick, less the
// given shift. Tone 10 with an offset of 3 and a shift of 1 becomes 10 - 2 * 2, which is 6.
int ZT2File::ClefCorrected(int tone, const Stave& stave, int tick, int shift) const {
    if (m_revision >= 71) return tone;
    return static_cast<std::int16_t>(tone - 2 * (stave.GetClefOffsetAt(tick) - shift));
}

// Returns a reference into the table where it can, which saves copying a shared pointer for each
// object. Otherwise the stave is put into other, and the reference is good only as long as that
// variable is.
const std::shared_ptr<Stave>& ZT2File::StaveOf(int index, std::shared_ptr<Stave>& other) const {
    const bool fromTable = !(m_filter && m_filter->Test(MidiFilterFlag::UseCurrentStave)) && index >= 0 &&
                           index < static_cast<int>(kStaveTableSize);
    if (fromTable) return m_staveTable[static_cast<std::size_t>(index)];
    other = StaveAt(index);
    return other;
}

// Null for a number outside the table, which is also logged, and for a slot that no stave filled.
// With the current stave chosen, the index does not matter.
std::shared_ptr<Stave> ZT2File::StaveAt(int index) const {
    if (m_filter && m_filter->Test(MidiFilterFlag::UseCurrentStave)) return m_song->GetStaveList()->GetCurrentStave();
    if (index < 0 || index >= static_cast<int>(kStaveTableSize)) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztflload") << " stave number " << index << " out of range";
        return nullptr;
    }
    return m_staveTable[static_cast<std::size_t>(index)];
}

// Records why an object had no place, at most one reason for each call, with the track's going
// first. Nothing is recorded when the user's filter is the cause.
void ZT2File::LoseUnplaced(int kind, bool staveMissing, bool trackMissing) {
    // True if the filter drops this sort altogether or sends everything to the current one;
    // without a filter it is false.
    auto chosenOut = [this](MidiFilterFlag some, MidiFilterFlag current) {
        return m_filter && (!m_filter->Test(some) || m_filter->Test(current));
    };
    if (trackMissing && !chosenOut(MidiFilterFlag::Tracks, MidiFilterFlag::UseCurrentTrack))
        Lose(kind, ids::kTrackMissingReasonString);
    else if (staveMissing && !chosenOut(MidiFilterFlag::Staves, MidiFilterFlag::UseCurrentStave))
        Lose(kind, ids::kStaveMissingReasonString);
}

bool ZT2File::Passes(MidiFilterFlag flag) const {
    return !m_filter || m_filter->Test(flag);
}

// For objects that need a stave: their own flag is not enough, as the filter must also provide a
// stave, either the file's or the current one.
bool ZT2File::PassesWithStave(MidiFilterFlag flag) const {
    if (!m_filter) return true;
    bool staveChoice = m_filter->Test(MidiFilterFlag::UseCurrentStave) || m_filter->Test(MidiFilterFlag::Staves);
    return staveChoice && m_filter->Test(flag);
}

// ---- Saving ----

std::optional<std::vector<std::uint8_t>> ZT2File::SaveBytes(int tickOffset, int revision, bool wholeSong,
                                                            const MidiFilter* filter) {
    m_wholeSong = wholeSong;
    // A revision too old to be loaded again, or a context without a song, gives no bytes at all.
    if (revision < kOldestRevision) return std::nullopt;
    m_filter = filter;
    m_tickOffset = tickOffset;
    m_revision = revision;
    m_song = m_context->GetSong();
    if (!m_song) return std::nullopt;
    // Saving a selection: old marks go first, then the tracks and staves of the selected objects
    // are marked. The writers below skip tracks that are not marked, and staves neither marked nor
    // selected.
    if (!wholeSong) {
        m_song->ClearSelectionMarks();
        m_song->MarkTracksOfSelectedObjects();
        m_song->MarkStavesOfSelectedObjects();
    }
    // Times are written in the song's own ticks, so the scale is 1 and the file's division is the
    // crotchet's length.
    m_division = m_context->GetCrotchetDuration();
    m_timeScale = 1.0;
    ByteWriter out;
    // A fixed record for most objects: one buffer from the start instead of a song's worth of
    // copies as it grows.
    const auto objects = static_cast<std::size_t>(m_song->GetNoteList()->size() + m_song->GetExtrasList()->size());
    out.Reserve(8192 + 64 * objects);
    WriteFile(out);
    m_song.reset();
    return out.TakeBytes();
}

// The file's content is complete in memory before the path is touched, so a save that yields no
// bytes leaves an existing file as it was.
bool ZT2File::Save(const std::filesystem::path& path, int tickOffset, int revision, bool wholeSong,
                   const MidiFilter* filter) {
    auto bytes = SaveBytes(tickOffset, revision, wholeSong, filter);
    if (!bytes) return false;
    if (ReplaceFileContents(path, *bytes)) return true;
    BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztflsave") << " could not write " << path.string();
    return false;
}

void ZT2File::WriteMagic(ByteWriter& out) const {
    std::size_t start = out.Size();
    out.Text(kMagicText, kMagicSize);
    auto config = m_context->GetConfig();
    // With both debug settings on, the word at byte 14 of the magic just written is replaced by 1.
    if (zt::setting::Get(*config, zt::setting::kDebugOsprey) &&
        zt::setting::Get(*config, zt::setting::kDebugWriteFileVersion) == 8)
        out.PatchU16(start + 14, 1);
    out.U8(static_cast<std::uint8_t>(m_revision));
}

void ZT2File::WriteHeaderRecord(ByteWriter& out) const {
    // Must equal the bytes written after it, because the reader takes exactly that many: twenty
    // words' worth, 40 bytes, and the text of 256 make 296.
    out.U16(kHeaderLength);
    int crotchet = m_context->GetCrotchetDuration();
    int perDivision = m_context->GetTicksPerDivision();
    out.S16(static_cast<std::int16_t>(m_context->GetWidth()));
    out.S16(static_cast<std::int16_t>(m_context->GetStaveSize()));
    // The inverse of the reader's step: 60 ticks at a crotchet of 240 are stored as 4, and an
    // unset division as 1.
    out.S16(static_cast<std::int16_t>(perDivision > 0 ? crotchet / perDivision : 1));
    int position = m_context->GetStaveTitlePosition();
    out.S16(static_cast<std::int16_t>(position >= 0 && position <= 2 ? position : 3));
    out.Zeros(4);
    out.S16(static_cast<std::int16_t>(m_context->GetPageCount()));
    owl::TSize paper;
    owl::TRect margins;
    if (auto* page = m_context->GetPageSize()) {
        paper = page->GetPaperSize();
        margins = page->GetMargins();
    }
    // Height before width, then top, bottom, left and right: the order ReadHeaderRecord expects.
    out.S16(static_cast<std::int16_t>(paper.cy));
    out.S16(static_cast<std::int16_t>(paper.cx));
    out.S16(static_cast<std::int16_t>(margins.top));
    out.S16(static_cast<std::int16_t>(margins.bottom));
    out.S16(static_cast<std::int16_t>(margins.left));
    out.S16(static_cast<std::int16_t>(margins.right));
    const auto* layout = m_song->GetLayoutSettings();
    out.S16(static_cast<std::int16_t>(layout->startBarNumber));
    out.S16(layout->alwaysShowLeftBarLine ? 1 : 0);
    out.S16(layout->alwaysShowRightBarLine ? 1 : 0);
    out.S16(static_cast<std::int16_t>(layout->numberFromBar));
    int type = static_cast<int>(layout->barNumberType);
    out.S16(static_cast<std::int16_t>(type >= 1 && type <= 4 ? type : 0));
    out.S16(static_cast<std::int16_t>(layout->barNumberInterval));
    out.S16(static_cast<std::int16_t>(layout->startPageNumber));
    out.Text(layout->customBarNumbers, kSongTextSize);
}

// Writes the whole file in the order in which ReadFile takes it. Each list ends with kEndCode, and
// a change of order or size here needs its counterpart in the reader.
void ZT2File::WriteFile(ByteWriter& out) {
    WriteMagic(out);
    for (const auto& text : {m_context->GetSongTitle(), m_context->GetComposer(), m_context->GetUserString1(),
                             m_context->GetUserString2(), m_context->GetUserString3(), m_context->GetCopyright()})
        out.Text(text, kSongTextSize);
    WriteHeaderRecord(out);
    out.U16(static_cast<std::uint16_t>(m_division));
    // One length for both fonts that follow.
    out.U16(static_cast<std::uint16_t>(kFontLength));
    const auto* titleFont = dynamic_cast<const Font*>(m_context->GetStaveTitleFont());
    // Without a title font of the expected class, a zeroed one is written, so that the record
    // keeps its length.
    PackFontWords(out, titleFont ? titleFont->GetLogFont() : LOGFONTA{});
    PackFontWords(out, m_context->GetGuitarTabFont());

    for (const auto& stave : *m_song->GetStaveList()) WriteStaveSection(out, stave);
    out.U16(kEndCode);
    for (const auto& entry : *m_song->GetGlobalList())
        WriteGlobalRecord(out, std::dynamic_pointer_cast<MusicObjectImpl>(entry.second));
    out.U16(kEndCode);

    m_nextFileId = 1;
    // The grouping is done once for the whole save; the writers of each track then look up their
    // own group.
    m_extrasOfTrack = GroupObjectsByTrack(*m_song->GetExtrasList());
    // The notes of the tracks written lose their marks before any record is written.
    m_notesOfTrack = GroupObjectsByTrack(*m_song->GetNoteList(),
                                         [this](const Track& track) { return m_wholeSong || track.IsMarked(); });
    // The extras of all tracks make up a single list ahead of the track sections, so the end code
    // stands after the loop and not inside it.
    for (const auto& track : *m_song->GetTrackList()) WriteTrackLinks(out, track);
    out.U16(kEndCode);
    for (const auto& track : *m_song->GetTrackList()) WriteTrackSection(out, track);
    // The groups and the remembered stave own what they point to; letting them go keeps a finished
    // save from holding on to the song's objects.
    m_extrasOfTrack.clear();
    m_notesOfTrack.clear();
    m_lastStave.reset();
}

void ZT2File::WriteStaveSection(ByteWriter& out, const std::shared_ptr<Stave>& stave) {
    if (!m_wholeSong && !stave->IsSelected() && !stave->IsMarked()) return;
    out.U16(kStaveCode);
    WriteStaveRecord(out, *stave);
    // One list holds these objects for all staves, so it is gone through for each stave and only
    // those that lie on it are written.
    for (const auto& entry : *m_song->GetKeySigList()) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry.second);
        if (object && object->GetStave() == stave) WriteStaveSubRecord(out, object);
    }
    out.U16(kEndCode);
}

// A title of 80 bytes, eleven words and four zeros make the 106 bytes that StaveRecordSize gives
// from revision 64 on.
void ZT2File::WriteStaveRecord(ByteWriter& out, const Stave& stave) const {
    out.Text(owl::CutText(stave.GetName(), kMaxNameLength), kNameFieldSize);
    out.S16(static_cast<std::int16_t>(stave.GetSpaceAbove()));
    out.S16(static_cast<std::int16_t>(stave.GetSpaceBelow()));
    out.S16(stave.GetJoinToLast() ? 1 : 0);
    out.S16(stave.GetBraceToLast() ? 1 : 0);
    out.S16(stave.GetBraceType() == 1 ? 1 : 0);
    out.U16(EncodeNoteFlags(stave.GetFlags()));
    out.S16(stave.IsPrintable() ? 1 : 0);
    out.U16(static_cast<std::uint16_t>(stave.GetNumber()));
    int type = stave.GetStaveType();
    out.S16(static_cast<std::int16_t>(zt::ClefCode(zt::ClefTypeOf(type))));
    out.S16(stave.GetHideClef() ? 1 : 0);
    out.S16(stave.GetHideBarLines() ? 1 : 0);
    out.Zeros(4);
}

void ZT2File::WriteTrackLinks(ByteWriter& out, const std::shared_ptr<Track>& track) {
    if (!m_wholeSong && !track->IsMarked()) return;
    const auto& extras = ObjectsOf(m_extrasOfTrack, *track);
    // Done in a pass of its own, so that no later object still has an old mark while an earlier
    // one is being written.
    for (const auto& object : extras) object->SetMarkWord(0);
    for (const auto& object : extras) WriteObjectRecord(out, object);
}

void ZT2File::WriteTrackSection(ByteWriter& out, const std::shared_ptr<Track>& track) {
    if (!m_wholeSong && !track->IsMarked()) return;
    WriteTrackRecord(out, *track);
    // Notes come first, followed by the texts, which are kept in a list of their own. The end code
    // closes this track's list; nothing marks the last track, as the reader goes on to the end of
    // the bytes.
    for (const auto& object : ObjectsOf(m_notesOfTrack, *track)) WriteObjectRecord(out, object);
    for (const auto& object : *m_song->GetTextList())
        if (object && object->GetTrack() == track) WriteObjectRecord(out, object);
    out.U16(kEndCode);
}

// The fields add up to the 105 bytes of TrackRecordSize from revision 53 on.
void ZT2File::WriteTrackRecord(ByteWriter& out, const Track& track) const {
    out.Text(owl::CutText(track.GetName(), kMaxNameLength), kNameFieldSize);
    out.U16(static_cast<std::uint16_t>(track.GetChannel()));
    // Seven characters at most, in a field of nine bytes of which the reader looks at eight.
    out.Text(owl::CutText(track.GetInstrumentName(), 7), kInstrumentFieldSize);
    out.U32(static_cast<std::uint32_t>(track.GetDisplayColor()));
    out.U16(track.GetReserved());
    out.U16(static_cast<std::uint16_t>(track.GetVolume()));
    out.U16(static_cast<std::uint16_t>(track.GetPatch()));
    out.S16(track.GetPitchOffset());
    out.U16(static_cast<std::uint16_t>((track.IsVisible() ? 1 : 0) | (track.IsEditable() ? 4 : 0) |
                                       (track.IsPrintable() ? 8 : 0)));
}

void ZT2File::WriteTick(ByteWriter& out, int tick) const {
    out.S32(StoredTick(tick));
}

// The inverse of the load's placement: the offset is taken off, and what would lie before the
// start is written as 0. Tick 100 with an offset of 480 gives -380 and is stored as 0.
std::int32_t ZT2File::StoredTick(int tick) const {
    auto stored = static_cast<std::int64_t>((tick - m_tickOffset) / m_timeScale);
    return static_cast<std::int32_t>(std::max<std::int64_t>(stored, 0));
}

bool ZT2File::IsWritten(const MusicObjectImpl& object) const {
    return m_wholeSong || object.IsSelected();
}

bool ZT2File::IsWritten(const MusicObjectImpl& object, MidiFilterFlag flag) const {
    return Passes(flag) && IsWritten(object);
}

// Neighbouring objects often share a stave, so the last one is remembered and compared without a
// lock. An object whose stave is gone is written with number 0.
int ZT2File::StaveNumberOf(const MusicObjectImpl& object) const {
    const auto& link = object.GetStaveLink();
    // Sharing the held stave's lifetime, the link is to that very stave, and it lives.
    if (m_lastStave && !m_lastStave.owner_before(link) && !link.owner_before(m_lastStave))
        return m_lastStave->GetNumber();
    auto stave = link.lock();
    if (!stave) return 0;
    m_lastStave = stave;
    return stave->GetNumber();
}

// Made on first use and kept for one read, so that the record readers need not put the services
// together for each object.
const zt::ModelServices& ZT2File::LoadServices() {
    if (!m_loadServices) m_loadServices = zt::ModelServices{m_context, m_song, m_notifier, m_context->GetUndoManager()};
    return *m_loadServices;
}

// Takes back objects counted earlier that did not stay in the song. A kind whose count falls to 0
// or below disappears from the counts instead of being listed as 0.
void ZT2File::Uncount(const std::string& kind, int dropped) {
    auto found = m_counts.find(kind);
    if (found == m_counts.end() || dropped <= 0) return;
    found->second -= dropped;
    if (found->second > 0) return;
    m_counts.erase(found);
    // Follows the erasure of an entry here just as it follows the clearing of the counts in
    // LoadBytes; code that removes entries elsewhere has to do the same.
    ForgetCountSlots();
}

// ---- Object records ----

// One row per object type of a track's list names its reader, its writer and whether it carries
// its own length, so that loading and saving cannot disagree. Notes first: most records are notes.
const ZT2File::ObjectRecordCodec* ZT2File::FindObjectRecordCodec(int objectType) {
    using Record = const ObjectRecord&;
    using Object = const std::shared_ptr<MusicObjectImpl>&;
    constexpr auto readConnector = [](ZT2File& file, Record r) {
        file.ReadConnectorRecord(r.body, r.objectType, r.track);
    };
    constexpr auto writeConnector = [](ZT2File& file, ByteWriter& out, Object o) { file.WriteConnectorRecord(out, o); };
    constexpr auto readEvent = [](ZT2File& file, Record r) {
        file.ReadEventRecord(r.in, r.body, r.objectType, r.track);
    };
    constexpr auto writeEvent = [](ZT2File& file, ByteWriter& out, Object o) { file.WriteEventRecord(out, o); };
    constexpr auto readBarLine = [](ZT2File& file, Record r) { file.ReadObjectListBarLine(r.body, r.objectType); };
    constexpr auto writeBarLine = [](ZT2File& file, ByteWriter& out, Object o) { file.WriteBarLineRecord(out, o); };
    constexpr auto readRegion = [](ZT2File& file, Record r) { file.ReadRegionRecord(r.body, r.objectType, r.track); };
    constexpr auto writeRegion = [](ZT2File& file, ByteWriter& out, Object o) { file.WriteRegionRecord(out, o); };
    // Such a record is logged and makes no object. Its row still matters: it makes the kind a
    // known one, so a strict walk steps over it.
    constexpr auto readJump = [](ZT2File&, Record) {
        BOOST_LOG_TRIVIAL(error) << "zt2file unexpected object type Jump found while loading file";
    };
    constexpr auto writeJump = [](ZT2File&, ByteWriter&, Object) {
        BOOST_LOG_TRIVIAL(error) << "ztflsave unexpected object type Jump found while saving file";
    };
    // clang-format off
    static constexpr ObjectRecordCodec codecs[] = {
        {NoteObjectType, false,
         [](ZT2File& file, Record r) { file.ReadNoteRecord(r.in, r.body, r.leadTick, r.track); },
         [](ZT2File& file, ByteWriter& out, Object o) { file.WriteNoteRecord(out, o); }},
        {EventObjectType, false, readEvent, writeEvent},
        {TieObjectType, false, readConnector, writeConnector},
        {SlurObjectType, false, readConnector, writeConnector},
        {BeamObjectType, false,
         [](ZT2File& file, Record r) { file.ReadBeamRecord(r.body, r.track); },
         [](ZT2File& file, ByteWriter& out, Object o) { file.WriteBeamRecord(out, o); }},
        {TextObjectType, true,
         [](ZT2File& file, Record r) { file.ReadTextRecord(r.body, r.track); },
         [](ZT2File& file, ByteWriter& out, Object o) { file.WriteTextRecord(out, o); }},
        {LyricObjectType, true,
         [](ZT2File& file, Record r) { file.ReadLyricRecord(r.body, r.track); },
         [](ZT2File& file, ByteWriter& out, Object o) { file.WriteLyricRecord(out, o); }},
        {OrnamentObjectType, false,
         [](ZT2File& file, Record r) { file.ReadOrnamentRecord(r.body, r.track); },
         [](ZT2File& file, ByteWriter& out, Object o) { file.WriteOrnamentRecord(out, o); }},
        {GuitarTabObjectType, true,
         [](ZT2File& file, Record r) { file.ReadGuitarTabRecord(r.body, r.track); },
         [](ZT2File& file, ByteWriter& out, Object o) { file.WriteGuitarTabRecord(out, o); }},
        {ChannelPressureObjectType, false, readEvent, writeEvent},
        {PitchWheelObjectType, false, readEvent, writeEvent},
        {SysExObjectType, false, readEvent, writeEvent},
        {TripletObjectType, false, readConnector, writeConnector},
        {JumpObjectType, false, readJump, writeJump},
        {EndOfSongObjectType, false, readBarLine, writeBarLine},
        {RepeatStartObjectType, false, readBarLine, writeBarLine},
        {RepeatEndObjectType, false, readBarLine, writeBarLine},
        {DoubleBarObjectType, false, readBarLine, writeBarLine},
        {RegionObjectType, false, readRegion, writeRegion},
        {PedalRegionObjectType, false, readRegion, writeRegion},
        {CrescendoRegionObjectType, false, readRegion, writeRegion},
        {DecrescendoRegionObjectType, false, readRegion, writeRegion},
        {LowOctaveRegionObjectType, false, readRegion, writeRegion},
        {HighOctaveRegionObjectType, false, readRegion, writeRegion},
        {RepeatRegionObjectType, false, readRegion, writeRegion},
        {RepeatContinueObjectType, false, readRegion, writeRegion},
        {PedalUpRegionObjectType, false, readRegion, writeRegion},
        {SymbolObjectType, true,
         [](ZT2File& file, Record r) { file.ReadSymbolRecord(r.body, r.track); },
         [](ZT2File& file, ByteWriter& out, Object o) { file.WriteSymbolRecord(out, o); }},
        {MultiBarRestRegionObjectType, false, readRegion, writeRegion},
    };
    // clang-format on
    for (const auto& codec : codecs) {
        // The rows are tried in order, so the frequent kinds are best kept near the top.
        if (codec.objectType == objectType) return &codec;
    }
    // Null tells the caller that no such record exists; the strict walk over the object lists
    // relies on it.
    return nullptr;
}

// An unknown kind counts as having no length of its own, so the lenient walk steps over it as a
// fixed record.
bool ZT2File::HasOwnLength(int objectType) {
    const auto* codec = FindObjectRecordCodec(objectType);
    return codec && codec->ownLength;
}

}  // namespace zt::io
