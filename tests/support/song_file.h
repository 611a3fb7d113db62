#pragma once
// A song with one track and one stave in a real context, and the native song file object
// that saves and opens it, for the tests of the song file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/zt2file.h"
#include "support/note_world.h"

namespace zt::test {

struct SongFileWorld : NoteWorld {
    SongFileWorld();

    std::shared_ptr<ISong> Song() const { return context.GetSong(); }
    // The whole song at the current revision.
    std::vector<std::uint8_t> Save();
    // Opened as a new song, without filter or offset.
    zt::io::LoadResult Load(const std::vector<std::uint8_t>& bytes);

    zt::io::ZT2File file;
};

// Every stave and track and every object of the song's lists as their dumps write them, each
// list object followed by its class name (some classes dump nothing).
std::string DumpWholeSong(const ISong& song);

}  // namespace zt::test
