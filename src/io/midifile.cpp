#include "io/midifile.h"

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/addstaveargs.h"
#include "core/cleftype.h"
#include "core/displaysettings.h"
#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "core/midifilter.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "core/settingkeys.h"
#include "core/undorecordingpause.h"
#include "display/staveroom.h"
#include "io/filetype.h"
#include "io/handsplit.h"
#include "io/harmonicspelling.h"
#include "io/notebuilder.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "notation/keysig.h"
#include "notation/keysigfinder.h"
#include "notation/endofsong.h"
#include "notation/lyric.h"
#include "notation/sharedfont.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/note.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "platform/kit/windefs.h"
#include "song/globallist.h"
#include "song/itimesig.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::io {

namespace {

constexpr int kMidiSlotCount = 16;
// The spaces of an imported stave, in stave spacings: three spacings between two staves, the
// least an engraver leaves; the page adds what the music needs beyond.
constexpr int kImportedSpaceAbove = 2;
constexpr int kImportedSpaceBelow = 1;
// A stem's length in half spacings, and the stretch of music over which an imported stave's
// room is judged, about a line's.
constexpr int kStemHalfSpacings = 7;
constexpr int kStretchCrotchets = 16;
// A stave's lines span four spacings.
constexpr int kStaveLineSpacings = 4;
// The sustain pedal's controller, and the value from which it holds.
constexpr int kSustainPedal = 64;
constexpr int kPedalDown = 64;
// Crotchets a pedal that is never lifted holds a note for.
constexpr int kLongestPedalHold = 4;
// Keys of a hand's chord played by a person come a few milliseconds apart: within a 24th of a
// crotchet (two thirds of a 64th, quicker than any run) they were struck as one chord.
constexpr int kStruckTogetherPerCrotchet = 24;
// Stave spacings of the Layout dialog's stave sizes, from File New's down to its smallest.
constexpr int kStaveSpacingsLargestFirst[] = {100, 75, 50};
constexpr int kTitlesLeftOfStaves = 2;
// The titles of the two staves of a part split between the hands, and of a drum kit's stave.
constexpr const char* kRightHandSuffix = " R.H.";
constexpr const char* kLeftHandSuffix = " L.H.";
constexpr const char* kDrumsTitle = "Drums";
constexpr std::size_t kLongestMetaText = 255;
// The last tick an imported object may have: a quarter of a million bars of 4/4 at 960 ticks
// a crotchet, and room above for the lengths and offsets added to it.
constexpr double kLongestSongTick = 1 << 30;

bool NameSaysBass(const std::string& name) {
    return ToLowerCopy(name).find("bass") != std::string::npos;
}

// The viola in the General MIDI programs, counted from 0.
constexpr int kViolaProgram = 41;

// A viola's part is read in the alto clef: on a bass stave it climbs onto ledger lines above,
// on a treble stave it lies on ledger lines below.
bool PlaysViola(const Track& track) {
    if (track.GetPatch() == kViolaProgram) return true;
    const std::string name = ToLowerCopy(track.GetName());
    return name.starts_with("viola") || name.starts_with("vla");
}

// Titles and names lose their blanks only: other white space is kept as written.
constexpr std::string_view kBlank = " ";

// Names and titles end at a zero byte too: the export closes the song title with one, and
// other writers do so as well.
std::string MetaText(std::span<const std::uint8_t> data) {
    return {data.begin(), std::find(data.begin(), data.end(), std::uint8_t{0})};
}

// The texts that end at their first zero byte and hold at most 255 bytes.
std::string ShortMetaText(std::span<const std::uint8_t> data) {
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(end - data.begin()), kLongestMetaText);
    return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)};
}

std::string HexText(unsigned value) {
    std::ostringstream out;
    out << std::uppercase << std::hex << value;
    return out.str();
}

// "C3-P25 Steel": channel 3, program 25, instrument "25 Steel". Nothing when the text is not
// of that form or the channel lies outside 1 to 16.
struct MidiChannelText {
    int channel = 0;
    int patch = 0;
    std::string instrument;
};

std::optional<MidiChannelText> ReadMidiChannelText(const std::string& text) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const std::string first = text.substr(0, dash);
    std::string second = text.substr(dash + 1);
    const auto nextDash = second.find('-');
    if (nextDash != std::string::npos) second = second.substr(0, nextDash);
    if (first.size() < 2 || first[0] != 'C') return std::nullopt;
    int channel = 0;
    for (std::size_t i = 1; i < first.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(first[i])) || channel > 16) return std::nullopt;
        channel = channel * 10 + (first[i] - '0');
    }
    if (channel < 1 || channel > 16) return std::nullopt;
    if (second.size() < 2 || second[0] != 'P' || !std::isdigit(static_cast<unsigned char>(second[1])))
        return std::nullopt;
    int patch = 0;
    for (std::size_t i = 1; i < second.size() && std::isdigit(static_cast<unsigned char>(second[i])); ++i)
        patch = std::min(patch * 10 + (second[i] - '0'), 0xFFFF);
    return MidiChannelText{channel, patch, second.substr(1)};
}

// What an open changes of the context before its song is whole: put back when the user stops it.
struct SongInContext {
    explicit SongInContext(const IContext& context)
        : song(context.GetSong()),
          title(context.GetSongTitle()),
          composer(context.GetComposer()),
          user1(context.GetUserString1()),
          user2(context.GetUserString2()),
          user3(context.GetUserString3()),
          copyright(context.GetCopyright()),
          zoom(context.GetZoom()),
          width(context.GetWidth()),
          staveSize(context.GetStaveSize()),
          ticksPerDivision(context.GetTicksPerDivision()),
          staveTitlePosition(context.GetStaveTitlePosition()),
          pageCount(context.GetPageCount()),
          crotchet(context.GetCrotchetDuration()) {}

    void Restore(IContext& context) const {
        context.SetSong(song);
        context.SetSongTitle(title);
        context.SetComposer(composer);
        context.SetUserString1(user1);
        context.SetUserString2(user2);
        context.SetUserString3(user3);
        context.SetCopyright(copyright);
        context.SetCrotchetDuration(crotchet);
        context.SetWidth(width);
        context.SetStaveSize(staveSize);
        context.SetTicksPerDivision(ticksPerDivision);
        context.SetStaveTitlePosition(staveTitlePosition);
        context.SetPageCount(pageCount);
        context.SetZoom(zoom);
    }

    std::shared_ptr<ISong> song;
    std::string title, composer, user1, user2, user3, copyright;
    double zoom;
    int width, staveSize, ticksPerDivision, staveTitlePosition, pageCount, crotchet;
};

void DropObjectsOfStave(NoteList& list, const std::shared_ptr<Stave>& stave) {
    std::vector<NoteList::Entry> dropped;
    for (const auto& [key, entry] : list) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        if (object && object->GetStave() == stave) dropped.push_back(entry);
    }
    for (const auto& entry : dropped) list.Detach(entry, 1);
}

}  // namespace

// Whether trace records are kept: asked once a file track, since building the filter's
// answer for every channel message costs a tenth of the import.
bool MidiTraceLogged() {
    auto& logger = boost::log::trivial::logger::get();
    return static_cast<bool>(logger.open_record(boost::log::keywords::severity = boost::log::trivial::trace));
}

int MidiBarCache::BarOf(const GlobalList& globals, int tick, int crotchet, int* end) {
    auto holds = [tick](const Span& span) { return span.start <= tick && tick < span.end; };
    auto found = [&](std::size_t at) {
        m_last = at;
        if (end) *end = m_spans[at].end;
        return m_spans[at].bar;
    };
    if (end) *end = tick == INT_MAX ? tick : tick + 1;
    if (m_last < m_spans.size() && holds(m_spans[m_last])) return found(m_last);
    auto startsAfter = [](int at, const Span& span) { return at < span.start; };
    auto after = std::upper_bound(m_spans.begin(), m_spans.end(), tick, startsAfter);
    if (after != m_spans.begin() && holds(*std::prev(after)))
        return found(static_cast<std::size_t>(std::prev(after) - m_spans.begin()));
    const int bar = globals.TimeToBar(tick, crotchet);
    const int start = globals.BarToTime(bar, crotchet);
    const int barEnd = globals.BarToTime(bar + 1, crotchet);
    // Kept only when the whole span answers this bar.
    if (start <= tick && tick < barEnd && globals.TimeToBar(start, crotchet) == bar &&
        globals.TimeToBar(barEnd - 1, crotchet) == bar) {
        const auto at = std::upper_bound(m_spans.begin(), m_spans.end(), start, startsAfter);
        // Inserted first: the insert may move the spans that begin() would point into.
        const auto inserted = m_spans.insert(at, {start, barEnd, bar});
        return found(static_cast<std::size_t>(inserted - m_spans.begin()));
    }
    return bar;
}

// The tables of one file track.
struct MidiFile::TrackImport {
    std::size_t index = 0;
    int slotCount = 1;
    int staveCount = 0;
    std::array<std::shared_ptr<Track>, kMidiSlotCount> tracks;
    std::array<std::shared_ptr<Stave>, kMidiSlotCount> staves;
    // Staves made for this file track, which enter the song only at its end.
    std::array<bool, kMidiSlotCount> staveMade{};
    // The stave each track slot's notes are made on: its own, or with shared staves the treble
    // one, from which a bass track moves when its track is finished.
    std::array<std::shared_ptr<Stave>, kMidiSlotCount> noteStaves;
    std::array<std::unique_ptr<KeySigFinder>, kMidiSlotCount> keyFinders;
    std::array<KeyRecord, kMidiSlotCount> keys{};
    std::array<bool, kMidiSlotCount> keyRestart{};
    // The tick each slot's key was looked up for: the notes of a chord share it.
    std::array<int, kMidiSlotCount> keyTick{};
    std::array<int, kMidiSlotCount> programs{};
    std::array<bool, kMidiSlotCount> programSet{};
    // Lyrics, markers and cue points put on each slot's track.
    std::array<int, kMidiSlotCount> textCount{};
    // Events made on each slot's track; with the builder's notes they decide whether it stays,
    // without a search of the whole note list for each slot.
    std::array<int, kMidiSlotCount> eventCount{};
    // The name the file gives this track (after the first file track): it names the track and,
    // with a stave for each track, titles the stave.
    std::string givenName;
    bool traceEvents = MidiTraceLogged();
    std::unique_ptr<NoteBuilder> builder;
    std::int64_t fileTime = 0;
    int eventNumber = 0;
    int tick = 0;
    int staveIndex = 0;
};

MidiFile::MidiFile(IContext* context, std::string productName)
    : m_context(context), m_productName(std::move(productName)) {}

MidiFile::~MidiFile() = default;

int MidiFile::ReportError(bool saving, const std::string& path, const std::string& message) {
    return ReportFileError(m_context, "midifile", saving ? FileOperation::Saving : FileOperation::Loading, path,
                           message);
}

int& MidiFile::Counter(Counted kind) {
    static constexpr const char* Names[] = {"Note",   "ControlChange", "ChannelPressure", "PitchWheel", "AfterTouch",
                                            "SysExe", "Text"};
    int*& counter = m_counters[static_cast<std::size_t>(kind)];
    if (!counter) counter = &m_counts[Names[static_cast<std::size_t>(kind)]];
    return *counter;
}

bool MidiFile::Passes(MidiFilterFlag flag) const {
    return m_filter == nullptr || m_filter->Test(flag);
}

bool MidiFile::PassesTrackChoice(MidiFilterFlag flag) const {
    return m_filter == nullptr || (m_filter->HasTrackChoice() && m_filter->Test(flag));
}

// A signature that restates the one in force, as an engraving program writes one again where it
// plays a repeat through, changes no bar: drawn, it would have a reader look for a new metre.
bool MidiFile::RestatesTimeSig(int tick, int numerator, int denominator) const {
    if (tick <= 0) return false;
    const auto inForce = m_song->GetGlobalList()->GetTimeSigAt(tick - 1);
    const auto* fields = dynamic_cast<const zt::ITimeSig*>(inForce.get());
    return fields && fields->GetNumerator() == numerator && fields->GetDenominator() == denominator;
}

