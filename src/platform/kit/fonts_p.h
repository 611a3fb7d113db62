#pragma once
// Fonts the kit builds for dialogs and controls.

#include <QFont>
#include <string>

class QWidget;

#include "platform/wintypes.h"

namespace owl {

// The face names the program's resources use, resolved to metric-compatible free fonts.
void InstallFontSubstitutions();

// A dialog font: the point size is taken at 96 pixels per inch, as the dialog units assume,
// so that a dialog has the same pixel size on every screen.
QFont DialogFont(const std::string& face, int pointSize);

// Gives one of the toolkit's own windows (a message box, a common dialog) the face and size
// of the program's dialogs, "MS Shell Dlg" at 8 points, in place of the toolkit's default.
void UseDialogFace(QWidget* window);

// The width a top window needs for its whole title in the window manager's title bar: the
// title in the desktop's font made bold, as title bars draw it, in the middle of the bar, with
// room on either side for the minimise, maximise and close buttons, each about as wide as the
// bar is high.
int TitleBarWidth(const QString& title);

// A logical font on the screen, where logical units are pixels: a negative height is the
// character height, a positive one the cell height.
QFont FontFromLogFont(const LOGFONTA& font);

}  // namespace owl
