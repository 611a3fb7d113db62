// The songs are written event by event with absolute ticks, then sorted and written as track
// chunks with delta times and running status, as the programs that export such files do.

#include "realistic_songs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>

namespace zt::bench {
namespace {

// A fixed pseudo-random sequence, so that every call makes the same file.
class Sequence {
public:
    // The seed alone fixes the values that follow, so each user makes its own Sequence instead of
    // sharing a global one.
    explicit Sequence(std::uint32_t seed) : m_state(seed) {}
    // A linear congruential step that wraps at 32 bits. The low eight bits are dropped because
    // they repeat after few steps in such a generator. `range` must be above zero; the unsigned
    // remainder keeps the result in 0..range-1.
    int Next(int range) {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<int>((m_state >> 8) % static_cast<std::uint32_t>(range));
    }
    // Takes one number from the sequence whatever the percentage: 0 is never true and 100 always
    // is, as Next(100) gives 0..99.
    bool Chance(int percent) { return Next(100) < percent; }

private:
    // Unsigned, so that the multiplication in Next may overflow with a defined result.
    std::uint32_t m_state;
};

// Events on one tick go out meta first, then note-offs, then controllers and programs, then
// note-ons, each group in the order it was made.
enum class Order { Meta, NoteOff, Control, NoteOn };

// One event before it is encoded. The tick is absolute; Chunk turns it into a delta time once the
// events are sorted.
struct Message {
    int tick;
    Order order;
    std::vector<std::uint8_t> bytes;  // status byte included; meta events from 0xFF on
};

// A MIDI variable-length number: seven bits to a byte, highest group first, the top bit set on all
// but the last byte. 480 splits into 0x60 and 3 and is written as 83 60. Five bytes hold any
// 32-bit value.
void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::array<std::uint8_t, 5> bytes{};
    int count = 0;
    // Runs at least once, so that zero still gives its one byte 00.
    do {
        bytes[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // The groups were gathered lowest first and go out backwards. `count` is already lowered
    // inside the body, so it is zero just for the final byte, the one without the continuation
    // bit.
    while (count-- > 0)
        out.push_back(static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(count)] | (count > 0 ? 0x80 : 0)));
}

// Bits above the given number of bytes are cut off: 480 in two bytes gives 01 E0.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Gathers a track's events in whatever order the caller makes them. Nothing is encoded as a delta
// until Chunk, so a part may write a later controller before an earlier note.
class TrackEvents {
public:
    // Note-offs as note-ons of velocity zero, as many recording programs write them.
    explicit TrackEvents(bool zeroVelocityOffs = false) : m_zeroVelocityOffs(zeroVelocityOffs) {}

    // Stores FF, the type, the length as a variable-length number, then the data. The data is
    // copied, so the caller's span need not outlive the call.
    void Meta(int tick, std::uint8_t type, std::span<const std::uint8_t> data) {
        std::vector<std::uint8_t> bytes{0xFF, type};
        PutVariable(bytes, static_cast<std::uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        m_messages.push_back({tick, Order::Meta, std::move(bytes)});
    }
    // The text goes in without a terminating zero; the length written by Meta tells where it ends.
    void Text(int tick, std::uint8_t type, std::string_view text) {
        Meta(tick, type, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // MIDI stores microseconds per quarter note in three bytes: 120 beats give 500000, written 07
    // A1 20. The beat is thus a quarter in any metre. Below 4 beats a minute the value no longer
    // fits into 24 bits.
    void Tempo(int tick, int beatsPerMinute) {
        const auto micros = static_cast<std::uint32_t>(60000000 / beatsPerMinute);
        const std::array<std::uint8_t, 3> data{static_cast<std::uint8_t>(micros >> 16),
                                               static_cast<std::uint8_t>(micros >> 8),
                                               static_cast<std::uint8_t>(micros)};
        Meta(tick, 0x51, data);
    }
    // The denominator is stored as a power of two, so 8 becomes 3; it has to be a power of two
    // itself. The third byte is the metronome click in MIDI clocks, 24 to a quarter, so 36 is a
    // dotted quarter for metres in eighths.
    void TimeSignature(int tick, int numerator, int denominator) {
        std::uint8_t power = 0;
        while ((1 << power) < denominator) ++power;
        const std::array<std::uint8_t, 4> data{static_cast<std::uint8_t>(numerator), power,
                                               static_cast<std::uint8_t>(denominator == 8 ? 36 : 24), 8};
        Meta(tick, 0x58, data);
    }
    // Flats are negative and stored as a signed byte: -3 becomes FD.
    void KeySignature(int tick, int sharps, bool minor) {
        const std::array<std::uint8_t, 2> data{static_cast<std::uint8_t>(static_cast<std::int8_t>(sharps)),
                                               static_cast<std::uint8_t>(minor ? 1 : 0)};
        Meta(tick, 0x59, data);
    }
    // The value is clamped, but the channel is merged into the status byte as it is and must be
    // 0..15.
    void Control(int tick, int channel, int controller, int value) {
        m_messages.push_back({tick,
                              Order::Control,
                              {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(controller),
                               static_cast<std::uint8_t>(std::clamp(value, 0, 127))}});
    }
    void Program(int tick, int channel, int program) {
        m_messages.push_back(
            {tick, Order::Control, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)}});
    }
    // A 14-bit value with its low seven bits first; the centre, 8192, is sent as 00 40.
    void PitchBend(int tick, int channel, int value) {
        value = std::clamp(value, 0, 16383);
        m_messages.push_back({tick,
                              Order::Control,
                              {static_cast<std::uint8_t>(0xE0 | channel), static_cast<std::uint8_t>(value & 0x7F),
                               static_cast<std::uint8_t>(value >> 7)}});
    }
    // Makes both the note-on and its note-off. The velocity is at least 1, since a note-on with
    // velocity 0 means note-off. The length is at least 1, since note-offs sort before note-ons on
    // the same tick, and a note of no length would end before it began and then hang.
    void Note(int tick, int length, int channel, int key, int velocity) {
        const auto k = static_cast<std::uint8_t>(std::clamp(key, 0, 127));
        m_messages.push_back(
            {tick,
             Order::NoteOn,
             {static_cast<std::uint8_t>(0x90 | channel), k, static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))}});
        // With 0x90 the note-offs share the status byte of the note-ons, so running status can
        // drop it for whole runs of notes.
        const std::uint8_t off = m_zeroVelocityOffs ? 0x90 : 0x80;
        m_messages.push_back(
            {tick + std::max(length, 1),
             Order::NoteOff,
             {static_cast<std::uint8_t>(off | channel), k, static_cast<std::uint8_t>(m_zeroVelocityOffs ? 0 : 64)}});
    }
    // The other track's events land behind the ones already here, and the stable sort in Chunk
    // keeps them behind on equal ticks and equal order.
    void Append(const TrackEvents& other) {
        m_messages.insert(m_messages.end(), other.m_messages.begin(), other.m_messages.end());
    }

