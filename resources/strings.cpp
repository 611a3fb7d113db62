// The string table: texts the program loads by id.
#include "platform/kit/resource.h"

namespace {
constexpr owl::TStringEntry kStrings[] = {
    {339, "Untitled Track"},
    {340, "New track \"%s\" created."},
    {341, "Track \"%s\" set current."},
    {343, "track %s already exists"},
    {358, "Attempt to detach - noDelete with undo on."},
    {453, "Zentavo"},
};
}

std::span<const owl::TStringEntry> owl::res::StringTable() { return kStrings; }
