#pragma once
// Compress/expand: scales the selected notes in time and pitch by percentages, pulling start
// times toward (or pushing them away from) the first selected object's start and pitches
// toward the first selected note's pitch.

#include <memory>

#include "core/compressargs.h"
#include "core/icompressor.h"

class Song;

namespace zt {

class INotifier;

class Compressor : public ICompressor {
public:
    Compressor(const std::shared_ptr<Song>& song, INotifier* notifier, const data::CompressArgs& args,
               bool allowDoubleDots);

    // One pass over the song's selection in selection order; true when there was nothing to do.
    bool Compress() override;

private:
    std::weak_ptr<Song> m_song;
    INotifier* m_notifier;
    int m_beatPercent;
    int m_pitchPercent;
    bool m_adjustStartBeat;
    bool m_adjustLength;
    bool m_adjustPitch;
    bool m_allowDoubleDots;
};

std::shared_ptr<Compressor> MakeCompressor(INotifier* notifier, const data::CompressArgs& args, bool allowDoubleDots,
                                           const std::shared_ptr<Song>& song);

// The maker the song's compress operation calls; the program installs it at start-up.
void InstallCompressor();

}  // namespace zt
