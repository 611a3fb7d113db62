#pragma once
// The colour choice dialog over a COLORREF, which goes in as the first choice and comes out
// as the colour chosen. Tests answer it through a driver.

#include <array>
#include <functional>

#include "platform/kit/driverhook.h"
#include "platform/kit/windefs.h"
#include "platform/wintypes.h"

namespace owl {

class TWindow;

// Choice flags: open with the custom-colour panel showing; the user may not open the panel.
// Without either the panel starts closed and the user may open it. The choice always starts
// on the given colour.
constexpr UINT CC_FULLOPEN = 0x2;
constexpr UINT CC_PREVENTFULLOPEN = 0x4;

struct TChooseColorData {
    UINT flags = 0;
    COLORREF color = 0;
    std::array<COLORREF, 16> customColors{};
};

// Answers the dialog: changes data.color and returns IDOK, or returns IDCANCEL.
using TChooseColorDriver = std::function<int(TChooseColorData& data)>;
TChooseColorDriver SetChooseColorDriver(TChooseColorDriver driver);

// Installs a driver for the scope's lifetime.
using TChooseColorDriverScope = TDriverScope<TChooseColorDriver>;

class TChooseColorDialog {
public:
    TChooseColorDialog(TWindow* parent, TChooseColorData& data) : m_parent(parent), m_data(data) {}
    // IDOK with the chosen colour in the data, or IDCANCEL leaving it as it was.
    int Execute();

private:
    TWindow* m_parent;
    TChooseColorData& m_data;
};

}  // namespace owl
