// The string table: texts the program loads by id.
#include "platform/kit/resource.h"
#include "core/resourceids.h"

namespace {
// Holds the program's texts, each paired with its resource id, in a constant array that the
// accessor at the end hands out as a view. A text with %s needs one string filled in before it is
// shown. The file filters are label and pattern pairs, each part ended by a bar. The tie, slur and
// beam refusals are keyed by a base plus a result code: kTieResultBase + 3 is "Notes are on
// different tracks.", and 3, 4 and 5 mean the same kind of refusal under each base. The codes have
// gaps: beams have no text for 2, and no base has one for 0.
constexpr owl::TStringEntry kStrings[] = {
    {zt::ids::kConfigFileFilterString, "Ini (*.INI)|*.ini|All Files (*.*)|*.*|"},
    {zt::ids::kConfigFileExtensionString, "ini"},
    {zt::ids::kSupportFileFilterString, "Lst (*.LST)|*.lst|All Files (*.*)|*.*|"},
    {zt::ids::kSupportFileExtensionString, "lst"},
    {zt::ids::kMoveStaveString, "Move Stave"},
    {zt::ids::kUntitledTrackString, "Untitled Track"},
    {zt::ids::kTrackCreatedString, "New track \"%s\" created."},
    {zt::ids::kTrackSetCurrentString, "Track \"%s\" set current."},
    {zt::ids::kTrackExistsString, "track %s already exists"},
    {zt::ids::kDetachNoDeleteString, "Attempt to detach - noDelete with undo on."},
    {zt::ids::kMixedMapperString, "Some output devices are set to MIDI Mapper and some are set directly to a device. This may cause a conflict when recording music.\nContinue ?"},
    {zt::ids::kProductNameString, "Zentavo"},
    {zt::ids::kEditTieString, "Edit Tie"},
    {zt::ids::kEditSlurString, "Edit Slur"},
    {zt::ids::kEditTripletString, "Edit Triplet"},
    {zt::ids::kTieResultBase + 1, "Can't tie to that object."},
    {zt::ids::kTieResultBase + 2, "Can't tie from that object."},
    {zt::ids::kTieResultBase + 3, "Notes are on different tracks."},
    {zt::ids::kTieResultBase + 4, "Notes are on different staves."},
    {zt::ids::kTieResultBase + 5, "Note cannot be tied to itself."},
    {zt::ids::kSlurResultBase + 1, "Can't slur to that object."},
    {zt::ids::kSlurResultBase + 2, "Can't slur from that object."},
    {zt::ids::kSlurResultBase + 3, "Notes are on different tracks."},
    {zt::ids::kSlurResultBase + 4, "Notes are on different staves."},
    {zt::ids::kSlurResultBase + 5, "Note cannot be slurred to itself."},
    {zt::ids::kSlurResultBase + 6, "Unknown error."},
    {zt::ids::kBeamResultBase + 1, "Can't beam to that object."},
    {zt::ids::kBeamResultBase + 3, "Notes are on different tracks."},
    {zt::ids::kBeamResultBase + 4, "Notes are on different staves."},
    {zt::ids::kBeamResultBase + 5, "Note cannot be beamed to itself."},
    {zt::ids::kBeamResultBase + 6, "A grace note cannot be beamed to a normal note."},
    {zt::ids::kBeamResultBase + 7, "Notes without tails can only be beamed if they are at the same beat."},
    {zt::ids::kFlipTieString, "Flip Tie"},
    {zt::ids::kFlipBeamString, "Flip Beam"},
    {zt::ids::kMoveBeamString, "Move Beam"},
    {zt::ids::kAdjustBeamString, "Adjust Beam"},
    {zt::ids::kEditKeySigString, "Edit Key Signature"},
    {zt::ids::kEditTimeSigString, "Edit Time Signature"},
    {zt::ids::kEditLyricString, "Edit Lyric"},
    {zt::ids::kEditTextString, "Edit Text"},
    {zt::ids::kEditOrnamentString, "Edit Ornament"},
    {zt::ids::kEditMarkerString, "Edit Marker"},
    {zt::ids::kEditTempoString, "Edit Tempo"},
};
}

// The span refers to the array without copying it and stays valid for the whole run, since the
// array has static storage. Its length follows the array, so a new entry needs no count changed
// here.
std::span<const owl::TStringEntry> owl::res::StringTable() { return kStrings; }
