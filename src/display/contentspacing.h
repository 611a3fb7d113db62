#pragma once
// How wide the stretches of a bar are drawn, from what the bar holds on the shown staves: each
// stretch between two note or rest starts gets room after its length against the bar's common
// shortest stretch (the shortest half a beat's width, each doubling of length 60% of that more,
// a shorter one less in proportion, as engravers space), never less than a head and a gap, with
// room added for the accidentals before a head and for the second head of a chord with a
// second. Then the stretches widen where a stave's flags or dots would reach its next start, and
// where the lyric syllables of one row would come closer than a gap (also in a bar that holds
// syllables alone). Time that no note or rest of the shown staves fills (a bar written only in
// part) is spaced as if its beats held a note each, so that a click on a later beat lands where
// that beat's note will stand. A bar that holds nothing keeps the even division spacing the line
// gives it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

class ISong;
class Lyric;
class Note;
class Stave;

namespace zt {
class IContext;
class IPersistable;
}

class ContentSpacing {
public:
    struct Metrics {
        int crotchetTicks = 240;
        int staveSpacing = 100;  // s, page units
        int headWidth = 130;     // w, page units
    };

    ContentSpacing(const zt::IContext& context, const ISong& song);
    // Without a song: the starts are given by AddStart, for the layout's own checks.
    explicit ContentSpacing(const Metrics& metrics) : m_metrics(metrics) {}

    // The room the line gives before and after each bar line (page units): a syllable may reach
    // into it, half the gap between syllables short of the bar line.
    void SetBarLineRoom(int before, int after) {
        m_roomBeforeBar = before;
        m_roomAfterBar = after;
    }

    // How far the ink of the bar line that closes the bar reaches left of the bar line's x (page
    // units): a final, double or repeat bar line stands partly in the room before it, and the
    // last notes' flags, dots and syllables keep their air from that ink.
    void SetClosingBarInk(int left) { m_closingBarInk = std::max(0, left); }

    // The share of each stretch's air (its room beyond what keeps its ink apart) that the bars
    // keep: a line squeezes its bars alike so that one more bar shares it (1: all of it).
    void SetAirKept(double share) { m_airKept = std::clamp(share, 0.0, 1.0); }

    // Gathers what the bar from start to end holds and spaces it with the beat width (page
    // units per crotchet).
    void StartBar(int start, int end, double beatWidth);
    // The length of the bar's beats (ticks; 0: the time the starts leave unfilled is not
    // spaced by beats). StartBar sets it from the time signature in force.
    void SetBeatTicks(int ticks) { m_beatTicks = std::max(0, ticks); }
    // What a note or rest start holds on one stave: the accidental columns before its heads,
    // whether its chord holds a second, how far right of the tick its ink reaches (its flag and
    // dots; a head's half width at the least) and between which stave steps that ink lies,
    // between which steps its left side (heads, a downward stem, accidentals) lies, and between
    // which steps an upward stem rises at its heads' right side. The ink of one stave keeps
    // clear of every later start of that stave where the two meet in height.
    static constexpr int kAnyStep = -(1 << 20);
    struct StartInk {
        int accidentalColumns = 0;
        bool second = false;
        // A second in a chord with its stem down: the head across the stem stands left of it.
        bool secondLeft = false;
        int reach = 0;
        // The stave's number: its place in the page order.
        int stave = 0;
        int reachLow = kAnyStep;
        int reachHigh = -kAnyStep;
        int leftLow = kAnyStep;
        int leftHigh = -kAnyStep;
        // No upward stem unless set: the range is empty.
        int stemLow = 0;
        int stemHigh = -1;
        // The heads' steps, and those of the ledger lines over and under the stave, which
        // reach a spacing either side of their heads' middle (empty unless set).
        int headLow = 0;
        int headHigh = -1;
        // How far the widest head reaches past a black head on either side (a semibreve's or a
        // breve's; 0 for black heads).
        int headSpread = 0;
        int ledgersOverLow = 0;
        int ledgersOverHigh = -1;
        int ledgersUnderLow = 0;
        int ledgersUnderHigh = -1;
        // A tie leaves past this chord's upward stem, or comes to a head beside its downward
        // stem: it runs between the two chords, clear of the stem, and needs room there.
        bool tieLeavesPastStem = false;
        bool tieComesBeforeStem = false;
        // How far the grace notes before the heads reach left of the heads' left side (page
        // units): their own heads and signs, set their offset before the start.
        int graceRoom = 0;
        // The tick at which the start's longest note or rest ends; -1: it fills the time to the
        // next start.
        int end = -1;
        // A rest stands here: its glyph is drawn from the tick rightwards at whatever height
        // clears the notes, so it meets the next start's heads and ledger lines at any step.
        bool rest = false;
    };
    // Without a song, the bar is filled by hand.
    void BeginBar(int start, int end);
    void AddStart(int tick, const StartInk& ink);
    void AddStart(int tick, int accidentalColumns, bool second);
    // A lyric syllable at the tick, in a row (one row per stave and height), its ink from left
    // to right of the tick's x (page units, left below right).
    void AddSyllable(int tick, std::uintptr_t row, int left, int right);
    void FinishBar(double beatWidth);
    // A bar wider than the room (page units after the lead) gives up the room its stretches
    // have beyond what keeps their ink apart, in proportion, before the line squeezes it whole:
    // a line of one dense bar squeezes its air, not its notes into each other.
    void FitWidth(double most);

