#pragma once
// The open-file and save-file dialogs. Filters are written "Name|*.ext|Name|*.a;*.b|": pairs
// of a shown name and its patterns, each part ending with "|". Tests answer them through a
// driver.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/driverhook.h"
#include "platform/kit/windefs.h"

namespace owl {

class TWindow;

constexpr UINT OFN_READONLY = 0x00000001;
constexpr UINT OFN_OVERWRITEPROMPT = 0x00000002;
constexpr UINT OFN_HIDEREADONLY = 0x00000004;
constexpr UINT OFN_NOCHANGEDIR = 0x00000008;
constexpr UINT OFN_ALLOWMULTISELECT = 0x00000200;
constexpr UINT OFN_PATHMUSTEXIST = 0x00000800;
constexpr UINT OFN_FILEMUSTEXIST = 0x00001000;
constexpr UINT OFN_CREATEPROMPT = 0x00002000;

struct TOpenSaveData {
    UINT flags = 0;
    std::string filter;
    int filterIndex = 1;   // 1 is the first filter; on return, the one chosen
    std::string fileName;  // the name offered; on return, the path chosen
    std::string initialDir;
    std::string defaultExt;  // added, without its dot, to a chosen name that has no ending
    std::string title;
};

// Answers a file dialog: fills in data.fileName (and filterIndex) and returns IDOK, or
// returns IDCANCEL.
using TFileDialogDriver = std::function<int(bool save, TOpenSaveData& data)>;
TFileDialogDriver SetFileDialogDriver(TFileDialogDriver driver);

// Installs a driver for the scope's lifetime.
using TFileDialogDriverScope = TDriverScope<TFileDialogDriver>;

// The filter's (name, patterns) pairs; an unpaired last name is dropped.
std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter);

class TOpenSaveDialog {
public:
    TOpenSaveDialog(TWindow* parent, TOpenSaveData& data, bool save) : m_parent(parent), m_data(data), m_save(save) {}
    // IDOK with the chosen path in the data, or IDCANCEL leaving the data's name as it was.
    int Execute();

private:
    TWindow* m_parent;
    TOpenSaveData& m_data;
    bool m_save;
};

class TFileOpenDialog : public TOpenSaveDialog {
public:
    TFileOpenDialog(TWindow* parent, TOpenSaveData& data) : TOpenSaveDialog(parent, data, false) {}
};

class TFileSaveDialog : public TOpenSaveDialog {
public:
    TFileSaveDialog(TWindow* parent, TOpenSaveData& data) : TOpenSaveDialog(parent, data, true) {}
};

}  // namespace owl
