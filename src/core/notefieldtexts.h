#pragma once
// The last values of the note fields of the Edit Selected Notes dialog, kept by the context
// so that the dialog starts from them.

#include <cstdint>
#include <string>

struct NoteFieldTexts {
    std::string text1;
    std::int32_t int1 = 0;
    std::string text2;
    std::string text3;
    std::string text4;
    std::string text5{"60"};  // the MIDI pitch field
    std::int32_t int2 = 0;
    std::int32_t int3 = 0;
    std::int32_t int4 = 2;
    std::int32_t int5 = 2;
    std::int32_t int6 = 0;
    std::int32_t int7 = 2;
    std::int32_t int8 = 2;
    std::int32_t int9 = 2;
    std::string text6;
    std::int32_t int10 = 0;
    std::string text7;
    std::int32_t int11 = 0;
    std::string text8;
    std::string text9;
    std::string text10;
    std::string text11;
};