bool MidiFile::PassesStaveChoice(MidiFilterFlag flag) const {
    return m_filter == nullptr || (m_filter->HasStaveChoice() && m_filter->Test(flag));
}

int MidiFile::TickOf(std::int64_t fileTime) const {
    const double tick = std::floor(static_cast<double>(fileTime) * m_timeFactor);
    return static_cast<int>(std::clamp(tick, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

LoadResult MidiFile::Load(const std::filesystem::path& path, int /*bar*/, int tickOffset, bool /*atBar*/, bool merge,
                          const MidiFilter* filter) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportError(false, path.string(), "Unable to open file");
        return {m_counts, false, "The file cannot be opened for reading.", {}};
    }
    // Block by block: a character at a time through a stream iterator took a twentieth of the import.
    std::vector<std::uint8_t> bytes;
    std::array<char, 1 << 16> block{};
    while (in.read(block.data(), block.size()) || in.gcount() > 0) {
        bytes.insert(bytes.end(), block.data(), block.data() + in.gcount());
    }
    if (in.bad()) {
        ReportError(false, path.string(), "Unable to open file");
        return {m_counts, false, "The file cannot be read.", {}};
    }
    return LoadBytes(bytes, path, tickOffset, merge, filter);
}

bool MidiFile::CheckWholeFile(SmfFile& file, const std::string& path, double factor) {
    auto fail = [&](const std::string& reason) {
        m_error = reason;
        ReportError(false, path, reason);
        return false;
    };
    for (std::size_t i = 0; i < file.Header().trackCount; ++i) {
        SmfTrack track;
        if (track.Open(file, i) != 1) return fail(track.Error());
        std::int64_t fileTime = static_cast<std::int64_t>(m_tickOffset / factor);
        SmfEvent event;
        for (int end = 0; end == 0;) {
            end = track.ReadEvent(event);
            fileTime += event.delta;
        }
        if (track.Failed()) return fail(track.Error());
        // Ticks are ints everywhere; a song this long could not be played or drawn either.
        if (static_cast<double>(fileTime) * factor > kLongestSongTick)
            return fail("Track " + std::to_string(i) + " of the MIDI file runs past the longest song that can be held");
    }
    return true;
}

LoadResult MidiFile::LoadBytes(std::span<const std::uint8_t> bytes, const std::filesystem::path& path, int tickOffset,
                               bool merge, const MidiFilter* filter) {
    m_path = path.string();
    m_filter = filter;
    auto config = m_context->GetConfig();
    m_firstTrackKeySigs =
        CreateKeySigList(zt::ModelServices{m_context, {}, m_context->GetNotifier(), m_context->GetUndoManager()});
    m_fileFont = std::make_unique<SharedFont>(m_context->GetFontTemplate());
    m_error.clear();
    m_losses.clear();
    // Both stay in force after the import (placed events, the Select command's pitch range).
    m_toneRange = {zt::setting::Get(*config, zt::setting::kLimitsLowestPitch),
                   zt::setting::Get(*config, zt::setting::kLimitsHighestPitch)};
    m_context->SetNoteToneRange(m_toneRange);
    m_context->SetCurrentLowestPitch(m_toneRange.lowest);
    m_bassBreak = zt::setting::Get(*config, zt::setting::kMidiFileChangeToBassBreak);
    m_staveFlags = zt::setting::Get(*config, zt::setting::kMidiFileFixStaves);
    m_deleteEmptyTracks = zt::setting::Get(*config, zt::setting::kMidiFileDeleteEmptyTracks);
    m_trebleTitle = zt::setting::Get(*config, zt::setting::kDefaultsTrebleClefTitle);
    m_bassTitle = zt::setting::Get(*config, zt::setting::kDefaultsBassClefTitle);
    m_lyricTone = static_cast<std::int16_t>(zt::setting::Get(*config, zt::setting::kMidiFileDefaultLyricPitch));
    m_markerTone = static_cast<std::int16_t>(zt::setting::Get(*config, zt::setting::kMidiFileDefaultMarkerPitch));
    m_cuePointTone = static_cast<std::int16_t>(zt::setting::Get(*config, zt::setting::kMidiFileDefaultCuePointPitch));
    m_allowDoubleDots = DisplaySettingsOf(m_context).AllowDoubleDottedNotes != 0;

    // The whole file is read once before the song changes, so that a damaged one changes nothing.
    SmfFile file;
    const auto header = file.OpenBytes(bytes);
    if (!header) {
        ReportError(false, m_path, "Unable to open file");
        BOOST_LOG_TRIVIAL(error) << "midifile " << m_path << ": " << header.Error();
        return {m_counts, false, header.Error(), {}};
    }
    m_crotchet = zt::setting::GetPositive(*config, zt::setting::kLimitsCrotchetDuration);
    m_tickOffset = tickOffset;
    const double factor = static_cast<double>(m_crotchet) / header->division;
    if (!CheckWholeFile(file, m_path, factor)) return {m_counts, false, m_error, {}};

    UndoRecordingPause pause(m_context->GetUndoManager());
    EventHold events(m_context->GetNotifier());
    // A new song's objects are announced once, when the import is done.
    std::optional<ActionHold> hold;
    m_merging = merge && m_context->GetSong();
    if (!m_merging) hold.emplace(m_context->GetNotifier());
    // Only an open may be stopped: a merge's objects join the song as they are made.
    std::optional<SongInContext> before;
    m_cancelled = false;
    m_trackCount = header->trackCount;
    if (!merge || !m_context->GetSong()) {
        before.emplace(*m_context);
        // File New's song, texts and layout values; a context without a song maker gets a bare song.
        m_context->NewSong();
        if (!m_context->GetSong() || m_context->GetSong() == before->song)
            m_context->SetSong(
                MakeSong(zt::ModelServices{m_context, {}, m_context->GetNotifier(), m_context->GetUndoManager()},
                         config.get(), m_context->GetCrotchetDuration()));
    }
    m_song = m_context->GetSong();
    m_songRef = m_song;
    m_mayStop = before.has_value();
    m_trackNames = std::make_unique<TrackNameSet>(*m_song->GetTrackList());
    m_staveTitles = std::make_unique<TrackNameSet>();
    for (const auto& stave : *m_song->GetStaveList())
        if (stave) m_staveTitles->Add(stave->GetName());

    m_division = header->division;
    m_context->SetCrotchetDuration(m_crotchet);
    m_timeFactor = factor;
    m_format = header->format;
    m_continue = true;
    m_bars.Clear();
    m_placed.Clear();
    m_staveless.clear();
    m_noteStaves.clear();
    m_madeTracks.clear();
    m_madeNotes.clear();
    m_finishedNotes.clear();
    m_pedalChanges.clear();
    m_playedParts.clear();
    m_pendingSplits.clear();
    m_staveOfName.clear();

    {
        // The staves and tracks are listed as they come and announced once at the end.
        StaveList::AppendBatch staveBatch(m_song->GetStaveList());
        try {
            for (std::size_t i = 0; i < header->trackCount && m_continue; ++i) {
                if (!GoesOn(i)) break;
                TrackImport state;
                state.index = i;
                if (!ImportTrack(file, i, state)) m_continue = false;
            }
        } catch (...) {
            // What was made stays in the song, as it would have attached at once.
            SplitPendingHands();
            PlaceStavelessObjects();
            SpellAndDecideSigns();
            throw;
        }
        // The notes wait to be filed in the song's list until they are spelt: a note spelt anew
        // in the list is taken out and filed again.
        SplitPendingHands();
        PlaceStavelessObjects();
        WriteHeldValues();
        SpellAndDecideSigns();
    }
    m_trackNames.reset();
    m_staveOfName.clear();
    m_staveTitles.reset();
    if (m_cancelled) {
        m_madeTracks.clear();
        m_noteStaves.clear();
        m_song.reset();
        m_songRef.reset();
        m_filter = nullptr;
        before->Restore(*m_context);
        LoadResult stopped{m_counts, false, "Nothing was opened.", {}};
        stopped.cancelled = true;
        return stopped;
    }
    if (!m_merging) MarkSongEnd();
    m_madeTracks.clear();
    // Only a song whose layout values File New has just set gets a stave spacing chosen here.
    if (!merge) {
        auto heads = PlaceHeads();
        if (!UserChoseStaveSpaces()) FitStaveSpacesToMusic(TypicalStretches(heads));
        if (zt::setting::Get(*config, zt::setting::kFilesReadDivisionSetting)) FitStavesToPage(DrawnStretches(heads));
    }
    m_noteStaves.clear();
    m_song.reset();
    m_songRef.reset();
    m_filter = nullptr;
    return {m_counts, m_continue, m_continue ? std::string() : "The file could not be imported whole.", m_losses};
}

bool MidiFile::ImportTrack(SmfFile& file, std::size_t index, TrackImport& state) {
    SmfTrack reader;
    if (reader.Open(file, index) != 1) {
        ReportError(false, m_path, "Unable to open track for writing");
        return false;
    }
    state.slotCount = m_format == 0 ? kMidiSlotCount : 1;
    m_bassCounters.fill(0);
    if (!m_song->GetStaveList()) {
        ReportError(false, m_path, LoadResString(ids::kAllocatingClefsString));
        return false;
    }
    if (!MakeStaves(state)) {
        ReportError(false, m_path, LoadResString(ids::kAllocatingClefsString));
        return false;
    }
    MakeTracks(state);
    state.builder = std::make_unique<NoteBuilder>(m_toneRange);
    state.builder->Init(m_context, state.tracks, state.noteStaves, m_song);
    state.builder->SetMadeNotes(&m_madeNotes);
    // Notes shown as they are finished must be in the list by then.
    m_attachInRuns = !state.builder->ShowsNotesAtOnce();
    m_waiting.emplace_back();
    if (m_attachInRuns) state.builder->SetAttachRun(&m_waiting.back());

    const double factor = m_timeFactor;
    state.fileTime = static_cast<std::int64_t>(m_tickOffset / factor);
    SmfEvent event;
    int end = 0;
    while (end == 0 && m_continue) {
        end = reader.ReadEvent(event);
        if (event.kind == SmfEvent::kNone) break;
        ++state.eventNumber;
        state.fileTime += event.delta;
        state.tick = TickOf(state.fileTime);
        // A long track (a type 0 file holds one) is asked about now and then too.
        if ((state.eventNumber & 0x3FFF) == 0 && !GoesOn(state.index)) break;
        state.staveIndex = m_format == 0 && (m_staveFlags & kMultipleStavesFlag) != 0 ? event.status & 0x0F : 0;
        if (event.statusGuessed) {
            ReportError(false, m_path, "(" + std::to_string(state.eventNumber) + ") data with no status byte read as a note-on");
            ++m_losses[{ids::kLostEventString, ids::kNoStatusReasonString, true}];
        }
        HandleEvent(event, state);
    }
    FinishTrack(state);
    return m_continue;
}

bool MidiFile::MakeStaves(TrackImport& state) {
    auto* staves = m_song->GetStaveList();
    const auto* defaults = m_context->GetAddStaveArgs();
    Stave::Layout layout;
    // Spaces the user chose for new staves stay theirs; otherwise the staves are set close, as
    // in an engraved score: the page gives a stave more room where its music reaches further.
    const bool chosen = UserChoseStaveSpaces();
    layout.spaceAbove = chosen ? defaults->spaceAbove : kImportedSpaceAbove;
    layout.spaceBelow = chosen ? defaults->spaceBelow : kImportedSpaceBelow;
    layout.joinToLast = true;
    const bool multiple = (m_staveFlags & kMultipleStavesFlag) != 0;
    if (multiple) {
        layout.braceToLast = false;
        layout.braceType = 1;
        for (int k = 0; k < state.slotCount; ++k) {
            auto stave =
                MakeStave(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                          layout, "stave " + std::to_string(k), 0);
            if (!stave) return false;
            state.staves[static_cast<std::size_t>(k)] = stave;
            state.staveMade[static_cast<std::size_t>(k)] = true;
            if (state.index > 0) CopyFirstTrackKeySigs(stave);
        }
        state.staveCount = state.slotCount;
    } else {
        layout.braceToLast = true;
        layout.braceType = 0;
        const std::string titles[2] = {m_trebleTitle, m_bassTitle};
        for (int k = 0; k < 2; ++k) {
            auto stave = staves->FindStaveByName(titles[k]);
            if (!stave) {
                layout.staveType = k;
                stave = MakeStave(
                    zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()}, layout,
                    titles[k], 0);
                if (!stave) return false;
                staves->AppendStave(stave);
                if (state.index > 0) CopyFirstTrackKeySigs(stave);
            }
            state.staves[static_cast<std::size_t>(k)] = stave;
        }
        state.staveCount = 2;
    }
    for (int k = 0; k < state.slotCount; ++k)
        state.noteStaves[static_cast<std::size_t>(k)] = state.staves[multiple ? static_cast<std::size_t>(k) : 0];
    for (int k = 0; k < state.staveCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        state.keyFinders[slot] = std::make_unique<KeySigFinder>(m_context, state.staves[slot], m_song->GetKeySigList());
        state.keys[slot] = state.keyFinders[slot]->FindKeySigForBeat(0);
        state.keyTick[slot] = 0;
    }
    return true;
}

