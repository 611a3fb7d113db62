#pragma once
// The bar-numbering and layout defaults a song starts with. Each song keeps one; the song
// file stores and restores the fields.

#include <string>

#include "core/barnumbertype.h"

namespace zt {
class IConfig;
}

struct SongLayoutSettings {
    // Reads every field from the store, with the defaults below.
    explicit SongLayoutSettings(zt::IConfig& settings);

    std::string GetCustomBarNumbers() const { return customBarNumbers; }

    int startBarNumber = 1;
    int numberFromBar = 1;
    BarNumberType barNumberType = BarNumberType::All;
    int barNumberInterval = 1;
    // Bar numbers and ranges of them.
    std::string customBarNumbers;
    bool alwaysShowLeftBarLine = true;
    bool alwaysShowRightBarLine = true;
    int staveFontSize = 199;
    int graceFontSize = 50;  // percent of the normal size
    int startPageNumber = 1;
};
