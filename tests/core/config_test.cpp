#include "core/config.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/info_parser.hpp>
#include <boost/signals2/signal.hpp>
#include <gtest/gtest.h>

#include "core/notifier.h"
#include "support/temp_dir.h"

namespace zt {
namespace {

using boost::property_tree::info_parser::info_parser_error;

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

std::string ReadInt(IConfig& c, const std::string& key) { return std::to_string(c.GetInt(key, -7)); }
std::string ReadBool(IConfig& c, const std::string& key) {
    return std::string(c.GetBool(key, false) ? "T" : "F") + (c.GetBool(key, true) ? "T" : "F");
}
std::string ReadU8(IConfig& c, const std::string& key) {
    return std::to_string(static_cast<int>(c.GetValue(key, std::uint8_t{9})));
}
std::string ReadI16(IConfig& c, const std::string& key) { return std::to_string(c.GetValue(key, std::int16_t{9})); }
std::string ReadU32(IConfig& c, const std::string& key) { return std::to_string(c.GetValue(key, std::uint32_t{9})); }
std::string ReadDouble(IConfig& c, const std::string& key) {
    std::ostringstream out;
    out << c.GetDouble(key, -0.5);
    return out.str();
}
std::string ReadTribool(IConfig& c, const std::string& key) {
    const auto value = c.GetTribool(key, true);
    return boost::logic::indeterminate(value) ? "?" : (value ? "true" : "false");
}

TEST(ConfigTest, TypedReadsConvertTheWholeTextOrGiveTheDefault) {
    // ReadBool gives two letters: the result with default false, then with default true.
    const std::vector<ReadCase> cases = {
        {"480", ReadInt, "480"},        {"480 ", ReadInt, "480"},       {"  -12", ReadInt, "-12"},
        {"+7", ReadInt, "7"},           {"480x", ReadInt, "-7"},        {"1.5", ReadInt, "-7"},
        {"", ReadInt, "-7"},            {"99999999999", ReadInt, "-7"}, {"0x10", ReadInt, "-7"},
        {"1", ReadBool, "TT"},          {"0", ReadBool, "FF"},          {"true", ReadBool, "TT"},
        {"false", ReadBool, "FF"},      {" true ", ReadBool, "TT"},     {"True", ReadBool, "FT"},
        {"yes", ReadBool, "FT"},        {"2", ReadBool, "FT"},          {"", ReadBool, "FT"},
        {"200", ReadU8, "200"},         {"255", ReadU8, "255"},         {"256", ReadU8, "9"},
        {"-1", ReadU8, "9"},            {"A", ReadU8, "9"},             {"-32768", ReadI16, "-32768"},
        {"32768", ReadI16, "9"},        {"4294967295", ReadU32, "4294967295"},
        {"4294967296", ReadU32, "9"},   {"-1", ReadU32, "9"},           {"1.500000", ReadDouble, "1.5"},
        {"1.5e2", ReadDouble, "150"},   {" 2 ", ReadDouble, "2"},       {"2,5", ReadDouble, "-0.5"},
        {"abc", ReadDouble, "-0.5"},    {"true", ReadTribool, "true"},  {"false", ReadTribool, "false"},
        {"maybe", ReadTribool, "?"},    {"1", ReadTribool, "?"},        {"indeterminate", ReadTribool, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        Config config(nullptr);
        config.SetString("Limits.Value", c.stored);
        const std::string before = Written(config);
        EXPECT_EQ(c.read(config, "Limits.Value"), c.expected);
        EXPECT_EQ(Written(config), before) << "a getter changed the tree";
    }
}

TEST(ConfigTest, MissingKeysGiveTheDefaultAndWriteNothing) {
    Config config(nullptr);
    EXPECT_EQ(config.GetInt("Limits.CrotchetDuration", 240), 240);
    EXPECT_EQ(config.GetString("Files.Prototype", "zt.ztw"), "zt.ztw");
    EXPECT_EQ(config.GetString("Files.Prototype", static_cast<const char*>(nullptr)), "");
    EXPECT_TRUE(config.GetBool("Modes.Snap", true));
    EXPECT_EQ(config.GetValue("Play.Channel", std::uint8_t{3}), 3);
    EXPECT_EQ(config.GetDouble("Preferences.Units", 50.0), 50.0);
    EXPECT_TRUE(boost::logic::indeterminate(config.GetTribool("Modes.Maybe", boost::logic::indeterminate)));
    EXPECT_FALSE(config.GetTribool("Modes.Maybe", false));
    EXPECT_EQ(config.GetPoint("Layout.Pos", {3, 4}), owl::TPoint(3, 4));
    EXPECT_EQ(config.GetRect("Layout.Main", {1, 2, 3, 4}), owl::TRect(1, 2, 3, 4));
    EXPECT_EQ(Written(config), "");
}

TEST(ConfigTest, SettersStoreTextsThatReadBack) {
    Config config(nullptr);
    config.SetValue("Play.Channel", std::uint8_t{200});
    config.SetValue("Play.Offset", std::int16_t{-5});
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

    Config copy(nullptr);
    ReadText(copy, Written(config));
    EXPECT_EQ(Written(copy), Written(config));
    EXPECT_EQ(copy.GetString("Files.Last", ""), "My \"Song\".ztw");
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

    Config partial(nullptr);
    ReadText(partial, "Layout\n{\n    Pos\n    {\n        x 3\n    }\n    Main\n    {\n        top 7\n"
                      "        right bad\n    }\n}\n");
    EXPECT_EQ(partial.GetPoint("Layout.Pos", {10, 20}), owl::TPoint(3, 20));
    EXPECT_EQ(partial.GetRect("Layout.Main", {1, 2, 3, 4}), owl::TRect(1, 7, 3, 4));
}

TEST(ConfigTest, KeyOrderSurvivesAFileWrittenAndReadBack) {
    const std::string text =
        "Zeta\n{\n    b 1\n    a \"two words\"\n}\nAlpha\n{\n    Pos\n    {\n        y 4\n        x 3\n    }\n"
        "    Empty \"\"\n}\n";
    test::TempDir dir;
    {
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

    std::ostringstream tabs;
    reread.Write(tabs, '\t', 1);
    EXPECT_NE(tabs.str().find("\n\tPos\n\t{\n\t\ty 4\n"), std::string::npos) << tabs.str();
}

TEST(ConfigTest, EveryStoredTextSurvivesTheFileOrLosesOnlyBytesItCannotCarry) {
    struct Case {
        std::string stored;
        std::string readBack;
    };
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
    config.SetString("Texts.Bad\x02Name", "x");

    Config reread(nullptr);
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

TEST(ConfigTest, EmptyStreamEmptiesTheStore) {
    Config config(nullptr);
    config.SetInt("Limits.CrotchetDuration", 480);
    ReadText(config, "");
    EXPECT_EQ(Written(config), "");
    EXPECT_EQ(config.GetInt("Limits.CrotchetDuration", 240), 240);
}

// A stream that hands out some text and then breaks, as a failing disk would.
class BreakingBuffer : public std::streambuf {
public:
    explicit BreakingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("device error"); }

private:
    std::string text_;
};

class DamagedConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        config_.SetInt("Limits.CrotchetDuration", 480);
        config_.SetBool("Modes.Snap", false);
        config_.SetString("Files.Last", "My Song.ztw");
        config_.SetRect("Layout.Main", {1, 2, 3, 4});
        held_ = Written(config_);
    }

    // Reading must either succeed or raise the parse error; either way nothing may crash.
    // Returns whether it raised.
    bool ReadRaises(const std::string& text) {
        try {
            ReadText(config_, text);
        } catch (const info_parser_error&) {
            return true;
        }
        return false;
    }

    Config config_{nullptr};
    std::string held_;
};

TEST_F(DamagedConfigTest, DamagedTextRaisesAndKeepsEverySetting) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes += static_cast<char>(b);
    }
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unmatched close", "Modes\n{\n    Snap true\n}\n}\n"},
        {"unmatched open", "Modes\n{\n    Snap true\n"},
        {"brace without key", "{\n    Snap true\n}\n"},
        {"truncated in a section", held_.substr(0, held_.find("Snap"))},
        {"truncated in a quoted text", held_.substr(0, held_.find("Song"))},
        {"unknown escape", "Files\n{\n    Last \"a\\qb\"\n}\n"},
        {"binary header", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
        {"every byte value", allBytes},
        {"text with a zero byte", std::string("Modes\n{\n    Snap tr\0ue\n}\n", 24)},
        {"include of another file", "#include \"/etc/hostname\"\n"},
        {"other directive", "  #define X\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadRaises(text));
        EXPECT_EQ(Written(config_), held_);
    }
}

