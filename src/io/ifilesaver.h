#pragma once
// Saving a song file: one operation, implemented by each kind of song file object.

#include <filesystem>

struct MidiFilter;

namespace zt::io {

class IFileSaver {
public:
    // tickOffset is taken off every time written; wholeSong false writes only the selection.
    // True when the file was written whole.
    virtual bool Save(const std::filesystem::path& path, int tickOffset, int revision, bool wholeSong,
                      const MidiFilter* filter) = 0;

protected:
    ~IFileSaver() = default;
};

}  // namespace zt::io
