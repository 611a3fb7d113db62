#include "io/harmonicspelling.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/helpers.h"
#include "core/keyspelling.h"

namespace zt::io {

namespace {

// Places on the line of fifths count fifths from C: F -1, G 1, F sharp 6, B flat -2. Two
// spellings of one pitch lie twelve fifths apart: a black key's sharp one at 6..10, its flat
// one 12 below.
constexpr std::array<int, 7> kLetterFifth = {0, 2, 4, -1, 1, 3, 5};       // C D E F G A B
constexpr std::array<int, 7> kFifthLetter = {3, 0, 4, 1, 5, 2, 6};        // F C G D A E B
constexpr std::array<int, 7> kLetterSemitone = {0, 2, 4, 5, 7, 9, 11};
constexpr std::size_t kLongestOpenChord = 5;
// Half of the most a note of a chord can weigh (twelve fifths).
constexpr int kStepWeight = 6;
// What a key pays to leave the name it has: a key of the scale the name its key signature gives
// it, a key weighed again the name its chord gave it before. A chord respells it only where its
// other keys stand clearly nearer the other name.
constexpr int kRespellingTheScale = 4;
// The degrees of a major key, in fifths from its tonic, that may take another name: its second,
// sixth, third and seventh (E, B, F sharp and C sharp in D major). The tonic, dominant and
// subdominant keep the key's names: an E flat major chord's E flat is never D sharp.
constexpr int kFirstMovableDegree = 2;
constexpr int kLastMovableDegree = 5;
// B sharp: beyond it a spelling needs two signs. The naturals lie from -1 (F) to 5 (B).
constexpr int kSharpestFifth = 12;
constexpr int kNaturalFifths = 5;
// How many notes struck after a key, while it sounds, are weighed with the chord it is struck in.
constexpr std::size_t kLaterNotesWeighed = 24;
constexpr std::size_t kSoundingWeeded = 64;
// How many repeats of the note itself its line may play before the step that spells it.
constexpr int kRepeatsLookedPast = 8;
// The leading tone of a key's minor, in fifths from its major tonic: C sharp in F major.
constexpr int kLeadingToneOfMinor = 8;
// A third: a wider leap from a black key is as often augmented or diminished (the diminished
// seventh of a minor key) as not.
constexpr int kLongestPlainLeap = 4;
// A black key that its line reaches from signs of one side, and leaves for them, by plain
// intervals only under that side's name outweighs the chord it sounds in, as five steps of its
// line: a cello's B flat, A flat, E flat under C sharp and E.
constexpr int kBetweenSigns = 5;
// A white key off the scale that its line reaches and leaves by plain intervals only under one
// name weighs that name as two steps of its line.
constexpr int kWhiteKeyBetween = 2;

int NaturalOf(int tone) {
    return 12 * zt::FloorDiv(tone, 7) + kLetterSemitone[static_cast<std::size_t>(zt::FloorMod(tone, 7))];
}

int FifthOf(const ToneAndSharpOrFlat& spelling, int pitch) {
    return kLetterFifth[static_cast<std::size_t>(zt::FloorMod(spelling.tone, 7))] + 7 * (pitch - NaturalOf(spelling.tone));
}

bool IsBlackKey(int pitch) {
    const int pc = zt::FloorMod(pitch, 12);
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

// The sharper of the two spellings of a pitch class with at most one sign, from -8 (F flat) to
// 12 (B sharp); the other lies twelve fifths below it.
int UpperFifth(int pitch) {
    return zt::FloorMod(7 * zt::FloorMod(pitch, 12) + 8, 12) + 4;
}

// The pitch spelt at a place on the line of fifths of its pitch class, with its sign written.
ToneAndSharpOrFlat SpellingAt(int pitch, int fifth) {
    const int letter = kFifthLetter[static_cast<std::size_t>(zt::FloorMod(fifth + 1, 7))];
    const int alter = zt::FloorDiv(fifth + 1, 7);
    const int octave = zt::FloorDiv(pitch - alter - kLetterSemitone[static_cast<std::size_t>(letter)], 12);
    return {7 * octave + letter, KeySpelling::AccidentalFromOffset(alter)};
}

// The middle of the key's scale on the line of fifths: D in C major.
int KeyCentre(const KeyRecord& key) {
    return key.key + 2;
}

// A key of the chord at one tick whose spelling is open, with the places it may take.
struct OpenKey {
    int pitchClass;
    int upper;
    int centre;
    // How many of its notes step a semitone up next, less those that step down.
    int stepsUp;
    std::optional<bool> upperChosen;
    // Whether a key of the scale opened it.
    bool ofTheScale;
    // The place it takes unless its chord clearly asks for the other: a key of the scale's own,
    // a spelling chosen before.
    std::optional<bool> keptUpper;
};

// Whether the spellings, sorted places on the line of fifths, stack as thirds over a root and its
// perfect fifth, as a triad or a seventh chord and its ninths do: E flat, G, B flat, D flat, where
// E flat, G, B flat, C sharp does not. Each third is major (four fifths up) or minor (three
// down); the letters of a stack lie two apart, so that four times a letter counts a stack's
// letters one by one. A diminished chord has no perfect fifth: its line spells it.
bool StacksAsThirds(std::span<const int> fifths) {
    if (std::adjacent_find(fifths.begin(), fifths.end(), [](int a, int b) { return b == a + 1; }) == fifths.end())
        return false;
    constexpr int kLetters = 7;
    std::array<int, kLetters> byPlace{};
    byPlace.fill(INT_MIN);
    for (const int fifth : fifths) {
        const int letter = kFifthLetter[static_cast<std::size_t>(zt::FloorMod(fifth + 1, kLetters))];
        auto& place = byPlace[static_cast<std::size_t>(letter * 4 % kLetters)];
        if (place != INT_MIN) return false;  // two spellings of one letter
        place = fifth;
    }
    // The stack's root is the first letter after the gap.
    std::size_t root = 0;
    while (byPlace[root] == INT_MIN || byPlace[(root + kLetters - 1) % kLetters] != INT_MIN) {
        if (++root == kLetters) return false;
    }
    for (std::size_t k = 1; k < fifths.size(); ++k) {
        const int below = byPlace[(root + k - 1) % kLetters];
        const int above = byPlace[(root + k) % kLetters];
        if (above == INT_MIN || (above - below != 4 && above - below != -3)) return false;
    }
    return true;
}

// Chooses the spellings of the open keys of one chord that lie nearest together, to the fixed
// notes sounding with them and to their key, with the step a key's line takes next weighed as
// half a note of the chord: a chromatic neighbour or passing note keeps the spelling of its step
// where the chord barely prefers the other. A key that equally near choices spell both ways is
// left open. The black keys weigh `heard` too: the names of black keys heard a moment before.
void ChooseNearest(std::vector<OpenKey>& open, std::span<const int> fixed, std::span<const int> heard) {
    const auto count = open.size();
    // What each spelling of a key costs alone, [key][0 lower, 1 upper]: only the distances
    // between the open keys depend on the others' spellings.
    std::array<std::array<long, 2>, kLongestOpenChord> alone{};
    for (std::size_t i = 0; i < count; ++i) {
        for (const int upper : {0, 1}) {
            const int fifth = upper != 0 ? open[i].upper : open[i].upper - 12;
            long cost = std::abs(fifth - open[i].centre);
            cost += kStepWeight * std::max(0, upper != 0 ? -open[i].stepsUp : open[i].stepsUp);
            if (open[i].keptUpper && *open[i].keptUpper != (upper != 0)) cost += kRespellingTheScale;
            // A name against the step the key's line takes, on a letter that sounds with it under
            // another sign, weighs that step twice: D sharp rising to E over a C major chord is
            // no E flat beside the chord's E.
            const bool againstStep = upper != 0 ? open[i].stepsUp < 0 : open[i].stepsUp > 0;
            for (const int other : fixed) {
                cost += std::abs(fifth - other);
                if (againstStep && fifth != other && zt::FloorMod(fifth - other, 7) == 0) cost += kStepWeight;
            }
            if (IsBlackKey(open[i].pitchClass)) {
                for (const int other : heard) cost += std::abs(fifth - other);
            }
            alone[i][static_cast<std::size_t>(upper)] = cost;
        }
    }
    const unsigned combinations = 1U << count;
    long best = -1;
    unsigned agreeSharp = 0;
    unsigned agreeFlat = 0;
    // A chord of three keys or more that one spelling stacks as thirds is spelt so, where the
    // others stand barely nearer together.
    constexpr std::size_t kLongestStack = 6;
    const bool weighStack = count + fixed.size() >= 3 && count + fixed.size() <= kLongestStack;
    std::array<int, kLongestStack> chord{};
    for (unsigned mask = 0; mask < combinations; ++mask) {
        auto fifth = [&](std::size_t i) { return (mask >> i) & 1U ? open[i].upper : open[i].upper - 12; };
        long cost = 0;
        for (std::size_t i = 0; i < count; ++i) {
            cost += alone[i][(mask >> i) & 1U];
            for (std::size_t j = i + 1; j < count; ++j) cost += std::abs(fifth(i) - fifth(j));
        }
        if (weighStack) {
            // Sorted as they come, each spelling once.
            std::size_t keys = 0;
            auto add = [&](int place) {
                std::size_t at = 0;
                while (at < keys && chord[at] < place) ++at;
                if (at < keys && chord[at] == place) return;
                for (std::size_t k = keys; k > at; --k) chord[k] = chord[k - 1];
                chord[at] = place;
                ++keys;
            };
            for (const int other : fixed) add(other);
            for (std::size_t i = 0; i < count; ++i) add(fifth(i));
            if (keys >= 3 && !StacksAsThirds(std::span<const int>(chord).first(keys))) cost += kStepWeight;
        }
        if (best >= 0 && cost > best) continue;
        if (cost < best || best < 0) {
            best = cost;
            agreeSharp = 0;
            agreeFlat = 0;
        }
        agreeSharp |= mask;
        agreeFlat |= ~mask & (combinations - 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const bool sharp = (agreeSharp >> i) & 1U;
        const bool flat = (agreeFlat >> i) & 1U;
        if (sharp != flat) open[i].upperChosen = sharp;
    }
}

// A note of a line: its key number and its place among the notes.
struct LineNote {
    int pitch;
    std::size_t index;
};

// What a line plays at one tick, seen from a note before or after it: the note a semitone from
// it, else a whole tone (the step it takes); a single note a third away; a repeat of it; or
// nothing that says how it moves.
struct StepTo {
    enum Kind { kStep, kRepeat, kNone } kind;
    LineNote note;
};

StepTo StepIn(std::span<const LineNote> chord, int pitch) {
    for (const int size : {1, 2}) {
        const auto up = std::find_if(chord.begin(), chord.end(), [&](const LineNote& n) { return n.pitch == pitch + size; });
        const auto down = std::find_if(chord.begin(), chord.end(), [&](const LineNote& n) { return n.pitch == pitch - size; });
        if (up != chord.end() && down != chord.end()) return {StepTo::kNone, {}};
        if (up != chord.end()) return {StepTo::kStep, *up};
        if (down != chord.end()) return {StepTo::kStep, *down};
    }
    const bool repeat = std::any_of(chord.begin(), chord.end(), [&](const LineNote& n) { return n.pitch == pitch; });
    if (repeat) return {StepTo::kRepeat, {}};
    if (chord.size() == 1) {
        const int leap = std::abs(chord.front().pitch - pitch);
        if (leap <= kLongestPlainLeap) return {StepTo::kStep, chord.front()};
    }
    return {StepTo::kNone, {}};
}

// The notes of each line grouped by the tick they are struck at, the lines one after another. A
// hand's chord played rather than engraved comes a few ticks apart: notes of a line struck within
// `together` ticks of a group's first note belong to it.
struct Lines {
    // The notes of every group one after another; group k holds notes[starts[k]..starts[k + 1]).
    std::vector<LineNote> notes;
    std::vector<std::size_t> starts;
    std::vector<int> ticks;
    std::vector<int> lines;

    [[nodiscard]] std::span<const LineNote> Chord(std::size_t k) const {
        return std::span<const LineNote>(notes).subspan(starts[k], starts[k + 1] - starts[k]);
    }

    // The groups of `line`, [begin, end), and the group that holds a note struck at `tick`.
    struct Place {
        std::size_t begin;
        std::size_t at;
        std::size_t end;
    };
    [[nodiscard]] Place Find(int line, int tick) const {
        const auto first = std::lower_bound(lines.begin(), lines.end(), line);
        const auto last = std::upper_bound(first, lines.end(), line);
        const auto from = static_cast<std::size_t>(first - lines.begin());
        const auto to = static_cast<std::size_t>(last - lines.begin());
        const auto after = std::upper_bound(ticks.begin() + static_cast<std::ptrdiff_t>(from),
                                            ticks.begin() + static_cast<std::ptrdiff_t>(to), tick);
        const auto at = static_cast<std::size_t>(after - ticks.begin());
        return {from, at > from ? at - 1 : from, to};
    }
};

// The notes' places in the order of `first`, then tick, then place: sorted as plain numbers at
// hand, not through the notes.
template <typename First>
std::vector<std::size_t> OrderBy(std::span<const SpeltNote> notes, First first) {
    // Both numbers as unsigned halves of one, so that one comparison orders them.
    auto half = [](int value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value) ^ 0x80000000U); };
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    keys.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) keys.emplace_back(half(first(notes[i])) << 32 | half(notes[i].tick), i);
    std::sort(keys.begin(), keys.end());
    std::vector<std::size_t> order;
    order.reserve(notes.size());
    for (const auto& key : keys) order.push_back(key.second);
    return order;
}

Lines LinesOf(std::span<const SpeltNote> notes, int together) {
    const auto order = OrderBy(notes, [](const SpeltNote& note) { return note.line; });
    Lines lines;
    lines.notes.reserve(notes.size());
    for (const std::size_t i : order) {
        if (lines.ticks.empty() || notes[i].tick - lines.ticks.back() > together || lines.lines.back() != notes[i].line) {
            lines.ticks.push_back(notes[i].tick);
            lines.lines.push_back(notes[i].line);
            lines.starts.push_back(lines.notes.size());
        }
        lines.notes.push_back({notes[i].pitch, i});
    }
    lines.starts.push_back(lines.notes.size());
    return lines;
}

// 1 where a note's line steps a semitone up next (past repeats of it), -1 where it steps down.
int StepNext(const Lines& lines, const SpeltNote& note) {
    const auto place = lines.Find(note.line, note.tick);
    for (std::size_t k = place.at + 1; k < place.end && k <= place.at + kRepeatsLookedPast; ++k) {
        const auto chord = lines.Chord(k);
        auto has = [&](int pitch) {
            return std::any_of(chord.begin(), chord.end(), [pitch](const LineNote& n) { return n.pitch == pitch; });
        };
        const bool up = has(note.pitch + 1);
        const bool down = has(note.pitch - 1);
        if (up != down) return up ? 1 : -1;
        if (up || !has(note.pitch)) return 0;
    }
    return 0;
}

// 1 where a note's line passes through it by semitones on its way up, -1 on its way down: a
// chromatic passing note, a sharp on the way up and a flat on the way down whatever sounds with
// it (F, F sharp, G over an E flat chord; A, A sharp, B in the right hand over a left hand's
// B flat). Only a note its line plays alone, once, between single notes: a chord that its
// line repeats, or strikes with other keys, is harmony.
int PassesThrough(const Lines& lines, const SpeltNote& note) {
    const auto place = lines.Find(note.line, note.tick);
    if (place.at == place.begin || place.at + 1 >= place.end) return 0;
    const auto before = lines.Chord(place.at - 1);
    const auto after = lines.Chord(place.at + 1);
    if (lines.Chord(place.at).size() != 1 || before.size() != 1 || after.size() != 1) return 0;
    const int step = after.front().pitch - note.pitch;
    return std::abs(step) == 1 && note.pitch - before.front().pitch == step ? step : 0;
}

// The spelling a note's line gives it: the one that makes the move it makes next the plain
// interval of its size, a second for a step, a minor third for three semitones (a leading tone,
// a chromatic step rising to the note above or falling to the one below, not an augmented
// second); failing that, a sharp for the leading tone of the key's minor (C sharp in F major,
// D minor's); failing that, a sharp where it rose a semitone to it and a flat where it fell, or
// the plain interval from the note before. Repeats of the note are looked past. `place` is the
// note's among its line's groups; `spelt` holds the spellings so far.
// Whether the sharper spelling of a black key makes the plain interval to a neighbour spelt
// already (a second for a step, a minor third for three semitones); nothing where both or
// neither do.
std::optional<bool> PlainIntervalTo(int pitch, const LineNote& neighbour, std::span<const ToneAndSharpOrFlat> spelt) {
    const int upperFifth = UpperFifth(pitch);
    const int tone = spelt[neighbour.index].tone;
    const int steps = KeySpelling::StepsOfInterval(neighbour.pitch - pitch);
    const bool upper = tone - SpellingAt(pitch, upperFifth).tone == steps;
    const bool lower = tone - SpellingAt(pitch, upperFifth - 12).tone == steps;
    if (upper == lower) return std::nullopt;
    return upper;
}

std::optional<bool> SharpByLine(const Lines& lines, const Lines::Place& place, int pitch, const KeyRecord& key,
                                std::span<const ToneAndSharpOrFlat> spelt) {
    const std::size_t at = place.at;
    const int upperFifth = UpperFifth(pitch);
    auto plainTo = [&](const LineNote& neighbour) { return PlainIntervalTo(pitch, neighbour, spelt); };
    for (std::size_t k = at + 1; k < place.end && k <= at + kRepeatsLookedPast; ++k) {
        const StepTo step = StepIn(lines.Chord(k), pitch);
        if (step.kind == StepTo::kRepeat) continue;
        if (step.kind == StepTo::kStep) {
            if (const auto upper = plainTo(step.note)) return upper;
        }
        break;
    }
    if (upperFifth == key.key + kLeadingToneOfMinor) return true;
    for (std::size_t k = at; k-- > place.begin && k + kRepeatsLookedPast >= at;) {
        const StepTo step = StepIn(lines.Chord(k), pitch);
        if (step.kind == StepTo::kRepeat) continue;
        if (step.kind == StepTo::kStep) {
            // Reached from the semitone below, it rises: a sharp.
            if (std::abs(step.note.pitch - pitch) == 1) return step.note.pitch < pitch;
            return plainTo(step.note);
        }
        break;
    }
    return std::nullopt;
}

// Spells the chords of the notes one after another, each with the notes it sounds among.
class ChordSpeller {
public:
    ChordSpeller(std::span<const SpeltNote> notes, int together)
        : m_notes(notes),
          m_spelt(notes.size()),
          m_unspelt(notes.size()),
          m_open(notes.size()),
          m_movable(notes.size()),
          m_passing(notes.size()),
          m_order(OrderBy(notes, [](const SpeltNote& note) { return note.part; })),
          m_lines(LinesOf(notes, together)) {
        for (std::size_t i = 0; i < notes.size(); ++i) {
            m_spelt[i] = notes[i].spelling;
            const bool twoSpellings = UpperFifth(notes[i].pitch) <= kSharpestFifth;
            const bool offTheScale = IsWrittenAccidental(notes[i].spelling.sharpOrFlat);
            const int fifth = FifthOf(notes[i].spelling, notes[i].pitch);
            m_open[i] = offTheScale && twoSpellings;
            const int degree = fifth - notes[i].key.key;
            m_movable[i] = !offTheScale && twoSpellings && (fifth < -1 || fifth > kNaturalFifths) &&
                           degree >= kFirstMovableDegree && degree <= kLastMovableDegree;
            // A chromatic passing note is its line's.
            if (m_open[i] && IsBlackKey(notes[i].pitch)) {
                if (const int through = PassesThrough(m_lines, notes[i]); through != 0) {
                    const int upper = UpperFifth(notes[i].pitch);
                    m_spelt[i] = SpellingAt(notes[i].pitch, through > 0 ? upper : upper - 12);
                    m_open[i] = 0;
                    m_passing[i] = 1;
                }
            }
        }
        m_unspelt = m_open;
    }

