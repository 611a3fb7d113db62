/*
 * Drives the logging set-up with real Boost.Log records and reads back what reached the log file,
 * the console stream or a capture. A typical fixture test calls SetupLogging with a file, a level
 * and two flags, writes records, calls ShutdownLogging and then splits the file into lines of four
 * fields. The shutdown comes before the reading because records may still sit in a buffer; tests
 * that read sooner switch on flushing. The logging state and std::clog are shared by the whole
 * process, so a test has to leave both as it found them.
 */
#include "core/logging.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/log/trivial.hpp>

#include "core/config.h"
#include "core/logsource.h"
#include "platform/midi/midi.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace zt {
namespace {

// Binary mode keeps the line ends as written, so the text can be compared with the console's byte
// for byte. A missing or empty file gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A closing line end adds no empty last entry, so the size can be taken as the number of records.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The severity field of each line ("time;severity;thread;message").
std::vector<std::string> Severities(const std::string& text) {
    std::vector<std::string> severities;
    for (const auto& line : SplitLines(text)) {
        const auto first = line.find(';');
        // In "T;error;0x1;m" the separators stand at 1 and 7, so the 7 - 1 - 1 = 5 characters from
        // position 2 give "error".
        severities.push_back(line.substr(first + 1, line.find(';', first + 1) - first - 1));
    }
    return severities;
}

// Goes from the lowest severity to the highest; the expected lists rely on this order.
void WriteOneOfEach() {
    BOOST_LOG_TRIVIAL(trace) << "t";
    BOOST_LOG_TRIVIAL(debug) << "d";
    BOOST_LOG_TRIVIAL(info) << "i";
    BOOST_LOG_TRIVIAL(warning) << "w";
    BOOST_LOG_TRIVIAL(error) << "e";
    BOOST_LOG_TRIVIAL(fatal) << "f";
}

// A helper that writes a record for its caller, as the song locks do.
void WriteLockFailure(std::string_view source, LogLine line) {
    // Passes on the caller's line, so the record does not name the line of this helper.
    BOOST_LOG_TRIVIAL(error) << LogAt(source, line) << " attempting to lock song";
}

TEST(LogSourceTest, AFixedRecordKeepsItsNumberAndAnyOtherNamesTheLineItIsWrittenOn) {
    test::LogCapture log;
    BOOST_LOG_TRIVIAL(info) << LogAt("note", 644) << " CreateDisplayObjects id " << 7;
    // Must stay directly above the record it counts to: a line put between them would make the
    // number wrong.
    const int written = __LINE__ + 1;
    BOOST_LOG_TRIVIAL(info) << LogAt("displaylist") << " flushing display list";
    WriteLockFailure("track.cpp", 175);
    // The same count to the next line. ThisLine() is taken at the call, so the helper's record
    // names the calling line.
    const int passed = __LINE__ + 1;
    WriteLockFailure("basenoteimpl", ThisLine());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "note 644 CreateDisplayObjects id 7",
                               "displaylist " + std::to_string(written) + " flushing display list",
                               "track.cpp 175 attempting to lock song",
                               "basenoteimpl " + std::to_string(passed) + " attempting to lock song",
                           }));
}

// Gives a test its own folder and log path. m_dir has to be declared before m_file, whose
// initialiser uses it. TearDown also runs after a failed ASSERT and closes the log while the
// folder still exists.
class LoggingTest : public ::testing::Test {
protected:
    void TearDown() override { ShutdownLogging(); }

    test::TempDir m_dir;
    std::filesystem::path m_file = m_dir / "zentavo.log";
};

TEST_F(LoggingTest, LineHoldsTimeSeverityThreadAndMessage) {
    SetupLogging(m_file.string(), "error", false, false);
    BOOST_LOG_TRIVIAL(error) << "notifier " << 34 << " could  not find notifier";
    // Joined at once, so the worker's record is certain to be the second line.
    std::thread([] { BOOST_LOG_TRIVIAL(fatal) << "from a worker"; }).join();
    ShutdownLogging();

    const auto lines = SplitLines(FileText(m_file));
    ASSERT_EQ(lines.size(), 2u);
    // Groups 3, 4 and 5 are the severity, the thread and the message; the last takes any text,
    // further semicolons included.
    const std::regex layout(R"((\d{8}):(\d{6})\.\d{6};(\w+);(0x[0-9a-f]+);(.*))");
    std::smatch first;
    std::smatch second;
    ASSERT_TRUE(std::regex_match(lines[0], first, layout)) << lines[0];
    ASSERT_TRUE(std::regex_match(lines[1], second, layout)) << lines[1];
    EXPECT_EQ(first[3], "error");
    EXPECT_EQ(first[5], "notifier 34 could  not find notifier");
    EXPECT_EQ(second[3], "fatal");
    EXPECT_NE(first[4], second[4]) << "each thread has its own id";
}