TEST_F(DamagedConfigTest, EveryTruncationOfAFileIsReadSafely) {
    for (std::size_t length = 0; length < held_.size(); ++length) {
        const std::string prefix = held_.substr(0, length);
        SCOPED_TRACE(prefix);
        if (ReadRaises(prefix)) {
            EXPECT_EQ(Written(config_), held_);
        }
        ReadText(config_, held_);
    }
}

TEST_F(DamagedConfigTest, RandomBytesRaiseAndKeepEverySetting) {
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<char>(seed >> 24);
    };
    for (int round = 0; round < 300; ++round) {
        std::string garbage(64 + round * 8, '\0');
        for (char& c : garbage) {
            c = next();
        }
        SCOPED_TRACE(round);
        EXPECT_TRUE(ReadRaises(garbage));
        EXPECT_EQ(Written(config_), held_);
        ReadText(config_, held_);
    }
}

TEST_F(DamagedConfigTest, UnreadableStreamsKeepEverySetting) {
    test::TempDir dir;
    std::ifstream missing(dir / "no such file");
    ASSERT_FALSE(missing);
    config_.Read(missing);
    EXPECT_EQ(Written(config_), held_);

    BreakingBuffer buffer("Modes\n{\n    Snap true\n}\n");
    std::istream breaking(&buffer);
    EXPECT_THROW(config_.Load(breaking), info_parser_error);
    EXPECT_EQ(Written(config_), held_);
}

