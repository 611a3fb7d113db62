// The string table: texts the program loads by id.
#include "platform/kit/resource.h"
#include "core/resourceids.h"

namespace {
constexpr owl::TStringEntry kStrings[] = {
    {zt::ids::kMoveStaveString, "Move Stave"},
    {zt::ids::kMoveMarkerString, "Move Marker"},
    {zt::ids::kEditCustomSpaceString, "Edit Custom Space"},
    {zt::ids::kUntitledTrackString, "Untitled Track"},
    {zt::ids::kTrackCreatedString, "New track \"%s\" created."},
    {zt::ids::kTrackSetCurrentString, "Track \"%s\" set current."},
    {zt::ids::kTrackExistsString, "track %s already exists"},
    {zt::ids::kDetachNoDeleteString, "Attempt to detach - noDelete with undo on."},
    {zt::ids::kAddMarkerString, "Add Marker"},
    {zt::ids::kMixedMapperString, "Some output devices are set to MIDI Mapper and some are set directly to a device. This may cause a conflict when recording music.\nContinue ?"},
    {zt::ids::kProductNameString, "Zentavo"},
    {zt::ids::kEditKeySigString, "Edit Key Signature"},
    {zt::ids::kEditTimeSigString, "Edit Time Signature"},
    {zt::ids::kEditLyricString, "Edit Lyric"},
    {zt::ids::kEditTextString, "Edit Text"},
    {zt::ids::kEditOrnamentString, "Edit Ornament"},
    {zt::ids::kEditMarkerString, "Edit Marker"},
    {zt::ids::kEditTempoString, "Edit Tempo"},
};
}

std::span<const owl::TStringEntry> owl::res::StringTable() { return kStrings; }
