#pragma once
// Small pieces shared by the notation classes that draw on the page and place themselves on
// its lines: the song lock that names the class's source, music-font
// characters and the x of a tick on a line.

#include <memory>
#include <span>

namespace owl {
class TDC;
}

namespace zt {
class IContext;
class IPageLine;
class IPageView;
class INotationEditor;
}  // namespace zt

class ISong;

namespace notation {

// The song, or empty after one error record: source, a blank, the line and
// " attempting to lock song".
std::shared_ptr<ISong> LockSong(const std::weak_ptr<ISong>& song, const char* source, int line);

// Draws the one character of the music font selected in the device context, its origin on
// the baseline at the left; code 0 draws nothing.
void DrawMusicChar(owl::TDC& dc, int code, int x, int y);

// Dashes with the pen selected: two thirds of the period long, one every period from the
// smaller x, each ending no later than the larger x.
void DrawDashedLine(owl::TDC& dc, int x0, int y, int x1, int period);
// The same, leaving out each dash that would come within the clearance of one of the xs (bar
// lines that the dashed line would otherwise cross).
void DrawDashedLine(owl::TDC& dc, int x0, int y, int x1, int period, std::span<const int> gaps, int clearance);

// The x of the line's bar mark at the tick, else the x interpolated on the line.
int BarOrTickX(const zt::IPageLine& line, int tick);
// The same on the page as a whole: the line holding the tick answers.
int BarOrTickX(const zt::IPageView& view, int tick);

// Repaints the page after a change of layout: rebuild the display objects, no erasing.
void RebuildPage(const zt::IContext* context);

// The installed edit commands of the main window, or none.
zt::INotationEditor* Editor(const zt::IContext* context);

}  // namespace notation
