#include "core/logging.h"

#include <array>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <vector>

#include <boost/core/null_deleter.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/log/support/date_time.hpp>
#include <boost/log/trivial.hpp>
#include <boost/log/utility/setup/common_attributes.hpp>
#include <boost/make_shared.hpp>

#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/settingkeys.h"

namespace zt {

namespace {

namespace logging = boost::log;
namespace expr = boost::log::expressions;
namespace sinks = boost::log::sinks;
using Severity = logging::trivial::severity_level;
using TextSink = sinks::synchronous_sink<sinks::text_ostream_backend>;

// What the last set-up added to the core, so that the next one (or a shutdown) can take it away.
struct SetupState {
    std::mutex mutex;
    std::vector<boost::shared_ptr<TextSink>> sinks;
    std::optional<Severity> level;
};

SetupState& State() {
    static SetupState state;
    return state;
}

Severity LevelFromText(const std::string& lowerText) {
    static constexpr std::array<const char*, 6> names{"trace", "debug", "info", "warning", "error", "fatal"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (lowerText == names[i]) {
            return static_cast<Severity>(i);
        }
    }
    return logging::trivial::error;
}

void ApplyLevel(std::optional<Severity> level) {
    auto core = logging::core::get();
    if (!level) {
        core->reset_filter();
        return;
    }
    core->set_filter(logging::trivial::severity >= *level);
}

void RemoveSinksLocked(SetupState& state) {
    auto core = logging::core::get();
    for (auto& sink : state.sinks) {
        core->remove_sink(sink);
        sink->flush();
    }
    state.sinks.clear();
    state.level.reset();
    ApplyLevel(std::nullopt);
}

boost::shared_ptr<TextSink> MakeSink(const std::string& fileName, bool autoFlush, bool console) {
    auto backend = boost::make_shared<sinks::text_ostream_backend>();
    if (console) {
        backend->add_stream(boost::shared_ptr<std::ostream>(&std::clog, boost::null_deleter()));
    }
    // A file that cannot be opened leaves a failed stream; its records are lost silently.
    backend->add_stream(boost::make_shared<std::ofstream>(fileName, std::ios::out | std::ios::trunc));
    backend->auto_flush(autoFlush);

    auto sink = boost::make_shared<TextSink>(backend);
    sink->set_formatter(
        expr::stream << expr::format_date_time<boost::posix_time::ptime>("TimeStamp", "%Y%m%d:%H%M%S.%f") << ";"
                     << logging::trivial::severity << ";"
                     << expr::attr<logging::attributes::current_thread_id::value_type>("ThreadID") << ";"
                     << expr::smessage);
    return sink;
}

// Boost.Log prints every record on the standard output while the core has no sink: a sink
// that keeps nothing stands in whenever the program's own sinks are gone, so that debug
// records never reach the terminal.
void DiscardRecordsLocked(SetupState& state) {
    auto sink = boost::make_shared<TextSink>(boost::make_shared<sinks::text_ostream_backend>());
    logging::core::get()->add_sink(sink);
    state.sinks.push_back(sink);
}

}  // namespace

void SetupLogging(const std::string& fileName, const std::string& level, bool autoFlush, bool console) {
    SetupState& state = State();
    const std::lock_guard lock(state.mutex);
    RemoveSinksLocked(state);

    const std::string lowerLevel = ToLowerCopy(level);
    if (lowerLevel == "none") {
        DiscardRecordsLocked(state);
        return;
    }
    // The attributes go on first so that no record reaches the new sink without its
    // time stamp and thread id; adding them again later changes nothing.
    logging::add_common_attributes();
    auto sink = MakeSink(fileName, autoFlush, console);
    logging::core::get()->add_sink(sink);
    state.sinks.push_back(sink);

    state.level = LevelFromText(lowerLevel);
    ApplyLevel(state.level);
}

std::filesystem::path DefaultLogFilePath(const std::filesystem::path& configPath) {
    return configPath.parent_path() / "zentavo.log";
}

void SetupLogging(IConfig& config, const std::filesystem::path& configPath) {
    // An empty name puts the log beside the configuration file.
    std::string fileName = zt::setting::Get(config, zt::setting::kLoggingFileName);
    if (fileName.empty()) fileName = DefaultLogFilePath(configPath).string();
    const std::string level = zt::setting::Get(config, zt::setting::kLoggingLevel);
    const bool autoFlush = zt::setting::Get(config, zt::setting::kLoggingAutoFlush);
    const bool console = zt::setting::Get(config, zt::setting::kLoggingAddConsoleLogger);
    SetupLogging(fileName, level, autoFlush, console);
}

void ShutdownLogging() {
    SetupState& state = State();
    const std::lock_guard lock(state.mutex);
    RemoveSinksLocked(state);
    DiscardRecordsLocked(state);
}

void DiscardLogRecords() {
    SetupState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.sinks.empty()) DiscardRecordsLocked(state);
}

void ReapplyLogFilter() {
    SetupState& state = State();
    const std::lock_guard lock(state.mutex);
    ApplyLevel(state.level);
}

}  // namespace zt