bool MidiFile::UserChoseStaveSpaces() const {
    const auto* defaults = m_context->GetAddStaveArgs();
    return defaults &&
           (defaults->spaceAbove != zt::data::kNewStaveSpace || defaults->spaceBelow != zt::data::kNewStaveSpace);
}

std::vector<MidiFile::PlacedHead> MidiFile::PlaceHeads() const {
    std::vector<PlacedHead> heads;
    const auto* notes = m_song ? m_song->GetNoteList() : nullptr;
    if (!notes) return heads;
    // The list goes by tick: each stave's clef is looked up once a tick, found by the stave, as
    // a tick may hold notes on thousands of staves.
    std::unordered_map<const Stave*, int> clefs;
    int clefTick = -1;
    for (const auto& [key, entry] : *notes) {
        const auto* note = dynamic_cast<const MusicObjectImpl*>(entry.get());
        const auto stave = note && note->IsNoteLike() ? note->GetStave() : nullptr;
        if (!stave) continue;
        const int tick = note->GetTick();
        if (tick != clefTick) clefs.clear();
        clefTick = tick;
        auto clef = clefs.find(stave.get());
        if (clef == clefs.end()) clef = clefs.emplace(stave.get(), stave->GetClefOffsetAt(tick)).first;
        heads.push_back({stave.get(), tick, note->GetTone() - 35 - 2 * clef->second, note->HasTail()});
    }
    return heads;
}

MidiFile::StaveStretches MidiFile::TypicalStretches(const std::vector<PlacedHead>& heads) const {
    StaveStretches stretches;
    const int stretch = std::max(1, m_crotchet * kStretchCrotchets);
    // Each head with a stem up from below the middle line, down from over it.
    for (const PlacedHead& head : heads) {
        const int top = head.step < 0 ? head.step + kStemHalfSpacings : head.step + 1;
        const int bottom = head.step < 0 ? head.step - 1 : head.step - kStemHalfSpacings;
        StretchReach& reach = stretches[head.stave][head.tick / stretch];
        reach.above = std::max(reach.above, top - 4);
        reach.below = std::max(reach.below, -4 - bottom);
    }
    return stretches;
}

MidiFile::StaveStretches MidiFile::DrawnStretches(const std::vector<PlacedHead>& heads) const {
    StaveStretches stretches;
    const int stretch = std::max(1, m_crotchet * kStretchCrotchets);
    // The chords of one tick, a stave's heads together; the heads come by tick.
    struct Chord {
        const Stave* stave = nullptr;
        int tick = 0;
        int low = 0;
        int high = 0;
        bool up = false;
    };
    std::vector<Chord> chords;
    // Where each stave's chord of the tick is in chords.
    std::unordered_map<const Stave*, std::size_t> chordOf;
    // A chord's heads with its one stem, which passes every head from the one at its foot.
    const auto measure = [&] {
        for (const Chord& chord : chords) {
            const int top = chord.up ? chord.high + kStemHalfSpacings : chord.high + 1;
            const int bottom = chord.up ? chord.low - 1 : chord.low - kStemHalfSpacings;
            StretchReach& reach = stretches[chord.stave][chord.tick / stretch];
            reach.above = std::max(reach.above, top - 4);
            reach.below = std::max(reach.below, -4 - bottom);
        }
        chords.clear();
        chordOf.clear();
    };
    for (const PlacedHead& head : heads) {
        if (!chords.empty() && chords.front().tick != head.tick) measure();
        const auto [at, added] = chordOf.emplace(head.stave, chords.size());
        if (added) {
            chords.push_back({head.stave, head.tick, head.step, head.step, head.up});
            continue;
        }
        Chord* chord = &chords[at->second];
        chord->low = std::min(chord->low, head.step);
        chord->high = std::max(chord->high, head.step);
        chord->up = chord->up || head.up;
    }
    measure();
    return stretches;
}

void MidiFile::FitStaveSpacesToMusic(const StaveStretches& stretches) {
    if (!m_song || !m_song->GetStaveList()) return;
    for (const auto& stave : *m_song->GetStaveList()) {
        const auto found = stretches.find(stave.get());
        if (found == stretches.end()) continue;
        std::vector<int> above;
        std::vector<int> below;
        for (const auto& [at, reach] : found->second) {
            above.push_back(reach.above);
            below.push_back(reach.below);
        }
        // What three stretches in four need, with half a spacing of clear paper: a page of a
        // stave block then rarely asks more room than it has; the page gives the others
        // their room where they fall.
        const auto typical = [](std::vector<int>& halves) {
            std::nth_element(halves.begin(), halves.begin() + halves.size() * 3 / 4, halves.end());
            return (halves[halves.size() * 3 / 4] + 2) / 2;
        };
        stave->SetSpaceAbove(std::clamp(typical(above), kImportedSpaceAbove, zt::data::kNewStaveSpace));
        stave->SetSpaceBelow(std::clamp(typical(below), kImportedSpaceBelow, zt::data::kNewStaveSpace));
    }
}

int MidiFile::TallestStretchHalves(const StaveStretches& stretches) const {
    auto* staves = m_song->GetStaveList();
    std::vector<const Stave*> shown;
    std::set<int> numbers;
    for (const auto& stave : *staves) {
        if (!staves->IsShown(*stave)) continue;
        shown.push_back(stave.get());
        const auto found = stretches.find(stave.get());
        if (found == stretches.end()) continue;
        for (const auto& [at, reach] : found->second) numbers.insert(at);
    }
    const auto reachOf = [&](const Stave* stave, int at) {
        const auto found = stretches.find(stave);
        if (found == stretches.end()) return StretchReach{};
        const auto inStretch = found->second.find(at);
        return inStretch == found->second.end() ? StretchReach{} : inStretch->second;
    };
    int tallest = 0;
    for (const int at : numbers) {
        int height = 0;
        StretchReach previous;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const StretchReach reach = reachOf(shown[i], at);
            const int above = 2 * shown[i]->GetSpaceAbove();
            if (i == 0) {
                height += std::max(above, reach.above);
            } else {
                // The gap between two staves holds both their spaces, or their ink and clear
                // paper between.
                const int stored = 2 * shown[i - 1]->GetSpaceBelow() + above;
                const int ink = previous.below + reach.above;
                height += std::max(stored, ink > 0 ? ink + 2 * StaveRoom::kClearSpacings : 0);
            }
            height += 2 * kStaveLineSpacings;
            previous = reach;
        }
        if (!shown.empty()) height += std::max(2 * shown.back()->GetSpaceBelow(), previous.below);
        tallest = std::max(tallest, height);
    }
    return tallest;
}

void MidiFile::FitStavesToPage(const StaveStretches& stretches) {
    auto* staves = m_song ? m_song->GetStaveList() : nullptr;
    if (!staves) return;
    // The page's height between its margins, in page units; without a page, no line is too tall.
    const auto* pageSize = m_context->GetPageSize();
    long long available = LLONG_MAX / 4;
    if (pageSize) available = pageSize->GetPaperSize().cy - pageSize->GetMargins().top - pageSize->GetMargins().bottom;
    const long long tallest = TallestStretchHalves(stretches);
    // The Layout dialog's widths, largest first: engravers set a full score smaller. A score
    // whose tallest lines would be squeezed until one stave's ink meets the next's is set
    // smaller too.
    for (const int width : kStaveSpacingsLargestFirst) {
        m_context->SetWidth(width);
        if (staves->ComputeStaveBlocks().blockCount > 1) continue;
        if (tallest * width > 2 * available) continue;
        if (width == kStaveSpacingsLargestFirst[0]) return;
        break;
    }
    // And name its instruments left of the first line rather than over each stave, where the
    // close staves leave no room for a title.
    m_context->SetStaveTitlePosition(kTitlesLeftOfStaves);
}

void MidiFile::CopyFirstTrackKeySigs(const std::shared_ptr<Stave>& stave) {
    for (const auto& [key, entry] : *m_firstTrackKeySigs) {
        const auto* keySig = dynamic_cast<const KeySig*>(entry.get());
        if (!keySig) {
            BOOST_LOG_TRIVIAL(error) << zt::LogAt("midifile") << " unable to cast KeySig";
            continue;
        }
        auto copy =
            CreateKeySig(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                         stave, keySig->GetTick(), keySig->GetKeyRecord());
        m_song->GetKeySigList()->Add(copy, 2);
    }
}

void MidiFile::MakeTracks(TrackImport& state) {
    for (int k = 0; k < state.slotCount; ++k) {
        auto track = MakeTrack(zt::ModelServices{m_context, {}, m_context->GetNotifier(), m_context->GetUndoManager()},
                               "", 255, 0, "", 0, 0, 127, 0, TrackFlags(1, true, true, true));
        if (!track) ReportError(false, m_path, "Insufficient memory for track");
        if (track) m_madeTracks.insert(track.get());
        state.tracks[static_cast<std::size_t>(k)] = track;
    }
}

void MidiFile::HandleEvent(const SmfEvent& event, TrackImport& state) {
    switch (event.kind) {
    case SmfEvent::kChannel:
        HandleChannelMessage(event, state);
        break;
    case SmfEvent::SysEx:
        HandleSysEx(event, state);
        break;
    case SmfEvent::kMeta:
        HandleMeta(event, state);
        break;
    default:
        break;
    }
}

void MidiFile::HandleChannelMessage(const SmfEvent& event, TrackImport& state) {
    const std::uint8_t status = event.status;
    const int slot = m_format == 0 ? status & 0x0F : 0;
    const auto staveSlot = static_cast<std::size_t>(state.staveIndex);
    if (state.traceEvents)
        BOOST_LOG_TRIVIAL(trace) << "midi event time " << state.fileTime * m_timeFactor << " status 0x"
                                 << HexText(status) << " length " << HexText(static_cast<unsigned>(event.data.size()))
                                 << " used";
    const std::uint8_t d0 = event.data.size() > 0 ? event.data[0] : 0;
    const std::uint8_t d1 = event.data.size() > 1 ? event.data[1] : 0;
    const auto& track = state.tracks[static_cast<std::size_t>(slot)];
    const auto& stave = state.staves[staveSlot];
    auto makeEvent = [&](auto create, const char* failure, Counted count, std::initializer_list<std::uint8_t> data) {
        // One buffer for every event: each object copies the bytes it is given.
        m_eventData.assign(data);
        auto made =
            create(zt::ModelServices{m_context, m_songRef, m_context->GetNotifier(), m_context->GetUndoManager()},
                   track, stave, state.tick, status & 0x0F, status & 0xF0, m_eventData);
        if (!made) {
            if (ReportError(false, m_path, failure) == IDCANCEL) m_continue = false;
            return;
        }
        AttachMade(std::move(made));
        ++state.eventCount[static_cast<std::size_t>(slot)];
        if (m_format != 0 && track) track->SetChannel(status & 0x0F);
        ++Counter(count);
    };

    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
        if (m_filter == nullptr || m_filter->PassesNoteOnOff()) HandleNote(status, d0, d1, state);
        break;
    case 0xB0:
        // Heard whether or not the song keeps the event.
        if (d0 == kSustainPedal) m_pedalChanges.push_back({status & 0x0F, state.tick, d1 >= kPedalDown});
        if (m_filter != nullptr && !m_filter->PassesControlChange(d0)) break;
        if (d0 == 7 && state.tick == 0) {
            // The volume at the start is the track's own, not an event.
            if (track) track->SetVolume(d1);
            if (m_format != 0 && track) track->SetChannel(status & 0x0F);
            ++Counter(Counted::ControlChange);
            break;
        }
        makeEvent(CreateEvent, "Insufficient memory for new event", Counted::ControlChange, {d0, d1});
        break;
    case 0xC0:
        if (m_filter != nullptr && !m_filter->PassesPatch()) break;
        state.programs[static_cast<std::size_t>(slot)] = d0;
        if (!state.programSet[static_cast<std::size_t>(slot)]) {
            if (track) track->SetPatch(d0);
            state.programSet[static_cast<std::size_t>(slot)] = true;
        }
        break;
    case 0xD0:
        if (m_filter != nullptr && !m_filter->PassesChannelPressure()) break;
        makeEvent(CreateChannelPressure, "Insufficient memory for new channel pressure", Counted::ChannelPressure,
                  {d0});
        break;
    case 0xE0:
        if (m_filter != nullptr && !m_filter->PassesPitchBend()) break;
        makeEvent(CreatePitchWheel, "Insufficient memory for new pitch wheel", Counted::PitchWheel, {d0, d1});
        break;
    default:
        break;
    }
}

