#pragma once
// The compress/expand engine as the song reaches it. The engine lives with the editing tools,
// after the song model, so the program installs its maker at start-up; until then compressing
// does nothing.

#include <functional>
#include <memory>

#include "core/compressargs.h"

class ISong;

namespace zt {

class INotifier;

class ICompressor {
public:
    virtual ~ICompressor() = default;
    // One pass over the song's selection; true when there was nothing to do.
    virtual bool Compress() = 0;
};

using CompressorMaker = std::function<std::shared_ptr<ICompressor>(
    const std::shared_ptr<ISong>& song, INotifier* notifier, const data::CompressArgs& args, bool allowDoubleDots)>;

// Replaces the installed maker; an empty one removes it.
void InstallCompressorMaker(CompressorMaker maker);
// Empty when no maker is installed.
std::shared_ptr<ICompressor> MakeInstalledCompressor(const std::shared_ptr<ISong>& song, INotifier* notifier,
                                                     const data::CompressArgs& args, bool allowDoubleDots);

}  // namespace zt
