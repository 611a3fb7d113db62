#pragma once
// The bar-numbering and layout defaults a song starts with. Each song keeps one; the song
// file stores and restores the fields.

#include <string>

#include "core/barnumbertype.h"

namespace zt {
class IConfig;
}

struct SongLayoutSettings {
    // Reads every field from the store, its key's default where the store has none.
    explicit SongLayoutSettings(zt::IConfig& settings);

    std::string GetCustomBarNumbers() const { return customBarNumbers; }
    bool operator==(const SongLayoutSettings&) const = default;

    int startBarNumber;
    int numberFromBar;
    BarNumberType barNumberType;
    int barNumberInterval;
    // Bar numbers and ranges of them.
    std::string customBarNumbers;
    bool alwaysShowLeftBarLine;
    bool alwaysShowRightBarLine;
    int staveFontSize;
    int graceFontSize;  // percent of the normal size
    int startPageNumber;
};