    [[nodiscard]] bool AnyOpen() const {
        return std::find(m_open.begin(), m_open.end(), 1) != m_open.end() ||
               std::find(m_passing.begin(), m_passing.end(), 1) != m_passing.end();
    }

    // Each chord in turn. `settled` weighs the chords again once every key has a spelling, with
    // the spellings of the chords after them.
    void SpellChords(bool settled);

    // The keys the chords left open, spelt by their lines; a key its line spelt keeps its name.
    void SpellByLines();

    // A chromatic passing note whose key was written earlier in its bar on its stave under its
    // other name takes that name, unless a note of its stave sounding with it gives its own.
    void KeepTheBarsNames();

    // A chord its line strikes again and again, the same keys each time, keeps one name for each
    // black key off the scale: the name that makes its step to the next chord a second, else the
    // name of its last stroke (a dominant seventh repeated in quavers is B, D sharp, A every time, not E flat
    // until the stroke that resolves).
    void KeepRepeatedChordsAlike();

    std::vector<ToneAndSharpOrFlat> TakeSpellings() { return std::move(m_spelt); }

private:
    // The open keys of the chord struck at m_order[first..end), each note of it that joins them
    // marked in m_joined; the tick until which the chord sounds.
    int GatherChord(std::size_t first, std::size_t end, bool settled);
    // The spellings of the notes the chord at m_order[first..end) sounds among, in m_fixed.
    void GatherFixed(std::size_t first, std::size_t end, int soundsTill);
    // Once every key is spelt: 2 where the step a note's line takes next, a semitone or a whole
    // tone, is a second only under the note's sharp name, -2 where only under its flat one; 0
    // where it does not step. A line's step outweighs a passing chord: G sharp on its way down
    // A, G sharp, F sharp, E stays G sharp against a D sounding over it.
    [[nodiscard]] int SecondToNext(const SpeltNote& note) const;
    // What the notes of its line before and after a key (past repeats of it, each spelt already)
    // say of its name together: 1 where only its sharper name reaches both by plain intervals (a
    // second for a step, a third, a fourth or a fifth for a leap), -1 where only its flatter one
    // does, else 0. With `signsBeside`, only where both are named with signs of that side too
    // (B flat, A flat, E flat in a cello's line).
    [[nodiscard]] int LineVotes(const SpeltNote& note, bool signsBeside) const;
    // An augmented sixth chord or a diminished seventh, known by where a note of it goes, spelt
    // as such: see SpellByResolution.
    void SpellByResolution(std::size_t first, std::size_t end, int tick);
    // How soon a note of pitch class `pc` struck at m_order[first..end), or sounding at `tick`,
    // moves a semitone that way (1 up, -1 down) as its line goes on: 1 with the next notes its
    // line plays, 2 with the ones after, 0 not so soon.
    [[nodiscard]] int StepsASemitone(int pc, int way, std::size_t first, std::size_t end, int tick) const;
    [[nodiscard]] std::vector<OpenKey>::iterator KeyOf(std::size_t i) {
        const int pc = zt::FloorMod(m_notes[i].pitch, 12);
        return std::find_if(m_chord.begin(), m_chord.end(), [pc](const OpenKey& o) { return o.pitchClass == pc; });
    }

