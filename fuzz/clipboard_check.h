#pragma once
// What a paste must hold to for any file the clipboard names, shared by the fuzz target and
// the table test of the inputs it found: the path is checked as the clipboard hands it over,
// the file merged into a song as Paste merges it, and whatever was merged can be saved, read
// back and undone.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "app/clipboardsong.h"
#include "core/isong.h"
#include "fuzz/songfile_check.h"
#include "song/song.h"

namespace zt::fuzz {

// folder takes the scratch file; pasting pastes into a new song in its context, and readingBack
// reads back what the paste left. Empty when the input passed, else what went wrong. The quick
// check (the fast fuzz run) only reads the written song back; the full one (the whole-file pass,
// a file run alone) writes what it read once more, as the song-file check does.
inline std::string CheckClipboardSong(std::span<const std::uint8_t> input, const std::filesystem::path& folder,
                                      CheckContext& pasting, CheckContext& readingBack,
                                      CheckDepth depth = CheckDepth::Full) {
    const auto file = folder / "clipboard.ztw";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    // The clipboard's text is the file's path, as Copy leaves it.
    const std::string text = file.string();
    if (!CheckClipboardSongPath(text).empty()) return "the path of a regular file is refused";

    const CheckContext::PutBackAtEnd putBackPasting{pasting};
    const CheckContext::PutBackAtEnd putBackReading{readingBack};
    Context& context = pasting.Fresh();
    auto song = MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), context.GetUndoManager()},
                         context.GetConfig().get(), 240);
    context.SetSong(song);
    song->StartNewOperation("Paste");
    if (!MergeClipboardSong(context, text, MidiFilterKind::Paste, 0, 0, false)) return {};

    io::ZT2File saver(&context, "Zentavo");
    const auto written = saver.SaveBytes(0, io::ZT2File::kSaveRevision, true, nullptr);
    if (!written) return "a song with a paste cannot be written";
    if (depth == CheckDepth::Full ? !ReadAndWrite(*written, readingBack) : !ReadsBack(*written, readingBack))
        return "the written song with a paste cannot be read";
    song->Undo();
    return {};
}

// The check with contexts of its own, as a finding runs alone.
inline std::string CheckClipboardSong(std::span<const std::uint8_t> input, const std::filesystem::path& folder,
                                      CheckDepth depth = CheckDepth::Full) {
    CheckContext pasting;
    CheckContext readingBack;
    return CheckClipboardSong(input, folder, pasting, readingBack, depth);
}

}  // namespace zt::fuzz
