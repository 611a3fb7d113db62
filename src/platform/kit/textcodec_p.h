#pragma once
// The bytes of a text as the toolkit's characters: UTF-8, or else code page 1252
// (platform/kit/textcodec.h), on the page and in every window alike, so that a name looks the
// same everywhere and an edit of it does not turn its letters into replacement marks.

#include <QString>

#include <string_view>

namespace owl {

QString TextFromBytes(std::string_view bytes);

}  // namespace owl
