#pragma once
// The collision check of laid-out pages: every page of a song drawn as it prints, each display
// object's ink measured (glyph outlines at their size, lines as their ends and width), and the
// pairs of symbols whose ink overlaps counted by kind.
//
// Every pair of inked symbols that a reader sees touching counts, however little they overlap;
// only parts of one sign that are meant to touch are left out:
//   - a stem with the heads of its own chord (same note, or same stave and tick, or a head
//     whose side the stem stands at, as a beam's stems do; a beam of one chord is that chord's
//     stem and flag), and stems, flags and beams with each other (a beam meets its stems, a
//     flag its stem);
//   - the heads of one chord touching as engraved heads do (a third above another, a second
//     beside it: by no more than kChordHeadTouch), and the dots of one chord in their column;
//   - marks of one display object among themselves (the accidentals of one key signature), and
//     the parts of one region or guitar chord (an ottava's number and its line, a diagram and
//     its name);
//   - a tie, slur or tuplet bracket with the heads of the chords at its two ends (it starts
//     and ends at them), a slur or bracket also with the stems at its ends (it may start at a
//     stem's tip), and any of them with the lines of the staves (bar and ledger lines), which
//     it crosses as the stave lines themselves;
//   - a chord's ledger lines with its own heads and accidentals, and a ledger line or bar line
//     with what is not a head, accidental, dot, rest or a mark against everything.
// Ornaments, articulations, fermatas, symbols, regions (their lines and texts), guitar chords,
// stave names and words count against everything; stave lines are not symbols. Ink beyond the
// page's printable area (the sheet less the 5 mm that printers leave blank) counts once for each symbol.
// Heads of a second stacked on each other do count; only a unison of two heads that look
// alike (the same glyph at the same place) prints as one head and does not. Each kind's figure
// is the number of colliding pairs that a symbol of that kind takes part in, so a pair of two
// kinds shows in both and a pair of one kind once.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zt {
class IContext;
}

namespace zt::layoutcheck {

enum class SymbolKind {
    Head,
    Accidental,
    Rest,
    Dot,
    StemOrBeam,
    Lyric,
    Dynamic,
    Text,
    ClefOrSignature,
    Curve,
    LedgerLine,
    BarLine,
    Ornament,  // ornaments other than rests and dynamics, articulations, fermatas, symbols, jumps
    Region,
    GuitarChord,
    StaveName,
    Outside,  // the part of the sheet beyond the printable area
};
inline constexpr int kSymbolKinds = 17;
// The kind's name as the report prints it ("heads", "stems+beams", ...).
const char* KindName(SymbolKind kind);

// Page units (1/50 mm) by which two inks must overlap to collide: a trace of rounding (0.01 mm),
// which no reader sees.
inline constexpr double kTouchTolerance = 0.5;

// Page units by which heads of one chord may overlap, as engraved heads do: those of a third
// overlap by a tenth of a spacing (2 mm), those of a second set beside each other by a trace;
// those of a second stacked on each other overlap by half.
inline constexpr double kChordHeadTouch = 15;

struct Point {
    double x = 0;
    double y = 0;
};

// One symbol of a page: its ink as a convex outline in page units, and whom it belongs to.
struct Symbol {
    SymbolKind kind = SymbolKind::Head;
    std::vector<Point> outline;
    // A bent shape (a tie or slur) as the convex pieces of its ink, when it has them: its
    // outline then only bounds it.
    std::vector<std::vector<Point>> pieces;
    int entry = 0;      // the display object that drew it (its place in the page's list)
    int objectId = -1;  // the song object (-1: none)
    int staveIndex = -1;
    std::string stave;
    int tick = 0;
    int displayKind = 0;
    std::string text;  // a text's characters (music-font codes for symbols)
    bool line = false;  // drawn as a line (a stem)
    // A tie's, slur's or tuplet's end chords, by stave and tick, and whether it is a tie.
    std::vector<std::pair<int, int>> ends;
    bool tie = false;

