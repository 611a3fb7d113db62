/*
 * Copies a song's starting bar-numbering, bar-line, font-size and page-number values out of the
 * configuration store once, at construction, so later changes to the store do not reach an object
 * already built.
 */
#include "core/songlayoutsettings.h"

#include "core/iconfig.h"
#include "core/settingkeys.h"

// Only the bar number type is parsed from its stored form. Members initialise in the struct's
// declaration order, so keep this list in step with it.
SongLayoutSettings::SongLayoutSettings(zt::IConfig& s)
    : startBarNumber(zt::setting::Get(s, zt::setting::kDefaultsStartBarNumber)),
      numberFromBar(zt::setting::Get(s, zt::setting::kDefaultsNumberFromBar)),
      barNumberType(ParseBarNumberType(zt::setting::Get(s, zt::setting::kDefaultsBarNumberType))),
      barNumberInterval(zt::setting::Get(s, zt::setting::kDefaultsBarNumberInterval)),
      customBarNumbers(zt::setting::Get(s, zt::setting::kDefaultsCustomBarNumbers)),
      alwaysShowLeftBarLine(zt::setting::Get(s, zt::setting::kDefaultsAlwaysShowLeftBarLine)),
      alwaysShowRightBarLine(zt::setting::Get(s, zt::setting::kDefaultsAlwaysShowRightBarLine)),
      staveFontSize(zt::setting::Get(s, zt::setting::kDisplayStaveFontSize)),
      graceFontSize(zt::setting::Get(s, zt::setting::kDisplayGraceFontSize)),
      startPageNumber(zt::setting::Get(s, zt::setting::kDisplayStartPageNumber)) {}