void MidiFile::HandleNote(std::uint8_t status, std::uint8_t key, std::uint8_t value, TrackImport& state) {
    const auto staveSlot = static_cast<std::size_t>(state.staveIndex);
    const int slot = m_format == 0 ? status & 0x0F : 0;
    // Each track slot's notes judge whether its track is a bass one, by their average pitch: a
    // left hand whose chords reach just over the break and whose bass lies far below it is
    // read in the bass clef. A note at the break counts as below it.
    m_bassCounters[static_cast<std::size_t>(slot)] += 2 * (key - m_bassBreak) - 1;
    const ToneAndSharpOrFlat spelling = SpellingIn(KeyInForce(state, staveSlot))[key];
    int& noteCounter = Counter(Counted::Note);
    if ((status & 0xF0) == 0xA0) {
        state.builder->AddAfterTouch(m_context, state.tick, key, spelling.tone, status & 0x0F, value);
        ++Counter(Counted::AfterTouch);
        return;
    }
    // Spelled by the key alone: the signs of the bar before it are weighed once the whole file
    // stands on its staves (DecideDrawnSigns).
    const NoteSign sign{spelling.sharpOrFlat};
    (void)state.builder->AddNote(state.tick, key, spelling.tone, value, state.programs[static_cast<std::size_t>(slot)],
                                 status & 0x0F, status & 0xF0, slot, sign, noteCounter, m_allowDoubleDots,
                                 /*recording=*/false, /*import=*/true);
}

// Asked only for notes, which alone are spelled, and once a tick: the finder walks the key
// signatures of every stave (keeping its own), a cast and a pointer copy a step.
const KeyRecord& MidiFile::KeyInForce(TrackImport& state, std::size_t slot) {
    auto& finder = state.keyFinders[slot];
    if (!finder) return state.keys[slot];
    bool known = state.keyTick[slot] == state.tick;
    if (state.keyRestart[slot]) {
        finder->Restart();
        state.keyRestart[slot] = false;
        known = false;
    }
    if (!known) {
        state.keys[slot] = finder->FindKeySigForBeat(state.tick);
        state.keyTick[slot] = state.tick;
    }
    return state.keys[slot];
}

const std::array<ToneAndSharpOrFlat, 128>& MidiFile::SpellingIn(const KeyRecord& key) {
    if (m_spelling.key != key) {
        for (int pitch = 0; pitch < 128; ++pitch)
            m_spelling.tones[static_cast<std::size_t>(pitch)] = KeySpelling::PitchToTone(key, pitch);
        m_spelling.key = key;
    }
    return m_spelling.tones;
}

void MidiFile::HandleSysEx(const SmfEvent& event, TrackImport& state) {
    if (!Passes(MidiFilterFlag::SystemExclusive)) return;
    auto made = CreateSysEx(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                            state.tracks[0], state.staves[0], state.tick, event.status & 0x0F, 0xF0,
                            EventImpl::Data(event.data.begin(), event.data.end()));
    if (!made) {
        if (ReportError(false, m_path, "Insufficient memory for new system exclusive event") == IDCANCEL)
            m_continue = false;
        return;
    }
    AttachMade(std::move(made));
    ++state.eventCount[0];
    ++Counter(Counted::SysEx);
}

void MidiFile::AddLyric(const std::string& text, int tone, TrackImport& state) {
    auto track = state.tracks[0];
    if (!track) return;
    auto lyric =
        CreateLyric(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()}, track,
                    state.staves[0], state.tick, static_cast<std::int16_t>(tone), 0, text, *m_fileFont, 0);
    if (!lyric) return;
    AttachMade(std::move(lyric));
    ++state.textCount[0];
    ++Counter(Counted::Text);
}

void MidiFile::HandleMeta(const SmfEvent& event, TrackImport& state) {
    const auto& data = event.data;
    auto log = [](const std::string& text) { BOOST_LOG_TRIVIAL(info) << "midifile " << text; };
    switch (event.status) {
    case 0x00:
        log("Sequence number = " + std::to_string(data.size() >= 2 ? ReadBigEndian16(data) : 0) + " ignored ");
        break;
    case 0x01:
        HandleTextEvent(ShortMetaText(data), state);
        break;
    case 0x02:
        if (Passes(MidiFilterFlag::Copyright)) m_context->SetCopyright(ShortMetaText(data));
        break;
    case 0x03:
        if (PassesTrackChoice(MidiFilterFlag::TrackName)) {
            if (state.index == 0)
                SetSongTitleFrom(MetaText(data));
            else
                NameTrackFrom(MetaText(data), state);
        }
        log("sequence/track name " + (state.tracks[0] ? state.tracks[0]->GetName() : std::string()) + " handled ");
        break;
    case 0x04:
        if (PassesTrackChoice(MidiFilterFlag::InstrumentName)) {
            const std::string text = MetaText(data);
            for (int k = 0; k < state.slotCount; ++k)
                if (auto& track = state.tracks[static_cast<std::size_t>(k)]) track->SetInstrumentName(text);
        }
        log("instrument name " + (state.tracks[0] ? state.tracks[0]->GetInstrumentName() : std::string()) +
            " handled ");
        break;
    case 0x05:
        if (Passes(MidiFilterFlag::Lyrics)) AddLyric(ShortMetaText(data), m_lyricTone, state);
        log("Lyric = " + ShortMetaText(data));
        break;
    case 0x06:
        if (Passes(MidiFilterFlag::Markers)) AddLyric(ShortMetaText(data), m_markerTone, state);
        log("Marker = " + ShortMetaText(data));
        break;
    case 0x07:
        if (Passes(MidiFilterFlag::CuePoints)) AddLyric(ShortMetaText(data), m_cuePointTone, state);
        log("Cue Point = " + ShortMetaText(data));
        break;
    case 0x20:
        log("MIDI channel prefix = " + std::to_string(data.empty() ? 0 : data[0]) + " ignored ");
        break;
    case 0x21:
        log("MIDI port = " + std::to_string(data.empty() ? 0 : data[0]) + " ignored ");
        break;
    case 0x2F:
        log("End of track; Events = " + std::to_string(state.eventNumber) + " ignored ");
        break;
    case 0x51: {
        if (!PassesStaveChoice(MidiFilterFlag::Tempo)) break;
        if (data.size() < 3) {
            LoseDamaged(state, "tempo event shorter than 3 bytes", {ids::kLostTempoString, ids::kCutShortReasonString});
            break;
        }
        const std::uint32_t micros = (static_cast<std::uint32_t>(data[0]) << 16) | (data[1] << 8) | data[2];
        // A crotchet of no time has no tempo; one under 916 microseconds would not fit the tempo.
        if (micros == 0) {
            LoseDamaged(state, "tempo of 0 microseconds per crotchet",
                        {ids::kLostTempoString, ids::kTempoZeroReasonString});
            break;
        }
        // The nearest whole tempo: writers round 60,000,000 / 90 to 666,667, which truncated
        // would read as 89 and play a beat a minute slow.
        const auto tempo =
            static_cast<std::uint16_t>(std::min<std::uint32_t>((60000000u + micros / 2) / micros, 0xFFFF));
        auto made =
            CreateTempo(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                        state.tick, tempo);
        if (m_placed.AddFirst(*m_song->GetGlobalList(), made)) Count("Tempo");
        break;
    }
    case 0x54: {
        std::string line = "SMPTE offset = ";
        for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 5); ++i) line += HexText(data[i]) + " ";
        log(line + "ignored ");
        break;
    }
    case 0x58: {
        if (!PassesStaveChoice(MidiFilterFlag::TimeSignatures)) break;
        if (data.size() < 2) {
            LoseDamaged(state, "time signature shorter than 2 bytes",
                        {ids::kLostTimeSigString, ids::kCutShortReasonString});
            break;
        }
        // 2 to the power 8 and more does not fit the denominator's byte; 0 beats make no bar.
        if (data[0] == 0 || data[1] > 7) {
            LoseDamaged(state, "time signature " + std::to_string(data[0]) + "/2^" + std::to_string(data[1]),
                        {ids::kLostTimeSigString, ids::kOutOfRangeReasonString});
            break;
        }
        const int denominator = 1 << data[1];
        if (RestatesTimeSig(state.tick, data[0], denominator)) {
            log("Time Signature - restates the one in force, ignored ");
            break;
        }
        auto made =
            CreateTimeSig(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                          state.tick, data[0], denominator, false);
        if (m_placed.AddFirst(*m_song->GetGlobalList(), made)) Count("Time");
        m_bars.Clear();
        log("Time Signature - numerator " + std::to_string(data[0]) + " denominator " + std::to_string(denominator) +
            " handled ");
        break;
    }
    case 0x59:
        HandleKeySignature(event, state);
        break;
    case 0x7F:
        log("Sequencer specific event, length = " + std::to_string(data.size()) + " ignored ");
        break;
    default: {
        std::vector<char> buffer(64);
        std::snprintf(buffer.data(), buffer.size(), "(%lu) unknown meta event 0x%X",
                      static_cast<unsigned long>(state.eventNumber), static_cast<unsigned>(event.status));
        log("(" + std::to_string(state.eventNumber) + ") unknown meta event 0x" + HexText(event.status));
        ReportError(false, m_path, buffer.data());
        break;
    }
    }
}

void MidiFile::HandleKeySignature(const SmfEvent& event, TrackImport& state) {
    const auto& data = event.data;
    if (data.size() < 2) {
        LoseDamaged(state, "key signature shorter than 2 bytes", {ids::kLostKeySigString, ids::kCutShortReasonString});
        return;
    }
    BOOST_LOG_TRIVIAL(info) << "midifile Key Signature - "
                            << (data[1] == 0 ? "Major - number sharps " : "Minor - number flats ")
                            << static_cast<int>(data[0]) << " handled ";
    if (!PassesStaveChoice(MidiFilterFlag::KeySignatures)) return;
    const int sharps = static_cast<std::int8_t>(data[0]);
    // The spelling tables know keys of up to seven sharps or flats.
    if (sharps < -7 || sharps > 7) {
        LoseDamaged(state, "key signature of " + std::to_string(sharps) + " sharps",
                    {ids::kLostKeySigString, ids::kOutOfRangeReasonString});
        return;
    }
    const KeyRecord key{sharps, data[1] != 0 ? 1 : 0, 0};
    // One event is one key signature however many staves it is put on; one that only changes
    // the signatures this import put at its tick is not counted again.
    bool added = false;
    // A signature that restates the key in force changes no note: drawn, it would stand mid-line
    // as a change of key (an engraving program writes it again where it plays a repeat through).
    const auto restates = [&](const KeySigList& keys, const std::shared_ptr<Stave>& stave) {
        return state.tick > 0 && keys.GetKeyAt(state.tick - 1, stave) == key;
    };
    auto add = [&](int slot) {
        if (restates(*m_song->GetKeySigList(), state.staves[static_cast<std::size_t>(slot)])) return;
        auto made =
            CreateKeySig(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                         state.staves[static_cast<std::size_t>(slot)], state.tick, key);
        added = m_placed.AddFirst(*m_song->GetKeySigList(), made) || added;
        state.keyRestart[static_cast<std::size_t>(slot)] = true;
    };
    if (state.index == 0) {
        for (int k = 0; k < state.staveCount; ++k) add(k);
        if (!restates(*m_firstTrackKeySigs, {})) {
            m_firstTrackKeySigs->Add(
                CreateKeySig(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                             {}, state.tick, key),
                2);
        }
    } else {
        add(state.staveIndex < state.staveCount ? state.staveIndex : 0);
    }
    // Notes struck at this tick before the event are in this key too.
    if (state.builder) state.builder->RespellPendingAt(state.tick, SpellingIn(key));
    if (added) Count("Key");
}

