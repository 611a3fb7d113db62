#pragma once
// Who holds the current song: the readers that replace it and the code that only needs the
// song hold this rather than the whole context.

#include <memory>

class ISong;

namespace zt {

class ISongHolder {
public:
    virtual ~ISongHolder() = default;

    virtual std::shared_ptr<ISong> GetSong() const = 0;
    // Makes the song current (start-up, File New, loading); the previous one is released.
    virtual void SetSong(std::shared_ptr<ISong> song) = 0;
    // File New, and the start of loading a song: a new empty song with the song's texts, zoom
    // and layout values reset. Without a way to make songs the song stays as it is.
    virtual void NewSong() = 0;
};

}  // namespace zt
