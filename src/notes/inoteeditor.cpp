/*
 * Holds one process-wide editor pointer, null until installed; it is never deleted here.
 */
#include "notes/inoteeditor.h"

namespace zt {

namespace {

INoteEditor* g_noteEditor = nullptr;

}  // namespace

void InstallNoteEditor(INoteEditor* editor) { g_noteEditor = editor; }

INoteEditor* GetNoteEditor() { return g_noteEditor; }

}  // namespace zt