    [[nodiscard]] bool HasContent() const { return !m_points.empty(); }
    // The room before the bar's first division for the accidentals of a note at its start.
    [[nodiscard]] int Lead() const { return m_lead; }
    // The distance of the tick from the bar's start, after the lead (0 at the start, the
    // bar's whole width at its end); ticks between two starts share their stretch evenly, and
    // those after the last start its stretch with the room the line gives before the bar line.
    [[nodiscard]] double OffsetOf(int tick) const;
    // The first start after the tick in the bar (its end at the last; none: INT_MAX), so that
    // the line gives each start its own mark.
    [[nodiscard]] int NextStartAfter(int tick) const;
    // The bar's whole width after the lead.
    [[nodiscard]] double Width() const { return m_points.empty() ? 0 : m_points.back().x; }
    // The bar's air at the beat width: the room its stretches have beyond what keeps their ink
    // apart, which a squeezed line may take from it.
    [[nodiscard]] double Air() const { return m_air; }

    // Whether the bars are spaced for the object's start: a note or a rest.
    [[nodiscard]] static bool SpacesFor(const zt::IPersistable& entry);

    // The ink of a note right of its tick's x (page units): its head, its stem's flag when it
    // stands up unbeamed, and its dots.
    [[nodiscard]] static int NoteReach(const Metrics& metrics, bool flagUp, int dots, bool whole);

private:
    struct Start {
        int tick = 0;
        StartInk ink;
    };
    struct Point {
        int tick = 0;
        double x = 0;
    };
    struct Syllable {
        int tick = 0;
        std::uintptr_t row = 0;
        int left = 0;
        int right = 0;
    };
    // What a bar holds at one start on one stave, gathered note by note.
    struct Chord {
        int accidentals = 0;
        int reach = 0;
        bool rest = false;
        bool flagUp = false;
        bool flagToHead = false;
        bool dots = false;
        // The most dots of a note of the chord, and how far right its upper voice stands.
        int mostDots = 0;
        int shift = 0;
        // The steps of the heads set right beside the other voice's, with their stems' reach.
        std::vector<std::pair<int, int>> shifted;
        bool stemUp = false;
        bool stemDown = false;
        bool tailUp = false;
        // The tied heads, their steps and whether the tie curves over them, leaving or coming.
        std::vector<std::pair<int, bool>> tiesLeaving;
        std::vector<std::pair<int, bool>> tiesComing;
        int stemSteps = 0;
        int headSpread = 0;
        std::vector<int> steps;
        std::vector<int> downSteps;
        // How far left of the heads the grace notes before them reach, and their steps.
        int graceRoom = 0;
        int graceLow = 0;
        int graceHigh = -1;
        // Where the chord's longest note or rest ends.
        int end = -1;
    };
    // Where a start's chord is: its tick, its stave's number and the stave. Ordered by the
    // stave's number, not its address: the order starts are added in widens the stretches
    // differently, and an address orders staves differently in every process.
    using ChordKey = std::tuple<int, int, const Stave*>;
    // The chords of the bar gathered, in the order of their keys. Kept from bar to bar with
    // their lists' room, so that gathering a bar does not allocate for each start; a copy of
    // the spacing starts with none.
    class Chords {
    public:
        Chords() = default;
        Chords(const Chords&) {}
        Chords& operator=(const Chords&) { return *this; }
        void Clear() {
            m_keys.clear();
            m_used = 0;
        }
        // The chord at the key, a new one when none is there yet.
        Chord& At(const ChordKey& key);
        Chord& Get(std::size_t index) { return m_pool[index]; }
        [[nodiscard]] const std::vector<std::pair<ChordKey, std::size_t>>& Keys() const { return m_keys; }

