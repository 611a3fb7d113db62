#pragma once
// Texts of the program's string table, by id.

#include <string>

// The text of the id, at most 1023 characters; empty when the id has none.
std::string LoadResString(int id);

// The context's access to the string table; it holds nothing of its own.
class ResourceStrings {
public:
    std::string LoadResString(int id) const { return ::LoadResString(id); }
};
