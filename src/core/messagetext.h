#pragma once
// Fills a string-table message such as "New track "%s" created." with one text. The text
// comes from files (track names), so it is never read as a format: it goes in as it is,
// whatever its length or content.

#include <string>

// The first "%s" becomes the argument and "%%" becomes "%"; anything else stays as written.
std::string FormatMessageText(const std::string& pattern, const std::string& argument);
