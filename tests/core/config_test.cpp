/*
 * Exercises the settings store from typed reads and writes, through its text form, to files on
 * disk and settings announced by a notifier. Most checks compare the whole store as text before
 * and after a step, so a lost, added or reordered key shows up as well as a wrong value. The
 * damaged-input fixture holds one filled store and its text; a refused read must leave that text
 * unchanged, and an accepted one is followed by reading the held text again. The file fixture
 * works in a temporary folder, and the last tests watch what the store subscribes to and lets go
 * of.
 */
#include "core/config.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/property_tree/info_parser.hpp>
#include <boost/signals2/signal.hpp>

#include "core/notifier.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace zt {
namespace config_test {

using boost::property_tree::info_parser::info_parser_error;

// Serves as a snapshot of the whole store: two stores count as equal when these texts match, key
// order included.
std::string Written(IConfig& config) {
    std::ostringstream out;
    config.Write(out, ' ', 4);
    return out.str();
}

void ReadText(IConfig& config, const std::string& text) {
    std::istringstream in(text);
    config.Read(in);
}

// Each case stores a text under a key and reads it back with one typed getter.
struct ReadCase {
    const char* stored;
    std::function<std::string(IConfig&, const std::string&)> read;
    std::string expected;
};

// The default -7 is the expected result of no readable case, so a "-7" in the table means that the
// text was rejected.
std::string ReadInt(IConfig& c, const std::string& key) {
    return std::to_string(c.GetInt(key, -7));
}
// Reading with both defaults separates a stored value from a fallback: "TT" and "FF" come from the
// text, while "FT" means each call gave back its own default.
std::string ReadBool(IConfig& c, const std::string& key) {
    return std::string(c.GetBool(key, false) ? "T" : "F") + (c.GetBool(key, true) ? "T" : "F");
}
// 9 marks the default. A stored "A" must give 9 and not 65, its character code, and "256" must
// give 9 and not wrap to 0.
std::string ReadU8(IConfig& c, const std::string& key) {
    return std::to_string(static_cast<int>(c.GetValue(key, std::uint8_t{9})));
}
std::string ReadI16(IConfig& c, const std::string& key) {
    return std::to_string(c.GetValue(key, std::int16_t{9}));
}
std::string ReadU32(IConfig& c, const std::string& key) {
    return std::to_string(c.GetValue(key, std::uint32_t{9}));
}
std::string ReadDouble(IConfig& c, const std::string& key) {
    std::ostringstream out;
    out << c.GetDouble(key, -0.5);
    return out.str();
}
// The default is true, so a "?" for "maybe" shows that a present but unknown text reads as
// indeterminate and does not fall back to the default.
std::string ReadTribool(IConfig& c, const std::string& key) {
    const auto value = c.GetTribool(key, true);
    return boost::logic::indeterminate(value) ? "?" : (value ? "true" : "false");
}

TEST(ConfigTest, TypedReadsConvertTheWholeTextOrGiveTheDefault) {
    // ReadBool gives two letters: the result with default false, then with default true.
    const std::vector<ReadCase> cases = {
        {"480", ReadInt, "480"},
        {"480 ", ReadInt, "480"},
        {"  -12", ReadInt, "-12"},
        {"+7", ReadInt, "7"},
        {"480x", ReadInt, "-7"},
        {"1.5", ReadInt, "-7"},
        {"", ReadInt, "-7"},
        {"99999999999", ReadInt, "-7"},
        {"0x10", ReadInt, "-7"},
        {"1", ReadBool, "TT"},
        {"0", ReadBool, "FF"},
        {"true", ReadBool, "TT"},
        {"false", ReadBool, "FF"},
        {" true ", ReadBool, "TT"},
        {"True", ReadBool, "FT"},
        {"yes", ReadBool, "FT"},
        {"2", ReadBool, "FT"},
        {"", ReadBool, "FT"},
        {"200", ReadU8, "200"},
        {"255", ReadU8, "255"},
        {"256", ReadU8, "9"},
        {"-1", ReadU8, "9"},
        {"A", ReadU8, "9"},
        {"-32768", ReadI16, "-32768"},
        {"32768", ReadI16, "9"},
        {"4294967295", ReadU32, "4294967295"},
        {"4294967296", ReadU32, "9"},
        {"-1", ReadU32, "9"},
        {"1.500000", ReadDouble, "1.5"},
        {"1.5e2", ReadDouble, "150"},
        {" 2 ", ReadDouble, "2"},
        {"2,5", ReadDouble, "-0.5"},
        {"abc", ReadDouble, "-0.5"},
        {"true", ReadTribool, "true"},
        {"false", ReadTribool, "false"},
        {"maybe", ReadTribool, "?"},
        {"1", ReadTribool, "?"},
        {"indeterminate", ReadTribool, "?"},
    };
    // A new store for each case keeps one stored text from affecting the next. The trace names the
    // text, since all cases fail on the same lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        Config config(nullptr);
        config.SetString("Limits.Value", c.stored);
        // Taken after the set and before the read, so the second comparison catches a getter that
        // stores its default or rewrites the text it parsed.
        const std::string before = Written(config);
        EXPECT_EQ(c.read(config, "Limits.Value"), c.expected);
        EXPECT_EQ(Written(config), before) << "a getter changed the tree";
    }
}

