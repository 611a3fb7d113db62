#pragma once
// The user's folders, from the desktop's (XDG) settings: local application data is the
// configuration folder ($XDG_CONFIG_HOME, normally ~/.config), the documents and music folders
// are the XDG user folders (normally ~/Documents and ~/Music), the profile is the home folder.

#include <string>

#include "platform/wintypes.h"

namespace owl {
class TWindow;
}

using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr int MAX_PATH = 260;

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYMUSIC = 0x000d;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_PROFILE = 0x0028;
// Or-ed into the folder number: create the folder when it is missing.
constexpr int CSIDL_FLAG_CREATE = 0x8000;

constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Writes the folder's path (at most MAX_PATH bytes with its terminating zero) into path.
// E_INVALIDARG for an unknown folder or no buffer; E_FAIL when the folder is unknown, missing
// (without CSIDL_FLAG_CREATE) or its path too long, leaving path empty.
HRESULT SHGetFolderPathA(owl::TWindow* owner, int folder, HANDLE token, DWORD flags, char* path);

// The folder's path as the desktop names it, whether or not a folder stands there (for telling
// the user where one should be); empty for an unknown folder.
std::string ShellFolderPathNamed(int folder);
