#include "core/tones.h"

namespace {

// Letter index within the octave; -1 for a character that is no note letter.
int LetterIndex(char letter) {
    switch (letter) {
    case 'C':
    case 'c':
        return 0;
    case 'D':
    case 'd':
        return 1;
    case 'E':
    case 'e':
        return 2;
    case 'F':
    case 'f':
        return 3;
    case 'G':
    case 'g':
        return 4;
    case 'A':
    case 'a':
        return 5;
    case 'B':
    case 'b':
        return 6;
    default:
        return -1;
    }
}

}  // namespace

WholeTone::WholeTone(int octave, char letter) : tone(octave * 7) {
    const int index = LetterIndex(letter);
    if (index > 0) {
        tone += index;
    }
}