bool MidiFile::GoesOn(std::size_t track) {
    if (m_cancelled) return false;
    if (!m_mayStop || !m_progress || m_progress->Continue(track, m_trackCount)) return true;
    m_cancelled = true;
    m_continue = false;
    return false;
}

void MidiFile::LoseDamaged(const TrackImport& state, const std::string& what, LoadLoss loss) {
    ReportError(false, m_path, "(" + std::to_string(state.eventNumber) + ") " + what + " ignored");
    ++m_losses[loss];
}

void MidiFile::SetSongTitleFrom(const std::string& text) {
    const auto semicolon = text.find(';');
    if (semicolon == std::string::npos) {
        m_context->SetSongTitle(TrimCopy(text, kBlank));
        return;
    }
    m_context->SetSongTitle(TrimCopy(text.substr(0, semicolon), kBlank));
    m_context->SetComposer(TrimCopy(text.substr(semicolon + 1), kBlank));
}

// The first name the track's own chunk gives wins over a name taken from a text event: the
// text may be any remark, the sequence/track name is what the file calls the track.
void MidiFile::NameTrackFrom(const std::string& text, TrackImport& state) {
    if (!state.givenName.empty()) return;
    state.givenName = TrimCopy(text, kBlank);
    if (state.givenName.empty()) return;
    for (int k = 0; k < state.slotCount; ++k)
        if (auto& track = state.tracks[static_cast<std::size_t>(k)]) track->SetName(state.givenName);
}

void MidiFile::HandleTextEvent(const std::string& text, TrackImport& state) {
    const std::string logged = text.substr(0, std::min<std::size_t>(text.size(), 253));
    const bool patchesFromText = m_filter == nullptr || m_filter->GetPatchesFromText();
    if (m_filter != nullptr && !m_filter->GetPatchesFromText() && !m_filter->Test(MidiFilterFlag::Text)) return;

    // The first events of a track may name it; a channel text is no name.
    const auto channelText = ReadMidiChannelText(text);
    if (state.eventNumber <= 3 && !channelText &&
        PassesTrackChoice(MidiFilterFlag::TrackName)) {
        const std::string base = TrimRightCopy(text, kBlank);
        if (!base.empty()) {
            for (int k = 0; k < state.slotCount; ++k) {
                auto& track = state.tracks[static_cast<std::size_t>(k)];
                if (!track || !track->GetName().empty()) continue;
                std::string name = base;
                for (std::size_t number = state.index; m_trackNames->Has(name); ++number)
                    name = base + std::to_string(number);
                track->SetName(name);
            }
        }
    }

    if (!patchesFromText) {
        BOOST_LOG_TRIVIAL(info) << "midifile Text = " << logged << " ignored ";
        return;
    }
    if (m_format != 0) return;
    if (!channelText) {
        BOOST_LOG_TRIVIAL(info) << "midifile Text = " << logged << " ignored ";
        return;
    }
    if (auto& track = state.tracks[static_cast<std::size_t>(channelText->channel - 1)]) {
        track->SetPatch(channelText->patch);
        track->SetChannel(channelText->channel - 1);
        track->SetInstrumentName(channelText->instrument);
    }
    BOOST_LOG_TRIVIAL(info) << "midifile Text = " << logged << " used for instrument";
}

void MidiFile::AttachMade(std::shared_ptr<IPersistable> object) {
    if (!m_attachInRuns) {
        m_song->GetNoteList()->Attach(object);
        return;
    }
    m_waiting.back().push_back(m_song->GetNoteList()->Prepare(std::move(object)));
}

void MidiFile::AttachWaiting() {
    if (m_waiting.empty()) return;
    m_song->GetNoteList()->AttachRuns(m_waiting);
    m_waiting.clear();
}

void MidiFile::FinishTrack(TrackImport& state) {
    // A note whose note-off never came ends with its track rather than never.
    const int pending = state.builder->GetPendingCount();
    if (pending != 0) {
        BOOST_LOG_TRIVIAL(info) << "midifile " << pending << " unterminated notes found Pending MyList";
        state.builder->EndAllPending(state.tick, Counter(Counted::Note), m_allowDoubleDots, true);
    }
    // What each new track holds is counted as it is made: asking the song would walk the whole
    // note list once a track.
    std::array<bool, kMidiSlotCount> holds{};
    std::array<bool, kMidiSlotCount> holdsNotes{};
    int holding = 0;
    const auto* builder = state.builder.get();
    for (int k = 0; k < state.slotCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        holdsNotes[slot] = state.tracks[slot] && builder->GetFinishedCount(k) > 0;
        holds[slot] = state.tracks[slot] && (builder->GetFinishedCount(k) + state.eventCount[slot]) > 0;
        if (holds[slot]) ++holding;
    }
    state.builder.reset();
    for (int k = 0; k < state.slotCount; ++k) {
        const auto& track = state.tracks[static_cast<std::size_t>(k)];
        if (track) track->SetColor(static_cast<COLORREF>(m_format == 0 && holding > 1 ? k : state.index));
    }

    const int fixTitles = zt::setting::Get(*m_context->GetConfig(), zt::setting::kMidiFileFixTitles);
    const bool multiple = (m_staveFlags & kMultipleStavesFlag) != 0;
    auto* staveList = m_song->GetStaveList();
    auto isBass = [&](const Track& track, int k) {
        if ((m_staveFlags & kBassByNameFlag) != 0) return NameSaysBass(track.GetName());
        return (m_staveFlags & kBassByNotesFlag) != 0 && m_bassCounters[static_cast<std::size_t>(k)] < 0;
    };
    for (int k = 0; k < state.slotCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const auto track = state.tracks[slot];
        const auto stave = multiple ? state.staves[slot] : nullptr;
        // Lyrics, markers and cue points keep their track, or they would point at none.
        const bool empty = !holds[slot] && state.textCount[slot] == 0;
        if (!track || (empty && (m_format == 0 || m_deleteEmptyTracks))) {
            // The key signatures given to a stave that never enters the song go with it.
            if (stave) DropObjectsOfStave(*m_song->GetKeySigList(), stave);
            continue;
        }
        const std::string fileName = std::to_string(state.index) + "C" + std::to_string(k);
        const bool unnamed = track->GetName().empty();
        // Without a name the track could not be listed, and its notes would be lost.
        if (unnamed) track->SetName("Track " + fileName);
        // Tracks are found by name: a name the song already holds (after a merge, the second
        // player's track of a part, a text that named every slot of a format 0 track) is kept
        // apart as a score numbers its players, "Horn", "Horn 2".
        if (m_trackNames->Has(track->GetName())) track->SetName(m_trackNames->MakeNumbered(track->GetName()));
        if (track->GetChannel() == 255) track->SetChannel(k);
        m_song->GetTrackList()->AddTrack(track);
        m_trackNames->Add(track->GetName());
        // The slot's number is the track's handle in lists, but the page prints the stave's
        // title: there it names the instrument.
        if (stave && unnamed && fixTitles != 0) stave->SetTitle(TakeStaveTitle(InstrumentTitle(*track, "Stave " + fileName)));
        if (stave && !state.givenName.empty()) stave->SetTitle(TakeStaveTitle(track->GetName()));
        Count("Track");
        // A part played by two hands on one track gets a stave for each hand, or, on the shared
        // staves, the bass stave for its left hand.
        const bool twoHands = holdsNotes[slot] && NeedsTwoStaves(*track);
        if (holdsNotes[slot]) m_playedParts.push_back({track.get(), PlayedNotes(MadeNotesOf(*track))});
        if (stave && !holdsNotes[slot]) {
            m_staveless.push_back({stave, track});
        } else if (const auto home = stave && !twoHands ? VoiceStaveOf(state.givenName, *track) : nullptr) {
            DropObjectsOfStave(*m_song->GetKeySigList(), stave);
            MoveTrackToStave(*track, home);
        } else if (stave) {
            if (!twoHands && !state.givenName.empty())
                m_staveOfName.try_emplace(state.givenName, NamedStave{stave, track->GetChannel()});
            if (!twoHands && PlaysViola(*track))
                stave->SetStaveType(zt::ClefCode(zt::ClefType::Alto));
            else if (!twoHands && isBass(*track, k))
                stave->SetStaveType(zt::ClefCode(zt::ClefType::Bass));
            staveList->AppendStave(stave);
            m_noteStaves.emplace_back(stave, track->GetChannel());
            Count("Stave");
            // Made now to stand under its upper stave; it leaves again if the track stays whole.
            if (auto lower = twoHands ? MakeLowerHandStave(*stave) : nullptr) {
                staveList->AppendStave(lower);
                m_noteStaves.emplace_back(lower, track->GetChannel());
                m_pendingSplits.push_back({track, stave, lower, true, isBass(*track, k), {}});
            }
        } else {
            Count("Stave");
        }
        if (!multiple && twoHands)
            m_pendingSplits.push_back({track, state.staves[0], state.staves[1], false, isBass(*track, k), {}});
        else if (!multiple && isBass(*track, k))
            MoveTrackToStave(*track, state.staves[1]);
    }
    // The staves are renumbered once, when the import's batch of them ends.
    // Staves of this file track's own hold nothing else: its notes' held values are written while
    // at hand. Their spelling waits for the whole file: a piano's other hand may come later.
    if (multiple) {
        WriteHeldValues();
        for (PendingHandSplit& pending : m_pendingSplits) {
            const auto held = std::stable_partition(m_madeNotes.begin(), m_madeNotes.end(),
                                                    [&](const MadeNote& made) { return made.track != pending.track.get(); });
            pending.held.insert(pending.held.end(), held, m_madeNotes.end());
            m_madeNotes.erase(held, m_madeNotes.end());
        }
        m_finishedNotes.insert(m_finishedNotes.end(), m_madeNotes.begin(), m_madeNotes.end());
        m_madeNotes.clear();
    }
}