TEST(ConfigTest, MissingKeysGiveTheDefaultAndWriteNothing) {
    Config config(nullptr);
    EXPECT_EQ(config.GetInt("Limits.CrotchetDuration", 240), 240);
    EXPECT_EQ(config.GetString("Files.Prototype", "zt.ztw"), "zt.ztw");
    // A std::string cannot be built from a null pointer, so the getter has to turn a null default
    // into empty text itself.
    EXPECT_EQ(config.GetString("Files.Prototype", static_cast<const char*>(nullptr)), "");
    EXPECT_TRUE(config.GetBool("Modes.Snap", true));
    EXPECT_EQ(config.GetValue("Play.Channel", std::uint8_t{3}), 3);
    EXPECT_EQ(config.GetDouble("Preferences.Units", 50.0), 50.0);
    EXPECT_TRUE(boost::logic::indeterminate(config.GetTribool("Modes.Maybe", boost::logic::indeterminate)));
    EXPECT_FALSE(config.GetTribool("Modes.Maybe", false));
    EXPECT_EQ(config.GetPoint("Layout.Pos", {3, 4}), owl::TPoint(3, 4));
    EXPECT_EQ(config.GetRect("Layout.Main", {1, 2, 3, 4}), owl::TRect(1, 2, 3, 4));
    // None of the reads above may leave its default behind as a stored key, otherwise the next
    // save would fix that default in the file.
    EXPECT_EQ(Written(config), "");
}

TEST(ConfigTest, SettersStoreTextsThatReadBack) {
    Config config(nullptr);
    config.SetValue("Play.Channel", std::uint8_t{200});
    config.SetValue("Play.Offset", std::int16_t{-5});
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so it would not come back
    // if it passed through an int on the way.
    config.SetValue("Play.Mask", std::uint32_t{4000000000u});
    config.SetInt("Limits.CrotchetDuration", -480);
    config.SetBool("Modes.Snap", true);
    config.SetTribool("Modes.Third", boost::logic::indeterminate);
    config.SetString("Files.Last", std::string("My \"Song\".ztw"));
    config.SetString("Files.None", static_cast<const char*>(nullptr));

    EXPECT_EQ(config.GetString("Play.Channel", ""), "200");  // a number, not a character
    EXPECT_EQ(config.GetInt("Play.Channel", 0), 200);
    EXPECT_EQ(config.GetValue("Play.Offset", std::int16_t{0}), -5);
    EXPECT_EQ(config.GetValue("Play.Mask", std::uint32_t{0}), 4000000000u);
    EXPECT_EQ(config.GetString("Modes.Snap", ""), "true");
    EXPECT_EQ(config.GetString("Modes.Third", ""), "indeterminate");

    // The second store knows the values only through the written text, so the checks on it cover
    // quoting and parsing as well as the setters.
    Config copy(nullptr);
    ReadText(copy, Written(config));
    EXPECT_EQ(Written(copy), Written(config));
    EXPECT_EQ(copy.GetString("Files.Last", ""), "My \"Song\".ztw");
    // The default "x" does not come back, so a null text was stored as an empty value under an
    // existing key and not skipped.
    EXPECT_EQ(copy.GetString("Files.None", "x"), "");
    EXPECT_EQ(copy.GetInt("Limits.CrotchetDuration", 0), -480);
}

