#pragma once
// What the song reads of a marker: its code, 34 "Record From", 35 "Record To",
// 36 "Play From", 37 "Play To" (other codes for other markers).

namespace zt {

enum MarkerCode : unsigned {
    kRecordFromMarker = 34,
    kRecordToMarker = 35,
    kPlayFromMarker = 36,
    kPlayToMarker = 37,
};

class IMarker {
public:
    virtual ~IMarker() = default;

    virtual unsigned GetMarkerCode() const = 0;
};

}  // namespace zt