    private:
        std::vector<std::pair<ChordKey, std::size_t>> m_keys;
        std::vector<Chord> m_pool;
        std::size_t m_used = 0;
    };
    void Gather(int start, int end);
    void GatherSyllable(const Lyric& lyric);
    // Widens a start's grace room, and its grace notes' steps (low above high: none yet), by a
    // grace note of it, with or without its sign.
    void GatherGrace(int& room, int& low, int& high, const Note& grace, bool sign) const;
    [[nodiscard]] std::vector<Start> MergedStarts() const;
    // The merged starts with a start of no ink added where the time the others leave unfilled
    // ends, and on each beat of that time.
    [[nodiscard]] std::vector<Start> WithBeatsOfEmptyTime(const std::vector<Start>& merged) const;
    // The bar's first beat at or after the tick (from the bar's start).
    [[nodiscard]] int BeatAtOrAfter(int tick) const;
    // The merged starts, led by the bar's start; sets the lead for its accidentals.
    [[nodiscard]] std::vector<Start> SpacedStarts();
    // The stretches' widths at the beat width (0: the least that keeps the ink apart).
    [[nodiscard]] std::vector<double> WidthsFor(const std::vector<Start>& merged, double beatWidth);
    void SetPoints(const std::vector<Start>& merged, const std::vector<double>& widths);
    [[nodiscard]] static int CommonShortest(const std::vector<Start>& starts, int end);
    [[nodiscard]] double StretchWidth(int ticks, int shortest, double beatWidth) const;
    [[nodiscard]] int RoomBefore(const Start& start) const;
    // Widens the stretches so that each stave's flags and dots keep clear of its later starts.
    void MakeRoomForInk(std::vector<double>& widths, const std::vector<Start>& merged) const;
    // How far right of a start's tick a later start of its stave must stand so that the ink
    // right of the first (reaching `reach`) keeps clear of the second's heads, accidentals and
    // stems; 0 where they do not meet in height.
    [[nodiscard]] double ClearDistance(const StartInk& ink, int reach, const Start& next) const;
    // The distance from a start to the next that keeps the next's accidentals and grace notes
    // clear of the first's heads; 0 where the next has none.
    [[nodiscard]] double AccidentalClearDistance(const Start& start, const Start& next) const;
    // The distance that keeps ink reaching `reach` clear of the next start's heads, an open
    // head's wider left side included.
    [[nodiscard]] double HeadClearDistance(int reach, const Start& next) const;
    // Widens the stretches so that the syllables of each row keep clear of each other.
    void MakeRoomForSyllables(std::vector<double>& widths, const std::vector<Start>& starts);
    [[nodiscard]] static std::size_t StartIndexOf(const std::vector<Start>& starts, int tick);

    const zt::IContext* m_context = nullptr;
    const ISong* m_song = nullptr;
    Metrics m_metrics;
    double m_airKept = 1;
    double m_air = 0;
    int m_roomBeforeBar = 0;
    int m_roomAfterBar = 0;
    int m_closingBarInk = 0;
    int m_start = 0;
    int m_end = 0;
    int m_lead = 0;
    int m_beatTicks = 0;
    std::vector<Start> m_starts;
    std::vector<Syllable> m_syllables;
    std::vector<Point> m_points;
    Chords m_chords;
};
