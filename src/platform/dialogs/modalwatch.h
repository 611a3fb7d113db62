#pragma once
// Lets a test look at one of the toolkit's own modal windows (a message box, the file, font or
// colour dialog) while it runs its real modal loop, with no driver answering for it: once the
// next such window shows, the test's look runs, and then the window, unless the look closed it,
// is closed as Escape closes it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace owl {

class TModalWatch {
public:
    using Look = std::function<void(const TModalWatch&)>;

    // Watches from now until the object goes, for one window.
    explicit TModalWatch(Look look);
    ~TModalWatch();
    TModalWatch(const TModalWatch&) = delete;
    TModalWatch& operator=(const TModalWatch&) = delete;

    // True once the window was seen (and closed).
    bool Seen() const;

    // While the look runs: the window's caption, its face, its size in pixels, a picture of it in a
    // file (the format from the file ending), and whether it shows a button with this text
    // (mnemonic '&' left out).
    std::string Caption() const;
    // The face the window asks for (a face name of the program's, or the toolkit's default).
    std::string FaceName() const;
    TSize Size() const;
    bool SaveImage(const std::string& path) const;
    bool HasButton(const std::string& text) const;
    bool IsButtonEnabled(const std::string& text) const;
    // Presses the button with this text, as a click does.
    void Click(const std::string& text) const;
    // The texts of the one-line edit fields shown, and a new text for the one that holds from.
    std::vector<std::string> EditTexts() const;
    void ReplaceEditText(const std::string& from, const std::string& to) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace owl