TEST(ConfigTest, PointsAndRectanglesLiveInChildKeys) {
    Config config(nullptr);
    config.SetPoint("MetaFile.PageSize", {210, -297});
    config.SetRect("Layout.Main", {10, 20, 30, 40});
    EXPECT_EQ(Written(config),
              "MetaFile\n{\n    PageSize\n    {\n        x 210\n        y -297\n    }\n}\n"
              "Layout\n{\n    Main\n    {\n        left 10\n        top 20\n        right 30\n        bottom 40\n"
              "    }\n}\n");
    EXPECT_EQ(config.GetPoint("MetaFile.PageSize", {}), owl::TPoint(210, -297));
    EXPECT_EQ(config.GetRect("Layout.Main", {}), owl::TRect(10, 20, 30, 40));

    // Each coordinate falls back by itself. Pos has only x, so y is 20 from the default; Main
    // takes top 7, while the unreadable right and the absent left and bottom give 3, 1 and 4.
    Config partial(nullptr);
    ReadText(partial,
             "Layout\n{\n    Pos\n    {\n        x 3\n    }\n    Main\n    {\n        top 7\n"
             "        right bad\n    }\n}\n");
    EXPECT_EQ(partial.GetPoint("Layout.Pos", {10, 20}), owl::TPoint(3, 20));
    EXPECT_EQ(partial.GetRect("Layout.Main", {1, 2, 3, 4}), owl::TRect(1, 7, 3, 4));
}

TEST(ConfigTest, KeyOrderSurvivesAFileWrittenAndReadBack) {
    // Zeta stands before Alpha, b before a and y before x, so a store that sorted its keys would
    // fail the comparison at the end.
    const std::string text =
        "Zeta\n{\n    b 1\n    a \"two words\"\n}\nAlpha\n{\n    Pos\n    {\n        y 4\n        x 3\n    }\n"
        "    Empty \"\"\n}\n";
    test::TempDir dir;
    {
        // The inner block closes the stream, which flushes the text to disk before the file is
        // opened for reading.
        std::ofstream file(dir / "zt.config");
        file << text;
    }
    Config config(nullptr);
    {
        std::ifstream file(dir / "zt.config");
        config.Read(file);
    }
    config.SetInt("Zeta.c", 5);      // new keys go to the end of their section
    config.SetInt("Zeta.b", 6);      // existing keys keep their place
    config.SetInt("Middle.Key", 7);  // and new sections to the end of the file
    {
        std::ofstream file(dir / "zt.config", std::ios::trunc);
        config.Write(file, ' ', 4);
    }
    Config reread(nullptr);
    {
        std::ifstream file(dir / "zt.config");
        reread.Read(file);
    }
    EXPECT_EQ(Written(reread),
              "Zeta\n{\n    b 6\n    a \"two words\"\n    c 5\n}\nAlpha\n{\n    Pos\n    {\n        y 4\n"
              "        x 3\n    }\n    Empty \"\"\n}\nMiddle\n{\n    Key 7\n}\n");

    // The indent character and count are the caller's choice: with one tab a level, Pos gets one
    // tab and its y two.
    std::ostringstream tabs;
    reread.Write(tabs, '\t', 1);
    EXPECT_NE(tabs.str().find("\n\tPos\n\t{\n\t\ty 4\n"), std::string::npos) << tabs.str();
}

TEST(ConfigTest, EveryStoredTextSurvivesTheFileOrLosesOnlyBytesItCannotCarry) {
    struct Case {
        std::string stored;
        std::string readBack;
    };
    // The text has a zero byte in the middle, so its length must come from the array size.
    // Subtracting 1 drops just the closing terminator; building the string from the pointer alone
    // would stop after "nul".
    static constexpr char kEscapable[] = "bell\a back\b feed\f vtab\v nul\0!";
    const std::string escapable(kEscapable, sizeof kEscapable - 1);
    const std::vector<Case> cases = {
        {"C:\\dir\\song.ztw", "C:\\dir\\song.ztw"},
        {"two words \"quoted\"; {braces}", "two words \"quoted\"; {braces}"},
        {"line\none\r\ttab", "line\none\r\ttab"},
        {escapable, escapable},
        {"#not a directive", "#not a directive"},
        {"esc\x1b[0m \x01start\x1f", "esc[0m start"},
    };
    Config config(nullptr);
    config.SetInt("Limits.CrotchetDuration", 480);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        config.SetString("Texts.T" + std::to_string(i), cases[i].stored);
    }
    // Keys lose unwritable bytes as values do: the 0x02 vanishes in the file, and the setting is
    // found below as Texts.BadName.
    config.SetString("Texts.Bad\x02Name", "x");

    Config reread(nullptr);
    // Reading must not throw, because one text that broke the syntax would cost the whole file,
    // including the unrelated number set first.
    ASSERT_NO_THROW(ReadText(reread, Written(config)));
    EXPECT_EQ(reread.GetInt("Limits.CrotchetDuration", 240), 480);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reread.GetString("Texts.T" + std::to_string(i), "missing"), cases[i].readBack);
    }
    EXPECT_EQ(reread.GetString("Texts.BadName", "missing"), "x");
    // The running store keeps what it was given.
    EXPECT_EQ(config.GetString("Texts.T5", ""), cases[5].stored);
}

