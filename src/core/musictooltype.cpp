#include "core/musictooltype.h"

#include <array>

namespace {
constexpr std::array<const char*, 10> kToolNames{"Pointer", "Note", "Marker", "Tie",   "Slur",
                                                 "Tuplet",  "Beam", "ZoomIn", "Lyric", "Text"};
}

std::string MusicToolTypeToName(MusicToolType type) {
    if (type < 1 || type > static_cast<int>(kToolNames.size())) return "Invalid";
    return kToolNames[static_cast<std::size_t>(type - 1)];
}

MusicToolType MusicToolTypeFromName(const std::string& name) {
    for (std::size_t i = 0; i < kToolNames.size(); ++i) {
        if (name == kToolNames[i]) return static_cast<MusicToolType>(i + 1);
    }
    return 0;
}