    [[nodiscard]] double Left() const;
    [[nodiscard]] double Top() const;
    [[nodiscard]] double Right() const;
    [[nodiscard]] double Bottom() const;
};

struct Collision {
    int page = 0;
    Symbol first;
    Symbol second;
};

// Whether the two symbols' inks overlap by more than the tolerance (convex outlines).
bool InksOverlap(const Symbol& a, const Symbol& b, double tolerance = kTouchTolerance);
// Whether the pair is one that counts, by the rules above (ink aside).
bool PairCounts(const Symbol& a, const Symbol& b);
// The overlap beyond which the two symbols' inks collide.
double ToleranceBetween(const Symbol& a, const Symbol& b);
// The counted pairs among one page's symbols.
std::vector<Collision> FindCollisions(const std::vector<Symbol>& symbols, int page);
// The symbols whose ink reaches beyond the printable area (page units), each paired with a
// symbol of the kind Outside that stands for the area.
std::vector<Collision> FindInkOutside(const std::vector<Symbol>& symbols, double left, double top, double right,
                                      double bottom, int page);

// The share of a page's room for music (between its top and bottom margins, page units) left
// blank under the lowest ink of its symbols: all of it on a page without any.
double BlankShareBelow(const std::vector<Symbol>& symbols, double top, double bottom);
// A page that is not the song's last yet is left blank for more than this share under its music
// looks unfinished: engravers fill it, spreading or splitting its system.
inline constexpr double kMostBlankShare = 1.0 / 3;

struct FileReport {
    std::string name;
    int pages = 0;
    int firstPageStaves = 0;  // the different staves that page 1 shows
    // Each page's blank share under its music, and how many pages before the song's last ones
    // (the pages of its last bars, one for each block of staves) leave more than kMostBlankShare.
    std::vector<double> blankShares;
    int blankPages = 0;
    std::array<int, kSymbolKinds> byKind{};
    int total = 0;
    std::vector<Collision> pairs;  // kept when asked for

    [[nodiscard]] int Count(SymbolKind kind) const { return byKind[static_cast<int>(kind)]; }
};

// The symbols of one page of the context's song, laid out and drawn as the page prints.
std::vector<Symbol> PageSymbols(IContext& context, int page);
// The different staves that the page window's page shows.
int StavesShown(IContext& context);
// Every page of the context's song (its page window must exist).
FileReport CheckSong(IContext& context, const std::string& name, bool keepPairs);
// Where pictures of the first pages go, to look at them: NAME-PAGE.png at 80 dots to the inch
// unless told (a closer look at a crowded bar wants 200 or more).
struct Pictures {
    std::filesystem::path folder;  // none when empty
    int pages = 0;
    int dotsPerInch = 80;
};
// Writes the picture of each of the first pages of the context's song as it prints.
void WritePagePictures(IContext& context, const std::string& name, const Pictures& pictures);
// Auto Layout on the whole song at its default steps, as one operation, then nothing selected.
void RunAutoLayout(IContext& context);

// What else looks at the song: as it was opened (before Auto Layout), and once checked.
struct SongLooks {
    std::function<void(IContext&)> opened;
    std::function<void(IContext&)> checked;
};

// Opens the song or MIDI file in a main window of its own, as File > Open does (a ".midi" file
// through a ".mid" copy in the scratch folder), runs Auto Layout when asked, and checks every
// page; nothing when the file could not be opened. The window classes must be installed.
std::optional<FileReport> CheckSongFile(const std::filesystem::path& file, const std::filesystem::path& scratch,
                                        bool autoLayout, bool keepPairs, const Pictures& pictures = {},
                                        const SongLooks& looks = {});

// The report's lines: one per file, and a pair per line when they were kept.
std::string FormatReport(const FileReport& report);
std::string FormatPair(const Collision& pair);
// A line for each page counted in blankPages: "  page N: blank P %".
std::vector<std::string> ListBlankPages(const FileReport& report);

}  // namespace zt::layoutcheck
