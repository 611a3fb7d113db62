// The string table: texts the program loads by id.
#include "platform/kit/resource.h"

namespace {
constexpr owl::TStringEntry kStrings[] = {
    {305, "Move Stave"},
    {339, "Untitled Track"},
    {340, "New track \"%s\" created."},
    {341, "Track \"%s\" set current."},
    {343, "track %s already exists"},
    {358, "Attempt to detach - noDelete with undo on."},
    {435, "Some output devices are set to MIDI Mapper and some are set directly to a device. This may cause a conflict when recording music.\nContinue ?"},
    {453, "Zentavo"},
};
}

std::span<const owl::TStringEntry> owl::res::StringTable() { return kStrings; }
