#pragma once
// The bytes of a text as characters. Our own texts are UTF-8, but names read from older song
// files and other programs' MIDI files are often Latin-1: bytes that are not valid UTF-8 are read
// as Latin-1, on the page and in every window alike, so that a name looks the same everywhere
// and an edit of it does not turn its letters into replacement marks.

#include <QString>

#include <string_view>

namespace owl {

QString TextFromBytes(std::string_view bytes);

}  // namespace owl