TEST(ConfigTest, WritingToABrokenStreamLeavesTheStreamFailed) {
    Config config(nullptr);
    config.SetInt("Limits.CrotchetDuration", 480);
    std::ostringstream out;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notifier notifier;
        Config config(&notifier);
        notifier.Notify(c.name, c.value);
        EXPECT_EQ(config.GetString(c.key, "missing"), c.stored);
    }

    Notifier notifier;
    Config config(&notifier);
    for (const char* name : {"Context.TicksPerDivision", "Context.PlayNoteWhenDragging", "Context.UseTriplets",
                             "Context.MusicTool"}) {
        notifier.Notify(name, "true");
    }
    EXPECT_EQ(Written(config), "");
}

TEST(ConfigTest, StoreMadeLaterPicksUpTheLastAnnouncedValue) {
    Notifier notifier;
    auto first = MakeConfig(&notifier);
    notifier.Notify("Context.Snap", "false");
    notifier.Notify("Context.DivisionFactor", "2.000000");
    auto second = MakeConfig(&notifier);
    EXPECT_EQ(second->GetString("Modes.Snap", ""), "false");
    EXPECT_EQ(second->GetString("Preferences.DivisionFactor", ""), "2.000000");
    EXPECT_EQ(second->GetString("Preferences.ShowHandles", "never announced"), "never announced");
}

// Records the subscriptions a store makes and owns the signals behind them.
class RecordingNotifier : public INotifier {
public:
    struct Subscription {
        std::string pattern;
        bool callWithLastValue;
        Connection connection;
    };
    std::vector<Subscription> subscriptions;
    boost::signals2::signal<void(const std::string&)> signal;

    Connection Subscribe(const std::string& pattern, bool callWithLastValue, TextHandler handler) override {
        auto connection = signal.connect(handler);
        subscriptions.push_back({pattern, callWithLastValue, connection});
        return connection;
    }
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
        ASSERT_EQ(notifier.subscriptions.size(), 4u);
        const char* expected[] = {"Context.Snap", "Context.ShowHandles", "Context.DivisionsMatchNote",
                                  "Context.DivisionFactor"};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(notifier.subscriptions[i].pattern, expected[i]);
            EXPECT_TRUE(notifier.subscriptions[i].callWithLastValue);
            EXPECT_TRUE(notifier.subscriptions[i].connection.connected());
        }
    }
    for (const auto& subscription : notifier.subscriptions) {
        EXPECT_FALSE(subscription.connection.connected()) << subscription.pattern;
    }
    EXPECT_EQ(notifier.signal.num_slots(), 0u);
}

}  // namespace
}  // namespace zt