std::shared_ptr<Stave> MidiFile::VoiceStaveOf(const std::string& givenName, const Track& track) const {
    const auto space = givenName.rfind(' ');
    if (space == std::string::npos || space + 1 == givenName.size()) return nullptr;
    if (!std::all_of(givenName.begin() + static_cast<std::ptrdiff_t>(space) + 1, givenName.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    const auto home = m_staveOfName.find(givenName.substr(0, space));
    if (home == m_staveOfName.end() || home->second.channel != track.GetChannel()) return nullptr;
    return home->second.stave;
}

void MidiFile::MoveTrackToStave(const Track& track, const std::shared_ptr<Stave>& stave) {
    AttachWaiting();
    std::vector<MusicObjectImpl*> moving;
    for (NoteList* list : {m_song->GetNoteList(), m_song->GetExtrasList()})
        for (const auto& [key, entry] : *list)
            if (auto* object = dynamic_cast<MusicObjectImpl*>(entry.get()); object && object->GetTrack().get() == &track)
                moving.push_back(object);
    for (auto* object : moving) object->SetStave(stave);
    for (MadeNote& made : m_madeNotes)
        if (made.track == &track) made.stave = stave.get();
}

void MidiFile::SplitPendingHands() {
    auto pending = std::move(m_pendingSplits);
    m_pendingSplits.clear();
    for (PendingHandSplit& split : pending) {
        m_madeNotes.insert(m_madeNotes.end(), split.held.begin(), split.held.end());
        if (HasLowerHandTrack(*split.track)) {
            KeepWhole(split);
            continue;
        }
        if (split.ownLower) {
            Count("Stave");
            // Each hand's stave is named: titles find staves, and an untitled one is listed blank.
            const std::string part = split.upper->GetName();
            split.upper->SetTitle(TakeStaveTitle(part + kRightHandSuffix));
            split.lower->SetTitle(TakeStaveTitle(part + kLeftHandSuffix));
            // Over the lower stave a title would stand between the hands, among their notes:
            // a braced part is named left of its staves.
            m_context->SetStaveTitlePosition(kTitlesLeftOfStaves);
        } else {
            CopyKeySigs(*split.upper, split.lower);
        }
        MoveLowerHand(*split.track, split.lower);
    }
    m_playedParts.clear();
}

std::string MidiFile::InstrumentTitle(const Track& track, const std::string& fallback) {
    // A format 0 file names an instrument for all its channels at once: only the programs tell
    // them apart.
    if (std::string given = TrimCopy(track.GetInstrumentName(), kBlank); m_format != 0 && !given.empty()) return given;
    const auto made = MadeNotesOf(track);
    if (std::any_of(made.begin(), made.end(),
                    [](const MadeNote* note) { return note->note->GetHeadKind() == Note::kDrumHead; }))
        return kDrumsTitle;
    if (made.empty()) return fallback;
    const auto names = m_context->GetPatchNames();
    const auto patch = static_cast<std::size_t>(track.GetPatch());
    return patch < names.size() && !names[patch].empty() ? names[patch] : fallback;
}

std::string MidiFile::TakeStaveTitle(const std::string& base) {
    const std::string title = m_staveTitles->Has(base) ? m_staveTitles->MakeNumbered(base) : base;
    m_staveTitles->Add(title);
    return title;
}

bool MidiFile::HasLowerHandTrack(const Track& track) const {
    const auto hand = std::find_if(m_playedParts.begin(), m_playedParts.end(),
                                   [&](const PlayedPart& part) { return part.track == &track; });
    if (hand == m_playedParts.end()) return false;
    return std::any_of(m_playedParts.begin(), m_playedParts.end(), [&](const PlayedPart& other) {
        if (other.track == &track) return false;
        const bool samePart = other.track->GetChannel() == track.GetChannel() || other.track->GetPatch() == track.GetPatch();
        return PlaysLowerHand(hand->notes, other.notes, samePart);
    });
}

void MidiFile::KeepWhole(const PendingHandSplit& split) {
    if (!split.ownLower) {
        if (split.bass) MoveTrackToStave(*split.track, split.lower);
        return;
    }
    if (split.bass) split.upper->SetStaveType(zt::ClefCode(zt::ClefType::Bass));
    m_song->GetStaveList()->RemoveStave(split.lower);
    DropObjectsOfStave(*m_song->GetKeySigList(), split.lower);
    std::erase_if(m_noteStaves, [&](const auto& entry) { return entry.first == split.lower; });
}

std::vector<MadeNote*> MidiFile::MadeNotesOf(const Track& track) {
    std::vector<MadeNote*> notes;
    for (MadeNote& made : m_madeNotes)
        if (made.track == &track) notes.push_back(&made);
    return notes;
}

std::vector<HandNote> MidiFile::PlayedNotes(std::span<MadeNote* const> made) {
    std::vector<HandNote> notes;
    notes.reserve(made.size());
    for (const MadeNote* note : made) notes.push_back({note->tick, note->tick + note->note->GetDuration(), note->pitch});
    return notes;
}

bool MidiFile::NeedsTwoStaves(const Track& track) {
    const auto made = MadeNotesOf(track);
    // A drum kit's keys name its instruments: its stave is one, however far apart they lie.
    if (std::any_of(made.begin(), made.end(), [](const MadeNote* note) { return note->note->GetHeadKind() == Note::kDrumHead; }))
        return false;
    return zt::io::NeedsTwoStaves(PlayedNotes(made));
}

std::shared_ptr<Stave> MidiFile::MakeLowerHandStave(const Stave& upper) {
    Stave::Layout layout;
    layout.staveType = zt::ClefCode(zt::ClefType::Bass);
    layout.spaceAbove = upper.GetSpaceAbove();
    layout.spaceBelow = upper.GetSpaceBelow();
    layout.joinToLast = true;
    layout.braceToLast = true;
    layout.braceType = 0;
    // Titled once the split holds (SplitPendingHands): it leaves again if the track stays whole.
    auto lower = MakeStave(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                           layout, "", 0);
    if (!lower) return nullptr;
    CopyKeySigs(upper, lower);
    return lower;
}

void MidiFile::CopyKeySigs(const Stave& upper, const std::shared_ptr<Stave>& lower) {
    // The key signatures of the part's stave hold on the other hand's, where it has none.
    std::vector<std::pair<int, KeyRecord>> keys;
    std::set<int> lowerTicks;
    for (const auto& [key, entry] : *m_song->GetKeySigList()) {
        const auto* keySig = dynamic_cast<const KeySig*>(entry.get());
        if (keySig && keySig->GetStave().get() == &upper) keys.emplace_back(keySig->GetTick(), keySig->GetKeyRecord());
        if (keySig && keySig->GetStave() == lower) lowerTicks.insert(keySig->GetTick());
    }
    for (const auto& [tick, record] : keys)
        if (!lowerTicks.contains(tick))
            m_song->GetKeySigList()->Add(
                CreateKeySig(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                             lower, tick, record),
                2);
}

void MidiFile::MoveLowerHand(const Track& track, const std::shared_ptr<Stave>& lower) {
    AttachWaiting();
    const auto made = MadeNotesOf(track);
    // Paired anew before the split: the held note is whole for its hand to take.
    auto played = PlayedNotes(made);
    const auto ends = PairPressesHeldOver(played, m_crotchet);
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (ends[i] == played[i].end) continue;
        made[i]->note->SetDuration(ends[i] - played[i].tick, m_allowDoubleDots ? 1 : 0);
        played[i].end = ends[i];
    }
    const auto low = SplitBetweenHands(played, m_crotchet);
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (!low[i]) continue;
        made[i]->note->SetStave(lower);
        made[i]->stave = lower.get();
    }
}

void MidiFile::MarkSongEnd() {
    const auto* globals = m_song ? m_song->GetGlobalList() : nullptr;
    if (!globals || globals->GetEndOfSongTime() != -1) return;
    int lastEnd = 0;
    for (const auto& [key, entry] : *m_song->GetNoteList()) {
        if (entry->GetObjectType() != Note::ObjectType) continue;
        if (const auto* note = dynamic_cast<const Note*>(entry.get())) lastEnd = std::max(lastEnd, note->GetEndTick());
    }
    if (lastEnd <= 0) return;
    const int barEnd = globals->BarToTime(globals->TimeToBar(lastEnd - 1, m_crotchet) + 1, m_crotchet);
    CreateEndOfSong(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()}, barEnd)
        ->AddToSongList(0);
}

void MidiFile::PlaceStavelessObjects() {
    if (m_staveless.empty()) return;
    AttachWaiting();
    auto* staveList = m_song->GetStaveList();
    // A file without a note keeps the staves of its events and texts, which would be lost
    // otherwise; merged into a song, they join the song's own first stave.
    std::shared_ptr<Stave> first = m_noteStaves.empty() ? nullptr : m_noteStaves.front().first;
    if (!first && !staveList->empty()) first = *staveList->begin();
    if (!first) {
        for (const auto& entry : m_staveless) {
            staveList->AppendStave(entry.stave);
            Count("Stave");
        }
        staveList->RenumberStaves();
        m_staveless.clear();
        return;
    }
    // Texts and markers go on the top stave; controllers (a pedal track) on a stave of their own
    // channel, which plays them the same, where there is one.
    std::map<const Stave*, std::pair<std::shared_ptr<Stave>, std::shared_ptr<Stave>>> targets;
    for (const auto& entry : m_staveless) {
        std::shared_ptr<Stave> sameChannel = first;
        for (const auto& [stave, channel] : m_noteStaves)
            if (channel == entry.track->GetChannel()) {
                sameChannel = stave;
                break;
            }
        targets[entry.stave.get()] = {first, sameChannel};
    }
    for (NoteList* list : {m_song->GetNoteList(), m_song->GetExtrasList()})
        for (const auto& [key, object] : *list) {
            auto* placed = dynamic_cast<MusicObjectImpl*>(object.get());
            if (!placed) continue;
            const auto target = targets.find(placed->GetStave().get());
            if (target == targets.end()) continue;
            placed->SetStave(placed->IsMidiNoteOrEvent() ? target->second.second : target->second.first);
        }
    // Their key signatures are the first track's, which every stave of music has already.
    for (const auto& entry : m_staveless) DropObjectsOfStave(*m_song->GetKeySigList(), entry.stave);
    m_staveless.clear();
}

namespace {

// In place of a step's sign written last: two pitches of the step were struck together.
constexpr int kTwoSigns = 0;
// A note's pitch that the walk has yet to find.
constexpr int kUnknownPitch = -1;

// The notes of one stave.
struct StaveNotes {
    const Stave* stave;
    std::vector<MadeNote> notes;
    int lowestTone = INT_MAX;
    int highestTone = INT_MIN;
};

// The sign written last on a step, and in which bar.
struct WrittenSign {
    int bar = -1;
    int sign = kNoAccidentalKind;
};

// The sign a note written with one needs for the pitch: its own, or for a pitch the key gives
// the key's sign of the step made visible (a natural in C major, a flat on B in F major).
int SignOfPitch(int tone, int sign, int pitch) {
    if (sign != kNoAccidentalKind) return sign;
    return KeySpelling::AccidentalFromOffset(pitch -
                                             KeySpelling::ToneToPitch(KeyRecord{}, {tone, kNaturalKind}));
}

// Set only where they change, from the copy at hand: a repeat in the bar mostly keeps the sign
// it was made with, and visiting every note in the heap took most of the time.
void SetSign(MadeNote& made, int sign, bool shown) {
    if (made.sign != sign) made.note->SetToneAndSharpOrFlat({made.tone, sign});
    if (made.shown != shown) made.note->SetShowAccidental(shown);
    made.sign = sign;
    made.shown = shown;
}

// Whether a tick stands on a grid of written notes: 64ths, or 32nds in sextuplets.
bool OnWrittenGrid(int tick, int crotchet) {
    const auto on = [tick, crotchet](int parts) { return static_cast<long long>(tick) * parts % crotchet == 0; };
    return on(16) || on(12);
}

// Whether a part's notes start on the grid of written notes, as an export's do: nine in ten or
// more. A played piece's notes fall between its lines, and a gap between two of them is no
// written value.
bool Quantized(std::span<const MadeNote* const> notes, int crotchet) {
    const auto onGrid = std::count_if(notes.begin(), notes.end(),
                                      [crotchet](const MadeNote* made) { return OnWrittenGrid(made->tick, crotchet); });
    return onGrid * 10 >= static_cast<long long>(notes.size()) * 9;
}

// Whether a note played for `played` ticks of the `gap` to its part's next note is that gap
// written and played short: played for more than two thirds of it, and short of it by no more
// than half a crotchet (a crotchet, minim or tremolo stroke played at 80 %, a quaver let go a
// 64th early and then played at 80 %, not a note before a rest). Two thirds is a value before a
// rest of half its length (a crotchet and a quaver rest), which is written so.
bool PlayedShortOf(int played, int gap, int crotchet) {
    return played < gap && 3 * static_cast<long long>(played) > 2 * static_cast<long long>(gap) &&
           gap - played <= crotchet / 2;
}

// The span one beam joins, after the bar's beat and length: the beat, but a dotted crotchet
// where the bar is counted in threes of quavers or smaller values, and a crotchet in other bars
// of them.
int BeamGroupLength(int beat, int bar, int crotchet) {
    if (beat <= 0 || beat >= crotchet) return beat;
    if (bar % (3 * beat) == 0) return 3 * beat;
    return bar % crotchet == 0 ? crotchet : beat;
}

// Whether notes of `value` are beamed by the crotchet at most, not by the beam group's `span`:
// 32nds and shorter under a beat longer than a crotchet, semiquavers under one longer than a
// minim. A roll of 32nd sextuplets beamed by the minim or semibreve came out as one block of 24
// or 48 strokes no reader counts. Quavers keep the beat's beam, and so do semiquavers under a
// minim beat (eight to a beam in 2/2, as engravers set them).
bool ByCrotchet(int value, int span, int crotchet) {
    return value > 0 && span > crotchet && (value <= crotchet / 8 || (value <= crotchet / 4 && span > 2 * crotchet));
}

}  // namespace

