#pragma once
// The record of the Compress/Expand command: how far start times and pitches are pulled
// toward the first selected object, and which of them change.

namespace zt::data {

struct CompressArgs {
    int beatPercent = 100;
    int pitchPercent = 100;
    bool adjustStartBeat = true;
    bool adjustLength = true;
    bool adjustPitch = true;
};

}  // namespace zt::data
