#pragma once
// The criteria of the Select command: a tick range, a range of the pitch measure, and a
// track and stave (empty for any). Only notes read the duration and the patch.

#include <cstdint>
#include <memory>

class Stave;
class Track;

struct SongObjectFilter {
    std::int32_t firstTick = 0;
    std::int32_t lastTick = 0;
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    std::shared_ptr<Track> track{};
    std::shared_ptr<Stave> stave{};
    std::int32_t duration = 0;    // 0: any
    std::int32_t patch = 0xFFFE;  // 0xFFFE: any
};
