#pragma once
// The tool bar's twenty button pictures, drawn once and added as bitmap resources.

namespace zt::pictures {

void AddToolBarPictures();

}  // namespace zt::pictures