TEST(ConfigTest, AwkwardKeysAndValuesReadBackUnchanged) {
    static constexpr char kWithNul[] = "a\0b";
    const std::vector<std::string> texts = {
        "#b",
        "# b",
        "#include \"/etc/hostname\"",
        "\\x",
        "\\",
        "a\\",
        " lead",
        "trail ",
        "\t",
        "say \"hi\"",
        "\"",
        "{",
        "}",
        "{}",
        "a;b",
        ";",
        "\xc3\xa9t\xc3\xa9 \xe2\x99\xa9",
        "\xff\xfe",
        "\n",
        "\r\n",
        "\v\f",
        std::string(kWithNul, sizeof kWithNul - 1),
        "'",
        "a\\\"b",
    };
    // Each text as a value under a plain key, under a quoted key, and as a key itself,
    // at the top and inside a section.
    Config config(nullptr);
    // The index n ties each stored entry to its text. The texts are all different and hold no dot,
    // which would split a key into sections, so no entry overwrites or nests in another.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string n = std::to_string(i);
        config.SetString("Plain.k" + n, texts[i]);
        config.SetString("Quoted.key " + n, texts[i]);
        config.SetString("Keys." + texts[i], n);
        config.SetString(texts[i], n);
    }
    const std::string written = Written(config);

    Config reread(nullptr);
    ASSERT_NO_THROW(ReadText(reread, written)) << written;
    // Writing what was read must give the same text again, so repeated loads and saves do not pile
    // up quotes or escapes.
    EXPECT_EQ(Written(reread), written);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        EXPECT_EQ(reread.GetString("Plain.k" + n, "missing"), texts[i]);
        EXPECT_EQ(reread.GetString("Quoted.key " + n, "missing"), texts[i]);
        EXPECT_EQ(reread.GetString("Keys." + texts[i], "missing"), n);
        EXPECT_EQ(reread.GetString(texts[i], "missing"), n);
    }
}

// Pins the exact format: a value with a space or no characters is quoted, a backslash is doubled,
// and a key with both a value and children has the value on its own line, before the brace.
TEST(ConfigTest, WrittenFileKeepsTheLibraryLayoutForOrdinaryKeys) {
    Config config(nullptr);
    config.SetString("Files.Last", "My Song.ztw");
    config.SetString("Files.Path", "C:\\dir");
    config.SetString("Files.Empty", "");
    config.SetString("Files.Sub", "value");
    config.SetInt("Files.Sub.x", 1);
    EXPECT_EQ(Written(config),
              "Files\n{\n    Last \"My Song.ztw\"\n    Path C:\\\\dir\n    Empty \"\"\n    Sub value\n    {\n"
              "        x 1\n    }\n}\n");
}

// Text without any setting is fine for a store that is still empty, but for a filled one it is an
// error. Otherwise a file cut to nothing would silently wipe the settings held in memory.
TEST(ConfigTest, EmptyStreamEmptiesOnlyAStoreThatHoldsNothing) {
    Config empty(nullptr);
    EXPECT_NO_THROW(ReadText(empty, ""));
    EXPECT_NO_THROW(ReadText(empty, "; only a comment\n"));
    EXPECT_EQ(Written(empty), "");

    Config held(nullptr);
    held.SetInt("Limits.CrotchetDuration", 480);
    for (const char* text : {"", "\n\n", "; settings\n  ; more\n", "   \t\r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ReadText(held, text), info_parser_error);
        EXPECT_EQ(held.GetInt("Limits.CrotchetDuration", 240), 480);
    }
}

TEST(ConfigTest, SectionsNestUpToTheLimit) {
    // Builds sections inside one another around a single leaf; a depth of 2 gives two "k {" lines,
    // "leaf 1" and then "}}".
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "k {\n";
        }
        text += "leaf 1\n";
        return text + std::string(static_cast<std::size_t>(depth), '}');
    };
    Config config(nullptr);
    ASSERT_NO_THROW(ReadText(config, nested(kConfigMaxNesting)));
    const std::string deepest = Written(config);
    // One level more than the limit is refused, and the text taken before it shows that the
    // earlier, deepest allowed content is still in place.
    EXPECT_THROW(ReadText(config, nested(kConfigMaxNesting + 1)), info_parser_error);
    EXPECT_EQ(Written(config), deepest);
    // Braces inside quotes, escapes and comments are no nesting.
    EXPECT_NO_THROW(ReadText(config, "a \"{{{{\" ; {{{{\nb x{\n\"c{\" \"\\\"{\"\n"));

    // A store can be given deeper keys than a file may hold: the file leaves them out and
    // still reads back.
    Config deep(nullptr);
    deep.SetInt("Limits.CrotchetDuration", 480);
    std::string key = "D";
    // Adding kConfigMaxNesting + 5 names to "D" puts the value that many sections deep, 5 past
    // what a file may hold.
    for (int i = 0; i < kConfigMaxNesting + 5; ++i) {
        key += ".n";
    }
    deep.SetInt(key, 7);
    Config reread(nullptr);
    ASSERT_NO_THROW(ReadText(reread, Written(deep)));
    EXPECT_EQ(reread.GetInt("Limits.CrotchetDuration", 240), 480);
    // The too-deep value is missing after the reload, so the default -1 comes back, while the
    // ordinary setting above has survived the same file.
    EXPECT_EQ(reread.GetInt(key, -1), -1);
    EXPECT_EQ(Written(reread), Written(deep));
}

