/*
 * Turns a logical font description, given whole or as separate values, into a registered font
 * handle, and reads the description back through that handle.
 */
#include "platform/gdi/font.h"

#include <cstring>

namespace owl {

TFont::TFont(const LOGFONTA& description) : m_handle(CreateFontIndirectA(&description)) {}

TFont::TFont(const char* face, int height, int width, int escapement, int orientation, int weight, BYTE pitchAndFamily,
             BYTE italic, BYTE underline, BYTE strikeout, BYTE charSet) {
    LOGFONTA description;
    description.lfHeight = height;
    description.lfWidth = width;
    description.lfEscapement = escapement;
    description.lfOrientation = orientation;
    description.lfWeight = weight;
    description.lfItalic = italic;
    description.lfUnderline = underline;
    description.lfStrikeOut = strikeout;
    description.lfCharSet = charSet;
    description.lfPitchAndFamily = pitchAndFamily;
    // A null face leaves the name as the description started with it.
    if (face) SetFaceName(description, face);
    // The member starts empty in this constructor and takes over the new handle only once the
    // description is filled in.
    m_handle = gdi::OwnedHandle<HFONT>(CreateFontIndirectA(&description));
}

LOGFONTA TFont::GetObject() const {
    LOGFONTA description;
    GetLogFont(m_handle.Get(), description);
    return description;
}

}  // namespace owl
