#pragma once
// The least a Qt Widgets program does before its first paint, as a floor for the start-up
// benchmark: the program's own start is only comparable with what the toolkit alone costs on
// the same machine at the same moment.

namespace owl {

// Shows a main window with a menu bar of eight menus, a status bar and a centre painted with a
// line of text; at the first paint prints "painted SECONDS CPU_MS" (the wall clock, and the
// process's processor time since exec), then quits. Answers the event loop's result.
int RunBareWindowUntilPainted(int argc, char** argv);

}  // namespace owl