    // The track chunk: events in time order, running status, end of track after the last.
    [[nodiscard]] std::vector<std::uint8_t> Chunk() const {
        // Sorts a copy, so the track keeps its events as made and Chunk can be called on a const
        // object.
        std::vector<Message> sorted = m_messages;
        // Has to be stable: the bank controllers and the program change share a tick and an Order,
        // and only the order in which they were made keeps the bank ahead of the program.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Message& a, const Message& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<std::uint8_t> body;
        int now = 0;
        // Zero means no status is running; no channel message has that status.
        std::uint8_t running = 0;
        for (const auto& message : sorted) {
            // Never negative after the sort, as long as the first tick is not below zero. A
            // negative tick would be written as a huge delay, so callers keep their ticks at zero
            // or above.
            PutVariable(body, static_cast<std::uint32_t>(message.tick - now));
            now = message.tick;
            const std::uint8_t status = message.bytes.front();
            const bool channelMessage = status < 0xF0;
            // Two notes in a row on one channel: the first is written as 90 3C 50, the second just
            // as 40 50.
            const bool skipStatus = channelMessage && status == running;
            body.insert(body.end(), message.bytes.begin() + (skipStatus ? 1 : 0), message.bytes.end());
            // A meta event cancels running status, so the next channel message has to write its
            // status byte again.
            running = channelMessage ? status : 0;
        }
        // The leading 00 is the delta time, so the track ends on the tick of its last event.
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
        // The length covers the end-of-track event too and is known only when the body is
        // complete.
        PutBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    }

private:
    // Read when a note is added, not when the chunk is written, so appended events keep the form
    // they were made with.
    bool m_zeroVelocityOffs;
    std::vector<Message> m_messages;
};