// A stream that hands out some text and then breaks, as a failing disk would.
class BreakingBuffer : public std::streambuf {
public:
    // The read pointers must be set on m_text, not on the parameter, which has been moved from and
    // ends with the constructor. The members are initialised before this body runs, so the storage
    // is ready.
    explicit BreakingBuffer(std::string text) : m_text(std::move(text)) {
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    }

protected:
    // The stream calls this when the text is used up, so the reader receives all of it first and
    // meets the failure where it would expect more text or the end.
    int_type underflow() override { throw std::ios_base::failure("device error"); }

private:
    // Owns the characters the read pointers refer to, so it must not change after construction.
    std::string m_text;
};

class DamagedConfigTest : public ::testing::Test {
protected:
    // The snapshot is taken last, after all the settings. Snap is false here while several test
    // texts set it to true, so a read that applied part of its input before failing would show.
    void SetUp() override {
        m_config.SetInt("Limits.CrotchetDuration", 480);
        m_config.SetBool("Modes.Snap", false);
        m_config.SetString("Files.Last", "My Song.ztw");
        m_config.SetRect("Layout.Main", {1, 2, 3, 4});
        m_held = Written(m_config);
    }

    // Reading must either succeed or raise the parse error; either way nothing may crash.
    // Returns whether it raised.
    bool ReadRaises(const std::string& text) {
        // Only the parse error is caught. Another exception type leaves this helper and fails the
        // test, which makes the error type part of what is checked.
        try {
            ReadText(m_config, text);
        } catch (const info_parser_error&) {
            return true;
        }
        return false;
    }

    // The null notifier means the settings can change only through the tests' own calls.
    Config m_config{nullptr};
    std::string m_held;
};

TEST_F(DamagedConfigTest, DamagedTextRaisesAndKeepsEverySetting) {
    // Holds each of the 256 byte values once, in rising order, starting with the zero byte.
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes += static_cast<char>(b);
    }
    // Texts with zero bytes are given an explicit length, since a plain C string would end at the
    // first one.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unmatched close", "Modes\n{\n    Snap true\n}\n}\n"},
        {"unmatched open", "Modes\n{\n    Snap true\n"},
        {"brace without key", "{\n    Snap true\n}\n"},
        {"truncated in a section", m_held.substr(0, m_held.find("Snap"))},
        {"truncated in a quoted text", m_held.substr(0, m_held.find("Song"))},
        {"unknown escape", "Files\n{\n    Last \"a\\qb\"\n}\n"},
        {"binary header", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
        {"every byte value", allBytes},
        {"text with a zero byte", std::string("Modes\n{\n    Snap tr\0ue\n}\n", 24)},
        {"include of another file", "#include \"/etc/hostname\"\n"},
        {"other directive", "  #define X\n"},
    };
    // The store is not reset between cases: each read must be refused and leave it as it was, so
    // the next case starts from the same settings.
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadRaises(text));
        EXPECT_EQ(Written(m_config), m_held);
    }
}

