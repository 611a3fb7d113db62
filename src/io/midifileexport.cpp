#include "io/midifile.h"

namespace zt::io {

// Writing songs as MIDI files is not built yet: nothing is written and the answer says so.
bool MidiFile::Save(const std::filesystem::path& path, int /*tickOffset*/, int /*revision*/, bool /*wholeSong*/,
                    const MidiFilter* /*filter*/) {
    ReportError(true, path.string(), "Writing MIDI files is not available");
    return false;
}

}  // namespace zt::io
