#pragma once
// What the system exclusive file reader and the dialog's text must hold to for any input,
// shared by the fuzz target and the table test of the inputs it found: the reader takes
// exactly the files of one message of at most the largest size and gives their bytes; the
// dialog's text of a loaded message parses back to it; a message that is saved loads again.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "dlg/sysexdlg.h"
#include "io/sysexfile.h"

namespace zt::fuzz {

inline void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// folder takes the scratch files. Empty when the input passed, else what went wrong.
inline std::string CheckSysExFile(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
    const auto file = folder / "message.syx";
    WriteBytes(file, input);
    const auto loaded = io::ReadSysExFile(file);
    const bool acceptable = !input.empty() && input.size() <= io::kLargestSysExFile && io::IsOneSysExMessage(input);
    if (loaded.error.empty() != acceptable) return "the reader's verdict differs from the file's form";
    if (!loaded.error.empty()) return loaded.bytes.empty() ? "" : "a refused file gave bytes";
    if (!std::equal(loaded.bytes.begin(), loaded.bytes.end(), input.begin(), input.end()))
        return "the bytes read differ from the file";

    const EventImpl::Data data(loaded.bytes.begin(), loaded.bytes.end());
    const auto parsed = dlg::ParseSysExText(dlg::FormatLoadedSysEx(data));
    if (!parsed || *parsed != data) return "the dialog's text of the message does not parse back to it";

    const auto saved = folder / "saved.syx";
    if (const auto error = io::WriteSysExFile(saved, loaded.bytes); !error.empty())
        return "a loaded message cannot be saved";
    const auto again = io::ReadSysExFile(saved);
    if (!again.error.empty() || again.bytes != loaded.bytes) return "a saved message does not load back";
    return {};
}

// The input as the dialog's text: whatever parses formats to a text that parses the same.
inline std::string CheckSysExText(std::span<const std::uint8_t> input) {
    const std::string text(input.begin(), input.end());
    const auto parsed = dlg::ParseSysExText(text);
    if (!parsed) return {};
    for (const auto& formatted : {dlg::FormatLoadedSysEx(*parsed), dlg::FormatSysExText(*parsed)}) {
        const auto again = dlg::ParseSysExText(formatted);
        if (!again || *again != *parsed) return "a parsed text does not format to the same message";
    }
    return {};
}

}  // namespace zt::fuzz
