/*
 * Keeps one maker for the whole program, which installing replaces and making calls.
 */
#include "core/icompressor.h"

namespace zt {

namespace {

CompressorMaker& InstalledMaker() {
    // Built on first use, so installing works even during static initialisation.
    static CompressorMaker maker;
    return maker;
}

}  // namespace

void InstallCompressorMaker(CompressorMaker maker) {
    InstalledMaker() = std::move(maker);
}

std::shared_ptr<ICompressor> MakeInstalledCompressor(const std::shared_ptr<ISong>& song, INotifier* notifier,
                                                     const data::CompressArgs& args, bool allowDoubleDots) {
    const auto& maker = InstalledMaker();
    // Calling an empty std::function would throw, hence the test.
    return maker ? maker(song, notifier, args, allowDoubleDots) : nullptr;
}

}  // namespace zt
