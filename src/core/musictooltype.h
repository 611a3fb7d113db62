#pragma once
// The ten music tools by number: 1 Pointer, 2 Note, 3 Marker, 4 Tie, 5 Slur, 6 Tuplet,
// 7 Beam, 8 ZoomIn, 9 Lyric, 10 Text.

#include <string>

using MusicToolType = int;

inline constexpr MusicToolType kPointerToolType = 1;
inline constexpr MusicToolType kNoteToolType = 2;
inline constexpr MusicToolType kMarkerToolType = 3;
inline constexpr MusicToolType kTieToolType = 4;
inline constexpr MusicToolType kSlurToolType = 5;
inline constexpr MusicToolType kTupletToolType = 6;
inline constexpr MusicToolType kBeamToolType = 7;
inline constexpr MusicToolType kZoomInToolType = 8;
inline constexpr MusicToolType kLyricToolType = 9;
inline constexpr MusicToolType kTextToolType = 10;

// The tool's name; "Invalid" for any other number.
std::string MusicToolTypeToName(MusicToolType type);
// The tool whose name equals the text exactly; 0 for any other text.
MusicToolType MusicToolTypeFromName(const std::string& name);
