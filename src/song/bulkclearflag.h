#pragma once
// Set while the Clear command deletes a large selection: notes leaving their beams then fire
// no change notice each, as the page is rebuilt once at the end.

namespace zt {

bool& BulkClearFlag();

}  // namespace zt
