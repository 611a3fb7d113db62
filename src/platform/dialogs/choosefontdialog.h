#pragma once
// The font choice dialog over a LOGFONTA, which goes in as the first choice and comes out as
// the font chosen. Tests answer it through a driver.

#include <functional>

#include "platform/kit/driverhook.h"
#include "platform/kit/windefs.h"
#include "platform/wintypes.h"

namespace owl {

class TWindow;

constexpr UINT CF_SCREENFONTS = 0x00000001;
constexpr UINT CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr UINT CF_EFFECTS = 0x00000100;
// The kind of font chosen.
constexpr WORD SCREEN_FONTTYPE = 0x2000;

struct TChooseFontData {
    UINT flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    LOGFONTA logFont;
    COLORREF color = 0;
    int pointSize = 0;  // tenths of a point, set on return
    WORD fontType = SCREEN_FONTTYPE;
    // The height is a size in points (of the em when negative), as the program stores text
    // fonts, instead of screen pixels: the dialog shows it as the size and gives it back so.
    bool heightInPoints = false;
};

// Answers the dialog: changes data.logFont and returns IDOK, or returns IDCANCEL.
using TChooseFontDriver = std::function<int(TChooseFontData& data)>;
TChooseFontDriver SetChooseFontDriver(TChooseFontDriver driver);

// Installs a driver for the scope's lifetime.
using TChooseFontDriverScope = TDriverScope<TChooseFontDriver>;

class TChooseFontDialog {
public:
    TChooseFontDialog(TWindow* parent, TChooseFontData& data) : m_parent(parent), m_data(data) {}
    // IDOK with the chosen font in the data, or IDCANCEL leaving it as it was.
    int Execute();

private:
    TWindow* m_parent;
    TChooseFontData& m_data;
};

}  // namespace owl
