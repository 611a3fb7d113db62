#pragma once
// Loading a song file: one operation, implemented by each kind of song file object. File
// objects are owned through a shared pointer to their own class, never destroyed through this.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

struct MidiFilter;

namespace zt::io {

// One kind of object a load left out of a damaged file, or took with a value it had to mend, for
// one reason. Kind and reason are string-table ids: the kind's text is "singular|plural".
struct LoadLoss {
    int kind = 0;
    int reason = 0;
    bool mended = false;
    auto operator<=>(const LoadLoss&) const = default;
};
// How many objects the load left out, by kind and reason.
using LoadLosses = std::map<LoadLoss, int>;

struct LoadResult {
    // How many objects of each kind ("Track", "Stave", "Key", ...) the load made.
    std::map<std::string, int> counts;
    bool success = false;
    // Why the load failed, in words for the user; empty when it succeeded.
    std::string error;
    // What a load that succeeded could not take from the file; empty for a sound file.
    LoadLosses losses;
    // The user stopped the load (ILoadProgress): nothing was loaded.
    bool cancelled = false;
};

// How far a long load has come; the load asks it now and then whether to go on.
class ILoadProgress {
public:
    // done of total, in the loader's own measure (tracks, bytes). False asks the load to stop
    // and leave the song as it was.
    virtual bool Continue(std::size_t done, std::size_t total) = 0;

protected:
    ~ILoadProgress() = default;
};

class IFileLoader {
public:
    // Told how far each following load has come; none by default.
    virtual void SetProgress(ILoadProgress* progress) { (void)progress; }
    // bar and atBar: objects go to the start of that bar as well (no caller asks for it today).
    // merge: false replaces the current song and takes the file's texts and layout; true adds
    // the file's objects to the current song. A null filter takes everything.
    virtual LoadResult Load(const std::filesystem::path& path, int bar, int tickOffset, bool atBar, bool merge,
                            const MidiFilter* filter) = 0;

protected:
    ~IFileLoader() = default;
};

}  // namespace zt::io
