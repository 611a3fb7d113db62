#pragma once
// Looks at a window as a person would see it on the screen: which parts the window has put
// on the screen, and the font its text shows in. Meant for tests.

#include <memory>
#include <string>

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace owl
