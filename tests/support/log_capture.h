#pragma once
// Captures the log records written through the trivial logger while it lives:
//
//     zt::test::LogCapture log;
//     ...code under test...
//     EXPECT_EQ(log.Lines(), std::vector<std::string>{"notifier 34 could  not find notifier"});
//
// Every severity is captured: the core's level filter is lifted for the capture's lifetime.

#include <memory>
#include <string>
#include <vector>

namespace zt::test {

struct LogRecord {
    std::string severity;  // "trace" .. "fatal"
    std::string message;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    // The messages, one per record.
    std::vector<std::string> Lines() const;
    // The messages, each followed by a line end.
    std::string Text() const;

private:
    struct Sink;
    std::shared_ptr<Sink> m_sink;
};

}  // namespace zt::test