TEST_F(LoggingTest, LevelKeepsThatSeverityAndAbove) {
    struct Case {
        const char* level;
        std::vector<std::string> kept;
    };
    // Level names are matched whatever their case, and an unknown or empty one falls back to
    // error.
    const std::vector<Case> cases = {
        {"error", {"error", "fatal"}},
        {"Warning", {"warning", "error", "fatal"}},
        {"TRACE", {"trace", "debug", "info", "warning", "error", "fatal"}},
        {"info", {"info", "warning", "error", "fatal"}},
        {"fatal", {"fatal"}},
        {"verbose", {"error", "fatal"}},
        {"", {"error", "fatal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The rounds share one path. The set-up starts the file afresh, so records of an earlier
        // round do not add to the list.
        SetupLogging(m_file.string(), c.level, false, false);
        WriteOneOfEach();
        ShutdownLogging();
        EXPECT_EQ(Severities(FileText(m_file)), c.kept);
    }
}

TEST_F(LoggingTest, LevelNoneKeepsNoRecordAndOpensNoFile) {
    const auto earlier = m_dir / "earlier.log";
    // This log is still open when "none" is set, which shows that the earlier file stops receiving
    // as well: otherwise it would hold "error" more than once.
    SetupLogging(earlier.string(), "error", true, false);
    BOOST_LOG_TRIVIAL(error) << "before";
    for (const char* none : {"none", "NONE", "None"}) {
        SCOPED_TRACE(none);
        SetupLogging(m_file.string(), none, true, false);
        BOOST_LOG_TRIVIAL(error) << "after";
        EXPECT_FALSE(std::filesystem::exists(m_file));
    }
    EXPECT_EQ(Severities(FileText(earlier)), std::vector<std::string>{"error"});
}

TEST_F(LoggingTest, EachSetupReplacesTheFileContent) {
    {
        // The inner scope closes the stream, so the old line is on disk before the first set-up.
        std::ofstream old(m_file);
        old << "a line from the last run\n";
    }
    for (int run = 0; run < 2; ++run) {
        SetupLogging(m_file.string(), "error", false, false);
        BOOST_LOG_TRIVIAL(error) << "run " << run;
        ShutdownLogging();
        const auto lines = SplitLines(FileText(m_file));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].ends_with(";run " + std::to_string(run))) << lines[0];
    }
}

// Stands in for the standard log stream and notes how big the log file was whenever a record
// arrives, which shows whether the file got each record before or after the console.
class ConsoleProbe : public std::stringbuf {
public:
    explicit ConsoleProbe(std::filesystem::path file) : m_file(std::move(file)) {}
    std::vector<std::uintmax_t> fileSizes;

protected:
    // Takes the size before passing the text on. The comparison of fileSizes needs a record to
    // arrive as one write, and file_size throws if the log file does not exist yet.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        fileSizes.push_back(std::filesystem::file_size(m_file));
        return std::stringbuf::xsputn(text, count);
    }

private:
    std::filesystem::path m_file;
};

TEST_F(LoggingTest, ConsoleGetsTheSameLinesFirst) {
    ConsoleProbe probe(m_file);
    std::streambuf* const saved = std::clog.rdbuf(&probe);
    // Both flags are on: with flushing, the first record is in the file by the time the second
    // reaches the console.
    SetupLogging(m_file.string(), "error", true, true);
    BOOST_LOG_TRIVIAL(error) << "first";
    BOOST_LOG_TRIVIAL(fatal) << "second";
    ShutdownLogging();
    // Has to happen before probe goes out of scope, or std::clog would keep a pointer to a
    // destroyed buffer.
    std::clog.rdbuf(saved);

    const std::string fileText = FileText(m_file);
    EXPECT_EQ(probe.str(), fileText);
    const auto lines = SplitLines(fileText);
    ASSERT_EQ(lines.size(), 2u);
    // The file is open but empty when the first record reaches the console; at the second it holds
    // the first line and its line end, hence the + 1.
    EXPECT_EQ(probe.fileSizes, (std::vector<std::uintmax_t>{0, lines[0].size() + 1}));
}

