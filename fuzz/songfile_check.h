#pragma once
// What the song-file reader must hold to for any input, shared by the fuzz target and the
// table test of the inputs it found: reading never crashes or hangs; whatever the reader
// accepts, the writer writes so that the reader accepts it again, twice over, losing nothing
// and making the same objects;
// a merge of the same bytes into what was read does no harm.
//
// The quick check stops after the first read back: a crash, a leak, or a written file that reads
// back as other objects or with losses. It is what the fast fuzz run asks of each input; the
// full check (the whole-file pass, a file run alone, the tests) adds the merge and the second
// and third writes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/font.h"
#include "core/iconfig.h"
#include "core/ipagesize.h"
#include "core/iundo.h"
#include "core/notifier.h"
#include "io/loadcounts.h"
#include "io/zt2file.h"

namespace zt::fuzz {

enum class CheckDepth { Quick, Full };

struct SongFileCheck {
    std::string failure;  // empty when the input passed
    bool loaded = false;
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> rewritten;
    std::vector<std::uint8_t> writtenThird;
};

// A context as the program has it after start-up, with default settings.
inline std::unique_ptr<Context> MakeCheckContext() {
    auto notifier = std::make_unique<Notifier>();
    auto config = MakeConfig(notifier.get());
    return std::make_unique<Context>(std::move(notifier), config);
}

// What reading, writing, merging and undoing a song change in its context besides the song:
// the song's texts and layout values, the fonts, the page, the pitch limits and the
// definitions a file's symbols and guitar chords add. Taken from a new context, it puts
// one back.
struct SongState {
    explicit SongState(const Context& context)
        : texts{context.GetSongTitle(),   context.GetComposer(),    context.GetUserString1(),
                context.GetUserString2(), context.GetUserString3(), context.GetCopyright()},
          width(context.GetWidth()),
          staveSize(context.GetStaveSize()),
          ticksPerDivision(context.GetTicksPerDivision()),
          staveTitlePosition(context.GetStaveTitlePosition()),
          pageCount(context.GetPageCount()),
          horizontalScale(context.GetHorizontalScale()),
          crotchetDuration(context.GetCrotchetDuration()),
          currentLowestPitch(context.GetCurrentLowestPitch()),
          toneRange(context.GetNoteToneRange()),
          zoom(context.GetZoom()),
          songFilePath(context.GetSongFilePath()),
          staveTitleFont(static_cast<const Font&>(*context.GetStaveTitleFont())),
          guitarTabFont(context.GetGuitarTabFont()),
          currentFont(context.GetCurrentFont()),
          paperSize(context.GetPageSize()->GetPaperSize()),
          margins(context.GetPageSize()->GetMargins()),
          supportLists(context.GetSupportLists()),
          operationNumber(context.GetUndoManager()->GetOperationNumber()) {}

    void PutBack(Context& context) const {
        context.SetSong(nullptr);
        IUndoManager& undo = *context.GetUndoManager();
        undo.GetUndo().ClearUndoList();
        undo.GetUndo().ClearRedoList();
        undo.ResetGroup();
        undo.SetBusy(false);
        undo.SetOperationNumber(operationNumber);
        context.SetSongTitle(texts[0]);
        context.SetComposer(texts[1]);
        context.SetUserString1(texts[2]);
        context.SetUserString2(texts[3]);
        context.SetUserString3(texts[4]);
        context.SetCopyright(texts[5]);
        context.SetWidth(width);
        context.SetStaveSize(staveSize);
        context.SetTicksPerDivision(ticksPerDivision);
        context.SetStaveTitlePosition(staveTitlePosition);
        context.SetPageCount(pageCount);
        context.SetHorizontalScale(horizontalScale);
        context.SetCrotchetDuration(crotchetDuration);
        context.SetCurrentLowestPitch(currentLowestPitch);
        context.SetNoteToneRange(toneRange);
        context.SetZoom(zoom);
        context.SetSongFilePath(songFilePath);
        context.SetStaveTitleFont(&staveTitleFont);
        context.SetGuitarTabFont(guitarTabFont);
        context.SetCurrentFont(currentFont);
        // A new page size holds the page-setup flags as made; the sizes as the context had them.
        context.ResetPageSize();
        context.GetPageSize()->SetPaperSize(paperSize);
        context.GetPageSize()->SetMargins(margins);
        context.GetSupportLists() = supportLists;
    }

    std::array<std::string, 6> texts;
    int width;
    int staveSize;
    int ticksPerDivision;
    int staveTitlePosition;
    int pageCount;
    int horizontalScale;
    int crotchetDuration;
    int currentLowestPitch;
    NoteToneRange toneRange;
    double zoom;
    std::filesystem::path songFilePath;
    Font staveTitleFont;
    LOGFONTA guitarTabFont;
    LOGFONTA currentFont;
    owl::TSize paperSize;
    owl::TRect margins;
    SupportLists supportLists;
    int operationNumber;
};

// One context for every step of the checks of a process. Making a context reads every setting
// and writes them back as it goes: made afresh for each step, that was a third of a check's time.
// Each step gets it back as it was made, so that an input checked after thousands of others
// is checked as it would be alone, and a finding fails again when run by itself.
class CheckContext {
public:
    CheckContext() : m_context(MakeCheckContext()), m_made(*m_context) {}