// Reserves the full size first, as the nesting cases ask for up to 180000 copies of a
// three-character piece, 540000 characters in all.
std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST_F(DamagedConfigTest, HostileFilesNeitherCrashNorLoseSettings) {
    struct Case {
        const char* name;
        std::string text;
        // Says which outcome is expected. For a refused text, key and value stay null and are not
        // used; for an accepted one they name a setting that must be there afterwards.
        bool refused;
        const char* key;  // for a file that is taken: one of its settings
        const char* value;
    };
    // The nested texts differ in whether the braces close and whether they share one line, so
    // neither a missing end nor a very long line can be the sole reason for refusal.
    const std::vector<Case> cases = {
        {"deep nesting, unbalanced", Repeated("a {", 180000), true, nullptr, nullptr},
        {"deep nesting, balanced", Repeated("a {", 100000) + Repeated("}", 100000), true, nullptr, nullptr},
        {"deep nesting, one level a line", Repeated("k\n{\n", 2700) + Repeated("}\n", 2700), true, nullptr, nullptr},
        {"empty file", "", true, nullptr, nullptr},
        {"comments only", "; Zentavo settings\n\n    ; nothing else\n", true, nullptr, nullptr},
        {"key beginning with #", "\"#b\" 1\nS\n{\n    \"#c\" 2\n}\n", false, "S.#c", "2"},
        {"backslash value after a quoted key", "\"a b\" \"\\\\x\"\n", false, "a b", "\\x"},
        // Valid text that cannot be told apart from a shorter file: it is taken as it is.
        {"cut at the end of the first section", m_held.substr(0, m_held.find("}\n") + 2), false,
         "Limits.CrotchetDuration", "480"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRaises(c.text), c.refused);
        if (c.refused) {
            EXPECT_EQ(Written(m_config), m_held);
        } else {
            EXPECT_EQ(m_config.GetString(c.key, "missing"), c.value);
        }
        // Whichever way the read went, the store must still write a text that loads and writes out
        // identically, so strange keys such as "#c" cannot spoil the next save.
        const std::string written = Written(m_config);
        Config reread(nullptr);
        ASSERT_NO_THROW(ReadText(reread, written)) << written;
        EXPECT_EQ(Written(reread), written);
        // An accepted text has replaced the settings, so the held ones are read back for the next
        // case.
        ReadText(m_config, m_held);
    }
}

TEST_F(DamagedConfigTest, EveryTruncationOfAFileIsReadSafely) {
    // Runs from the empty text to one character short of the whole. A cut inside an open section
    // is refused, but one just after a closing brace can be a valid shorter file, so either
    // outcome is allowed here.
    for (std::size_t length = 0; length < m_held.size(); ++length) {
        const std::string prefix = m_held.substr(0, length);
        SCOPED_TRACE(prefix);
        if (ReadRaises(prefix)) {
            EXPECT_EQ(Written(m_config), m_held);
        }
        // Needed after an accepted prefix, because the check on the next refused one compares with
        // the full settings.
        ReadText(m_config, m_held);
    }
}

TEST_F(DamagedConfigTest, RandomBytesRaiseAndKeepEverySetting) {
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated. The
    // sequence runs on through the rounds, which therefore get different bytes.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // The unsigned product wraps at 32 bits, and the top byte is used because the low bits of
        // such a generator repeat quickly. The first step turns 12345 into 87628868, whose top
        // byte is 5.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<char>(seed >> 24);
    };
    for (int round = 0; round < 300; ++round) {
        // Lengths grow from 64 bytes in round 0 to 64 + 299 * 8 = 2456 in the last.
        std::string garbage(64 + round * 8, '\0');
        for (char& c : garbage) {
            c = next();
        }
        SCOPED_TRACE(round);
        EXPECT_TRUE(ReadRaises(garbage));
        EXPECT_EQ(Written(m_config), m_held);
        ReadText(m_config, m_held);
    }
}

TEST_F(DamagedConfigTest, UnreadableStreamsKeepEverySetting) {
    test::TempDir dir;
    std::ifstream missing(dir / "no such file");
    ASSERT_FALSE(missing);
    // A stream that did not open is no parse error: the call returns quietly and the settings
    // stay, as on a first start without a file.
    m_config.Read(missing);
    EXPECT_EQ(Written(m_config), m_held);

    // The text is complete and valid, so the error can come only from the device. Snap must still
    // be false afterwards, which shows that nothing is taken over until the stream has been read
    // to its end.
    BreakingBuffer buffer("Modes\n{\n    Snap true\n}\n");
    std::istream breaking(&buffer);
    EXPECT_THROW(m_config.Load(breaking), info_parser_error);
    EXPECT_EQ(Written(m_config), m_held);
}

class ConfigFileTest : public ::testing::Test {
protected:
    // Binary mode avoids line-end translation, so the comparison is with the exact bytes on disk.
    static std::string FileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // Lists the folder so that a temporary file left by a save would be noticed. Directory
    // iteration has no fixed order, hence the sort.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before m_file, whose initialiser uses it; members are initialised in the
    // order of declaration.
    test::TempDir m_dir;
    std::filesystem::path m_file = m_dir / "zt.config";
};