// Exported scores play each note for a part of its written length (80 % is common): written
// as played, a crotchet came out as a dotted quaver with a tail of ties, a tremolo stroke as a
// dotted 64th. A note played short of its part's next note, both on the grid of written notes,
// is written to that note, and its duration offset keeps the sound as the file had it.
void MidiFile::WriteHeldValues() {
    std::vector<const MadeNote*> order;
    order.reserve(m_madeNotes.size());
    for (const MadeNote& made : m_madeNotes) order.push_back(&made);
    std::stable_sort(order.begin(), order.end(), [](const MadeNote* a, const MadeNote* b) {
        return a->track != b->track ? a->track < b->track : a->tick < b->tick;
    });
    for (auto first = order.begin(); first != order.end();) {
        const auto last = std::find_if(first, order.end(), [&](const MadeNote* made) { return made->track != (*first)->track; });
        const std::span<const MadeNote* const> part(first, last);
        if (Quantized(part, m_crotchet)) WriteHeldValues(part);
        first = last;
    }
}

// `part`: one track's notes in time order.
void MidiFile::WriteHeldValues(std::span<const MadeNote* const> part) {
    WriteStaccatoRuns(part);
    for (std::size_t i = 0, next = 0; i < part.size(); ++i) {
        Note* note = part[i]->note;
        next = std::max(next, i + 1);
        while (next < part.size() && part[next]->tick <= part[i]->tick) ++next;
        if (next == part.size()) return;
        if (note->GetDurationOffset() != 0 || note->GetPlayStartOffset() != 0) continue;
        const int played = note->GetDuration();
        const int gap = part[next]->tick - part[i]->tick;
        if (!PlayedShortOf(played, gap, m_crotchet) || !OnWrittenGrid(part[next]->tick, m_crotchet)) continue;
        note->SetDuration(gap);
        note->SetDurationOffset(played - gap);
    }
}

// A line of notes let go at about half their spacing is a line of staccatos: written as
// played, a string's staccato quavers came out as flagged semiquavers, each leaving a gap. Three
// onsets or more at one even spacing of a crotchet or a plain part of it, every note played for
// a quarter to two thirds of the spacing and short of it by no more than a quarter crotchet, are
// written at the spacing with a staccato dot, the last with room for its value in its bar; the
// duration offset keeps the sound as the file had it. A drum's stroke has no length to write.
void MidiFile::WriteStaccatoRuns(std::span<const MadeNote* const> part) {
    const GlobalList* globals = m_song ? m_song->GetGlobalList() : nullptr;
    if (!globals) return;
    struct Onset {
        int tick;
        std::span<const MadeNote* const> notes;
    };
    std::vector<Onset> onsets;
    for (std::size_t i = 0; i < part.size();) {
        std::size_t end = i;
        while (end < part.size() && part[end]->tick == part[i]->tick) ++end;
        onsets.push_back({part[i]->tick, part.subspan(i, end - i)});
        i = end;
    }
    const auto detached = [this](const Onset& onset, int value) {
        return std::all_of(onset.notes.begin(), onset.notes.end(), [&](const MadeNote* made) {
            const Note& note = *made->note;
            const int heard = note.GetDuration();
            return note.GetHeadKind() != Note::kDrumHead && note.GetDurationOffset() == 0 &&
                   note.GetPlayStartOffset() == 0 && heard < value &&
                   4 * heard >= value && 3 * heard <= 2 * value && 4 * (value - heard) <= m_crotchet;
        });
    };
    const auto plainPart = [this](int spacing) {
        return spacing > 0 && spacing <= m_crotchet && m_crotchet % spacing == 0 &&
               std::has_single_bit(static_cast<unsigned>(m_crotchet / spacing));
    };
    for (std::size_t first = 0; first + 1 < onsets.size();) {
        const int spacing = onsets[first + 1].tick - onsets[first].tick;
        std::size_t end = first;
        if (plainPart(spacing)) {
            while (end < onsets.size() && detached(onsets[end], spacing)) {
                const int tick = onsets[end].tick;
                const int next = end + 1 < onsets.size() ? onsets[end + 1].tick : tick + spacing;
                const int barEnd = globals->BarToTime(globals->TimeToBar(tick, m_crotchet) + 1, m_crotchet);
                if (next < tick + spacing || tick + spacing > barEnd) break;
                ++end;
                if (next != tick + spacing) break;
            }
        }
        // Three onsets at least make a line of staccatos; fewer may be a written rhythm.
        if (end - first >= 3) {
            for (std::size_t k = first; k < end; ++k) {
                for (const MadeNote* made : onsets[k].notes) {
                    Note& note = *made->note;
                    const int heard = note.GetDuration();
                    note.SetDuration(spacing);
                    note.SetDurationOffset(heard - spacing);
                    if (note.GetArticulation() == Note::kNone) note.SetArticulation(Note::kStaccato);
                }
            }
        }
        first = std::max(end, first + 1);
    }
}

void MidiFile::SpellAndDecideSigns() {
    if (m_madeNotes.empty())
        m_madeNotes.swap(m_finishedNotes);
    else
        m_madeNotes.insert(m_madeNotes.end(), m_finishedNotes.begin(), m_finishedNotes.end());
    m_finishedNotes.clear();
    RespellByHarmony();
    // The notes spelt anew while waiting are filed by their new steps.
    for (NoteList::Run& run : m_waiting)
        for (NoteList::Waiting& waiting : run)
            if (waiting.object) waiting.key = waiting.object->GetSortKey();
    AttachWaiting();
    // Each note is weighed once: the made notes leave the import's keeping here.
    const std::vector<MadeNote> filed = std::move(m_madeNotes);
    m_madeNotes.clear();
    DecideDrawnSigns(m_merging, filed);
    BeamShortRuns(filed);
}

// An engraver beams the short values of a beat: flagged one by one, each stroke of a roll of
// 64ths needs room for its head, its flags and a gap, and a bar of one took a page. A part
// written on the grid (an export's) is beamed where its notes follow each other without a gap or
// an overlap: a run of chords of one value shorter than a crotchet, within one beat group, none
// sounding under another note of its track on the stave, that strikes one key again and again or
// moves in values shorter than a quaver.
void MidiFile::BeamShortRuns(const std::vector<MadeNote>& notes) {
    if (notes.empty() || !m_song || !m_song->GetGlobalList()) return;
    std::vector<const MadeNote*> order;
    order.reserve(notes.size());
    for (const MadeNote& made : notes) order.push_back(&made);
    std::stable_sort(order.begin(), order.end(), [](const MadeNote* a, const MadeNote* b) {
        return std::tie(a->track, a->tick) < std::tie(b->track, b->tick);
    });
    for (auto first = order.begin(); first != order.end();) {
        const auto last = std::find_if(first, order.end(), [&](const MadeNote* made) { return made->track != (*first)->track; });
        const std::span<const MadeNote* const> part(first, last);
        if (Quantized(part, m_crotchet)) {
            // A track's notes lie on one stave, or on two where its hands were split.
            std::vector<const MadeNote*> byStave(first, last);
            std::stable_sort(byStave.begin(), byStave.end(),
                             [](const MadeNote* a, const MadeNote* b) { return a->stave < b->stave; });
            for (auto line = byStave.begin(); line != byStave.end();) {
                const auto lineEnd = std::find_if(line, byStave.end(), [&](const MadeNote* made) { return made->stave != (*line)->stave; });
                BeamShortRuns(std::span<const MadeNote* const>(line, lineEnd));
                line = lineEnd;
            }
        }
        first = last;
    }
}

// `line`: the notes of one track on one stave, in time order.
void MidiFile::BeamShortRuns(std::span<const MadeNote* const> line) {
    const GlobalList& globals = *m_song->GetGlobalList();
    // The run of chords being gathered: its notes, how many chords, where it ends, the end of
    // its beam group, the keys and value of its last chord.
    std::vector<Note*> run;
    int chords = 0;
    int runEnd = INT_MIN;
    int groupEnd = INT_MIN;
    std::vector<int> lastKeys;
    int lastValue = 0;
    std::vector<int> keys;
    // The end of the latest sounding note of the line so far.
    int soundingUntil = INT_MIN;
    // The bar of the last run's start, and its beam group.
    int barStart = 0;
    int barLength = 0;
    int group = 0;
    // A trill played out (two keys in turn, one note at a time) is left to Auto Layout, which
    // writes it as a trill: it takes a beamed note for a written one. So is a mordent or a short
    // trill: two or three such notes of 32nds or quicker, the main note held from where they
    // end (`next`, the key struck alone there, within a tick or so).
    const auto trill = [&run, &chords, &runEnd, this](std::optional<std::pair<int, int>> next) {
        if (static_cast<int>(run.size()) != chords || chords < 2) return false;
        for (std::size_t i = 2; i < run.size(); ++i)
            if (run[i]->GetPitch() != run[i - 2]->GetPitch()) return false;
        if (run[0]->GetPitch() == run[1]->GetPitch()) return false;
        if (chords >= 4) return true;
        return next && std::abs(next->first - runEnd) <= m_crotchet / 48 &&
               next->second == run[run.size() - 2]->GetPitch() &&
               std::abs(run[0]->GetPitch() - run[1]->GetPitch()) <= 2 &&
               std::ranges::all_of(run, [this](const Note* note) { return note->GetDuration() <= m_crotchet / 8; });
    };
    // Made whole, as a load makes a beam: joined a note at a time, each join put the beam's
    // notes in order again.
    const auto beam = [&](std::optional<std::pair<int, int>> next) {
        if (chords > 1 && !trill(next)) {
            const Note& first = *run.front();
            const auto joined =
                CreateBeam(zt::ModelServices{m_context, m_songRef, m_context->GetNotifier(), m_context->GetUndoManager()},
                           first.GetTrack(), first.GetStave(), first.GetTone() + 8, run.back()->GetTone() + 8,
                           first.GetTailFlag());
            joined->AddToSongList(0);
            for (Note* note : run) {
                note->SetBeam(joined);
                joined->AppendNote(note->GetSelf());
            }
            joined->FinishAppending();
            joined->ComputeGeometry();
        }
        run.clear();
        chords = 0;
    };
    for (auto first = line.begin(); first != line.end();) {
        const int tick = (*first)->tick;
        const auto end = std::find_if(first, line.end(), [tick](const MadeNote* made) { return made->tick != tick; });
        const int value = (*first)->note->GetDuration();
        const bool beamable = value > 0 && value < m_crotchet && soundingUntil <= tick &&
                              std::all_of(first, end, [value](const MadeNote* made) {
                                  return made->note->GetDuration() == value && made->note->IsGraceNote() == 0;
                              });
        keys.clear();
        for (auto made = first; made != end; ++made) keys.push_back((*made)->pitch);
        std::sort(keys.begin(), keys.end());
        // Strokes of the run's keys (a tremolo, a roll), or values shorter than a quaver: a
        // run of quavers keeps its flags, lower than a beam over them.
        const bool joins = beamable && tick == runEnd && tick < groupEnd &&
                           (keys == lastKeys || (value < m_crotchet / 2 && lastValue < m_crotchet / 2));
        if (!joins) beam(end - first == 1 ? std::optional<std::pair<int, int>>({tick, (*first)->pitch}) : std::nullopt);
        if (beamable) {
            if (run.empty()) {
                // Asked once a bar: the line's notes come in time order.
                if (tick < barStart || tick >= barStart + barLength) {
                    barStart = globals.BarStartAt(tick, m_crotchet);
                    barLength = globals.GetBarLengthAt(tick, m_crotchet);
                    group = BeamGroupLength(globals.GetBeatLengthAt(tick, m_crotchet), barLength, m_crotchet);
                }
                const int span = ByCrotchet(value, group, m_crotchet) ? m_crotchet : group;
                groupEnd = span > 0 ? std::min(barStart + barLength, barStart + ((tick - barStart) / span + 1) * span)
                                    : tick + 1;
            }
            for (auto made = first; made != end; ++made) run.push_back((*made)->note);
            ++chords;
            runEnd = tick + value;
            lastValue = value;
            lastKeys = keys;
        }
        for (auto made = first; made != end; ++made)
            soundingUntil = std::max(soundingUntil, tick + (*made)->note->GetDuration());
        first = end;
    }
    beam(std::nullopt);
}

