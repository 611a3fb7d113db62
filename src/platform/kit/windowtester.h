#pragma once
// Looks at a window as a person would see it on the screen: which parts the window has put
// on the screen, and the font its text shows in. Meant for tests.

#include <memory>
#include <string>

#include "platform/gdi/color.h"
#include "platform/geometry.h"

namespace owl {

class TWindow;

class TWindowTester {
public:
    // Starts recording what the window shows from now on.
    explicit TWindowTester(TWindow& window);
    ~TWindowTester();
    TWindowTester(const TWindowTester&) = delete;
    TWindowTester& operator=(const TWindowTester&) = delete;

    // Whether the parts put on the screen since the tester was made cover the rectangle
    // (client pixels).
    bool ShownCovers(const TRect& rect) const;

    // The family of the font the window's text shows in, as the font system resolved it
    // (empty before the window is made).
    std::string FontFamily() const;

    // The colour the window shows at (x, y) in client pixels, painting what is invalid first
    // (black outside the window or before it is made).
    TColor ShownPixel(int x, int y) const;

    // The left mouse button going down and up at a client point, as a user's hand does it.
    void PressMouse(const TPoint& point);
    void ReleaseMouse(const TPoint& point);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace owl
