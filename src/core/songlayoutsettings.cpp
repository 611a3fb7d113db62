#include "core/songlayoutsettings.h"

#include "core/iconfig.h"

SongLayoutSettings::SongLayoutSettings(zt::IConfig& s)
    : startBarNumber(s.GetInt("Defaults.StartBarNumber", 1)),
      numberFromBar(s.GetInt("Defaults.NumberFromBar", 1)),
      barNumberType(ParseBarNumberType(s.GetString("Defaults.BarNumberType", "all"))),
      barNumberInterval(s.GetInt("Defaults.BarNumberInterval", 1)),
      customBarNumbers(s.GetString("Defaults.CustomBarNumbers", "")),
      alwaysShowLeftBarLine(s.GetBool("Defaults.AlwaysShowLeftBarLine", true)),
      alwaysShowRightBarLine(s.GetBool("Defaults.AlwaysShowRightBarLine", true)),
      staveFontSize(s.GetInt("Display.StaveFontSize", 199)),
      graceFontSize(s.GetInt("Display.GraceFontSize", 50)),
      startPageNumber(s.GetInt("Display.StartPageNumber", 1)) {}