    std::span<const SpeltNote> m_notes;
    std::vector<ToneAndSharpOrFlat> m_spelt;
    // Until a key is spelt, it says nothing of the keys that sound with it.
    std::vector<char> m_unspelt;
    // Keys off the scale with two spellings of one sign or none.
    std::vector<char> m_open;
    // Keys of the scale that the key signature spells with a sign, but for its tonic, dominant
    // and subdominant: C sharp in D major may be D flat where its chord clearly asks for it.
    std::vector<char> m_movable;
    // Chromatic passing notes off the scale, spelt by their lines alone.
    std::vector<char> m_passing;
    std::vector<std::size_t> m_order;
    Lines m_lines;
    // Keys that the chords leave open, for their lines to decide.
    std::vector<std::size_t> m_byLine;
    // Notes of the part struck before the chord, still sounding or heard a moment before it.
    std::vector<std::size_t> m_sounding;
    std::vector<int> m_fixed;
    // The names of black keys heard a moment before the chord and struck again in it.
    std::vector<int> m_heard;
    std::vector<OpenKey> m_chord;
    // Which notes of the chord struck at one tick have their spelling chosen with it.
    std::vector<char> m_joined;
};

int ChordSpeller::GatherChord(std::size_t first, std::size_t end, bool settled) {
    const int tick = m_notes[m_order[first]].tick;
    int soundsTill = tick;
    m_chord.clear();
    m_joined.assign(end - first, 0);
    // The keys off the scale first: a key of the scale joins them where they leave room.
    for (const bool ofTheScale : {false, true}) {
        for (std::size_t k = first; k < end; ++k) {
            const std::size_t i = m_order[k];
            const SpeltNote& note = m_notes[i];
            if (ofTheScale ? !m_movable[i] : !m_open[i]) continue;
            // A white key keeps the name the chords before it gave it.
            if (settled && !IsBlackKey(note.pitch)) continue;
            auto key = KeyOf(i);
            // A key of the scale that sounds off the scale on another stave, and one of a chord
            // of many keys, keeps its name.
            if (ofTheScale && (key != m_chord.end() ? !key->ofTheScale : m_chord.size() >= kLongestOpenChord)) continue;
            m_joined[k - first] = 1;
            if (key == m_chord.end()) {
                const int upper = UpperFifth(note.pitch);
                std::optional<bool> kept;
                if (ofTheScale || settled) kept = FifthOf(m_spelt[i], note.pitch) == upper;
                key = m_chord.insert(m_chord.end(), {zt::FloorMod(note.pitch, 12), upper, KeyCentre(note.key), 0,
                                                     std::nullopt, ofTheScale, kept});
            }
            soundsTill = std::max(soundsTill, note.end);
            // A key of the scale keeps its name on its line. A white key's next step alone says
            // nothing, B natural falls to B flat as often as C flat does; the notes on both sides
            // of it do where they agree: F, E, C in a bass under A flat and E flat, not F flat.
            if (ofTheScale) continue;
            if (IsBlackKey(note.pitch)) {
                key->stepsUp +=
                    settled ? SecondToNext(note) + kBetweenSigns * LineVotes(note, true) : StepNext(m_lines, note);
            } else {
                key->stepsUp += kWhiteKeyBetween * LineVotes(note, false);
            }
        }
    }
    return soundsTill;
}

int ChordSpeller::SecondToNext(const SpeltNote& note) const {
    constexpr int kWholeTone = 2;
    constexpr int kOutweighsAChord = 2;
    const auto place = m_lines.Find(note.line, note.tick);
    for (std::size_t k = place.at + 1; k < place.end && k <= place.at + kRepeatsLookedPast; ++k) {
        const StepTo step = StepIn(m_lines.Chord(k), note.pitch);
        if (step.kind == StepTo::kRepeat) continue;
        if (step.kind != StepTo::kStep || std::abs(step.note.pitch - note.pitch) > kWholeTone) return 0;
        const auto upper = PlainIntervalTo(note.pitch, step.note, m_spelt);
        return upper ? (*upper ? kOutweighsAChord : -kOutweighsAChord) : 0;
    }
    return 0;
}

int ChordSpeller::LineVotes(const SpeltNote& note, bool signsBeside) const {
    constexpr int kFifth = 7;
    constexpr int kTritone = 6;
    const auto place = m_lines.Find(note.line, note.tick);
    // The note a group of the line reaches from this one: a step, else a single note a fifth or
    // less away; nothing where it repeats the note or says nothing.
    auto neighbour = [&](std::size_t k) -> std::optional<LineNote> {
        const auto chord = m_lines.Chord(k);
        const StepTo step = StepIn(chord, note.pitch);
        if (step.kind == StepTo::kStep) return step.note;
        if (step.kind == StepTo::kNone && chord.size() == 1) {
            const int leap = std::abs(chord.front().pitch - note.pitch);
            if (leap <= kFifth && leap != kTritone) return chord.front();
        }
        return std::nullopt;
    };
    auto repeats = [&](std::size_t k) { return StepIn(m_lines.Chord(k), note.pitch).kind == StepTo::kRepeat; };
    // 1 for the sharper name, -1 for the flatter; 0 where the neighbour says nothing.
    auto vote = [&](std::optional<LineNote> found) {
        if (!found || m_unspelt[found->index]) return 0;
        const auto upper = PlainIntervalTo(note.pitch, *found, m_spelt);
        if (!upper) return 0;
        const int side = *upper ? 1 : -1;
        const int fifth = FifthOf(m_spelt[found->index], found->pitch);
        const int signs = fifth > kNaturalFifths ? 1 : (fifth < -1 ? -1 : 0);
        return !signsBeside || signs == side ? side : 0;
    };
    std::optional<LineNote> before;
    for (std::size_t k = place.at; k-- > place.begin && k + kRepeatsLookedPast >= place.at;) {
        if (repeats(k)) continue;
        before = neighbour(k);
        break;
    }
    std::optional<LineNote> after;
    for (std::size_t k = place.at + 1; k < place.end && k <= place.at + kRepeatsLookedPast; ++k) {
        if (repeats(k)) continue;
        after = neighbour(k);
        break;
    }
    const int side = vote(before);
    return side == vote(after) ? side : 0;
}

void ChordSpeller::GatherFixed(std::size_t first, std::size_t end, int soundsTill) {
    const int part = m_notes[m_order[first]].part;
    const int tick = m_notes[m_order[first]].tick;
    m_fixed.clear();
    m_heard.clear();
    auto addFixed = [&](std::size_t i) {
        // A chromatic passing note that stops before the chord does is no part of it: a right
        // hand's A sharp going from A to B over a left hand's B flat. A longer one is harmony: a
        // bass G, G sharp, A, each held a bar under the other parts' notes.
        if (m_unspelt[i] || (m_passing[i] && m_notes[i].end < soundsTill)) return;
        m_fixed.push_back(FifthOf(m_spelt[i], m_notes[i].pitch));
    };
    // A black key off the scale that stopped before the chord is heard in it while the chord
    // lasts no longer than the time since: struck again in the chord, it keeps the name its own
    // chord gave it (a common tone), and its black keys lean its way. A key of the scale's name
    // is the key's, no choice; a white key's is its own.
    const int heard = tick - (soundsTill - tick);
    std::erase_if(m_sounding, [&](std::size_t i) { return m_notes[i].end <= heard; });
    for (const std::size_t i : m_sounding) {
        if (m_notes[i].end > tick) {
            addFixed(i);
        } else if (IsBlackKey(m_notes[i].pitch) && IsWrittenAccidental(m_spelt[i].sharpOrFlat) && !m_passing[i] &&
                   KeyOf(i) != m_chord.end()) {
            m_heard.push_back(FifthOf(m_spelt[i], m_notes[i].pitch));
        }
    }
    // The chord struck with it, and what is struck while it sounds: a rolled chord, the rest of
    // a broken chord under the pedal. A later key of the chord's own is spelt with it.
    for (std::size_t k = first; k < m_order.size() && k < end + kLaterNotesWeighed; ++k) {
        const std::size_t i = m_order[k];
        if (m_notes[i].part != part || m_notes[i].tick >= soundsTill) break;
        if (k < end) {
            if (m_joined[k - first] != 0) continue;
        } else if (const auto key = KeyOf(i);
                   key != m_chord.end() && (m_open[i] || (m_movable[i] && key->ofTheScale))) {
            continue;
        }
        addFixed(i);
    }
    for (auto* fifths : {&m_fixed, &m_heard}) {
        std::sort(fifths->begin(), fifths->end());
        fifths->erase(std::unique(fifths->begin(), fifths->end()), fifths->end());
    }
}

int ChordSpeller::StepsASemitone(int pc, int way, std::size_t first, std::size_t end, int tick) const {
    // 1 where the next thing its line plays holds the key a semitone that way and not the other;
    // 2 where that holds neither, nor the key itself, and the thing after it does: an
    // appoggiatura (F sharp, A, G), or other notes of the line struck while the key is held.
    constexpr int kNever = 3;
    auto steps = [&](std::size_t i) {
        const SpeltNote& note = m_notes[i];
        if (zt::FloorMod(note.pitch, 12) != pc) return kNever;
        const auto place = m_lines.Find(note.line, note.tick);
        for (std::size_t k = place.at + 1; k < place.end && k <= place.at + 2; ++k) {
            // The thing after the next follows it straight, or while the key is held: past a
            // note and a rest the line has gone on to its next phrase (a voice's C sharp, B,
            // then D after a rest).
            if (k == place.at + 2) {
                int ends = m_lines.ticks[k - 1];
                for (const LineNote& between : m_lines.Chord(k - 1)) ends = std::max(ends, m_notes[between.index].end);
                const int tolerance = (ends - m_lines.ticks[k - 1]) / 2;
                if (m_lines.ticks[k] > ends + tolerance && m_lines.ticks[k] > note.end) break;
            }
            const auto next = m_lines.Chord(k);
            auto has = [&](int key) {
                return std::any_of(next.begin(), next.end(), [key](const LineNote& n) { return n.pitch == key; });
            };
            const bool there = has(note.pitch + way);
            const bool back = has(note.pitch - way);
            if (there || back) return there && !back ? static_cast<int>(k - place.at) : kNever;
            // Struck again, it may stand in the next chord already: a melody's F sharp over D
            // sharp, F sharp, A, then over D, F sharp, A.
            if (has(note.pitch)) return kNever;
        }
        return kNever;
    };
    int soonest = kNever;
    for (std::size_t k = first; k < end; ++k) soonest = std::min(soonest, steps(m_order[k]));
    for (const std::size_t i : m_sounding) {
        if (m_notes[i].end > tick) soonest = std::min(soonest, steps(i));
    }
    return soonest == kNever ? 0 : soonest;
}

// Two chords that the nearest spellings get wrong, known by where they go. An augmented sixth (A
// flat, C, E flat, F sharp in C major; the Italian without the E flat, the French with D in its
// place) sounds as A flat 7, but its F sharp rises to G: a key, the major third above it and the
// minor seventh, with at most the fifth or the augmented fourth beside, whose seventh rises a
// semitone within the next two things its line plays (straight after, or past an appoggiatura or
// notes struck while it is held) is spelt from the lowest key up, the seventh an augmented sixth.
// The lowest key, the sixth degree of a major or a minor key, takes its name from five fifths below
// the major key's tonic to six above: A flat, not G sharp, in C; so a German sixth going to the
// cadential six-four of a major key keeps its E flat, as engravers mostly write it. A diminished
// seventh is four keys a minor third apart, any of which may be its root; the one that rises a
// semitone soonest is its leading tone, and the others stack in minor thirds over it: D, F, A flat,
// C flat going to E flat. Where none rises, the one that falls soonest is its seventh (C flat
// falling to B flat). Where two keys move as soon, or none moves, it is left to the nearest
// spellings. Keys spelt already keep their names: a chord they spell otherwise is left alone too.
void ChordSpeller::SpellByResolution(std::size_t first, std::size_t end, int tick) {
    constexpr int kSemitones = 12;
    // The chord's pitch classes, and the spellings of those spelt already (a pitch class spelt
    // two ways says nothing).
    unsigned keys = 0;
    std::array<int, kSemitones> fixedFifth{};
    fixedFifth.fill(INT_MIN);
    unsigned twoWays = 0;
    for (const OpenKey& key : m_chord) keys |= 1U << key.pitchClass;
    for (const int fifth : m_fixed) {
        const int pc = zt::FloorMod(7 * fifth, kSemitones);
        auto& known = fixedFifth[static_cast<std::size_t>(pc)];
        if (known != INT_MIN && known != fifth) twoWays |= 1U << pc;
        known = fifth;
        keys |= 1U << pc;
    }
    auto bit = [&](int pc) { return 1U << zt::FloorMod(pc, kSemitones); };
    const int keyOfMusic = m_chord.front().centre - 2;
    // The place of `pc` spelt already, else its place in [from, from + 12).
    auto placeOf = [&](int pc, int from) {
        const int known = fixedFifth[static_cast<std::size_t>(zt::FloorMod(pc, kSemitones))];
        if (known != INT_MIN) return known;
        const int upper = UpperFifth(pc);
        return upper - kSemitones * zt::FloorDiv(upper - from, kSemitones);
    };
    // The places of the chord's keys by pitch class, relative to one of them.
    std::array<int, kSemitones> target{};
    target.fill(INT_MIN);
    bool found = false;
    for (int low = 0; low < kSemitones && !found; ++low) {
        // Lowest key, major third, augmented fourth, fifth, augmented sixth: fifths 0, 4, 6, 1, 10.
        constexpr std::array<std::pair<int, int>, 5> kAugmentedSixth = {{{0, 0}, {4, 4}, {6, 6}, {7, 1}, {10, 10}}};
        unsigned allowed = 0;
        for (const auto& [semitones, fifths] : kAugmentedSixth) allowed |= bit(low + semitones);
        const unsigned needed = bit(low) | bit(low + 4) | bit(low + 10);
        if ((keys & needed) != needed || (keys & ~allowed) != 0 ||
            StepsASemitone((low + 10) % kSemitones, 1, first, end, tick) == 0)
            continue;
        const int lowest = placeOf(low, keyOfMusic - 5);
        for (const auto& [semitones, fifths] : kAugmentedSixth)
            target[static_cast<std::size_t>((low + semitones) % kSemitones)] = lowest + fifths;
        found = true;
    }
    // The leading tone of the key's minor (E with four flats), and whether the music goes to
    // that minor's tonic straight after the chord: its tonic struck, the key a semitone under
    // the leading tone not (F, not E flat, within as long again as the chord sounds).
    const int leadingTone = zt::FloorMod(7 * (keyOfMusic + 8), kSemitones);
    const auto goesToTheMinor = [&] {
        const int part = m_notes[m_order[first]].part;
        int sounds = tick;
        for (std::size_t k = first; k < end; ++k) sounds = std::max(sounds, m_notes[m_order[k]].end);
        const int until = sounds + (sounds - tick);
        unsigned struck = 0;
        for (std::size_t k = end; k < m_order.size(); ++k) {
            const SpeltNote& note = m_notes[m_order[k]];
            if (note.part != part || note.tick > until) break;
            struck |= bit(note.pitch);
        }
        return (struck & bit(leadingTone + 1)) != 0 && (struck & bit(leadingTone - 1)) == 0;
    };
    if (!found && std::popcount(keys) >= 3) {
        for (int third = 0; third < 3; ++third) {
            const unsigned diminished = bit(third) | bit(third + 3) | bit(third + 6) | bit(third + 9);
            if ((keys & ~diminished) != 0) continue;
            // The root, the key that rises soonest; failing that, a minor third above the key
            // that falls soonest, its seventh (C flat to B flat over D, F, A flat going to B flat
            // 7, its A flat falling only after). Two keys as soon leave it open. The leading tone
            // of the key's minor going to its tonic is the root whatever its line does: the
            // minor's second degree rises a semitone too (E, G, B flat, D flat going to F minor,
            // its G to A flat), and the leading tone may leap or go on in another line.
            int root = -1;
            if ((keys & bit(leadingTone)) != 0 && goesToTheMinor()) root = leadingTone;
            for (const int way : {1, -1}) {
                if (root >= 0) break;
                int soonest = INT_MAX;
                bool tied = false;
                for (int pc = third; pc < kSemitones; pc += 3) {
                    const int when = (keys & bit(pc)) != 0 ? StepsASemitone(pc, way, first, end, tick) : 0;
                    if (when == 0 || when > soonest) continue;
                    tied = when == soonest;
                    soonest = when;
                    root = way > 0 ? pc : (pc + 3) % kSemitones;
                }
                if (tied) return;
                if (root >= 0) break;
            }
            if (root < 0) return;
            // A leading tone lies five fifths above the key it leads to, a degree of the scale or
            // one raised: D, E flat's; C sharp, D minor's. Its name lies from a fifth below the
            // major key's tonic to ten fifths above.
            const int place = placeOf(root, keyOfMusic - 1);
            for (int k = 0; k < 4; ++k) target[static_cast<std::size_t>((root + 3 * k) % kSemitones)] = place - 3 * k;
            found = true;
        }
    }
    if (!found) return;
    // Only where every key spelt already agrees, and every open key can take its place.
    for (int pc = 0; pc < kSemitones; ++pc) {
        const auto at = static_cast<std::size_t>(pc);
        if ((twoWays & bit(pc)) != 0) return;
        if (fixedFifth[at] != INT_MIN && fixedFifth[at] != target[at]) return;
    }
    for (const OpenKey& key : m_chord) {
        const int place = target[static_cast<std::size_t>(key.pitchClass)];
        if (place != key.upper && place != key.upper - kSemitones) return;
    }
    for (OpenKey& key : m_chord) key.upperChosen = target[static_cast<std::size_t>(key.pitchClass)] == key.upper;
}

void ChordSpeller::SpellChords(bool settled) {
    m_sounding.clear();
    for (std::size_t first = 0; first < m_order.size();) {
        const int part = m_notes[m_order[first]].part;
        const int tick = m_notes[m_order[first]].tick;
        std::size_t end = first;
        while (end < m_order.size() && m_notes[m_order[end]].part == part && m_notes[m_order[end]].tick == tick) ++end;
        if (first == 0 || m_notes[m_order[first - 1]].part != part) m_sounding.clear();
        const int soundsTill = GatherChord(first, end, settled);
        if (!m_chord.empty()) {
            GatherFixed(first, end, soundsTill);
            // A key sounding alone is its line's to spell.
            if ((!m_fixed.empty() || !m_heard.empty() || m_chord.size() > 1) && m_chord.size() <= kLongestOpenChord)
                ChooseNearest(m_chord, m_fixed, m_heard);
            SpellByResolution(first, end, tick);
            for (std::size_t k = first; k < end; ++k) {
                const std::size_t i = m_order[k];
                if (m_joined[k - first] == 0) continue;
                const SpeltNote& note = m_notes[i];
                const auto key = KeyOf(i);
                if (!key->upperChosen) {
                    // What the chord leaves open keeps the name it has.
                    if (settled || m_movable[i]) continue;
                    if (IsBlackKey(note.pitch)) {
                        m_byLine.push_back(i);
                        continue;
                    }
                    // A white key keeps its own name (B, not C flat), unless the notes on both
                    // sides of it in its line reach only its other name by plain intervals: C flat
                    // as B flat's upper neighbour.
                    const bool upper = key->stepsUp != 0 ? key->stepsUp > 0 : key->upper <= kNaturalFifths;
                    m_spelt[i] = SpellingAt(note.pitch, upper ? key->upper : key->upper - 12);
                    m_unspelt[i] = false;
                    continue;
                }
                // A key of the scale named as the key names it keeps the key's sign.
                const bool asTheKey =
                    m_movable[i] && (FifthOf(note.spelling, note.pitch) == key->upper) == *key->upperChosen;
                m_spelt[i] =
                    asTheKey ? note.spelling : SpellingAt(note.pitch, *key->upperChosen ? key->upper : key->upper - 12);
                m_unspelt[i] = false;
            }
        }
        // Weeded where it is read, and where it grows long.
        if (m_sounding.size() > kSoundingWeeded)
            std::erase_if(m_sounding, [&](std::size_t i) { return m_notes[i].end <= tick; });
        for (std::size_t k = first; k < end; ++k) m_sounding.push_back(m_order[k]);
        first = end;
    }
    if (settled) return;
    // Every key has a spelling now.
    std::fill(m_unspelt.begin(), m_unspelt.end(), 0);
}

void ChordSpeller::SpellByLines() {
    // The last first, so that the note a key steps to is spelt before it.
    std::sort(m_byLine.begin(), m_byLine.end(), [&](std::size_t a, std::size_t b) {
        const SpeltNote& x = m_notes[a];
        const SpeltNote& y = m_notes[b];
        return x.line != y.line ? x.line < y.line : x.tick > y.tick;
    });
    for (const std::size_t i : m_byLine) {
        const SpeltNote& note = m_notes[i];
        const auto place = m_lines.Find(note.line, note.tick);
        if (const auto upper = SharpByLine(m_lines, place, note.pitch, note.key, m_spelt)) {
            const int fifth = UpperFifth(note.pitch);
            m_spelt[i] = SpellingAt(note.pitch, *upper ? fifth : fifth - 12);
        }
        m_unspelt[i] = false;
        m_open[i] = false;
    }
}

void ChordSpeller::KeepRepeatedChordsAlike() {
    const auto pitches = [&](std::size_t k) {
        std::vector<int> keys;
        for (const LineNote& note : m_lines.Chord(k)) keys.push_back(note.pitch);
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    const std::size_t groups = m_lines.ticks.size();
    for (std::size_t first = 0, next = 0; first < groups; first = next) {
        const auto keys = pitches(first);
        for (next = first + 1; next < groups && m_lines.lines[next] == m_lines.lines[first] && pitches(next) == keys;)
            ++next;
        if (next - first < 2 || keys.size() < 2) continue;
        const bool followed = next < groups && m_lines.lines[next] == m_lines.lines[first];
        const auto after = followed ? pitches(next) : std::vector<int>{};
        const auto holds = [&after](int pitch) { return std::binary_search(after.begin(), after.end(), pitch); };
        for (const LineNote& last : m_lines.Chord(next - 1)) {
            if (!IsBlackKey(last.pitch)) continue;
            // The name of the step the key takes to the next chord, else the last stroke's.
            const int upper = UpperFifth(last.pitch);
            ToneAndSharpOrFlat name = m_spelt[last.index];
            if (holds(last.pitch + 1) != holds(last.pitch - 1))
                name = SpellingAt(last.pitch, holds(last.pitch + 1) ? upper : upper - 12);
            for (std::size_t k = first; k < next; ++k) {
                for (const LineNote& note : m_lines.Chord(k)) {
                    // Keys off the scale only: a key of the scale keeps the name its chord gave it.
                    if (note.pitch == last.pitch && IsWrittenAccidental(m_notes[note.index].spelling.sharpOrFlat))
                        m_spelt[note.index] = name;
                }
            }
        }
    }
}

void ChordSpeller::KeepTheBarsNames() {
    if (std::find(m_passing.begin(), m_passing.end(), 1) == m_passing.end()) return;
    const auto order = OrderBy(m_notes, [](const SpeltNote& note) { return note.stave; });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        if (!m_passing[i]) continue;
        const SpeltNote& note = m_notes[i];
        const int fifth = FifthOf(m_spelt[i], note.pitch);
        const ToneAndSharpOrFlat other = SpellingAt(note.pitch, fifth > kNaturalFifths ? fifth - 12 : fifth + 12);
        auto sameBar = [&](std::size_t j) { return m_notes[j].stave == note.stave && m_notes[j].bar == note.bar; };
        // The last note before it in the bar on the other name's step, and whether a note of
        // the stave sounding with it names its pitch as its line does.
        std::optional<std::size_t> last;
        bool ownNameSounds = false;
        for (std::size_t j = k; j-- > 0 && sameBar(order[j]);) {
            const std::size_t before = order[j];
            const SpeltNote& earlier = m_notes[before];
            if (earlier.end > note.tick && zt::FloorMod(earlier.pitch - note.pitch, 12) == 0 &&
                FifthOf(m_spelt[before], earlier.pitch) == fifth)
                ownNameSounds = true;
            if (!last && earlier.tick < note.tick && m_spelt[before].tone == other.tone) last = before;
        }
        for (std::size_t j = k + 1; j < order.size() && sameBar(order[j]) && m_notes[order[j]].tick == note.tick; ++j) {
            const std::size_t with = order[j];
            if (zt::FloorMod(m_notes[with].pitch - note.pitch, 12) == 0 &&
                FifthOf(m_spelt[with], m_notes[with].pitch) == fifth)
                ownNameSounds = true;
        }
        if (last && !ownNameSounds && m_notes[*last].pitch == note.pitch) m_spelt[i] = other;
    }
}

}  // namespace

std::vector<ToneAndSharpOrFlat> SpellByHarmony(std::span<const SpeltNote> notes, int together) {
    ChordSpeller speller(notes, together);
    if (!speller.AnyOpen()) {
        std::vector<ToneAndSharpOrFlat> spelt;
        spelt.reserve(notes.size());
        for (const SpeltNote& note : notes) spelt.push_back(note.spelling);
        return spelt;
    }
    speller.SpellChords(false);
    speller.SpellByLines();
    speller.SpellChords(true);
    speller.KeepRepeatedChordsAlike();
    speller.KeepTheBarsNames();
    return speller.TakeSpellings();
}

}  // namespace zt::io
