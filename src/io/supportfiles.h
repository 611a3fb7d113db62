#pragma once
// The support lists read at start-up: patch, drum, record-patch and control-change names and
// the symbol definitions. Each file is plain text whose first line names its kind; a missing
// file is looked for through a prompt, and a missing or damaged one gives numbers for names,
// the identity record table or no symbols, never an error.

#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/icontext.h"

namespace zt {

class Context;

// The file's default name in the context's support folder; when it is not there, tells the
// user and lets them pick the file. A picked file's name is stored under "Patches." + key,
// its folder under "Directories.SupportFiles" and becomes the support folder for the rest of
// the run. Empty when the user cancels.
std::filesystem::path LocateSupportFile(Context& context, const std::string& key, const std::string& defaultName);

// Each locates its file ("TitleFile") and stores the result in the context.
void LoadPatchList(Context& context);
void LoadDrumList(Context& context);
// Needs the patch names: a line of the record file names a patch.
void LoadRecordPatchList(Context& context);
void LoadControlChangeList(Context& context);
void LoadSymbolDefinitions(Context& context);

// The readers behind them. path only names the file in messages; an empty one stands for a
// file that was not found.
NameList ReadPatchList(std::istream& in, const std::filesystem::path& path);
NameList ReadDrumList(std::istream& in, const std::filesystem::path& path);
NameList ReadControlChangeList(std::istream& in, const std::filesystem::path& path);
RecordPatchTable ReadRecordPatchList(std::istream& in, const NameList& patchNames);
SymbolDefinitionList ReadSymbolDefinitions(std::istream& in, const std::filesystem::path& path);

// The names 0 to 127 as decimal texts, and the table that records every patch as itself.
NameList NumberNames();
RecordPatchTable IdentityRecordPatchTable();

// A line split at commas, a run of commas counting as one separator; a comma at either end
// still leaves an empty field there.
std::vector<std::string> SplitSymbolLine(const std::string& line);

}  // namespace zt
