#pragma once
// A modeless window that shows what a long operation is doing. The window is destroyed
// with the object.

#include <functional>
#include <memory>
#include <string>

namespace zt {

class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;

    virtual void SetText(const std::string& text) = 0;
    // Dispatches the thread's pending window messages so that the window stays live.
    virtual void PumpMessages() = 0;
};

using ProgressWindowMaker = std::function<std::unique_ptr<IProgressWindow>()>;

}  // namespace zt
