#pragma once
// owl::TTooltip: short help texts that show when the mouse rests on a window. A tool's text
// is fixed, or asked for each time the tip shows.

#include <functional>
#include <memory>
#include <string>

namespace owl {

class TWindow;

class TTooltip {
public:
    // alwaysTip: show even while the parent is not the active window.
    explicit TTooltip(TWindow* parent, bool alwaysTip = true);
    ~TTooltip();
    TTooltip(const TTooltip&) = delete;
    TTooltip& operator=(const TTooltip&) = delete;

    // Adds (or replaces) the tool of a window, once the window exists.
    void AddTool(TWindow& tool, const std::string& text);
    void AddTool(TWindow& tool, std::function<std::string()> textRequest);
    // An inactive tooltip shows nothing.
    void Activate(bool activate = true);

    // The text the tip of a window shows now (empty: none).
    std::string TextOf(const TWindow& tool) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace owl
