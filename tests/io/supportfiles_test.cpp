// The support files shipped in resources/support: each must be readable by the program's
// readers line for line, so that names land on the right numbers and chords sound as named.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/helpers.h"
#include "support/source_tree.h"

namespace {

// Checks the shipped list files as raw lines, without the program's own readers. The first tests
// settle titles, stray characters and the link between a line's position and its number from 0 to
// 127; the symbol test splits fields by comma; the chord test turns each fret drawing into the
// tones it would sound and compares them with the chord's name. ReadLines opens in binary mode, so
// a carriage return stays visible on every platform, and a file that can't be opened records a
// failure and yields no lines.
std::vector<std::string> ReadLines(const std::string& name) {
    std::ifstream in(zt::test::SourceTree() / "resources" / "support" / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SupportFiles, EachFileStartsWithItsTitleAndHasPlainLines) {
    const std::pair<const char*, const char*> files[] = {
        {"patch.lst", "Zentavo Patch File"},         {"drum.lst", "Zentavo Drum File"},
        {"record.lst", "Zentavo Record Patch File"}, {"zt_tabs.lst", "Zentavo Guitar Tab File"},
        {"symbol.lst", "Zentavo Symbol File"},       {"controls.lst", "Zentavo Control Changes File"},
    };
    for (const auto& [name, title] : files) {
        const auto lines = ReadLines(name);
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines[0], title) << name;
        for (const auto& line : lines) {
            // A carriage return or a trailing blank would become part of a name; the record
            // reader takes at most 254 characters a line.
            EXPECT_EQ(line.find('\r'), std::string::npos) << name;
            EXPECT_LE(line.size(), 254u) << name;
            // back() on an empty string is undefined, so empty lines are passed over.
            if (!line.empty()) {
                EXPECT_NE(line.back(), ' ') << name << ": " << line;
            }
        }
    }
}

TEST(SupportFiles, NameListsGiveOneLinePerNumber) {
    // patch.lst: names follow the title directly; drum and controller lists lose the line
    // after the title.
    const auto patches = ReadLines("patch.lst");
    // std::getline gives no extra entry for the newline that ends the last line, so a blank line
    // too many changes the count. The check is fatal because index 128 is read below.
    ASSERT_EQ(patches.size(), 1u + 128u);
    std::set<std::string> distinct;
    for (size_t i = 1; i < patches.size(); ++i) {
        EXPECT_FALSE(patches[i].empty()) << "patch " << i - 1;
        distinct.insert(zt::ToLowerCopy(patches[i]));
    }
    // The set drops repeats, so one name used for two programmes would leave 127 entries.
    EXPECT_EQ(distinct.size(), 128u) << "record lines match names ignoring case";
    EXPECT_EQ(patches[1], "Acoustic Grand Piano");
    EXPECT_EQ(patches[128], "Gunshot");

    const auto drums = ReadLines("drum.lst");
    ASSERT_EQ(drums.size(), 2u + 128u);
    // Key n stands at index n + 2, so key 35 is read from index 37. 35 and 81 are the ends of the
    // General MIDI drum map, so a line lost or added between them shows up.
    EXPECT_EQ(drums[2 + 35], "Acoustic Bass Drum");
    EXPECT_EQ(drums[2 + 81], "Open Triangle");

    const auto controls = ReadLines("controls.lst");
    ASSERT_EQ(controls.size(), 2u + 128u);
    EXPECT_EQ(controls[2 + 7], "Channel Volume");
    EXPECT_EQ(controls[2 + 64], "Sustain Pedal");
    EXPECT_EQ(controls[2 + 127], "Poly Mode On");
}

TEST(SupportFiles, RecordTableMapsEachProgrammeToItsOwnPatch) {
    const auto patches = ReadLines("patch.lst");
    const auto record = ReadLines("record.lst");
    ASSERT_EQ(record.size(), 2u + 128u);
    // The two files differ by one line in their offset: programme 0 compares record[2] with
    // patches[1].
    for (size_t program = 0; program < 128; ++program)
        EXPECT_EQ(zt::ToLowerCopy(record[2 + program]), zt::ToLowerCopy(patches[1 + program]))
            << "programme " << program;
}

TEST(SupportFiles, EverySymbolLineGivesSixFieldsWithNumbers) {
    const auto lines = ReadLines("symbol.lst");
    ASSERT_GT(lines.size(), 1u);
    std::set<std::string> names;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::string field;
        // The added comma closes the last field, which would otherwise never be pushed. Empty
        // fields are skipped, so "a,,b" counts as two fields and fails the check for six.
        for (char c : lines[i] + ",") {
            if (c != ',') {
                field += c;
            } else if (!field.empty()) {
                fields.push_back(field);
                field.clear();
            }
        }
        // Fatal, since the fields are indexed up to 5 below.
        ASSERT_EQ(fields.size(), 6u) << lines[i];
        // std::stoi throws when no number leads the field or when it doesn't fit an int;
        // characters after the digits don't make it fail.
        for (int n : {2, 4, 5}) EXPECT_NO_THROW((void)std::stoi(fields[n])) << lines[i];
        EXPECT_TRUE(names.insert(zt::ToLowerCopy(fields[0])).second) << "duplicate " << fields[0];
    }
}

// One chord block of zt_tabs.lst, checked against standard tuning.
struct Chord {
    // Filled in this order from the lines of a block. marks and nut hold one character for each
    // guitar string, the low E first.
    std::string name, glyph, marks, nut;
    // The grid below the nut, top row first, with the same six columns as marks.
    std::vector<std::string> rows;
};

