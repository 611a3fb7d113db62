#pragma once
// Where log records go, which of them pass and how a line looks. Records themselves are
// written everywhere with BOOST_LOG_TRIVIAL(level) << "source line text"; this only sets up
// the core of that trivial logger.

#include <filesystem>
#include <string>

namespace zt {

class IConfig;

// Writes records to the file (replacing its content) and, when console is set, first to the
// standard log stream; keeps records at or above the level ("trace" .. "fatal", any case;
// an unknown text means "error"). The level "none" keeps no record. Calling it again first
// removes what the previous call added.
void SetupLogging(const std::string& fileName, const std::string& level, bool autoFlush, bool console);

// Reads "Logging.FileName" (default: "zentavo.log" beside the configuration file),
// "Logging.Level" ("error"), "Logging.AutoFlush" and "Logging.AddConsoleLogger" (false).
void SetupLogging(IConfig& config, const std::filesystem::path& configPath);

// The log file used when the settings name none.
std::filesystem::path DefaultLogFilePath(const std::filesystem::path& configPath);

// Flushes and removes the sinks and the level filter the set-up added; later records are
// dropped (none reaches the terminal).
void ShutdownLogging();

// Until the first set-up, records are dropped rather than printed on the terminal.
void DiscardLogRecords();

// Puts the last set-up's level filter back on the core after something reset it.
void ReapplyLogFilter();

}  // namespace zt
