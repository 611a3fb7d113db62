#pragma once
// Shows the wait cursor over the whole application while it lives. Guards nest: the cursor
// goes back to normal when the outermost one ends, on every way out of its scope.

namespace owl {

class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

    // Whether the application shows the wait cursor now.
    static bool IsShown();

private:
    bool m_shown = false;
};

}  // namespace owl
