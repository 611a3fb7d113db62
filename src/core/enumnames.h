#pragma once
// The small vocabularies shared across the program and their text forms: object type codes,
// note head types, accidentals and their stored codes, dot counts, stem orientation, and the
// stored flag word of a notation object's display flags. All names compare exactly.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/noteflags.h"

// The object type code every song object carries (stored as 16 bits in the song file).
using ObjectType = int;

// The code itself when the song file may hold it, else 0.
ObjectType ObjectTypeFromFileCode(std::int16_t code);
// The code's name; "Stave" for codes without one.
std::string GetObjectTypeName(ObjectType type);

// Note head type: 1 "Normal", 2 "Drum".
int ParseHeadType(const std::string& text);
std::string FormatHeadType(int headType);
int NextHeadType(int headType);

// Accidental kind: 1 "None", 2 "Flat", 3 "Sharp", 4 "Natural", 5 "DoubleFlat",
// 6 "DoubleSharp".
int ParseAccidental(const std::string& text);
std::string FormatAccidental(int kind);
// The cycle None, Sharp, DoubleSharp, Flat, DoubleFlat, Natural, back to None.
int NextAccidental(int kind);
// The song file's accidental code 0..5 to its kind; 0 for any other code.
int MapFileAccidental(int storedCode);

// Dot count: 0 "None", 1 "Single", 2 "Double".
int ParseDotCount(const std::string& text);
std::string FormatDotCount(int dots);
int NextDotCount(int dots);

// Stem orientation: 1 "Up", 0 "Down".
int ParseOrientation(const std::string& text);
std::string FormatOrientation(int orientation);

// The stored flag word of a notation object's display flags. The printable flag is kept
// elsewhere in the song file: decoding sets it, encoding leaves it out.
NoteFlags DecodeNoteFlags(std::uint16_t word);
std::uint16_t EncodeNoteFlags(const NoteFlags& flags);

// A stored clef code: an unknown one reads as treble (ClefTypeOf).
int NormaliseStoredKind(int kind);

// An int right-aligned in 6 characters, in decimal whatever the stream's settings.
void WriteIntWidth6(std::ostream& out, int value);
