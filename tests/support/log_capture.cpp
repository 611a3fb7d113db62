/*
 * Collects log records by hooking a sink of its own into the Boost.Log core. The core passes each
 * record to the frontend, which feeds the backend, where severity and message are stored as text;
 * the query methods read copies of that store. The sink is registered for exactly the lifetime of
 * the capture.
 */
#include "support/log_capture.h"

#include <mutex>

#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/core.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/make_shared.hpp>

#include "core/logging.h"

namespace zt::test {

namespace logging = boost::log;

// Named rather than anonymous: LogCapture::Sink, which other files see, holds these.
namespace log_capture {

// The synchronized feeding makes the frontend serialise calls to consume, but readers do not go
// through the frontend, so the backend's own mutex guards the records against them.
class RecordingBackend : public logging::sinks::basic_sink_backend<logging::sinks::synchronized_feeding> {
public:
    void consume(const logging::record_view& record) {
        LogRecord entry;
        // A record without this attribute is still kept, with the field left empty.
        if (auto severity = logging::extract<logging::trivial::severity_level>("Severity", record)) {
            entry.severity = logging::trivial::to_string(*severity);
        }
        if (auto message = logging::extract<std::string>("Message", record)) {
            entry.message = *message;
        }
        const std::lock_guard lock(m_mutex);
        m_records.push_back(std::move(entry));
    }

    std::vector<LogRecord> Records() const {
        const std::lock_guard lock(m_mutex);
        return m_records;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<LogRecord> m_records;
};

using RecordingSink = logging::sinks::synchronous_sink<RecordingBackend>;

}  // namespace log_capture

struct LogCapture::Sink {
    boost::shared_ptr<log_capture::RecordingBackend> backend = boost::make_shared<log_capture::RecordingBackend>();
    // Built from the backend, so it has to be declared after it.
    boost::shared_ptr<log_capture::RecordingSink> frontend = boost::make_shared<log_capture::RecordingSink>(backend);
};

LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()) {
    auto core = logging::core::get();
    // The filter belongs to the core and drops records before any sink sees them, so adding a sink
    // alone would miss the filtered severities.
    core->reset_filter();
    core->add_sink(m_sink->frontend);
}

LogCapture::~LogCapture() {
    logging::core::get()->remove_sink(m_sink->frontend);
    zt::ReapplyLogFilter();
}

std::vector<LogRecord> LogCapture::Records() const {
    return m_sink->backend->Records();
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    for (const auto& record : Records()) {
        lines.push_back(record.message);
    }
    return lines;
}

std::string LogCapture::Text() const {
    std::string text;
    for (const auto& line : Lines()) {
        text += line + "\n";
    }
    return text;
}

}  // namespace zt::test
