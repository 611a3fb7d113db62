#pragma once
// Loading a song file: one operation, implemented by each kind of song file object. File
// objects are owned through a shared pointer to their own class, never destroyed through this.

#include <filesystem>
#include <map>
#include <string>

struct MidiFilter;

namespace zt::io {

struct LoadResult {
    // How many objects of each kind ("Track", "Stave", "Key", ...) the load made.
    std::map<std::string, int> counts;
    bool success = false;
    // Why the load failed, in words for the user; empty when it succeeded.
    std::string error;
};

class IFileLoader {
public:
    // bar and atBar: objects go to the start of that bar as well (no caller asks for it today).
    // merge: false replaces the current song and takes the file's texts and layout; true adds
    // the file's objects to the current song. A null filter takes everything.
    virtual LoadResult Load(const std::filesystem::path& path, int bar, int tickOffset, bool atBar, bool merge,
                            const MidiFilter* filter) = 0;

protected:
    ~IFileLoader() = default;
};

}  // namespace zt::io
