#pragma once
// Opening a document with the program that the desktop uses for its kind. The document is
// only ever passed as a file to open, never run as a command. Tests answer it through a driver.

#include <functional>
#include <string>

#include "platform/kit/driverhook.h"
#include "platform/kit/windefs.h"
#include "platform/wintypes.h"

namespace owl {
class TWindow;
}

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// Results of 32 and below are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// Opens file (relative to directory, when given) with the desktop's program for it. Only the
// verb "open" (or none) is offered; parameters are not passed on. A value above 32 when the
// desktop took the document; SE_ERR_FNF when there is no such file, SE_ERR_NOASSOC for another
// verb or when the desktop could not open it.
HINSTANCE ShellExecuteA(owl::TWindow* owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int show);

namespace zt::shell {

// Opens the file (an absolute path to an existing file) in the desktop's program; true when
// the desktop took it.
using TOpenDocumentDriver = std::function<bool(const std::string& path)>;
TOpenDocumentDriver SetOpenDocumentDriver(TOpenDocumentDriver driver);
using TOpenDocumentDriverScope = owl::TDriverScope<TOpenDocumentDriver>;

}  // namespace zt::shell
