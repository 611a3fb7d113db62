/*
 * Maps CSIDL folder numbers to the desktop's paths. SHGetFolderPathA needs the folder to exist, or
 * creates it on request, and fills the caller's buffer; ShellFolderPathNamed gives the path
 * without looking whether the folder is there. Both strip the create flag before the number is
 * looked up.
 */
#include "platform/shell/folders.h"

#include <QDir>
#include <QStandardPaths>

#include <cstring>

namespace {

QString FolderPath(int folder) {
    switch (folder) {
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case CSIDL_MYMUSIC:
        return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    case CSIDL_PERSONAL:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case CSIDL_PROFILE:
        return QDir::homePath();
    default:
        return {};
    }
}

bool KnownFolder(int folder) {
    return folder == CSIDL_APPDATA || folder == CSIDL_LOCAL_APPDATA || folder == CSIDL_MYMUSIC ||
           folder == CSIDL_PERSONAL || folder == CSIDL_PROFILE;
}

}  // namespace

HRESULT SHGetFolderPathA(owl::TWindow*, int folder, HANDLE, DWORD, char* path) {
    const int which = folder & ~CSIDL_FLAG_CREATE;
    if (!path || !KnownFolder(which)) return E_INVALIDARG;
    // Cleared before the first E_FAIL, so that those failures leave an empty string; E_INVALIDARG
    // returns with the buffer untouched.
    path[0] = '\0';
    const QString found = FolderPath(which);
    if (found.isEmpty()) return E_FAIL;
    if (!QDir(found).exists() && !((folder & CSIDL_FLAG_CREATE) && QDir().mkpath(found))) return E_FAIL;
    const QByteArray bytes = QDir::toNativeSeparators(found).toLocal8Bit();
    // size() leaves out the terminating zero: 259 bytes fit with it, 260 do not.
    if (bytes.size() >= MAX_PATH) return E_FAIL;
    std::memcpy(path, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return S_OK;
}

std::string ShellFolderPathNamed(int folder) {
    const int which = folder & ~CSIDL_FLAG_CREATE;
    if (!KnownFolder(which)) return {};
    return QDir::toNativeSeparators(FolderPath(which)).toStdString();
}