// Sorts lines by position alone: after a bracketed name, each line goes to the first of glyph,
// marks and nut that is still empty, and the rest become rows. This depends on blank lines being
// skipped first, because a field once set is then never empty.
std::vector<Chord> ReadChords() {
    std::vector<Chord> chords;
    const auto lines = ReadLines("zt_tabs.lst");
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Drops the first and last characters, so "[C#m]" becomes "C#m". The bracket itself is
            // checked on the next line.
            chords.push_back({line.substr(1, line.size() - 2), {}, {}, {}, {}});
            EXPECT_EQ(line.back(), ']') << line;
        } else if (chords.empty()) {
            ADD_FAILURE() << "line before the first chord: " << line;
        } else if (auto& c = chords.back(); c.glyph.empty()) {
            c.glyph = line;
        } else if (c.marks.empty()) {
            c.marks = line;
        } else if (c.nut.empty()) {
            c.nut = line;
        } else {
            c.rows.push_back(line);
        }
    }
    return chords;
}

TEST(SupportFiles, GuitarChordsSoundAsNamedInStandardTuning) {
    constexpr char kNut = '\xD5', kString = '\xB3', kDot = '\xFE';
    // Pitch classes counted in semitones from C as 0, on the same scale as roots, so octaves play
    // no part in the comparison.
    const int tuning[6] = {4, 9, 2, 7, 11, 4};  // E A D G B E
    const std::map<std::string, int> roots = {{"C", 0},  {"C#", 1}, {"D", 2},  {"Eb", 3}, {"E", 4},   {"F", 5},
                                              {"F#", 6}, {"G", 7},  {"Ab", 8}, {"A", 9},  {"Bb", 10}, {"B", 11}};
    // Semitones above the root, keyed by what is left of the name once the root is taken off; a
    // plain major chord leaves an empty key.
    const std::map<std::string, std::set<int>> kinds = {
        {"", {0, 4, 7}}, {"m", {0, 3, 7}}, {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}};

    std::set<std::string> seen;
    for (const auto& chord : ReadChords()) {
        SCOPED_TRACE(chord.name);
        EXPECT_EQ(chord.glyph, chord.name);
        ASSERT_EQ(chord.marks.size(), 6u);
        EXPECT_NE(std::string("xo*.").find(chord.marks[0]), std::string::npos);
        ASSERT_EQ(chord.nut.size(), 6u);
        EXPECT_EQ(chord.nut[0], kNut);
        ASSERT_FALSE(chord.rows.empty());
        EXPECT_LE(chord.rows.size(), 16u) << "a cell addresses at most 16 rows";

        // An accidental belongs to the root: "Bb7" splits into "Bb" and "7", while "Am" splits
        // into "A" and "m".
        const size_t rootLength = chord.name.size() > 1 && (chord.name[1] == '#' || chord.name[1] == 'b') ? 2 : 1;
        const auto root = roots.find(chord.name.substr(0, rootLength));
        const auto kind = kinds.find(chord.name.substr(rootLength));
        ASSERT_TRUE(root != roots.end() && kind != kinds.end());
        std::set<int> expected;
        // For "Bb7" the root 10 gives 10, 14, 17 and 20, which wrap to 10, 2, 5 and 8.
        for (int interval : kind->second) expected.insert((root->second + interval) % 12);

        std::set<int> sounding;
        for (int string = 0; string < 6; ++string) {
            std::vector<int> dots;  // fret numbers: dots sit on the even rows, wires on the odd
            for (size_t row = 0; row < chord.rows.size(); ++row) {
                ASSERT_EQ(chord.rows[row].size(), 6u) << "row " << row;
                const char cell = chord.rows[row][string];
                if (cell == kDot) {
                    EXPECT_EQ(row % 2, 0u) << "dot on a fret wire";
                    // Row 0 is the first fret and row 4 the third, as each wire row between them
                    // is halved away.
                    dots.push_back(static_cast<int>(row / 2) + 1);
                } else if (row % 2 == 0) {
                    EXPECT_EQ(cell, kString);
                }
            }
            const char mark = chord.marks[string];
            // A muted string must carry no dot and adds no tone.
            if (mark == 'x') {
                EXPECT_TRUE(dots.empty()) << "string " << string;
                continue;
            }
            // An open string is fret 0, and a string with exactly one dot takes that fret. -1
            // marks a string whose drawing gives no single fret; the next check reports it and it
            // stays out of the sounding tones.
            const int fret = mark == 'o' ? 0 : (dots.size() == 1 ? dots[0] : -1);
            EXPECT_TRUE(mark == 'o' ? dots.empty() : mark == '.' && dots.size() == 1) << "string " << string;
            // The A string at the third fret gives (9 + 3) % 12 = 0, which is C.
            if (fret >= 0) sounding.insert((tuning[string] + fret) % 12);
        }
        // Every chord tone sounds, and nothing else; a seventh chord may leave out its fifth.
        std::set<int> required = expected;
        // C7 is {0, 4, 7, 10} and needs only 0, 4 and 10. A fifth that does sound is still
        // accepted, since foreign tones are judged against the full set.
        if (kind->second.size() == 4) required.erase((root->second + 7) % 12);
        for (int tone : required) EXPECT_TRUE(sounding.count(tone)) << "missing pitch class " << tone;
        for (int tone : sounding) EXPECT_TRUE(expected.count(tone)) << "foreign pitch class " << tone;
        EXPECT_TRUE(seen.insert(chord.name).second) << "duplicate";
    }
    // Twelve roots times five kinds make 60 names, and each must have been seen. As other names
    // fail above and duplicates are reported, the file holds exactly these.
    for (const auto& [root, pitch] : roots)
        for (const auto& [kind, intervals] : kinds) EXPECT_TRUE(seen.count(root + kind)) << root + kind << " missing";
}

}  // namespace