    // The context as it was made, with no song.
    Context& Fresh() {
        PutBack();
        return *m_context;
    }
    void PutBack() { m_made.PutBack(*m_context); }

    // Puts the context back as made when a check ends. What one input made must be gone before
    // the next: libFuzzer takes memory kept from one input to the next for a leak, and looks
    // for it at great cost.
    struct PutBackAtEnd {
        CheckContext& context;
        ~PutBackAtEnd() { context.PutBack(); }
    };

private:
    std::unique_ptr<Context> m_context;
    SongState m_made;
};

// The kinds whose counts differ, " Beam 3 -> 2" for each, to tell a finding's fault at once.
inline std::string DescribeCountChanges(const std::map<std::string, int>& before,
                                        const std::map<std::string, int>& after) {
    std::map<std::string, std::pair<int, int>> both;
    for (const auto& [kind, count] : before) both[kind].first = count;
    for (const auto& [kind, count] : after) both[kind].second = count;
    std::string text;
    for (const auto& [kind, counts] : both)
        if (counts.first != counts.second)
            text += " " + kind + " " + std::to_string(counts.first) + " -> " + std::to_string(counts.second);
    return text;
}

// Whether the bytes read as a song.
inline bool ReadsBack(std::span<const std::uint8_t> bytes, CheckContext& context) {
    io::ZT2File file(&context.Fresh(), "Zentavo");
    return file.LoadBytes(bytes, 0, 0, false, false, nullptr).success;
}

// The file written from the context's song read from the bytes; none when they are not read.
inline std::optional<std::vector<std::uint8_t>> ReadAndWrite(std::span<const std::uint8_t> bytes,
                                                             CheckContext& context) {
    io::ZT2File file(&context.Fresh(), "Zentavo");
    if (!file.LoadBytes(bytes, 0, 0, false, false, nullptr).success) return std::nullopt;
    return file.SaveBytes(0, io::ZT2File::kSaveRevision, true, nullptr);
}

inline SongFileCheck CheckSongFile(std::span<const std::uint8_t> input, CheckContext& context,
                                   CheckDepth depth = CheckDepth::Full) {
    const CheckContext::PutBackAtEnd putBack{context};
    SongFileCheck check;
    io::ZT2File file(&context.Fresh(), "Zentavo");
    const auto loaded = file.LoadBytes(input, 0, 0, false, false, nullptr);
    check.loaded = loaded.success;
    if (!check.loaded) return check;

    auto written = file.SaveBytes(0, io::ZT2File::kSaveRevision, true, nullptr);
    if (!written) {
        check.failure = "a song that was read cannot be written";
        return check;
    }
    check.written = *written;
    if (depth == CheckDepth::Full) (void)file.LoadBytes(input, 0, 240, false, true, nullptr);

    // What the first read made, the written file makes again; what it left out stays out.
    io::ZT2File reader(&context.Fresh(), "Zentavo");
    const auto readAgain = reader.LoadBytes(check.written, 0, 0, false, false, nullptr);
    if (readAgain.counts != loaded.counts) {
        check.failure = "the file read back makes other objects than were read:" +
                        DescribeCountChanges(loaded.counts, readAgain.counts);
        return check;
    }
    // The writer writes only what the reader takes: a file it wrote loses nothing.
    if (!readAgain.losses.empty()) {
        check.failure = "the file read back leaves out " + io::DescribeLosses(readAgain.losses);
        return check;
    }
    if (!readAgain.success) {
        check.failure = "the written file cannot be read";
        return check;
    }
    if (depth == CheckDepth::Quick) return check;

    // Read back, the song writes a file of the same size: nothing lost, nothing made up.
    // The bytes may differ in the order of the connector records, which follows the order in
    // which their notes attach them and the list keys they had then.
    auto sameSize = [&check](const std::vector<std::uint8_t>& previous, const std::vector<std::uint8_t>& next) {
        if (next.size() == previous.size()) return true;
        check.failure = "the file read back writes more or fewer bytes";
        return false;
    };
    auto rewritten = reader.SaveBytes(0, io::ZT2File::kSaveRevision, true, nullptr);
    if (!rewritten) {
        check.failure = "a song that was read cannot be written";
        return check;
    }
    check.rewritten = *rewritten;
    if (!sameSize(check.written, check.rewritten)) return check;
    auto third = ReadAndWrite(check.rewritten, context);
    if (!third) {
        check.failure = "the written file cannot be read";
        return check;
    }
    check.writtenThird = *third;
    (void)sameSize(check.rewritten, check.writtenThird);
    return check;
}

// The check with a context of its own, as a finding runs alone.
inline SongFileCheck CheckSongFile(std::span<const std::uint8_t> input, CheckDepth depth = CheckDepth::Full) {
    CheckContext context;
    return CheckSongFile(input, context, depth);
}

}  // namespace zt::fuzz