TEST_F(LoggingTest, UnopenableFileLosesRecordsQuietlyWhileTheConsoleWorks) {
    std::ostringstream console;
    std::streambuf* const saved = std::clog.rdbuf(console.rdbuf());
    // The parent folder is never created, so the file cannot be opened.
    EXPECT_NO_THROW(SetupLogging((m_dir / "missing folder" / "zentavo.log").string(), "error", true, true));
    BOOST_LOG_TRIVIAL(error) << "still shown";
    ShutdownLogging();
    std::clog.rdbuf(saved);
    EXPECT_TRUE(console.str().ends_with(";still shown\n")) << console.str();
}

TEST_F(LoggingTest, SettingsChooseFileLevelAndConsole) {
    const auto configPath = m_dir / "zt.config";
    {
        // With nothing set, the log lies beside the settings file and the level is error, so the
        // info record is left out.
        Config config(nullptr);
        SetupLogging(config, configPath);
        BOOST_LOG_TRIVIAL(info) << "starting - ";
        BOOST_LOG_TRIVIAL(error) << "kept";
        ShutdownLogging();
        EXPECT_EQ(DefaultLogFilePath(configPath), m_dir / "zentavo.log");
        EXPECT_EQ(Severities(FileText(m_dir / "zentavo.log")), std::vector<std::string>{"error"});
    }
    {
        Config config(nullptr);
        config.SetString("Logging.FileName", (m_dir / "other.log").string());
        config.SetString("Logging.Level", "Info");
        config.SetBool("Logging.AutoFlush", true);
        config.SetBool("Logging.AddConsoleLogger", true);
        std::ostringstream console;
        std::streambuf* const saved = std::clog.rdbuf(console.rdbuf());
        SetupLogging(config, configPath);
        BOOST_LOG_TRIVIAL(info) << "starting - ";
        // Auto flush: the record is in the file before anything closes it.
        const std::string fileText = FileText(m_dir / "other.log");
        ShutdownLogging();
        std::clog.rdbuf(saved);
        EXPECT_EQ(Severities(fileText), std::vector<std::string>{"info"});
        EXPECT_EQ(console.str(), fileText);
    }
}

TEST_F(LoggingTest, CaptureSeesEverySeverityAndLeavesTheFilterInPlace) {
    SetupLogging(m_file.string(), "error", false, false);
    {
        test::LogCapture log;
        // While the capture lives, its six records also reach the file despite the error level.
        // After the scope only error and fatal do, which makes 6 + 2 lines.
        WriteOneOfEach();
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"t", "d", "i", "w", "e", "f"}));
    }
    WriteOneOfEach();
    ShutdownLogging();
    EXPECT_EQ(Severities(FileText(m_file)),
              (std::vector<std::string>{"trace", "debug", "info", "warning", "error", "fatal", "error", "fatal"}));
}

TEST_F(LoggingTest, DiagnosticsReachTheLogAndNeverTheTerminal) {
    // Returns what the run wrote to either standard stream, so an empty string means silence.
    const auto runQuietly = [](const std::function<void()>& run) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        run();
        return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    };
    // Before any set-up, with the level "none", and after the shutdown, records are dropped.
    EXPECT_EQ(runQuietly([] {
                  // Boost.Log prints to the console when no sink is registered, so records have to
                  // be dropped on purpose.
                  DiscardLogRecords();
                  OutputDebugStringA("device closed");
              }),
              "");
    EXPECT_EQ(runQuietly([&] {
                  SetupLogging(m_file.string(), "debug", false, false);
                  OutputDebugStringA("device closed");
                  ShutdownLogging();
                  OutputDebugStringA("after the end");
                  BOOST_LOG_TRIVIAL(error) << "after the end";
                  // Uses a path of its own, so this set-up cannot touch the file checked below.
                  SetupLogging(m_file.string() + ".none", "none", false, false);
                  BOOST_LOG_TRIVIAL(error) << "with none";
              }),
              "");
    // Of the four records of the second run, only the one between set-up and shutdown is kept.
    const auto lines = SplitLines(FileText(m_file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(";device closed")) << lines[0];
    EXPECT_EQ(Severities(FileText(m_file)), std::vector<std::string>{"debug"});
}

}  // namespace
}  // namespace zt