TEST_F(ConfigFileTest, DamagedFileIsLoggedWithItsPathAndKeepsTheSettings) {
    Config config(nullptr);
    config.SetInt("Limits.CrotchetDuration", 480);
    for (const char* text : {"", "; nothing but a comment\n", "Modes\n{\n    Snap true\n"}) {
        SCOPED_TRACE(text);
        WriteFile(m_file, text);
        // Created inside the loop, so the count below covers this case's read alone.
        test::LogCapture log;
        try {
            // Both ways of reporting are expected: one error record for the log and the exception
            // for the caller, each carrying the path.
            ReadConfigFile(config, m_file);
            ADD_FAILURE() << "no parse error";
        } catch (const info_parser_error& error) {
            EXPECT_EQ(error.filename(), m_file.string());
        }
        EXPECT_EQ(config.GetInt("Limits.CrotchetDuration", 240), 480);
        const auto records = log.Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].severity, "error");
        EXPECT_NE(records[0].message.find(m_file.string()), std::string::npos) << records[0].message;
    }

    // A missing file neither throws nor changes the settings, unlike a present file that is empty
    // or damaged.
    ReadConfigFile(config, m_dir / "missing.config");
    EXPECT_EQ(config.GetInt("Limits.CrotchetDuration", 240), 480);
    WriteFile(m_file, "Limits\n{\n    CrotchetDuration 960\n}\n");
    ReadConfigFile(config, m_file);
    EXPECT_EQ(config.GetInt("Limits.CrotchetDuration", 240), 960);
}

TEST_F(ConfigFileTest, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    WriteFile(m_file, "Old\n{\n    Key 1\n}\n");
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    const auto link = m_dir / "link.config";
    // The target is a bare file name, which is resolved from the folder of the link, so it finds
    // zt.config beside it.
    std::filesystem::create_symlink(m_file.filename(), link);

    Config config(nullptr);
    config.SetString("Files.Last", "My Song.ztw");
    // Saving through the link must update the file it points to. Replacing the link itself would
    // leave the real file with the old content.
    ASSERT_TRUE(WriteConfigFile(config, link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FileText(m_file), Written(config));
    EXPECT_EQ(std::filesystem::status(m_file).permissions(), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
    // The exact list shows that the save left no helper file beside the two names.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"link.config", "zt.config"}));
    ASSERT_TRUE(WriteConfigFile(config, m_dir / "new.config"));  // a first save makes the file
    EXPECT_EQ(FileText(m_dir / "new.config"), Written(config));

    test::LogCapture log;
    // A save that cannot start returns false and logs one record instead of throwing, so callers
    // have to look at the result.
    EXPECT_FALSE(WriteConfigFile(config, m_dir / "no such folder" / "zt.config"));
    EXPECT_EQ(log.Records().size(), 1u);
}

using test::FileSizeLimit;

TEST_F(ConfigFileTest, FailedSaveLeavesThePreviousFileWhole) {
    const std::string previous = "Limits\n{\n    CrotchetDuration 480\n}\n";
    WriteFile(m_file, previous);
    Config config(nullptr);
    ReadConfigFile(config, m_file);
    // 4096 characters are well past the 1024-byte limit set below, so the save cannot complete.
    config.SetString("Files.Last", std::string(4096, 'x'));
    // Starts as true, so the false checked below must come from the save.
    bool saved = true;
    {
        // The limit ends with this block; the same save must succeed further down, once there is
        // room.
        FileSizeLimit limit(1024);
        saved = WriteConfigFile(config, m_file);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileText(m_file), previous);
    // Neither a partial file nor a helper file may remain after the failure, and the name still
    // leads to the old text.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"zt.config"});

    ASSERT_TRUE(WriteConfigFile(config, m_file));
    Config reread(nullptr);
    ReadConfigFile(reread, m_file);
    EXPECT_EQ(Written(reread), Written(config));
}

TEST(ConfigTest, WritingToABrokenStreamLeavesTheStreamFailed) {
    Config config(nullptr);
    config.SetInt("Limits.CrotchetDuration", 480);
    std::ostringstream out;
    // Write does not throw on a stream that is already broken, so the caller learns of the failure
    // from the stream state.
    out.setstate(std::ios::badbit);
    EXPECT_NO_THROW(config.Write(out, ' ', 4));
    EXPECT_TRUE(out.bad());
}

TEST(ConfigTest, AnnouncedContextSettingsArePersisted) {
    struct Case {
        const char* name;
        const char* value;
        const char* key;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"Context.Snap", "false", "Modes.Snap", "false"},
        {"Context.Snap", "true", "Modes.Snap", "true"},
        {"Context.ShowHandles", "true", "Preferences.ShowHandles", "true"},
        {"Context.DivisionsMatchNote", "yes", "Preferences.DivisionsMatchNote", "false"},
        {"Context.DivisionFactor", "1.500000", "Preferences.DivisionFactor", "1.500000"},
    };
    // Each case has its own notifier and store, because a notifier replays the last value to
    // stores made later.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notifier notifier;
        Config config(&notifier);
        // No setter is called: the value reaches the store through its subscription. "yes" is not
        // a recognised true, so it is stored as "false" and not as the text received.
        notifier.Notify(c.name, c.value);
        EXPECT_EQ(config.GetString(c.key, "missing"), c.stored);
    }

    Notifier notifier;
    Config config(&notifier);
    // These names are announced as well but have no place in the store, so it must stay completely
    // empty.
    for (const char* name :
         {"Context.TicksPerDivision", "Context.PlayNoteWhenDragging", "Context.UseTriplets", "Context.MusicTool"}) {
        notifier.Notify(name, "true");
    }
    EXPECT_EQ(Written(config), "");
}

