#pragma once
// The desktop's widget style with the standard icons that every menu bar and tool bar asks for
// when it is made (the arrow of its extension button, shown only when the bar is too narrow
// for its items) read when first drawn instead. Reading one of them reads Qt's picture file,
// which loads every image format plugin (and their libraries) to ask which one reads it: at
// the start, for a button that is hidden.

namespace owl {

// Makes the application's style such a style, based on the one it would have. Before the
// first widget.
void DeferStandardIcons();

}  // namespace owl