// The header's data is always six bytes: format, number of tracks and ticks per quarter, two bytes
// each. `division` must stay below 0x8000, because the top bit would switch the field to SMPTE
// time. Format 0 calls for exactly one track.
SongBytes FileOf(int format, int division, const std::vector<TrackEvents>& tracks) {
    SongBytes bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBigEndian(bytes, static_cast<std::uint32_t>(format), 2);
    PutBigEndian(bytes, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBigEndian(bytes, static_cast<std::uint32_t>(division), 2);
    for (const auto& track : tracks) {
        const auto chunk = track.Chunk();
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return bytes;
}

// ---- The music: sections with their key, metre and tempo, and a chord for every bar.

struct Section {
    // At least 1, as the last bar is the one that gets the dominant chord and the ritardando.
    int bars;
    int numerator;
    int denominator;
    int sharps;  // negative for flats
    bool minor;
    // Quarter notes per minute, also in 6/8 and 2/2, because Tempo writes the length of a quarter.
    int tempo;
    int loudness;  // 0..4, pianissimo to fortissimo
};

// One pass through the sections is 320 bars. The first and the last entry agree in metre and key,
// so a repeat of the whole list starts without new signatures.
constexpr std::array<Section, 14> kSections{{
    {18, 4, 4, 0, false, 72, 1},
    {24, 4, 4, 1, false, 96, 2},
    {24, 3, 4, 1, true, 132, 3},
    {28, 4, 4, 2, false, 108, 4},
    {20, 6, 8, 2, true, 84, 1},
    {28, 4, 4, -2, false, 120, 3},
    {24, 4, 4, -2, true, 100, 2},
    {20, 3, 4, -3, false, 144, 3},
    {28, 4, 4, 3, false, 112, 4},
    {20, 4, 4, -4, true, 66, 0},
    {24, 2, 2, 4, false, 126, 3},
    {20, 4, 4, -1, false, 92, 2},
    {16, 5, 4, -1, true, 80, 1},
    {26, 4, 4, 0, false, 90, 4},
}};

// A bar's place in the song, worked out once by BarsOf so that the conductor and the players agree
// on every tick.
struct Bar {
    int start;
    int length;
    // An index into kSections; it comes back in each repeat of the list.
    std::size_t section;
    int degree;  // the bar's chord, as a degree of the section's scale
    bool lastOfSection;
};

// Semitones above the tonic for degrees 0 to 6.
constexpr std::array<int, 7> kMajorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinorScale{0, 2, 3, 5, 7, 8, 10};
// Degrees count from zero, so 0 is the tonic chord and 4 the dominant: I, vi, IV, V, I, IV, ii, V.
constexpr std::array<int, 8> kProgression{0, 5, 3, 4, 0, 3, 1, 4};

// Players move in scale degrees and turn them into key numbers only when a note is written, which
// keeps every pitched part inside the section's key.
struct Key {
    int tonic;  // pitch class
    bool minor;
    // The key number of a scale degree counted from the tonic of octave 0 (degree 0 = C-1's octave).
    [[nodiscard]] int Pitch(int degree) const {
        // Rounds down for negative degrees too, where plain division would round towards zero:
        // degree -1 gives octave -1 and step 6, the note just below the tonic. `step` therefore
        // stays in 0..6 and can index the scale.
        const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        const int step = degree - octave * 7;
        return 12 * octave + tonic + (minor ? kMinorScale : kMajorScale)[static_cast<std::size_t>(step)];
    }
    // The lowest degree whose key is at least `key`.
    [[nodiscard]] int DegreeAtOrAbove(int key) const {
        // Starts from an estimate of seven degrees per twelve semitones and corrects it either
        // way, relying on Pitch rising with every degree. For key 72 in E flat major the estimate
        // is 38, whose key is 68; the first loop goes on to 40, which is key 72 itself.
        int degree = (key - tonic) * 7 / 12 - 2;
        while (Pitch(degree) < key) ++degree;
        while (Pitch(degree - 1) >= key) --degree;
        return degree;
    }
};

// Each sharp moves the tonic up a fifth, seven semitones; the double remainder keeps it positive
// for flats. Three flats give -21, which becomes 3, E flat. The relative minor lies nine semitones
// higher: one sharp is G, 7, and its minor is E, 4.
Key KeyOf(const Section& section) {
    const int major = ((section.sharps * 7) % 12 + 12) % 12;
    return {section.minor ? (major + 9) % 12 : major, section.minor};
}

// Lays the sections end to end, `repeats` times, with ticks running on across sections and
// repeats.
std::vector<Bar> BarsOf(int division, int repeats) {
    std::vector<Bar> bars;
    int tick = 0;
    for (int round = 0; round < repeats; ++round) {
        for (std::size_t s = 0; s < kSections.size(); ++s) {
            const auto& section = kSections[s];
            // Multiplied before dividing, so that nothing is lost: at 480 ticks a quarter, 6/8
            // gives 1440 and 5/4 gives 2400.
            const int length = division * 4 * section.numerator / section.denominator;
            for (int b = 0; b < section.bars; ++b) {
                const bool last = b == section.bars - 1;
                // The progression starts afresh in each section, and the section's last bar is on
                // the dominant wherever the progression stands.
                const int degree = last ? 4 : kProgression[static_cast<std::size_t>(b) % kProgression.size()];
                bars.push_back({tick, length, s, degree, last});
                tick += length;
            }
        }
    }
    return bars;
}

// ---- Instruments and what each plays.

enum class Role { Melody, Line, Chords, Divisi, Bass, Arpeggio, Timpani, Drums, Choir };

// The range is in MIDI key numbers, which Player::Bar converts to degrees of the current key.
struct Instrument {
    std::string_view name;
    int program;
    Role role;
    int low;
    int high;
    // Read by the melody and chord roles; the other roles fix their own number of notes.
    int voices;    // notes of each chord
    int activity;  // percent of sections it plays in
};

// The position in this table matters: it decides the channel, the pan and the sections an
// instrument plays in, and the type-0 song picks its parts by it. An instrument inserted in the
// middle changes all of these for those after it.
constexpr std::array<Instrument, 32> kOrchestra{{
    {"Piccolo", 72, Role::Melody, 74, 103, 1, 35},
    {"Flute 1", 73, Role::Melody, 62, 96, 1, 70},
    {"Flute 2", 73, Role::Line, 60, 91, 1, 60},
    {"Oboe 1", 68, Role::Melody, 58, 88, 1, 65},
    {"Oboe 2", 68, Role::Line, 58, 84, 1, 55},
    {"English Horn", 69, Role::Line, 52, 79, 1, 40},
    {"Clarinet in Bb 1", 71, Role::Melody, 50, 89, 1, 65},
    {"Clarinet in Bb 2", 71, Role::Line, 50, 84, 1, 55},
    {"Bass Clarinet", 71, Role::Bass, 34, 65, 1, 45},
    {"Bassoon 1", 70, Role::Line, 36, 72, 1, 60},
    {"Bassoon 2", 70, Role::Bass, 34, 65, 1, 55},
    {"Contrabassoon", 70, Role::Bass, 22, 53, 1, 35},
    {"Horn in F 1.2", 60, Role::Chords, 45, 77, 2, 70},
    {"Horn in F 3.4", 60, Role::Chords, 38, 70, 2, 60},
    {"Trumpet in Bb 1", 56, Role::Melody, 58, 84, 1, 45},
    {"Trumpet in Bb 2", 56, Role::Chords, 55, 79, 1, 40},
    {"Trombone 1.2", 57, Role::Chords, 45, 72, 2, 50},
    {"Bass Trombone", 57, Role::Bass, 31, 60, 1, 45},
    {"Tuba", 58, Role::Bass, 26, 53, 1, 45},
    {"Timpani", 47, Role::Timpani, 40, 57, 1, 55},
    {"Percussion", 0, Role::Drums, 35, 81, 1, 45},
    {"Harp", 46, Role::Arpeggio, 36, 91, 1, 55},
    {"Celesta", 8, Role::Arpeggio, 60, 96, 1, 25},
    {"Soprano", 52, Role::Choir, 60, 79, 1, 40},
    {"Alto", 52, Role::Choir, 55, 74, 1, 40},
    {"Tenor", 52, Role::Choir, 48, 67, 1, 40},
    {"Bass", 52, Role::Choir, 40, 62, 1, 40},
    {"Violin I", 48, Role::Melody, 55, 100, 2, 95},
    {"Violin II", 48, Role::Divisi, 55, 88, 2, 90},
    {"Viola", 48, Role::Divisi, 48, 79, 2, 90},
    {"Violoncello", 48, Role::Line, 36, 72, 1, 90},
    {"Contrabass", 48, Role::Bass, 28, 55, 1, 85},
}};

constexpr int kDrumChannel = 9;

// Spreads the instruments over the fifteen channels that are not for drums, so parts share
// channels after a full round. Index 8 gives channel 8, index 9 steps over the drum channel to 10,
// index 15 is back on 0.
int ChannelOf(std::size_t index, const Instrument& instrument) {
    if (instrument.role == Role::Drums) return kDrumChannel;
    const int channel = static_cast<int>(index % 15);
    return channel >= kDrumChannel ? channel + 1 : channel;
}

// The nearest degree to `degree` that is a tone of the chord on `root`, within [low, high].
int NearestChordTone(int degree, int root, int low, int high) {
    // Searches outwards and tries the lower side first, so a tie goes down: degree 1 over root 0
    // gives 0, not 2. Steps 0, 2 and 4 above the root are its third-built chord.
    for (int distance = 0; distance < 7; ++distance) {
        for (const int candidate : {degree - distance, degree + distance}) {
            const int step = ((candidate - root) % 7 + 7) % 7;
            if ((step == 0 || step == 2 || step == 4) && candidate >= low && candidate <= high) return candidate;
        }
    }
    // Reached when no chord tone within six degrees lies in the range, for example when `degree`
    // is far outside it. The result is then a range end or `degree` itself, not necessarily a
    // chord tone. `low` must not exceed `high`.
    return std::clamp(degree, low, high);
}

// Lengths in ticks that fill `length`, the short ones from `unit` up: a bar's rhythm.
std::vector<int> Rhythm(Sequence& random, int length, int unit, std::initializer_list<int> choices) {
    // The lengths add up to exactly `length`, because the last one is cut to what is left. A
    // choice listed more than once is drawn more often. `unit` and the choices must be above zero,
    // or the loop would not end.
    std::vector<int> lengths;
    for (int left = length; left > 0;) {
        const int units = choices.begin()[random.Next(static_cast<int>(choices.size()))];
        const int ticks = std::min(units * unit, left);
        lengths.push_back(ticks);
        left -= ticks;
    }
    return lengths;
}

// Writes one instrument's notes bar by bar. It holds references to the instrument, the sequence
// and the track, so these must outlive it. The sequence may be shared with other players: one more
// or one less draw here changes everything written after it, in later instruments too.
class Player {
public:
    Player(const Instrument& instrument, int channel, int division, Sequence& random, TrackEvents& track)
        : m_instrument(instrument), m_channel(channel), m_q(division), m_random(random), m_track(track) {}

    void Bar(const zt::bench::Bar& bar, const Key& key, int loudness) {
        const int low = key.DegreeAtOrAbove(m_instrument.low);
        // The degree before the one at or above the top key, so the top key itself is not reached:
        // 100 in C major gives key 98. The maximum keeps the range from being empty, which
        // std::clamp needs.
        const int high = std::max(low, key.DegreeAtOrAbove(m_instrument.high) - 1);
        const int root = bar.degree;
        // Recentres a part at its first bar, where the degree is still 0, and after a key change
        // that leaves the old degree out of range.
        if (m_degree < low || m_degree > high) m_degree = (low + high) / 2;
        // From 40 at loudness 0 to 112 at loudness 4, before the small variation of each note.
        m_velocity = 40 + loudness * 18;
        switch (m_instrument.role) {
        case Role::Melody:
            // A repeated number is a weight: three of these seven choices are quarters, counted in
            // eighths.
            Melody(bar, key, low, high, root, {1, 1, 2, 2, 2, 3, 4});
            break;
        case Role::Line:
            Melody(bar, key, low, high, root, {2, 2, 4, 4});
            break;
        case Role::Chords:
            Chords(bar, key, low, high, root, 2 * m_q);
            break;
        case Role::Divisi:
            Divisi(bar, key, low, high, root);
            break;
        case Role::Bass:
            Bass(bar, key, low, high, root);
            break;
        case Role::Arpeggio:
            Arpeggio(bar, key, low, high, root);
            break;
        case Role::Timpani:
            Timpani(bar, key, low, high, root);
            break;
        case Role::Drums:
            Drums(bar);
            break;
        case Role::Choir:
            // The choir holds one chord for the whole bar, where the brass changes every half
            // note.
            Chords(bar, key, low, high, root, bar.length);
            break;
        }
        // May come after the notes, since sorting puts controllers ahead of note-ons on the same
        // tick.
        Controllers(bar, loudness);
    }

private:
    // Varies by -8 to +7. With the extra 8 on a melody's first note, the loudest section just
    // reaches 127.
    int Velocity() { return m_velocity + m_random.Next(16) - 8; }

    void Play(int tick, int length, int key, int velocity) { m_track.Note(tick, length, m_channel, key, velocity); }

    // A random walk through the scale. The bar's first note is never a rest, is pulled to a chord
    // tone and is played louder, so the harmony stays audible.
    void Melody(const zt::bench::Bar& bar, const Key& key, int low, int high, int root,
                std::initializer_list<int> eighths) {
        int tick = bar.start;
        bool first = true;
        for (const int length : Rhythm(m_random, bar.length, m_q / 2, eighths)) {
            // Tests `first` before drawing, so the first note takes no number from the sequence
            // for its rest.
            if (!first && m_random.Chance(8)) {  // a rest
                tick += length;
                continue;
            }
            m_degree += m_random.Next(5) - 2;
            // A step out of the range is mirrored about the middle, so the line goes on from the
            // opposite end: in 40..60, degree 61 becomes 39 and is clamped to 40.
            if (m_degree < low || m_degree > high) m_degree = std::clamp(2 * ((low + high) / 2) - m_degree, low, high);
            if (first) m_degree = NearestChordTone(m_degree, root, low, high);
            const int voices = m_instrument.voices > 1 && m_random.Chance(30) ? 2 : 1;
            // The second voice is two degrees, a third, lower but not under the range. Notes stop
            // a sixteenth of a quarter early, so a repeated key is released before it is struck
            // again.
            for (int v = 0; v < voices; ++v)
                Play(tick, length - m_q / 16, key.Pitch(std::max(low, m_degree - 2 * v)), Velocity() + (first ? 8 : 0));
            first = false;
            tick += length;
        }
    }

    // One chord for each `unit` of the bar, with its voices in thirds downwards from the top note.
    void Chords(const zt::bench::Bar& bar, const Key& key, int low, int high, int root, int unit) {
        for (int tick = bar.start; tick < bar.start + bar.length; tick += unit) {
            // The last chord is cut at the bar line: in 3/4 at 480 ticks a quarter, half notes
            // give 960 and then 480.
            const int length = std::min(unit, bar.start + bar.length - tick);
            m_degree = NearestChordTone(m_degree + m_random.Next(3) - 1, root, low, high);
            // Drawn once for each chord, so that its voices sound equally loud.
            const int velocity = Velocity();
            for (int v = 0; v < m_instrument.voices; ++v)
                Play(tick, length - m_q / 8, key.Pitch(std::max(low, m_degree - 2 * v)), velocity);
        }
    }

    void Divisi(const zt::bench::Bar& bar, const Key& key, int low, int high, int root) {
        // The search starts two degrees above the range's bottom because the second note lies two
        // degrees below this one. The pair is chosen once and repeated through the bar.
        m_degree = NearestChordTone(m_degree + m_random.Next(3) - 1, root, low + 2, high);
        const int step = m_q / 2;
        // Repeated eighths that sound for half their length, which leaves a gap before each
        // repeat.
        for (int tick = bar.start; tick < bar.start + bar.length; tick += step) {
            const int velocity = Velocity();
            Play(tick, step / 2, key.Pitch(m_degree), velocity);
            Play(tick, step / 2, key.Pitch(m_degree - 2), velocity);
        }
    }

    void Bass(const zt::bench::Bar& bar, const Key& key, int low, int high, int root) {
        int tick = bar.start;
        bool fifth = false;
        for (const int length : Rhythm(m_random, bar.length, m_q, {1, 1, 2})) {
            const int target = NearestChordTone(root + (fifth ? 4 : 0) - 14, root, low, high);
            // The range is tested first, so a number is drawn only when the higher octave fits.
            const int octave = target + 7 <= high && m_random.Chance(30) ? 7 : 0;
            Play(tick, length - m_q / 8, key.Pitch(target + octave), Velocity());
            fifth = !fifth;
            tick += length;
        }
    }

    void Arpeggio(const zt::bench::Bar& bar, const Key& key, int low, int high, int root) {
        // The harp holds each bar's chord with its pedal down.
        m_track.Control(bar.start, m_channel, 64, 127);
        // The pedal comes up shortly before the bar line, so that one bar's chord does not ring
        // into the next.
        m_track.Control(bar.start + bar.length - m_q / 8, m_channel, 64, 0);
        const int step = m_q / 2;
        int degree = NearestChordTone(low + 2, root, low, high);
        int direction = 2;
        for (int tick = bar.start; tick < bar.start + bar.length; tick += step) {
            // Each note is held to the bar's end, so the later ones are shorter and all of them
            // end together.
            Play(tick, bar.start + bar.length - tick, key.Pitch(degree), Velocity());
            // Turns round before a step would leave the range. The step of two is then moved to a
            // chord tone: over root 0, degrees 28, 30 and 32 are followed by 35, because 34 is not
            // in the chord.
            if (degree + direction > high || degree + direction < low) direction = -direction;
            degree = NearestChordTone(degree + direction, root, low, high);
        }
    }

    void Timpani(const zt::bench::Bar& bar, const Key& key, int low, int high, int root) {
        const int tonic = NearestChordTone(root, root, low, high);
        if (bar.lastOfSection) {  // a roll to the section's end
            // Four strokes to a quarter that grow louder by position: in a 4/4 bar at 480 ticks,
            // the addition runs from -10 at the first stroke to +18 at the last.
            for (int tick = bar.start; tick < bar.start + bar.length; tick += m_q / 4)
                Play(tick, m_q / 8, key.Pitch(tonic), Velocity() - 10 + (tick - bar.start) * 30 / bar.length);
            return;
        }
        // Outside the roll there is a stroke every half note, counted from the bar line, so a 3/4
        // bar has two.
        for (int tick = bar.start; tick < bar.start + bar.length; tick += 2 * m_q)
            Play(tick, m_q / 2, key.Pitch(tick == bar.start ? tonic : NearestChordTone(tonic + 4, root, low, high)),
                 Velocity());
    }

    // The keys here choose percussion sounds, so they are given as plain numbers and take no part
    // in the key or the chord.
    void Drums(const zt::bench::Bar& bar) {
        if (bar.lastOfSection || m_random.Chance(20)) Play(bar.start, m_q, 49, Velocity() + 20);  // crash
        for (int tick = bar.start; tick < bar.start + bar.length; tick += m_q) {
            // Counted from the bar line, so every bar starts with the same drum, also after a bar
            // with an odd number of beats.
            const int beat = (tick - bar.start) / m_q;
            Play(tick, m_q / 4, beat % 2 == 0 ? 35 : 38, Velocity());
            if (m_random.Chance(40)) Play(tick + m_q / 2, m_q / 4, 42, Velocity() - 20);
        }
    }

    // Expression swells with every bar and vibrato depth on each beat, on the ticks the notes
    // start on; now and then a bend into the bar's first note.
    void Controllers(const zt::bench::Bar& bar, int loudness) {
        if (m_instrument.role == Role::Drums || m_instrument.role == Role::Timpani) return;
        // Follows the section's loudness: at 0 the two values are 50 and 70, at 4 they are 98 and
        // 118, still below the limit of 127.
        const int base = 60 + loudness * 12;
        m_track.Control(bar.start, m_channel, 11, base - 10);
        m_track.Control(bar.start + bar.length / 2, m_channel, 11, base + 10);
        // Of the programs in the orchestra table, this takes in the harp, the strings and the
        // choir; the timpani have already returned.
        if (m_instrument.program >= 40 && m_instrument.program < 56) {
            for (int tick = bar.start; tick < bar.start + bar.length; tick += m_q)
                m_track.Control(tick, m_channel, 1, 20 + m_random.Next(40));
        }
        if (m_instrument.role == Role::Melody && m_random.Chance(10)) {
            // The bend has to come back to the centre, or the channel would stay flat for all
            // later notes. At the usual range of two semitones, 1200 is about 0.3 of a semitone.
            m_track.PitchBend(bar.start, m_channel, 8192 - 1200);
            m_track.PitchBend(bar.start + m_q / 8, m_channel, 8192);
        }
    }

    // Refers to an entry of the constant orchestra table, which lives as long as the program.
    const Instrument& m_instrument;
    int m_channel;
    int m_q;  // ticks per quarter note
    Sequence& m_random;
    TrackEvents& m_track;
    // The scale degree last played, not a key number. It carries over from bar to bar, so that
    // lines go on instead of starting afresh.
    int m_degree = 0;
    // Set by Bar before any role plays.
    int m_velocity = 80;
};

// The first track of a score: names, metre, keys and tempi, with a ritardando into each
// section's end and a marker at each section's start.
void WriteConductor(TrackEvents& track, const std::vector<Bar>& bars, int division, std::string_view title) {
    track.Text(0, 0x03, title);
    track.Text(0, 0x02, "Copyright (c) Zentavo benchmarks");
    // An index past the table stands for "no section yet".
    std::size_t previous = kSections.size();
    int marker = 0;
    for (const auto& bar : bars) {
        const auto& section = kSections[bar.section];
        if (bar.section != previous) {
            // Before the first section it is compared with an empty one. Its numerator of 0 forces
            // a time signature, but its key equals C major, so the first key signature needs the
            // separate test below.
            const auto& before = previous < kSections.size() ? kSections[previous] : Section{};
            if (section.numerator != before.numerator || section.denominator != before.denominator)
                track.TimeSignature(bar.start, section.numerator, section.denominator);
            if (section.sharps != before.sharps || section.minor != before.minor || previous == kSections.size())
                track.KeySignature(bar.start, section.sharps, section.minor);
            // Written for every section, even at an equal tempo, because the ritardando before it
            // has left the tempo lower.
            track.Tempo(bar.start, section.tempo);
            // The letters start again at A after Z: two passes through fourteen sections make 28
            // markers, and the last two are A and B.
            track.Text(bar.start, 0x06, std::string(1, static_cast<char>('A' + marker++ % 26)));
            previous = bar.section;
        }
        if (bar.lastOfSection) {
            int tempo = section.tempo;
            for (int tick = bar.start; tick < bar.start + bar.length; tick += division) {
                // Six percent slower at each quarter, in whole numbers, beginning with the last
                // bar's first beat: 72 gives 67, 62, 58 and so on.
                tempo = tempo * 94 / 100;
                track.Tempo(tick, tempo);
            }
        }
    }
}

void WriteSetup(TrackEvents& track, const Instrument& instrument, int channel, std::size_t index) {
    track.Text(0, 0x03, instrument.name);
    track.Text(0, 0x04, instrument.name);
    // Bank select takes effect with the next program change, so both of its halves are written
    // before the program.
    track.Control(0, channel, 0, 0);
    track.Control(0, channel, 32, 0);
    track.Program(0, channel, instrument.program);
    track.Control(0, channel, 7, 100);
    // Spreads the orchestra from left to right in table order, from 16 for the first entry to 109
    // for the last.
    track.Control(0, channel, 10, static_cast<int>(16 + index * 96 / kOrchestra.size()));
    track.Control(0, channel, 91, 60);
    track.Control(0, channel, 93, 10);
}

// Whether an instrument plays in a section: the first and last sections are tutti.
bool Plays(const Instrument& instrument, std::size_t section, std::size_t index) {
    if (section == 0 || section + 1 == kSections.size()) return true;
    // A sequence of its own, seeded from section and instrument: the answer is the same for each
    // bar of a section and in each repeat, and asking takes nothing from the sequence that makes
    // the notes.
    Sequence chance(static_cast<std::uint32_t>(1000 + section * 97 + index * 13));
    return chance.Chance(instrument.activity);
}

// A section in which the instrument rests adds no events. The bars carry absolute ticks, so the
// next entry still falls in its right place.
void WriteInstrument(TrackEvents& track, const Instrument& instrument, int channel, std::size_t index,
                     const std::vector<Bar>& bars, int division, Sequence& random) {
    WriteSetup(track, instrument, channel, index);
    Player player(instrument, channel, division, random, track);
    for (const auto& bar : bars) {
        const auto& section = kSections[bar.section];
        if (Plays(instrument, bar.section, index)) player.Bar(bar, KeyOf(section), section.loudness);
    }
}

}  // namespace

SongBytes OrchestralSong(int scale) {
    constexpr int division = 480;
    // The sections twice over make a score of about 660 bars; `scale` 2 plays that twice.
    const auto bars = BarsOf(division, 2 * std::max(scale, 1));
    // One sequence runs through all instruments in table order, so a change to one part also
    // changes the parts written after it.
    Sequence random(20261215);
    // Track 0 is for the conductor; instrument i goes to track i + 1.
    std::vector<TrackEvents> tracks(kOrchestra.size() + 1);
    WriteConductor(tracks[0], bars, division, "Symphony in Fourteen Sections");
    for (std::size_t i = 0; i < kOrchestra.size(); ++i)
        WriteInstrument(tracks[i + 1], kOrchestra[i], ChannelOf(i, kOrchestra[i]), i, bars, division, random);
    return FileOf(1, division, tracks);
}

SongBytes TypeZeroSong() {
    constexpr int division = 192;
    // Half the score, so that the merged track stays the size of a typical type-0 file.
    auto bars = BarsOf(division, 1);
    // Leaves 160 bars, which stops inside the seventh section, so this song does not end with a
    // ritardando.
    bars.resize(bars.size() / 2);
    Sequence random(4711);
    TrackEvents merged(true);
    // Written straight into the merged track and first, so its events stay ahead of the parts' on
    // equal ticks and equal order.
    WriteConductor(merged, bars, division, "Ensemble");
    // One instrument for each channel.
    constexpr std::array<std::size_t, 16> picked{1, 3, 6, 9, 12, 14, 16, 18, 19, 20, 21, 27, 28, 29, 30, 31};
    for (std::size_t c = 0; c < picked.size(); ++c) {
        const auto& instrument = kOrchestra[picked[c]];
        TrackEvents part(true);
        // Percussion stands at position 9 of `picked`, so every part gets its own position as its
        // channel. Were it moved, the part at position 9 would share channel 10 with the one after
        // it.
        const int channel =
            instrument.role == Role::Drums ? kDrumChannel : static_cast<int>(c == kDrumChannel ? 10 : c);
        // Passes the table index, not `c`, so a part keeps its pan and its resting sections from
        // the orchestral score.
        WriteInstrument(part, instrument, channel, picked[c], bars, division, random);
        merged.Append(part);
    }
    return FileOf(0, division, {merged});
}

SongBytes PianoSong() {
    constexpr int division = 480;
    constexpr int q = division;
    Sequence random(31415);
    TrackEvents track(true);
    track.Text(0, 0x03, "Piano");
    track.Program(0, 0, 0);
    track.Control(0, 0, 7, 110);
    track.TimeSignature(0, 4, 4);
    track.KeySignature(0, -3, false);
    track.Tempo(0, 76);
    const Key key{3, false};  // E flat major
    // Played, not quantized: a few ticks early or late.
    const auto jitter = [&random] { return random.Next(21) - 10; };
    int melody = key.DegreeAtOrAbove(72);
    int tick = 0;
    for (int b = 0; b < 240; ++b) {
        const int root = kProgression[static_cast<std::size_t>(b) % kProgression.size()];
        // Bars 32 to 47 are the first such phrase, then 80 to 95.
        const bool running = (b / 16) % 3 == 2;  // every third phrase in semiquavers
        const int length = 4 * q;
        // The pedal lifted just after the bar's first notes and put down again.
        track.Control(tick + 10, 0, 64, 0);
        // At least 40 ticks into the bar, always after the lift at 10, so the old harmony is let
        // go before the new one is held.
        track.Control(tick + 40 + random.Next(20), 0, 64, 100 + random.Next(28));
        // Right hand: a melody with the chord under it on the strong beats.
        const int step = running ? q / 4 : q / 2;
        for (int t = 0; t < length; t += step) {
            // Moves by at most two degrees and stays between keys 64 and 96.
            melody = std::clamp(melody + random.Next(5) - 2, key.DegreeAtOrAbove(64), key.DegreeAtOrAbove(96));
            // On the first and third beat the melody is pulled to the chord, so that the notes
            // added below fit it.
            if (t % (2 * q) == 0)
                melody = NearestChordTone(melody, root, key.DegreeAtOrAbove(64), key.DegreeAtOrAbove(96));
            const int velocity = 64 + random.Next(30) + (t % q == 0 ? 10 : 0);
            track.Note(std::max(0, tick + t + jitter()), step - 20 + jitter(), 0, key.Pitch(melody), velocity);
            if (t % (2 * q) == 0) {
                // The search ends one degree under the melody, so these notes never double it.
                // With the melody on the root they land three and five degrees lower, on the fifth
                // and the third.
                for (const int below : {2, 4})
                    track.Note(std::max(0, tick + t + jitter()), 2 * q - 40, 0,
                               key.Pitch(NearestChordTone(melody - below, root, melody - 7, melody - 1)),
                               velocity - 15);
            }
        }
        // Left hand: a broken chord, root - fifth - third - fifth, two octaves below middle C.
        const int bass = NearestChordTone(key.DegreeAtOrAbove(36) + root % 7, root, key.DegreeAtOrAbove(31),
                                          key.DegreeAtOrAbove(48));
        const std::array<int, 4> pattern{0, 4, 2, 4};
        for (int t = 0, n = 0; t < length; t += q / 2, ++n) {
            // `n` counts the bar's eight eighths; the second four repeat the pattern an octave
            // higher, as 7 degrees are one octave.
            const int degree = bass + pattern[static_cast<std::size_t>(n) % pattern.size()] + (n % 8 >= 4 ? 7 : 0);
            // On average three ticks later than the right hand, and softer.
            track.Note(std::max(0, tick + t + jitter() + 3), q / 2 - 10 + jitter(), 0, key.Pitch(degree),
                       50 + random.Next(25));
        }
        tick += length;
    }
    return FileOf(1, division, {track});
}

// The count includes the first track, which holds just the title and the tempo.
SongBytes ManyTracksSong(int trackCount) {
    constexpr int division = 96;
    // At least one track, since front() needs it, and no more than the header's two-byte count can
    // hold.
    std::vector<TrackEvents> tracks(static_cast<std::size_t>(std::clamp(trackCount, 1, 0xFFFF)));
    tracks.front().Text(0, 0x03, "Many tracks");
    tracks.front().Tempo(0, 120);
    for (std::size_t i = 1; i < tracks.size(); ++i) {
        auto& track = tracks[i];
        track.Text(0, 0x03, "Part " + std::to_string(i));
        // Channels and keys repeat with different periods: track 40 gets channel 8 and key 52.
        // Each track plays two notes, one after the other.
        const int channel = static_cast<int>(i % 16);
        const int key = 48 + static_cast<int>(i % 36);
        track.Note(0, division, channel, key, 80);
        track.Note(division, division, channel, key + 2, 80);
    }
    return FileOf(1, division, tracks);
}

// Makes every song anew on each call. The names have to agree with those RealisticSong knows.
std::vector<NamedSong> RealisticSongs() {
    return {{"orchestral.mid", OrchestralSong(1)},
            {"orchestral-double.mid", OrchestralSong(2)},
            {"piano.mid", PianoSong()},
            {"type0.mid", TypeZeroSong()}};
}

// Makes a song from its file name alone; empty bytes mean that the name is not known.
SongBytes RealisticSong(const std::string& fileName) {
    if (fileName == "orchestral.mid") return OrchestralSong(1);
    if (fileName == "orchestral-double.mid") return OrchestralSong(2);
    if (fileName == "piano.mid") return PianoSong();
    if (fileName == "type0.mid") return TypeZeroSong();
    constexpr std::string_view manyTracks = "many-tracks-";
    if (fileName.starts_with(manyTracks) && fileName.ends_with(".mid")) {
        // Reads the digits and stops at the dot, so "many-tracks-500.mid" gives 500. A name
        // without a number gives 0 and counts as unknown.
        const int count = std::atoi(fileName.c_str() + manyTracks.size());
        if (count > 0) return ManyTracksSong(count);
    }
    return {};
}

// Replaces a file of that name. The returned path does not tell whether the name was known: an
// unknown one has no bytes to write.
std::filesystem::path WriteRealisticSong(const std::filesystem::path& folder, const std::string& fileName) {
    const auto bytes = RealisticSong(fileName);
    const auto path = folder / fileName;
    // The stream is a temporary, closed at the end of this statement, so the file can be opened as
    // soon as the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

SongBytes SongFileOrGenerated(const std::string& path) {
    // A file that can be opened wins over a generated song of the same name, even if it is empty.
    if (std::ifstream file{path, std::ios::binary}) return {std::istreambuf_iterator<char>(file), {}};
    // Folders are ignored here: "songs/piano.mid" gives the generated piano song if there is no
    // such file.
    return RealisticSong(std::filesystem::path(path).filename().string());
}

// For code that has to open a path instead of reading bytes. An existing file is returned as it
// is; a known song is written into `folder` under its bare name. An empty path means neither
// worked, and the caller has to test for it.
std::filesystem::path SongFileToOpen(const std::string& path, const std::filesystem::path& folder) {
    if (std::filesystem::exists(path)) return path;
    const auto bytes = RealisticSong(std::filesystem::path(path).filename().string());
    if (bytes.empty()) return {};
    const auto written = folder / std::filesystem::path(path).filename();
    std::ofstream out(written, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? written : std::filesystem::path{};
}

// Made on the first call and shared by all callers through the reference, so what one of them sets
// the others see.
BenchInput& TheInput() {
    static BenchInput input;
    return input;
}

}  // namespace zt::bench
