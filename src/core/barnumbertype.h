#pragma once
// How bar numbers are shown, shared by the song's layout settings, the song file and the
// Display Preferences dialog. Its text form is "none", "all", "first", "everyn", "custom".

#include <string>

enum class BarNumberType : int { None = 0, All = 1, First = 2, EveryN = 3, Custom = 4 };

// The text must equal one of the five words exactly; anything else gives None.
BarNumberType ParseBarNumberType(const std::string& text);
// A stored number: 1 to 4 stay, anything else gives None.
BarNumberType ToBarNumberType(int value);