TEST(ConfigTest, StoreMadeLaterPicksUpTheLastAnnouncedValue) {
    Notifier notifier;
    auto first = MakeConfig(&notifier);
    notifier.Notify("Context.Snap", "false");
    notifier.Notify("Context.DivisionFactor", "2.000000");
    // Made after both announcements, so it can have the values only if subscribing hands over the
    // last one. ShowHandles was not announced and must stay unset, not be filled with a made-up
    // default.
    auto second = MakeConfig(&notifier);
    EXPECT_EQ(second->GetString("Modes.Snap", ""), "false");
    EXPECT_EQ(second->GetString("Preferences.DivisionFactor", ""), "2.000000");
    EXPECT_EQ(second->GetString("Preferences.ShowHandles", "never announced"), "never announced");
}

// Records the subscriptions a store makes and owns the signals behind them.
class RecordingNotifier : public INotifier {
public:
    // Keeps what the store asked for, plus a copy of the connection that can still be queried once
    // the store is gone.
    struct Subscription {
        std::string pattern;
        bool callWithLastValue;
        Connection connection;
    };
    std::vector<Subscription> subscriptions;
    // One signal takes the handlers of all patterns. It is not fired here; its slot count tells
    // how many are still connected.
    boost::signals2::signal<void(const std::string&)> signal;

    // Connects the handler for real, so that disconnecting has an effect the test can see. The
    // last value is not replayed, only the request for it is recorded.
    Connection Subscribe(const std::string& pattern, bool callWithLastValue, TextHandler handler) override {
        auto connection = signal.connect(handler);
        subscriptions.push_back({pattern, callWithLastValue, connection});
        return connection;
    }
    // The other channels return an empty connection, which belongs to no signal.
    Connection ConnectProgress(ProgressHandler) override { return {}; }
    Connection ConnectAction(ActionHandler) override { return {}; }
    Connection ConnectCursor(int, CursorHandler) override { return {}; }
    Connection ConnectEvent(int, EventHandler) override { return {}; }
    void Notify(const std::string&, const std::string&) override {}
    void FireProgress(ProgressType) override {}
    void FireAction(ActionType, std::shared_ptr<const IPersistable>) override {}
    void FireCursor(int, const CursorLocation&) override {}
    void FireEvent(int) override {}
};

TEST(ConfigTest, SubscribesInOrderAndReleasesItsConnectionsWhenDestroyed) {
    RecordingNotifier notifier;
    {
        Config config(&notifier);
        // Has to stop the test on a mismatch, since the loop below indexes four entries.
        ASSERT_EQ(notifier.subscriptions.size(), 4u);
        const char* expected[] = {"Context.Snap", "Context.ShowHandles", "Context.DivisionsMatchNote",
                                  "Context.DivisionFactor"};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(notifier.subscriptions[i].pattern, expected[i]);
            EXPECT_TRUE(notifier.subscriptions[i].callWithLastValue);
            EXPECT_TRUE(notifier.subscriptions[i].connection.connected());
        }
    }
    // Runs after the inner block has destroyed the store. The copies kept here do not disconnect
    // anything themselves, so the store must have done it; a handler left behind would call into a
    // destroyed object.
    for (const auto& subscription : notifier.subscriptions) {
        EXPECT_FALSE(subscription.connection.connected()) << subscription.pattern;
    }
    EXPECT_EQ(notifier.signal.num_slots(), 0u);
}

}  // namespace config_test
}  // namespace zt
