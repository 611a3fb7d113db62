#pragma once
// The small pictures of the stave dialogs: the five clefs, brace and bracket, and a stave
// with a title. They are drawn with the music font and added as bitmap resources, which the
// dialog templates name by id.

namespace zt::dlg {

// Draws and adds the pictures once; later calls do nothing.
void RegisterStavePictures();

}  // namespace zt::dlg