int MidiFile::SoundingEnd(const MadeNote& made) const {
    const int released = made.tick + made.note->GetDuration();
    const int channel = made.track->GetChannel();
    // The last change before the key is let go, and the lift after it.
    auto after = std::lower_bound(m_pedalChanges.begin(), m_pedalChanges.end(), std::pair(channel, released),
                                  [](const PedalChange& change, const std::pair<int, int>& at) {
                                      return std::pair(change.channel, change.tick) < at;
                                  });
    if (after == m_pedalChanges.begin() || std::prev(after)->channel != channel || !std::prev(after)->down)
        return released;
    while (after != m_pedalChanges.end() && after->channel == channel && after->down) ++after;
    // A pedal never lifted holds a bar or so, not the rest of the piece.
    const int longest = released + kLongestPedalHold * m_crotchet;
    return after != m_pedalChanges.end() && after->channel == channel ? std::min(after->tick, longest) : longest;
}

void MidiFile::RespellByHarmony() {
    const auto* keySigs = m_song ? m_song->GetKeySigList() : nullptr;
    if (!keySigs) return;
    std::stable_sort(m_pedalChanges.begin(), m_pedalChanges.end(), [](const PedalChange& a, const PedalChange& b) {
        return std::pair(a.channel, a.tick) < std::pair(b.channel, b.tick);
    });
    // The file's pitched notes sound together as one part, its drums aside; a line is a track's
    // notes on one stave.
    std::map<std::pair<const Track*, const Stave*>, int> lines;
    std::pair<const Track*, const Stave*> lastLine{};
    int lineIndex = -1;
    // A file in one key, or without a note off it, has nothing to spell: its keys of the scale
    // sound among their own.
    if (std::none_of(m_madeNotes.begin(), m_madeNotes.end(),
                     [](const MadeNote& made) { return IsWrittenAccidental(made.sign); }))
        return;
    // The key of the last stave asked, and the ticks it holds for: a track's notes come in runs.
    struct KeySpan {
        const Stave* stave = nullptr;
        int from = 0;
        int to = 0;
        KeyRecord key;
    } keySpan;
    auto keyAt = [&](const MadeNote& made) {
        if (keySpan.stave != made.stave || made.tick < keySpan.from || made.tick >= keySpan.to) {
            const auto stave = made.note->GetStave();
            const KeySigInfo inForce = keySigs->GetKeySigInfoAt(made.tick, stave);
            const KeySigInfo next = keySigs->GetNextKeySigInfo(made.tick, stave);
            keySpan = {made.stave, inForce.valid ? inForce.tick : INT_MIN, next.valid ? next.tick : INT_MAX,
                       keySigs->GetKeyAt(made.tick, stave)};
        }
        return keySpan.key;
    };
    // The stave of the last note and the bar it lies in, as far as known: a track's notes come
    // in time order.
    std::unordered_map<const Stave*, int> staves;
    const Stave* lastStave = nullptr;
    int staveIndex = -1;
    int bar = 0;
    int barStart = INT_MAX;
    int barEnd = INT_MIN;
    const auto* globals = m_song->GetGlobalList();
    if (!globals) return;
    std::vector<SpeltNote> notes;
    std::vector<MadeNote*> spelt;
    notes.reserve(m_madeNotes.size());
    spelt.reserve(m_madeNotes.size());
    for (MadeNote& made : m_madeNotes) {
        if (made.note->GetHeadKind() == Note::kDrumHead || !made.track) continue;
        // A track's notes come in long runs.
        if (const std::pair line{made.track, made.stave}; line != lastLine || lineIndex < 0) {
            lineIndex = lines.try_emplace(line, static_cast<int>(lines.size())).first->second;
            lastLine = line;
        }
        if (made.stave != lastStave) {
            staveIndex = staves.try_emplace(made.stave, static_cast<int>(staves.size())).first->second;
            lastStave = made.stave;
        }
        if (made.tick < barStart || made.tick >= barEnd) {
            bar = m_bars.BarOf(*globals, made.tick, m_crotchet, &barEnd);
            barStart = made.tick;
        }
        notes.push_back({made.tick, SoundingEnd(made), made.pitch, 0, lineIndex, staveIndex, bar, keyAt(made),
                         {made.tone, made.sign}});
        spelt.push_back(&made);
    }
    const auto spellings = SpellByHarmony(notes, m_crotchet / kStruckTogetherPerCrotchet);
    for (std::size_t i = 0; i < spelt.size(); ++i) {
        MadeNote& made = *spelt[i];
        const ToneAndSharpOrFlat& spelling = spellings[i];
        if (spelling.tone == made.tone && spelling.sharpOrFlat == made.sign) continue;
        if (!m_toneRange.Holds(static_cast<std::int16_t>(spelling.tone))) continue;
        // A new step files a listed note anew in the list that owns it.
        const auto keep = made.note->IsInSongList() ? made.note->GetSelf() : nullptr;
        made.note->SetToneAndSharpOrFlat(spelling);
        made.tone = spelling.tone;
        made.sign = spelling.sharpOrFlat;
    }
}

// The rule of notes written by hand: a note without a sign of its own takes the sign written
// last before it on its step in the bar, else the key's. So a note that the signs before it
// would put on another pitch is given the sign of its own pitch, drawn; one they put on its
// pitch keeps their sign, unseen, so that its pitch needs no other note. Notes of one tick
// that want different pitches of one step each draw their sign. A merge weighs the song's own
// notes of the stave the same way, each at the pitch it sounded before the merge.
void MidiFile::DecideDrawnSigns(bool songsOwn, const std::vector<MadeNote>& madeNotes) {
    if (madeNotes.empty() || !m_song) return;
    const auto* globals = m_song->GetGlobalList();
    const auto* keySigs = m_song->GetKeySigList();
    if (!globals || !keySigs) return;
    // A song's notes lie on few staves, in long runs.
    std::vector<StaveNotes> staves;
    std::unordered_map<const Stave*, std::size_t> staveIndex;
    StaveNotes* last = nullptr;
    auto gather = [&](const MadeNote& made) {
        if (!last || last->stave != made.stave) {
            const auto [found, added] = staveIndex.try_emplace(made.stave, staves.size());
            if (added) staves.push_back(StaveNotes{made.stave, {}});
            last = &staves[found->second];
        }
        last->notes.push_back(made);
        last->lowestTone = std::min(last->lowestTone, made.tone);
        last->highestTone = std::max(last->highestTone, made.tone);
    };
    if (songsOwn) {
        for (const auto& [key, entry] : *m_song->GetNoteList()) {
            if (entry->GetObjectType() != Note::ObjectType) continue;
            auto* note = dynamic_cast<Note*>(entry.get());
            if (!note) continue;
            const auto stave = note->GetStave();
            const Track* track = note->GetTrack().get();
            // This import's notes sound their key's spelling; the song's own get their pitch
            // in the walk, from the signs of the song's own notes before them.
            const int pitch = m_madeTracks.contains(track)
                                  ? KeySpelling::ToneToPitch(keySigs->GetKeyAt(note->GetTick(), stave),
                                                             {note->GetTone(), note->GetSharpOrFlat()})
                                  : kUnknownPitch;
            gather({note, stave.get(), track, note->GetTick(), note->GetTone(), note->GetSharpOrFlat(),
                    note->GetShowAccidental(), pitch});
        }
    } else {
        for (const MadeNote& made : madeNotes) gather(made);
    }
    std::vector<MadeNote*> chord;
    // The sign written last on each step in the bar by any note, and by the song's own notes.
    std::vector<WrittenSign> written;
    std::vector<WrittenSign> songsSigns;
    for (auto& [stave, notes, lowest, highest] : staves) {
        // The list files ticks beyond its key's range out of order, and the notes of a track
        // come as they end.
        auto byTick = [](const MadeNote& a, const MadeNote& b) { return a.tick < b.tick; };
        if (!std::is_sorted(notes.begin(), notes.end(), byTick)) std::stable_sort(notes.begin(), notes.end(), byTick);
        const auto steps = static_cast<std::size_t>(highest - lowest + 1);
        written.assign(steps, WrittenSign{});
        songsSigns.assign(songsOwn ? steps : 0, WrittenSign{});
        auto at = [low = lowest](std::vector<WrittenSign>& signs, int tone) -> WrittenSign& {
            return signs[static_cast<std::size_t>(tone - low)];
        };
        int bar = -1;
        int barEnd = INT_MIN;
        for (auto first = notes.begin(); first != notes.end();) {
            const int tick = first->tick;
            auto end = first;
            while (end != notes.end() && end->tick == tick) ++end;
            if (tick >= barEnd) bar = m_bars.BarOf(*globals, tick, m_crotchet, &barEnd);
            chord.clear();
            for (auto note = first; note != end; ++note) chord.push_back(&*note);
            first = end;
            // Only a step that a sign before it in the bar reaches, or that two notes of the
            // tick share, has anything to decide.
            const bool weigh = std::any_of(chord.begin(), chord.end(), [&](const MadeNote* note) {
                return at(written, note->tone).bar == bar ||
                       std::count_if(chord.begin(), chord.end(),
                                     [&](const MadeNote* other) { return other->tone == note->tone; }) > 1;
            });
            if (weigh) {
                std::optional<KeyRecord> key;
                for (MadeNote* note : chord) {
                    if (note->pitch != kUnknownPitch) continue;
                    const WrittenSign carried = at(songsSigns, note->tone);
                    int sign = note->sign;
                    if (sign == kNoAccidentalKind && carried.bar == bar) sign = carried.sign;
                    if (sign == kNoAccidentalKind && !key) key = keySigs->GetKeyAt(tick, note->note->GetStave());
                    note->pitch = KeySpelling::ToneToPitch(key.value_or(KeyRecord{}), {note->tone, sign});
                }
            }
            // The song's own signs as they stood, for the pitch of its later notes.
            if (songsOwn)
                for (const MadeNote* note : chord)
                    if (!m_madeTracks.contains(note->track) && note->sign != kNoAccidentalKind)
                        at(songsSigns, note->tone) = {bar, note->sign};
            if (!weigh) {
                for (const MadeNote* note : chord)
                    if (note->sign != kNoAccidentalKind) at(written, note->tone) = {bar, note->sign};
                continue;
            }
            auto clashes = [&](const MadeNote* note) {
                return std::any_of(chord.begin(), chord.end(), [&](const MadeNote* other) {
                    return other->tone == note->tone && other->pitch != note->pitch;
                });
            };
            for (MadeNote* note : chord) {
                const WrittenSign before = at(written, note->tone);
                const bool carried = before.bar == bar;
                // A carried sign is never the key's, so its pitch needs no key.
                if (!clashes(note) && carried && before.sign != kTwoSigns &&
                    KeySpelling::ToneToPitch(KeyRecord{}, {note->tone, before.sign}) == note->pitch) {
                    SetSign(*note, before.sign, false);
                } else if (carried || clashes(note)) {
                    SetSign(*note, SignOfPitch(note->tone, note->sign, note->pitch), true);
                }
                if (note->sign != kNoAccidentalKind) at(written, note->tone) = {bar, note->sign};
            }
            // After two pitches of a step struck together the next note of the step says which.
            for (const MadeNote* note : chord)
                if (clashes(note)) at(written, note->tone) = {bar, kTwoSigns};
        }
    }
}

}  // namespace zt::io
